/*
 * Checks the escape route calculation of ČSN 73 0804: first the table functions against literal
 * values, then routes built in memory, and last the family classes and a complete document. A
 * route test writes its inputs by string key to the compartment, the route and its segments, calls
 * Vypocet on the route, and reads the results from fields, starred keys and the result text. The
 * compartment supplies the norm and te, while the variant supplies the route type and, through the
 * number of routes it lists, the choice of tumax. Inputs therefore have to be in place before
 * Vypocet runs.
 */
#include "model/VariantaFixture.h"

#include "model/csn0804/Cesta04.h"
#include "model/csn0804/Mistnost04.h"
#include "model/csn0804/Odstup04.h"
#include "model/csn0804/Usek04.h"
#include "model/document/Dokument.h"

#include "core/datafile/DataFile.h"
#include "model/common/Cesta.h"

#include <gtest/gtest.h>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

// Combinations without coefficients answer with a zero triple, not with an error: kinds 0 and 2
// when the escape is phased, and the kinds -1 and 6 on either side of the table. The values are
// compared exactly because they are expected to be the table's own literals, with no arithmetic on
// them.
TEST(Cesta04Tables, PersonCoefficients)
{
    struct Case
    {
        int druh;
        bool soucasny;
        rS1S2S3 k;
    };
    const Case cases[] = {
        {0, true, {1.0, 1.5, 2.0}},  {0, false, {0, 0, 0}},      {1, true, {1.0, 1.45, 1.9}},
        {1, false, {0.9, 1.3, 1.6}}, {2, true, {1.0, 1.5, 2.0}}, {2, false, {0, 0, 0}},
        {3, false, {0.8, 1.2, 1.4}}, {4, false, {0.7, 1.1, 1.3}}, {5, true, {1.0, 1.4, 1.8}},
        {5, false, {0.6, 1.0, 1.2}}, {6, true, {0, 0, 0}},      {-1, true, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.druh << (c.soucasny ? " simultaneous" : " phased"));
        const rS1S2S3 k = KoeficientyOsob04(c.druh, c.soucasny);
        EXPECT_EQ(k.S1, c.k.S1);
        EXPECT_EQ(k.S2, c.k.S2);
        EXPECT_EQ(k.S3, c.k.S3);
    }
}

// Crowding takes 5 off both numbers in the three kinds the table knows, for example 30 and 40
// become 25 and 35 for kind 0. Kinds outside 0 to 2 must give zeros for both.
TEST(Cesta04Tables, SpeedAndCapacity)
{
    struct Case
    {
        int unikPo;
        bool husto;
        double vu, Ku;
    };
    const Case cases[] = {{0, false, 30, 40}, {0, true, 25, 35}, {1, false, 25, 30}, {1, true, 20, 25},
                          {2, false, 20, 25}, {2, true, 15, 20}, {3, false, 0, 0},   {-1, true, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.unikPo << ' ' << c.husto);
        const rRychlost r = RychlostUniku04(c.unikPo, c.husto);
        EXPECT_EQ(r.vu, c.vu);
        EXPECT_EQ(r.Ku, c.Ku);
    }
}

// The limit is found in two steps: RadekTumax04 turns the three type numbers into a row, and
// Tumax04 reads that row for a single route (false) or for more routes (true).
TEST(Cesta04Tables, MaximalTimeOfEscape)
{
    struct Case
    {
        int typCesty, typProvozu, typCastecne;
        double jedna, vice;
    };
    // Operation types share limits in pairs on an unprotected route: 3 and 4 both give 2.5 and
    // 4.0, 5 and 6 both give 1.5 and 2.5, and 7 stands alone with 0.75 and 1.5.
    const Case cases[] = {
        {0, 1, 0, 3.0, 5.0},   {1, 2, 0, 3.0, 5.0},  {0, 3, 0, 2.5, 4.0},   {0, 4, 0, 2.5, 4.0},
        {0, 5, 0, 1.5, 2.5},   {0, 6, 0, 1.5, 2.5},  {0, 7, 0, 0.75, 1.5},  {2, 1, 0, 4.0, 6.0},
        {2, 1, 1, 4.0, 6.0},   {2, 7, 2, 3.0, 4.0},  {3, 7, 0, 6.0, 10.0},  {4, 1, 0, 15.0, 20.0},
        {5, 1, 0, 30.0, 30.0},
        // outside the table
        {0, 0, 0, 0, 0},       {0, 8, 0, 0, 0},      {2, 1, 3, 0, 0},       {6, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.typCesty << '/' << c.typProvozu << '/' << c.typCastecne);
        // The row is passed on unchecked, so Tumax04 itself has to answer 0 for whatever
        // RadekTumax04 returns when the types are outside the table.
        const int radek = RadekTumax04(c.typCesty, c.typProvozu, c.typCastecne);
        EXPECT_EQ(Tumax04(radek, false), c.jedna);
        EXPECT_EQ(Tumax04(radek, true), c.vice);
    }
}

// Tab0834 reports through its return value whether the row exists and fills r only as an output.
// The valid rows are 0 to 4, so both neighbours, 5 and -1, must be refused. ASSERT_TRUE stops the
// test before it would read values left in r by an earlier row.
TEST(Cesta04Tables, Table0834)
{
    rTab0834 r;
    ASSERT_TRUE(Tab0834(0, r));
    EXPECT_EQ(r.tumax1, 3.0);
    EXPECT_EQ(r.tumaxVice, 5.0);
    EXPECT_EQ(r.osobNad, 120);
    EXPECT_EQ(r.osobPod, 30);
    ASSERT_TRUE(Tab0834(3, r));
    EXPECT_EQ(r.tumax1, 5.0);
    EXPECT_EQ(r.osobPod, 60);
    // b5 allows no single route
    ASSERT_TRUE(Tab0834(4, r));
    // Zero here means that a single route is not permitted, not that the time limit is unknown.
    // PartlyProtectedRouteOf0834 relies on this row for its error about more routes.
    EXPECT_EQ(r.tumax1, 0);
    EXPECT_EQ(r.tumaxVice, 4.5);
    EXPECT_FALSE(Tab0834(5, r));
    EXPECT_FALSE(Tab0834(-1, r));
}

TEST(Cesta04Tables, LanesRoundedByTheirDecimalText)
{
    const double cases[][2] = {
        {1.62, 2.0}, {1.58, 1.5}, {1.6, 1.5},  {1.1, 1.0},   {1.10001, 1.5}, {2.5, 2.5},
        {2.6, 2.5},  {2.61, 3.0}, {0.3, 0.5}, {0.05, 0.0},  {3.0, 3.0},     {0.1, 0.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZaokrouhliUmin(c[0]), c[1]) << c[0];
}

// Holds one compartment and one variant, and lets a test add routes and segments with a line each.
// Route type 0 and te 5 are the starting state; tests that need another type call Reset.
class Cesta04Test : public ::testing::Test
{
protected:
    Cesta04Test()
    {
        usek->Norma = nCSN730804;
        usek->WriteFloat(u"*Te*"_s, 5);
        Reset(0);
    }
    // A new empty route variant of the type.
    void Reset(int typCesty)
    {
        // Assigning var destroys the previous variant together with its routes, so a pointer from
        // Route or a reference from Segment must not be used after a Reset. The compartment is not
        // replaced, and values written to it carry over.
        var = tPol::Make<tVarCesty04>(u"V1"_s, usek, nullptr, &doc, std::initializer_list<IEditorPanel*>{});
        var->WriteInteger(u"TypCesty"_s, typCesty);
    }
    // A new route listed in the variant, which owns it.
    tCesta04* Route(int osob = 100)
    {
        // The name is formed before the route is appended, so the first one is C1. The unchecked
        // cast relies on the variant creating tCesta04 objects, which the Rodina04 test verifies
        // with dynamic_cast.
        auto* r = static_cast<tCesta04*>(
            &var->Polozky()->Append(var->CreatePol(u"C%1"_s.arg(var->PocetPolozek() + 1))));
        r->WriteInteger(u"PocOsobSamPoh"_s, osob);
        // Value 1 is the neutral choice, neither crowded (0) nor sped up (2), so the plain table
        // speeds apply unless a test overrides it.
        r->WriteInteger(u"PlochaNaOs"_s, 1);
        return r;
    }
    static tUsekCesty04& Segment(tCesta04& r, double delka, double sirka, int unikPo = 0, double sklon = 0)
    {
        // A cast to a reference throws std::bad_cast when the route makes a segment of another
        // class, so the test fails here and not through a bad access later.
        auto& u = dynamic_cast<tUsekCesty04&>(r.PridejUsek(u"úsek"_s));
        u.WriteFloat(u"DelkaCesty"_s, delka);
        u.WriteFloat(u"SirkaCesty"_s, sirka);
        u.WriteInteger(u"UnikPo"_s, unikPo);
        u.WriteFloat(u"SklonSchodu"_s, sklon);
        return u;
    }

    // The order of these members matters: u1 needs doc, usek points into u1, and var is built on
    // usek. Destruction runs backwards, so the variant goes before the compartment and the data it
    // refers to.
    tDataFile doc;
    test::UsekFixture u1{doc};
    tUsek* usek = u1.usek.get();
    std::unique_ptr<tVarCesty04> var;
};

// 100 persons on one unprotected level route of 30 m and 1.65 m (3 lanes), type 1 operation.
TEST_F(Cesta04Test, WorkedUnprotectedRoute)
{
    auto route = Route();
    tUsekCesty04& u = Segment(*route, 30, 1.65);
    route->Vypocet();
    ASSERT_EQ(route->ErrorStr(), QString());
    EXPECT_DOUBLE_EQ(route->Es(), 100);
    EXPECT_EQ(u.vu, 30);
    EXPECT_EQ(u.Ku, 40);
    // Walking takes 0.75·30/30 = 0.75, passing through three lanes takes 100/(40·3) = 0.83, and Tu
    // is their sum, 1.58, as printed in the result text below.
    EXPECT_DOUBLE_EQ(u.tu1, 0.75);
    EXPECT_DOUBLE_EQ(u.tu2, 100.0 / 120);
    EXPECT_DOUBLE_EQ(u.Tu, 0.75 + 100.0 / 120);
    EXPECT_EQ(u.u, 2.5);
    EXPECT_EQ(route->tumax, 3.0);
    // This is the length at which tu would just reach tumax. The factor 40 is vu/0.75 = 30/0.75
    // and only happens to equal Ku; the result is the 86,67 m of the text.
    EXPECT_DOUBLE_EQ(route->lumax, 40 * (3 - 100.0 / 120));
    // 100 / (2.25 · 40) = 1.11: a half more because 0.11 > 0.1
    EXPECT_EQ(route->umin, 1.5);
    EXPECT_EQ(route->MinSirkaCesty, 0.8);
    EXPECT_TRUE(route->OkVypocet());
    EXPECT_EQ(route->ReadStr(u"*Vyhovuje*"_s), u"ano"_s);
    EXPECT_EQ(u.ReadStr(u"*Vyhovuje*"_s), u"ano"_s);
    EXPECT_DOUBLE_EQ(route->ReadFloat(u"*Tumax*"_s), 3.0);
    EXPECT_DOUBLE_EQ(route->ReadFloat(u"DelkaCesty"_s), 30);
    EXPECT_DOUBLE_EQ(route->ReadFloat(u"SirkaCesty"_s), 1.65);
    EXPECT_EQ(u.GetResult(), u"Vyp.čas úniku tu = 1,58.  Max.čas úniku tumax= 3,00. Min.šířka UC = 0,80m. te=5,00. "
                             u"Maximální délka = 86,67m. Délka cesty = 30,00m."_s);

    // A second route makes the longer tumax apply.
    auto second = Route();
    // The second route is never calculated. Being listed in the variant is enough to move the
    // first route's limit from 3.0 to 5.0 at its next Vypocet.
    Segment(*second, 30, 1.65);
    route->Vypocet();
    EXPECT_EQ(route->tumax, 5.0);
}

// The first five members are inputs spread over the variant, the route and the segment; vu and Ku
// are the values expected on the segment.
struct SegmentCase
{
    int typCesty, unikPo, plochaNaOs;
    bool zrychleni;
    double sklon;
    double vu, Ku;
};

// Starts from the base speed and capacity of the table test and checks what modifies them. The
// factor 1.25 raises only vu and leaves Ku alone. On stairs steeper than 35° each whole half
// degree takes 0.5 off vu and 0.75 off Ku: 40° is ten steps, so 25 and 30 become 20 and 22.5,
// while 35.9° is one step, so 20 and 25 become 19.5 and 24.25.
TEST_F(Cesta04Test, SegmentSpeedAndCapacity)
{
    const SegmentCase cases[] = {
        {0, 0, 1, false, 0, 30, 40},
        {0, 0, 0, false, 0, 25, 35},        // crowded unprotected route
        {3, 0, 0, false, 0, 30, 40},        // a protected route is never crowded
        {0, 1, 2, false, 0, 25 * 1.25, 30}, // 10 m² per person
        {0, 0, 1, true, 0, 30 * 1.25, 40},  // speed raised
        {1, 0, 1, true, 0, 30, 40},         // not on a divided route
        {3, 1, 1, false, 40, 20, 22.5},     // 40°: ten half degrees
        {3, 2, 1, false, 35.9, 19.5, 24.25},
        {3, 0, 1, false, 40, 30, 40},       // level: no stairs
    };
    for (const SegmentCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.typCesty << '/' << c.unikPo << '/' << c.plochaNaOs << '/' << c.sklon);
        // The type belongs to the variant, so each case needs a new variant before its route is
        // made.
        Reset(c.typCesty);
        auto route = Route();
        route->WriteInteger(u"PlochaNaOs"_s, c.plochaNaOs);
        route->WriteBool(u"Zrychleni"_s, c.zrychleni);
        tUsekCesty04& u = Segment(*route, 10, 1.65, c.unikPo, c.sklon);
        route->Vypocet();
        EXPECT_DOUBLE_EQ(u.vu, c.vu);
        EXPECT_DOUBLE_EQ(u.Ku, c.Ku);
    }
}

// With S1 at 0 the usual product of persons and coefficient would be 500·0 = 0. A phased escape
// has to count a fixed 10 persons instead, however many are entered.
TEST_F(Cesta04Test, PhasedEscapeCountsTenPersons)
{
    auto route = Route(500);
    route->WriteInteger(u"ZpusobUniku"_s, 1);
    Segment(*route, 10, 1.65);
    route->Vypocet();
    EXPECT_EQ(route->S1, 0);
    EXPECT_EQ(route->Es(), 10);
}

// An error makes the route fail, and its text must appear unchanged in ErrorStr, under the starred
// key and in the segment's result.
TEST_F(Cesta04Test, Errors)
{
    struct Case
    {
        double delka, sirka, te;
        bool dC3x;
        QString error;
    };
    // The first two cases differ only in dC3x, which suppresses the complaint that tu 1.58 exceeds
    // te 1. At 150 m walking alone takes 0.75·150/30 = 3.75, more than tumax 3, so no time is left
    // for the lane formula to divide by.
    const Case cases[] = {
        {30, 1.65, 1, false, u"Nutno řešit odvětrání únikových cest (1,58>1,00)! Viz. čl. 10.1.2 !"_s},
        {30, 1.65, 1, true, QString()},
        {150, 1.65, 5, false, u"Jste mimo rozsah platnosti vzorce 9.13.1 ČSN 73 0804 !"_s},
        {10, 0.2, 5, false, u"Nulový počet únikových pruhů! !"_s},
        {0, 1.65, 5, false, u"Není zadaná délka úseku únikové cesty (úsek) !"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error.toStdString());
        Reset(0);
        // Reset leaves the compartment alone, so te and dC3x are written for every case; otherwise
        // the dC3x of the second case would stay on for the following ones.
        usek->WriteFloat(u"*Te*"_s, c.te);
        usek->WriteBool(u"dC3x"_s, c.dC3x);
        auto route = Route();
        tUsekCesty04& u = Segment(*route, c.delka, c.sirka);
        route->Vypocet();
        EXPECT_EQ(route->ErrorStr(), c.error);
        EXPECT_EQ(route->OkVypocet(), c.error.isEmpty());
        EXPECT_EQ(route->ReadStr(u"*Vyhovuje*"_s), c.error.isEmpty() ? u"ano"_s : u"ne!"_s);
        EXPECT_EQ(route->ReadStr(u"*Error*"_s), c.error);
        if (!c.error.isEmpty()) {
            EXPECT_EQ(u.GetResult(), c.error);
        }
    }
}

// A route can fail without an error: the calculation finishes, ErrorStr stays empty and only the
// verdict is negative. The fixture's te of 5 lies above tu 4.5, so the ventilation error does not
// get in the way.
TEST_F(Cesta04Test, TooNarrowRouteDoesNotComply)
{
    auto route = Route(300);
    tUsekCesty04& u = Segment(*route, 30, 1.1);
    route->Vypocet();
    ASSERT_EQ(route->ErrorStr(), QString());
    // 300 / (2.25 · 40) = 3.33 lanes needed, 2 offered; tu = 0.75 + 300/80 = 4.5 > 3
    EXPECT_EQ(route->umin, 3.5);
    EXPECT_DOUBLE_EQ(route->Tu, 4.5);
    EXPECT_FALSE(route->OkVypocet());
    EXPECT_EQ(route->ReadStr(u"*Vyhovuje*"_s), u"ne!"_s);
    EXPECT_EQ(u.ReadStr(u"*Vyhovuje*"_s), u"ne!"_s);
    EXPECT_DOUBLE_EQ(route->ReadFloat(u"*MinSirka*"_s), SirkaUnikoveCesty(3.5));
}

// Ten persons would need only 10/((2.5 - 0.25)·40) = 0.11 lanes, which rounds to 0.5, so the
// expected 1.5 comes from the garage minimum and not from the formula.
TEST_F(Cesta04Test, GarageNeedsOneAndAHalfLanes)
{
    usek->WriteBool(u"Garaze"_s, true);
    usek->WriteInteger(u"SkupinaPV"_s, 6); // a garage counts as type 4 whatever is entered
    auto route = Route(10);
    Segment(*route, 10, 1.65);
    route->Vypocet();
    ASSERT_EQ(route->ErrorStr(), QString());
    EXPECT_EQ(route->TypProvozu(), 4);
    EXPECT_EQ(route->tumax, 2.5);
    EXPECT_EQ(route->umin, 1.5);
}

// Recalculates one route while its row of the ČSN 73 0834 table, the number of persons and the
// compartment change. This also shows that Vypocet drops the error of the previous run.
TEST_F(Cesta04Test, PartlyProtectedRouteOf0834)
{
    usek->Norma = nCSN730834_02;
    Reset(2);
    auto route = Route(150);
    tUsekCesty04& u = Segment(*route, 10, 1.65);
    // b1 allows 120 persons above ground with one route
    route->WriteInteger(u"Typ34"_s, 0);
    route->Vypocet();
    EXPECT_EQ(route->ErrorStr(), u"Počet osob přesahuje podmínku z ČSN 73 0834 čl. 5.6.11 tab.2! Maximum je 120 !"_s);
    route->WriteInteger(u"PocOsobSamPoh"_s, 100);
    route->Vypocet();
    ASSERT_EQ(route->ErrorStr(), QString());
    EXPECT_EQ(route->tumax, 3.0);
    EXPECT_EQ(route->maxosob, 120);
    EXPECT_EQ(route->umin, 1.5);
    usek->WriteInteger(u"Podzemi"_s, 1);
    route->Vypocet();
    // The 100 persons entered are more than this underground limit, so just the limit is checked
    // here and not the verdict.
    EXPECT_EQ(route->maxosob, 30);
    usek->WriteInteger(u"Podzemi"_s, 0);
    // b5 needs more routes
    route->WriteInteger(u"Typ34"_s, 4);
    route->Vypocet();
    EXPECT_EQ(route->ErrorStr(), u"Podle 5.6.1 5b musí být zadáno více únikových cest. !"_s);
    // An 0802 compartment with Cx 2 extends tumax by half.
    route->WriteInteger(u"Typ34"_s, 1);
    usek->WriteInteger(u"Cx"_s, 2);
    route->Vypocet();
    ASSERT_EQ(route->ErrorStr(), QString());
    EXPECT_TRUE(route->Rozsirena34);
    EXPECT_EQ(route->tumax, 4.5 * 1.5);
    EXPECT_TRUE(u.GetResult().contains(u"tumax= 6,75 (koef. 1.5x)."_s));
}

TEST_F(Cesta04Test, Tu0834AboveTumax)
{
    usek->Norma = nCSN730834_04;
    Reset(3);
    // A very large te keeps the ventilation error away, so that the limit of ČSN 73 0834 is the
    // one that reports.
    usek->WriteFloat(u"*Te*"_s, 100);
    auto route = Route(100);
    Segment(*route, 200, 1.65);
    route->Vypocet();
    // tu = 0.75·200/30 + 100/120 = 5.83 lies within tumax 6 of a protected route A
    EXPECT_EQ(route->ErrorStr(), QString());
    // Added to the same route, this makes 230 m: 0.75·230/30 + 100/120 = 6.58, above 6. The
    // passage of persons counts once; adding it for both segments would give 7.42 and miss the
    // expected prefix.
    Segment(*route, 30, 1.65);
    route->Vypocet();
    EXPECT_TRUE(route->ErrorStr().startsWith(u"Tu (6,"_s)) << route->ErrorStr().toStdString();
    EXPECT_TRUE(route->ErrorStr().endsWith(u"je větší než povoluje ČSN 73 0834 čl. 5.6.1 tab.1! Maximum je 6,00 !"_s));
}

// The print lists are compared by address and without any Vypocet, so the norm has to be set
// before the variant and route are created. Under ČSN 73 0834 they come from the neighbouring
// editor, under ČSN 73 0804 from the compartment's own.
TEST_F(Cesta04Test, RoutesOf0834InThe0802FamilyPrintWithThe0804Lists)
{
    tDataFile other;
    test::EditorStub editor04(other);
    u1.editor.soused = &editor04;
    usek->Norma = nCSN730834_02;
    Reset(2);
    tCesta04* route = Route();
    tUsekCesty& segment = Segment(*route, 10, 1.65);
    EXPECT_EQ(route->PrintObjects, &editor04.printLists[u"PrintCesta"_s]);
    EXPECT_EQ(segment.PrintObjects, &editor04.printLists[u"PrintUsekCesty"_s]);
    usek->Norma = nCSN730804;
    Reset(2);
    EXPECT_EQ(Route()->PrintObjects, &u1.editor.printLists[u"PrintCesta"_s]);
}

// Uses dynamic_cast throughout, since the point is which classes the factories make. The
// unique_ptrs vc and vo keep the objects alive while var and varO merely look at them.
TEST(Rodina04, CompartmentAndDocumentMakeTheFamilyClasses)
{
    tDokument dok{std::make_unique<tDataFile>()};
    auto usek = tPol::Make<tUsek04>(u"Ú1"_s, &dok.Editor(4), &dok.Data());
    auto vc = usek->CreateVarCesty(u"V1"_s);
    auto* var = dynamic_cast<tVarCesty04*>(vc.get());
    ASSERT_NE(var, nullptr);
    auto* route = dynamic_cast<tCesta04*>(&var->Polozky()->Append(var->CreatePol(u"C1"_s)));
    ASSERT_NE(route, nullptr);
    EXPECT_NE(dynamic_cast<tUsekCesty04*>(&route->PridejUsek(u"U1"_s)), nullptr);
    auto vo = usek->CreateVarOdstupu(u"O1"_s);
    auto* varO = dynamic_cast<tVarOdstupu04*>(vo.get());
    ASSERT_NE(varO, nullptr);
    EXPECT_NE(dynamic_cast<tOdstup04*>(varO->CreatePol(u"S1"_s).get()), nullptr);
    EXPECT_NE(dynamic_cast<tMistnost04*>(tDokument::Rodina(4).NewMistnost(u"M1"_s, &dok.Editor(4), &dok.Data()).get()),
              nullptr);
}

// A whole ČSN 73 0804 document: the compartment's calculation gives te, its route variant then
// checks the route against it.
TEST(Dokument04, CompartmentRoomAndRoute)
{
    // The document is written as raw sections and keys first and loaded afterwards, so this test
    // also covers reading the hierarchy back from data.
    auto data = std::make_unique<tDataFile>();
    const QString objekt = QString::fromUtf16(cObjektSection);
    const QString usek = test::CountedGUID(100);
    const QString room = test::CountedGUID(1);
    const QString usekSec = u"\\Úsek\\"_s + usek + u'\\';
    const QString roomSec = u"\\Místnost\\"_s + room + u'\\';
    // Captures data by reference and must not be called once data has been moved into the
    // document. The norm goes into each section named this way.
    auto name = [&](const QString& sec, const QString& n, const QString& g) {
        data->WriteString(sec, u"Name"_s, wsString, n);
        data->WriteString(sec, u"GUID"_s, wsString, g);
        data->WriteInteger(sec, u"Norma"_s, nCSN730804);
    };
    name(roomSec, u"Dílna"_s, room);
    // A small load in a well-ventilated room keeps τ within the rows the τe table carries.
    for (const auto& [key, value] :
         {std::pair{u"PlochaM"_s, 100.0}, {u"VyskaM"_s, 3.0}, {u"PNM"_s, 5.0}, {u"Obvod"_s, 40.0}, {u"Kp2M"_s, 1.0},
          {u"P1M"_s, 0.002}, {u"P2M"_s, 0.05}, {u"So"_s, 30.0}, {u"Ho"_s, 4.0}})
        data->WriteFloat(roomSec, key, value);
    data->WriteBool(roomSec, u"SOtvory"_s, true);
    data->WriteBool(roomSec, u"Kp1Default"_s, true);
    data->WriteBool(roomSec, u"Pevne"_s, true);
    name(usekSec, u"Výroba"_s, usek);
    data->WriteString(usekSec, u"Místnosti"_s, wsCommaSep, room);
    for (const auto& [key, value] : {std::pair{u"UzPodlU"_s, 1}, {u"NadPodlU"_s, 1}})
        data->WriteInteger(usekSec, key, value);
    data->WriteBool(usekSec, u"Vyrobni"_s, true);
    for (const auto& [key, value] : {std::pair{u"K4"_s, 1.0}, {u"K7"_s, 1.0}, {u"C"_s, 1.0}})
        data->WriteFloat(usekSec, key, value);
    data->WriteString(objekt, u"Místnosti"_s, wsString, room);
    data->WriteString(objekt, u"Úseky"_s, wsString, usek);
    const QString var = test::CountedGUID(200), cesta = test::CountedGUID(201), seg = test::CountedGUID(202);
    // The key Cesty is used at three levels: the compartment lists its variants in it, the variant
    // its routes and the route its segments. A child's section path repeats the GUIDs of all its
    // parents, so list and path have to agree.
    data->WriteString(usekSec, u"Cesty"_s, wsString, var);
    const QString varSec = QString::fromUtf16(idVarCesty) + u'\\' + usek + u'\\' + var + u'\\';
    name(varSec, u"Varianta"_s, var);
    data->WriteInteger(varSec, u"TypCesty"_s, 0);
    data->WriteString(varSec, u"Cesty"_s, wsString, cesta);
    const QString cestaSec = QString::fromUtf16(idCesta) + u'\\' + usek + u'\\' + var + u'\\' + cesta + u'\\';
    name(cestaSec, u"Cesta"_s, cesta);
    data->WriteInteger(cestaSec, u"PocOsobSamPoh"_s, 20);
    data->WriteInteger(cestaSec, u"PlochaNaOs"_s, 1);
    data->WriteString(cestaSec, u"Cesty"_s, wsString, seg);
    const QString segSec =
        QString::fromUtf16(idUsekCesty) + u'\\' + usek + u'\\' + var + u'\\' + cesta + u'\\' + seg + u'\\';
    name(segSec, u"Chodba"_s, seg);
    data->WriteFloat(segSec, u"DelkaCesty"_s, 15);
    data->WriteFloat(segSec, u"SirkaCesty"_s, 1.1);

    tDokument dok(std::move(data));
    auto* u = dynamic_cast<tUsek04*>(dok.Useky().rPol(0));
    ASSERT_NE(u, nullptr);
    ASSERT_NE(dynamic_cast<tMistnost04*>(u->MistnostI(0)), nullptr);
    // One call calculates compartment and routes. The route is later expected to carry the
    // compartment's te, so the compartment has to be done first.
    dok.Prepocitej();
    ASSERT_EQ(u->ErrorStr(), QString());
    // Sk is 40·3 + 2·100 - 30 = 290, and the square root of the opening height 4 gives the factor
    // 2.
    EXPECT_DOUBLE_EQ(u->MistnostI(0)->Fo, 2 * 30.0 / 290);
    EXPECT_GT(u->Te, 0);
    auto* v = dynamic_cast<tVarCesty04*>(u->VarCesty(0));
    ASSERT_NE(v, nullptr);
    auto* r = dynamic_cast<tCesta04*>(v->Cesta(0));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->ErrorStr(), QString());
    EXPECT_DOUBLE_EQ(r->Te, u->Te);
    // 20 persons, Es 20: tu = 0.75·15/30 + 20/(40·2)
    EXPECT_DOUBLE_EQ(r->Tu, 0.375 + 0.25);
    // Tu is 0.625, below even 0.75, the shortest limit in the tumax table test, so te is the limit
    // that matters here.
    EXPECT_EQ(r->OkVypocet(), r->Tu <= u->Te);
}

} // namespace
} // namespace kx
