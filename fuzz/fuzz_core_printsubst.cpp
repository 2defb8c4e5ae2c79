// The print substitution file of arbitrary bytes (up to the first NUL; the lines after it are
// the protocol lines to substitute, else the file's own lines): loaded, and every line passed
// through it within the line bound, without a crash.
#include "core/richtext/Tisk.h"
#include "core/text/Cp1250.h"
#include "core/text/StringList.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 64 * 1024)
        return 0;
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Program.Print.subst.txt"));
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype nul = bytes.indexOf('\0');
    const QByteArrayView file = nul < 0 ? bytes : bytes.first(nul);
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(file.data(), file.size());
    }
    if (!kx::InitPrintSubst(path))
        std::abort();
    if (kx::SubstRozm().size() != kx::ParsePrintSubst(kx::DecodeAnsiText(file)).size())
        std::abort();
    QStringList lines = kx::FromLinesText(kx::DecodeAnsiText(nul < 0 ? file : bytes.sliced(nul + 1)));
    lines.append(QStringLiteral("Tau e=%n [min], m2 (kg/m2)"));
    int n = 0;
    for (const QString& line : lines) {
        if (++n > 64)
            break;
        const QString out = kx::CheckSubst(line);
        qsizetype longest = 0;
        for (const kx::PrintSubst& e : kx::SubstRozm())
            longest = std::max(longest, e.value.size());
        if (out.size() > std::max(line.size(), kx::MaxSubstLine) + longest) {
            std::fprintf(stderr, "fuzz_core_printsubst: a line grew past its bound\n");
            std::abort();
        }
    }
    return 0;
}
