// A document of arbitrary bytes above the data file: made, every object calculated, written and
// saved, then read back and calculated again. Nothing crashes, and the saved document reads back
// to the same outcomes and result keys as the one it was saved from.
#include "support/Check.h"
#include "support/GuiApplication.h"

#include "core/app/Exceptions.h"
#include "core/datafile/DataFile.h"
#include "model/base/Objekty.h"
#include "model/document/Dokument.h"
#include "standards/StandardsTables.h"

#include <QByteArrayView>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using kx::fuzz::Check;

// The result lines of the compartments of a calculated document as "[section] line", sorted.
QStringList Results(const kx::tDataFile& d)
{
    QStringList lines;
    for (qsizetype i = 0; i < d.Count(); ++i)
        if (d.SectionName(i).startsWith(QStringLiteral("\\Úsek\\"), Qt::CaseInsensitive))
            for (const QString& line : d.Section(i).Lines())
                if (line.startsWith(u'<'))
                    lines.append(u'[' + d.SectionName(i) + QStringLiteral("] ") + line);
    lines.sort();
    return lines;
}

struct Outcome
{
    QList<kx::tDokument::tVysledek> vysledky;
    QStringList results;
    QByteArray saved;
    bool damaged = false;
};

// Null when the input is refused as a whole (an error the program reports to the user).
std::unique_ptr<Outcome> Calculate(QByteArrayView bytes)
{
    try {
        auto data = std::make_unique<kx::tDataFile>(kx::tDataFile::DecodeLines(bytes));
        if (data->Count() == 0)
            return nullptr;
        kx::tDokument doc(std::move(data));
        doc.Prepocitej();
        doc.Zapis();
        auto out = std::make_unique<Outcome>();
        out->vysledky = doc.Vysledky();
        out->results = Results(doc.Data());
        out->saved = doc.Data().SaveToBytes();
        out->damaged = doc.Poskozeny();
        return out;
    } catch (const kx::Exception&) {
    } catch (const kx::ECalcError&) {
    }
    return nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 64 * 1024)
        return 0;
    kx::fuzz::ensureGuiApplication();
    (void)kx::StandardsTables::instance();
    const auto first = Calculate(QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (!first)
        return 0;
    const auto again = Calculate(first->saved);
    // A damaged document is saved here though the program would refuse to: what its damage hid
    // (a shadowed duplicate section, say) may refuse the copy.
    if (!again && first->damaged)
        return 0;
    Check(again != nullptr, "a saved document is refused when read back");
    Check(again->vysledky.size() == first->vysledky.size(), "another number of compartments");
    for (qsizetype i = 0; i < first->vysledky.size(); ++i) {
        const auto& a = first->vysledky[i];
        const auto& b = again->vysledky[i];
        if (a.name != b.name || a.ok != b.ok || a.text != b.text)
            std::fprintf(stderr, "%s (%d): %s\nread back: %s (%d): %s\n", qPrintable(a.name), a.ok, qPrintable(a.text),
                         qPrintable(b.name), b.ok, qPrintable(b.text));
        Check(a.name == b.name && a.ok == b.ok && a.text == b.text, "another outcome");
    }
    if (again->results != first->results) {
        for (const QString& line : first->results)
            if (!again->results.contains(line))
                std::fprintf(stderr, "lost: %s\n", qPrintable(line));
        for (const QString& line : again->results)
            if (!first->results.contains(line))
                std::fprintf(stderr, "new: %s\n", qPrintable(line));
    }
    Check(again->results == first->results, "other result keys");
    return 0;
}
