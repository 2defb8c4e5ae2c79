#pragma once

#include "model/common/Cesta.h"
#include "model/common/Varianta.h"
#include "model/csn0802/Pravidla02.h"

#include <QString>

#include <memory>

namespace kx {

class tUsek;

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
    // Whether the route calculates this segment (not on a partly protected route).
    bool Pocitany() const;
    void SaveVypocet() override;
    QString GetResult() override;
    bool OkVypocet() override;

    // Capacity of one lane [persons/min].
    double K = 0;

protected:
    void Spocti() override;
};

// An escape route of ČSN 73 0802.
class tCesta02 : public tCesta
{
    Q_OBJECT
public:
    using tCesta::tCesta;

    void Vypocet() override;
    // The route's calculation calculates its segments: they are not recalculated first on their
    // own, without the route's persons and limit length.
    void Recalc() override { Vypocet(); }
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
