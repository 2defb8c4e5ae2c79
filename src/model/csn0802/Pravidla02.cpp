/*
 * Numeric rules of a fire safety assessment: escape routes, fire-open wall areas, and a
 * compartment's coefficients, dimensions, safety level and equipment. Results rest on the
 * arguments and the standards tables, and nothing is stored between calls. For the coefficient c
 * the caller goes through BlokTabulkyC, a table lookup and then UpravC, while KoeficientB does its
 * own lookup for b. VyhodnotVybaveni comes late in the calculation, because it takes loads,
 * dimensions and the opening factor as finished inputs.
 */
#include "model/csn0802/Pravidla02.h"
#include "model/base/CheckedMath.h"
#include "model/base/TableValue.h"
#include "model/common/Usek.h"

#include "core/text/StringList.h"
#include "standards/StandardsTables.h"
#include "standards/Values.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace kx {

// --- Escape routes ---

tSoucinitele02 SouciniteleOsob02(int typCesty, bool soucasny)
{
    if (typCesty < 3 || typCesty > 5)
        return {1.0, 1.5, 2.0};
    if (soucasny)
        return {1.0, 1.4, 1.8};
    switch (typCesty) {
    case 3: return {0.8, 1.2, 1.4};
    case 4: return {0.7, 1.1, 1.3};
    default: return {0.6, 1.0, 1.2};
    }
}

tRychlost02 RychlostUniku02(int unikPo)
{
    switch (unikPo) {
    case 1: return {30, 40};
    case 2: return {25, 30};
    default: return {35, 50};
    }
}

double Zmenit25(double value, int zmenit)
{
    if (value == cNeniHodnota)
        return value;
    switch (zmenit) {
    case 1: return value * 0.75;
    case 2: return value * 1.25;
    default: return value;
    }
}

double KapacitaNaSchodech02(double K, int unikPo, double sklon)
{
    if (unikPo <= 0 || K == cNeniHodnota)
        return K;
    if (sklon > 60)
        return K * 0.25;
    // A slope of 40° gives 10 steps and leaves 85 % of K, while 35.4° gives none. At 60° the 50
    // steps leave 25 %, so this branch meets the quarter used above 60° without a jump.
    if (sklon > 35) {
        const double pulStupne = std::trunc((sklon - 35) * 2);
        return K * (100 - 1.5 * pulStupne) / 100;
    }
    return K;
}

double PotrebnePruhy02(double Es, double K)
{
    const double u = K == 0 ? 1 : Div(Es, K);
    return u < 1 ? 1 : UpravaNahoru(u);
}

double DobaUniku02(double Lu, double vu, double Es, double Ku, double Usk, bool shromazdovaciProstor)
{
    // Walking time plus the time the persons need to pass the lanes: Lu 35, vu 35, Es 100, Ku 50
    // and Usk 2 give 0.75 + 1 = 1.75 min.
    const double f = shromazdovaciProstor ? 0.5 : 0.75;
    return Checked(Div(f * Lu, vu) + Div(Es, Ku * Usk));
}

int PotrebneCestyZeShr02(double SHk)
{
    if (SHk <= 2)
        return 2;
    if (SHk <= 4)
        return 3;
    if (SHk <= 6)
        return 4;
    return 5;
}

int TridaShrProstoru02(int podzemi, double Hpu)
{
    if (podzemi != 0)
        return podzemi;
    if (Hpu <= 9)
        return 1;
    return Hpu <= 30 ? 2 : 3;
}

// The extensions build on each other, so their order matters: L 20 with Cu 0.8 becomes 25, B makes
// it 37.5, C with a neighbouring 10 gives 47.5 and D 71.25. The cap comes last and also bounds a
// length that nothing extended.
double MezDelkaNechranene02(double L, const tMezDelka02& m)
{
    if (L == cNeniHodnota)
        return L;
    if (m.prodlouzeniA && m.Cu > 0 && m.CzTab && m.Cx >= 0 && m.Cx <= 7 && m.Cx != 1)
        L = Checked(L * std::min(Div(1, m.Cu), 1.5));
    if (m.aUseku <= 1.1) {
        if (m.prodlouzeniB)
            L *= 1.5;
        if (m.prodlouzeniC && (m.neSousedniRiziko || m.viceCest))
            L = Checked(L + m.sousedniUsek);
        if (m.prodlouzeniD && m.osobSamPoh <= 10)
            L *= 1.5;
    }
    double cap = 0;
    if (m.podzemi > 0 || m.Hpu > 45)
        cap = m.viceCest ? 75 : 45;
    else
        cap = m.viceCest ? 150 : 75;
    return std::min(L, cap);
}

// --- Separation distances ---

double OtevrenaPlocha02(double Sp, bool zadanoProcenty, double procenta, double I, double zcela, double castecne,
                        double plast)
{
    if (zadanoProcenty)
        return Checked(procenta / 100 * Sp);
    // With I 120 the weights are 0.5 and 0.725: 10 m² open, 8 m² partly open and 4 m² cladding
    // weigh 16.9 m². If that exceeds Sp, the sum is in effect divided by k87 and becomes 23.3 m².
    const double k60 = Div(60, I);
    const double k87 = Div(87, I);
    const double Spo = Checked(castecne * k60 + zcela + plast * k87);
    if (Spo <= Sp)
        return Spo;
    return Checked(Div(zcela, k87) + castecne * Div(k60, k87) + plast);
}

double ProcentoOtevrenych02(double Spo, double Sp)
{
    return Sp == 0 ? 0 : Checked(Spo / Sp * 100);
}

// --- Fire compartment ---

namespace csn0802 {

double Limita(double max, double min, double v)
{
    // The maximum comes first in the parameters, unlike in std::clamp, which has undefined
    // behaviour when the lower bound exceeds the upper one.
    return std::clamp(v, min, max);
}

double HpProC(double Hpu, int Podzemi)
{
    switch (Podzemi) {
    case 1: return 22.5;
    case 2: return 45;
    case 3: return 46;
    default: return Hpu;
    }
}

int BlokTabulkyC(int Cx, int CSHZ, bool jeVypocetPHP)
{
    if (Cx == 0)
        return 0;
    if (Cx == 1)
        return 1;
    if (Cx >= 2 && Cx <= 6)
        return 2;
    // UpravC tests the same combination and then treats row 7 as row 2 or 3, so the block and the
    // adjustment have to change together.
    if (Cx == 7)
        return jeVypocetPHP && (CSHZ == 1 || CSHZ == 2) ? 2 : 3;
    return -1;
}

bool UpravC(int Cx, double B, bool cEps, int c2t, int CSHZ, bool jeVypocetPHP, double& c)
{
    switch (Cx) {
    case 2: c = cEps ? (c2t == 1 ? 0.75 * B : 0.85 * B) : B; return true;
    case 3: c = 0.5 * B; return true;
    case 4:
        // The fixed 0.7 and 0.75 equal B + 0.2 and B + 0.25 at B = 0.5, so they act as lower
        // limits. B 0.6 gives 0.8 or 0.85.
        if (!cEps || c2t == 0)
            c = 1;
        else if (c2t == 1)
            c = B < 0.5 ? 0.7 : B + 0.2;
        else if (c2t == 2)
            c = B < 0.5 ? 0.75 : B + 0.25;
        else if (c2t == 3)
            return false;
        else
            c = B;
        return true;
    case 5:
        if (!cEps) {
            c = 1;
        } else {
            const double v = c2t == 1 ? 0.75 * B : B;
            c = v < 0.5 ? 0.65 : v > 0.8 ? 0.95 : v + 0.15;
        }
        return true;
    case 7: {
        static constexpr double bezPHP[4][4] = {
            {1, 0.7, 0.8, 1}, {1, 0.5, 0.6, 0.7}, {1, 0.25, 0.3, 0.4}, {1, 0.575, 0.66, 0.745}};
        if (CSHZ == 1 && jeVypocetPHP)
            return UpravC(2, B, cEps, c2t, CSHZ, false, c);
        if (CSHZ == 2 && jeVypocetPHP) {
            c = 0.5 * B;
            return true;
        }
        // The bounds test keeps both indices inside the array; outside it B stays as it is. CSHZ
        // 1, c2t 2 and B 0.8 give 0.6 · 0.8 = 0.48.
        c = CSHZ >= 0 && CSHZ <= 3 && c2t >= 0 && c2t <= 3 ? bezPHP[CSHZ][c2t] * B : B;
        return true;
    }
    default: c = B; return true;
    }
}

tKoeficientB KoeficientB(const tTabulkaE& TabE, double So, double Ho, double Hs, double S, double Sm, int Cx)
{
    tKoeficientB r;
    if (Hs != 0 && S != 0)
        r.n = static_cast<float>(Sqrt(Div(Ho, Hs)) * So / S);
    if (r.n <= 0.003)
        r.n = 0.003f;
    r.k = zTabulky(TabE.K(Sm, Hs, r.n), u"k", Sm <= 500 ? cTabulkaE1 : cTabulkaE2);
    if (r.n <= 0.005)
        r.b = Hs == 0 ? 0 : r.k / (0.005 * Sqrt(Hs));
    else
        r.b = So == 0 || Ho == 0 ? 0 : S * r.k / (So * Sqrt(Ho));
    // Limited before the row 7 reduction as well as after it: a raw 2.4 becomes 1.7 and then
    // 1.275, where a single final limit would give 1.7. The second pass lifts a reduced 0.375 back
    // to 0.5.
    r.b = Limita(1.7, 0.5, r.b);
    if (Cx == 7)
        r.b = 0.75 * r.b;
    r.b = Limita(1.7, 0.5, r.b);
    return r;
}

double PocetPodlaziZ(int Typ, double pvyp)
{
    if (pvyp == 0)
        return 0;
    const double limit = Typ <= 0 ? 180 : Typ == 1 ? 140 : 100;
    return Div(limit, pvyp);
}

double VyskaProSPB(double h, int Podzemi, bool omezitNa22_5)
{
    if (omezitNa22_5)
        h = std::min(h, 22.5);
    if (Podzemi <= 0)
        return h;
    if (Podzemi == 1)
        return h <= 6 ? 6 : 22.5;
    return h <= 6 ? 12 : 30;
}

int SnizenySPB34(int iSPB, double an)
{
    // Indices count from 0, so 3 is level IV. Index 5 drops to 3, or only to 4 when an exceeds
    // 1.1; 2 and lower stay.
    if (iSPB == 3)
        return 2;
    if (iSPB > 3)
        return Uprav(an) > 1.1 ? iSPB - 1 : iSPB - 2;
    return iSPB;
}

int SPBZjednodusene(int NadPodlU, int MaterialU)
{
    if (NadPodlU > 3)
        return -1;
    if (NadPodlU <= 1)
        return 0;
    if (NadPodlU == 2)
        return 1;
    return MaterialU >= 2 ? 2 : 1;
}

bool BezRizika(double Zatizeni, double a)
{
    const double z = Uprav(Zatizeni);
    const double ua = Uprav(a);
    return (z <= 7.5 && ua <= 1.1) || (z <= 3.5 && ua > 1.1);
}

tRozmery UpravRozmery(double Sirka, double Vyska, double pvyp, double a, double c, bool Czmensit, bool CRozmery,
                      int PocPodl)
{
    tRozmery r{Sirka, Vyska};
    // Only MaxDelka is negated: the product turns negative, which the area tests of the callers
    // rely on, while MaxSirka stays nonzero, which tUsek02::OkVypocet requires.
    if (pvyp <= 7.5 && a <= 1.1) {
        r.MaxDelka = -r.MaxDelka;
        return r;
    }
    auto krat = [&r](double f) {
        r.MaxDelka *= f;
        r.MaxSirka *= f;
    };
    if (Czmensit)
        krat(0.85);
    if (CRozmery) {
        if (a <= 1.1 && PocPodl == 1) {
            if (pvyp > 7.5 && pvyp <= 15)
                krat(1.5);
            else if (pvyp > 15 && pvyp <= 30)
                krat(1.25);
        }
        if (c < 1)
            krat(Pow(c, -0.5));
    }
    return r;
}

double CasZakoureni(double Hs, double a, int Cx, bool SnizitTeO40)
{
    // The minute for rows 2 and 3 is added before the 40 % cut: Hs 4 and a 1 give 2.5, then 3.5,
    // then 2.1.
    double te = Div(1.25 * Sqrt(Hs), a);
    if (Cx == 2 || Cx == 3)
        te += 1;
    if (SnizitTeO40)
        te *= 0.6;
    return te;
}

double NormovaTeplota(double pvyp)
{
    return 345 * Log10(8 * pvyp + 1) + 20;
}

} // namespace csn0802

namespace csn0802 {

namespace {

double F0ZTabulky(double F0)
{
    return zTabulky(F0, u"k3", cTabulky0804);
}

} // namespace

tVybaveni VyhodnotVybaveni(const tVybaveniVstup& v)
{
    tVybaveni r;
    r.NutnoEPSa = (v.H > 22.5 || v.Hp > 22.5) && v.OsobyUseku > 300;
    r.NutnoEPSb = v.H > 45;

    // Clause 6.6.10 a): by the position of the compartment.
    if (Uprav(v.pn * v.an) > 60) {
        if (v.Podzemi == 0) {
            // Floor 1 is always among the compartment's floors, so the larger limit is for a
            // compartment that lies only on floors 1 and 2; one reaching floor 3 takes the smaller.
            bool vysoko = false;
            for (size_t j = 3; j < v.Podlazi.size() && !vysoko; ++j)
                vysoko = v.Podlazi.test(j);
            r.NutnoSHZ = vysoko ? v.S > 1000 && v.Hp <= 45 : v.S > 4000;
        } else if (v.Podzemi == 1) {
            r.NutnoSHZ = v.S > 1000;
        } else {
            r.NutnoSHZ = v.S > 500;
        }
    }
    const double anp = Uprav(v.an * v.p);
    r.NutnoSHZb = (v.Hp > 45 && v.S > 150 && anp > 40) || (v.Hp > 100 && v.S > 75 && anp > 25);

    // F0 rests on k3; it is needed only where a room holds that many persons, and a missing k3
    // then stops the calculation rather than decide either way.
    if (!v.EvakuaceMenisNezZakoureni) {
        const bool nad150 = v.Podzemi == 1 || (v.Podzemi == 0 && v.Hp <= 45);
        const bool nad100 = v.Podzemi > 1 || (v.Podzemi == 0 && v.Hp > 45);
        const bool osoby = std::any_of(v.OsobyMistnosti.begin(), v.OsobyMistnosti.end(), [&](int osob) {
            return (osob > 150 && nad150) || (osob > 100 && nad100);
        });
        // The operand order matters: F0 is examined only once a room is crowded enough. An F0 of
        // 0.02 then demands venting without sprinklers but not with them.
        r.NutnoSOZ = osoby && F0ZTabulky(v.F0) < (v.JeSHZ ? 0.015 : 0.035);
    }

    // Each later test overwrites the text, so venting takes precedence over case b), and that over
    // case a).
    if (r.NutnoSHZ && !v.JeSHZ)
        r.Varovani = u"Nutno vyhodnotit samočinné hasicí zařízení! Viz. článek 6.6.10 bod a)."_s;
    if (r.NutnoSHZb && !v.JeSHZ)
        r.Varovani = u"Nutno vyhodnotit samočinné hasicí zařízení! Viz. článek 6.6.10 bod b)."_s;
    if (r.NutnoSOZ && !v.JeSOZ)
        r.Varovani = u"Nutno vyhodnotit samočinné odvětrávací zařízeni! Viz. článek 6.6.11 bod a)."_s;

    // ČSN 73 0875 4.2.2: a negative Smax (dimensions not limited) makes every area test hold.
    const bool velka = v.S > 0.3 * v.Smax;
    const bool obsah625 = std::any_of(v.TabulkyPnAn.begin(), v.TabulkyPnAn.end(),
                                      [](const QString& t) { return t.startsWith(u"\"6.2.5"_s); });
    // The first case that holds gives the letter. Case d examines F0 last, so a missing k3 stops
    // the calculation only when the other conditions of d are met.
    if (r.NutnoSHZ)
        r.EPSinfo = u"b"_s;
    else if (v.PocetOsobUseku > 50 && v.Hp > 30 && velka && v.pn > 15)
        r.EPSinfo = u"c"_s;
    else if (v.PocetOsobUseku > 50 && velka && v.Podzemi == 3 && F0ZTabulky(v.F0) < 0.035)
        r.EPSinfo = u"d"_s;
    else if (velka && obsah625)
        r.EPSinfo = u"e"_s;

    r.NutnoEPS = r.NutnoEPSa || r.NutnoEPSb || !r.EPSinfo.isEmpty();
    // Cleared before NutnoZDP is formed, so remote transmission falls away too; NutnoEPSa and
    // NutnoEPSb keep their values.
    if (v.Norma342 && v.Skupina34 == 1) {
        r.NutnoEPS = false;
        r.EPSinfo.clear();
    }
    const int podlaziZdrav = v.Norma342 && v.Skupina34 > 2 ? 9 : 5;
    r.NutnoZDP = r.NutnoEPS && v.c2t == 3
                 && (v.Hp > 45 || (v.ZdravotnickaZarizeni && v.NadPodlU >= podlaziZdrav) || v.ShromazdovaciProstor
                     || v.Smax > 10000);
    return r;
}

} // namespace csn0802

} // namespace kx
