/*
 * Checks the separation distances calculated for one wall or store under ČSN 73 0804 and the
 * warehouse norm. The variant decides which kind of distance is calculated, the item holds the
 * dimensions and its own fire duration, and the compartment can supply the duration instead. A
 * test sets these, calls Vypocet on the item and compares the distance with table values, the
 * intermediate areas and the text. The last tests cover the minimum distances that apply to
 * warehouses.
 */
#include "model/VariantaFixture.h"

#include "core/datafile/DataFile.h"
#include "model/csn0804/Odstup04.h"
#include "model/csn0804/Usek04.h"
#include "model/document/Dokument.h"
#include "standards/StandardsTables.h"
#include "standards/Values.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

// The item o belongs to the list of var and stays valid as long as var does. The members are
// initialised from top to bottom, each from those above it, so their order must be kept.
class Odstup04Test : public ::testing::Test
{
protected:
    Odstup04Test()
    {
        usek->Norma = nCSN730804;
        var->WriteInteger(u"OdstupPro"_s, opStavebniObjekt);
        // A wall inside the carried rows of the distance table (hu 3, l 4,5).
        o->WriteFloat(u"VyskaOSteny"_s, 3);
        o->WriteFloat(u"DelkaOSteny"_s, 4.5);
        o->WriteFloat(u"TauE"_s, 60);
    }
    // The kind is a property of the variant, so changing it alters how the same item is calculated
    // next, with its other inputs left in place.
    void Kind(int kind) { var->WriteInteger(u"OdstupPro"_s, kind); }
    static const tTabulkaF& TabH() { return StandardsTables::instance().TabH(); }

    tDataFile doc;
    test::UsekFixture u1{doc};
    tUsek* usek = u1.usek.get();
    std::unique_ptr<tVarOdstupu04> var =
        tPol::Make<tVarOdstupu04>(u"V1"_s, usek, nullptr, &doc, std::initializer_list<IEditorPanel*>{});
    tOdstup04* o = static_cast<tOdstup04*>(&var->Polozky()->Append(var->CreatePol(u"Stěna"_s)));
};

// The wall is 3·4.5 = 13.5 m², half of it open. Interpolating first by load gives 3.7 for po 60
// and 2.775 for po 40, and their mean is the distance 3.2375.
TEST_F(Odstup04Test, BuildingByPercentOfOpenArea)
{
    o->WriteBool(u"zProcentaPo"_s, true);
    o->WriteFloat(u"ProcentaPo"_s, 50);
    usek->WriteInteger(u"MaterialU"_s, 1); // +5 min for the construction
    o->Vypocet();
    ASSERT_EQ(o->ErrorStr(), QString());
    EXPECT_EQ(o->Sp, 13.5);
    EXPECT_EQ(o->Spo, 6.75);
    EXPECT_EQ(o->Pv, 65);
    // po 50 halfway between the po 60 and 40 lines, pv 65 a quarter from 60 to 80
    EXPECT_NEAR(o->Vysledek, (3.6 + 0.25 * 0.4 + 2.7 + 0.25 * 0.3) / 2, 1e-12);
    EXPECT_DOUBLE_EQ(o->ReadFloat(u"Vysledek"_s), o->Vysledek);
    EXPECT_DOUBLE_EQ(o->ReadFloat(u"pv"_s), 65);
    EXPECT_TRUE(o->OkVypocet());
    EXPECT_EQ(o->GetResult(), Format(u"Vypočtený odstup d = %s [m],  %s%% požárně otevřených ploch",
                                     {OdstupText(o->Vysledek), OdstupText(50)}));
}

TEST_F(Odstup04Test, BuildingByOpenAreas)
{
    // τe 60: k10 0.49, k11 0.70
    o->WriteFloat(u"ZcelaOPlocha"_s, 2);
    o->WriteFloat(u"CastOPlocha"_s, 4);
    o->WriteFloat(u"POPStrPlaste"_s, 2);
    o->Vypocet();
    ASSERT_EQ(o->ErrorStr(), QString());
    EXPECT_DOUBLE_EQ(o->k10, 0.49);
    EXPECT_DOUBLE_EQ(o->k11, 0.70);
    // Partly open area is weighted by k10, fully open area counts whole and the cladding is
    // weighted by k11: 1.96 + 2 + 1.4 = 5.36 m², about 39.7 % of the wall.
    EXPECT_DOUBLE_EQ(o->Spo, 0.49 * 4 + 2 + 0.7 * 2);
    EXPECT_DOUBLE_EQ(o->ProcPo, o->Spo / 13.5 * 100);
    EXPECT_EQ(o->Pv, 60);

    // τe 15 (k10 1.00, k11 1.45): 60 m² open of a 13,5 m² wall takes the second form and τe 30.
    o->WriteFloat(u"TauE"_s, 15);
    o->WriteFloat(u"ZcelaOPlocha"_s, 40);
    o->WriteFloat(u"CastOPlocha"_s, 20);
    o->WriteFloat(u"POPStrPlaste"_s, 0);
    o->Vypocet();
    ASSERT_EQ(o->ErrorStr(), QString());
    // The second form divides both areas by k11, giving 41.4 m². That is still about three times
    // the wall, hence the limit to the 100 % line below.
    EXPECT_DOUBLE_EQ(o->Spo, 20 / 1.45 + 40 / 1.45);
    EXPECT_EQ(o->Pv, 30);
    // more than 100 % open takes the po 100 line: 4,00 m at pv 30
    EXPECT_DOUBLE_EQ(o->Vysledek, 4.0);

    // The compartment's τe when asked for.
    o->WriteBool(u"TauC"_s, true);
    usek->WriteFloat(u"*Taue*"_s, 45);
    // Five square metres fit within the wall again, so the load is expected to be the
    // compartment's 45, not the item's own 15 nor the 30 of the second form.
    o->WriteFloat(u"ZcelaOPlocha"_s, 5);
    o->WriteFloat(u"CastOPlocha"_s, 0);
    o->Vypocet();
    EXPECT_EQ(o->Pv, 45);
}

// A missing dimension is not reported as an error. ErrorStr stays empty, but the item does not
// comply and the text says that the area is missing.
TEST_F(Odstup04Test, BuildingWithoutAreaDoesNotComply)
{
    o->WriteFloat(u"VyskaOSteny"_s, 0);
    o->WriteBool(u"zProcentaPo"_s, true);
    o->WriteFloat(u"ProcentaPo"_s, 50);
    o->Vypocet();
    EXPECT_EQ(o->ErrorStr(), QString());
    EXPECT_FALSE(o->OkVypocet());
    EXPECT_TRUE(o->GetResult().endsWith(u". Není zadána plocha!"_s));
}

TEST_F(Odstup04Test, OtherKinds)
{
    const StandardsTables& T = StandardsTables::instance();
    Kind(opPad);
    o->WriteFloat(u"Pad"_s, 10);
    o->Vypocet();
    // Falling parts reach 0.36 of the height, here 0.36·10. This kind has no second distance,
    // which is marked by -1.
    EXPECT_DOUBLE_EQ(o->Vysledek, 3.6);
    EXPECT_EQ(o->VysledekDs, -1);

    Kind(opStresniPlast);
    o->WriteFloat(u"VyskaPrStrechy"_s, 3);
    o->WriteFloat(u"DelkaPrStrechy"_s, 20);
    o->WriteFloat(u"SAs"_s, 27);
    o->Vypocet();
    ASSERT_EQ(o->ErrorStr(), QString());
    // The expected value follows whichever table carries a roof of 3 by 20: Tab15 when it has the
    // row, otherwise the general table with 100 % open area and load 30.
    const double roof = T.Tab15->Vyhovuje(3, 20) ? T.Tab15->Odstup(3, 20) : TabH().Odstup(3, 20, 100, 30);
    EXPECT_DOUBLE_EQ(o->Vysledek, roof);
    EXPECT_DOUBLE_EQ(o->VysledekDs, 3);

    // A kind the calculation does not know must reset the result to 0 and not leave the roof's
    // distance standing.
    Kind(9);
    o->Vypocet();
    EXPECT_EQ(o->Vysledek, 0);
}

// The height is far beyond the table, and the message of the failed lookup has to reach the item's
// ErrorStr.
TEST_F(Odstup04Test, DistancePlusOutsideItsTableIsTheError)
{
    Kind(opDPlus);
    o->WriteFloat(u"VyskaHu"_s, 1E6);
    o->WriteFloat(u"DelkaHu"_s, 10);
    o->Vypocet();
    EXPECT_TRUE(o->ErrorStr().startsWith(u"Hodnota výšky je mimo rozsah tabulky"_s)) << o->ErrorStr().toStdString();
    EXPECT_FALSE(o->OkVypocet());
}

TEST_F(Odstup04Test, OpenAirStore)
{
    Kind(opVolnySklad);
    o->WriteFloat(u"TauES"_s, 60);
    o->WriteFloat(u"L1"_s, 4);
    // A store height of 0 is accepted here because the choice ZvyseniHU 0 adds 3 m, so the lookup
    // uses hu 3.
    o->WriteFloat(u"HU1"_s, 0);
    o->WriteInteger(u"ZvyseniHU"_s, 0);
    o->WriteInteger(u"PodilPo"_s, 1);
    o->Vypocet();
    ASSERT_EQ(o->ErrorStr(), QString());
    EXPECT_EQ(o->ReadStr(u"*HU*"_s), u"0,00+3,0"_s);
    // hu 3, l at or below 4,5, po 80, pv 60
    EXPECT_DOUBLE_EQ(o->Vysledek, 4.4);
    EXPECT_DOUBLE_EQ(o->Vysledek2, o->Vysledek);
    EXPECT_EQ(o->Pv, 60);
    // There is no real wall, so the open share is kept as 0.8 of a unit area, matching the po 80
    // chosen by PodilPo 1.
    EXPECT_DOUBLE_EQ(o->Spo, 0.8);
    EXPECT_EQ(o->Sp, 1);
    // τ of the compartment as the editor chose it
    o->WriteBool(u"TauCS"_s, true);
    usek->WriteFloat(u"TauESproOdstup"_s, 90);
    o->Vypocet();
    EXPECT_EQ(o->Pv, 90);

    o->WriteFloat(u"L1"_s, 0);
    o->Vypocet();
    EXPECT_EQ(o->ErrorStr(), u"\"L\" je rovno 0,00 !"_s);
    // The length is restored first, since its error would otherwise hide the one for the open
    // share.
    o->WriteFloat(u"L1"_s, 4);
    o->WriteInteger(u"PodilPo"_s, 3);
    o->Vypocet();
    EXPECT_EQ(o->ErrorStr(), u"\"Po\" je rovno 0,00 !"_s);
}

// GetPvyp is read without Vypocet. The item's own 40 remains stored, but the switch makes the
// compartment's value win.
TEST_F(Odstup04Test, FireLoadForTheHeatFluxMethod)
{
    o->WriteFloat(u"_TauE"_s, 40);
    EXPECT_EQ(o->GetPvyp(), 40);
    o->WriteBool(u"_TauC"_s, true);
    usek->WriteFloat(u"_TauEproOdstup"_s, 75);
    EXPECT_EQ(o->GetPvyp(), 75);
}

// The table gives 2.3 m, which the warehouse minimum for group 6 raises to 10 m. Vysledek holds
// the raised distance and Vysledek2 the table value, and the text shows both only when they
// differ.
TEST(Odstup04Sklad, OpenAirStoreOfAWarehouse)
{
    tDokument dok{std::make_unique<tDataFile>()};
    auto usek = tPol::Make<tUsek04>(u"Sklad"_s, &dok.Editor(4), &dok.Data());
    usek->Norma = nCSN730845;
    usek->iSPS = 6;
    auto var = tPol::Make<tVarOdstupu04>(u"V1"_s, usek.get(), nullptr, &dok.Data(),
                                         std::initializer_list<IEditorPanel*>{});
    var->WriteInteger(u"OdstupPro"_s, opVolnySklad);
    auto* o = static_cast<tOdstup04*>(&var->Polozky()->Append(var->CreatePol(u"Volný sklad"_s)));
    o->WriteFloat(u"TauES"_s, 20);
    o->WriteFloat(u"L1"_s, 4.5);
    o->WriteFloat(u"HU1"_s, 0);
    o->WriteInteger(u"PodilPo"_s, 2);
    o->Vypocet();
    ASSERT_EQ(o->ErrorStr(), QString());
    const double d = StandardsTables::instance().TabH().Odstup(3, 4.5, 60, 20);
    ASSERT_EQ(d, 2.3);
    EXPECT_DOUBLE_EQ(o->Vysledek2, d);
    EXPECT_EQ(o->Vysledek, 10);
    EXPECT_EQ(o->ReadFloat(u"*Vysledek*"_s), 10);
    EXPECT_EQ(o->GetResult(), Format(u"Vypočtený odstup d = %s [m]  (%n m)", {OdstupText(10), d}));
    // a building distance is not raised in the text
    usek->iSPS = 0;
    o->Vypocet();
    EXPECT_EQ(o->GetResult(), Format(u"Vypočtený odstup d = %s [m]", {OdstupText(d)}));
}

// Groups 1, 3 and 4 are raised to at least 6.5 and groups 5, 6 and 7 to at least 10, while groups
// 0 and 8 keep the distance as it is. A larger distance is never reduced: 12 stays 12 in group 7.
TEST(Odstup04Sklad, WarehouseMinimum)
{
    const double cases[][3] = {{8, 6, 10},   {8, 4, 8},    {5, 1, 6.5}, {5, 4, 6.5}, {5, 5, 10},
                               {12, 7, 12},  {3, 0, 3},    {3, 8, 3},   {0, 3, 6.5}};
    for (const auto& c : cases)
        EXPECT_EQ(MinOdstupSkladu(c[0], static_cast<int>(c[1])), c[2]) << c[0] << " group " << c[1];
    // a missing table value stays missing
    EXPECT_EQ(MinOdstupSkladu(cNeniHodnota, 6), cNeniHodnota);
}

} // namespace
} // namespace kx
