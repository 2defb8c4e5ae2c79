/*
 * Builds in memory a ZIP archive that holds one deflated entry. Deflate packs the data; ZipOfOne
 * then lays out the local header, name and packed bytes, the central directory entry and the end
 * record, in that order. Put16 and Put32 append little-endian numbers whatever the byte order of
 * the machine. A failure of the compressor raises an exception.
 */
#include "core/text/Zip.h"

#include "core/app/Exceptions.h"

#include <QtEndian>

#include <zlib.h>

#include <algorithm>

namespace kx {

namespace {

void Put16(QByteArray& out, quint32 v)
{
    const quint16 le = qToLittleEndian(quint16(v));
    out.append(reinterpret_cast<const char*>(&le), 2);
}

void Put32(QByteArray& out, quint32 v)
{
    const quint32 le = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&le), 4);
}

// Raw deflate (no zlib header), as a ZIP entry holds it.
QByteArray Deflate(QByteArrayView data)
{
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        KX_THROW(Exception, QStringLiteral("Archiv ZIP nelze vytvořit."));
    // deflateBound gives the largest size the result can have, so a single call with Z_FINISH is
    // enough and any code but Z_STREAM_END is an error.
    QByteArray out(qsizetype(deflateBound(&z, uLong(data.size()))), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    const int rc = deflate(&z, Z_FINISH);
    out.resize(qsizetype(z.total_out));
    // Frees the compressor's state before the throw below, so that a failure keeps nothing
    // allocated.
    deflateEnd(&z);
    if (rc != Z_STREAM_END)
        KX_THROW(Exception, QStringLiteral("Archiv ZIP nelze vytvořit."));
    return out;
}

} // namespace

QByteArray ZipOfOne(const QString& entryName, QByteArrayView data, const QDateTime& time)
{
    const QByteArray name = entryName.toUtf8();
    const QByteArray packed = Deflate(data);
    const quint32 crc =
        quint32(crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(data.data()), uInt(data.size())));
    const QDate d = time.date();
    const QTime t = time.time();
    // Seconds are halved to fit 5 bits: 13:45:30 gives 26624 + 1440 + 15 = 28079.
    const quint32 dosTime = quint32(t.hour() << 11 | t.minute() << 5 | t.second() / 2);
    // Years count from 1980 and earlier ones are put down as 1980: 9 March 2024 gives 22528 + 96 +
    // 9 = 22633.
    const quint32 dosDate = quint32(std::max(0, d.year() - 1980) << 9 | d.month() << 5 | d.day());
    // Version 2.0, bit 11: the name is UTF-8.
    const auto common = [&](QByteArray& out) {
        // These 26 bytes are alike in both headers. Checksum and sizes are known before anything
        // is written, so the local header can hold them itself.
        Put16(out, 20);
        Put16(out, 0x0800);
        Put16(out, 8);
        Put16(out, dosTime);
        Put16(out, dosDate);
        Put32(out, crc);
        Put32(out, quint32(packed.size()));
        Put32(out, quint32(data.size()));
        Put16(out, quint32(name.size()));
        Put16(out, 0);
    };
    QByteArray zip;
    Put32(zip, 0x04034b50);
    common(zip);
    zip += name;
    zip += packed;
    // The end record needs the place where the directory starts: with a 5-byte name and 10 packed
    // bytes it is 30 + 5 + 10 = 45.
    const quint32 central = quint32(zip.size());
    Put32(zip, 0x02014b50);
    Put16(zip, 20);
    common(zip);
    Put16(zip, 0); // comment
    Put16(zip, 0); // disk
    Put16(zip, 0); // internal attributes
    Put32(zip, 0); // external attributes
    Put32(zip, 0); // offset of the local header
    zip += name;
    const quint32 centralSize = quint32(zip.size()) - central;
    Put32(zip, 0x06054b50);
    Put16(zip, 0);
    Put16(zip, 0);
    Put16(zip, 1);
    Put16(zip, 1);
    Put32(zip, centralSize);
    Put32(zip, central);
    Put16(zip, 0);
    return zip;
}

} // namespace kx
