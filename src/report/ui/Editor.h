#pragma once

#include "core/template/EditInterfaces.h"
#include "report/ui/EditorFile.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class QAction;
class QColor;
class QComboBox;
class QFontComboBox;
class QLabel;
class QTextCharFormat;
class QTextCursor;
class QTextDocument;
class QTextTable;
class QMenu;
class QProgressBar;
class QSplitter;
class QStackedWidget;
class QStatusBar;
class QTabBar;
class QTabWidget;
class QTextEdit;
class QToolBar;
class QToolButton;

namespace kx {

class RichDocument;
class RichStyleTable;
class TableSizePicker;
class TEditorPage;
class TPageThumbnails;
class TemplateCommands;
struct RichParaStyle;

// The template editor "Editor": templates, intro pages and generated reports are edited in it,
// and the rest of the program generates reports through it. One instance lives for the whole
// run (aEditor). A window that works with templates connects itself as the data source.
//
// The ribbon is a tab widget of tool bars, one tool bar per group: "Soubor", "Domů", "Šablona"
// (the template commands) and "Zobrazit"; the documents are QTextEdits over RichDocuments.
class T_Editor final : public QDialog, public IEditor
{
    Q_OBJECT

public:
    explicit T_Editor(QWidget* parent = nullptr);
    ~T_Editor() override;

    // --- IEditor ---
    bool UpdateEditor() override { return true; }
    bool EditTemplate(const QString& iFileName) override;
    bool OpenTemplate(const QString& iFileName) override;
    bool OpenFile() override;
    bool GetSectionsList(tDefineList& list) override;
    bool GetVariablesList(tDefineList& list) override;
    // A widget: moves it into the side panel and returns its former parent; null: hides the
    // panel and returns null.
    QObject* DockDefineEditor(QObject* aControl) override;
    void DefineEditorHided() override;
    void DoGenerate(RichDocument& rv, tDataSection* ds, int iPosun, bool loadConfig) override;
    tVarRecord GetVariable(const QString& aName, const QString& aDefine) override;
    QByteArray GetSection(const tDefine& define) override;
    bool CopySection(const tDefine& define) override;
    bool GetTemplateProperty(QStringList& prop) override;

    IDataSource* DataSource() const noexcept { return fDataSource; }
    // Asks a connected source for its options and applies them.
    void SetDataSource(IDataSource* source);
    // Host options as name=value lines ("MainExt", "MainFilter", "MainTitle", "StylesFilter",
    // "StylesExt", "HideSections").
    void SetOption(const QStringList& S);
    QString Option(const QString& name) const;

    // Style sets stored under a template's file name.
    static bool LoadStyle(RichStyleTable& aStyle, const QString& iFileName);
    void SaveStyle(const QString& iFileName);
    static void SaveStyle(const QString& iFileName, const RichStyleTable& styles);
    // The page setup, header, footer and contents definition of the active document in a
    // settings section, and back (doc null: the active document).
    void SavePageConfig(const QString& iSection);
    void LoadPageConfig(const QString& iSection, RichDocument* doc, bool iHeader);

    bool MultiEdit() const noexcept { return fMultiEdit; }
    void SetMultiEdit(bool on);
    bool ViewDefinice() const noexcept { return fViewDefinice; }
    void SetViewDefinice(bool on);
    QString ActiveFile() const;
    QString ContentDef() const { return fContentDef; }
    // "Obsah...": the template's contents definition in its dialog; kept in "ContentDef".
    void EditContentDef();
    // The history folder of the copies (empty: "__historie" beside the file).
    QString HistoryPath;

    // The documents.
    int EditorCount() const noexcept { return int(fPages.size()); }
    int ActiveIndex() const noexcept { return fActive; }
    QTextEdit* ActiveEditor() const;
    RichDocument* ActiveDocument() const;
    QTextEdit* Editor(int i) const;
    QString FileName(int i) const;
    void SelectEditor(int i);

    // The commands of the window.
    void NewFile();
    bool SaveFile();
    bool SaveFileAs();
    // "Close": the active tab, after the save question.
    bool CloseActive();
    // A recent entry by index, or by caption (the first entry when none matches).
    bool OpenRecent(int index);
    bool OpenRecent(const QString& caption);
    QList<RecentFile> RecentFiles() const { return fRecent; }
    void RestoreFromHistory();
    void SendByMail();
    void ShowPreview();
    // Loads a file into the active document in the format given; raises kx::Exception.
    void LoadFile(const QString& fileName, int format);

    // The editing commands of the ribbon, on the active page editor at the caret or selection.
    void SetFontFamily(const QString& family);
    void SetFontSize(double points);
    void SetTextColor(const QColor& color);
    void SetHighlight(const QColor& color);
    void ClearFormat();
    // A paragraph style of the table (a heading's text takes its text style of the same name).
    void SetParagraphStyle(int paraNo);
    void ChangeIndent(int steps);
    void SetLineSpacing(int percent);
    void ChangeSpacing(double before, double after); // a negative value: none
    void SetList(bool numbered);
    void InsertTable(int rows, int columns);
    void InsertPicture(const QString& fileName); // raises kx::Exception
    bool PictureSizeDialog();
    // The page break of the paragraph at whose start the caret is: kept or removed.
    bool PageBreakDialog();
    // The smart-popup button at the caret: the properties of the picture or page break there
    // (null action and a hidden button elsewhere).
    QAction* SmartPopupAction() const noexcept { return fSmartAction; }
    QToolButton* SmartPopup() const noexcept { return fSmart; }
    // "Tisk...": the active document through the print dialog, its progress in the status bar.
    bool Print();
    // "Zobrazení před tiskem...": the active document's pages as they are printed.
    void PrintPreview();
    // The title of a print: the file's name, or that of a new document.
    QString PrintTitle() const;
    // The language of the editor's texts; then the texts are applied again.
    void ChooseLanguage();
    // The picture at the caret selected, else a null cursor.
    QTextCursor CaretPicture() const;
    void InsertHyperlink(const QString& text, const QString& target);
    bool HyperlinkDialog();
    void InsertPageBreak();
    // "Vložit/upravit obsah": a table-of-contents marker at the caret, or the one there edited.
    void InsertContents();
    bool Find(const QString& text, bool caseSensitive = false, bool backward = false);
    bool ReplaceOne(const QString& text, const QString& with, bool caseSensitive = false);
    int ReplaceAll(const QString& text, const QString& with, bool caseSensitive = false);
    void ShowFind(bool replace);
    QTextTable* CaretTable() const;
    void TableInsertRow(bool below);
    void TableInsertColumn(bool right);
    void TableDeleteRows();
    void TableDeleteColumns();
    void TableMerge();
    void TableSplit();
    void TableHeaderRows();
    bool TableCellProperties();
    bool PageSetupDialog();
    // The part the page editor shows: 0 the body, 1 the header, 2 the footer.
    void EditPart(int part);
    int EditedPart() const;
    // Zoom of every page editor: 1.0 is 100 %; the page width and whole page zooms
    // (TEditorPage::tZoomMode) follow the window's size.
    void SetZoom(double factor);
    void SetZoomMode(int mode);
    void ZoomIn();
    void ZoomOut();
    double Zoom() const;
    TEditorPage* ActiveView() const;
    TEditorPage* View(int i) const;
    // The page layout of every page editor (TEditorPage::tLayout).
    void SetLayout(int layout);
    int Layout() const noexcept { return fLayout; }
    // The unit of the rulers of every page editor (TEditorPage::tUnit).
    void SetUnit(int unit);
    int Unit() const noexcept { return fUnit; }
    // "Miniatury": the thumbnails of the active document's pages beside it.
    void SetViewThumbnails(bool on);
    bool ViewThumbnails() const noexcept { return fViewThumbs; }
    TPageThumbnails* Thumbnails() const noexcept { return fThumbs; }
    // "Netisknutelné znaky": spaces, tabs and paragraph ends shown (never printed or saved).
    void SetShowMarks(bool on);
    bool ShowMarks() const noexcept { return fShowMarks; }
    // Browsing: the caret to the previous or next object of a kind; false when there is none.
    enum tBrowse { brPage, brTable, brPicture, brHeading, brLink, brFound };
    bool Browse(int kind, bool next);
    // Selects every row of the caret's table.
    void TableSelect();
    // The text area of a page in layout pixels.
    static double TextWidthPx(const RichDocument& doc);
    static double TextHeightPx(const RichDocument& doc);
    // A page's heading styles "Nadpis 1" to "Nadpis 3" with their outline levels.
    static void EnsureHeadingStyles(RichDocument& doc);

    QAction* Action(const QString& name) const;
    QToolBar* Group(const QString& name) const;
    QTabWidget* Ribbon() const noexcept { return fRibbon; }
    QTabBar* Tabs() const noexcept { return fTabs; }
    QWidget* External() const noexcept { return fExternal; }
    QStatusBar* StatusBar() const noexcept { return fStatus; }
    TemplateCommands* Commands() const noexcept { return fCommands; }

    // The window's sizes and check states in the settings of the editor.
    void StoreState() const;

signals:
    // Another document became the active one (the shared text bars follow it).
    void ActiveEditorChanged(QTextEdit* editor);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

public:
    void reject() override;

private:
    struct Page;

    void CreateRibbon();
    QWidget* AddRibbonPage(const QString& name, const QString& caption);
    void CreateFormatGroups(QWidget* domu);
    void CreateInsertPages();
    void MergeFormat(const QTextCharFormat& f);
    void ChangeParagraphs(const std::function<void(RichParaStyle&)>& change);
    void FillStyleCombo();
    void UpdateFormatControls();
    // Every page editor takes its document's paper and margins.
    void ApplyPageView();
    void CreateViewPage();
    void UpdateZoomStatus();
    void ApplyShowNames(RichDocument& doc);
    void FollowPageFields(RichDocument& doc);
    // Keys and mouse on a page editor: markers go only as a whole, a hand over sections.
    bool MarkerEvent(QTextEdit* edit, QEvent* event);
    // Space, Tab or Enter after a typed address makes it a link and ends a link being typed.
    void AutoLink(QTextEdit* edit);
    void ApplyShowMarks(QTextDocument* doc) const;
    void FixTypingFormat(QTextEdit* edit);
    void CreateStatus();
    void UpdateSmartPopup();
    QAction* AddAction(QToolBar* bar, const QString& name, const QString& caption, const QString& hint,
                       std::function<void()> run, bool checkable = false);
    QToolBar* AddGroup(QWidget* page, const QString& name, const QString& caption);
    // Checkable commands of which one is checked (name, caption, hint); `choose` gets the index.
    void AddChoices(QToolBar* bar, std::initializer_list<std::array<QString, 3>> choices, int checked,
                    const std::function<void(int)>& choose);
    void AddPage();
    void RemovePage(int i);
    // A new document of the pack's New command, or (start) the page editor's first one.
    void PrepareNew(RichDocument& doc, bool start = false);
    bool AskSave(int i);
    // Loads into the active page; a page added for it (MultiEdit) goes again on failure and the
    // page `before` is selected.
    bool LoadOpened(const QString& file, int format, int before);
    void DropAddedPage(int before);
    bool SavePage(int i, const QString& fileName, int format);
    QString PickFile(bool save, const QString& current);
    void FileChanged(int i);
    void UpdateTab(int i);
    void UpdateStates();
    void UpdateStatus();
    void UpdateRecentMenu();
    void LoadRecent();
    void StoreRecent() const;
    void ShowDefinitionPanel(bool show);
    void MakeMarkerStylesOf(RichDocument& doc);

    std::vector<std::unique_ptr<Page>> fPages;
    int fActive = -1;
    IDataSource* fDataSource = nullptr;
    QStringList fOptions;
    bool fMultiEdit = false;
    bool fViewDefinice = false;
    bool fClosing = false;
    int fCW = 0; // the width while the window is minimised
    bool fShowNames = false;
    QString fOpenFile;
    QString fContentDef;
    QPointer<QWidget> fDocked;
    QList<RecentFile> fRecent;

    QTabWidget* fRibbon = nullptr;
    QTabBar* fTabs = nullptr;
    QSplitter* fSplitter = nullptr;
    QStackedWidget* fStack = nullptr;
    QWidget* fExternal = nullptr;
    QStatusBar* fStatus = nullptr;
    QList<QLabel*> fPanels;
    QProgressBar* fProgress = nullptr;
    QToolButton* fZoomButton = nullptr;
    double fZoom = 1.0;
    int fZoomMode = 0;
    int fLayout = 0;
    int fUnit = 0;
    bool fViewThumbs = true;
    bool fShowMarks = false;
    TPageThumbnails* fThumbs = nullptr;
    QComboBox* fBrowse = nullptr;
    QMenu* fRecentMenu = nullptr;
    TemplateCommands* fCommands = nullptr;
    QList<QAction*> fActions;
    QHash<QAction*, std::array<QString, 3>> fCzech; // text, tooltip and status tip
    QList<QToolBar*> fGroups;
    QToolButton* fSmart = nullptr;
    QAction* fSmartAction = nullptr;
    QFontComboBox* fFont = nullptr;
    QComboBox* fSize = nullptr;
    QComboBox* fStyle = nullptr;
    TableSizePicker* fPicker = nullptr;
    QDialog* fFind = nullptr;
};

// The single template editor, made on first use.
T_Editor& aEditor();
// The editor when it was made, else null (nothing is made).
T_Editor* EditorIfCreated();
// Frees it (tests, the end of the run).
void FreeEditor();

} // namespace kx
