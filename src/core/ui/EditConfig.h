#pragma once

#include "core/ui/HelpDialog.h"

#include <QList>
#include <QVariant>

#include <functional>

class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace kx {

class TVexConfig;

// The editor of typed settings schemas: one page per schema, each a two-column grid in which
// every group is a collapsible category and every item a row with the editor of its kind. OK
// stores every page (each value through the schema, so its change callback runs); Storno
// stores nothing.
class T_Config : public T_HelpDialog
{
    Q_OBJECT
public:
    explicit T_Config(QWidget* parent = nullptr);
    ~T_Config() override;

    // Builds one page per schema in the order given, shows the window and stores on OK.
    bool RunConfig(const QList<TVexConfig*>& configs);
    // Builds the pages without showing the window (RunConfig, tests).
    void AddConfig(TVexConfig& config);
    // Stores every page (OK).
    void SaveConfigs();

    QTabWidget* PageControl() const noexcept { return cxPageControl1; }
    // The grid of a page and the editor of an item's row (nullptr when none).
    QTreeWidget* Grid(int page) const;
    QWidget* RowEditor(const TVexConfig& config, const QString& Section, const QString& Ident) const;
    QTreeWidgetItem* Row(const TVexConfig& config, const QString& Section, const QString& Ident) const;

    QWidget* SelfForm() { return this; }
    void SetToForeground();

private:
    struct Page;
    void CreateConfig(Page& page);
    QWidget* CreateEditor(Page& page, int line, const QVariant& value);
    void SaveConfig(Page& page);
    QVariant RowValue(const Page& page, int line) const;
    void EditConfig(Page& page, int line);

    QTabWidget* cxPageControl1;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QList<Page*> fPages;
};

// FormProc is called with 0 before the schemas are shown and with 1 afterwards.
using TConfigFormProc = std::function<void(int Stage, T_Config* Form)>;
// Shows LocalCfg (first) and GlobalCfg (either may be null); true when confirmed with OK.
bool RunConfig(TVexConfig* LocalCfg, TVexConfig* GlobalCfg, const TConfigFormProc& FormProc = {});

// Editing functions of folder items: a folder picker "Vyberte složku" starting at Value; true
// and Value replaced when a folder was chosen. ReadRelativePath keeps the value relative to the
// user's data folder (RelativePathBase).
bool ReadPath(QVariant& Value);
bool ReadRelativePath(QVariant& Value);
// The folder relative values are taken against: the user's data folder of the program.
QString RelativePathBase();
// The platform's folder picker (with new-folder creation) titled caption, starting at start; the
// chosen folder, empty when cancelled. Tests answer it through SetFolderPicker.
QString PickFolder(const QString& caption, const QString& start);
using FolderPicker = std::function<QString(const QString& caption, const QString& start)>;
void SetFolderPicker(FolderPicker picker);

} // namespace kx
