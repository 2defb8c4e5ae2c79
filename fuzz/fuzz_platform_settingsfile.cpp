// The settings file reader on arbitrary bytes: it accepts or refuses, never crashes, and what it
// accepts writes back to a text that reads to the same bytes again.
#include "platform/Registry.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kx::Registry reg{QString()};
    if (!reg.loadBytes(QByteArrayView(data, static_cast<qsizetype>(size))))
        return 0;
    const QByteArray once = reg.saveBytes();
    kx::Registry again{QString()};
    if (!again.loadBytes(once) || again.saveBytes() != once)
        std::abort();
    return 0;
}
