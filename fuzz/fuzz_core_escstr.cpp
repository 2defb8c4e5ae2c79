// Escaped values from settings: EscStrToString takes any text; escaping any text and reading it
// back gives that text, with and without the marker.
#include "core/app/Exceptions.h"
#include "core/text/Encodings.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // Raw UTF-16 units as well, so that lone surrogates and every control character occur.
    const QString utf16 = QString::fromUtf16(reinterpret_cast<const char16_t*>(data), static_cast<qsizetype>(size / 2));
    for (const QString& text : {QString::fromUtf8(bytes), utf16}) {
        try {
            (void)kx::EscStrToString(text);
            for (const bool prefix : {false, true}) {
                if (kx::EscStrToString(kx::StringToEscStr(text, prefix)) != text)
                    std::abort();
            }
        } catch (const kx::Exception&) {
        }
    }
    return 0;
}
