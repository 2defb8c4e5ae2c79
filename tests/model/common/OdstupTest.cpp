/*
 * Exercises the calculation of a separation distance: the radiant flux of a fire load, its mean
 * over the radiating areas, the search for the distance where the flux drops to a limit, and the
 * text made from the result. The fixture chains document, compartment, variant and distance; the
 * kind of calculation is stored in the variant and the inputs in the distance's own record. A stub
 * supplies the fire load and connects the heat-flux method to Vypocet. Errors thrown by directly
 * called helpers end up in ErrorStr when the calculation runs through Vypocet.
 */
#include "model/VariantaFixture.h"

#include "core/datafile/DataFile.h"
#include "model/base/CheckedMath.h"
#include "model/common/Odstup.h"
#include "standards/StandardsTables.h"
#include "standards/Values.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

// A per-standard distance as far as the base needs one: its own fire load, and the
// heat-flux-density method for that kind.
class OdstupStub : public tOdstup
{
public:
    using tOdstup::tOdstup;
    double GetPvyp() override { return pv; }
    double pv = 0;

protected:
    void Spocti() override
    {
        // The base step comes first, since it holds the checks shared by the kinds and sets the
        // side distance; the stub then adds a distance only for opHustotaToku.
        tOdstup::Spocti();
        if (OdstupPro() == opHustotaToku)
            Vysledek = VypocetExtra(Iprum(), Ssum());
    }
};

class OdstupTest : public ::testing::Test
{
protected:
    std::unique_ptr<OdstupStub> Odstup(tDataFile& d, tVarOdstupu* var, const QString& name = u"Stěna 1"_s)
    {
        return tPol::Make<OdstupStub>(name, var, nullptr, &d, nullptr,
                                      std::initializer_list<IEditorPanel*>{});
    }
    // Tests start with the heat-flux kind unless they choose another. The kind sits in the
    // variant, so changing it affects all distances under that variant.
    void SetUp() override { SetKind(opHustotaToku); }
    void SetKind(int kind) { var->WriteInteger(u"OdstupPro"_s, kind); }
    // An opening radiating a flux entered directly over the given fully open area.
    void Opening(tOdstup& o, double W, double H, double I, double limit, double area)
    {
        // With this flag the flux is taken from Izcela as entered; without it, it would be
        // calculated from the fire load.
        o.WriteBool(u"ZadanoIZcela"_s, true);
        o.WriteFloat(u"Izcela"_s, I);
        o.WriteFloat(u"_ZcelaOPlocha"_s, area);
        o.WriteFloat(u"_DelkaOtvoru"_s, W);
        o.WriteFloat(u"_VyskaOtvoru"_s, H);
        o.WriteFloat(u"PoklesTepHustoty"_s, limit);
    }

    static std::unique_ptr<tVarOdstupu> Variant(const QString& name, tUsek* usek, tDataFile& d)
    {
        return tPol::Make<tVarOdstupu>(name, usek, nullptr, &d, std::initializer_list<IEditorPanel*>{});
    }

    // Declared from the outside in: later members hold pointers to earlier ones and are destroyed
    // before them.
    tDataFile doc;
    test::UsekFixture u1{doc};
    tUsek* usek = u1.usek.get();
    std::unique_ptr<tVarOdstupu> var = Variant(u"V1"_s, usek, doc);
    std::unique_ptr<OdstupStub> o = Odstup(doc, var.get());
};

TEST_F(OdstupTest, SectionLiesUnderTheVariant)
{
    EXPECT_TRUE(o->Section().startsWith(u"\\Odstup\\"_s));
    EXPECT_EQ(o->Section(), u"\\Odstup\\"_s + usek->GUID() + u'\\' + var->GUID() + u'\\' + o->GUID() + u'\\');
}

class PageStub : public IEditorPage
{
public:
    bool IsDocked() const override { return docked; }
    void Dock() override
    {
        docked = true;
        ++docks;
    }
    void HidePage() override { docked = false; }
    bool docked = false;
    int docks = 0;
};

TEST_F(OdstupTest, ShowMakesTheDistancePageVisibleOnce)
{
    PageStub page;
    auto shown = tPol::Make<OdstupStub>(u"Okno"_s, var.get(), nullptr, &doc, &page,
                                        std::initializer_list<IEditorPanel*>{});
    shown->Show();
    shown->Show();
    EXPECT_TRUE(shown->Active);
    EXPECT_TRUE(page.docked);
    EXPECT_EQ(page.docks, 1);
}

// --- radiant heat flux ---

struct FluxCase
{
    double pv, emisivita, flux;
};

class FluxTest : public OdstupTest, public ::testing::WithParamInterface<FluxCase>
{
};

// The expected values match the standard fire curve: 60 gives 20 + 345 log10(8 * 60 + 1) = 945 °C
// and a flux of 124.93. Emissivity scales this linearly, so 0.5 halves it, and a fire load of 0
// still leaves the 0.42 radiated at 20 °C.
TEST_P(FluxTest, StandardFireFlux)
{
    const FluxCase& c = GetParam();
    EXPECT_NEAR(o->TepelnyTok(c.pv, c.emisivita), c.flux, 0.005);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Odstup, FluxTest, ::testing::Values(
    FluxCase{60, 1,   124.93},
    FluxCase{60, 0.5, 62.46},
    FluxCase{0,  1,   0.42},
    FluxCase{55, 0.8, 95.74}
));
// clang-format on

TEST_F(OdstupTest, FluxOfANegativeFireLoadIsACalculationError)
{
    // TepelnyTok is called directly, so the exception arrives here; the catch block compares its
    // message, and FAIL covers the case where nothing is thrown.
    try {
        o->TepelnyTok(-1, 1);
        FAIL() << "no error";
    } catch (const ECalcError& e) {
        EXPECT_EQ(e.message(), QString::fromUtf16(cChybaLogaritmu));
    }
}

// --- fire load corrected by the construction ---

struct MaterialCase
{
    int material;
    double pvyp;
};

class MaterialTest : public OdstupTest, public ::testing::WithParamInterface<MaterialCase>
{
};

// The construction of the compartment adds 5, 10 or 15 to the fire load for materials 1 to 3; 0
// and 4 leave it at 45. The corrected value is both returned and stored in the record.
TEST_P(MaterialTest, CorrectsAndWritesTheFireLoad)
{
    usek->WriteInteger(u"MaterialU"_s, GetParam().material);
    EXPECT_DOUBLE_EQ(o->KorekcePvyp(45), GetParam().pvyp);
    EXPECT_DOUBLE_EQ(o->ReadFloat(u"*Pvyp*"_s), GetParam().pvyp);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Odstup, MaterialTest, ::testing::Values(
    MaterialCase{0, 45}, MaterialCase{1, 50}, MaterialCase{2, 55}, MaterialCase{3, 60}, MaterialCase{4, 45}
));
// clang-format on

// --- base checks of the roof cladding ---

struct RoofCase
{
    int kind;
    double delka, vyska, sas;
    const char16_t* error;
    double ds;
};

class RoofTest : public OdstupTest, public ::testing::WithParamInterface<RoofCase>
{
};

// A zero length is reported first, then a zero height, then a height below 2; exactly 2 passes. A
// SAs of 27 gives 3, its cube root, and 0 gives 0, while -8 is an error and not -2. The last row
// shows that another kind skips these checks and leaves VysledekDs at -1.
TEST_P(RoofTest, ChecksTheProjectionAndFindsTheSideDistance)
{
    const RoofCase& c = GetParam();
    SetKind(c.kind);
    o->WriteFloat(u"DelkaPrStrechy"_s, c.delka);
    o->WriteFloat(u"VyskaPrStrechy"_s, c.vyska);
    o->WriteFloat(u"SAs"_s, c.sas);
    o->Vypocet();
    EXPECT_EQ(o->ErrorStr(), QString::fromUtf16(c.error));
    EXPECT_EQ(o->OkVypocet(), *c.error == 0);
    if (*c.error == 0) {
        EXPECT_NEAR(o->VysledekDs, c.ds, 1e-12);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Odstup, RoofTest, ::testing::Values(
    RoofCase{opStresniPlast,   0,  3,   27, u"Nulová délka průmětu střechy!", 0},
    RoofCase{opStresniPlast,   12, 0,   27, u"Nulová výška průmětu střechy!", 0},
    RoofCase{opStresniPlast,   12, 1.5, 27, u"Výška průmětu střechy nesmí být menší než 2m!", 0},
    RoofCase{opStresniPlast,   12, 2,   27, u"", 3},
    RoofCase{opStresniPlast,   12, 4,   0,  u"", 0},
    RoofCase{opStresniPlast,   12, 4,   -8, cChybaOdmocniny, 0},
    RoofCase{opStavebniObjekt, 0,  0,   27, u"", -1}
));
// clang-format on

TEST_F(OdstupTest, HeightAndLengthFollowTheKind)
{
    o->WriteFloat(u"DelkaOSteny"_s, 20);
    o->WriteFloat(u"VyskaOSteny"_s, 6);
    o->WriteFloat(u"DelkaPrStrechy"_s, 15);
    o->WriteFloat(u"VyskaPrStrechy"_s, 3);
    // Both pairs of dimensions are stored together; the kind alone decides which pair is returned,
    // and opPad gets zeros.
    SetKind(opStavebniObjekt);
    EXPECT_EQ(o->fceH(), 6);
    EXPECT_EQ(o->fceL(), 20);
    SetKind(opStresniPlast);
    EXPECT_EQ(o->fceH(), 3);
    EXPECT_EQ(o->fceL(), 15);
    SetKind(opPad);
    EXPECT_EQ(o->fceH(), 0);
    EXPECT_EQ(o->fceL(), 0);
}

// --- mean flux ---

struct MeanCase
{
    bool zadano;
    double izcela, icastecny, istrecha;
    double a1, a2, a3;
    double pv, emisivita, procento;
    const char16_t* error;
    double iprum;
};

class MeanFluxTest : public OdstupTest, public ::testing::WithParamInterface<MeanCase>
{
};

// The mean is weighted by area: (100 * 10 + 50 * 10) / 20 = 75 and (100 * 2 + 20 * 8) / 10 = 36.
// Without the flag the fully open flux comes from the fire load, scaled by procentoPOP, so 50 % of
// 124.93 is 62.46; the partly open flux is still the one entered. A total area of zero is an
// error, which also avoids dividing by it.
TEST_P(MeanFluxTest, WeighsTheFluxesByArea)
{
    const MeanCase& c = GetParam();
    o->pv = c.pv;
    o->WriteBool(u"ZadanoIZcela"_s, c.zadano);
    o->WriteFloat(u"Izcela"_s, c.izcela);
    o->WriteFloat(u"Icastecny"_s, c.icastecny);
    o->WriteFloat(u"Istrecha"_s, c.istrecha);
    o->WriteFloat(u"_ZcelaOPlocha"_s, c.a1);
    o->WriteFloat(u"_CastOPlocha"_s, c.a2);
    o->WriteFloat(u"_POPStrPlaste"_s, c.a3);
    o->WriteFloat(u"emisivita"_s, c.emisivita);
    o->WriteFloat(u"procentoPOP"_s, c.procento);
    try {
        const double I = o->Iprum();
        // Reaching this line means nothing was thrown, so a row that expects an error fails here;
        // an unexpected error fails in the catch block, where its message is compared with the
        // empty text.
        EXPECT_EQ(*c.error, 0);
        EXPECT_NEAR(I, c.iprum, 0.005);
        EXPECT_DOUBLE_EQ(o->ReadFloat(u"*Iprum*"_s), I);
        EXPECT_DOUBLE_EQ(o->Ssum(), c.a1 + c.a2 + c.a3);
    } catch (const ECalcError& e) {
        EXPECT_EQ(e.message(), QString::fromUtf16(c.error));
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Odstup, MeanFluxTest, ::testing::Values(
    MeanCase{true,  100, 50, 20, 0,  0,  0,  60, 1, 100, u"Není zadána žádná plocha", 0},
    MeanCase{true,  100, 50, 20, 10, 10, 0,  60, 1, 100, u"", 75},
    MeanCase{true,  100, 50, 20, 2,  0,  8,  60, 1, 100, u"", 36},
    MeanCase{false, 0,   0,  0,  5,  0,  0,  60, 1, 50,  u"", 62.46},
    MeanCase{false, 0,   30, 0,  5,  5,  0,  60, 1, 100, u"", 77.46},
    MeanCase{false, 0,   0,  0,  5,  0,  0,  -1, 1, 100, cChybaLogaritmu, 0}
));
// clang-format on

// --- heat-flux-density method ---

struct ExtraCase
{
    double W, H, I, limit;
    const char16_t* error;
    double d, ds;
};

class ExtraTest : public OdstupTest, public ::testing::WithParamInterface<ExtraCase>
{
};

// The distance grows in steps of 0.01 m as long as the flux reaches the limit. For a 2 by 2
// opening at 100 the flux is about 18.60 at 2.35 and 18.48 at 2.36, so a limit of 18.5 gives 2.35.
// A limit of zero or less is never undercut and ends in the step error, while a flux of 0 gives
// distance 0 and no side distance.
TEST_P(ExtraTest, FindsTheDistanceOfTheFluxLimit)
{
    const ExtraCase& c = GetParam();
    Opening(*o, c.W, c.H, c.I, c.limit, c.W * c.H);
    o->Vypocet();
    ASSERT_EQ(o->ErrorStr(), QString::fromUtf16(c.error));
    if (*c.error != 0)
        return;
    EXPECT_NEAR(o->Vysledek, c.d, 1e-9);
    EXPECT_DOUBLE_EQ(o->Sp, c.W * c.H);
    EXPECT_DOUBLE_EQ(o->Spo, c.W * c.H);
    if (c.ds == cNeniHodnota) {
        EXPECT_EQ(o->VysledekDs, cNeniHodnota);
    } else {
        EXPECT_NEAR(o->VysledekDs, c.ds, 1e-9);
    }
    // On the grid: the flux still reaches the limit at d, and no longer 0.01 m further.
    if (c.I > 0) {
        // Phi is the share of a quarter of the opening, hence the half sizes and the factor 4. The
        // zero-flux row is left out because its d of 0 would be a divisor.
        EXPECT_GE(4 * c.I * tOdstup::Phi(c.W / 2 / c.d, c.H / 2 / c.d), c.limit);
        EXPECT_LT(4 * c.I * tOdstup::Phi(c.W / 2 / (c.d + 0.01), c.H / 2 / (c.d + 0.01)), c.limit);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Odstup, ExtraTest, ::testing::Values(
    ExtraCase{2, 2, 100, 18.5, u"",                            2.35, 0.97505},
    ExtraCase{2, 2, 100, 0,    u"Výpočet přesáhl 1000 kroků!", 0,    0},
    ExtraCase{2, 2, 100, -5,   u"Výpočet přesáhl 1000 kroků!", 0,    0},
    ExtraCase{2, 2, 0,   18.5, u"",                            0,    cNeniHodnota}
));
// clang-format on

// --- result text ---

struct ResultCase
{
    int kind;
    double vysledek, sp, spo, ds;
    const char16_t* text;
};

class ResultTest : public OdstupTest, public ::testing::WithParamInterface<ResultCase>
{
};

// The fields are set by hand, so only the formatting is tested. The open share is Spo / Sp, 10 /
// 40 = 25 %, and a zero in either area brings a notice in its place. A missing value prints as a
// dash, 0.97505 rounds to 0,98, and opPad shows nothing but d.
TEST_P(ResultTest, ResultText)
{
    const ResultCase& c = GetParam();
    SetKind(c.kind);
    // GetResult takes the mean flux from the record and not from a field, so it has to be stored
    // here.
    o->WriteFloat(u"*Iprum*"_s, 100);
    o->Vysledek = c.vysledek;
    o->Sp = c.sp;
    o->Spo = c.spo;
    o->VysledekDs = c.ds;
    EXPECT_EQ(o->GetResult(), QString::fromUtf16(c.text));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Odstup, ResultTest, ::testing::Values(
    ResultCase{opStavebniObjekt, 7.5, 0, 0, -1, u"Vypočtený odstup d = 7,50 [m]. Není zadána plocha!"},
    ResultCase{opStavebniObjekt, 7.5, 40, 10, -1, u"Vypočtený odstup d = 7,50 [m],  25,00% požárně otevřených ploch"},
    ResultCase{opStavebniObjekt, 7.5, 40, 0, -1, u"Vypočtený odstup d = 7,50 [m]. Není zadána otevřená požární plocha!"},
    ResultCase{opStavebniObjekt, cNeniHodnota, 40, 10, -1, u"Vypočtený odstup d = - [m],  25,00% požárně otevřených ploch"},
    ResultCase{opStresniPlast, 4.2, 0, 0, 3, u"Vypočtený odstup d = 4,20 [m], ds=3,00 [m]"},
    ResultCase{opHustotaToku, 2.35, 4, 4, 0.97505, u"Vypočtený odstup d = 2,35 [m]. Iprum = 100,00 [kW/m2]. Spo=4,00[m2], ds=0,98 [m]"},
    ResultCase{opHustotaToku, 0, 4, 4, cNeniHodnota, u"Vypočtený odstup d = 0,00 [m]. Iprum = 100,00 [kW/m2]. Spo=4,00[m2], ds=- [m]"},
    ResultCase{opPad, 9, 0, 0, -1, u"Vypočtený odstup d = 9,00 [m]"}
));
// clang-format on

TEST_F(OdstupTest, ResultOfAFailedCalculationIsItsError)
{
    Opening(*o, 2, 2, 100, 0, 4);
    o->Vypocet();
    EXPECT_FALSE(o->OkVypocet());
    EXPECT_EQ(o->GetResult(), u"Výpočet přesáhl 1000 kroků!"_s);
}

TEST_F(OdstupTest, RecalculationClearsTheOldMeanFlux)
{
    Opening(*o, 2, 2, 100, 18.5, 4);
    o->Vypocet();
    ASSERT_TRUE(o->OkVypocet());
    // Without any area the mean flux cannot be formed and the second run fails; the value stored
    // by the first run must not remain beside the new error.
    o->WriteFloat(u"_ZcelaOPlocha"_s, 0);
    o->Vypocet();
    EXPECT_EQ(o->ErrorStr(), u"Není zadána žádná plocha"_s);
    EXPECT_TRUE(o->ReadStr(u"*Iprum*"_s).isEmpty());
}

TEST_F(OdstupTest, DocumentRoundTripRecalculatesTheSameResults)
{
    Opening(*o, 3, 1.5, 80, 12, 4.5);
    o->WriteFloat(u"_CastOPlocha"_s, 2);
    o->WriteFloat(u"Icastecny"_s, 30);
    o->Vypocet();
    ASSERT_TRUE(o->OkVypocet()) << o->ErrorStr().toStdString();
    const QString result = o->GetResult();
    // Compartment, variant and distance each write their own record, so all three must be written
    // before the file is saved.
    o->Write();
    var->Write();
    usek->Write();

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(u"objekt.kx"_s);
    doc.SaveToFile(file);
    auto loaded = tDataFile::CreateFromFile(file);
    // Objects of a read document are found by their GUIDs.
    test::UsekFixture u2{*loaded, usek->GUID()};
    // Passing a GUID where a name is expected opens the existing record; the parents need their
    // old GUIDs too, because the distance's section path contains them.
    auto var2 = Variant(var->GUID(), u2.usek.get(), *loaded);
    auto o2 = Odstup(*loaded, var2.get(), o->GUID());
    o2->Read();
    o2->Vypocet();
    ASSERT_TRUE(o2->OkVypocet()) << o2->ErrorStr().toStdString();
    EXPECT_EQ(o2->Section(), o->Section());
    EXPECT_EQ(o2->Name, u"Stěna 1"_s);
    EXPECT_DOUBLE_EQ(o2->Vysledek, o->Vysledek);
    EXPECT_DOUBLE_EQ(o2->VysledekDs, o->VysledekDs);
    // Fully and partly open areas together: 4.5 + 2 = 6.5.
    EXPECT_DOUBLE_EQ(o2->Spo, 6.5);
    EXPECT_EQ(o2->GetResult(), result);
}

// A distance the tables leave without a value reads "-", never 0 m (a table whose second pv cell
// is empty).
TEST_F(OdstupTest, MissingTableValueShowsAsNoValue)
{
    const tTabulkaF tab({u"rozsah hu=1"_s, u"rozsah l=1"_s, u"rozsah po=1"_s, u"rozsah pv=2"_s, u"pv=10\t20\t"_s,
                         u"3\t4,5\t100\t2,5\t\t"_s});
    // The table has one row, for 3, 4.5 and 100, and the columns pv 10 and 20. A pv of 15 exceeds
    // the first column, so the lookup lands on the second, whose cell is empty.
    o->Vysledek = tab.Odstup(3, 4.5, 100, 15);
    SetKind(opPad);
    EXPECT_EQ(o->Vysledek, cNeniHodnota);
    EXPECT_EQ(o->GetResult(), u"Vypočtený odstup d = - [m]"_s);
}

} // namespace
} // namespace kx
