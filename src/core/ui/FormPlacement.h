#pragma once

#include <QRect>
#include <QString>

class QWidget;

namespace kx {

class IniFile;
class tMyIni;
class T_IniMain;

// Where a form is placed when it is created; a window carries it as the integer property
// "Position" (none means poDesigned).
enum TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter,
                 poMainFormCenter, poOwnerFormCenter };

// The program's main window, once it exists (a minimised state is not restored onto it).
void SetApplicationMainForm(QWidget* form);
QWidget* ApplicationMainForm();

// The bounding rectangle of all screens.
QRect DesktopRect();

// The face every form read from the store takes ("Tahoma"), its size and style kept.
void SetFormFace(QWidget* Form);

// Placement in the program's store: section = the form's name without trailing digits; keys
// "DPI", "Stav", "Styl", "X", "Y", "Sirka", "Vyska", "Zapnuty", "Viditelny".
void WriteForm(tMyIni& Ini, QWidget* Form);
QWidget* ReadForm(tMyIni& Ini, QWidget* Form);
void WriteForm(T_IniMain& Ini, QWidget* Form);
QWidget* ReadForm(T_IniMain& Ini, QWidget* Form);

// Placement through the generic store (`ini` unless given): section "Forms\" + the form's name
// without trailing digits and underscores; keys "State", "With", "Heigt", "Left", "Top".
QString FormKey(const QWidget* Form);
bool FirstRun(const QWidget* Form, IniFile* Ini = nullptr);
void SaveForm(QWidget* Form, IniFile* Ini = nullptr);
void LoadForm(QWidget* Form, IniFile* Ini = nullptr);
// Keeps the form on the desktop: edges left or above it move onto it; a form reaching past its
// right or bottom edge is cut to the desktop's size and moved back onto it.
void CheckForm(QWidget* Form);

} // namespace kx
