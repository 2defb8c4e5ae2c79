/*
 * Checks the helpers that tidy captions and hints, store text on one line, pick fields out of a
 * record, join items into a phrase and wrap long text. Functions that map one string to another
 * share a table through a function pointer, while those with more parameters have tables or tests
 * of their own. The storage tests use the Windows-1250 table to name the characters that stand for
 * control codes in the stored form.
 */
#include "core/text/TextFunctions.h"

#include "core/text/Cp1250.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

// --- Texts ----------------------------------------------------------------------------------

struct TextCase
{
    // Any function with this signature can join the table.
    QString (*function)(const QString&);
    // Printed on failure, since a function pointer cannot show which function it is. Names repeat
    // between rows, so the tests themselves are numbered.
    const char* name;
    QString input;
    QString expected;
};

class TextFunctionTest : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(TextFunctionTest, Transforms)
{
    const TextCase& c = GetParam();
    // Some results depend on finding a complete pair of brackets. DejRozmer passes over a "]" that
    // comes before any "[", takes the first full pair, and falls back to "[-]" without one.
    // GetNameSect keeps inner brackets, so "(A 101 (b))" gives "A 101 (b)", but it gives empty
    // text when "(" is never closed. FirstUpCase also limits length: 1100 letters come back as
    // 1025.
    EXPECT_EQ(c.function(c.input), c.expected) << c.name << "(" << c.input.toStdString() << ")";
}

// The no-break space. StripA0 has to remove it inside a number as well as at its end.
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
    // Holds each code that has a stored form, 1 to 13. Code 0 is left out because it is not
    // converted.
    QString controls;
    for (char16_t c = 1; c <= 13; ++c)
        controls += QChar(c);
    const QString text = u"Řádek 1\r\n\tŘádek 2"_s + controls;
    const QString stored = ToFile(text);
    for (QChar c : stored)
        EXPECT_GE(c.unicode(), 32) << "control character left in the stored form";
    EXPECT_EQ(stored.left(7), u"Řádek 1"_s);
    // A control code c is stored as the character of byte c + 160. The first seven characters are
    // plain text, then carriage return 13 becomes byte 173, line feed 10 becomes 170 and tab 9
    // becomes 169.
    EXPECT_EQ(stored[7], Cp1250Char(13 + 160));
    EXPECT_EQ(stored[8], Cp1250Char(10 + 160));
    EXPECT_EQ(stored[9], Cp1250Char(9 + 160));
    EXPECT_EQ(FromFile(stored), text);
}

TEST(StoredTextTest, Byte174AndOtherTextAreLeftAlone)
{
    // Byte 174 would stand for code 14, one past the end of the converted range, so neither
    // direction may touch it.
    const QString b174 = QString(Cp1250Char(174));
    EXPECT_EQ(ToFile(b174), b174);
    EXPECT_EQ(FromFile(b174), b174);
    EXPECT_EQ(FromFile(QString(Cp1250Char(160))), QString(Cp1250Char(160))); // no code 0
    // Bytes 161..173 read back as control characters: the section sign is byte 167.
    EXPECT_EQ(FromFile(u"§ 5"_s), u"\a 5"_s);
    EXPECT_EQ(ToFile(u"žluťoučký €"_s), u"žluťoučký €"_s);
    // Codes 0, 14 and 31 lie outside 1 to 13 and stay in the text as they are, so stored text can
    // still hold control characters if the input had these.
    EXPECT_EQ(ToFile(QString(QChar(0))), QString(QChar(0)));
    EXPECT_EQ(ToFile(u"\x0e\x1f"_s), u"\x0e\x1f"_s);
}

struct DejPopisCase
{
    // Counts from zero. Field n starts after the character with code n and ends before the one
    // with code n + 1, so field 2 of kRow lies between codes 2 and 3. Field 0 starts at the
    // beginning.
    int n;
    QString text;
    QString expected;
};

class DejPopisTest : public ::testing::TestWithParam<DejPopisCase>
{
};

TEST_P(DejPopisTest, TakesField)
{
    // The 255 limit applies only when the closing separator is not found; a field that has one
    // comes back whole, even at 300 characters. A separator that stands before the start of the
    // field does not close it.
    EXPECT_EQ(DejPopis(GetParam().n, GetParam().text), GetParam().expected)
        << GetParam().n << " " << GetParam().text.toStdString();
}

// The literal is split after each separator because a hex escape takes in all hex digits that
// follow: "\x01" directly before "administrativa" would swallow the "ad".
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
    // Empty items at the end are dropped before joining, so "c" counts as the last item and gets
    // the word "a" in front of it instead of a comma. The second argument is put on both sides of
    // each item.
    EXPECT_EQ(ToLineEx({u"a"_s, u"b"_s, u"c"_s, u""_s, u""_s}, u"\""_s, true),
              u"\"a\", \"b\" a \"c\""_s);
    EXPECT_EQ(ToLineEx({u"a"_s, u"b"_s, u"c"_s}, u"'"_s, false), u"'a', 'b', 'c'"_s);
    EXPECT_EQ(ToLineEx({u"a"_s, u""_s}, u"\""_s, true), u"\"a\""_s);
    EXPECT_EQ(ToLineEx({u"a"_s, u""_s, u"b"_s}, u""_s, true), u"a,  a b"_s); // inner empty kept
    // When nothing is left after the empty items are dropped, no quotes are written either.
    EXPECT_EQ(ToLineEx({u""_s}, u"\""_s, true), u""_s);
    EXPECT_EQ(ToLineEx({}, u"\""_s, true), u""_s);
}

struct ZalomitCase
{
    QString text;
    // A width of 0 turns wrapping off.
    int width;
    QString expected;
};

class ZalomitTest : public ::testing::TestWithParam<ZalomitCase>
{
};

TEST_P(ZalomitTest, Wraps)
{
    // Each break replaces a blank, so the length of the text does not change. A line that ends in
    // a break stays shorter than the width, while the remainder may fill it exactly: at width 5,
    // "b c d e f" becomes "b c" and "d e f", although "b c d" also has five characters. A word
    // that is too long gets a line to itself.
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
    // Forty words joined by blanks make 309 characters, enough for several lines.
    QStringList words;
    for (int i = 0; i < 40; ++i)
        words << u"slovo%1"_s.arg(i);
    const QStringList lines = ZalomitHint(words.join(u' ')).split(u'\r');
    ASSERT_GT(lines.size(), 1);
    for (const QString& line : lines)
        EXPECT_LT(line.size(), MaxLenHint);
    // Joining the lines with blanks must give the input back, which shows that no word was lost,
    // split or moved.
    EXPECT_EQ(lines.join(u' '), words.join(u' '));
}

} // namespace
} // namespace kx
