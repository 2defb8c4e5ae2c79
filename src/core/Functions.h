#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>

class QDateTime;
class QFont;
class QObject;

namespace kx {

// zlib stream format (with header), default level unless given. ZDecompress raises EZlibError
// for data that is not a complete valid zlib stream, and for data that would inflate past
// the limit (ZDecompressLimit of its length unless given): a small crafted value never costs gigabytes.
QByteArray ZCompress(QByteArrayView data, int level = -1);
QByteArray ZDecompress(QByteArrayView data, qsizetype limit = -1);
// The most bytes compressed data of that length may inflate to: what zlib's best ratio can
// justify, and never more than a generous multiple of a whole document.
qsizetype ZDecompressLimit(qsizetype compressedSize);

// Storable encodings of texts and byte streams; they are part of the file formats.
// UTF-16LE bytes of the text, zlib, upper-case hex digits. Empty text gives empty digits.
QString StringToHex(const QString& text);
// Raises EConvertError for a pair that is not hexadecimal, EZlibError for bad compressed data.
QString HexToString(const QString& digits);
// Each byte as its code page 1250 character, then StringToHex.
QString StreamToString(const QByteArray& stream);
QByteArray StringToStream(const QString& text);
// Code page 1250 bytes, zlib, compressed bytes as cp1250 text, UTF-8, Base64 with CR LF after
// every 76 characters.
QString StringToBase64(const QString& text);
QString Base64ToString(const QString& text);
// Backslash escapes of TAB, LF, CR, '"' and '\'; with prefix the marker "\\\Esc\\\:" in front.
QString StringToEscStr(const QString& text, bool prefix = false);
QString EscStrToString(const QString& text);
// The ten-character marker of escaped values.
inline constexpr char16_t EscMarker[] = u"\\\\\\Esc\\\\\\:";

// Program identity. The version texts replace the version resource of the program file.
QString AppName();          // program file name without folder and extension ("Kalorix 2025" in the program)
QString AppBasePath();      // folder of the program file with a trailing separator
QString AppPath();          // same as AppBasePath
QString AppExeName();       // full name of the program file
QString AppVersion(const QString& key);  // e.g. "FileVersion"; "?" when unknown
QString AppIniFileName();   // AppBasePath + AppName + ".ini"
// Where a downloaded installer is kept: at first a file AppName + ".update.zip" in a private
// per-user folder (created with owner-only rights), later the test installer's path once one has
// been downloaded. Safe to call from any thread.
QString AppUpdateFileName();
void SetAppUpdateFileName(const QString& fileName);
// The version texts of the program file: "Language=", "LangID=" and then key=value lines in the
// fixed key order. False (and an empty list) for any other file: there is nothing to read there.
bool GetVersionInfo(const QString& fileName, QStringList& version);

// System state.
bool RunUnderDebugger();   // a tracer is attached to the process
bool IsCtrlPressed();      // the key is held down now (false without a GUI application)
bool IsShiftPressed();
// Associates the extension with the program for the current user (a shared-mime-info type and a
// .desktop entry under the user's data folder); doUpdate refreshes the desktop's caches. The icon
// number has no meaning here. False when anything fails.
bool RegisterFileType(const QString& ext, const QString& fileType, const QString& description, bool doUpdate,
                      int icoIndex, const QString& exeName);

// Text utilities.
// Takes the part before the first separator off the front of text (the separator goes too); the
// whole text when there is none. With smart, only a separator outside parentheses counts and only
// its first character is compared.
QString Get(QString& text, const QString& separator, bool smart = false);
// The text after left (found without regard to case) up to the next right, or with lastPos up to
// the last right; without right up to the end (at most 65535 characters). Empty when left is not
// found or no right follows.
QString StrBetweenEx(const QString& text, const QString& left, const QString& right, bool lastPos = false);
// Appends the platform's folder separator ("/") when the name is not empty and lacks one.
QString AddBackslash(const QString& name);
// Letters with diacritics become their plain letters; what has no ASCII form becomes '?'.
QString AsciiString(const QString& text);
// Not empty and only digits, '+', '-' and the decimal separator.
bool StrIsNumber(QStringView text, QChar decimalSeparator = u',');
// Days since 1 January of year 1 plus one in the upper 32 bits, milliseconds since midnight in the
// lower 32 bits.
std::int64_t DateTimeToInt64(const QDateTime& value);
// Compares dotted versions part by part as integers: 1 when current is greater, -1 when smaller,
// 0 when equal as far as both go. Empty current gives -1, empty offered 1.
int CompareVerzeExe(const QString& current, const QString& offered);
// Shortens the text from its end (trailing delimiters dropped at each cut) until it fits maxSize
// pixels in the font; "…" is appended when anything was cut.
QString TextOutput(const QString& text, int maxSize, const QFont& font);

// The stored form of an object's properties (its Q_PROPERTY values, wrapped in a "TSaver" record):
// QDataStream (Qt 6.4) of "TSaver", the class name, the count and name/value pairs. A null
// object is a programming error and raises Exception("Assertion failure").
QByteArray SaveObject(const QObject* object);

} // namespace kx
