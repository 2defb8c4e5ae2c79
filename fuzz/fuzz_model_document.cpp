// A document of arbitrary bytes above the data file: made, every object calculated, written and
// saved, then read back and calculated again, twice. Nothing crashes, and once saved a document
// reads back to the same outcomes and result keys. (The first save may differ from the input:
// it drops the damaged list entries that the first calculation still saw.)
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

// An object whose GUID key names another object than its section does: the read takes the key,
// so the save links the object under a name that has no section (reported; the mend of damaged
// documents owns it). Such inputs are left out of the comparison.
bool ForeignGuid(const kx::tDataFile& d)
{
    for (qsizetype i = 0; i < d.Count(); ++i) {
        const QString name = d.SectionName(i);
        if (!name.endsWith(QStringLiteral("}\\")))
            continue;
        const QString own = name.section(u'\\', -2, -2);
        const qsizetype at = d.Section(i).IndexOfName(u"GUID");
        if (at >= 0 && d.Section(i).ValueFromIndex(at).compare(own, Qt::CaseInsensitive) != 0)
            return true;
    }
    return false;
}

struct Outcome
{
    QList<kx::tDokument::tVysledek> vysledky;
    QStringList results;
    QByteArray saved;
};

// Null when the input is refused as a whole (an error the program reports to the user).
std::unique_ptr<Outcome> Calculate(QByteArrayView bytes)
{
    try {
        auto data = std::make_unique<kx::tDataFile>(kx::tDataFile::DecodeLines(bytes));
        if (data->Count() == 0 || ForeignGuid(*data))
            return nullptr;
        kx::tDokument doc(std::move(data));
        doc.Prepocitej();
        doc.Zapis();
        auto out = std::make_unique<Outcome>();
        out->vysledky = doc.Vysledky();
        out->results = Results(doc.Data());
        out->saved = doc.Data().SaveToBytes();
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
    // A document of nothing but damage may save to nothing at all.
    const auto once = Calculate(first->saved);
    if (!once)
        return 0;
    const auto again = Calculate(once->saved);
    Check(again != nullptr, "a document saved once is refused the second time");
    Check(again->vysledky.size() == once->vysledky.size(), "another number of compartments");
    for (qsizetype i = 0; i < once->vysledky.size(); ++i) {
        const auto& a = once->vysledky[i];
        const auto& b = again->vysledky[i];
        if (a.name != b.name || a.ok != b.ok || a.text != b.text)
            std::fprintf(stderr, "%s (%d): %s\nread back: %s (%d): %s\n", qPrintable(a.name), a.ok, qPrintable(a.text),
                         qPrintable(b.name), b.ok, qPrintable(b.text));
        Check(a.name == b.name && a.ok == b.ok && a.text == b.text, "another outcome");
    }
    if (again->results != once->results) {
        for (const QString& line : once->results)
            if (!again->results.contains(line))
                std::fprintf(stderr, "lost: %s\n", qPrintable(line));
        for (const QString& line : again->results)
            if (!once->results.contains(line))
                std::fprintf(stderr, "new: %s\n", qPrintable(line));
    }
    Check(again->results == once->results, "other result keys");
    return 0;
}
