/*
 * Checks the guarded arithmetic functions from both sides: a table pairs each faulty call with the
 * error text it must raise, and a second test compares valid arguments with the plain mathematical
 * result. The table stores its calls as closures, so none is evaluated until ErrorOf runs it and
 * turns the thrown ECalcError into its message.
 */
#include "model/base/CheckedMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace kx;

namespace {

struct FaultCase
{
    const char* name;
    std::function<double()> call;
    const char16_t* text;
};

// Empty when nothing is thrown, so a call that wrongly succeeds fails the comparison with its
// expected text. Other exception types are not caught here.
QString ErrorOf(const std::function<double()>& call)
{
    try {
        call();
    } catch (const ECalcError& e) {
        return e.message();
    }
    return QString();
}

} // namespace

TEST(CheckedMath, FaultsRaiseTheCalculationErrorWithItsText)
{
    const double inf = std::numeric_limits<double>::infinity();
    // clang-format off
    const FaultCase cases[] = {
        {"division by zero",       [] { return Div(1.0, 0.0); },      cChybaDeleniNulou},
        {"zero by zero",           [] { return Div(0.0, 0.0); },      cChybaDeleniNulou},
        {"root of negative",       [] { return Sqrt(-1e-9); },        cChybaOdmocniny},
        {"log of zero",            [] { return Ln(0.0); },            cChybaLogaritmu},
        {"log10 of negative",      [] { return Log10(-2.0); },        cChybaLogaritmu},
        {"log of NaN",             [] { return Ln(std::nan("")); },   cChybaLogaritmu},
        {"overflowing division",   [] { return Div(1e308, 1e-10); },  cChybaPreteceni},
        {"overflowing power",      [] { return Pow(10.0, 400.0); },   cChybaPreteceni},
        {"fractional power of -x", [] { return Pow(-8.0, 1.0 / 3); }, cChybaOdmocniny},
        {"zero to negative power", [] { return Pow(0.0, -1.0); },     cChybaDeleniNulou},
        {"infinite input",         [inf] { return Checked(inf); },    cChybaPreteceni},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(ErrorOf(c.call), QString::fromUtf16(c.text)) << c.name;
}

TEST(CheckedMath, SoundValuesPassThrough)
{
    EXPECT_DOUBLE_EQ(Div(1.65, 0.55), 1.65 / 0.55);
    EXPECT_DOUBLE_EQ(Sqrt(0.0), 0.0);
    EXPECT_DOUBLE_EQ(Ln(1.0), 0.0);
    EXPECT_DOUBLE_EQ(Log10(1000.0), 3.0);
    // A negative base passes with a whole exponent; the same kind of base with exponent 1/3 is in
    // the fault table.
    EXPECT_DOUBLE_EQ(Pow(-2.0, 3.0), -8.0);
    EXPECT_DOUBLE_EQ(Pow(27.0, 1.0 / 3), 3.0);
}
