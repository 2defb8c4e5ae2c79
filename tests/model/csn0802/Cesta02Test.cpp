/*
 * Checks escape routes by ČSN 73 0802. The first tests call the rule functions with plain numbers;
 * the others build a variant, its routes and their segments on a document, calculate a route and
 * read results, texts and errors back from the objects. Inputs come from four levels, since the
 * compartment gives the coefficient a, the fire height and te, the variant the route type, the
 * route the persons and the segment its dimensions. The last tests cover a compartment that has to
 * be calculated first and the choice of the variant class by standard and route type.
 */
#include "model/ModelFixture.h"

#include "core/datafile/DataFile.h"
#include "model/base/ResultKeys.h"
#include "model/common/Usek.h"
#include "model/csn0802/Cesta02.h"
#include "model/csn0802/Odstup02.h"
#include "model/csn0802/Usek02.h"
#include "model/csn0804/Cesta04.h"
#include "model/document/Dokument.h"
#include "standards/StandardsTables.h"
#include "standards/Values.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

TEST(Cesta02Rules, SpaceFactorsByRouteAndEscape)
{
    struct Case
    {
        int typ;
        bool soucasny;
        tSoucinitele02 s;
    };
    // Types 0 and 1 keep the full factors whatever the flag. Types 3 to 5 share one row when it is
    // set; otherwise the factors fall with the type, S1 from 0.8 over 0.7 to 0.6.
    const Case cases[] = {
        {0, true, {1.0, 1.5, 2.0}},  {1, false, {1.0, 1.5, 2.0}}, {3, true, {1.0, 1.4, 1.8}},
        {5, true, {1.0, 1.4, 1.8}},  {3, false, {0.8, 1.2, 1.4}}, {4, false, {0.7, 1.1, 1.3}},
        {5, false, {0.6, 1.0, 1.2}},
    };
    for (const Case& c : cases) {
        const tSoucinitele02 s = SouciniteleOsob02(c.typ, c.soucasny);
        EXPECT_DOUBLE_EQ(s.S1, c.s.S1) << c.typ << c.soucasny;
        EXPECT_DOUBLE_EQ(s.S2, c.s.S2) << c.typ << c.soucasny;
        EXPECT_DOUBLE_EQ(s.S3, c.s.S3) << c.typ << c.soucasny;
    }
}

TEST(Cesta02Rules, SpeedAndCapacityByWayOfEscape)
{
    EXPECT_DOUBLE_EQ(RychlostUniku02(0).vu, 35);
    EXPECT_DOUBLE_EQ(RychlostUniku02(0).Ku, 50);
    EXPECT_DOUBLE_EQ(RychlostUniku02(1).vu, 30);
    EXPECT_DOUBLE_EQ(RychlostUniku02(1).Ku, 40);
    EXPECT_DOUBLE_EQ(RychlostUniku02(2).vu, 25);
    EXPECT_DOUBLE_EQ(RychlostUniku02(2).Ku, 30);
    // Mode 1 takes a quarter off, 40 to 30, mode 2 adds one, 40 to 50, and 0 changes nothing.
    EXPECT_DOUBLE_EQ(Zmenit25(40, 1), 30);
    EXPECT_DOUBLE_EQ(Zmenit25(40, 2), 50);
    EXPECT_DOUBLE_EQ(Zmenit25(40, 0), 40);
    // The marker for a missing value has to come back unscaled, or later steps would take it for a
    // capacity.
    EXPECT_EQ(Zmenit25(cNeniHodnota, 1), cNeniHodnota);
}

TEST(Cesta02Rules, CapacityOnSteepStairs)
{
    struct Case
    {
        int unikPo;
        double sklon, K;
    };
    // Above 35° the capacity falls by 3 % per degree in steps of half a degree: 35.5° loses 1.5 %
    // and gives 59.1, 40° loses 15 % and gives 51, 60° loses 75 % and gives 15, which meets the
    // quarter used beyond.
    const Case cases[] = {
        {1, 30, 60},    {1, 35, 60},
        // a started half degree does not count
        {1, 35.4, 60},  {2, 35.5, 59.1}, {1, 40, 51}, {1, 60, 15},
        // above 60° a quarter
        {1, 61, 15},    {2, 89, 15},
        // on the level the slope means nothing
        {0, 50, 60},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(KapacitaNaSchodech02(60, c.unikPo, c.sklon), c.K, 1e-9) << c.sklon;
    EXPECT_EQ(KapacitaNaSchodech02(cNeniHodnota, 1, 40), cNeniHodnota);
}

TEST(Cesta02Rules, LanesNeededRoundUpToHalves)
{
    struct Case
    {
        double Es, K, u;
    };
    // 61 / 60 is just over one lane and goes up to 1.5; 130 / 60 = 2.17 goes up to 2.5. One lane
    // is the least, also for 30 / 60, and a capacity of 0 gives 1 as well.
    const Case cases[] = {{30, 60, 1}, {60, 60, 1}, {61, 60, 1.5}, {120, 60, 2}, {130, 60, 2.5}, {10, 0, 1}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(PotrebnePruhy02(c.Es, c.K), c.u) << c.Es << "/" << c.K;
}

TEST(Cesta02Rules, EscapeTimeOfASegment)
{
    // 0.75 * 35 / 35 + 50 / (50 * 1)
    EXPECT_DOUBLE_EQ(DobaUniku02(35, 35, 50, 50, 1, false), 1.75);
    // out of an assembly space the walk counts half
    EXPECT_DOUBLE_EQ(DobaUniku02(35, 35, 50, 50, 1, true), 1.5);
    // Walking takes 0.75 × 30 / 30 = 0.75 and passing through 80 / (40 × 2) = 1, so the second
    // lane halves the second term only.
    EXPECT_DOUBLE_EQ(DobaUniku02(30, 30, 80, 40, 2, false), 1.75);
}

TEST(Cesta02Rules, AssemblySpaceClassesAndRoutes)
{
    // The upper bounds belong to the lower step: exactly 2 still needs 2 routes, 2.01 needs 3, and
    // beyond 6 it is 5.
    const std::pair<double, int> routes[] = {{1, 2}, {2, 2}, {2.01, 3}, {4, 3}, {4.5, 4}, {6, 4}, {6.1, 5}};
    for (const auto& [SHk, n] : routes)
        EXPECT_EQ(PotrebneCestyZeShr02(SHk), n) << SHk;
    // With a first argument of 0 the height decides, 9 m and 30 m being the last values of classes
    // 1 and 2. An argument of 2 gives class 2 already at 5 m.
    EXPECT_EQ(TridaShrProstoru02(0, 9), 1);
    EXPECT_EQ(TridaShrProstoru02(0, 9.1), 2);
    EXPECT_EQ(TridaShrProstoru02(0, 30), 2);
    EXPECT_EQ(TridaShrProstoru02(0, 30.5), 3);
    EXPECT_EQ(TridaShrProstoru02(2, 5), 2);
}

TEST(Cesta02Rules, LimitLengthExtensionsAndCaps)
{
    struct Case
    {
        const char* what;
        double L;
        tMezDelka02 m;
        double expected;
    };
    // Starts from a = 1.0 and a height of 12 m, where no extension is ruled out and no reduced cap
    // applies; a case then sets only what it is about.
    auto m = [](auto&& set) {
        tMezDelka02 v;
        v.aUseku = 1.0;
        v.Hpu = 12;
        set(v);
        return v;
    };
    // B adds half, but not at a = 1.2. C adds the 10 m of the neighbour, given more routes or no
    // risk there. A divides by c, 40 / 0.8 = 50, though by no more than half as much again: 0.5
    // gives 60 and not 80. A needs c from the table and is refused with Cx 1.
    const Case cases[] = {
        {"table value", 25, m([](tMezDelka02&) {}), 25},
        {"B", 25, m([](tMezDelka02& v) { v.prodlouzeniB = true; }), 37.5},
        {"B, D", 45, m([](tMezDelka02& v) { v.prodlouzeniB = v.prodlouzeniD = true; }), 75},
        {"D, 11 persons", 25, m([](tMezDelka02& v) { v.prodlouzeniD = true; v.osobSamPoh = 11; }), 25},
        {"B, a 1.2", 15, m([](tMezDelka02& v) { v.prodlouzeniB = true; v.aUseku = 1.2; }), 15},
        {"B, a 1.1", 20, m([](tMezDelka02& v) { v.prodlouzeniB = true; v.aUseku = 1.1; }), 30},
        {"C, one route", 25, m([](tMezDelka02& v) { v.prodlouzeniC = true; v.sousedniUsek = 10; }), 25},
        {"C, no risk", 25,
         m([](tMezDelka02& v) { v.prodlouzeniC = v.neSousedniRiziko = true; v.sousedniUsek = 10; }), 35},
        {"C, more routes", 40,
         m([](tMezDelka02& v) { v.prodlouzeniC = v.viceCest = true; v.sousedniUsek = 10; }), 50},
        {"A, c 0.8", 40, m([](tMezDelka02& v) { v.prodlouzeniA = v.CzTab = true; v.Cu = 0.8; }), 50},
        {"A, c 0.5", 40, m([](tMezDelka02& v) { v.prodlouzeniA = v.CzTab = true; v.Cu = 0.5; }), 60},
        {"A, Cx 1", 40, m([](tMezDelka02& v) { v.prodlouzeniA = v.CzTab = true; v.Cu = 0.5; v.Cx = 1; }), 40},
        {"A, c by hand", 40, m([](tMezDelka02& v) { v.prodlouzeniA = true; v.Cu = 0.5; }), 40},
        {"cap more routes", 90,
         m([](tMezDelka02& v) { v.viceCest = v.prodlouzeniB = v.prodlouzeniD = true; }), 150},
        {"cap underground", 30, m([](tMezDelka02& v) { v.podzemi = 1; v.prodlouzeniB = true; }), 45},
        {"cap underground, more", 45,
         m([](tMezDelka02& v) { v.podzemi = 1; v.viceCest = v.prodlouzeniB = true; }), 67.5},
        {"cap high", 80, m([](tMezDelka02& v) { v.Hpu = 46; v.viceCest = true; }), 75},
        {"cap high, one route", 45, m([](tMezDelka02& v) { v.Hpu = 46; v.prodlouzeniB = true; }), 45},
    };
    // The caps come after the extensions. B and D together end at 75 m with one route and 150 m
    // with more, and a height of 46 m holds the results to 45 m and 75 m, even where nothing was
    // extended.
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(MezDelkaNechranene02(c.L, c.m), c.expected) << c.what;
    EXPECT_EQ(MezDelkaNechranene02(cNeniHodnota, m([](tMezDelka02&) {})), cNeniHodnota);
}

// A compartment with one route variant; routes and segments made as the editor makes them.
class Cesta02Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        usek->WriteFloat(u"a"_s, 1.0);
        usek->WriteFloat(u"Hpu"_s, 12);
        // A te above zero keeps the route from calculating the compartment first, so these tests
        // see the values written here.
        usek->WriteFloat(u"*TeUsek*"_s, 5);
        usek->WriteFloat(u"c"_s, 1);
        var->WriteInteger(u"TypCesty"_s, 0);
    }
    // A new variant without routes.
    void Fresh()
    {
        // Replacing the variant destroys its routes, so references from earlier Route and Segment
        // calls end here. SetUp then restores the compartment values that a case may have changed,
        // such as a.
        var = NewVar();
        SetUp();
    }
    std::unique_ptr<tVarCesty02> NewVar()
    {
        return tPol::Make<tVarCesty02>(u"V1"_s, usek.get(), nullptr, &dok.Data(),
                                       std::initializer_list<IEditorPanel*>{});
    }
    // A route made by the variant's factory.
    tCesta02& Route(int osob = 50)
    {
        // The cast to a reference throws when the factory made another class, so a wrong type
        // stops the test at once.
        auto& r = dynamic_cast<tCesta02&>(var->Polozky()->Append(
            var->CreatePol(Format(u"Cesta %d", {static_cast<int>(var->Cesty().size()) + 1}))));
        r.WriteInteger(u"PocOsobSamPoh"_s, osob);
        return r;
    }
    static tUsekCesty02& Segment(tCesta02& r, double delka, double sirka, int unikPo = 0, double sklon = 0)
    {
        // The name continues the numbering from the present count. Without further arguments the
        // segment lies on the level and has no slope.
        auto& u = dynamic_cast<tUsekCesty02&>(r.PridejUsek(Format(u"Úsek %d", {r.PocetUseku() + 1})));
        u.WriteFloat(u"DelkaCesty"_s, delka);
        u.WriteFloat(u"SirkaCesty"_s, sirka);
        u.WriteInteger(u"UnikPo"_s, unikPo);
        u.WriteFloat(u"SklonSchodu"_s, sklon);
        return u;
    }
    static const StandardsTables& T() { return StandardsTables::instance(); }

    // Variant, compartment and document depend on each other in this order of declaration; the
    // document is destroyed last.
    tDokument dok{std::make_unique<tDataFile>()};
    std::unique_ptr<tUsek> usek = tPol::Make<tUsek>(u"Ú1"_s, &dok.Editor(2), &dok.Data());
    std::unique_ptr<tVarCesty02> var = NewVar();
};

TEST_F(Cesta02Test, UnprotectedRouteWithinItsLimit)
{
    tCesta02& r = Route(50);
    tUsekCesty02& u = Segment(r, 20, 1.65);
    r.Vypocet();
    // Checked with ASSERT before the numbers, since after an error the results say nothing.
    ASSERT_EQ(r.ErrorStr(), QString());
    // a 1.0, one route, on the level
    EXPECT_DOUBLE_EQ(u.K, T().TabK->Nechranena(1.0, false, 0));
    // A lane is 0.55 m wide, so 1.65 m make 3.
    EXPECT_DOUBLE_EQ(u.Usk, 3);
    EXPECT_DOUBLE_EQ(u.Upoz, 1);
    // 0.75 × 20 / 35 = 0.43 for the walk and 50 / 150 = 0.33 for passing three lanes, together
    // 0.76 minutes.
    EXPECT_NEAR(u.Tu, 0.75 * 20 / 35 + 50.0 / (50 * 3), 1e-12);
    EXPECT_DOUBLE_EQ(r.MezDelkaCesty, T().TabMezCesta->MezDelka(1.0, false, false));
    EXPECT_TRUE(r.OkVypocet());
    EXPECT_TRUE(u.OkVypocet());
    EXPECT_EQ(r.ReadStr(u"*Vyhovuje*"_s), u"ano"_s);
    EXPECT_DOUBLE_EQ(r.ReadFloat(u"*MaxDelka*"_s), 25);
    EXPECT_DOUBLE_EQ(r.ReadFloat(u"DelkaCesty"_s), 20);
    EXPECT_DOUBLE_EQ(r.ReadFloat(u"SirkaCesty"_s), 1.65);
    EXPECT_DOUBLE_EQ(u.ReadFloat(u"*MaxDelka*"_s), 25);
    // One lane is enough for 50 persons, so the least width is that of one lane.
    EXPECT_DOUBLE_EQ(u.ReadFloat(u"*MinSirka*"_s), 0.55);
    EXPECT_EQ(u.GetResult(), u"Max.délka = 25,00 m. Min.šířka = 0,55 m. Délka cesty = 20,00m."_s);
}

TEST_F(Cesta02Test, RouteWithoutSegments)
{
    tCesta02& r = Route(5);
    // A route that has no segments yet is no error: it passes and its sums and widths are stored
    // as 0.
    r.Vypocet();
    ASSERT_EQ(r.ErrorStr(), QString());
    EXPECT_TRUE(r.OkVypocet());
    EXPECT_DOUBLE_EQ(r.ReadFloat(u"SirkaCesty"_s), 0);
    EXPECT_DOUBLE_EQ(r.ReadFloat(u"*MinSirka*"_s), 0);
    EXPECT_DOUBLE_EQ(r.ReadFloat(u"DelkaCesty"_s), 0);
}

TEST_F(Cesta02Test, LongerThanTheLimitFails)
{
    tCesta02& r = Route(50);
    Segment(r, 15, 1.1);
    // 15 + 10.01 = 25.01 m is one centimetre over the limit of 25 m. The limit applies to the sum
    // of the segments, neither of which is too long alone.
    Segment(r, 10.01, 1.1);
    r.Vypocet();
    ASSERT_EQ(r.ErrorStr(), QString());
    EXPECT_FALSE(r.OkVypocet());
    EXPECT_EQ(r.ReadStr(u"*Vyhovuje*"_s), u"ne!"_s);
    // exactly the limit passes, though the sum carries binary residue
    r.UsekCesty(1)->WriteFloat(u"DelkaCesty"_s, 9.9);
    r.UsekCesty(0)->WriteFloat(u"DelkaCesty"_s, 15.1);
    r.Vypocet();
    EXPECT_TRUE(r.OkVypocet());
}

TEST_F(Cesta02Test, ProtectedRoutesByType)
{
    struct Case
    {
        int typ;
        bool limit;
    };
    for (const Case c : {Case{3, true}, Case{4, false}, Case{5, false}}) {
        Fresh();
        // Must follow Fresh, because SetUp resets the type to 0.
        var->WriteInteger(u"TypCesty"_s, c.typ);
        tCesta02& r = Route(100);
        r.WriteInteger(u"ZpusobUniku"_s, 1);
        tUsekCesty02& u = Segment(r, 125, 1.1);
        r.Vypocet();
        ASSERT_EQ(r.ErrorStr(), QString()) << c.typ;
        // Way of escape 1 selects the lower factors, the row for a flag that is not set.
        EXPECT_DOUBLE_EQ(r.S1, SouciniteleOsob02(c.typ, false).S1);
        EXPECT_DOUBLE_EQ(u.K, T().TabK->Chranena(0, c.typ - 3, 0)) << c.typ;
        // The limit length is determined for the three types alike; KontrolovatMezniDelku alone
        // decides whether it is applied.
        EXPECT_DOUBLE_EQ(r.MezDelkaCesty, 120);
        EXPECT_EQ(r.KontrolovatMezniDelku(), c.limit);
        // 125 m is over the 120 m of a type A route only
        EXPECT_EQ(r.OkVypocet(), !c.limit) << c.typ;
        if (c.limit) {
            EXPECT_DOUBLE_EQ(r.ReadFloat(u"*MaxDelka*"_s), 120);
        } else {
            // no limit applies: stored in its printed form, not as the sentinel number
            EXPECT_EQ(r.ReadStr(NameResult(u"*MaxDelka*"_s)), u"-"_s);
            EXPECT_TRUE(u.GetResult().startsWith(u"Min.šířka = "_s));
        }
    }
}

TEST_F(Cesta02Test, TypeATimeLimit)
{
    var->WriteInteger(u"TypCesty"_s, 3);
    tCesta02& r = Route(100);
    // 119 m stays within the 120 m allowed, so only the time can fail: the walk alone takes 0.75 ×
    // 119 / 25 = 3.57 minutes, and 100 persons still have to pass one lane.
    Segment(r, 119, 0.55, 2);
    r.Vypocet();
    EXPECT_EQ(r.ErrorStr(), u"Nevyhovuje čas úniku na CHÚC A! !"_s);
    EXPECT_EQ(r.ReadStr(u"*Vyhovuje*"_s), u"ne!"_s);
    // The message is also stored with the results, where it can be read without a new calculation.
    EXPECT_EQ(r.ReadStr(u"*Error*"_s), r.ErrorStr());
}

TEST_F(Cesta02Test, RouteErrors)
{
    struct Case
    {
        const char* what;
        // Changes the route it gets or, through the captured fixture, the compartment.
        std::function<void(tCesta02&)> set;
        const char16_t* error;
    };
    const Case cases[] = {
        {"balcony, one direction",
         [](tCesta02& r) {
             // The combination needs sprinklers in the surrounding compartments; VsechnySHZ is not
             // set here, which brings the error.
             r.WriteInteger(u"TypPavlace"_s, 1);
             r.WriteBool(u"Unik1"_s, true);
         },
         u"Pro jeden směr úniku z pavlače musí být ve všech okolních PU SHZ (viz. 9.4.13 a2) !"},
        {"one route, a 1.31", [this](tCesta02&) { usek->WriteFloat(u"a"_s, 1.31); },
         u"Nelze použít jedna nechráněna UC (viz. pozn.1 v tabulce 19) !"},
        // as displayed 1.304 is 1.30
        {"one route, a 1.304", [this](tCesta02&) { usek->WriteFloat(u"a"_s, 1.304); }, u""},
        {"one route, a 1.4, 10 persons",
         [this](tCesta02& r) { usek->WriteFloat(u"a"_s, 1.4); r.WriteInteger(u"PocOsobSamPoh"_s, 10); }, u""},
        {"no persons", [](tCesta02& r) { r.WriteInteger(u"PocOsobSamPoh"_s, 0); },
         u"Není zadán počet osob na únikové cestě !"},
        {"no lane", [](tCesta02& r) { r.UsekCesty(0)->WriteFloat(u"SirkaCesty"_s, 0.25); },
         u"Není k dispozici žádný únikový pruh !"},
    };
    for (const Case& c : cases) {
        // Earlier cases raise the compartment's a, so each one starts from a fresh variant and a =
        // 1.0.
        Fresh();
        // One person more than the 10 with which a single route is still accepted at a = 1.4.
        tCesta02& r = Route(11);
        Segment(r, 10, 1.1);
        c.set(r);
        r.Vypocet();
        // An empty expected text stands for a route that calculates without error.
        EXPECT_EQ(r.ErrorStr(), QString::fromUtf16(c.error)) << c.what;
    }
}

TEST_F(Cesta02Test, BalconyRoutes)
{
    tCesta02& r = Route(20);
    Segment(r, 10, 1.1);
    r.WriteInteger(u"TypPavlace"_s, 1);
    // The balcony has its own coefficient, which replaces the 1.0 of the compartment while the
    // balcony type is set.
    r.WriteFloat(u"A"_s, 0.8);
    r.WriteBool(u"Unik1"_s, true);
    r.WriteBool(u"VsechnySHZ"_s, true);
    EXPECT_EQ(r.PocetCest(), 1);
    EXPECT_DOUBLE_EQ(r.A(), 0.8);
    EXPECT_DOUBLE_EQ(r.MezDelka(), 20);
    // The direction flags decide the number of routes: Unik1 gives 1 and the limit of 20 m, Unik2
    // gives 2.
    r.WriteBool(u"Unik1"_s, false);
    r.WriteBool(u"Unik2"_s, true);
    EXPECT_EQ(r.PocetCest(), 2);
    // two directions: the table for more routes at the balcony's a
    EXPECT_DOUBLE_EQ(r.MezDelka(), T().TabMezCesta->MezDelka(0.8, true, false));
    // Type 2 counts one route although Unik2 is still set.
    r.WriteInteger(u"TypPavlace"_s, 2);
    EXPECT_EQ(r.PocetCest(), 1);
}

TEST_F(Cesta02Test, LimitLengthFromTheCompartment)
{
    tCesta02& r = Route(5);
    // No calculation is started in this test: MezDelka works from the present inputs, so a change
    // in the compartment takes effect at the next call.
    r.WriteBool(u"ProdlouzeniB"_s, true);
    // a 1.0, one route above ground: 25 m, half as much again
    EXPECT_DOUBLE_EQ(r.MezDelka(), 37.5);
    // a high compartment reads the underground column and caps at 45 m
    usek->WriteFloat(u"Hpu"_s, 46);
    EXPECT_DOUBLE_EQ(r.MezDelka(), T().TabMezCesta->MezDelka(1.0, false, true) * 1.5);
    // With both extensions the length would pass the cap for a high compartment, so 45 m remain.
    r.WriteBool(u"ProdlouzeniD"_s, true);
    EXPECT_DOUBLE_EQ(r.MezDelka(), 45);
    // the entered a of the compartment wins over the calculated one
    usek->WriteBool(u"zAu"_s, true);
    usek->WriteFloat(u"Au"_s, 1.2);
    EXPECT_DOUBLE_EQ(r.A(), 1.2);
    // At a = 1.2 neither B nor D, both still set, lengthens the route, and the bare table value
    // returns.
    EXPECT_DOUBLE_EQ(r.MezDelka(), T().TabMezCesta->MezDelka(1.2, false, true));
}

TEST_F(Cesta02Test, StairsAndTheQuarterChange)
{
    struct Case
    {
        double sklon;
        int zmenit;
        double factor;
    };
    // Slope and quarter change multiply: mode 2 at 40° gives 1.25 × 0.85. At 61° only a quarter is
    // left.
    const Case cases[] = {{30, 0, 1}, {40, 0, 0.85}, {61, 0, 0.25}, {30, 1, 0.75}, {40, 2, 1.25 * 0.85}};
    for (const Case& c : cases) {
        Fresh();
        tCesta02& r = Route(50);
        r.WriteInteger(u"ZmenitO25"_s, c.zmenit);
        tUsekCesty02& u = Segment(r, 10, 1.1, 1, c.sklon);
        r.Vypocet();
        ASSERT_EQ(r.ErrorStr(), QString());
        EXPECT_NEAR(u.K, T().TabK->Nechranena(1.0, false, 1) * c.factor, 1e-9) << c.sklon;
        // The base of 40 for this way of escape becomes 30 or 50. The slope does not enter here:
        // it lowers the capacity K but leaves the escape time unchanged.
        const double Ku = c.zmenit == 1 ? 30 : c.zmenit == 2 ? 50 : 40;
        // 30 is the speed for this way of escape, and 1.1 m make 2 lanes.
        EXPECT_NEAR(u.Tu, 0.75 * 10 / 30 + 50 / (Ku * 2), 1e-12) << c.sklon;
    }
}

TEST_F(Cesta02Test, AssemblySpace)
{
    var->WriteBool(u"CSN31"_s, true);
    tCesta02& r = Route(100);
    // The persons of the whole variant count, 100 + 200 = 300, though only the first route is
    // calculated.
    Route(200);
    tUsekCesty02& u = Segment(r, 10, 0.8);
    // no value for the class of a fire height of 12 m
    r.Vypocet();
    EXPECT_EQ(r.ErrorStr(), u"Není zadán shromážďovací prostor! !"_s);
    // A zero differs from a missing value: it marks the class as one that cannot be used and has
    // its own message.
    var->WriteStr(u"shr.VP2"_s, u"0"_s);
    r.Vypocet();
    EXPECT_EQ(r.ErrorStr(), u"Vybraný shromážďovací prostor VP2 nejde použít! !"_s);
    // 300 / 60 = 5 exceeds the 4 allowed for this class.
    var->WriteFloat(u"shr.VP2"_s, 60);
    r.Vypocet();
    EXPECT_EQ(r.ErrorStr(), u"Pro VP2 je maximální hodnota SP=4! !"_s);
    // 300 / 100 = 3 is allowed but needs three routes, and there are two.
    var->WriteFloat(u"shr.VP2"_s, 100);
    r.Vypocet();
    EXPECT_EQ(r.ErrorStr(), u"Ze shromažďovacího prostoru SP=3,00 musí být minimálně 3 cesty! !"_s);
    // A route for nobody raises the number of routes to three and leaves the sum at 300.
    Route(0);
    r.Vypocet();
    ASSERT_EQ(r.ErrorStr(), QString());
    EXPECT_TRUE(r.JeShrPr());
    EXPECT_EQ(r.VP, 2);
    EXPECT_DOUBLE_EQ(r.SHk, 3);
    EXPECT_TRUE(var->ReadBool(u"*CSN31*"_s));
    // 0.8 m are 1.5 lanes; out of an assembly space at least 2 are needed
    EXPECT_DOUBLE_EQ(u.Usk, 1.5);
    EXPECT_DOUBLE_EQ(u.Upoz, 2);
    EXPECT_FALSE(u.OkVypocet());
    // Out of an assembly space the walk counts 0.5 instead of 0.75; the existing 1.5 lanes enter
    // the time, not the 2 that are needed.
    EXPECT_NEAR(u.Tu, 0.5 * 10 / 35 + r.Es() / (50 * 1.5), 1e-12);
    EXPECT_TRUE(u.GetResult().endsWith(u" 300/100=3,00 SP (VP2)"_s)) << u.GetResult().toStdString();
    // few enough persons: no assembly space
    var->WriteFloat(u"shr.VP2"_s, 400);
    r.Vypocet();
    ASSERT_EQ(r.ErrorStr(), QString());
    EXPECT_FALSE(r.JeShrPr());
    EXPECT_FALSE(var->ReadBool(u"*CSN31*"_s));
    EXPECT_TRUE(u.GetResult().endsWith(u" Není shromažďovací prostor dle ČSN 730831."_s));
}

TEST_F(Cesta02Test, AssemblyPersonsOfADividedRoute)
{
    var->WriteInteger(u"TypCesty"_s, 1);
    tCesta02& a = Route(100);
    tCesta02& b = Route(50);
    a.WriteInteger(u"ProvedeniUseku"_s, 0);
    b.WriteInteger(u"ProvedeniUseku"_s, 0);
    // no part is executed as divided: no persons for the assembly space
    EXPECT_EQ(a.PocetShrOsobVarianty(), 0);
    EXPECT_EQ(a.PocetShrCest(), 2);
    // One route with this setting is enough for the whole variant to count, 100 + 50 = 150, and
    // the number of routes drops from 2 to 1.
    b.WriteInteger(u"ProvedeniUseku"_s, 1);
    EXPECT_EQ(a.PocetShrOsob(), 100);
    EXPECT_EQ(a.PocetShrOsobVarianty(), 150);
    EXPECT_EQ(a.PocetShrCest(), 1);
    // For type 0 the setting plays no part: the persons count although both routes have 0 again.
    var->WriteInteger(u"TypCesty"_s, 0);
    b.WriteInteger(u"ProvedeniUseku"_s, 0);
    EXPECT_EQ(b.PocetShrOsobVarianty(), 150);
}

TEST_F(Cesta02Test, EvacuationTimeAgainstSmokeFilling)
{
    usek->WriteBool(u"PocitatTu"_s, true);
    // Smoke fills the space in 0.5 minutes, sooner than the 0.76 minutes needed to leave it. This
    // demands smoke extraction, in the text and as a flag on the compartment.
    usek->WriteFloat(u"*TeUsek*"_s, 0.5);
    tCesta02& r = Route(50);
    tUsekCesty02& u = Segment(r, 20, 1.65);
    r.Vypocet();
    ASSERT_EQ(r.ErrorStr(), QString());
    EXPECT_DOUBLE_EQ(r.Te, 0.5);
    EXPECT_EQ(u.GetResult(), u"Max.délka = 25,00 m. Min.šířka = 0,55 m. Pravd.doba evak. tu = 0,76 min. "
                             u"Čas zakouř. te = 0,50. Délka cesty = 20,00m. Nutné ZOKT!"_s);
    EXPECT_TRUE(usek->ReadBool(u"<NutnoSOZb>"_s));
    // With this value the demand disappears from the text without a new calculation, since
    // GetResult looks at the compartment when called.
    usek->WriteInteger(u"Cx"_s, 7);
    EXPECT_FALSE(u.GetResult().endsWith(u"Nutné ZOKT!"_s));
    usek->WriteFloat(u"*TeUsek*"_s, 1);
    r.Vypocet();
    // The text itself is not needed; it is built so that the flag read next belongs to te = 1,
    // which is longer than 0.76.
    u.GetResult();
    EXPECT_FALSE(usek->ReadBool(u"<NutnoSOZb>"_s));
}

// A segment recalculated on its own, outside its route's calculation, writes its results itself;
// one that stops writes its starting ones.
TEST_F(Cesta02Test, SegmentCalculatedAloneWritesItsResults)
{
    tCesta02& r = Route(50);
    tUsekCesty02& u = Segment(r, 20, 1.65);
    r.Vypocet();
    ASSERT_EQ(r.ErrorStr(), QString());
    const double maxDelka = u.ReadFloat(u"<*MaxDelka*>"_s);
    ASSERT_EQ(u.ReadStr(u"<*Vyhovuje*>"_s), u"ano"_s);
    ASSERT_GT(maxDelka, 0);
    // False values are put in place of the results, so the checks after Recalc cannot pass on what
    // the route's calculation left. WriteResult takes the name without the angle brackets under
    // which it is read.
    u.WriteResult(u"*Vyhovuje*"_s, u"?"_s);
    u.WriteResult(u"*MaxDelka*"_s, 1.0);
    u.Recalc();
    EXPECT_EQ(u.ReadStr(u"<*Vyhovuje*>"_s), u"ano"_s);
    EXPECT_DOUBLE_EQ(u.ReadFloat(u"<*MaxDelka*>"_s), maxDelka);
    u.WriteFloat(u"SirkaCesty"_s, 0);
    // Called directly, the segment lets the error out, whereas the route's Vypocet keeps it as its
    // error text. The results still have to be back at their starting values.
    EXPECT_THROW(u.Recalc(), ECalcError);
    EXPECT_EQ(u.ReadStr(u"<*Vyhovuje*>"_s), u"ne"_s);
    EXPECT_DOUBLE_EQ(u.ReadFloat(u"<*MaxDelka*>"_s), 0);
}

TEST_F(Cesta02Test, PartlyProtectedIsNotInThisStandard)
{
    var->WriteInteger(u"TypCesty"_s, 2);
    tCesta02& r = Route(50);
    Segment(r, 20, 1.65);
    r.Vypocet();
    EXPECT_EQ(r.GetResult(), u"ČSN 73 0802 neobsahuje tento typ cesty"_s);
    // A variant of this type is left out of the print; changing the type brings it back at once.
    EXPECT_FALSE(var->Tisknout());
    var->WriteInteger(u"TypCesty"_s, 0);
    EXPECT_TRUE(var->Tisknout());
}

} // namespace
} // namespace kx

namespace kx {
namespace {

// A compartment whose calculation gives te, and may calculate a route on its way (as the
// ČSN 73 0834 comparison does).
class UsekTe : public tUsek
{
public:
    using tUsek::tUsek;
    // In place of the compartment calculation.
    void Vypocet() override
    {
        // Counts the runs, which is how the test sees whether the route started the compartment
        // again.
        ++vypocty;
        // Runs before te is written, so the route meets a compartment that still has none: the
        // situation that could go round in circles.
        if (route)
            route->Vypocet();
        // With te at 0 nothing is stored, as for a compartment whose calculation never yields a
        // value.
        if (te > 0)
            WriteFloat(u"*TeUsek*"_s, te);
    }
    int vypocty = 0;
    double te = 0;
    // Not owned; null means that the compartment calculates no route.
    tCesta* route = nullptr;
};

TEST(Cesta02Compartment, CalculatedFirstWhenItHasNoTe)
{
    tDokument dok{std::make_unique<tDataFile>()};
    auto usek = tPol::Make<UsekTe>(u"Ú1"_s, &dok.Editor(2), &dok.Data());
    usek->WriteFloat(u"a"_s, 1.0);
    auto var =
        tPol::Make<tVarCesty02>(u"V1"_s, usek.get(), nullptr, &dok.Data(), std::initializer_list<IEditorPanel*>{});
    auto& r = dynamic_cast<tCesta02&>(var->Polozky()->Append(var->CreatePol(u"C1"_s)));
    r.WriteInteger(u"PocOsobSamPoh"_s, 10);
    usek->te = 3;
    r.Vypocet();
    ASSERT_EQ(r.ErrorStr(), QString());
    // The route found no te, calculated the compartment once and used the 3 it stored. The second
    // calculation finds that value and leaves the count at 1.
    EXPECT_EQ(usek->vypocty, 1);
    EXPECT_DOUBLE_EQ(r.Te, 3);
    r.Vypocet();
    EXPECT_EQ(usek->vypocty, 1);
    // A compartment that calculates the route without ever giving te is calculated once.
    usek->WriteFloat(u"*TeUsek*"_s, 0);
    // A stored 0 counts as missing. The route starts the compartment, which starts the same route
    // again; that inner run must not start the compartment once more, so the count rises by one,
    // to 2.
    usek->te = 0;
    usek->route = &r;
    r.Vypocet();
    EXPECT_EQ(usek->vypocty, 2);
    EXPECT_EQ(r.ErrorStr(), QString());
    EXPECT_DOUBLE_EQ(r.Te, 0);
}

TEST(Usek02Factories, VariantsOfTheFamily)
{
    tDokument dok{std::make_unique<tDataFile>()};
    auto usek = tPol::Make<tUsek02>(u"Ú1"_s, &dok.Editor(2), &dok.Data());
    EXPECT_NE(dynamic_cast<tVarCesty02*>(usek->CreateVarCesty(u"V1"_s).get()), nullptr);
    EXPECT_NE(dynamic_cast<tVarOdstupu02*>(usek->CreateVarOdstupu(u"V1"_s).get()), nullptr);
    // A stored variant's type is found under the section it has, by GUIDs.
    auto var = usek->CreateVarCesty(u"V2"_s);
    // The variant has been created but not appended to a list; its type is found in the document
    // by its GUID alone.
    var->WriteInteger(u"TypCesty"_s, 2);
    EXPECT_EQ(usek->TypCestyVarianty(var->GUID()), 2);
    // a new one takes the document's default
    EXPECT_EQ(usek->TypCestyVarianty(u"V3"_s), -1);
    // An unknown variant gave -1 while the document had no default; now it gets 4.
    dok.Data().WriteInteger(QString::fromUtf16(cObjektSection), u"TypCesty"_s, 4);
    EXPECT_EQ(usek->TypCestyVarianty(u"V3"_s), 4);
    // Partly protected routes of a ČSN 73 0834 change belong to ČSN 73 0804.
    EXPECT_NE(dynamic_cast<tVarCesty02*>(usek->CreateVarCesty(var->GUID()).get()), nullptr);
    usek->Norma = nCSN730834_02;
    // The same stored variant of type 2 becomes another class only because the standard has
    // changed. V3, with the default type 4, stays with ČSN 73 0802.
    EXPECT_NE(dynamic_cast<tVarCesty04*>(usek->CreateVarCesty(var->GUID()).get()), nullptr);
    EXPECT_NE(dynamic_cast<tVarCesty02*>(usek->CreateVarCesty(u"V3"_s).get()), nullptr);
}

} // namespace
} // namespace kx
