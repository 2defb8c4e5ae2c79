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

// --- four-dimensional distance ---

struct OdstupCase
{
    double hu, l, po, pv, expected;
};

class TabFTest : public ::testing::TestWithParam<OdstupCase>
{
};

TEST_P(TabFTest, Odstup)
{
    const OdstupCase& c = GetParam();
    EXPECT_NEAR(T().TabF->Odstup(c.hu, c.l, c.po, c.pv), c.expected, 1e-9);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, TabFTest, ::testing::Values(
    OdstupCase{3,  4.5, 100, 10,  2.5},
    OdstupCase{3,  4.5, 100, 15,  3.0},
    OdstupCase{3,  4.5, 90,  10,  2.3},   // between po 100 and 80
    OdstupCase{3,  4.5, 40,  180, 3.9},
    OdstupCase{3,  4.5, 30,  180, 3.9},   // po below 40 reads as 40
    OdstupCase{3,  4.5, 120, 200, 6.7},   // above the first po and the last pv
    OdstupCase{2,  3,   100, 5,   2.5}    // below every key
));
// clang-format on

TEST(TabF, PoBelowFortyIsForty)
{
    for (double pv : {10.0, 35.0, 100.0, 180.0})
        EXPECT_EQ(T().TabF->Odstup(3, 4.5, 30, pv), T().TabF->Odstup(3, 4.5, 40, pv));
}

TEST(TabF, TabHIsTheSameTable)
{
    EXPECT_EQ(&T().TabH(), T().TabF.get());
}

TEST(TabF, LinesBeyondTheFirstHu)
{
    EXPECT_NEAR(T().TabF->Odstup(6, 9, 100, 10), 5.0, 1e-12);
    EXPECT_NEAR(T().TabF->Odstup(3, 6, 100, 10), 2.5 + 0.6 / 4.5 * 1.5, 1e-12);
    // above every key: the line hu 18, l 45; po below 40 reads as 40, so the po 20 line (15,9) is not used
    EXPECT_NEAR(T().TabF->Odstup(30, 60, 20, 200), 28.3, 1e-12);
    // hu 9 between the rows 6 and 12; l 6 brackets l 4,5 and 9 of the hu 6 row, and the same indexes
    // give l 9 and 15 in the hu 12 row, below which it extrapolates (po 100, pv 30):
    // 5,7 + 2,3/4,5·1,5 = 6,4667 and 11,3 − 3,3/6·3 = 9,65, halfway between them
    EXPECT_NEAR(T().TabF->Odstup(9, 6, 100, 30), (5.7 + 2.3 / 4.5 * 1.5 + 11.3 - 3.3 / 6 * 3) / 2, 1e-12);
}

QStringList smallF()
{
    // two hu rows whose l keys differ, one po, two pv
    return {u"rozsah hu=2"_s, u"rozsah l=2"_s, u"rozsah po=1"_s, u"rozsah pv=2"_s, u"pv=10\t20\t"_s,
            u"6\t4,5\t100\t1\t2\t"_s, u"6\t9\t100\t3\t4\t"_s,
            u"12\t9\t100\t5\t6\t"_s, u"12\t15\t100\t7\t8\t"_s};
}

TEST(TabF, UpperHuRowUsesTheLowerRowsLIndexes)
{
    const tTabulkaF t(smallF());
    // l 6 brackets (4,5; 9) in the hu 6 row: 1 + (3-1)/4,5*1,5 = 1,6667; the same indexes in the
    // hu 12 row have the keys 9 and 15, so 6 extrapolates there: 5 + (7-5)/6*(6-9) = 4
    const double low = 1 + 2.0 / 4.5 * 1.5;
    const double high = 4;
    EXPECT_NEAR(t.Odstup(6, 6, 100, 10), low, 1e-12);
    EXPECT_NEAR(t.Odstup(12, 6, 100, 10), high, 1e-12);
    EXPECT_NEAR(t.Odstup(9, 6, 100, 10), (low + high) / 2, 1e-12);
}

TEST(TabF, ReadingStopsAtABadLineAndLeavesNoZeros)
{
    QStringList src = smallF();
    src[6] = u"6\t9\t100\t-3\t4\t"_s; // a negative distance ends the reading
    const tTabulkaF t(src);
    EXPECT_NEAR(t.Odstup(6, 4.5, 100, 15), 1.5, 1e-12);
    EXPECT_EQ(t.Odstup(12, 15, 100, 10), t.NeniHodnota);
    src[6] = u"6\t9\t100\tx\t4\t"_s;
    EXPECT_EQ(tTabulkaF(src).Values[0][1][0][0], t.NeniHodnota);
}

// --- Tab15 ---

TEST(Tab15, OdstupAndVyhovuje)
{
    const auto& t = *T().Tab15;
    EXPECT_DOUBLE_EQ(t.Odstup(2, 3), 2.65);
    EXPECT_NEAR(t.Odstup(3.5, 20), (6.3 + 7.95) / 2, 1e-9);
    EXPECT_DOUBLE_EQ(t.Odstup(6, 35), 10.75);
    EXPECT_DOUBLE_EQ(t.Odstup(6, 3), 4.15);
    EXPECT_DOUBLE_EQ(t.Odstup(1, 100), 4.6);
    EXPECT_FALSE(t.Vyhovuje(6, 10));
    EXPECT_TRUE(t.Vyhovuje(5, 1000));
    EXPECT_TRUE(t.Vyhovuje(2, -5));
    EXPECT_FALSE(t.Vyhovuje(1.99, 10));
}

// --- Dplus ---

TEST(TabDplus, ValuesInside)
{
    EXPECT_DOUBLE_EQ(T().TabDplus->Dplus(3, 3), 3.2);
    EXPECT_DOUBLE_EQ(T().TabDplus->Dplus(1, 1), 1.0);
    EXPECT_NEAR(T().TabDplus->Dplus(1.25, 1.25), (1 + 1.25 + 1.25 + 1.6) / 4, 1e-9);
    EXPECT_DOUBLE_EQ(T().TabDplus->Dplus(3.004, 0.996), 1.6); // rounded as displayed: inside
}

TEST(TabDplus, RefusesValuesOutside)
{
    try {
        T().TabDplus->Dplus(3.2, 2);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), u"Hodnota výšky je mimo rozsah tabulky (min=1,00, max=3,00)!"_s);
    }
    try {
        T().TabDplus->Dplus(2, 0.5);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), u"Hodnota délky je mimo rozsah tabulky (min=1,00, max=3,00)!"_s);
    }
}

// --- coefficient K ---

TEST(TabE, KnownLines)
{
    const auto& t = *T().TabE;
    EXPECT_DOUBLE_EQ(t.K(5, 0, 0.005), 0.005);
    EXPECT_DOUBLE_EQ(t.K(500, 0, 0.010), 0.038);
    EXPECT_NEAR(t.K(7.5, 0, 0.0075), (0.005 + 0.007 + 0.013 + 0.015) / 4, 1e-12);
    EXPECT_DOUBLE_EQ(t.K(1, 99, 0.001), 0.005);     // clamped, hs unused
    EXPECT_DOUBLE_EQ(t.K(750, 3.6, 0.005), 0.018);
    EXPECT_DOUBLE_EQ(t.K(750, 10.8, 0.005), 0.024);
    EXPECT_NEAR(t.K(750, 7.2, 0.005), 0.021, 1e-12);
    EXPECT_DOUBLE_EQ(t.K(9000, 20, 0.5), 0.273);    // above Sm 4000 and n 0,350
    EXPECT_DOUBLE_EQ(t.K(4000, 10.8, 0.010), 0.056);
}

TEST(TabE, TheBoundaryBetweenTheTwoParts)
{
    const auto& t = *T().TabE;
    EXPECT_DOUBLE_EQ(t.K(500, 3.6, 0.005), 0.020);
    EXPECT_DOUBLE_EQ(t.K(500.01, 3.6, 0.005), 0.018);
}

TEST(TabE, FirstPartIsCompleteSecondHasNoValueBetweenItsLines)
{
    // Sm ≤ 500: the published table E.1, every line (n 0,100 at Sm 100, n 0,300 at Sm 250)
    EXPECT_DOUBLE_EQ(T().TabE->K(100, 0, 0.1), 0.180);
    EXPECT_DOUBLE_EQ(T().TabE->K(250, 0, 0.3), 0.273);
    EXPECT_EQ(T().TabE->MissingCells(), 18 * 8);
    EXPECT_EQ(T().TabE->K(1000, 3.6, 0.012), T().TabF->NeniHodnota);
}

TEST(TabE, NegativeValueIsRefused)
{
    const QStringList first{u"rozsah n=1"_s, u"rozsah Sm=1"_s, u"Sm=5"_s, u"0,1\t-0,2"_s};
    const QStringList second{u"rozsah n=1"_s, u"rozsah Sm=1"_s, u"rozsah hs=1"_s, u"Sm=750"_s,
                             u"hs=3,6"_s, u"0,1\t0,2"_s};
    try {
        tTabulkaE(first, second);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), u"Chyba při načítání tabulky Cx"_s);
    }
}

} // namespace
