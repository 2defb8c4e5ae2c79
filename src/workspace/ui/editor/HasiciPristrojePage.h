#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QTableWidget;
class QToolButton;

namespace kx {

class T_Vypocet;
class TEditN;
class tPHP;
class tTabulkaPHP;

// The portable-extinguisher page of the compartment: whether extinguishers are calculated, the
// fire class or kind of building, and how many of each extinguisher of the table are provided.
// The grid PHP is stored by the binding; the page fills it from the compartment's stored counts.
class tHasiciPristrojePage : public QWidget
{
    Q_OBJECT

public:
    tHasiciPristrojePage(T_Vypocet* editor, QWidget* parent);

    void PocitatPHPClick();
    // The class or kind chosen: its inputs shown and the grid filled (also when a compartment
    // is read).
    void TypPozaruClick();
    // The user's own extinguishers; the grid is filled again after a change.
    void PridatPHP();
    void OdebratPHP();
    void UpravitPHP();
    // The extinguisher of the current grid row, empty for none.
    QString AktPHP() const;

    // The dialog of one extinguisher and the question before deleting one; the program's by
    // default.
    std::function<bool(tPHP& entry, const tTabulkaPHP& table)> EditDialog;
    std::function<bool(const QString& question)> Potvrzeni;

    QCheckBox* PocitatPHP = nullptr;
    QLabel* lbWarning = nullptr;
    QComboBox* TypPozaruPHP = nullptr;
    QWidget* pnPHPex = nullptr;
    QCheckBox* StrojovnaVytahuPHP = nullptr;
    QCheckBox* RozvodnaPHP = nullptr;
    TEditN* PlochaSkladuPHP = nullptr;
    TEditN* PlochaBezBytuPHP = nullptr;
    TEditN* OsobyPHP = nullptr;
    QGroupBox* TypGarazePHP = nullptr;
    TEditN* PocetStaniPHP = nullptr;
    TEditN* PocPodlPHP = nullptr;
    QTableWidget* PHP = nullptr;
    QToolButton* btAddPHP = nullptr;
    QToolButton* btDelPHP = nullptr;
    QToolButton* btEditPHP = nullptr;
    // Extinguishers of the table whose names cannot be keys of the document: left out, named here.
    QLabel* lbChybaPHP = nullptr;
    QMenu* mnPHP = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildGrid(QWidget* parent);
    void FillGrid(int k);
    void CellSelected(int row);
    void CellChanged(int row, int column);
    void UpdateButtons();
    // The warning: the compartment calculates extinguishers while the building does not.
    void UkazVarovani();
    void ZapnoutVObjektu();

    T_Vypocet* fEditor;
    int fARow = -1;
    bool fFilling = false;
    bool fInCanSelect = false;
};

} // namespace kx
