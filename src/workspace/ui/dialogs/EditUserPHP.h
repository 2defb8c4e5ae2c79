#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace kx {

class TEditN;
class tPHP;
class tTabulkaPHP;

// The dialog of one user extinguisher: name, units for fire classes A and B, capability.
class T_EditUserPHP : public QDialog
{
    Q_OBJECT
public:
    T_EditUserPHP(tPHP& php, const tTabulkaPHP& table, QWidget* parent = nullptr);

    // Writes the values into the record when something was changed; true then.
    bool Apply();

    tPHP& PHP;
    bool JeZmena = false;

    TEditN* nazev;
    TEditN* HJA;
    TEditN* HJB;
    TEditN* HaSchop;
    QLabel* lbChyba;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

private:
    void Zmena();
    void Kontrola();
    void VelkaPismena();

    const tTabulkaPHP& fTable;
};

// The dialog on the record; true when confirmed with OK after a change, the record then holding
// the new values (the capability without blanks, at most 20 characters).
bool EditPHP(tPHP& php, const tTabulkaPHP& table);

} // namespace kx
