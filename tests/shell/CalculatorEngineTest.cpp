/*
 * Runs expressions through CalculatorEngine and checks what a user would see: the outcome, the
 * display text, the error position and the history. Formatting is tested by itself through the
 * static FormatResult, the rest by calling Calculate in sequence on one engine. The order of those
 * calls matters, because each result feeds the variable v of the next and each expression enters
 * the history. The last test passes the state through the settings store into a second engine.
 */
#include "core/SettingsFixture.h"

#include "core/settings/IniMain.h"
#include "shell/CalculatorEngine.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;
using Outcome = CalculatorEngine::Outcome;

namespace {

// In format 1 digits sets the least length of the exponent (2 gives E+01, 0 gives E+1), in 2 to 4
// the number of decimals. Format 0 shows 1/3 to twelve places even with digits at 2, and 2e15 is
// too large for format 2 and comes out with an exponent.
struct FormatCase
{
    double value;
    int frm;
    int digits;
    const char16_t* expected;
};

class CalculatorFormatTest : public ::testing::TestWithParam<FormatCase>
{};

} // namespace

TEST_P(CalculatorFormatTest, ShowsTheValueInTheChosenFormat)
{
    const FormatCase& c = GetParam();
    EXPECT_EQ(CalculatorEngine::FormatResult(c.value, c.frm, c.digits), QString::fromUtf16(c.expected));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Formats, CalculatorFormatTest, ::testing::Values(
    FormatCase{12.5,        0, 2, u"12,5"},
    FormatCase{1.0 / 3,     0, 2, u"0,333333333333"},
    FormatCase{12.5,        1, 2, u"1,25000000000E+01"},
    FormatCase{12.5,        1, 0, u"1,25000000000E+1"},
    FormatCase{12.5,        2, 2, u"12,50"},
    FormatCase{12.5,        2, 0, u"13"},
    FormatCase{1234567.891, 3, 2, u"1\u00a0234\u00a0567,89"},
    FormatCase{12.5,        4, 2, u"12,50 Kč"},
    FormatCase{2e15,        2, 2, u"2,00000000000E+15"}));
// clang-format on

TEST(CalculatorEngineTest, EvaluatesAndReportsErrorsWithTheirPosition)
{
    CalculatorEngine calc;
    EXPECT_EQ(calc.Calculate(u"  "_s), Outcome::Empty);
    EXPECT_EQ(calc.Display(), QString());
    EXPECT_EQ(calc.Calculate(u"2+2"_s), Outcome::Ok);
    EXPECT_EQ(calc.Display(), u"4,00"_s);
    EXPECT_EQ(calc.Calculate(u"2+*3"_s), Outcome::Error);
    EXPECT_EQ(calc.Display(), u"#Error"_s);
    // The exact place is left open: the position need only fall within the four characters,
    // counted from 1.
    EXPECT_GE(calc.ErrorPosition(), 1);
    EXPECT_LE(calc.ErrorPosition(), 4);
    EXPECT_EQ(calc.History(), QStringList{u"2+2"_s}) << "errors stay out of the history";
    EXPECT_EQ(calc.Calculate(u"1/0"_s), Outcome::Error);
}

TEST(CalculatorEngineTest, VariablesReadThePreviousResult)
{
    // The variable is read back from the display text, in either case of the letter. So 25/2 gives
    // 12,50, doubled 25,00, times 100 in format 3 "2 500,00", and that text has to parse as 2500
    // for V+1 to give 2501.
    CalculatorEngine calc;
    ASSERT_EQ(calc.Calculate(u"25/2"_s), Outcome::Ok);
    EXPECT_EQ(calc.Display(), u"12,50"_s);
    ASSERT_EQ(calc.Calculate(u"v*2"_s), Outcome::Ok);
    EXPECT_EQ(calc.Display(), u"25,00"_s);
    calc.SetFrm(3);
    ASSERT_EQ(calc.Calculate(u"V*100"_s), Outcome::Ok);
    EXPECT_EQ(calc.Display(), u"2\u00a0500,00"_s);
    ASSERT_EQ(calc.Calculate(u"V+1"_s), Outcome::Ok) << "thousands separators are dropped";
    EXPECT_EQ(calc.Value(), 2501);
    // The products are zero, so the line checks only that Pi and E are known names; x is not and
    // gives an error.
    ASSERT_EQ(calc.Calculate(u"Pi*0+E*0+1"_s), Outcome::Ok);
    EXPECT_EQ(calc.Calculate(u"x+1"_s), Outcome::Error);
    calc.SetDisplay(u"#Error"_s);
    ASSERT_EQ(calc.Calculate(u"v+1"_s), Outcome::Ok) << "an empty rest reads as 0";
    EXPECT_EQ(calc.Value(), 1);
}

TEST(CalculatorEngineTest, DegreesMinutesSecondsUnit)
{
    // The unit governs both the angle a function takes and, for UnitDms, the display: sin(30) is
    // 0.5, shown as 0 degrees 30 minutes.
    CalculatorEngine calc;
    calc.SetUnit(CalculatorEngine::UnitDms);
    ASSERT_EQ(calc.Calculate(u"sin(30)"_s), Outcome::Ok);
    EXPECT_EQ(calc.Display(), u"0 30'0\""_s);
    ASSERT_EQ(calc.Calculate(u"30°15'"_s), Outcome::Ok) << "the degree key's sign reads as degrees";
    EXPECT_EQ(calc.Display(), u"30 15'0\""_s);
    ASSERT_EQ(calc.Calculate(u"30 15' 20\""_s), Outcome::Ok);
    EXPECT_EQ(calc.Display(), u"30 15'20\""_s);
    calc.SetUnit(CalculatorEngine::UnitDeg);
    ASSERT_EQ(calc.Calculate(u"cos(60)"_s), Outcome::Ok);
    EXPECT_EQ(calc.Display(), u"0,50"_s);
    calc.SetUnit(CalculatorEngine::UnitRad);
    ASSERT_EQ(calc.Calculate(u"cos(0)"_s), Outcome::Ok);
    EXPECT_EQ(calc.Display(), u"1,00"_s);
    // The degree key's sign keeps an angle in degrees whatever the unit.
    ASSERT_EQ(calc.Calculate(u"sin(30°)"_s), Outcome::Ok);
    // Read as radians, 30 would give about -0,99 here.
    EXPECT_EQ(calc.Display(), u"0,50"_s);
    calc.SetUnit(CalculatorEngine::UnitGrad);
    // tan(45°) is 1, so the sum is 6; 45 taken as gradians would give about 5,85.
    ASSERT_EQ(calc.Calculate(u"tan(45°)+2 + 3"_s), Outcome::Ok);
    EXPECT_EQ(calc.Display(), u"6,00"_s);
}

TEST(CalculatorEngineTest, HistoryKeepsOneLineEachAndThirtyTwoAtMost)
{
    CalculatorEngine calc;
    calc.Calculate(u"1+1"_s);
    calc.Calculate(u"1+1"_s);
    EXPECT_EQ(calc.History(), QStringList{u"1+1"_s});
    // Repeating the newest line adds nothing, while repeating an older one moves it to the front.
    calc.Calculate(u"2+2"_s);
    calc.Calculate(u"1+1"_s);
    EXPECT_EQ(calc.History(), (QStringList{u"1+1"_s, u"2+2"_s}));
    // The loop enters 33 different lines, 0*1 to 32*1. With room for 32, the two earlier lines and
    // 0*1 are pushed out.
    for (int i = 0; i < 33; ++i)
        calc.Calculate(u"%1*1"_s.arg(i));
    ASSERT_EQ(calc.History().size(), CalculatorEngine::MaxCount);
    EXPECT_EQ(calc.History().front(), u"32*1"_s);
    EXPECT_EQ(calc.History().back(), u"1*1"_s) << "the oldest went";
}

class CalculatorSettingsTest : public test::SettingsFixture
{};

TEST_F(CalculatorSettingsTest, SettingsRoundTripAndOutOfRangeValuesAreClamped)
{
    CalculatorEngine calc;
    calc.LoadSettings(_Ini());
    EXPECT_EQ(calc.Unit(), 0);
    EXPECT_EQ(calc.Digits(), 2);
    EXPECT_EQ(calc.Frm(), 2);
    calc.Calculate(u"1+2"_s);
    calc.Calculate(u"3+4"_s);
    calc.SetUnit(3);
    calc.SetDigits(5);
    calc.SetFrm(4);
    calc.SaveSettings(_Ini());

    // A fresh engine can have these values only from the store.
    CalculatorEngine again;
    again.LoadSettings(_Ini());
    EXPECT_EQ(again.History(), (QStringList{u"3+4"_s, u"1+2"_s}));
    EXPECT_EQ(again.Unit(), 3);
    EXPECT_EQ(again.Digits(), 5);
    EXPECT_EQ(again.FrmCaption(), u"C"_s);

    // 17 is brought down to the highest unit, 3, and -3 up to the lowest format, 0.
    _Ini().WriteInteger(u"Program"_s, u"Stupen"_s, 17);
    _Ini().WriteInteger(u"Program"_s, u"Typ výpisu"_s, -3);
    again.LoadSettings(_Ini());
    EXPECT_EQ(again.Unit(), 3);
    EXPECT_EQ(again.Frm(), 0);
}
