#include "model/Usek04Garaze.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kx {
namespace {

TEST(GarazeTables, MaximalStands)
{
    struct Case
    {
        bool volne;
        int skupina, material;
        int rad, hr, hrOd;
    };
    const Case cases[] = {
        {true, 0, 0, 36, 190, 75}, {true, 0, 1, 24, 95, 40}, {true, 0, 2, 12, 45, 20}, {true, 0, 3, 12, 45, 20},
        {true, 1, 0, 28, 50, 25},  {true, 2, 2, 8, 15, 6},   {false, 0, 0, 24, 135, 60}, {false, 0, 1, 16, 65, 25},
        {false, 0, 2, 8, 30, 10},  {false, 1, 0, 18, 40, 15}, {false, 2, 1, 12, 20, 10}, {false, 2, 2, 6, 10, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.volne << " group " << c.skupina << " material " << c.material);
        EXPECT_EQ(MaxStaniRad(c.volne, c.skupina, c.material), c.rad);
        EXPECT_EQ(MaxStaniHr(c.volne, c.skupina, c.material), c.hr);
        EXPECT_EQ(MaxStaniHrOd(c.volne, c.skupina, c.material), c.hrOd);
    }
}

TEST(GarazeTables, OpennessAndRounding)
{
    EXPECT_EQ(OtevrenostGarazi(0.08, false, false), zOtevreny);
    EXPECT_EQ(OtevrenostGarazi(0.079, false, false), zPolootevreny);
    EXPECT_EQ(OtevrenostGarazi(0.025, false, false), zPolootevreny);
    EXPECT_EQ(OtevrenostGarazi(0.024, false, true), zUzavreny);
    // venting makes a collective garage partly open
    EXPECT_EQ(OtevrenostGarazi(0.01, true, true), zPolootevreny);
    EXPECT_EQ(OtevrenostGarazi(0.01, true, false), zUzavreny);

    EXPECT_EQ(StaniNahoru(1.3 * 2.5 * 1.0 * 135), 439);
    EXPECT_EQ(StaniNahoru(16 * 1.5), 24);
    EXPECT_EQ(StaniNahoru(24 * 1.25), 30);
    EXPECT_EQ(StaniNahoru(18 * 1.25), 23);
    // binary noise of an exact product does not add a stand
    EXPECT_EQ(StaniNahoru(0.9 * 2.0 * 1.0 * 50), 90);
}

TEST(SkladyTables, StorageGroups)
{
    struct Case
    {
        bool tuhe, k1, k2, k3, p1, p2;
        double Q, pn;
        int skupina;
    };
    const Case cases[] = {
        {true, false, false, false, false, false, 0.05, 90, 1},
        {true, false, false, false, false, false, 0.06, 90, 2},
        {true, false, false, false, false, false, 0.2, 50, 3},
        {true, false, false, false, false, false, 0.4, 271, 4},
        {true, false, false, false, false, false, 0.7, 0, 5},
        {true, false, false, false, false, false, 0.71, 0, 6},
        {true, false, false, false, false, false, 0, 180, 2},   // by pn alone
        {true, false, false, false, false, false, 0.3, -1, 4},  // pn takes no part
        {true, false, false, false, false, false, 0, -1, 0},
        {false, true, false, false, false, false, 0.45, 30, 5},
        {false, true, false, false, false, false, 0.46, 30, 6},
        {false, true, false, false, false, false, 0.1, 31, 6},
        {false, false, true, false, false, false, 0.1, 0, 6},
        {false, false, false, true, false, false, 0.1, 0, 7},
        {false, false, false, false, true, false, 0.1, 30, 6},
        {false, false, false, false, true, false, 0.1, 31, 7},
        {false, false, false, false, false, true, 0, -1, 7},
        {true, true, false, false, false, false, 0.01, 10, 5},  // the largest counts
        {false, false, false, false, false, false, 1, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Q=" << c.Q << " pn=" << c.pn);
        EXPECT_EQ(SkupinaLatek45(c.tuhe, c.k1, c.k2, c.k3, c.p1, c.p2, c.Q, c.pn), c.skupina);
    }
}

TEST(SkladyTables, CoefficientK7ByStorageHeight)
{
    EXPECT_DOUBLE_EQ(K7Skladu45(2.9, 3, false, false), 1.4);
    EXPECT_DOUBLE_EQ(K7Skladu45(3, 3, false, false), 1.4);
    EXPECT_DOUBLE_EQ(K7Skladu45(7.5, 3, false, false), 2.0);
    EXPECT_DOUBLE_EQ(K7Skladu45(12, 3, false, false), 2.6);
    // above 12 m the table's 3.0, not the 2.6 of the line's end
    EXPECT_DOUBLE_EQ(K7Skladu45(12.5, 3, false, false), 3.0);
    EXPECT_DOUBLE_EQ(K7Skladu45(5, 6, true, false), 2.7);
    EXPECT_DOUBLE_EQ(K7Skladu45(5, 6, false, false), 1.4 + 2 * 1.2 / 9);
    EXPECT_DOUBLE_EQ(K7Skladu45(5, 7, true, true), 3.2 * 0.75);
}

TEST(SkladyTables, ProbabilitiesAndGivenTaue)
{
    double p1 = 0, p2 = 0;
    ASSERT_TRUE(PravdepodobnostSkladu45(1, 4, p1, p2));
    EXPECT_DOUBLE_EQ(p1, 0.15);
    EXPECT_DOUBLE_EQ(p2, 0.04 + 0.01 * 2);
    ASSERT_TRUE(PravdepodobnostSkladu45(4, 9, p1, p2));
    EXPECT_DOUBLE_EQ(p1, 1.0);
    EXPECT_DOUBLE_EQ(p2, 0.09 + 0.012 * 3);
    ASSERT_TRUE(PravdepodobnostSkladu45(7, 16, p1, p2));
    EXPECT_DOUBLE_EQ(p1, 3.2);
    EXPECT_DOUBLE_EQ(p2, 0.15 + 0.02 * 4);
    EXPECT_FALSE(PravdepodobnostSkladu45(0, 4, p1, p2));
    EXPECT_FALSE(PravdepodobnostSkladu45(8, 4, p1, p2));

    const double taue[][3] = {{3, 1, 25}, {3, 5, 125}, {5, 3, 120}, {6, 2, 80}, {6.5, 4, 240}, {9, 5, 300},
                              {2, 0, 0},  {2, 6, 0}};
    for (const auto& t : taue)
        EXPECT_EQ(TaueSkladu45(t[0], static_cast<int>(t[1])), t[2]) << t[0] << ' ' << t[1];
    EXPECT_EQ(MinPlocha45(0), 150);
    EXPECT_EQ(MinPlocha45(3), 1000);
    EXPECT_EQ(MinPlocha45(4), 0);
}

TEST(SkladyTables, LimitStorageHeight)
{
    struct Case
    {
        int typ, skupina;
        double c, hsc;
    };
    const Case cases[] = {
        {0, 1, 0.9, 3.0},   {0, 4, 0.8, 4.5},  {0, 4, 0.5, 6.0},  {0, 5, 0.5, 4.5},  {1, 2, 0.6, 6.0},
        {1, 5, 0.45, 6.0},  {2, 5, 0.81, 6.0}, {2, 6, 0.9, -1},   {2, 6, 0.7, 4.5},  {3, 2, 0.45, 0},
        {3, 6, 0.5, 12.0},  {3, 7, 1.0, 4.5},  {0, 6, 0.4, -1},   {2, 7, 0.4, -1},   {1, 0, 0.4, -1},
        // compared as displayed: 0.801 shows as 0,80
        {3, 1, 0.801, 12.0}, {3, 1, 0.504, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.typ << " group " << c.skupina << " c=" << c.c);
        EXPECT_EQ(MezniVyska45(c.typ, c.skupina, c.c), c.hsc);
    }
}

} // namespace
} // namespace kx
