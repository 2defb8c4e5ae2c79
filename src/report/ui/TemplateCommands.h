#pragma once

#include <QList>
#include <QObject>
#include <QStringView>

#include <functional>
#include <utility>

class QAction;
class QEvent;
class QMenu;
class QTextCursor;
class QTextEdit;
class QWidget;

namespace kx {

class IDataSource;
class RichDocument;
struct RichLabel;

// The page editor a command works on: the widget and the document it shows.
struct TemplateTarget
{
    QTextEdit* edit = nullptr;
    RichDocument* doc = nullptr;
};

// The commands that write the marker language into a template: sections, variables and included
// files, inserted, edited, deleted and moved through the clipboard. The template editor window
// owns one, puts its actions on its "Šablona" tab and hands it its page editors' events.
class TemplateCommands : public QObject
{
    Q_OBJECT

public:
    using TargetProc = std::function<TemplateTarget()>;
    using SourceProc = std::function<IDataSource*()>;

    // target: the active page editor; source: the connected data source or nullptr;
    // dialogParent: the owner of the message boxes.
    TemplateCommands(TargetProc target, SourceProc source, QWidget* dialogParent, QObject* parent = nullptr);
    ~TemplateCommands() override;

    // In the order of the tab's groups "Sekce", "Schránka", "Proměnné"; each has its object name.
    QList<QAction*> SectionActions() const;
    QList<QAction*> ClipboardActions() const;
    QList<QAction*> VariableActions() const;

    // Enabled states after a caret move, a clipboard change or a change of the data source.
    void UpdateActions();

    // Puts the commands at the top of a page editor's context menu.
    void AddToContextMenu(QMenu* menu);

    // Double click and Ctrl+click on a page editor's viewport; true when the event was taken.
    bool EditorEvent(QTextEdit* edit, QEvent* event);

    // The commands themselves, on the active page editor at the caret. Each raises kx::Exception
    // before it changes anything when it cannot run; the actions show that message.
    void InsertSection();
    void EditSection();
    void DeleteSection();
    void CopySection();
    void CutSection();
    void PasteSection();
    void InsertVariable();
    void InsertFile();
    void EditVariable();

    // The dialog of a table-of-contents marker's contents definition: true when confirmed, the
    // definition then changed in place. Without it such a marker is not edited.
    using ContentsProc = std::function<bool(QString& contentDef)>;
    void SetContentsEditor(ContentsProc editor) { fContents = std::move(editor); }

signals:
    // A command changed the document.
    void Modified();
    // Ctrl+click on an included file that exists: the window opens it.
    void OpenIncludedFile(const QString& fileName);
    // The contents definition of the table-of-contents marker was confirmed.
    void ContentDefChanged(const QString& contentDef);

private:
    struct Caret;
    TemplateTarget Target() const;
    Caret CaretOf(const TemplateTarget& target) const;
    IDataSource* Source() const;
    // The start and end of the caret's section; raises the refusal when it is not closed.
    static std::pair<int, int> ClosedRange(const Caret& caret, QStringView refusal);
    // The caret after a change, and the change told.
    void Done(const TemplateTarget& target, const QTextCursor& caret);
    void Run(void (TemplateCommands::*command)());
    void DeleteSectionAt(const Caret& caret, bool whole);
    void ReplaceLabel(const TemplateTarget& target, int position, const RichLabel& label);
    QAction* MakeAction(const QString& name, const QString& caption, const QString& category,
                        void (TemplateCommands::*command)());

    TargetProc fTarget;
    SourceProc fSource;
    QWidget* fDialogParent;
    ContentsProc fContents;
    QTextEdit* fEventEdit = nullptr; // the page editor of the event being handled
    QList<QAction*> fSectionActions;
    QList<QAction*> fClipboardActions;
    QList<QAction*> fVariableActions;
    QAction* acInsertSection;
    QAction* acEditSection;
    QAction* acDelSection;
    QAction* acCopySection;
    QAction* acPasteSection;
    QAction* acCutSection;
    QAction* acInsertVar;
    QAction* acEditVar;
    QAction* acInsertFile;
};

} // namespace kx
