#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;

namespace kx {

class T_Vypocet;
class TEditN;

// The fire-risk inputs of a ČSN 73 0804 compartment on the fire-risk page: the coefficients c, k4
// and k7, the determination of Sk, the group of production and operation, the garages and the
// ČSN 73 0845 warehouse, the room height for the whole compartment.
class tRiziko04 : public QWidget
{
    Q_OBJECT

public:
    tRiziko04(T_Vypocet* editor, QWidget* parent);

    // The standard's panels: garages for 4 and 344, the warehouse for 45, neither for 42.
    void SetNorma(int code);
    // A compartment without a stored choice of Sk is calculated from its rooms' dimensions: so it
    // shows before it is read.
    void PredctenimUseku();
    // A group of production is always chosen.
    void VyberSkupinuPV();

    // The dialogs of the coefficients and of the stored goods, given by their owners; each runs
    // on the compartment's section and answers OK with its value and its description.
    std::function<bool(const QString& section, double& value, QString& popis)> fDialogC, fDialogK4, fDialogK7;
    // Stored goods: Q and the area the dialog computes, before and after.
    std::function<bool(const QString& section, double& q, double& plochaPred, double& plocha)> fDialogZbozi;

    TEditN* C;
    QCheckBox* CzTab;
    TEditN* K4;
    TEditN* K7;
    QCheckBox* K7_snizit_dle_6_3;
    QRadioButton* AproxSk;
    QRadioButton* VypocetSK;
    QGroupBox* PolohaUseku;
    QCheckBox* VolnySklad;
    QComboBox* SkupinaPV;
    QCheckBox* VznikVybuchu;
    QCheckBox* SnizitTeO40;
    QCheckBox* zHsu;
    TEditN* Hsu;

    QCheckBox* Garaze;
    QWidget* pnGaraze;
    QGroupBox* SkupinaGarazi;
    QGroupBox* TypGarazi;
    TEditN* PocetStani;
    QRadioButton* VolneStojici;
    QRadioButton* Vestavena;
    QCheckBox* Oddeleni;
    QCheckBox* Plyn;
    QCheckBox* Zakladac;
    QWidget* pnZakladac;
    QGroupBox* TypZakladace;
    QRadioButton* ZaklSamocinny;
    QRadioButton* ZaklMechanicky;

    QGroupBox* pn45Sklad;
    QGroupBox* pn45Latky;
    TEditN* Hsc;
    TEditN* Hsp;
    QCheckBox* Tuhe;
    QCheckBox* P1;
    QCheckBox* P2;
    QCheckBox* K3;
    QCheckBox* K2;
    QCheckBox* K1;
    QRadioButton* taue45;
    QRadioButton* Tau45;
    TEditN* Q45;
    TEditN* PlochaPU45;
    QGroupBox* Skupina45;

private:
    void BuildKoeficienty(QWidget* box);
    void BuildGaraze(QWidget* box);
    void Build45(QWidget* box);
    void Connect();
    void GarazeOnOff();
    void TypGaraziClick();
    void ZakladacClick();
    void Tau45Click();
    void zHsuClick();
    void HsuChange();
    void KoeficientDialog(TEditN* edit, const std::function<bool(const QString&, double&, QString&)>& dialog,
                          bool markFirst);
    void DialogC();
    void DialogZbozi();
    QString UsekSection() const;
    void Zmena();

    T_Vypocet* fEditor;
};

} // namespace kx
