#pragma once

#include <QString>

namespace kx {

// The resource path of the program's mascot picture (an SVG drawn for the program).
QString MascotPicture();

} // namespace kx
