#pragma once

#include "core/ui/HelpDialog.h"

#include <QStringList>

class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;

namespace kx {

class TEditN;

// The openings database as the opening dialog uses it; the workspace provides it.
class IDatabazeOtvoru
{
public:
    virtual ~IDatabazeOtvoru() = default;
    // The chosen entry's value string, empty when nothing was chosen.
    virtual QString VyberOtvor() = 0;
    virtual void PridejOtvor(const QString& value) = 0;
};

// The dialog in which one opening of a room is entered or changed.
class T_Otvor : public T_HelpDialog
{
    Q_OBJECT
public:
    explicit T_Otvor(QWidget* parent = nullptr, IDatabazeOtvoru* database = nullptr);

    // True unless cancelled; Dalsi() tells whether it ended with "Další".
    bool Execute(const QString& value, const QStringList& otvory);
    // The same with the database button disabled (for the database's own entries).
    bool DBExecute(const QString& value, const QStringList& otvory);
    // Fills the dialog as Execute does, without showing it.
    void Prepare(const QString& value, const QStringList& otvory);
    QString Value() const;
    void AssignOtvor(const QString& value);
    bool Dalsi() const noexcept { return fDalsi; }

    TEditN* Nazev;
    QComboBox* Typ;
    TEditN* Vyska;
    TEditN* Sirka;
    TEditN* Pocet;
    TEditN* Plocha;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* RetryBtn;
    QToolButton* sbOtvory;
    QAction* aPrevzit;
    QAction* aVlozit;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void TypChange();
    void SpoctiPlochu();
    void NavrhniNazev();
    void Kontrola();
    void Prevzit();

    IDatabazeOtvoru* fDatabase;
    QStringList fOtvory;
    bool fDalsi = false;
    bool fInUpdate = false;
};

} // namespace kx
