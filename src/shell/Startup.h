#pragma once

#include <QString>

namespace kx {

// Builds the standards tables and the extinguisher table before the first window (the carried
// texts and the table files of the installed data folder). Empty when they stand; otherwise the message that names the table
// file and line that do not fit, with which the start ends.
QString BuildStandardsTables();

} // namespace kx
