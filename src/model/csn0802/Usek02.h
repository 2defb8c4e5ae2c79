#pragma once

#include "model/common/Usek.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <bitset>
#include <memory>

namespace kx {

class tTabulkaE;

// The pieces of the ČSN 73 0802 compartment calculation that depend on plain numbers only.
namespace csn0802 {

// v clamped into [min, max].
double Limita(double max, double min, double v);

// The fire height hp with which the c table is consulted: fixed heights below ground.
double HpProC(double Hpu, int Podzemi);
// The block of the c table (0 = C1 .. 3 = C4) for a row Cx of the c dialog, -1 when the row
// takes no table value (c is then 1).
int BlokTabulkyC(int Cx, int CSHZ, bool jeVypocetPHP);
// The coefficient c from the table value B by the row of the c dialog. False (c untouched) for a
// sprinkler PHZ with intervention over 15 minutes, which the standard does not allow.
bool UpravC(int Cx, double B, bool cEps, int c2t, int CSHZ, bool jeVypocetPHP, double& c);

// Coefficient b from the openings (the table value k comes from TabE); n is held in single
// precision as the standard's tables give it.
struct tKoeficientB
{
    float n = 0;
    double k = 0;
    double b = 0;
};
tKoeficientB KoeficientB(const tTabulkaE& TabE, double So, double Ho, double Hs, double S, double Sm, int Cx);

// Permitted usable floors for the construction type (0..2); 0 without fire load.
double PocetPodlaziZ(int Typ, double pvyp);
// The height with which the level is looked up: the fire height, capped for a ČSN 73 0834
// group 2 change of a mixed construction, and fixed heights below ground.
double VyskaProSPB(double h, int Podzemi, bool omezitNa22_5);
// The ČSN 73 0834 group 2 reduction of the level index.
int SnizenySPB34(int iSPB, double an);
// Level index of the simplified calculation; -1 above three floors.
int SPBZjednodusene(int NadPodlU, int MaterialU);
// Compartment without fire risk for the load and the coefficient a (both compared rounded).
bool BezRizika(double Zatizeni, double a);

// Permitted dimensions: MaxDelka < 0 marks dimensions that are not limited.
struct tRozmery
{
    double MaxDelka = 0;
    double MaxSirka = 0;
};
tRozmery UpravRozmery(double Sirka, double Vyska, double pvyp, double a, double c, bool Czmensit, bool CRozmery,
                      int PocPodl);
// Smoke-filling time te [min].
double CasZakoureni(double Hs, double a, int Cx, bool SnizitTeO40);
// Standard temperature TN [°C].
double NormovaTeplota(double pvyp);

// Inputs of the equipment test (EPS, SHZ, SOZ, remote transmission).
struct tVybaveniVstup
{
    double H = 0;  // fire height h
    double Hp = 0; // fire height hp of the compartment
    double S = 0;
    double pn = 0;
    double an = 0;
    double p = 0;
    double F0 = 0;
    double Smax = 0; // MaxSirka·MaxDelka as stored (negative when not limited)
    int Podzemi = 0;
    std::bitset<256> Podlazi; // floors of the compartment's rooms
    int OsobyUseku = 0;       // OsobyPP + OsobyOP + OsobyNP
    int PocetOsobUseku = 0;   // sum of the rooms' PocetOsob
    QList<int> OsobyMistnosti;  // per room PocetOsob + PocetOsobO + PocetOsobN
    QStringList TabulkyPnAn;    // per room the table item of its fire load
    bool JeSHZ = false;
    bool JeSOZ = false;
    bool EvakuaceMenisNezZakoureni = false;
    bool ZdravotnickaZarizeni = false;
    bool ShromazdovaciProstor = false;
    int c2t = 0;
    int NadPodlU = 0;
    bool Norma342 = false;
    int Skupina34 = 0;
};
struct tVybaveni
{
    bool NutnoEPSa = false;
    bool NutnoEPSb = false;
    bool NutnoSHZ = false;
    bool NutnoSHZb = false;
    bool NutnoSOZ = false;
    bool NutnoEPS = false;
    bool NutnoZDP = false;
    QString EPSinfo; // the case letter of ČSN 73 0875 4.2.2
    QString Varovani; // the last warning, empty when none
};
tVybaveni VyhodnotVybaveni(const tVybaveniVstup& v);

} // namespace csn0802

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
