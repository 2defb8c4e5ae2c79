#pragma once

#include "core/ui/HelpDialog.h"

#include <QString>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;
class QWidget;

namespace kx {

class TEditN;
class tTabulkaKP1;

// The small dialogs that derive a coefficient of the fire-risk calculation from descriptive
// choices. Their value-carrying controls are named as the compartment's (or room's) keys: the
// editor loads and stores them through its form binding.
class tKoeficientDialog : public T_HelpDialog
{
    Q_OBJECT
public:
    explicit tKoeficientDialog(const QString& caption, QWidget* parent);

    QWidget* pnTlacitek;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

protected:
    // The dialog's own controls go above the button panel.
    QWidget* Obsah() const noexcept { return fObsah; }

private:
    QWidget* fObsah;
};

// Coefficient c of ČSN 73 0802: the compartment works c out from the stored choice.
class T_KoeficientC02 : public tKoeficientDialog
{
    Q_OBJECT
public:
    explicit T_KoeficientC02(QWidget* parent = nullptr);
    QString GetHint() const;

    QGroupBox* Cx;
    QGroupBox* c2t;
    QCheckBox* cEps;
    QGroupBox* CSHZ;
    QCheckBox* ShromazdovaciProstor;
    QCheckBox* ZdravotnickaZarizeni;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void CxClick(int item);
    void UpdateOK();
    int fPredchozi = 0;
    int fUlozenoC2t = 0;
};

// Coefficient c of ČSN 73 0804: the compartment evaluates the stored keys.
class T_KoeficientC04 : public tKoeficientDialog
{
    Q_OBJECT
public:
    explicit T_KoeficientC04(QWidget* parent = nullptr);
    QString GetHint() const;

    QGroupBox* c2t;
    QCheckBox* dC1x;
    QCheckBox* dC2x;
    QCheckBox* dC3x;
    QGroupBox* DC2xx;
    QCheckBox* ShromazdovaciProstor;
    QCheckBox* ZdravotnickaZarizeni;

private:
    void Povolit();
};

class T_KoeficientK4 : public tKoeficientDialog
{
    Q_OBJECT
public:
    explicit T_KoeficientK4(QWidget* parent = nullptr);
    // The k4 table's cell of the choices; false when none is chosen.
    bool K4(double& value) const;
    QString GetHint() const;

    QGroupBox* rgTypSteny;
    QGroupBox* rgTypPodlahyAStropu;
};

class T_KoeficientK7 : public tKoeficientDialog
{
    Q_OBJECT
public:
    explicit T_KoeficientK7(QWidget* parent = nullptr);
    bool K7(double& value) const;
    QString GetHint() const;

    QGroupBox* rgSkody;
    QGroupBox* PouzitZK7;
};

// The water content of combustible matter and the kp1 it gives.
class T_KoeficientKp1 : public tKoeficientDialog
{
    Q_OBJECT
public:
    explicit T_KoeficientKp1(const tTabulkaKP1& table, QWidget* parent = nullptr);
    // kp1 of the water content; false when the kp1 table has no value for it.
    bool Kp1(double& value) const;
    QString GetHint() const;

    TEditN* ProcentoVodyProKp1;
    QSlider* Procenta;
    QLabel* Vysledek;

private:
    void Zmena();
    void Posun(int position);
    const tTabulkaKP1& fTable;
    bool fPosun = false;
};

// The character of freely stored matter, as its τe.
class T_SkladLatky : public tKoeficientDialog
{
    Q_OBJECT
public:
    explicit T_SkladLatky(QWidget* parent = nullptr);
    QGroupBox* Zatizeni;
};

// The water-content dialog of a contents entry, filled with its water share: on OK kp1, the new
// share and the hint of kp1.
bool ObsahVodyKp1(double procVody, double& kp1, double& noveProcVody, QString& hint, QWidget* parent = nullptr);

// Shows the stored-matter dialog on the item of τe; true on OK, and τe then holds the chosen one.
bool TauSkladLatky(double& tau, QWidget* parent = nullptr);

} // namespace kx
