#pragma once

#include "model/common/Usek.h"
#include "model/csn0802/Pravidla02.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <bitset>
#include <memory>

namespace kx {

// The fire compartment of the ČSN 73 0802 family (codes 2, 33, 35 and 342).
class tUsek02 : public tUsek
{
    Q_OBJECT
    Q_PROPERTY(bool NutnoEPSa READ NutnoEPSa WRITE SetNutnoEPSa)
    Q_PROPERTY(bool NutnoEPSb READ NutnoEPSb WRITE SetNutnoEPSb)
    Q_PROPERTY(bool NutnoSOZ READ NutnoSOZ WRITE SetNutnoSOZ)
    Q_PROPERTY(bool NutnoSOZp READ NutnoSOZp WRITE SetNutnoSOZp)
    Q_PROPERTY(bool NutnoSHZ READ NutnoSHZ WRITE SetNutnoSHZ)
    Q_PROPERTY(bool NutnoSHZb READ NutnoSHZb WRITE SetNutnoSHZb)
    Q_PROPERTY(bool TiskPnAn READ TiskPnAn WRITE SetTiskPnAn)
    Q_PROPERTY(bool OmezeniVelPU READ OmezeniVelPU WRITE SetOmezeniVelPU)
    Q_PROPERTY(bool Omezeni_34_5_4 READ Omezeni_34_5_4 WRITE SetOmezeni_34_5_4)

public:
    tUsek02(const QString& iName, IVypocet* iEditor, tDataFile* iData);

    // --- Properties ---
    bool NutnoEPSa() const { return FNutnoEPSa; }
    void SetNutnoEPSa(bool on) { FNutnoEPSa = on; }
    bool NutnoEPSb() const { return FNutnoEPSb; }
    void SetNutnoEPSb(bool on) { FNutnoEPSb = on; }
    bool NutnoSOZ() const { return FNutnoSOZ; }
    void SetNutnoSOZ(bool on);
    bool NutnoSOZp() const { return FNutnoSOZp; }
    void SetNutnoSOZp(bool on) { FNutnoSOZp = on; }
    bool NutnoSHZ() const { return FNutnoSHZ; }
    void SetNutnoSHZ(bool on);
    bool NutnoSHZb() const { return FNutnoSHZb; }
    void SetNutnoSHZb(bool on) { FNutnoSHZb = on; }
    bool TiskPnAn() const { return FTiskPnAn; }
    void SetTiskPnAn(bool on) { FTiskPnAn = on; }
    bool OmezeniVelPU() const { return FOmezeniVelPU; }
    void SetOmezeniVelPU(bool on) { FOmezeniVelPU = on; }
    bool Omezeni_34_5_4() const { return FOmezeni_34_5_4; }
    void SetOmezeni_34_5_4(bool on) { FOmezeni_34_5_4 = on; }

    // --- Overridden operations ---
    void Vypocet() override;
    QString GetResult() override;
    QString GetLongResult() override;
    bool OkVypocet() override;
    void PrintInput(tTisk& Prn) override;
    double Zatizeni34() override;
    bool JeBezRizika(double Zatizeni) override;
    std::unique_ptr<tPol> CreateVarOdstupu(const QString& name) override;
    std::unique_ptr<tPol> CreateVarCesty(const QString& name) override;
    void AplusB(rRiziko& A, const rRiziko& B) override;
    void VypoctiR(rRiziko& R) override;
    bool JeEPS() override;
    void ErrorEPS() override;
    bool ZjednodusenyVypocet() override;

    // --- Own operations ---
    // Coefficient c (not clamped); jeVypocetPHP: the value for the extinguishers, not shown.
    double VypocetC(bool jeVypocetPHP);
    bool JeSHZ();
    bool JeSOZ();
    bool JeOmezeni_34_5_4();
    int getMaterial();
    int AktNorma();
    // The key TypCesty of a route variant (its own section, else the building's), -1 when none.
    int TypCestyVarianty(const QString& name);

    // --- Working fields ---
    float N = 0;     // opening coefficient n
    double Tn = 0;   // standard temperature TN [°C]
    double Te = 0;   // smoke-filling time te [min]
    double Sm = 0;   // area of the largest room
    // The compartment's Sk. Kept apart from the fire-load record, whose ČSN 73 0804 part shares
    // storage with the a and pa of this family.
    double Sk = 0;

private:
    void VypocetZjednodusene();
    void VypocetPlny();
    void VypocetVybaveni();

    bool FNutnoEPSb = false, FNutnoEPSa = false, FNutnoSOZp = false, FNutnoSHZ = false, FNutnoSOZ = false,
         FNutnoSHZb = false, FTiskPnAn = false, FOmezeniVelPU = false, FOmezeni_34_5_4 = false;
};

} // namespace kx
