#pragma once

#include "core/table/MemTable.h"
#include "core/ui/HelpDialog.h"
#include "database/dmKalorix.h"
#include "database/ui/RecordCommands.h"

#include <QHash>
#include <QMap>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMainWindow;
class QMenu;
class QSortFilterProxyModel;
class QSplitter;
class QTabBar;
class QTableView;
class QToolBar;
class QToolButton;
class QWidget;

namespace kx {

class TfrViewDB;
class tGroupBox;
class tGroupModel;
class tKonstrukceModel;

// The window "Databáze požárních konstrukcí": the constructions of the database in a grid with
// a detail panel, stored column views and row filters, a restriction by usage, the record and
// database commands; in pick mode also the tabs of the constructions chosen for a calculation.
// Made anew for each use and shown modally.
class T_MainDB : public T_HelpDialog
{
    Q_OBJECT
public:
    explicit T_MainDB(QWidget* parent = nullptr);
    ~T_MainDB() override;

    void SetZadaniKonstrukce(bool on);
    void SetEditDatabase(bool on);
    bool ZadaniKonstrukce() const noexcept { return FZadaniKonstrukce; }
    bool EditDatabase() const noexcept { return FEditDatabase; }
    void SetOmezeni(std::uint64_t value);
    std::uint64_t Omezeni() const noexcept { return fOmezeni; }
    void LoadDesktop();
    void InitConfig();
    void OpenConfig();
    void LoadView();
    void SaveView();
    // Shows the grid's columns of these fields in this order, the others hidden.
    void ShowColumns(const QStringList& fields);
    bool CheckROView();
    void LoadFilter();
    void SaveFilter();
    void ClearFilter();
    bool CheckROFilter();
    // The IDs of the selected grid rows, comma-separated, in selection order.
    QString GetSelectedList() const;
    void SwitchView();
    TLiteQuery& tbKonstrukce() const;

    // The grid's filter criteria: a pattern per field ("*" any run, "?" one character, no regard
    // to case), switched on or off as a whole; stored as bytes of their own.
    void SetColumnFilter(const QString& field, const QString& pattern);
    QMap<QString, QString> FilterCriteria() const { return fCriteria; }
    bool FilterActive() const noexcept { return fCriteriaActive && !fCriteria.isEmpty(); }
    QByteArray FilterStream() const;
    void SetFilterStream(const QByteArray& bytes);

    // Pick mode.
    bool MyEditKonstrukce(MemTable& aData, int iTypZadani, bool iMultiEdit, bool iUzaver);
    bool AssignRec(bool iAssignRec);
    QString TabID(int tab) const;
    MemTable& vtData() noexcept { return fPick; }
    void SetUsages(const QString& ids);
    QString Usages() const;

    // Parts the tests and the picture tool reach.
    QAction* Action(const QString& name) const;
    QTableView* Grid() const noexcept { return cxGrid1DBTableView1; }
    tKonstrukceModel* Model() const noexcept { return fModel; }
    QTabBar* Tabs() const noexcept { return tcData; }
    TfrViewDB* View() const noexcept { return frViewDB1; }
    QComboBox* ViewChooser() const noexcept { return dxBarLookupCombo1; }
    QComboBox* FilterChooser() const noexcept { return dxBarLookupCombo2; }
    QWidget* ButtonPanel() const noexcept { return pnButton; }
    QToolBar* Bar(const QString& title) const;
    tGroupBox* GroupBox() const noexcept { return fGroupBox; }
    tGroupModel* Groups() const noexcept { return fGroup; }
    // Groups the grid by one more column (the next level); Ungroup takes a level out.
    void GroupBy(const QString& field);
    void Ungroup(const QString& field);
    QStringList GroupFields() const;
    // The grid's arrangement as a stored view keeps it: the header's state and the grouping (the
    // layout kept at closing has no grouping, as the box is off at start).
    QByteArray GridState() const;
    void SetGridState(const QByteArray& data);
    // Selects the grid row of a construction ID (focused and selected); false when not shown.
    bool SelectId(const QVariant& id);
    // The grid's rows again from the data set, the focused construction kept.
    void ReloadGrid();

    // The file dialogs (the tests answer them): save is the copy's target, else the file to open.
    std::function<QString(bool save)> PickFile;
    // Starts the program anew after the look was reset.
    std::function<void()> RestartProgram;

protected:
    void done(int r) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildActions();
    void BuildBars();
    void BuildGrid(QWidget* host);
    void BuildPickPanel(QWidget* host);
    QAction* Add(const QString& name, const QString& caption, const QString& hint, const QString& category,
                 std::function<void()> run);
    void Run(const std::function<void()>& command);
    void UpdateActions();
    void RunSync(bool publish);
    QString Section() const;
    void ApplyDataSetFilter();
    void FocusedChanged();
    int FocusedRow() const;
    QVariant Focused(const QString& field) const;
    void FillViews(const QString& select);
    void FillFilters(const QString& select);
    bool LocateView(const QString& name);
    bool LocateFilter(const QString& name);
    void AddView();
    void AddFilter();
    void RenameView();
    void RenameFilter();
    void DeleteView();
    void DeleteFilter();
    void RecordCommand(const tRecordCommand& command, bool refreshView);
    void DeleteKonstrukce();
    void HideKonstrukce();
    void AutorInfo();
    void AutorHide();
    void Compact();
    void DeleteUnusedPopisy();
    void NewGUIDs();
    void CopyDatabase();
    // "Odeslat databázi...": the database packed into a ZIP beside it and handed to the mail client.
    void SendDatabase();
    void OpenOtherDatabase();
    void RunDbConfig();
    void ResetLook();
    void ChooseOmezeni();
    void UpdateCaption();
    bool IsReadOnly(int zdroj) const;
    void RepositionFilterRow();
    void Regrouped();
    void UpdateSpans();
    // The grid row of a construction (a row of the data set) and back; -1 for none or a group row.
    int ViewRow(int dataRow) const;
    int DataRow(int viewRow) const;
    // The nearest row showing a construction from a grid row on in a direction (+1 or -1).
    int NextDataViewRow(int from, int step) const;
    // Focuses and selects a grid row and scrolls to it.
    void FocusViewRow(int row);
    void ColumnList();
    // Pick mode.
    int AddTab();
    void AssignData(int tab, const Tdm::tFieldValue& value, const QStringList& fields);
    void TabChanged(int index);
    void CloseTab(int index);
    void VybratDalsi();
    void NewTabButton();
    void ChooseUsages();
    void UpdateOK();

    Tdm* fDm = nullptr;
    std::function<void()> fOuterUpdateRunning;  // the module's follower before this window
    tRecDialog REC = tRecDialog::EditRec;
    QString fID;
    std::uint64_t fOmezeni = 0;
    QString emRecipient, emName, emSubject, emBody;
    QString fCaption;
    bool SkipSaveDesktop = false;
    bool FZadaniKonstrukce = false;
    bool FEditDatabase = false;
    int fTypZadani = 0;
    bool fMultiEdit = false;
    bool fUzavery = false;
    bool fAssignRec = false;
    bool inEdit = false;
    bool fShown = false;
    bool fInReload = false;
    int fTabSerial = 0;
    QMap<QString, QString> fCriteria;
    bool fCriteriaActive = true;
    MemTable fPick;

    QHash<QString, QAction*> fActions;
    QMainWindow* fBars = nullptr;
    QList<QToolBar*> fToolBars;
    QTabBar* tcData = nullptr;
    QWidget* pnTabs = nullptr;
    QToolButton* btNewTab = nullptr;
    QList<QToolButton*> fTabButtons;
    QTableView* cxGrid1DBTableView1 = nullptr;
    tKonstrukceModel* fModel = nullptr;
    QSortFilterProxyModel* fSort = nullptr;
    tGroupModel* fGroup = nullptr;
    tGroupBox* fGroupBox = nullptr;
    int fDragSection = -1; // the header section pressed, for dragging it into the group box
    QPoint fDragStart;
    QWidget* fFilterRow = nullptr;
    QList<QComboBox*> fFilterEdits;
    QWidget* fNavBar = nullptr;
    QVariant fBookmark;  // the construction ID of the navigator's bookmark
    QLabel* fNavigator = nullptr;
    QSplitter* fSplitter = nullptr;
    TfrViewDB* frViewDB1 = nullptr;
    QWidget* pnButton = nullptr;
    QComboBox* dxBarLookupCombo1 = nullptr;
    QComboBox* dxBarLookupCombo2 = nullptr;
    QLineEdit* edPouziti = nullptr;
    QMenu* fGridMenu = nullptr;
};

// Opens the window in edit mode and returns when the user has closed it.
void EditDatabase(QWidget* parent = nullptr);
// Fills the calculation's table with the constructions the user picks for the usages (with
// iEmpty the usage rows only, without a window); false when nothing was written.
bool EditKonstrukce(MemTable& aData, int iTypZadani, bool iMultiEdit, bool iUzaver, bool iEmpty,
                    QWidget* parent = nullptr);

} // namespace kx
