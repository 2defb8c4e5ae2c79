#pragma once

#include "core/datafile/DataFile.h"
#include "core/text/StringList.h"
#include "core/text/TextFunctions.h"
#include "core/ui/EditN.h"
#include "standards/TablePicking.h"
#include "standards/ui/TablePicker.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QString>
#include <QStringList>

namespace kx {

// Small builders of the editor's input controls: each control named by its document key.

// The tag of a control whose hint is stored beside its value.
inline constexpr int kHintTag = 444;

inline TEditN* NewEdit(QWidget* parent, const QString& name, const QString& caption, TEditTypes type,
                       int precision = 2)
{
    auto* e = new TEditN(parent);
    e->setObjectName(name);
    e->SetLabelCaption(caption);
    e->SetEditType(type);
    e->SetEditPrecision(precision);
    e->SetEditWidth(70);
    if (type == etInteger)
        e->SetInteger(0);
    else
        e->SetFloat(0);
    return e;
}

inline void SetRange(TEditN* e, TCheckType type, double min, double max = 0)
{
    e->SetCheckType(type);
    e->SetCheckMinimum(min);
    e->SetCheckMaximum(max);
}

inline QCheckBox* NewCheck(QWidget* parent, const QString& name, const QString& caption, const QString& hint = {})
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    if (!hint.isEmpty())
        c->setToolTip(hint);
    return c;
}

inline QRadioButton* NewRadio(QWidget* parent, const QString& name, const QString& caption, const QString& hint = {})
{
    auto* r = new QRadioButton(caption, parent);
    r->setObjectName(name);
    if (!hint.isEmpty())
        r->setToolTip(hint);
    return r;
}

// A radio group: a named box owning the button group, stored as the checked item's index.
inline QGroupBox* NewRadioGroup(QWidget* parent, const QString& name, const QString& title, const QStringList& items,
                                int columns = 1)
{
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(name);
    auto* group = new QButtonGroup(box);
    auto* layout = new QGridLayout(box);
    const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items.at(i), box);
        group->addButton(b, i);
        layout->addWidget(b, i % rows, i / rows);
    }
    group->button(0)->setChecked(true);
    return box;
}

inline QButtonGroup* GroupOf(const QGroupBox* box)
{
    return box->findChild<QButtonGroup*>(QString(), Qt::FindDirectChildrenOnly);
}

// The table picker over a table, preselecting the rows last chosen for the object (stored under
// key as an escaped comma list); on OK the choice is stored back and r holds its sums.
inline bool VyberZTabulky(tDataFile& data, const QString& section, const QString& key, const TTabFile& table,
                          RResult& r, QStringList& vyber)
{
    vyber = FromCommaText(FromFile(data.ReadString(section, key, QString())));
    if (!TabulkaExecute(table, r, vyber))
        return false;
    data.WriteString(section, key, wsString, ToFile(ToCommaText(vyber)));
    return true;
}

} // namespace kx
