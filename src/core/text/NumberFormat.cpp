/*
 * Writes numbers and dates as text by patterns and reads numbers back, without using the system's
 * locale. A double is first turned into at most fifteen decimal digits and a point position, then
 * rounded on those digits, and only then laid out as text, so the number forms share one rounding
 * rule. Format and FormatFloat each interpret their own pattern language on top of this, and
 * FloatToStr keeps recent texts per thread. Parsing tries a quick path for plain numbers before it
 * hands a rebuilt text to std::from_chars. Separators, date patterns and currency come from one
 * shared settings object, read at each call.
 */
#include "core/text/NumberFormat.h"

#include "core/app/Exceptions.h"

#include <QDate>
#include <QTime>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// Created on first use, so it is ready even for code that runs while other static objects are
// being set up. Callers outside get it as const and change it through the setter.
FormatSettings& MutableSettings() noexcept
{
    static FormatSettings settings;
    return settings;
}

// ---------------------------------------------------------------------------------------------
// Decimal digits of a double.
//
// Rounding rule of every number text: the value is first taken to 15 significant digits (the
// digits a user typed; this removes binary noise such as 2.675 being 2.67499999…), then rounded
// half away from zero to the digits shown. A result that rounds to zero has no minus sign.

constexpr int kSignificantDigits = 15;

// 123.45 is held as digits "12345" with point 3, and 0.00123 as "123" with point -2. Zero is empty
// digits with point 0 and no sign; the rounding functions restore this form, so a test for empty
// digits is enough.
struct Decimal
{
    bool negative = false;
    std::string digits; // significant digits without leading or trailing zeros; empty for zero
    int point = 0;      // value = 0.digits × 10^point

    bool isZero() const noexcept { return digits.empty(); }
    // Positions outside the stored digits read as zero on both sides. The writers rely on this for
    // the zeros after the point of 0.00123 and for padding at the end.
    char digit(int index) const noexcept
    {
        return index >= 0 && index < static_cast<int>(digits.size()) ? digits[index] : '0';
    }
};

void StripTrailingZeros(std::string& digits)
{
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
}

// 10^k, exact as doubles up to 10^22.
constexpr std::array<double, 23> kPowersOfTen = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                                 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The fifteen digits of a positive finite value by one exact power of ten, where that provably
// rounds as the exact value would; false leaves the value to the library. A calculation formats
// every number it writes, and the library's correctly rounded form costs several times this.
bool FastDecimal(double value, Decimal& d)
{
    // The binary exponent gives the decimal one, or one less.
    const int binary = static_cast<int>((std::bit_cast<std::uint64_t>(value) >> 52) & 0x7FF) - 1023;
    // Zero and subnormal values have a binary exponent of -1023 here, infinities and NaN 1024, so
    // they leave at once along with very small and very large values.
    if (binary < -30 || binary > 120)
        return false;
    // The factor is the decimal logarithm of 2. For 1000 the binary exponent is 9, so the first
    // guess is 2; the scaled value reaches 1e15, and the second attempt with 3 gives 1e14, which
    // fits.
    int exponent = static_cast<int>(std::floor(binary * 0.30102999566398120));
    for (int attempt = 0; attempt < 2; ++attempt, ++exponent) {
        // The shift brings the value to fifteen digits before the point. Beyond 22 the power of
        // ten is no longer an exact double, so the result could be off by more than one rounding.
        const int shift = kSignificantDigits - 1 - exponent;
        if (shift < -22 || shift > 22)
            return false;
        const double scaled = shift >= 0 ? value * kPowersOfTen[static_cast<std::size_t>(shift)]
                                         : value / kPowersOfTen[static_cast<std::size_t>(-shift)];
        if (scaled >= 1e15)
            continue;
        // Fewer than fifteen integer digits would lose precision, so the library takes such a
        // value.
        if (scaled < 1e14)
            return false;
        // Below 2^50 one rounding is off the exact product by at most 1/16: a fraction farther
        // than that from one half rounds as the exact value does (a tie never passes).
        const double whole = std::floor(scaled);
        // The subtraction is exact, as both numbers are of the same size or the difference is a
        // fraction the double already holds.
        const double fraction = scaled - whole;
        if (std::fabs(fraction - 0.5) < 0.125)
            return false;
        std::uint64_t m = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
        int point = exponent + 1;
        // Rounding up 999999999999999.9 gives sixteen digits. Dividing by ten and moving the point
        // keeps the value and the digit count.
        if (m == 1000000000000000ull) {
            m /= 10;
            ++point;
        }
        char digits[kSignificantDigits];
        for (int i = kSignificantDigits - 1; i >= 0; --i) {
            digits[i] = static_cast<char>('0' + m % 10);
            m /= 10;
        }
        int n = kSignificantDigits;
        // The first digit is not zero, since the number is at least 1e14, so the loop stops inside
        // the array.
        while (digits[n - 1] == '0')
            --n;
        d.digits.assign(digits, static_cast<std::size_t>(n));
        d.point = point;
        return true;
    }
    return false;
}

// The value must be finite: the text of an infinity or NaN has no exponent to find, and the
// callers turn those away first. Negative zero is given no sign.
Decimal ToDecimal(double value)
{
    Decimal d;
    d.negative = std::signbit(value);
    if (value == 0) {
        d.negative = false;
        return d;
    }
    // FastDecimal fills digits and point only when it succeeds; the sign set above stays as it is.
    if (std::isfinite(value) && FastDecimal(std::fabs(value), d))
        return d;
    char buf[64];
    // Always "d.ddddddddddddddde±x": locale independent, correctly rounded to 15 digits.
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value),
                                   std::chars_format::scientific, kSignificantDigits - 1);
    // Read in place: a result is formatted for every value a calculation writes.
    const char* e = std::find(buf, res.ptr, 'e');
    char digits[sizeof buf];
    std::size_t n = 0;
    // The first digit stands before the point, the others after it, so copying from the third
    // character on skips the point.
    digits[n++] = buf[0];
    for (const char* p = buf + 2; p < e; ++p)
        digits[n++] = *p;
    d.digits.assign(digits, n);
    int exponent = 0;
    // std::from_chars takes a minus but no plus, so the plus is stepped over.
    const char* from = e + 1 < res.ptr && e[1] == '+' ? e + 2 : e + 1;
    std::from_chars(from, res.ptr, exponent);
    // The library puts one digit before the point and Decimal none, which makes the exponent one
    // larger: 1.5e-40 becomes digits "15" with point -39.
    d.point = exponent + 1;
    StripTrailingZeros(d.digits);
    if (d.digits.empty()) {
        d.point = 0;
        d.negative = false;
    }
    return d;
}

// Keeps the first `keep` digits, rounding half away from zero.
void RoundKeeping(Decimal& d, int keep)
{
    // With no digits to cut there is nothing to round; missing places read as zeros.
    if (keep >= static_cast<int>(d.digits.size()))
        return;
    // The first digit then lies at least two places beyond the last one shown, so the value is
    // below half a unit and becomes zero: 0.004 to one decimal has point -2 and keep -1.
    if (keep < 0) {
        d.digits.clear();
    } else {
        // keep may be 0, when the first digit alone decides: 0.06 to one decimal has point -1, its
        // "6" rounds up, and the result is digit "1" with point 0, that is 0.1.
        const bool up = d.digits[keep] >= '5';
        d.digits.resize(keep);
        if (up) {
            // A carry turns nines into zeros, which are not stored, so they are simply removed.
            // 9.996 to two decimals leaves "999", all of it goes, and "1" with the point moved
            // from 1 to 2 is 10.
            while (!d.digits.empty() && d.digits.back() == '9')
                d.digits.pop_back();
            if (d.digits.empty()) {
                d.digits.push_back('1');
                d.point += 1;
            } else {
                d.digits.back() = static_cast<char>(d.digits.back() + 1);
            }
        }
        StripTrailingZeros(d.digits);
    }
    // Brings a value rounded away to the one form of zero, so that no "-0" is written.
    if (d.digits.empty()) {
        d.point = 0;
        d.negative = false;
    }
}

// The digits to keep are those before the point plus the decimals. 2.675 has digits "2675" and
// point 1; two decimals keep three digits, the "5" rounds up and 2.68 results.
void RoundToDecimals(Decimal& d, int decimals)
{
    if (!d.isZero())
        RoundKeeping(d, d.point + decimals);
}

void RoundToSignificant(Decimal& d, int significant)
{
    RoundKeeping(d, significant);
}

// Called for infinities and NaN only; NaN is tested first because it is shown without a sign.
QString SpecialText(double value)
{
    if (std::isnan(value))
        return u"NAN"_s;
    return value < 0 ? u"-INF"_s : u"INF"_s;
}

// The characters of a number text, gathered on the stack: a text is made for every value a
// calculation writes, and one allocation at the end beats one append per character.
class NumberText
{
public:
    void Add(QChar c) { fChars.append(c.unicode()); }
    void AddDigit(char digit) { fChars.append(static_cast<char16_t>(digit)); }
    void Add(QStringView text) { fChars.append(text.utf16(), text.size()); }
    QString Take() const { return QString(reinterpret_cast<const QChar*>(fChars.constData()), fChars.size()); }

private:
    // Up to 48 characters stay on the stack; longer texts, such as wide fixed-point ones, move to
    // the heap by themselves.
    QVarLengthArray<char16_t, 48> fChars;
};

// Integer digits of a rounded decimal, optionally grouped by three.
void AddIntegerDigits(NumberText& out, const Decimal& d, QChar thousands = QChar())
{
    // At least one integer digit is written, so 0.5 starts with "0". The test of the point below
    // matters there, because digit 0 of such a value belongs to the fraction.
    const int count = std::max(d.point, 1);
    for (int i = 0; i < count; ++i) {
        out.AddDigit(d.point > 0 ? d.digit(i) : '0');
        // A separator follows a digit when a multiple of three digits is still to come: in 1234567
        // after the 1 and after the 4.
        const int fromRight = count - 1 - i;
        if (!thousands.isNull() && fromRight > 0 && fromRight % 3 == 0)
            out.Add(thousands);
    }
}

// The decimal digits of an exponent, without a sign, at least `minimum` of them.
void AddExponent(NumberText& out, int exponent, int minimum = 1)
{
    // Twelve characters hold the digits of any int, so the conversion cannot run out of room.
    char digits[12];
    const auto res = std::to_chars(digits, digits + sizeof digits, std::abs(exponent));
    for (int pad = minimum - static_cast<int>(res.ptr - digits); pad > 0; --pad)
        out.AddDigit('0');
    for (const char* p = digits; p < res.ptr; ++p)
        out.AddDigit(*p);
}

// Fixed-point text of a value rounded to `decimals` decimals.
QString FixedText(double value, int decimals, bool thousands)
{
    if (!std::isfinite(value))
        return SpecialText(value);
    const FormatSettings& fs = GlobalFormatSettings();
    Decimal d = ToDecimal(value);
    // Rounding comes before the sign is looked at, so -0.001 with two decimals is written as zero
    // without a minus.
    RoundToDecimals(d, decimals);
    NumberText out;
    if (d.negative)
        out.Add(u'-');
    AddIntegerDigits(out, d, thousands ? fs.ThousandSeparator : QChar());
    if (decimals > 0) {
        out.Add(fs.DecimalSeparator);
        // The index may start below zero: 0.05 has digits "5" and point -1, so the two decimals
        // are read at -1 and 0 and give "05".
        for (int i = 0; i < decimals; ++i)
            out.AddDigit(d.digit(d.point + i));
    }
    return out.Take();
}

// Scientific text "-d,ddd…E+ddd" with `precision` digits in all.
QString ExponentText(double value, int precision, int exponentDigits)
{
    if (!std::isfinite(value))
        return SpecialText(value);
    Decimal d = ToDecimal(value);
    // With four digits 1234.5 becomes "1235" with point 4. The first digit goes before the
    // separator, the exponent is 3, and three exponent digits make it 1.235E+003.
    RoundToSignificant(d, precision);
    NumberText out;
    if (d.negative)
        out.Add(u'-');
    out.AddDigit(d.digit(0));
    if (precision > 1) {
        out.Add(GlobalFormatSettings().DecimalSeparator);
        for (int i = 1; i < precision; ++i)
            out.AddDigit(d.digit(i));
    }
    // Zero is stored with point 0, which would otherwise show as exponent -1.
    const int exponent = d.isZero() ? 0 : d.point - 1;
    out.Add(u'E');
    out.Add(exponent < 0 ? u'-' : u'+');
    AddExponent(out, exponent, exponentDigits);
    return out.Take();
}

// The shortest text with up to `precision` significant digits: fixed point, or scientific for
// values with more integer digits than that or below 0.0001.
QString GeneralText(double value, int precision)
{
    if (!std::isfinite(value))
        return SpecialText(value);
    Decimal d = ToDecimal(value);
    RoundToSignificant(d, precision);
    if (d.isZero())
        return u"0"_s;
    const QChar sep = GlobalFormatSettings().DecimalSeparator;
    NumberText out;
    if (d.negative)
        out.Add(u'-');
    const int size = static_cast<int>(d.digits.size());
    // 0.0001 has point -3 and stays in fixed point, while 0.00001 has point -4 and becomes 1E-5.
    // With precision 15 the value 1e15 has point 16 and becomes 1E15; a plus is not written.
    if (d.point > precision || d.point < -3) {
        out.AddDigit(d.digits[0]);
        if (size > 1) {
            out.Add(sep);
            for (int i = 1; i < size; ++i)
                out.AddDigit(d.digits[i]);
        }
        const int exponent = d.point - 1;
        out.Add(u'E');
        if (exponent < 0)
            out.Add(u'-');
        AddExponent(out, exponent);
        return out.Take();
    }
    AddIntegerDigits(out, d);
    // Trailing zeros are not stored, so digits left beyond the point are a real fraction; without
    // them the separator is left out. A negative point gives the zeros that follow it.
    if (size > d.point) {
        out.Add(sep);
        for (int i = d.point; i < size; ++i)
            out.AddDigit(d.digit(i));
    }
    return out.Take();
}

// ---------------------------------------------------------------------------------------------
// Format

[[noreturn]] void ThrowFormatError(QStringView pattern)
{
    KX_THROW(EConvertError,
             u"Formát '%1' je neplatný nebo nekompatibilní s argumentem"_s.arg(pattern));
}

// Guards width and precision against absurd sizes (a '*' argument or a long digit run).
constexpr int kMaxFieldSize = 1 << 16;

QString UnsignedText(std::int64_t v, int base)
{
    // Arguments arrive widened to 64 bits; a negative value in the range of a 32-bit integer is
    // shown as that integer's unsigned bit pattern, as the run-time library does for Integer.
    std::uint64_t u = static_cast<std::uint64_t>(v);
    // -1 is written in base 16 as FFFFFFFF, not as sixteen digits. Negative values below the
    // 32-bit range keep their 64-bit pattern.
    if (v < 0 && v >= std::numeric_limits<std::int32_t>::min())
        u = static_cast<std::uint32_t>(static_cast<std::int32_t>(v));
    return QString::number(u, base).toUpper();
}

// The sign does not count towards the minimum: -5 with minimum 3 gives -005. A minimum of -1, for
// no precision given, adds nothing.
QString ZeroFilled(QString digits, int minimum)
{
    const bool negative = digits.startsWith(u'-');
    if (negative)
        digits.remove(0, 1);
    if (digits.size() < minimum)
        digits = QString(minimum - digits.size(), u'0') + digits;
    return negative ? u'-' + digits : digits;
}

QString FormatImpl(QStringView pattern, const FormatArg* args, qsizetype argCount)
{
    QString out;
    // Shared by values and "*" alike: each takes the argument at this position and moves it on, so
    // the order of reads below fixes which argument goes where.
    qsizetype next = 0; // next argument
    const qsizetype n = pattern.size();
    qsizetype i = 0;

    auto argAt = [&](qsizetype index) -> const FormatArg& {
        if (index < 0 || index >= argCount)
            ThrowFormatError(pattern);
        return args[index];
    };
    // A "*" needs an integer argument; a real number or a text in its place is an error.
    auto intArg = [&](qsizetype index) -> std::int64_t {
        const auto* v = std::get_if<std::int64_t>(&argAt(index).value());
        if (!v)
            ThrowFormatError(pattern);
        return *v;
    };
    // A number or '*' (taken from the next argument); nullopt when neither is there.
    auto readCount = [&]() -> std::optional<std::int64_t> {
        if (i < n && pattern[i] == u'*') {
            ++i;
            return intArg(next++);
        }
        if (i >= n || pattern[i].unicode() < '0' || pattern[i].unicode() > '9')
            return std::nullopt;
        std::int64_t value = 0;
        while (i < n && pattern[i].unicode() >= '0' && pattern[i].unicode() <= '9') {
            // Capped one above the largest size allowed, so a long run of digits cannot overflow
            // and still fails the check further down.
            value = std::min<std::int64_t>(value * 10 + (pattern[i].unicode() - '0'),
                                           kMaxFieldSize + 1);
            ++i;
        }
        return value;
    };

    while (i < n) {
        // Literal text up to the next conversion goes in one piece.
        if (pattern[i] != u'%') {
            qsizetype e = pattern.indexOf(u'%', i);
            if (e < 0)
                e = n;
            out += pattern.sliced(i, e - i);
            i = e;
            continue;
        }
        ++i;
        if (i >= n)
            ThrowFormatError(pattern);
        if (pattern[i] == u'%') {
            out += u'%';
            ++i;
            continue;
        }
        // %[index:][-][width][.precision]type
        std::optional<std::int64_t> first = readCount();
        // A number before a colon was an argument index. Later conversions without an index go on
        // from there: after "%1:s" a plain "%s" takes argument 2.
        if (first && i < n && pattern[i] == u':') {
            ++i;
            if (*first < 0)
                ThrowFormatError(pattern);
            // An index past the end is held at the argument count, where argAt raises the error.
            next = static_cast<qsizetype>(std::min<std::int64_t>(*first, argCount));
            // Cleared so that the number after the colon is read as the width.
            first.reset();
        }
        bool left = false;
        // The minus comes before the width, so it is looked for only while no width has been read.
        if (!first && i < n && pattern[i] == u'-') {
            left = true;
            ++i;
        }
        // A number not followed by a colon was the width already and must not be read again.
        const std::optional<std::int64_t> widthGiven = first ? first : readCount();
        std::int64_t width = widthGiven.value_or(0);
        if (width < 0) {
            // A negative width argument of '*' justifies left, as in C.
            left = true;
            width = -width;
        }
        std::int64_t precision = -1;
        if (i < n && pattern[i] == u'.') {
            ++i;
            // A bare point is precision 0; a negative '*' argument is no precision.
            precision = readCount().value_or(0);
            if (precision < 0)
                precision = -1;
        }
        // Also catches sizes taken from "*" arguments; after it, the narrowing of the precision to
        // int loses nothing.
        if (width > kMaxFieldSize || precision > kMaxFieldSize)
            ThrowFormatError(pattern);
        if (i >= n)
            ThrowFormatError(pattern);

        const char16_t type = pattern[i++].toUpper().unicode();
        // The value comes after the "*" arguments: "%*.*f" with 8, 2 and 1.5 uses width 8 and
        // precision 2 for the value 1.5.
        const FormatArg& arg = argAt(next++);
        const auto& value = arg.value();
        const auto* asInt = std::get_if<std::int64_t>(&value);
        const auto* asDouble = std::get_if<double>(&value);
        const auto* asText = std::get_if<QString>(&value);
        // Real conversions accept integers too, while the integer conversions below refuse real
        // numbers.
        auto floatValue = [&]() -> double {
            if (asDouble)
                return *asDouble;
            if (asInt)
                return static_cast<double>(*asInt);
            ThrowFormatError(pattern);
        };
        const int prec = static_cast<int>(precision);

        QString field;
        switch (type) {
        case u'D':
            if (!asInt)
                ThrowFormatError(pattern);
            field = ZeroFilled(QString::number(*asInt), prec);
            break;
        case u'U':
            if (!asInt)
                ThrowFormatError(pattern);
            field = ZeroFilled(UnsignedText(*asInt, 10), prec);
            break;
        case u'X':
            if (!asInt)
                ThrowFormatError(pattern);
            field = ZeroFilled(UnsignedText(*asInt, 16), prec);
            break;
        case u'P':
            if (!asInt)
                ThrowFormatError(pattern);
            // The precision is ignored here; at least eight hexadecimal digits are shown.
            field = ZeroFilled(UnsignedText(*asInt, 16), 8);
            break;
        case u'S':
            if (!asText)
                ThrowFormatError(pattern);
            // For a text the precision is the largest number of characters taken from its start.
            field = precision >= 0 ? asText->left(prec) : *asText;
            break;
        case u'E':
            // Without a precision fifteen digits are written. Values given are held to 1 to 18,
            // and places beyond the fifteen stored digits show as zeros.
            field = ExponentText(floatValue(), precision < 0 ? 15 : std::clamp(prec, 1, 18), 3);
            break;
        case u'F':
            field = FixedText(floatValue(), precision < 0 ? 2 : prec, false);
            break;
        case u'N':
            field = FixedText(floatValue(), precision < 0 ? 2 : prec, true);
            break;
        case u'G':
            field = GeneralText(floatValue(), precision < 0 ? 15 : std::clamp(prec, 1, 18));
            break;
        case u'M': {
            const FormatSettings& fs = GlobalFormatSettings();
            field = FixedText(floatValue(), precision < 0 ? fs.CurrencyDecimals : prec, true)
                    + u' ' + fs.CurrencyString;
            break;
        }
        default:
            ThrowFormatError(pattern);
        }
        // The width only adds blanks; a longer field is kept whole.
        if (field.size() < width) {
            const QString pad(static_cast<qsizetype>(width) - field.size(), u' ');
            field = left ? field + pad : pad + field;
        }
        out += field;
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// FormatFloat

struct FloatToken
{
    // Zero and Hash are digit places that show a zero always or only when needed. Comma turns on
    // grouping wherever it stands and prints nothing itself.
    enum Kind { Zero, Hash, Point, Comma, Exponent, Literal } kind;
    QString text;       // literal text; for Exponent "E" or "e"
    bool plus = false;  // Exponent: "E+" (sign always) rather than "E-"
    int digits = 0;     // Exponent: minimum exponent digits
};

QList<QStringView> SplitSections(QStringView pattern)
{
    QList<QStringView> sections;
    qsizetype start = 0;
    QChar quote;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        // Inside quotes a semicolon is plain text; the quote ends only with the character that
        // opened it.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';' && sections.size() < 2) {
            sections.append(pattern.mid(start, i - start));
            start = i + 1;
        }
    }
    // The rest is added even when empty, so there is at least one section and callers may read the
    // first without a check.
    sections.append(pattern.mid(start));
    return sections;
}

QList<FloatToken> Tokenize(QStringView section)
{
    QList<FloatToken> tokens;
    auto literal = [&](QString text) {
        // Neighbouring pieces of text join into one token, so output needs fewer appends.
        if (!tokens.isEmpty() && tokens.last().kind == FloatToken::Literal)
            tokens.last().text += text;
        else
            tokens.append(FloatToken{FloatToken::Literal, std::move(text)});
    };
    bool seenPoint = false;
    bool seenExponent = false;
    const qsizetype n = section.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = section[i];
        if (c == u'\'' || c == u'"') {
            // A quote left open runs to the end of the section.
            qsizetype end = section.indexOf(c, i + 1);
            if (end < 0)
                end = n;
            literal(section.mid(i + 1, end - i - 1).toString());
            i = end;
        } else if (seenExponent) {
            literal(QString(c)); // everything after the exponent is text
        } else if (c == u'0') {
            tokens.append(FloatToken{FloatToken::Zero, {}});
        } else if (c == u'#') {
            tokens.append(FloatToken{FloatToken::Hash, {}});
        } else if (c == u'.') {
            // A second point is dropped, so a section has one fraction part at most.
            if (!seenPoint)
                tokens.append(FloatToken{FloatToken::Point, {}});
            seenPoint = true;
        } else if (c == u',') {
            tokens.append(FloatToken{FloatToken::Comma, {}});
        } else if ((c == u'E' || c == u'e') && i + 1 < n
                   && (section[i + 1] == u'+' || section[i + 1] == u'-')) {
            // An "E" counts as an exponent only with a sign right after it; otherwise it is text.
            // Up to four zeros set the minimum digits, and "E+00" gives 2.
            FloatToken t{FloatToken::Exponent, QString(c)};
            t.plus = section[i + 1] == u'+';
            i += 2;
            while (i < n && section[i] == u'0' && t.digits < 4) {
                ++t.digits;
                ++i;
            }
            // The scan stopped on the first character past the zeros, and the loop's own step
            // would skip it.
            --i;
            tokens.append(t);
            seenExponent = true;
        } else {
            literal(QString(c));
        }
    }
    return tokens;
}

struct SectionInfo
{
    // For "#,##0.0#" the counts are four integer and two fraction places, with at least one digit
    // on each side of the point.
    int intPlaceholders = 0;
    int fracPlaceholders = 0;
    int minIntDigits = 0;  // integer positions from the first '0' on
    int minFracDigits = 0; // fraction positions up to the last '0'
    bool thousands = false;
    bool scientific = false;
    bool hasDigits = false;
};

SectionInfo Analyse(const QList<FloatToken>& tokens)
{
    SectionInfo info;
    bool fraction = false;
    int firstZero = -1;
    for (const FloatToken& t : tokens) {
        switch (t.kind) {
        case FloatToken::Zero:
        case FloatToken::Hash:
            info.hasDigits = true;
            if (fraction) {
                ++info.fracPlaceholders;
                // Each zero moves the minimum up to its own place, so a "#" before it is shown as
                // well: "0.#0" has two fixed decimals.
                if (t.kind == FloatToken::Zero)
                    info.minFracDigits = info.fracPlaceholders;
            } else {
                // Only the first zero matters, as the places to its right must all show. In "#0##"
                // it is at index 1, which leaves 4 - 1 = 3 digits as the minimum.
                if (t.kind == FloatToken::Zero && firstZero < 0)
                    firstZero = info.intPlaceholders;
                ++info.intPlaceholders;
            }
            break;
        case FloatToken::Point:
            fraction = true;
            break;
        case FloatToken::Comma:
            info.thousands = true;
            break;
        case FloatToken::Exponent:
            info.scientific = true;
            break;
        case FloatToken::Literal:
            break;
        }
    }
    if (firstZero >= 0)
        info.minIntDigits = info.intPlaceholders - firstZero;
    return info;
}

// Rounds a value the way a section shows it; returns the exponent shown (scientific only).
int RoundForSection(Decimal& d, const SectionInfo& info)
{
    // A section of text alone still rounds to a whole number, so that FormatFloat can tell whether
    // the value counts as zero.
    if (!info.hasDigits) {
        RoundToDecimals(d, 0);
        return 0;
    }
    if (info.scientific) {
        // All places together give the significant digits. 12345 in "0.00E+00" keeps "123" with
        // point 5, and with one integer place the exponent is 4: 1.23E+04. In "##0.0E+0" it
        // becomes 123.5E+2.
        RoundToSignificant(d, std::max(info.intPlaceholders + info.fracPlaceholders, 1));
        return d.isZero() ? 0 : d.point - info.intPlaceholders;
    }
    RoundToDecimals(d, info.fracPlaceholders);
    return 0;
}

QString FormatSection(const QList<FloatToken>& tokens, const SectionInfo& info, Decimal d,
                      bool minus)
{
    const FormatSettings& fs = GlobalFormatSettings();
    const int exponent = RoundForSection(d, info);
    // The digits shown as integer and fraction part, after the exponent shift.
    const int point = info.scientific ? (d.isZero() ? 0 : info.intPlaceholders) : d.point;
    // A value below 1 has no integer digits of its own, so "#.##" shows 0.5 without a leading
    // zero, while a "0" place pads one in.
    QString intDigits;
    for (int i = 0; i < point; ++i)
        intDigits += QChar::fromLatin1(d.digit(i));
    if (intDigits.size() < info.minIntDigits)
        intDigits = QString(info.minIntDigits - intDigits.size(), u'0') + intDigits;
    // Searches from the right for the last optional decimal that is not zero. 1.25 in "0.0##"
    // finds the "5" in the second place, so two decimals show and the third is left out.
    int fracShown = info.minFracDigits;
    for (int j = info.fracPlaceholders - 1; j >= fracShown; --j) {
        if (d.digit(point + j) != '0') {
            fracShown = j + 1;
            break;
        }
    }

    QString out;
    if (minus)
        out += u'-';
    const int nInt = static_cast<int>(intDigits.size());
    // Grouping counts from the right end of the integer digits, not from the placeholders, so it
    // also fits digits that exceed the pattern.
    auto putInt = [&](int index) {
        out += intDigits[index];
        const int fromRight = nInt - 1 - index;
        if (info.thousands && fromRight > 0 && fromRight % 3 == 0)
            out += fs.ThousandSeparator;
    };
    int intIndex = 0;  // integer placeholder index
    int fracIndex = 0; // fraction placeholder index
    bool fraction = false;
    for (const FloatToken& t : tokens) {
        switch (t.kind) {
        case FloatToken::Zero:
        case FloatToken::Hash:
            if (!fraction) {
                // 12345 in "000" has offset 2: the first place writes "123" and the other two "4"
                // and "5", so no digit is lost. 7 in "###" has offset -2, the first two places
                // stay empty and the last writes it.
                const int offset = nInt - info.intPlaceholders; // digits beyond the placeholders
                if (intIndex == 0) {
                    for (int k = 0; k <= offset; ++k)
                        if (k < nInt)
                            putInt(k);
                } else if (offset + intIndex >= 0) {
                    putInt(offset + intIndex);
                }
                ++intIndex;
            } else {
                // The index moves on for places not shown, so each remaining place still matches
                // its own decimal.
                if (fracIndex < fracShown)
                    out += QChar::fromLatin1(d.digit(point + fracIndex));
                ++fracIndex;
            }
            break;
        case FloatToken::Point:
            fraction = true;
            // Without integer placeholders the integer part still shows before the point.
            if (info.intPlaceholders == 0)
                for (int k = 0; k < nInt; ++k)
                    putInt(k);
            // Without decimals to show the separator is dropped too: 5 in "0.##" is just 5.
            if (fracShown > 0)
                out += fs.DecimalSeparator;
            break;
        case FloatToken::Comma:
            break;
        case FloatToken::Exponent:
            out += t.text;
            // A negative exponent gets its minus with both "E+" and "E-"; a plus appears only with
            // "E+".
            if (exponent < 0)
                out += u'-';
            else if (t.plus)
                out += u'+';
            out += QString::number(std::abs(exponent)).rightJustified(t.digits, u'0');
            break;
        case FloatToken::Literal:
            out += t.text;
            break;
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Parsing

bool IsBlank(QChar c) noexcept
{
    // The no-break space counts as a blank, so numbers pasted with one at the edge can still be
    // read.
    return c == u' ' || c == u'\t' || c == QChar(0x00A0);
}

// ---------------------------------------------------------------------------------------------
// Dates

const std::array<QString, 12>& ShortMonthNames()
{
    static const std::array<QString, 12> names{u"led"_s, u"úno"_s, u"bře"_s, u"dub"_s,
                                               u"kvě"_s, u"čvn"_s, u"čvc"_s, u"srp"_s,
                                               u"zář"_s, u"říj"_s, u"lis"_s, u"pro"_s};
    return names;
}

const std::array<QString, 12>& LongMonthNames()
{
    static const std::array<QString, 12> names{
        u"leden"_s, u"únor"_s,     u"březen"_s, u"duben"_s,  u"květen"_s,   u"červen"_s,
        u"červenec"_s, u"srpen"_s, u"září"_s,   u"říjen"_s,  u"listopad"_s, u"prosinec"_s};
    return names;
}

// Sunday first, as the run-time library counts.
const std::array<QString, 7>& ShortDayNames()
{
    static const std::array<QString, 7> names{u"ne"_s, u"po"_s, u"út"_s, u"st"_s,
                                              u"čt"_s, u"pá"_s, u"so"_s};
    return names;
}

const std::array<QString, 7>& LongDayNames()
{
    static const std::array<QString, 7> names{u"neděle"_s, u"pondělí"_s, u"úterý"_s,
                                              u"středa"_s, u"čtvrtek"_s, u"pátek"_s,
                                              u"sobota"_s};
    return names;
}

const QString kShortTimeFormat = u"h:nn"_s;
const QString kTimeAm = u"dop."_s;
const QString kTimePm = u"odp."_s;

// A position past the end gives an empty view, so callers need no check of the length left.
bool StartsWithNoCase(QStringView text, qsizetype at, QStringView what)
{
    return text.mid(at).startsWith(what, Qt::CaseInsensitive);
}

// Whether the pattern shows hours on a 12-hour clock.
bool UsesTwelveHours(QStringView pattern)
{
    // The pattern is read ahead because the marker usually stands after the hours it affects.
    // Quoted text is skipped, so a marker inside it changes nothing.
    QChar quote;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (StartsWithNoCase(pattern, i, u"am/pm") || StartsWithNoCase(pattern, i, u"a/p")
                   || StartsWithNoCase(pattern, i, u"ampm")) {
            return true;
        }
    }
    return false;
}

void AppendDateTime(QString& out, QStringView pattern, const QDate& date, const QTime& time,
                    int depth)
{
    const FormatSettings& fs = GlobalFormatSettings();
    // Decided for each pattern on its own; a nested date or time pattern follows its own markers.
    const bool twelve = UsesTwelveHours(pattern);
    // Tells minutes from months: in "h:mm" the letters mean minutes, in "dd.mm" the month.
    // Separators and quoted text leave it set, while the other letter codes clear it.
    bool afterHour = false;
    const qsizetype n = pattern.size();
    qsizetype i = 0;
    // Counts equal letters in either case and steps past them; the letter passed in must be
    // lower-case.
    auto run = [&](QChar c) {
        qsizetype count = 1;
        while (i + count < n && pattern[i + count].toLower() == c)
            ++count;
        i += count;
        return count;
    };
    auto two = [](int v) { return QString::number(v).rightJustified(2, u'0'); };
    while (i < n) {
        const QChar c = pattern[i];
        const QChar lc = c.toLower();
        if (c == u'\'' || c == u'"') {
            qsizetype end = pattern.indexOf(c, i + 1);
            if (end < 0)
                end = n;
            out += pattern.mid(i + 1, end - i - 1);
            // For an unclosed quote this is one past the end, which simply ends the loop.
            i = end + 1;
            continue;
        }
        // The markers are tested before the single letters, or their "m" would be taken for a
        // month. The text is copied from the pattern, so its case is kept: "AM/PM" writes "AM" or
        // "PM".
        if (StartsWithNoCase(pattern, i, u"am/pm")) {
            const QStringView word = pattern.mid(time.hour() < 12 ? i : i + 3, 2);
            out += word;
            i += 5;
            continue;
        }
        if (StartsWithNoCase(pattern, i, u"a/p")) {
            out += pattern[time.hour() < 12 ? i : i + 2];
            i += 3;
            continue;
        }
        if (StartsWithNoCase(pattern, i, u"ampm")) {
            // This form writes the fixed Czech words instead of letters from the pattern.
            out += time.hour() < 12 ? kTimeAm : kTimePm;
            i += 4;
            continue;
        }
        if (lc == u'd') {
            // Qt numbers the days from Monday 1 to Sunday 7, while the name tables start with
            // Sunday; the modulo turns 7 into 0 and leaves the others in place. Five or more
            // letters insert the short date pattern.
            const qsizetype count = run(lc);
            if (count == 1)
                out += QString::number(date.day());
            else if (count == 2)
                out += two(date.day());
            else if (count == 3)
                out += ShortDayNames()[date.dayOfWeek() % 7];
            else if (count == 4)
                out += LongDayNames()[date.dayOfWeek() % 7];
            else if (depth == 0)
                AppendDateTime(out, fs.ShortDateFormat, date, time, depth + 1);
            afterHour = false;
        } else if (lc == u'm') {
            const qsizetype count = run(lc);
            // One or two letters can be minutes; three or more are a month name even after an
            // hour.
            if (afterHour && count <= 2) {
                out += count == 1 ? QString::number(time.minute()) : two(time.minute());
            } else if (count == 1) {
                out += QString::number(date.month());
            } else if (count == 2) {
                out += two(date.month());
            } else if (count == 3) {
                out += ShortMonthNames()[date.month() - 1];
            } else {
                out += LongMonthNames()[date.month() - 1];
            }
            afterHour = false;
        } else if (lc == u'y') {
            const qsizetype count = run(lc);
            // Up to two letters give the year within its century, 2005 as "05"; more give at least
            // four digits.
            out += count <= 2 ? two(date.year() % 100)
                              : QString::number(date.year()).rightJustified(4, u'0');
            afterHour = false;
        } else if (lc == u'h') {
            const qsizetype count = run(lc);
            int hour = time.hour();
            if (twelve) {
                // On the 12-hour clock 13 becomes 1, and both midnight and noon become 12.
                hour %= 12;
                if (hour == 0)
                    hour = 12;
            }
            out += count == 1 ? QString::number(hour) : two(hour);
            afterHour = true;
        } else if (lc == u'n') {
            const qsizetype count = run(lc);
            out += count == 1 ? QString::number(time.minute()) : two(time.minute());
            afterHour = false;
        } else if (lc == u's') {
            const qsizetype count = run(lc);
            out += count == 1 ? QString::number(time.second()) : two(time.second());
            afterHour = false;
        } else if (lc == u'z') {
            const qsizetype count = run(lc);
            // Five milliseconds show as "5" with one or two letters and as "005" from three on.
            out += count < 3 ? QString::number(time.msec())
                             : QString::number(time.msec()).rightJustified(3, u'0');
            afterHour = false;
        } else if (lc == u't') {
            const qsizetype count = run(lc);
            // Patterns from the settings are expanded one level deep. At depth 1 the codes that
            // insert another pattern write nothing, so a setting that contains such a code cannot
            // recurse without end.
            if (depth == 0)
                AppendDateTime(out, count == 1 ? kShortTimeFormat : fs.LongTimeFormat, date, time,
                               depth + 1);
            afterHour = false;
        } else if (lc == u'c') {
            run(lc);
            if (depth == 0) {
                AppendDateTime(out, fs.ShortDateFormat, date, time, depth + 1);
                // At exactly midnight only the date is written; a single second past it brings the
                // time back.
                if (time != QTime(0, 0)) {
                    out += u' ';
                    AppendDateTime(out, fs.LongTimeFormat, date, time, depth + 1);
                }
            }
            afterHour = false;
        } else if (c == u'/') {
            out += u'.'; // the Czech date separator
            ++i;
        } else {
            out += c;
            ++i;
        }
    }
}

} // namespace

const FormatSettings& GlobalFormatSettings() noexcept
{
    return MutableSettings();
}

// FloatToStr stores the separator with each kept text, so texts made with the former one are not
// returned after a change.
void SetGlobalDecimalSeparator(QChar separator) noexcept
{
    MutableSettings().DecimalSeparator = separator;
}

QString Format(QStringView pattern, std::initializer_list<FormatArg> args)
{
    return FormatImpl(pattern, args.begin(), static_cast<qsizetype>(args.size()));
}

QString Format(QStringView pattern, const QList<FormatArg>& args)
{
    return FormatImpl(pattern, args.constData(), args.size());
}

QString FormatFloat(QStringView pattern, double value)
{
    // Handled before the pattern, so infinities and NaN look the same in any pattern and do not
    // reach ToDecimal.
    if (!std::isfinite(value))
        return SpecialText(value);
    if (pattern.isEmpty())
        return FloatToStr(value);
    const QList<QStringView> sections = SplitSections(pattern);
    // Kept unrounded, because the section finally chosen may show more or fewer decimals than the
    // first one.
    const Decimal original = ToDecimal(value);

    // The section is chosen by the value as the first section rounds it.
    const QList<FloatToken> positive = Tokenize(sections[0]);
    const SectionInfo positiveInfo = Analyse(positive);
    Decimal rounded = original;
    RoundForSection(rounded, positiveInfo);

    int chosen = 0;
    // Zero means zero as shown: -0.04 in "0.0" uses the third section if there is one, otherwise
    // the first without a minus.
    if (rounded.isZero()) {
        if (sections.size() > 2 && !sections[2].isEmpty())
            chosen = 2;
    } else if (original.negative && sections.size() > 1 && !sections[1].isEmpty()) {
        // The negative section supplies its own sign: -2.5 in "0.0;(0.0)" gives (2.5). An empty
        // section falls back to the first, which writes the minus.
        chosen = 1;
    }
    if (chosen == 0)
        return FormatSection(positive, positiveInfo, original,
                             original.negative && !rounded.isZero());
    const QList<FloatToken> tokens = Tokenize(sections[chosen]);
    // The zero section gets a true zero. A small value that merely rounded to zero would otherwise
    // show its digits if this section has more decimals.
    Decimal d = chosen == 2 ? Decimal() : original;
    d.negative = false;
    return FormatSection(tokens, Analyse(tokens), d, false);
}

QString FloatToStr(double value)
{
    // A recalculation writes mostly the values it wrote before: the texts of recent values are
    // kept per thread, by the value's bits and the separator they were made with.
    struct Entry
    {
        // Bits are compared instead of values, so NaN can be found again and the two zeros count
        // as different keys.
        std::uint64_t bits = 0;
        char16_t separator = 0;
        QString text;
    };
    // Ten bits give 1024 entries for each thread that uses them.
    constexpr int kBits = 10;
    using Recent = std::array<Entry, std::size_t{1} << kBits>;
    // Made on a thread's first number: the other threads keep no room for it.
    thread_local std::unique_ptr<Recent> recent;
    if (!recent)
        recent = std::make_unique<Recent>();
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    const char16_t separator = GlobalFormatSettings().DecimalSeparator.unicode();
    // Each value has one possible place: the multiplication mixes the bits and the top ten of the
    // product pick it. Two values that meet there replace each other, which costs time but not
    // correctness.
    Entry& e = (*recent)[static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> (64 - kBits))];
    // The null test tells an unused entry from a stored one; its zero bits alone would look like
    // the value 0.
    if (e.separator != separator || e.bits != bits || e.text.isNull()) {
        e.text = GeneralText(value, kSignificantDigits);
        e.bits = bits;
        e.separator = separator;
    }
    return e.text;
}

QString IntToStr(std::int64_t value)
{
    return QString::number(value);
}

namespace {

// A number without exponent of at most fifteen significant digits and 22 decimals, the form of
// nearly every stored value: its digits and its power of ten are exact doubles, so one division
// rounds as the library's parse does. False, with value untouched, for any other text.
bool FastPlainNumber(QStringView text, char16_t sep, double& value) noexcept
{
    // The text must come without blanks around it; one inside or at the edge sends it to the
    // slower path.
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
    const bool negative = n > 0 && p[0] == u'-';
    if (n > 0 && (p[0] == u'-' || p[0] == u'+'))
        ++i;
    std::uint64_t m = 0;
    int significant = 0;
    int decimals = 0;
    int digits = 0;
    bool point = false;
    for (; i < n; ++i) {
        const char16_t c = p[i];
        if (c >= u'0' && c <= u'9') {
            // Leading zeros carry no precision, so 0.00012 has two significant digits.
            if (m != 0 || c != u'0')
                ++significant;
            // Stopping at fifteen keeps the number below 1e15, where a double holds whole numbers
            // exactly, and keeps the sum from overflowing.
            if (significant > kSignificantDigits)
                return false;
            m = m * 10 + (c - u'0');
            ++digits;
            decimals += point ? 1 : 0;
        } else if (c == sep && !point) {
            point = true;
        } else {
            return false;
        }
    }
    // A sign or a separator alone is no number, and 22 is the last index of the table of powers.
    if (digits == 0 || decimals > 22)
        return false;
    // 12.34 is read as 1234 with two decimals and divided by 100, so rounding happens once.
    const double magnitude = static_cast<double>(m) / kPowersOfTen[static_cast<std::size_t>(decimals)];
    value = negative ? -magnitude : magnitude;
    return true;
}

} // namespace

bool TryStrToFloat(QStringView text, double& value) noexcept
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Blanks are cut at both ends only; inside the number, thousands separators included, they
    // make it unreadable.
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    const QChar sep = GlobalFormatSettings().DecimalSeparator;
    if (FastPlainNumber(text.sliced(begin, end - begin), sep.unicode(), value))
        return true;

    // Rebuilt in the C form for the locale-independent std::from_chars.
    std::string ascii;
    ascii.reserve(static_cast<size_t>(end - begin));
    qsizetype i = begin;
    bool negative = false;
    // The sign is kept apart and applied at the end, since std::from_chars does not take a plus.
    if (i < end && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    int mantissaDigits = 0;
    int firstSignificant = std::numeric_limits<int>::max(); // decimal exponent of the lead digit
    int intDigits = 0;
    while (i < end && text[i].unicode() >= '0' && text[i].unicode() <= '9') {
        // Marks that the leading digit was found before the point; from it on the integer digits
        // are counted, which gives the size of the number for the range check below.
        if (text[i] != u'0' && firstSignificant == std::numeric_limits<int>::max())
            firstSignificant = 0;
        if (firstSignificant != std::numeric_limits<int>::max())
            ++intDigits;
        ascii += static_cast<char>(text[i].unicode());
        ++mantissaDigits;
        ++i;
    }
    if (i < end && text[i] == sep) {
        // A point is written whatever the separator in the settings, because std::from_chars knows
        // no other.
        ascii += '.';
        ++i;
        int position = 0;
        while (i < end && text[i].unicode() >= '0' && text[i].unicode() <= '9') {
            // The first decimal has position -1, so 0.004 records -3 for its leading digit.
            --position;
            if (text[i] != u'0' && firstSignificant == std::numeric_limits<int>::max())
                firstSignificant = position;
            ascii += static_cast<char>(text[i].unicode());
            ++mantissaDigits;
            ++i;
        }
    }
    // Digits on one side of the separator are enough, but a separator alone is refused.
    if (mantissaDigits == 0)
        return false;
    long long exponent = 0;
    if (i < end && (text[i] == u'e' || text[i] == u'E')) {
        ascii += 'e';
        ++i;
        if (i < end && (text[i] == u'+' || text[i] == u'-')) {
            ascii += static_cast<char>(text[i].unicode());
            ++i;
        }
        int expDigits = 0;
        while (i < end && text[i].unicode() >= '0' && text[i].unicode() <= '9') {
            // Growth stops once the value is far beyond a double's range, so endless digits cannot
            // overflow it. The text for the library still gets all of them.
            if (exponent < 100000)
                exponent = exponent * 10 + (text[i].unicode() - '0');
            ascii += static_cast<char>(text[i].unicode());
            ++expDigits;
            ++i;
        }
        if (expDigits == 0)
            return false;
        // The character before the exponent digits is their sign, or the "e" when none was given.
        if (ascii[ascii.size() - static_cast<size_t>(expDigits) - 1] == '-')
            exponent = -exponent;
    }
    if (i != end)
        return false;

    double result = 0;
    const auto res = std::from_chars(ascii.data(), ascii.data() + ascii.size(), result);
    if (res.ptr != ascii.data() + ascii.size())
        return false;
    // The library reports both cases with one code and leaves the result unset. 1e-400 has one
    // integer digit, and 1 - 400 = -399 makes it zero; 1e400 gives 401 and is refused.
    if (res.ec == std::errc::result_out_of_range) {
        // Too small to represent is zero; too large is not a number.
        const long long magnitude =
            firstSignificant == std::numeric_limits<int>::max()
                ? 0
                : (firstSignificant == 0 ? intDigits : firstSignificant) + exponent;
        if (magnitude > 0)
            return false;
        result = 0;
    } else if (res.ec != std::errc()) {
        return false;
    }
    if (!std::isfinite(result))
        return false;
    // The caller's variable is written only on success, so a failed call leaves the former value
    // in place.
    value = negative ? -result : result;
    return true;
}

double StrToFloat(QStringView text)
{
    double value = 0;
    if (!TryStrToFloat(text, value))
        KX_THROW(EConvertError, u"'%1' není platná hodnota v pohyblivé řádové čárce"_s.arg(text));
    return value;
}

bool TryStrToInt(QStringView text, int& value) noexcept
{
    // Leading blanks, a sign, decimal digits or "$"/"0x" hexadecimal digits, nothing after.
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    bool hex = false;
    if (i < n && text[i] == u'$') {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    // A sign or a hexadecimal prefix with nothing behind it is refused, and so is an empty text.
    if (i >= n)
        return false;
    std::uint64_t magnitude = 0;
    // The decimal limit is one above the largest int, as -2147483648 needs that magnitude; without
    // a minus it is turned away after the loop.
    const std::uint64_t limit = hex ? 0xFFFFFFFFull : 0x80000000ull;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (hex && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (hex && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return false;
        magnitude = magnitude * (hex ? 16 : 10) + static_cast<std::uint64_t>(digit);
        // Tested after every digit, so the 64-bit sum stays small however long the text is.
        if (magnitude > limit)
            return false;
    }
    if (hex) {
        // Eight hexadecimal digits are the integer's bit pattern ("$FFFFFFFF" is -1).
        const auto bits = static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
        // Negated as unsigned, because negating the smallest int would overflow: "-$80000000"
        // gives -2147483648, and "-$1" gives -1.
        value = negative ? static_cast<int>(0u - static_cast<std::uint32_t>(bits)) : bits;
        return true;
    }
    if (!negative && magnitude > 0x7FFFFFFFull)
        return false;
    // Negated in 64 bits for the same reason, before the narrowing to int.
    value = negative ? static_cast<int>(-static_cast<std::int64_t>(magnitude))
                     : static_cast<int>(magnitude);
    return true;
}

int StrToInt(QStringView text)
{
    int value = 0;
    if (!TryStrToInt(text, value))
        KX_THROW(EConvertError, u"'%1' není platná celočíselná hodnota"_s.arg(text));
    return value;
}

// The default stands for any unreadable text, including numbers outside the int range.
int StrToIntDef(QStringView text, int def) noexcept
{
    int value = 0;
    return TryStrToInt(text, value) ? value : def;
}

QString FormatDateTime(QStringView pattern, const QDateTime& value)
{
    // An invalid date gives an empty text, so the day and month lookups work on real dates only.
    if (!value.isValid())
        return {};
    QString out;
    // An empty pattern means "c", the short date with the time unless it is midnight. Depth 0 lets
    // the codes insert the patterns from the settings.
    AppendDateTime(out, pattern.isEmpty() ? QStringView(u"c") : pattern, value.date(),
                   value.time(), 0);
    return out;
}

QString DateTimeToStr(const QDateTime& value)
{
    return FormatDateTime(u"c", value);
}

} // namespace kx
