/*
 * Lets the user tick places of use in two table trees and hands the ticks back as a comma list of
 * IDs or a 64-bit mask. The free functions first check that the usage tables are available, then
 * use one shared window, which goes through Prepare, exec and Result in that order. The ticked
 * state lives in fVolba, while a tree item holds just the index of its node, so a handler changes
 * fVolba first and then calls SyncStates to refresh the check boxes. Named masks are kept in
 * fMasky, read once in the constructor and written back after each change.
 */
#include "standards/ui/TabulkyOdolnostiDialog.h"

#include "core/settings/Config.h"
#include "core/settings/IniFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QPointer>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// Data role under which column 0 of an item keeps its index into fVolba.tree(i).Nodes, the only
// link from a tree item back to its node.
constexpr int kNodeRole = Qt::UserRole + 1;

// No is the default button and also what Escape picks, so only an explicit Yes gives true.
bool AskNo(QWidget* parent, const QString& caption, const QString& text, QMessageBox::Icon icon)
{
    QMessageBox box(icon, caption, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

// Index of the first definition with this name, or -1. Case is ignored, so "Sklad" and "SKLAD"
// count as the same definition.
int FindDefinice(const QList<tDefiniceOdolnosti>& list, const QString& name)
{
    for (int i = 0; i < list.size(); ++i)
        if (list[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

// Builds the widgets once; whatever depends on the mode of a run is set later in Prepare.
T_TabulkyOdolnosti::T_TabulkyOdolnosti(QWidget* parent) : T_HelpDialog(parent)
{
    setObjectName(u"_TabulkyOdolnosti"_s);
    setWindowTitle(u"Určení materiálu dle ČSN"_s);
    resize(900, 640);
    auto* layout = new QVBoxLayout(this);

    pnDefinice = new QWidget(this);
    pnDefinice->setObjectName(u"pnDefinice"_s);
    auto* def = new QHBoxLayout(pnDefinice);
    def->setContentsMargins(0, 0, 0, 0);
    def->addWidget(new QLabel(u"Definice"_s, pnDefinice));
    edDefinice = new QComboBox(pnDefinice);
    edDefinice->setObjectName(u"edDefinice"_s);
    edDefinice->setToolTip(u"Uložené definice výběru"_s);
    edDefinice->setMaxVisibleItems(16);
    def->addWidget(edDefinice, 1);
    const QStringList defButtons{u"Nová definice"_s, u"Uložit definici"_s, u"Přejmenovat definici"_s,
                                 u"Odstranit definici"_s};
    // The buttons are numbered from 1, as DefiniceButton expects: i = 0 becomes btDefinice1 and
    // calls DefiniceButton(1).
    for (int i = 0; i < defButtons.size(); ++i) {
        auto* b = new QToolButton(pnDefinice);
        b->setText(defButtons[i]);
        b->setToolTip(defButtons[i]);
        b->setObjectName(u"btDefinice%1"_s.arg(i + 1));
        def->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, i] { DefiniceButton(i + 1); });
        fDefButtons << b;
    }
    // activated comes only from a choice by the user, so the setCurrentIndex calls in Prepare and
    // ChooseDefinice do not apply a definition again.
    connect(edDefinice, &QComboBox::activated, this, [this](int i) { ChooseDefinice(edDefinice->itemText(i)); });
    layout->addWidget(pnDefinice);

    pcTabulky = new QTabWidget(this);
    pcTabulky->setObjectName(u"pcTabulky"_s);
    // The header buttons stand in a row of their own, so the tabs keep their full width.
    auto* corner = new QWidget(this);
    auto* cl = new QHBoxLayout(corner);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->addStretch(1);
    const QStringList head{u"Rozbalit vše"_s, u"Sbalit vše"_s, u"Zaškrtnout vše"_s, u"Odškrtnout vše"_s,
                           u"Přehodit zaškrtnutí"_s};
    // These buttons are numbered from 0; the position in head must match the cases in HeaderButton
    // and the range hidden in Prepare.
    for (int i = 0; i < head.size(); ++i) {
        auto* b = new QToolButton(corner);
        b->setText(head[i]);
        b->setAutoRaise(true);
        b->setObjectName(u"btHeader%1"_s.arg(i));
        cl->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, i] { HeaderButton(i); });
        fHeaderButtons << b;
    }
    layout->addWidget(corner);
    const QStringList tabs{u"ČSN 730802 Tabulka 12"_s, u"ČSN 730804 Tabulka 10"_s};
    // The same index 0 or 1 selects the tab, the widget in fTrees and the table in fVolba, so the
    // three orders must stay equal.
    for (int i = 0; i < 2; ++i) {
        auto* tree = new QTreeWidget(pcTabulky);
        tree->setObjectName(i == 0 ? u"TV02"_s : u"TV04"_s);
        tree->setHeaderHidden(true);
        tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Mouse presses arrive at the viewport but keys at the tree itself, so the filter has to
        // sit on both.
        tree->viewport()->installEventFilter(this);
        tree->installEventFilter(this);
        fTrees[i] = tree;
        pcTabulky->addTab(tree, tabs[i]);
    }
    layout->addWidget(pcTabulky, 1);

    pnBottom = new QWidget(this);
    pnBottom->setObjectName(u"pnBottom"_s);
    pnBottom->installEventFilter(this);
    auto* bottom = new QHBoxLayout(pnBottom);
    bottom->setContentsMargins(0, 0, 0, 0);
    cbPropoj = new QCheckBox(u"automaticky propojovat kompatibilní body tabulky 12 a 10"_s, pnBottom);
    cbPropoj->setObjectName(u"cbPropoj"_s);
    // Set before the signal is connected, so this value does not reach fVolba here; Prepare copies
    // it over.
    cbPropoj->setChecked(ini().ReadBool(u"Program"_s, u"PropojitNormy"_s, true));
    connect(cbPropoj, &QCheckBox::toggled, this, [this](bool on) { fVolba.Propoj = on; });
    bottom->addWidget(cbPropoj, 1);
    auto* buttons = new QDialogButtonBox(pnBottom);
    buttons->addButton(u"OK"_s, QDialogButtonBox::AcceptRole)->setObjectName(u"btOK"_s);
    buttons->addButton(u"Storno"_s, QDialogButtonBox::RejectRole)->setObjectName(u"btStorno"_s);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    bottom->addWidget(buttons);
    layout->addWidget(pnBottom);

    // Without a store fMasky starts empty, and definitions made by the user last only as long as
    // this window.
    if (IniFile* store = UsageTablesDefinitionStore())
        fMasky = ReadDefinice(*store);
    FillDefinice(QString());
}

T_TabulkyOdolnosti::~T_TabulkyOdolnosti() = default;

T_TabulkyOdolnosti& T_TabulkyOdolnosti::Instance()
{
    // The window has no parent to delete it, so its deletion is tied to the end of the
    // application. QPointer turns null once the window is gone, and a later call then makes a new
    // one instead of using a dangling pointer.
    static QPointer<T_TabulkyOdolnosti> window;
    if (!window) {
        window = new T_TabulkyOdolnosti();
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, window, &QObject::deleteLater);
    }
    return *window;
}

// Resets the shared window for a new run, as ticks, mode and chosen definition may be left over
// from the previous one. Setup must come before the lines that ask fVolba what to show.
void T_TabulkyOdolnosti::Prepare(const QString& iData, tZadani iTypZadani, bool uzavery, bool multiEdit)
{
    fVolba.Propoj = cbPropoj->isChecked();
    fVolba.Setup(iData, iTypZadani, uzavery, multiEdit);
    pnDefinice->setVisible(multiEdit);
    edDefinice->setCurrentIndex(-1);
    cbPropoj->setVisible(fVolba.PropojVisible());
    // Buttons 0 and 1 only expand and collapse, so they stay in both modes; ticking, unticking and
    // inverting everything makes sense only where several items may be chosen.
    for (int i = 2; i < fHeaderButtons.size(); ++i)
        fHeaderButtons[i]->setVisible(multiEdit);
    for (int i = 0; i < 2; ++i) {
        pcTabulky->setTabVisible(i, fVolba.tree(i).Shown);
        FillTree(i);
    }
    // Opens on the first table if it is shown, otherwise on the second.
    pcTabulky->setCurrentIndex(fVolba.tree(0).Shown ? 0 : 1);
    setWindowTitle(tVolbaPouziti::Caption(iTypZadani, uzavery));
}

// iData is overwritten only after OK; Storno leaves the caller's list as it was.
bool T_TabulkyOdolnosti::VyberPouziti(QString& iData, tZadani iTypZadani, bool uzavery, bool multiEdit)
{
    Prepare(iData, iTypZadani, uzavery, multiEdit);
    if (exec() != QDialog::Accepted)
        return false;
    iData = Result();
    return true;
}

// Turns the flat node list into a tree of two levels. A negative Parent starts a new root, and any
// other node hangs under the last root seen, so children must follow their root in the list.
// Parents -1, 0, 0, -1, 3 give two roots with two children and one child.
void T_TabulkyOdolnosti::FillTree(int tree)
{
    QTreeWidget* tv = fTrees[tree];
    tv->clear();
    const auto& t = fVolba.tree(tree);
    QTreeWidgetItem* root = nullptr;
    for (int n = 0; n < static_cast<int>(t.Nodes.size()); ++n) {
        QString text = t.Nodes[n].Text;
        // Tabs are dropped from the shown copy only; the node's own text stays unchanged.
        text.remove(u'\t');
        auto* item = t.Nodes[n].Parent < 0 ? new QTreeWidgetItem(tv) : new QTreeWidgetItem(root);
        if (t.Nodes[n].Parent < 0)
            root = item;
        item->setText(0, text);
        item->setData(0, kNodeRole, n);
        // Without ItemIsUserCheckable Qt draws the check box but never toggles it, so a tick can
        // change only by way of fVolba.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }
    // The check states must be set before the loop below reads them. Only partly ticked roots are
    // opened; fully ticked and empty ones stay closed.
    SyncStates();
    tv->collapseAll();
    for (int i = 0; i < tv->topLevelItemCount(); ++i)
        if (tv->topLevelItem(i)->checkState(0) == Qt::PartiallyChecked)
            tv->topLevelItem(i)->setExpanded(true);
}

// Refreshes both trees even after a click in one, because with linking switched on a tick may
// concern the other table too.
void T_TabulkyOdolnosti::SyncStates()
{
    for (int i = 0; i < 2; ++i) {
        const auto& nodes = fVolba.tree(i).Nodes;
        for (QTreeWidgetItemIterator it(fTrees[i]); *it; ++it) {
            // Any state other than Ticked or Partly is shown as unchecked.
            const int s = nodes[(*it)->data(0, kNodeRole).toInt()].State;
            (*it)->setCheckState(0, s == tVolbaPouziti::Ticked ? Qt::Checked
                                    : s == tVolbaPouziti::Partly ? Qt::PartiallyChecked
                                                                 : Qt::Unchecked);
        }
    }
}

// Linear search by exact, case-sensitive full name; nullptr when no item matches.
QTreeWidgetItem* T_TabulkyOdolnosti::Item(int tree, const QString& fullName) const
{
    for (QTreeWidgetItemIterator it(fTrees[tree]); *it; ++it)
        if (fVolba.tree(tree).FullName((*it)->data(0, kNodeRole).toInt()) == fullName)
            return *it;
    return nullptr;
}

void T_TabulkyOdolnosti::ClickNode(int tree, QTreeWidgetItem* item)
{
    if (!item)
        return;
    // A true result from Click flips the item between open and closed; the check boxes are
    // refreshed in either case.
    if (fVolba.Click(tree, item->data(0, kNodeRole).toInt()))
        item->setExpanded(!item->isExpanded());
    SyncStates();
}

// Anything but tab 1, even no current tab at all, counts as tree 0.
int T_TabulkyOdolnosti::ActiveTree() const
{
    return pcTabulky->currentIndex() == 1 ? 1 : 0;
}

// Expanding and collapsing return early because they touch only the view; the other cases change
// fVolba and need SyncStates.
void T_TabulkyOdolnosti::HeaderButton(int button)
{
    const int tree = ActiveTree();
    switch (button) {
    case 0:
        fTrees[tree]->expandAll();
        return;
    case 1:
        fTrees[tree]->collapseAll();
        return;
    case 2:
        fVolba.TickAll(tree);
        break;
    case 3:
        fVolba.UntickAll(tree);
        break;
    case 4:
        fVolba.InvertAll(tree);
        break;
    default:
        return;
    }
    SyncStates();
}

void T_TabulkyOdolnosti::FillDefinice(const QString& select)
{
    edDefinice->clear();
    for (const auto& d : fMasky)
        edDefinice->addItem(d.Name);
    // An empty or unknown name gives -1, which leaves the box with nothing chosen.
    edDefinice->setCurrentIndex(select.isEmpty() ? -1 : FindDefinice(fMasky, select));
}

void T_TabulkyOdolnosti::StoreDefinice()
{
    // Written at every change, so a definition survives an abnormal end of the program.
    if (IniFile* store = UsageTablesDefinitionStore())
        WriteDefinice(*store, fMasky);
}

// An unknown name changes nothing. Otherwise partly ticked roots are opened, but unlike in
// FillTree the roots already open are not collapsed first.
void T_TabulkyOdolnosti::ChooseDefinice(const QString& name)
{
    const int i = FindDefinice(fMasky, name);
    if (i < 0)
        return;
    edDefinice->setCurrentIndex(i);
    fVolba.ApplyMask(fMasky[i].Maska);
    SyncStates();
    for (QTreeWidget* tv : fTrees)
        for (int r = 0; r < tv->topLevelItemCount(); ++r)
            if (tv->topLevelItem(r)->checkState(0) == Qt::PartiallyChecked)
                tv->topLevelItem(r)->setExpanded(true);
}

void T_TabulkyOdolnosti::DefiniceButton(int button)
{
    // Empty when nothing is chosen. Only button 1 works without a chosen definition; the others
    // stop at the check further down.
    const QString selected = edDefinice->currentIndex() >= 0 ? edDefinice->currentText() : QString();
    if (button == 1) {
        // Asks until the name is free, overwriting is confirmed or the user cancels. Refusing to
        // overwrite starts again with an empty field.
        for (;;) {
            bool ok = false;
            const QString name = QInputDialog::getText(this, u"Nová definice"_s, u"Zadejte název nové definice"_s,
                                                       QLineEdit::Normal, QString(), &ok);
            if (!ok)
                return;
            const int i = FindDefinice(fMasky, name);
            if (i < 0) {
                fMasky.append({name, fVolba.TickedMask()});
                // Sorting can move entries, so afterwards the new one is found by name in
                // FillDefinice, not by index.
                SortDefinice(fMasky);
            } else if (AskNo(this, u"Potvrzení"_s,
                             u"Definice se názvem \"%1\" již existuje!\r\n\r\nChcete ji přepsat stájící defincí?"_s.arg(name),
                             QMessageBox::Question)) {
                fMasky[i].Maska = fVolba.TickedMask();
            } else {
                continue;
            }
            StoreDefinice();
            FillDefinice(name);
            return;
        }
    }
    if (selected.isEmpty())
        return;
    // The box is filled from fMasky alone, so a chosen name is found and i is a valid index.
    const int i = FindDefinice(fMasky, selected);
    if (button == 2) {
        if (AskNo(this, u"Potvrzení"_s, u"Opravdu chcete přepsat definci \"%1\"?"_s.arg(selected), QMessageBox::Warning)) {
            fMasky[i].Maska = fVolba.TickedMask();
            // Name and order are unchanged, so the box needs no refill.
            StoreDefinice();
        }
    } else if (button == 3) {
        QString name = selected;
        // A name already taken is reported and offered again for editing. The list is not touched
        // inside the loop, so i still points to the same definition after it.
        for (;;) {
            bool ok = false;
            name = QInputDialog::getText(this, u"Přejmenování definice"_s, u"Zadejte nový název definice"_s,
                                         QLineEdit::Normal, name, &ok);
            if (!ok)
                return;
            if (FindDefinice(fMasky, name) < 0)
                break;
            QMessageBox::critical(this, u"Potvrzení"_s, u"Definice se názvem \"%1\" již existuje!"_s.arg(name));
        }
        fMasky[i].Name = name;
        SortDefinice(fMasky);
        StoreDefinice();
        FillDefinice(name);
    } else if (button == 4) {
        if (AskNo(this, u"Potvrzení"_s, u"Opravdu chcete odstranit definci \"%1\"?"_s.arg(selected), QMessageBox::Critical)) {
            fMasky.removeAt(i);
            StoreDefinice();
            // Clears the choice in the box; the ticks in the trees stay as they are.
            FillDefinice(QString());
        }
    }
}

void T_TabulkyOdolnosti::CheckIDs()
{
    const QString unknown = fVolba.UnknownIDs();
    if (!unknown.isEmpty())
        QMessageBox::critical(this, u"Chyba"_s, u"Nanalezeny tyto ID!\r\n%1"_s.arg(unknown));
}

// Handles ticking by mouse and by Space, and the double click on the bottom panel that runs
// CheckIDs. Events dealt with here return true, so the tree does not act on them as well.
bool T_TabulkyOdolnosti::eventFilter(QObject* watched, QEvent* event)
{
    for (int t = 0; t < 2; ++t) {
        QTreeWidget* tv = fTrees[t];
        // The filter is installed while the constructor is still building the trees, so an event
        // may come before both pointers are set.
        if (!tv)
            continue;
        if (watched == tv->viewport() && event->type() == QEvent::MouseButtonPress) {
            const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
            QTreeWidgetItem* item = tv->itemAt(pos);
            if (!item)
                break;
            // The check box is no widget of its own, so its rectangle is asked from the style,
            // with an option describing an item that has a check box and text.
            QStyleOptionViewItem opt;
            opt.initFrom(tv);
            opt.rect = tv->visualItemRect(item);
            opt.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
            const QRect box = tv->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, tv);
            // Two pixels of tolerance on each side: a box 13 pixels wide takes clicks across 17.
            // Presses elsewhere go on to the tree, which selects or expands as usual.
            if (box.adjusted(-2, -2, 2, 2).contains(pos)) {
                tv->setCurrentItem(item);
                ClickNode(t, item);
                return true;
            }
        }
        if (watched == tv && event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
            // The current item may be null, which ClickNode ignores; the key is consumed anyway.
            ClickNode(t, tv->currentItem());
            return true;
        }
    }
    if (watched == pnBottom && event->type() == QEvent::MouseButtonDblClick) {
        CheckIDs();
        return true;
    }
    return T_HelpDialog::eventFilter(watched, event);
}

// accept, reject and closing the window all end here, so the linking option is remembered even
// after Storno.
void T_TabulkyOdolnosti::done(int result)
{
    ini().WriteBool(u"Program"_s, u"PropojitNormy"_s, cbPropoj->isChecked());
    T_HelpDialog::done(result);
}

bool VyberPouziti(QString& iData, tZadani iTypZadani, bool multiEdit, bool dvere)
{
    if (!UsageTablesAvailable())
        return false;
    // The two flags change places here: the method takes dvere as uzavery first and multiEdit
    // last.
    return T_TabulkyOdolnosti::Instance().VyberPouziti(iData, iTypZadani, dvere, multiEdit);
}

// Converts the mask to an ID list, runs the text overload and converts back. iData changes only
// when the user confirmed.
bool VyberPouziti(std::uint64_t& iData, tZadani iTypZadani, bool multiEdit, bool dvere)
{
    if (!UsageTablesAvailable())
        return false;
    QString ids = Pouziti2String(iData);
    if (!VyberPouziti(ids, iTypZadani, multiEdit, dvere))
        return false;
    iData = String2Pouziti(ids);
    return true;
}

} // namespace kx
