#pragma once

#include <QString>

namespace kx {

// Whether the desktop has a program for telephone links (x-scheme-handler/tel), asked through
// xdg-mime; false when xdg-mime is missing or names none.
bool HasCallHandler();

// Asks the desktop's telephone program to dial the number (a tel: link; blanks dropped). False
// when there is no such program or the number holds nothing to dial.
bool RequestCall(const QString& number);

} // namespace kx
