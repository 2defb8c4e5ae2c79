/*
 * Looks up points in the numeric tables of the shared StandardsTables object, on their keys,
 * between them and beyond their ends. Between keys the values are interpolated, and outside the
 * range the value at the end is used. Where the table has no data the lookup returns its
 * NeniHodnota, which VypoctiSk passes on instead of calculating with it.
 */
#include "standards/StandardsTables.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

const StandardsTables& T()
{
    return StandardsTables::instance();
}

struct Kp1Case
{
    double proc, expected;
};

class Kp1Test : public ::testing::TestWithParam<Kp1Case>
{
};

// 8.5 lies a quarter of the way from 0.8 at 8 to 0.75 at 10, which gives 0.7875. Arguments of 5
// and 90 are held at the end values 0.8 and 0.1.
TEST_P(Kp1Test, Value)
{
    EXPECT_NEAR(T().TabKP1->KP1(GetParam().proc), GetParam().expected, 1e-12);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, Kp1Test, ::testing::Values(
    Kp1Case{10,  0.75},
    Kp1Case{11,  0.74},
    Kp1Case{5,   0.8},
    Kp1Case{90,  0.1},
    Kp1Case{8,   0.8},
    Kp1Case{8.5, 0.7875},
    Kp1Case{75,  0.1},
    Kp1Case{72.5, 0.125}
));
// clang-format on

struct K10K11Case
{
    double taue, k10, k11, ikw;
};

class K10K11Test : public ::testing::TestWithParam<K10K11Case>
{
};

// The tolerances follow the decimals written in the cases, such as 0.8967 and 68.33. A taue of 200
// gives the same values as 180.
TEST_P(K10K11Test, Values)
{
    const K10K11Case& c = GetParam();
    const rK10K11 r = T().TabK10K11->K10K11(c.taue);
    EXPECT_NEAR(r.K10, c.k10, 1e-4);
    EXPECT_NEAR(r.K11, c.k11, 1e-9);
    EXPECT_NEAR(r.IkW, c.ikw, 1e-2);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, K10K11Test, ::testing::Values(
    K10K11Case{20,  0.8967, 1.3,  68.33},
    K10K11Case{200, 0.29,   0.42, 205},
    K10K11Case{180, 0.29,   0.42, 205},
    K10K11Case{5,   1.57,   2.27, 38},
    K10K11Case{60,  0.49,   0.70, 124}
));
// clang-format on

TEST(TabK3, KnownRowsAndClamping)
{
    const auto& t = *T().TabK3;
    EXPECT_DOUBLE_EQ(t.K3(5, 2), 5.39);
    EXPECT_DOUBLE_EQ(t.K3(10, 8.4), 5.58);
    EXPECT_NEAR(t.K3(10, 2.85), (5.39 + 5.82) / 2, 1e-9);
    EXPECT_DOUBLE_EQ(t.K3(20000, 10), 2.35);
    EXPECT_DOUBLE_EQ(t.K3(10001, 2.7), 2.54);
    EXPECT_EQ(t.K3(10000, 2.7), t.NeniHodnota); // the last key interpolates from the row before it
    // K3 is 5.39 here and is multiplied by the first argument, 10. The tolerance is wider because
    // 2.7 is passed as a float.
    EXPECT_NEAR(VypoctiSk(t, 10, 2.7f), 53.9, 1e-5);
}

TEST(TabK3, RowsNotKnownHaveNoValue)
{
    const auto& t = *T().TabK3;
    EXPECT_EQ(t.K3(15, 3), t.NeniHodnota);
    EXPECT_EQ(t.K3(500, 3), t.NeniHodnota);
    EXPECT_EQ(VypoctiSk(t, 500, 3), t.NeniHodnota);
}

TEST(TabTauE, KnownRowsAndClamping)
{
    const auto& t = *T().TabTauE;
    EXPECT_DOUBLE_EQ(t.TauE(5, 0.005), 1);
    EXPECT_DOUBLE_EQ(t.TauE(1, 0.001), 1);
    EXPECT_DOUBLE_EQ(t.TauE(5, 0.2), 6);
    EXPECT_NEAR(t.TauE(5, 0.0125), 2.5, 1e-9);
    EXPECT_DOUBLE_EQ(t.TauE(700, 0.015), 149);
    EXPECT_DOUBLE_EQ(t.TauE(900, 1), 180);
    // Missing data is not replaced by the nearest known value, unlike an argument outside the
    // range.
    EXPECT_EQ(t.TauE(7, 0.005), t.NeniHodnota);
    EXPECT_EQ(t.fSloupec.size(), 50u);
    EXPECT_EQ(t.fRadek.size(), 16u);
}

} // namespace
