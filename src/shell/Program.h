#pragma once

#include <QString>

namespace kx {

// The class name under which the running instance is found.
inline const QString MainClassName = QStringLiteral("T_MainKalorix");

// The program's start (with its windows, so the windows' library defines it), from the settings and tables through the single-instance guard and the
// splash to the main window and its message loop. Returns the exit code: 255 when a running
// instance took the command line over, 1 when the start failed (its message shown), otherwise 0.
int RunProgram(int argc, char** argv);

} // namespace kx
