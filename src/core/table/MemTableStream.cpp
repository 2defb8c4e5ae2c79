/*
 * Turns a table into a little-endian byte stream and back. Saving writes the version, the
 * definitions of the columns that are not derived, an empty persistent section and then the
 * records, each value as a length and its bytes, with length 0 for null. Loading walks the same
 * layout strictly forward and branches on the version, because only the preceding lengths and
 * counts tell where the next item starts. Values go into a scratch table that is handed to the
 * caller's table as the last step, so an exception on the way leaves that table as it was.
 */
#include "core/table/MemTableStream.h"

#include "core/app/Exceptions.h"
#include "core/table/MemTable.h"
#include "core/table/MemTableXml.h"
#include "core/text/Cp1250.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QtEndian>

#include <cmath>
#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// Written by SaveToStream and also the newest version loadStream accepts; a change of the layout
// needs a new number and a branch in the reader.
constexpr quint16 cVersion = 4;
// From version 4 on, a persistent field of this type carries 14 more bytes, which loadStream has
// to step over.
constexpr quint16 cAutoIncType = 555;
constexpr quint16 cVariantType = 32;
// Native date values are the day count since 30.12.1899 with the time as the fraction of a day.
const QDate cDateBase(1899, 12, 30);

// ---------------------------------------------------------------------------------------------
// Writing

class Writer
{
public:
    // The low byte goes first on every platform, so version 4 is written as 04 00.
    void u16(quint16 v) { put(qToLittleEndian(v)); }
    void u32(quint32 v) { put(qToLittleEndian(v)); }
    void bytes(QByteArrayView b) { fOut.append(b.data(), b.size()); }
    QByteArray take() { return std::move(fOut); }

private:
    // Copies the bytes as they lie in memory, so the value must already be in little-endian order.
    template<typename T> void put(T v) { fOut.append(reinterpret_cast<const char*>(&v), sizeof v); }
    QByteArray fOut;
};

// The length of the result is the size of T, so the casts in valueBytes fix the stored width:
// without the cast to qint16 a SmallInt would take 8 bytes and readValue would reject it.
template<typename T> QByteArray le(T v)
{
    v = qToLittleEndian(v);
    return QByteArray(reinterpret_cast<const char*>(&v), sizeof v);
}

// The time of day always moves away from zero. 1.1.1900 12:00 is day 2 and gives 2.5, while
// 29.12.1899 6:00 is day -1 and gives -1.25, not -0.75; fromNative takes the two parts apart by
// the same rule.
double toNative(QDate date, QTime time)
{
    const double days = static_cast<double>(cDateBase.daysTo(date));
    const double frac = time.msecsSinceStartOfDay() / 86400000.0;
    return days < 0 ? days - frac : days + frac;
}

QByteArray utf16le(const QString& s)
{
    QByteArray out;
    out.reserve(s.size() * 2);
    for (QChar c : s) {
        out.append(static_cast<char>(c.unicode() & 0xFF));
        out.append(static_cast<char>(c.unicode() >> 8));
    }
    return out;
}

// Expects a value that is not null, since the caller writes null as length 0. An empty text must
// therefore not produce zero bytes: it becomes one zero character, which readValue turns back into
// the empty text.
QByteArray valueBytes(FieldType type, const QVariant& v)
{
    switch (type) {
    case FieldType::String: case FieldType::Memo: {
        const QByteArray b = StringToCp1250(v.toString());
        return b.isEmpty() ? QByteArray(1, '\0') : b;
    }
    case FieldType::WideString: case FieldType::WideMemo: {
        const QByteArray b = utf16le(v.toString());
        return b.isEmpty() ? QByteArray(2, '\0') : b;
    }
    case FieldType::SmallInt:
        return le(static_cast<qint16>(v.toLongLong()));
    case FieldType::Integer:
        return le(static_cast<qint32>(v.toLongLong()));
    case FieldType::LargeInt:
        return le(static_cast<qint64>(v.toLongLong()));
    case FieldType::Boolean:
        return le(static_cast<quint16>(v.toBool() ? 1 : 0));
    case FieldType::Float: {
        const double d = v.toDouble();
        // The double is copied into an integer of the same size so that le can put its bytes in
        // order without changing the bit pattern.
        quint64 bits = 0;
        std::memcpy(&bits, &d, sizeof bits);
        return le(bits);
    }
    case FieldType::Date: case FieldType::Time: case FieldType::DateTime: {
        // A Time is stored on day 0, so only the fraction remains: 18:00 gives 0.75.
        double d = 0;
        if (type == FieldType::Date)
            d = toNative(v.toDate(), QTime(0, 0));
        else if (type == FieldType::Time)
            d = toNative(cDateBase, v.toTime());
        else
            d = toNative(v.toDateTime().date(), v.toDateTime().time());
        quint64 bits = 0;
        std::memcpy(&bits, &d, sizeof bits);
        return le(bits);
    }
    case FieldType::Blob:
        return v.toByteArray(); // an empty blob has length 0 and reads back as null
    }
    return {};
}

// ---------------------------------------------------------------------------------------------
// Reading

[[noreturn]] void damaged(const QString& detail)
{
    KX_THROW(Exception, u"Poškozená data tabulky: %1."_s.arg(detail));
}

// Forward cursor over bytes it does not own; the views returned by take point into the input and
// live only as long as it does.
class Reader
{
public:
    explicit Reader(QByteArrayView data) : fData(data) {}
    quint16 u16() { return qFromLittleEndian<quint16>(take(2).data()); }
    quint32 u32() { return qFromLittleEndian<quint32>(take(4).data()); }
    QByteArrayView take(qsizetype n)
    {
        // Compared with the remaining length instead of adding n to the position, so a huge stored
        // length cannot overflow the sum.
        if (n < 0 || n > fData.size() - fPos)
            damaged(u"data jsou zkrácená"_s);
        const QByteArrayView out = fData.sliced(fPos, n);
        fPos += n;
        return out;
    }

private:
    QByteArrayView fData;
    qsizetype fPos = 0;
};

QString fromUtf16le(QByteArrayView b, const QString& field)
{
    if (b.size() % 2 != 0)
        damaged(u"lichý počet bajtů textu pole „%1“"_s.arg(field));
    QString s;
    s.reserve(b.size() / 2);
    // The casts to unsigned char prevent sign extension where char is signed: the bytes E1 00 must
    // give U+00E1, and a negative low byte would make it U+FFE1.
    for (qsizetype i = 0; i < b.size(); i += 2)
        s.append(QChar(static_cast<char16_t>(static_cast<unsigned char>(b[i]) | (static_cast<unsigned char>(b[i + 1]) << 8))));
    return s;
}

// Needs at least 8 bytes; readValue checks the length before each call.
double nativeDouble(QByteArrayView b)
{
    const quint64 bits = qFromLittleEndian<quint64>(b.data());
    double d = 0;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

QVariant fromNative(FieldType type, double d, const QString& field)
{
    // Beyond about ±3 million years the day count no longer fits any date.
    if (!std::isfinite(d) || std::fabs(d) > 1e9)
        damaged(u"chybné datum pole „%1“"_s.arg(field));
    const double whole = std::trunc(d);
    // The fraction is rounded, as most times have no exact binary fraction; 0.75 gives 64800000
    // ms, which is 18:00.
    const qint64 msecs = std::llround(std::fabs(d - whole) * 86400000.0);
    const QDate date = cDateBase.addDays(static_cast<qint64>(whole));
    // A fraction just below 1 can round up to 86400000, one past the last millisecond of a day and
    // no valid QTime, so it is held at 23:59:59.999.
    const QTime time = QTime::fromMSecsSinceStartOfDay(static_cast<int>(std::min<qint64>(msecs, 86399999)));
    if (type == FieldType::Date)
        return date;
    if (type == FieldType::Time)
        return time;
    return QDateTime(date, time, Qt::UTC);
}

QVariant readValue(FieldType type, QByteArrayView b, const QString& field)
{
    // The fixed-width reads below take their bytes from a bare pointer, so the exact length has to
    // be checked before them.
    auto fixed = [&](qsizetype n) {
        if (b.size() != n)
            damaged(u"chybná délka hodnoty pole „%1“"_s.arg(field));
    };
    switch (type) {
    case FieldType::String: {
        // The text ends at the first zero byte; this also turns the single zero byte of an empty
        // text back into an empty string.
        const qsizetype nul = b.indexOf('\0');
        return Cp1250ToString(nul >= 0 ? b.first(nul) : b);
    }
    case FieldType::Memo:
        // The empty text is written as one zero byte; any other value is the text itself.
        return b.size() == 1 && b[0] == '\0' ? u""_s : Cp1250ToString(b);
    case FieldType::WideString: {
        QString s = fromUtf16le(b, field);
        const qsizetype nul = s.indexOf(QChar(0));
        return nul >= 0 ? s.left(nul) : s;
    }
    case FieldType::WideMemo: {
        const QString s = fromUtf16le(b, field);
        return s.size() == 1 && s[0] == QChar(0) ? QString(u""_s) : s;
    }
    case FieldType::SmallInt:
        fixed(2);
        // Read as signed 16 bits before widening, so FF FF becomes -1 and not 65535; integers are
        // held as qint64 whatever the width of the column.
        return QVariant::fromValue<qint64>(qFromLittleEndian<qint16>(b.data()));
    case FieldType::Integer:
        fixed(4);
        return QVariant::fromValue<qint64>(qFromLittleEndian<qint32>(b.data()));
    case FieldType::LargeInt:
        fixed(8);
        return QVariant::fromValue<qint64>(qFromLittleEndian<qint64>(b.data()));
    case FieldType::Boolean:
        fixed(2);
        return qFromLittleEndian<quint16>(b.data()) != 0;
    case FieldType::Float: {
        fixed(8);
        return nativeDouble(b);
    }
    case FieldType::Date: case FieldType::Time: case FieldType::DateTime:
        fixed(8);
        return fromNative(type, nativeDouble(b), field);
    case FieldType::Blob:
        return b.toByteArray();
    }
    return {};
}

// Reads the definitions, steps over the persistent section, matches stored columns to the scratch
// table's fields by name and then reads the records. Each item has to be consumed even when its
// content is not wanted, otherwise all that follows is read from the wrong position.
void loadStream(MemTable& table, QByteArrayView data, bool loadFields)
{
    Reader in(data);
    const quint16 version = in.u16();
    if (version > cVersion)
        KX_THROW(Exception, u"Tabulka je uložena v novější verzi formátu (%1), kterou program neumí přečíst."_s
                                .arg(version));

    struct StoredField
    {
        QString name;
        quint16 type = 0;
        int target = -1; // the scratch table's field, or -1 when passed over
    };
    QList<StoredField> stored;
    QList<FieldDef> defs;
    const quint16 fieldCount = in.u16();
    for (int i = 0; i < fieldCount; ++i) {
        StoredField s;
        s.name = QString::fromUtf8(in.take(in.u16()));
        s.type = in.u16();
        const quint16 size = in.u16();
        // Versions below 3 have no precision in a definition; reading one there would swallow the
        // next column's name length.
        const quint32 precision = version >= 3 ? in.u32() : 0;
        if (loadFields) {
            if (!IsKnownFieldType(s.type))
                KX_THROW(Exception, u"Neznámý datový typ pole „%1“ (%2)."_s.arg(s.name).arg(s.type));
            FieldDef f;
            f.name = s.name;
            f.type = static_cast<FieldType>(s.type);
            f.size = size;
            if (f.type == FieldType::Float)
                f.precision = static_cast<int>(std::min<quint32>(precision, 1000));
            defs.append(f);
        }
        stored.append(s);
    }
    if (version >= 1) {
        // Persistent field objects: read past them; the table makes its fields from the
        // definitions above.
        const quint16 persistent = in.u16();
        for (int i = 0; i < persistent; ++i) {
            in.take(in.u16());
            in.u16(); // kind
            const quint16 type = in.u16();
            if (type == cAutoIncType && version >= 4) {
                in.u16();
                in.u32();
                in.u32();
                in.u32();
            }
            in.u16(); // size
        }
    }

    MemTable scratch;
    scratch.setFields(loadFields ? defs : table.fields());
    for (StoredField& s : stored) {
        s.target = scratch.fieldIndex(s.name);
        if (s.target >= 0 && scratch.field(s.target).isDerived())
            s.target = -1;
        // A value of an unknown kind can only be passed over when nothing reads it, and a variant
        // carries a trailer whose presence for null values is not certain.
        if ((s.target >= 0 && !IsKnownFieldType(s.type)) || s.type == cVariantType)
            KX_THROW(Exception, u"Neznámý datový typ pole „%1“ (%2)."_s.arg(s.name).arg(s.type));
    }

    const quint32 records = in.u32();
    // A record without columns takes no bytes, so the end of the data would never stop the loop
    // however large the count. With columns, every value has at least its length, and a false
    // count soon runs into the end.
    if (records > 0 && stored.isEmpty())
        damaged(u"záznamy bez polí"_s);
    for (quint32 r = 0; r < records; ++r) {
        QList<QVariant> values(scratch.fieldCount());
        for (const StoredField& s : stored) {
            // Version 1 alone has 16-bit value lengths; version 0 and the versions from 2 on use
            // 32 bits.
            const quint32 length = version == 1 ? in.u16() : in.u32();
            const QByteArrayView bytes = in.take(static_cast<qsizetype>(length));
            // The bytes are already taken, so a skipped column leaves the position right; with
            // length 0 the entry keeps its initial null.
            if (s.target < 0 || length == 0)
                continue;
            const FieldDef& f = scratch.field(s.target);
            QVariant v = readValue(static_cast<FieldType>(s.type), bytes, s.name);
            // The types can differ when the table keeps its own columns, for example a stored
            // Integer for a Float column. The value is then read by its stored type and converted
            // afterwards.
            if (static_cast<quint16>(f.type) != s.type) {
                try {
                    v = MemTable::coerce(f, v);
                } catch (const EConvertError&) {
                    damaged(u"hodnotu pole „%1“ nelze převést na typ sloupce tabulky"_s.arg(s.name));
                }
            }
            values[s.target] = std::move(v);
        }
        scratch.appendRaw(std::move(values));
    }
    table.takeRecords(scratch, loadFields);
}

} // namespace

QByteArray SaveToStream(const MemTable& table, bool /*storeFields*/, bool storeAllData)
{
    QList<int> stored;
    for (int i = 0; i < table.fieldCount(); ++i)
        if (!table.field(i).isDerived())
            stored.append(i);

    Writer out;
    out.u16(cVersion);
    // Only stored columns are counted, and the same list drives the definitions and the values of
    // each record, so the two cannot get out of step.
    out.u16(static_cast<quint16>(stored.size()));
    for (int i : stored) {
        const FieldDef& f = table.field(i);
        const QByteArray name = f.name.toUtf8();
        out.u16(static_cast<quint16>(name.size()));
        out.bytes(name);
        out.u16(static_cast<quint16>(f.type));
        out.u16(static_cast<quint16>(std::clamp(f.size, 0, 65535)));
        out.u32(static_cast<quint32>(std::max(f.precision, 0)));
    }
    out.u16(0); // no persistent field objects
    // Loading appends in stream order, so the sort order at the time of saving becomes the storage
    // order of the loaded table.
    const std::vector<int> records = table.orderedRecords(!storeAllData);
    out.u32(static_cast<quint32>(records.size()));
    for (int r : records)
        for (int i : stored) {
            const QVariant v = table.storedValue(r, i);
            if (!v.isValid()) {
                out.u32(0);
                continue;
            }
            const QByteArray b = valueBytes(table.field(i).type, v);
            out.u32(static_cast<quint32>(b.size()));
            out.bytes(b);
        }
    return out.take();
}

// The first bytes decide the form. A binary stream begins with the low byte of its version, so one
// starting with '<' (60) or '{' (123) would claim at least version 60 and could not be read
// anyway; the tests take no readable stream away.
void LoadFromStream(MemTable& table, QByteArrayView data, bool loadFields, bool /*decodeHtmlEntities*/)
{
    if (IsXmlTable(data)) {
        LoadFromXML(table, data, loadFields);
        return;
    }
    QByteArrayView body = data.startsWith("\xEF\xBB\xBF") ? data.sliced(3) : data;
    if (body.startsWith('{'))
        KX_THROW(Exception, u"Tabulku ve formátu JSON program neumí přečíst."_s);
    loadStream(table, data, loadFields);
}

} // namespace kx
