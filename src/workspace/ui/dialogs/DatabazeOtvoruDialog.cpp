/*
 * Shows the database of openings as a multi-column list in which entries are picked, added,
 * copied, edited and deleted. The constructor seeds and loads the database; then RunVyber picks an
 * entry, RunEdit maintains the list, or RunPridej adds a value without opening the list window.
 * Every change goes into fData first and Naplnit then refills the list, so a row number is also
 * the index of its entry. Zavri writes the data and the window placement, at the latest from the
 * destructor. The service creates a new dialog for each request.
 */
#include "workspace/ui/dialogs/DatabazeOtvoruDialog.h"

#include "core/app/Exceptions.h"
#include "core/settings/IniMain.h"
#include "core/text/NumberFormat.h"
#include "core/ui/FormPlacement.h"
#include "core/ui/MsgBox.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

const QString cProgram = u"Program"_s;
const QString cDBColumn = u"DBColumn"_s;

} // namespace

// --- T_DatabazeOtvoru ---

T_DatabazeOtvoru::T_DatabazeOtvoru(const QString& fileName, const QString& seedFolder, QWidget* parent)
    : T_HelpDialog(parent), DBname(fileName)
{
    setObjectName(u"T_DatabazeOtvoru"_s);
    setWindowTitle(u"Zadání otvoru"_s);
    setSizeGripEnabled(true);
    resize(420, 320);

    pnNadpis = new QLabel(u" Databáze otvorů:"_s, this);
    lbOtvory = new tColumnList(this);
    lbOtvory->setObjectName(u"lbOtvory"_s);
    lbOtvory->setToolTip(u"Vyberte si z databáze otvorů|Dvojitým kliknutím myši vyberete otvor z databáze."_s);
    lbOtvory->setContextMenuPolicy(Qt::CustomContextMenu);

    pmOtvory = new QMenu(this);
    auto* title = pmOtvory->addAction(u"Otvory z databáze:"_s);
    title->setEnabled(false);
    miNovy = pmOtvory->addAction(u"Nový otvor ..."_s);
    miNovy->setStatusTip(u"Přidá zobrazený otvor do databáze otvorů"_s);
    pmOtvory->setDefaultAction(miNovy);
    miKopie = pmOtvory->addAction(u"Přidat kopii otvoru ..."_s);
    miUpravit = pmOtvory->addAction(u"Upravit vybraný otvor ..."_s);
    miUpravit->setStatusTip(u"Upraví existující záznam v databázi otvorů"_s);
    miOdstranit = pmOtvory->addAction(u"Odstranit vybraný otvor ..."_s);
    miOdstranit->setStatusTip(u"Odstraní vybraný záznam z databáze otvorů"_s);
    miSloupce = pmOtvory->addMenu(u"Počet sloupců"_s);
    // The position carries the meaning: item i stands for i + 1 columns, both in the handler below
    // and in EnableMenu. The clamp of the stored number has to match the length of this list.
    const QStringList sloupce{u"1 sloupec"_s, u"2 sloupce"_s, u"3 sloupce"_s, u"4 sloupce"_s, u"5 sloupců"_s};
    for (int i = 0; i < sloupce.size(); ++i) {
        auto* a = miSloupce->addAction(sloupce[i]);
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, i] { SetColumns(i + 1); });
    }

    sbAdd = new QToolButton(this);
    sbAdd->setObjectName(u"sbAdd"_s);
    sbAdd->setText(u"+"_s);
    sbAdd->setToolTip(miNovy->statusTip());
    sbAdd->setPopupMode(QToolButton::MenuButtonPopup);
    sbAdd->setMenu(pmOtvory);

    pnTlacitek = new QWidget(this);
    OKBtn = new QPushButton(u"OK"_s, pnTlacitek);
    OKBtn->setObjectName(u"OKBtn"_s);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(u"Storno"_s, pnTlacitek);
    CancelBtn->setObjectName(u"CancelBtn"_s);
    auto* buttons = new QHBoxLayout(pnTlacitek);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(OKBtn);
    buttons->addStretch();
    buttons->addWidget(CancelBtn);

    auto* head = new QHBoxLayout;
    head->addWidget(pnNadpis, 1);
    head->addWidget(sbAdd);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(lbOtvory, 1);
    layout->addWidget(pnTlacitek);

    connect(OKBtn, &QPushButton::clicked, this, &T_DatabazeOtvoru::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &T_DatabazeOtvoru::reject);
    connect(sbAdd, &QToolButton::clicked, this, [this] { Pridej(true, QString()); });
    connect(miNovy, &QAction::triggered, this, [this] { Pridej(true, QString()); });
    connect(miKopie, &QAction::triggered, this, [this] {
        // A copy is an addition that starts from the selected value instead of an empty one.
        if (Selected() >= 0)
            Pridej(true, fData.Value(Selected()));
    });
    connect(miUpravit, &QAction::triggered, this, &T_DatabazeOtvoru::Uprav);
    connect(miOdstranit, &QAction::triggered, this, &T_DatabazeOtvoru::Odstran);
    connect(pmOtvory, &QMenu::aboutToShow, this, &T_DatabazeOtvoru::EnableMenu);
    connect(lbOtvory, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { pmOtvory->popup(lbOtvory->viewport()->mapToGlobal(pos)); });
    connect(lbOtvory, &QListWidget::itemSelectionChanged, this, &T_DatabazeOtvoru::EnableMenu);
    // Mouse events of a list arrive at its viewport, so the filter for double clicks has to sit
    // there.
    lbOtvory->viewport()->installEventFilter(this);

    fCentreOnShow = false;
    ReadForm(_Ini(), this);
    // A stored number outside the menu is brought into range, so 9 becomes 5. The call must follow
    // the creation of the menu, because SetColumns ends in EnableMenu, which uses its actions.
    SetColumns(std::clamp(_Ini().ReadInteger(cProgram, cDBColumn, 2), 1, 5));

    // Seeding comes before loading, so that Load reads the file as the seeding left it.
    SeedDatabazeOtvoru(DBname, seedFolder);
    fData.Load(DBname);
    Naplnit(-1);
}

T_DatabazeOtvoru::~T_DatabazeOtvoru()
{
    Zavri();
}

void T_DatabazeOtvoru::SayReadError()
{
    if (!fData.ReadError().isEmpty())
        MsgBox(u"Pozor"_s, fData.ReadError(), DefMsgButton, mbOK, mbxWarrning);
}

// Rebuilds the whole list and selects the given row. An index out of range, such as -1, leaves
// nothing selected.
void T_DatabazeOtvoru::Naplnit(int select)
{
    lbOtvory->clear();
    for (int i = 0; i < fData.Count(); ++i)
        lbOtvory->addItem(fData.Name(i));
    if (select >= 0 && select < lbOtvory->count())
        lbOtvory->setCurrentRow(select);
    EnableMenu();
}

int T_DatabazeOtvoru::Selected() const
{
    // The selection is asked and not the current row, since Qt can keep a current row that is not
    // selected.
    const auto items = lbOtvory->selectedItems();
    return items.isEmpty() ? -1 : lbOtvory->row(items.first());
}

void T_DatabazeOtvoru::EnableMenu()
{
    const bool sel = Selected() >= 0;
    miKopie->setEnabled(sel);
    miUpravit->setEnabled(sel);
    miOdstranit->setEnabled(sel);
    const auto columns = miSloupce->actions();
    // Exactly the entry matching the list's present number of columns keeps its mark, as the
    // actions are in no exclusive group.
    for (int i = 0; i < columns.size(); ++i)
        columns[i]->setChecked(i + 1 == lbOtvory->Columns());
}

void T_DatabazeOtvoru::SetColumns(int columns)
{
    lbOtvory->SetColumns(columns);
    // The number is read back from the list, which raises anything below 1, so the settings hold
    // what is really shown.
    _Ini().WriteInteger(cProgram, cDBColumn, lbOtvory->Columns());
    EnableMenu();
}

// On cancel it returns false and leaves both arguments as they were, which the callers rely on.
// The editor also receives the values of all existing entries, duplicates of the edited one
// included.
bool T_DatabazeOtvoru::EditOtvor(QString& value, bool& dalsi)
{
    T_Otvor dialog(this);
    QStringList names;
    for (int i = 0; i < fData.Count(); ++i)
        names.append(fData.Value(i));
    if (!dialog.DBExecute(value, names))
        return false;
    value = dialog.Value();
    dalsi = dialog.Dalsi();
    return true;
}

// With edit set, the opening editor comes up in each round and goes on while dalsi asks for
// another; without it, start is stored directly in a single round. Cancelling ends the loop but
// keeps the entries added in earlier rounds.
void T_DatabazeOtvoru::Pridej(bool edit, const QString& start)
{
    Value = start;
    bool dalsi = false;
    do {
        dalsi = false;
        if (edit && !EditOtvor(Value, dalsi))
            return;
        const QString name = tOtvor::NazevOtvoru(Value);
        const int at = fData.IndexOf(name);
        if (at < 0) {
            // Add returns the row to select. Clearing Value afterwards makes the next round begin
            // with an empty opening.
            Naplnit(fData.Add(Value));
            Value.clear();
        } else if (MsgBox(u"Pozor"_s,
                          Format(u"V databázi je již otvor s názvem \"%s\" obsažen ?\rChcete jej přepsat ?", {name}),
                          mbYesNo, mbYes, mbxError)
                   == mrYes) {
            // If the name is already at index 3, Yes overwrites entry 3 and No leaves it alone.
            // After No the editor opens again with the same value, or, without editing, the new
            // value is dropped.
            Naplnit(fData.Replace(at, Value));
            Value.clear();
        } else if (edit) {
            dalsi = true;  // the same input is offered again
        }
    } while (edit && dalsi);
}

void T_DatabazeOtvoru::Uprav()
{
    const int index = Selected();
    if (index < 0)
        return;
    // Editing works on a copy, so cancelling leaves the database untouched. The copy lives outside
    // the loop, and input turned down for its name is therefore offered again.
    QString value = fData.Value(index);
    for (;;) {
        // Required by EditOtvor but not used further, because editing ends with this one entry.
        bool dalsi = false;
        if (!EditOtvor(value, dalsi))
            return;
        // Two entries of one name could not be told apart when picking.
        const QString name = tOtvor::NazevOtvoru(value);
        if (fData.IndexOf(name, index) < 0)
            break;
        MsgBox(u"Pozor"_s, Format(u"V databázi je již otvor s názvem \"%s\".\rZvolte jiný název.", {name}),
               DefMsgButton, mbOK, mbxError);
    }
    Naplnit(fData.Replace(index, value));
}

void T_DatabazeOtvoru::Odstran()
{
    const int index = Selected();
    if (index < 0)
        return;
    // No is the default button, so a hasty Enter deletes nothing.
    if (MsgBox(u"Potvrzení"_s,
               Format(u"Opravdu chcete otvor \"%s\" odstranit z databáze otvorů ?", {fData.Name(index)}), mbYesNo,
               mbNo, mbxError)
        != mrYes)
        return;
    fData.Remove(index);
    // The row stays, now holding the next entry, or moves to the last one: deleting index 4 of 5
    // selects 3. Deleting the only entry gives -1 and no selection.
    Naplnit(std::min(index, fData.Count() - 1));
}

void T_DatabazeOtvoru::DoubleClick(const QPoint& pos)
{
    auto* item = lbOtvory->itemAt(pos);
    if (!item) {
        QApplication::beep();
        return;
    }
    // Selects the item under the mouse first, because both Uprav and accept work with the selected
    // row.
    lbOtvory->setCurrentItem(item);
    if (inEdit)
        Uprav();
    else
        accept();
}

bool T_DatabazeOtvoru::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == lbOtvory->viewport() && e->type() == QEvent::MouseButtonDblClick) {
        // The event comes from the viewport, so its position is already in the coordinates that
        // itemAt expects.
        DoubleClick(static_cast<QMouseEvent*>(e)->position().toPoint());
        return true;
    }
    return T_HelpDialog::eventFilter(watched, e);
}

void T_DatabazeOtvoru::accept()
{
    if (Selected() < 0)
        return;  // picking without a choice keeps the window open
    T_HelpDialog::accept();
}

void T_DatabazeOtvoru::keyPressEvent(QKeyEvent* e)
{
    // Delete counts only while the list has the focus; other keys and other controls get the usual
    // handling.
    if (e->key() == Qt::Key_Delete && lbOtvory->hasFocus()) {
        Odstran();
        return;
    }
    T_HelpDialog::keyPressEvent(e);
}

QString T_DatabazeOtvoru::RunVyber()
{
    SayReadError();
    // Any earlier selection is dropped, so OK needs a fresh choice. An empty result means that
    // nothing was picked.
    lbOtvory->clearSelection();
    lbOtvory->setCurrentRow(-1);
    if (exec() != QDialog::Accepted || Selected() < 0)
        return {};
    return fData.Value(Selected());
}

void T_DatabazeOtvoru::RunEdit()
{
    SayReadError();
    // This flag makes a double click edit the entry instead of accepting the dialog. It is reset
    // with the buttons after exec, so the same object could pick again.
    inEdit = true;
    pnTlacitek->hide();
    exec();
    pnTlacitek->show();
    inEdit = false;
}

// The list window is never shown here; at most the question about overwriting appears. After a
// read error nothing is added.
void T_DatabazeOtvoru::RunPridej(const QString& value)
{
    if (!fData.ReadError().isEmpty()) {
        SayReadError();
        return;
    }
    Pridej(false, value);
}

void T_DatabazeOtvoru::Zavri()
{
    if (fClosed)
        return;
    // Set first, so the call from the destructor does nothing after an earlier one.
    fClosed = true;
    WriteForm(_Ini(), this);
    // The exception must stop here, because one leaving a destructor would end the program. The
    // placement is written before, so it is kept even when saving fails.
    try {
        fData.Save();
    } catch (const Exception& e) {
        MsgBox(u"Chyba"_s, e.message(), DefMsgButton, mbOK, mbxError);
    }
}

// --- tDatabazeOtvoruService ---

tDatabazeOtvoruService::tDatabazeOtvoruService(const QString& databaseDir, const QString& seedFolder)
    : fFileName(DatabazeOtvoruFileName(databaseDir)), fSeedFolder(seedFolder)
{
}

// The value is copied out before the dialog is destroyed, and its destructor saves the database,
// so edits made while picking are handled before the caller continues.
QString tDatabazeOtvoruService::VyberOtvor()
{
    T_DatabazeOtvoru dialog(fFileName, fSeedFolder, QApplication::activeWindow());
    return dialog.RunVyber();
}

void tDatabazeOtvoruService::PridejOtvor(const QString& value)
{
    T_DatabazeOtvoru dialog(fFileName, fSeedFolder, QApplication::activeWindow());
    dialog.RunPridej(value);
}

// Each call loads the file again, so it starts from what the previous dialog saved.
void tDatabazeOtvoruService::EditDatabazeOtvoru()
{
    T_DatabazeOtvoru dialog(fFileName, fSeedFolder, QApplication::activeWindow());
    dialog.RunEdit();
}

} // namespace kx
