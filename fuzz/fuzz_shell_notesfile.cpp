// A notes file of arbitrary bytes read into the notebook, replacing and merging: what is written
// back reads back alike, and every note's text reads back as the lines it was saved with.
#include "support/Check.h"

#include "core/text/Cp1250.h"
#include "core/text/StringList.h"
#include "shell/Pripominky.h"

#include <cstdint>

using kx::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 64 * 1024)
        return 0;
    const QStringList lines =
        kx::FromLinesText(kx::DecodeAnsiText(QByteArrayView(data, static_cast<qsizetype>(size))));
    kx::tPripominky notes;
    notes.ReadFrom(lines);
    const QStringList written = notes.WriteTo();
    kx::tPripominky again;
    again.ReadFrom(written);
    Check(again.WriteTo() == written, "the notes change by writing them");

    notes.ReadFromStrings(lines, false);
    Check(!notes.Notes.isEmpty() && notes.Notes.front().Title == kx::tPripominky::NewTitle, "the new note is gone");
    for (const kx::tPripominka& n : notes.Notes) {
        const QStringList text = kx::ObsahFromValue(n.Value(u"Obsah"));
        Check(kx::ObsahFromValue(kx::ObsahToValue(text)) == text, "a note's text changes by saving it");
    }
    return 0;
}
