// The table readers take their lines from texts; a broken text must end in an error, never in a
// crash, a hang or a read outside a table, and whatever is read must look up safely.
#include "support/Tables.h"

#include "core/app/Exceptions.h"
#include "core/text/StringList.h"
#include "standards/StandardsTables.h"

#include <QString>

#include <cstdint>

// Every table class gets the same lines in a try of its own, so a text that one class refuses
// still reaches the rest. The results are thrown away: a kx::Exception counts as a proper refusal,
// and only a crash, a hang or another kind of exception is a finding.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace kx;
    using kx::fuzz::tryTable;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList lines = FromLinesText(text);
    // Values below zero, at zero, between whole numbers and very large, so that look-ups fall
    // before, between and beyond the rows of a table.
    const double probes[] = {-1e9, -1, 0, 0.5, 1, 2.5, 12, 45, 500.01, 1e9};

    tryTable<tTabulka3>(lines, [&](const tTabulka3& t) {
        for (double a : probes)
            for (double b : probes)
                (void)t.Hodnota(a, b);
        (void)t.Plati(1, 1);
    });
    tryTable<tTabulkaDPlus>(lines, [&](const tTabulkaDPlus& t) {
        // The inner try keeps the loop going: without it the first refused value would leave
        // through tryTable's catch and the remaining probes would not be tried.
        for (double a : probes)
            try {
                (void)t.Dplus(a, a);
            } catch (const Exception&) {
            }
    });
    tryTable<tTabulkaSPB>(lines, [&](const tTabulkaSPB& t) {
        // Starts at -1 so that a negative type is looked up as well.
        for (int typ = -1; typ <= 3; ++typ)
            for (double h : probes)
                (void)t.SPB(typ, h, 1.2, h);
    });
    tryTable<tTabulkaC>(lines, [&](const tTabulkaC& t) {
        for (double s : probes)
            (void)t.C1(s, s, 0.5);
    });
    tryTable<tTabulkaMaxRozm>(lines, [&](const tTabulkaMaxRozm& t) {
        for (int typ = -1; typ <= 3; ++typ)
            (void)t.MaxRozmer(0.7, 30, 2, typ, true);
    });
    tryTable<tTabulkaMezCesta>(lines, [&](const tTabulkaMezCesta& t) { (void)t.MezDelka(0.7, true, true); });
    tryTable<tTabulkaK>(lines, [&](const tTabulkaK& t) {
        for (int mode = -1; mode <= 4; ++mode) {
            (void)t.Nechranena(0.8, true, mode);
            (void)t.Chranena(mode, mode, mode);
        }
    });
    tryTable<tTabulkaVody>(lines, [&](const tTabulkaVody& t) {
        for (int s = 0; s <= 6; ++s)
            try {
                (void)t.Voda(s);
            } catch (const Exception&) {
            }
    });
    tryTable<tTabulkaF>(lines, [&](const tTabulkaF& t) {
        for (double v : probes)
            (void)t.Odstup(v, v, v, v);
    });
    try {
        // This table takes two lists, which tryTable cannot pass. The second is the latter half of
        // the first: of five lines, the last three.
        const tTabulkaE t(lines, lines.mid(lines.size() / 2));
        for (double v : probes)
            (void)t.K(v, v, v);
    } catch (const Exception&) {
    }
    tryTable<tTabulkaKP1>(lines, [&](const tTabulkaKP1& t) { (void)t.KP1(11); });
    tryTable<tTabulkaK10K11>(lines, [&](const tTabulkaK10K11& t) { (void)t.K10K11(20); });
    tryTable<tTabAlfaDin>(lines, [&](const tTabAlfaDin& t) {
        for (double h : probes)
            for (int g = -1; g <= 6; ++g)
                try {
                    (void)t.Alfa(h, h, h, g);
                } catch (const Exception&) {
                }
    });
    // Index 0 is asked for without looking at any count, so a table that was read without columns
    // or notes is asked too.
    tryTable<TTabFile>(lines, [&](const TTabFile& t) {
        (void)t.TypTab();
        (void)t.PopisSloupce(0);
        (void)t.Poznamka(0);
        (void)t.CisloPoznamky(t.IDPoznamky(0));
    });
    return 0;
}
