/*
 * Checks the garage and warehouse rules of fire compartments under ČSN 730804 and 730845 at two
 * levels. The table tests call free functions with plain numbers and probe the values at and just
 * past each bound. The fixture tests build a compartment on an empty document, put inputs straight
 * into its fields and keys, and run single calculation steps instead of the whole calculation.
 * Findings are read back as text from ErrorStrEx or as a thrown ECalcError. For garages
 * PripravGaraze has to run before ZvyseniGarazi, because the second step raises the limit that the
 * first one took from the table.
 */
#include "model/csn0804/Pravidla04.h"

#include "core/datafile/DataFile.h"
#include "model/csn0804/Usek04.h"
#include "model/document/Dokument.h"
#include "standards/StandardsTables.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

// Each row asks for all three limits with the same flag, group and material, so a swapped column
// or index shows up. A built-in garage gets less than a free-standing one with the same group and
// material: 24 against 36 stands for group 0, material 0.
TEST(GarazeTables, MaximalStands)
{
    struct Case
    {
        bool volne;
        int skupina, material;
        int rad, hr, hrOd;
    };
    const Case cases[] = {
        {true, 0, 0, 36, 190, 75}, {true, 0, 1, 24, 95, 40}, {true, 0, 2, 12, 45, 20}, {true, 0, 3, 12, 45, 20},
        {true, 1, 0, 28, 50, 25},  {true, 2, 2, 8, 15, 6},   {false, 0, 0, 24, 135, 60}, {false, 0, 1, 16, 65, 25},
        {false, 0, 2, 8, 30, 10},  {false, 1, 0, 18, 40, 15}, {false, 2, 1, 12, 20, 10}, {false, 2, 2, 6, 10, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.volne << " group " << c.skupina << " material " << c.material);
        EXPECT_EQ(MaxStaniRad(c.volne, c.skupina, c.material), c.rad);
        EXPECT_EQ(MaxStaniHr(c.volne, c.skupina, c.material), c.hr);
        EXPECT_EQ(MaxStaniHrOd(c.volne, c.skupina, c.material), c.hrOd);
    }
}

TEST(GarazeTables, OpennessAndRounding)
{
    // Both lower bounds belong to the more open class: 0.08 is still open and 0.025 still partly
    // open, while 0.079 and 0.024 drop one class.
    EXPECT_EQ(OtevrenostGarazi(0.08, false, false), zOtevreny);
    EXPECT_EQ(OtevrenostGarazi(0.079, false, false), zPolootevreny);
    EXPECT_EQ(OtevrenostGarazi(0.025, false, false), zPolootevreny);
    EXPECT_EQ(OtevrenostGarazi(0.024, false, true), zUzavreny);
    // venting makes a collective garage partly open
    EXPECT_EQ(OtevrenostGarazi(0.01, true, true), zPolootevreny);
    // The same low F0 stays closed when only one of the two flags is set; both are needed for the
    // step up.
    EXPECT_EQ(OtevrenostGarazi(0.01, true, false), zUzavreny);

    // A fraction of a stand counts as a whole one: 438.75 becomes 439 and 22.5 becomes 23, while
    // exact products such as 16 × 1.5 = 24 stay as they are.
    EXPECT_EQ(StaniNahoru(1.3 * 2.5 * 1.0 * 135), 439);
    EXPECT_EQ(StaniNahoru(16 * 1.5), 24);
    EXPECT_EQ(StaniNahoru(24 * 1.25), 30);
    EXPECT_EQ(StaniNahoru(18 * 1.25), 23);
    // binary noise of an exact product does not add a stand
    EXPECT_EQ(StaniNahoru(0.9 * 2.0 * 1.0 * 50), 90);
}

// Solid substances are graded by Q and by pn, and the worse result counts: Q 0.2 gives group 3
// even with pn 50, and pn 180 gives group 2 with Q 0. A pn of -1 leaves the grading to Q. The
// other classes have their own floor: k1 starts at 5 and moves to 6 once Q passes 0.45 or pn
// passes 30, and p2 is 7 with no load at all. With no class set the result is 0, whatever Q and pn
// are.
TEST(SkladyTables, StorageGroups)
{
    struct Case
    {
        bool tuhe, k1, k2, k3, p1, p2;
        double Q, pn;
        int skupina;
    };
    const Case cases[] = {
        {true, false, false, false, false, false, 0.05, 90, 1},
        {true, false, false, false, false, false, 0.06, 90, 2},
        {true, false, false, false, false, false, 0.2, 50, 3},
        {true, false, false, false, false, false, 0.4, 271, 4},
        {true, false, false, false, false, false, 0.7, 0, 5},
        {true, false, false, false, false, false, 0.71, 0, 6},
        {true, false, false, false, false, false, 0, 180, 2},   // by pn alone
        {true, false, false, false, false, false, 0.3, -1, 4},  // pn takes no part
        {true, false, false, false, false, false, 0, -1, 0},
        {false, true, false, false, false, false, 0.45, 30, 5},
        {false, true, false, false, false, false, 0.46, 30, 6},
        {false, true, false, false, false, false, 0.1, 31, 6},
        {false, false, true, false, false, false, 0.1, 0, 6},
        {false, false, false, true, false, false, 0.1, 0, 7},
        {false, false, false, false, true, false, 0.1, 30, 6},
        {false, false, false, false, true, false, 0.1, 31, 7},
        {false, false, false, false, false, true, 0, -1, 7},
        {true, true, false, false, false, false, 0.01, 10, 5},  // the largest counts
        {false, false, false, false, false, false, 1, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Q=" << c.Q << " pn=" << c.pn);
        EXPECT_EQ(SkupinaLatek45(c.tuhe, c.k1, c.k2, c.k3, c.p1, c.p2, c.Q, c.pn), c.skupina);
    }
}

TEST(SkladyTables, CoefficientK7ByStorageHeight)
{
    EXPECT_DOUBLE_EQ(K7Skladu45(2.9, 3, false, false), 1.4);
    EXPECT_DOUBLE_EQ(K7Skladu45(3, 3, false, false), 1.4);
    EXPECT_DOUBLE_EQ(K7Skladu45(7.5, 3, false, false), 2.0);
    EXPECT_DOUBLE_EQ(K7Skladu45(12, 3, false, false), 2.6);
    // above 12 m the table's 3.0, not the 2.6 of the line's end
    EXPECT_DOUBLE_EQ(K7Skladu45(12.5, 3, false, false), 3.0);
    EXPECT_DOUBLE_EQ(K7Skladu45(5, 6, true, false), 2.7);
    EXPECT_DOUBLE_EQ(K7Skladu45(5, 6, false, false), 1.4 + 2 * 1.2 / 9);
    EXPECT_DOUBLE_EQ(K7Skladu45(5, 7, true, true), 3.2 * 0.75);
}

TEST(SkladyTables, ProbabilitiesAndGivenTaue)
{
    double p1 = 0, p2 = 0;
    // The expected p2 is a base plus a slope times the square root of the second argument: 4, 9
    // and 16 enter as 2, 3 and 4. For group 1 that is 0.04 + 0.01 · 2 = 0.06.
    ASSERT_TRUE(PravdepodobnostSkladu45(1, 4, p1, p2));
    EXPECT_DOUBLE_EQ(p1, 0.15);
    EXPECT_DOUBLE_EQ(p2, 0.04 + 0.01 * 2);
    ASSERT_TRUE(PravdepodobnostSkladu45(4, 9, p1, p2));
    EXPECT_DOUBLE_EQ(p1, 1.0);
    EXPECT_DOUBLE_EQ(p2, 0.09 + 0.012 * 3);
    ASSERT_TRUE(PravdepodobnostSkladu45(7, 16, p1, p2));
    EXPECT_DOUBLE_EQ(p1, 3.2);
    EXPECT_DOUBLE_EQ(p2, 0.15 + 0.02 * 4);
    // The valid groups are 1 to 7; outside them the function reports failure through its return
    // value, so callers must test it before they use p1 and p2.
    EXPECT_FALSE(PravdepodobnostSkladu45(0, 4, p1, p2));
    EXPECT_FALSE(PravdepodobnostSkladu45(8, 4, p1, p2));

    // The rows are height, group and expected τe. Each group adds 25 min up to 3 m, 40 min up to 6
    // m and 60 min above that, so 5 m with group 3 gives 3 · 40 = 120. Groups 0 and 6 have no
    // given τe and return 0.
    const double taue[][3] = {{3, 1, 25}, {3, 5, 125}, {5, 3, 120}, {6, 2, 80}, {6.5, 4, 240}, {9, 5, 300},
                              {2, 0, 0},  {2, 6, 0}};
    for (const auto& t : taue)
        EXPECT_EQ(TaueSkladu45(t[0], static_cast<int>(t[1])), t[2]) << t[0] << ' ' << t[1];
    EXPECT_EQ(MinPlocha45(0), 150);
    EXPECT_EQ(MinPlocha45(3), 1000);
    // An index past the last entry gives 0 instead of reading beyond the table.
    EXPECT_EQ(MinPlocha45(4), 0);
}

// A smaller c allows a greater height: type 0 with group 4 gets 4.5 m at 0.8 and 6 m at 0.5. The
// results -1 and 0 are markers and not heights, and callers have to tell them apart.
TEST(SkladyTables, LimitStorageHeight)
{
    struct Case
    {
        int typ, skupina;
        double c, hsc;
    };
    const Case cases[] = {
        {0, 1, 0.9, 3.0},   {0, 4, 0.8, 4.5},  {0, 4, 0.5, 6.0},  {0, 5, 0.5, 4.5},  {1, 2, 0.6, 6.0},
        {1, 5, 0.45, 6.0},  {2, 5, 0.81, 6.0}, {2, 6, 0.9, -1},   {2, 6, 0.7, 4.5},  {3, 2, 0.45, 0},
        {3, 6, 0.5, 12.0},  {3, 7, 1.0, 4.5},  {0, 6, 0.4, -1},   {2, 7, 0.4, -1},   {1, 0, 0.4, -1},
        // compared as displayed: 0.801 shows as 0,80
        {3, 1, 0.801, 12.0}, {3, 1, 0.504, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.typ << " group " << c.skupina << " c=" << c.c);
        EXPECT_EQ(MezniVyska45(c.typ, c.skupina, c.c), c.hsc);
    }
}

// Holds one garage compartment on an empty document. The tests fill in what earlier steps of a
// full calculation would have supplied, such as F0, and then call the garage steps directly. The
// start values of K7, K8 and VnitrniVoda matter because the steps overwrite them, and the tests
// look for that change.
class GarazeTest : public ::testing::Test
{
protected:
    GarazeTest()
    {
        u = tPol::Make<tUsek04>(u"Garáže"_s, &dok.Editor(4), &dok.Data());
        u->Norma = nCSN730804;
        u->Garaze = true;
        u->K7 = 1;
        u->K8 = 1.5;
        u->VnitrniVoda = true;
    }
    // Sets the garage keys and the chosen equipment as the calculation reads them.
    void Garaz(int typ, bool volne, int skupina, int material, double F0, int stani)
    {
        // These inputs go through the data keys, whereas the material and F0 below are fields that
        // the steps read directly.
        u->WriteInteger(u"TypGarazi"_s, typ);
        u->WriteBool(u"VolneStojici"_s, volne);
        u->WriteInteger(u"SkupinaGarazi"_s, skupina);
        u->WriteInteger(u"PocetStani"_s, stani);
        u->MaterialU = material;
        u->F0 = F0;
    }
    // Chooses the extinguishing equipment by kind: 0 is SHZ, 1 is DHZ and 2 is PHZ. Both flags are
    // written on each call, so a later choice replaces an earlier one. Choosing none has to be
    // done by hand, by clearing dC2x and the two flags.
    void SHZ(int druh, int c2t = 0)
    {
        u->dC2x = true;
        u->DC2xx = druh;
        u->c2t = c2t;
        u->ZvolenoPHZ = druh == 2;
        u->ZvolenoSHZ = druh == 0 || druh == 1;
    }
    // Runs the two garage steps in their required order. The findings are cleared first, so that a
    // test which calls this in a loop sees the text of its own case alone.
    void Spocti()
    {
        u->ErrorStrEx.clear();
        u->PripravGaraze();
        u->ZvyseniGarazi();
    }

    // Declared before the compartment so that it is destroyed after it: the compartment was given
    // pointers to this document's editor and data.
    tDokument dok{std::make_unique<tDataFile>()};
    std::unique_ptr<tUsek04> u;
};

TEST_F(GarazeTest, OpenCollectiveGarageWithSprinklers)
{
    Garaz(gHromadna, false, 0, 0, 0.1, 100);
    SHZ(0);
    u->PripravGaraze();
    // After the first step this is still the plain table value for a built-in collective garage of
    // group 0, material 0.
    EXPECT_EQ(u->MaxPocetStani, 135);
    EXPECT_EQ(u->MaxPocetStaniOdd, 0);
    EXPECT_TRUE(u->NePHM);
    EXPECT_FALSE(u->NutnoOsvetleni());
    EXPECT_EQ(u->K7, 2.0); // built-in collective garage
    u->ZvyseniGarazi();
    // The raised limit is 135 · 3.25 = 438.75, rounded up to 439. MaxPocetStani0 keeps the 135
    // from before the raise.
    EXPECT_DOUBLE_EQ(u->X * u->Y * u->Z, 3.25);
    EXPECT_EQ(u->MaxPocetStani0, 135);
    EXPECT_EQ(u->MaxPocetStani, 439);
    EXPECT_EQ(u->xStani, 135);
    EXPECT_FALSE(u->VnitrniVoda);
    EXPECT_EQ(u->VysvetliProcNeniVoda, u" (viz. I.7.4 ČSN 730804)"_s);
    // 100 stands are more than a fifth of 135 and neither EPS nor venting is chosen
    EXPECT_EQ(u->ErrorStrEx, u"V hromadných garážích musí být použito EPS"_s);
}

// Each row follows one limit from the table through its factor to the rounded result. In the last
// row 0.9 · 2.0 · 1.5 · 50 = 135 for the compartment, while the limit of one section stays at the
// table's 25.
TEST_F(GarazeTest, StandsOfTheTypes)
{
    struct Case
    {
        int typ;
        bool volne;
        int skupina, material;
        int shz; // -1 none
        bool plyn, oddeleni;
        int max, maxOdd;
    };
    const Case cases[] = {
        {gRadova, true, 0, 1, 0, false, false, 48, 0},   // 24 × 2
        {gRadova, false, 0, 1, 1, false, false, 24, 0},  // 16 × 1.5
        {gRadova, true, 0, 0, 2, false, false, 54, 0},   // PHZ: 36 × 1.5
        {gRadova, false, 1, 0, 2, false, false, 23, 0},  // PHZ built-in: 18 × 1.25 up
        {gRadova, true, 0, 0, -1, true, false, 24, 0},   // gas makes it built-in
        {gSamostatna, true, 0, 0, -1, true, false, 1, 0}, // 3 div 2
        {gSamostatna, true, 0, 0, -1, false, false, 3, 0},
        // partly open (0.9), DHZ (2.0), sections (1.5) of 50
        {gHromadna, true, 1, 0, 1, false, true, 135, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.typ << " free " << c.volne << " material " << c.material);
        Garaz(c.typ, c.volne, c.skupina, c.material, c.typ == gHromadna ? 0.05 : 0.1, 1);
        // One compartment serves all rows, so the equipment of the previous row has to be removed
        // before the new choice.
        u->dC2x = false;
        u->ZvolenoSHZ = u->ZvolenoPHZ = false;
        if (c.shz >= 0)
            SHZ(c.shz);
        u->WriteBool(u"Plyn"_s, c.plyn);
        u->WriteBool(u"Oddeleni"_s, c.oddeleni);
        Spocti();
        EXPECT_EQ(u->MaxPocetStani, c.max);
        EXPECT_EQ(u->MaxPocetStaniOdd, c.maxOdd);
    }
}

// The whole text is compared, so each row must break one rule and keep the others. That is why the
// collective garages have 5 stands, well under a fifth of the 135 allowed, which would otherwise
// bring in the EPS finding. The row garage with gas passes with 12 stands and fails with 13. Group
// index 1 is the "skupiny 2" of the message.
TEST_F(GarazeTest, Findings)
{
    struct Case
    {
        int typ, skupina, stani, poloha;
        double F0;
        bool plyn, shz;
        QString warning;
    };
    const Case cases[] = {
        {gRadova, 1, 20, 0, 0.1, false, false, u"V garážích skupiny 2 musí být SHZ nebo DHZ!"_s},
        {gRadova, 1, 20, 0, 0.1, false, true, QString()},
        {gRadova, 0, 5, 1, 0.1, true, false, u"V podzemním podlaží nelze použít řadová garáž s plynovým palivem!"_s},
        {gRadova, 0, 13, 0, 0.1, true, false, u"S požadovaným počtem stání nelze použít plynové palivo! Viz. I.2.3.1b"_s},
        {gRadova, 0, 12, 0, 0.1, true, false, QString()},
        {gHromadna, 0, 5, 0, 0.01, true, false, u"V hromadných garážích s plynovými palivy musí být EPS!"_s},
        {gHromadna, 0, 5, 2, 0.01, false, false, u"Ve druhém a dalším podzemním podlaží nelze použít bez SHZ!"_s},
        {gHromadna, 0, 5, 2, 0.01, false, true, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning.toStdString());
        Garaz(c.typ, false, c.skupina, 0, c.F0, c.stani);
        u->dC2x = false;
        u->ZvolenoSHZ = u->ZvolenoPHZ = false;
        if (c.shz)
            SHZ(0);
        u->PolohaUseku = c.poloha;
        u->WriteBool(u"Plyn"_s, c.plyn);
        Spocti();
        EXPECT_EQ(u->ErrorStrEx, c.warning);
    }
    // A closed collective garage needs emergency lighting.
    EXPECT_TRUE(u->NutnoOsvetleni());
}

// The garage is entered as built-in, yet the limit is 95, the free-standing table value for group
// 0, material 1. The device also overwrites K7 and K8 and sets the number of hydrants to 0, which
// is why 3 is put in beforehand.
TEST_F(GarazeTest, CollectiveParkingDevice)
{
    Garaz(gHromadna, false, 0, 1, 0.1, 10);
    SHZ(0);
    u->WriteBool(u"Zakladac"_s, true);
    u->WriteInteger(u"TypZakladace"_s, 1);
    u->WriteBool(u"ZaklSamocinny"_s, true);
    u->PocetHP = 3;
    Spocti();
    EXPECT_TRUE(u->VolneStojici); // an automatic device counts as free-standing
    EXPECT_EQ(u->MaxPocetStani0, 95);
    EXPECT_EQ(u->K7, 2.5);
    EXPECT_EQ(u->K8, 1.25);
    EXPECT_EQ(u->PocetHP, 0);
    EXPECT_EQ(u->ErrorStrEx, u"Musí být nehořlavý konstrukční systém!"_s);
    // PHZ with a short intervention makes it built-in; a partly open compartment needs SHZ or DHZ
    SHZ(2, 1);
    // Material 0 removes the cause of the first finding, so the text compared below can come only
    // from the second setup.
    u->MaterialU = 0;
    u->F0 = 0.05;
    u->ErrorStrEx.clear();
    u->PripravGaraze();
    EXPECT_FALSE(u->VolneStojici);
    u->ZvyseniGarazi();
    EXPECT_EQ(u->Y, 1.3);
    EXPECT_EQ(u->ErrorStrEx, u"Nelze použít uzavřený požární úsek garáží (viz. I.3.7)!"_s);
}

// Turns the garage compartment into a warehouse one. The base constructor has already run, so its
// garage settings have to be switched off here.
class SkladTest : public GarazeTest
{
protected:
    SkladTest()
    {
        u->Norma = nCSN730845;
        u->Garaze = false;
        u->Norma45 = true;
    }
};

TEST_F(SkladTest, GivenTaue)
{
    u->TauE45 = true;
    u->KontrolaMistnosti = false; // as the calculation sets it for a given τe
    u->Hsc = 5;
    u->Skupina45 = 1;
    u->WriteFloat(u"Q45"_s, 0.15);
    u->WriteFloat(u"PlochaPU45"_s, 1000);
    u->WriteBool(u"Tuhe"_s, true);
    // Q 0.15 puts the solid goods in group 3, and a height of 5 m gives 40 min for each group,
    // hence τe = 120.
    u->VypocetTauE45();
    EXPECT_EQ(u->iSPS, 3);
    EXPECT_EQ(u->ReadStr(u"SPS"_s), u"III"_s);
    EXPECT_EQ(u->Taue, 120);
    EXPECT_DOUBLE_EQ(u->K8, std::sqrt(2.0) / 2.4);
    // 120·0.589 = 70.7 is level III, raised to IV
    EXPECT_EQ(u->iSPB, 3);
    EXPECT_EQ(u->SPBold, StandardsTables::instance().TabSPB->SPBi(2));
    EXPECT_EQ(u->StupenPozBezpecnosti, 4);

    struct Case
    {
        double Hsc, plocha;
        int material;
        bool k3;
        QString text;
    };
    // Each row changes one input of the valid setup above, and all four inputs are written again
    // for each row, so a refusal has one cause. The step reports it by throwing, and reaching
    // ADD_FAILURE means that the bad input was accepted.
    const Case cases[] = {
        {9.5, 1000, 0, false, u" celk.skl.výška je větší než 9m!"_s},
        {5, 1000, 0, true, u"VII. sk.provozů skladů!"_s},
        {5, 1000, 1, false, u"nejsou nehořlavé konstukce!"_s},
        {5, 1501, 0, false, u"plocha PU je vyšší než povoluje 5.3b"_s},
    };
    for (const Case& c : cases) {
        u->Hsc = c.Hsc;
        u->MaterialU = c.material;
        u->WriteFloat(u"PlochaPU45"_s, c.plocha);
        u->WriteBool(u"K3"_s, c.k3);
        try {
            u->VypocetTauE45();
            ADD_FAILURE() << c.text.toStdString();
        } catch (const ECalcError& e) {
            EXPECT_TRUE(e.message().contains(c.text + u"\rNelze počítat podle 5.1a!\rMusíte počítat podle 5.1b"_s))
                << e.message().toStdString();
        }
    }
}

// The compartment has an area but no Q or pn to grade, so the step must throw instead of returning
// group 0.
TEST_F(SkladTest, StorageGroupNeedsAHeatOutput)
{
    u->CelyUsek.S = 100;
    try {
        u->SkupinaSkladu45();
        ADD_FAILURE();
    } catch (const ECalcError& e) {
        EXPECT_TRUE(e.message().contains(u"Nelze stanovit skupinu provozu skladů!\rV místnostech:\r"_s))
            << e.message().toStdString();
    }
}

TEST_F(SkladTest, Requirements)
{
    struct Case
    {
        int typ, skupina;
        double S, taue, F0;
        bool eps, shz, soz, shzsoz;
    };
    const Case cases[] = {
        {0, 1, 601, 151, 0.1, true, true, false, false},
        {0, 1, 601, 150, 0.1, true, false, false, false},
        {2, 1, 3001, 60, 0.03, false, false, true, false},
        {2, 3, 2401, 60, 0.1, true, true, false, false},
        {3, 5, 1999, 60, 0.03, true, false, false, false},
        {3, 6, 2001, 60, 0.03, true, true, true, true},
        {3, 7, 1001, 60, 0.1, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.typ << " group " << c.skupina << " S=" << c.S);
        // The names cross here: Skupina45 takes the storage type and iSPS the group of goods.
        u->Skupina45 = c.typ;
        u->iSPS = c.skupina;
        u->CelyUsek.S = c.S;
        u->Taue = c.taue;
        u->F0 = c.F0;
        u->c = 1;
        u->Hsc = 4;
        u->PozadavkySkladu45();
        EXPECT_EQ(u->NutnoEPS(), c.eps);
        EXPECT_EQ(u->NutnoSHZ, c.shz);
        EXPECT_EQ(u->NutnoSOZ, c.soz);
        EXPECT_EQ(u->NutnoSHZSOZ, c.shzsoz);
    }
    // Type 2 with group 6 and c 0.9 has no permitted height in the limit table, hence the -1
    // below. The ZOKT warning already applies at exactly 8 m.
    u->Hsc = 8;
    u->Skupina45 = 2;
    u->iSPS = 6;
    u->c = 0.9;
    u->PozadavkySkladu45();
    EXPECT_EQ(u->WarningStr, u"POZOR Hsc>=8! Nucené ZOKT!"_s);
    EXPECT_EQ(u->HscMax(), -1);
}

// The requirements are set by hand and only the check runs, so each row is a pair of what is
// demanded and what was chosen. DHZ satisfies 6.7 up to group 4 but not group 5, and PHZ fails
// even in group 1. Under 6.8 DHZ is refused in group 3 as well, while kind 3 passes.
TEST_F(SkladTest, RequirementWarnings)
{
    struct Case
    {
        bool eps, shz, shzsoz, soz;
        bool dC1x, dC2x;
        int dc2xx;
        int skupina;
        QString warning;
    };
    const Case cases[] = {
        {true, false, false, false, false, false, 0, 3, u"Dle normy ČSN 730845 bodu 6.6 musí být použita EPS!"_s},
        {true, false, false, false, true, false, 0, 3, QString()},
        {false, true, false, false, false, false, 0, 3, u"Dle normy ČSN 730845 bodu 6.7 musí být použita SHZ!"_s},
        {false, true, false, false, false, true, 1, 5,
         u"Dle normy ČSN 730845 bodu 6.7 nesmí být mimo sklady skupiny 1 až 4 použito \"DHZ\"!"_s},
        {false, true, false, false, false, true, 1, 4, QString()},
        {false, true, false, false, false, true, 2, 1, u"Dle normy ČSN 730845 bodu 6.7 nesmí být použita PHZ!"_s},
        {false, true, false, false, false, true, 4, 6,
         u"Dle normy ČSN 730845 bodu 6.7 nesmí být mimo sklady skupiny 1 až 4 použito \"ostatní\"!"_s},
        {false, false, true, false, false, true, 1, 3, u"Dle normy ČSN 730845 bodu 6.8 musí být použita SHZ!"_s},
        {false, false, true, false, false, true, 3, 3, QString()},
        {false, false, false, true, false, false, 0, 3, u"Dle normy ČSN 730845 bodu 6.8 musí být použito ZOKT!"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning.toStdString());
        u->ErrorStrEx.clear();
        u->SetNutnoEPS(c.eps);
        u->NutnoSHZ = c.shz;
        u->NutnoSHZSOZ = c.shzsoz;
        u->NutnoSOZ = c.soz;
        u->dC1x = c.dC1x;
        u->dC2x = c.dC2x;
        u->DC2xx = c.dc2xx;
        u->dC3x = false;
        u->iSPS = c.skupina;
        u->CheckOmezeni45();
        EXPECT_EQ(u->ErrorStrEx, c.warning);
    }
}

} // namespace
} // namespace kx
