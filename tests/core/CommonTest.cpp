/*
 * Pins down the shared helpers for rounding, comparing, text handling, data-file lines and version
 * numbers. Where one rule has many inputs, a small struct holds a row, a TEST_P body checks it and
 * the INSTANTIATE list supplies the rows, so a new case is usually just a new row. Sequences and
 * calls that change their arguments are plain tests. The display pattern is state shared by the
 * whole program: Uprav and Porovnej depend on it, and the fixture that changes it puts the default
 * back.
 */
#include "core/Common.h"
#include "core/Functions.h"
#include "core/app/Exceptions.h"
#include "core/text/Cp1250.h"
#include "core/text/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

const double kInf = std::numeric_limits<double>::infinity();

TEST(CommonConstantsTest, SentinelAndTables)
{
    // EXPECT_EQ compares doubles exactly, so the sentinel may not drift even in its last written
    // digit.
    EXPECT_EQ(cNeniHodnota, -9.917737485E-37);
    EXPECT_EQ(cNeniHodnotaStr, u"-"_s);
    // Entry 0 is a filler, which lets the number itself be the index: Rimske[4] is IV.
    EXPECT_EQ(Rimske[0], u"?????"_s);
    EXPECT_EQ(Rimske[4], u"IV"_s);
    EXPECT_EQ(Rimske[10], u"X"_s);
    // Both patterns are expected at their defaults, so a test that changes one has to restore it.
    EXPECT_EQ(FormatUprav(), u"%n"_s);
    EXPECT_EQ(FormatOdstupu(), u"%n"_s);
}

TEST(ResultKeyTest, KeysAreBracketed)
{
    EXPECT_EQ(NameResult(u"OkVypocet"_s), u"<OkVypocet>"_s);
    // The number 3 leaves no trace in the key: the result is the same as for the plain name.
    EXPECT_EQ(NameResultEx(u"Pv"_s, 3), u"<Pv>"_s);
    EXPECT_EQ(NameResult(u"100%"_s), u"<100%>"_s); // the name is an argument, not a pattern
}

// --- Rounding as displayed ------------------------------------------------------------------

struct UpravCase
{
    double value;
    double expected;
};

class UpravTest : public ::testing::TestWithParam<UpravCase>
{
};

// The rounding follows the decimal text. As a binary double 2.675 lies slightly below that value,
// so cutting it arithmetically at two decimals would give 2.67, while the expected result is 2.68.
// The sentinel is so close to zero that it becomes 0. Since -0.0 equals 0.0 in this comparison,
// the sign of a zero result isn't checked.
TEST_P(UpravTest, RoundsAsDisplayed)
{
    EXPECT_EQ(Uprav(GetParam().value), GetParam().expected) << GetParam().value;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, UpravTest, ::testing::Values(
    UpravCase{1234.567,       1234.57},   // shown with a thousands separator
    UpravCase{-1234567.891,   -1234567.89},
    UpravCase{2.675,          2.68},
    UpravCase{0.004,          0.0},
    UpravCase{-0.004,         0.0},
    UpravCase{cNeniHodnota,   0.0},
    UpravCase{1e20,           1e20},
    UpravCase{kInf,           kInf}       // an empty real field stays infinite
));
// clang-format on

class UpravPatternTest : public ::testing::Test
{
protected:
    // Runs after a failed expectation too, so a broken pattern can't leak into the tests that
    // follow.
    void TearDown() override { SetFormatUprav(u"%n"_s); }
};

TEST_F(UpravPatternTest, FollowsTheDisplayPattern)
{
    // No decimals, and the half goes up: 1234.5 gives 1235, where rounding halves to even would
    // give 1234.
    SetFormatUprav(u"%0.0n"_s);
    EXPECT_EQ(Uprav(1234.5), 1235.0);
    SetFormatUprav(u"%.3f"_s);
    EXPECT_EQ(Uprav(1.23456), 1.235);
    SetFormatUprav(u"%4.3n m"_s);
    EXPECT_THROW(Uprav(1.5), EConvertError); // a pattern whose text is not a number
    // Porovnej rounds through the same pattern, so it fails on it in the same way.
    EXPECT_THROW(Porovnej(1.5, 2), EConvertError);
}

struct PorovnejCase
{
    double a, b;
    tPorovnani expected;
};

class PorovnejTest : public ::testing::TestWithParam<PorovnejCase>
{
};

TEST_P(PorovnejTest, ComparesDisplayedValues)
{
    EXPECT_EQ(Porovnej(GetParam().a, GetParam().b), GetParam().expected)
        << GetParam().a << " " << GetParam().b;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, PorovnejTest, ::testing::Values(
    PorovnejCase{0.004,  0.001,  jeRovno},
    PorovnejCase{1.005,  1.01,   jeRovno},
    PorovnejCase{1.006,  1.0,    jeVetsi},
    PorovnejCase{-1.0,   1.0,    jeMensi},
    PorovnejCase{kInf,   1e300,  jeVetsi}
));
// clang-format on

// --- Rounding steps -------------------------------------------------------------------------

TEST(RoundingTest, MyRoundIsTheCeiling)
{
    EXPECT_EQ(MyRound(2.0), 2);
    EXPECT_EQ(MyRound(2.01), 3);
    EXPECT_EQ(MyRound(2.5), 3);
    // A ceiling moves towards plus infinity, so -2.5 becomes -2 and not -3.
    EXPECT_EQ(MyRound(-2.5), -2);
    EXPECT_EQ(MyRound(-0.2), 0);
    // Values beyond the range of int stop at its limits; a bare conversion of such a double would
    // be undefined behaviour in C++.
    EXPECT_EQ(MyRound(1e20), std::numeric_limits<int>::max());
    EXPECT_EQ(MyRound(-1e20), std::numeric_limits<int>::min());
    // NaN fits neither limit and has a result of its own, 0.
    EXPECT_EQ(MyRound(std::nan("")), 0);
}

struct HalfStepCase
{
    double value, up, down;
};

class HalfStepTest : public ::testing::TestWithParam<HalfStepCase>
{
};

// Multiples of 0.5 stay as they are. For positive values the two functions give the neighbouring
// halves, 2.6 becoming 3.0 and 2.5. Below zero both move towards zero: -2.9 gives -2.5 in either
// direction, so UpravaDolu is not a floor.
TEST_P(HalfStepTest, RoundsToHalves)
{
    EXPECT_EQ(UpravaNahoru(GetParam().value), GetParam().up) << GetParam().value;
    EXPECT_EQ(UpravaDolu(GetParam().value), GetParam().down) << GetParam().value;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, HalfStepTest, ::testing::Values(
    HalfStepCase{2.0,   2.0,  2.0},
    HalfStepCase{2.1,   2.5,  2.0},
    HalfStepCase{2.5,   2.5,  2.5},
    HalfStepCase{2.6,   3.0,  2.5},
    HalfStepCase{2.9,   3.0,  2.5},
    HalfStepCase{0.0,   0.0,  0.0},
    HalfStepCase{-2.1, -2.0, -2.0},
    HalfStepCase{-2.9, -2.5, -2.5}
));
// clang-format on

TEST(RoundingTest, ProcentaAndEscapeWidth)
{
    EXPECT_DOUBLE_EQ(Procenta(200, 15), 30);
    // Exactly 1.5 is a special case with 0.8; the factor 0.55 used for the other widths would give
    // 0.825. The neighbours 1.4 and 1.6 show that the exception doesn't spread: 1.4 × 0.55 = 0.77.
    EXPECT_EQ(SirkaUnikoveCesty(1.5), 0.8);
    EXPECT_DOUBLE_EQ(SirkaUnikoveCesty(1), 0.55);
    EXPECT_DOUBLE_EQ(SirkaUnikoveCesty(2), 1.1);
    EXPECT_DOUBLE_EQ(SirkaUnikoveCesty(1.4), 0.77);
    EXPECT_DOUBLE_EQ(SirkaUnikoveCesty(1.6), 0.88);
}

// --- Texts ----------------------------------------------------------------------------------

struct TextCase
{
    // A pointer to the function under test lets one table serve several functions of the same
    // signature. The name goes along because a pointer would say nothing in a failure message.
    QString (*function)(const QString&);
    const char* name;
    QString input;
    QString expected;
};

class TextFunctionTest : public ::testing::TestWithParam<TextCase>
{
};

// Some rows fix limits and odd input. FirstUpCase shortens 1100 letters to 1025, the capital and
// 1024 more. DejRozmer takes the first complete bracket pair and answers [-] when there is none.
// GetNameSect returns the content of the outer parentheses with inner ones kept, the trimmed text
// if there are no parentheses, and nothing if they don't pair up.
TEST_P(TextFunctionTest, Transforms)
{
    const TextCase& c = GetParam();
    EXPECT_EQ(c.function(c.input), c.expected) << c.name << "(" << c.input.toStdString() << ")";
}

// The no-break space is built from its code because in a literal it would look like an ordinary
// space.
const QString nb = QString(QChar(0x00A0));

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, TextFunctionTest, ::testing::Values(
    TextCase{StripA0,      "StripA0",      u"1"_s + nb + u"234"_s + nb, u"1234"_s},
    TextCase{CommaString,  "CommaString",  u""_s,              u""_s},
    TextCase{CommaString,  "CommaString",  u"a b"_s,           u"\"a b\""_s},
    TextCase{CommaString,  "CommaString",  u"\"a b\""_s,       u"\"a b\""_s},
    TextCase{CommaString,  "CommaString",  u"a,b"_s,           u"a,b"_s},
    TextCase{DelLastTab,   "DelLastTab",   u"a\tb\t\t"_s,      u"a\tb"_s},
    TextCase{DelLastTab,   "DelLastTab",   u"\t\t"_s,          u""_s},
    TextCase{FirstUpCase,  "FirstUpCase",  u"čára"_s,          u"Čára"_s},
    TextCase{FirstUpCase,  "FirstUpCase",  u""_s,              u""_s},
    TextCase{FirstUpCase,  "FirstUpCase",  QString(1100, u'a'), u"A"_s + QString(1024, u'a')},
    TextCase{UpravCaption, "UpravCaption", u" &šířka cesty: "_s, u"Šířka cesty"_s},
    TextCase{UpravCaption, "UpravCaption", u"-položka"_s,      u"položka"_s},
    TextCase{UpravCaption, "UpravCaption", u"&:"_s,            u""_s},
    TextCase{UpravHint,    "UpravHint",    u"  počet &osob "_s, u"Počet osob"_s},
    TextCase{DejRozmer,    "DejRozmer",    u"Plocha [m2]:"_s,  u"[m2]"_s},
    TextCase{DejRozmer,    "DejRozmer",    u"a ] b [kg] [x]"_s, u"[kg]"_s},
    TextCase{DejRozmer,    "DejRozmer",    u"Počet:"_s,        u"[-]"_s},
    TextCase{DejRozmer,    "DejRozmer",    u"Počet [ks"_s,     u"[-]"_s},
    TextCase{GetNameSect,  "GetNameSect",  u" Místnost (A 101 (b)) x"_s, u"A 101 (b)"_s},
    TextCase{GetNameSect,  "GetNameSect",  u" Místnost  "_s,   u"Místnost"_s},
    TextCase{GetNameSect,  "GetNameSect",  u"a (b"_s,          u""_s},
    TextCase{GetNameSect,  "GetNameSect",  u"a ) (b"_s,        u""_s},
    TextCase{GetLongName,  "GetLongName",  u"/home/u/DLOUHY~1.KXC"_s, u"/home/u/DLOUHY~1.KXC"_s},
    TextCase{ZalomitHint,  "ZalomitHint",  u"krátký text"_s,   u"krátký text"_s}
));
// clang-format on

TEST(StoredTextTest, ControlCharactersRoundTripThroughOneLine)
{
    QString controls;
    // Codes 1 to 13 are the ones ToFile shifts, so each of them makes the round trip at least
    // once.
    for (char16_t c = 1; c <= 13; ++c)
        controls += QChar(c);
    const QString text = u"Řádek 1\r\n\tŘádek 2"_s + controls;
    const QString stored = ToFile(text);
    for (QChar c : stored)
        EXPECT_GE(c.unicode(), 32) << "control character left in the stored form";
    EXPECT_EQ(stored.left(7), u"Řádek 1"_s);
    // The seven characters of the first line are unchanged, so the shifted codes start at index 7:
    // CR 13 becomes byte 173, LF 10 becomes 170 and tab 9 becomes 169.
    EXPECT_EQ(stored[7], Cp1250Char(13 + 160));
    EXPECT_EQ(stored[8], Cp1250Char(10 + 160));
    EXPECT_EQ(stored[9], Cp1250Char(9 + 160));
    EXPECT_EQ(FromFile(stored), text);
}

TEST(StoredTextTest, Byte174AndOtherTextAreLeftAlone)
{
    // Byte 174 would be code 14 + 160, one past the shifted range, so neither direction may touch
    // it.
    const QString b174 = QString(Cp1250Char(174));
    EXPECT_EQ(ToFile(b174), b174);
    EXPECT_EQ(FromFile(b174), b174);
    EXPECT_EQ(FromFile(QString(Cp1250Char(160))), QString(Cp1250Char(160))); // no code 0
    // Bytes 161..173 read back as control characters: the section sign is byte 167.
    EXPECT_EQ(FromFile(u"§ 5"_s), u"\a 5"_s);
    EXPECT_EQ(ToFile(u"žluťoučký €"_s), u"žluťoučký €"_s);
    EXPECT_EQ(ToFile(QString(QChar(0))), QString(QChar(0)));
    // Control characters above 13 are stored unchanged.
    EXPECT_EQ(ToFile(u"\x0e\x1f"_s), u"\x0e\x1f"_s);
}

struct DejPopisCase
{
    int n;
    QString text;
    QString expected;
};

class DejPopisTest : public ::testing::TestWithParam<DejPopisCase>
{
};

// Field n starts after the character with code n and ends at the next one, n + 1; field 0 starts
// with the text. The end is searched for only behind the start: in a, 2, b, 1, c the separator 2
// comes too early, so field 1 runs to the end and is "c". The limit of 255 applies only when no
// end is found.
TEST_P(DejPopisTest, TakesField)
{
    EXPECT_EQ(DejPopis(GetParam().n, GetParam().text), GetParam().expected)
        << GetParam().n << " " << GetParam().text.toStdString();
}

// The literal is split after each separator because a hex escape takes as many hex digits as
// follow: \x01 joined to "administrativa" would swallow its first letters.
const QString kRow = u"Kanceláře\x01" u"administrativa\x02" u"40\x03" u"1,0"_s;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, DejPopisTest, ::testing::Values(
    DejPopisCase{0, kRow,                      u"Kanceláře"_s},
    DejPopisCase{1, kRow,                      u"administrativa"_s},
    DejPopisCase{2, kRow,                      u"40"_s},
    DejPopisCase{3, kRow,                      u"1,0"_s},           // the last field runs to the end
    DejPopisCase{4, kRow,                      u""_s},              // a field that is not there
    DejPopisCase{0, u"bez oddělovačů"_s,        u"bez oddělovačů"_s},
    DejPopisCase{1, u"bez oddělovačů"_s,        u""_s},
    DejPopisCase{1, u"a\x02" u"b\x01" u"c"_s,  u"c"_s},             // next separator before
    DejPopisCase{0, QString(300, u'x'),        QString(255, u'x')}, // at most 255 without an end
    DejPopisCase{0, QString(300, u'x') + QChar(1), QString(300, u'x')},
    DejPopisCase{-1, kRow,                     u""_s}
));
// clang-format on

TEST(ToLineExTest, JoinsItems)
{
    // Empty items at the end are dropped before joining, so " a " stands before "c", the last item
    // with text.
    EXPECT_EQ(ToLineEx({u"a"_s, u"b"_s, u"c"_s, u""_s, u""_s}, u"\""_s, true),
              u"\"a\", \"b\" a \"c\""_s);
    EXPECT_EQ(ToLineEx({u"a"_s, u"b"_s, u"c"_s}, u"'"_s, false), u"'a', 'b', 'c'"_s);
    EXPECT_EQ(ToLineEx({u"a"_s, u""_s}, u"\""_s, true), u"\"a\""_s);
    // The empty middle item still gets its separator: "a", then ", ", nothing, " a " and "b",
    // which explains the two spaces.
    EXPECT_EQ(ToLineEx({u"a"_s, u""_s, u"b"_s}, u""_s, true), u"a,  a b"_s); // inner empty kept
    EXPECT_EQ(ToLineEx({u""_s}, u"\""_s, true), u""_s);
    EXPECT_EQ(ToLineEx({}, u"\""_s, true), u""_s);
}

struct ZalomitCase
{
    QString text;
    int width;
    QString expected;
};

class ZalomitTest : public ::testing::TestWithParam<ZalomitCase>
{
};

// A break replaces a space by a carriage return and never splits a word. A line followed by a
// break stays shorter than the width, while the last one may fill it: at width 5, "b c" ends
// before d although "b c d" has five characters, yet "d e f" closes the text. Width 0 switches
// wrapping off.
TEST_P(ZalomitTest, Wraps)
{
    EXPECT_EQ(Zalomit(GetParam().text, GetParam().width), GetParam().expected)
        << GetParam().text.toStdString() << " / " << GetParam().width;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, ZalomitTest, ::testing::Values(
    ZalomitCase{u"abc def"_s,                 7,  u"abc def"_s},
    ZalomitCase{u"abcdefghijkl"_s,            5,  u"abcdefghijkl"_s},
    ZalomitCase{u"aaa bbb ccc ddd"_s,         8,  u"aaa bbb\rccc ddd"_s},
    ZalomitCase{u"aaa bbb ccc ddd eee"_s,     4,  u"aaa\rbbb\rccc\rddd\reee"_s},
    ZalomitCase{u"ab cd ef gh"_s,             6,  u"ab cd\ref gh"_s},
    // a word longer than the width does not end the wrapping of the rest
    ZalomitCase{u"a dlouheslovo b c d e f"_s, 5,  u"a\rdlouheslovo\rb c\rd e f"_s},
    ZalomitCase{u"abc def"_s,                 0,  u"abc def"_s}
));
// clang-format on

TEST(ZalomitTest, HintsWrapAtEightyCharacters)
{
    QStringList words;
    // Forty words make 309 characters with their spaces, enough for several lines.
    for (int i = 0; i < 40; ++i)
        words << u"slovo%1"_s.arg(i);
    const QStringList lines = ZalomitHint(words.join(u' ')).split(u'\r');
    // Stops the test here if nothing was wrapped, since the checks below would then prove little.
    ASSERT_GT(lines.size(), 1);
    for (const QString& line : lines)
        EXPECT_LT(line.size(), MaxLenHint);
    // Joining with spaces has to restore the input, so no word was lost, split or moved.
    EXPECT_EQ(lines.join(u' '), words.join(u' '));
}

// --- Data-file lines ------------------------------------------------------------------------

TEST(DataFileLinesTest, JeSekce)
{
    EXPECT_TRUE(JeSekce(u"[\\Objekt\\]"));
    EXPECT_TRUE(JeSekce(u"  [a]  "));
    EXPECT_TRUE(JeSekce(u"[]"));
    EXPECT_FALSE(JeSekce(u"[a]b"));
    // The first closing bracket must also be the last character, apart from outer spaces; an empty
    // name between the brackets is accepted.
    EXPECT_FALSE(JeSekce(u"[a]]"));
    EXPECT_FALSE(JeSekce(u"a=[b]"));
    EXPECT_FALSE(JeSekce(u""));
    EXPECT_FALSE(JeSekce(u"["));
}

TEST(DataFileLinesTest, CutSectionMovesOneSection)
{
    QStringList lines{u"[A]"_s, u"x=1"_s, u"[\\Místnost\\]"_s, u"Name=Sklad"_s, u"y=2"_s,
                      u""_s,    u"[C]"_s, u"z=3"_s};
    // The header is found regardless of letter case, accented letters included. The lines below
    // it, up to the next header, are returned with the blank one; they and the header disappear
    // from the list passed in, which the later steps go on using.
    const QStringList cut = CutSection(u"[\\MÍSTNOST\\]"_s, lines);
    EXPECT_EQ(cut, (QStringList{u"Name=Sklad"_s, u"y=2"_s, u""_s}));
    EXPECT_EQ(lines, (QStringList{u"[A]"_s, u"x=1"_s, u"[C]"_s, u"z=3"_s}));
    EXPECT_EQ(GetNameFromSection(cut), u"Sklad"_s);

    // With no header after it, the section reaches to the end of the list.
    const QStringList last = CutSection(u"[C]"_s, lines);
    EXPECT_EQ(last, QStringList{u"z=3"_s});
    EXPECT_EQ(lines, (QStringList{u"[A]"_s, u"x=1"_s}));

    // An unknown section gives an empty result and leaves the list as it was.
    EXPECT_TRUE(CutSection(u"[X]"_s, lines).isEmpty());
    EXPECT_EQ(lines.size(), 2);
}

TEST(DataFileLinesTest, GetNameFromSection)
{
    // The whole key has to match, so "Names" is passed over; case doesn't matter and the first hit
    // wins. The value starts after the first equals sign and may contain others.
    EXPECT_EQ(GetNameFromSection({u"Names=x"_s, u"name=A=B"_s, u"Name=C"_s}), u"A=B"_s);
    EXPECT_EQ(GetNameFromSection({u"Name"_s, u"a=b"_s}), u""_s);
    EXPECT_EQ(GetNameFromSection({}), u""_s);
}

TEST(ClipIDTest, EightHexDigits)
{
    EXPECT_EQ(ClipID(255), u"Kalorix: SeznamID=000000FF"_s);
    EXPECT_EQ(ClipID(0x7FFFFFFF), u"Kalorix: SeznamID=7FFFFFFF"_s);
    // A negative number is written as its unsigned 32-bit pattern, which keeps the width at eight
    // digits.
    EXPECT_EQ(ClipID(-1), u"Kalorix: SeznamID=FFFFFFFF"_s);
}

// --- Version --------------------------------------------------------------------------------

struct VersionCase
{
    QString version;
    int which;
    int expected;
};

class VersionPartTest : public ::testing::TestWithParam<VersionCase>
{
};

// Parts are counted from 1. A part that is absent, empty, signed, not decimal or too big for an
// int, such as 99999999999, gives 0, so a caller can't tell these from a real zero.
TEST_P(VersionPartTest, TakesNumber)
{
    EXPECT_EQ(VersionPart(GetParam().version, GetParam().which), GetParam().expected)
        << GetParam().version.toStdString() << " #" << GetParam().which;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, VersionPartTest, ::testing::Values(
    VersionCase{u"25.1.3.120"_s,  1, 25},
    VersionCase{u"25.1.3.120"_s,  3, 3},
    VersionCase{u"25.1.3.120"_s,  4, 120},
    VersionCase{u"25.1.3.120"_s,  5, 0},
    VersionCase{u"25.1.3.120"_s,  0, 0},
    VersionCase{u"25.1"_s,        3, 0},
    VersionCase{u"?"_s,           1, 0},
    VersionCase{u""_s,            1, 0},
    VersionCase{u"25.x.3"_s,      2, 0},
    VersionCase{u"25..3"_s,       2, 0},
    VersionCase{u"25.-1.3"_s,     2, 0},
    VersionCase{u"25.$A.3"_s,     2, 0},
    VersionCase{u"1.99999999999"_s, 2, 0}
));
// clang-format on

TEST(VersionTest, CtiVerziReadsTheProgramVersion)
{
    // Whatever the version resource says, the numbers are those of its text.
    EXPECT_GT(CtiVerzi(1), 0);
    EXPECT_EQ(CtiVerzi(2), VersionPart(AppVersion(u"FileVersion"_s), 2));
    // A part number far beyond the text gives 0 here as well, not an error.
    EXPECT_EQ(CtiVerzi(99), 0);
}

} // namespace
} // namespace kx
