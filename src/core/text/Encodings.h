#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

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

} // namespace kx
