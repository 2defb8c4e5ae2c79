// Hexadecimal zlib text from documents and settings: HexToString and StringToStream must raise
// the documented errors on damaged input, never crash; what they accept must encode back.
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
            const QString decoded = kx::HexToString(text);
            if (kx::HexToString(kx::StringToHex(decoded)) != decoded)
                std::abort();
        } catch (const kx::Exception&) {
        }
        try {
            const QByteArray stream = kx::StringToStream(text);
            if (kx::StringToStream(kx::StreamToString(stream)) != stream)
                std::abort();
        } catch (const kx::Exception&) {
        }
    }
    return 0;
}
