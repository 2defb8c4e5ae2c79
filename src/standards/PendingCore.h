#pragma once

// Stand-ins for shared number functions of the core layer that are not on this branch yet; each
// is replaced by the core function of the same meaning as soon as it is there.

#include <QString>

namespace kx::pending {

inline constexpr double NoValue = -9.917737485E-37;

// The value rounded the way "%n" displays it (two decimals).
double DisplayRounded(double value);

// Word wrap at a width (carriage return at the blank nearest before each width step).
QString WrapText(const QString& text, int width);

} // namespace kx::pending
