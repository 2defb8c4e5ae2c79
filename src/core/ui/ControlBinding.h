#pragma once

#include "core/datafile/DataFile.h"

#include <QString>

class QObject;
class QWidget;

namespace kx {

// The control binding: the inputs of a window (or of one panel or page of it) move between the
// widgets and one section of a document in one call. A widget's document key is its objectName;
// its "tag" is the integer dynamic property "tag" (0 when unset):
//   - negative: the widget is not bound, and a container with a negative tag is skipped with
//     everything inside it (the container the pass starts from excepted; recording defaults
//     looks at no tags);
//   - 444: the widget's hint (tool tip "|" status tip) is stored too, under "Hint " + name;
//   - a string grid keeps its key column in bits 0-7 and its value column in bits 8-15.
// Unnamed widgets, Qt's own inner widgets (names beginning with "qt_") and separate windows are
// never bound. The widget kinds, tested in this order:
//   TEditN                     integer, float or text by its edit type
//   QListWidget whose items show check boxes
//                              check list box: comma list of the checked items' names
//   QPlainTextEdit, QTextEdit without rich text
//                              memo: its lines as comma text
//   QCheckBox, QRadioButton    Boolean
//   QComboBox, editable        its text; in write mode also name + ".text"
//   QComboBox, not editable    item index; in write mode also name + ".text"
//   QTableWidget               string grid, written only: name + ".Rows", ".Items", "." + row
//                              number and "." + key; the shown horizontal header is its one
//                              fixed row, a hidden header means none; it has no fixed columns
//   a widget owning a QButtonGroup
//                              radio group: index of the checked button in the group's order
//   QLineEdit                  text
//   QTextEdit with rich text   rich-text editor: its document in the native rich-text format
//                              as a stream value (the editor's RichDocument when its document
//                              is one's body, else the document's text and formats)
// After the value is set in read and put-defaults modes the "click handler" runs: clicked() of a
// check box or radio button, activated() of a combo box, idClicked() of a radio group's button
// group.
// A stored value that cannot be read never ends the pass: the control takes its recorded default
// (or is emptied when none is recorded) and the other controls are bound as usual.

// One binding pass over the widgets inside control (not control itself). Nothing happens with an
// empty section, nor in dwWrite when the document is read-only. dwImplic and dwRImplic use the
// section for rich-text editors only.
void WorkControlsEx(tDataFile& document, tDataWork work, QWidget* control, const QString& section);
// dwWrite when save is true, else dwRead.
void WorkControls(tDataFile& document, bool save, QWidget* control, const QString& section);
// Records the widgets' current values as the defaults for new objects (dwRImplic into the section
// cIMplicName); every call appends, and the first recorded line of a name counts.
void AssignImplic(tDataFile& document, QWidget* control);

// The flat look of Program/"Flat" (default off) for the tool buttons (the speed buttons) inside
// component, at any depth. Nothing happens when component's tag is negative; a button with a
// negative tag keeps its look; edit, spin and combo boxes keep the look of their inner buttons,
// tool bars and tab bars that of theirs, and Qt's own inner widgets are left alone.
void AssignFlat(QObject* component);

// The "tag" of a widget, 0 when it has none.
int ControlTag(const QObject* control);

} // namespace kx
