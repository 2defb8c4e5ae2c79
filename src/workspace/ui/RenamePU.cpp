/*
 * Lets the user rename many compartments at once in a dialog and hands the names to the list after
 * confirmation. RunRenamePU copies the names into list items, each carrying its object and
 * original name, and runs the dialog modally. Renaming by format or by hand changes the items'
 * texts alone, so cancelling needs no undo. OK stays disabled until something was renamed, and
 * that same state tells Storno whether there is work to lose. Accepting is blocked while two
 * compartments would share a name; ApplyRename then works from the items' final state.
 */
#include "workspace/ui/RenamePU.h"

#include "core/app/MsgBoxAnswers.h"
#include "core/settings/IniMain.h"
#include "core/text/NumberFormat.h"
#include "core/ui/FormPlacement.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ShowDialog.h"
#include "model/base/Objekty.h"
#include "model/base/Seznam.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

const QString kProgram = u"Program"_s;
const QString kRenFormat = u"RenFormat"_s;
constexpr int kColumnWidth = 300;
// Each list item keeps its object's pointer under the first role and the name from before the
// renaming under the second, so both stay with the item when sorting moves it.
constexpr int kObjectRole = Qt::UserRole + 1;
constexpr int kOriginalRole = Qt::UserRole + 2;

QPushButton* Button(const QString& name, const QString& text, const QString& hint, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setToolTip(hint);
    // QDialog makes an auto-default button the default one when it gets the focus. Switching that
    // off leaves Enter to OKBtn, which is made the default explicitly.
    b->setAutoDefault(false);
    return b;
}

} // namespace

T_RenamePU::T_RenamePU(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"_RenamePU"_s);
    setWindowTitle(u"Hromadné přejmenování požárních úseků"_s);
    setSizeGripEnabled(true);
    setMinimumSize(667, 533);

    edPrefix = new QLineEdit(this);
    edPrefix->setObjectName(u"edPrefix"_s);
    edPrefix->setToolTip(u"Zadejte formát pro přejmenování. Viz. popis níže."_s);
    auto* lbFormat = new QLabel(u"Formát"_s, this);
    lbFormat->setBuddy(edPrefix);

    seOd = new QSpinBox(this);
    seOd->setObjectName(u"seOd"_s);
    // A QSpinBox covers 0 to 99 unless told otherwise; the full int range lets numbering start
    // anywhere.
    seOd->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    seOd->setValue(1);
    seOd->setToolTip(u"Číslo od kterého se začne přečíslování"_s);
    auto* lbOd = new QLabel(u"Číslování požárního úseku začít od: "_s, this);
    lbOd->setBuddy(seOd);

    cbPred = new QCheckBox(u"vložit před stávající název"_s, this);
    cbPred->setObjectName(u"cbPred"_s);
    bt1 = Button(u"bt1"_s, u"Přejmenovat"_s, u"Přejmenovat vybrané PU podle zadaného formátu"_s, this);
    bt1->setEnabled(false);

    chklst = new QListWidget(this);
    chklst->setObjectName(u"chklst"_s);
    chklst->setFlow(QListView::TopToBottom);
    chklst->setResizeMode(QListView::Adjust);
    // The filter sits on the viewport because its resize gives the width left for the items, from
    // which eventFilter computes the columns.
    chklst->viewport()->installEventFilter(this);

    bt2 = Button(u"bt2"_s, u"Setřídit"_s, u"Setřídit podle abecedy"_s, this);
    bt2->setCheckable(true);
    edNajdi = new QLineEdit(this);
    edNajdi->setObjectName(u"edNajdi"_s);
    edNajdi->setToolTip(u"Zadejte počáteční písmena názvu PU, které chcete označit. Prázdné pole označí všechny"_s);
    auto* bt3 = Button(u"bt3"_s, u"+"_s, u"Zaškrtnout požární úseky"_s, this);
    auto* bt4 = Button(u"bt4"_s, u"-"_s, u"Odškrtnout požární úseky"_s, this);
    auto* bt5 = Button(u"bt5"_s, u"/"_s, u"Změnit zaškrtnutí požárních úseků"_s, this);

    auto* lb2 = new QLabel(this);
    lb2->setObjectName(u"lb2"_s);
    lb2->setWordWrap(true);
    // The rule in numbers: "N 1.{PU} *" has two spaces before the asterisk, so in "P 1.05
    // kancelář" the text before the second space, "P 1.05", gives way to "N 1.1" when the number
    // is 1, and "kancelář" stays.
    lb2->setText(u"Zadejte formát pro hromadné přejmenování požárních úseků a tlačítkem Přejmenovat přejmenujete "
                 u"vybrané požární úseky. \n\n"
                 u"* v textu nahrazuje další text názvu.    {PU} - makro, které bude nahrazeno číslem požárního "
                 u"úseku. Příklad formátu \"N 1.{PU} *\".\n\n"
                 u"Program nejprve spočítá počet mezer N ve formátu před hvězdičkou, a potom ve jménu PU nahradí "
                 u"text před N-tou mezerou \ntextem formátu. Hvezdička bude nahrazena zbytkem textu.\n\n"
                 u"Stiskem OK změny uložíte. Storno změny nezapíše."_s);
    // The illustration beside the description: the example format applied to a name.
    auto* img1 = new QLabel(u"P 1.05 kancelář\n→\nN 1.1 kancelář"_s, this);
    img1->setObjectName(u"img1"_s);
    img1->setAlignment(Qt::AlignCenter);
    img1->setFrameShape(QFrame::StyledPanel);
    img1->setMinimumWidth(140);

    OKBtn = Button(u"OKBtn"_s, u"OK"_s, QString(), this);
    OKBtn->setEnabled(false);
    OKBtn->setDefault(true);
    CancelBtn = Button(u"CancelBtn"_s, u"Storno"_s, QString(), this);

    auto* top = new QGridLayout;
    top->addWidget(lbFormat, 0, 0);
    top->addWidget(edPrefix, 0, 1, 1, 2);
    top->addWidget(lbOd, 1, 0);
    top->addWidget(seOd, 1, 1);
    top->addWidget(cbPred, 1, 2);
    top->addWidget(bt1, 0, 3, 2, 1);
    top->setColumnStretch(2, 1);

    auto* tools = new QHBoxLayout;
    tools->addWidget(bt2);
    tools->addStretch(1);
    tools->addWidget(edNajdi);
    tools->addWidget(bt3);
    tools->addWidget(bt4);
    tools->addWidget(bt5);

    auto* about = new QHBoxLayout;
    about->addWidget(lb2, 1);
    about->addWidget(img1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(OKBtn);
    bottom->addWidget(CancelBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(tools);
    layout->addWidget(chklst, 1);
    layout->addLayout(about);
    layout->addLayout(bottom);

    connect(edPrefix, &QLineEdit::textChanged, this, &T_RenamePU::FormatChanged);
    connect(bt1, &QPushButton::clicked, this, &T_RenamePU::Prejmenovat);
    connect(bt2, &QPushButton::clicked, this, &T_RenamePU::Setridit);
    connect(bt3, &QPushButton::clicked, this, [this] { Oznacit(0); });
    connect(bt4, &QPushButton::clicked, this, [this] { Oznacit(1); });
    connect(bt5, &QPushButton::clicked, this, [this] { Oznacit(2); });
    connect(chklst, &QListWidget::itemDoubleClicked, this, &T_RenamePU::EditItem);
    connect(OKBtn, &QPushButton::clicked, this, &T_RenamePU::Ok);
    connect(CancelBtn, &QPushButton::clicked, this, &T_RenamePU::Storno);

    edPrefix->setText(_Ini().ReadString(kProgram, kRenFormat, QString()));
    // Setting an empty stored format on the empty field emits no textChanged, so the button's
    // state is worked out once directly.
    FormatChanged();
    ReadForm(_Ini(), this);
}

T_RenamePU::~T_RenamePU() = default;

// QDialog's accept and reject both end here, which makes it the one place to save the settings.
void T_RenamePU::done(int result)
{
    // The format and the placement are kept however the dialog ends.
    _Ini().WriteString(kProgram, kRenFormat, edPrefix->text());
    WriteForm(_Ini(), this);
    QDialog::done(result);
}

// Replaces the whole list. A null original means that the item was not renamed yet, so its present
// name is taken as the original. The object pointers are stored without ownership and must stay
// valid while the dialog is open.
void T_RenamePU::SetItems(const QList<tRenameItem>& items)
{
    chklst->clear();
    for (const tRenameItem& i : items) {
        auto* item = new QListWidgetItem(i.name, chklst);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(i.checked ? Qt::Checked : Qt::Unchecked);
        item->setData(kObjectRole, QVariant::fromValue(static_cast<void*>(i.object)));
        item->setData(kOriginalRole, i.original.isNull() ? i.name : i.original);
    }
}

// The inverse of SetItems, in the order the rows have now. After sorting that is the sorted order,
// not the one SetItems received.
QList<tRenameItem> T_RenamePU::Items() const
{
    QList<tRenameItem> items;
    for (int i = 0; i < chklst->count(); ++i) {
        const QListWidgetItem* item = chklst->item(i);
        items.append({item->text(), item->data(kOriginalRole).toString(), item->checkState() == Qt::Checked,
                      static_cast<tPol*>(item->data(kObjectRole).value<void*>())});
    }
    return items;
}

void T_RenamePU::FormatChanged()
{
    bt1->setEnabled(RenameFormatUsable(edPrefix->text()));
}

// Renames a copy of the items and writes the texts and check marks back by row number. Row i must
// therefore still be the item that items[i] was read from, which is why nothing may move before
// the loop ends.
void T_RenamePU::Prejmenovat()
{
    QList<tRenameItem> items = Items();
    const bool processed = RenameChecked(items, edPrefix->text(), seOd->value(), cbPred->isChecked());
    chklst->setUpdatesEnabled(false);
    const bool sorted = chklst->isSortingEnabled();
    // The items keep their places while they are renamed; a sorted list sorts them afterwards.
    chklst->setSortingEnabled(false);
    for (int i = 0; i < items.size(); ++i) {
        chklst->item(i)->setText(items[i].name);
        chklst->item(i)->setCheckState(items[i].checked ? Qt::Checked : Qt::Unchecked);
    }
    chklst->setSortingEnabled(sorted);
    chklst->setUpdatesEnabled(true);
    // The button is enabled here but not disabled again: a later attempt that renames nothing does
    // not cancel earlier changes.
    if (processed)
        OKBtn->setEnabled(true);
}

void T_RenamePU::Setridit()
{
    // Switching the sorting off keeps the order the list has.
    const bool on = !chklst->isSortingEnabled();
    // With sorting enabled the list keeps itself in order when a name changes later; sortItems
    // orders the names it has now.
    chklst->setSortingEnabled(on);
    if (on)
        chklst->sortItems();
    // The click has already toggled the checkable button. Setting it from the list's state keeps
    // the two from drifting apart.
    bt2->setChecked(on);
}

// Changes the check marks of the items whose names start with the typed text: 0 checks, 1
// unchecks, any other value inverts. Case is ignored, so "n 1" matches both "N 1.05" and "N 10".
// An empty text is a prefix of every name and matches the whole list.
void T_RenamePU::Oznacit(int how)
{
    const QString prefix = edNajdi->text();
    for (int i = 0; i < chklst->count(); ++i) {
        QListWidgetItem* item = chklst->item(i);
        if (!item->text().startsWith(prefix, Qt::CaseInsensitive))
            continue;
        const bool checked = how == 0 ? true : how == 1 ? false : item->checkState() != Qt::Checked;
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
}

// Renames one item by hand on a double click. The text is replaced only after a confirming answer,
// which also enables OK.
void T_RenamePU::EditItem(QListWidgetItem* item)
{
    if (!item)
        return;
    QString name = item->text();
    const int result = ShowEdit(name, u"Přejmenování požárního úseku"_s, u"Zadejte nové jméno požárního úseku"_s,
                                QString(), 1);
    if (result != mrOk && result != mrYes)
        return;
    item->setText(name);
    OKBtn->setEnabled(true);
}

// Duplicates are looked for first, so the user is not asked to confirm names that cannot be
// accepted. Either refusal returns to the open dialog with the names intact. The question's
// default answer is No.
void T_RenamePU::Ok()
{
    const QString twice = DuplicateRenameName(Items());
    if (!twice.isEmpty()) {
        MsgBox(u"Pozor!"_s,
               Format(u"Název \"%s\" by měl více požárních úseků. Upravte názvy, aby se daly rozlišit.", {twice}),
               DefMsgButton, mbOK, mbxWarrning);
        return;
    }
    if (MsgBox(u"Potvrzení"_s, u"Opravdu chcete přejmenovat požární úseky na nové názvy?"_s, mbYesNo, mbNo,
               mbxQuery) != mrYes)
        return;
    accept();
}

// An enabled OK button means that there are renamed items, so only then is the user asked before
// they are dropped.
void T_RenamePU::Storno()
{
    if (OKBtn->isEnabled() && MsgBox(u"Pozor!"_s, u"Opravdu chcete zahodit všechny nynější přejmenování?"_s, mbYesNo,
                                     mbNo, mbxWarrning) != mrYes)
        return;
    reject();
}

bool T_RenamePU::eventFilter(QObject* watched, QEvent* e)
{
    // As many columns as the list's width holds 300 pixels, once the list knows its width.
    if (watched == chklst->viewport() && e->type() == QEvent::Resize) {
        const int width = static_cast<QResizeEvent*>(e)->size().width();
        // The list's width decides the number of columns and the viewport's width is shared among
        // them. A list 950 wide gives 950 / 300 = 3 columns, and a viewport of 930 gives cells 310
        // wide. Below 600 there is one column, with wrapping off and the invalid QSize() removing
        // the grid.
        const int columns = chklst->width() / kColumnWidth;
        chklst->setWrapping(columns > 1);
        chklst->setGridSize(columns > 1 ? QSize(width / columns, chklst->fontMetrics().height() + 8) : QSize());
    }
    // The event is passed on, so the list still handles its own resize.
    return QDialog::eventFilter(watched, e);
}

// Returns true when the dialog was accepted and the names were handed to ApplyRename; on
// cancelling, useky is left untouched. All items start unchecked. An item without an object is
// listed by its text.
bool RunRenamePU(tSeznam& useky, QWidget* parent)
{
    T_RenamePU dlg(parent);
    QList<tRenameItem> items;
    // Plain names: with several buildings the items show the building too.
    for (const tPolItem& item : useky.Items()) {
        const QString name = item.object ? item.object->Name : item.text;
        items.append({name, name, false, item.object});
    }
    dlg.SetItems(items);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    ApplyRename(useky, dlg.Items());
    return true;
}

} // namespace kx
