#pragma once

#include "model/common/Cesta.h"
#include "model/common/Varianta.h"

#include <QString>

#include <memory>

namespace kx {

class tUsek;

// --- Rules of ČSN 73 0802 for escape routes, on plain values ---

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

// --- Classes ---

class tCesta02;

// A route variant of ČSN 73 0802.
class tVarCesty02 : public tVarCesty
{
    Q_OBJECT
public:
    using tVarCesty::tVarCesty;

    bool Tisknout() override;
    std::unique_ptr<tPol> CreatePol(const QString& name) override;
    // Persons counted for the assembly space over the variant's routes.
    int PocetShrOsob();
};

// A segment of a ČSN 73 0802 route.
class tUsekCesty02 : public tUsekCesty
{
    Q_OBJECT
public:
    using tUsekCesty::tUsekCesty;

    tCesta02* Cesta02() const;
    // Raises the calculation error; the route stores it.
    void Vypocet() override;
    void SaveVypocet() override;
    QString GetResult() override;
    bool OkVypocet() override;

    // Capacity of one lane [persons/min].
    double K = 0;
};

// An escape route of ČSN 73 0802.
class tCesta02 : public tCesta
{
    Q_OBJECT
public:
    using tCesta::tCesta;

    void Vypocet() override;
    QString GetResult() override;
    bool OkVypocet() override;
    std::unique_ptr<tPol> CreatePol(const QString& name) override;
    int PocetCest() override;
    double MezDelka() override;
    void InitS1S2S3() override;

    // The coefficient a of the route: its own on a balcony, else the compartment's.
    double A();
    // The compartment's a: entered, else calculated.
    double AUseku();
    bool JeShrPr() const { return CSN31 && SHk > 1; }
    bool KontrolovatMezniDelku();
    // Routes of the variant that lead out of the assembly space.
    int PocetShrCest();
    int PocetShrOsob();
    // The sum over the variant's routes.
    int PocetShrOsobVarianty();
    // Persons times their space factors.
    double Es() const { return E1 * S1 + E2 * S2 + E3 * S3; }

    int VP = 0;
    bool CSN31 = false;
    double SHk = 0;
    double VPx = 0;

protected:
    void Spocti() override;

private:
    // The assembly-space rules of ČSN 73 0831; raises the calculation error.
    void Shromazdovani();
};

} // namespace kx
