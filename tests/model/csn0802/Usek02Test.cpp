/*
 * Checks the steps of the compartment calculation one function at a time, with plain numbers and
 * without a document. Input goes in as arguments or, for the equipment rules, in one struct; only
 * the tests of b also read the shared standards tables. The equipment tests start from a common
 * input in which nothing is demanded and change a few values at a time. Several carry the changed
 * state on to the next check, so their statements cannot be reordered freely. Many values sit
 * exactly on a limit or just past it.
 */
#include "model/csn0802/Usek02.h"

#include "standards/StandardsTables.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

using namespace csn0802;

// --- Coefficient c ---

struct CCase
{
    int Cx;
    double B;
    bool eps;
    int c2t;
    int CSHZ;
    bool php;
    double expected;
};

TEST(Usek02C, AdjustedByTheRowOfTheDialog)
{
    // Rows 0, 1 and 6 return 0.8 unchanged. Row 4 gives 1 unless there is EPS together with c2t 1
    // or 2. Row 5 with 0.6, EPS and c2t 1 runs 0.6 · 0.75 = 0.45, raised to 0.5, plus 0.15 = 0.65.
    const CCase cases[] = {
        {0, 0.8, true, 1, 0, false, 0.8},    {1, 0.8, true, 1, 0, false, 0.8},
        {6, 0.8, true, 1, 0, false, 0.8},    {2, 0.8, true, 1, 0, false, 0.6},
        {2, 0.8, true, 2, 0, false, 0.68},   {2, 0.8, false, 1, 0, false, 0.8},
        {3, 0.8, false, 0, 0, false, 0.4},   {4, 0.6, false, 1, 0, false, 1},
        {4, 0.6, true, 0, 0, false, 1},      {4, 0.4, true, 1, 0, false, 0.7},
        {4, 0.6, true, 1, 0, false, 0.8},    {4, 0.4, true, 2, 0, false, 0.75},
        {4, 0.6, true, 2, 0, false, 0.85},   {5, 0.6, false, 1, 0, false, 1},
        {5, 0.6, true, 1, 0, false, 0.65},   // 0.45 is below 0.5
        {5, 0.6, true, 0, 0, false, 0.75},   {5, 0.9, true, 0, 0, false, 0.95},
        {5, 0.8, true, 0, 0, false, 0.95},   // exactly 0.8 adds 0.15
        {7, 0.8, false, 1, 0, false, 0.56},  {7, 0.8, false, 2, 0, false, 0.64},
        {7, 0.8, false, 3, 0, false, 0.8},   {7, 0.8, false, 3, 1, false, 0.56},
        {7, 0.8, false, 0, 1, false, 0.8},   {7, 0.8, true, 1, 1, true, 0.6},
        {7, 0.8, false, 1, 1, true, 0.8},    {7, 0.8, false, 2, 2, false, 0.24},
        {7, 0.8, false, 2, 2, true, 0.4},    {7, 0.8, false, 3, 3, false, 0.596},
        {7, 0.8, false, 1, 3, true, 0.46},   {7, 0.8, false, 1, 5, false, 0.8},
    };
    for (const CCase& t : cases) {
        // Starts at a value no row expects, so a call that returns true without writing c fails
        // the comparison.
        double c = -1;
        EXPECT_TRUE(UpravC(t.Cx, t.B, t.eps, t.c2t, t.CSHZ, t.php, c));
        EXPECT_NEAR(c, t.expected, 1e-12) << "Cx " << t.Cx << " c2t " << t.c2t << " CSHZ " << t.CSHZ;
    }
}

TEST(Usek02C, SprinklerPhzWithInterventionOver15MinutesIsRefused)
{
    double c = 0.3;
    EXPECT_FALSE(UpravC(4, 0.6, true, 3, 0, false, c));
    // A refused call leaves the output argument as it was, so a caller has to test the returned
    // flag before using c.
    EXPECT_EQ(c, 0.3);
    // Without EPS the row gives 1 before the intervention time counts.
    EXPECT_TRUE(UpravC(4, 0.6, false, 3, 0, false, c));
    EXPECT_EQ(c, 1);
}

TEST(Usek02C, TableBlockAndHeight)
{
    EXPECT_EQ(BlokTabulkyC(0, 0, false), 0);
    EXPECT_EQ(BlokTabulkyC(1, 0, false), 1);
    for (int cx = 2; cx <= 6; ++cx)
        EXPECT_EQ(BlokTabulkyC(cx, 0, false), 2);
    EXPECT_EQ(BlokTabulkyC(7, 1, false), 3);
    // With the last argument true, row 7 moves from block 3 to block 2 for a second argument of 1
    // or 2, but not for 3.
    EXPECT_EQ(BlokTabulkyC(7, 1, true), 2);
    EXPECT_EQ(BlokTabulkyC(7, 2, true), 2);
    EXPECT_EQ(BlokTabulkyC(7, 3, true), 3);
    // Rows outside 0 to 7 have no block; the -1 must not be used as an index.
    EXPECT_EQ(BlokTabulkyC(8, 0, false), -1);
    EXPECT_EQ(BlokTabulkyC(-1, 0, false), -1);
    // With 0 the entered height passes through; 1, 2 and 3 put another height in place of the 12,
    // the last of them just past the 45 of the one before.
    EXPECT_EQ(HpProC(12, 0), 12);
    EXPECT_EQ(HpProC(12, 1), 22.5);
    EXPECT_EQ(HpProC(12, 2), 45);
    EXPECT_EQ(HpProC(12, 3), 46);
}

// --- Coefficient b ---

TEST(Usek02B, SmallOpeningsAreRaisedToTheTableMinimum)
{
    const tTabulkaE& E = *StandardsTables::instance().TabE;
    // n = √(1/4)·2/1000 = 0.001.
    const tKoeficientB r = KoeficientB(E, 2, 1, 4, 1000, 100, 0);
    // The field is held in single precision, so the exact comparison needs the f suffix; a double
    // 0.003 would differ.
    EXPECT_EQ(r.n, 0.003f);
    EXPECT_DOUBLE_EQ(r.k, E.K(100, 4, 0.003f));
    // With openings this small b comes from k and the clear height alone: 0.015 / (0.005 · √4) =
    // 1.5. The area of the openings no longer enters.
    EXPECT_NEAR(r.b, r.k / (0.005 * 2), 1e-12);
    EXPECT_NEAR(r.b, 1.5, 1e-12);
}

// The result is kept between 0.5 and 1.7, and a nonzero last argument multiplies it by 0.75.
// Between the bounds it follows the openings: n = √(1/4) · 1.5 / 100 = 0.0075 gives k = 0.021 and
// b = 100 · 0.021 / 1.5 = 1.4.
TEST(Usek02B, ClampedBeforeAndAfterTheSmokeExhaustReduction)
{
    const tTabulkaE& E = *StandardsTables::instance().TabE;
    // No openings: k = 0,015 and b = 0,015 / (0,005·5) = 0,6.
    EXPECT_NEAR(KoeficientB(E, 0, 0, 25, 100, 100, 0).b, 0.6, 1e-12);
    // With smoke exhaust 0.75·0.6 = 0.45 is clamped back to 0.5.
    EXPECT_NEAR(KoeficientB(E, 0, 0, 25, 100, 100, 7).b, 0.5, 1e-12);
    // Large openings: S·k/(So·√ho) with k interpolated at n = 0.0075.
    EXPECT_NEAR(KoeficientB(E, 1.5, 1, 4, 100, 100, 0).b, 100 * 0.021 / 1.5, 1e-6);
    // 100·0.029/1.5 = 1.93 is cut to 1.7.
    EXPECT_NEAR(KoeficientB(E, 1.5, 1, 4, 100, 500, 0).b, 1.7, 1e-12);
    // Without a clear height n cannot be computed and b stays at its minimum.
    EXPECT_NEAR(KoeficientB(E, 1.5, 1, 0, 100, 100, 0).b, 0.5, 1e-12);
}

TEST(Usek02B, FullTableE1AndMissingValuesOfE2)
{
    const tTabulkaE& E = *StandardsTables::instance().TabE;
    // n = √(1/4)·20/100 = 0,1 (held in single precision) at Sm 100: the published k 0,180,
    // b = 100·0,18 / (20·1)
    const tKoeficientB r = KoeficientB(E, 20, 1, 4, 100, 100, 0);
    // The tolerance is wider than elsewhere because n = 0.1 in single precision is not exactly the
    // table's line, which shifts the interpolated k a little.
    EXPECT_NEAR(r.k, 0.18, 1e-8);
    EXPECT_NEAR(r.b, 0.9, 1e-8);
    // Sm above 500 reads table E.2, which carries only the lines n 0,005, 0,010 and 0,350: a
    // missing k stops the calculation instead of leaving b at its lower bound.
    try {
        (void)KoeficientB(E, 20, 1, 4, 100, 600, 0);
        // Reached only when the call returns normally; without this line a missing exception would
        // let the test pass.
        ADD_FAILURE() << "no error";
    } catch (const ECalcError& e) {
        EXPECT_EQ(e.message(), u"Hodnota k není v tabulce E.2 ČSN 73 0802 k dispozici!"_s);
    }
}

// --- Floors, level, dimensions ---

TEST(Usek02, PermittedFloorsByConstruction)
{
    // 180 / 60 = 3. For the other two constructions the expected 2 fits 140 / 70 and 100 / 50.
    EXPECT_DOUBLE_EQ(PocetPodlaziZ(0, 60), 3);
    EXPECT_DOUBLE_EQ(PocetPodlaziZ(1, 70), 2);
    EXPECT_DOUBLE_EQ(PocetPodlaziZ(2, 50), 2);
    // A zero load gives 0 floors instead of a division by zero, so 0 here does not come from a
    // high load.
    EXPECT_DOUBLE_EQ(PocetPodlaziZ(0, 0), 0);
}

TEST(Usek02, HeightForTheLevelLookup)
{
    EXPECT_EQ(VyskaProSPB(10, 0, false), 10);
    EXPECT_EQ(VyskaProSPB(30, 0, true), 22.5);
    EXPECT_EQ(VyskaProSPB(6, 1, false), 6);
    // The limit of 6 is inclusive: 6 itself is kept, and anything just above it is looked up as
    // 22.5.
    EXPECT_EQ(VyskaProSPB(6.01, 1, false), 22.5);
    EXPECT_EQ(VyskaProSPB(6, 2, false), 12);
    EXPECT_EQ(VyskaProSPB(7, 3, false), 30);
}

TEST(Usek02, Level0834Group2Reduction)
{
    // An an above 1.1 lowers the level by one, a smaller one by two. The reduction stops at 2,
    // which is why 2 comes back unchanged below.
    EXPECT_EQ(SnizenySPB34(4, 1.2), 3);
    EXPECT_EQ(SnizenySPB34(4, 1.0), 2);
    EXPECT_EQ(SnizenySPB34(3, 1.2), 2);
    EXPECT_EQ(SnizenySPB34(2, 1.2), 2);
    // an is compared as displayed: 1,104 shows as 1,10.
    EXPECT_EQ(SnizenySPB34(5, 1.104), 3);
    // 1.106 shows as 1.11 and is over the limit, so the level drops by one only.
    EXPECT_EQ(SnizenySPB34(5, 1.106), 4);
}

TEST(Usek02, SimplifiedLevel)
{
    EXPECT_EQ(SPBZjednodusene(1, 0), 0);
    EXPECT_EQ(SPBZjednodusene(2, 2), 1);
    EXPECT_EQ(SPBZjednodusene(3, 2), 2);
    EXPECT_EQ(SPBZjednodusene(3, 3), 2);
    // For the same first argument of 3 the second one decides: 1 gives 1, while 2 and 3 give 2.
    EXPECT_EQ(SPBZjednodusene(3, 1), 1);
}

TEST(Usek02, WithoutFireRiskComparedAsDisplayed)
{
    EXPECT_TRUE(BezRizika(7.5, 1.1));
    EXPECT_TRUE(BezRizika(7.504, 1.104));
    EXPECT_FALSE(BezRizika(7.506, 1.0));
    EXPECT_FALSE(BezRizika(7.0, 1.106));
    EXPECT_TRUE(BezRizika(3.5, 1.2));
    EXPECT_FALSE(BezRizika(3.506, 1.2));
}

// Unlimited dimensions are reported by a negative length while the width stays positive. The
// reducing and enlarging flags are both set in the first call and change nothing, so this case
// takes precedence over them.
TEST(Usek02, DimensionsNotLimitedForASmallLoad)
{
    const tRozmery r = UpravRozmery(90, 65, 7.0, 1.0, 1, true, true, 1);
    EXPECT_EQ(r.MaxDelka, -90);
    EXPECT_EQ(r.MaxSirka, 65);
    // Both limits are inclusive: 7.5 with 1.1 is still unlimited, and a step over either one
    // brings the positive length back.
    EXPECT_EQ(UpravRozmery(90, 65, 7.5, 1.1, 1, false, false, 1).MaxDelka, -90);
    EXPECT_EQ(UpravRozmery(90, 65, 7.51, 1.1, 1, false, false, 1).MaxDelka, 90);
    EXPECT_EQ(UpravRozmery(90, 65, 7.0, 1.11, 1, false, false, 1).MaxDelka, 90);
}

// Reducing multiplies by 0.85. Enlarging gives 1.5 up to a load of 15 and 1.25 up to 30, for one
// floor and a low a only. The factor 1/√c is applied besides, even on two floors: c = 0.25 gives
// 2, and c = 0.64 turns 1.25 into 1.25 · 1.25.
TEST(Usek02, DimensionsReducedAndEnlarged)
{
    struct Case
    {
        double pvyp, a, c;
        bool zmensit, zvetsit;
        int podlazi;
        double factor;
    };
    const Case cases[] = {
        {20, 1.0, 1, true, false, 1, 0.85},   {10, 1.0, 1, false, true, 1, 1.5},
        {15, 1.0, 1, false, true, 1, 1.5},    {20, 1.0, 1, false, true, 1, 1.25},
        {30, 1.0, 1, false, true, 1, 1.25},   {31, 1.0, 1, false, true, 1, 1},
        {20, 1.2, 1, false, true, 1, 1},      {20, 1.0, 1, false, true, 2, 1},
        {31, 1.0, 0.64, false, true, 1, 1.25}, {20, 1.0, 0.25, false, true, 2, 2},
        {20, 1.0, 0.64, false, true, 1, 1.25 * 1.25},
        {20, 1.0, 0.25, false, false, 1, 1},
    };
    for (const Case& t : cases) {
        const tRozmery r = UpravRozmery(100, 50, t.pvyp, t.a, t.c, t.zmensit, t.zvetsit, t.podlazi);
        EXPECT_NEAR(r.MaxDelka, 100 * t.factor, 1e-9) << t.pvyp << " " << t.c;
        EXPECT_NEAR(r.MaxSirka, 50 * t.factor, 1e-9) << t.pvyp << " " << t.c;
    }
}

TEST(Usek02, SmokeFillingTimeAndStandardTemperature)
{
    // 1.25 · √4 / 1 = 2.5. A third argument of 2 or 3 adds 1, and the flag then multiplies the sum
    // by 0.6. In the last case 1.25 · 2 / 0.5 = 5, so the 7 adds nothing.
    EXPECT_DOUBLE_EQ(CasZakoureni(4, 1, 0, false), 2.5);
    EXPECT_DOUBLE_EQ(CasZakoureni(4, 1, 2, false), 3.5);
    EXPECT_DOUBLE_EQ(CasZakoureni(4, 1, 3, true), 3.5 * 0.6);
    EXPECT_DOUBLE_EQ(CasZakoureni(4, 0.5, 7, false), 5);
    EXPECT_DOUBLE_EQ(NormovaTeplota(0), 20);
    // 8 · 1.125 + 1 = 10, whose logarithm is 1, so the result is 345 + 20.
    EXPECT_DOUBLE_EQ(NormovaTeplota(1.125), 365);
}

// --- Equipment ---

tVybaveniVstup Vstup()
{
    // The common starting point: low load, small area, floor 1 only, large openings, and both
    // sprinklers and smoke exhaust present. A test that wants a warning has to take the equipment
    // away as well as raise the demand.
    tVybaveniVstup v;
    v.H = 10;
    v.Hp = 10;
    v.S = 100;
    v.pn = 10;
    v.an = 1;
    v.p = 10;
    v.F0 = 0.1;
    v.Smax = 4000;
    v.Podlazi.set(1);
    v.JeSHZ = true;
    v.JeSOZ = true;
    return v;
}

// The load has to exceed 60 at two decimals. Then the area limit is 4000 m² on floors 1 and 2,
// 1000 m² once floor 3 is reached with hp up to 45 m, 1000 m² with one basement floor and 500 m²
// with more.
TEST(Usek02Vybaveni, SprinklersByLoadAreaAndPosition)
{
    struct Case
    {
        double pnan, S, hp;
        int podzemi;
        std::vector<int> podlazi;  // floor 1 is always among them
        bool expected;
    };
    // clang-format off
    const Case cases[] = {
        {61,     5000, 10, 0, {1},       true},  {61, 3000, 10, 0, {1},    false},
        {61,     4001, 10, 0, {1, 2},    true},  {61, 4000, 10, 0, {1, 2}, false},
        {60.004, 5000, 10, 0, {1},       false}, {60.006, 5000, 10, 0, {1}, true},
        {61,     1001, 45, 0, {1, 3},    true},  {61, 1001, 10, 0, {1, 2, 3}, true},
        {61,     1000, 10, 0, {1, 2, 3}, false},
        // Reaching floor 3, the compartment is judged by the limit of the higher floors only,
        // not also by that of floors 1 and 2.
        {61,     5000, 46, 0, {1, 3},    false}, {61, 4500, 50, 0, {1, 2, 3}, false},
        {61,     5000, 46, 0, {1, 2},    true},
        {61,     1001, 10, 1, {1},       true},  {61, 1000, 10, 1, {1},    false},
        {61,     501,  10, 2, {1},       true},  {61, 500,  10, 3, {1},    false},
    };
    // clang-format on
    for (const Case& t : cases) {
        tVybaveniVstup v = Vstup();
        // an is 1 in the common input, so pn alone equals the product that the rule compares.
        v.pn = t.pnan;
        v.S = t.S;
        v.Hp = t.hp;
        v.Podzemi = t.podzemi;
        // Clears the floor 1 set by Vstup, so that the floors come from the case alone.
        v.Podlazi.reset();
        for (int j : t.podlazi)
            v.Podlazi.set(static_cast<size_t>(j));
        EXPECT_EQ(VyhodnotVybaveni(v).NutnoSHZ, t.expected)
            << t.pnan << " " << t.S << " " << t.hp << " " << v.Podlazi.count();
    }
}

TEST(Usek02Vybaveni, SprinklersForHighBuildings)
{
    tVybaveniVstup v = Vstup();
    v.Hp = 46;
    v.S = 151;
    // 40.006 shows as 40.01 and is over the limit of 40; the 40.004 below shows as 40.00 and is
    // not.
    v.p = 40.006;
    EXPECT_TRUE(VyhodnotVybaveni(v).NutnoSHZb);
    v.p = 40.004;
    EXPECT_FALSE(VyhodnotVybaveni(v).NutnoSHZb);
    // Above 100 m the limits are lower: neither 76 m² nor a load of 25.01 would be enough at the
    // 46 m used before.
    v.Hp = 101;
    v.S = 76;
    v.p = 25.01;
    EXPECT_TRUE(VyhodnotVybaveni(v).NutnoSHZb);
}

TEST(Usek02Vybaveni, SmokeExhaustByPersonsOfARoom)
{
    tVybaveniVstup v = Vstup();
    v.F0 = 0.01;
    // One room with many persons is enough; the 20 persons in the other do not hold the demand
    // back.
    v.OsobyMistnosti = {20, 151};
    EXPECT_TRUE(VyhodnotVybaveni(v).NutnoSOZ);
    // An evacuation that ends before the smoke fills the space cancels the demand.
    v.EvakuaceMenisNezZakoureni = true;
    EXPECT_FALSE(VyhodnotVybaveni(v).NutnoSOZ);
    v.EvakuaceMenisNezZakoureni = false;
    v.F0 = 0.02; // with sprinklers the opening factor must be below 0.015
    EXPECT_FALSE(VyhodnotVybaveni(v).NutnoSOZ);
    v.JeSHZ = false;
    EXPECT_TRUE(VyhodnotVybaveni(v).NutnoSOZ);
    // 101 persons are too few here, but enough once the compartment is two floors underground or,
    // further down, lies above 45 m.
    v.OsobyMistnosti = {101};
    EXPECT_FALSE(VyhodnotVybaveni(v).NutnoSOZ);
    v.Podzemi = 2;
    EXPECT_TRUE(VyhodnotVybaveni(v).NutnoSOZ);
    v.Podzemi = 0;
    v.Hp = 46;
    EXPECT_TRUE(VyhodnotVybaveni(v).NutnoSOZ);
}

TEST(Usek02Vybaveni, WarningsWithoutTheEquipment)
{
    tVybaveniVstup v = Vstup();
    v.pn = 61;
    v.S = 5000;
    v.JeSHZ = false;
    EXPECT_EQ(VyhodnotVybaveni(v).Varovani,
              u"Nutno vyhodnotit samočinné hasicí zařízení! Viz. článek 6.6.10 bod a)."_s);
    v.F0 = 0.01;
    v.OsobyMistnosti = {200};
    v.JeSOZ = false;
    // Only the last warning remains.
    EXPECT_EQ(VyhodnotVybaveni(v).Varovani,
              u"Nutno vyhodnotit samočinné odvětrávací zařízeni! Viz. článek 6.6.11 bod a)."_s);
    // The load, area and persons still demand both systems; the warning goes away only because
    // both are now present.
    v.JeSHZ = true;
    v.JeSOZ = true;
    EXPECT_TRUE(VyhodnotVybaveni(v).Varovani.isEmpty());
}

TEST(Usek02Vybaveni, FireAlarmCases)
{
    tVybaveniVstup v = Vstup();
    EXPECT_FALSE(VyhodnotVybaveni(v).NutnoEPS);

    // Unlimited dimensions: the area test holds whatever the area.
    v.Smax = -90 * 65;
    // Smax is -5850 here, the product of a negative length and the width as UpravRozmery reports
    // them, so even 10 m² exceed 0.3 · Smax.
    v.S = 10;
    v.PocetOsobUseku = 51;
    v.Hp = 35;
    v.pn = 20;
    tVybaveni r = VyhodnotVybaveni(v);
    EXPECT_EQ(r.EPSinfo, u"c"_s);
    EXPECT_TRUE(r.NutnoEPS);

    v.Hp = 10;
    v.Podzemi = 3;
    v.F0 = 0.03;
    EXPECT_EQ(VyhodnotVybaveni(v).EPSinfo, u"d"_s);

    v = Vstup();
    // One square metre over 0.3 · 4000 = 1200. A single matching entry in the list below is enough
    // for case e.
    v.S = 1201;
    v.TabulkyPnAn = {u"kancelář"_s, u"\"6.2.5 sklad"_s};
    EXPECT_EQ(VyhodnotVybaveni(v).EPSinfo, u"e"_s);
    v.S = 1200; // not above 0.3·4000
    EXPECT_TRUE(VyhodnotVybaveni(v).EPSinfo.isEmpty());

    v = Vstup();
    v.pn = 61;
    v.S = 5000;
    EXPECT_EQ(VyhodnotVybaveni(v).EPSinfo, u"b"_s);
    // Together with group 1 this lifts the demand that the same load and area have just raised,
    // and the case letter is cleared too.
    v.Norma342 = true;
    v.Skupina34 = 1;
    r = VyhodnotVybaveni(v);
    EXPECT_FALSE(r.NutnoEPS);
    EXPECT_TRUE(r.EPSinfo.isEmpty());

    v = Vstup();
    v.H = 23;
    // This field is separate from PocetOsobUseku used above. It leads to NutnoEPSa, which switches
    // NutnoEPS on but leaves EPSinfo empty, as the letters belong to the other set of cases.
    v.OsobyUseku = 301;
    r = VyhodnotVybaveni(v);
    EXPECT_TRUE(r.NutnoEPSa);
    EXPECT_TRUE(r.NutnoEPS);
    EXPECT_TRUE(r.EPSinfo.isEmpty());
    v.OsobyUseku = 300;
    EXPECT_FALSE(VyhodnotVybaveni(v).NutnoEPSa);
    v.H = 46;
    EXPECT_TRUE(VyhodnotVybaveni(v).NutnoEPSb);
}

// The height of 46 keeps the fire alarm required throughout. Transmission also needs c2t 3 and one
// further reason, tried in turn: Smax over 10000, a health facility or assembly space with enough
// floors, or hp over 45 m.
TEST(Usek02Vybaveni, RemoteTransmission)
{
    tVybaveniVstup v = Vstup();
    v.H = 46; // EPS by 6.6.9 b)
    v.c2t = 3;
    EXPECT_FALSE(VyhodnotVybaveni(v).NutnoZDP);
    v.Smax = 10001;
    EXPECT_TRUE(VyhodnotVybaveni(v).NutnoZDP);
    v.c2t = 2;
    EXPECT_FALSE(VyhodnotVybaveni(v).NutnoZDP);
    v.c2t = 3;
    v.Smax = 4000;
    v.ZdravotnickaZarizeni = true;
    v.NadPodlU = 5;
    EXPECT_TRUE(VyhodnotVybaveni(v).NutnoZDP);
    v.NadPodlU = 4;
    EXPECT_FALSE(VyhodnotVybaveni(v).NutnoZDP);
    // With group 3 the floor limit for the health facility moves up: 5 floors were enough before,
    // now 8 are not and 9 are.
    v.Norma342 = true;
    v.Skupina34 = 3;
    v.NadPodlU = 8;
    EXPECT_FALSE(VyhodnotVybaveni(v).NutnoZDP);
    v.NadPodlU = 9;
    EXPECT_TRUE(VyhodnotVybaveni(v).NutnoZDP);
    v.ZdravotnickaZarizeni = false;
    v.ShromazdovaciProstor = true;
    EXPECT_TRUE(VyhodnotVybaveni(v).NutnoZDP);
    // With both kinds of use switched off, the height hp is the only reason left.
    v.Hp = 46;
    v.ShromazdovaciProstor = false;
    EXPECT_TRUE(VyhodnotVybaveni(v).NutnoZDP);
}

} // namespace
} // namespace kx
