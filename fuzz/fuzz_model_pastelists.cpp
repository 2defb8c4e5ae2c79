// Clipboard text that passed the window's check (its first line is the list's clipboard ID)
// pasted into the compartment list and the room list of an empty and of a populated document.
// A refused paste leaves the document as it was, byte for byte; an accepted one
// leaves a document that reads back whole and calculates without a crash.
#include "support/Check.h"
#include "support/GuiApplication.h"
#include "support/PopulatedDocument.h"

#include "core/app/Exceptions.h"
#include "core/datafile/DataFile.h"
#include "core/datafile/SectionLines.h"
#include "model/base/Objekty.h"
#include "model/common/Useky.h"
#include "model/document/Dokument.h"
#include "standards/StandardsTables.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

using kx::fuzz::Check;

// The document as its save writes it: the lists with their current objects.
QByteArray Serialised(kx::tDokument& doc)
{
    doc.Zapis();
    return doc.Data().SaveToBytes();
}

// Pastes into one list; false when the paste was refused.
bool Paste(kx::tDokument& doc, kx::tSeznam& list, int clipId, QStringList lines)
{
    lines.prepend(kx::ClipID(clipId));
    const QByteArray before = Serialised(doc);
    const int rooms = doc.Mistnosti().Count(), compartments = doc.Useky().Count();
    try {
        list.PastePol(lines);
        return true;
    } catch (const kx::Exception&) {
    } catch (const kx::EAbort&) {
    }
    Check(doc.Mistnosti().Count() == rooms && doc.Useky().Count() == compartments, "a refused paste changed a list");
    Check(doc.Data().SaveToBytes() == before, "a refused paste left a write in the document");
    Check(Serialised(doc) == before, "a refused paste changed the document");
    return false;
}

// An accepted paste leaves nothing that the next opening would call damaged. A compartment
// pasted without a standard is not: the window gives it the chosen one when it is first shown.
void CheckWhole(kx::tDokument& doc)
{
    try {
        kx::tDokument again(kx::tDataFile::CreateFromBytes(Serialised(doc)));
        QStringList damage = again.Poskozeni();
        damage.removeIf([](const QString& d) { return d.endsWith(u"má neznámý kód normy „0“; nepočítá se."); });
        Check(damage.isEmpty(), "a paste left the document damaged");
        Check(!again.Modified(), "a paste left an object listing what the document does not have");
        again.Prepocitej();
    } catch (const kx::Exception&) {
    } catch (const kx::ECalcError&) {
    }
}

void PasteInto(kx::tDokument& doc, const QStringList& lines)
{
    bool pasted = Paste(doc, doc.Useky(), 2, lines);
    pasted = Paste(doc, doc.Mistnosti(), 1, lines) || pasted;
    if (pasted)
        CheckWhole(doc);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 64 * 1024)
        return 0;
    kx::fuzz::ensureGuiApplication();
    (void)kx::StandardsTables::instance();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QStringList lines = text.split(u'\n');
    for (QString& line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    // What the clipboard holds after the ID line.
    if (!lines.isEmpty() && lines.first().startsWith(u"Kalorix: SeznamID="))
        lines.removeFirst();

    kx::tDokument empty(std::make_unique<kx::tDataFile>());
    PasteInto(empty, lines);

    kx::tDokument populated(kx::tDataFile::CreateFromString(QString::fromUtf8(kx::fuzz::kPopulatedDocument)));
    Check(!populated.Poskozeny() && populated.Useky().Count() == 1, "the populated document reads whole");
    PasteInto(populated, lines);
    return 0;
}
