#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>

class QDateTime;
class QFont;

namespace kx {

// Trims as the run-time library does: every character up to the blank, nothing else (a no-break
// space stays).
QString TrimControls(const QString& s);

// Line width of wrapped hints.
inline constexpr std::uint16_t MaxLenHint = 80;

// The order of two texts as Czech sorts them ("ch" after "h", "Č" after "C"), case ignored,
// whatever the machine's locale: negative, 0 or positive.
int CzechCompare(const QString& a, const QString& b);

QString StripA0(const QString& S);
// V quoted so that it reads back as one item of a comma list (unless empty, already quoted or
// holding a comma).
QString CommaString(const QString& V);
// Storable form of texts with control characters: characters 1..13 become the code page 1250
// characters of bytes 161..173, and back.
QString ToFile(const QString& S);
QString FromFile(const QString& S);
// Field N of a text whose fields are separated by the characters with codes 1, 2, 3...
QString DejPopis(int N, const QString& S);
QString DelLastTab(const QString& S);
// Lines joined into one: each enclosed in iUvozovky, separated by ", " (the last by " a " when
// iAproPosledniPolozku); trailing empty lines dropped.
QString ToLineEx(const QStringList& Lines, const QString& iUvozovky, bool iAproPosledniPolozku);
QString FirstUpCase(const QString& S);
QString UpravCaption(const QString& S);
QString UpravHint(const QString& S);
// Word wrap: blanks become carriage returns so that lines hold at most Sirka characters where
// the words allow it.
QString Zalomit(const QString& S, int Sirka);
QString ZalomitHint(const QString& S);
// The unit part "[...]" of a caption, "[-]" when there is none.
QString DejRozmer(const QString& Caption);
// The text in the parentheses of a name, else the name; trimmed.
QString GetNameSect(const QString& Name);
QString GetLongName(const QString& FileName);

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
// Shortens the text from its end (trailing delimiters dropped at each cut) until it fits maxSize
// pixels in the font; "…" is appended when anything was cut.
QString TextOutput(const QString& text, int maxSize, const QFont& font);

} // namespace kx
