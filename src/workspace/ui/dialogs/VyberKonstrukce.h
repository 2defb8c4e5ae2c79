#pragma once

#include "core/table/MemTable.h"
#include "core/ui/HelpDialog.h"

#include <QAbstractItemModel>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QToolBar;
class QTreeView;
class QWidget;

namespace kx {

class MemTableModel;
class Tdm;

// The name of a compartment of a GUID; empty when there is none.
using tNazevUseku = std::function<QString(const QString& guid)>;

// A grid's rows of one picker table, flat or grouped by compartment (a group row above the rows
// of each compartment). Cells show and edit through the table's own item model, so an edit of
// the choice goes through the table and its hooks.
class tVyberModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    tVyberModel(MemTable& table, tNazevUseku nazevUseku, QObject* parent = nullptr);

    MemTable& Table() const noexcept { return fTable; }
    void SetGrouped(bool on);
    bool Grouped() const noexcept { return fGrouped; }
    // The table's view row of an index; -1 for a group row.
    int ViewRow(const QModelIndex& index) const;
    QModelIndex IndexOfViewRow(int viewRow, int column = 0) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Group
    {
        QString guid;
        std::vector<int> rows; // view rows
    };
    void Rebuild();

    MemTable& fTable;
    tNazevUseku fNazevUseku;
    MemTableModel* fFlat;
    bool fGrouped = false;
    std::vector<Group> fGroups;
    std::vector<std::pair<int, int>> fPlace; // view row -> (group, position)
};

// Picks constructions and closures that other compartments of the calculation already use.
class T_VyberKonstrukce : public T_HelpDialog
{
    Q_OBJECT
public:
    // konstrukce, uzavery: the rows offered, null when not offered; dm: where the grid layouts
    // are kept (none: the design layout).
    T_VyberKonstrukce(const QString& caption, MemTable* konstrukce, MemTable* uzavery, tNazevUseku nazevUseku,
                      Tdm* dm, QWidget* parent = nullptr);
    ~T_VyberKonstrukce() override;

    // The uqID values of the chosen rows of a table, in table order.
    static QStringList Vybrane(const MemTable& table);

    // Ctrl+click: the row's choice inverted; Alt+click: every row of the row's compartment gets
    // the inverse of the row's choice.
    void Prepni(int grid, int viewRow);
    void PrepniUsek(int grid, int viewRow);
    // Every row of a compartment chosen or not.
    void NastavUsek(int grid, const QString& guid, bool vybrano);
    // Grouping by compartment in both grids.
    void SetStrom(bool on);
    // Stores the layouts and the closure grid's height (run once, when the dialog closes).
    void Uloz();

    bool fEditOK = false;

    MemTable tbMaterial;
    MemTable tbUzavery;
    QTreeView* grMaterial;
    QTreeView* grUzavery;
    QLineEdit* edFiltr[2];
    QLabel* lbPocet[2];
    QSplitter* cxSplitter1;
    QToolBar* tbNastroje;
    QAction* acVyberK;
    QAction* acOdeberK;
    QAction* acVyberDverePU;
    QAction* acOdeberDverePU;
    QAction* acStrom;
    QWidget* pnOkStorno;
    QPushButton* btOK;
    QPushButton* btStorno;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void done(int r) override;

private:
    QWidget* CreateGrid(int i, MemTable& table);
    void Naplnit(MemTable& target, MemTable& source);
    void Filtr(int grid);
    void UpdateActions();
    void UpdatePocet(int grid);
    void PoUlozeni(MemTable& table);
    int GridOf(QObject* o) const;

    tNazevUseku fNazevUseku;
    Tdm* fDm;
    QTreeView* fGrids[2] = {nullptr, nullptr};
    tVyberModel* fModels[2] = {nullptr, nullptr};
    QWidget* fPanels[2] = {nullptr, nullptr};
    MemTable* fSources[2] = {nullptr, nullptr};
    // The row a modified press acted on, so that the double click that follows does not undo it.
    int fPressGrid = -1;
    int fPressRow = -1;
    bool fSaved = false;
};

// The modal picker; true on OK, the lists then holding the chosen rows' uqID values (a list whose
// table was not passed is left as it was).
bool Vyber(const QString& caption, MemTable* konstrukce, MemTable* uzavery, QStringList& uzaveryIDs,
           QStringList& konstrukceIDs, const tNazevUseku& nazevUseku);

} // namespace kx
