#pragma once

#include <QString>
#include <QStringList>

#include <bitset>

namespace kx {

// The pure rules of the ČSN 73 0802 family: limits, table choices and formulas on plain values,
// without the state of an object. The family's objects apply them.

// --- Escape routes ---

// Space factors of persons moving by themselves, of limited mobility and immobile.
struct tSoucinitele02
{
    double S1 = 0, S2 = 0, S3 = 0;
};
// By the route type (protected: 3 to 5, types A to C) and whether the escape is simultaneous.
tSoucinitele02 SouciniteleOsob02(int typCesty, bool soucasny);

// Speed [m/min] and capacity of one lane [persons/min] by the way of escape (0 level, 1 down
// the stairs, 2 up the stairs).
struct tRychlost02
{
    double vu = 0, Ku = 0;
};
tRychlost02 RychlostUniku02(int unikPo);

// A value reduced (1) or increased (2) by 25 %, else unchanged.
double Zmenit25(double value, int zmenit);
// Lane capacity on stairs steeper than 35° (1.5 % for each whole half degree), a quarter above 60°.
double KapacitaNaSchodech02(double K, int unikPo, double sklon);
// Lanes needed for Es persons at capacity K: at least 1, rounded up to a half lane.
double PotrebnePruhy02(double Es, double K);
// Time of escape through a segment of length Lu with Usk lanes [min].
double DobaUniku02(double Lu, double vu, double Es, double Ku, double Usk, bool shromazdovaciProstor);
// Routes needed out of an assembly space of coefficient SHk.
int PotrebneCestyZeShr02(double SHk);
// Class 1 to 3 of an assembly space: the underground floor, else by the fire height.
int TridaShrProstoru02(int podzemi, double Hpu);

// What extends and caps the limit length of an unprotected route.
struct tMezDelka02
{
    bool viceCest = false;
    int podzemi = 0;
    double Hpu = 0;
    bool prodlouzeniA = false;
    double Cu = 0;
    bool CzTab = false;
    int Cx = 0;
    double aUseku = 0;
    bool prodlouzeniB = false;
    bool prodlouzeniC = false;
    bool neSousedniRiziko = false;
    double sousedniUsek = 0;
    bool prodlouzeniD = false;
    int osobSamPoh = 0;
};
// The tabulated (or balcony) limit length L extended and capped.
double MezDelkaNechranene02(double L, const tMezDelka02& m);

// --- Separation distances ---

// Area of the fire-open parts of a facade wall Sp [m²]: a percentage of it, or the fully open,
// partly open and cladding areas weighed by the flux I of the fire (taken at their own areas
// when the weighed sum exceeds the wall).
double OtevrenaPlocha02(double Sp, bool zadanoProcenty, double procenta, double I, double zcela, double castecne,
                        double plast);
// Percentage of open areas, 0 for a wall without area.
double ProcentoOtevrenych02(double Spo, double Sp);

// --- Fire compartment ---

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

} // namespace kx
