/*
 * Checks the formulas of the ČSN 730804 compartment one at a time, through static functions of
 * tUsek04 that need neither a document nor a compartment. Inputs go in as numbers or small structs
 * and results come back by value, so the tests share no state and can run in any order. Most
 * expectations sit on a bound or just beside it, because that is where a wrong comparison shows.
 * One test reads the τe table itself, to fix which values the calculation can meet there.
 */
#include "model/csn0804/Usek04.h"

#include "standards/StandardsTables.h"
#include "standards/Values.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

// The two texts name which clause bars the reduction. Barred equipment adds nothing to c, but
// reductions from other equipment remain.
const QString cZakazA = u"Snížení nelze použít! Viz. ČSN 730810 čl. 11.6 a)"_s;
const QString cZakazB = u"Snížení nelze použít! Viz. ČSN 730810 čl. 11.6 b)"_s;

TEST(Usek04Koeficienty, ReductionsOfC)
{
    struct Case
    {
        const char* what;
        rVstupC in;
        double dC1, dC2, dC3;
        QString error;
    };
    // Builds an input from the choices that vary. The operation type is counted from 0, so
    // skupinaPV 4 is the type 5 of the case names, and c2t 0, 1 and 2 stand for arrival within 7
    // min, within 15 min and later.
    auto in = [](bool d1, bool d2, int typ, bool d3, int c2t, int skupinaPV, int nadPodl = 1) {
        rVstupC v;
        v.dC1x = d1;
        v.dC2x = d2;
        v.DC2xx = typ;
        v.dC3x = d3;
        v.c2t = c2t;
        v.SkupinaPV = skupinaPV;
        v.NadPodlU = nadPodl;
        return v;
    };
    // Both warehouse inputs keep SkupinaPV 0, which would bar nothing by itself. The refusal must
    // therefore come from the storage group iSPS, or from the height 3.5 m with storage type 1.
    rVstupC sklad = in(false, true, 1, false, 0, 0);
    sklad.Sklad45 = true;
    sklad.iSPS = 5;
    rVstupC skladPHZ = in(false, true, 2, false, 1, 0);
    skladPHZ.Sklad45 = true;
    skladPHZ.iSPS = 2;
    skladPHZ.Skupina45 = 1;
    skladPHZ.Hsc = 3.5;
    // The reductions add up: EPS 0.2 with SHZ 0.3 leaves c = 0.5. With arrival within 15 min EPS
    // has no share of its own and adds 0.05 to a partner, to extinguishing if that is chosen (0.3
    // becomes 0.35) and otherwise to venting (0.15 becomes 0.2). In the first barred row that 0.05
    // stays in dC2 although the PHZ itself counts for nothing.
    const Case cases[] = {
        {"nothing", in(false, false, 0, false, 0, 0), 0, 0, 0, {}},
        {"EPS within 7 min with SHZ", in(true, true, 0, false, 0, 0), 0.2, 0.3, 0, {}},
        {"PHZ within 15 min, type 4: barred b)", in(true, true, 2, true, 1, 3), 0, 0.05, 0.15, cZakazB},
        {"PHZ within 15 min, type 3, two floors: barred b)", in(false, true, 2, false, 1, 2, 2), 0, 0, 0, cZakazB},
        {"PHZ within 15 min, type 3, one floor", in(false, true, 2, false, 1, 2), 0, 0.15, 0, {}},
        {"PHZ within 7 min", in(false, true, 2, false, 0, 4), 0, 0.18, 0, {}},
        {"PHZ within 7 min, type 6: barred a)", in(false, true, 2, false, 0, 5), 0, 0, 0, cZakazA},
        {"PHZ later than 15 min", in(false, true, 2, false, 2, 0), 0, 0, 0, {}},
        {"DHZ, type 6: barred a)", in(false, true, 1, false, 0, 5), 0, 0, 0, cZakazA},
        {"DHZ, type 5", in(false, true, 1, false, 0, 4), 0, 0.2, 0, {}},
        {"VSSHZ", in(false, true, 3, false, 2, 6), 0, 0.45, 0, {}},
        {"other, type 5", in(false, true, 4, false, 0, 4), 0, 0.2, 0, {}},
        {"other, type 4", in(false, true, 4, false, 0, 3), 0, 0.3, 0, {}},
        {"EPS within 15 min and venting only", in(true, false, 0, true, 1, 0), 0, 0, 0.2, {}},
        {"EPS within 15 min adds to SHZ, not to venting", in(true, true, 0, true, 1, 0), 0, 0.35, 0.15, {}},
        {"warehouse DHZ group 5: barred a)", sklad, 0, 0, 0, cZakazA},
        {"warehouse PHZ within 15 min, Hsc above 3 m", skladPHZ, 0, 0, 0, cZakazB},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        const rKoefC r = tUsek04::VypoctiC(t.in);
        EXPECT_DOUBLE_EQ(r.dC1, t.dC1);
        EXPECT_DOUBLE_EQ(r.dC2, t.dC2);
        EXPECT_DOUBLE_EQ(r.dC3, t.dC3);
        EXPECT_DOUBLE_EQ(r.c, 1 - (t.dC1 + t.dC2 + t.dC3));
        EXPECT_EQ(r.ErrorC, t.error);
    }
}

// Storage type 2 still passes at 5.9 m and is barred at 6.1 m, while type 1 is already barred at
// 3.5 m. Group 4 is barred even at 1 m, so the height cannot make up for the group.
TEST(Usek04Koeficienty, WarehousePHZHeightLimitByStorageType)
{
    rVstupC v;
    v.dC2x = true;
    v.DC2xx = 2;
    v.c2t = 1;
    v.Sklad45 = true;
    v.iSPS = 2;
    v.Skupina45 = 2;
    v.Hsc = 5.9;
    EXPECT_TRUE(tUsek04::VypoctiC(v).ErrorC.isEmpty());
    EXPECT_DOUBLE_EQ(tUsek04::VypoctiC(v).dC2, 0.15);
    v.Hsc = 6.1;
    EXPECT_EQ(tUsek04::VypoctiC(v).ErrorC, cZakazB);
    v.Hsc = 1;
    v.iSPS = 4;
    EXPECT_EQ(tUsek04::VypoctiC(v).ErrorC, cZakazB);
}

// The level is an index from 0, so 0 is level I. A lower bound belongs to the higher level: with
// two floors 24.9 gives 0 and 25 gives 1. Up to two floors the index stops at 4, and from three
// floors the bounds are lower and it runs to 6. A negative value gives 0.
TEST(Usek04Koeficienty, LevelFromTauE)
{
    struct Case
    {
        int floors;
        double value;
        int level;
    };
    const Case cases[] = {
        {2, 24.9, 0}, {2, 25, 1},   {2, 49.99, 1}, {2, 80, 3},   {2, 120, 4},  {2, 1e9, 4}, {1, 0, 0},
        {3, 14.9, 0}, {3, 15, 1},   {3, 45, 3},    {3, 89.9, 4}, {3, 120, 6},  {10, 500, 6}, {2, -1, 0},
    };
    for (const Case& t : cases)
        EXPECT_EQ(tUsek04::VypoctiSPB(t.floors, t.value), t.level) << t.floors << " " << t.value;
}

// F0 is cut to the range 0.005 to 0.14, and the flag lifts the lower end to 0.02. At the two ends
// γ is the rounded 8.47 and 4.25. Between them it is 2.92 · log10(4 / F0), which at 0.04 is 2.92 ·
// 2 = 5.84.
TEST(Usek04Koeficienty, VentilationParameterAndGamma)
{
    EXPECT_DOUBLE_EQ(tUsek04::OmezF0(0.003, false), 0.005);
    EXPECT_DOUBLE_EQ(tUsek04::VypoctiGama(tUsek04::OmezF0(0.003, false)), 8.47);
    EXPECT_DOUBLE_EQ(tUsek04::OmezF0(0.2, false), 0.14);
    EXPECT_DOUBLE_EQ(tUsek04::VypoctiGama(tUsek04::OmezF0(0.2, false)), 4.25);
    EXPECT_DOUBLE_EQ(tUsek04::OmezF0(0.01, true), 0.02);
    EXPECT_DOUBLE_EQ(tUsek04::OmezF0(0.03, true), 0.03);
    EXPECT_DOUBLE_EQ(tUsek04::OmezF0(0.01, false), 0.01);
    EXPECT_NEAR(tUsek04::VypoctiGama(0.04), 5.84, 1e-12);
    // Inside the limits γ follows the formula, not the edge values.
    EXPECT_NEAR(tUsek04::VypoctiGama(0.0050001), 2.92 * std::log10(4 / 0.0050001), 1e-12);
}

// k8 is √n · k6 / 2.4 for n above-ground floors. MezK8 gives the highest k8 allowed for a
// material, and its 0 for material 0 means that no limit applies, not that k8 must be 0.
TEST(Usek04Koeficienty, K6AndK8)
{
    EXPECT_DOUBLE_EQ(tUsek04::KoefK6(0), 1);
    EXPECT_DOUBLE_EQ(tUsek04::KoefK6(1), 1.4);
    EXPECT_DOUBLE_EQ(tUsek04::KoefK6(2), 1.7);
    EXPECT_DOUBLE_EQ(tUsek04::KoefK6(3), 2.0);
    // One above-ground floor of a non-combustible system: 0.416, not 1/2.4.
    EXPECT_DOUBLE_EQ(tUsek04::KoefK8(std::sqrt(1.0), tUsek04::KoefK6(0)), 0.416);
    EXPECT_NEAR(tUsek04::KoefK8(std::sqrt(2.0), 1), 0.5892556509887896, 1e-12);
    EXPECT_DOUBLE_EQ(tUsek04::MezK8(0), 0);
    EXPECT_DOUBLE_EQ(tUsek04::MezK8(1), 1.65);
    EXPECT_DOUBLE_EQ(tUsek04::MezK8(2), 1.584);
    EXPECT_DOUBLE_EQ(tUsek04::MezK8(3), 1.667);
}

TEST(Usek04Koeficienty, ProbabilitiesAndPermittedArea)
{
    // P2 is 0.1 · 1000 = 100. The limits follow from each other's value: P1x = 50000 / 100^1.5 +
    // 0.1 = 50.1, and P2x = (50000 / (0.5 - 0.1))^(2/3) = 2500. Divided by p2 = 0.1 that is an
    // area of 25000. The floor of 0.11 for P1 keeps the divisor P1 - 0.1 above zero.
    const rPravdepodobnost r = tUsek04::VypoctiP(0.5, 0.1, 1, 1000, 1, 1, 1);
    EXPECT_DOUBLE_EQ(r.P1, 0.5);
    EXPECT_DOUBLE_EQ(r.P2, 100);
    EXPECT_NEAR(r.P1x, 50.1, 1e-9);
    EXPECT_NEAR(r.P2x, 2500, 1e-9);
    EXPECT_NEAR(r.Smax, 25000, 1e-6);
    EXPECT_FALSE(r.P1prekroceno);
    EXPECT_FALSE(r.P2prekroceno);

    // P1 below 0.11 is raised to it.
    EXPECT_DOUBLE_EQ(tUsek04::VypoctiP(0.05, 0.1, 1, 1000, 1, 1, 1).P1, 0.11);

    // A large compartment exceeds both limits.
    const rPravdepodobnost big = tUsek04::VypoctiP(1, 0.5, 1, 10000, 2, 1.4, 1);
    EXPECT_TRUE(big.P1prekroceno);
    EXPECT_TRUE(big.P2prekroceno);
}

// The results are pinned to nine decimals, so a slight change of a constant in the curve fails. At
// time 0 the temperature is the initial 20, whatever F0 is.
TEST(Usek04Koeficienty, TemperatureOfTheBurningSpace)
{
    struct Case
    {
        double F0, t, T;
    };
    const Case cases[] = {{0.04, 60, 945.340051348972},
                          {0.02, 30, 682.2852669413148},
                          {0.05, 60, 1000.5813337386156},
                          {0.1, 90, 1175.88508063436}};
    for (const Case& c : cases)
        EXPECT_NEAR(tUsek04::TeplotaProstoru(c.F0, c.t), c.T, 1e-9) << c.F0;
    EXPECT_NEAR(tUsek04::TeplotaProstoru(0.03, 0), 20, 1e-12);
}

TEST(Usek04Koeficienty, AreaWithoutLimit)
{
    // This input passes with K7 exactly at its bound of 3. The blocks below start from a copy of
    // it and push one condition over the edge, except that τe 7.5 is deliberately carried on into
    // the case with type index 2, where c up to 0.7 makes it acceptable again.
    rVstupSmax base;
    base.MaterialU = 0;
    base.SkupinaPV = 0;
    base.Taue = 5;
    base.c = 1;
    base.K7 = 3;
    base.Podlazi = 1;
    base.NadPodlazi = 1;
    EXPECT_TRUE(tUsek04::NemusiSmaxPodle(base));

    rVstupSmax v = base;
    v.Garaze = true;
    EXPECT_FALSE(tUsek04::NemusiSmaxPodle(v));
    v = base;
    v.K7 = 3.01;
    EXPECT_FALSE(tUsek04::NemusiSmaxPodle(v));
    v = base;
    v.Taue = 7.5;
    EXPECT_FALSE(tUsek04::NemusiSmaxPodle(v));
    v.SkupinaPV = 2;
    v.EPSneboOdvetrani = true;
    v.c = 0.7;
    EXPECT_TRUE(tUsek04::NemusiSmaxPodle(v));
    v.c = 0.71;
    EXPECT_FALSE(tUsek04::NemusiSmaxPodle(v));
    // Several above-ground floors: the stricter C condition.
    v = base;
    v.Podlazi = 3;
    v.NadPodlazi = 3;
    v.SkupinaPV = 1;
    v.c = 0.8;
    EXPECT_FALSE(tUsek04::NemusiSmaxPodle(v));
    v.c = 0.7;
    EXPECT_TRUE(tUsek04::NemusiSmaxPodle(v));
    // Mixed construction: one floor only and the type limits of c.
    v = base;
    v.MaterialU = 1;
    v.SkupinaPV = 1;
    v.c = 0.85;
    EXPECT_TRUE(tUsek04::NemusiSmaxPodle(v));
    v.c = 0.86;
    EXPECT_FALSE(tUsek04::NemusiSmaxPodle(v));
    v = base;
    v.MaterialU = 2;
    EXPECT_FALSE(tUsek04::NemusiSmaxPodle(v));
}

TEST(Usek04Koeficienty, TauETableRowsTheCalculationMeets)
{
    const tTabulkaTauE& t = *StandardsTables::instance().TabTauE;
    EXPECT_DOUBLE_EQ(t.TauE(5, 0.005), 1);
    // τ is cut to 600, which interpolates from the 540 row: not carried yet, so the compartment
    // has to refuse the missing value rather than derive a level from it.
    EXPECT_EQ(t.TauE(600, 0.02), cNeniHodnota);
}

TEST(Usek04Pozadavky, ExtinguishingVentingAndEPSCase)
{
    struct Case
    {
        const char* what;
        rVstupPozadavku in;
        bool shz, odv;
        const char* eps;
    };
    // Smax is fixed at 1000, so S reads as a share of it: 400 is 0.4 Smax. F0 0.05 and 50 m² per
    // person keep the venting rule out unless a case changes them.
    auto in = [](double S, double p, int T, int nadPodl, double pn = 0) {
        rVstupPozadavku v;
        v.S = S;
        v.Smax = 1000;
        v.P_ = p;
        v.pn = pn;
        v.F0 = 0.05;
        v.SkupinaPV = T;
        v.NadPodlU = nadPodl;
        v.PlochaNaOsobu = 50;
        return v;
    };
    rVstupPozadavku vybuch = in(400, 60, 6, 2);
    vybuch.VznikVybuchu = true;
    rVstupPozadavku podzemi = in(600, 80, 2, 1);
    podzemi.PolohaUseku = 1;
    rVstupPozadavku odv = in(600, 10, 4, 1);
    odv.F0 = 0.029;
    odv.PlochaNaOsobu = 9.9;
    rVstupPozadavku odvMnoho = odv;
    odvMnoho.PlochaNaOsobu = 10;
    rVstupPozadavku osoby = in(400, 10, 0, 1, 20);
    osoby.Osob = 51;
    osoby.Hpu = 31;
    rVstupPozadavku hluboko = in(400, 10, 0, 1, 0);
    hluboko.Osob = 51;
    hluboko.PolohaUseku = 3;
    hluboko.F0 = 0.034;
    // The pairs differ in one input to show what decides. Exactly 0.3 Smax is not yet over the
    // limit, type 3 needs SHZ underground but not above ground, and 9.9 m² per person needs
    // venting while 10 does not. A case that fits both a and b reports a.
    const Case cases[] = {
        {"type 5, 0.4 Smax, p 60, two floors", in(400, 60, 4, 2), true, false, "b"},
        {"type 5, one floor", in(400, 60, 4, 1), true, false, "b"},
        {"exactly 0.3 Smax", in(300, 60, 4, 2), false, false, ""},
        {"type 7 with explosion", vybuch, false, false, ""},
        {"type 3 above ground, one floor", in(600, 80, 2, 1), false, false, ""},
        {"type 3 underground", podzemi, true, false, "b"},
        {"type 4, more floors", in(600, 80, 3, 2), true, false, "b"},
        {"case a before b", in(600, 60, 4, 2, 51), true, false, "a"},
        {"venting below 10 m2 per person", odv, false, true, ""},
        {"venting not at 10 m2 per person", odvMnoho, false, false, ""},
        {"case c", osoby, false, false, "c"},
        {"case d", hluboko, false, false, "d"},
        {"case e", in(400, 10, 3, 1, 101), false, false, ""},
        {"case e, type 5", in(400, 10, 4, 1, 101), false, false, "e"},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        const rPozadavky r = tUsek04::VypoctiPozadavky(t.in);
        EXPECT_EQ(r.NutnoSHZ2, t.shz);
        EXPECT_EQ(r.NutnoODV, t.odv);
        EXPECT_EQ(r.EPSinfo, QString::fromUtf8(t.eps));
    }
}

} // namespace
} // namespace kx
