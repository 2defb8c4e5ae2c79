// The ČSN 73 0802 compartment calculated inside a headless document.
#include "core/ProtocolFixture.h"
#include "core/datafile/DataFile.h"
#include "core/text/StringList.h"
#include "model/base/PrintObj.h"
#include "model/common/Useky.h"
#include "model/csn0802/Usek02.h"
#include "model/csn0802/Usek02Dokument.h"
#include "model/document/Dokument.h"
#include "standards/StandardsTables.h"
#include "standards/Values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

const QString& kUsekSection = kUsek02Section;
const QString& kRoomSection = kRoom02Section;

// Each test edits keys in data, lets Spocti turn them into a document, then reads the results from
// the compartment or from the document's own data. The key setters work only before Spocti,
// because data is empty after it.
class Usek02Dokument : public ::testing::Test
{
protected:
    // Fetches the shared standards tables once, ahead of the first test of the suite.
    static void SetUpTestSuite() { (void)StandardsTables::instance(); }

    Usek02Dokument() { Vytvor(); }

    // Puts the fixture back to the one-compartment input. A loop that starts each round from
    // scratch calls it first, since Spocti has given the previous data away and the setters would
    // go through a null pointer.
    void Vytvor()
    {
        doc.reset();
        data = std::make_unique<tDataFile>();
        JedenUsek02(*data);
    }

    void Set(const QString& key, bool v) { data->WriteBool(kUsekSection, key, v); }
    void SetF(const QString& key, double v) { data->WriteFloat(kUsekSection, key, v); }
    void SetI(const QString& key, int v) { data->WriteInteger(kUsekSection, key, v); }
    // Floors of the compartment (z) and usable floors of the building.
    void Podlazi(int useku, int budovy)
    {
        SetI(u"PocPodl"_s, useku);
        SetI(u"UzPodlU"_s, budovy);
    }
    double Key(const QString& key) { return data->ReadFloat(kUsekSection, key, cNeniHodnota); }
    QString Text(const QString& key) { return data->ReadString(kUsekSection, key, QString()); }

    // Hands data over to a new document, takes its first compartment and runs Recalc on it. The
    // returned reference points into doc, so it is valid only until the next Spocti or Vytvor.
    tUsek02& Spocti()
    {
        doc = std::make_unique<tDokument>(std::move(data));
        data.reset();
        auto* usek = dynamic_cast<tUsek02*>(doc->Useky().Items().value(0).object);
        EXPECT_NE(usek, nullptr);
        usek->Recalc();
        return *usek;
    }
    // Reads what the calculation stored; after Spocti the values are in the document's data and
    // the fixture's own pointer is null.
    double DocKey(const QString& key) { return doc->Data().ReadFloat(kUsekSection, key, cNeniHodnota); }
    QString DocText(const QString& key) { return doc->Data().ReadString(kUsekSection, key, QString()); }

    std::unique_ptr<tDataFile> data;
    std::unique_ptr<tDokument> doc;
};

TEST_F(Usek02Dokument, FireLoadWithCInTheRiskCalculation)
{
    tUsek02& u = Spocti();
    ASSERT_TRUE(u.ErrorStr().isEmpty()) << qPrintable(u.ErrorStr());
    EXPECT_NEAR(DocKey(u"PVyp"_s), 14.4, 1e-12);
    EXPECT_NEAR(DocKey(u"a"_s), 0.9, 1e-12);
    EXPECT_NEAR(DocKey(u"b"_s), 1, 1e-12);
    EXPECT_NEAR(DocKey(u"c"_s), 0.8, 1e-12);
    // With the room height of 3 m and a = 0.9 this is about 2.41.
    EXPECT_NEAR(DocKey(u"*TeUsek*"_s), 1.25 * std::sqrt(3.0) / 0.9, 1e-12);
    // 8 · 14.4 + 1 = 116.2, whose decimal logarithm is about 2.065, so the expected temperature is
    // about 732.5.
    EXPECT_NEAR(DocKey(u"*Tn*"_s), 345 * std::log10(8 * 14.4 + 1) + 20, 1e-9);
    EXPECT_EQ(u.SPB, u"I"_s);
    EXPECT_EQ(u.MaxDelka, 100);
    EXPECT_EQ(u.MaxSirka, 70);
    EXPECT_EQ(u.PocetHJ, 6);
    EXPECT_TRUE(u.OkVypocet());
    EXPECT_EQ(DocText(u"<OkVypocet>"_s), u"1"_s);
    EXPECT_EQ(DocText(u"<SPB>"_s), u"I"_s);
    // The product of the two permitted dimensions, 100 · 70.
    EXPECT_NEAR(DocKey(u"<MaxPlocha>"_s), 7000, 1e-9);
    // z = 180 / 14,4 = 12,5 rounds to the even 12.
    EXPECT_TRUE(u.GetResult().contains(u"z=12,50 (zaokrouhleno na 12)"_s)) << qPrintable(u.GetResult());
    EXPECT_TRUE(u.GetResult().contains(u"max=70,00x100,00"_s));
}

TEST_F(Usek02Dokument, FireLoadWithoutCInTheRiskCalculation)
{
    Set(u"CRiziko"_s, false);
    tUsek02& u = Spocti();
    ASSERT_TRUE(u.ErrorStr().isEmpty()) << qPrintable(u.ErrorStr());
    // Without c the load stays at 20 · 0.9 · 1 = 18 instead of 14.4.
    EXPECT_NEAR(DocKey(u"PVyp"_s), 18, 1e-12);
    EXPECT_EQ(DocText(u"<pvyp>"_s), u"18"_s);
}

// pvyp = 7 · 1 · 1 = 7 lies under the limit of 7.5 that holds for a up to 1.1, so the dimensions
// are unlimited. A negative MaxDelka carries that state, so its sign has to be looked at before
// the number is used as a length.
TEST_F(Usek02Dokument, SmallLoadIsWithoutRiskAndUnlimited)
{
    SetF(u"Pu"_s, 7);
    SetF(u"Au"_s, 1.0);
    Set(u"CRiziko"_s, false);
    tUsek02& u = Spocti();
    ASSERT_TRUE(u.ErrorStr().isEmpty()) << qPrintable(u.ErrorStr());
    EXPECT_LT(u.MaxDelka, 0);
    EXPECT_EQ(u.iSPB, 0);
    EXPECT_EQ(u.SPB, u"I"_s);
    EXPECT_TRUE(u.GetResult().contains(u"Max bez omezení"_s));
    EXPECT_EQ(DocText(u"<MaxSirka>"_s), u"bez omezení"_s);
    EXPECT_FALSE(u.OmezeniVelPU());
    EXPECT_EQ(DocText(u"OmezeniVelPU"_s), u"0"_s);
}

TEST_F(Usek02Dokument, AreaAboveThePermittedOneWarns)
{
    // a = 1,3 on one storey: 60 × 50 m; the areas compare rounded up to whole m².
    const std::pair<double, bool> cases[] = {{3000.0, false}, {2999.4, false}, {3000.2, true}};
    for (const auto& [plocha, varuje] : cases) {
        Vytvor();
        SetF(u"Au"_s, 1.3);
        data->WriteFloat(kRoomSection, u"PlochaM"_s, plocha);
        tUsek02& u = Spocti();
        ASSERT_TRUE(u.ErrorStr().isEmpty()) << qPrintable(u.ErrorStr());
        EXPECT_EQ(u.MaxDelka * u.MaxSirka, 3000);
        // Too large an area is only a warning: it goes to ErrorStrEx and ErrorStr stays empty, yet
        // OkVypocet turns false. 2999.4 rounds up to 3000 and passes, 3000.2 rounds up to 3001 and
        // does not.
        EXPECT_EQ(u.ErrorStrEx.startsWith(u"Plocha úseku je větší než vypočtená maximální plocha úseku"_s), varuje)
            << plocha;
        EXPECT_EQ(u.OkVypocet(), !varuje) << plocha;
    }
}

// Z is compared with the floors of the compartment (PocPodl), never with the usable floors of
// the building (UzPodlU): each pair of rows differs only in the one the other reading would take.
TEST_F(Usek02Dokument, PermittedFloorsComparedWithTheCompartmentsFloors)
{
    struct Case
    {
        double p;  // pvyp = p with a = b = 1 and c left out: z = 180 / p
        int pocPodl, uzPodl;
        bool refused;
    };
    // clang-format off
    const Case cases[] = {
        {60, 1, 5, false},  // z = 3: one-storey compartment in a five-storey building
        {60, 3, 5, false},  // z = 3 allows three floors
        {60, 4, 1, true},   // four floors of the compartment in what the building calls one
        {60, 4, 4, true},
        {72, 2, 3, false},  // z = 2,5 rounds to the even 2
        {72, 3, 1, true},
    };
    // clang-format on
    for (const Case& t : cases) {
        Vytvor();
        SetF(u"Pu"_s, t.p);
        SetF(u"Au"_s, 1);
        Set(u"CRiziko"_s, false);
        Podlazi(t.pocPodl, t.uzPodl);
        tUsek02& u = Spocti();
        ASSERT_TRUE(u.ErrorStr().isEmpty()) << qPrintable(u.ErrorStr());
        // Equality with this one text means that some other warning would count as not refused;
        // the OkVypocet check below catches that.
        EXPECT_EQ(u.ErrorStrEx == u"Není možné použít vícepodlažní požární úsek!"_s, t.refused)
            << t.p << " " << t.pocPodl << " " << t.uzPodl << " " << qPrintable(u.ErrorStrEx);
        EXPECT_EQ(u.OkVypocet(), !t.refused) << t.p << " " << t.pocPodl;
    }
}

// The enlargement by clause 7.3.4 is for a compartment on one floor, whatever the building has.
TEST_F(Usek02Dokument, EnlargementForAOneFloorCompartment)
{
    struct Case
    {
        int pocPodl, uzPodl;
        double factor;
    };
    // clang-format off
    const Case cases[] = {
        {1, 1, 1.5},
        {1, 3, 1.5},  // one-storey compartment in a three-storey building
        {2, 1, 1},
        {2, 2, 1},
    };
    // clang-format on
    for (const Case& t : cases) {
        Vytvor();
        SetF(u"Pu"_s, 12);  // pvyp = 12 · 0,9 = 10,8 with c = 1
        // c = 1 also keeps the separate enlargement by 1/√c out of the expected factor; 0.8 would
        // multiply it by about 1.118.
        SetF(u"Cu"_s, 1);
        // Switches the enlargement on. At pvyp 10.8, which is not above 15, it is 1.5 for a single
        // floor.
        Set(u"CRozmery"_s, true);
        Podlazi(t.pocPodl, t.uzPodl);
        tUsek02& u = Spocti();
        ASSERT_TRUE(u.ErrorStr().isEmpty()) << qPrintable(u.ErrorStr());
        EXPECT_NEAR(u.MaxDelka, 100 * t.factor, 1e-9) << t.pocPodl << " " << t.uzPodl;
        EXPECT_NEAR(u.MaxSirka, 70 * t.factor, 1e-9) << t.pocPodl << " " << t.uzPodl;
    }
}

// The floors of clause 6.6.10 a) come from the rooms: a compartment of 5000 m² at hp = 50 m needs
// sprinklers on floors 1 and 2, but not once it reaches floor 3 (hp > 45 m).
TEST_F(Usek02Dokument, SprinklersByTheFloorsOfTheRooms)
{
    // With pn · an = 70 the load is over its limit of 60 in all three rounds. On floors 1 and 2
    // the 5000 m² exceed 4000 m². On floor 3 they exceed 1000 m² as well, but that rule ends at hp
    // 45 m.
    for (const auto& [podlazi, nutno] : {std::pair{1, true}, std::pair{2, true}, std::pair{3, false}}) {
        Vytvor();
        data->WriteFloat(kRoomSection, u"PlochaM"_s, 5000);
        data->WriteFloat(kRoomSection, u"PNM"_s, 70);
        data->WriteFloat(kRoomSection, u"ANM"_s, 1);
        data->WriteInteger(kRoomSection, u"PodlUsekM"_s, podlazi);
        // Only hp is raised. Hu stays 10, so the fire alarm rule for high buildings, which a later
        // test triggers with Hu 46, does not mix in.
        SetF(u"Hpu"_s, 50);
        tUsek02& u = Spocti();
        EXPECT_EQ(u.NutnoSHZ(), nutno) << podlazi;
        EXPECT_EQ(DocText(u"<NutnoSHZ>"_s), nutno ? u"1"_s : u"0"_s) << podlazi;
        if (nutno) // clause 4.2.2 b) of ČSN 73 0875 then asks for fire alarms, which the compartment lacks
            EXPECT_EQ(u.ErrorStr(), u"Dle normy ČSN 730875 bodu 4.2.2 b) musí být použita EPS!"_s) << podlazi;
        else
            EXPECT_TRUE(u.ErrorStr().isEmpty()) << podlazi << " " << qPrintable(u.ErrorStr());
    }
}

// The level falls by two steps from V to III for an = 0.9, but by one step to IV for an = 1.2.
// SPBold keeps the level before the reduction, and the result text shows it in brackets.
TEST_F(Usek02Dokument, Change0834Group2LowersTheLevel)
{
    // pvyp = 125·1·1·0,8 = 100 at h = 10 m: level V of the table.
    data->WriteInteger(kUsekSection, u"Norma"_s, nCSN730834_02);
    SetI(u"Skupina34"_s, 2);
    SetF(u"Pu"_s, 125);
    SetF(u"Au"_s, 1.0);
    for (const auto& [an, stupen] : {std::pair{0.9, u"III"_s}, std::pair{1.2, u"IV"_s}}) {
        data->WriteFloat(kRoomSection, u"ANM"_s, an);
        // Copies the input through its text form before Spocti takes it away. Vytvor would not do
        // here: it would lose the norm, the group and the loads set above the loop.
        auto ulozeno = std::make_unique<tDataFile>();
        QStringList lines;
        data->SaveTo(lines);
        ulozeno->AppendFrom(lines);
        tUsek02& u = Spocti();
        ASSERT_TRUE(u.ErrorStr().isEmpty()) << qPrintable(u.ErrorStr());
        EXPECT_EQ(u.SPBold, u"V"_s);
        EXPECT_EQ(u.SPB, stupen);
        EXPECT_TRUE(u.GetResult().contains(u"SPB="_s + stupen + u" (V)"_s)) << qPrintable(u.GetResult());
        EXPECT_TRUE(u.GetLongResult().contains(u"Skupina34|Změna staveb skupiny =II"_s));
        // Gives the next round its input back; without it the WriteFloat at the head of the loop
        // would meet a null pointer.
        data = std::move(ulozeno);
    }
}

// The base input of 10 m² comes to 6 units in the first test; 250 m² of a family house with a
// garage come to 27, both in PocetHJx and in the final PocetHJ.
TEST_F(Usek02Dokument, FamilyHouseExtinguisherUnits)
{
    data->WriteFloat(kRoomSection, u"PlochaM"_s, 250);
    Set(u"RodDum"_s, true);
    Set(u"GarazRD"_s, true);
    tUsek02& u = Spocti();
    ASSERT_TRUE(u.ErrorStr().isEmpty()) << qPrintable(u.ErrorStr());
    EXPECT_EQ(u.PocetHJx, 27);
    EXPECT_EQ(u.PocetHJ, 27);
    EXPECT_NEAR(DocKey(u"<PocetHJx>"_s), 27, 1e-12);
}

// Three storeys with material 2 match SPBZjednodusene(3, 2) = 2, an index counted from zero, hence
// level III and StupenPozBezpecnosti 3. The load is the entered Prd of 30, not the 14.4 of the
// full calculation.
TEST_F(Usek02Dokument, SimplifiedCalculation)
{
    Set(u"ZjednodusenyVypocet"_s, true);
    SetI(u"NadPodlU"_s, 3);
    SetI(u"MaterialU"_s, 2);
    SetF(u"Srd"_s, 150);
    SetF(u"Prd"_s, 30);
    tUsek02& u = Spocti();
    ASSERT_TRUE(u.ErrorStr().isEmpty()) << qPrintable(u.ErrorStr());
    EXPECT_EQ(u.SPB, u"III"_s);
    EXPECT_EQ(u.StupenPozBezpecnosti, 3);
    EXPECT_EQ(DocText(u"<SPB>"_s), u"III"_s);
    EXPECT_NEAR(DocKey(u"PVyp"_s), 30, 1e-12);
    EXPECT_EQ(DocText(u"<RodDumVoda>"_s), u"0"_s);
    EXPECT_TRUE(u.GetResult().startsWith(u"Pvyp=30,00\r\nSPB=III\r\n"_s)) << qPrintable(u.GetResult());
}

// Four storeys are one more than the simplified calculation accepts. The error text then stands in
// place of the whole result.
TEST_F(Usek02Dokument, SimplifiedCalculationLimits)
{
    Set(u"ZjednodusenyVypocet"_s, true);
    SetI(u"NadPodlU"_s, 4);
    tUsek02& u = Spocti();
    EXPECT_EQ(u.ErrorStr(), u"Zjednodušený výpočet lze použít pouze do 3 podlaží!"_s);
    EXPECT_EQ(u.GetResult(), u.ErrorStr());
    EXPECT_FALSE(u.OkVypocet());
}

// Sets up the combination that UpravC refuses in its unit test: Cx 4, EPS and c2t 3. The refusal
// arrives as ErrorStr, opens the long result behind its ^E mark and leaves OkVypocet stored as 0.
TEST_F(Usek02Dokument, SprinklerPhzOver15MinutesStops)
{
    Set(u"CzTab"_s, true);
    Set(u"cEps"_s, true);
    SetI(u"Cx"_s, 4);
    SetI(u"c2t"_s, 3);
    tUsek02& u = Spocti();
    EXPECT_EQ(u.ErrorStr(), u"Dle článku ČSN 730802 6.6.7 tab 7 nelze použít zásah nad 15 minut!"_s);
    EXPECT_TRUE(u.GetLongResult().startsWith(u"^E! ! ! ! !  Dle článku"_s));
    EXPECT_EQ(DocText(u"<OkVypocet>"_s), u"0"_s);
}

// The height alone brings the requirement. The base input has no fire alarm, so the unmet demand
// becomes an error, and NutnoEPSb can still be read afterwards.
TEST_F(Usek02Dokument, RequiredFireAlarmStopsWithoutOne)
{
    SetF(u"Hu"_s, 46);
    tUsek02& u = Spocti();
    EXPECT_EQ(u.ErrorStr(), u"Dle normy ČSN 730802 bodu 6.6.9 b) musí být použita EPS!"_s);
    EXPECT_TRUE(u.NutnoEPSb());
}

TEST_F(Usek02Dokument, TableCAndItsDisplay)
{
    Set(u"CzTab"_s, true);
    SetI(u"Cx"_s, 0); // C1, S 10 ≤ 250, hp 10 ≤ 22,5, one floor: 0,7
    SetI(u"PocPodl"_s, 1);
    tUsek02& u = Spocti();
    ASSERT_TRUE(u.ErrorStr().isEmpty()) << qPrintable(u.ErrorStr());
    EXPECT_NEAR(DocKey(u"c"_s), 0.7, 1e-12);
    EXPECT_NEAR(DocKey(u"PVyp"_s), 20 * 0.9 * 0.7, 1e-12);
    // The input never sets cEps; choosing Cx 0 from the table is enough for the compartment to
    // count as having a fire alarm.
    EXPECT_TRUE(u.JeEPS());
}

TEST_F(Usek02Dokument, LongResultLinesAndKeys)
{
    tUsek02& u = Spocti();
    ASSERT_TRUE(u.ErrorStr().isEmpty()) << qPrintable(u.ErrorStr());
    const QStringList lines = u.GetLongResult().split(u"\r\n"_s);
    EXPECT_TRUE(lines.contains(u"pvyp|Požární zatížení výpočtové pvyp=14,40 [kg/m2]"_s));
    EXPECT_TRUE(lines.contains(u"S|Plocha požárního úseku S=10,00[m2]"_s));
    // The line is checked from both ends, up to the 7 and from 000,00 on, which leaves open what
    // separates the thousands.
    const auto maxPlocha = std::find_if(lines.begin(), lines.end(), [](const QString& l) {
        return l.startsWith(u"MaxPlocha|Maximální plocha pož.úseku =7"_s);
    });
    ASSERT_NE(maxPlocha, lines.end()) << qPrintable(lines.join(u'\n'));
    EXPECT_TRUE(maxPlocha->endsWith(u"000,00 [m2]"_s));
    EXPECT_TRUE(lines.contains(u"/\\/"_s));
    // The pn line of the protocol (printed by default) stores the number over the text.
    EXPECT_NEAR(DocKey(u"<pn>"_s), 20, 1e-12);
    EXPECT_EQ(DocText(u"<an>"_s), u"0,9"_s);
    EXPECT_EQ(DocText(u"<OMEZENI>"_s), QString());
}

// A minimal control for entries of the print list: it reports itself as an edit field and has no
// item captions.
class EditStub : public IPrintControl
{
public:
    tPrintCtrl PrintKind() const override { return pcEdit; }
    QString ItemCaption(int) const override { return {}; }
};

TEST_F(Usek02Dokument, InputProtocolOfCode33ByCalculationKind)
{
    // The norm has to be in the data before the document is built from it; the ASSERT on Norma
    // below confirms that the compartment took it over.
    data->WriteInteger(kUsekSection, u"Norma"_s, nCSN730833);
    SetF(u"Cu"_s, 0.8);
    SetF(u"Srd"_s, 150);
    doc = std::make_unique<tDokument>(std::move(data));
    auto* u = dynamic_cast<tUsek02*>(doc->Useky().Items().value(0).object);
    ASSERT_NE(u, nullptr);
    ASSERT_EQ(u->Norma, nCSN730833);
    EditStub edit;
    tPrintObjects po;
    // The last argument lists the norms an entry is printed for. Srd names only 2, so its
    // appearance under 33 has to come from PrintInput itself.
    AddPrintObject(po, u"Cu"_s, u"Součinitel c"_s, u"c"_s, QString(), MainTab, &edit, {2, 33});
    AddPrintObject(po, u"Srd"_s, u"Zastavěná plocha"_s, u"Srd"_s, QString(), MainTab, &edit, {2});
    AddPrintObject(po, u"koeficientc"_s, u"Tabulka součinitele c"_s, u"c"_s, QString(), MainTab, &edit, {2, 33});
    u->WriteStr(u"koeficientc"_s, u"C1"_s);
    u->PrintObjects = &po;

    for (const bool zjednodusene : {false, true}) {
        u->WriteBool(u"ZjednodusenyVypocet"_s, zjednodusene);
        // Each round gets a new window; otherwise the text of the full protocol would still be
        // there when the simplified one is searched.
        test::ProtocolWindowStub window;
        tTisk tisk{window};
        u->PrintInput(tisk);
        const QString text = test::plainText(window.doc.document());
        // A value listed for ČSN 73 0802 only is listed for 73 0833 by the full calculation.
        EXPECT_EQ(text.contains(u"Zastavěná plocha"_s), !zjednodusene) << qPrintable(text);
        // The simplified calculation leaves out the c table (names compared without case).
        EXPECT_EQ(text.contains(u"Tabulka součinitele c"_s), !zjednodusene) << qPrintable(text);
        // The capital letter and the word ending keep this from matching the caption of the table
        // entry, so it proves that the value itself is printed both times.
        EXPECT_TRUE(text.contains(u"Součinitel c"_s)) << qPrintable(text);
    }
    // The editor's list itself is left as it was.
    EXPECT_FALSE(po[1].ProNormy.Contains(nCSN730833));
    EXPECT_TRUE(po[2].ProNormy.Contains(nCSN730833));
    // po is local while the document lives on until the fixture is destroyed, so the pointer has
    // to be cleared here. The checks made while it is set are EXPECTs, which do not leave the test
    // early.
    u->PrintObjects = nullptr;
}

TEST_F(Usek02Dokument, RoomRecordsSummedWithTheirFixedLoad)
{
    doc = std::make_unique<tDokument>(std::move(data));
    auto* u = dynamic_cast<tUsek02*>(doc->Useky().Items().value(0).object);
    ASSERT_NE(u, nullptr);
    rRiziko A;
    rRiziko B;
    B.S = 10;
    B.pn = 30;
    B.an = 1;
    B.ps = 10;
    B.n02.a_s = 0.7;
    B.Hs = 3;
    // The first record brings (30 + 10) · 10 = 400 of load and (30 · 1 + 10 · 0.7) · 10 = 370
    // weighted by a.
    u->AplusB(A, B);
    B.S = 30;
    B.pn = 10;
    B.an = 0.8;
    B.ps = 0;
    B.JeSchodiste = true;
    // The second record brings 10 · 30 = 300 and 10 · 0.8 · 30 = 240. Its a_s is still 0.7 from
    // before but weighs nothing, because ps is 0.
    u->AplusB(A, B);
    // Turns the summed records into averages, so it has to follow the last AplusB.
    u->VypoctiR(A);
    // p = Σ(pn + ps)·S / S = 700/40; a = Σ(pn·an + ps·as)·S / Σ(pn + ps)·S = 610/700.
    EXPECT_NEAR(A.p, 17.5, 1e-12);
    EXPECT_NEAR(A.pn, 15, 1e-12);
    EXPECT_NEAR(static_cast<double>(A.n02.a), (370.0 + 240) / 700, 1e-12);
    EXPECT_NEAR(static_cast<double>(A.n02.pa), 17.5 * 610 / 700, 1e-12);
    // One staircase among the summed records is enough to mark the sum.
    EXPECT_TRUE(A.JeSchodiste);

    // A record without area has to give 0. A plain 0 / 0 would be NaN, which fails the comparison.
    rRiziko prazdny;
    u->VypoctiR(prazdny);
    EXPECT_EQ(prazdny.p, 0);
    EXPECT_EQ(static_cast<double>(prazdny.n02.a), 0);
}

} // namespace
} // namespace kx
