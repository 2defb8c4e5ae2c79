#pragma once

#include "model/common/Cesta.h"
#include "model/common/Varianta.h"
#include "model/csn0804/Pravidla04.h"

#include <QString>

#include <memory>

namespace kx {

class tCesta04;

// A segment of a ČSN 73 0804 escape route; its errors are the route's errors.
class tUsekCesty04 : public tUsekCesty
{
    Q_OBJECT
public:
    using tUsekCesty::tUsekCesty;

    // The limit length again, once the route knows its tumax.
    void ZapisMaxDelku();
    // The route calculates its segments: alone a segment has neither the route's Es nor its
    // length, and its errors belong to the route.
    void Recalc() override {}
    QString GetResult() override;
    tCesta04* Cesta04() const;

    double tu1 = 0, tu2 = 0, Ku = 0, vu = 0, u = 0, lu = 0;

protected:
    void Spocti() override;
    QString KlicTu() const override;
};

// An escape route checked by the time-based method of ČSN 73 0804 (tumax, lanes, length), with
// the ČSN 73 0834 tables for changes of buildings.
class tCesta04 : public tCesta
{
    Q_OBJECT
public:
    using tCesta::tCesta;

    bool OkVypocet() override;
    void InitS1S2S3() override;

    // E1·S1 + E2·S2 + E3·S3, at least 10.
    double Es();
    bool Garaze();
    // Type of operation 1 to 7; a garage counts as 4.
    int TypProvozu();
    bool OkPocetOsob();

    bool Zrychleni = false;
    double EsU = 0; // Es of the current calculation, read by the segments
    double lu = 0, umin = 0, lumax = 0, tumax = 0, vu = 0, Ku = 0, u = 0;
    int maxosob = 65535;
    bool Rozsirena34 = false;

    // Segments of a 0834 compartment of the 0802 family print with the 0804 editor's lists.
    std::unique_ptr<tPol> CreatePol(const QString& name) override;

protected:
    void Spocti() override;

private:
    double Tumax();
    void ZapisUseky();
};

// An escape-route variant of the ČSN 73 0804 family.
class tVarCesty04 : public tVarCesty
{
    Q_OBJECT
public:
    using tVarCesty::tVarCesty;

    std::unique_ptr<tPol> CreatePol(const QString& name) override;
};

} // namespace kx
