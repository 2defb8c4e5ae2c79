// A language text of arbitrary bytes: what it writes back reads back alike, and the numbered
// texts and options are read without a crash.
#include "support/Check.h"

#include "core/app/LanguageText.h"
#include "core/text/Cp1250.h"
#include "core/text/StringList.h"

#include <cstdint>

using kx::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 64 * 1024)
        return 0;
    kx::tLanguageText text;
    text.Assign(kx::FromLinesText(kx::DecodeAnsiText(QByteArrayView(data, static_cast<qsizetype>(size)))));
    const QStringList saved = text.SaveTo();
    kx::tLanguageText again;
    again.Assign(saved);
    Check(again.SaveTo() == saved, "the language text changes by saving it");
    Check(again.Language() == text.Language() && again.Translator() == text.Translator(), "the options change");
    for (int id : {0, 1, 12, -1})
        Check(again.GetText(id) == text.GetText(id), "a numbered text changes");
    return 0;
}
