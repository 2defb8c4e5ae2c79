#pragma once

#include "core/expr/CheckedInt.h"
#include "model/base/Objekty.h"

#include <QString>

namespace kx {

// Arithmetic of the calculations. A division by zero, a root or logarithm of a negative number or
// an overflow raises the calculation error with a fixed text, which the object stores as its
// result; nothing lets inf or NaN reach a displayed value.
inline constexpr char16_t cChybaDeleniNulou[] = u"Dělení nulou!";
inline constexpr char16_t cChybaOdmocniny[] = u"Odmocnina ze záporného čísla!";
inline constexpr char16_t cChybaLogaritmu[] = u"Logaritmus nekladného čísla!";

// The value itself, or the overflow error when it is not finite.
double Checked(double value);
double Div(double a, double b);
double Sqrt(double value);
double Ln(double value);
double Log10(double value);
// Power with a real exponent; a negative base needs a whole exponent.
double Pow(double base, double exponent);

} // namespace kx
