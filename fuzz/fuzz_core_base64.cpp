// Base64 zlib text from templates and settings: Base64ToString must raise on damaged input,
// never crash; an accepted text encodes back to the same text.
#include "core/app/Exceptions.h"
#include "core/text/Encodings.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const QString& text : {QString::fromLatin1(bytes), QString::fromUtf8(bytes)}) {
        try {
            const QString decoded = kx::Base64ToString(text);
            // Decoded text is code page 1250 text, so it survives another round unchanged.
            if (kx::Base64ToString(kx::StringToBase64(decoded)) != decoded)
                std::abort();
        } catch (const kx::Exception&) {
        }
    }
    return 0;
}
