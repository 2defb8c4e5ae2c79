/*
 * Checks how a fire separation distance is worked out, first on the free functions for open areas,
 * then on an item of a distance variant. The compartment supplies its area, material and, if
 * asked, the fire load; the variant holds the kind of calculation; the item holds the dimensions
 * and the results. Inputs are written by field name and Vypocet must run again before Vysledek,
 * Sp, Spo, Po or GetResult reflect them. The fixture puts a fixed limit in place of the
 * compartment's risk rule, while one separate test uses the family's own compartment.
 */
#include "model/ModelFixture.h"

#include "core/datafile/DataFile.h"
#include "model/common/Usek.h"
#include "model/csn0802/Odstup02.h"
#include "model/csn0802/Usek02.h"
#include "model/document/Dokument.h"
#include "standards/StandardsTables.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

TEST(Odstup02Rules, OpenAreaOfAWall)
{
    // Given as a percentage of the wall.
    EXPECT_DOUBLE_EQ(OtevrenaPlocha02(100, true, 30, 120, 10, 20, 4), 30);
    // Weighed by the flux: 20 * 60/120 + 10 + 4 * 87/120.
    EXPECT_DOUBLE_EQ(OtevrenaPlocha02(100, false, 0, 120, 10, 20, 4), 22.9);
    // A wall exactly as large as the weighed sum still takes this form; only a smaller one, such
    // as 20 below, switches to weights relative to 87.
    EXPECT_DOUBLE_EQ(OtevrenaPlocha02(22.9, false, 0, 120, 10, 20, 4), 22.9);
    // More than the wall: 10 / (87/120) + 20 * (60/120) / (87/120) + 4.
    EXPECT_NEAR(OtevrenaPlocha02(20, false, 0, 120, 10, 20, 4), 10 / 0.725 + 10 / 0.725 + 4, 1e-9);
    EXPECT_DOUBLE_EQ(ProcentoOtevrenych02(22.9, 100), 22.9);
    // A wall without area gives 0 instead of a division by zero.
    EXPECT_DOUBLE_EQ(ProcentoOtevrenych02(5, 0), 0);
}

// A compartment whose fire risk is given: without risk up to 7.5.
class UsekRiziko : public tUsek
{
public:
    using tUsek::tUsek;
    // The limit itself still counts as without risk, which the test with a fire load of exactly
    // 7.5 relies on.
    bool JeBezRizika(double p) override { return p <= 7.5; }
};

class Odstup02Test : public ::testing::Test
{
protected:
    // Leaves a fully open building wall of 4.5 * 3 = 13.5 with a fire load of 10. The
    // compartment's area has to be larger than the wall, or Vypocet reports an error.
    void SetUp() override
    {
        usek->CelyUsek.S = 100;
        Kind(opStavebniObjekt);
        Wall(4.5, 3, 10);
        o->WriteBool(u"zProcentaPo"_s, true);
        o->WriteFloat(u"ProcentaPo"_s, 100);
    }
    // The kind is written to the variant, not to the item, yet it decides how the item calculates.
    void Kind(int kind) { var->WriteInteger(u"OdstupPro"_s, kind); }
    // Length comes first here, while TabF->Odstup in the cases below takes the height first.
    void Wall(double delka, double vyska, double pvyp)
    {
        o->WriteFloat(u"DelkaOSteny"_s, delka);
        o->WriteFloat(u"VyskaOSteny"_s, vyska);
        o->WriteFloat(u"Pvyp"_s, pvyp);
    }
    static const StandardsTables& T() { return StandardsTables::instance(); }

    // The order of these members matters: usek is built from dok, var from usek, and o points at
    // the item that var's list returned.
    tDokument dok{std::make_unique<tDataFile>()};
    std::unique_ptr<UsekRiziko> usek = tPol::Make<UsekRiziko>(u"Ú1"_s, &dok.Editor(2), &dok.Data());
    std::unique_ptr<tVarOdstupu02> var = tPol::Make<tVarOdstupu02>(u"V1"_s, usek.get(), nullptr, &dok.Data(),
                                                                   std::initializer_list<IEditorPanel*>{});
    // Made by the variant's factory.
    tOdstup02* o = dynamic_cast<tOdstup02*>(&var->Polozky()->Append(var->CreatePol(u"Stěna"_s)));
};

TEST_F(Odstup02Test, BuildingByTheTable)
{
    struct Case
    {
        double pvyp;
        int material;
        double procenta;
        double d;
        bool ok;
    };
    const Case cases[] = {
        {10, 0, 100, 2.5, true},
        {15, 0, 100, 3.0, true},
        // the construction adds 5 to the fire load
        {10, 1, 100, 3.0, true},
        // below 40 % the table is read at 40 %
        {10, 0, 30, T().TabF->Odstup(3, 4.5, 40, 10), true},
        {10, 0, 0, T().TabF->Odstup(3, 4.5, 40, 10), false},
    };
    for (const Case& c : cases) {
        o->WriteFloat(u"Pvyp"_s, c.pvyp);
        usek->WriteInteger(u"MaterialU"_s, c.material);
        o->WriteFloat(u"ProcentaPo"_s, c.procenta);
        o->Vypocet();
        ASSERT_EQ(o->ErrorStr(), QString()) << c.pvyp;
        EXPECT_NEAR(o->Vysledek, c.d, 1e-12) << c.pvyp << " " << c.procenta;
        EXPECT_DOUBLE_EQ(o->Sp, 13.5);
        // Po keeps the real share, 30 for instance, even when the table was read at 40.
        EXPECT_NEAR(o->Po, c.procenta, 1e-12);
        // OkVypocet asks for more than an empty ErrorStr: with 0 % open there is no error and a
        // distance is still stored, but the result is not accepted.
        EXPECT_EQ(o->OkVypocet(), c.ok) << c.procenta;
        EXPECT_DOUBLE_EQ(o->ReadFloat(u"Vysledek"_s), o->Vysledek);
        EXPECT_DOUBLE_EQ(o->ReadFloat(u"sp"_s), 13.5);
        EXPECT_DOUBLE_EQ(o->ReadFloat(u"pv"_s), c.pvyp + 5 * c.material);
    }
    o->WriteFloat(u"ProcentaPo"_s, 100);
    usek->WriteInteger(u"MaterialU"_s, 0);
    o->Vypocet();
    EXPECT_EQ(o->GetResult(), u"Vypočtený odstup d = 2,50 [m],  100,00% požárně otevřených ploch"_s);
    o->WriteFloat(u"ProcentaPo"_s, 30);
    o->Vypocet();
    EXPECT_TRUE(o->GetResult().endsWith(
        u"30,00% požárně otevřených ploch (použito 40%) - použijte výpočet hustotou tep. toku."_s));
}

TEST_F(Odstup02Test, OpenAreasWeighedByTheFireFlux)
{
    o->WriteBool(u"zProcentaPo"_s, false);
    o->WriteFloat(u"ZcelaOPlocha"_s, 3);
    o->WriteFloat(u"CastOPlocha"_s, 2);
    o->Vypocet();
    ASSERT_EQ(o->ErrorStr(), QString());
    // The same flux the item should use for its fire load of 10. The partly open area 2 is weighed
    // by 60/I and the fully open 3 is added whole; Po is then that sum as a share of the wall's
    // 13.5.
    const double I = o->TepelnyTok(10, 1);
    EXPECT_NEAR(o->Spo, 2 * 60 / I + 3, 1e-9);
    EXPECT_NEAR(o->Po, o->Spo / 13.5 * 100, 1e-9);
}

TEST_F(Odstup02Test, BuildingWithoutRiskOrTooLarge)
{
    o->WriteFloat(u"Pvyp"_s, 7.5);
    o->Vypocet();
    // -1 marks a compartment without risk. It is a valid outcome, so OkVypocet stays true.
    EXPECT_EQ(o->Vysledek, -1);
    EXPECT_TRUE(o->OkVypocet());
    EXPECT_EQ(o->GetResult(), u"Požární úsek bez rizika"_s);
    // the compartment's own fire load
    usek->WriteFloat(u"PVyp"_s, 20);
    o->WriteBool(u"PvypC"_s, true);
    o->Vypocet();
    EXPECT_DOUBLE_EQ(o->Pv, 20);
    // The wall is also 13.5, so equal areas are already refused.
    usek->CelyUsek.S = 13.5;
    o->Vypocet();
    EXPECT_EQ(o->ErrorStr(), u"Plocha Sp (13,50) > plocha PU (13,50)! Viz. ČSN 730802 čl. 10.4.8 !"_s);
    EXPECT_EQ(o->GetResult(), o->ErrorStr());
    EXPECT_FALSE(o->OkVypocet());
}

TEST(Odstup02Compartment, NoRiskByTheFamilysCompartment)
{
    tDokument dok{std::make_unique<tDataFile>()};
    auto usek = tPol::Make<tUsek02>(u"Ú1"_s, &dok.Editor(2), &dok.Data());
    usek->CelyUsek.S = 100;
    // Set directly, without calculating the compartment, because the risk limit depends on a. The
    // limit 3.5 is inclusive: 3.5 is without risk and 3.6 gets a distance.
    usek->CelyUsek.n02.a = 1.2;
    auto& var = dynamic_cast<tVarOdstupu02&>(usek->VOdstupu().Append(usek->CreateVarOdstupu(u"V1"_s)));
    auto& o = dynamic_cast<tOdstup02&>(var.Polozky()->Append(var.CreatePol(u"Stěna"_s)));
    o.WriteFloat(u"DelkaOSteny"_s, 4.5);
    o.WriteFloat(u"VyskaOSteny"_s, 3);
    o.WriteBool(u"zProcentaPo"_s, true);
    o.WriteFloat(u"ProcentaPo"_s, 100);
    // with a above 1.1 a compartment is without risk only up to 3.5
    o.WriteFloat(u"Pvyp"_s, 3.5);
    o.Vypocet();
    EXPECT_EQ(o.GetResult(), u"Požární úsek bez rizika"_s);
    o.WriteFloat(u"Pvyp"_s, 3.6);
    o.Vypocet();
    EXPECT_EQ(o.ErrorStr(), QString());
    EXPECT_NE(o.Vysledek, -1);
}

TEST_F(Odstup02Test, OtherKinds)
{
    struct Case
    {
        int kind;
        const char* what;
        std::function<void(tOdstup02&)> set;
        double d;
        const char16_t* error;
    };
    const Case cases[] = {
        {opStresniPlast, "roof by table 15",
         [](tOdstup02& x) { x.WriteFloat(u"VyskaPrStrechy"_s, 3); x.WriteFloat(u"DelkaPrStrechy"_s, 6); }, 4.45, u""},
        // above table 15 the distance table is asked at po 100 and pv 30: the line hu 6, l 9
        {opStresniPlast, "roof above table 15",
         [](tOdstup02& x) { x.WriteFloat(u"VyskaPrStrechy"_s, 6); x.WriteFloat(u"DelkaPrStrechy"_s, 9); }, 8.0, u""},
        {opPad, "falling parts", [](tOdstup02& x) { x.WriteFloat(u"Pad"_s, 10); }, 3.6, u""},
        {opDPlus, "d+", [](tOdstup02& x) { x.WriteFloat(u"VyskaHu"_s, 3); x.WriteFloat(u"DelkaHu"_s, 3); }, 3.2, u""},
        {opDPlus, "d+ too high",
         [](tOdstup02& x) { x.WriteFloat(u"VyskaHu"_s, 3.2); x.WriteFloat(u"DelkaHu"_s, 3); }, 0,
         u"Hodnota výšky je mimo rozsah tabulky (min=1,00, max=3,00)!"},
        {opVolnySklad, "open storage", [](tOdstup02&) {}, 0, u""},
    };
    // One item serves all cases, so values from earlier rows stay in it and each row writes the
    // fields its kind needs. The last row follows a failing one and therefore also needs Vypocet
    // to clear the old error.
    for (const Case& c : cases) {
        Kind(c.kind);
        c.set(*o);
        o->Vypocet();
        EXPECT_EQ(o->ErrorStr(), QString::fromUtf16(c.error)) << c.what;
        // A row with an error has no distance to compare; its d is only a filler.
        if (o->ErrorStr().isEmpty()) {
            EXPECT_NEAR(o->Vysledek, c.d, 1e-12) << c.what;
        }
    }
    Kind(opStresniPlast);
    o->WriteFloat(u"VyskaPrStrechy"_s, 3);
    o->WriteFloat(u"DelkaPrStrechy"_s, 6);
    o->Vypocet();
    // The roof gives 3 * 6 = 18 for both areas, independent of the wall's 13.5.
    EXPECT_DOUBLE_EQ(o->Sp, 18);
    EXPECT_DOUBLE_EQ(o->Spo, 18);
    EXPECT_TRUE(o->GetResult().startsWith(u"Vypočtený odstup d = 4,45 [m]"_s));
    // This kind reports no error; the notice that the standard has no such calculation appears
    // only in GetResult.
    Kind(opVolnySklad);
    o->Vypocet();
    EXPECT_EQ(o->GetResult(), u"Norma ČSN 73 0802 tento výpočet neobsahuje!"_s);
}

TEST_F(Odstup02Test, FireLoadOfTheFluxMethodAndPrinting)
{
    usek->WriteFloat(u"PVyp"_s, 45);
    // The underscored fields are separate from Pvyp and PvypC: GetPvyp gives 30 although SetUp
    // wrote 10 to Pvyp. Once _PvypC is set, the compartment's 45 replaces it, with no Vypocet in
    // between.
    o->WriteFloat(u"_pvyp"_s, 30);
    EXPECT_DOUBLE_EQ(o->GetPvyp(), 30);
    o->WriteBool(u"_PvypC"_s, true);
    EXPECT_DOUBLE_EQ(o->GetPvyp(), 45);
    for (int kind = 0; kind <= 7; ++kind) {
        Kind(kind);
        // Kinds 0 to 3 and 6 are printed; 4, 5 and 7 are not.
        EXPECT_EQ(var->Tisknout(), kind <= 3 || kind == 6) << kind;
    }
}

} // namespace
} // namespace kx
