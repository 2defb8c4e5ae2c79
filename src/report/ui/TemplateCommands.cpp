#include "report/ui/TemplateCommands.h"

#include <QAction>

namespace kx {

TemplateCommands::TemplateCommands(TargetProc target, SourceProc source, QWidget* dialogParent, QObject* parent)
    : QObject(parent), fTarget(std::move(target)), fSource(std::move(source)), fDialogParent(dialogParent)
{
}

TemplateCommands::~TemplateCommands() = default;

QList<QAction*> TemplateCommands::SectionActions() const { return {}; }
QList<QAction*> TemplateCommands::ClipboardActions() const { return {}; }
QList<QAction*> TemplateCommands::VariableActions() const { return {}; }
void TemplateCommands::UpdateActions() {}
void TemplateCommands::AddToContextMenu(QMenu*) {}
bool TemplateCommands::EditorEvent(QTextEdit*, QEvent*) { return false; }

} // namespace kx
