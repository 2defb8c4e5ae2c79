#pragma once

#include "core/text/EditNValue.h"

#include <QString>
#include <QStringList>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QRadioButton;
class QWidget;

namespace kx {

class TEditN;

// The editor's controls are document keys: each is made with its name, its design value (the
// default a new object takes) and, for numbers, the range the field itself checks.
struct tNumberField
{
    const char16_t* name;
    const char16_t* caption;
    TEditTypes type;
    int decimals;
    double value;
    TCheckType check = ctNone;
    double min = 0;
    double max = 0;
};
TEditN* NewNumber(QWidget* parent, const tNumberField& field);
QCheckBox* NewCheck(QWidget* parent, const QString& name, const QString& caption, bool checked = false);
QRadioButton* NewRadio(QWidget* parent, const QString& name, const QString& caption, bool checked = false);
// A radio group: a box owning a button group of unnamed buttons, bound as the checked index.
QGroupBox* NewRadioGroup(QWidget* parent, const QString& name, const QString& caption, const QStringList& items,
                         int checked = 0, int columns = 1);
QButtonGroup* ButtonGroup(const QWidget* radioGroup);
// The captions of a radio group's items, by index.
QStringList RadioItems(const QWidget* radioGroup);

// The "tag" of a control: negative keeps it out of the binding.
void SetTag(QWidget* control, int tag);

} // namespace kx
