#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace kx {

// Code page 1250 (Central European "ANSI"), lossless for all 256 bytes: the five bytes the code
// page leaves unassigned (0x81, 0x83, 0x88, 0x90, 0x98) map to U+0081, U+0083, U+0088, U+0090 and
// U+0098 and back, so every byte has exactly one character.

// The character of one byte.
QChar Cp1250Char(unsigned char byte) noexcept;
// The byte of one character, or -1 when the code page has none for it.
int Cp1250Byte(QChar ch) noexcept;

QString Cp1250ToString(QByteArrayView bytes);
// The same into out, which holds bytes.size() characters.
void Cp1250Decode(QByteArrayView bytes, char16_t* out) noexcept;
// Characters without a byte become '?'; *lossless (when given) tells whether that happened.
QByteArray StringToCp1250(QStringView text, bool* lossless = nullptr);
// The same into out, which holds text.size() bytes; false when a character had no byte.
bool StringToCp1250(QStringView text, char* out) noexcept;

// Text of a file the system writes as "ANSI": a byte-order mark (UTF-8, UTF-16 LE or BE) is
// honoured and dropped; without one the bytes are code page 1250.
QString DecodeAnsiText(QByteArrayView bytes);

} // namespace kx
