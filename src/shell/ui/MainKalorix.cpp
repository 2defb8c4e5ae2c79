/*
 * Builds and runs the program's main window, an MDI area of calculation windows under menus, tool
 * bars and a status bar fed from one table of named actions. The constructor creates the actions
 * before the menus and bars that look them up by name, then FormCreate reads the settings,
 * prepares the folders and opens the construction database. From then on a timer, focus changes
 * and window switches re-evaluate the enable rules stored with the actions. Documents picked in a
 * dialog, in the recent list, in the new-file wizard or on the command line end in CreateMDIChild,
 * which keeps one window per document. The settings are written on closing and again on
 * destruction.
 */
#include "shell/ui/MainKalorix.h"

#include "core/app/AppIdentity.h"
#include "core/app/Exceptions.h"
#include "core/app/ProgramEnd.h"
#include "core/app/SysInfo.h"
#include "core/datafile/FileHistory.h"
#include "core/datafile/SectionLines.h"
#include "core/settings/IniMain.h"
#include "core/ui/ControlBinding.h"
#include "core/ui/EditN.h"
#include "core/ui/FormPlacement.h"
#include "core/ui/HintPause.h"
#include "core/ui/JustListBox.h"
#include "core/ui/MsgBox.h"
#include "database/DBIniFiles.h"
#include "database/DatabaseHost.h"
#include "database/DbConfig.h"
#include "database/Server.h"
#include "database/dmKalorix.h"
#include "database/ui/EditRec.h"
#include "database/ui/MainDB.h"
#include "model/document/Import.h"
#include "model/ui/ImportDialog.h"
#include "model/ui/OsobaDialog.h"
#include "report/ReportProperties.h"
#include "report/ui/Editor.h"
#include "report/ui/ReportStructWindow.h"
#include "shell/AboutTexts.h"
#include "standards/Values.h"
#include "shell/HelpSubst.h"
#include "shell/MainFolders.h"
#include "shell/SpellChecker.h"
#include "shell/Updater.h"
#include "shell/ui/About.h"
#include "workspace/ui/CalcWindow.h"
#include "workspace/ui/MainVyp.h"
#include "workspace/ui/dialogs/DatabazeOtvoruDialog.h"
#include "workspace/ui/dialogs/Pracuji.h"
#include "shell/ui/Calculator.h"
#include "shell/ui/Nastaveni.h"
#include "shell/ui/Pripominka.h"
#include "shell/ui/NewFileWizard.h"
#include "shell/ui/UpdateUi.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// Set by the constructor and cleared by the destructor only if it still points to the window being
// destroyed. It is therefore null before the window is built and after it is gone.
T_MainKalorix* gMain = nullptr;
// Settings section of the single program options. The recent files, the open documents, the font
// and the tool bar state are kept outside it.
const QString cProgram = u"Program"_s;

// The database module's questions and messages as the program's message boxes.
class MainDatabaseHost : public IDatabaseHost
{
public:
    int Ask(const QString& caption, const QString& text, TMsgDlgButtons buttons, TMsgDlgBtn defaultButton,
            TMsgDlgKind kind) override
    {
        return MsgBox(caption, text, buttons, defaultButton, KindOptions(kind));
    }
    void Tell(const QString& caption, const QString& text, TMsgDlgKind kind) override
    {
        MsgBox(caption, text, DefMsgButton, mbOK, KindOptions(kind));
    }
    // The user may name a database that does not exist yet (the module creates it), in a folder
    // that does.
    QString PickDatabaseFile(const QString& title, const QString& filter, const QString& defaultExt,
                             const QString& folder) override
    {
        // The filter comes as caption and pattern pairs split by a bar: "Databáze|*.db;*.bak"
        // becomes "Databáze (*.db *.bak)", the form Qt reads. A last part without its partner is
        // dropped by the loop condition.
        const QStringList parts = filter.split(u'|');
        QStringList filters;
        for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
            filters << parts[i] + u" ("_s + QString(parts[i + 1]).replace(u';', u' ') + u')';
        QFileDialog dlg(nullptr, title, folder);
        dlg.setObjectName(u"odKalorix"_s);
        dlg.setNameFilters(filters);
        // AnyFile lets a name that does not exist yet be accepted; ExistingFile would refuse it
        // and no new database could be named.
        dlg.setFileMode(QFileDialog::AnyFile);
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        // Both ".db" and "db" give the suffix "db".
        dlg.setDefaultSuffix(defaultExt.startsWith(u'.') ? defaultExt.mid(1) : defaultExt);
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return QString();
        const QString file = dlg.selectedFiles().constFirst();
        // The empty string stands for a cancelled dialog and for a missing folder alike, so the
        // caller cannot tell the two apart. Whether the file itself exists is left to the caller.
        return QFileInfo(file).absoluteDir().exists() ? file : QString();
    }
    void UnexpectedError(const QString& message) override
    {
        MsgBox(u"Chyba v programu Kalorix"_s, message, DefMsgButton, mbOK, mbxError);
    }
    // The update of an opened database starts once the opening has finished.
    void ConnectServer(bool updateAfter) override
    {
        // The zero timer runs the update on the next turn of the event loop. The instance is
        // looked up again there, because the database may have gone or lost its update rights
        // between the two moments.
        if (updateAfter)
            QTimer::singleShot(0, [] {
                if (Tdm* dm = Tdm::Instance(); dm && UpdateDataPossible(*dm))
                    kx::RunUpdateDB(*dm, false, QuickUpdate());
            });
    }
    void DisconnectServer() override { Server().DisconnectServer(); }
    void WaitForEndUpdate(bool abort) override { Server().WaitForEndUpdate(abort); }
    void RunUpdateDB(bool publicDB, bool quick) override
    {
        // The kx:: is needed: the plain name would find this member function, not the free
        // function that takes the database.
        if (Tdm* dm = Tdm::Instance())
            kx::RunUpdateDB(*dm, publicDB, quick);
    }

private:
    // Kinds without a case of their own, plain information among them, get the information box.
    static TMsgBoxOptions KindOptions(TMsgDlgKind kind)
    {
        switch (kind) {
        case mkWarning: return mbxWarrning;
        case mkQuery: return mbxQuery;
        case mkError: return mbxError;
        default: return mbxInformation;
        }
    }
};

// A plain edit box of the class library: what the clipboard commands and panel 1 handle.
bool IsPlainEdit(const QWidget* w)
{
    // A null pointer is allowed and gives false, since qobject_cast passes null through. The
    // callers hand over the focus widget, which may be null.
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w);
}

// Inside a numeric field (whose line edit is its own part).
bool InsideEditN(const QWidget* w)
{
    // The walk starts at the widget itself and climbs to the window, so the field is found at
    // whatever depth its inner editor lies. Null gives false at once.
    for (; w; w = w->parentWidget())
        if (qobject_cast<const TEditN*>(w) || dynamic_cast<const TEditN*>(w))
            return true;
    return false;
}

// Widgets that are not one of the three edit classes, and null, count as having no selection,
// which keeps copy and cut switched off for them.
bool HasSelection(QWidget* w)
{
    if (auto* l = qobject_cast<QLineEdit*>(w))
        return l->hasSelectedText();
    if (auto* t = qobject_cast<QTextEdit*>(w))
        return t->textCursor().hasSelection();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        return p->textCursor().hasSelection();
    return false;
}

// The tags are the ones the actions carry: 17 copies, 18 pastes, 19 cuts. Tag 20, the
// recalculation, matches no branch, so it does nothing in a plain edit box. The generic lambda
// serves three classes that have these slots but no common base declaring them.
void EditCommand(QWidget* w, int tag)
{
    auto run = [tag](auto* e) {
        if (tag == 17)
            e->copy();
        else if (tag == 18)
            e->paste();
        else if (tag == 19)
            e->cut();
    };
    if (auto* l = qobject_cast<QLineEdit*>(w))
        run(l);
    else if (auto* t = qobject_cast<QTextEdit*>(w))
        run(t);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        run(p);
}

// Null when nothing has the focus or when the focused widget is not such a list, so each caller
// tests the result.
TJustListBox* FocusedList()
{
    return dynamic_cast<TJustListBox*>(QApplication::focusWidget());
}

} // namespace

// May return null, before the window is built and after its destruction; callers have to allow for
// it.
T_MainKalorix* _MainKalorix()
{
    return gMain;
}

// The order here matters. The window registers itself as host and main form first, then come the
// actions, the menus and bars, and the status panels. FormCreate follows all of them, because it
// sets action states, shows or hides the status bar and reports problems through ShowHint, which
// writes straight into panel 0.
T_MainKalorix::T_MainKalorix(const MainOptions& options, QWidget* parent)
    : QMainWindow(parent), fOptions(options), fMdi(new QMdiArea(this)), fAutoSaveTimer(new QTimer(this)),
      fIdleTimer(new QTimer(this))
{
    setObjectName(u"_MainKalorix"_s);
    setWindowTitle(u"Výpočet požární bezpečnosti"_s);
    // The family that the placement read at the end of the start gives the window, set before
    // its menus and bars exist: set afterwards, it would be resolved again through every one.
    SetFormFace(this);
    fMdi->setObjectName(u"MDIArea"_s);
    fMdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    fMdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(fMdi);
    resize(1024, 700);
    gMain = this;
    // This registration, like the calculator hook, the help service and the intro page editor
    // below, keeps a pointer to this window. Each new one needs its counterpart in the destructor.
    SetCalcWindowHost(this);
    RegisterRecordDialogs();
    // Ctrl+K of the entry dialogs and the panel host: the calculator on their focused number.
    OpenCalculator = [this] { Kalkulacka(); };
    // The signal may name the window the template was chosen for. If it names none, or something
    // other than a calculation window, the active calculation window updates its sections instead.
    connect(this, &T_MainKalorix::TemplateSelected, this, [this](QWidget* window, const QString&) {
        auto* calc = qobject_cast<CalcWindow*>(window);
        if (!calc)
            calc = ActiveCalcWindow();
        if (calc)
            calc->UpdateSections();
    });
    SetApplicationMainForm(this);
    SetHelpService(this);
    CreateActions();
    CreateMenus();
    CreateToolBars();
    CreateStatusBar();
    CreateTextBars();
    SetIntroPageEditor([this](const QString& file) { EditIntroPage(file); });
    fAutoSaveTimer->setObjectName(u"AutoSaveTimer"_s);
    connect(fAutoSaveTimer, &QTimer::timeout, this, [this] { RunAutoSave(); });
    // The commands' states follow the application whenever it is idle.
    fIdleTimer->setInterval(250);
    connect(fIdleTimer, &QTimer::timeout, this, &T_MainKalorix::UpdateActions);
    fIdleTimer->start();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FocusChanged(now); });
    // The signal also comes with a null window, when no sub window is active. The remembered state
    // then stays as it was: 2 maximised, 1 minimised, 0 normal. It is written to the settings and
    // decides how CreateMDIChild shows the next window.
    connect(fMdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
        if (w)
            fChildState = w->isMaximized() ? 2 : w->isMinimized() ? 1 : 0;
        if (auto* c = w ? qobject_cast<CalcWindow*>(w->widget()) : nullptr)
            c->FormActivate();
        // Switching windows need not move the keyboard focus, so the panel with the control name
        // and the action rules are refreshed here from the current focus.
        FocusChanged(QApplication::focusWidget());
    });
    FormCreate();
    UpdateActions();
    // The callback gets the file of a test version, or an empty name when there is none to offer.
    // The name decides whether the help menu entry is visible; the menu entry itself later calls
    // OfferTestVersion with true instead of false.
    if (fOptions.CheckTestVersion)
        StartTestVersionCheck(this, [this](const QString& file) {
            fRCUpdate = !file.isEmpty();
            fActions.value(u"acTestovaciVerze"_s)->setVisible(fRCUpdate);
            OfferTestVersion(file, false);
        });
}

// Tears down in a fixed order: no more focus events or idle ticks, then the settings while the
// bars and the status bar still exist, then the registrations, and the windows that use the
// database. The database object is a member and goes after this body has ended.
T_MainKalorix::~T_MainKalorix()
{
    // No focus change reaches a window half gone.
    disconnect(qApp, nullptr, this, nullptr);
    fIdleTimer->stop();
    // Written here as well as in closeEvent, because a window destroyed without being closed gets
    // no close event and its settings would be lost.
    WriteSettings();
    // Each registration is withdrawn only if it still names this window, so that one taken over by
    // another object stays in force.
    if (Help() == this)
        SetHelpService(nullptr);
    if (gMain == this)
        gMain = nullptr;
    if (ApplicationMainForm() == this)
        SetApplicationMainForm(nullptr);
    // The template structure window was given a pointer to the database connection, so it has to
    // go before the database does. Deleting a null pointer does nothing when no such window is
    // open.
    delete fStructForm.data();
    // The calculation windows go before the database they may use.
    const auto windows = fMdi->subWindowList();
    // Deleting a sub window takes it out of the area's own list, which is why the loop walks a
    // copy. Deletion sends no close event, so the path through closeEvent is not repeated here.
    for (QMdiSubWindow* w : windows)
        delete w;
    if (&CalcWindowHost() == this)
        SetCalcWindowHost(nullptr);
    // The hook's lambda holds this window's pointer; left in place it would call into a destroyed
    // object.
    OpenCalculator = nullptr;
    SetIntroPageEditor(nullptr);
    // The template editor lives for the run, which ends with this window.
    FreeEditor();
}

// The start in order: settings, folders, database, then window layout. The folders come before the
// database because PrepareFolders may redirect the database folder, and the pick lists come last
// because they need the opened database.
void T_MainKalorix::FormCreate()
{
    T_Ini& ini = _Ini();
    // The value in force serves as the default, so a missing key changes nothing.
    SetHintHidePause(ini.ReadInteger(cProgram, u"HideHintPause"_s, HintHidePause()));
    // A pattern that gives no number would make every rounding fail: the default stands instead.
    for (const auto& [key, set] :
         {std::pair{u"Format"_s, &SetFormatUprav}, std::pair{u"FormatOdstupu"_s, &SetFormatOdstupu}}) {
        // A missing key is read as "%n" and a refused pattern is replaced by "%n", so both end in
        // the same format. The table pairs each key with the setter it feeds.
        const QString pattern = ini.ReadString(cProgram, key, u"%n"_s);
        set(IsNumberPattern(pattern) ? pattern : u"%n"_s);
    }
    Normy = -1;
    HideNormy = 6291456;
    if (const QString last = ini.ReadString(cProgram, u"LastUpdate"_s, QString()); !last.isEmpty()) {
        // The setting names the updater's download; nothing else is ever deleted on its word.
        if (IsOwnDownload(last))
            RemoveInstaller(last);
        // Cleared also when the name was refused or the file could not be removed, so the removal
        // is tried at one start and not again.
        ini.WriteString(cProgram, u"LastUpdate"_s, QString());
    }

    // WorkDir has to be read first, because the default of the history folder is built from it.
    // File names are later appended to these folders without a separator of their own, hence
    // WithSlash on each of them.
    WorkDir = WithSlash(ini.ReadString(cProgram, u"WorkDir"_s, DataDir(u"Výpočty"_s)));
    HistoryDir = WithSlash(ini.ReadString(cProgram, u"HistoryDir"_s, WorkDir + u"__historie"_s));
    ReportDir = WithSlash(ini.ReadString(cProgram, u"ReportDir"_s, DataDir(u"Výsledky"_s)));
    BackUp = ini.ReadBool(cProgram, u"Backup"_s, true);
    statusBar()->setVisible(ini.ReadBool(cProgram, u"Stavový řádek"_s, true));
    Action(u"acGenerovat"_s)->setStatusTip(u"Generování výstupu podle šablony"_s);
    // The import needs the export tool of the older program beside this one.
    Action(u"acImport"_s)->setEnabled(QFileInfo::exists(ImportExporterFileName(AppExeName())));

    // This program is its own installation: without a recorded version, it is the program's own.
    const QString verze = ini.ReadString(cProgram, u"Verze"_s, AppVersion(u"FileVersion"_s));
    // aVerze is the version whose start last got past the database step. When it differs from the
    // current one, or is still empty at a first start, this run counts as a new version: folders
    // are made, their initial files copied, and a missing database may be created.
    const QString aVerze = ini.ReadString(cProgram, u"aVerze"_s, QString());
    PrepareFolders(verze, aVerze);
    // Taken after PrepareFolders, which may have replaced WorkDir by the default folder.
    DefaultFileName = WorkDir + u"KALORIX.DEF"_s;
    if (const QString own = QDir(AppDataPath()).filePath(AppName() + u".DEF"_s);
        QFileInfo::exists(own) && !QFileInfo::exists(DefaultFileName))
        QFile::copy(own, DefaultFileName);
    // The first open dialog starts in the work folder; Open() then moves this to the folder of the
    // last file picked.
    fLastOpenFolder = WorkDir;

    // The setting is in minutes, 15 when it is missing; zero or less switches automatic saving
    // off.
    wAutoSave(ini.ReadInteger(cProgram, u"AutoSave"_s, 15));
    ReadPrintOptions();
    fChildState = ini.ReadInteger(cProgram, u"ChildState"_s, 2);
    fRecent.MaxHistorie = ini.ReadInteger(cProgram, u"MaxHistorie"_s, 15);
    QStringList recent;
    ini.ReadStrings(u"Recent Files"_s, recent);
    fRecent.Items = recent;
    fRecent.OmezHistorii(0);
    UpdateRecentMenu();
    setFont(ini.ReadFont(u"Main"_s, font()));

    if (fOptions.OpenDatabase)
        OpenConstructionDatabase(verze != aVerze);
    // The opening ended the program (a restart after a migration, a newer database).
    if (ProgramEnding())
        return;
    // Written only after the database step, and not when the program is ending. A start cut short,
    // say by a restart after a migration, leaves the old value, so the next start again counts as
    // a new version and repeats the steps tied to it.
    if (verze != aVerze)
        ini.WriteString(cProgram, u"aVerze"_s, verze);

    UnpackTemplates();
    ReadForm(ini, this);
    RestoreToolBars();
    // Needs the database opened above and returns without doing anything when it is not enabled.
    CopyComboLists();
}

// Works in three passes. A new version first creates the four folders, then missing ones are asked
// about and perhaps replaced by defaults, and last each folder is created if still needed and
// given its initial files. After the first pass the questions normally stay away, as the folders
// exist.
void T_MainKalorix::PrepareFolders(const QString& verze, const QString& aVerze)
{
    T_Ini& ini = _Ini();
    const bool newVersion = verze != aVerze;
    struct Folder
    {
        QString path;
        QString seed;
        // Handed on to CopySeedFiles; set for the work folder's files and not for the other three
        // folders.
        bool overwrite;
    };
    // A new installation makes its folders; a folder that is missing otherwise is asked about.
    if (newVersion)
        for (const QString& path : {WorkDir, ReportDir, TemplateDir(ini), DatabaseDir(ini)})
            QDir().mkpath(path);
    // A false answer means that the default folder is to be used. The default is not checked again
    // here, but the loop at the end creates it if it is missing.
    if (!MyDirectoryExists(WorkDir))
        WorkDir = DataDir(u"Výpočty"_s);
    if (!MyDirectoryExists(ReportDir))
        ReportDir = DataDir(u"Výsledky"_s);
    // The template and database folders live in the settings and not in members, so the default is
    // written there; TemplateDir and DatabaseDir read it back when the table below is built.
    if (!MyDirectoryExists(TemplateDir(ini)))
        ini.WriteString(cProgram, u"TemplateDir"_s, DataDir(u"Šablony"_s));
    if (!MyDirectoryExists(DatabaseDir(ini)))
        ini.WriteString(cProgram, u"DatabaseDir"_s, DataDir(u"Databáze"_s));
    // Built after the questions above, so the table holds the final paths.
    const Folder folders[] = {
        {WorkDir, AppInstallDir(u"Výpočty"_s), true},
        {ReportDir, AppInstallDir(u"Výsledky"_s), false},
        {TemplateDir(ini), AppInstallDir(u"Šablony"_s), false},
        {DatabaseDir(ini), AppInstallDir(u"Databáze"_s), false},
    };
    for (const Folder& f : folders) {
        // Remembered before mkpath, which would make every folder look old. A folder created just
        // now gets its initial files even without a new version; one that was there gets them only
        // with a new version.
        const bool existed = QFileInfo(f.path).isDir();
        if (!existed && !QDir().mkpath(f.path)) {
            MsgBox(u"Chyba!"_s, u"Složku \"%1\" nelze vytvořit!"_s.arg(QDir::toNativeSeparators(f.path)), DefMsgButton,
                   mbOK, mbxError);
            // A folder that cannot be created is reported and passed over, and the remaining ones
            // are still prepared.
            continue;
        }
        if (!existed || newVersion)
            CopySeedFiles(f.seed, f.path, f.overwrite);
    }
}

// Returns true once the folder exists, whether found or created, and false when the caller should
// take its default folder. Yes looks again, for instance after a drive was connected, No creates
// the folder, and any other answer gives false. The path itself is never changed here.
bool T_MainKalorix::MyDirectoryExists(const QString& path)
{
    const QString shown = QDir::toNativeSeparators(path);
    while (!QFileInfo(path).isDir()) {
        const int answer = MsgBox(
            u"Chyba!"_s,
            u"Složku \"%1\" nelze najít!\r\n\r\nChcete kontrolu existence složky opakovat?\r\n\r\nAno - provede se "
            u"nová kontrola\r\nNe - složka se vytvoří\r\nStorno - použije se výchozí složka"_s.arg(shown),
            mbYesNoCancel, mbYes, mbxError);
        if (answer == mrYes)
            continue;
        if (answer != mrNo)
            return false;
        // Left in two ways: by a successful mkpath, after which the outer condition sees the
        // folder and ends, or by an answer other than Yes, which gives up in favour of the default
        // folder.
        while (!QDir().mkpath(path))
            if (MsgBox(u"Chyba!"_s,
                       u"Složku \"%1\" nelze vytvořit!\r\n\r\nChcete pokus o vytvoření opakovat?\r\n\r\nAno - provede "
                       u"se nový pokus o vytvoření složky\r\nNe - použije se výchozí složka"_s.arg(shown),
                       mbYesNo, mbYes, mbxError)
                != mrYes)
                return false;
    }
    return true;
}

void T_MainKalorix::CopyComboLists()
{
    // The pick lists kept in the settings move into the database's settings once.
    TDBIniFile* db = Dbini();
    const Tdm* dm = Tdm::Instance();
    if (!db || !dm || !dm->Enabled())
        return;
    const QString section = u"ComboBoxs"_s;
    try {
        // The section's presence in the database marks the copy as done, so lists edited there
        // later are not overwritten from the settings. If the settings hold no such section,
        // nothing is written and the check simply runs again at the next start.
        if (db->SectionExists(section))
            return;
        const IniFile& registry = _Ini().ini();
        for (const QString& name : registry.ReadSection(section))
            db->WriteString(section, name, registry.ReadString(section, name, QString()));
    } catch (const Exception& e) {
        // A failed copy is reported in the status bar and the start goes on.
        ShowHint(e.message());
    }
}

// Failures end as a text in the status bar and not as an exception, so the program starts and
// calculates without the database. The actions that need it stay disabled through their rules.
void T_MainKalorix::OpenConstructionDatabase(bool newVersion)
{
    T_Ini& ini = _Ini();
    try {
        // An instance that exists already is used as it is and not owned; fDm holds only one
        // created here, which then lives as long as this window.
        if (!Tdm::Instance())
            fDm = std::make_unique<Tdm>(std::make_shared<MainDatabaseHost>());
        Tdm* dm = Tdm::Instance();
        dm->SetInfoProc([this](const QString& text) { InfoDB(text); });
        // The repair looks the instance up when it is called, so it holds no pointer that could
        // outlive the database.
        SetDatabaseRepair([] {
            if (Tdm* d = Tdm::Instance())
                d->RunRepair();
        });
        const QString file = DatabaseDir(ini) + u"Kalorix.db"_s;
        // A missing file is created only at the start of a new version. At other starts
        // OpenDatabase is handed the path as it is.
        if (newVersion && !QFileInfo::exists(file))
            dm->CreateNewDatabase(file);
        // Opens with the author number from the settings, 0 when none is recorded.
        dm->OpenDatabase(file, ini.ReadInteger(cProgram, u"AutorID"_s, 0));
    } catch (const EAbort&) {
        // EAbort marks a step broken off on purpose, so the hint leaves out the exception's text.
        // The handler stands first so that the general one below cannot take it.
        ShowHint(u"Databáze konstrukcí není otevřena."_s);
    } catch (const Exception& e) {
        // Error texts may have several lines, while the status panel has one; the line breaks
        // become spaces.
        ShowHint(u"Databáze konstrukcí není k dispozici: "_s + QString(e.message()).replace(u"\r\n"_s, u" "_s));
    }
}

// Creates an action, connects its command and files it under its name, by which menus, bars and
// UpdateActions find it again. The key, the command and the rule may each be empty. An action
// without a rule keeps its enabled state unless some code sets it directly, as is done for cut,
// copy and paste.
QAction* T_MainKalorix::Add(const QString& name, const QString& caption, const QKeySequence& key,
                            std::function<void()> run, std::function<bool()> enabled)
{
    auto* a = new QAction(caption, this);
    a->setObjectName(name);
    if (!key.isEmpty())
        a->setShortcut(key);
    // The command runs inside a try, because an exception must not pass through Qt's event
    // handling. EAbort ends the command silently and other program exceptions show their message,
    // so commands may throw freely and need no handler of their own.
    if (run)
        connect(a, &QAction::triggered, this, [run = std::move(run)] {
            try {
                run();
            } catch (const EAbort&) {
            } catch (const Exception& e) {
                MsgBox(u"Chyba!"_s, e.message(), DefMsgButton, mbOK, mbxError);
            }
        });
    // The rule is evaluated in UpdateActions and so runs several times a second; it should stay
    // quick and have no side effects.
    if (enabled)
        fRules.append({a, std::move(enabled)});
    fActions.insert(name, a);
    return a;
}

void T_MainKalorix::GenerateReport()
{
    CalcWindow* c = ActiveCalcWindow();
    if (!c || fInReport)
        return;
    // The flag blocks a second run while the first one is still working, both through the test
    // above and through the rule of acGenerovat. UpdateActions is called at once so that the
    // button greys without waiting for the timer.
    fInReport = true;
    UpdateActions();
    ShowTisknu(c->FileName());
    // The guard takes the message window down and clears the flag also when the generation throws;
    // otherwise generating would stay blocked for the rest of the run.
    const auto done = qScopeGuard([this] {
        HidePracuji();
        fInReport = false;
        UpdateActions();
    });
    c->GenerateReport();
}

QString T_MainKalorix::TypProgramu() const
{
    // Without kx:: the name would mean this member function and not the value of the same name in
    // the namespace.
    return kx::TypProgramu;
}

QString T_MainKalorix::VerzeProgramu() const
{
    return kx::VerzeProgramu;
}

// Rules are only as fresh as the last UpdateActions, up to 250 ms old. That is why commands look
// up the active window or the database again and test it, even though their rule has just asked
// for it.
void T_MainKalorix::CreateActions()
{
    auto window = [this] { return ActiveCalcWindow() != nullptr; };
    auto dbReady = [] { return Tdm::Instance() && Tdm::Instance()->Enabled(); };
    // Read from the settings at each evaluation, so switching the mode with acSuper takes effect
    // without a restart.
    auto superUser = [] { return _Ini().ReadBool(cProgram, u"SuperUser"_s, false); };

    Add(u"acNovy"_s, u"&Nový"_s, QKeySequence(u"Ctrl+N"_s), [this] { New(); });
    Add(u"acOtevrit"_s, u"&Otevřít..."_s, QKeySequence(u"Ctrl+O"_s), [this] { Open(); });
    // Enabled only while the active calculation has unsaved changes.
    Add(u"acUlozit"_s, u"&Uložit"_s, QKeySequence(u"Ctrl+S"_s), [this] { SaveActive(); },
        [this] { return ActiveCalcWindow() && ActiveCalcWindow()->Modified(); });
    Add(u"acZavrit"_s, u"&Zavřít"_s, {}, [this] { fMdi->closeActiveSubWindow(); }, window);
    Add(u"acUlozitJako"_s, u"Uložit &jako..."_s, QKeySequence(u"Ctrl+Alt+S"_s), [this] { SaveAs(); }, window);
    Add(u"acMail"_s, u"Odeslat e-mailem"_s, {}, [this] { MailDocument(); }, window);
    Add(u"acIkony"_s, u"Obnovit ikony souborů..."_s, {}, [this] { RegisterFileTypes(); });
    Add(u"acHistorie"_s, u"Obnovit starší verzi souboru..."_s, {}, [this] { RestoreOlderVersion(); }, window);
    Add(u"acNastaveni"_s, u"Nastavení &programu..."_s, {}, [this] { RunNastaveni(*this); });
    Add(u"acTiskarna"_s, u"Nastavení &tiskárny..."_s, {}, [this] {
        QPrinter printer;
        QPrintDialog(&printer, this).exec();
    });
    // The defaults are kept in an ordinary document, so they are edited in a normal calculation
    // window.
    Add(u"acVychoziUpravit"_s, u"Upravit..."_s, {}, [this] { CreateMDIChild(DefaultFileName); });
    Add(u"acVychoziObnovit"_s, u"Obnovit..."_s, {}, [this] {
        if (MsgBox(u"Potvrzení"_s, u"Opravdu chcete obnovit původní výchozí nastavení?"_s, mbYesNo, mbYes, mbxQuery) != mrYes)
            return;
        // The reset empties the file and does not delete it: a file that exists, even empty, keeps
        // FormCreate from copying the program's own defaults into its place. A missing or locked
        // file raises the exception, which the wrapper in Add shows.
        QFile f(DefaultFileName);
        if (!f.exists() || !f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw Exception(u"Soubor \"%1\" nelze otevřít."_s.arg(QDir::toNativeSeparators(DefaultFileName)));
    });
    Add(u"acImport"_s, u"&Import ..."_s, {}, [this] { RunImport(this); });
    Add(u"acKonec"_s, u"Konec"_s, {}, [this] { close(); });

    // The numbers are command tags shared with EditCommand and with RunCommand of the calculation
    // window: 19 cut, 17 copy, 18 paste, 20 recalculate. The number passed to ClipboardCommand and
    // the one stored as data have to stay the same.
    Add(u"acVyjmout"_s, u"&Vyjmout"_s, {}, [this] { ClipboardCommand(19); })->setData(19);
    Add(u"acKopirovat"_s, u"&Kopírovat"_s, {}, [this] { ClipboardCommand(17); })->setData(17);
    Add(u"acVlozit"_s, u"V&ložit"_s, {}, [this] { ClipboardCommand(18); })->setData(18);
    Add(u"acPrepocist"_s, u"Přepočíst"_s, QKeySequence(u"Ctrl+F5"_s), [this] { ClipboardCommand(20); })->setData(20);
    Add(u"acKalkulacka"_s, u"&Kalkulačka..."_s, QKeySequence(u"Ctrl+K"_s), [this] { Kalkulacka(); });
    Add(u"acVlozitJmeno"_s, u"Vložit jméno "_s, {}, [this] { InsertName(); }, [this] { return !fAktControl.isNull(); });

    // The check mark is not trusted to Qt's own toggling: UpdateActions sets it from the real
    // visibility. That is harmless, because setChecked emits toggled but not triggered, so the
    // command does not run again.
    auto* status = Add(u"acStavovyRadek"_s, u"&Stavový řádek"_s, {}, [this] { statusBar()->setVisible(!statusBar()->isVisible()); });
    status->setCheckable(true);
    // The command is empty because the work is done by the toggled signal, which CreateToolBars
    // connects to the bar's visibility. The same goes for acNastroje below.
    auto* toolbar = Add(u"acNastrojovaLista"_s, u"&Nástrojovou lištu    "_s, {}, [] {});
    toolbar->setCheckable(true);
    auto* tools = Add(u"acNastroje"_s, u"Nástroje"_s, {}, [] {});
    tools->setCheckable(true);
    // UpdateActions follows at once, so the check mark shows the state the window really took and
    // not merely the click.
    Add(u"acSkladTextu"_s, u"Sklad textů"_s, {}, [this] {
            if (CalcWindow* c = ActiveCalcWindow())
                c->SetCheckBoxSekce(!c->GetCheckBoxSekce());
            UpdateActions();
        }, window)->setCheckable(true);
    Add(u"acMistnosti"_s, u"Všechny místnosti..."_s, QKeySequence(u"Ctrl+M"_s), [this] {
            if (CalcWindow* c = ActiveCalcWindow())
                c->ShowAllMistnosti();
        }, [this] { return ActiveCalcWindow() && ActiveCalcWindow()->JdouZobrazitMistnosti(); });
    Add(u"acVysledky"_s, u"Výsledky výpočtu"_s, QKeySequence(u"Alt+1"_s), [this] {
            if (CalcWindow* c = ActiveCalcWindow())
                c->ShowResultsPage(false);
        }, window);
    Add(u"acVysledkyVse"_s, u"Výsledky všech výpočtů"_s, QKeySequence(u"Alt+2"_s), [this] {
            if (CalcWindow* c = ActiveCalcWindow())
                c->ShowResultsPage(true);
        }, window);
    Add(u"acKompletni"_s, u"Kompletní výstup z šablony"_s, QKeySequence(u"Alt+3"_s), [this] {
            if (CalcWindow* c = ActiveCalcWindow())
                c->ShowReportPage();
        }, window);

    // The list does the inserting through its own handler and is passed to it as the sender. A
    // list without the handler leaves the entry disabled; the same pattern serves the deletion
    // below.
    Add(u"acPridatPolozku"_s, u"Přidat položku"_s, {}, [] {
        if (TJustListBox* l = FocusedList(); l && l->OnBeforeInsert)
            l->OnBeforeInsert(l);
    }, [] { TJustListBox* l = FocusedList(); return l && l->OnBeforeInsert; });
    Add(u"acOdstranitPolozku"_s, u"Ostranit položku"_s, {}, [] {
        if (TJustListBox* l = FocusedList(); l && l->OnBeforeDelete)
            l->OnBeforeDelete(l);
    }, [] { TJustListBox* l = FocusedList(); return l && l->OnBeforeDelete; });
    // Lists with a tag from 2 to 10 inclusive can be printed. A list without the property reads as
    // 0 and so leaves the entry disabled.
    Add(u"acTisknoutPolozku"_s, u"Tisknout položku"_s, {}, [this] { PrintListPart(FocusedList()); }, [] {
        TJustListBox* l = FocusedList();
        return l && l->property("tag").toInt() >= 2 && l->property("tag").toInt() <= 10;
    });

    QAction* otvory = Add(u"acDatabazeOtvoru"_s, u"Databáze otvorů..."_s, {},
                          [this] { tDatabazeOtvoruService(DatabaseFolder(), AppDataPath()).EditDatabazeOtvoru(); });
    otvory->setToolTip(u"Uprava databáze otvorů"_s);
    otvory->setStatusTip(u"Uprava databáze otvorů"_s);
    Add(u"acDatabaze"_s, u"Databáze konstrukcí..."_s, {}, [this] { EditDatabase(this); }, dbReady);
    // The first argument publishes instead of updating, the second asks for the quick variant. The
    // whole-database update differs from the ordinary one only in passing false where the other
    // passes QuickUpdate().
    const auto sync = [](bool publish, bool quick) {
        if (Tdm* dm = Tdm::Instance())
            RunUpdateDB(*dm, publish, quick);
    };
    const auto canUpdate = [] { return Tdm::Instance() && UpdateDataPossible(*Tdm::Instance()); };
    Add(u"acAktualizovat"_s, u"Aktualizovat databázi"_s, {}, [sync] { sync(false, QuickUpdate()); }, canUpdate);
    Add(u"acAktualizovatVse"_s, u"Aktualizovat celou databázi"_s, {}, [sync] { sync(false, false); }, canUpdate);
    Add(u"acPublikovat"_s, u"Publikovat data"_s, {}, [sync] { sync(true, QuickUpdate()); },
        [] { return Tdm::Instance() && PublicDataPossible(*Tdm::Instance()); });
    Add(u"acOpravitData"_s, u"Opravit data"_s, {}, [this] {
            if (CalcWindow* c = ActiveCalcWindow())
                c->RepairData();
        },
        [=] { return superUser() && window(); });

    // Two switches cover four commands: construction or closure, own entry or pick from the
    // database. For example (true, true) adds a closure from the database.
    const auto construction = [this](bool closure, bool fromDatabase) {
        if (CalcWindow* c = ActiveCalcWindow())
            c->NewMaterial(closure, fromDatabase);
    };
    Add(u"acVlastniKonstrukce"_s, u"Přidat vlastní konstrukci"_s, {}, [construction] { construction(false, false); },
        window);
    Add(u"acVlastniUzaver"_s, u"Přidat vlastní uzávěr"_s, {}, [construction] { construction(true, false); }, window);
    Add(u"acKonstrukceDB"_s, u"Přidat konstrukci z databáze"_s, QKeySequence(u"Ctrl+Alt+K"_s),
        [construction] { construction(false, true); }, window);
    Add(u"acUzaverDB"_s, u"Přidat uzávěr z databáze"_s, QKeySequence(u"Ctrl+Alt+U"_s),
        [construction] { construction(true, true); }, window);
    // Kind 1 stands for a construction and kind 2 for a closure already used.
    const auto used = [this](int kind) {
        if (CalcWindow* c = ActiveCalcWindow())
            c->NewUseMaterial(kind);
    };
    Add(u"acPouzitaKonstrukce"_s, u"Přidat použitou konstrukci"_s, QKeySequence(u"Ctrl+Alt+P"_s), [used] { used(1); },
        window);
    Add(u"acPouzityUzaver"_s, u"Přidat použitý uzávěr"_s, QKeySequence(u"Ctrl+Alt+Z"_s), [used] { used(2); }, window);

    // Four conditions have to hold together: no generation running, an enabled database, an active
    // calculation window and a template that was found.
    Add(u"acGenerovat"_s, u"Generovat výstup z šablony"_s, QKeySequence(u"F9"_s),
        [this] { GenerateReport(); },
        [=, this] { return !fInReport && dbReady() && window() && fTemplateFound; });
    // Opens the template structure window and hands it a host object with what it needs from the
    // program. The rule at the end keeps the entry off while such a window exists, so there is one
    // at a time.
    Add(u"acStruktura"_s, u"Definice šablony"_s, {}, [this] {
        ReportStructHost host;
        host.templateFolder = TemplateDir(_Ini());
        host.superUser = [] { return _Ini().ReadBool(cProgram, u"SuperUser"_s, false); };
        // Without an enabled database the pointer and the intro page callback stay unset. The
        // pointer refers to the connection of the live database object, which is why the
        // destructor deletes this window first.
        if (Tdm* dm = Tdm::Instance(); dm && dm->Enabled()) {
            host.database = &dm->Connection();
            // The callback may be called long after this moment, so it looks the database up again
            // and gives no page when it has gone.
            host.introPage = [] { return Tdm::Instance() ? Tdm::Instance()->LoadUvod() : std::nullopt; };
        }
        // The composed template starts from the intro page's set; the texts edited take the active one.
        host.styleSet = [](const QString& name) -> std::optional<RichStyleTable> {
            RichStyleTable styles;
            if (!T_Editor::LoadStyle(styles, name))
                return std::nullopt;
            return styles;
        };
        // With no calculation window open the style name is derived from the name of the current
        // template.
        const CalcWindow* c = ActiveCalcWindow();
        host.styleName = c ? c->ActiveStyleName() : T_MainVyp::StyleNameFor(rTemplateName());
        host.build = HasBuildSwitch(QCoreApplication::arguments());
        // The callback refreshes the list of templates in the main window. The template box may
        // not exist, in which case an empty name is passed.
        fStructForm = TReportStruct::EditStruct(std::move(host), [this] { FillTemplateList(); }, {},
                                                fTemplateBox ? fTemplateBox->currentText() : QString());
    }, [this] { return !fStructForm; });
    // Has no rule, but UpdateActions shows it only in the SUPER mode.
    QAction* editTemplate = Add(u"acUpravitSablonu"_s, u"Upravit šablonu"_s, {}, [this] { EditTemplate(); });
    editTemplate->setToolTip(u"Tímto tlačítkem můžete otevřít použitou šablonu v editoru, pro její úpravu."_s);
    editTemplate->setStatusTip(editTemplate->toolTip());
    Add(u"acSablonaMail"_s, u"Odeslat šablonu e-mailem"_s, {}, [this] { MailTemplate(); }, window);
    Add(u"acPravopis"_s, u"Kontrola pravopisu"_s, QKeySequence(u"F8"_s), [this] { CheckSpelling(); },
        [=, this] { return window() && ActiveEditor(); });

    Add(u"acKaskada"_s, u"&Kaskáda"_s, {}, [this] { fMdi->cascadeSubWindows(); }, window);
    Add(u"acVodorovne"_s, u"Vodorovně    "_s, {}, [this] { fMdi->tileSubWindows(); }, window);
    Add(u"acSvisle"_s, u"Svisle    "_s, {}, [this] { fMdi->tileSubWindows(); }, window);
    Add(u"acIkonyOken"_s, u"&Upravit ikony"_s, {}, [this] { fMdi->tileSubWindows(); }, window);
    Add(u"acMinimalizovat"_s, u"&Minimalizovat    "_s, {}, [this] {
        const auto list = fMdi->subWindowList();
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            (*it)->showMinimized();
    }, window);
    Add(u"acObnovit"_s, u"&Obnovit    "_s, {}, [this] {
        for (QMdiSubWindow* w : fMdi->subWindowList())
            w->showNormal();
    }, window);
    Add(u"acZavritVse"_s, u"&Zavřít    "_s, {}, [this] {
        // Works on a copy of the list, since closing removes windows from the area, and goes from
        // the newest to the oldest. A window that refuses to close does not stop the others,
        // unlike in closeEvent.
        const auto list = fMdi->subWindowList();
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            (*it)->close();
    }, window);

    Add(u"acKontrolaAktualizace"_s, u"Kontrola aktualizace..."_s, {}, [] { RunUpdateCheck(1); });
    Add(u"acHistorieVerzi"_s, u"&Historie verzí..."_s, {}, [] {
        QDesktopServices::openUrl(QUrl::fromLocalFile(QDir(AppDataPath()).filePath(u"Historie.html"_s)));
    });
    // The remarks about the program are written into the notebook.
    Add(u"acPripominky"_s, u"Připomínky k programu..."_s, {}, [] { AddPrip(); });
    // Hidden until the check started by the constructor brings back a file name.
    Add(u"acTestovaciVerze"_s, u"Aktualizovat na testovací verzi..."_s, {},
        [] { OfferTestVersion(AppUpdateFileName(), true); })->setVisible(false);
    // Just flips the stored flag. The check mark, the visibility of acUpravitSablonu and the rules
    // that ask for the mode follow at the next UpdateActions.
    auto* super = Add(u"acSuper"_s, u"SUPER režim"_s, {}, [] {
        _Ini().WriteBool(cProgram, u"SuperUser"_s, !_Ini().ReadBool(cProgram, u"SuperUser"_s, false));
    });
    super->setCheckable(true);
    Add(u"acDemoTexty"_s, u"Naplň demo texty..."_s, {}, [this] {
            if (CalcWindow* c = ActiveCalcWindow())
                c->NaplnCvicneTexty();
        },
        [=] { return superUser() && window(); });
    Add(u"acNapoveda"_s, u"&Nápověda k programu"_s, QKeySequence(u"F1"_s), [this] { ContextHelp(); });
    Add(u"acPocitac"_s, u"O počítači..."_s, {}, [this] { AboutComputer(); });
    Add(u"acNormy"_s, u"O normách..."_s, {}, [this] { ShowNormy(this); });
    Add(u"acOProgramu"_s, u"&O programu..."_s, {}, [this] { ShowAboutBox(this); });
    // The actions are also added to the window itself, so their shortcuts work for those that
    // stand in no menu and when the tool bars are hidden.
    for (QAction* a : std::as_const(fActions))
        addAction(a);
}

// Entries are taken from the action table by name. A misspelt name gives a null action and no
// compile error, so the names here have to match those in CreateActions exactly.
void T_MainKalorix::CreateMenus()
{
    auto act = [this](const char16_t* name) { return Action(QStringView(name).toString()); };
    QMenu* file = menuBar()->addMenu(u"&Soubor"_s);
    file->setObjectName(u"mnSoubor"_s);
    for (auto n : {u"acNovy", u"acOtevrit", u"acUlozit", u"acUlozitJako", u"acZavrit"})
        file->addAction(act(n));
    file->addSeparator();
    file->addAction(act(u"acMail"));
    file->addAction(act(u"acHistorie"));
    file->addAction(act(u"acIkony"));
    file->addSeparator();
    file->addAction(act(u"acNastaveni"));
    file->addAction(act(u"acTiskarna"));
    QMenu* defaults = file->addMenu(u"Výchozí nastavení"_s);
    defaults->addAction(act(u"acVychoziUpravit"));
    defaults->addAction(act(u"acVychoziObnovit"));
    file->addAction(act(u"acImport"));
    file->addSeparator();
    // Stays empty until FormCreate has read the recent files and calls UpdateRecentMenu.
    fRecentMenu = file->addMenu(u"Poslední soubory"_s);
    fRecentMenu->setObjectName(u"mnPosledni"_s);
    file->addSeparator();
    file->addAction(act(u"acKonec"));

    QMenu* edit = menuBar()->addMenu(u"&Edit"_s);
    edit->setObjectName(u"mnEdit"_s);
    for (auto n : {u"acVyjmout", u"acKopirovat", u"acVlozit"})
        edit->addAction(act(n));
    edit->addSeparator();
    for (auto n : {u"acPrepocist", u"acKalkulacka", u"acVlozitJmeno"})
        edit->addAction(act(n));
    edit->addSeparator();
    for (auto n : {u"acPridatPolozku", u"acOdstranitPolozku", u"acTisknoutPolozku"})
        edit->addAction(act(n));

    QMenu* view = menuBar()->addMenu(u"Zobrazit"_s);
    view->setObjectName(u"mnZobrazit"_s);
    for (auto n : {u"acStavovyRadek", u"acSkladTextu", u"acMistnosti"})
        view->addAction(act(n));
    view->addSeparator();
    for (auto n : {u"acVysledky", u"acVysledkyVse", u"acKompletni"})
        view->addAction(act(n));
    // Refreshes the check marks at the moment the menu opens, without waiting for the timer.
    connect(view, &QMenu::aboutToShow, this, &T_MainKalorix::UpdateActions);

    QMenu* tools = menuBar()->addMenu(u"&Nástroje"_s);
    tools->setObjectName(u"mnNastroje"_s);
    for (auto n : {u"acDatabazeOtvoru", u"acDatabaze", u"acAktualizovat", u"acAktualizovatVse", u"acPublikovat",
                   u"acOpravitData"})
        tools->addAction(act(n));

    QMenu* constructions = menuBar()->addMenu(u"&Konstrukce"_s);
    constructions->setObjectName(u"mnKonstrukce"_s);
    for (auto n : {u"acVlastniKonstrukce", u"acKonstrukceDB", u"acPouzitaKonstrukce"})
        constructions->addAction(act(n));
    constructions->addSeparator();
    for (auto n : {u"acVlastniUzaver", u"acUzaverDB", u"acPouzityUzaver"})
        constructions->addAction(act(n));

    QMenu* output = menuBar()->addMenu(u"&Výstup"_s);
    output->setObjectName(u"mnVystup"_s);
    for (auto n : {u"acGenerovat", u"acStruktura", u"acUpravitSablonu", u"acSablonaMail", u"acPravopis"})
        output->addAction(act(n));

    fWindowMenu = menuBar()->addMenu(u"&Okna"_s);
    fWindowMenu->setObjectName(u"mnOkna"_s);
    connect(fWindowMenu, &QMenu::aboutToShow, this, &T_MainKalorix::UpdateWindowMenu);
    UpdateWindowMenu();

    QMenu* help = menuBar()->addMenu(u"&Pomoc"_s);
    help->setObjectName(u"mnPomoc"_s);
    for (auto n : {u"acNapoveda", u"acKontrolaAktualizace", u"acHistorieVerzi", u"acPripominky", u"acTestovaciVerze"})
        help->addAction(act(n));
    help->addSeparator();
    for (auto n : {u"acSuper", u"acDemoTexty"})
        help->addAction(act(n));
    help->addSeparator();
    for (auto n : {u"acPocitac", u"acNormy", u"acOProgramu"})
        help->addAction(act(n));
}

// Rebuilt each time the menu is about to show, so the list matches the windows open at that
// moment. clear() deletes only actions that the menu owns; the shared ones belong to the main
// window and are simply added again.
void T_MainKalorix::UpdateWindowMenu()
{
    fWindowMenu->clear();
    for (auto n : {u"acKaskada", u"acVodorovne", u"acSvisle", u"acIkonyOken"})
        fWindowMenu->addAction(Action(QStringView(n).toString()));
    QMenu* all = fWindowMenu->addMenu(u"Všechny"_s);
    for (auto n : {u"acMinimalizovat", u"acObnovit", u"acZavritVse"})
        all->addAction(Action(QStringView(n).toString()));
    fWindowMenu->addSeparator();
    QMenu* list = fWindowMenu->addMenu(u"Seznam oken"_s);
    list->setObjectName(u"mnSeznamOken"_s);
    for (QMdiSubWindow* w : fMdi->subWindowList()) {
        QAction* a = list->addAction(w->windowTitle());
        a->setCheckable(true);
        a->setChecked(w == fMdi->activeSubWindow());
        // The entry outlives the moment it was built, so it keeps a guarded pointer: if the window
        // has been destroyed meanwhile, choosing the entry does nothing.
        connect(a, &QAction::triggered, this, [this, w = QPointer<QMdiSubWindow>(w)] {
            if (w)
                fMdi->setActiveSubWindow(w);
        });
    }
}

// UpdateActions addresses two of these bars by position in fToolBars, 0 for tbSoubor and 4 for
// tbPresunout, so a bar inserted before them shifts the check marks to the wrong bar. The object
// names matter as well, because saveState and restoreState recognise the bars by them.
void T_MainKalorix::CreateToolBars()
{
    auto bar = [this](const QString& name, const QString& object, std::initializer_list<const char16_t*> actions) {
        QToolBar* t = addToolBar(name);
        t->setObjectName(object);
        for (const char16_t* a : actions)
            t->addAction(Action(QStringView(a).toString()));
        fToolBars << t;
        return t;
    };
    QToolBar* file = bar(u"Soubor"_s, u"tbSoubor"_s, {u"acNovy", u"acOtevrit", u"acUlozit", u"acZavrit"});
    bar(u"Edit"_s, u"tbEdit"_s, {u"acVyjmout", u"acKopirovat", u"acVlozit", u"acKalkulacka"});
    bar(u"Nástroje"_s, u"tbNastroje"_s, {u"acNastaveni", u"acNapoveda", u"acOProgramu"});
    bar(u"Šablona"_s, u"tbSablona"_s, {u"acGenerovat", u"acStruktura", u"acPravopis"});
    QToolBar* drag = bar(u"Přesunou do..."_s, u"tbPresunout"_s, {});
    for (const auto& [caption, name] : {std::pair{u"Do tisku"_s, u"imTisk"_s}, std::pair{u"Do schránky"_s, u"imSchranka"_s},
                                        std::pair{u"Do koše"_s, u"imKos"_s}}) {
        auto* target = new QLabel(caption, drag);
        target->setObjectName(name);
        target->setToolTip(caption);
        target->setFrameShape(QFrame::StyledPanel);
        target->setMargin(2);
        drag->addWidget(target);
    }
    addToolBarBreak();
    bar(u"Konstrukce"_s, u"tbKonstrukce"_s, {u"acVlastniKonstrukce", u"acKonstrukceDB", u"acVlastniUzaver", u"acUzaverDB"});
    bar(u"Databáze"_s, u"tbDatabaze"_s, {u"acDatabaze", u"acAktualizovat", u"acPublikovat"});
    connect(Action(u"acNastrojovaLista"_s), &QAction::toggled, file, &QToolBar::setVisible);
    connect(Action(u"acNastroje"_s), &QAction::toggled, drag, &QToolBar::setVisible);
}

void T_MainKalorix::CreateStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(u"StatusBar"_s);
    bar->setSizeGripEnabled(false);
    // The zero is never applied: panel 0 has no fixed width and takes the space the others leave,
    // through its stretch of 1.
    const int widths[5] = {0, 160, 40, 20, 20};
    for (int i = 0; i < 5; ++i) {
        auto* l = new QLabel(bar);
        l->setObjectName(u"Panel%1"_s.arg(i));
        if (i > 0)
            l->setFixedWidth(widths[i]);
        if (i == 1)
            l->setAlignment(Qt::AlignCenter);
        if (i < 4)
            l->setFrameShape(QFrame::StyledPanel);
        fPanels[i] = l;
    }
    bar->addWidget(fPanels[0], 1);
    fProgressBar = new QProgressBar(bar);
    fProgressBar->setObjectName(u"ProgressBar"_s);
    fProgressBar->setMaximumWidth(160);
    fProgressBar->hide();
    // Sits right after panel 0 and is hidden, so it takes no room until it is shown. The other
    // four panels are added as permanent widgets, which temporary status messages do not cover.
    bar->addWidget(fProgressBar);
    for (int i = 1; i < 5; ++i)
        bar->addPermanentWidget(fPanels[i]);
    // A QLabel has no signal for a double-click, so panels 1 and 3 are watched through
    // eventFilter.
    fPanels[1]->installEventFilter(this);
    fPanels[3]->installEventFilter(this);
}

bool T_MainKalorix::eventFilter(QObject* watched, QEvent* event)
{
    // A double-click on the control name copies it, as "Vložit jméno " does.
    if (watched == fPanels[1] && event->type() == QEvent::MouseButtonDblClick) {
        InsertName();
        return true;
    }
    // A double-click on the database glyph opens the database log. Returning true ends the event
    // here; all others go on to the base class.
    if (watched == fPanels[3] && event->type() == QEvent::MouseButtonDblClick) {
        ShowDatabaseLog();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

QAction* T_MainKalorix::Action(const QString& name) const
{
    // An unknown name gives null. Callers that use the result straight away rely on the name
    // having been added in CreateActions.
    return fActions.value(name);
}

// Brings enabled states and check marks in line with the program. It runs four times a second and
// on every focus change besides, so whatever is added here must be quick. The rules come first,
// then the check marks, then the clipboard commands, which depend on the focus and have no rules
// in the table.
void T_MainKalorix::UpdateActions()
{
    for (const auto& [action, rule] : std::as_const(fRules))
        action->setEnabled(rule());
    Action(u"acStavovyRadek"_s)->setChecked(statusBar()->isVisible());
    Action(u"acSkladTextu"_s)->setChecked(ActiveCalcWindow() && ActiveCalcWindow()->GetCheckBoxSekce());
    // value() gives null for a position the list does not have, so the test is good even with
    // fewer bars.
    Action(u"acNastrojovaLista"_s)->setChecked(fToolBars.value(0) && fToolBars[0]->isVisible());
    Action(u"acNastroje"_s)->setChecked(fToolBars.value(4) && fToolBars[4]->isVisible());
    const bool super = _Ini().ReadBool(cProgram, u"SuperUser"_s, false);
    Action(u"acSuper"_s)->setChecked(super);
    Action(u"acUpravitSablonu"_s)->setVisible(super);
    // The clipboard commands follow the focus.
    QWidget* focus = QApplication::focusWidget();
    bool copy = false, paste = false;
    const QString clip = QApplication::clipboard()->text();
    // With no active calculation window, cut, copy and paste are all off, even when an edit box
    // elsewhere has the focus.
    if (ActiveCalcWindow()) {
        if (TJustListBox* list = FocusedList()) {
            // A list can be copied from when a row is selected; an index of -1 means none.
            copy = list->ItemIndex() >= 0;
            // Items on the clipboard start with an identifier built from the tag of their list, so
            // paste is offered only in a list with the same tag.
            paste = clip.startsWith(ClipID(list->property("tag").toInt()));
        } else if (IsPlainEdit(focus) && !InsideEditN(focus)) {
            copy = HasSelection(focus);
            // Text carrying the marker of copied list items is not offered for pasting into a
            // plain edit box. Other text, an empty clipboard included, leaves paste enabled.
            paste = !clip.contains(u"Kalorix: SeznamID="_s);
        }
    }
    Action(u"acKopirovat"_s)->setEnabled(copy);
    // Cut needs the same selection as copy, so both share one state.
    Action(u"acVyjmout"_s)->setEnabled(copy);
    Action(u"acVlozit"_s)->setEnabled(paste);
}

void T_MainKalorix::FocusChanged(QWidget* now)
{
    // Inner parts of a composite control often have no name, so the nearest named ancestor stands
    // for them. With no focus or no named ancestor the result is null.
    QWidget* named = now;
    while (named && named->objectName().isEmpty())
        named = named->parentWidget();
    const bool shown = named && !InsideEditN(named) &&
                       (IsPlainEdit(named) || qobject_cast<QComboBox*>(named) || qobject_cast<QCheckBox*>(named) ||
                        qobject_cast<QRadioButton*>(named) || qobject_cast<QGroupBox*>(named));
    fPanelText[1] = shown ? ControlName(named) : QString();
    fPanels[1]->setText(fPanelText[1]);
    // Remembered even when the panel stays empty, for instance inside a numeric field. When the
    // focus leaves the program it becomes null, which disables acVlozitJmeno.
    fAktControl = named;
    UpdateActions();
}

QString T_MainKalorix::ControlName(const QWidget* control)
{
    return control ? control->objectName() : QString();
}

// Gives the full text of a panel, also for panels 2 and 3, where the label shows just a glyph. A
// number outside 0 to 4 gives an empty string.
QString T_MainKalorix::StatusText(int panel) const
{
    return panel >= 0 && panel < 5 ? fPanelText[panel] : QString();
}

void T_MainKalorix::ShowHint(const QString& text)
{
    fPanelText[0] = text;
    fPanels[0]->setText(text);
    // The label may be too narrow for a long message, such as a list of missing files; the tool
    // tip holds all of it.
    fPanels[0]->setToolTip(text);
    // The working window shows what the program is doing meanwhile.
    PracujiHint(text);
}

void T_MainKalorix::ShowStatus(int panel, const QString& text)
{
    // Panels 1 and 2 can be written through this call; other numbers are ignored.
    if (panel == 2) {
        Info(text);
    } else if (panel == 1) {
        fPanelText[1] = text;
        fPanels[1]->setText(text);
    }
}

namespace {

// Glyphs of the two status panels by the text's first letter.
QString Glyph(int panel, const QString& text)
{
    // An empty text clears the panel, and the test also protects the access to the first
    // character.
    if (text.isEmpty())
        return {};
    const QChar c = text[0].toUpper();
    // The two panels have separate sets of letters. The case does not matter: "ukládám" gives U
    // and so the disk in panel 2. A letter without a glyph leaves the panel blank, while its text
    // stays readable through StatusText.
    if (panel == 3)
        return c == u'A' ? u"⟳"_s : c == u'C' ? u"⚠"_s : QString();
    switch (c.unicode()) {
    case u'P': return u"∑"_s;
    case u'T': return u"⎙"_s;
    case u'W': return u"W"_s;
    case u'U': return u" 💾"_s;
    default: return {};
    }
}

} // namespace

void T_MainKalorix::Info(const QString& text)
{
    fPanelText[2] = text;
    fPanels[2]->setText(Glyph(2, text));
}

void T_MainKalorix::InfoDB(const QString& text)
{
    fPanelText[3] = text;
    fPanels[3]->setText(Glyph(3, text));
}

SpellChecker& T_MainKalorix::Spell()
{
    // The checker is created at first use, with the user dictionary in the database folder of that
    // moment; a later change of the folder is not followed. If it is not ready, the hint appears
    // once and the same object is still returned, so callers should ask Ready().
    if (!fSpell) {
        fSpell = std::make_unique<SpellChecker>(SpellChecker::DefaultFolders(), DatabaseDir(_Ini()) + u"UserSpell.dic"_s);
        if (!fSpell->Ready())
            ShowHint(fSpell->Error());
    }
    return *fSpell;
}

void T_MainKalorix::wAutoSave(int minutes)
{
    // The value is kept as given, also zero or a negative one, because WriteSettings stores it.
    // The interval is in milliseconds: 15 minutes make 900000. start() on a running timer begins
    // the count anew.
    fAutoSave = minutes;
    fAutoSaveTimer->setInterval(std::max(0, minutes) * 60000);
    if (minutes > 0)
        fAutoSaveTimer->start();
    else
        fAutoSaveTimer->stop();
}

// Saves each open calculation and returns true when none failed. One failure does not stop the
// rest: its message is collected and all of them are shown together at the end.
bool T_MainKalorix::RunAutoSave()
{
    ShowHint(u"Ukládám výpočty"_s);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QStringList failed;
    const auto windows = CalcWindows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        try {
            (*it)->Save(true);
        } catch (const Exception& e) {
            failed << e.message();
        } catch (const std::exception& e) {
            // Both handlers are needed, as the loop runs from a timer and nothing may escape into
            // the event loop. They also make sure that the wait cursor set above is taken back.
            failed << QString::fromLocal8Bit(e.what());
        }
    }
    QApplication::restoreOverrideCursor();
    ShowHint(failed.isEmpty() ? u"Uložení hotovo"_s : u"Automatické uložení se nezdařilo: "_s + failed.join(u"; "_s));
    return failed.isEmpty();
}

// In the order the windows were opened; sub windows holding anything other than a calculation are
// left out.
QList<CalcWindow*> T_MainKalorix::CalcWindows() const
{
    QList<CalcWindow*> list;
    for (QMdiSubWindow* w : fMdi->subWindowList())
        if (auto* c = qobject_cast<CalcWindow*>(w->widget()))
            list << c;
    return list;
}

CalcWindow* T_MainKalorix::ActiveCalcWindow() const
{
    QMdiSubWindow* w = fMdi->activeSubWindow();
    // Qt reports no active sub window while another top-level window, such as a dialog, is active.
    // currentSubWindow still names the one that would be active, so commands and rules keep their
    // target meanwhile.
    if (!w && !fMdi->subWindowList().isEmpty())
        w = fMdi->currentSubWindow();
    return w ? qobject_cast<CalcWindow*>(w->widget()) : nullptr;
}

void T_MainKalorix::OpenStartFiles(const QStringList& arguments)
{
    // The windows take the flat look of the settings once the main window shows.
    for (QWidget* w : QApplication::topLevelWidgets())
        AssignFlat(w);
    const CommandLineFiles files = ClassifyCommandLine(arguments);
    // The scripts run before any document is opened.
    RunScripts(files.Scripts);
    QStringList names = files.Opened;
    if (names.isEmpty()) {
        _Ini().ReadStrings(u"DeskTop"_s, names);
        // Used when no file was given: 0 shows the open dialog, 1 opens the list of files just
        // read, 2 starts a new file, and any other value leaves the window empty.
        switch (_Ini().ReadInteger(cProgram, u"Spuštění"_s, 0)) {
        case 0: Open(); return;
        case 1: OpenList(names, true); return;
        case 2: New(); return;
        default: return;
        }
    }
    OpenList(names, true);
}

// Takes over files passed to the running program. Unlike at the start, the scripts among the
// arguments are not run, and a template does not end the program, because startedWith keeps its
// default.
void T_MainKalorix::OpenHandedOver(const QStringList& arguments)
{
    const CommandLineFiles files = ClassifyCommandLine(arguments);
    OpenList(files.Opened);
    // raise and activateWindow do not bring back a minimised window, so it is restored first.
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

void T_MainKalorix::OpenList(const QStringList& names, bool startedWith)
{
    // Missing names are collected because each ShowHint replaces the previous text; one message at
    // the end names them all.
    QStringList missing;
    for (const QString& name : names) {
        if (!QFileInfo::exists(name)) {
            missing << QFileInfo(name).fileName();
            continue;
        }
        if (isTemplate(name)) {
            // A template the program was started with is edited alone and the program ends with
            // the editor; one handed over or dropped later leaves the running work open.
            T_Editor& editor = aEditor();
            editor.SetOption(SetOptions());
            editor.HistoryPath = HistoryDir;
            editor.EditTemplate(name);
            // Closing is queued for the event loop, so the start that called this function can
            // finish first.
            if (startedWith)
                QTimer::singleShot(0, this, &QWidget::close);
            // The names after a template are not opened; missing ones found before it are still
            // reported.
            break;
        }
        CreateMDIChild(name);
    }
    if (!missing.isEmpty())
        ShowHint(u"Soubor nenalezen: "_s + missing.join(u", "_s));
}

// Opens a document in its own sub window, or brings forward the one that shows it already, and
// returns its calculation window. The window belongs to the MDI area and deletes itself on
// closing, so the returned pointer must not be kept beyond that.
CalcWindow* T_MainKalorix::CreateMDIChild(const QString& fileName)
{
    setUpdatesEnabled(false);
    // Opening lets events run: an exposure of the window among them was not painted, so the
    // window paints now rather than at the next change.
    auto unlock = qScopeGuard([this] {
        setUpdatesEnabled(true);
        repaint();
        if (CalcWindow* active = ActiveCalcWindow())
            active->ApplyChangeStyle();
    });
    // For a protocol the document is a file derived from its name and WorkDir, while fileName
    // stays the protocol, which the later isProtocol tests and ReadProtocol rely on.
    QString document = fileName;
    if (isProtocol(fileName)) {
        document = ProtocolDocumentName(WorkDir, fileName);
        QDir().mkpath(QFileInfo(document).absolutePath());
    }
    FileName = document;
    for (QMdiSubWindow* w : fMdi->subWindowList())
        if (auto* c = qobject_cast<CalcWindow*>(w->widget()); c && c->FileName() == document) {
            // Two windows on one document would overwrite each other's saves, so the open one is
            // activated. The path is compared exactly, and a protocol whose document is open is
            // not read again.
            fMdi->setActiveSubWindow(w);
            w->showMaximized();
            return c;
        }
    if (isProtocol(fileName)) {
        // The protocol's data replace the document of that name, which keeps a history copy first.
        if (QFileInfo::exists(document))
            BackupFile(document, true, QString(), HistoryDir);
        try {
            WriteProtocolDocument(fileName, document);
        } catch (const Exception& e) {
            // A failed conversion is only reported, and the window is opened all the same.
            ShowHint(e.message());
        }
    }
    CalcWindow* child = nullptr;
    {
        ShowPracuji(document);
        // The message window goes at the end of this block, before the new window is shown, and
        // also when the creation throws.
        const auto hide = qScopeGuard([] { HidePracuji(); });
        child = MakeCalcWindow(document, NewFileFromFile());
    }
    if (isProtocol(fileName))
        child->ReadProtocol(fileName);
    // Set on the calculation and on its sub window, so closing frees both and does not just hide
    // them.
    child->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* sub = fMdi->addSubWindow(child);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // A calculation without a title of its own gets the file name without its folder.
    sub->setWindowTitle(child->windowTitle().isEmpty() ? QFileInfo(document).fileName() : child->windowTitle());
    // A window remembered minimised opens maximised.
    if (fChildState == 2 || fChildState == 1)
        sub->showMaximized();
    else
        sub->show();
    fMdi->setActiveSubWindow(sub);
    AddRecentFiles(document);
    UpdateActions();
    return child;
}

void T_MainKalorix::AddRecentFiles(const QString& fileName)
{
    // Read again at each opened file, so a limit changed in the settings applies without a
    // restart.
    fRecent.MaxHistorie = _Ini().ReadInteger(cProgram, u"MaxHistorie"_s, 15);
    fRecent.AddRecentFiles(fileName);
    UpdateRecentMenu();
}

void T_MainKalorix::OpenRecent(const QString& fileName)
{
    if (QFileInfo::exists(fileName)) {
        CreateMDIChild(fileName);
        return;
    }
    // The entry is removed only on Yes, since the file may be missing just for now, for example on
    // a drive that is not connected.
    if (MsgBox(u"Pozor"_s, u"Soubor \"%1\" neexistuje!\r\rChcete jej vymazat z použitých souborů?"_s.arg(fileName),
               mbYesNo, mbYes, mbxError) == mrYes) {
        fRecent.Remove(fileName);
        UpdateRecentMenu();
    }
}

void T_MainKalorix::UpdateRecentMenu()
{
    if (!fRecentMenu)
        return;
    fRecentMenu->clear();
    for (const QString& f : std::as_const(fRecent.Items)) {
        QAction* a = fRecentMenu->addAction(QDir::toNativeSeparators(f));
        // The name is captured by value, because the recent list changes while the entries exist.
        connect(a, &QAction::triggered, this, [this, f] { OpenRecent(f); });
    }
    fRecentMenu->setEnabled(!fRecent.Items.isEmpty());
}

QString T_MainKalorix::OpenFilter()
{
    return u"Soubory s výpočty Kalorix (*.KXC *.kxc);;Soubory s protokolem Kalorix (*.kxp);;"
           u"Soubory s vzorem výpočtu Kalorix (*.kxpat);;Soubory s SQL skripty (*.kxsql);;Všechny soubory (*)"_s;
}

QString T_MainKalorix::SaveFilter()
{
    return u"Soubory s výpočty Kalorix (*.KXC *.kxc);;Soubory s vzorem výpočtu Kalorix (*.kxpat);;Všechny soubory (*)"_s;
}

void T_MainKalorix::New()
{
    // The suggested name and no pattern are offered each time; what the user chose last time is
    // not carried over.
    NewFileName = u"Nový soubor"_s;
    PatternFileName.clear();
    NewFileChoice choice{WorkDir, PatternFileName, NewFileName};
    if (!GetNewFileName(choice, this))
        return;
    PatternFileName = choice.PatternFileName;
    NewFileName = choice.NewFileName;
    // Names of open windows count as taken, because a new document need not have been saved yet
    // and would not be found on the disk. The comparison ignores case, so "a.KXC" blocks "A.kxc".
    const QStringList open = [this] {
        QStringList l;
        for (CalcWindow* c : CalcWindows())
            l << c->FileName();
        return l;
    }();
    CreateMDIChild(NewDocumentName(WorkDir, NewFileName, u"KXC"_s,
                                   [&open](const QString& n) { return open.contains(n, Qt::CaseInsensitive); }));
}

void T_MainKalorix::Open()
{
    QString file;
    // When the hook is set it supplies the name in place of the dialog; an empty name means
    // cancelled in both cases.
    if (PickOpenFile) {
        file = PickOpenFile(fLastOpenFolder);
    } else {
        QFileDialog dlg(this, u"Otevřít výpočet"_s, fLastOpenFolder, OpenFilter());
        dlg.setDefaultSuffix(u"KXC"_s);
        // AnyFile lets a typed name through even if no such file exists, so that
        // ExistingDocumentName below can still match it to a real one.
        dlg.setFileMode(QFileDialog::AnyFile);
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty())
            file = dlg.selectedFiles().constFirst();
    }
    if (file.isEmpty())
        return;
    // Remembered before the file is opened, so the next dialog starts in this folder even if the
    // opening fails.
    fLastOpenFolder = QFileInfo(file).absolutePath();
    // A script is run against the database and opens no window, so it leaves the function here.
    if (isScript(file)) {
        if (Tdm* dm = Tdm::Instance(); dm && dm->Enabled())
            dm->ExecScript(file);
        else
            ShowHint(u"Skript nelze spustit: databáze konstrukcí není otevřena."_s);
        return;
    }
    // The dialog's default extension is upper case, saved names are not: the name typed finds
    // its document whatever the case of its extension, or without one.
    file = ExistingDocumentName(file);
    if (!QFileInfo::exists(file)) {
        // A mistyped name never becomes an empty document in place of the one meant.
        MsgBox(u"Pozor"_s, u"Soubor „%1“ neexistuje."_s.arg(QDir::toNativeSeparators(file)), DefMsgButton, mbOK,
               mbxWarrning);
        return;
    }
    CreateMDIChild(file);
}

void T_MainKalorix::SaveActive()
{
    CalcWindow* c = ActiveCalcWindow();
    if (!c)
        return;
    try {
        // False marks a save asked for by the user; the automatic saving passes true.
        c->Save(false);
        // A save that asked for a name and was cancelled saved nothing.
        if (!c->Modified())
            ShowHint(u"Soubor \"%1\" uložen."_s.arg(c->FileName()));
    } catch (const Exception& e) {
        MsgBox(u"Chyba"_s, e.message(), DefMsgButton, mbOK, mbxError);
    }
}

void T_MainKalorix::SaveAs()
{
    CalcWindow* c = ActiveCalcWindow();
    if (!c)
        return;
    const QString file = PickSaveFileName(c->SaveAsName());
    if (file.isEmpty())
        return;
    try {
        c->SaveAs(file);
    } catch (const Exception& e) {
        MsgBox(u"Chyba"_s, e.message(), DefMsgButton, mbOK, mbxError);
    }
}

QString T_MainKalorix::DatabaseFolder() const
{
    return DatabaseDir(_Ini());
}

// Returns the chosen file, or an empty name when cancelled. A name without an extension gets one:
// "dum" becomes "dum.kxc", while "dum.kxpat" stays as it is. The hook, when set, replaces the
// dialog but not this step.
QString T_MainKalorix::PickSaveFileName(const QString& current)
{
    QString name;
    if (PickSaveFile) {
        name = PickSaveFile(current);
    } else {
        QFileDialog dlg(this, u"Výpočet uložit"_s, current, SaveFilter());
        dlg.setDefaultSuffix(u"kxc"_s);
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty())
            name = dlg.selectedFiles().constFirst();
    }
    // A name without its extension would be a file that the open dialog does not list.
    if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty())
        name += u".kxc"_s;
    return name;
}

// Looks for the file that a typed name means, from the strictest match to the loosest, and returns
// the name unchanged when nothing fits, so the caller still has to test that it exists. In a
// folder with "dum.kxc", both "Dum.KXC" and "Dum" lead to it.
QString ExistingDocumentName(const QString& file)
{
    if (file.isEmpty() || QFileInfo::exists(file))
        return file;
    const QFileInfo info(file);
    const QDir folder = info.dir();
    // Hidden and system files are listed too; otherwise a document with such an attribute would
    // not be found.
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& n : names)
        if (n.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return folder.filePath(n);
    // A name typed without its extension.
    if (info.suffix().isEmpty())
        for (const QString& n : names)
            if (n.compare(info.fileName() + u".kxc"_s, Qt::CaseInsensitive) == 0)
                return folder.filePath(n);
    // The dialog added its extension to a name that has none.
    if (info.suffix().compare(u"kxc"_s, Qt::CaseInsensitive) == 0) {
        // Drops only the last extension, so "dum.v2.KXC" gives "dum.v2". Unlike the two searches
        // above, this one respects case.
        const QString bare = info.completeBaseName();
        for (const QString& n : names)
            if (n == bare)
                return folder.filePath(n);
    }
    return file;
}

void T_MainKalorix::RegisterFileTypes()
{
    struct Type
    {
        const char16_t* ext;
        const char16_t* type;
        const char16_t* description;
        // Icon number passed to RegisterFileType together with the path of this program; two types
        // may share one, as the template and the intro page do.
        int icon;
    };
    static const Type types[] = {
        {u".KXC", u"Kalorix.file", u"Výpočty Kalorix Office", 1},
        {u".KXP", u"Kalorix.protocol", u"Protokol Kalorix Office", 2},
        {u".KXPAT", u"Kalorix.pattern", u"Vzor výpočtu Kalorix Office", 7},
        {u".KXT", u"Kalorix.template", u"Šablona Kalorix Office", 3},
        {u".KXI", u"Kalorix.introduce", u"Úvodní stránka Kalorix Office", 3},
    };
    bool ok = true;
    for (const Type& t : types) {
        // Stops at the first type that cannot be registered; those before it stay registered, and
        // the message then reports failure for the whole.
        ok = RegisterFileType(QStringView(t.ext).toString(), QStringView(t.type).toString(), QStringView(t.description).toString(), true, t.icon,
                              QCoreApplication::applicationFilePath());
        if (!ok)
            break;
    }
    if (ok)
        MsgBox(u"Potvrzení"_s, u"Ikony souborů byly obnoveny"_s, DefMsgButton, mbOK, mbxInformation);
    else
        MsgBox(u"Potvrzení"_s, u"Ikony souborů nebyly obnoveny. Program Kalorix musí být spuštěn \"Jako správce\"."_s,
               DefMsgButton, mbOK, mbxError);
}

// A focused list passes the command to the calculation window, which knows what its items are; a
// plain edit box handles it by itself. Numeric fields and other widgets ignore it. The
// recalculation, tag 20, therefore has an effect only from a list.
void T_MainKalorix::ClipboardCommand(int tag)
{
    QWidget* focus = QApplication::focusWidget();
    if (FocusedList()) {
        if (CalcWindow* c = ActiveCalcWindow())
            c->RunCommand(tag);
        return;
    }
    if (IsPlainEdit(focus) && !InsideEditN(focus))
        EditCommand(focus, tag);
}

void T_MainKalorix::Kalkulacka()
{
    KalkulackaForFocus(QApplication::focusWidget());
}

void T_MainKalorix::InsertName()
{
    // Puts the name on the clipboard; nothing is typed into the control itself.
    if (fAktControl)
        QApplication::clipboard()->setText(ControlName(fAktControl));
}

void T_MainKalorix::CallHelp(const QString& Keyword, const QString& Caption)
{
    // The address in the settings takes precedence over the built-in one, so the help can be moved
    // without a new program.
    const QString address = _Ini().ReadString(cProgram, QString(HelpAddressKey), QString(DefaultHelpAddress));
    fLastHelp = HelpPageUrl(address, Keyword, Caption);
    // When no browser can be started, the hint shows the address so that the user can open it by
    // hand.
    if (!QDesktopServices::openUrl(fLastHelp))
        ShowHint(u"Nápovědu nelze otevřít: "_s + fLastHelp.toDisplayString());
}

void T_MainKalorix::HelpContext(const QString&, int)
{
    // Both arguments are ignored, and the help opens without a keyword.
    CallHelp(QString(), QString());
}

// Picks the help keyword from the focus: a list gives its own name, other controls the name of the
// tab page they stand on, or of their window when there is no page. Without a focus the help opens
// with no keyword.
void T_MainKalorix::ContextHelp()
{
    QWidget* w = QApplication::focusWidget();
    if (!w) {
        CallHelp(QString(), QString());
        return;
    }
    if (!dynamic_cast<TJustListBox*>(w)) {
        // The nearest page of a tab widget, else the window itself.
        QWidget* page = nullptr;
        // A tab widget keeps its pages in an inner QStackedWidget, so a widget whose parent is one
        // is a page. The climb takes the nearest page; one without a name is passed over in favour
        // of an outer one.
        for (QWidget* p = w; p && !page; p = p->parentWidget())
            if (p->parentWidget() && p->parentWidget()->inherits("QStackedWidget") && !p->objectName().isEmpty())
                page = p;
        w = page ? page : w->window();
    }
    CallHelp(w->objectName(), QString());
}

void T_MainKalorix::AboutComputer()
{
    const TSysInfo info;
    const QString text =
        u"Procesor: %1  Paměť: %2   \r\rSystém: %3  jádro %4\r\rJméno počítače: %5\rJméno uživatele: %6"_s.arg(
            info.CPUType(), info.MemTotal(), info.WinVersion(), info.WinBuild(), info.NetComputerName(),
            info.NetUserName());
    MsgBox(u"Informace o počítači"_s, text, DefMsgButton, mbOK, mbxInformation);
}

void T_MainKalorix::SaveToolBars()
{
    // saveState gives binary data and the settings hold text, hence the base64; RestoreToolBars
    // reverses it.
    _Ini().WriteString(u"ToolBarsEx"_s, u"State"_s, QString::fromLatin1(saveState().toBase64()));
}

void T_MainKalorix::RestoreToolBars()
{
    const QString state = _Ini().ReadString(u"ToolBarsEx"_s, u"State"_s, QString());
    // With nothing saved yet the layout made by CreateToolBars stays. The state is matched to the
    // bars by their object names, so the bars have to exist before this call.
    if (!state.isEmpty())
        restoreState(QByteArray::fromBase64(state.toLatin1()));
}

// Closes the sub windows from the newest to the oldest. The first one that refuses stops the
// closing of the program; those closed before it stay closed, and neither the list of documents
// nor the settings are written.
void T_MainKalorix::closeEvent(QCloseEvent* e)
{
    QStringList desktop;
    const auto list = fMdi->subWindowList();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        auto* c = qobject_cast<CalcWindow*>((*it)->widget());
        // Read before close(), after which the calculation window may no longer exist.
        const QString name = c ? c->FileName() : QString();
        if (!(*it)->close()) {
            e->ignore();
            return;
        }
        if (!name.isEmpty())
            desktop.prepend(name);
    }
    _Ini().WriteStrings(u"Desktop"_s, desktop);
    // The structure window is a window of its own and not part of the MDI area, so it is closed
    // separately.
    if (fStructForm)
        fStructForm->close();
    fClosing = true;
    WriteSettings();
    QMainWindow::closeEvent(e);
}

// Writes back what FormCreate reads and the user can change meanwhile. It runs at closing and
// again in the destructor, so it has to work with the sub windows gone and must give the same
// result twice.
void T_MainKalorix::WriteSettings()
{
    T_Ini& ini = _Ini();
    ini.WriteBool(cProgram, u"Backup"_s, BackUp);
    // isHidden asks whether the bar itself was switched off. isVisible would be false also when
    // just the main window is hidden, as after closing, and the second write would then store the
    // bar as off.
    ini.WriteBool(cProgram, u"Stavový řádek"_s, !statusBar()->isHidden());
    ini.WriteString(cProgram, u"WorkDir"_s, WorkDir);
    ini.WriteString(cProgram, u"ReportDir"_s, ReportDir);
    ini.WriteString(cProgram, u"HistoryDir"_s, HistoryDir);
    ini.WriteInteger(cProgram, u"ChildState"_s, fChildState);
    ini.WriteInteger(cProgram, u"AutoSave"_s, fAutoSave);
    ini.WriteStrings(u"Recent Files"_s, fRecent.Items);
    SaveToolBars();
    WriteForm(ini, this);
}

} // namespace kx
