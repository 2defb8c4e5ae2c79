#pragma once

#include <QString>

namespace kx {

// The overflow error of the calculations (the model's real-number arithmetic raises the same text).
inline constexpr char16_t cChybaPreteceni[] = u"Přetečení při výpočtu!";

// Sums and products of whole counts entered by the user; a result outside the int range raises
// Exception with cChybaPreteceni instead of wrapping round to a negative number.
int AddChecked(int a, int b);
int MulChecked(int a, int b);

} // namespace kx
