#pragma once

class QWidget;

namespace kx {

// How StopApplication ends: return to the caller, end the caller's operation with the silent
// abort, or end the process at once.
enum tStopType { stTerminate = 0, stAbort = 1, sthalt = 2 };

// Brings a window to the foreground (restored when minimised, raised, activated).
void SetToForeground(QWidget* form);

// Hides the main windows, asks the application to quit and lets pending events run; then returns
// (stTerminate), throws EAbort (stAbort) or exits the process with code 0 (sthalt).
void StopApplication(tStopType type);

} // namespace kx
