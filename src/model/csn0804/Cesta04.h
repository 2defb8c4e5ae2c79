#pragma once

#include "model/common/Cesta.h"
#include "model/common/Varianta.h"

#include <QString>

#include <memory>

namespace kx {

// --- Tables of the ČSN 73 0804 escape routes ---

// Coefficients of the persons moving by themselves, of limited mobility and immobile.
struct rS1S2S3
{
    double S1 = 0, S2 = 0, S3 = 0;
};
// Route kind: 0 unprotected (also divided), 1 partly protected by clause a), 2 partly protected
// otherwise, 3 to 5 protected A to C. Phased escape unless soucasny.
rS1S2S3 KoeficientyOsob04(int druh, bool soucasny);

// Speed vu [m/min] and capacity Ku [persons/min] of a segment by its direction of escape (0 level,
// 1 down, 2 up); husto: an unprotected route with at most 2 m² per person. {0, 0} outside.
struct rRychlost
{
    double vu = 0, Ku = 0;
};
rRychlost RychlostUniku04(int unikPo, bool husto);

// Row of the tumax table by the route type (TypCesty), the type of operation 1 to 7 (unprotected
// routes) and TypCastecne (partly protected); -1 outside the table.
int RadekTumax04(int typCesty, int typProvozu, int typCastecne);
// tumax [min] of a row for one route or more routes; 0 outside the table.
double Tumax04(int radek, bool viceCest);

// The ČSN 73 0834 table of partly protected routes by clause 5.6.1 items b1 to b5 (Typ34 0 to 4):
// tumax for one route and more routes (0: not allowed), maximal persons above ground and
// underground. False outside the table.
struct rTab0834
{
    double tumax1 = 0, tumaxVice = 0;
    double osobNad = 0, osobPod = 0;
};
bool Tab0834(int typ34, rTab0834& radek);

// Lanes needed: through the shortest decimal text of the value, down to a half, and up by a half
// when the rest exceeds 0.1 (1.62 gives 2, 1.58 gives 1.5).
double ZaokrouhliUmin(double umin);

class tCesta04;

// A segment of a ČSN 73 0804 escape route; its errors are the route's errors.
class tUsekCesty04 : public tUsekCesty
{
    Q_OBJECT
public:
    using tUsekCesty::tUsekCesty;

    void Vypocet() override;
    // The route calculates its segments: alone a segment has neither the route's Es nor its
    // length, and its errors belong to the route.
    void Recalc() override {}
    QString GetResult() override;
    tCesta04* Cesta04() const;

    double tu1 = 0, tu2 = 0, Ku = 0, vu = 0, u = 0, lu = 0;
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
