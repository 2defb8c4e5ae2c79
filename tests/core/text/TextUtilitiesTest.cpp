/*
 * Checks the helpers that take strings apart, compare version numbers, recognise numbers, complete
 * paths, reduce text to ASCII, pack a date and time into one integer and shorten text to a pixel
 * width. Expected values are fixed, except in the shortening test, which measures its text with
 * the same font it passes in. That test needs a running QGuiApplication, as QFont does.
 */
#include "core/app/AppIdentity.h"
#include "core/text/TextFunctions.h"

#include <QDateTime>
#include <QFont>
#include <QFontMetrics>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// ---------------------------------------------------------------------------------------------
// Get

struct GetCase
{
    const char* name;
    QString text;
    QString separator;
    // When true, separators inside round brackets are skipped at any depth, so "a(b,c),d" splits
    // before d. Only the first character of the separator counts then: ";x" splits "a;b" at the
    // semicolon. If a bracket is never closed, the whole text is the part.
    bool smart;
    QString part;
    // Also empty when no separator was found, so an empty rest does not tell whether the text
    // contained one.
    QString rest;
};

class GetPart : public ::testing::TestWithParam<GetCase>
{
};

TEST_P(GetPart, SplitsOffFront)
{
    // Get returns the front part and leaves the rest in its argument, so it needs a copy that it
    // can change.
    QString text = GetParam().text;
    EXPECT_EQ(kx::Get(text, GetParam().separator, GetParam().smart), GetParam().part);
    EXPECT_EQ(text, GetParam().rest);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Functions, GetPart, ::testing::Values(
    GetCase{"Plain",          u"a,b,c"_s,     u","_s,  false, u"a"_s,      u"b,c"_s},
    GetCase{"NoSeparator",    u"abc"_s,       u","_s,  false, u"abc"_s,    u""_s},
    GetCase{"Empty",          u""_s,          u","_s,  false, u""_s,       u""_s},
    GetCase{"LongSeparator",  u"a\\\\b"_s,    u"\\\\"_s, false, u"a"_s,    u"b"_s},
    GetCase{"LeadingSep",     u",b"_s,        u","_s,  false, u""_s,       u"b"_s},
    GetCase{"NotSmart",       u"a(b,c),d"_s,  u","_s,  false, u"a(b"_s,    u"c),d"_s},
    GetCase{"Smart",          u"a(b,c),d"_s,  u","_s,  true,  u"a(b,c)"_s, u"d"_s},
    GetCase{"SmartNested",    u"f(g(1,2),3);x"_s, u";"_s, true, u"f(g(1,2),3)"_s, u"x"_s},
    GetCase{"SmartUnclosed",  u"a(b,c"_s,     u","_s,  true,  u"a(b,c"_s,  u""_s},
    GetCase{"SmartFirstChar", u"a;b"_s,       u";x"_s, true,  u"a"_s,      u"b"_s},
    GetCase{"EmptySeparator", u"ab"_s,        u""_s,   true,  u"ab"_s,     u""_s}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// ---------------------------------------------------------------------------------------------
// StrBetweenEx, CompareVerzeExe, StrIsNumber, AddBackslash

TEST(Functions, StrBetweenEx)
{
    const QString text = u"Výpočet (první část) a (druhá část) konec"_s;
    EXPECT_EQ(kx::StrBetweenEx(text, u"("_s, u")"_s), u"první část"_s);
    // With true, the result runs to the last occurrence of the right mark instead of the first one
    // after the left mark.
    EXPECT_EQ(kx::StrBetweenEx(text, u"("_s, u")"_s, true), u"první část) a (druhá část"_s);
    EXPECT_EQ(kx::StrBetweenEx(text, u"VÝPOČET"_s, u"("_s), u" "_s);  // left without regard to case
    // An empty right mark means up to the end of the text. Nothing follows "konec", so the result
    // is empty; the next check shows the same rule with text left over.
    EXPECT_EQ(kx::StrBetweenEx(text, u"konec"_s, QString()), QString());
    EXPECT_EQ(kx::StrBetweenEx(text, u"a ("_s, QString()), u"druhá část) konec"_s);
    EXPECT_EQ(kx::StrBetweenEx(text, u"["_s, u")"_s), QString());
    EXPECT_EQ(kx::StrBetweenEx(text, u"konec"_s, u")"_s), QString());       // no right after left
    EXPECT_EQ(kx::StrBetweenEx(text, u"konec"_s, u")"_s, true), QString());
    EXPECT_EQ(kx::StrBetweenEx(u"<a>"_s, u"<a"_s, u"X"_s), QString());     // right is compared with case
    // The result is capped at 65535 characters. After the first x there are 69999 more and the
    // "<", 70000 in all.
    EXPECT_EQ(kx::StrBetweenEx(QString(70000, u'x') + u"<"_s, u"x"_s, QString()).size(), 65535);
}

// Parts are compared as numbers, so 1.10 is above 1.9. Only parts present in both versions count,
// which makes 1.2 equal to 1.2.1; a result of 0 therefore does not mean that the texts are the
// same. A part that is not a number ranks below one that is, and an empty version ranks below a
// filled one.
TEST(Functions, CompareVerzeExe)
{
    // clang-format off
    const struct { const char16_t* a; const char16_t* b; int result; } cases[] = {
        {u"1.10.0",  u"1.9.5",   1},
        {u"1.9.5",   u"1.10.0", -1},
        {u"1.2",     u"1.2.1",   0},
        {u"1.2.1",   u"1.2",     0},
        {u"",        u"1.0",    -1},
        {u"1.0",     u"",        1},
        {u"",        u"",        0},
        {u"25.1.0.0", u"25.1.0.0", 0},
        {u" 2 . 3",  u"2.3",     0},
        {u"1.x",     u"1.0",    -1},
        {u"1.0",     u"1.x",     1},
        {u"2",       u"10",     -1},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(kx::CompareVerzeExe(QString::fromUtf16(c.a), QString::fromUtf16(c.b)), c.result)
            << QString::fromUtf16(c.a).toStdString() << " vs " << QString::fromUtf16(c.b).toStdString();
}

TEST(Functions, StrIsNumber)
{
    // Looks at the characters, not at the form of the number: digits, signs and the decimal
    // separator pass in any order, so "1,2,3" and "--" are accepted. A caller cannot take true as
    // a promise that conversion will work.
    for (const QString& s : {u"0"_s, u"123"_s, u"-1,5"_s, u"+3"_s, u"1,2,3"_s, u"--"_s})
        EXPECT_TRUE(kx::StrIsNumber(s)) << s.toStdString();
    // The separator is a comma unless another is given, so "1.5" fails here and passes below with
    // a dot. Digits of other scripts are refused.
    for (const QString& s : {u""_s, u"1.5"_s, u"1 5"_s, u"1e3"_s, u"x"_s, u"١٢"_s})
        EXPECT_FALSE(kx::StrIsNumber(s)) << s.toStdString();
    EXPECT_TRUE(kx::StrIsNumber(u"1.5"_s, u'.'));
}

TEST(Functions, AddBackslash)
{
    // Empty input stays empty; a slash added to it would turn a missing path into the root
    // directory.
    EXPECT_EQ(kx::AddBackslash(QString()), QString());
    EXPECT_EQ(kx::AddBackslash(u"/home/a"_s), u"/home/a/"_s);
    EXPECT_EQ(kx::AddBackslash(u"/home/a/"_s), u"/home/a/"_s);
}

// ---------------------------------------------------------------------------------------------
// AsciiString

TEST(Functions, AsciiString)
{
    // clang-format off
    const std::pair<QString, QString> cases[] = {
        {u"Příliš žluťoučký kůň úpěl ďábelské ódy"_s, u"Prilis zlutoucky kun upel dabelske ody"_s},
        {u"ĚŠČŘŽÝÁÍÉÚŮŇŤĎ"_s,                          u"ESCRZYAIEUUNTD"_s},
        {u"Łódź, Đakovo, Straße"_s,                    u"Lodz, Dakovo, Strasse"_s},
        {u"Ölçü ñ Å"_s,                                u"Olcu n A"_s},
        {u"a\u00A0b – „c“ m²"_s,                       u"a b - \"c\" m2"_s},
        {u"中\U0001F600x"_s,                           u"??x"_s},
        {u""_s,                                        u""_s},
    };
    // clang-format on
    for (const auto& [in, out] : cases)
        EXPECT_EQ(kx::AsciiString(in), out) << in.toStdString();
}

// ---------------------------------------------------------------------------------------------
// DateTimeToInt64

TEST(Functions, DateTimeToInt64)
{
    // Day numbers as the run-time library counts them: 1 January 2000 is day 730120.
    const QDateTime dt(QDate(2000, 1, 1), QTime(0, 0, 1, 5));
    // The day number fills the upper 32 bits and the milliseconds since midnight the lower 32. One
    // second and five milliseconds give 1005.
    EXPECT_EQ(kx::DateTimeToInt64(dt), (std::int64_t(730120) << 32) + 1005);
    EXPECT_EQ(kx::DateTimeToInt64(QDateTime(QDate(1, 1, 1), QTime(0, 0))), std::int64_t(1) << 32);
    const QDateTime late(QDate(2026, 12, 15), QTime(23, 59, 59, 999));
    // The last millisecond of a day is 24 * 3600 * 1000 - 1 = 86399999. It fits into 32 bits, so
    // the time never spills into the day number.
    EXPECT_EQ(kx::DateTimeToInt64(late) & 0xFFFFFFFF, 86399999);
    EXPECT_EQ(kx::DateTimeToInt64(late) >> 32, 730120 + QDate(2000, 1, 1).daysTo(QDate(2026, 12, 15)));
    // The packed values must sort in time order. At midnight the lower half falls back to 0, but
    // the day number grows by one and outweighs it.
    EXPECT_LT(kx::DateTimeToInt64(dt), kx::DateTimeToInt64(dt.addMSecs(1)));
    EXPECT_LT(kx::DateTimeToInt64(late), kx::DateTimeToInt64(late.addMSecs(1)));  // over midnight
}

// ---------------------------------------------------------------------------------------------
// TextOutput

TEST(Functions, TextOutput)
{
    QFont font(u"DejaVu Sans"_s, 10);
    const QFontMetrics fm(font);
    const QString text = u"Místnost č. 12, sklad hořlavin"_s;
    // Measured at run time, so the test does not depend on fixed pixel widths, even where another
    // font replaces the requested one.
    const int full = fm.horizontalAdvance(text);
    // Text that fills the width exactly still fits and gets no ellipsis.
    EXPECT_EQ(kx::TextOutput(text, full, font), text);
    EXPECT_EQ(kx::TextOutput(text, full + 100, font), text);
    // A negative width has no room for any character, so only the ellipsis remains. Empty text has
    // nothing to shorten and stays empty.
    EXPECT_EQ(kx::TextOutput(text, -1, font), u"\u2026"_s);
    EXPECT_EQ(kx::TextOutput(QString(), -1, font), QString());

    const QString shortened = kx::TextOutput(text, full / 2, font);
    ASSERT_TRUE(shortened.endsWith(u'\u2026'));
    // The ellipsis is a single character, so dropping one leaves the part kept from the original
    // text.
    const QString kept = shortened.chopped(1);
    EXPECT_TRUE(text.startsWith(kept));
    EXPECT_LE(fm.horizontalAdvance(kept), full / 2);  // the ellipsis is not counted

    // Trailing delimiters go with each cut: "abc, " is cut to "ab", never left as "abc,".
    const QString delimited = u"abc, defghij"_s;
    // Just wide enough for "abc,", so a cut made by width alone could stop after the comma and
    // fail the checks below.
    const int width = fm.horizontalAdvance(u"abc,"_s);
    const QString r = kx::TextOutput(delimited, width, font);
    EXPECT_FALSE(r.chopped(1).endsWith(u','));
    EXPECT_FALSE(r.chopped(1).endsWith(u' '));
}
