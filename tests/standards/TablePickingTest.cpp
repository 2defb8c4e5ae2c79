/*
 * Builds small picker tables in memory and checks how chosen rows turn into results. getFloat and
 * getText read single cells, OkVyber sums or copies the value columns into an RResult, NoteHint
 * gathers the notes a row refers to and FindLine searches a list round its end. Rows are written
 * with tabs here, but TTabFile keeps them with control characters between the cells, and that
 * stored form is what the tests pass on from Tabulka.
 */
#include "standards/TabFile.h"
#include "standards/TablePicking.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

// Puts together the sectioned text that TTabFile reads. The definition is split at "|" into one
// line per setting, so a setting cannot contain that character; without notes their section is
// left out altogether.
QStringList picker(const QString& definition, const QStringList& rows, const QStringList& notes = {})
{
    QStringList l{u"[Definice]"_s};
    l += definition.split(u'|');
    l += u"[Tabulka]"_s;
    l += rows;
    if (!notes.isEmpty()) {
        l += u"[Poznámky]"_s;
        l += notes;
    }
    return l;
}

// Column numbers in Hodnoty count from 1. The third column ends up in An and the fourth in Pn.
const QString kPnAn = u"Name=Tabulka T|Typ tabulky=1|Počet sloupců=4|Multiselect=1|Hodnoty=3,4"_s;

struct FloatCase
{
    const char16_t* text;
    float value; // NAN: no value
};

class GetFloat : public ::testing::TestWithParam<FloatCase>
{};

// A comma is the decimal sign and blanks inside a number are dropped. A range gives its upper end,
// so "10 až 20" reads as 20, and a bracketed figure after a number is ignored. A bracketed figure
// alone, a plain 0 and text that is no number all count as no value.
TEST_P(GetFloat, ReadsTheCell)
{
    const float v = getFloat(QString::fromUtf16(GetParam().text));
    // NAN differs even from itself, so the expectation has to be tested with isnan before any
    // comparison.
    if (std::isnan(GetParam().value)) {
        EXPECT_TRUE(v == NeniPrirazeno) << v;
    } else {
        EXPECT_FLOAT_EQ(v, GetParam().value);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cells, GetFloat, ::testing::Values(
    FloatCase{u"1,5",        1.5f},
    FloatCase{u" 2 000 ",    2000.f},
    FloatCase{u"10 až 20",   20.f},
    FloatCase{u"135 (200)",  135.f},
    FloatCase{u"1,2\r",      1.2f},
    FloatCase{u"",           NAN},
    FloatCase{u"-",          NAN},
    FloatCase{u"N",          NAN},
    FloatCase{u"5--",        NAN},
    FloatCase{u"abc",        NAN},
    FloatCase{u"0",          NAN},
    FloatCase{u"(300)",      NAN}));
// clang-format on

TEST(GetText, ColumnsBetweenMarkers)
{
    // The column with index n ends at the character with code n + 1. The literal is split before
    // the 5, which would otherwise be read as part of the \x02 escape.
    const QString line = u"1.1\x01Kanceláře\x02" u"5\x03\x04"_s;
    EXPECT_EQ(getText(line, 0), u"1.1"_s);
    EXPECT_EQ(getText(line, 1), u"Kanceláře"_s);
    EXPECT_EQ(getText(line, 2), u"5"_s);
    EXPECT_EQ(getText(line, 3), QString());
    EXPECT_EQ(getText(line, 7), QString());
    // A line without markers is one single column.
    EXPECT_EQ(getText(u"bez značek"_s, 0), u"bez značek"_s);
    EXPECT_EQ(getText(u"bez značek"_s, 1), QString());
}

TEST(OkVyber, SumsTheValueColumnsOfTheChosenRows)
{
    const TTabFile t(picker(kPnAn, {u"1\tKanceláře\t0,9\t40"_s, u"2\tSklady\t1,1\t60"_s}));
    RResult r;
    ASSERT_TRUE(OkVyber(t, t.Tabulka, r));
    EXPECT_FLOAT_EQ(r.An(), 2.0f);
    EXPECT_FLOAT_EQ(r.Pn(), 100.0f);
    EXPECT_FLOAT_EQ(r.A[2], 0.0f);
    // The same r is passed again on purpose: an empty choice is refused, yet the earlier sum of
    // 100 must not remain in it.
    EXPECT_FALSE(OkVyber(t, {}, r));
    EXPECT_FLOAT_EQ(r.Pn(), 0.0f) << "cleared before the sums";
}

TEST(OkVyber, ZeroOrMissingValuesGiveNothingToChoose)
{
    const TTabFile t(picker(u"Počet sloupců=3|Hodnoty=3"_s, {u"\\1\tSKUPINA"_s, u"1\tNula\t0"_s, u"2\tPrázdná\t"_s}));
    RResult r;
    EXPECT_FALSE(OkVyber(t, {t.Tabulka[0]}, r)) << "group heading";
    EXPECT_FALSE(OkVyber(t, {t.Tabulka[1]}, r)) << "0 counts as no value";
    EXPECT_FALSE(OkVyber(t, {t.Tabulka[2]}, r));
}

TEST(OkVyber, RequiredCellsRefuseARowWithAGap)
{
    // "-" reads as no value. The complete row is given first, so the gap in the second row has to
    // refuse the whole choice even after a good row.
    const TTabFile t(picker(u"Počet sloupců=4|Hodnoty=3,4|Povinný=1"_s, {u"1\tA\t1\t-"_s, u"2\tB\t1\t2"_s}));
    RResult r;
    EXPECT_FALSE(OkVyber(t, {t.Tabulka[1], t.Tabulka[0]}, r));
    EXPECT_TRUE(OkVyber(t, {t.Tabulka[1]}, r));
}

TEST(OkVyber, TextTableTakesTheTextsOfTheLastRowCut)
{
    // Texts are copied and not added, so each row overwrites the one before, even with an empty
    // cell. "BR 2 dlouhý text" is cut to seven characters.
    const TTabFile t(picker(u"Typ tabulky=3|Počet sloupců=3|Hodnoty=2,3"_s,
                            {u"Jatka\tBR 1\tVNR B1"_s, u"Sklad\tBR 2 dlouhý text\t"_s}));
    RResult r;
    ASSERT_TRUE(OkVyber(t, t.Tabulka, r));
    EXPECT_EQ(r.Vyroba(), u"BR 2 dl"_s);
    EXPECT_EQ(r.Skladovani(), QString()) << "the last chosen line wins";
}

TEST(OkVyber, ValueColumnsBeyondTheSlotsAreIgnored)
{
    // Values fill the slots in the order of their columns; those left over when the slots run out
    // must not be written anywhere.
    const TTabFile t(picker(u"Počet sloupců=6|Hodnoty=1,2,3,4,5,6"_s, {u"1\t2\t3\t4\t5\t6"_s}));
    RResult r;
    ASSERT_TRUE(OkVyber(t, t.Tabulka, r));
    EXPECT_FLOAT_EQ(r.A[0], 1.f);
    EXPECT_FLOAT_EQ(r.A[2], 3.f);
}

TEST(NoteHint, NotesNamedInBracketsInNoteOrder)
{
    // The row names 14 before 1, but the hint follows the order of the notes. A bracket that is
    // not closed names no note, and a note without a number is not shown.
    const TTabFile t(picker(u"Počet sloupců=2"_s, {u"1\tBenzín (14) a (1)"_s, u"2\tBez (2 poznámky"_s},
                            {u"1)\tPrvní"_s, u"14)\tČtrnáctá"_s, u"bez značky"_s}));
    EXPECT_EQ(NoteHint(t, t.Tabulka[0]), u"1) První\n14) Čtrnáctá"_s);
    EXPECT_EQ(NoteHint(t, t.Tabulka[1]), QString());
}

struct FindCase
{
    int start;
    bool down;
    bool matchCase;
    int index;
    bool wrapped;
};

class Find : public ::testing::TestWithParam<FindCase>
{};

// The search begins beside the start line: from 1 downwards it finds 3. Start -1 means no line is
// selected, so going up begins at the last line without counting as a wrap. When the start line is
// the only match, as with 3 and matching case, the result is -1 with Wrapped set.
TEST_P(Find, WrapsRoundTheList)
{
    // "olej" occurs in lines 1 and 3
    const QStringList lines{u"Benzín"_s, u"Olej"_s, u"Voda"_s, u"olej minerální"_s, u"Líh"_s};
    const FindCase& c = GetParam();
    const FindResult r = FindLine(lines, c.start, u"olej"_s, c.down, c.matchCase);
    EXPECT_EQ(r.Index, c.index);
    EXPECT_EQ(r.Wrapped, c.wrapped);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Lines, Find, ::testing::Values(
    FindCase{ 0, true,  false,  1, false},
    FindCase{ 1, true,  false,  3, false},
    FindCase{ 3, true,  false,  1, true },
    FindCase{ 4, true,  true,   3, true },
    FindCase{ 2, false, false,  1, false},
    FindCase{ 1, false, false,  3, true },
    FindCase{ 3, false, true,  -1, true },
    FindCase{-1, true,  false,  1, false},
    FindCase{-1, false, false,  3, false}));
// clang-format on

TEST(Find, NoLinesOrNoMatch)
{
    EXPECT_EQ(FindLine({}, -1, u"x"_s, true, false).Index, -1);
    EXPECT_EQ(FindLine({u"a"_s, u"b"_s}, 0, u"x"_s, true, false).Index, -1);
}

} // namespace
