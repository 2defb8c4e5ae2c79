/*
 * Checks the alpha tables read from the shared StandardsTables and, for heights above 12 m in the
 * DIN layout, from a small table built here. The height picks the sub-table, a second size picks
 * the row and the group picks the column. Missing sub-tables must give NeniHodnota, while a height
 * or group out of range must throw.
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

struct AlfaCase
{
    double H, Hf;
    int group;
    double expected;
};

class Alfa1Test : public ::testing::TestWithParam<AlfaCase>
{
};

TEST_P(Alfa1Test, FirstSubTable)
{
    const AlfaCase& c = GetParam();
    EXPECT_NEAR(T().TabAlfa1->Alfa(c.H, c.Hf, c.group), c.expected, 1e-12);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, Alfa1Test, ::testing::Values(
    AlfaCase{3,   2.5,  0, 0.33},
    AlfaCase{3,   2.25, 0, 0.25},
    AlfaCase{3,   3,    0, 0.33},   // above the largest key
    AlfaCase{3,   1,    2, 0.33},   // below the smallest key
    AlfaCase{3,   2,    1, 0.23},
    AlfaCase{2.5, 2.5,  1, 0.46}    // below the first height, not below 2,5
));
// clang-format on

TEST(TabAlfa, SubTablesNotKnownHaveNoValue)
{
    // Compared with ==, so NeniHodnota has to be an ordinary number; a NaN would never equal
    // itself.
    EXPECT_EQ(T().TabAlfa1->Alfa(3.25, 2.5, 0), T().TabAlfa1->NeniHodnota);
    EXPECT_EQ(T().TabAlfa1->Alfa(20, 2.5, 0), T().TabAlfa1->NeniHodnota);
    EXPECT_EQ(T().TabAlfaDin->Alfa(15, 1, 5, 1), T().TabAlfaDin->NeniHodnota);
}

TEST(TabAlfa, HeightsAndLayout)
{
    // The counts and last heights show up a sub-table lost or added while reading, which single
    // values could miss.
    EXPECT_EQ(T().TabAlfa1->Hx.size(), 24u);
    EXPECT_DOUBLE_EQ(T().TabAlfa1->Hx.back(), 14.5);
    EXPECT_EQ(T().TabAlfa1->Sloupcu, 3);
    EXPECT_EQ(T().TabAlfa2->Hx.size(), 23u);
    EXPECT_DOUBLE_EQ(T().TabAlfa2->Hx.back(), 15);
    EXPECT_EQ(T().TabAlfa2->Sloupcu, 7);
    EXPECT_EQ(T().TabAlfaDin->Hx.size(), 19u);
    EXPECT_DOUBLE_EQ(T().TabAlfaDin->Hx.back(), 12);
    EXPECT_EQ(T().TabAlfaDin->Sloupcu, 6);
}

TEST(TabAlfa2, BelowTheFirstHeightUsesTheFirstSubTable)
{
    EXPECT_DOUBLE_EQ(T().TabAlfa2->Alfa(3, 0.5, 0), 0.30);
    // Groups count from 0 here, so 6 is the last of the seven columns.
    EXPECT_DOUBLE_EQ(T().TabAlfa2->Alfa(4, 2, 6), 1.46);
}

TEST(TabAlfaDin, ByZUpToTwelveMetres)
{
    const auto& t = *T().TabAlfaDin;
    EXPECT_DOUBLE_EQ(t.Alfa(3, 0.5, 2.5, 1), 4.8);
    EXPECT_DOUBLE_EQ(t.Alfa(3.5, 1, 2.5, 5), 10.9);
    // z 0,75 lies midway between the rows 0,5 and 1,0, which gives 5,05.
    EXPECT_NEAR(t.Alfa(3.5, 0.75, 2.75, 1), (3.4 + 6.7) / 2, 1e-12);
    // halfway between the 3,0 and 3,5 sub-tables at z 0,5
    EXPECT_NEAR(t.Alfa(3.25, 0.5, 2.75, 2), (6.2 + 8.7) / 2, 1e-12);
}

// Two sub-tables of the DIN layout (z, d, five groups); the second stands for h 12.
QStringList dinLike()
{
    // Only group 1 differs from row to row, so its value tells which row was read. In the second
    // sub-table z falls while d grows, so searching by the wrong key lands on another row.
    return {u"tabulek=2"_s, u"sloupcu=7"_s,
            u"radky=1"_s, u"h=11,5\t\t"_s, u"9,0\t2,5\t1,0\t2\t3\t4\t5"_s,
            u"radky=3"_s, u"h=12,0\t\t"_s,
            u"9,5\t2,5\t1,1\t2\t3\t4\t5"_s,
            u"5,0\t7,0\t20,0\t2\t3\t4\t5"_s,
            u"1,0\t11,0\t49,9\t2\t3\t4\t5"_s};
}

TEST(TabAlfaDin, AboveTwelveMetresByD)
{
    const tTabAlfaDin t(dinLike());
    // z is 0 in these calls; read by z they would end at the row of z 1,0 with 49,9 and not at
    // 1,1.
    EXPECT_DOUBLE_EQ(t.Alfa(15, 0, 2.5, 1), 1.1);
    EXPECT_DOUBLE_EQ(t.Alfa(15, 0, 2, 1), 1.1);
    EXPECT_DOUBLE_EQ(t.Alfa(15, 0, 12, 1), 49.9);
    // d 9 is midway between 7 and 11, so the result is 34,95.
    EXPECT_NEAR(t.Alfa(15, 0, 9, 1), 20 + 29.9 / 2, 1e-12);
    // at 12 m still by z
    EXPECT_DOUBLE_EQ(t.Alfa(12, 5, 0, 1), 20);
    // 11,75 is midway between the two heights. The first sub-table has a single row, which gives
    // 1,0, the second gives 1,1, and the result is 1,05.
    EXPECT_NEAR(t.Alfa(11.75, 9.5, 0, 1), (1.0 + 1.1) / 2, 1e-12);
}

TEST(TabAlfa, Errors)
{
    try {
        T().TabAlfa1->Alfa(2.4, 2, 0);
        FAIL();
    } catch (const Exception& e) {
        // The message shows the height with two decimals and a decimal comma: 2.4 becomes 2,40.
        EXPECT_EQ(e.message(), u"Rozměr h (2,40 m) mimo rozsah tabulky!"_s);
    }
    // TabAlfa1 has the groups 0 to 2, so 3 and -1 lie just outside.
    EXPECT_THROW(T().TabAlfa1->Alfa(3, 2, 3), Exception);
    EXPECT_THROW(T().TabAlfa1->Alfa(3, 2, -1), Exception);
}

} // namespace
