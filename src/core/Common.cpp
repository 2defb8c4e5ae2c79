/*
 * Converts numbers and texts between the forms the program calculates with, shows and stores. Two
 * format patterns are the state shared here; Uprav rounds by formatting with the first and reading
 * the text back, and Porovnej compares through Uprav, so setting that pattern also changes which
 * values count as equal. The text helpers work on copies, except CutSection, which takes lines out
 * of the caller's list and relies on JeSekce to see where a section ends.
 */
#include "core/Common.h"

#include "core/Functions.h"
#include "core/text/Cp1250.h"
#include "core/text/NumberFormat.h"

#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// A static inside a function is built at its first use, so the pattern can be read even while
// other files' globals are being initialised. The public getter returns a reference to it, so a
// reference kept by a caller shows later changes.
QString& FormatUpravValue()
{
    static QString pattern = u"%n"_s;
    return pattern;
}

QString& FormatOdstupuValue()
{
    static QString pattern = u"%n"_s;
    return pattern;
}

// Trims as the run-time library does: every character up to the blank, nothing else (a no-break
// space stays).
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

QString UpperFirst(const QString& s)
{
    if (s.isEmpty())
        return s;
    return s.left(1).toUpper() + s.mid(1);
}

constexpr int kFirstUpCaseLength = 1025;
constexpr qsizetype kFieldLength = 255;
// Control characters 1..13 are stored as the characters of the bytes 161..173.
constexpr int kFileShift = 160;

} // namespace

// The index is the number itself, 1 to 10; entry 0 only fills the place of a number without a
// numeral.
const std::array<QString, 11> Rimske{u"?????"_s, u"I"_s,   u"II"_s,   u"III"_s,
                                     u"IV"_s,    u"V"_s,   u"VI"_s,   u"VII"_s,
                                     u"VIII"_s,  u"IX"_s,  u"X"_s};

const QString& FormatUprav() noexcept
{
    return FormatUpravValue();
}

const QString& FormatOdstupu() noexcept
{
    return FormatOdstupuValue();
}

void SetFormatUprav(const QString& pattern)
{
    FormatUpravValue() = pattern;
}

void SetFormatOdstupu(const QString& pattern)
{
    FormatOdstupuValue() = pattern;
}

QString NameResult(const QString& Name)
{
    return Format(u"<%s>", {Name});
}

void AddInputs(const QString& /*Name*/, const QString& /*Text*/)
{
}

double Uprav(double U)
{
    // An infinite value (an empty real edit field) has no displayed form to round to.
    if (!std::isfinite(U))
        return U;
    QString text = StripA0(Format(FormatUprav(), {U}));
    // Whatever separators the pattern produced, the last ',' or '.' is the decimal point.
    const QChar separator = GlobalFormatSettings().DecimalSeparator;
    bool found = false;
    // Goes from the right, so the first separator met becomes the decimal one and those before it
    // are dropped as grouping: with a decimal comma, 1.234,50 becomes 1234,50.
    for (qsizetype i = text.size() - 1; i >= 1; --i) {
        if (text[i] != u',' && text[i] != u'.')
            continue;
        if (found) {
            text.remove(i, 1);
        } else {
            text[i] = separator;
            found = true;
        }
    }
    return StrToFloat(text);
}

// Compares the values as displayed: under a pattern with two decimals, 1.001 and 1.004 both become
// 1 and are equal.
tPorovnani Porovnej(double A, double B)
{
    const double a = Uprav(A);
    const double b = Uprav(B);
    if (a == b)
        return jeRovno;
    return a > b ? jeVetsi : jeMensi;
}

// Rounds up, not to the nearest: 2.1 gives 3 and -2.1 gives -2. NaN has to be sorted out first,
// because it would pass both range tests and reach the cast.
int MyRound(double U)
{
    // Clamped: a value beyond the integer range must not be undefined behaviour.
    if (std::isnan(U))
        return 0;
    const double up = std::ceil(U);
    if (up >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (up <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(up);
}

double UpravaNahoru(double U)
{
    // Upward for negative values too (-2.1 gives -2.0); "+ 0.0" turns -0 into 0.
    return std::ceil(2 * U) / 2 + 0.0;
}

// Cuts to a half towards zero: 2.9 gives 5.8, then 5, then 2.5, while -2.9 gives -2.5 and so moves
// up.
double UpravaDolu(double U)
{
    return std::trunc(2 * U) / 2 + 0.0;
}

double Procenta(double Procent100, double ProcentX)
{
    return Procent100 / 100 * ProcentX;
}

double SirkaUnikoveCesty(double PocetUnikovychPruhu)
{
    const double width = 0.55 * PocetUnikovychPruhu;
    // 1.5 units are 0.825 m give or take the binary representation; compare with a margin.
    constexpr double margin = 1e-9;
    if (width > 0.8 + margin && width <= 0.825 + margin)
        return 0.8;
    return width;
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

// Takes tabs and line breaks out of a text so that it can be stored on one line: a tab, 9, becomes
// the character of byte 169. FromFile turns it back, so a text that holds one of these thirteen
// characters itself reads back with a control character.
QString ToFile(const QString& S)
{
    QString result = S;
    for (QChar& c : result) {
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

// Field N lies between the characters with codes N and N + 1, which is why N must stay below
// 0xFFFF. In "abc", code 1, "def", code 2, field 0 is "abc" and field 1 is "def". When the closing
// character is missing or comes before the field, the rest of the text is taken, up to 255
// characters.
QString DejPopis(int N, const QString& S)
{
    if (N < 0 || N >= 0xFFFF)
        return {};
    const qsizetype open = S.indexOf(QChar(N));
    // Only field 0 starts at the beginning; a later field that is not there is empty (not the
    // whole text again).
    if (open < 0 && N > 0)
        return {};
    const qsizetype start = open < 0 ? 0 : open + 1;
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
    // Empty lines at the end are left out first, so that " a " comes before the last item with
    // text; empty ones in between stay.
    qsizetype count = Lines.size();
    while (count > 0 && Lines[count - 1].isEmpty())
        --count;
    QString result;
    for (qsizetype i = 0; i < count; ++i) {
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
    result = TrimControls(result);
    // A leading dash is dropped and the rest keeps its case: "-abc:" gives "abc", but "abc:" gives
    // "Abc".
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

// Breaks by turning spaces into carriage returns, so the length and all positions stay the same.
// With a width of 5, "ab cd ef" is searched back from index 4, breaks at 2, and the remaining five
// characters fit.
QString Zalomit(const QString& S, int Sirka)
{
    if (Sirka <= 0 || S.size() <= Sirka)
        return S;
    QString result = S;
    qsizetype last = -1;         // the previous break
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

bool JeSekce(QStringView Line)
{
    const QString trimmed = TrimControls(Line.toString());
    // The first closing bracket must be the last character, so "[a]b]" is no header; a lone "["
    // fails too, as -1 is not 0.
    return trimmed.startsWith(u'[') && trimmed.indexOf(u']') == trimmed.size() - 1;
}

// Moves the lines after the first match, up to the next header, from Lines into the result. A
// matched header is removed but not returned; a matched line that is no header stays in Lines.
// Cutting "[a]" from "[A]", "x=1", "[B]" returns "x=1" and leaves "[B]".
QStringList CutSection(const QString& Section, QStringList& Lines)
{
    QStringList cut;
    qsizetype at = -1;
    for (qsizetype i = 0; i < Lines.size(); ++i) {
        if (Lines[i].compare(Section, Qt::CaseInsensitive) == 0) {
            at = i;
            break;
        }
    }
    if (at < 0)
        return cut;
    if (JeSekce(Lines[at]))
        Lines.removeAt(at);
    else
        ++at;
    // takeAt pulls the next line into the same index, so the index must not advance.
    while (at < Lines.size() && !JeSekce(Lines[at]))
        cut.append(Lines.takeAt(at));
    return cut;
}

QString GetNameFromSection(const QStringList& Lines)
{
    for (const QString& line : Lines) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq >= 0 && QStringView(line).left(eq).compare(u"Name", Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return {};
}

QString ClipID(int ID)
{
    return Format(u"%s%8.8x", {u"Kalorix: SeznamID="_s, ID});
}

int VersionPart(QStringView version, int which)
{
    if (which < 1)
        return 0;
    const auto parts = version.split(u'.');
    if (which > parts.size())
        return 0;
    const QStringView part = parts[which - 1];
    if (part.isEmpty())
        return 0;
    qint64 value = 0;
    for (QChar c : part) {
        if (c.unicode() < u'0' || c.unicode() > u'9')
            return 0;
        value = value * 10 + (c.unicode() - u'0');
        // Tested after each digit, so the 64-bit value cannot overflow however long the part is.
        if (value > std::numeric_limits<int>::max())
            return 0;
    }
    return static_cast<int>(value);
}

int CtiVerzi(int KtereCislo)
{
    return VersionPart(AppVersion(u"FileVersion"_s), KtereCislo);
}

} // namespace kx
