/*
 * Converts texts and byte arrays to compressed, printable forms and back, and supplies helpers for
 * program identity, keyboard and process state, text handling and object snapshots. An encoder
 * turns text into bytes, passes them through zlib and writes the result as hex digits or Base64;
 * its decoder undoes the same steps in reverse order, so the two must be changed together. The
 * identity functions all start from the resolved path of the running program, which is looked up
 * once and kept. The one piece of state that can change is the update file name, read and written
 * under a mutex. Bad stored data is reported by exceptions.
 */
#include "core/Functions.h"

#include "core/app/Exceptions.h"
#include "core/text/Cp1250.h"

#include "platform/FileTypes.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QList>
#include <QMetaProperty>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTime>
#include <QVariant>

#include <zlib.h>

#include <array>
#include <algorithm>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace kx {

// ---------------------------------------------------------------------------------------------
// zlib

QByteArray ZCompress(QByteArrayView data, int level)
{
    // zlib accepts levels -1 to 9; a number outside that range falls back to the default here
    // instead of making deflateInit fail.
    if (level < Z_DEFAULT_COMPRESSION || level > Z_BEST_COMPRESSION)
        level = Z_DEFAULT_COMPRESSION;
    // The output buffer first: allocated after zlib's state it lands above it on the heap, and
    // freeing that state then hands memory back to the system on every call (slow for small data).
    QByteArray out;
    out.resize(static_cast<qsizetype>(compressBound(static_cast<uLong>(data.size()))));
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
        // deflate must have room to write: called with a full buffer it makes no progress and
        // returns Z_BUF_ERROR, which would end the loop as a failure.
        if (outPos == out.size())
            out.resize(out.size() * 2 + 64);
        // zlib counts in 32-bit uInt while the array sizes are qsizetype, so a larger input or
        // output is handed over in pieces.
        const uInt availIn = static_cast<uInt>(std::min<qsizetype>(data.size() - inPos, std::numeric_limits<uInt>::max()));
        const uInt availOut = static_cast<uInt>(std::min<qsizetype>(out.size() - outPos, std::numeric_limits<uInt>::max()));
        zs.next_in = const_cast<Bytef*>(in + inPos);
        zs.avail_in = availIn;
        zs.next_out = reinterpret_cast<Bytef*>(out.data() + outPos);
        zs.avail_out = availOut;
        // Z_FINISH may be given only with the piece that reaches the end of the input, as it
        // closes the stream. If the output fills up first, deflate returns Z_OK and the next round
        // repeats Z_FINISH. Empty input finishes at once and still yields a valid short stream.
        rc = deflate(&zs, inPos + availIn == data.size() ? Z_FINISH : Z_NO_FLUSH);
        // avail_in now holds what zlib left unread, so the difference is what it consumed: 100
        // offered and 30 left moves inPos by 70. The output position works the same way.
        inPos += availIn - zs.avail_in;
        outPos += availOut - zs.avail_out;
    }
    // The zlib state is released before the result is checked, so the exception below does not
    // leak it.
    deflateEnd(&zs);
    if (rc != Z_STREAM_END)
        KX_THROW(EZlibError, u"Chyba komprese dat"_s);
    out.truncate(outPos);
    return out;
}

// Inflates exactly one whole stream, growing the output as needed. Cut-off input, damaged input
// and extra bytes after the end each raise EZlibError with its own message, and the zlib state is
// freed before each of those throws. Empty input counts as cut off, which is why the hex and
// Base64 decoders return early for empty text.
QByteArray ZDecompress(QByteArrayView data)
{
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        KX_THROW(EZlibError, u"Chyba dekomprese dat"_s);
    QByteArray out;
    // A first guess of four times the input: 1000 bytes get a 4000-byte buffer, doubled to 8000
    // when full. The minimum of 64 keeps the doubling from starting at zero.
    out.resize(std::max<qsizetype>(64, data.size() * 4));
    const auto* in = reinterpret_cast<const Bytef*>(data.data());
    qsizetype inPos = 0;
    qsizetype outPos = 0;
    int rc = Z_OK;
    for (;;) {
        const qsizetype inLeft = data.size() - inPos;
        zs.next_in = const_cast<Bytef*>(in + inPos);
        zs.avail_in = static_cast<uInt>(std::min<qsizetype>(inLeft, std::numeric_limits<uInt>::max()));
        if (out.size() - outPos == 0)
            out.resize(out.size() * 2);
        zs.next_out = reinterpret_cast<Bytef*>(out.data() + outPos);
        zs.avail_out = static_cast<uInt>(std::min<qsizetype>(out.size() - outPos, std::numeric_limits<uInt>::max()));
        const uInt availIn = zs.avail_in;
        const uInt availOut = zs.avail_out;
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
        // Z_BUF_ERROR gets this far only with a full output buffer, which the next round enlarges.
        // Other codes mean bad data or a failed call; a stream that asks for a preset dictionary
        // is refused here too.
        if (rc != Z_OK && rc != Z_BUF_ERROR) {
            inflateEnd(&zs);
            KX_THROW(EZlibError, u"Komprimovaná data jsou poškozena"_s);
        }
        // All input is used and zlib had room to write more, yet no end mark came. With a full
        // buffer the loop must go on instead, because zlib may still hold output it could not
        // deliver.
        if (inPos == data.size() && zs.avail_out != 0) {
            inflateEnd(&zs);
            KX_THROW(EZlibError, u"Komprimovaná data nejsou úplná"_s);
        }
    }
    inflateEnd(&zs);
    // inPos stops right behind the stream's checksum, so a difference means that something was
    // appended to it.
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
    // Filled with -1 first, since zero-initialised entries would pass for the digit 0. Both letter
    // cases are entered, so lower-case input is read although bytesToHex writes upper case.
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

// The range test comes before the lookup because the table covers only codes 0 to 127; anything
// above counts as no digit.
inline int hexValue(char16_t c) noexcept
{
    return c < 128 ? kHexValues[c] : -1;
}

// Writes the high half of each byte first: 0x4F becomes "4F". The string can start uninitialised
// because the loop fills both characters of every byte.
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

// Joins each pair of digits into a byte: "4F" gives (4 << 4) | 15 = 79. The first pair with a
// wrong character raises EConvertError quoting that pair, so no partial result is returned.
QByteArray hexToBytes(QStringView digits)
{
    const qsizetype n = digits.size() / 2;  // a single last digit is ignored
    QByteArray result(n, Qt::Uninitialized);
    const char16_t* in = digits.utf16();
    for (qsizetype i = 0; i < n; ++i) {
        const int hi = hexValue(in[2 * i]);
        const int lo = hexValue(in[2 * i + 1]);
        if (hi < 0 || lo < 0)
            KX_THROW(EConvertError, u"'$"_s + digits.mid(2 * i, 2).toString() + u"' není platné celé číslo"_s);
        result[i] = static_cast<char>((hi << 4) | lo);
    }
    return result;
}

// Splits each UTF-16 unit by shifts instead of copying memory, so the stored order is low byte
// first on any processor: U+010D becomes 0D 01. utf16LeText joins the bytes the same way round.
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

// Empty text is stored as empty digits and not as a compressed empty stream; HexToString maps it
// back the same way.
QString StringToHex(const QString& text)
{
    if (text.isEmpty())
        return QString();
    return bytesToHex(ZCompress(utf16LeBytes(text)));
}

// Blanks around the digits are ignored, but one between them makes its pair invalid and raises
// EConvertError.
QString HexToString(const QString& digits)
{
    const QStringView trimmed = QStringView(digits).trimmed();
    if (trimmed.isEmpty())
        return QString();
    return utf16LeText(ZDecompress(hexToBytes(trimmed)));
}

// The bytes take the text route: each becomes one character and then two UTF-16 bytes before
// compression. StringToStream therefore has to go back through HexToString and the code page, not
// straight from zlib.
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

QString StringToBase64(const QString& text)
{
    // Unlike StringToHex, this has no shortcut for empty text: the result then holds a compressed
    // empty stream.
    const QByteArray compressed = ZCompress(StringToCp1250(text));
    // The compressed bytes are themselves treated as code page 1250 text and written as UTF-8
    // before Base64, so a byte such as E8 takes two bytes, C4 8D. The extra step is part of the
    // format, and Base64ToString relies on it.
    const QByteArray encoded = Cp1250ToString(compressed).toUtf8().toBase64();
    // Rounds up: 100 encoded characters give (100 + 75) / 76 = 2 lines, of 76 and 24 characters.
    // The line break goes between lines only, so one CR LF is reserved and none follows the last
    // line.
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
        // Line breaks are dropped wherever they stand, so the line length does not matter for
        // reading. Other blanks stay in and make the strict decoder below fail.
        if (c == u'\r' || c == u'\n')
            continue;
        // Has to come before the cast to char, which keeps just the low byte: U+0141 would turn
        // into 0x41, a valid Base64 'A'.
        if (c >= 0x80)
            KX_THROW(EConvertError, u"Neplatná data Base64"_s);
        ascii.append(static_cast<char>(c));
    }
    const auto decoded = QByteArray::fromBase64Encoding(ascii, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        KX_THROW(EConvertError, u"Neplatná data Base64"_s);
    // Stateless makes a UTF-8 sequence cut off at the end an error; otherwise the decoder would
    // wait for more input and report nothing.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString compressedText = utf8(*decoded);
    if (utf8.hasError())
        KX_THROW(EZlibError, u"Komprimovaná data jsou poškozena"_s);
    // StringToBase64 writes only characters that came from code page 1250 bytes. One that cannot
    // be turned back shows altered data, and it is refused here before a substitute byte reaches
    // zlib.
    bool lossless = true;
    const QByteArray compressed = StringToCp1250(compressedText, &lossless);
    if (!lossless)
        KX_THROW(EZlibError, u"Komprimovaná data jsou poškozena"_s);
    return Cp1250ToString(ZDecompress(compressed));
}

QString StringToEscStr(const QString& text, bool prefix)
{
    QString result;
    // Only an estimate, of one escape in eight characters plus ten for the marker; the string
    // still grows if there are more.
    result.reserve(text.size() + text.size() / 8 + (prefix ? 10 : 0));
    if (prefix)
        result += QStringView(EscMarker);
    for (const QChar ch : text) {
        switch (ch.unicode()) {
        case u'\t': result += u"\\t"; break;
        case u'\n': result += u"\\n"; break;
        case u'\r': result += u"\\r"; break;
        case u'"': result += u"\\\""; break;
        // The backslash itself must be doubled, or a folder name such as C:\new would read back
        // with a line feed in place of "\n".
        case u'\\': result += u"\\\\"; break;
        default: result += ch;
        }
    }
    return result;
}

QString EscStrToString(const QString& text)
{
    QStringView s(text);
    // The marker is optional. Escaped text without it cannot be mistaken for it, because escaping
    // writes backslashes in pairs or before t, n, r or a quote, while the marker has three of them
    // before the E.
    if (s.startsWith(QStringView(EscMarker)))
        s = s.sliced(QStringView(EscMarker).size());
    QString result;
    result.reserve(s.size());
    for (qsizetype i = 0, n = s.size(); i < n; ++i) {
        const QChar ch = s[i];
        // A backslash in the last position has nothing to escape and is kept as it is.
        if (ch != u'\\' || i + 1 == n) {
            result += ch;
            continue;
        }
        const char16_t next = s[i + 1].unicode();
        switch (next) {
        case u't': result += u'\t'; ++i; break;
        case u'n': result += u'\n'; ++i; break;
        case u'r': result += u'\r'; ++i; break;
        case u'"': result += u'"'; ++i; break;
        case u'\\': result += u'\\'; ++i; break;
        // An unknown pair such as "\x" keeps its backslash, so text that was not produced by
        // StringToEscStr loses nothing here.
        default: result += ch;  // the next character is copied on its own round
        }
    }
    return result;
}

// ---------------------------------------------------------------------------------------------
// Program identity

namespace {

// The check for an existing slash matters for the root folder, which would otherwise become "//".
QString withSeparator(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// One entry of the version table: the key as GetVersionInfo prints it, and its text.
struct VersionValue
{
    QString key;
    QString value;
};

const QList<VersionValue>& VersionTable()
{
    // No version resource on this platform: the texts are compiled in.
    static const QList<VersionValue> table = {
        {u"CompanyName"_s, u"Kestrom Software"_s},
        {u"FileDescription"_s, u"Výpočet požární bezpečnosti"_s},
        {u"FileVersion"_s, QStringLiteral(KX_VERSION ".0")},
        {u"ProductName"_s, u"Kalorix 2025"_s},
        {u"ProductVersion"_s, QStringLiteral(KX_VERSION ".0")},
    };
    return table;
}

} // namespace

// Resolved on the first call and then kept for the life of the process; links in the path are
// already followed, which the comparison in GetVersionInfo depends on.
QString AppExeName()
{
    // The link names the running file even before the application object exists.
    static const QString name = QFileInfo(u"/proc/self/exe"_s).canonicalFilePath();
    return name;
}

// Cuts at the last dot only, so a program file "tool.v2.bin" gives "tool.v2". The names of the
// settings file and of the default update file are built from this.
QString AppName()
{
    return QFileInfo(AppExeName()).completeBaseName();
}

QString AppBasePath()
{
    return withSeparator(QFileInfo(AppExeName()).absolutePath());
}

QString AppPath()
{
    return AppBasePath();
}

// Keys are matched without regard to case, and an unknown one gives "?" instead of an empty text.
QString AppVersion(const QString& key)
{
    for (const VersionValue& v : VersionTable())
        if (v.key.compare(key, Qt::CaseInsensitive) == 0)
            return v.value;
    return u"?"_s;
}

QString AppIniFileName()
{
    return AppBasePath() + AppName() + u".ini"_s;
}

namespace {

// Guards gUpdateFileName; both accessors below hold it for their whole body.
QMutex gUpdateFileMutex;
QString gUpdateFileName;  // empty until first asked for or set

// Creates the folder if needed and returns it with a trailing slash. It takes no lock itself:
// AppUpdateFileName calls it with the mutex already held, and that mutex is not recursive.
QString privateUpdateFolder()
{
    // A folder of this user only; never a fixed name in the shared temporary folder.
    QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (base.isEmpty())
        base = QDir::homePath() + u"/.cache"_s;
    const QString folder = base + u"/update"_s;
    QDir().mkpath(folder);
    // Applied after creation and also to a folder that already existed, so wider rights left on it
    // are narrowed to the owner.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder + u'/';
}

} // namespace

// Builds the default name on the first request, which also creates its folder. The returned copy
// is made under the lock, so a later SetAppUpdateFileName does not affect it.
QString AppUpdateFileName()
{
    QMutexLocker lock(&gUpdateFileMutex);
    if (gUpdateFileName.isEmpty())
        gUpdateFileName = privateUpdateFolder() + AppName() + u".update.zip"_s;
    return gUpdateFileName;
}

void SetAppUpdateFileName(const QString& fileName)
{
    QMutexLocker lock(&gUpdateFileMutex);
    // An empty name is not kept as such: the next AppUpdateFileName sees it as not set and builds
    // the default again.
    gUpdateFileName = fileName;
}

bool GetVersionInfo(const QString& fileName, QStringList& version)
{
    version.clear();
    // The canonical path is compared, so a link to the running program or a relative path to it is
    // recognised as well. The list was cleared before this, so a refusal leaves it empty.
    if (fileName.isEmpty() || QFileInfo(fileName).canonicalFilePath() != AppExeName())
        return false;
    version.append(u"Language=Čeština"_s);
    version.append(u"LangID=0405"_s);
    // The outer loop runs over this array, so it alone decides the order of the lines. Keys with
    // no entry in VersionTable, such as "Comments", add no line.
    static const char16_t* const keys[] = {u"Comments", u"CompanyName", u"FileDescription", u"FileVersion",
                                           u"InternalName", u"LegalCopyright", u"LegalTradeMarks",
                                           u"OriginalFilename", u"ProductName", u"ProductVersion",
                                           u"SpecialBuild", u"PrivateBuild"};
    for (const char16_t* key : keys)
        for (const VersionValue& v : VersionTable())
            if (v.key == QStringView(key))
                version.append(v.key + u'=' + v.value);
    return true;
}

// ---------------------------------------------------------------------------------------------
// System state

bool RunUnderDebugger()
{
    // Linux shows the process id of an attached tracer in this status file, with 0 for none. If
    // the file cannot be opened or has no such line, the answer is false.
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("TracerPid:"))
            return line.mid(10).trimmed().toLongLong() != 0;
    return false;
}

namespace {

// Asks the window system for the keys held at this moment, not for the state at the last event
// handled. That needs a GUI application, so with a console application or none at all the answer
// is false.
bool modifierPressed(Qt::KeyboardModifier modifier)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    return QGuiApplication::queryKeyboardModifiers().testFlag(modifier);
}

} // namespace

bool IsCtrlPressed()
{
    return modifierPressed(Qt::ControlModifier);
}

bool IsShiftPressed()
{
    return modifierPressed(Qt::ShiftModifier);
}

bool RegisterFileType(const QString& ext, const QString& fileType, const QString& description, bool doUpdate,
                      int icoIndex, const QString& exeName)
{
    Q_UNUSED(icoIndex);  // icons come from the icon theme, not from the program file
    FileTypeRegistration type;
    type.extension = ext;
    type.typeName = fileType;
    type.description = description;
    type.exeName = exeName;
    // The icon is looked up by the program's base name: "/opt/app/tool.bin" asks the theme for
    // "tool".
    type.iconName = QFileInfo(exeName).completeBaseName();
    return WriteFileTypeRegistration(type, UserDataHome(), doUpdate);
}

// ---------------------------------------------------------------------------------------------
// Text utilities

QString Get(QString& text, const QString& separator, bool smart)
{
    qsizetype pos = -1;
    qsizetype sepLength = separator.size();
    // An empty separator is treated as not found, so the whole text is taken.
    if (!separator.isEmpty()) {
        if (smart) {
            sepLength = 1;
            const QChar sep = separator[0];
            int depth = 0;
            // Counts parentheses to skip separators inside them: from "a(b;c);d" with ";" the part
            // is "a(b;c)" and "d" stays in text. With ")" as separator, "(a)b" gives "(a" and
            // leaves "b".
            for (qsizetype i = 0; i < text.size(); ++i) {
                const QChar c = text[i];
                if (c == u'(')
                    ++depth;
                else if (c == u')')
                    --depth;
                // A separator that is itself a parenthesis is compared after the depth changes.
                if (c == sep && depth == 0) {
                    pos = i;
                    break;
                }
            }
        } else {
            pos = text.indexOf(separator);
        }
    }
    // Emptying text lets a caller take parts in a loop until nothing is left. A separator at the
    // very end leaves the same empty text, so the two cases look alike afterwards.
    if (pos < 0) {
        QString all = text;
        text.clear();
        return all;
    }
    QString part = text.left(pos);
    text.remove(0, pos + sepLength);
    return part;
}

QString StrBetweenEx(const QString& text, const QString& left, const QString& right, bool lastPos)
{
    const qsizetype leftPos = text.indexOf(left, 0, Qt::CaseInsensitive);
    if (leftPos < 0)
        return QString();
    const qsizetype start = leftPos + left.size();
    if (right.isEmpty())
        return text.mid(start, 65535);
    // For "a(b)c)d" between "(" and ")", start is 2: the first match gives "b", lastPos gives
    // "b)c". Unlike left, right is matched with regard to case.
    const qsizetype end = lastPos ? text.lastIndexOf(right) : text.indexOf(right, start);
    // Covers both a right that was not found (-1) and, with lastPos, a last match that lies before
    // the end of left.
    if (end < start)
        return QString();
    return text.mid(start, end - start);
}

QString AddBackslash(const QString& name)
{
    const QChar sep = QDir::separator();
    if (name.isEmpty() || name.endsWith(sep))
        return name;
    return name + sep;
}

namespace {

// Characters that keep no plain letter after decomposition, with the forms the best-fit
// conversion to ASCII gives them.
const QHash<char16_t, QString>& asciiFallbacks()
{
    static const QHash<char16_t, QString> table = {
        {u'ł', u"l"_s},  {u'Ł', u"L"_s},  {u'đ', u"d"_s},  {u'Đ', u"D"_s},  {u'ß', u"ss"_s},
        {u'ø', u"o"_s},  {u'Ø', u"O"_s},  {u'ı', u"i"_s},  {u'ħ', u"h"_s},  {u'Ħ', u"H"_s},
        {u'æ', u"ae"_s}, {u'Æ', u"AE"_s}, {u'œ', u"oe"_s}, {u'Œ', u"OE"_s}, {u'þ', u"th"_s},
        {u'\u2010', u"-"_s}, {u'\u2011', u"-"_s}, {u'\u2012', u"-"_s}, {u'\u2013', u"-"_s},
        {u'\u2014', u"-"_s}, {u'\u2212', u"-"_s}, {u'\u2018', u"'"_s}, {u'\u2019', u"'"_s},
        {u'\u201A', u","_s}, {u'\u201C', u"\""_s}, {u'\u201D', u"\""_s}, {u'\u201E', u"\""_s},
        {u'\u00AB', u"<"_s}, {u'\u00BB', u">"_s}, {u'\u2039', u"<"_s}, {u'\u203A', u">"_s},
        {u'\u2022', u"."_s}, {u'\u00B7', u"."_s}, {u'\u00D7', u"x"_s}, {u'\u00A9', u"(c)"_s},
        {u'\u00AE', u"(R)"_s}, {u'\u00AD', u"-"_s},
    };
    return table;
}

} // namespace

QString AsciiString(const QString& text)
{
    // Compatibility decomposition splits letters from their marks and also plain-forms ligatures,
    // superscripts and no-break spaces.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString result;
    result.reserve(decomposed.size());
    const auto& fallbacks = asciiFallbacks();
    for (qsizetype i = 0; i < decomposed.size(); ++i) {
        const QChar c = decomposed[i];
        if (c.unicode() < 0x80) {
            result += c;
            continue;
        }
        const QChar::Category cat = c.category();
        if (cat == QChar::Mark_NonSpacing || cat == QChar::Mark_SpacingCombining || cat == QChar::Mark_Enclosing)
            continue;
        // Some replacements are longer than one character, such as "ss" or "(c)", so the result
        // can be longer than the input.
        const auto it = fallbacks.constFind(c.unicode());
        if (it != fallbacks.constEnd()) {
            result += *it;
            continue;
        }
        if (c.isHighSurrogate() && i + 1 < decomposed.size() && decomposed[i + 1].isLowSurrogate())
            ++i;  // one character, one '?'
        result += u'?';
    }
    return result;
}

// Tests the characters but not their order, so "1-2" passes too and a later conversion can still
// fail. With the default comma, "1.5" is refused.
bool StrIsNumber(QStringView text, QChar decimalSeparator)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (!((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == decimalSeparator))
            return false;
    return true;
}

std::int64_t DateTimeToInt64(const QDateTime& value)
{
    static const qint64 dayOne = QDate(1, 1, 1).toJulianDay();
    const qint64 days = value.date().toJulianDay() - dayOne + 1;
    const qint64 ms = value.time().msecsSinceStartOfDay();
    // Milliseconds of a day stay below 86,400,000 and fit the lower half, so later times give
    // larger numbers. One second past midnight on 2 January of year 1 is 2 * 2^32 + 1000 =
    // 8589935592.
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(days) << 32) | static_cast<std::uint32_t>(ms));
}

// Parts compare as numbers, so "2.10" is above "2.9", where a text comparison would say the
// opposite. Only the parts present in both count: "1.2" and "1.2.5" give 0.
int CompareVerzeExe(const QString& current, const QString& offered)
{
    if (current == offered)
        return 0;
    if (current.isEmpty())
        return -1;
    if (offered.isEmpty())
        return 1;
    const QStringList a = current.split(u'.');
    const QStringList b = offered.split(u'.');
    auto number = [](const QString& part) {
        bool ok = false;
        const int v = part.trimmed().toInt(&ok, 10);
        // A part that is not a number counts as -1 and so ranks below 0 and every positive number.
        return ok ? v : -1;
    };
    for (qsizetype i = 0; i < a.size() && i < b.size(); ++i) {
        const int x = number(a[i]);
        const int y = number(b[i]);
        if (x != y)
            return x > y ? 1 : -1;
    }
    return 0;
}

QString TextOutput(const QString& text, int maxSize, const QFont& font)
{
    static const QString delim = u"\n\r \"'()*+,-.:;<=>"_s;
    const QFontMetrics metrics(font);
    QString s = text;
    bool cut = false;
    // Each round removes at least one character, so the loop ends even when nothing fits. If
    // "Kotel (A" is too wide it becomes "Kotel ("; if that is still too wide, the bracket and
    // blank go together with the "l", leaving "Kote". Text that fits at once is returned
    // unchanged.
    while (!s.isEmpty() && metrics.horizontalAdvance(s) > maxSize) {
        while (!s.isEmpty() && delim.contains(s.back()))
            s.chop(1);
        // Dropping the delimiters may already have emptied the text.
        if (!s.isEmpty())
            s.chop(1);
        cut = true;
    }
    if (cut)
        s += u'\u2026';
    return s;
}

// ---------------------------------------------------------------------------------------------
// Object properties

QByteArray SaveObject(const QObject* object)
{
    if (!object)
        KX_THROW(Exception, u"Assertion failure"_s);
    const QMetaObject* meta = object->metaObject();
    QList<QMetaProperty> props;
    // From the object's own classes on: QObject's objectName is no property of the saved object.
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        // Properties that cannot be read or are declared as not stored are left out. They are
        // collected before anything is written because the count precedes the pairs in the record.
        if (p.isReadable() && p.isStored())
            props.append(p);
    }
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Fixes the stream's encoding, so a newer Qt library writes the same bytes; changing it
    // changes the stored form.
    out.setVersion(QDataStream::Qt_6_4);
    // The count is cast to quint32 so that it takes four bytes whatever the width of the list's
    // size type.
    out << u"TSaver"_s << QString::fromLatin1(meta->className()) << static_cast<quint32>(props.size());
    for (const QMetaProperty& p : props)
        out << QString::fromLatin1(p.name()) << p.read(object);
    return bytes;
}

} // namespace kx
