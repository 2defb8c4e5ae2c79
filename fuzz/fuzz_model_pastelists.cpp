// Clipboard text that passed the window's check (its first line is the list's clipboard ID)
// pasted into the compartment list and the room list of a document. A refused paste leaves the
// document as it was; an accepted one saves, reads back and calculates without a crash.
#include "support/Check.h"
#include "support/GuiApplication.h"

#include "core/datafile/SectionLines.h"
#include "core/app/Exceptions.h"
#include "core/datafile/DataFile.h"
#include "model/base/Objekty.h"
#include "model/common/Useky.h"
#include "model/document/Dokument.h"
#include "standards/StandardsTables.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using kx::fuzz::Check;

// Pastes into one list; false when the paste was refused.
bool Paste(kx::tDokument& doc, kx::tSeznam& list, int clipId, QStringList lines)
{
    lines.prepend(kx::ClipID(clipId));
    const QByteArray before = doc.Data().SaveToBytes();
    const int count = list.Count();
    try {
        list.PastePol(lines);
        return true;
    } catch (const kx::Exception&) {
    } catch (const kx::EAbort&) {
    }
    Check(list.Count() == count, "a refused paste changed the list");
    Check(doc.Data().SaveToBytes() == before, "a refused paste changed the document");
    return false;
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

    kx::tDokument doc(std::make_unique<kx::tDataFile>());
    bool pasted = Paste(doc, doc.Useky(), 2, lines);
    pasted = Paste(doc, doc.Mistnosti(), 1, lines) || pasted;
    if (!pasted)
        return 0;
    try {
        doc.Zapis();
        kx::tDokument again(std::make_unique<kx::tDataFile>(kx::tDataFile::DecodeLines(doc.Data().SaveToBytes())));
        again.Prepocitej();
    } catch (const kx::Exception&) {
    } catch (const kx::ECalcError&) {
    }
    return 0;
}
