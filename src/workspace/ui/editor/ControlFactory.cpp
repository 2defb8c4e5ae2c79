/*
 * Makes the editor's input widgets with their object names, captions and starting values. A radio
 * group keeps its button group as a direct child of the box, with ids equal to the item indexes;
 * ButtonGroup and RadioItems depend on both facts to get from the box back to its items.
 */
#include "workspace/ui/editor/ControlFactory.h"

#include "core/ui/EditN.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>

namespace kx {

TEditN* NewNumber(QWidget* parent, const tNumberField& field)
{
    auto* e = new TEditN(parent);
    e->setObjectName(QString::fromUtf16(field.name));
    e->SetLabelCaption(QString::fromUtf16(field.caption));
    e->SetEditType(field.type);
    e->SetEditPrecision(field.decimals);
    // The hint states the range in the form the check reports it (each setter renews it).
    e->SetCheckType(field.check);
    e->SetCheckMinimum(field.min);
    e->SetCheckMaximum(field.max);
    // The value is set for integer and float fields only; any other type ignores it. The cast cuts
    // decimals off, so 2.9 becomes 2.
    if (field.type == etInteger)
        e->SetInteger(static_cast<int>(field.value));
    else if (field.type == etFloat)
        e->SetFloat(field.value);
    return e;
}

QCheckBox* NewCheck(QWidget* parent, const QString& name, const QString& caption, bool checked)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    c->setChecked(checked);
    return c;
}

QRadioButton* NewRadio(QWidget* parent, const QString& name, const QString& caption, bool checked)
{
    auto* r = new QRadioButton(caption, parent);
    r->setObjectName(name);
    r->setChecked(checked);
    return r;
}

QGroupBox* NewRadioGroup(QWidget* parent, const QString& name, const QString& caption, const QStringList& items,
                         int checked, int columns)
{
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    auto* group = new QButtonGroup(box);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(6, 2, 6, 2);
    grid->setVerticalSpacing(0);
    // Rounds up, filling column by column. Five items in two columns give (5 + 1) / 2 = 3 rows,
    // and item 3 lands in row 0, column 1. columns must be at least 1, as it is the divisor.
    const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items.at(i), box);
        group->addButton(button, i);
        grid->addWidget(button, i % rows, i / rows);
    }
    // An index outside the list, such as -1, leaves the group with no button checked.
    if (checked >= 0 && checked < items.size())
        group->button(checked)->setChecked(true);
    return box;
}

QButtonGroup* ButtonGroup(const QWidget* radioGroup)
{
    return radioGroup ? radioGroup->findChild<QButtonGroup*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

QStringList RadioItems(const QWidget* radioGroup)
{
    QStringList items;
    // Stops at the first id without a button, which is the end because ids run from 0 without
    // gaps. A null or groupless widget gives an empty list.
    if (QButtonGroup* g = ButtonGroup(radioGroup))
        for (int i = 0; g->button(i); ++i)
            items.append(g->button(i)->text());
    return items;
}

void SetTag(QWidget* control, int tag)
{
    control->setProperty("tag", tag);
}

} // namespace kx
