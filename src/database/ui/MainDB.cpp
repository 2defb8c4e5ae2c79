/*
 * Runs the window of the constructions database: a grid over the module's LiteKonstrukce query
 * with a filter row, grouping, stored views and filters and record commands, and a pick mode in
 * which constructions are assigned to tabs. Rows pass from the query through fModel, fSort and
 * fGroup to the table view, so a row number belongs to one stage and is translated by DataRow and
 * ViewRow. The query's cursor follows the grid's current row, and the commands read that cursor.
 * Filter changes meet in ApplyDataSetFilter, which restricts the query and then reloads the grid.
 * Picked rows gather in fPick under their tab's key and reach the caller's table only after OK.
 */
#include "database/ui/MainDB.h"

#include "database/EditRecRules.h"

#include "core/app/AppIdentity.h"
#include "core/app/Exceptions.h"
#include "core/settings/Config.h"
#include "core/settings/ConfigEx.h"
#include "core/settings/IniFile.h"
#include "core/text/NumberFormat.h"
#include "core/text/TextFile.h"
#include "core/text/Zip.h"
#include "core/ui/EditConfig.h"
#include "core/ui/FormPlacement.h"
#include "core/ui/MsgBox.h"
#include "database/DBIniFiles.h"
#include "database/DbConfig.h"
#include "database/PickKonstrukce.h"
#include "database/Server.h"
#include "database/ShownFilter.h"
#include "database/ui/GridGrouping.h"
#include "database/ui/KonstrukceModel.h"
#include "database/ui/ViewDB.h"
#include "platform/Mail.h"
#include "standards/TabulkyOdolnosti.h"
#include "standards/ui/TabulkyOdolnostiDialog.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDrag>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// The table view's object name and also the GridView value stored with each view. FillViews shows
// only the views with this value, so a changed name would hide those saved before.
const QString cGridView = u"cxGrid1DBTableView1"_s;
// A stored view's data that names its columns in their order instead of a header's state.
const QByteArray cColumnList = "sloupce:";
// The grid's arrangement with groups: their fields, a line's end, then the header's state.
const QByteArray cGroupList = "skupiny:";
const QString cBaseCaption = u"Databáze požárních konstrukcí"_s;
const QString cReadOnly = u"Záznam je chráněn proti zápisu!"_s;

// The returned function keeps a reference to the query and reads whatever row is current when it
// is called, so the query must outlive it. An unknown field or an empty query gives an invalid
// value.
Tdm::tFieldValue QueryValues(const TLiteQuery& q)
{
    return [&q](const QString& field) {
        const int i = q.FieldIndex(field);
        return i < 0 || q.IsEmpty() ? QVariant() : q.Value(i);
    };
}

QStringList QueryFields(const TLiteQuery& q)
{
    QStringList names;
    for (int i = 0; i < q.FieldCount(); ++i)
        names.append(q.FieldName(i));
    return names;
}

QStringList TableFields(const MemTable& t)
{
    QStringList names;
    for (const FieldDef& f : t.fields())
        names.append(f.name);
    return names;
}

// "Ask": Yes and No, No the default, caption "Potvrzení" unless named.
// A "|" in a question parts its heading from the question; the message box would take the rest
// for the caption of a for-all box, so the two go on lines of their own.
bool Ask(const QString& text, TMsgBoxOptions icon = mbxWarrning, const QString& caption = u"Potvrzení"_s)
{
    QString shown = text;
    // For example "POZOR| Pohled" becomes "POZOR" on one line and "Pohled" on the next. A "|"
    // without a space after it is left alone.
    shown.replace(u"| "_s, u"\r\n"_s);
    return MsgBox(caption, shown, mbYesNo, mbNo, icon) == mrYes;
}

void Error(const QString& text)
{
    MsgBox(u"Chyba"_s, text, DefMsgButton, mbOK, mbxError);
}

// The new name of the chooser's current row: empty when cancelled, unchanged, or the name of
// another row in any letters (refused with the duplicate message).
QString NewName(QWidget* parent, const QComboBox& chooser, const QString& title, const QString& prompt,
                const char16_t* duplicate)
{
    const QString old = chooser.currentText();
    bool ok = false;
    // The cut to 30 characters comes before the comparisons, so that the name checked for
    // duplicates is the one that will be stored.
    const QString name = QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, old, &ok).left(30);
    if (!ok || name.isEmpty() || name == old)
        return {};
    // The row's own old name is passed over, so a change of letter case alone is allowed: "Test"
    // may become "TEST" unless another row has that name.
    for (int i = 0; i < chooser.count(); ++i)
        if (chooser.itemText(i) != old && chooser.itemText(i).compare(name, Qt::CaseInsensitive) == 0) {
            Error(Format(duplicate, {name}));
            return {};
        }
    return name;
}

// Both paths are made absolute and compared without regard to case; symbolic links are not
// followed.
bool SamePath(const QString& a, const QString& b)
{
    return QFileInfo(a).absoluteFilePath().compare(QFileInfo(b).absoluteFilePath(), Qt::CaseInsensitive) == 0;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Opening

T_MainDB::T_MainDB(QWidget* parent) : T_HelpDialog(parent), fPick(PickFields())
{
    setObjectName(u"_MainDB"_s);
    fCentreOnShow = FirstRun(this);
    fDm = Tdm::Instance();
    // CopyDatabase and OpenOtherDatabase ask for their file through this function. An empty path
    // means nothing was chosen, and both then do nothing.
    PickFile = [this](bool save) {
        const QString filter = u"Databáze Kalorix (*.db);;Všechny soubory (*)"_s;
        return save ? QFileDialog::getSaveFileName(this, u"Vytvoření kopie databáze"_s, QString(), filter)
                    : QFileDialog::getOpenFileName(this, QString(), QString(), filter);
    };
    RestartProgram = [] { QProcess::startDetached(QCoreApplication::applicationFilePath(), {}); };

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    fBars = new QMainWindow(this);
    // A QMainWindow is a top-level window by default; as a plain widget it can sit in the dialog's
    // layout and still provide tool bars that can be moved and saved.
    fBars->setWindowFlags(Qt::Widget);
    fBars->setObjectName(u"BarManager"_s);
    v->addWidget(fBars, 1);
    // The actions come first: the bars, the pick panel and the grid's menu look them up by name
    // while they are built.
    BuildActions();
    BuildBars();
    auto* central = new QWidget(fBars);
    auto* cv = new QVBoxLayout(central);
    cv->setContentsMargins(2, 2, 2, 2);
    fSplitter = new QSplitter(Qt::Vertical, central);
    auto* top = new QWidget(fSplitter);
    auto* tv = new QVBoxLayout(top);
    tv->setContentsMargins(0, 0, 0, 0);
    BuildPickPanel(top);
    tv->addWidget(pnTabs);
    BuildGrid(top);
    tv->addWidget(fGroupBox);
    tv->addWidget(fFilterRow);
    tv->addWidget(cxGrid1DBTableView1, 1);
    tv->addWidget(fNavBar);
    frViewDB1 = new TfrViewDB(fSplitter);
    fSplitter->addWidget(top);
    fSplitter->addWidget(frViewDB1);
    fSplitter->setStretchFactor(0, 1);
    cv->addWidget(fSplitter, 1);
    fBars->setCentralWidget(central);

    pnButton = new QWidget(this);
    pnButton->setObjectName(u"pnButton"_s);
    auto* bh = new QHBoxLayout(pnButton);
    auto* ok = new QPushButton(u"&OK"_s, pnButton);
    ok->setObjectName(u"btOK"_s);
    ok->setDefault(true);
    auto* storno = new QPushButton(u"Storno"_s, pnButton);
    storno->setObjectName(u"btStorno"_s);
    bh->addWidget(ok);
    bh->addStretch(1);
    bh->addWidget(storno);
    connect(ok, &QPushButton::clicked, this, [this] {
        // The enabled state of OK is decided in UpdateOK and kept on the action, so the button
        // asks the action before closing the window.
        if (Action(u"acOK"_s)->isEnabled())
            accept();
    });
    connect(storno, &QPushButton::clicked, this, &QDialog::reject);
    v->addWidget(pnButton);
    pnButton->hide();

    // 1. No tabs outside pick mode; the full record dialog; the panel over the constructions view.
    tcData->setVisible(false);
    pnTabs->setVisible(false);
    REC = tRecDialog::EditRec;
    // The panel calls this each time it needs values, so it gets the construction that is current
    // then. An empty function tells it that there is no open data set.
    frViewDB1->Init(fDm, [this]() -> Tdm::tFieldValue {
        if (!fDm || !fDm->LiteKonstrukce.Active())
            return {};
        return QueryValues(fDm->LiteKonstrukce);
    }, true);
    fCaption = cBaseCaption;
    connect(frViewDB1, &TfrViewDB::Switched, this, [this](bool expanded) {
        // Handle 1 lies between the grid and the panel. It shows only while the panel is expanded,
        // so a collapsed panel cannot be dragged to another height.
        if (fSplitter->handle(1))
            fSplitter->handle(1)->setVisible(expanded);
    });

    // 2. A database of the program when none is connected.
    if (fDm && !fDm->Enabled()) {
        // A database that cannot be opened does not stop the window: an EAbort passes silently,
        // another Exception is shown, and the window comes up unconnected with its commands
        // disabled accordingly.
        try {
            fDm->OpenDatabase(ini().ReadString(u"Program"_s, u"DB"_s, AppWritablePath() + u"Kalorix.db"_s),
                              ini().ReadInteger(u"Program"_s, u"AutorID"_s, 0));
        } catch (const EAbort&) {
        } catch (const Exception& e) {
            Error(e.message());
        }
    }
    // 3. to 6.
    UpdateCaption();
    if (fDm && fDm->Enabled())
        OpenConfig();
    // The choosers are filled before LoadDesktop, which finds the remembered view and filter by
    // their names in them.
    FillViews(QString());
    FillFilters(QString());
    ReloadGrid();
    LoadDesktop();
    LoadForm(this);
    // The scroll handler is called by hand, so that it gets the current row at start whether or
    // not the loading above moved the cursor.
    if (fDm && fDm->LiteKonstrukce.Active() && fDm->LiteKonstrukce.AfterScroll && !fDm->LiteKonstrukce.IsEmpty())
        fDm->LiteKonstrukce.AfterScroll(fDm->LiteKonstrukce);
    FocusedChanged();
    UpdateActions();
    // A run (the window's command or the periodic one) locks the record commands while it
    // goes on; at its end the grid shows the rows it brought, so that no row of the grid
    // stands for another construction of the data set.
    if (fDm) {
        // The handler found here is kept, called first from the new one, and put back by the
        // destructor, so that windows or other listeners can be chained.
        fOuterUpdateRunning = fDm->OnUpdateRunning;
        fDm->OnUpdateRunning = [this] {
            if (fOuterUpdateRunning)
                fOuterUpdateRunning();
            // The handler also runs when an update begins. Editable() is false then, and the
            // reload waits for the call at the end.
            if (fDm->Editable())
                ReloadGrid();
            UpdateActions();
        };
    }
}

T_MainDB::~T_MainDB()
{
    // The module's handler captures this window, so it must go before the window does. The
    // comparison with Instance() keeps the destructor off a module that has been replaced or
    // closed meanwhile.
    if (fDm && Tdm::Instance() == fDm)
        fDm->OnUpdateRunning = std::move(fOuterUpdateRunning);
    // The grid goes with the widget base after this part of the window: its header must not
    // call back into it meanwhile.
    cxGrid1DBTableView1->horizontalHeader()->disconnect(this);
    cxGrid1DBTableView1->horizontalScrollBar()->disconnect(this);
    // Nothing of the window outlives it: the module's constructions are shown unfiltered again.
    if (fDm && Tdm::Instance() == fDm && fDm->LiteKonstrukce.Active()) {
        fDm->LiteKonstrukce.SetFiltered(false);
        fDm->LiteKonstrukce.SetFilter({});
        fDm->LiteKonstrukce.SetSqlFilter({}, {});
    }
}

void T_MainDB::UpdateCaption()
{
    // With Kalorix.db open the title is "Databáze požárních konstrukcí (Kalorix.db)"; without a
    // connection the brackets stay empty.
    const QString file = fDm && fDm->Enabled() ? QFileInfo(fDm->Connection().Database()).fileName() : QString();
    setWindowTitle(Format(u"%s (%s)", {fCaption, file}));
}

TLiteQuery& T_MainDB::tbKonstrukce() const
{
    return fDm->LiteKonstrukce;
}

QAction* T_MainDB::Action(const QString& name) const
{
    // An unknown name gives null, and most callers use the result unchecked, so a name must match
    // the one given to Add in BuildActions.
    return fActions.value(name);
}

QToolBar* T_MainDB::Bar(const QString& title) const
{
    // Bars are found by their visible title, so a title changed in BuildBars must be changed in
    // the calls of Bar as well.
    for (QToolBar* b : fToolBars)
        if (b->windowTitle() == title)
            return b;
    return nullptr;
}

QString T_MainDB::Section() const
{
    // The two modes keep their settings in separate sections. The answer depends on the current
    // mode, so the mode has to be set before settings are read or written.
    return FZadaniKonstrukce ? u"Program"_s : u"MainDB"_s;
}

// The common frame for commands started from the user interface. It keeps exceptions from leaving
// a Qt slot: EAbort means a silent stop, for example after CheckROView has shown its own message,
// and another Exception is shown as an error. The enabled states are worked out again in each of
// these cases.
void T_MainDB::Run(const std::function<void()>& command)
{
    try {
        command();
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        Error(e.message());
    }
    UpdateActions();
}

QAction* T_MainDB::Add(const QString& name, const QString& caption, const QString& hint, const QString& category,
                       std::function<void()> run)
{
    auto* a = new QAction(caption, this);
    a->setObjectName(name);
    // Without a hint the tool tip repeats the caption, while the status tip stays empty.
    a->setToolTip(hint.isEmpty() ? caption : hint);
    a->setStatusTip(hint);
    a->setProperty("category", category);
    connect(a, &QAction::triggered, this, [this, run = std::move(run)] { Run(run); });
    fActions.insert(name, a);
    return a;
}

void T_MainDB::BuildActions()
{
    const QString db = u"Soubor"_s, k = u"Konstrukce"_s, s = u"Sloupce"_s, n = u"Nastroje"_s, r = u"Řádky"_s,
                  a = u"Autoři"_s, vy = u"Výběr"_s;
    Add(u"Action18"_s, u"Aktualizovat databázi"_s, {}, db, [this] { RunSync(false); });
    Add(u"Action19"_s, u"Publikovat databázi"_s, {}, db, [this] { RunSync(true); });
    Add(u"Action17"_s, u"Komprimovat databázi"_s, u"Zkomprimuje databázi požárních konstrukcí"_s, db,
        [this] { Compact(); });
    Add(u"Action3"_s, u"Otevřít databázi..."_s, {}, db, [this] { OpenOtherDatabase(); });
    Add(u"Action2"_s, u"Vytvořit kopii databáze..."_s, {}, db, [this] { CopyDatabase(); });
    // Sending needs the user's mail client, which this program has no way to reach.
    Add(u"Action1"_s, u"Odeslat databázi..."_s, {}, db, [this] { SendDatabase(); });
    Add(u"dxBarButton2"_s, u"Konfigurace programu..."_s, {}, db, [this] { RunDbConfig(); });
    Add(u"dxBarButton1"_s, u"&Konec programu"_s, {}, db, [this] { reject(); });

    // RecordCommands() is asked when the command runs, not now, so a command registered after the
    // window was built is found too.
    Add(u"acNewKonstrukce"_s, u"Nová konstrukce"_s, u"Vytvoří novou konstrukci"_s, k,
        [this] { RecordCommand(RecordCommands().NewRecord, true); });
    Add(u"acCopyKonstrukce"_s, u"Kopie konstrukce"_s, u"Vytvoří novou položku a zkopíruje hodnoty z aktuální položky"_s,
        k, [this] { RecordCommand(RecordCommands().CopyRecord, false); });
    Add(u"acEditKonstrukce"_s, u"Úprava konstrukce"_s, u"Úprava aktuální položky"_s, k,
        [this] { RecordCommand(RecordCommands().EditRecord, true); });
    Add(u"acDelKonstrukce"_s, u"Vymazání konstrukce"_s, u"Odstraní vybrané položky"_s, k,
        [this] { DeleteKonstrukce(); });
    Add(u"acHideKonstrukce"_s, u"Skrytí konstrukce"_s, u"Skryje vybrané položky z aktuálního seznamu"_s, k,
        [this] { HideKonstrukce(); });
    Add(u"acAutorInfo"_s, u"Informace o autorovi"_s, {}, a, [this] { AutorInfo(); });
    Add(u"acAutorHide"_s, u"Skrytí autora"_s, {}, a, [this] { AutorHide(); });

    Add(u"dxBarButton14"_s, u"Reset vzhledu..."_s, u"Vzhled se obnoví do továrního nastavení"_s, n,
        [this] { ResetLook(); });
    Add(u"Action16"_s, u"Vymazat nepoužité popisy"_s, u"Příkaz vymaže popisy, které nejsou použity v žádné položce"_s,
        n, [this] { DeleteUnusedPopisy(); });
    Add(u"Action20"_s, u"Přiřadit nové GUID"_s, {}, n, [this] { NewGUIDs(); });

    QAction* omezeni = Add(u"Action13"_s, u"Omezení"_s, u"Omezí zobrazení podle použití materiálu dle tabulek z normy"_s,
                           r, [this] { ChooseOmezeni(); });
    omezeni->setCheckable(true);
    Add(u"Action9"_s, u"Přidat filtr..."_s, {}, r, [this] { AddFilter(); });
    Add(u"Action8"_s, u"Uložit filtr"_s, {}, r, [this] {
        // Without a chosen filter there is nothing to overwrite, so saving turns into adding a new
        // one.
        if (dxBarLookupCombo2->currentIndex() < 0) {
            AddFilter();
            return;
        }
        // LocateFilter leaves the query on the chosen row, and CheckROFilter and SaveFilter work
        // on that row. A protected filter ends the command here through an exception.
        if (!LocateFilter(dxBarLookupCombo2->currentText()) || !CheckROFilter())
            return;
        if (Ask(Format(u"Opravdu chcete přepsat filtr \"%s\" aktuálně použitým filtrem?", {dxBarLookupCombo2->currentText()})))
            SaveFilter();
    });
    Add(u"Action12"_s, u"Přejmenovat filtr"_s, {}, r, [this] { RenameFilter(); });
    Add(u"Action10"_s, u"Odstranit filtr..."_s, {}, r, [this] { DeleteFilter(); });
    Add(u"Action11"_s, u"Vypnout filtrování"_s, u"Vypne filtrování přehledu"_s, r, [this] { ClearFilter(); });
    // The command flips the flag itself and does not read the action's check mark; UpdateActions,
    // which Run calls afterwards, sets the mark from the flag.
    QAction* onOff = Add(u"Action14"_s, u"Filtr zap./vyp."_s, u"Zapne / vypne filtrování"_s, r, [this] {
        fCriteriaActive = !fCriteriaActive;
        ApplyDataSetFilter();
    });
    onOff->setCheckable(true);

    Add(u"dxBarButton4"_s, u"Zobrazit seznam sloupců"_s, {}, s, [this] { ColumnList(); });
    // Qt changes the check mark of a checkable action before it emits triggered, so isChecked()
    // already gives the wanted state.
    QAction* box = Add(u"Action15"_s, u"Box pro seskupení"_s, {}, s,
                       [this] { fGroupBox->setHidden(!Action(u"Action15"_s)->isChecked()); });
    box->setCheckable(true);
    Add(u"Action4"_s, u"Přidat pohled..."_s, {}, s, [this] { AddView(); });
    Add(u"Action5"_s, u"Uložit pohled"_s, {}, s, [this] {
        if (dxBarLookupCombo1->currentIndex() < 0) {
            AddView();
            return;
        }
        if (!LocateView(dxBarLookupCombo1->currentText()) || !CheckROView())
            return;
        if (Ask(Format(u"Opravdu chcete přepsat pohled \"%s\" aktuálním pohledem?", {dxBarLookupCombo1->currentText()})))
            SaveView();
    });
    Add(u"Action6"_s, u"Přejmenovat pohled..."_s, {}, s, [this] { RenameView(); });
    Add(u"Action7"_s, u"Odstranit pohled..."_s, {}, s, [this] { DeleteView(); });

    Add(u"Action21"_s, u"Aktualizovat výběr"_s, u"Aktualizuje použitou konstrukci"_s, vy, [this] { AssignRec(true); });
    Add(u"Action22"_s, u"Vybrat další"_s, u"Přidá použití konstrukce"_s, vy, [this] { VybratDalsi(); });
    Add(u"Action23"_s, u"Zrušit výběr"_s, u"Vymaže použití konstrukce"_s, vy, [this] {
        if (tcData->currentIndex() >= 0)
            CloseTab(tcData->currentIndex());
    });
    Add(u"acOK"_s, u"&OK"_s, {}, vy, [this] { accept(); });
    QAction* help = Add(u"acHelp"_s, u"Nápověda"_s, {}, n, [this] { CallHelp(); });
    help->setShortcut(QKeySequence(Qt::Key_F1));
    // The help action is in no bar or menu; its F1 shortcut works only because the action is added
    // to the window itself.
    addAction(help);
}

void T_MainDB::BuildBars()
{
    auto bar = [this](const QString& name, const QString& title) {
        auto* b = new QToolBar(title, fBars);
        // QMainWindow saves and restores the arrangement of bars by their object names, so a
        // renamed bar loses its stored place.
        b->setObjectName(name);
        fBars->addToolBar(Qt::TopToolBarArea, b);
        fToolBars.append(b);
        return b;
    };
    auto menuButton = [this](QToolBar* b, const QString& caption, const QList<QStringList>& groups) {
        auto* m = new QMenu(caption, b);
        // Each inner list is one group, with a separator before each group but the first: the five
        // groups of the Soubor menu get four separators.
        for (int g = 0; g < groups.size(); ++g) {
            if (g > 0)
                m->addSeparator();
            for (const QString& name : groups[g])
                m->addAction(Action(name));
        }
        auto* t = new QToolButton(b);
        t->setText(caption);
        t->setMenu(m);
        t->setPopupMode(QToolButton::InstantPopup);
        b->addWidget(t);
    };
    // The main menu as a bar of its own, shown through the bars' context menu.
    QToolBar* menu = bar(u"barHlavniMenu"_s, u"Hlavní menu"_s);
    menuButton(menu, u"&Soubor"_s,
               {{u"Action18"_s, u"Action19"_s}, {u"Action17"_s}, {u"Action3"_s, u"Action2"_s, u"Action1"_s},
                {u"dxBarButton2"_s}, {u"dxBarButton1"_s}});
    menuButton(menu, u"Konstrukce"_s,
               {{u"acNewKonstrukce"_s, u"acCopyKonstrukce"_s, u"acEditKonstrukce"_s}, {u"acDelKonstrukce"_s}});
    menuButton(menu, u"Nástroje"_s, {{u"dxBarButton14"_s, u"Action16"_s, u"Action20"_s}});
    menuButton(menu, u"&Řádky"_s,
               {{u"Action13"_s}, {u"Action9"_s, u"Action12"_s}, {u"Action10"_s}, {u"Action11"_s, u"Action14"_s}});
    menuButton(menu, u"S&loupce"_s, {{u"dxBarButton4"_s}, {u"Action4"_s, u"Action6"_s}, {u"Action7"_s}});
    fBars->addToolBarBreak();

    QToolBar* databaze = bar(u"barDatabaze"_s, u"Databáze"_s);
    databaze->addAction(Action(u"Action18"_s));
    databaze->addAction(Action(u"Action19"_s));
    QToolBar* konstrukce = bar(u"barKonstrukce"_s, u"Konstrukce"_s);
    for (const QString& name : {u"acNewKonstrukce"_s, u"acEditKonstrukce"_s, u"acDelKonstrukce"_s})
        konstrukce->addAction(Action(name));

    QToolBar* radky = bar(u"barRadky"_s, u"Řádky"_s);
    radky->addAction(Action(u"Action13"_s));
    radky->addSeparator();
    dxBarLookupCombo2 = new QComboBox(radky);
    dxBarLookupCombo2->setObjectName(u"dxBarLookupCombo2"_s);
    dxBarLookupCombo2->setToolTip(u"Řádky"_s);
    dxBarLookupCombo2->setMaxVisibleItems(16);
    dxBarLookupCombo2->setMinimumContentsLength(16);
    radky->addWidget(dxBarLookupCombo2);
    auto* saveFilter = new QToolButton(radky);
    saveFilter->setDefaultAction(Action(u"Action8"_s));
    auto* fm = new QMenu(saveFilter);
    fm->addAction(Action(u"Action9"_s));
    fm->addAction(Action(u"Action12"_s));
    fm->addSeparator();
    fm->addAction(Action(u"Action10"_s));
    saveFilter->setMenu(fm);
    saveFilter->setPopupMode(QToolButton::MenuButtonPopup);
    radky->addWidget(saveFilter);
    radky->addSeparator();
    radky->addAction(Action(u"Action11"_s));
    // The signal activated comes only from a choice by the user. FillFilters and LoadDesktop can
    // therefore select a name in code without loading that filter; the chooser of views below
    // relies on the same.
    connect(dxBarLookupCombo2, &QComboBox::activated, this, [this] { Run([this] { LoadFilter(); }); });

    QToolBar* sloupce = bar(u"barSloupce"_s, u"Sloupce"_s);
    sloupce->addAction(Action(u"dxBarButton4"_s));
    sloupce->addAction(Action(u"Action15"_s));
    sloupce->addSeparator();
    dxBarLookupCombo1 = new QComboBox(sloupce);
    dxBarLookupCombo1->setObjectName(u"dxBarLookupCombo1"_s);
    dxBarLookupCombo1->setToolTip(u"Sloupce"_s);
    dxBarLookupCombo1->setMaxVisibleItems(16);
    dxBarLookupCombo1->setMinimumContentsLength(16);
    sloupce->addWidget(dxBarLookupCombo1);
    auto* saveView = new QToolButton(sloupce);
    saveView->setDefaultAction(Action(u"Action5"_s));
    auto* vm = new QMenu(saveView);
    vm->addAction(Action(u"Action4"_s));
    vm->addAction(Action(u"Action6"_s));
    vm->addSeparator();
    vm->addAction(Action(u"Action7"_s));
    saveView->setMenu(vm);
    saveView->setPopupMode(QToolButton::MenuButtonPopup);
    sloupce->addWidget(saveView);
    connect(dxBarLookupCombo1, &QComboBox::activated, this, [this] { Run([this] { LoadView(); }); });

    fBars->addToolBarBreak();
    QToolBar* polozky = bar(u"barPolozky"_s, u"Položky tabulky"_s);
    edPouziti = new QLineEdit(polozky);
    edPouziti->setObjectName(u"edPouziti"_s);
    edPouziti->setReadOnly(true);
    edPouziti->setMinimumWidth(240);
    polozky->addWidget(new QLabel(u"Položky tabulky"_s, polozky));
    polozky->addWidget(edPouziti);
    auto* choose = new QToolButton(polozky);
    choose->setObjectName(u"btPouziti"_s);
    choose->setText(u"…"_s);
    polozky->addWidget(choose);
    connect(choose, &QToolButton::clicked, this, [this] { Run([this] { ChooseUsages(); }); });
}

// ---------------------------------------------------------------------------------------------
// Grid, filter row and navigator

void T_MainDB::BuildGrid(QWidget* host)
{
    cxGrid1DBTableView1 = new QTableView(host);
    cxGrid1DBTableView1->setObjectName(cGridView);
    // The model holds a reference to a query and needs one even without a module. A static object
    // outlives each window that refers to it.
    static TLiteQuery none;
    fModel = new tKonstrukceModel(fDm ? fDm->LiteKonstrukce : none, KonstrukceColumns(), this);
    fSort = new tGridSortModel(this);
    fSort->setSourceModel(fModel);
    // Sorting uses the raw values that the model gives for UserRole. The shown texts would order
    // numbers as words, and check columns have no text at all.
    fSort->setSortRole(Qt::UserRole);
    fGroup = new tGroupModel(this);
    fGroup->setSourceModel(fSort);
    cxGrid1DBTableView1->setModel(fGroup);
    cxGrid1DBTableView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1DBTableView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    cxGrid1DBTableView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1DBTableView1->setSortingEnabled(true);
    cxGrid1DBTableView1->verticalHeader()->setDefaultSectionSize(cxGrid1DBTableView1->fontMetrics().height() + 6);
    QHeaderView* header = cxGrid1DBTableView1->horizontalHeader();
    header->setSectionsMovable(true);
    const QList<tGridColumn>& columns = fModel->Columns();
    for (int i = 0; i < columns.size(); ++i)
        cxGrid1DBTableView1->setColumnHidden(i, !columns[i].shown);
    cxGrid1DBTableView1->sortByColumn(fModel->ColumnOf(u"PodkladText"_s), Qt::AscendingOrder);
    // Three objects are watched by eventFilter: the grid's viewport for Ctrl clicks, the grid for
    // the keys of pick mode, and the header's viewport for columns dragged to the grouping box.
    cxGrid1DBTableView1->viewport()->installEventFilter(this);
    cxGrid1DBTableView1->installEventFilter(this);
    header->viewport()->installEventFilter(this);

    // The grouping box, off at start.
    fGroupBox = new tGroupBox(host);
    fGroupBox->hide();
    connect(fGroupBox, &tGroupBox::Dropped, this,
            [this](const QString& field) { Run([this, field] { GroupBy(field); }); });
    connect(fGroupBox, &tGroupBox::Removed, this,
            [this](const QString& field) { Run([this, field] { Ungroup(field); }); });
    connect(fGroup, &tGroupModel::Regrouped, this, [this] { Regrouped(); });
    // A column moved, hidden or shown may change where the group rows begin.
    connect(header, &QHeaderView::sectionMoved, this, [this] {
        if (!fGroup->Groups().isEmpty())
            UpdateSpans();
    });
    connect(header, &QHeaderView::sectionResized, this, [this](int, int from, int to) {
        // A section that is hidden or shown reports a size of 0 before or after the change. Other
        // resizing cannot change which column is the first one shown, so the spans stay.
        if (!fGroup->Groups().isEmpty() && (from == 0 || to == 0))
            UpdateSpans();
    });

    // The filter row: one editable box per column, kept over its column.
    fFilterRow = new QWidget(host);
    fFilterRow->setObjectName(u"FilterRow"_s);
    for (int i = 0; i < columns.size(); ++i) {
        auto* e = new QComboBox(fFilterRow);
        e->setEditable(true);
        e->setObjectName(u"flt"_s + columns[i].field);
        // The box remembers the last ten patterns: each new one goes to the top, and the eleventh
        // pushes out the one at the bottom.
        e->setMaxCount(10);
        e->setInsertPolicy(QComboBox::InsertAtTop);
        e->lineEdit()->setPlaceholderText(u"klikněte zde pro zadání filtru"_s);
        // Each keystroke starts the timer again, so the query is restricted once, 700 ms after the
        // last change, and not for each letter.
        auto* timer = new QTimer(e);
        timer->setSingleShot(true);
        timer->setInterval(700);
        const QString field = columns[i].field;
        connect(e->lineEdit(), &QLineEdit::textEdited, timer, qOverload<>(&QTimer::start));
        connect(e, &QComboBox::textActivated, timer, qOverload<>(&QTimer::start));
        connect(timer, &QTimer::timeout, this, [this, e, field] {
            const QString text = e->currentText();
            // A pattern is added to the box's list only if it is not there yet; the comparison
            // regards case.
            if (!text.isEmpty() && e->findText(text) < 0)
                e->insertItem(0, text);
            Run([this, field, text] { SetColumnFilter(field, text); });
        });
        fFilterEdits.append(e);
    }
    fFilterRow->setFixedHeight(fFilterEdits.isEmpty() ? 24 : fFilterEdits.first()->sizeHint().height());
    connect(header, &QHeaderView::sectionResized, this, [this] { RepositionFilterRow(); });
    connect(header, &QHeaderView::sectionMoved, this, [this] { RepositionFilterRow(); });
    connect(header, &QHeaderView::geometriesChanged, this, [this] { RepositionFilterRow(); });
    connect(cxGrid1DBTableView1->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { RepositionFilterRow(); });

    // The navigator: moves, delete and refresh, and the position.
    fNavBar = new QWidget(host);
    auto* nav = new QHBoxLayout(fNavBar);
    nav->setContentsMargins(0, 0, 0, 0);
    auto navButton = [this, nav](const QString& text, const QString& hint, std::function<void()> run) {
        auto* b = new QToolButton(fNavBar);
        b->setText(text);
        b->setToolTip(hint);
        b->setObjectName(u"nav "_s + hint);
        connect(b, &QToolButton::clicked, this, [this, run = std::move(run)] { Run(run); });
        nav->addWidget(b);
    };
    // The moves go over the rows showing constructions, in the grid's order.
    auto moveTo = [this](int from, int step) {
        // When nothing lies in the wanted direction the search turns back. With a group row at 0
        // and the first construction at 1, "<" starts at 0, finds only the group row, and then
        // searches forward to 1 again, so the focus stays on a construction.
        int row = NextDataViewRow(from, step);
        if (row < 0)
            row = NextDataViewRow(from, -step);
        if (row < 0)
            return;
        FocusViewRow(row);
    };
    auto current = [this] { return cxGrid1DBTableView1->currentIndex().row(); };
    navButton(u"|<"_s, u"První záznam"_s, [moveTo] { moveTo(0, 1); });
    navButton(u"<"_s, u"Předchozí záznam"_s, [moveTo, current] { moveTo(current() - 1, -1); });
    navButton(u">"_s, u"Další záznam"_s, [moveTo, current] { moveTo(current() + 1, 1); });
    navButton(u">|"_s, u"Poslední záznam"_s, [this, moveTo] { moveTo(fGroup->rowCount() - 1, -1); });
    // The bookmark: a construction to come back to after moving through the grid.
    navButton(u"☆"_s, u"Uložit záložku"_s, [this] { fBookmark = Focused(u"ID"_s); });
    navButton(u"★"_s, u"Přejít na záložku"_s, [this] {
        // A bookmark whose construction is not among the loaded rows is forgotten, and the next
        // click on the star does nothing.
        if (!fBookmark.isValid() || !SelectId(fBookmark))
            fBookmark = QVariant();
    });
    auto* del = new QToolButton(fNavBar);
    del->setDefaultAction(Action(u"acDelKonstrukce"_s));
    nav->addWidget(del);
    navButton(u"↻"_s, u"Obnovit"_s, [this] {
        // The query is read again first; the grid then copies its new rows.
        fDm->RefreshKonstrukce();
        ReloadGrid();
    });
    fNavigator = new QLabel(fNavBar);
    fNavigator->setObjectName(u"Navigator"_s);
    nav->addWidget(fNavigator);
    nav->addStretch(1);

    connect(cxGrid1DBTableView1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // Selection changes caused by a reload or by Regrouped must not move the query's
                // cursor, since that cursor says which construction is to stay focused.
                if (fInReload || !current.isValid() || !fDm)
                    return;
                // For a group row DataRow gives -1: the query then stays on the construction that
                // was current before.
                const int row = DataRow(current.row());
                if (row >= 0 && row < fDm->LiteKonstrukce.RecordCount())
                    fDm->LiteKonstrukce.MoveTo(row);
                FocusedChanged();
            });
    connect(cxGrid1DBTableView1->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (fInReload)
            return;
        // In pick mode a Ctrl click, noted in fAssignRec by eventFilter, assigns the row as soon
        // as it is selected. inEdit keeps this off while the window is still loading the caller's
        // rows into tabs.
        if (FZadaniKonstrukce && inEdit && fAssignRec) {
            // The clicked row may be selected before it is focused: the data set follows it first.
            const int row = FocusedRow();
            if (fDm && row >= 0 && row < fDm->LiteKonstrukce.RecordCount() && row != fDm->LiteKonstrukce.RecNo())
                fDm->LiteKonstrukce.MoveTo(row);
            Run([this] { AssignRec(true); });
        }
        UpdateActions();
    });
    connect(cxGrid1DBTableView1, &QTableView::clicked, this, [this](const QModelIndex& index) {
        // A click anywhere on a group row opens or closes the group. The double click below
        // ignores group rows, so it does not also start an edit.
        if (fGroup->IsGroupRow(index.row()))
            fGroup->Toggle(index.row());
    });
    connect(cxGrid1DBTableView1, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (fGroup->IsGroupRow(index.row()))
            return;
        // In pick mode a double click assigns the construction to the current tab; otherwise it
        // opens the record for editing, provided that editing is enabled.
        if (FZadaniKonstrukce)
            Action(u"Action21"_s)->trigger();
        else if (Action(u"acEditKonstrukce"_s)->isEnabled())
            Action(u"acEditKonstrukce"_s)->trigger();
    });

    fGridMenu = new QMenu(this);
    for (const QString& name : {u"Action21"_s, u"Action22"_s, u"Action23"_s})
        fGridMenu->addAction(Action(name));
    fGridMenu->addSeparator()->setObjectName(u"sepVyber"_s);
    for (const QString& name : {u"acNewKonstrukce"_s, u"acCopyKonstrukce"_s, u"acEditKonstrukce"_s, u"acDelKonstrukce"_s})
        fGridMenu->addAction(Action(name));
    fGridMenu->addSeparator();
    fGridMenu->addAction(Action(u"acHideKonstrukce"_s));
    fGridMenu->addSeparator();
    fGridMenu->addAction(Action(u"acAutorInfo"_s));
    fGridMenu->addAction(Action(u"acAutorHide"_s));
    cxGrid1DBTableView1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cxGrid1DBTableView1, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        fGridMenu->popup(cxGrid1DBTableView1->viewport()->mapToGlobal(p));
    });
}

// Lays each filter box over its column; box and column share the same logical number. With a
// vertical header 30 wide and a frame of 1, x0 is 31, and a column at viewport position 100 gets
// its box at 131.
void T_MainDB::RepositionFilterRow()
{
    QHeaderView* header = cxGrid1DBTableView1->horizontalHeader();
    const int left = cxGrid1DBTableView1->verticalHeader()->isVisible() ? cxGrid1DBTableView1->verticalHeader()->width()
                                                                        : 0;
    const int x0 = left + cxGrid1DBTableView1->frameWidth();
    for (int i = 0; i < fFilterEdits.size(); ++i) {
        QComboBox* e = fFilterEdits[i];
        if (header->isSectionHidden(i)) {
            e->hide();
            continue;
        }
        const int x = x0 + header->sectionViewportPosition(i);
        e->setGeometry(x, 0, header->sectionSize(i), fFilterRow->height());
        // A box is hidden once its column is scrolled out. With x0 = 31, a column 60 wide at
        // position -80 gives x = -49 and a right edge of 11, which is left of the grid's area.
        e->setVisible(x + header->sectionSize(i) > x0 && x < fFilterRow->width());
    }
}

// Copies the query's rows into the model again and returns to the same construction. The ID is
// taken before the reload, because a model reset clears the view's current row and row numbers may
// mean other constructions afterwards.
void T_MainDB::ReloadGrid()
{
    if (!fDm)
        return;
    const QVariant id = fDm->LiteKonstrukce.Active() && !fDm->LiteKonstrukce.IsEmpty()
                            ? fDm->LiteKonstrukce.Value(u"ID"_s)
                            : QVariant();
    {
        fInReload = true;
        // The guard clears the flag also when Reload throws; a flag left set would keep the grid
        // from following the selection.
        const auto done = qScopeGuard([this] { fInReload = false; });
        fModel->Reload();
    }
    // Selecting a row runs FocusedChanged through the selection signal. When the construction is
    // no longer there no such signal comes, so the position and panel are updated directly.
    if (!SelectId(id))
        FocusedChanged();
    RepositionFilterRow();
}

// Focuses a construction by its ID, opening the collapsed groups around it. False means that it is
// not among the loaded rows, for example because the filter leaves it out.
bool T_MainDB::SelectId(const QVariant& id)
{
    const int row = fModel->RowOfId(id);
    if (row < 0)
        return false;
    // Reveal expects a row of fSort, its source, not of fModel. The view row is asked for only
    // afterwards, since opening a group moves the rows below it.
    fGroup->Reveal(fSort->mapFromSource(fModel->index(row, 0)).row());
    const int view = ViewRow(row);
    if (view < 0)
        return false;
    FocusViewRow(view);
    return true;
}

void T_MainDB::FocusViewRow(int row)
{
    const QModelIndex index = fGroup->index(row, 0);
    // The new row replaces the whole earlier selection, so commands on selected rows then concern
    // this one alone.
    cxGrid1DBTableView1->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    cxGrid1DBTableView1->scrollTo(index);
}

int T_MainDB::FocusedRow() const
{
    const QModelIndex current = cxGrid1DBTableView1->currentIndex();
    // Gives a row of fModel, which is also the record number in the query; -1 when nothing is
    // focused or the focus is on a group row.
    return current.isValid() ? DataRow(current.row()) : -1;
}

int T_MainDB::ViewRow(int dataRow) const
{
    if (dataRow < 0)
        return -1;
    // Follows the chain upward: fModel to fSort, then fSort to fGroup. A construction in a
    // collapsed group has no view row, and the result is -1.
    const QModelIndex view = fGroup->mapFromSource(fSort->mapFromSource(fModel->index(dataRow, 0)));
    return view.isValid() ? view.row() : -1;
}

int T_MainDB::DataRow(int viewRow) const
{
    // The way back, from fGroup through fSort to fModel. A group row stands for no single source
    // row and gives -1.
    const QModelIndex sorted = fGroup->mapToSource(fGroup->index(viewRow, 0));
    return sorted.isValid() ? fSort->mapToSource(sorted).row() : -1;
}

// Finds the nearest construction from a view row on, with step 1 or -1. If rows 0 and 3 are group
// rows, a start at 3 gives 4 going down and 2 going up. A negative start counts as 0, and a start
// past the last row gives -1.
int T_MainDB::NextDataViewRow(int from, int step) const
{
    for (int row = std::max(from, 0); row >= 0 && row < fGroup->rowCount(); row += step)
        if (!fGroup->IsGroupRow(row))
            return row;
    return -1;
}

void T_MainDB::GroupBy(const QString& field)
{
    const int column = fModel->ColumnOf(field);
    if (column < 0)
        return;
    QList<int> levels = fGroup->Groups();
    // The new column becomes the innermost level. One that already groups the rows may be appended
    // again, because SetGroups counts it once.
    levels.append(column);
    fGroup->SetGroups(levels);
}

void T_MainDB::Ungroup(const QString& field)
{
    QList<int> levels = fGroup->Groups();
    levels.removeAll(fModel->ColumnOf(field));
    fGroup->SetGroups(levels);
}

// Field names rather than column numbers go into a stored view, so the stored groups do not depend
// on the order of the column list.
QStringList T_MainDB::GroupFields() const
{
    QStringList fields;
    for (int c : fGroup->Groups())
        fields.append(fModel->Columns().at(c).field);
    return fields;
}

void T_MainDB::UpdateSpans()
{
    // A group row shows its text across the grid, from its first shown column.
    cxGrid1DBTableView1->clearSpans();
    QHeaderView* header = cxGrid1DBTableView1->horizontalHeader();
    // The search goes in the order on screen, but the result is a logical number, which is what
    // setSpan expects.
    int first = -1;
    for (int v = 0; v < header->count() && first < 0; ++v)
        if (header->sectionSize(header->logicalIndex(v)) > 0) // a hidden section has none, also while it hides
            first = header->logicalIndex(v);
    // The span counts logical columns up to the last: of 10 columns with 2 as the first, it is 8
    // wide. A single cell needs no span.
    if (first >= 0 && fGroup->columnCount() - first > 1)
        for (int row = 0; row < fGroup->rowCount(); ++row)
            if (fGroup->IsGroupRow(row))
                cxGrid1DBTableView1->setSpan(row, first, 1, fGroup->columnCount() - first);
}

void T_MainDB::Regrouped()
{
    // Spans belong to row numbers, so each new arrangement of the rows makes the old ones wrong.
    UpdateSpans();
    QStringList fields, captions;
    for (int c : fGroup->Groups()) {
        fields.append(fModel->Columns().at(c).field);
        captions.append(fModel->Columns().at(c).caption);
    }
    fGroupBox->SetLevels(fields, captions);
    // The rows were arranged anew: the focused construction stays focused where it is shown (a
    // collapsed group stays collapsed).
    if (!fInReload && fDm && fDm->LiteKonstrukce.Active() && !fDm->LiteKonstrukce.IsEmpty()) {
        const int row = ViewRow(fModel->RowOfId(fDm->LiteKonstrukce.Value(u"ID"_s)));
        if (row >= 0) {
            // The query already stands on this construction. The flag keeps the selection handlers
            // from treating the restored focus as the user's own choice, which could assign the
            // row in pick mode.
            fInReload = true;
            const auto done = qScopeGuard([this] { fInReload = false; });
            FocusViewRow(row);
        }
    }
}

// Reads the query's cursor, not the grid. While a group row is focused it therefore still gives
// the construction that was current before.
QVariant T_MainDB::Focused(const QString& field) const
{
    if (!fDm || fDm->LiteKonstrukce.IsEmpty())
        return {};
    return fDm->LiteKonstrukce.Value(field);
}

void T_MainDB::FocusedChanged()
{
    const int count = fDm && fDm->LiteKonstrukce.Active() ? fDm->LiteKonstrukce.RecordCount() : 0;
    // The place in the grid as the user sees it (sorted, grouped), else in the data set.
    const QModelIndex current = cxGrid1DBTableView1->currentIndex();
    const int shown = current.isValid() ? fGroup->headerData(current.row(), Qt::Vertical).toInt() : 0;
    // With 120 constructions and the focus on the third one shown, the label reads "3 z 120".
    // Without such a place, for example on a group row, the record number of the query plus one is
    // used, and 0 when there are no rows.
    const int row = shown > 0 ? shown : (fDm && count > 0 ? fDm->LiteKonstrukce.RecNo() + 1 : 0);
    fNavigator->setText(u"%1 z %2"_s.arg(row).arg(count));
    // Outside pick mode the panel follows the focused construction.
    if (!FZadaniKonstrukce)
        frViewDB1->UpdateView();
    UpdateActions();
}

// Gives the IDs of the selected constructions as a list such as "12,57"; group rows are left out.
// Each ID is formatted from an integer, and HideKonstrukce relies on that when it puts the list
// into its SQL text.
QString T_MainDB::GetSelectedList() const
{
    QStringList ids;
    for (const QModelIndex& index : cxGrid1DBTableView1->selectionModel()->selectedRows()) {
        const int row = DataRow(index.row());
        if (row < 0)
            continue;
        ids.append(QString::number(fModel->Value(row, u"ID"_s).toLongLong()));
    }
    return ids.join(u',');
}

void T_MainDB::ColumnList()
{
    QMenu menu(this);
    const QList<tGridColumn>& columns = fModel->Columns();
    for (int i = 0; i < columns.size(); ++i) {
        if (!columns[i].offered)
            continue;
        QAction* a = menu.addAction(columns[i].caption);
        a->setCheckable(true);
        a->setChecked(!cxGrid1DBTableView1->isColumnHidden(i));
        // Each choice takes effect at once. The number i is the model's column, which stays the
        // same when the user moves columns about.
        connect(a, &QAction::toggled, this, [this, i](bool on) {
            cxGrid1DBTableView1->setColumnHidden(i, !on);
            RepositionFilterRow();
        });
    }
    menu.exec(QCursor::pos());
}

// ---------------------------------------------------------------------------------------------
// Restriction and the grid's filter criteria: applied by the engine (the column names the
// query's own, every value bound), so that only the matching rows are read and sorted

void T_MainDB::ApplyDataSetFilter()
{
    if (!fDm || !fDm->LiteKonstrukce.Active())
        return;
    QList<QPair<QString, QString>> criteria;
    // Criteria that are switched off stay in fCriteria and are merely not passed on, so switching
    // them on again brings them back.
    if (fCriteriaActive)
        for (auto it = fCriteria.cbegin(); it != fCriteria.cend(); ++it)
            criteria.append({it.key(), it.value()});
    TLiteQuery& q = fDm->LiteKonstrukce;
    // The fields the query computes itself are matched over the rows read.
    QList<QPair<QString, QString>> computed;
    // The conditions are split in two: those on fields the database knows come back as SQL with
    // parameters, the rest in computed, for the row filter below.
    const TSqlFilter sql = ShownFilterSql(q, fOmezeni, criteria, &computed);
    if (computed.isEmpty()) {
        q.SetFiltered(false);
        q.SetFilter({});
    } else {
        // The patterns are compiled once, not for each row, and captured by value, because the
        // query keeps the filter after this method has ended.
        QList<QPair<QString, QRegularExpression>> patterns;
        for (const auto& [field, pattern] : computed)
            patterns.append({field, ShownPattern(pattern)});
        q.SetFilter([patterns](const TLiteRecord& r) {
            // A row must match all the patterns; the first failure drops it.
            for (const auto& [field, rx] : patterns)
                if (!rx.match(FilterText(r.Value(field))).hasMatch())
                    return false;
            return true;
        });
        q.SetFiltered(true);
    }
    // The row filter is already in place when the SQL condition changes, and the grid is reloaded
    // after both, so it copies the final set of rows.
    q.SetSqlFilter(sql.where, sql.params);
    ReloadGrid();
}

// The restriction is a set of bits, with 0 for none. The check mark is set from the value, because
// a click on the checkable action has already flipped it on its own.
void T_MainDB::SetOmezeni(std::uint64_t value)
{
    fOmezeni = value;
    QAction* a = Action(u"Action13"_s);
    a->setToolTip(value != 0 ? Format(u"Omezení na %s", {Pouziti2String(value)}) : u"Bez omezení"_s);
    a->setChecked(value != 0);
    ApplyDataSetFilter();
}

void T_MainDB::ChooseOmezeni()
{
    // The command works as a switch: an existing restriction is lifted without a question, and
    // only otherwise does the choice open.
    if (fOmezeni != 0) {
        SetOmezeni(0);
        return;
    }
    std::uint64_t mask = 0;
    if (VyberPouziti(mask, tzSetFilter, true, false))
        SetOmezeni(mask);
    else
        Action(u"Action13"_s)->setChecked(fOmezeni != 0);
}

void T_MainDB::SetColumnFilter(const QString& field, const QString& pattern)
{
    if (pattern.isEmpty())
        fCriteria.remove(field);
    else
        fCriteria.insert(field, pattern);
    const int c = fModel->ColumnOf(field);
    // The box is written only when its text differs. Setting the same text again would move the
    // cursor to its end while the user is typing.
    if (c >= 0 && c < fFilterEdits.size() && fFilterEdits[c]->currentText() != pattern)
        fFilterEdits[c]->setEditText(pattern);
    ApplyDataSetFilter();
}

// Gives the criteria as compact JSON, for example
// {"active":true,"items":[{"field":"Nazev","pattern":"abc"}]}. Criteria that are switched off are
// included. The restriction fOmezeni is not part of it and is stored beside it.
QByteArray T_MainDB::FilterStream() const
{
    QJsonArray items;
    for (auto it = fCriteria.cbegin(); it != fCriteria.cend(); ++it)
        items.append(QJsonObject{{u"field"_s, it.key()}, {u"pattern"_s, it.value()}});
    return QJsonDocument(QJsonObject{{u"active"_s, fCriteriaActive}, {u"items"_s, items}}).toJson(QJsonDocument::Compact);
}

// The reverse of FilterStream. Everything is read into local variables first, so an unreadable
// stream throws before the current filter is touched. Empty bytes clear the criteria and leave
// filtering switched on.
void T_MainDB::SetFilterStream(const QByteArray& bytes)
{
    QMap<QString, QString> criteria;
    bool active = true;
    if (!bytes.isEmpty()) {
        const QJsonDocument doc = QJsonDocument::fromJson(bytes);
        if (!doc.isObject())
            throw Exception(u"Uložený filtr nelze přečíst."_s);
        active = doc.object().value(u"active"_s).toBool(true);
        for (const QJsonValue& v : doc.object().value(u"items"_s).toArray()) {
            const QString field = v.toObject().value(u"field"_s).toString();
            const QString pattern = v.toObject().value(u"pattern"_s).toString();
            // Criteria for a field the grid does not have are dropped, as are empty patterns.
            if (fModel->ColumnOf(field) >= 0 && !pattern.isEmpty())
                criteria.insert(field, pattern);
        }
    }
    fCriteria = criteria;
    fCriteriaActive = active;
    // Text set in code does not emit textEdited, so the boxes' timers do not start and the filter
    // is applied once, below.
    for (int i = 0; i < fFilterEdits.size(); ++i)
        fFilterEdits[i]->setEditText(fCriteria.value(fModel->Columns()[i].field));
    ApplyDataSetFilter();
}

// ---------------------------------------------------------------------------------------------
// Stored views and filters

void T_MainDB::FillViews(const QString& select)
{
    dxBarLookupCombo1->clear();
    if (fDm && fDm->LitePohledy.Active()) {
        TLiteQuery& q = fDm->LitePohledy;
        // Only the views of this grid.
        q.SetFilter([](const TLiteRecord& r) { return r.AsString(u"GridView"_s) == cGridView; });
        q.SetFiltered(true);
        for (q.First(); !q.Eof(); q.Next())
            dxBarLookupCombo1->addItem(q.AsString(u"Name"_s));
    }
    // Adding the first item to an empty chooser selects it, so the selection is set explicitly; a
    // name that is not found gives -1, that is, nothing selected.
    dxBarLookupCombo1->setCurrentIndex(dxBarLookupCombo1->findText(select));
}

void T_MainDB::FillFilters(const QString& select)
{
    dxBarLookupCombo2->clear();
    if (fDm && fDm->LiteFiltry.Active()) {
        TLiteQuery& q = fDm->LiteFiltry;
        // The walk leaves the query behind its last row, so the commands locate their filter by
        // name before they read it.
        for (q.First(); !q.Eof(); q.Next())
            dxBarLookupCombo2->addItem(q.AsString(u"Name"_s));
    }
    dxBarLookupCombo2->setCurrentIndex(dxBarLookupCombo2->findText(select));
}

// On success the query stands on the found view, and the callers read, edit or delete that row.
// The result false covers a module that is not there and an empty name as well.
bool T_MainDB::LocateView(const QString& name)
{
    return fDm && !name.isEmpty() && fDm->LitePohledy.Locate({u"Name"_s}, {name}, false);
}

bool T_MainDB::LocateFilter(const QString& name)
{
    return fDm && !name.isEmpty() && fDm->LiteFiltry.Locate({u"Name"_s}, {name}, false);
}

void T_MainDB::LoadView()
{
    if (!LocateView(dxBarLookupCombo1->currentText()))
        return;
    const QByteArray data = fDm->LitePohledy.Value(u"Data"_s).toByteArray();
    // A view is stored in one of two forms. "sloupce:Nazev,Typ" shows just these two columns, in
    // this order and without groups; other data is a grid state written by GridState.
    if (data.startsWith(cColumnList)) {
        ShowColumns(QString::fromUtf8(data.mid(cColumnList.size())).split(u',', Qt::SkipEmptyParts));
        fGroup->SetGroups({});
    } else if (!data.isEmpty()) {
        SetGridState(data);
    }
    UpdateSpans();
    RepositionFilterRow();
}

QByteArray T_MainDB::GridState() const
{
    const QByteArray header = cxGrid1DBTableView1->horizontalHeader()->saveState();
    const QStringList groups = GroupFields();
    // With groups by Typ and Velikost the data is "skupiny:Typ,Velikost", a line feed and the
    // header's bytes. Without groups it is the header's bytes alone, and SetGridState tells the
    // two apart by the prefix.
    return groups.isEmpty() ? header : cGroupList + groups.join(u',').toUtf8() + '\n' + header;
}

void T_MainDB::SetGridState(const QByteArray& data)
{
    QByteArray header = data;
    QList<int> levels;
    if (data.startsWith(cGroupList)) {
        // Only the first line feed counts, since the header's bytes after it may contain others.
        // For "skupiny:Typ" the prefix takes 8 bytes and the line feed is at 11, so the list is 3
        // bytes long.
        const qsizetype end = data.indexOf('\n');
        const QByteArray list = data.mid(cGroupList.size(), end < 0 ? -1 : end - cGroupList.size());
        for (const QString& field : QString::fromUtf8(list).split(u',', Qt::SkipEmptyParts))
            levels.append(fModel->ColumnOf(field.trimmed()));
        header = end < 0 ? QByteArray() : data.mid(end + 1);
    }
    // The header is restored before the groups are set, so the spans of the group rows are worked
    // out from the final order of columns.
    if (!header.isEmpty())
        cxGrid1DBTableView1->horizontalHeader()->restoreState(header);
    fGroup->SetGroups(levels);
}

void T_MainDB::ShowColumns(const QStringList& fields)
{
    // The shipped views name their columns, so that they hold whatever the grid's version.
    QHeaderView* header = cxGrid1DBTableView1->horizontalHeader();
    const QList<tGridColumn>& columns = fModel->Columns();
    for (int c = 0; c < columns.size(); ++c)
        cxGrid1DBTableView1->setColumnHidden(c, !fields.contains(columns.at(c).field));
    // Columns are placed from the left. A column moved to place at comes from there or further
    // right, so the ones already placed stay. For Typ, Nazev, Typ goes to 0 and pushes Nazev to 1,
    // where the next step leaves it.
    for (int at = 0; at < fields.size(); ++at) {
        const int logical = fModel->ColumnOf(fields.at(at).trimmed());
        if (logical >= 0)
            header->moveSection(header->visualIndex(logical), at);
    }
}

// Either returns true or throws: a protected view shows its message, and EAbort carries the
// command out to Run, which ends it silently. The query must already stand on the view in
// question.
bool T_MainDB::CheckROView()
{
    if (fDm->LitePohledy.Value(u"RO"_s).toBool()) {
        Error(u"Pohled je chráněn proti přepsání!\rPro uložení stávajícího pohledu použijte \"Přidat pohled\""_s);
        throw EAbort();
    }
    return true;
}

void T_MainDB::SaveView()
{
    CheckROView();
    TLiteQuery& q = fDm->LitePohledy;
    // Called from AddView, the query is already in a new row that is being filled, and only a
    // query at rest needs Edit.
    if (q.State() == TDataSetState::Browse)
        q.Edit();
    q.SetValue(u"Data"_s, GridState());
    q.Post();
}

void T_MainDB::AddView()
{
    bool ok = false;
    const QString name = QInputDialog::getText(this, u"Nový pohled"_s, u"Zadejte název nového pohledu"_s,
                                               QLineEdit::Normal, QString(), &ok)
                             .left(30);
    if (!ok || name.isEmpty())
        return;
    TLiteQuery& q = fDm->LitePohledy;
    // An existing name leads to an offer to overwrite that view, and the query already stands on
    // it when SaveView runs.
    if (q.Locate({u"Name"_s}, {name}, true)) {
        if (Ask(Format(u"POZOR| Pohled \"%s\" již existuje!\r\nChcete ho přepsat?", {q.AsString(u"Name"_s)})))
            SaveView();
        return;
    }
    q.Append();
    q.SetValue(u"Name"_s, name);
    q.SetValue(u"GridView"_s, cGridView);
    // Set before SaveView, whose protection check reads this value from the new row.
    q.SetValue(u"RO"_s, false);
    SaveView();
    FillViews(name);
}

void T_MainDB::RenameView()
{
    const QString old = dxBarLookupCombo1->currentText();
    if (!LocateView(old) || fDm->LitePohledy.Value(u"RO"_s).toBool())
        return;
    const QString name = NewName(this, *dxBarLookupCombo1, u"Nové jméno pohledu"_s, u"Zadejte nový název pohledu"_s,
                                 u"Nelze přejmenovat! Pohled \"%s\" již existuje!");
    if (name.isEmpty())
        return;
    // Located again because the cursor may have moved during the dialog: when the window becomes
    // active, changeEvent refills the chooser and walks the query to its end.
    LocateView(old);
    fDm->LitePohledy.Edit();
    fDm->LitePohledy.SetValue(u"Name"_s, name);
    fDm->LitePohledy.Post();
    FillViews(name);
}

void T_MainDB::DeleteView()
{
    const QString name = dxBarLookupCombo1->currentText();
    if (!LocateView(name) || fDm->LitePohledy.Value(u"RO"_s).toBool())
        return;
    if (!Ask(Format(u"Opravdu chcete odstranit pohled \"%s\"?", {name}), mbxError))
        return;
    fDm->LitePohledy.Delete();
    // The chooser goes to the view on which the query stands after the deletion, or to nothing
    // when no view is left.
    FillViews(fDm->LitePohledy.IsEmpty() ? QString() : fDm->LitePohledy.AsString(u"Name"_s));
}

void T_MainDB::LoadFilter()
{
    const QString name = dxBarLookupCombo2->currentText();
    if (dxBarLookupCombo2->currentIndex() >= 0 && !name.isEmpty() && LocateFilter(name)) {
        // Read before the criteria are applied. SaveFilter stores the set as a signed 64-bit
        // number, and the cast back gives the same bits.
        const std::uint64_t omezeni = std::uint64_t(fDm->LiteFiltry.Value(u"Omezeni"_s).toLongLong());
        try {
            SetFilterStream(fDm->LiteFiltry.Value(u"Filter"_s).toByteArray());
        } catch (const Exception&) {
            // A stored filter that cannot be read leaves the grid as it is.
        }
        // In pick mode the restriction belongs to the task for which the window was opened, so the
        // stored filter does not replace it.
        SetOmezeni(FZadaniKonstrukce ? fOmezeni : omezeni);
    } else {
        SetFilterStream({});
    }
}

// Works as CheckROView does: true, or a message and an EAbort that ends the command.
bool T_MainDB::CheckROFilter()
{
    if (fDm->LiteFiltry.Value(u"RO"_s).toBool()) {
        Error(u"Filtr je chráněn proti přepsání!"_s);
        throw EAbort();
    }
    return true;
}

void T_MainDB::SaveFilter()
{
    CheckROFilter();
    TLiteQuery& q = fDm->LiteFiltry;
    if (q.State() == TDataSetState::Browse)
        q.Edit();
    // The database holds signed integers, so a set with the highest bit is stored as a negative
    // number; LoadFilter turns it back without loss.
    q.SetValue(u"Omezeni"_s, qint64(fOmezeni));
    q.SetValue(u"Filter"_s, FilterStream());
    q.Post();
}

void T_MainDB::ClearFilter()
{
    dxBarLookupCombo2->setCurrentIndex(-1);
    dxBarLookupCombo2->setEditText(QString());
    fCriteria.clear();
    fCriteriaActive = true;
    for (QComboBox* e : fFilterEdits)
        e->setEditText(QString());
    // This call applies the emptied criteria as well, so the query is restricted only once. In
    // pick mode the restriction itself remains.
    SetOmezeni(FZadaniKonstrukce ? fOmezeni : 0);
}

void T_MainDB::AddFilter()
{
    bool ok = false;
    const QString name = QInputDialog::getText(this, u"Nový filtr"_s, u"Zadejte název nového filtru"_s,
                                               QLineEdit::Normal, QString(), &ok)
                             .left(30);
    if (!ok || name.isEmpty())
        return;
    TLiteQuery& q = fDm->LiteFiltry;
    if (q.Locate({u"Name"_s}, {name}, true)) {
        if (Ask(Format(u"POZOR| Filtr \"%s\" již existuje!\r\nChcete ho přepsat?", {q.AsString(u"Name"_s)})))
            SaveFilter();
        return;
    }
    // SaveFilter finds the query in the new row and therefore fills it without calling Edit. The
    // name and the cleared protection have to be in place before that.
    q.Append();
    q.SetValue(u"Name"_s, name);
    q.SetValue(u"RO"_s, false);
    SaveFilter();
    FillFilters(name);
}

void T_MainDB::RenameFilter()
{
    const QString old = dxBarLookupCombo2->currentText();
    if (dxBarLookupCombo2->currentIndex() < 0 || !LocateFilter(old))
        return;
    const QString name = NewName(this, *dxBarLookupCombo2, u"Nové jméno filtru"_s, u"Zadejte nový název filtru"_s,
                                 u"Nelze přejmenovat! Filtr \"%s\" již existuje!");
    // An empty name stands for Cancel, an unchanged name or a refused duplicate; the filter keeps
    // its name in each of these cases.
    if (name.isEmpty())
        return;
    LocateFilter(old);
    fDm->LiteFiltry.Edit();
    fDm->LiteFiltry.SetValue(u"Name"_s, name);
    fDm->LiteFiltry.Post();
    FillFilters(name);
}

void T_MainDB::DeleteFilter()
{
    const QString name = dxBarLookupCombo2->currentText();
    if (dxBarLookupCombo2->currentIndex() < 0 || !LocateFilter(name))
        return;
    if (!Ask(Format(u"Opravdu chcete odstranit filtr \"%s\"?", {name}), mbxError))
        return;
    fDm->LiteFiltry.Delete();
    FillFilters(QString());
    // The deleted filter may still be in force in the grid, so its criteria are cleared with it.
    ClearFilter();
}

// ---------------------------------------------------------------------------------------------
// Modes and settings

void T_MainDB::SetZadaniKonstrukce(bool on)
{
    // The mode is set first because Section, and through it LoadDesktop at the end, depends on it.
    // This call therefore replaces the settings which the constructor loaded for the other mode.
    FZadaniKonstrukce = on;
    pnButton->setVisible(on);
    tcData->setVisible(on);
    pnTabs->setVisible(on);
    Bar(u"Hlavní menu"_s)->setVisible(!on);
    // The bar's toggle action is hidden too, so that the context menu of the bars does not offer a
    // bar which the mode does not use.
    Bar(u"Hlavní menu"_s)->toggleViewAction()->setVisible(!on);
    Bar(u"Položky tabulky"_s)->setVisible(on);
    Bar(u"Položky tabulky"_s)->toggleViewAction()->setVisible(on);
    for (const QString& name : {u"Action21"_s, u"Action22"_s, u"Action23"_s})
        Action(name)->setVisible(on);
    // The suffix keeps a separate arrangement of bars for pick mode: the section is "Bars\MainDBK"
    // instead of "Bars\MainDB".
    fID = on ? u"K"_s : QString();
    LoadDesktop();
}

void T_MainDB::SetEditDatabase(bool on)
{
    FEditDatabase = on;
    if (on)
        Bar(u"Položky tabulky"_s)->setVisible(false);
}

void T_MainDB::LoadDesktop()
{
    const QString section = Section();
    IniFile& store = ini();
    // Only the names are selected here; setCurrentIndex does not emit activated, so neither the
    // view nor the filter is loaded. The columns and criteria come from their own stored states
    // below, which may have been changed since the named ones were loaded.
    dxBarLookupCombo1->setCurrentIndex(dxBarLookupCombo1->findText(store.ReadString(section, u"SelPohled"_s, QString())));
    const QString filter = store.ReadString(section, u"SelFilter"_s, QString());
    dxBarLookupCombo2->setCurrentIndex(filter.isEmpty() ? -1 : dxBarLookupCombo2->findText(filter));
    SetOmezeni(std::uint64_t(store.ReadString(section, u"Omezeni"_s, u"0"_s).toLongLong()));
    QByteArray bars;
    if (store.ReadBinaryStream(u"Bars\\MainDB"_s + fID, u"Layout"_s, bars) > 0 && !bars.isEmpty()) {
        // The stored arrangement replaces the designed one, the bars of the other mode excepted.
        const bool menu = Bar(u"Hlavní menu"_s)->isVisible(), polozky = Bar(u"Položky tabulky"_s)->isVisible();
        fBars->restoreState(bars);
        if (FZadaniKonstrukce) {
            Bar(u"Hlavní menu"_s)->setVisible(menu);
            Bar(u"Položky tabulky"_s)->setVisible(polozky || Bar(u"Položky tabulky"_s)->isVisible());
        }
    }
    QByteArray layout;
    // The column layout is kept in the database's configuration under one name, so the two modes
    // share it, unlike the other settings here.
    if (fDm && fDm->LoadViewFromConfig(u"MainDB"_s, layout) && !layout.isEmpty())
        cxGrid1DBTableView1->horizontalHeader()->restoreState(layout);
    QByteArray stream;
    if (store.ReadBinaryStream(section, u"Filter"_s, stream) > 0 && !stream.isEmpty()) {
        // A stored filter that cannot be read is passed over. SetFilterStream throws before it
        // changes anything, so the criteria stay as they were.
        try {
            SetFilterStream(stream);
        } catch (const Exception&) {
        }
    }
    RepositionFilterRow();
}

void T_MainDB::showEvent(QShowEvent* e)
{
    T_HelpDialog::showEvent(e);
    // The rest is done at the first showing only; later ones must not undo what the user has
    // changed in the panel.
    if (fShown)
        return;
    fShown = true;
    const QString section = Section();
    frViewDB1->SetExpHeight(ini().ReadInteger(section, u"ViewExpandedSize"_s, frViewDB1->ExpHeight()));
    // The stored height is handed over before the panel is collapsed, so that it opens to that
    // height next time.
    if (!ini().ReadBool(section, u"ViewExpanded"_s, false) && frViewDB1->Expanded())
        SwitchView();
    // The header gets its final geometry only after the layout has run, so the filter boxes are
    // placed once control is back in the event loop.
    QTimer::singleShot(0, this, [this] { RepositionFilterRow(); });
}

void T_MainDB::changeEvent(QEvent* e)
{
    T_HelpDialog::changeEvent(e);
    // The chooser is filled again when the window becomes active, keeping the selected name, so
    // views stored elsewhere in the meantime show up. This walks LitePohledy to its end.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        FillViews(dxBarLookupCombo1->currentText());
}

void T_MainDB::SwitchView()
{
    frViewDB1->SwitchView();
}

// OK, Cancel and closing the window all end in done, so the settings are stored here once. Section
// must still give the mode in which the window ran.
void T_MainDB::done(int r)
{
    const QString section = Section();
    IniFile& store = ini();
    store.WriteBool(section, u"ViewExpanded"_s, frViewDB1->Expanded());
    store.WriteInteger(section, u"ViewExpandedSize"_s, frViewDB1->ExpHeight());
    store.WriteString(section, u"DB"_s, fDm && fDm->Enabled() ? fDm->Connection().Database() : QString());
    store.WriteString(section, u"SelPohled"_s, dxBarLookupCombo1->currentText());
    store.WriteString(section, u"SelFilter"_s, dxBarLookupCombo2->currentText());
    store.WriteString(section, u"Omezeni"_s, QString::number(qint64(fOmezeni)));
    // ResetLook sets this flag, because writing the present look here would bring back what it has
    // just erased.
    if (!SkipSaveDesktop) {
        if (fDm)
            fDm->SaveViewToConfig(cxGrid1DBTableView1->horizontalHeader()->saveState(), u"MainDB"_s);
        store.WriteBinaryStream(u"Bars\\MainDB"_s + fID, u"Layout"_s, fBars->saveState());
        store.WriteBinaryStream(section, u"Filter"_s, FilterStream());
    }
    SaveForm(this);
    T_HelpDialog::done(r);
}

void T_MainDB::InitConfig()
{
    TVexConfig* c = DbCfg();
    TDBIniFile* store = Dbini();
    if (!c || !store)
        return;
    // The settings page is built anew on each call, so another database or a changed setting does
    // not add the groups a second time.
    c->Reset(u"Databáze"_s);
    c->AddGroup(u"UserConfig"_s, u"Identifikace uživatele"_s);
    c->AddItem(u"Serial"_s, 0, u"Serial|Slouží pro identifikaci vlastníka záznamu v databázi"_s);
    c->AddItem(u"admin"_s, QString(), u"Správce databáze|Zadejte název firmy. Slouží pro identifikaci zdroje záznamu v databázi"_s);
    c->AddItem(u"email"_s, QString(), u"Email na správce|Slouží pro komunikaci se správcem databáze"_s);
    c->AddItem(u"phone"_s, QString(), u"Telefon na správce|Slouží pro komunikaci se správcem databáze"_s);
    // The suggested user name comes from the system's environment: USER is the usual variable on
    // Unix systems, USERNAME on Windows.
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("USERNAME");
    c->AddItem(u"Name"_s, user, u"Jméno uživatele|Zkrácené jméno uživatele pro autorizaci změn v databázi"_s);
    // The own author row follows these settings.
    if (fDm)
        fDm->UpdateZdroj(store->ReadInteger(u"UserConfig"_s, u"Serial"_s, fDm->fZdroj));
    c->AddGroup(u"email"_s, u"Konfigurace e-mailu"_s, true);
    c->AddItem(u"Prijemce"_s, QString(), u"Příjemce"_s);
    c->AddItem(u"Jmeno"_s, QString(), u"Jméno"_s);
    c->AddItem(u"Subject"_s, QString(), u"Předmět"_s);
    c->AddMemo(u"Telo"_s, QString(), u"Text e-mailu"_s);
    // The mail settings are kept in members for SendDatabase, so they are as new as the last call
    // of InitConfig.
    emRecipient = store->ReadString(u"email"_s, u"Prijemce"_s, QString());
    emName = store->ReadString(u"email"_s, u"Jmeno"_s, QString());
    emSubject = store->ReadString(u"email"_s, u"Subject"_s, QString());
    emBody = store->ReadString(u"email"_s, u"Telo"_s, QString());
}

void T_MainDB::OpenConfig()
{
    InitConfig();
    // A database whose settings hold no user name yet opens the settings at once, since that name
    // marks the user's changes.
    if (Dbini() && DbCfg() && Dbini()->ReadString(u"UserConfig"_s, u"Name"_s, QString()).isEmpty())
        RunConfig(&cfg(), DbCfg());
}

void T_MainDB::RunDbConfig()
{
    // After a confirmed dialog InitConfig reads the values again, so that the author row and the
    // mail settings follow the change.
    if (DbCfg() && RunConfig(&cfg(), DbCfg()))
        InitConfig();
}

void T_MainDB::ResetLook()
{
    if (!Ask(u"Opravdu chcete resetovat vzhled na tovární nastavení?"_s, mbxQuery))
        return;
    ini().EraseSection(u"Bars"_s);
    // Each arrangement of bars has a section of its own, such as "Bars\MainDB", which erasing
    // "Bars" alone is not relied on to remove.
    for (const QString& s : ini().ReadSections())
        if (s.startsWith(u"Bars\\"_s, Qt::CaseInsensitive))
            ini().EraseSection(s);
    // Set before reject, which ends in done and would otherwise store the present look again.
    SkipSaveDesktop = true;
    if (RestartProgram)
        RestartProgram();
    reject();
}

// ---------------------------------------------------------------------------------------------
// Record commands and authors

bool T_MainDB::IsReadOnly(int zdroj) const
{
    return fDm && isReadOnly(*fDm, zdroj);
}

void T_MainDB::RecordCommand(const tRecordCommand& command, bool refreshView)
{
    if (!command || !fDm)
        return;
    // A command returns true when it has changed something, and only then are the query and the
    // grid read again. REC says which record dialog the current mode uses.
    if (command(fDm->qrEditKonstrukce, fDm->LiteKonstrukce, REC, this)) {
        fDm->RefreshKonstrukce();
        ReloadGrid();
    }
    if (refreshView)
        frViewDB1->UpdateView();
}

void T_MainDB::DeleteKonstrukce()
{
    QStringList ids = GetSelectedList().split(u',', Qt::SkipEmptyParts);
    // Without selected constructions the command takes the current one.
    if (ids.isEmpty() && !fDm->LiteKonstrukce.IsEmpty())
        ids.append(fDm->LiteKonstrukce.AsString(u"ID"_s));
    if (ids.isEmpty())
        return;
    if (!Ask(ids.size() == 1 ? u"Opravdu chcete odstranit vybraný záznam?"_s
                             : Format(u"Opravdu chcete odstranit vybrané záznamy (%d)?", {ids.size()})))
        return;
    TLiteQuery& q = fDm->LiteKonstrukce;
    for (const QString& id : ids) {
        // Each record is found by its ID, because every deletion shifts the rows after it. A
        // record that is no longer there is passed over.
        if (!q.Locate({u"ID"_s}, {id.toLongLong()}, false))
            continue;
        // The first protected record ends the loop. Those deleted before it stay deleted, and the
        // reload below shows the result.
        if (IsReadOnly(q.Value(u"Zdroj"_s).toInt())) {
            Error(cReadOnly);
            break;
        }
        q.Delete();
    }
    ReloadGrid();
}

void T_MainDB::HideKonstrukce()
{
    if (!Ask(u"POZOR! Se skrytými záznamy nebudete moci pracovat!\r\n\r\nOpravdu chcete skrýt vybrané záznamy?\r\n\r\n\r\n"
             u"Budete-li chtít se záznamy opět pracovat, možnost \r\nzobrazení skrytých záznamů najdete v nastavení \r\n"
             u"programu na záložce Databáze."_s,
             mbxWarrning, u"Potvrzení skrytí vybraných záznamů"_s))
        return;
    // The list is taken before the selection is cleared. Without a selection the current
    // construction is hidden.
    QString list = GetSelectedList();
    if (list.isEmpty())
        list = QString::number(Focused(u"ID"_s).toLongLong());
    cxGrid1DBTableView1->clearSelection();
    // The list holds only numbers the window formatted itself.
    fDm->RunScript(Format(u"UPDATE Konstrukce SET Aktivni=0 WHERE ID in (%s);", {list}), u";"_s, true);
    fDm->RefreshKonstrukce();
    ReloadGrid();
}

void T_MainDB::AutorInfo()
{
    const int zdroj = Focused(u"Zdroj"_s).toInt();
    const QString name = Focused(u"ZdrojNazev"_s).toString();
    auto q = fDm->LiteQuery(u"select Email, Phone, Status from Zdroje where ID = ?"_s, {zdroj});
    const QString email = q->IsEmpty() ? QString() : q->AsString(u"Email"_s);
    const QString phone = q->IsEmpty() ? QString() : q->AsString(u"Phone"_s);
    const int status = q->IsEmpty() ? -1 : q->Value(u"Status"_s).toInt();
    QString answer;
    // The answer depends on the author's Status: 0 gives NE, 1 gives ANO, and 2 gives ANO only if
    // fJsemCert is set. A super user gets ANO in any case. Without an author row the status is -1
    // and the answer stays empty.
    if (ini().ReadBool(u"Program"_s, u"SuperUser"_s, false))
        answer = u"ANO"_s;
    else if (status == 0)
        answer = u"NE"_s;
    else if (status == 1)
        answer = u"ANO"_s;
    else if (status == 2)
        answer = fDm->fJsemCert ? u"ANO"_s : u"NE"_s;
    MsgBox(u"Informace o autorovi záznamu"_s,
           Format(u"Autor: %s\r\r\nE-mail: %s\r\nTelefon: %s\r\n\r\nMůžete upravovat jeho záznamy: %s",
                  {name, email, phone, answer}),
           DefMsgButton, mbOK, mbxInformation);
}

void T_MainDB::AutorHide()
{
    const int zdroj = Focused(u"Zdroj"_s).toInt();
    const QString name = Focused(u"ZdrojNazev"_s).toString();
    if (!Ask(Format(u"POZOR! Se všemi záznamy autora nebudete moci pracovat!\r\n\r\nOpravdu chcete skrýt všechny záznamy "
                    u"autora \"%s\"?\r\n\r\n\r\nBudete-li chtít se záznamy opět pracovat, možnost \r\nzobrazení skrytých "
                    u"záznamů najdete v nastavení \r\nprogramu na záložce Databáze.",
                    {name}),
             mbxWarrning, u"Potvrzení skrytí všech záznamů autora"_s))
        return;
    cxGrid1DBTableView1->clearSelection();
    // One change hides all the author's constructions: the author's row is switched off, not the
    // single records as in HideKonstrukce.
    fDm->RunScript(Format(u"UPDATE Zdroje SET Aktivni=0 WHERE ID=%d;", {zdroj}), u";"_s, true);
    fDm->RefreshKonstrukce();
    ReloadGrid();
}

// ---------------------------------------------------------------------------------------------
// Database commands

void T_MainDB::Compact()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard brings the cursor back also when the script throws; the error is then shown by
    // Run.
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    fDm->RunScript(u"VACUUM;"_s, u";"_s, false);
}

// Removes the descriptions to which no construction refers. The one with ID 1 is kept even when it
// is unused.
void T_MainDB::DeleteUnusedPopisy()
{
    if (!Ask(u"Jste si jisti? Opravdu chcete vymazat nepoužité popisy?"_s, mbxQuery))
        return;
    // A construction without a description must not make every description look used ("not in"
    // a list with a null is never true).
    fDm->RunScript(u"DELETE FROM Popisy where (not ID in (select DlouhyPopis from Konstrukce where DlouhyPopis is not "
                   u"null)) and (ID>1)"_s,
                   u";"_s, false);
}

void T_MainDB::NewGUIDs()
{
    bool ok = false;
    const QString author = QInputDialog::getText(this, u"Změna GUID zobrazených záznamů"_s,
                                                 u"Zadejte identifikátor autora, u kterého chcete změnit GUID"_s,
                                                 QLineEdit::Normal, QString(), &ok);
    if (!ok || author.isEmpty())
        return;
    TLiteQuery& q = fDm->LiteKonstrukce;
    int count = 0;
    // The loop edits many rows in turn, and the controls are off meanwhile. The inner block ends
    // the guard before ReloadGrid, so the grid is loaded with the controls on again.
    q.DisableControls();
    {
        const auto resume = qScopeGuard([&q] { q.EnableControls(); });
        for (q.First(); !q.Eof(); q.Next()) {
            const int zdroj = q.Value(u"Zdroj"_s).toInt();
            // The author is compared as text: "7" matches author 7, but "07" does not. Records the
            // user may not change are passed over without a message.
            if (QString::number(zdroj) != author || IsReadOnly(zdroj))
                continue;
            q.Edit();
            q.SetValue(u"GUID"_s, Tdm::NewGUID());
            q.Post();
            ++count;
        }
    }
    ReloadGrid();
    if (count > 0)
        MsgBox(u"Informace"_s, Format(u"U %d záznamů bylo změněno GUID.", {count}), DefMsgButton, mbOK, mbxInformation);
}

void T_MainDB::CopyDatabase()
{
    const QString target = PickFile ? PickFile(true) : QString();
    const QString source = fDm->Connection().Database();
    // Copying the open database onto itself is refused, as is an empty choice.
    if (target.isEmpty() || SamePath(target, source))
        return;
    // Through a temporary file beside the target, so that a failed copy leaves it as it was.
    WriteFileAtomic(target, ReadFileBytes(source));
}

void T_MainDB::SendDatabase()
{
    const QString source = fDm->Connection().Database();
    const QFileInfo info(source);
    const QString base = info.absolutePath() + u'/' + info.completeBaseName();
    const QString copy = base + u".db3"_s, zip = base + u".ZIP"_s;
    QFile::remove(copy);
    if (!QFile::copy(source, copy))
        return;
    const auto dropCopy = qScopeGuard([copy] { QFile::remove(copy); });
    // The archive holds one entry, with the copy's file name and time of change.
    WriteFileAtomic(zip, ZipOfOne(QFileInfo(copy).fileName(), ReadFileBytes(copy), QFileInfo(copy).lastModified()));
    // The mail client reads the attachment after it has been handed over: the archive stays until
    // the next one replaces it, unless nothing took it.
    if (!SendMail({emSubject, emBody, zip}, {emRecipient, emName}))
        QFile::remove(zip);
}

void T_MainDB::OpenOtherDatabase()
{
    const QString file = PickFile ? PickFile(false) : QString();
    // Cancel, a file that does not exist and the database already open all leave the window as it
    // is.
    if (file.isEmpty() || !QFileInfo::exists(file) || (fDm->Enabled() && SamePath(file, fDm->Connection().Database())))
        return;
    fDm->OpenDatabase(file, ini().ReadInteger(u"Program"_s, u"AutorID"_s, 0));
    OpenConfig();
    UpdateCaption();
    FillViews(QString());
    FillFilters(QString());
    // The criteria and the restriction in force are kept and applied to the new database. The same
    // call reloads the grid.
    ApplyDataSetFilter();
    frViewDB1->UpdateView();
}

// ---------------------------------------------------------------------------------------------
// Enabled states

void T_MainDB::RunSync(bool publish)
{
    // Publishes when publish is true, updates otherwise. The rows it brings appear through the
    // handler that the constructor put on OnUpdateRunning.
    if (!fDm)
        return;
    // The run goes on its worker; the window stays usable and only the record commands wait.
    RunUpdateDB(*fDm, publish, QuickUpdate());
    UpdateActions();
}

void T_MainDB::UpdateActions()
{
    if (fActions.isEmpty())
        return;
    // Three conditions build on each other: a connected database, one that may be edited now, and
    // a data set with at least one row. Views need the first, a new construction the first two,
    // copying and deleting all three.
    const bool connected = fDm && fDm->Enabled();
    const bool editable = connected && fDm->Editable();
    const bool rows = connected && fDm->LiteKonstrukce.Active() && !fDm->LiteKonstrukce.IsEmpty();
    const tRecordCommands& rec = RecordCommands();
    Action(u"acNewKonstrukce"_s)->setEnabled(editable && bool(rec.NewRecord));
    Action(u"acCopyKonstrukce"_s)->setEnabled(editable && rows && bool(rec.CopyRecord));
    Action(u"acEditKonstrukce"_s)->setEnabled(editable && rows && bool(rec.EditRecord));
    for (const QString& name : {u"acDelKonstrukce"_s, u"acHideKonstrukce"_s, u"acAutorInfo"_s, u"acAutorHide"_s})
        Action(name)->setEnabled(editable && rows);
    Action(u"Action18"_s)->setEnabled(editable && UpdateDataPossible(*fDm));
    Action(u"Action19"_s)->setEnabled(editable && PublicDataPossible(*fDm));
    Action(u"Action1"_s)->setEnabled(connected);
    for (const QString& name : {u"Action17"_s, u"Action16"_s, u"Action20"_s, u"Action2"_s, u"Action13"_s})
        Action(name)->setEnabled(editable);
    Action(u"Action3"_s)->setEnabled(fDm != nullptr);
    Action(u"dxBarButton2"_s)->setEnabled(connected && DbCfg() != nullptr);

    const bool criteria = FilterActive();
    // In pick mode the restriction is given by the task and cannot be cleared, so only criteria
    // count as something to save or switch off there.
    const bool filterCommands = FZadaniKonstrukce ? criteria : (fOmezeni != 0 || criteria);
    for (const QString& name : {u"Action8"_s, u"Action9"_s, u"Action11"_s})
        Action(name)->setEnabled(connected && filterCommands);
    const bool filterSelected = connected && dxBarLookupCombo2->currentIndex() >= 0;
    Action(u"Action12"_s)->setEnabled(filterSelected);
    Action(u"Action10"_s)->setEnabled(filterSelected);
    QAction* onOff = Action(u"Action14"_s);
    onOff->setEnabled(!fCriteria.isEmpty());
    // The mark shows that criteria are really in force; without any criteria it is off even though
    // the flag is set.
    onOff->setChecked(!fCriteria.isEmpty() && fCriteriaActive);

    bool viewRO = true;
    if (connected && dxBarLookupCombo1->currentIndex() >= 0) {
        // A query of its own is used so that the cursor of LitePohledy stays where it is; this
        // method runs after each command.
        auto q = fDm->LiteQuery(u"select RO from Pohledy where Name = ? and GridView = ?"_s,
                                {dxBarLookupCombo1->currentText(), cGridView});
        viewRO = !q->IsEmpty() && q->Value(u"RO"_s).toBool();
    }
    Action(u"Action6"_s)->setEnabled(connected && dxBarLookupCombo1->currentIndex() >= 0 && !viewRO);
    Action(u"Action7"_s)->setEnabled(connected && dxBarLookupCombo1->currentIndex() >= 0 && !viewRO);
    for (const QString& name : {u"Action4"_s, u"Action5"_s})
        Action(name)->setEnabled(connected);
    UpdateOK();
}

// ---------------------------------------------------------------------------------------------
// Pick mode

void T_MainDB::BuildPickPanel(QWidget* host)
{
    pnTabs = new QWidget(host);
    auto* h = new QHBoxLayout(pnTabs);
    h->setContentsMargins(0, 0, 0, 0);
    tcData = new QTabBar(pnTabs);
    tcData->setObjectName(u"tcData"_s);
    tcData->setExpanding(false);
    tcData->setTabsClosable(true);
    h->addWidget(tcData, 1);
    btNewTab = new QToolButton(pnTabs);
    btNewTab->setObjectName(u"btNewTab"_s);
    btNewTab->setText(u"+"_s);
    h->addWidget(btNewTab);
    // The order matters: MyEditKonstrukce hides fTabButtons[0] and fTabButtons[1], the buttons for
    // adding and removing, when only one construction may be picked.
    for (const QString& name : {u"Action22"_s, u"Action23"_s, u"Action21"_s}) {
        auto* b = new QToolButton(pnTabs);
        b->setDefaultAction(Action(name));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        h->addWidget(b);
        fTabButtons.append(b);
    }
    // This signal also comes from setCurrentIndex in code, so adding a tab and switching to it
    // runs TabChanged too.
    connect(tcData, &QTabBar::currentChanged, this, [this](int index) { Run([this, index] { TabChanged(index); }); });
    connect(tcData, &QTabBar::tabCloseRequested, this, [this](int index) { Run([this, index] { CloseTab(index); }); });
    connect(btNewTab, &QToolButton::clicked, this, [this] { Run([this] { NewTabButton(); }); });
}

QString T_MainDB::TabID(int tab) const
{
    // The key is stored with the tab itself. It stays the same when other tabs are closed and the
    // indexes shift, which is why fPick is searched by key and not by index.
    return tab >= 0 && tab < tcData->count() ? tcData->tabData(tab).toString() : QString();
}

int T_MainDB::AddTab()
{
    // The key is the serial number as eight hexadecimal digits: 26 gives "0000001A". The number
    // only grows, so the key of a closed tab is not given out again.
    const QString key = QString::number(++fTabSerial, 16).toUpper().rightJustified(8, u'0');
    const int i = tcData->addTab(cNoConstruction);
    tcData->setTabData(i, key);
    return i;
}

// Writes the values into the tab's row of fPick and names the tab after the construction. The
// member hides the free function of the same name, so that one is called with its full
// qualification.
void T_MainDB::AssignData(int tab, const Tdm::tFieldValue& value, const QStringList& fields)
{
    const QString key = TabID(tab);
    ::kx::AssignData(key, value, fields, fPick);
    tcData->setTabText(tab, TabCaption(value));
    frViewDB1->UpdateView();
    UpdateOK();
}

// Assigns the current construction to the current tab. False means only that it has been picked
// already; true also covers having nothing to assign, so callers who need a construction test for
// it separately.
bool T_MainDB::AssignRec(bool iAssignRec)
{
    if (!iAssignRec || !fDm || fDm->LiteKonstrukce.IsEmpty())
        return true;
    // Without a tab one is added and the method calls itself; the count is then 1, so this happens
    // once.
    if (tcData->count() == 0) {
        tcData->setCurrentIndex(AddTab());
        return AssignRec(iAssignRec);
    }
    TLiteQuery& q = fDm->LiteKonstrukce;
    const int id = q.Value(u"ID"_s).toInt();
    // A construction may be picked only once, in whichever tab it is. A second attempt gives a
    // beep and leaves the tab as it was.
    if (IsPicked(fPick, id)) {
        QApplication::beep();
        return false;
    }
    AssignData(tcData->currentIndex(), QueryValues(q), QueryFields(q));
    return true;
}

void T_MainDB::TabChanged(int index)
{
    if (index < 0 || !FZadaniKonstrukce)
        return;
    cxGrid1DBTableView1->clearSelection();
    // Besides finding the row, locate moves fPick to it, and in pick mode the panel shows the
    // values of that row.
    if (fPick.locate(u"TabID", TabID(index))) {
        const QVariant id = fPick.value(u"ID");
        if (fDm && fDm->LiteKonstrukce.Locate({u"ID"_s}, {id}, false)) {
            // Selecting the row in code would run the selection handler, which assigns the row
            // while fAssignRec is set. The flag is off for that time and gets its former value
            // back.
            const bool assign = fAssignRec;
            fAssignRec = false;
            SelectId(id);
            fAssignRec = assign;
        }
    }
    frViewDB1->UpdateView();
}

void T_MainDB::CloseTab(int index)
{
    if (index < 0 || index >= tcData->count())
        return;
    if (!Ask(Format(u"Opravdu chcete odstranit použití materiálu \"%s\"?", {tcData->tabText(index)})))
        return;
    const QString key = TabID(index);
    // The picked row goes before the tab, since removing the tab may change the current one and
    // run TabChanged.
    if (fPick.locate(u"TabID", key))
        fPick.remove();
    tcData->removeTab(index);
    UpdateOK();
}

void T_MainDB::VybratDalsi()
{
    const int tab = AddTab();
    tcData->setCurrentIndex(tab);
    // If the construction has been picked already, the new tab is taken away again, without the
    // question that CloseTab asks.
    if (!AssignRec(true))
        tcData->removeTab(tab);
    UpdateOK();
}

void T_MainDB::NewTabButton()
{
    const int tab = AddTab();
    tcData->setCurrentIndex(tab);
    // The empty data set is tested on its own because AssignRec answers true for it; the tab would
    // otherwise stay without a construction.
    if (!fDm || fDm->LiteKonstrukce.IsEmpty() || !AssignRec(true))
        tcData->removeTab(tab);
    UpdateOK();
}

void T_MainDB::SetUsages(const QString& ids)
{
    edPouziti->setText(ids);
}

QString T_MainDB::Usages() const
{
    return edPouziti->text();
}

void T_MainDB::ChooseUsages()
{
    std::uint64_t mask = String2Pouziti(edPouziti->text());
    if (!VyberPouziti(mask, tZadani(fTypZadani), fMultiEdit, fUzavery))
        return;
    // The chosen set becomes both the grid's restriction and the text which is written to the
    // caller's rows after OK.
    SetOmezeni(mask);
    edPouziti->setText(Pouziti2String(mask));
}

void T_MainDB::UpdateOK()
{
    QAction* ok = Action(u"acOK"_s);
    if (!ok || !tcData)
        return;
    // Only the first tab is looked at: OK is possible once it shows a construction instead of the
    // text for none.
    ok->setEnabled(tcData->count() > 0 && tcData->tabText(0) != cNoConstruction);
    if (auto* b = pnButton ? pnButton->findChild<QPushButton*>(u"btOK"_s) : nullptr)
        b->setEnabled(ok->isEnabled());
}

bool T_MainDB::MyEditKonstrukce(MemTable& aData, int iTypZadani, bool iMultiEdit, bool iUzaver)
{
    // 1.
    fTypZadani = iTypZadani;
    fMultiEdit = iMultiEdit;
    fUzavery = iUzaver;
    // From here on the record commands use the small dialog, and the panel reads the picked row
    // instead of the query's current one.
    REC = tRecDialog::EditRecMini;
    frViewDB1->Init(fDm, [this]() -> Tdm::tFieldValue { return ValuesOf(fPick); }, false);
    // 2.
    aData.first();
    fCaption = iUzaver ? u"Zadání požárních uzávěrů"_s : u"Zadání stavebních konstrukcí"_s;
    UpdateCaption();
    // 3.
    btNewTab->setVisible(iMultiEdit);
    tcData->setTabsClosable(iMultiEdit);
    fTabButtons[0]->setVisible(iMultiEdit);
    fTabButtons[1]->setVisible(iMultiEdit);
    // With a single choice there has to be one tab to assign to, even when the caller has no rows
    // yet.
    if (!iMultiEdit && aData.isEmpty())
        tcData->setCurrentIndex(AddTab());
    // 4.
    const QStringList fields = TableFields(aData);
    // Each row of the caller's table becomes a tab of its own, in the table's order, with its
    // values copied into fPick.
    for (aData.first(); !aData.isEmpty() && !aData.eof(); aData.next()) {
        const int tab = AddTab();
        tcData->setCurrentIndex(tab);
        AssignData(tab, ValuesOf(aData), fields);
    }
    // 5.
    inEdit = true;
    if (tcData->count() > 0) {
        tcData->setCurrentIndex(0);
        // Called directly because setCurrentIndex emits nothing when tab 0 is current already, as
        // it is with a single tab.
        TabChanged(0);
    }
    UpdateActions();
    const int result = exec();
    inEdit = false;
    // 6. and 7.
    if (result != QDialog::Accepted)
        return false;
    // Reached only after OK. On Cancel the rows of aData are unchanged, since the loop above only
    // read them.
    WritePickedRows(fPick, aData, edPouziti->text());
    return true;
}

bool T_MainDB::eventFilter(QObject* watched, QEvent* event)
{
    QHeaderView* header = cxGrid1DBTableView1->horizontalHeader();
    if (watched == header->viewport() && !fGroupBox->isHidden()) {
        // A column header dragged out of the header, up or down, may go into the grouping box.
        const bool isMouse = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove;
        auto* mouse = isMouse ? static_cast<QMouseEvent*>(event) : nullptr;
        // The press only notes the section; whether it becomes a drag to the grouping box is
        // decided by the movement that follows.
        if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
            fDragSection = header->logicalIndexAt(mouse->position().toPoint());
            fDragStart = mouse->position().toPoint();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            fDragSection = -1;
        } else if (event->type() == QEvent::MouseMove && fDragSection >= 0 && (mouse->buttons() & Qt::LeftButton)) {
            const int y = mouse->position().toPoint().y();
            // Movement within the header stays with the header, which moves columns itself. With a
            // header 24 high and a drag distance of 10, the drag begins above -10 or below 34.
            if (y < -QApplication::startDragDistance() || y > header->height() + QApplication::startDragDistance()) {
                const QString field = fModel->Columns().at(fDragSection).field;
                fDragSection = -1;
                // The header lets go of its own move before the drag takes the mouse, off every
                // section, so that it neither moves nor sorts.
                const QPointF away(-10000, fDragStart.y());
                QMouseEvent release(QEvent::MouseButtonRelease, away, header->viewport()->mapToGlobal(away),
                                    Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
                // This release passes through the present filter as well; it finds fDragSection
                // already at -1 and goes on to the header.
                QCoreApplication::sendEvent(header->viewport(), &release);
                auto* drag = new QDrag(header);
                drag->setMimeData(tGroupBox::ColumnMime(field));
                drag->exec(Qt::MoveAction);
                return true;
            }
        }
    }
    if (watched == cxGrid1DBTableView1->viewport()) {
        // The press records whether Ctrl is held, for the selection handler. The flag is cleared
        // only after the release has been handled in full, because the view may change the
        // selection during the release.
        if (event->type() == QEvent::MouseButtonPress)
            fAssignRec = (static_cast<QMouseEvent*>(event)->modifiers() & Qt::ControlModifier) != 0;
        else if (event->type() == QEvent::MouseButtonRelease)
            QTimer::singleShot(0, this, [this] { fAssignRec = false; });
    } else if (watched == cxGrid1DBTableView1 && event->type() == QEvent::KeyPress && FZadaniKonstrukce) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Plus) {
            // The keys go through the actions, so a disabled command does nothing.
            Action(u"Action22"_s)->trigger();
            return true;
        }
        if (key->key() == Qt::Key_Minus) {
            Action(u"Action23"_s)->trigger();
            return true;
        }
        // Enter assigns the construction and is consumed here; it would otherwise reach the dialog
        // and press the default OK button.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Run([this] { AssignRec(true); });
            return true;
        }
    }
    return T_HelpDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Entry points

void EditDatabase(QWidget* parent)
{
    Tdm* dm = Tdm::Instance();
    if (!dm) {
        MsgBox(u"Chyba"_s, u"Databáze konstrukcí není otevřena."_s, DefMsgButton, mbOK, mbxError);
        return;
    }
    dm->InRefreshOn();
    T_MainDB window(parent ? parent : ApplicationMainForm());
    window.SetZadaniKonstrukce(false);
    // SetZadaniKonstrukce(false) shows this bar, so it is hidden after that call. Its toggle
    // action stays available, and the user can bring the bar back from the context menu of the
    // bars.
    window.Bar(u"Hlavní menu"_s)->setVisible(false);
    window.SetEditDatabase(true);
    dm->InRefreshOff();
    window.exec();
}

bool EditKonstrukce(MemTable& aData, int iTypZadani, bool iMultiEdit, bool iUzaver, bool iEmpty, QWidget* parent)
{
    Tdm* dm = Tdm::Instance();
    // 1.
    if (!dm || !dm->Enabled())
        return false;
    // 2.
    QString usages;
    // Rows the caller already has bring their usages along in the TabID field. For an empty table
    // the user chooses the usages first, and Cancel there ends the whole call.
    if (!aData.isEmpty()) {
        usages = aData.asString(u"TabID");
    } else if (!VyberPouziti(usages, tZadani(iTypZadani), iMultiEdit, iUzaver)) {
        return false;
    }
    // 3.
    if (iEmpty) {
        // With iEmpty the caller gets rows for the usages alone, and no window opens.
        AppendUsageRows(aData, usages);
        return true;
    }
    // 4.
    T_MainDB window(parent ? parent : ApplicationMainForm());
    window.setWindowFlags((window.windowFlags() & ~(Qt::WindowMinMaxButtonsHint)) | Qt::WindowSystemMenuHint);
    window.SetZadaniKonstrukce(true);
    // Must come after SetZadaniKonstrukce, which loads the stored settings and with them a stored
    // restriction that would replace this one.
    window.SetOmezeni(String2Pouziti(usages));
    window.SetUsages(usages);
    return window.MyEditKonstrukce(aData, iTypZadani, iMultiEdit, iUzaver);
}

} // namespace kx
