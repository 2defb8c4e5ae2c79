/*
 * Checks the table readers and their look-ups against small texts built in memory, with one file
 * on disk. The early cases cover the numeric helpers, interpolation and the search for bracketing
 * positions. The later ones cover the line reader and the two-dimensional table, whose results
 * show the same edge and missing-value rules. The last group feeds a sectioned picker definition
 * to its parser and checks rows, notes and column layout. Tests that store or depend on layout
 * settings run on the settings fixture.
 */
#include "core/SettingsFixture.h"
#include "core/app/Exceptions.h"
#include "core/settings/IniMain.h"
#include "standards/TabFile.h"
#include "standards/Tabulka.h"
#include "standards/Values.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

// An ordinary double that equals itself, not a NaN, so the tests can compare results with it
// directly.
const double None = cNeniHodnota;

// Builds the source text one line per item. Each item must end in a null character, because
// fromUtf16 without a length reads up to it. Tabs inside an item stay as cell separators.
QStringList lines(std::initializer_list<const char16_t*> items)
{
    QStringList out;
    for (const char16_t* s : items)
        out.append(QString::fromUtf16(s));
    return out;
}

// --- Interpoluj ---

struct InterpolujCase
{
    // X is interpolated at Yn between the keys Y1 and Y2: for 10, 20, 1, 2 and Yn 1.5 this gives
    // 10 + 10 * 0.5 = 15. With Yn 3 the factor is 2 and the result runs on to 30.
    double X1, X2, Y1, Y2, Yn, expected;
};

class InterpolujTest : public ::testing::TestWithParam<InterpolujCase>
{
};

TEST_P(InterpolujTest, Value)
{
    const InterpolujCase& c = GetParam();
    const double v = Interpoluj(c.X1, c.X2, c.Y1, c.Y2, c.Yn);
    // The missing mark has to come back exactly, while computed values are allowed a few units of
    // rounding.
    if (c.expected == None)
        EXPECT_EQ(v, None);
    else
        EXPECT_DOUBLE_EQ(v, c.expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, InterpolujTest, ::testing::Values(
    InterpolujCase{10,   20,   1,    2,    1.5,  15},    // inside
    InterpolujCase{10,   20,   1,    2,    3,    30},    // no clamping of its own
    InterpolujCase{10,   20,   2,    2,    7,    10},    // equal keys give X1
    InterpolujCase{None, 20,   1,    2,    1.5,  None},  // a missing value in any of the four
    InterpolujCase{10,   None, 1,    2,    1.5,  None},
    InterpolujCase{10,   20,   None, 2,    1.5,  None},
    InterpolujCase{10,   20,   1,    None, 1.5,  None},
    InterpolujCase{10,   20,   1,    2,    None, 10 + 10 * (None - 1)}  // Yn is not tested
));
// clang-format on

// --- Val2idx ---

struct Val2idxCase
{
    // lo and hi are the zero-based positions of the keys around val. They are equal when val lies
    // at or beyond an end.
    double val;
    int lo, hi;
};

class Val2idxTest : public ::testing::TestWithParam<Val2idxCase>
{
};

// A value that hits an inner key is the upper end of its pair: 2 gives {0, 1}, not {1, 1} or {1,
// 2}. Only the first key and values outside the range give a pair of equal positions.
TEST_P(Val2idxTest, Ascending)
{
    const std::vector<double> keys{1, 2, 3};
    const Val2idxCase& c = GetParam();
    EXPECT_EQ(Val2idx(c.val, keys), (IndexPair{c.lo, c.hi})) << c.val;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, Val2idxTest, ::testing::Values(
    Val2idxCase{0.5, 0, 0},
    Val2idxCase{1,   0, 0},
    Val2idxCase{1.5, 0, 1},
    Val2idxCase{2,   0, 1},
    Val2idxCase{2.5, 1, 2},
    Val2idxCase{3,   1, 2},
    Val2idxCase{4,   2, 2}
));
// clang-format on

TEST(Val2idx, OneEntryAndEmpty)
{
    const std::vector<double> one{5};
    EXPECT_EQ(Val2idx(1, one), (IndexPair{0, 0}));
    EXPECT_EQ(Val2idx(9, one), (IndexPair{0, 0}));
    // An empty key list gives -1 for both positions, so a caller must test for it before indexing.
    EXPECT_EQ(Val2idx(1, std::span<const double>()), (IndexPair{-1, -1}));
}

// The same rule mirrored for falling keys: 80 is the second key and closes the pair {0, 1}, and 10
// lies past the last key and gives {4, 4}.
TEST(Val2idx, DescendingKeys)
{
    const std::vector<double> po{100, 80, 60, 40, 20};
    EXPECT_EQ(Val2idxDescending(120, po), (IndexPair{0, 0}));
    EXPECT_EQ(Val2idxDescending(100, po), (IndexPair{0, 0}));
    EXPECT_EQ(Val2idxDescending(90, po), (IndexPair{0, 1}));
    EXPECT_EQ(Val2idxDescending(80, po), (IndexPair{0, 1}));
    EXPECT_EQ(Val2idxDescending(30, po), (IndexPair{3, 4}));
    EXPECT_EQ(Val2idxDescending(20, po), (IndexPair{3, 4}));
    EXPECT_EQ(Val2idxDescending(10, po), (IndexPair{4, 4}));
}

// --- line reader ---

TEST(tTabulka, HeaderValues)
{
    const QStringList src = lines({u"rozsah=3,0\t", u"nic=abc", u"bez rovnítka", u"a=b=c", u"prázdné="});
    // Each Add call takes the next line, so the calls below must follow the order of the source.
    tTabulka t(src);
    EXPECT_DOUBLE_EQ(t.AddFloat(), 3.0);
    // Text that is no number gives -1 here and does not throw.
    EXPECT_DOUBLE_EQ(t.AddFloat(), -1.0);
    EXPECT_EQ(t.AddValue(), u"bez rovnítka"_s);
    // Only the first equals sign separates name and value. A line without one is returned whole,
    // as the call before shows.
    EXPECT_EQ(t.AddValue(), u"b=c"_s);
    EXPECT_EQ(t.AddInteger(), 0); // empty text trims to "0"
    EXPECT_THROW(t.AddLine(), Exception);
}

// Blanks and tabs go from the middle too, which joins "1" and "2" into "12". Text with nothing
// left becomes "0", so a later conversion to a number still succeeds.
TEST(tTabulka, MyTrimDropsTabsAndBlanks)
{
    EXPECT_EQ(tTabulka::MyTrim(u" 1\t2 "), u"12"_s);
    EXPECT_EQ(tTabulka::MyTrim(u"\t "), u"0"_s);
}

// Each call cuts the first cell and its tab off Radek. The last cell has no tab after it and
// stays, so further calls return it again; a short line is thus filled with its last value.
TEST(tTabulka, GetStringRepeatsTheLastCell)
{
    const QStringList none;
    tTabulka t(none);
    t.Radek = u"a\tb"_s;
    EXPECT_EQ(t.GetString(), u"a"_s);
    EXPECT_EQ(t.GetString(), u"b"_s);
    EXPECT_EQ(t.GetString(), u"b"_s);
    EXPECT_EQ(t.Radek, u"b"_s);
}

// An empty cell is a missing value, a decimal comma is accepted, and other text raises the
// conversion error.
TEST(tTabulka, GetReadsEmptyAsNoValueAndRefusesText)
{
    const QStringList none;
    tTabulka t(none);
    t.Radek = u"\t2,5\tx"_s;
    EXPECT_EQ(t.Get(), None);
    EXPECT_DOUBLE_EQ(t.Get(), 2.5);
    EXPECT_THROW(t.Get(), EConvertError);
}

// --- two-dimensional table ---

QStringList table3()
{
    // a header of eight columns over seven keys: the seventh key and value are read twice
    return lines({u"rozsah r=3", u"rozsah a=8", u"a=1\t2\t3\t4\t5\t6\t7",
                  u"10\t1\t2\t3\t4\t5\t6\t7",
                  u"20\t11\t\t13\t14\t15\t16\t17",
                  u"30\t21\t22\t23\t24\t25\t26\t27\t27\t99"});
}

// fHodnota is indexed by header key first and by line second. The eighth key repeats the 7, and
// [1][1] is the empty cell in the line of 20. Only that cell counts as missing, because the
// repeated ones hold a value.
TEST(tTabulka3, ReadsTheLayoutWithItsQuirks)
{
    const tTabulka3 t(table3());
    ASSERT_EQ(t.fRadek.size(), 8u);
    EXPECT_DOUBLE_EQ(t.fRadek[7], 7);
    EXPECT_DOUBLE_EQ(t.fHodnota[7][0], 7);
    EXPECT_EQ(t.fHodnota[1][1], None);
    EXPECT_DOUBLE_EQ(t.fHodnota[7][2], 27); // surplus cells ignored
    EXPECT_EQ(t.MissingCells(), 1);
    // the strict check sees the repeated cells and the surplus ones
    EXPECT_FALSE(t.Irregularities().isEmpty());
}

struct HodnotaCase
{
    // sloupec is looked up among the first cells of the lines (10, 20, 30) and radek among the
    // keys of the header line. For 25 and 3.5 the two lines give 13.5 and 23.5, and halfway
    // between them is 18.5.
    double sloupec, radek, expected;
};

class HodnotaTest : public ::testing::TestWithParam<HodnotaCase>
{
};

TEST_P(HodnotaTest, Bilinear)
{
    const tTabulka3 t(table3());
    const HodnotaCase& c = GetParam();
    const double v = t.Hodnota(c.sloupec, c.radek);
    if (c.expected == None)
        EXPECT_EQ(v, None);
    else
        EXPECT_NEAR(v, c.expected, 1e-9) << c.sloupec << " " << c.radek;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, HodnotaTest, ::testing::Values(
    HodnotaCase{10,  1,   1},     // corner
    HodnotaCase{5,   0,   1},     // below both ends: the edge entry
    HodnotaCase{40,  9,   27},    // above both ends
    HodnotaCase{25,  3.5, 18.5},  // inside both
    HodnotaCase{15,  1,   6},     // between rows
    HodnotaCase{15,  2,   None},  // a missing cell spreads
    HodnotaCase{20,  1.5, None}
));
// clang-format on

TEST(tTabulka3, PlatiIncludesBothEndsAfterDisplayRounding)
{
    const tTabulka3 t(table3());
    EXPECT_TRUE(t.PlatiSloupec(10));
    // 30.004 still counts as the end key 30, while 30.01 is already outside. Hodnota answers
    // beyond the ends as well, so the range has to be asked for separately.
    EXPECT_TRUE(t.PlatiSloupec(30.004));
    EXPECT_FALSE(t.PlatiSloupec(30.01));
    EXPECT_FALSE(t.PlatiRadek(0.99));
    EXPECT_TRUE(t.Plati(20, 7));
    EXPECT_FALSE(t.Plati(20, 8));
}

// Bad counts and missing lines raise Exception; text in a value cell raises EConvertError from the
// cell reader.
TEST(tTabulka3, RefusesBrokenHeaders)
{
    EXPECT_THROW(tTabulka3(lines({u"rozsah=x", u"rozsah=1", u"k=1", u"1\t1"})), Exception);
    EXPECT_THROW(tTabulka3(lines({u"rozsah=0", u"rozsah=1", u"k=1"})), Exception);
    EXPECT_THROW(tTabulka3(lines({u"rozsah=99999", u"rozsah=1", u"k=1"})), Exception);
    EXPECT_THROW(tTabulka3(lines({u"rozsah=2", u"rozsah=1", u"k=1", u"1\t1"})), Exception); // a line missing
    EXPECT_THROW(tTabulka3(lines({u"rozsah=1", u"rozsah=1", u"k=1", u"1\tx"})), EConvertError);
}

TEST(tTabulka3, CreateFromFileReadsAnsiText)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile f(dir.filePath(u"t.txt"_s));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The three escaped bytes are accented letters in Windows-1250 and are not valid UTF-8, so the
    // file can only be read as ANSI text. Closing it next flushes the bytes before the reader
    // opens it.
    f.write("rozsah \x9a\xed\xf8ka=1\r\nrozsah=2\r\nk=1\t2\r\n5\t1,5\t2,5\r\n");
    f.close();
    const auto t = tTabulka::CreateFromFile<tTabulka3>(f.fileName());
    EXPECT_DOUBLE_EQ(t->Hodnota(5, 1.5), 2.0);
}

// --- picker table ---

using TTabFileSettings = kx::test::SettingsFixture;

// Holds headings with and without a number, a "<" line and a blank line that add no row, and notes
// with and without a number mark.
QStringList pickerSource()
{
    return lines({u"[Definice]", u"Name=Tabulka Test", u"typ TABULKY=1", u"Počet sloupců=4",
                  u"Hodnoty=3,4", u"1=Pol.", u"2=Popis", u"W1=40", u"W2=-210", u"Multiselect=1",
                  u"[Tabulka]", u"\\1\tADMINISTRATIVA", u"1.1\tKanceláře\t5\t1,2",
                  u"\\KAPALINY", u"<výsledek=1", u"", u"2.1\tBenzín (1)\t-\t",
                  u"[Poznámky]", u"1)\tPrvní poznámka", u"14)\tČtrnáctá", u"bez značky"});
}

// Column arguments are zero-based while the keys in the text start at 1, so Hodnoty=3,4 marks
// columns 2 and 3. Absent entries fall back to "...", "?", width 10 or false.
TEST_F(TTabFileSettings, Definition)
{
    const TTabFile t(pickerSource());
    EXPECT_EQ(t.Name(), u"Tabulka Test"_s);
    EXPECT_EQ(t.TypTab(), 1);
    EXPECT_EQ(t.PocSloup(), 4);
    EXPECT_EQ(t.Nadpis(), u"..."_s);
    EXPECT_TRUE(t.Multiselect());
    EXPECT_FALSE(t.PovinneZadani());
    EXPECT_EQ(t.PopisSloupce(1), u"Popis"_s);
    EXPECT_EQ(t.PopisSloupce(2), u"?"_s);
    EXPECT_EQ(t.SirkaSloupce(0), 40);
    EXPECT_EQ(t.SirkaSloupce(1), -210);
    EXPECT_EQ(t.SirkaSloupce(3), 10);
    EXPECT_FALSE(t.JeHodnota(1));
    EXPECT_TRUE(t.JeHodnota(2));
    EXPECT_TRUE(t.JeHodnota(3));
}

// Digit n sets bit n - 1: 1 and 6 give 0b100001, and 7 is ignored.
TEST(TTabFile, HodnotyTakesDigitsOneToSix)
{
    EXPECT_EQ(TTabFile(lines({u"[Definice]", u"Hodnoty=7"})).Hodnoty, 0u);
    EXPECT_EQ(TTabFile(lines({u"[Definice]", u"Hodnoty=1,6"})).Hodnoty, 0b100001u);
}

TEST(TTabFile, RowsHeadingsAndNotes)
{
    const TTabFile t(pickerSource());
    ASSERT_EQ(t.Tabulka.size(), 4);
    // Each cell is followed by a character whose code is its column number from 1. The literals
    // are split because a following letter A to F or a digit would be taken into the hex escape.
    EXPECT_EQ(t.Tabulka[0], u"1\x01" u"ADMINISTRATIVA\x02"_s);
    EXPECT_EQ(t.Tabulka[1], u"1.1\x01Kanceláře\x02" u"5\x03" u"1,2\x04"_s);
    EXPECT_EQ(t.Tabulka[3], u"2.1\x01" u"Benzín (1)\x02-\x03\x04"_s);
    ASSERT_EQ(t.Odkazy.size(), 2u);
    // Headings are kept as lower-case text with the index of their row in Tabulka.
    EXPECT_EQ(t.Odkazy[0], std::make_pair(u"administrativa"_s, 0));
    EXPECT_EQ(t.Odkazy[1], std::make_pair(u"kapaliny"_s, 2));
    EXPECT_EQ(t.Poznamka(0), u"První poznámka"_s);
    EXPECT_EQ(t.IDPoznamky(1), u"14"_s);
    EXPECT_EQ(t.CisloPoznamky(u"14"_s), 1);
    EXPECT_EQ(t.Poznamka(2), u"bez značky"_s);
    EXPECT_EQ(t.IDPoznamky(2), QString());
    EXPECT_EQ(t.Poznamka(-1), QString());
    EXPECT_EQ(t.CisloPoznamky(u"9"_s), -1);
}

TEST(TTabFile, LongNotesAreWrapped)
{
    // Twenty words make 119 characters, long enough to get a carriage return put in.
    const QString note = QString(u"slovo "_s).repeated(20).trimmed();
    const TTabFile t(lines({u"[Poznámky]"}) + QStringList{u"1)\t"_s + note});
    EXPECT_TRUE(t.Poznamka(0).contains(u'\r'));
}

TEST_F(TTabFileSettings, LayoutGoesToTheSettingsOfItsName)
{
    const TTabFile t(pickerSource());
    EXPECT_EQ(t.SirkaSloupce(0), 40);
    EXPECT_EQ(t.VyskaTabulky(), 100);
    // The object is const: the setters write to the settings section named after the table, and
    // the getters prefer what is stored there to the W values. Column 1 is stored as "Sloupec 2".
    t.SetSirkaSloupce(1, 390);
    t.SetVyskaTabulky(150);
    EXPECT_EQ(_Ini().ReadInteger(u"Tabulka Test"_s, u"Sloupec 2"_s, 0), 390);
    EXPECT_EQ(_Ini().ReadInteger(u"tabulka test"_s, u"výška"_s, 0), 150);
    EXPECT_EQ(t.SirkaSloupce(1), 390);
    EXPECT_EQ(t.SirkaSloupce(0), 40);
    EXPECT_EQ(t.VyskaTabulky(), 150);
}

TEST(TTabFile, NegativeWidthIsTheClientWidthMinusIt)
{
    // -210 in a client width of 600 leaves 390; positive widths pass unchanged.
    EXPECT_EQ(TTabFile::EffectiveWidth(-210, 600), 390);
    EXPECT_EQ(TTabFile::EffectiveWidth(120, 600), 120);
}

} // namespace
