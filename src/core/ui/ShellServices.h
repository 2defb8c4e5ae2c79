#pragma once

#include <QString>

class QWidget;

namespace kx {

// Asks the desktop to dial the number; without a telephone program it tells the user whom to
// call instead ("Telefon").
void CallTelephon(const QString& number, const QString& name);

// Enables or disables the control and every control inside it; a window itself stays enabled.
void EnabledAll(bool state, QWidget* control);

} // namespace kx
