/*
 * Wraps floating-point operations so that a caller gets either a finite number or an ECalcError:
 * arguments are tested first, then the result goes through Checked.
 */
#include "model/base/CheckedMath.h"

#include <cmath>

namespace kx {

namespace {

[[noreturn]] void Fail(const char16_t* text)
{
    throw ECalcError(QString::fromUtf16(text));
}

} // namespace

double Checked(double value)
{
    if (!std::isfinite(value))
        Fail(cChybaPreteceni);
    return value;
}

double Div(double a, double b)
{
    if (b == 0.0)
        Fail(cChybaDeleniNulou);
    return Checked(a / b);
}

double Sqrt(double value)
{
    if (value < 0.0)
        Fail(cChybaOdmocniny);
    return Checked(std::sqrt(value));
}

double Ln(double value)
{
    // Negated so that NaN, which fails every comparison, is refused along with zero and negatives.
    if (!(value > 0.0))
        Fail(cChybaLogaritmu);
    return Checked(std::log(value));
}

double Log10(double value)
{
    if (!(value > 0.0))
        Fail(cChybaLogaritmu);
    return Checked(std::log10(value));
}

double Pow(double base, double exponent)
{
    if (base < 0.0 && exponent != std::floor(exponent))
        Fail(cChybaOdmocniny);
    if (base == 0.0 && exponent < 0.0)
        Fail(cChybaDeleniNulou);
    // The operands are checked too, because std::pow(1, NaN) and std::pow(NaN, 0) give 1 and would
    // hide the NaN.
    return Checked(std::pow(Checked(base), Checked(exponent)));
}

} // namespace kx
