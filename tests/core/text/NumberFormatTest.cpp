/*
 * Checks how numbers and dates become Czech text and how text is read back as numbers. Most tests
 * are tables in which a row holds the input and the expected result, and one test body runs for
 * every row. Float output and parsing are also compared with std::to_chars and std::from_chars on
 * many pseudo-random values with fixed seeds. The decimal separator is global and the tables
 * expect a comma, so the one test that switches it to a point restores the comma before it checks
 * the results.
 */
#include "core/app/Exceptions.h"
#include "core/text/NumberFormat.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

// The no-break space looks like a blank in test output, but an ordinary space in its place would
// not compare equal.
const QString nb = QString(QChar(0x00A0)); // thousands separator

// --- Format ---------------------------------------------------------------------------------

struct FormatCase
{
    const char16_t* pattern;
    // Arguments keep their kind: an integer is accepted by the float types, but a real number is
    // refused by %d and %x, and a text by %d and %n.
    QList<FormatArg> args;
    // Precision means decimals for %f and %n, minimum digits for %d, a cut for %s, and all
    // significant digits for %e, so %.3e of -0.0012345 gives -1,23E-003.
    QString expected;
};

// Integers must not pass through a double: 9007199254740993 is 2^53 + 1, which a double cannot
// hold. %u and %x show -1 as a 32-bit value, 4294967295 and FFFFFFFF.
class FormatTest : public ::testing::TestWithParam<FormatCase>
{
};

// Rounding takes two steps. The double nearest to 2.675 lies slightly below it, but fifteen digits
// restore 2.67500000000000 and the half then goes away from zero to 2,68. A carry can open a new
// group, as 999.995 becomes 1 000,00, and a result that rounds to zero loses its minus.
TEST_P(FormatTest, Formats)
{
    // An index moves the position for what follows: %1:s %s takes arguments 1 and 2. A star takes
    // its number from the next argument, so %1:*.*f uses 6 as width, 2 as precision and then 1.5.
    // A negative star width aligns left.
    const FormatCase& c = GetParam();
    EXPECT_EQ(Format(c.pattern, c.args), c.expected) << QString::fromUtf16(c.pattern).toStdString();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, FormatTest, ::testing::Values(
    // decimals: 15 significant digits first, then half away from zero
    FormatCase{u"%n",      {0.125},       u"0,13"_s},
    FormatCase{u"%n",      {2.675},       u"2,68"_s},
    FormatCase{u"%n",      {1.005},       u"1,01"_s},
    FormatCase{u"%n",      {-0.125},      u"-0,13"_s},
    FormatCase{u"%0.0n",   {-2.5},        u"-3"_s},
    FormatCase{u"%0.0n",   {2.5},         u"3"_s},
    FormatCase{u"%0.0n",   {0.49},        u"0"_s},
    FormatCase{u"%n",      {-0.004},      u"0,00"_s},
    FormatCase{u"%f",      {-0.0},        u"0,00"_s},
    FormatCase{u"%n",      {1234.567},    u"1"_s + nb + u"234,57"_s},
    FormatCase{u"%n",      {999.995},     u"1"_s + nb + u"000,00"_s},
    FormatCase{u"%n",      {-1234567.891},u"-1"_s + nb + u"234"_s + nb + u"567,89"_s},
    FormatCase{u"%n",      {-123.4},      u"-123,40"_s},
    FormatCase{u"%n",      {1e20},        u"100"_s + nb + u"000"_s + nb + u"000"_s + nb + u"000"_s + nb + u"000"_s + nb + u"000"_s + nb + u"000,00"_s},
    FormatCase{u"%n",      {12},          u"12,00"_s},
    FormatCase{u"%3.2n",   {1.5},         u"1,50"_s},
    FormatCase{u"%8.2n",   {1.5},         u"    1,50"_s},
    FormatCase{u"%-8.2n|", {1.5},         u"1,50    |"_s},
    FormatCase{u"%4.3n",   {3.14159},     u"3,142"_s},
    FormatCase{u"%6.5n",   {3.14159},     u"3,14159"_s},
    FormatCase{u"%0.0n",   {1234.5},      u"1"_s + nb + u"235"_s},
    FormatCase{u"%.20f",   {0.1},         u"0,10000000000000000000"_s},
    FormatCase{u"%f",      {1234.5},      u"1234,50"_s},
    FormatCase{u"%.1f",    {0.05},        u"0,1"_s},
    FormatCase{u"%.0f",    {0.5},         u"1"_s},
    FormatCase{u"%.3f",    {1e-10},       u"0,000"_s},
    // integers
    FormatCase{u"%d",      {42},          u"42"_s},
    FormatCase{u"%d",      {-42},         u"-42"_s},
    FormatCase{u"%2.2d",   {5},           u"05"_s},
    FormatCase{u"%.2d",    {5},           u"05"_s},
    FormatCase{u"%.3d",    {-5},          u"-005"_s},
    FormatCase{u"%3.0d",   {5},           u"  5"_s},
    FormatCase{u"%.0d",    {0},           u"0"_s},
    FormatCase{u"%-4d|",   {7},           u"7   |"_s},
    FormatCase{u"%D",      {7},           u"7"_s},
    FormatCase{u"%d",      {9007199254740993LL}, u"9007199254740993"_s},
    FormatCase{u"%u",      {-1},          u"4294967295"_s},
    FormatCase{u"%8.8x",   {255},         u"000000FF"_s},
    FormatCase{u"%x",      {255},         u"FF"_s},
    FormatCase{u"%x",      {-1},          u"FFFFFFFF"_s},
    FormatCase{u"%4x",     {10},          u"   A"_s},
    FormatCase{u"%p",      {255},         u"000000FF"_s},
    FormatCase{u"%s%8.8x", {u"Kalorix: SeznamID="_s, 255}, u"Kalorix: SeznamID=000000FF"_s},
    // texts
    FormatCase{u"<%s>",    {u"OkVypocet"_s}, u"<OkVypocet>"_s},
    FormatCase{u"%.3s",    {u"abcdef"_s}, u"abc"_s},
    FormatCase{u"%5s|",    {u"ab"_s},     u"   ab|"_s},
    FormatCase{u"%-5s|",   {u"ab"_s},     u"ab   |"_s},
    FormatCase{u"%-5.1s|", {u"ab"_s},     u"a    |"_s},
    FormatCase{u"%s",      {QChar(u'č')}, u"č"_s},
    FormatCase{u"100%%",   {},            u"100%"_s},
    FormatCase{u"a%%b%s",  {u"c"_s},      u"a%bc"_s},
    // index and '*'
    FormatCase{u"%1:s %0:s", {u"a"_s, u"b"_s}, u"b a"_s},
    FormatCase{u"%1:s %s",   {u"a"_s, u"b"_s, u"c"_s}, u"b c"_s},
    FormatCase{u"%*d|",      {4, 7},      u"   7|"_s},
    FormatCase{u"%-*d|",     {4, 7},      u"7   |"_s},
    FormatCase{u"%*d|",      {-3, 7},     u"7  |"_s},
    FormatCase{u"%.*f",      {1, 2.25},   u"2,3"_s},
    FormatCase{u"%*.*n",     {7, 1, 1234.56}, u"1"_s + nb + u"234,6"_s},
    FormatCase{u"%*.*n",     {9, 1, 1234.56}, u"  1"_s + nb + u"234,6"_s},
    FormatCase{u"%1:*.*f",   {99, 6, 2, 1.5}, u"  1,50"_s},
    // other float types
    FormatCase{u"%e",      {1234.5},      u"1,23450000000000E+003"_s},
    FormatCase{u"%.3e",    {-0.0012345},  u"-1,23E-003"_s},
    FormatCase{u"%.1e",    {9.96},        u"1E+001"_s},
    FormatCase{u"%e",      {0.0},         u"0,00000000000000E+000"_s},
    FormatCase{u"%g",      {1.5},         u"1,5"_s},
    FormatCase{u"%g",      {1e20},        u"1E20"_s},
    FormatCase{u"%.3g",    {1234.5},      u"1,23E3"_s},
    FormatCase{u"%.3g",    {0.5},         u"0,5"_s},
    FormatCase{u"%g",      {3},           u"3"_s},
    FormatCase{u"%m",      {1234.5},      u"1"_s + nb + u"234,50 Kč"_s},
    FormatCase{u"%.0m",    {-5},          u"-5 Kč"_s},
    FormatCase{u"%n",      {std::numeric_limits<double>::infinity()}, u"INF"_s},
    FormatCase{u"%f",      {std::nan("")}, u"NAN"_s}
));
// clang-format on

struct BadFormatCase
{
    const char16_t* pattern;
    // May be empty, which makes a lone %d a case of a missing argument.
    QList<FormatArg> args;
};

class BadFormatTest : public ::testing::TestWithParam<BadFormatCase>
{
};

// The causes differ, from an unknown type to a width too large for a 64-bit integer, but all share
// one message.
TEST_P(BadFormatTest, RaisesConvertErrorNamingThePattern)
{
    const BadFormatCase& c = GetParam();
    try {
        Format(c.pattern, c.args);
        // Reached when Format returned normally. Any other exception type also fails the test,
        // because it is not caught here.
        FAIL() << "no error for " << QString::fromUtf16(c.pattern).toStdString();
    } catch (const EConvertError& e) {
        // The message quotes the whole pattern and not the failing specifier, so a caller's text
        // can be found from it.
        EXPECT_EQ(e.message(), u"Formát '"_s + QString::fromUtf16(c.pattern)
                                   + u"' je neplatný nebo nekompatibilní s argumentem"_s);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, BadFormatTest, ::testing::Values(
    BadFormatCase{u"%o",     {8}},             // not a type of the dialect
    BadFormatCase{u"%d",     {1.5}},           // a real number is no integer
    BadFormatCase{u"%x",     {1.5}},
    BadFormatCase{u"%s",     {5}},
    BadFormatCase{u"%d",     {u"5"_s}},
    BadFormatCase{u"%n",     {u"5"_s}},
    BadFormatCase{u"%d %d",  {5}},             // missing argument
    BadFormatCase{u"%d",     {}},
    BadFormatCase{u"abc%",   {}},              // pattern ends inside a specifier
    BadFormatCase{u"%5",     {1}},
    BadFormatCase{u"%*d",    {1.5, 2}},        // '*' needs an integer
    BadFormatCase{u"%3:s",   {u"a"_s}},        // index beyond the arguments
    BadFormatCase{u"%99999999999999999999d", {1}}
));
// clang-format on

TEST(FormatSettingsTest, DecimalSeparatorComesFromTheGlobalSettingsNotTheLocale)
{
    // The test program's default locale is English on purpose.
    EXPECT_EQ(Format(u"%.1f", {1.5}), u"1,5"_s);
    EXPECT_EQ(FloatToStr(2.25), u"2,25"_s);
    // Until the comma is set again, results are just collected. A failing check in between could
    // otherwise affect the tests that follow.
    SetGlobalDecimalSeparator(u'.');
    const QString withPoint = Format(u"%.1f", {1.5});
    // A text made before with the other separator is not given again.
    const QString floatWithPoint = FloatToStr(2.25);
    // QString::number writes a point whatever the global setting is, so this text shows the parsed
    // value alone.
    const QString parsedOk = QString::number(StrToFloat(u"2.5"));
    double ignored = 0;
    // The separators are exclusive: with the point set, a comma is no longer accepted as a
    // substitute.
    const bool commaRejected = !TryStrToFloat(u"2,5", ignored);
    SetGlobalDecimalSeparator(u',');
    EXPECT_EQ(withPoint, u"1.5"_s);
    EXPECT_EQ(floatWithPoint, u"2.25"_s);
    // The same value once more, now to show that the text made with the point is not reused after
    // switching back.
    EXPECT_EQ(FloatToStr(2.25), u"2,25"_s);
    EXPECT_EQ(parsedOk, u"2.5"_s);
    EXPECT_TRUE(commaRejected);
}

// --- FormatFloat ----------------------------------------------------------------------------

struct FormatFloatCase
{
    // Up to three sections separated by semicolons serve positive, negative and zero values. A
    // negative section replaces the minus, so 0.0;(0.0) turns -2.25 into (2,3), while an empty one
    // falls back to the first section with a minus.
    const char16_t* pattern;
    // The zero section is chosen after rounding: 0.01 shows as 0,0 in the first section and
    // therefore gives the third.
    double value;
    QString expected;
};

// A 0 forces a digit and a # drops it when not needed, so #.## turns 0.5 into ,5 and 0.0 under #
// into nothing. Surplus whole digits are kept: 12345 under 00 stays 12345.
class FormatFloatTest : public ::testing::TestWithParam<FormatFloatCase>
{
};

// With an exponent, the places before the point set how many whole digits are shown: 00.0E+0
// writes 1234.5 as 12,3E+2. E+ always shows the exponent's sign, E- just a negative one.
TEST_P(FormatFloatTest, Formats)
{
    const FormatFloatCase& c = GetParam();
    EXPECT_EQ(FormatFloat(c.pattern, c.value), c.expected)
        << QString::fromUtf16(c.pattern).toStdString() << " " << c.value;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, FormatFloatTest, ::testing::Values(
    FormatFloatCase{u"0.00",        2.675,      u"2,68"_s},
    FormatFloatCase{u"0.00",        -0.001,     u"0,00"_s},
    FormatFloatCase{u"0.00",        -1.5,       u"-1,50"_s},
    FormatFloatCase{u"0",           2.5,        u"3"_s},
    FormatFloatCase{u"0",           1e20,       u"100000000000000000000"_s},
    FormatFloatCase{u"#.##",        1.0,        u"1"_s},
    FormatFloatCase{u"#.##",        0.5,        u",5"_s},
    FormatFloatCase{u"0.##",        1.25,       u"1,25"_s},
    FormatFloatCase{u"0.0#",        1.2,        u"1,2"_s},
    FormatFloatCase{u"0.0#",        1.0,        u"1,0"_s},
    FormatFloatCase{u"#",           0.0,        u""_s},
    FormatFloatCase{u"000",         7,          u"007"_s},
    FormatFloatCase{u"00",          12345,      u"12345"_s},
    FormatFloatCase{u"#,##0",       1234567,    u"1"_s + nb + u"234"_s + nb + u"567"_s},
    FormatFloatCase{u"#,##0.00",    -1234.5,    u"-1"_s + nb + u"234,50"_s},
    FormatFloatCase{u"#,##0",       12,         u"12"_s},
    FormatFloatCase{u".00",         12.5,       u"12,50"_s},
    FormatFloatCase{u"00-00",       1234,       u"12-34"_s},
    FormatFloatCase{u"0.0 'm'",     2.25,       u"2,3 m"_s},
    FormatFloatCase{u"0 \"kg;\"",   3,          u"3 kg;"_s},
    FormatFloatCase{u"0.0;(0.0)",   -2.25,      u"(2,3)"_s},
    FormatFloatCase{u"0.0;(0.0);nic", 0.0,      u"nic"_s},
    FormatFloatCase{u"0.0;(0.0);nic", 0.01,     u"nic"_s},
    FormatFloatCase{u"0.0;;nic",    -2,         u"-2,0"_s},
    FormatFloatCase{u"0.00E+00",    1234.5,     u"1,23E+03"_s},
    FormatFloatCase{u"0.00E+00",    0.00012345, u"1,23E-04"_s},
    FormatFloatCase{u"0.00E-00",    1234.5,     u"1,23E03"_s},
    FormatFloatCase{u"0.00e+0",     -1234.5,    u"-1,23e+3"_s},
    FormatFloatCase{u"00.0E+0",     1234.5,     u"12,3E+2"_s},
    FormatFloatCase{u"0.0E+00",     0.0,        u"0,0E+00"_s},
    FormatFloatCase{u"",            1.5,        u"1,5"_s},
    FormatFloatCase{u"0.00",        std::numeric_limits<double>::infinity(), u"INF"_s}
));
// clang-format on

// --- FloatToStr / IntToStr ------------------------------------------------------------------

struct FloatToStrCase
{
    double value;
    QString expected;
};

class FloatToStrTest : public ::testing::TestWithParam<FloatToStrCase>
{
};

TEST_P(FloatToStrTest, ShortestWithFifteenDigits)
{
    // Fifteen digits hide binary noise: 0.1 + 0.2 is slightly above 0.3 as a double but is written
    // as 0,3.
    EXPECT_EQ(FloatToStr(GetParam().value), GetParam().expected) << GetParam().value;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, FloatToStrTest, ::testing::Values(
    FloatToStrCase{0.0,               u"0"_s},
    FloatToStrCase{-0.0,              u"0"_s},
    FloatToStrCase{1.5,               u"1,5"_s},
    FloatToStrCase{-1.5,              u"-1,5"_s},
    FloatToStrCase{0.1 + 0.2,         u"0,3"_s},
    FloatToStrCase{2.675,             u"2,675"_s},
    FloatToStrCase{100,               u"100"_s},
    FloatToStrCase{1e20,              u"1E20"_s},
    FloatToStrCase{1.5e20,            u"1,5E20"_s},
    FloatToStrCase{1e15,              u"1E15"_s},
    FloatToStrCase{123456789012345.0, u"123456789012345"_s},
    FloatToStrCase{0.0001,            u"0,0001"_s},
    FloatToStrCase{0.00001,           u"1E-5"_s},
    FloatToStrCase{-9.917737485E-37,  u"-9,917737485E-37"_s},
    FloatToStrCase{1.0 / 3.0,         u"0,333333333333333"_s},
    FloatToStrCase{2.0 / 3.0,         u"0,666666666666667"_s}
));
// clang-format on

// The significant digits and the point's place (value = 0.digits × 10^point) of a number text.
std::pair<std::string, int> DigitsOf(const QString& text)
{
    // The sign is removed here because the caller checks it separately.
    QString t = text;
    if (t.startsWith(u'-'))
        t.remove(0, 1);
    int exponent = 0;
    // The exponent must go first, or its digits would be counted as part of the number.
    if (const qsizetype e = t.indexOf(u'E'); e >= 0) {
        exponent = t.sliced(e + 1).toInt();
        t.truncate(e);
    }
    const qsizetype comma = t.indexOf(u',');
    // Counted before the comma is removed below, since its place is lost afterwards.
    const qsizetype whole = comma < 0 ? t.size() : comma;
    std::string digits = t.remove(u',').toStdString();
    std::size_t lead = 0;
    while (lead < digits.size() && digits[lead] == '0')
        ++lead;
    // Leading zeros move the point: 0,0001 has one whole digit and four leading zeros, so the
    // result is digits 1 with the point at 1 - 4 = -3.
    digits.erase(0, lead);
    // Trailing zeros depend on the notation, so they are dropped to make both sides comparable.
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    // Zero has no digits left and gets the point 0 by agreement with ReferenceDigits.
    return {digits, digits.empty() ? 0 : static_cast<int>(whole - static_cast<qsizetype>(lead)) + exponent};
}

// The library's correctly rounded fifteen digits.
std::pair<std::string, int> ReferenceDigits(double value)
{
    char buf[64];
    // Fourteen decimals after the leading digit make fifteen significant digits. The absolute
    // value keeps the sign out of the comparison.
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
    // to_chars writes no terminating zero, so the end comes from the returned pointer.
    const std::string text(buf, res.ptr);
    const std::size_t e = text.find('e');
    // Joins the digit before the point with those after it: for 1.50000000000000e+00 the e is at
    // 16, so 14 characters are taken from position 2.
    std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    // The text means d.ddd, the pair means 0.dddd, so the exponent is one higher: 1.5 gives the
    // digits 15 and the point 1.
    return {digits, digits.empty() ? 0 : std::stoi(text.substr(e + 1)) + 1};
}

TEST(FloatToStrTest, DigitsAreTheCorrectlyRoundedFifteen)
{
    std::mt19937_64 random(20261217);
    std::vector<double> values;
    // Up to fifteen nines, which a double holds exactly, even with the half added for the ties
    // below.
    std::uniform_int_distribution<std::int64_t> mantissa(1, 999999999999999);
    // 10^22 is the largest power of ten that a double holds exactly.
    std::uniform_int_distribution<int> power(0, 22);
    std::uniform_real_distribution<double> magnitude(-14, 42);
    for (int i = 0; i < 40000; ++i) {
        // What users type and calculations give: short decimals, long quotients, any magnitude.
        const double typed = static_cast<double>(mantissa(random) % 100000) / std::pow(10.0, power(random) % 6);
        values.push_back(typed);
        // Division by seven usually gives endless decimals, so all fifteen digits are in use.
        values.push_back(static_cast<double>(mantissa(random)) / 7.0 / std::pow(10.0, power(random)));
        values.push_back(std::pow(10.0, magnitude(random)));
        // Next to a tie of the fifteenth digit, where one rounding step too many shows.
        const double tie = (static_cast<double>(mantissa(random)) + 0.5) / std::pow(10.0, power(random));
        values.push_back(tie);
        // The doubles directly below and above the tie must round by their true value, not as if
        // they were the tie.
        values.push_back(std::nextafter(tie, 0.0));
        values.push_back(std::nextafter(tie, 1e300));
    }
    // Just below a power of ten the rounding can carry through all the digits and raise the
    // exponent, as 999999999999999.5 becomes 1E15.
    for (int k = -12; k <= 40; ++k) {
        const double p = std::pow(10.0, k);
        for (double v : {p, std::nextafter(p, 0.0), std::nextafter(p, 1e300), p * 0.9999999999999996,
                         p * 0.99999999999999994, 123456789012345.5 * p})
            values.push_back(v);
    }
    // Adds the switch to exponent notation and the ends of the double range: the smallest
    // subnormal, the smallest normal and the largest finite value.
    for (double v : {999999999999999.4, 999999999999999.5, 999999999999999.6, 99999999999999.95, 5e-324,
                     2.2250738585072014e-308, 1.7976931348623157e308})
        values.push_back(v);
    int shown = 0;
    for (double v : values) {
        for (double signed_ : {v, -v}) {
            const auto expected = ReferenceDigits(signed_);
            const QString text = FloatToStr(signed_);
            // The counter grows on a mismatch alone, so at most ten are printed for some 480000
            // checks; the first one already fails the test.
            if (DigitsOf(text) != expected && shown++ < 10)
                ADD_FAILURE() << std::hexfloat << signed_ << " gave " << text.toStdString() << ", not 0."
                              << expected.first << "E" << expected.second;
            // Zero is left out, since a negative zero is written without a minus.
            if (!expected.first.empty() && text.startsWith(u'-') != (signed_ < 0) && shown++ < 10)
                ADD_FAILURE() << std::hexfloat << signed_ << " gave the sign of " << text.toStdString();
        }
    }
}

TEST(IntToStrTest, Extremes)
{
    EXPECT_EQ(IntToStr(0), u"0"_s);
    EXPECT_EQ(IntToStr(-17), u"-17"_s);
    // The smallest value has no positive counterpart in 64 bits, so negating it before writing the
    // digits would overflow.
    EXPECT_EQ(IntToStr(std::numeric_limits<std::int64_t>::min()), u"-9223372036854775808"_s);
}

// --- Parsing --------------------------------------------------------------------------------

struct StrToFloatCase
{
    const char16_t* text;
    // A number too small for a double is accepted as 0 (1E-400), one too large is refused (1E400).
    // Thousands separators, a point, INF and hex are refused as well.
    bool ok;
    // Ignored in rows that must fail.
    double value;
};

class StrToFloatTest : public ::testing::TestWithParam<StrToFloatCase>
{
};

TEST_P(StrToFloatTest, Parses)
{
    const StrToFloatCase& c = GetParam();
    // A start value that no row expects, so a write to the output on failure is noticed.
    double v = -12345;
    EXPECT_EQ(TryStrToFloat(c.text, v), c.ok) << QString::fromUtf16(c.text).toStdString();
    if (c.ok)
        EXPECT_DOUBLE_EQ(v, c.value) << QString::fromUtf16(c.text).toStdString();
    else
        EXPECT_EQ(v, -12345) << "value changed on failure";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, StrToFloatTest, ::testing::Values(
    StrToFloatCase{u"1,5",        true,  1.5},
    StrToFloatCase{u"  -1,5  ",   true,  -1.5},
    StrToFloatCase{u"+2",         true,  2},
    StrToFloatCase{u"1,",         true,  1},
    StrToFloatCase{u",5",         true,  0.5},
    StrToFloatCase{u"1,5E3",      true,  1500},
    StrToFloatCase{u"1,5e-3",     true,  0.0015},
    StrToFloatCase{u"2E+2",       true,  200},
    StrToFloatCase{u"-9,917737485E-37", true, -9.917737485E-37},
    StrToFloatCase{u"1E-400",     true,  0},
    StrToFloatCase{u"1E400",      false, 0},
    StrToFloatCase{u"1.5",        false, 0},
    StrToFloatCase{u"1 234,5",    false, 0},
    StrToFloatCase{u"",           false, 0},
    StrToFloatCase{u"   ",        false, 0},
    StrToFloatCase{u"-",          false, 0},
    StrToFloatCase{u",",          false, 0},
    StrToFloatCase{u"1E",         false, 0},
    StrToFloatCase{u"1,5x",       false, 0},
    StrToFloatCase{u"--1",        false, 0},
    StrToFloatCase{u"INF",        false, 0},
    StrToFloatCase{u"0x10",       false, 0}
));
// clang-format on

TEST(StrToFloatTest, RaisesWithTheCzechText)
{
    try {
        StrToFloat(u"abc");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.message(), u"'abc' není platná hodnota v pohyblivé řádové čárce"_s);
    }
}

TEST(StrToFloatTest, PlainNumbersReadAsTheLibraryReadsThem)
{
    std::mt19937_64 random(1217);
    std::uniform_int_distribution<int> count(0, 20);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> choice(0, 3);
    int shown = 0;
    for (int i = 0; i < 100000; ++i) {
        std::string whole;
        std::string decimals;
        // Up to twelve whole digits. One in four is forced to zero, which brings leading zeros and
        // gaps into the numbers.
        for (int k = count(random) % 13; k > 0; --k)
            whole += static_cast<char>('0' + (choice(random) == 0 ? 0 : digit(random)));
        // Up to 25 decimals, more digits than a double can hold, so correct rounding of the tail
        // is tested too.
        for (int k = count(random) + (choice(random) == 0 ? 5 : 0); k > 0; --k)
            decimals += static_cast<char>('0' + digit(random));
        // Text without any digit is refused by the parser and has no reference value.
        if (whole.empty() && decimals.empty())
            continue;
        const int sign = choice(random);
        // Sometimes the comma stands without decimals, as in "12,", which must be accepted.
        const bool point = !decimals.empty() || choice(random) == 0;
        const std::string text = (sign == 1 ? "-" : sign == 2 ? "+" : "") + whole + (point ? "," : "") + decimals;
        // The same number in the form from_chars reads: no plus, a point, and a digit on both
        // sides of it. For example "+,5" becomes 0.50 and "12," becomes 12.0.
        const std::string c = (sign == 1 ? "-" : "") + (whole.empty() ? "0" : whole) + "." + decimals + "0";
        double expected = 0;
        std::from_chars(c.data(), c.data() + c.size(), expected);
        double read = -12345;
        const bool ok = TryStrToFloat(QString::fromStdString(text), read);
        // Comparing bits demands the exact double and tells -0 from 0, which == would not.
        if ((!ok || std::bit_cast<std::uint64_t>(read) != std::bit_cast<std::uint64_t>(expected)) && shown++ < 10)
            ADD_FAILURE() << text << " read as " << std::hexfloat << read << ", not " << expected;
    }
}

TEST(StrToFloatTest, RoundTripsFormattedNumbers)
{
    // These values need at most fifteen digits, so writing them as text loses nothing.
    for (double v : {0.1, -2.675, 1234.5678, 1e-7, 9.917737485E-37, 1e300})
        EXPECT_DOUBLE_EQ(StrToFloat(FloatToStr(v)), v);
}

struct StrToIntCase
{
    const char16_t* text;
    // Leading blanks are accepted and trailing ones refused, unlike in TryStrToFloat, which
    // accepts both.
    bool ok;
    // Hex after $ or 0x is taken as a 32-bit pattern, so $FFFFFFFF gives -1, while $100000000
    // needs 33 bits and is refused. A sign may come first: -$10 is -16.
    int value;
};

class StrToIntTest : public ::testing::TestWithParam<StrToIntCase>
{
};

TEST_P(StrToIntTest, Parses)
{
    const StrToIntCase& c = GetParam();
    int v = -777;
    EXPECT_EQ(TryStrToInt(c.text, v), c.ok) << QString::fromUtf16(c.text).toStdString();
    EXPECT_EQ(v, c.ok ? c.value : -777) << QString::fromUtf16(c.text).toStdString();
    // The fallback equals the value of the $FFFFFFFF row, so for that row just the TryStrToInt
    // check above tells success from failure.
    EXPECT_EQ(StrToIntDef(c.text, -1), c.ok ? c.value : -1);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, StrToIntTest, ::testing::Values(
    StrToIntCase{u"42",          true,  42},
    StrToIntCase{u"  -42",       true,  -42},
    StrToIntCase{u"+7",          true,  7},
    StrToIntCase{u"2147483647",  true,  2147483647},
    StrToIntCase{u"-2147483648", true,  std::numeric_limits<int>::min()},
    StrToIntCase{u"2147483648",  false, 0},
    StrToIntCase{u"99999999999999999999", false, 0},
    StrToIntCase{u"$FF",         true,  255},
    StrToIntCase{u"$ff",         true,  255},
    StrToIntCase{u"-$10",        true,  -16},
    StrToIntCase{u"0x1A",        true,  26},
    StrToIntCase{u"$FFFFFFFF",   true,  -1},
    StrToIntCase{u"$100000000",  false, 0},
    StrToIntCase{u"$",           false, 0},
    StrToIntCase{u"42 ",         false, 0},
    StrToIntCase{u"4 2",         false, 0},
    StrToIntCase{u"1,5",         false, 0},
    StrToIntCase{u"",            false, 0},
    StrToIntCase{u"-",           false, 0},
    StrToIntCase{u"FF",          false, 0}
));
// clang-format on

TEST(StrToIntTest, RaisesWithTheCzechText)
{
    try {
        // The leading 12 must not be accepted on its own; the whole text has to be a number.
        StrToInt(u"12a");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.message(), u"'12a' není platná celočíselná hodnota"_s);
    }
}

// --- Dates ----------------------------------------------------------------------------------

struct DateCase
{
    // After an hour, m means the minute: h:mm gives 9:05, but dd.mm.yyyy gives month 03. A slash
    // is written as the Czech date separator, a point, and quoted text is copied unchanged.
    const char16_t* pattern;
    QDateTime value;
    QString expected;
};

class FormatDateTimeTest : public ::testing::TestWithParam<DateCase>
{
};

TEST_P(FormatDateTimeTest, Formats)
{
    const DateCase& c = GetParam();
    EXPECT_EQ(FormatDateTime(c.pattern, c.value), c.expected)
        << QString::fromUtf16(c.pattern).toStdString();
}

// One-digit parts and 42 milliseconds show the difference between short and padded forms, such as
// z giving 42 and zzz giving 042.
const QDateTime kMorning(QDate(2024, 3, 5), QTime(9, 5, 7, 42));
// An hour past noon is needed for the twelve-hour forms, where 21 becomes 9 with pm or the Czech
// odp.
const QDateTime kEvening(QDate(2024, 11, 24), QTime(21, 30, 0));
// At exactly midnight the pattern c leaves the time out.
const QDateTime kMidnight(QDate(2024, 3, 5), QTime(0, 0));

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, FormatDateTimeTest, ::testing::Values(
    DateCase{u"c",                  kMorning,  u"5.3.2024 9:05:07"_s},
    DateCase{u"c",                  kMidnight, u"5.3.2024"_s},
    DateCase{u"dd.mm.yyyy hh:nn:ss", kMorning, u"05.03.2024 09:05:07"_s},
    DateCase{u"d.m.yy",             kMorning,  u"5.3.24"_s},
    DateCase{u"h:mm",               kMorning,  u"9:05"_s},          // m after h is the minute
    DateCase{u"ddd dddd",           kMorning,  u"út úterý"_s},
    DateCase{u"mmm mmmm",           kEvening,  u"lis listopad"_s},
    DateCase{u"ddddd",              kEvening,  u"24.11.2024"_s},
    DateCase{u"t|tt",               kEvening,  u"21:30|21:30:00"_s},
    DateCase{u"z zzz",              kMorning,  u"42 042"_s},
    DateCase{u"h am/pm",            kEvening,  u"9 pm"_s},
    DateCase{u"hh a/p",             kMorning,  u"09 a"_s},
    DateCase{u"h ampm",             kEvening,  u"9 odp."_s},
    DateCase{u"yyyy'-den-'d",       kMorning,  u"2024-den-5"_s},
    DateCase{u"d/m/yyyy",           kMorning,  u"5.3.2024"_s},
    DateCase{u"\"c\"",              kMorning,  u"c"_s}
));
// clang-format on

TEST(FormatDateTimeTest, DateTimeToStrIsShortDateAndLongTime)
{
    EXPECT_EQ(DateTimeToStr(kEvening), u"24.11.2024 21:30:00"_s);
    EXPECT_EQ(DateTimeToStr(kMidnight), u"5.3.2024"_s);
    // An invalid date gives an empty text and raises no error.
    EXPECT_EQ(DateTimeToStr(QDateTime()), QString());
}

} // namespace
} // namespace kx
