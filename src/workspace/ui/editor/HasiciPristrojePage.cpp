/*
 * Builds and runs the editor page where fire extinguishers are counted for the current
 * compartment. The chosen fire class or building type decides which extra inputs show and which
 * extinguishers the grid offers; the grid is then filled from the shared table, with the counts
 * stored in the compartment. An edited count travels back through CellChanged, which saves the
 * compartment. Adding, removing or editing a user-defined extinguisher ends in TypPozaruClick, so
 * the grid is rebuilt from the changed table. fFilling and fInCanSelect keep the page's own
 * changes to the grid from being taken for the user's.
 */
#include "workspace/ui/editor/HasiciPristrojePage.h"

#include "core/app/MsgBoxAnswers.h"
#include "core/datafile/DataFile.h"
#include "core/ui/EditN.h"
#include "core/ui/MsgBox.h"
#include "model/base/Objekty.h"
#include "standards/TabulkaPHP.h"
#include "workspace/dialogs/UserPHP.h"
#include "workspace/ui/MainVyp.h"
#include "workspace/ui/Vypocet.h"
#include "workspace/ui/dialogs/EditUserPHP.h"
#include "workspace/ui/editor/ControlFactory.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// clang-format off
constexpr tNumberField kPlochaSkladu {u"PlochaSkladuPHP",  u"Půdorysná plocha PU pro sklad [m2]", etFloat,   1, 0, ctMinEq, 0};
constexpr tNumberField kPlochaBezBytu{u"PlochaBezBytuPHP", u"Půdorysná plocha PU mimo byty [m2]", etFloat,   1, 0, ctMinEq, 0};
constexpr tNumberField kOsoby        {u"OsobyPHP",         u"Počet ubytovaných osob",             etInteger, 0, 0, ctMinEq, 0};
constexpr tNumberField kStani        {u"PocetStaniPHP",    u"Počet stání v podlaží:",             etInteger, 0, 0, ctMinEq, 0};
constexpr tNumberField kPodlazi      {u"PocPodlPHP",       u"Počet podlaží:",                     etInteger, 0, 1, ctMinEq, 0};
// clang-format on

struct tTypPHP
{
    const char16_t* item;
    const char16_t* hint;
    // The capabilities of the A+B rows a kind of building shows; none for a fire class.
    QStringList kody;
};

// The position of a row carries meaning: the combo box is filled in this order and its index is
// used directly. FillGrid takes 0 to 2 as fire classes, and TypPozaruClick tests for 5, 6 and 7
// when it shows inputs. Inserting or moving a row means changing those numbers too.
const tTypPHP kTypy[] = {
    {u"A", u"Požár pevných látek organ.původu", {}},
    {u"B", u"Požár hořlavých kapalin", {}},
    {u"A+B", u"Požár pevných látek organ.původu a hořlavých kapalin", {}},
    {u"Prodejní stánek", u"Typ stavby", {u"21A"_s, u"13A"_s}},
    {u"Rodinný dům", u"Typ stavby", {u"34A"_s}},
    {u"Bytový dům", u"Typ stavby", {u"21A"_s, u"55B"_s, u"13A"_s}},
    {u"Ubytovací zařízení", u"Typ stavby", {u"21A"_s, u"13A"_s, u"34A"_s, u"55B"_s}},
    {u"Garáže", u"Typ stavby", {u"183B"_s}},
};

// Counts are whole numbers: the editor of the count column takes digits only.
class tPocetDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // The validator belongs to the line edit and goes with it. The pattern also accepts empty
        // text, so a count can be cleared, while a sign or a decimal point, as in \"2.5\", cannot
        // be typed.
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), line));
        return editor;
    }
};

QToolButton* Tlacitko(QWidget* parent, const QString& name, const QString& text, const QString& hint)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(hint);
    return b;
}

// A cell that is not editable stays enabled, so it looks normal and can still be clicked, but it
// can be neither selected nor changed.
QTableWidgetItem* Bunka(const QString& text, bool editable)
{
    auto* item = new QTableWidgetItem(text);
    Qt::ItemFlags flags = Qt::ItemIsEnabled;
    if (editable)
        flags |= Qt::ItemIsSelectable | Qt::ItemIsEditable;
    item->setFlags(flags);
    return item;
}

} // namespace

// Builds the page from top to bottom. The order matters: BuildGrid adds to the layout set here,
// and the closing FillGrid needs the grid, its buttons and the error label to exist.
tHasiciPristrojePage::tHasiciPristrojePage(T_Vypocet* editor, QWidget* parent) : QWidget(parent), fEditor(editor)
{
    setObjectName(u"pnHasicaky"_s);
    // The add, edit and delete actions reach their dialogs through these two members, so a
    // function put in their place is used from the next action on. Only an explicit Yes counts as
    // consent to a deletion.
    EditDialog = [](tPHP& entry, const tTabulkaPHP& table) { return EditPHP(entry, table); };
    Potvrzeni = [](const QString& question) { return MsgBox(u"Pozor"_s, question, mbYesNo, mbNo, mbxQuery) == mrYes; };
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    PocitatPHP = new QCheckBox(u"Počítat hasicí přístroje dle vyhlášky č.23/2008 Sb."_s, this);
    PocitatPHP->setObjectName(u"PocitatPHP"_s);
    top->addWidget(PocitatPHP);
    lbWarning = new QLabel(u"V objektu není zapnutý výpočet PHP!"_s, this);
    lbWarning->setObjectName(u"lbWarning"_s);
    lbWarning->setToolTip(u"Chcete-li mít ve výstupu tabulku hasicích přístrojů klikněte na tento nápis. "_s);
    lbWarning->setStyleSheet(u"color: red;"_s);
    lbWarning->setCursor(Qt::PointingHandCursor);
    lbWarning->setVisible(false);
    lbWarning->installEventFilter(this);
    top->addWidget(lbWarning);
    top->addStretch(1);
    layout->addLayout(top);

    auto* typ = new QHBoxLayout;
    auto* typLabel = new QLabel(u"Třída požáru nebo typ stavby"_s, this);
    TypPozaruPHP = new QComboBox(this);
    TypPozaruPHP->setObjectName(u"TypPozaruPHP"_s);
    for (const tTypPHP& t : kTypy)
        TypPozaruPHP->addItem(QString::fromUtf16(t.item));
    // Filling an empty combo box selects its first row by itself; -1 restores the state where no
    // type is chosen. The box stays disabled until PocitatPHPClick turns it on.
    TypPozaruPHP->setCurrentIndex(-1);
    TypPozaruPHP->setEnabled(false);
    typLabel->setBuddy(TypPozaruPHP);
    typ->addWidget(typLabel);
    typ->addWidget(TypPozaruPHP);
    typ->addStretch(1);
    layout->addLayout(typ);

    pnPHPex = new QWidget(this);
    pnPHPex->setObjectName(u"pnPHPex"_s);
    auto* ex = new QGridLayout(pnPHPex);
    ex->setContentsMargins(0, 0, 0, 0);
    StrojovnaVytahuPHP = NewCheck(pnPHPex, u"StrojovnaVytahuPHP"_s, u"strojovna výtahu"_s, true);
    RozvodnaPHP = NewCheck(pnPHPex, u"RozvodnaPHP"_s, u"rozvodna"_s, true);
    PlochaSkladuPHP = NewNumber(pnPHPex, kPlochaSkladu);
    PlochaBezBytuPHP = NewNumber(pnPHPex, kPlochaBezBytu);
    OsobyPHP = NewNumber(pnPHPex, kOsoby);
    TypGarazePHP =
        NewRadioGroup(pnPHPex, u"TypGarazePHP"_s, u" Typ garáží "_s,
                      {u"jednotlivá"_s, u"řadová (oddělený prostor)"_s, u"hromadná + řadová(společný prostor)"_s});
    PocetStaniPHP = NewNumber(pnPHPex, kStani);
    PocPodlPHP = NewNumber(pnPHPex, kPodlazi);
    // textEdited reports typing only, so setting a value from code does not mark the document as
    // changed.
    for (TEditN* e : {PlochaSkladuPHP, PlochaBezBytuPHP, OsobyPHP, PocetStaniPHP, PocPodlPHP}) {
        e->SetEditWidth(70);
        connect(e->Edit(), &QLineEdit::textEdited, this, [this] { fEditor->wZmena(true); });
    }
    PlochaSkladuPHP->SetIncrement(10);
    PlochaBezBytuPHP->SetIncrement(10);
    OsobyPHP->SetIncrement(10);
    ex->addWidget(StrojovnaVytahuPHP, 0, 0);
    ex->addWidget(RozvodnaPHP, 1, 0);
    ex->addWidget(PlochaSkladuPHP, 2, 0);
    ex->addWidget(PlochaBezBytuPHP, 3, 0);
    ex->addWidget(OsobyPHP, 4, 0);
    ex->addWidget(TypGarazePHP, 0, 1, 3, 1);
    ex->addWidget(PocetStaniPHP, 3, 1);
    ex->addWidget(PocPodlPHP, 4, 1);
    ex->setColumnStretch(2, 1);
    // Hidden until a building type with extra inputs is chosen; TypPozaruClick decides.
    pnPHPex->setVisible(false);
    layout->addWidget(pnPHPex);
    for (QCheckBox* c : {StrojovnaVytahuPHP, RozvodnaPHP})
        connect(c, &QCheckBox::clicked, this, [this] { fEditor->wZmena(true); });
    connect(ButtonGroup(TypGarazePHP), &QButtonGroup::idClicked, this, [this] { fEditor->wZmena(true); });

    BuildGrid(this);

    lbChybaPHP = new QLabel(this);
    lbChybaPHP->setObjectName(u"lbChybaPHP"_s);
    lbChybaPHP->setStyleSheet(u"color: red;"_s);
    lbChybaPHP->setWordWrap(true);
    lbChybaPHP->setVisible(false);
    layout->addWidget(lbChybaPHP);
    auto* note =
        new QLabel(u"Použité zkratky: S - hasicí přístroj CO2, PG - práškový hasicí přístroj s práškem ABC "
                   u"nebo odpovídající ČSN 38 9100, P - práškový hasicí přistroj s práškem \n"
                   u"BC, V - vodní hasicí přístroj, Pě - pěnový hasicí přístroj, H - halonový hasicí přístroj"_s,
                   this);
    layout->addWidget(note);

    // clicked and activated answer to the user, not to values set by code, so loading a
    // compartment does not run these handlers.
    connect(PocitatPHP, &QCheckBox::clicked, this, [this] { PocitatPHPClick(); });
    connect(TypPozaruPHP, &QComboBox::activated, this, [this] { TypPozaruClick(); });
    // No type is chosen yet: this sets the column headings, leaves the grid without rows and
    // disables the delete and edit buttons.
    FillGrid(-1);
}

// Builds the grid, its side buttons and its context menu. Buttons and menu lead to the same three
// methods, so both ways behave alike.
void tHasiciPristrojePage::BuildGrid(QWidget* parent)
{
    auto* row = new QHBoxLayout;
    PHP = new QTableWidget(0, 4, parent);
    PHP->setObjectName(u"PHP"_s);
    // The extinguisher's name is the key of its count (key column 1, value column 0).
    PHP->setProperty("tag", 1);
    PHP->setEnabled(false);
    PHP->verticalHeader()->hide();
    PHP->horizontalHeader()->setStretchLastSection(true);
    // The first three columns fit their contents and the fourth takes the remaining width.
    for (int c = 0; c < 3; ++c)
        PHP->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    PHP->setSelectionMode(QAbstractItemView::SingleSelection);
    // Every trigger opens the editor, so one click on a count is enough to start typing.
    PHP->setEditTriggers(QAbstractItemView::AllEditTriggers);
    PHP->setItemDelegateForColumn(0, new tPocetDelegate(PHP));
    PHP->setContextMenuPolicy(Qt::CustomContextMenu);
    row->addWidget(PHP, 1);
    auto* buttons = new QVBoxLayout;
    btAddPHP = Tlacitko(parent, u"btAddPHP"_s, u"+"_s, u"Přídat vlastní definici PHP"_s);
    btDelPHP = Tlacitko(parent, u"btDelPHP"_s, u"-"_s, u"Odebrat vlastní definici PHP"_s);
    btEditPHP = Tlacitko(parent, u"btEditPHP"_s, u"E"_s, u"Upravit vlastní definici PHP"_s);
    for (QToolButton* b : {btAddPHP, btDelPHP, btEditPHP})
        buttons->addWidget(b);
    buttons->addStretch(1);
    row->addLayout(buttons);
    // The cast relies on the parent's layout being the vertical one the constructor has installed;
    // another kind of layout there would break it.
    static_cast<QVBoxLayout*>(parent->layout())->addLayout(row, 1);

    mnPHP = new QMenu(this);
    mnPHP->setObjectName(u"mnPHP"_s);
    QAction* add = mnPHP->addAction(u"Přidat hasicí přístroj..."_s);
    QAction* del = mnPHP->addAction(u"Odstranit hasicí přístroj..."_s);
    QAction* edit = mnPHP->addAction(u"Upravit hasicí přístroj..."_s);
    del->setObjectName(u"acDelPHP"_s);
    edit->setObjectName(u"acEditPHP"_s);
    connect(add, &QAction::triggered, this, [this] { PridatPHP(); });
    connect(del, &QAction::triggered, this, [this] { OdebratPHP(); });
    connect(edit, &QAction::triggered, this, [this] { UpravitPHP(); });
    // The actions are set each time the menu opens, by the same test as in UpdateButtons: a row
    // must be current and its extinguisher must be user-defined.
    connect(mnPHP, &QMenu::aboutToShow, this, [this, del, edit] {
        const bool user = !AktPHP().isEmpty() && TabPHP() && TabPHP()->IsUserPHP(AktPHP());
        del->setEnabled(user);
        edit->setEnabled(user);
    });
    // The position arrives in the coordinates of the viewport, not of the whole table with its
    // header, so it is mapped from the viewport.
    connect(PHP, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { mnPHP->popup(PHP->viewport()->mapToGlobal(at)); });
    connect(btAddPHP, &QToolButton::clicked, this, [this] { PridatPHP(); });
    connect(btDelPHP, &QToolButton::clicked, this, [this] { OdebratPHP(); });
    connect(btEditPHP, &QToolButton::clicked, this, [this] { UpravitPHP(); });
    connect(PHP, &QTableWidget::cellDoubleClicked, this, [this] { UpravitPHP(); });
    connect(PHP, &QTableWidget::currentCellChanged, this, [this](int row, int) { CellSelected(row); });
    connect(PHP, &QTableWidget::cellChanged, this, [this](int row, int column) { CellChanged(row, column); });
}

// The type box and the grid follow the check box. Turning it off only disables them; the chosen
// type and the rows stay as they are.
void tHasiciPristrojePage::PocitatPHPClick()
{
    fEditor->wZmena(true);
    const bool on = PocitatPHP->isChecked();
    TypPozaruPHP->setEnabled(on);
    PHP->setEnabled(on);
    UkazVarovani();
}

void tHasiciPristrojePage::UkazVarovani()
{
    lbWarning->setVisible(PocitatPHP->isEnabled() && PocitatPHP->isChecked());
}

// Fits the page to the chosen type and refills the grid. It also runs after the extinguisher table
// has been changed, with the type unchanged, and it marks the document as changed in either case.
void tHasiciPristrojePage::TypPozaruClick()
{
    const int k = TypPozaruPHP->currentIndex();
    // Indexes 0 to 4 have no extra inputs. For 5, for example, the panel shows with the two check
    // boxes, the storage area and the area outside flats, while the number of persons and the
    // garage inputs stay hidden.
    pnPHPex->setVisible(k > 4);
    const bool byty = k == 5 || k == 6;
    StrojovnaVytahuPHP->setVisible(byty);
    RozvodnaPHP->setVisible(byty);
    PlochaSkladuPHP->setVisible(byty);
    OsobyPHP->setVisible(k == 6);
    PlochaBezBytuPHP->setVisible(k == 5);
    for (QWidget* w :
         {static_cast<QWidget*>(TypGarazePHP), static_cast<QWidget*>(PocetStaniPHP), static_cast<QWidget*>(PocPodlPHP)})
        w->setVisible(k == 7);
    // The index is -1 while nothing is chosen, so it is checked before it is used in kTypy.
    TypPozaruPHP->setToolTip(k >= 0 && k < int(std::size(kTypy)) ? QString::fromUtf16(kTypy[k].hint) : QString());
    // The grid reads the compartment's counts, which the background calculation may be writing.
    auto zapis = fEditor->Owner().ZapisDokumentu();
    FillGrid(k);
    fEditor->wZmena(true);
}

namespace {

// An extinguisher of a combined capability ("34A,183B") has each of its codes: the A+B rows of
// the table all have two, so a row whose whole text had to equal one code would never be offered.
bool MaSchopnost(const QString& schopnost, const QStringList& kody)
{
    // Only the table's text is put in upper case, so the codes in kTypy must be written that way.
    // Spaces around a code do not matter: \"34a, 183B\" still matches 34A.
    const QStringList vlastni = schopnost.toUpper().split(u',', Qt::SkipEmptyParts);
    return std::any_of(vlastni.begin(), vlastni.end(),
                       [&](const QString& kod) { return kody.contains(kod.trimmed()); });
}

} // namespace

// Rebuilds all rows for type k; a k outside kTypy, such as -1, leaves only the headings. For a
// real type the counts are read from the compartment, so the caller must hold the document's write
// guard, as TypPozaruClick does.
void tHasiciPristrojePage::FillGrid(int k)
{
    // Setting items emits cellChanged; without this flag each filled cell would be handled as a
    // count typed by the user.
    fFilling = true;
    PHP->setRowCount(0);
    // The shared pointer keeps this table alive for the whole fill, even if the current table is
    // replaced meanwhile.
    const std::shared_ptr<const tTabulkaPHP> table = TabPHP();
    QStringList captions;
    for (int c = 0; c < 4; ++c)
        captions.append(table ? table->GetPopis(c) : QString());
    PHP->setHorizontalHeaderLabels(captions);
    tPol* usek = fEditor->Usek();
    QStringList odmitnute;
    if (table && k >= 0 && k < int(std::size(kTypy))) {
        const QStringList& kody = kTypy[k].kody;
        tPHPBrowser browser(table);
        // The first three types are cast straight to tTypPozaru, so their order in kTypy must
        // match that enum. Building types browse the A+B rows and are narrowed by their codes
        // below.
        browser.SetType(k <= 2 ? static_cast<tTypPozaru>(k) : tpAB);
        for (; !browser.eof(); browser.Next()) {
            const rLinePHP line = browser.GetRadek();
            // A row with neither name nor capability ends the listing; rows after it are not read.
            if (line.Nazev.isEmpty() && line.HaSchop.isEmpty())
                break;
            // An empty code list means no filter. For index 4, with only 34A, a row \"34A,183B\"
            // stays and a row \"21A,113B\" is skipped.
            if (!kody.isEmpty() && !MaSchopnost(line.HaSchop, kody))
                continue;
            // The name becomes a key of the compartment: a name that would end or split the key is
            // never written.
            if (!ChybaNazvuPHP(line.Nazev).isEmpty()) {
                // Line breaks and runs of spaces are reduced to single spaces, so a refused name
                // fits into the message under the grid.
                odmitnute.append(line.Nazev.simplified());
                continue;
            }
            const int r = PHP->rowCount();
            PHP->insertRow(r);
            // The count is stored under \"PHP.\" followed by the name. Without a compartment the
            // cell is empty, but the row is still offered.
            const QString pocet = usek ? usek->ReadStr(u"PHP."_s + line.Nazev) : QString();
            PHP->setItem(r, 0, Bunka(pocet, true));
            PHP->setItem(r, 1, Bunka(line.Nazev, false));
            PHP->setItem(r, 2, Bunka(QString::number(line.PocetHJ), false));
            PHP->setItem(r, 3, Bunka(line.HaSchop, false));
        }
    }
    lbChybaPHP->setVisible(!odmitnute.isEmpty());
    lbChybaPHP->setText(odmitnute.isEmpty()
                            ? QString()
                            : u"Hasicí přístroje s názvem, který nelze uložit do dokumentu, nejsou nabídnuty: "_s
                                  + odmitnute.join(u", "_s));
    // The remembered row belonged to the old contents; it is dropped before UpdateButtons asks for
    // the current extinguisher.
    fARow = -1;
    fFilling = false;
    UpdateButtons();
}

void tHasiciPristrojePage::CellSelected(int row)
{
    if (fInCanSelect)
        return;
    // setCurrentCell below emits currentCellChanged again, which would call this method a second
    // time. A click on row 2, column 3 therefore ends on row 2, column 0, with the row recorded
    // once.
    fInCanSelect = true;
    fARow = row;
    // Only the count can be chosen.
    if (row >= 0 && PHP->currentColumn() != 0)
        PHP->setCurrentCell(row, 0);
    fInCanSelect = false;
    UpdateButtons();
}

// Takes over a count typed by the user. Other columns, and cells set while the grid is being
// filled, are ignored.
void tHasiciPristrojePage::CellChanged(int row, int column)
{
    if (fFilling || column != 0 || row < 0)
        return;
    tPol* usek = fEditor->Usek();
    QTableWidgetItem* name = PHP->item(row, 1);
    if (!usek || !name)
        return;
    // Without permission to edit nothing is saved; the typed text is left in the cell.
    if (!fEditor->inEdit())
        return;
    // Taken before the stored count is read, so the comparison and the write happen under one
    // guard.
    auto zapis = fEditor->Owner().ZapisDokumentu();
    const QString text = PHP->item(row, 0)->text().trimmed();
    // Closing the cell editor without a real change must not mark the document. A cell reading \"
    // 2 \" equals a stored \"2\", because the text is trimmed first.
    if (text == usek->ReadStr(u"PHP."_s + name->text()))
        return;
    // Saves the compartment as a whole; the count is not written here by its key.
    usek->Write();
    fEditor->wZmena(true);
}

// Gives the name from the remembered row, or an empty string when no row is chosen, which the
// callers treat as nothing to do.
QString tHasiciPristrojePage::AktPHP() const
{
    const QTableWidgetItem* item = fARow >= 0 ? PHP->item(fARow, 1) : nullptr;
    return item ? item->text() : QString();
}

// Only user-defined extinguishers can be deleted or edited. Adding needs no chosen row, so its
// button is not touched.
void tHasiciPristrojePage::UpdateButtons()
{
    const QString name = AktPHP();
    const bool user = !name.isEmpty() && TabPHP() && TabPHP()->IsUserPHP(name);
    btDelPHP->setEnabled(user);
    btEditPHP->setEnabled(user);
}

// The grid is refilled only when the call reports success. The refill drops the chosen row, so
// delete and edit are disabled until a row is picked again.
void tHasiciPristrojePage::PridatPHP()
{
    if (AddUserPHP(EditDialog))
        TypPozaruClick();
}

void tHasiciPristrojePage::OdebratPHP()
{
    // The name is copied before the call, as the refill that follows removes the cell it came
    // from.
    const QString name = AktPHP();
    if (!name.isEmpty() && DelUserPHP(name, Potvrzeni))
        TypPozaruClick();
}

void tHasiciPristrojePage::UpravitPHP()
{
    const QString name = AktPHP();
    if (!name.isEmpty() && EditUserPHP(name, EditDialog))
        TypPozaruClick();
}

void tHasiciPristrojePage::ZapnoutVObjektu()
{
    // The building's own box on the window's building page, not this page's.
    for (QCheckBox* c : fEditor->Owner().findChildren<QCheckBox*>(u"PocitatPHP"_s))
        if (!fEditor->Owns(c)) {
            // click() is used because it emits clicked, as a user's click would; setChecked would
            // change the mark without running handlers tied to that signal.
            if (!c->isChecked())
                c->click();
            return;
        }
}

bool tHasiciPristrojePage::eventFilter(QObject* watched, QEvent* event)
{
    // A plain label has no click signal, so the release of a mouse button over it is caught here.
    // Returning true ends the handling of that event; the rest goes to the base class.
    if (watched == lbWarning && event->type() == QEvent::MouseButtonRelease) {
        ZapnoutVObjektu();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kx
