#pragma once

#include "workspace/KonstrukceTables.h"

#include <QWidget>

class QLabel;
class QTableView;
class QToolButton;

namespace kx {

class T_Vypocet;
class tKonstrukceGridModel;

// The page "Konstrukce" of the compartment editor: the current compartment's constructions and
// closures (the window keeps its tables filtered to the compartment) in two grids, with the
// fire resistance their use requires at the compartment's level and its evaluation.
class tKonstrukceEditor : public QWidget
{
    Q_OBJECT

public:
    tKonstrukceEditor(T_Vypocet& editor, QWidget* parent);
    ~tKonstrukceEditor() override;

    QTableView* grMaterial() const noexcept { return fGrids[0]; }
    QTableView* grUzavery() const noexcept { return fGrids[1]; }
    // The extra buttons 16 to 19 of a grid's navigator and its record counter.
    QToolButton* Button(bool closure, int number) const;
    QLabel* Pocitadlo(bool closure) const noexcept { return fPocitadla[closure ? 1 : 0]; }

    // The level of the current compartment for its constructions (0 without one).
    int SPBUseku() const;
    // Evaluates the construction rows at the compartment's level, or the closure rows each at the
    // higher level of its two compartments: the current row only or all.
    void UpdateSPB(bool currentOnly);
    void UpdateSPBu(bool currentOnly);
    // The current row of each grid whose cell was edited since its last evaluation.
    void RecalcSPB();
    // Both grids in full, as when the page is shown.
    void UpdateAll();

    // Adds an own (empty) row to the compartment; adds rows picked from the database, or edits
    // the current row; copies rows that other compartments use. Rows are re-evaluated after.
    void NewEmptyMaterial(bool closure);
    void NewMaterial(bool edit, bool several, bool closure);
    void NewUseMaterial(bool closure);
    // Makes this page the editor's active page.
    void GotoKonstrukce();

    // The grids' layouts in the program's settings, per family editor (so loaded once the
    // family's editor is made).
    void LoadGridView();
    void SaveGridView();

    // The window's tables are going: the grids let them go and the page does nothing more.
    void Odpoj();

    bool fRecalcMaterial = false;
    bool fRecalcDvere = false;
    bool fRecalcFlag = false;

private:
    void SetupGrid(int i);
    void UpdatePocitadlo(int i);
    QString ViewName(int i) const;
    tKonstrukceTables& Tables() const;
    MemTable& Table(int i) const;
    QString UsekGUID() const;
    // The building of the current compartment, which its new rows belong to.
    QString BudovaUseku() const;
    // Runs a command; its Czech error goes to a message box.
    void Prikaz(const std::function<void()>& command);

    T_Vypocet& fEditor;
    QTableView* fGrids[2] = {nullptr, nullptr};
    tKonstrukceGridModel* fModels[2] = {nullptr, nullptr};
    QToolButton* fButtons[2][4] = {};
    QLabel* fPocitadla[2] = {nullptr, nullptr};
    bool fOdpojeno = false;
};

} // namespace kx
