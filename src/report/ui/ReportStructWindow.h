#pragma once

#include "core/richtext/RichDocument.h"
#include "report/ReportStruct.h"
#include "report/ReportStructStore.h"

#include <QHash>
#include <QMainWindow>
#include <QTimer>

#include <functional>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QTabWidget;
class QTableWidget;
class QTextEdit;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace kx {

class TLiteConnection;

// What the structure window takes from the program around it.
struct ReportStructHost
{
    QString templateFolder;
    // Maintainer mode: the main template may be changed.
    std::function<bool()> superUser;
    // The intro page of the user's text store ("{UVOD}"); none when the store lacks it.
    std::function<std::optional<QByteArray>()> introPage;
    // The template editor's style set of a name (the intro page's is "{UVOD}"); none: the page's own.
    std::function<std::optional<RichStyleTable>(const QString& name)> styleSet;
    // The calculation window's active style name: the chapter-text, section and description
    // editors take its set.
    QString styleName;
    // The construction database: the structure in use and the predefined sections. Without one
    // the structure lives only in the window and there are no predefined sections.
    TLiteConnection* database = nullptr;
    // Compose and save the selected template as soon as the window is made (switch "build").
    bool build = false;
};

// The switch "build" ("-build" or "/build", any case) among program arguments.
bool HasBuildSwitch(const QStringList& arguments);

// "Struktura PBŘ": the chapters of the complete report as a tree, their records and texts, and
// the report templates composed from them. Never modal; it frees itself when closed.
class TReportStruct final : public QMainWindow
{
    Q_OBJECT

public:
    using Proc = std::function<void()>;

    TReportStruct(ReportStructHost host, Proc iApplyProc, Proc iCloseProc, QWidget* parent = nullptr);
    ~TReportStruct() override;

    // Creates and shows the window with the template selected.
    static TReportStruct* EditStruct(ReportStructHost host, Proc iApplyProc, Proc iCloseProc,
                                     const QString& ATemplateName);

    // The template list and its selection (selecting loads the template's structure).
    QStringList TemplateNames() const;
    QString SelectedTemplate() const;
    void SelectTemplate(const QString& name);
    QString TemplateFile(const QString& name) const;

    // Composes and saves the structure into a template; raises kx::Exception.
    void SaveTemplate(const QString& name);
    // Loads the structure a template file keeps (nothing for a missing file).
    void LoadStructure(const QString& fileName);

    bool Protected() const;
    bool StructChanged() const noexcept { return fChanged; }
    const ReportStruct& Structure() const noexcept { return fStruct; }
    const StructInfo& Info() const noexcept { return fInfo; }
    int FocusedId() const;
    void FocusChapter(int id);
    // Writes a pending chapter text and the moved positions into the structure.
    void PostPending();

    QAction* Action(const QString& name) const { return fActions.value(name); }
    QTreeWidget* Tree() const noexcept { return fTree; }
    QTreeWidgetItem* Item(int id) const;
    QTextEdit* ChapterEditor() const noexcept { return fText; }
    RichDocument& ChapterDocument() noexcept { return fTextDoc; }
    QTabWidget* Pages() const noexcept { return fPages; }
    RichDocument& TemplateView() noexcept { return fView; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildUi();
    void AddActions();
    // The edit bar's style list, clear format, font and size over the editor of the page shown.
    void AddEditBar(QToolBar& edit);
    QTextEdit* EditTarget() const;
    QAction* AddAction(const QString& name, const QString& caption, std::function<void()> run);
    void UpdateActions();
    void Guarded(const std::function<void()>& run);

    void FillTemplates(const QString& keep);
    void OnTemplateSelected();
    void FillTree();
    void ShowChapter(int id);
    void ShowRecord();
    void LoadChapterText(const StructChapter& c);
    void SaveChapterText();
    void MarkTextChanged();
    void Post();
    void MarkMoved();
    void Renumber(bool all);
    void ApplyReadOnly();
    void ShowInfoCaption();
    QIcon IconFor(int index) const;
    int IconOf(const StructChapter& c) const;
    const PredefinedSection* Section(const QString& guid) const;
    std::optional<QString> AskName(const QString& title, const QString& prompt, const QString& preset,
                                   bool templateName);
    bool Confirm(const QString& text);

    void NewChapter();
    void DeleteChapter();
    void MoveSelected(bool up);
    void MoveLevel(bool out);
    void DropChapters(const QList<int>& ids, int targetId, bool before);
    void InsertVariable();
    void SaveCommand();
    void AddTemplate();
    void DeleteTemplate();
    void RenameTemplate();
    void LoadFromTemplateFile();
    void Refresh();
    void ClearText();
    void RecordEdited(const std::function<void(StructChapter&)>& change);
    void ContentKindChanged(int kind);
    void SectionChanged(int index);
    void FillSectionsPage();
    void ShowSectionDefinition(int row);
    void SaveSectionDefinition();

    ReportStructHost fHost;
    Proc fApply;
    Proc fClose;
    ReportStruct fStruct;
    StructInfo fInfo;
    QList<PredefinedSection> fSections;
    QString fCaption;
    QString fSelected;     // the template the structure belongs to
    bool fChanged = false;
    bool fTextChanged = false;
    bool fMoved = false;
    bool fLoading = false;
    // The set of the active style name, which every loaded text takes; none: the texts' own.
    std::optional<RichStyleTable> fEditorStyles;
    void TakeEditorStyles(RichDocument& doc);
    int fEditId = 0;
    // The tree width to restore at the first showing.
    int fTreeWidth = 0;
    int fSectionRow = -1;
    bool fSectionChanged = false;
    QTimer fMoveTimer;
    QHash<QString, QAction*> fActions;

    RichDocument fTextDoc;
    RichDocument fPopisDoc;
    RichDocument fDefineDoc;
    RichDocument fView;
    QComboBox* fTemplates = nullptr;
    QTreeWidget* fTree = nullptr;
    QTabWidget* fPages = nullptr;
    QTextEdit* fText = nullptr;
    QTextEdit* fPopis = nullptr;
    QTextEdit* fDefine = nullptr;
    QTextEdit* fViewEdit = nullptr;
    QTableWidget* fSectionGrid = nullptr;
    QWidget* fRecord = nullptr;
    QLineEdit* edJmeno = nullptr;
    QLineEdit* edNadpis = nullptr;
    QCheckBox* cbTiskNadpisu = nullptr;
    QComboBox* cbStylNadpisu = nullptr;
    QCheckBox* cbNewPage = nullptr;
    QCheckBox* cbTisk = nullptr;
    QCheckBox* cbTisknoutPrazdne = nullptr;
    QCheckBox* cbStavebniObjekt = nullptr;
    QComboBox* cbTypObsahu = nullptr;
    QComboBox* cbDefinice = nullptr;
    QLineEdit* edEditor = nullptr;
    QComboBox* cbOldEditor = nullptr;
    std::array<QList<QCheckBox*>, caCount> fMaskBoxes;
};

} // namespace kx
