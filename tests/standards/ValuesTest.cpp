/*
 * Checks how numbers are rounded, compared and stepped by helpers that treat a value the way it is
 * shown to the user. Tables of cases feed parameterised fixtures, so a new case needs only a new
 * row. The display pattern is state shared by Uprav and Porovnej. Tests that change it therefore
 * use a fixture of their own that puts the default back.
 */
#include "standards/Values.h"

#include "core/app/Exceptions.h"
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
    EXPECT_EQ(cNeniHodnota, -9.917737485E-37);
    EXPECT_EQ(cNeniHodnotaStr, u"-"_s);
    EXPECT_EQ(Rimske[0], u"?????"_s);
    EXPECT_EQ(Rimske[4], u"IV"_s);
    EXPECT_EQ(Rimske[10], u"X"_s);
    EXPECT_EQ(FormatUprav(), u"%n"_s);
    EXPECT_EQ(FormatOdstupu(), u"%n"_s);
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

TEST_P(UpravTest, RoundsAsDisplayed)
{
    // 2.675 has no exact binary form and is stored slightly below its decimal value, yet 2.68 is
    // expected, so the rounding has to follow the decimal digits. The comparison is exact, but it
    // does not tell -0.0 from 0.0.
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
    // The pattern outlives the test that sets it. Without this reset, tests that expect two
    // decimals would depend on the order of the run.
    void TearDown() override { SetFormatUprav(u"%n"_s); }
};

TEST_F(UpravPatternTest, FollowsTheDisplayPattern)
{
    SetFormatUprav(u"%0.0n"_s);
    EXPECT_EQ(Uprav(1234.5), 1235.0);
    SetFormatUprav(u"%.3f"_s);
    EXPECT_EQ(Uprav(1.23456), 1.235);
    // The unit after the number makes the shown text unreadable as a number. Both calls throw,
    // which ties Porovnej to the same pattern as Uprav.
    SetFormatUprav(u"%4.3n m"_s);
    EXPECT_THROW(Uprav(1.5), EConvertError); // a pattern whose text is not a number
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
    // 1.005 and 1.01 are equal here because both show as 1.01, while 1.006 against 1.0 compares
    // 1.01 with 1.00.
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
    // A ceiling moves towards positive infinity, so -2.5 becomes -2 and not -3.
    EXPECT_EQ(MyRound(-2.5), -2);
    EXPECT_EQ(MyRound(-0.2), 0);
    // Values beyond the range of int stop at its limits and NaN gives 0. A plain cast would be
    // undefined for all three.
    EXPECT_EQ(MyRound(1e20), std::numeric_limits<int>::max());
    EXPECT_EQ(MyRound(-1e20), std::numeric_limits<int>::min());
    EXPECT_EQ(MyRound(std::nan("")), 0);
}

struct HalfStepCase
{
    double value, up, down;
};

class HalfStepTest : public ::testing::TestWithParam<HalfStepCase>
{
};

TEST_P(HalfStepTest, RoundsToHalves)
{
    // For negative values both directions go towards zero: -2.1 gives -2.0 up and down, where a
    // true floor to halves would give -2.5.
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

TEST(RoundingTest, Procenta)
{
    EXPECT_DOUBLE_EQ(Procenta(200, 15), 30);
}

} // namespace
} // namespace kx
