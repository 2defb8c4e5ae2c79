#pragma once

#include <QList>
#include <QObject>

#include <functional>

class QAction;
class QEvent;
class QMenu;
class QTextEdit;
class QWidget;

namespace kx {

class IDataSource;
class RichDocument;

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

signals:
    // A command changed the document.
    void Modified();
    // Ctrl+click on an included file that exists: the window opens it.
    void OpenIncludedFile(const QString& fileName);

private:
    TargetProc fTarget;
    SourceProc fSource;
    QWidget* fDialogParent;
};

} // namespace kx
