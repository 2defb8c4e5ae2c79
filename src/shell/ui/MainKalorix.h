#pragma once

#include "core/app/HelpService.h"
#include "shell/AboutTexts.h"
#include "shell/CommandLine.h"
#include "workspace/ui/CalcWindow.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QUrl>

#include <atomic>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QProgressBar;
class QTextEdit;
class QTimer;
class QToolBar;

namespace kx {

class RichTextBars;
class TJustListBox;
class SpellChecker;
class Tdm;

// What the start gives the main window.
// The file that a name typed in the open dialog means: the name itself, a file of it that differs
// only in case, or the name without the ".kxc" the dialog added; the name itself when none exists.
QString ExistingDocumentName(const QString& file);

struct MainOptions
{
    // Opens (and on a new version creates) the construction database.
    bool OpenDatabase = true;
    // Looks for a test version on a thread of its own (the program's start sets it).
    bool CheckTestVersion = false;
};

// The frame of the program: the calculation windows, the menus and toolbars with their commands,
// the status bar and help.
class T_MainKalorix : public QMainWindow, public HelpService, public ICalcWindowHost
{
    Q_OBJECT

public:
    explicit T_MainKalorix(const MainOptions& options = {}, QWidget* parent = nullptr);
    ~T_MainKalorix() override;

    // The folders (each ending with "/").
    QString WorkDir, ReportDir, HistoryDir, DefaultFileName, PatternFileName;
    QString NewFileName = QStringLiteral("Nový soubor");
    QString FileName;
    bool BackUp = true;
    int Normy = -1;
    int HideNormy = 6291456;

    // The working folder, where the open and save dialogs start from then on.
    void wWorkDir(const QString& folder);
    int AutoSave() const noexcept { return fAutoSave; }
    void wAutoSave(int minutes);

    // The print options; each setter writes its key at once. The calculation thread reads them.
    bool TiskProg() const noexcept { return fTiskProg; }
    bool TiskCSN() const noexcept { return fTiskCSN; }
    bool FullSPB() const noexcept { return fFullSPB; }
    bool Mezivysledky() const override { return fMezivysledky; }
    bool TiskEx() const override { return fTiskEx; }
    bool TiskPnAn() const override { return fTiskPnAn; }
    void wTiskProg(bool on);
    void wTiskCSN(bool on);
    void wFullSPB(bool on);
    void wMezivysledky(bool on);
    void wTiskEx(bool on);
    void wTiskPnAn(bool on);
    // A calculation of the active document.
    void Vypocet();
    // The default closing text of a ČSN 73 0834 group I print, one paragraph a line.
    QStringList TextProCSN730834;
    // The text of section "Text pro ČSN 73 0834 skupina I", else the default.
    QStringList Text0834() const override;

    // The first showing: the files of the command line (without the program), else by the setting
    // "Spuštění" the open dialog, the last desktop or a new document.
    void OpenStartFiles(const QStringList& arguments);
    // A second start handed over its command line.
    void OpenHandedOver(const QStringList& arguments);
    // Opens the names in order; a template ends the loop, and the program too when it was
    // started with it.
    void OpenList(const QStringList& names, bool startedWith = false);
    // Shows the document in a calculation window, making one when needed.
    CalcWindow* CreateMDIChild(const QString& fileName);
    const RecentFiles& Recent() const noexcept { return fRecent; }
    // Opens a recent file, offering to forget one that is gone.
    void OpenRecent(const QString& fileName);

    QList<CalcWindow*> CalcWindows() const;
    CalcWindow* ActiveCalcWindow() const;
    QMdiArea* MdiArea() const noexcept { return fMdi; }

    // The command of an objectName ("acNovy", ...).
    QAction* Action(const QString& name) const;
    // The enabled, visible and checked states of every command from their rules.
    void UpdateActions();

    // Status panel texts: 0 hint, 1 control name, 2 calculation (Info), 3 database (InfoDB).
    QString StatusText(int panel) const;
    void Info(const QString& text);
    void InfoDB(const QString& text);
    void ShowHint(const QString& text) override;
    void ShowStatus(int panel, const QString& text) override;
    QProgressBar* Progress() const noexcept { return fProgressBar; }

    // The name of an input as the templates know it.
    static QString ControlName(const QWidget* control);

    // --- What the calculation windows ask ---
    QString HistoryFolder() const override { return HistoryDir; }
    QString DatabaseFolder() const override;
    QString ReportFolder() const override { return ReportDir; }
    QString NewFileFromFile() const override
    {
        return PatternFileName.isEmpty() ? DefaultFileName : PatternFileName;
    }
    QString DefaultContentFile() const override { return DefaultFileName; }
    QString PickSaveFileName(const QString& current) override;
    int HiddenStandards() const override { return HideNormy; }
    int ChildState() const override { return fChildState; }
    void SetChildState(int state) override { fChildState = state; }
    void AddRecentFiles(const QString& fileName) override;

    // Help.
    void CallHelp(const QString& Keyword, const QString& Caption) override;
    void HelpContext(const QString& HelpFile, int Context) override;
    // The page the last help request opened (also when the browser could not be started).
    QUrl LastHelpPage() const { return fLastHelp; }

    // The spell checker of the rich-text editors (the user's words in the database folder), made
    // when first needed.
    SpellChecker& Spell();

    // Auto-save of every calculation window; false when a save failed.
    bool RunAutoSave();

    // The open dialog's filter and the save dialog's.
    static QString OpenFilter();
    static QString SaveFilter();

    // Asks before the open dialog is shown: tests pick the file instead. Empty: cancelled.
    std::function<QString(const QString& folder)> PickOpenFile;
    // Likewise for the save dialog (given the document's current name).
    std::function<QString(const QString& current)> PickSaveFile;

    // The shared rich-text toolbars, bound by the calculation windows to their focused editor.
    RichTextBars& TextBars() const { return *fTextBars; }
    QTextEdit* UpdateEditor(QTextEdit* editor, bool reloadStyles = false) override;
    // Every calculation window, the first to the last, gives its report texts its style set again.
    void ApplyStyleChange();
    void ACChange(QWidget*) override { UpdateActions(); }
    QTextEdit* ActiveEditor() const;
    // Set while a template is edited: no editor is bound then, nor while the settings are open.
    bool inEditTemplate = false;

    // The template box: the templates of the template folder offered for reports.
    void FillTemplateList();
    QString rTemplateName() const;
    void SetTemplatename(QWidget* window, const QString& name) override;
    QString VerzeNormy(int code) const override { return kx::VerzeNormy(code); }
    QString TemplateFolder() const override;
    QString CurrentTemplate() const override;
    QString TypProgramu() const override;
    QString VerzeProgramu() const override;
    QComboBox* TemplateBox() const noexcept { return fTemplateBox; }
    // The options of the template editor (name=value).
    static QStringList SetOptions();

    // Files dropped on the window open as the command line would open them.
    void OpenDropped(const QStringList& files);
    // The drag targets of the toolbar "Přesunou do..." ("imKos", "imSchranka", "imTisk"): whether
    // one takes an object list being dragged, and the drop.
    static bool DragTargetAccepts(const QString& target, const TJustListBox* list);
    void DropOnTarget(const QString& target, TJustListBox* list);
    // Restores a history copy of the active document.
    void RestoreOlderVersion();
    // Asks for the history copy to restore: tests pick it instead. Empty: cancelled.
    std::function<QString(const QString& file, const QString& historyDir)> PickHistoryCopy;

signals:
    // Another template was chosen in the box for a calculation window (the active one when null):
    // it writes and rereads its template sections.
    void TemplateSelected(QWidget* window, const QString& templateName);

protected:
    void closeEvent(QCloseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    // The print options and the default ČSN 73 0834 text at the start.
    void ReadPrintOptions();
    void CreateTextBars();
    void UnpackTemplates();
    void MailDocument();
    void MailTemplate();
    // "Upravit šablonu": the active calculation window edits its template, else the editor
    // edits the current template.
    void EditTemplate();
    // The intro page of the settings dialog in the template editor, with the intro's options.
    void EditIntroPage(const QString& file);
    void ShowDatabaseLog();
    void RunScripts(const QStringList& scripts);
    void CheckSpelling();
    void InstallDragTargets();
    void PrepareFolders(const QString& verze, const QString& aVerze);
    // Asks while a folder is missing: look again, create it, or give it up (false).
    static bool MyDirectoryExists(const QString& path);
    void CopyComboLists();
    void OpenConstructionDatabase(bool newVersion);
    void CreateActions();
    void CreateMenus();
    void CreateToolBars();
    void CreateStatusBar();
    QAction* Add(const QString& name, const QString& caption, const QKeySequence& key, std::function<void()> run,
                 std::function<bool()> enabled = {});
    // "Tisknout položku" and a drop on "Do tisku": the part of the current compartment that the
    // list holds, by its tag.
    void PrintListPart(const TJustListBox* list);
    // The active window's complete report, the command disabled meanwhile.
    void GenerateReport();
    void FocusChanged(QWidget* now);
    void UpdateRecentMenu();
    void UpdateWindowMenu();
    void WriteSettings();
    void SaveToolBars();
    void RestoreToolBars();

    // Commands.
    void New();
    void Open();
    void SaveActive();
    void SaveAs();
    void RegisterFileTypes();
    void ClipboardCommand(int tag);
    void Kalkulacka() override;
    void InsertName();
    void ContextHelp();
    void AboutComputer();

    MainOptions fOptions;
    QMdiArea* fMdi;
    QHash<QString, QAction*> fActions;
    QList<std::pair<QAction*, std::function<bool()>>> fRules;
    QMenu* fRecentMenu = nullptr;
    QMenu* fWindowMenu = nullptr;
    QList<QToolBar*> fToolBars;
    QLabel* fPanels[5] = {};
    QString fPanelText[5];
    QProgressBar* fProgressBar = nullptr;
    QTimer* fAutoSaveTimer;
    QTimer* fIdleTimer;
    RecentFiles fRecent;
    int fAutoSave = 0;
    std::atomic<bool> fTiskProg = false, fTiskCSN = false, fFullSPB = false, fMezivysledky = false, fTiskEx = true,
                      fTiskPnAn = true;
    int fChildState = 2;
    QPointer<QWidget> fAktControl;
    QUrl fLastHelp;
    QString fLastOpenFolder;
    std::unique_ptr<Tdm> fDm;
    std::unique_ptr<SpellChecker> fSpell;
    bool fClosing = false;
    bool fRCUpdate = false;
    RichTextBars* fTextBars = nullptr;
    QComboBox* fTemplateBox = nullptr;
    QPointer<QWidget> fForm;
    // The open window "Struktura PBŘ".
    QPointer<QWidget> fStructForm;
    bool fTemplateFound = true;
    // "Generovat výstup z šablony" is running.
    bool fInReport = false;
};

// The main window once it exists.
T_MainKalorix* _MainKalorix();

} // namespace kx
