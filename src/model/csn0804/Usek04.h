#pragma once

#include "model/common/Usek.h"

#include <QString>
#include <QStringList>

namespace kx {

class tMistnost;

// Inputs of the coefficient c (ČSN 73 0804, 8.2 and ČSN 73 0810 11.6).
struct rVstupC
{
    bool dC1x = false; // EPS with intervention of fire units
    bool dC2x = false; // automatic extinguishing
    int DC2xx = 0;     // 0 SHZ, 1 DHZ, 2 PHZ, 3 VSSHZ, 4 other
    bool dC3x = false; // automatic smoke venting
    int c2t = 0;       // intervention within 7 min, 15 min, later
    int SkupinaPV = 0; // type of operation 1..7 stored as 0..6
    int NadPodlU = 0;
    bool Sklad45 = false; // ČSN 73 0845 warehouse
    int iSPS = 0;         // its storage group
    int Skupina45 = 0;    // its storage type
    double Hsc = 0;
};

struct rKoefC
{
    double c = 1;
    double dC1 = 0, dC2 = 0, dC3 = 0;
    QString ErrorC;
};

// Inputs of the rule that the compartment area need not be limited.
struct rVstupSmax
{
    int MaterialU = 0;
    int SkupinaPV = 0;
    bool EPSneboOdvetrani = false;
    double Taue = 0;
    double c = 1;
    double K7 = 0;
    bool Garaze = false;
    int Podlazi = 0;    // floors of the building
    int NadPodlazi = 0; // above-ground floors of the building
};

// P1, P2 and the permitted area.
struct rPravdepodobnost
{
    double P1 = 0, P2 = 0, P1x = 0, P2x = 0, Smax = 0;
    bool P1prekroceno = false, P2prekroceno = false;
};

// Inputs of the equipment requirements (SHZ 7.2.7, venting 7.2.8, EPS by ČSN 73 0875 4.2.2).
struct rVstupPozadavku
{
    double S = 0, Smax = 0, P_ = 0, pn = 0, F0 = 0;
    int SkupinaPV = 0;
    bool VznikVybuchu = false;
    int PolohaUseku = 0;
    int NadPodlU = 0;
    int Osob = 0;
    // The largest room area per person over the rooms with persons.
    double PlochaNaOsobu = 0;
    double Hpu = 0;
};

struct rPozadavky
{
    bool NutnoSHZ2 = false;
    bool NutnoODV = false;
    // The case of ČSN 73 0875 4.2.2 that requires EPS; empty when none.
    QString EPSinfo;
};

// The fire compartment of the ČSN 73 0804 family (codes 4, 42, 45, 344).
class tUsek04 : public tUsek
{
    Q_OBJECT
    Q_PROPERTY(bool NutnoOsvetleni READ NutnoOsvetleni WRITE SetNutnoOsvetleni)
    Q_PROPERTY(bool TiskPnAn READ TiskPnAn WRITE SetTiskPnAn)
    Q_PROPERTY(double HscMax READ HscMax WRITE SetHscMax)
    Q_PROPERTY(double TGM READ TGM WRITE SetTGM)
    Q_PROPERTY(double TG READ TG WRITE SetTG)
    Q_PROPERTY(bool Podle41a READ Podle41a)
    Q_PROPERTY(bool Podle41b READ Podle41b)
    Q_PROPERTY(bool Podle41c READ Podle41c)
    Q_PROPERTY(bool Podle41d READ Podle41d)

public:
    tUsek04(const QString& iName, IVypocet* iEditor, tDataFile* iData);

    // --- Properties ---
    bool NutnoOsvetleni() const { return FNutnoOsvetleni; }
    void SetNutnoOsvetleni(bool on) { FNutnoOsvetleni = on; }
    bool TiskPnAn() const { return FTiskPnAn; }
    void SetTiskPnAn(bool on) { FTiskPnAn = on; }
    double HscMax() const { return FHscMax; }
    void SetHscMax(double v) { FHscMax = v; }
    double TG() const { return FTG; }
    void SetTG(double v) { FTG = v; }
    double TGM() const { return FTGM; }
    void SetTGM(double v) { FTGM = v; }
    // Warehouse of storage type 0..3 (Podle41a..d).
    bool Podle41(int i);
    bool Podle41a() { return Podle41(0); }
    bool Podle41b() { return Podle41(1); }
    bool Podle41c() { return Podle41(2); }
    bool Podle41d() { return Podle41(3); }
    double PlatneTaue() const { return Taue > Tauem ? Taue : Tauem; }
    double PlatneTau() const { return Tau > Taum ? Tau : Taum; }

    // --- Overrides ---
    void VymazVysledky() override;
    void Vypocet() override;
    QString GetResult() override;
    QString GetLongResult() override;
    bool OkVypocet() override;
    bool Printed(int I) override;
    double Zatizeni34() override { return P_; }
    QString SPBExt() override;
    std::unique_ptr<tPol> CreateVarOdstupu(const QString& name) override;
    std::unique_ptr<tPol> CreateVarCesty(const QString& name) override;
    void AplusB(rRiziko& A, const rRiziko& B) override;
    void VypoctiR(rRiziko& R) override;
    bool JeEPS() override;

    // --- Pure steps of the calculation ---
    static rKoefC VypoctiC(const rVstupC& in);
    // Level index from τe (value) by the number of floors: 0 is I.
    static int VypoctiSPB(int Podlazi, double Hodnota);
    // F0 within 0.005..0.14; with smoke venting and no SHZ/DHZ at least 0.02.
    static double OmezF0(double F0, bool Odvetrani);
    static double VypoctiGama(double F0);
    static double KoefK6(int MaterialU);
    static double KoefK8(double K5, double K6);
    // The upper limit of k8 by the construction system (0 for none).
    static double MezK8(int MaterialU);
    static bool NemusiSmaxPodle(const rVstupSmax& in);
    static rPravdepodobnost VypoctiP(double P1v, double P2v, double c, double S, double K5, double K6, double K7);
    static rPozadavky VypoctiPozadavky(const rVstupPozadavku& in);
    // Temperature of the burning space for a fire duration t [°C].
    static double TeplotaProstoru(double F0, double t);

    // The coefficient c from the compartment's keys: fills c, dC1..dC3 and ErrorC.
    void VypoctiC();
    // Raises the error when K8 is above the limit of the construction system.
    void KontrolaK8();

    // --- Garages and ČSN 73 0845 warehouses (Usek04Garaze.cpp) ---
    // Stand tables, lighting and the k7/k8 limits of a garage.
    void PripravGaraze();
    // The increase of stands and the garage checks (warnings).
    void ZvyseniGarazi();
    // The warehouse with τe given: replaces the main calculation up to the requirement test.
    void VypocetTauE45();
    // Storage group, SPS, P1v, P2v and then k7 of a warehouse in the main calculation.
    void SkupinaSkladu45();
    // Level of a warehouse at least IV; the lower one kept in SPBold.
    void SPBSkladu45();
    // NutnoEPS, NutnoSHZ, NutnoSOZ, NutnoSHZSOZ and HscMax of a warehouse.
    void PozadavkySkladu45();
    // The warnings of the warehouse requirements.
    void CheckOmezeni45();

    // --- Fields ---
    double Te = 0;
    double F0m = 0, F1m = 0, F2m = 0, Gamam = 0, Taum = 0, Tauem = 0, Pm = 0, vvm = 0, vpm = 0;
    // The governing burning rate of the concentrated load.
    double vmm = 0;
    double Gama = 0, Tau = 0, Taue = 0;
    double Smax = 0;
    double Hsc = 0;
    double P_ = 0;
    double K_ = 0;
    double K3 = 0, K4 = 0, K5 = 0, K6 = 0, K7 = 0, K8 = 0;
    double P1 = 0, P2 = 0;
    double Vv = 0, Vm = 0, Vp = 0;
    double F1 = 0, F2 = 0;
    double P1v = 0, P2v = 0;
    double P1x = 0, P2x = 0;
    long double Q = 0;
    int VnejsiVodaSZ = 0;
    double PocetHPSZ = 0;
    bool VnitrniVodaSZ = false;
    bool NemusiSmax = false, MistniZatizeni = false;
    int iSPS = 0;
    QString SPS;
    int iSPBm = 0;
    QString SPBm;
    bool NePHM = false, NutnoSHZ = false, NutnoSHZSOZ = false, NutnoSOZ = false, Norma45 = false, TauE45 = false,
         Garaze = false, OddeleniGarazi = false, VolneStojici = false;
    int SkupinaGarazi = 0, Skupina45 = 0, TypGarazi = 0, PocetStani = 0, MaxPocetStani = 0, MaxPocetStani0 = 0,
        MaxPocetStaniOdd = 0;
    QString ErrorC;
    double dC1 = 0, dC2 = 0, dC3 = 0;
    // Garage factors; Z is the compartment's own field.
    double X = 0, Y = 0, xStani = 0;
    bool VnitrniVodaOK = false;
    double Sk = 0;
    // The governing p1 of a representative room.
    double P1z = 1000000;

    // Inputs read at the start of every calculation.
    bool CzTab = false, dC1x = false, dC2x = false, dC3x = false;
    int DC2xx = 0, c2t = 0, SkupinaPV = 0, MaterialU = 0, PolohaUseku = 0, NadPodlU = 0, UzPodlU = 0;
    // PHZ chosen; SHZ or DHZ chosen; EPS or venting chosen.
    bool ZvolenoPHZ = false, ZvolenoSHZ = false, ZvolenoEPS = false;

protected:
    bool FNutnoOsvetleni = false;
    bool FTiskPnAn = true;
    double FHscMax = 0;
    double FTG = 0, FTGM = 0;

private:
    void CtiVstupy();
    void HlavniVypocet();
    void MistniZatizeniMistnosti(tMistnost& room);
    // Sk of the rooms: the error names the rooms without a perimeter.
    void KontrolaObvodu();
    void KonecVypoctu();
    void TestPozadavku();
    bool NutnoSHZ2 = false, NutnoODV = false;

    // Result texts (Usek04Vysledky.cpp).
    void Napis45(QStringList& out, bool kratky);
    void NapisOmezeni(QStringList& omezeni);
    void ShowOmezeni(QStringList& out, const QStringList& omezeni);
    QString NutnoSHZstr();
};

} // namespace kx
