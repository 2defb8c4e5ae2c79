// Cuts arbitrary text at a delimiter taken from its first bytes and checks that the pieces put
// together again with the delimiter give the text back.
#include "database/LiteScript.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 64 * 1024)
        return 0;
    const size_t d = std::min<size_t>(data[0] % 3 + 1, size - 1);
    const QString delimiter = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(d));
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1 + d), qsizetype(size - 1 - d));
    const QStringList pieces = kx::SplitScript(text, delimiter);
    if (pieces.isEmpty() || pieces.join(delimiter) != text) {
        std::fprintf(stderr, "fuzz_database_scriptsplit: pieces do not give the text back\n");
        std::abort();
    }
    return 0;
}
