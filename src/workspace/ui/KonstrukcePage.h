#pragma once

#include "workspace/KonstrukceTables.h"

#include <QWidget>

#include <functional>

class QTableView;
class QToolButton;

namespace kx {

class MemTableModel;
class Tdm;

// The picker of the construction database window (pick mode), for the document's tables.
tKonstrukcePicker DatabaseKonstrukcePicker();

// A grid of rows of a construction table: whole rows selected one at a time, the columns shown in
// the given order and every other column hidden until the user shows it.
void NastavGridKonstrukci(QTableView& grid, const MemTable& table, const QStringList& visible);

// The page "Konstrukce" of the building data: the grids of the document's constructions and
// closures with their commands. The calculation window embeds it on its page tsKonstrukceAll.
class TKonstrukcePage : public QWidget
{
    Q_OBJECT
public:
    // dm: the database module whose settings keep the grids' layouts (views "Material" and
    // "Uzavery"), or null; currentBudova: the GUID of the window's current building.
    TKonstrukcePage(tKonstrukceTables& tables, tKonstrukcePicker picker, std::function<QString()> currentBudova,
                    Tdm* dm = nullptr, QWidget* parent = nullptr);
    ~TKonstrukcePage() override;

    QTableView* grMaterial() const noexcept { return fGrids[0]; }
    QTableView* grUzavery() const noexcept { return fGrids[1]; }
    QToolButton* Button(bool closure, bool fromDatabase) const;

    // The grid commands: edit the current row, or add own rows or rows from the database.
    void EditRow(bool closure);
    void AddRows(bool closure, bool fromDatabase);
    // Stores the layouts of both grids.
    void SaveViews();

private:
    void SetupGrid(int i, MemTable& table);

    tKonstrukceTables& fTables;
    tKonstrukcePicker fPicker;
    std::function<QString()> fCurrentBudova;
    Tdm* fDm;
    QTableView* fGrids[2] = {nullptr, nullptr};
    MemTableModel* fModels[2] = {nullptr, nullptr};
    QToolButton* fButtons[2][2] = {{nullptr, nullptr}, {nullptr, nullptr}};
};

} // namespace kx
