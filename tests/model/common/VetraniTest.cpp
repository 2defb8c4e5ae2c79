/*
 * Checks the smoke ventilation calculation by the DIN and NFS methods, first as a function of an
 * input structure and a set of tables, then through the objects that read inputs from a document
 * and store results there. The function tests start from a valid input, Din() or Nfs(), and change
 * a few values, so a failure points to those values. Errors leave the function as ECalcError and
 * are compared as text. Small tables with easily predicted values replace the shipped ones except
 * where the shipped ones are the subject.
 */
#include "model/VariantaFixture.h"

#include "core/ProtocolFixture.h"
#include "core/datafile/DataFile.h"
#include "model/base/CheckedMath.h"
#include "model/base/ResultKeys.h"
#include "model/common/Vetrani.h"
#include "standards/AlfaTables.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

// Small tables through the shipped reader: DIN gives Aw = 10 × group, NFS table 1 gives α equal
// to the smoke-free height (keys 6 to 2), NFS table 2 gives α equal to the group.
QStringList Lines(const QString& text)
{
    return text.split(u'\n');
}
const tTabAlfaDin& TestDin()
{
    // Built on first use and kept until the program ends, so the pointers handed out by TestTables
    // stay valid. The row holds two keys, 0,5 and 2,5, followed by the values for groups 1 to 5;
    // numbers use a decimal comma.
    static const tTabAlfaDin t(Lines(u"tabulek=1\nsloupcu=7\nradky=1\nh=3,0\n0,5\t2,5\t10\t20\t30\t40\t50"_s));
    return t;
}
const tTabAlfa1& TestAlfa1()
{
    // Only heights 6 and 2 have rows. Since the value equals the height, a lookup between them
    // shows whether interpolation works: 5 must give 5.
    static const tTabAlfa1 t(Lines(u"tabulek=1\nsloupcu=4\nradku=2\nh=3,0\n6,0\t6\t6\t6\n2,0\t2\t2\t2"_s));
    return t;
}
const tTabAlfa2& TestAlfa2()
{
    static const tTabAlfa2 t(Lines(u"tabulek=1\nsloupcu=8\nradku=1\nh=3,0\n1,0\t1\t2\t3\t4\t5\t6\t7"_s));
    return t;
}
rTabulkyVetrani TestTables()
{
    // The order is that of the structure's members: NFS table 1, NFS table 2, DIN.
    return {&TestAlfa1(), &TestAlfa2(), &TestDin()};
}

rVetraniVstup Din(double Sku = 1000)
{
    // A valid DIN input that the other tests vary. Height 3 less Z 0.5 leaves 2.5 as the corrected
    // layer, and the curtain of 2 is high enough for Z.
    rVetraniVstup in;
    in.TypVetrani = vtDIN;
    in.Hcku = 3;
    in.Dcku = 2.5;
    in.Z = 0.5;
    in.HschCKU = 2;
    in.Sklapky = 2;
    in.Cprivod = 2;
    in.Ct = 1;
    in.kCz = 1;
    in.kCv = 1;
    in.DobaRozvoje = 1;
    in.RychlostPozaru = 2; // group 4
    in.Plochy = {{Sku, 40}};
    return in;
}

rVetraniVstup Nfs(double Sku = 200)
{
    // A valid NFS input. With a supply coefficient of 1 the supply area equals the exhaust area,
    // which is just enough; 0.5 is refused in the limit cases.
    rVetraniVstup in;
    in.TypVetrani = vtNFS;
    in.Hcku = 10;
    in.Dcku = 3;
    in.Cprivod = 1;
    in.Ct = 0.5;
    in.Sklapky = 2;
    in.TypObjektu = 0;
    in.SkupinaUzivani = 0;
    in.Plochy = {{Sku, 40}};
    return in;
}

QString ErrorOf(const rVetraniVstup& in, const rTabulkyVetrani& tabs = TestTables())
{
    // Turns the outcome into a string: the message of a calculation error, or an empty string when
    // the calculation passes. Other exceptions are not caught and fail the test.
    try {
        (void)VypocetVetrani(in, tabs);
    } catch (const ECalcError& e) {
        return e.message();
    }
    return {};
}

TEST(VetraniTest, DinBaseCase)
{
    const rVetraniVysledek r = VypocetVetrani(Din(), TestTables());
    // Growth 1 and speed 2 make group 4, and the test table gives 10 × 4 = 40 m2. The supply is
    // twice that, and 40 m2 in flaps of 2 m2 needs 20, well over the required 5.
    EXPECT_EQ(r.Sk, 4);
    EXPECT_DOUBLE_EQ(r.Aw, 40);
    EXPECT_DOUBLE_EQ(r.Sodvod, 40);
    EXPECT_DOUBLE_EQ(r.Sprivod, 80);
    EXPECT_DOUBLE_EQ(r.dkor, 2.5);
    EXPECT_EQ(r.MinPocKlapek, 5);
    EXPECT_EQ(r.PocKlapek, 20);
}

TEST(VetraniTest, DinShippedTable)
{
    rVetraniVstup in = Din();
    const rVetraniVysledek r = VypocetVetrani(in, rTabulkyVetrani::Standard());
    EXPECT_DOUBLE_EQ(r.Aw, 11.0); // h 3 m, z 0,5 m, group 4
    // the sub-table of 4 m ships without rows: no value, never a number
    in.Hcku = 4;
    in.Z = 1;
    EXPECT_EQ(ErrorOf(in, rTabulkyVetrani::Standard()),
              u"Hodnota alfa není v tabulce metody DIN 18232-2 k dispozici!"_s);
}

TEST(VetraniTest, DinCommonTriggerLowersCurtain)
{
    // deep smoke layer: the curtain would have to reach z = 5 m
    rVetraniVstup in = Din();
    in.Hcku = 10;
    // The layer becomes 10 - 5 = 5 m, while the curtain of 2 m taken from Din() stays below the 5
    // m that Z asks for.
    in.Z = 5;
    in.DobaRozvoje = 2; // group 5
    in.PocetVetrani = 2;
    in.Sklapky = 9;
    EXPECT_EQ(ErrorOf(in), u"Výška kouřové zástěny musí být minimálně 5,00 m !"_s);
    // The flag lifts the curtain error only together with more than one ventilation section: the
    // last check keeps the flag, sets the number to 1 and gets the error back.
    in.DIN_OPEN = true;
    const rVetraniVysledek r = VypocetVetrani(in, TestTables());
    EXPECT_EQ(r.Sk, 5);
    EXPECT_DOUBLE_EQ(r.Aw, 50);
    EXPECT_DOUBLE_EQ(r.dkor, 5);
    in.PocetVetrani = 1;
    EXPECT_EQ(ErrorOf(in), u"Výška kouřové zástěny musí být minimálně 5,00 m !"_s);
}

struct SkuCase
{
    // Up to 1600 m2 the base of 40 m2 holds. Then 1650 gives 1.1 times as much, 1700 gives 1.2,
    // 2499 still 1.9 and 2500 reaches 2, where it stays up to 2600. The limits themselves are
    // among the cases, since a wrong comparison shows there first.
    double Sku;
    double Sodvod; // 0: the 2600 m2 error
};
class VetraniSkuTest : public ::testing::TestWithParam<SkuCase>
{
};
TEST_P(VetraniSkuTest, FactorAbove1600)
{
    const SkuCase& c = GetParam();
    rVetraniVstup in = Din(c.Sku);
    in.Sklapky = 1; // enough flaps for the largest sections
    if (c.Sodvod == 0) {
        EXPECT_EQ(ErrorOf(in), u"Maximimální velikost kouřové sekce je 2600 m2 !"_s);
        return;
    }
    // The factors are tenths, which binary numbers hold inexactly, hence the tolerance.
    EXPECT_NEAR(VypocetVetrani(in, TestTables()).Sodvod, c.Sodvod, 1e-9);
}
// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, VetraniSkuTest, ::testing::Values(
    SkuCase{1600, 40},
    SkuCase{1650, 44},
    SkuCase{1700, 48},
    SkuCase{2499, 76},
    SkuCase{2500, 80},
    SkuCase{2600, 80},
    SkuCase{2601, 0}));
// clang-format on

struct GroupCase
{
    // The valid cases agree with doba + rychlost + 1, held at 3 when shz is set: 1 + 2 + 1 = 4
    // becomes 3, whereas 0 + 1 + 1 = 2 stays 2.
    int doba;
    int rychlost;
    bool shz;
    // 0 means that no group exists; it is expected for a choice outside the list, such as -1, 5
    // for doba or 3 for rychlost.
    int group;
};
class VetraniGroupTest : public ::testing::TestWithParam<GroupCase>
{
};
TEST_P(VetraniGroupTest, Tab2)
{
    const GroupCase& c = GetParam();
    EXPECT_EQ(SkupinaDimenzovani(c.doba, c.rychlost, c.shz), c.group);
}
// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, VetraniGroupTest, ::testing::Values(
    GroupCase{1, 2, false, 4},
    GroupCase{1, 2, true,  3},
    GroupCase{0, 0, false, 1},
    GroupCase{4, 0, true,  3},
    GroupCase{2, 1, true,  3},
    GroupCase{0, 1, true,  2},
    GroupCase{-1, 0, false, 0},
    GroupCase{5, 0, false, 0},
    GroupCase{0, 3, false, 0}));
// clang-format on

struct StorageCase
{
    // A zero-based choice. Choices 0 and 3 give groups 1 and 4 without a look at the height (99 m
    // passes), while for 5 the height decides: 5.9 m gives 4, 6 m gives 5 and 7.6 m is an error.
    // Choices -1 and 8 lie outside the list.
    int riziko;
    double vyska;
    int group; // 0: the storage-height error
    const char16_t* error;
};
class VetraniStorageTest : public ::testing::TestWithParam<StorageCase>
{
};
TEST_P(VetraniStorageTest, RiskGroup)
{
    const StorageCase& c = GetParam();
    if (c.group != 0) {
        EXPECT_EQ(SkupinaRizikaNFS(c.riziko, c.vyska), c.group);
        return;
    }
    try {
        (void)SkupinaRizikaNFS(c.riziko, c.vyska);
        // Ends the test as failed when nothing was thrown; without it a missing error would pass
        // unnoticed.
        FAIL() << "no error";
    } catch (const ECalcError& e) {
        EXPECT_EQ(e.message(), QString::fromUtf16(c.error));
    }
}
// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, VetraniStorageTest, ::testing::Values(
    StorageCase{0, 99,    1, nullptr},
    StorageCase{3, 0,     4, nullptr},
    StorageCase{5, 6,     5, nullptr},
    StorageCase{5, 5.9,   4, nullptr},
    StorageCase{5, 5.901, 4, nullptr}, // compared as shown
    StorageCase{4, 7.6,   4, nullptr},
    StorageCase{7, 4.4,   7, nullptr},
    StorageCase{5, 7.6,   0, u"Maximální skladová výška přesahuje povolený limit (7,60>7,50)"},
    StorageCase{-1, 1,    0, u"Není zvolena skupina rizika !"},
    StorageCase{8, 1,     0, u"Není zvolena skupina rizika !"}));
// clang-format on

TEST(VetraniTest, NfsFlapsAndHalfHeight)
{
    // Dcku 3 below half of 10 m: looked up at 5 m
    const rVetraniVysledek r = VypocetVetrani(Nfs(), TestTables());
    // The exhaust area is this percentage of the section: 5 % of 200 m2 is 10 m2. For the flaps 10
    // / 0.5 = 20 is divided by 2 × 0.5 = 1.
    EXPECT_DOUBLE_EQ(r.Alfa, 5);
    EXPECT_DOUBLE_EQ(r.Sodvod, 10);
    EXPECT_EQ(r.PocKlapek, 20); // Ct divides twice
    EXPECT_EQ(r.Sk, 1);
    rVetraniVstup in = Nfs();
    // Above half of the height the entered value is used as it is, so the table's row for 6
    // answers.
    in.Dcku = 6;
    EXPECT_DOUBLE_EQ(VypocetVetrani(in, TestTables()).Alfa, 6);
}

TEST(VetraniTest, NfsRiskGroupTable)
{
    rVetraniVstup in = Nfs(100);
    // This kind of object takes its group from risk and storage height instead of the use group.
    // Choice 5 at 6 m is group 5, and table 2 returns the group number as the percentage.
    in.TypObjektu = 2;
    in.SkupinaRizika = 5;
    in.MaxVyskaSkl = 6;
    const rVetraniVysledek r = VypocetVetrani(in, TestTables());
    EXPECT_EQ(r.Sk, 5);
    EXPECT_DOUBLE_EQ(r.Alfa, 5);
    in.MaxVyskaSkl = 7.6;
    EXPECT_EQ(ErrorOf(in), u"Maximální skladová výška přesahuje povolený limit (7,60>7,50)"_s);
}

TEST(VetraniTest, NfsShippedTable)
{
    rVetraniVstup in = Nfs(100);
    in.Hcku = 3;
    in.Dcku = 2.5;
    EXPECT_DOUBLE_EQ(VypocetVetrani(in, rTabulkyVetrani::Standard()).Alfa, 0.33);
    in.Hcku = 4;
    // The message names the table that was searched, so the two checks also prove which table each
    // kind of object uses.
    EXPECT_EQ(ErrorOf(in, rTabulkyVetrani::Standard()), u"Hodnota alfa není v tabulce 1 metody NFS k dispozici!"_s);
    // table 2 (by the risk group) beyond its first sub-table
    in.TypObjektu = 1;
    in.SkupinaRizika = 0;
    in.Hcku = 5;
    EXPECT_EQ(ErrorOf(in, rTabulkyVetrani::Standard()), u"Hodnota alfa není v tabulce 2 metody NFS k dispozici!"_s);
}

// Most cases break one limit of a valid input. For example 1200 m2 needs 6 flaps, but 40 m2 in
// flaps of 9 m2 makes only 5, and two areas of 1e308 m2 add up beyond the range of a double, which
// must end in the overflow message.
struct LimitCase
{
    const char* name;
    rVetraniVstup in;
    const char16_t* error; // nullptr: passes
};
class VetraniLimitTest : public ::testing::TestWithParam<LimitCase>
{
};
TEST_P(VetraniLimitTest, Message)
{
    // A null expected text becomes an empty string, which is what ErrorOf returns for a
    // calculation that passes.
    const LimitCase& c = GetParam();
    EXPECT_EQ(ErrorOf(c.in), c.error ? QString::fromUtf16(c.error) : QString()) << c.name;
}
// The input comes by value, so a case changes its own copy and leaves no trace in the others.
template <typename F>
rVetraniVstup With(rVetraniVstup in, F f)
{
    f(in);
    return in;
}
// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, VetraniLimitTest, ::testing::Values(
    LimitCase{"length 60", With(Din(), [](auto& i) { i.Plochy = {{1000, 60}}; }), nullptr},
    LimitCase{"length 61", With(Din(), [](auto& i) { i.Plochy = {{1000, 61}}; }), u"Délka kouřového úseku nesmí překročit 60 m !"},
    LimitCase{"nfs area", With(Nfs(), [](auto& i) { i.Plochy = {{1601, 10}}; }), u"Maximimální velikost kouřové sekce je 1600 m2 !"},
    LimitCase{"height", With(Din(), [](auto& i) { i.Hcku = 2.4; }), u"Výška musí být větší než 2.5m !"},
    LimitCase{"smoke-free", With(Din(), [](auto& i) { i.Dcku = 2.4; }), u"Výška pásma bez kouře musí být větší než 2.5m !"},
    LimitCase{"h not above", With(Din(), [](auto& i) { i.Dcku = 3; }), u"Výška prostoru musí být větší, než výška pásma bez kouře !"},
    LimitCase{"ct", With(Nfs(), [](auto& i) { i.Ct = 0; }), u"Koeficient ct nesmí být nulový !"},
    LimitCase{"flap 9", With(Din(), [](auto& i) { i.Sklapky = 9.5; }), u"Maximální plocha klapky je 9 m2 (viz. čl. 7.2.2) !"},
    LimitCase{"curtain", With(Din(), [](auto& i) { i.HschCKU = 3; }), u"Výška kouřové zástěny nemůže být větší, než světlá výška !"},
    LimitCase{"curtain min", With(Din(), [](auto& i) { i.HschCKU = 0.8; }), u"Výška kouřové zástěny musí být minimálně 1,00 m !"},
    LimitCase{"supply", With(Nfs(), [](auto& i) { i.Cprivod = 0.5; }), u"Plocha přívodu vzduchu (5,00) musí být větší než plocha odvodu vzduchu (10,00). !"},
    LimitCase{"flaps", With(Din(1200), [](auto& i) { i.Sklapky = 9; }), u"Změňte plochu klapky! Norma požaduje větší počet klapek (5<6) !"},
    LimitCase{"no group", With(Din(), [](auto& i) { i.DobaRozvoje = -1; }), u"Není zvolena doba rozvoje nebo rychlost šíření požáru !"},
    LimitCase{"no use group", With(Nfs(), [](auto& i) { i.SkupinaUzivani = 3; }), u"Není zvolena skupina užívání !"},
    LimitCase{"overflow", With(Din(), [](auto& i) { i.Plochy = {{1e308, 1}, {1e308, 1}}; }), cChybaPreteceni}));
// clang-format on

// The objects on a document: results written, errors stored, the areas delegating.
class VetraniObjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        v = tPol::Make<tVetrani>(u"KÚ 1"_s, var.get(), nullptr, &doc);
        // Set before a calculation runs, so the stored inputs lead to the same round numbers as in
        // the function tests.
        v->Tabulky = TestTables();
        const rVetraniVstup in = Din();
        v->WriteFloat(u"Hcku"_s, in.Hcku);
        v->WriteFloat(u"Dcku"_s, in.Dcku);
        v->WriteFloat(u"Z"_s, in.Z);
        v->WriteFloat(u"HschCKU"_s, in.HschCKU);
        v->WriteFloat(u"Sklapky"_s, in.Sklapky);
        v->WriteFloat(u"Cprivod"_s, in.Cprivod);
        v->WriteFloat(u"Ct"_s, in.Ct);
        v->WriteFloat(u"kCz"_s, in.kCz);
        // Din() has 1 here. The supply area expected from the object is nevertheless the 80 m2 of
        // the base case.
        v->WriteFloat(u"kCv"_s, 2);
        v->WriteInteger(u"din_DobaRozvoje"_s, in.DobaRozvoje);
        v->WriteInteger(u"din_RychlostPozaru"_s, in.RychlostPozaru);
        // Section and length belong to the area object, the other inputs to its owner.
        tPlochaKU& p = v->AddPlocha(u"úsek 1"_s);
        p.WriteFloat(u"Scku"_s, 1000);
        p.WriteFloat(u"Lcku"_s, 40);
    }
    // The declaration order matters: document, compartment, variant and ventilation each need the
    // one before, and destruction runs the other way round.
    tDataFile doc;
    test::UsekFixture u1{doc};
    std::unique_ptr<tVarVetrani> var =
        tPol::Make<tVarVetrani>(u"VV1"_s, u1.usek.get(), nullptr, &doc, std::initializer_list<IEditorPanel*>{});
    std::unique_ptr<tVetrani> v;
};

TEST_F(VetraniObjectTest, ResultText)
{
    // Calculating the area calculates its owner, so the checks on v need no call of their own.
    v->Plochy().front()->Vypocet();
    EXPECT_TRUE(v->OkVypocet());
    EXPECT_EQ(v->GetResult(), u"S odvodu=40,00 m2. S přívodu=80,00 m2 (S*cz=40,00 m2). Klapek=20."_s);
    EXPECT_EQ(v->Plochy().front()->GetResult(), v->GetResult());
    EXPECT_DOUBLE_EQ(v->ReadFloat(NameResult(u"Sodvod"_s)), 40);
    EXPECT_EQ(v->ReadInteger(NameResult(u"PocKlapek"_s)), 20);
    // no percentage under DIN: stored as the missing value
    EXPECT_EQ(v->ReadStr(NameResult(u"Alfa"_s)), FloatToStr(NoneDouble));
    // An error of the variant makes its members fail too, although their own results stay as
    // calculated.
    var->SetErrorStr(u"chyba varianty"_s);
    EXPECT_FALSE(v->OkVypocet());
}

TEST_F(VetraniObjectTest, NfsTextAndErrorStored)
{
    // The method is a property of the variant; the ventilation object under it follows.
    var->WriteInteger(u"TypVetrani"_s, vtNFS);
    v->WriteFloat(u"Hcku"_s, 10);
    v->WriteFloat(u"Dcku"_s, 3);
    v->WriteFloat(u"Ct"_s, 0.5);
    v->WriteFloat(u"Cprivod"_s, 1);
    // The same numbers as in Nfs(): 5 % of 200 m2 gives 10 m2.
    v->Plochy().front()->WriteFloat(u"Scku"_s, 200);
    v->Vypocet();
    EXPECT_EQ(v->GetResult(),
              u"S odvodu=10,00 m2. S přívodu=10,00 m2 (S*cz=0,00 m2). Klapek=20. (S=200,00,Sk=1,dkor=0,00,alfa=5,00)"_s);
    // One metre over the limit of 60 m. The error replaces the result text and is stored in the
    // document as well.
    v->Plochy().front()->WriteFloat(u"Lcku"_s, 61);
    v->Vypocet();
    EXPECT_FALSE(v->OkVypocet());
    EXPECT_EQ(v->GetResult(), u"Délka kouřového úseku nesmí překročit 60 m !"_s);
    EXPECT_EQ(v->ReadStr(u"Error"_s), v->GetResult());
    EXPECT_DOUBLE_EQ(v->Sodvod, 0); // no stale result
}

} // namespace
} // namespace kx

namespace kx {
namespace {

// The ventilation variant prints its inputs that the method uses, the areas and the results.
TEST_F(VetraniObjectTest, VariantPrintListsUsedInputsAreasAndResults)
{
    test::EditorStub& e = u1.editor;
    e.Column(u"PrintVarVetrani"_s, u"Name"_s, QString(), u"Varianta"_s);
    e.Column(u"PrintVetrani"_s, u"Name"_s, QString(), u"Název"_s);
    e.Column(u"PrintVetrani"_s, u"Hcku"_s, QString(), u"Výška prostoru"_s);
    e.Column(u"PrintVetrani"_s, u"Dcku"_s, QString(), u"Výška bez kouře"_s);
    e.Column(u"PrintVetrani"_s, u"-"_s, QString(), u"-"_s);
    e.Column(u"PrintVetrani"_s, u"<Sodvod>"_s, QString(), u"Plocha odvodu"_s);
    e.Column(u"PrintPlochaKu"_s, u"Name"_s, u"Úsek"_s);
    e.Column(u"PrintPlochaKu"_s, u"Scku"_s, u"S"_s);
    e.Column(u"PrintPlochaKu"_s, u"Lcku"_s, u"L"_s);
    // The print lists are assigned by hand to the variant, the ventilation and the area, after
    // their columns have been defined.
    var->PrintObjects = e.PrintList(u"PrintVarVetrani"_s);
    var->WriteStr(u"Name"_s, u"VV1"_s);
    // The variant now owns the ventilation and the fixture's v is given away; from here on the
    // object is reached through w.
    auto& w = static_cast<tVetrani&>(var->Polozky()->Append(std::move(v)));
    w.PrintObjects = e.PrintList(u"PrintVetrani"_s);
    w.WriteStr(u"Name"_s, u"KÚ 1"_s);
    tPlochaKU& p = *w.Plochy().front();
    p.PrintObjects = e.PrintList(u"PrintPlochaKu"_s);
    p.WriteStr(u"Name"_s, p.Name);

    test::ProtocolWindowStub window;
    tTisk tisk{window};
    var->BeginShortPrint(tisk);
    var->ShortPrint(tisk);
    const QString text = test::plainText(window.doc.document());
    for (const QString& part : {u"Varianta\tVV1"_s, u"Název kouřového úseku\tKÚ 1"_s, u"Výška prostoru"_s,
                                u"S úsek 1\t1000"_s, u"Výsledky výpočtu"_s, u"Plocha odvodu\t40"_s})
        EXPECT_TRUE(text.contains(part)) << part.toStdString() << "\n" << text.toStdString();
    // Quantities the method does not use are left out, also in the areas.
    EXPECT_FALSE(text.contains(u"Výška bez kouře"_s)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"L úsek 1"_s)) << text.toStdString();

    // Below the 2.5 m minimum. Printing calculates again, so the second print must contain the
    // error without an explicit call of Vypocet.
    w.WriteFloat(u"Hcku"_s, 2);
    var->ShortPrint(tisk);
    EXPECT_TRUE(test::plainText(window.doc.document()).contains(u"Výška musí být větší než 2.5m !"_s));
}

} // namespace
} // namespace kx
