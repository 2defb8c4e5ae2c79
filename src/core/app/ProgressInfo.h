#pragma once

#include <QString>

namespace kx {

// A replaceable progress hook taking a text. It does nothing until the information box sets
// it: then a non-empty text shows in the shared box and the empty text hides the box.
using ProgressInfoProc = void (*)(const QString& text);

extern ProgressInfoProc ProgressInfo;

} // namespace kx
