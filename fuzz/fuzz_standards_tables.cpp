// The standards table classes that the line fuzzer leaves out (the α tables, table 15, k3, τe)
// and the picker's readers: a broken text ends in an error, never in a crash or a read outside
// a table, and whatever is read looks up and picks safely.
#include "support/Tables.h"

#include "core/app/Exceptions.h"
#include "core/text/StringList.h"
#include "standards/AlfaTables.h"
#include "standards/DistanceTables.h"
#include "standards/TabFile.h"
#include "standards/TablePicking.h"
#include "standards/Tables0804.h"

#include <QString>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace kx;
    using kx::fuzz::tryLookup;
    using kx::fuzz::tryTable;
    if (size > 64 * 1024)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList lines = FromLinesText(text);
    const double probes[] = {-1e300, -1, 0, 0.5, 2.7, 4, 12.5, 100, 1e300};

    tryTable<tTabAlfa1>(lines, [&](const tTabAlfa1& t) {
        for (double h : probes)
            for (int g = -1; g <= 4; ++g)
                tryLookup([&] { (void)t.Alfa(h, h / 2, g); });
    });
    tryTable<tTabAlfa2>(lines, [&](const tTabAlfa2& t) {
        for (double h : probes)
            for (int g = -1; g <= 4; ++g)
                tryLookup([&] { (void)t.Alfa(h, h, g); });
    });
    tryTable<tTabulka15>(lines, [&](const tTabulka15& t) {
        for (double a : probes)
            for (double b : probes) {
                (void)t.Odstup(a, b);
                (void)t.Vyhovuje(a, b);
            }
    });
    tryTable<tTabulkaK3>(lines, [&](const tTabulkaK3& t) {
        for (double a : probes)
            for (double b : probes)
                (void)t.K3(a, b);
    });
    tryTable<tTabulkaTauE>(lines, [&](const tTabulkaTauE& t) {
        for (double a : probes)
            for (double b : probes)
                (void)t.TauE(a, b);
    });
    tryTable<tTabulkaKP1>(lines, [&](const tTabulkaKP1& t) {
        for (double a : probes)
            (void)t.KP1(a);
    });
    tryTable<tTabulkaK10K11>(lines, [&](const tTabulkaK10K11& t) {
        for (double a : probes)
            (void)t.K10K11(a);
    });

    // The picker over the text as a table file, with every other line chosen.
    tryLookup([&] {
        const TTabFile table(lines);
        QStringList chosen;
        for (qsizetype i = 0; i < lines.size(); i += 2)
            chosen.append(lines[i]);
        RResult res;
        (void)OkVyber(table, chosen, res);
        for (int c = -1; c <= table.PocSloup() && c < 16; ++c) {
            (void)table.PopisSloupce(c);
        }
        for (qsizetype i = 0; i < lines.size() && i < 64; ++i) {
            (void)NoteHint(table, lines[i]);
            for (int c = 0; c < 4; ++c)
                (void)getFloat(getText(lines[i], c));
        }
    });
    const QString needle = lines.isEmpty() ? QString() : lines.first().left(8);
    for (int start : {-1, 0, static_cast<int>(lines.size()) - 1, static_cast<int>(lines.size())})
        for (bool down : {true, false}) {
            const FindResult r = FindLine(lines, start, needle, down, false);
            if (r.Index < -1 || r.Index >= lines.size())
                __builtin_trap();
        }
    return 0;
}
