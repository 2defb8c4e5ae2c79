/*
 * Checks that ZipOfOne turns one block of bytes into a complete archive with a single entry. The
 * test reads the archive at fixed offsets with At16 and At32, unpacks the entry with zlib through
 * Inflate, and follows the end record back to the central directory, whose position must meet the
 * end of the packed data. Where an unzip program is installed, it has to return the same bytes
 * too.
 */
#include "core/text/Zip.h"

#include <QDateTime>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <zlib.h>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

quint32 At32(const QByteArray& b, qsizetype i)
{
    return qFromLittleEndian<quint32>(b.constData() + i);
}

quint16 At16(const QByteArray& b, qsizetype i)
{
    return qFromLittleEndian<quint16>(b.constData() + i);
}

// The entry is raw deflate data without a zlib header or checksum, which the negative window bits
// tell inflate. Z_FINISH in a single call needs room for the whole result, so size must be at
// least the unpacked length.
QByteArray Inflate(QByteArrayView packed, qsizetype size)
{
    QByteArray out(size, Qt::Uninitialized);
    z_stream z{};
    EXPECT_EQ(inflateInit2(&z, -MAX_WBITS), Z_OK);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    z.avail_in = uInt(packed.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END);
    inflateEnd(&z);
    return out;
}

TEST(ZipTest, OneDeflatedEntryThatAnUnzipReadsBack)
{
    QByteArray data;
    for (int i = 0; i < 5000; ++i)
        data += "SQLite format 3 " + QByteArray::number(i * 7919 % 1000) + '\0';
    const QString name = u"Kalorix.db3"_s;
    const QByteArray zip = ZipOfOne(name, data, QDateTime(QDate(2026, 12, 17), QTime(14, 30, 10)));

    // The local header, its name and the entry.
    ASSERT_GT(zip.size(), 30);
    EXPECT_EQ(At32(zip, 0), 0x04034b50u);
    EXPECT_EQ(At16(zip, 8), 8) << "deflated";
    // DOS time counts seconds in steps of two, so 10 seconds become 5: 28672 + 960 + 5 = 29637.
    EXPECT_EQ(At16(zip, 10), (14 << 11) | (30 << 5) | 5);
    EXPECT_EQ(At16(zip, 12), ((2026 - 1980) << 9) | (12 << 5) | 17);
    const quint32 packed = At32(zip, 18), size = At32(zip, 22);
    EXPECT_EQ(size, quint32(data.size()));
    EXPECT_LT(packed, size);
    ASSERT_EQ(At16(zip, 26), name.size());
    EXPECT_EQ(zip.mid(30, name.size()), name.toUtf8());
    const qsizetype start = 30 + name.size() + At16(zip, 28);
    EXPECT_EQ(Inflate(QByteArrayView(zip).sliced(start, packed), size), data);
    EXPECT_EQ(At32(zip, 14), quint32(crc32(0, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size()))));

    // The central directory names the one entry at offset 0.
    const qsizetype end = zip.size() - 22;
    EXPECT_EQ(At32(zip, end), 0x06054b50u);
    EXPECT_EQ(At16(zip, end + 10), 1);
    const qsizetype central = At32(zip, end + 16);
    EXPECT_EQ(central, start + packed);
    EXPECT_EQ(At32(zip, central), 0x02014b50u);
    EXPECT_EQ(At32(zip, central + 42), 0u);
    EXPECT_EQ(zip.mid(central + 46, name.size()), name.toUtf8());

    // An archive tool of the system takes it too, where there is one.
    const QString unzip = QStandardPaths::findExecutable(u"unzip"_s);
    if (unzip.isEmpty())
        return;
    QTemporaryDir dir;
    QFile f(dir.filePath(u"a.zip"_s));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(zip);
    f.close();
    QProcess p;
    p.start(unzip, {u"-p"_s, f.fileName(), name});
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(p.readAllStandardOutput(), data);
}

} // namespace
