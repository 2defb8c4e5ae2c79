/*
 * Small helpers on text: Czech ordering, trimming, captions and hints, storable control
 * characters, fields and separators, word wrap, plain ASCII and shortening to a pixel width. They
 * return their result and leave the arguments alone, except Get, which cuts the part it returns
 * off its argument. TrimControls and UpperFirst are the building blocks of the caption, hint and
 * name functions. Between calls only the collator and a few constant tables are kept, built when
 * first needed.
 */
#include "core/text/TextFunctions.h"

#include "core/app/Exceptions.h"
#include "core/text/Cp1250.h"
#include "core/text/NumberFormat.h"

#include <QCollator>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace kx {

int CzechCompare(const QString& a, const QString& b)
{
    // Each thread builds its own collator at its first call, so calls from several threads share
    // no object.
    thread_local const QCollator collator = [] {
        QCollator c{QLocale(QLocale::Czech, QLocale::CzechRepublic)};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator.compare(a, b);
}


namespace {

QString UpperFirst(const QString& s)
{
    if (s.isEmpty())
        return s;
    // toUpper works on a string here because one letter may become two: "ß" gives "SS".
    return s.left(1).toUpper() + s.mid(1);
}

constexpr int kFirstUpCaseLength = 1025;
constexpr qsizetype kFieldLength = 255;
// Control characters 1..13 are stored as the characters of the bytes 161..173.
constexpr int kFileShift = 160;

} // namespace

QString TrimControls(const QString& s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && s[begin].unicode() <= u' ')
        ++begin;
    while (end > begin && s[end - 1].unicode() <= u' ')
        --end;
    return s.mid(begin, end - begin);
}

QString StripA0(const QString& S)
{
    QString result = S;
    result.remove(QChar(0x00A0));
    return result;
}

QString CommaString(const QString& V)
{
    if (V.isEmpty() || V.startsWith(u'"') || V.contains(u','))
        return V;
    return u'"' + V + u'"';
}

QString ToFile(const QString& S)
{
    QString result = S;
    for (QChar& c : result) {
        // A tab, code 9, becomes the character of byte 169; NUL and the codes from 14 up stay.
        if (c.unicode() >= 1 && c.unicode() <= 13)
            c = Cp1250Char(static_cast<unsigned char>(c.unicode() + kFileShift));
    }
    return result;
}

QString FromFile(const QString& S)
{
    QString result = S;
    for (QChar& c : result) {
        const int byte = Cp1250Byte(c);
        if (byte >= 1 + kFileShift && byte <= 13 + kFileShift)
            c = QChar(byte - kFileShift);
    }
    return result;
}

QString DejPopis(int N, const QString& S)
{
    // N + 1 has to fit a 16-bit QChar as well, hence the upper limit.
    if (N < 0 || N >= 0xFFFF)
        return {};
    const qsizetype open = S.indexOf(QChar(N));
    // Only field 0 starts at the beginning; a later field that is not there is empty (not the
    // whole text again).
    if (open < 0 && N > 0)
        return {};
    const qsizetype start = open < 0 ? 0 : open + 1;
    // In a text of A, code 1, B, code 2, C, field 1 starts behind code 1 and ends before code 2,
    // which gives B. Field 2 has no code 3 after it and runs to the end, up to 255 characters.
    const qsizetype close = S.indexOf(QChar(N + 1));
    if (close < start)
        return S.mid(start, kFieldLength);
    return S.mid(start, close - start);
}

QString DelLastTab(const QString& S)
{
    qsizetype end = S.size();
    while (end > 0 && S[end - 1] == u'\t')
        --end;
    return S.left(end);
}

QString ToLineEx(const QStringList& Lines, const QString& iUvozovky, bool iAproPosledniPolozku)
{
    qsizetype count = Lines.size();
    while (count > 0 && Lines[count - 1].isEmpty())
        --count;
    QString result;
    for (qsizetype i = 0; i < count; ++i) {
        // For x, y and z with the flag set and no quotes the result is "x, y a z"; a single item
        // gets no separator.
        if (i > 0)
            result += (i == count - 1 && iAproPosledniPolozku) ? u" a "_s : u", "_s;
        result += iUvozovky + Lines[i] + iUvozovky;
    }
    return result;
}

QString FirstUpCase(const QString& S)
{
    return UpperFirst(S.left(kFirstUpCaseLength));
}

QString UpravCaption(const QString& S)
{
    QString result = S;
    result.remove(u'&');
    result.remove(u':');
    // Trimmed after the removals, so that a blank before a colon goes too: "délka :" gives
    // "Délka".
    result = TrimControls(result);
    if (result.startsWith(u'-'))
        return result.mid(1);
    return UpperFirst(result);
}

QString UpravHint(const QString& S)
{
    QString result = UpperFirst(TrimControls(S));
    result.remove(u'&');
    return result;
}

QString Zalomit(const QString& S, int Sirka)
{
    if (Sirka <= 0 || S.size() <= Sirka)
        return S;
    QString result = S;
    qsizetype last = -1;         // the previous break
    // The furthest position where a line and its break stay within Sirka characters. For "aaa bbb
    // ccc" and 5 the search starts at 4 and finds the blank at 3, then goes on from 8 and finds
    // the one at 7. Blanks are replaced, so the length of the text stays the same.
    qsizetype candidate = Sirka - 1;
    while (candidate < result.size() - 1) {
        qsizetype at = candidate;
        while (at > last && result[at] != u' ')
            --at;
        if (at == last) {
            // A word longer than the line: break after it and go on wrapping the rest.
            at = result.indexOf(u' ', candidate + 1);
            if (at < 0)
                break;
        }
        result[at] = u'\r';
        last = at;
        candidate = at + Sirka;
    }
    return result;
}

QString ZalomitHint(const QString& S)
{
    return Zalomit(S, MaxLenHint);
}

QString DejRozmer(const QString& Caption)
{
    const qsizetype open = Caption.indexOf(u'[');
    const qsizetype close = open < 0 ? -1 : Caption.indexOf(u']', open + 1);
    if (close < 0)
        return u"[-]"_s;
    return Caption.mid(open, close - open + 1);
}

QString GetNameSect(const QString& Name)
{
    const qsizetype open = Name.indexOf(u'(');
    if (open < 0)
        return TrimControls(Name);
    // From the first opening to the last closing parenthesis, so inner pairs stay: "A (b (c))"
    // gives "b (c)". An opening one with no closing one behind it gives an empty text.
    const qsizetype close = Name.lastIndexOf(u')');
    if (close <= open)
        return {};
    return TrimControls(Name.mid(open + 1, close - open - 1));
}

QString GetLongName(const QString& FileName)
{
    // Linux file systems have no short 8.3 aliases: every name is already the long one.
    return FileName;
}

// ---------------------------------------------------------------------------------------------
// Text utilities

QString Get(QString& text, const QString& separator, bool smart)
{
    qsizetype pos = -1;
    qsizetype sepLength = separator.size();
    if (!separator.isEmpty()) {
        if (smart) {
            sepLength = 1;
            const QChar sep = separator[0];
            // With ";" as the separator, "f(a;b);c" returns "f(a;b)" and leaves "c". An unmatched
            // ')' makes the depth negative, and separators then do not count until a '(' evens it
            // out.
            int depth = 0;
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
    if (pos < 0) {
        // The text is emptied here, so a caller that takes part after part can stop once it is
        // empty.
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
    // right is compared with regard to case, unlike left. Between "(" and ")" the text "a(b)c)"
    // gives "b", and with lastPos "b)c". A miss is -1, which is below start.
    const qsizetype end = lastPos ? text.lastIndexOf(right) : text.indexOf(right, start);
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
        // "Č" has come apart into C and a combining caron; the C was taken above and the mark is
        // dropped here.
        if (cat == QChar::Mark_NonSpacing || cat == QChar::Mark_SpacingCombining || cat == QChar::Mark_Enclosing)
            continue;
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
    // 1 January of year 1 counts as day 1. One second past midnight on 2 January of year 1 gives 2
    // and 1000, thus 2 * 4294967296 + 1000 = 8589935592.
    const qint64 days = value.date().toJulianDay() - dayOne + 1;
    const qint64 ms = value.time().msecsSinceStartOfDay();
    // The shift is done unsigned, so a negative day count has a defined result too; the
    // milliseconds stay below 86400000 and never reach the upper half.
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(days) << 32) | static_cast<std::uint32_t>(ms));
}

QString TextOutput(const QString& text, int maxSize, const QFont& font)
{
    static const QString delim = u"\n\r \"'()*+,-.:;<=>"_s;
    const QFontMetrics metrics(font);
    QString s = text;
    bool cut = false;
    while (!s.isEmpty() && metrics.horizontalAdvance(s) > maxSize) {
        // Each pass takes off at least one character, so the loop ends. A width that nothing fits
        // leaves an empty text and then the ellipsis alone.
        while (!s.isEmpty() && delim.contains(s.back()))
            s.chop(1);
        if (!s.isEmpty())
            s.chop(1);
        cut = true;
    }
    if (cut)
        s += u'\u2026';
    return s;
}

} // namespace kx
