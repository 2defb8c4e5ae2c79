/*
 * Builds the settings dialog, fills it from the settings, the main window and the database, and
 * carries the edits back on OK. RunNastaveni is the way in: it makes the dialog, whose Execute
 * runs Fill, the modal loop and Apply in that order. Apply also runs after a cancel, because Fill
 * turns the database triggers off. fFilled keeps signals raised while filling from counting as
 * edits, and dbChange, fTextModified and chSections note edits that need extra work on OK. Toggles
 * in the grids are posted at once, so a cancel does not take them back.
 */
#include "shell/ui/Nastaveni.h"

#include "core/app/Exceptions.h"
#include "core/app/InNastaveni.h"
#include "core/richtext/RichDocument.h"
#include "core/settings/IniMain.h"
#include "core/template/EditInterfaces.h"
#include "core/text/NumberFormat.h"
#include "core/text/TextFile.h"
#include "core/ui/EditConfig.h"
#include "core/ui/EditN.h"
#include "core/ui/HintPause.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ShowInfo.h"
#include "core/ui/WidgetHint.h"
#include "database/Server.h"
#include "database/dmKalorix.h"
#include "platform/Registry.h"
#include "shell/ui/ServerSettingsPage.h"
#include "report/ui/Editor.h"
#include "shell/MainFolders.h"
#include "shell/ui/MainKalorix.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSlider>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

const QString cProgram = u"Program"_s;
// The main window's Text0834 reads the same section under a literal of its own; the two have to
// stay equal, or the text edited here would not be found there.
const QString cText0834 = u"Text pro ČSN 73 0834 skupina I"_s;

// Holds the function that edits the intro page. It is empty until SetIntroPageEditor is called;
// until then Fill disables the edit button and RunEditUvod returns at once.
IntroPageEditor& introEditor()
{
    static IntroPageEditor e;
    return e;
}

// Holds the repair function in the same way. While it is empty, Fill keeps the repair button
// hidden.
std::function<void()>& repairProc()
{
    static std::function<void()> r;
    return r;
}

QCheckBox* Check(QWidget* parent, const QString& name, const QString& caption, const QString& hint = QString())
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    if (!hint.isEmpty())
        SetWidgetHint(c, hint);
    return c;
}

QComboBox* List(QWidget* parent, const QString& name, const QStringList& items, const QString& hint = QString())
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->addItems(items);
    if (!hint.isEmpty())
        SetWidgetHint(c, hint);
    return c;
}

QSpinBox* Spin(QWidget* parent, const QString& name, int min, int max)
{
    auto* s = new QSpinBox(parent);
    s->setObjectName(name);
    s->setRange(min, max);
    return s;
}

QLineEdit* Line(QWidget* parent, const QString& name, const QString& hint, const QString& placeholder = QString())
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    SetWidgetHint(e, hint);
    e->setPlaceholderText(placeholder);
    return e;
}

// Makes an integer field with a caption, arrows and a lower limit. Code that reads such a field
// compares the result with NoneInteger before it uses the number.
TEditN* Number(QWidget* parent, const QString& name, const QString& caption, int minimum)
{
    auto* e = new TEditN(parent);
    e->setObjectName(name);
    e->SetEditType(etInteger);
    e->SetLabelCaption(caption);
    e->SetUpDown(true);
    e->SetCheckMinimum(minimum);
    e->SetCheckType(ctMinEq);
    return e;
}

} // namespace

void SetIntroPageEditor(IntroPageEditor editor)
{
    introEditor() = std::move(editor);
}

void SetDatabaseRepair(std::function<void()> repair)
{
    repairProc() = std::move(repair);
}

// A grid over a data set of the database module: the columns named, only check columns
// editable (a toggle is posted at once), sorted by the first column, with a filter row that
// applies its text 700 ms after the last key.
class T_Nastaveni::Grid : public QAbstractTableModel
{
public:
    // One column of a grid. A check column shows a box and no text; for the others, show, if
    // given, turns the stored value into the text to display.
    struct Column
    {
        Column(QString c, QString f, bool chk = false, std::function<QString(const QVariant&)> s = {})
            : caption(std::move(c)), field(std::move(f)), check(chk), show(std::move(s))
        {
        }
        QString caption;
        QString field;
        bool check = false;
        std::function<QString(const QVariant&)> show;
    };

    // The proxy and the timer are children of the view, while the grid itself is owned by the
    // dialog. The view therefore has to be deleted before the grid, which the destructor of the
    // dialog sees to.
    Grid(TLiteQuery& query, QList<Column> columns, QTableView* view, QLineEdit* filter)
        : fQuery(query), fColumns(std::move(columns)), fProxy(new QSortFilterProxyModel(view)),
          fTimer(new QTimer(view))
    {
        fProxy->setSourceModel(this);
        fProxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
        // With -1 a row stays visible when any of its columns contains the filter text.
        fProxy->setFilterKeyColumn(-1);
        view->setModel(fProxy);
        view->setSortingEnabled(true);
        view->sortByColumn(0, Qt::AscendingOrder);
        view->horizontalHeader()->setStretchLastSection(true);
        view->verticalHeader()->hide();
        fTimer->setSingleShot(true);
        fTimer->setInterval(700);
        // The text is read when the timer fires, not when the key is pressed, and is matched
        // literally, so special characters have no meaning as a pattern.
        QObject::connect(fTimer, &QTimer::timeout, fProxy, [this, filter] { fProxy->setFilterFixedString(filter->text()); });
        // Starting a running timer begins its interval anew. Keys at 0, 300 and 600 ms thus lead
        // to one filtering, at 1300 ms.
        QObject::connect(filter, &QLineEdit::textChanged, fTimer, [this] { fTimer->start(); });
    }
    // The model gets no notice when the query is refreshed. The reset makes the proxy and the view
    // ask again for the row count and the values.
    void Reload()
    {
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override
    {
        // The table is flat, so an index below a row has no rows of its own. A query not yet
        // opened counts as empty and is not asked for its records.
        return parent.isValid() || !fQuery.Active() ? 0 : fQuery.RecordCount();
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(fColumns.size()); }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < fColumns.size())
            return fColumns.at(section).caption;
        return {};
    }
    // Check columns answer for the check state only and give nothing for the display role, so
    // sorting or filtering finds no text in them.
    QVariant data(const QModelIndex& index, int role) const override
    {
        const Column& c = fColumns.at(index.column());
        const QVariant v = ValueAt(index.row(), c.field);
        if (c.check)
            return role == Qt::CheckStateRole ? QVariant(v.toBool() ? Qt::Checked : Qt::Unchecked) : QVariant();
        if (role == Qt::DisplayRole)
            return c.show ? QVariant(c.show(v)) : v;
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // Of the check columns only "Aktivni" can be toggled; "Certifikovany" is drawn as a box
        // but stays read-only.
        if (fColumns.at(index.column()).check && fColumns.at(index.column()).field == u"Aktivni")
            f |= Qt::ItemIsUserCheckable;
        return f;
    }
    // The proxy has already mapped the index, so its row is the position of the record in the
    // query, whatever order the view shows.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (role != Qt::CheckStateRole || !(flags(index) & Qt::ItemIsUserCheckable))
            return false;
        try {
            // The record has to be selected anew for each toggle, because drawing any cell moves
            // the same query to another row.
            fQuery.MoveTo(index.row());
            fQuery.Edit();
            fQuery.SetValue(fColumns.at(index.column()).field, value.toInt() == Qt::Checked);
            fQuery.Post();
        } catch (const Exception& e) {
            // A failure after Edit can leave the query in the middle of an edit. Cancelling it
            // brings the query back to browsing before the message box lets the view repaint and
            // move it again.
            if (fQuery.State() != TDataSetState::Browse)
                fQuery.Cancel();
            MsgBox(u"Chyba!"_s, e.message(), DefMsgButton, mbOK, mbxError);
            return false;
        }
        emit dataChanged(index, index);
        return true;
    }
    QSortFilterProxyModel* Proxy() const { return fProxy; }

private:
    // Moves the current record of the shared query as a side effect. Code using the same query
    // must not expect its position to survive a repaint of the view.
    QVariant ValueAt(int row, const QString& field) const
    {
        fQuery.MoveTo(row);
        return fQuery.Value(field);
    }
    // Only a reference is kept: the query belongs to the database module, which has to outlive the
    // grid.
    TLiteQuery& fQuery;
    QList<Column> fColumns;
    QSortFilterProxyModel* fProxy;
    QTimer* fTimer;
};

// Builds the pages and the signals but loads no settings into the fields; that is left to Fill.
// The macro buttons and lists have to exist before the handlers that use them are connected.
T_Nastaveni::T_Nastaveni(T_MainKalorix& main, QWidget* parent)
    : T_HelpDialog(parent), pcNastaveni(new QTabWidget(this)), fMain(main)
{
    setObjectName(u"_Nastaveni"_s);
    setWindowTitle(u"Nastavení parametrů"_s);
    DefaultText0834 = main.TextProCSN730834;
    setFont(_Ini().ReadFont(u"Main"_s, font()));
    pcNastaveni->setObjectName(u"pcNastaveni"_s);
    tsProgram = MakeProgramPage();
    tsGenerator = MakeGeneratorPage();
    tsTisky = MakePrintPage();
    tsDatabase = MakeDatabasePage();
    tsTexty = MakeTextPage();
    pcNastaveni->addTab(tsProgram, u"Program"_s);
    pcNastaveni->addTab(tsGenerator, u"Šablona"_s);
    pcNastaveni->addTab(tsTisky, u"Tisk"_s);
    pcNastaveni->addTab(tsDatabase, u"Databáze"_s);
    pcNastaveni->addTab(tsTexty, u"Texty"_s);
    // Filling can change the current tab, for instance by hiding the one shown. Such changes are
    // skipped here, and Fill reports the final page itself once it is done.
    connect(pcNastaveni, &QTabWidget::currentChanged, this, [this](int i) {
        if (fFilled)
            PageShown(pcNastaveni->widget(i));
    });

    auto* ok = new QPushButton(u"OK"_s, this);
    ok->setObjectName(u"OKBtn"_s);
    ok->setDefault(true);
    auto* cancel = new QPushButton(u"Storno"_s, this);
    cancel->setObjectName(u"CancelBtn"_s);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pcNastaveni, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // The focus of the whole application is watched, since a field learns nothing about its
    // neighbours. UpdateMacroButtons uses both macro buttons, so this comes after MakePrintPage.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { UpdateMacroButtons(now); });
    resize(640, 520);
}

T_Nastaveni::~T_Nastaveni()
{
    // Deleting the widgets can move the focus. Without the disconnect the handler could then reach
    // macro buttons that are already gone.
    disconnect(qApp, nullptr, this, nullptr);
    // The views go before the grids they show.
    delete pcNastaveni;
}

// Makes one folder field with a button that opens the folder picker. With templates set, a folder
// picked that way also marks the templates for unpacking in Apply.
TEditN* T_Nastaveni::FolderEdit(QWidget* parent, const QString& name, const QString& caption, const QString& picker,
                                bool templates)
{
    auto* e = new TEditN(parent);
    e->setObjectName(name);
    e->SetEditType(etString);
    e->SetLabelCaption(caption);
    e->SetButton(true);
    e->Label()->setMinimumWidth(130);
    // A folder ends with its separator once the field is left.
    connect(e, &TEditN::exited, e, [e] { e->SetText(WithSlash(e->Text())); });
    connect(e, &TEditN::buttonClicked, this, [this, e, picker, templates] {
        const QString folder = PickFolder(picker, e->Text());
        // An empty answer means that no folder was chosen, and the field keeps its text.
        if (folder.isEmpty())
            return;
        e->SetText(WithSlash(folder));
        if (templates)
            chSections = true;
    });
    return e;
}

QWidget* T_Nastaveni::MakeProgramPage()
{
    auto* page = new QWidget;
    page->setObjectName(u"tsProgram"_s);
    auto* l = new QVBoxLayout(page);
    edWorkDir = FolderEdit(page, u"edWorkDir"_s, u"Pracovní složka:"_s, u"Vyberte pracovní složku"_s);
    edHistoryDir = FolderEdit(page, u"edHistoryDir"_s, u"Složka historie:"_s, u"Vyberte složku kde ukládat historii"_s);
    edReportDir = FolderEdit(page, u"edReportDir"_s, u"Složka pro výsledky:"_s, u"Vyberte složku pro výsledky"_s);
    edDirTemplate = FolderEdit(page, u"edDirTemplate"_s, u"Složka šablon:"_s, u"Vyberte složku s šablonami"_s, true);
    edDatabaseDir = FolderEdit(page, u"edDatabaseDir"_s, u"Složka databází:"_s, u"Vyberte složku pro databáze"_s);
    for (TEditN* e : {edWorkDir, edHistoryDir, edReportDir, edDirTemplate, edDatabaseDir})
        l->addWidget(e);

    auto* save = new QGroupBox(u" Automatické ukládání "_s, page);
    auto* sl = new QVBoxLayout(save);
    edTimer = Number(save, u"edTimer"_s, u"Interval automatického ukládání [min.]"_s, 0);
    // Number has switched the check of the minimum on; this field goes without it, and 0 stands
    // for no automatic saving.
    edTimer->SetCheckType(ctNone);
    edTimer->SetHint(u"Vložte interval automatického ukládání. 0= neukládat automaticky'."_s);
    sl->addWidget(edTimer);
    l->addWidget(save);

    auto* start = new QGroupBox(u" Co udělat při spuštění programu: "_s, page);
    start->setObjectName(u"rgSpusteni"_s);
    auto* gl = new QGridLayout(start);
    const QStringList starts{u"nabidnout výběr souboru"_s, u"otevřít poslední soubory"_s, u"vytvořit nový soubor"_s,
                             u"otevřít bez souboru"_s};
    for (int i = 0; i < starts.size(); ++i) {
        auto* r = new QRadioButton(starts[i], start);
        r->setObjectName(u"rgSpusteni%1"_s.arg(i));
        // Two buttons to a row: button 2 goes to row 1, column 0, and button 3 to row 1, column 1.
        gl->addWidget(r, i / 2, i % 2);
        // The position in this list is the number stored under "Spuštění", so a new choice belongs
        // at the end, or old settings would select a different one.
        rgSpusteni.append(r);
    }
    l->addWidget(start);

    Zdrzeni = Number(page, u"Zdrzeni"_s, u"Zdržení nápovědy [ms=0.001s]:"_s, 0);
    Zdrzeni->SetHint(u"|Hodnota musí být větší nebo rovna 0"_s);
    // The delay takes effect while it is typed: entering 800 sets 8, 80 and then 800. An empty or
    // negative field leaves the last valid delay. Apply puts the delay from the opening of the
    // dialog back after a cancel.
    connect(Zdrzeni->Edit(), &QLineEdit::textChanged, this, [this] {
        const int v = Zdrzeni->GetInteger();
        if (v != NoneInteger && v >= 0)
            SetHintHidePause(v);
    });
    edHistorie = Number(page, u"edHistorie"_s, u"Počet souborů v historii "_s, 10);
    edHistorie->SetHint(u"|Hodnota musí být větší nebo rovna 10"_s);
    edHistorie->Label()->setToolTip(u"Kolik souborů se má uchovávat v seznamu naposledy otevřených souborů"_s);
    auto* numbers = new QHBoxLayout;
    numbers->addWidget(Zdrzeni);
    numbers->addWidget(edHistorie);
    l->addLayout(numbers);

    auto* upd = new QHBoxLayout;
    upd->addWidget(new QLabel(u"Kontrola aktualizací programu:"_s, page));
    // The index of the entry is what gets stored, so the order of the texts is part of the
    // settings format. The same holds for the other lists of the dialog.
    edAktualizace = List(page, u"edAktualizace"_s, {u"ručně"_s, u"každý týden"_s, u"každý mesíc"_s});
    upd->addWidget(edAktualizace);
    upd->addStretch(1);
    l->addLayout(upd);
    l->addStretch(1);
    return page;
}

QWidget* T_Nastaveni::MakeGeneratorPage()
{
    auto* page = new QWidget;
    page->setObjectName(u"tsGenerator"_s);
    auto* l = new QHBoxLayout(page);
    rvUvod = new QTextEdit(page);
    rvUvod->setObjectName(u"rvUvod"_s);
    rvUvod->setReadOnly(true);
    l->addWidget(rvUvod, 1);
    auto* side = new QVBoxLayout;
    // Index 0 takes the style of the intro page and 1 that of the template. With -1 no choice is
    // shown, and Fill disables the list.
    cbVolbaStylu = List(page, u"cbVolbaStylu"_s, {u"použít styl úvodní stránky"_s, u"použít styl šablony"_s},
                        u"Který styl použít pro generování výstupu. Styl z úvodu, nebo styl použitý v šabloně."_s);
    side->addWidget(cbVolbaStylu);
    auto* buttons = new QHBoxLayout;
    btEditUvod = new QPushButton(u"Změnit úvodní stránku"_s, page);
    btEditUvod->setObjectName(u"btEditUvod"_s);
    tbOpenUvod = new QToolButton(page);
    tbOpenUvod->setObjectName(u"tbOpenUvod"_s);
    tbOpenUvod->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    SetWidgetHint(tbOpenUvod, u"Načíst úvodní stránku PBŘ"_s);
    buttons->addWidget(btEditUvod);
    buttons->addWidget(tbOpenUvod);
    side->addLayout(buttons);
    connect(btEditUvod, &QPushButton::clicked, this, [this] { RunEditUvod(false); });
    connect(tbOpenUvod, &QToolButton::clicked, this, [this] { OpenUvod(); });
    cbSpojovatSloupce = Check(page, u"cbSpojovatSloupce"_s, u"spojovat hodnoty ve sloupcích"_s);
    cbCislovat = Check(page, u"cbCislovat"_s, u"číslovat nadpisy"_s, u"Číslovat nadpisy při generování obsahu"_s);
    cbMazat = Check(page, u"cbMazat"_s, u"mazat prázdné řádky"_s,
                    u"Odstraní z výstupu prázdné řádky. Odstupy mezi řádky zajistíte stylem odstavce nebo mezerami na "
                    u"prázdném řádku."_s);
    for (QCheckBox* c : {cbSpojovatSloupce, cbCislovat, cbMazat})
        side->addWidget(c);
    side->addStretch(1);
    l->addLayout(side);
    return page;
}

// Builds the print options, the header and footer fields with their shared macro menu, and the
// margins. One local function makes both the header and the footer box.
QWidget* T_Nastaveni::MakePrintPage()
{
    auto* page = new QWidget;
    page->setObjectName(u"tsTisky"_s);
    auto* l = new QVBoxLayout(page);
    auto* checks = new QGridLayout;
    cbMezivysledky = Check(page, u"cbMezivysledky"_s, u"zobrazovat mezivýsledky"_s,
                           u"Zvolíte, zda chcete v okně \"Výsledky výpočtu\" zobrazit mezisvýsledky."_s);
    AutoVystup = Check(page, u"AutoVystup"_s, u"automaticky tisknout"_s,
                       u"Zvolte, zda chcete generovat automaticky tisk, když se přepnete do záložky Výstup?"_s);
    HiQ = Check(page, u"HiQ"_s, u"formátovat tisky v úseku"_s,
                u"Můžete zvolit, zda chcete formátovat tisk při výstupu jednoho úseku"_s);
    cbTiskPnAn = Check(page, u"cbTiskPnAn"_s, u"tisknout ve výstupu pn a an"_s,
                       u"Doplni do vysledneho protokolu pn a an pro ČSN 73 0802."_s);
    cbTiskCSN = Check(page, u"cbTiskCSN"_s, u"tisknout ve výstupu použité normy"_s,
                      u"Doplni do vysledneho protokolu použité normy."_s);
    cbTiskProg = Check(page, u"cbTiskProg"_s, u"dodat do výstupu popis programu"_s,
                       u"Doplni do vysledneho datum a popis programu"_s);
    cbFullSPB = Check(page, u"cbFullSPB"_s, u"tisknout celou tab. SPB"_s,
                      u"Ve výstupu tisknout celou tabulku SPB, ne jen platné sloupce."_s);
    cbTiskEx = Check(page, u"cbTiskEx"_s, u"rozšířené výstupy"_s, u"Rozšířené výstupy"_s);
    const QList<QCheckBox*> all{cbMezivysledky, AutoVystup, HiQ, cbTiskPnAn, cbTiskCSN, cbTiskProg, cbFullSPB, cbTiskEx};
    // Fills the grid by columns of four: check box 5 goes to row 1, column 1.
    for (int i = 0; i < all.size(); ++i)
        checks->addWidget(all[i], i % 4, i / 4);
    l->addLayout(checks);

    MacroMenu = new QMenu(this);
    MacroMenu->setObjectName(u"MacroMenu"_s);
    const std::pair<const char16_t*, const char16_t*> macros[] = {
        {u"{PROGRAM}", u"Název a veze programu"},   {u"{DATUM}", u"Aktuální datum"},
        {u"{ČAS}", u"Aktuální čas"},                {u"{STRANA}", u"Číslo stránky"},
        {u"{SOUBOR}", u"Jméno aktuálního souboru"}, {u"{FILENAME}", u"Celé jméno aktuálního souboru včetně umístění na disku"},
    };
    // The caption is also the text that gets inserted, so changing it changes what ends up in the
    // header or footer.
    for (const auto& [caption, hint] : macros) {
        QAction* a = MacroMenu->addAction(QString::fromUtf16(caption));
        a->setStatusTip(QString::fromUtf16(hint));
        a->setToolTip(QString::fromUtf16(hint));
        // The target is read when the entry is chosen, not when the menu is built. That lets one
        // menu serve four fields.
        connect(a, &QAction::triggered, this, [this, a] { InsertMacroInto(fMacroTarget, a->text()); });
    }
    MacroMenu->setToolTipsVisible(true);

    // The pointers come in by reference, so the call fills the members of the dialog. They are
    // null or unset until then and must not be used earlier.
    auto frame = [&](const QString& title, QSlider*& slider, const QString& sliderName, QLineEdit*& left,
                     const QString& leftName, QLineEdit*& right, const QString& rightName, QToolButton*& macro,
                     const QString& macroName, const QString& part) {
        auto* box = new QGroupBox(title, page);
        auto* bl = new QGridLayout(box);
        slider = new QSlider(Qt::Horizontal, box);
        slider->setObjectName(sliderName);
        // A stored position outside this range is pulled to the nearest end when Fill sets it, and
        // OK then saves the pulled value: 200 would become 170.
        slider->setRange(0, 170);
        slider->setSingleStep(2);
        slider->setPageStep(2);
        slider->setToolTip(u"Pohybem jezdce rozdělíte %1 na levou a pravou část"_s.arg(part));
        // The part is passed in the form the slider hint needs; the hints of the text fields need
        // another case, "hlavičky" for "hlavičku".
        const bool head = part == u"hlavičku";
        const QString what = head ? u"hlavičky"_s : u"patičky"_s;
        left = Line(box, leftName, u"Text levé strany %1|Vložte text levé části %1"_s.arg(what));
        right = Line(box, rightName, u"Text pravé strany %1|Vložte text pravé části %1"_s.arg(what));
        macro = new QToolButton(box);
        macro->setObjectName(macroName);
        macro->setText(u"Makro"_s);
        macro->setAutoRaise(true);
        // If a click took the focus from the text field, UpdateMacroButtons would disable the
        // button and the field would no longer be the one being edited.
        macro->setFocusPolicy(Qt::NoFocus);
        macro->setEnabled(false);
        SetWidgetHint(macro, u"Vložit makro|Do textu můžete vložit makro, které zajistí tisk dané proměnné."_s);
        connect(macro, &QToolButton::clicked, this, [this, macro] {
            MacroMenu->popup(macro->mapToGlobal(QPoint(0, macro->height())));
        });
        for (QLineEdit* e : {left, right}) {
            e->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(e, &QLineEdit::customContextMenuRequested, this, [this, e](const QPoint& p) {
                // Set directly, so the menu writes to the field it was opened on, even if another
                // one was the last to have the focus.
                fMacroTarget = e;
                MacroMenu->popup(e->mapToGlobal(p));
            });
        }
        bl->addWidget(slider, 0, 0, 1, 3);
        bl->addWidget(left, 1, 0);
        bl->addWidget(right, 1, 1);
        bl->addWidget(macro, 1, 2);
        l->addWidget(box);
    };
    frame(u" Hlavička "_s, edHlav, u"edHlav"_s, edHlavL, u"edHlavL"_s, edHlavP, u"edHlavP"_s, sbMakroH, u"sbMakroH"_s,
          u"hlavičku"_s);
    frame(u" Patička "_s, edPatic, u"edPatic"_s, edPaticL, u"edPaticL"_s, edPaticP, u"edPaticP"_s, sbMakroP,
          u"sbMakroP"_s, u"patičku"_s);

    auto* margins = new QGridLayout;
    edTop = Spin(page, u"edTop"_s, 0, 100);
    edBottom = Spin(page, u"edBottom"_s, 0, 100);
    edLeft = Spin(page, u"edLeft"_s, 0, 100);
    edRight = Spin(page, u"edRight"_s, 0, 100);
    const std::pair<QSpinBox*, const char16_t*> ms[] = {{edTop, u"Horní okraj [mm]:"}, {edBottom, u"Dolní okraj [mm]:"},
                                                        {edLeft, u"Levý okraj [mm]:"}, {edRight, u"Pravý okraj [mm]:"}};
    for (int i = 0; i < 4; ++i) {
        // Each margin takes two columns, label and box. Margin 3 goes to row 1, with its label in
        // column 2 and its box in column 3.
        margins->addWidget(new QLabel(QString::fromUtf16(ms[i].second), page), i / 2, (i % 2) * 2);
        margins->addWidget(ms[i].first, i / 2, (i % 2) * 2 + 1);
    }
    l->addLayout(margins);
    l->addStretch(1);
    return page;
}

// Builds the inner tabs for the author settings, the two grids, the log and the server. The
// widgets are made without a database too; Fill then hides the whole page.
QWidget* T_Nastaveni::MakeDatabasePage()
{
    auto* page = new QWidget;
    page->setObjectName(u"tsDatabase"_s);
    auto* l = new QVBoxLayout(page);
    PageControl1 = new QTabWidget(page);
    PageControl1->setObjectName(u"PageControl1"_s);
    l->addWidget(PageControl1);

    auto* settings = new QWidget;
    auto* f = new QFormLayout(settings);
    edIDautora = Line(settings, u"edIDautora"_s, QString());
    edIDautora->setEnabled(false);
    edName = Line(settings, u"edName"_s, u"Jméno autora záznamu pro identifikaci v databázi"_s,
                  u"zadejte vaše jméno pro idetifikaci v databázi"_s);
    edPhone = Line(settings, u"edPhone"_s,
                   u"Telefon na autora záznamu - slouží pro konzultaci nebo nahlášení chyby"_s, u"zadejte telefon"_s);
    edEmail = Line(settings, u"edEmail"_s,
                   u"E-mail na autora záznamu - slouží pro konzultaci nebo nahlášení chyby"_s, u"zadejte e-mail"_s);
    cbUpravy = List(settings, u"cbUpravy"_s, {u"nikomu"_s, u"všem"_s, u"jen certifikovaným"_s},
                    u"Zadejte kdo může v komunitní databázi upravovat vaše záznamy"_s);
    const QString updateHint = u"Zadejte jakým způsobem se má aktualizovat databáze požárních konstrukcí"_s;
    cbRunUpdate = List(settings, u"cbRunUpdate"_s, {u"automaticky v intervalu"_s, u"ručně"_s, u"zakázat"_s}, updateHint);
    // The lower limit rules out an interval of 0: a stored 0 is shown as 1 and saved as 1 on OK.
    edInterval = Spin(settings, u"edInterval"_s, 1, 100000);
    edInterval->setSuffix(u" min."_s);
    edInterval->setToolTip(u"Zadejte jak často se má automaticky aktualizovat databáze požárních konstrukcí"_s);
    cbTypUpdate = List(settings, u"cbTypUpdate"_s, {u"úplná aktualizace"_s, u"rychlá aktualizace"_s}, updateHint);
    cbComunity = List(settings, u"cbComunity"_s,
                      {u"přispívat automaticky"_s, u"přispívat ručně"_s, u"zakázat přispívání"_s},
                      u"Zadejte jakým způsobem se chcete zapojit do tvorby komunitní databáze"_s);
    cbNewAuthor = List(settings, u"cbNewAuthor"_s, {u"povolit všechny"_s, u"povolit certifikované"_s, u"zakázat"_s},
                       u"Zadejte jak přistupovat k novým autorům záznamů v databázi"_s);
    btOprava = new QPushButton(u"Oprava dat..."_s, settings);
    btOprava->setObjectName(u"btOprava"_s);
    connect(btOprava, &QPushButton::clicked, this, [this] { Oprava(); });
    auto* interval = new QHBoxLayout;
    interval->addWidget(cbRunUpdate, 1);
    interval->addWidget(edInterval);
    f->addRow(u"Identifikator autora:"_s, edIDautora);
    f->addRow(u"Jméno autora:"_s, edName);
    f->addRow(u"Telefon na autora:"_s, edPhone);
    f->addRow(u"E-mail na autora:"_s, edEmail);
    f->addRow(u"Povolit úpravy:"_s, cbUpravy);
    f->addRow(u"Aktualizace databáze:"_s, interval);
    f->addRow(u"Typ aktualizace:"_s, cbTypUpdate);
    f->addRow(u"Komunitní databáze:"_s, cbComunity);
    f->addRow(u"Nové autory:"_s, cbNewAuthor);
    f->addRow(QString(), btOprava);
    // These signals come from the user only, not from the values set in Fill. dbChange thus tells
    // StoreAuthorSettings whether one of the three texts or the permission list was touched.
    for (QLineEdit* e : {edName, edPhone, edEmail})
        connect(e, &QLineEdit::textEdited, this, [this] { dbChange = true; });
    connect(cbUpravy, &QComboBox::activated, this, [this] { dbChange = true; });
    // The rule in ApplyEnabling depends on both lists, so a change of either one runs it again.
    connect(cbRunUpdate, &QComboBox::currentIndexChanged, this, [this] { ApplyEnabling(); });
    connect(cbComunity, &QComboBox::currentIndexChanged, this, [this] { ApplyEnabling(); });
    PageControl1->addTab(settings, u"Nastavení"_s);

    // Adds a tab with a filter line above a table. The table comes back through the reference, the
    // filter line as the result, because the grid needs both.
    auto gridPage = [&](const QString& caption, QTableView*& view, const QString& name) {
        auto* w = new QWidget;
        auto* gl = new QVBoxLayout(w);
        auto* filter = new QLineEdit(w);
        filter->setObjectName(name + u"Filtr"_s);
        filter->setPlaceholderText(u"filtr"_s);
        view = new QTableView(w);
        view->setObjectName(name);
        gl->addWidget(filter);
        gl->addWidget(view, 1);
        PageControl1->addTab(w, caption);
        return filter;
    };
    QLineEdit* authorsFilter = gridPage(u"Autoři"_s, grAutori, u"grAutori"_s);
    QLineEdit* hiddenFilter = gridPage(u"Skryté položky"_s, grSkryte, u"grSkryte"_s);
    mmLog = new QPlainTextEdit;
    mmLog->setObjectName(u"mmLog"_s);
    mmLog->setReadOnly(true);
    PageControl1->addTab(mmLog, u"Průběh aktualizace"_s);
    fServerPage = new TServerSettingsPage;
    PageControl1->addTab(fServerPage, u"Server"_s);

    // Without a database both grid pointers stay null, which RefreshTables checks for.
    if (Tdm* dm = Database()) {
        // The numbers follow the order of the entries in cbUpravy. A number outside 0 to 2 is
        // shown as it is stored.
        const auto status = [](const QVariant& v) {
            switch (v.toInt()) {
            case 0: return u"zakázány"_s;
            case 1: return u"všichni"_s;
            case 2: return u"jen certifikovaní"_s;
            default: return v.toString();
            }
        };
        fAutori = std::make_unique<Grid>(dm->LiteZdroje,
                                         QList<Grid::Column>{{u"Identifikace"_s, u"ID"_s},
                                                             {u"Certifikace"_s, u"Certifikovany"_s, true},
                                                             {u"Aktivní"_s, u"Aktivni"_s, true},
                                                             {u"Jméno"_s, u"Name"_s},
                                                             {u"Úpravy"_s, u"Status"_s, false, status},
                                                             {u"E-mail"_s, u"Email"_s},
                                                             {u"Telefon"_s, u"Phone"_s}},
                                         grAutori, authorsFilter);
        fSkryte = std::make_unique<Grid>(dm->LiteZakKon,
                                         QList<Grid::Column>{{u"Aktivní"_s, u"Aktivni"_s, true},
                                                             {u"Název"_s, u"FullNazev"_s},
                                                             {u"Odolnost"_s, u"FullOdolnost"_s},
                                                             {u"Vlastnosti"_s, u"FullVlastnosti"_s},
                                                             {u"Zdroj"_s, u"Zdroj"_s}},
                                         grSkryte, hiddenFilter);
        // The first column here is a check column and has no text to sort by, so the order set by
        // the grid is replaced by one on the name.
        grSkryte->sortByColumn(1, Qt::AscendingOrder);
    }
    return page;
}

QWidget* T_Nastaveni::MakeTextPage()
{
    auto* page = new QWidget;
    page->setObjectName(u"tsTexty"_s);
    auto* l = new QVBoxLayout(page);
    l->addWidget(new QLabel(u"Doplňující text pro ČSN 73 0834 - skupina I:"_s, page));
    CSN730834I = new QPlainTextEdit(page);
    CSN730834I->setObjectName(u"CSN730834I"_s);
    l->addWidget(CSN730834I, 1);
    // Setting the text in Fill raises this signal too; the test keeps that from counting as an
    // edit.
    connect(CSN730834I, &QPlainTextEdit::textChanged, this, [this] {
        if (fFilled)
            fTextModified = true;
    });
    return page;
}

// Gives the module only while it is enabled, so callers need a single null check for both cases.
Tdm* T_Nastaveni::Database() const
{
    Tdm* dm = Tdm::Instance();
    return dm && dm->Enabled() ? dm : nullptr;
}

// Fill calls this directly as well: choosing an index that is already current raises no signal,
// and the fields could otherwise keep a wrong state.
void T_Nastaveni::ApplyEnabling()
{
    const UpdateOptionsEnabled e = UpdateOptionsRule(cbRunUpdate->currentIndex(), cbComunity->currentIndex());
    edInterval->setEnabled(e.Interval);
    cbTypUpdate->setEnabled(e.TypUpdate);
    cbComunity->setEnabled(e.Comunity);
    cbUpravy->setEnabled(e.Upravy);
    cbNewAuthor->setEnabled(e.NewAuthor);
}

// Loads the values into the fields. The flag goes down first and comes up last, so the handlers in
// between ignore what they see. With a database it also turns the triggers off, and Apply has to
// follow.
void T_Nastaveni::Fill()
{
    fFilled = false;
    T_Ini& ini = _Ini();
    edWorkDir->SetText(fMain.WorkDir);
    edHistoryDir->SetText(fMain.HistoryDir);
    edReportDir->SetText(fMain.ReportDir);
    edDirTemplate->SetText(TemplateDir(ini));
    edDatabaseDir->SetText(DatabaseDir(ini));
    edTimer->SetInteger(fMain.AutoSave());
    // A stored number outside 0 to 3 checks no button, and Apply then saves 0.
    const int start = ini.ReadInteger(cProgram, u"Spuštění"_s, 0);
    for (int i = 0; i < rgSpusteni.size(); ++i)
        rgSpusteni[i]->setChecked(i == start);
    // Kept for a cancel, since the field changes the delay in use while the dialog is open.
    fHintAtStart = HintHidePause();
    Zdrzeni->SetInteger(fHintAtStart);
    edHistorie->SetInteger(ini.ReadInteger(cProgram, u"MaxHistorie"_s, 15));
    edAktualizace->setCurrentIndex(ini.ReadInteger(cProgram, u"Aktualizace"_s, 1));

    // Kept so that Apply restyles the calculation windows only if the choice differs. The default
    // of -1 means that no choice was made yet.
    fVolbaAtStart = ini.ReadInteger(cProgram, u"VolbaStylu"_s, -1);
    cbVolbaStylu->setCurrentIndex(fVolbaAtStart);
    cbVolbaStylu->setEnabled(cbVolbaStylu->currentIndex() >= 0);
    cbSpojovatSloupce->setChecked(ini.ReadBool(cProgram, u"Spojovat"_s, true));
    cbCislovat->setChecked(ini.ReadBool(cProgram, u"Cislovat"_s, true));
    cbMazat->setChecked(ini.ReadBool(cProgram, u"Mazat"_s, false));
    btEditUvod->setEnabled(bool(introEditor()));

    cbMezivysledky->setChecked(ini.ReadBool(cProgram, u"Mezivysledky"_s, false));
    AutoVystup->setChecked(ini.ReadBool(cProgram, u"AutoTisk"_s, true));
    HiQ->setChecked(ini.ReadBool(cProgram, u"PrintHQ"_s, true));
    cbTiskPnAn->setChecked(ini.ReadBool(cProgram, u"TiskPnAn"_s, true));
    cbTiskCSN->setChecked(ini.ReadBool(cProgram, u"TiskCSN"_s, false));
    cbTiskProg->setChecked(ini.ReadBool(cProgram, u"TiskProg"_s, false));
    cbFullSPB->setChecked(ini.ReadBool(cProgram, u"FullSPB"_s, false));
    cbTiskEx->setChecked(ini.ReadBool(cProgram, u"TiskEx"_s, true));
    edHlav->setValue(ini.ReadInteger(cProgram, u"Hlavicka"_s, 150));
    edHlavL->setText(ini.ReadString(cProgram, u"HlavickaL"_s, u"Požární zpráva"_s));
    edHlavP->setText(ini.ReadString(cProgram, u"HlavickaP"_s, u"Kalorix"_s));
    edPatic->setValue(ini.ReadInteger(cProgram, u"Paticka"_s, 40));
    edPaticL->setText(ini.ReadString(cProgram, u"PatickaL"_s, u"Str. {STRANA}"_s));
    edPaticP->setText(ini.ReadString(cProgram, u"PatickaP"_s, u"vypočteno {PROGRAM}, {DATUM} v {ČAS}"_s));
    edTop->setValue(ini.ReadInteger(cProgram, u"HorniOkraj"_s, 15));
    edBottom->setValue(ini.ReadInteger(cProgram, u"DolniOkraj"_s, 20));
    edLeft->setValue(ini.ReadInteger(cProgram, u"LevyOkraj"_s, 15));
    edRight->setValue(ini.ReadInteger(cProgram, u"PravyOkraj"_s, 10));

    Tdm* dm = Database();
    // The template page goes away as well, since the intro page it shows is kept in the database.
    pcNastaveni->setTabVisible(pcNastaveni->indexOf(tsGenerator), dm != nullptr);
    pcNastaveni->setTabVisible(pcNastaveni->indexOf(tsDatabase), dm != nullptr);
    if (dm) {
        // The whole record is kept, not only what the fields show; Apply starts from this copy.
        fAuthor = LoadAuthorSettings(*dm);
        edIDautora->setText(QString::number(fAuthor.ID));
        edName->setText(fAuthor.Name);
        edPhone->setText(fAuthor.Phone);
        edEmail->setText(fAuthor.Email);
        cbUpravy->setCurrentIndex(fAuthor.Upravy);
        cbRunUpdate->setCurrentIndex(fAuthor.RunUpdate);
        edInterval->setValue(fAuthor.Interval);
        cbTypUpdate->setCurrentIndex(fAuthor.TypUpdate);
        cbComunity->setCurrentIndex(fAuthor.Comunity);
        cbNewAuthor->setCurrentIndex(fAuthor.NewAuthor);
        const int missing = dm->ChybiPolozek();
        // The button appears only if records are missing and there is a function to repair them.
        btOprava->setVisible(missing > 0 && repairProc());
        btOprava->setToolTip(Format(u"Chybí: %d záznamů", {missing}));
        mmLog->setPlainText(dm->fLog.join(u'\n'));
        // What the grids change while the dialog is open is no change to publish.
        dm->TriggerOff();
    }
    ApplyEnabling();
    // Cleared after the fields are set, so only what the user does from here on counts.
    dbChange = false;
    PageControl1->setCurrentIndex(0);

    QStringList text;
    _Ini().ReadStrings(cText0834, text);
    // The built-in text is shown but not stored: unless the user edits it, the section stays empty
    // and later changes of the default still reach the user.
    if (text.isEmpty())
        text = DefaultText0834;
    CSN730834I->setPlainText(text.join(u'\n'));
    fTextModified = false;
    fFilled = true;
    // The tab chosen before the filling raised no page load, so the current page gets it now.
    PageShown(pcNastaveni->currentWidget());
}

// Loads the data of a page when it comes into view, so opening the dialog on another page does not
// read it. Without a database there is nothing to load.
void T_Nastaveni::PageShown(QWidget* page)
{
    if (!Database())
        return;
    if (page == tsDatabase)
        RefreshTables();
    else if (page == tsGenerator && (!fUvod || fUvod->document()->isEmpty()))
        PreviewUvod();
}

void T_Nastaveni::RefreshTables()
{
    Tdm* dm = Database();
    if (!dm)
        return;
    // Both queries are opened on the first visit and stay open afterwards; an open one only needs
    // the refresh below.
    for (TLiteQuery* q : {&dm->LiteZdroje, &dm->LiteZakKon})
        if (!q->Active())
            q->Open();
    dm->RefreshNastaveni();
    // Comes after the refresh, so that the grids count and read the new records.
    for (Grid* g : {fAutori.get(), fSkryte.get()})
        if (g)
            g->Reload();
}

// Shows the stored intro page. Without one, the cleared document is shown; if loading fails, the
// message takes the place of the page.
void T_Nastaveni::PreviewUvod()
{
    Tdm* dm = Database();
    if (!dm)
        return;
    if (!fUvod)
        fUvod = std::make_unique<RichDocument>();
    fUvod->clear();
    try {
        if (const std::optional<QByteArray> page = dm->LoadUvod())
            fUvod->load(*page);
    } catch (const Exception& e) {
        rvUvod->setPlainText(e.message());
        return;
    }
    // The view only borrows the document, which stays with fUvod. That is one reason why the
    // destructor deletes the pages before the members go.
    rvUvod->setDocument(fUvod->document());
}

// Enables the macro button of the box whose field has the focus. When the focus leaves, the
// buttons go off but the target stays, so a menu that is still open knows where to write.
void T_Nastaveni::UpdateMacroButtons(QWidget* focused)
{
    auto* edit = qobject_cast<QLineEdit*>(focused);
    const bool head = edit && (edit == edHlavL || edit == edHlavP);
    const bool foot = edit && (edit == edPaticL || edit == edPaticP);
    sbMakroH->setEnabled(head);
    sbMakroP->setEnabled(foot);
    if (head || foot)
        fMacroTarget = edit;
}

// Replaces the selection with the macro, or inserts it at the caret if nothing is selected.
void T_Nastaveni::InsertMacroInto(QLineEdit* edit, const QString& macro)
{
    if (!edit)
        return;
    const bool selected = edit->hasSelectedText();
    int caret = 0;
    // Without a selection, selectionStart gives -1, so the caret position has to be used instead,
    // with a length of 0.
    const QString text = InsertMacro(edit->text(), selected ? edit->selectionStart() : edit->cursorPosition(),
                                     selected ? int(edit->selectedText().size()) : 0, macro, caret);
    edit->setText(text);
    // Setting the text puts the caret at its end, so the position computed by InsertMacro is
    // applied afterwards.
    edit->setCursorPosition(caret);
    edit->setFocus();
}

// Writes the page to a file, lets the editor work on it and stores the result. With store set, an
// unchanged file is stored too; OpenUvod needs that for a page it has just replaced.
void T_Nastaveni::RunEditUvod(bool store)
{
    Tdm* dm = Database();
    if (!dm || !introEditor())
        return;
    // The module's own temporary folder is private to this run and this user.
    const QString file = dm->LoadUvod(QString());
    // Taken before the editor starts, to tell later whether the file was saved. The editor
    // function must return only when the editing is over, or the comparison comes too early.
    const QDateTime before = QFileInfo(file).lastModified();
    T_Ini& ini = _Ini();
    ini.WriteInteger(cProgram, u"VolbaStylu"_s, -1);
    {
        // While the editor runs the key reads -1. The guard writes the choice of the dialog back
        // even if the editor throws, and the inner block ends its life before the steps below.
        auto back = qScopeGuard([&] { ini.WriteInteger(cProgram, u"VolbaStylu"_s, cbVolbaStylu->currentIndex()); });
        introEditor()(file);
    }
    // An equal time means the file was not saved: it is deleted, and the database and the preview
    // stay as they are.
    if (!store && QFileInfo(file).lastModified() == before) {
        QFile::remove(file);
        return;
    }
    // Now that there is an intro page, its style becomes the choice if none was made before, and
    // the list opens up. Apply then sees 0 instead of -1 and restyles the windows.
    if (cbVolbaStylu->currentIndex() < 0) {
        cbVolbaStylu->setCurrentIndex(0);
        cbVolbaStylu->setEnabled(true);
    }
    if (T_Editor* editor = EditorIfCreated()) {
        editor->SaveStyle(cUvod);
        editor->SavePageConfig(cProgram);
    }
    if (QFileInfo::exists(file))
        dm->SaveUvod(file);
    // Loads the page back from the database, so the preview shows what was really stored.
    PreviewUvod();
}

// Takes over an intro page from a file, stores it and opens it for editing. PickIntroFile, if set,
// stands in for the file dialog.
void T_Nastaveni::OpenUvod()
{
    Tdm* dm = Database();
    if (!dm)
        return;
    const QString chosen = PickIntroFile ? PickIntroFile()
                                         : QFileDialog::getOpenFileName(this, u"Úvodní strana PBŘ"_s, QString(),
                                                                        u"Úvodní strany PBŘ Kalorix (*.kxi)"_s);
    if (chosen.isEmpty() || !QFileInfo::exists(chosen))
        return;
    const QString file = dm->LoadUvod(QString());
    // The content goes over the module's own working file, so the editor and SaveUvod never touch
    // the file the user picked.
    WriteFileAtomic(file, ReadFileBytes(chosen));
    dm->SaveUvod(file);
    PreviewUvod();
    RunEditUvod(true);
}

void T_Nastaveni::Oprava()
{
    // "No" is the default button, so a hasty Enter does not start the long repair.
    if (MsgBox(u"Potvrzení"_s,
               u"Opravdu chcete spustit opravu dat?\r\nNásledná aktualizace databáze může trvat několik minut."_s,
               mbYesNo, mbNo, mbxQuery) != mrYes)
        return;
    ShowInfo(u"Oprava databáze..."_s);
    // Takes the notice down even if the repair throws.
    auto hide = qScopeGuard([] { HideInfo(); });
    if (repairProc())
        repairProc()();
}

// Ends the dialog for OK and for a cancel alike. The database part at the top is needed in both
// cases; the rest runs on OK only. Settings are written before the calls that reread them.
void T_Nastaveni::Apply(bool ok)
{
    Tdm* dm = Database();
    // A toggled "Aktivní" was posted at once, with the change tracking off.
    if (dm) {
        if (dm->TriggerDisabled())
            dm->TriggerOn();
        // Toggled records are already stored, so the list of constructions is refreshed after a
        // cancel as well.
        dm->RefreshKonstrukce();
    }
    if (!ok) {
        SetHintHidePause(fHintAtStart);
        return;
    }
    if (dm) {
        // Starting from the loaded record keeps the values that no field can change, such as the
        // author's ID.
        AuthorSettings s = fAuthor;
        s.Name = edName->text();
        s.Phone = edPhone->text();
        s.Email = edEmail->text();
        s.Upravy = cbUpravy->currentIndex();
        s.RunUpdate = cbRunUpdate->currentIndex();
        s.TypUpdate = cbTypUpdate->currentIndex();
        s.Comunity = cbComunity->currentIndex();
        s.NewAuthor = cbNewAuthor->currentIndex();
        s.Interval = edInterval->value();
        StoreAuthorSettings(*dm, s, dbChange);
        fServerPage->Store(dm);
    }

    // Enter presses OK without leaving the field, so the separator is added here again for a field
    // that still had the focus.
    for (TEditN* e : {edWorkDir, edHistoryDir, edReportDir, edDirTemplate, edDatabaseDir})
        e->SetText(WithSlash(e->Text()));
    fMain.wWorkDir(edWorkDir->Text());
    fMain.ReportDir = edReportDir->Text();
    fMain.HistoryDir = edHistoryDir->Text();
    // A field without a number leaves the saving interval as it was.
    if (const int minutes = edTimer->GetInteger(); minutes != NoneInteger)
        fMain.wAutoSave(minutes);

    T_Ini& ini = _Ini();
    ini.WriteBool(cProgram, u"AutoTisk"_s, AutoVystup->isChecked());
    ini.WriteBool(cProgram, u"PrintHQ"_s, HiQ->isChecked());
    int start = 0;
    for (int i = 0; i < rgSpusteni.size(); ++i)
        if (rgSpusteni[i]->isChecked())
            start = i;
    ini.WriteInteger(cProgram, u"Spuštění"_s, start);
    // The delay in use is stored, not the text of the field; after invalid input that is the last
    // valid delay.
    ini.WriteInteger(cProgram, u"HideHintPause"_s, HintHidePause());
    ini.WriteString(cProgram, u"HlavickaL"_s, edHlavL->text());
    ini.WriteString(cProgram, u"HlavickaP"_s, edHlavP->text());
    ini.WriteInteger(cProgram, u"Hlavicka"_s, edHlav->value());
    ini.WriteString(cProgram, u"PatickaL"_s, edPaticL->text());
    ini.WriteString(cProgram, u"PatickaP"_s, edPaticP->text());
    ini.WriteInteger(cProgram, u"Paticka"_s, edPatic->value());
    ini.WriteString(cProgram, u"TemplateDir"_s, edDirTemplate->Text());
    ini.WriteString(cProgram, u"DatabaseDir"_s, edDatabaseDir->Text());
    ini.WriteString(cProgram, u"HistoryDir"_s, edHistoryDir->Text());
    ini.WriteInteger(cProgram, u"Aktualizace"_s, edAktualizace->currentIndex());
    // The limit holds for typed values too: 4 is stored as 10. Without a number the key is not
    // touched.
    if (const int n = edHistorie->GetInteger(); n != NoneInteger)
        ini.WriteInteger(cProgram, u"MaxHistorie"_s, std::max(n, 10));
    ini.WriteInteger(cProgram, u"VolbaStylu"_s, cbVolbaStylu->currentIndex());
    // The new choice is already in the settings when the windows are told to restyle.
    if (cbVolbaStylu->currentIndex() != fVolbaAtStart)
        fMain.ApplyStyleChange();
    ini.WriteInteger(cProgram, u"LevyOkraj"_s, edLeft->value());
    ini.WriteInteger(cProgram, u"PravyOkraj"_s, edRight->value());
    ini.WriteInteger(cProgram, u"HorniOkraj"_s, edTop->value());
    ini.WriteInteger(cProgram, u"DolniOkraj"_s, edBottom->value());
    ini.WriteBool(cProgram, u"Spojovat"_s, cbSpojovatSloupce->isChecked());
    ini.WriteBool(cProgram, u"Cislovat"_s, cbCislovat->isChecked());
    ini.WriteBool(cProgram, u"Mazat"_s, cbMazat->isChecked());

    // An untouched text is not written, so the built-in wording shown by Fill does not turn into a
    // user's own.
    if (fTextModified)
        ini.WriteStrings(cText0834, CSN730834I->toPlainText().split(u'\n'));
    // Comes after the folder was written, because FillTemplateList asks the settings which folder
    // to list.
    if (chSections) {
        UnpackTemplates(edDirTemplate->Text());
        fMain.FillTemplateList();
    }

    // Compared before the setter overwrites the old value. Of the print options only this one
    // starts a new calculation, and only in the active window.
    const bool mezivysledky = fMain.Mezivysledky() != cbMezivysledky->isChecked();
    fMain.wMezivysledky(cbMezivysledky->isChecked());
    fMain.wTiskCSN(cbTiskCSN->isChecked());
    fMain.wTiskPnAn(cbTiskPnAn->isChecked());
    fMain.wTiskProg(cbTiskProg->isChecked());
    fMain.wTiskEx(cbTiskEx->isChecked());
    fMain.wFullSPB(cbFullSPB->isChecked());
    if (mezivysledky)
        fMain.Vypocet();
    // Left until the new author settings, which include the update interval, have been stored.
    if (dm)
        StartTimer(*dm);
}

// The three steps belong together: showing the dialog without Fill leaves it empty, and leaving
// out Apply keeps the triggers off.
int T_Nastaveni::Execute()
{
    Fill();
    const int result = exec();
    Apply(result == QDialog::Accepted);
    return result;
}

// Runs the dialog modally and then makes the calculation windows follow. The flag, the guard and
// the dialog are made in this order, so the dialog is destroyed before the flag goes down.
void RunNastaveni(T_MainKalorix& main)
{
    // The text toolbars let go of their editor before the dialog changes the styles.
    main.UpdateEditor(nullptr);
    // The text bars of the main window read this flag in their Suspended callback.
    InNastaveni() = true;
    auto done = qScopeGuard([] { InNastaveni() = false; });
    T_Nastaveni dlg(main, &main);
    T_Ini& ini = _Ini();
    // The page open last time is offered again. The range test protects against a stored number
    // that no longer fits the tabs.
    const int page = ini.ReadInteger(cProgram, u"Stránka"_s, 0);
    if (page >= 0 && page < dlg.pcNastaveni->count() && dlg.pcNastaveni->isTabVisible(page))
        dlg.pcNastaveni->setCurrentIndex(page);
    const int result = dlg.Execute();
    // Stored after a cancel too, since it is no setting the user has to confirm.
    ini.WriteInteger(cProgram, u"Stránka"_s, dlg.pcNastaveni->currentIndex());
    if (result == QDialog::Accepted) {
        // What the user set is in the settings file at once, the main window's own values too:
        // a crash later takes none of it back.
        ini.WriteString(cProgram, u"WorkDir"_s, main.WorkDir);
        ini.WriteString(cProgram, u"ReportDir"_s, main.ReportDir);
        ini.WriteString(cProgram, u"HistoryDir"_s, main.HistoryDir);
        ini.WriteInteger(cProgram, u"AutoSave"_s, main.AutoSave());
        UserRegistry().flush();
    }
    // Every calculation window rereads what it takes from the settings, the last one first.
    const QList<CalcWindow*> windows = main.CalcWindows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        (*it)->UpdateConfig();
}

} // namespace kx
