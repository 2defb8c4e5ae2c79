#pragma once

#include "workspace/ui/Vypocet.h"

#include <QComboBox>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <set>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;

namespace kx {

class TEditN;
class tOdstupy02;

// The editor of the ČSN 73 0802 family (codes 2, 33, 35 and 342): the fire-risk inputs of
// ČSN 73 0802, the residential groups of ČSN 73 0833, the health-care groups of ČSN 73 0835,
// the coefficient c, the manual coefficients of the whole compartment and the simplified
// calculation of a family house.
class T_Vypocet02 final : public T_Vypocet
{
    Q_OBJECT

public:
    explicit T_Vypocet02(T_MainVyp* owner);

    // --- The family's sets ---
    static constexpr int TypZadani = 1; // the usage tables of ČSN 73 0802
    static constexpr int MainNorma = 2;

    // --- Overrides ---
    void SetNorma(int code) override;
    void UpdatePage(int index) override;
    void UpdateDataZBudovy() override;
    // The calculated c shown without its change handler, so its hint and the change mark stay.
    void SetC(double value, const QString& guid) override;
    // The family's print objects (PrintLists02.cpp).
    std::unique_ptr<tPrintObjects> CreatePrintUsek(std::unique_ptr<tPrintObjects> list) override;
    std::unique_ptr<tPrintObjects> CreatePrintMistnost(std::unique_ptr<tPrintObjects> list) override;
    std::unique_ptr<tPrintObjects> CreatePrintUsekCesty(std::unique_ptr<tPrintObjects> list) override;
    std::unique_ptr<tPrintObjects> CreatePrintOdstup(std::unique_ptr<tPrintObjects> list) override;
    QString PrintNazevCesty(tPol& cesta) override;
    void PrintTabSPB(tTisk& Prn, const std::set<int>& levels) override;

    // Prepares the simplified input of a family house.
    void VytvorRD();
    // PocitatTu follows the c table's row while c comes from the table.
    void VypocetC();
    // After the coefficient-c dialog ended with OK (its choice already in the compartment).
    void PoDialoguC(const QString& popis);
    // The coefficient-c dialog of its own Part: true on OK with the description of the choice.
    using tDialogC = std::function<bool(QString& popis)>;
    void SetDialogC(tDialogC dialog) { fDialogC = std::move(dialog); }
    // The family's inputs of the separation distances.
    tOdstupy02* Odstupy() const noexcept { return fOdstupy; }

    // --- Controls of the compartment page ---
    QWidget* pnZpusob = nullptr;
    QCheckBox* SnizitTeO40 = nullptr;
    QCheckBox* PocitatTu = nullptr;
    QCheckBox* EvakuaceMenisNezZakoureni = nullptr;
    QGroupBox* pnAZ = nullptr;
    QRadioButton *AZ1 = nullptr, *AZ2 = nullptr, *LZ1 = nullptr, *LZ2 = nullptr, *Jesle = nullptr;
    QCheckBox* SamObjektAZ1 = nullptr;
    QCheckBox* StalaSluzbaAZ2 = nullptr;
    QCheckBox* VyssiPodlaziAZ2 = nullptr;
    QCheckBox* VyssiPodlaziLZ1 = nullptr;
    QComboBox* UrceniLZ2 = nullptr;
    QGroupBox* pnOB = nullptr;
    QRadioButton *OB1 = nullptr, *OB2 = nullptr, *OB3 = nullptr, *OB4 = nullptr;
    QCheckBox* UsekProSklad = nullptr;
    QCheckBox* OBdo20 = nullptr;
    QWidget* pnOBdo20 = nullptr;
    QRadioButton* OBdo20sklad = nullptr;
    QRadioButton* OBdo20bunka = nullptr;
    QCheckBox* PUobBunky = nullptr;
    QCheckBox* ZjednodusenyVypocet = nullptr;
    QCheckBox* GarazRD = nullptr;
    QGroupBox* Podzemi = nullptr;
    QGroupBox* gbKoefC = nullptr;
    TEditN* Cu = nullptr;
    QCheckBox* CzTab = nullptr;
    QLabel* lbCriziko = nullptr;
    QCheckBox* Criziko = nullptr;
    QCheckBox* Czmensit = nullptr;
    QGroupBox* gbCelyUsek = nullptr;
    QCheckBox *zSMu = nullptr, *zAu = nullptr, *zBu = nullptr, *zPu = nullptr, *zHsu = nullptr;
    TEditN *SMu = nullptr, *Au = nullptr, *Bu = nullptr, *Pu = nullptr, *Hsu = nullptr;
    QGroupBox* gbRD = nullptr;
    TEditN* Prd = nullptr;
    TEditN* Srd = nullptr;
    // --- Room page ---
    TEditN* DodatkoveAsM = nullptr;

protected:
    void CreateFamily() override;

private:
    void CreateSkupiny(QWidget* parent);
    void CreateKoeficienty(QWidget* parent);
    void SkupinaClick(QRadioButton* button, QWidget* panel);
    void CzTabClick();
    void zHsuClick();
    void HsuChange();
    void UkazGarazRD();
    // The rules of the compartment page: the groups of ČSN 73 0833 and the family house.
    void PravidlaUseku();
    // 0 "ostatní objekty", 1 "výrobní objekt", 2 "rodinný domek" of the window's building.
    int TypObjektu() const;
    void Zmena();

    // Shown exactly while the escape-route tab is: everything but the family-house inputs.
    QList<QWidget*> fPlnyVypocet;
    tDialogC fDialogC;
    tOdstupy02* fOdstupy = nullptr;
    // The window's building type, found once (TypObjektu).
    mutable QPointer<QComboBox> fTypObjektu;
};

} // namespace kx
