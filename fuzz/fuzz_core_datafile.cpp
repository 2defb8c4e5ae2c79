// Reads arbitrary bytes as a data file, reads values back, and checks that what it read saves and
// reads again to the same sections, and that any text stored as a value reads back unchanged.
#include "core/app/Exceptions.h"
#include "core/datafile/DataFile.h"
#include "core/text/Cp1250.h"

#include <QByteArrayView>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace {

// Lone surrogates of a damaged UTF-16 file cannot be stored; compare the texts as stored.
QStringList Storable(const QStringList& lines)
{
    QStringList out;
    out.reserve(lines.size());
    for (const QString& line : lines)
        out.append(QString::fromUtf8(line.toUtf8()));
    return out;
}

void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz_core_datafile: %s\n", what);
        std::abort();
    }
}

void ReadSomeValues(kx::tDataFile& doc)
{
    const qsizetype sections = std::min<qsizetype>(doc.Count(), 8);
    for (qsizetype s = 0; s < sections; ++s) {
        const QString name = doc.SectionName(s);
        const qsizetype lines = std::min<qsizetype>(doc.Section(s).Count(), 16);
        for (qsizetype i = 0; i < lines; ++i) {
            const QString key = doc.Section(s).Names(i);
            doc.ReadString(name, key, {});
            doc.ReadInteger(name, key, 0);
            doc.ReadFloat(name, key, 0);
            doc.ReadCommaText(name, key, {});
            const kx::tDataType type = doc.DataType(name, key);
            Check(type <= kx::dtStream, "type out of range");
            try {
                doc.ReadBool(name, key, false);
            } catch (const kx::Exception&) {
            }
            try {
                doc.ReadStream(name, key);
            } catch (const kx::Exception&) {
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 256 * 1024)
        return 0;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        kx::tDataFile doc(kx::tDataFile::DecodeLines(bytes));
        QStringList saved;
        doc.SaveTo(saved);
        // Parsing the bytes in one pass reads what decoding the lines first reads.
        QStringList direct;
        kx::tDataFile::CreateFromBytes(bytes)->SaveTo(direct);
        Check(direct == saved, "bytes parsed apart from their lines");

        kx::tDataFile again(kx::tDataFile::DecodeLines(doc.SaveToBytes()));
        QStringList savedAgain;
        again.SaveTo(savedAgain);
        Check(Storable(savedAgain) == Storable(saved), "sections changed by saving and reading");
        Check(kx::tDataFile(savedAgain).SaveToBytes() == again.SaveToBytes(), "second save differs");

        ReadSomeValues(doc);

        // The whole input as one stored text, line breaks and all.
        const QString text = kx::DecodeAnsiText(bytes);
        kx::tDataFile values;
        values.WriteString(u"\\Fuzz\\"_s, u"Text"_s, kx::wsString, text);
        values.WriteString(u"\\Fuzz\\"_s, u"Po"_s, kx::wsString, u"x"_s);
        kx::tDataFile back(kx::tDataFile::DecodeLines(values.SaveToBytes()));
        const QString read = back.ReadString(u"\\Fuzz\\"_s, u"Text"_s, u"?"_s);
        Check(text.isEmpty() ? read == u"?"_s : Storable({read}) == Storable({text}), "stored text changed");
        Check(back.ReadString(u"\\Fuzz\\"_s, u"Po"_s, {}) == u"x"_s, "next key lost");
    } catch (const kx::Exception&) {
    }
    return 0;
}
