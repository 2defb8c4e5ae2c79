/*
 * Checks the fire-safety tables of the shared StandardsTables against known cells: safety levels,
 * coefficients C, permitted dimensions, escape-route limits and water supply. Most tables are
 * tested by parameter cases that pass a struct of inputs and expected results to one lookup. The
 * cases gather around the edges, where an input is clamped, rounded, passed on to the next row or
 * refused. The tables answer bad input in different ways: an empty string, NeniHodnota or an
 * exception.
 */
#include "core/app/Exceptions.h"
#include "standards/StandardsTables.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

const StandardsTables& T()
{
    return StandardsTables::instance();
}

// --- fire-safety level ---

struct SpbCase
{
    int typ;
    double pvyp, a, h;
    // Counts levels from 0, so 2 goes with III; the case that cannot be used for the construction
    // type has -5.
    int index;
    const char16_t* stupen;
};

class SpbTest : public ::testing::TestWithParam<SpbCase>
{
};

TEST_P(SpbTest, Level)
{
    const SpbCase& c = GetParam();
    const rSPB r = T().TabSPB->SPB(c.typ, c.pvyp, c.a, c.h);
    EXPECT_EQ(r.index, c.index);
    // The text is checked apart from the index, because it can carry a note that the index does
    // not show, as in "IV bez omezení" for 3.
    EXPECT_EQ(r.Stupen, QString::fromUtf16(c.stupen));
}

// Expected text of the case whose index is negative; it still begins with a level, so a caller
// cannot tell from the first characters alone that the result is unusable.
const char16_t* const N2 = u"VI - POZOR nelze použít pro daný typ konstrukce (N2)";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, SpbTest, ::testing::Values(
    SpbCase{0, 15,  1,   12,   0, u"I"},
    SpbCase{0, 15,  1,   12.5, 1, u"II"},
    SpbCase{0, 90,  1.0, 0,    0, u"I"},      // "0a" with a up to 1,1
    SpbCase{0, 90,  1.2, 0,    1, u"II"},     // "0a" with a above 1,1
    SpbCase{0, 90,  1.0, 3,    2, u"III"},    // "0a" passed over, then 0 < 3 <= 6
    SpbCase{0, 15,  1,   100,  3, u"IV bez omezení"},
    SpbCase{1, 10,  1,   30,  -5, N2},
    SpbCase{0, 500, 1,   0,    2, u"III"},    // last row ("0a" at III with a <= 1,1)
    SpbCase{0, 0,   1,   12,   0, u"I"},      // first row
    SpbCase{0, 120, 1,   0,    1, u"II"},     // N1 passed, then "0a"
    SpbCase{2, 45,  1,   9,    4, u"V"},
    SpbCase{0, 30,  1,   1000, 3, u"IV bez omezení"},
    SpbCase{3, 30,  1,   10,   0, u""}        // no such construction type
));
// clang-format on

TEST(TabSPB, LevelNamesAndNotes)
{
    EXPECT_EQ(T().TabSPB->SPBi(0), u"I"_s);
    EXPECT_EQ(T().TabSPB->SPBi(6), u"VII"_s);
    // One past the last level gives an empty string and no exception.
    EXPECT_EQ(T().TabSPB->SPBi(7), QString());
    // An assertion, because the next line reads element 3 and must not run on a shorter list.
    ASSERT_EQ(T().TabSPB->fTXT.size(), 5u);
    EXPECT_EQ(T().TabSPB->fTXT[3].first, u"0a"_s);
    const auto& lastKey = T().TabSPB->fHorlave[0][6];
    // A key with a sign or a note stays text, while "22,5" in the other table is read as the
    // number 22.5, decimal comma included.
    EXPECT_FALSE(lastKey.isNumber);
    EXPECT_EQ(lastKey.text, u"> 80  1)"_s);
    EXPECT_TRUE(T().TabSPB->fNehorlave[3][2].isNumber); // "22,5"
    EXPECT_DOUBLE_EQ(T().TabSPB->fNehorlave[3][2].value, 22.5);
}

// --- coefficients C ---

struct CCase
{
    int block;
    // Z chooses between two values of a cell: for S 250 and hp 22,5 it is 0,7 when Z is 1 and 0,75
    // when Z is 0,5.
    double S, hp, Z, expected;
};

class CTest : public ::testing::TestWithParam<CCase>
{
};

TEST_P(CTest, Cell)
{
    const CCase& c = GetParam();
    EXPECT_DOUBLE_EQ(T().TabC->Cx(c.block, c.S, c.hp, c.Z), c.expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, CTest, ::testing::Values(
    CCase{0, 250,     22.5,  1,   0.7},
    CCase{0, 250,     22.5,  0.5, 0.75},
    CCase{0, 250.004, 22.504, 1,  0.7},   // rounded as displayed
    CCase{0, 250.01,  22.5,  1,   0.75},  // line 1
    CCase{1, 1000,    45,    1,   0.65},  // line 2, pair 1
    CCase{2, 5000,    60,    2,   0.75},  // line 3, pair 2, Z != 1
    CCase{3, 100,     50,    1,   0.7}
));
// clang-format on

TEST(TabC, NamedBlocks)
{
    // The same input gives four different values, so two blocks mixed up would be noticed.
    EXPECT_DOUBLE_EQ(T().TabC->C1(600, 30, 1), 0.8);
    EXPECT_DOUBLE_EQ(T().TabC->C2(600, 30, 1), 0.65);
    EXPECT_DOUBLE_EQ(T().TabC->C3(600, 30, 1), 0.6);
    EXPECT_DOUBLE_EQ(T().TabC->C4(600, 30, 1), 0.75);
}

// --- permitted dimensions ---

struct MaxRozmCase
{
    double A, Hp;
    // For typ 0, one storey takes pair 1 whatever Hp says; with two storeys Hp 10, 30 and 50 lead
    // to pairs 2, 3 and 4.
    int podlazi, typ;
    // Picks the smaller dimensions: for typ 1 at A 1 the pair 75 by 48 becomes 50 by 35.
    bool omezeni;
    double sirka, vyska;
};

class MaxRozmTest : public ::testing::TestWithParam<MaxRozmCase>
{
};

TEST_P(MaxRozmTest, Pair)
{
    const MaxRozmCase& c = GetParam();
    const rMaxRozm r = T().TabMaxRozm->MaxRozmer(c.A, c.Hp, c.podlazi, c.typ, c.omezeni);
    // A typ without dimensions, such as 5, gives 0 for both and does not throw.
    EXPECT_NEAR(r.Sirka, c.sirka, 1e-9);
    EXPECT_NEAR(r.Vyska, c.vyska, 1e-9);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, MaxRozmTest, ::testing::Values(
    MaxRozmCase{0.35, 10, 1, 0, false, 155,   97.5},
    MaxRozmCase{0.2,  10, 2, 0, false, 115,   60},     // clamped at 0,3; pair 2
    MaxRozmCase{1.3,  30, 2, 0, false, 25,    25},     // pair 3
    MaxRozmCase{2,    50, 2, 0, false, 0,     0},      // pair 4 at 1,3
    MaxRozmCase{1,    0,  1, 1, false, 75,    48},
    MaxRozmCase{1,    0,  1, 1, true,  50,    35},
    MaxRozmCase{0.65, 0,  1, 2, false, 81,    54.7},
    MaxRozmCase{0.65, 0,  3, 2, false, 62.5,  36.25},
    MaxRozmCase{0.65, 0,  1, 5, false, 0,     0}
));
// clang-format on

// --- limit length, escape-route limits ---

TEST(TabMezCesta, ColumnsAndClamping)
{
    const auto& t = *T().TabMezCesta;
    // The first flag raises the limit and the second lowers it: 45 becomes 90 with the first, 30
    // with the second and 45 again with both.
    EXPECT_DOUBLE_EQ(t.MezDelka(0.2, false, false), 45);
    EXPECT_DOUBLE_EQ(t.MezDelka(0.2, true, false), 90);
    EXPECT_DOUBLE_EQ(t.MezDelka(0.2, false, true), 30);
    EXPECT_DOUBLE_EQ(t.MezDelka(0.2, true, true), 45);
    // 2 lies past the last key and reads that row; 0,2 above does the same at the other end.
    EXPECT_DOUBLE_EQ(t.MezDelka(2, false, false), 10);
    EXPECT_DOUBLE_EQ(t.MezDelka(2, true, true), 15);
    EXPECT_NEAR(t.MezDelka(0.75, true, false), 52.5, 1e-9);
}

struct NechranenaCase
{
    double A;
    // Chooses a separate set of limits, so near keys may differ widely: 25 for A 1,2 without it,
    // 50 for A 1,5 with it, both in mode 2.
    bool vice;
    int zpusob;
    double expected;
};

class NechranenaTest : public ::testing::TestWithParam<NechranenaCase>
{
};

TEST_P(NechranenaTest, Limit)
{
    const NechranenaCase& c = GetParam();
    EXPECT_NEAR(T().TabK->Nechranena(c.A, c.vice, c.zpusob), c.expected, 1e-9);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, NechranenaTest, ::testing::Values(
    NechranenaCase{0.6,  false, 0,  100},
    NechranenaCase{0.5,  false, 0,  100},  // clamped below
    NechranenaCase{0.65, false, 1,  80},
    NechranenaCase{1.2,  false, 2,  25},
    NechranenaCase{1.3,  true,  0,  90},
    NechranenaCase{1.5,  true,  2,  50},   // clamped above (the repeated last key)
    NechranenaCase{1.05, true,  1,  75},
    NechranenaCase{0.8,  true, -1,  140}   // a negative mode counts as 0
));
// clang-format on

TEST(TabK, Chranena)
{
    const auto& t = *T().TabK;
    EXPECT_DOUBLE_EQ(t.Chranena(0, 0, 0), 90);
    // Levels count from 0 here, so 6 is level 7, the last column.
    EXPECT_DOUBLE_EQ(t.Chranena(6, 1, 0), 650);
    EXPECT_DOUBLE_EQ(t.Chranena(3, 2, 2), 375);
    EXPECT_DOUBLE_EQ(t.Chranena(9, 2, 0), 1200); // level 7's column
    // A level below 0 still has a value, unlike a mode or a middle argument out of range.
    EXPECT_DOUBLE_EQ(t.Chranena(-3, 1, 1), 150);
}

TEST(TabK, ModesOutsideTheTableHaveNoValue)
{
    // Mode 3 is one past the last; only negative modes are read as 0 in Nechranena.
    EXPECT_EQ(T().TabK->Nechranena(1, true, 3), T().TabK->NeniHodnota);
    EXPECT_EQ(T().TabK->Chranena(1, 2, 3), T().TabK->NeniHodnota);
    // The middle argument is not clamped, so -1 has no value even though the level and mode are
    // valid.
    EXPECT_EQ(T().TabK->Chranena(1, -1, 0), T().TabK->NeniHodnota);
}

// --- water supply ---

TEST(TabVody, ClassesAndCells)
{
    const QStringList& v1 = T().TabVody->Voda(1);
    // The size is asserted first because single cells are read by index below.
    ASSERT_EQ(v1.size(), 8);
    EXPECT_EQ(v1[0], u"80"_s);
    // Cells are kept as text, since an entry such as this holds several numbers.
    EXPECT_EQ(v1[4], u"200/400(300/500)"_s);
    EXPECT_EQ(T().TabVody->Voda(5)[7], u"300"_s);
    EXPECT_EQ(T().TabVody->Voda(3)[2], u"18"_s);
    // Classes run from 1 to 5, and a number just outside throws instead of giving an empty list.
    EXPECT_THROW(T().TabVody->Voda(0), Exception);
    EXPECT_THROW(T().TabVody->Voda(6), Exception);
}

} // namespace
