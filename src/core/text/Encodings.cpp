/*
 * Turns texts and byte streams into plain-character forms that can be stored, and back again, with
 * a zlib stream as the middle step of both the hexadecimal and the Base64 form. Writing goes from
 * text to bytes, through ZCompress, to digits or letters; reading runs the same steps backwards
 * through ZDecompress, which limits how far the data may grow. The stream functions add a code
 * page 1250 step around the hexadecimal pair. The backslash escapes at the end stand apart and
 * compress nothing. Malformed input raises an exception, and no state is kept between calls.
 */
#include "core/text/Encodings.h"

#include "core/app/Exceptions.h"
#include "core/text/Cp1250.h"

#include <QStringDecoder>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace kx {

// ---------------------------------------------------------------------------------------------
// zlib

QByteArray ZCompress(QByteArrayView data, int level)
{
    // Levels outside -1 to 9 fall back to the default, so deflateInit is not handed a level it
    // would refuse.
    if (level < Z_DEFAULT_COMPRESSION || level > Z_BEST_COMPRESSION)
        level = Z_DEFAULT_COMPRESSION;
    // The output buffer first: allocated after zlib's state it lands above it on the heap, and
    // freeing that state then hands memory back to the system on every call (slow for small data).
    QByteArray out;
    out.resize(static_cast<qsizetype>(compressBound(static_cast<uLong>(data.size()))));
    // The zeroed structure leaves the allocator pointers null, which tells zlib to use its own
    // allocator.
    z_stream zs{};
    if (deflateInit(&zs, level) != Z_OK)
        KX_THROW(EZlibError, u"Chyba komprese dat"_s);
    const auto* in = reinterpret_cast<const Bytef*>(data.data());
    qsizetype inPos = 0;
    qsizetype outPos = 0;
    int rc = Z_OK;
    // compressBound covers the whole input, so one round normally finishes the stream; more
    // rounds only for inputs beyond what one zlib call takes.
    while (rc == Z_OK) {
        // The extra 64 bytes make the buffer grow even when its size is small; the bytes already
        // written stay in front.
        if (outPos == out.size())
            out.resize(out.size() * 2 + 64);
        // zlib counts in uInt, which is narrower than qsizetype on 64-bit systems, so each round
        // offers at most one uInt's worth of input and output.
        const uInt availIn = static_cast<uInt>(std::min<qsizetype>(data.size() - inPos, std::numeric_limits<uInt>::max()));
        const uInt availOut = static_cast<uInt>(std::min<qsizetype>(out.size() - outPos, std::numeric_limits<uInt>::max()));
        zs.next_in = const_cast<Bytef*>(in + inPos);
        zs.avail_in = availIn;
        zs.next_out = reinterpret_cast<Bytef*>(out.data() + outPos);
        zs.avail_out = availOut;
        // Z_FINISH may be given only when this round's window reaches the end of the input. Until
        // the stream is complete deflate then returns Z_OK when output room runs out, and the loop
        // goes round with a larger buffer.
        rc = deflate(&zs, inPos + availIn == data.size() ? Z_FINISH : Z_NO_FLUSH);
        // zlib lowers the avail counters by what it used, so the differences are the bytes read
        // and written in this round.
        inPos += availIn - zs.avail_in;
        outPos += availOut - zs.avail_out;
    }
    // The state is released before the result is judged, so the exception below leaks nothing.
    deflateEnd(&zs);
    if (rc != Z_STREAM_END)
        KX_THROW(EZlibError, u"Chyba komprese dat"_s);
    out.truncate(outPos);
    return out;
}

// 100 compressed bytes may give 100 * 1032 + 64 = 103264 bytes. From 260111 bytes on the 256 MB
// ceiling applies; comparing with the quotient first keeps the multiplication from overflowing.
qsizetype ZDecompressLimit(qsizetype compressedSize)
{
    // deflate never packs more than 1032 bytes into one; a document holds some tens of megabytes.
    constexpr qsizetype kMaxRatio = 1032;
    constexpr qsizetype kCeiling = qsizetype(256) << 20;
    if (compressedSize <= 0)
        return 0;
    return compressedSize >= kCeiling / kMaxRatio ? kCeiling : compressedSize * kMaxRatio + 64;
}

QByteArray ZDecompress(QByteArrayView data, qsizetype limit)
{
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        KX_THROW(EZlibError, u"Chyba dekomprese dat"_s);
    if (limit < 0)
        limit = ZDecompressLimit(data.size());
    QByteArray out;
    // Four times the input is the first guess, at least 64 bytes and not above the limit. The
    // inner maximum keeps the upper bound from falling below the lower one, which std::clamp
    // requires.
    out.resize(std::clamp<qsizetype>(data.size() * 4, 64, std::max<qsizetype>(64, limit)));
    const auto* in = reinterpret_cast<const Bytef*>(data.data());
    qsizetype inPos = 0;
    qsizetype outPos = 0;
    int rc = Z_OK;
    for (;;) {
        const qsizetype inLeft = data.size() - inPos;
        zs.next_in = const_cast<Bytef*>(in + inPos);
        zs.avail_in = static_cast<uInt>(std::min<qsizetype>(inLeft, std::numeric_limits<uInt>::max()));
        // The buffer doubles when it is full, the last step being cut to the limit. A full buffer
        // of that size with the stream still unfinished means the data exceeds what is allowed.
        if (out.size() - outPos == 0) {
            if (out.size() >= limit) {
                inflateEnd(&zs);
                KX_THROW(EZlibError, u"Komprimovaná data se rozbalují na víc než %1 bajtů; hodnota je poškozena."_s.arg(limit));
            }
            out.resize(std::min(out.size() * 2, limit));
        }
        zs.next_out = reinterpret_cast<Bytef*>(out.data() + outPos);
        zs.avail_out = static_cast<uInt>(std::min<qsizetype>(out.size() - outPos, std::numeric_limits<uInt>::max()));
        const uInt availIn = zs.avail_in;
        const uInt availOut = zs.avail_out;
        // The pointers and counters are set afresh each round because resizing may have moved the
        // output buffer.
        rc = inflate(&zs, Z_NO_FLUSH);
        inPos += availIn - zs.avail_in;
        outPos += availOut - zs.avail_out;
        if (rc == Z_STREAM_END)
            break;
        if (rc == Z_BUF_ERROR && zs.avail_out != 0) {
            // No progress possible with output room left: the input ran out before the end.
            inflateEnd(&zs);
            KX_THROW(EZlibError, u"Komprimovaná data nejsou úplná"_s);
        }
        // A full output buffer shows up as Z_OK or Z_BUF_ERROR and is no error here. Other codes,
        // a request for a preset dictionary included, end the reading.
        if (rc != Z_OK && rc != Z_BUF_ERROR) {
            inflateEnd(&zs);
            KX_THROW(EZlibError, u"Komprimovaná data jsou poškozena"_s);
        }
        // All input is used, there was room for more output and still no end mark: the stream was
        // cut short. With no room left the loop goes on, since zlib may still hold output to
        // deliver.
        if (inPos == data.size() && zs.avail_out != 0) {
            inflateEnd(&zs);
            KX_THROW(EZlibError, u"Komprimovaná data nejsou úplná"_s);
        }
    }
    inflateEnd(&zs);
    // The stream must fill the whole input; bytes after its end mark are refused rather than
    // dropped.
    if (inPos != data.size())
        KX_THROW(EZlibError, u"Za koncem komprimovaných dat následují další data"_s);
    out.truncate(outPos);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Storable encodings

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Value of a hexadecimal digit, -1 for any other character.
constexpr std::array<signed char, 128> makeHexValues()
{
    std::array<signed char, 128> t{};
    for (auto& v : t)
        v = -1;
    for (int i = 0; i < 10; ++i)
        t['0' + i] = static_cast<signed char>(i);
    for (int i = 0; i < 6; ++i) {
        t['A' + i] = static_cast<signed char>(10 + i);
        t['a' + i] = static_cast<signed char>(10 + i);
    }
    return t;
}
constexpr std::array<signed char, 128> kHexValues = makeHexValues();

// The comparison keeps the index inside the table, so characters from U+0080 up count as no digit.
inline int hexValue(char16_t c) noexcept
{
    return c < 128 ? kHexValues[c] : -1;
}

// The high half of each byte comes first: 0x4F gives "4F".
QString bytesToHex(QByteArrayView bytes)
{
    QString result(bytes.size() * 2, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(result.data());
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    for (qsizetype i = 0, n = bytes.size(); i < n; ++i) {
        out[2 * i] = char16_t(kHexDigits[in[i] >> 4]);
        out[2 * i + 1] = char16_t(kHexDigits[in[i] & 0x0F]);
    }
    return result;
}

QByteArray hexToBytes(QStringView digits)
{
    const qsizetype n = digits.size() / 2;  // a single last digit is ignored
    QByteArray result(n, Qt::Uninitialized);
    const char16_t* in = digits.utf16();
    for (qsizetype i = 0; i < n; ++i) {
        const int hi = hexValue(in[2 * i]);
        const int lo = hexValue(in[2 * i + 1]);
        // The message quotes the offending pair, so the first bad digit can be found in long data.
        if (hi < 0 || lo < 0)
            KX_THROW(EConvertError, u"'$"_s + digits.mid(2 * i, 2).toString() + u"' není platné celé číslo"_s);
        result[i] = static_cast<char>((hi << 4) | lo);
    }
    return result;
}

// Bytes are split by shifting, so the low byte comes first on a machine of either byte order:
// U+010C gives 0C 01.
QByteArray utf16LeBytes(const QString& text)
{
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    char* out = bytes.data();
    const char16_t* in = reinterpret_cast<const char16_t*>(text.utf16());
    for (qsizetype i = 0, n = text.size(); i < n; ++i) {
        out[2 * i] = static_cast<char>(in[i] & 0xFF);
        out[2 * i + 1] = static_cast<char>(in[i] >> 8);
    }
    return bytes;
}

QString utf16LeText(QByteArrayView bytes)
{
    const qsizetype n = bytes.size() / 2;  // an odd last byte is no character
    QString result(n, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(result.data());
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    for (qsizetype i = 0; i < n; ++i)
        out[i] = char16_t(in[2 * i] | (in[2 * i + 1] << 8));
    return result;
}

constexpr qsizetype kBase64LineLength = 76;

} // namespace

// Empty text returns early because zlib writes a header and a checksum even for no data, and the
// digits would not be empty.
QString StringToHex(const QString& text)
{
    if (text.isEmpty())
        return QString();
    return bytesToHex(ZCompress(utf16LeBytes(text)));
}

// Blanks around the digits are dropped first; inside them a blank is refused by hexToBytes.
QString HexToString(const QString& digits)
{
    const QStringView trimmed = QStringView(digits).trimmed();
    if (trimmed.isEmpty())
        return QString();
    return utf16LeText(ZDecompress(hexToBytes(trimmed)));
}

QString StreamToString(const QByteArray& stream)
{
    if (stream.isEmpty())
        return QString();
    return StringToHex(Cp1250ToString(stream));
}

QByteArray StringToStream(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QByteArray();
    return StringToCp1250(HexToString(trimmed));
}

// Empty text is not treated apart here, so it gives the Base64 form of an empty zlib stream,
// unlike StringToHex.
QString StringToBase64(const QString& text)
{
    const QByteArray compressed = ZCompress(StringToCp1250(text));
    const QByteArray encoded = Cp1250ToString(compressed).toUtf8().toBase64();
    // Rounded up, so that the reserve counts one CR LF between lines and none after the last: 100
    // characters make 2 lines and one break.
    const qsizetype lines = (encoded.size() + kBase64LineLength - 1) / kBase64LineLength;
    QString result;
    result.reserve(encoded.size() + 2 * std::max<qsizetype>(0, lines - 1));
    for (qsizetype pos = 0; pos < encoded.size(); pos += kBase64LineLength) {
        if (pos > 0)
            result += u"\r\n";
        result += QLatin1StringView(encoded.constData() + pos,
                                    std::min(kBase64LineLength, encoded.size() - pos));
    }
    return result;
}

QString Base64ToString(const QString& text)
{
    if (text.isEmpty())
        return QString();
    QByteArray ascii;
    ascii.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        // Line breaks are skipped wherever they stand; other white space goes on to the strict
        // decoder and is refused there.
        if (c == u'\r' || c == u'\n')
            continue;
        // Checked before narrowing to char, which would otherwise turn U+0141 into the valid
        // letter "A".
        if (c >= 0x80)
            KX_THROW(EConvertError, u"Neplatná data Base64"_s);
        ascii.append(static_cast<char>(c));
    }
    const auto decoded = QByteArray::fromBase64Encoding(ascii, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        KX_THROW(EConvertError, u"Neplatná data Base64"_s);
    // Stateless makes a sequence cut off at the end count as an error instead of being kept for a
    // next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString compressedText = utf8(*decoded);
    if (utf8.hasError())
        KX_THROW(EZlibError, u"Komprimovaná data jsou poškozena"_s);
    // The compressed bytes travelled as characters, so each one must map back to its byte; a
    // substitute would corrupt the stream.
    bool lossless = true;
    const QByteArray compressed = StringToCp1250(compressedText, &lossless);
    if (!lossless)
        KX_THROW(EZlibError, u"Komprimovaná data jsou poškozena"_s);
    return Cp1250ToString(ZDecompress(compressed));
}

QString StringToEscStr(const QString& text, bool prefix)
{
    QString result;
    // Room for the marker's ten characters and for one escape in eight characters; more escapes
    // just make the string grow.
    result.reserve(text.size() + text.size() / 8 + (prefix ? 10 : 0));
    if (prefix)
        result += QStringView(EscMarker);
    for (const QChar ch : text) {
        switch (ch.unicode()) {
        case u'\t': result += u"\\t"; break;
        case u'\n': result += u"\\n"; break;
        case u'\r': result += u"\\r"; break;
        case u'"': result += u"\\\""; break;
        case u'\\': result += u"\\\\"; break;
        default: result += ch;
        }
    }
    return result;
}

QString EscStrToString(const QString& text)
{
    // The marker is removed once, from the front. Text escaped without it cannot be mistaken for
    // it, because escaping writes backslashes in pairs or before one of t, n, r and the quote, so
    // three of them never stand before "E".
    QStringView s(text);
    if (s.startsWith(QStringView(EscMarker)))
        s = s.sliced(QStringView(EscMarker).size());
    QString result;
    result.reserve(s.size());
    for (qsizetype i = 0, n = s.size(); i < n; ++i) {
        const QChar ch = s[i];
        // A backslash that ends the text has nothing to escape and stays as it is.
        if (ch != u'\\' || i + 1 == n) {
            result += ch;
            continue;
        }
        const char16_t next = s[i + 1].unicode();
        // A known escape takes both characters at once. So two backslashes followed by "t" give
        // one backslash and "t", not a tab, while a backslash before "x" stays in the text.
        switch (next) {
        case u't': result += u'\t'; ++i; break;
        case u'n': result += u'\n'; ++i; break;
        case u'r': result += u'\r'; ++i; break;
        case u'"': result += u'"'; ++i; break;
        case u'\\': result += u'\\'; ++i; break;
        default: result += ch;  // the next character is copied on its own round
        }
    }
    return result;
}

} // namespace kx
