// The texts of the computed print objects, on the objects of an example document.
#include "support/Examples.h"

#include "core/datafile/DataFile.h"
#include "core/text/StringList.h"
#include "core/text/TextFunctions.h"
#include "model/common/Cesta.h"
#include "model/common/Odstup.h"
#include "model/common/Usek.h"
#include "model/common/Useky.h"
#include "model/document/Dokument.h"
#include "standards/StandardsTables.h"
#include "workspace/report/TiskovePolozky.h"

#include <functional>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

// Checks the texts that the print functions make from rooms, compartments, routes, segments and
// distances. SetUp opens the example document and picks its first compartment with that
// compartment's first route and first distance. The tests then write the input keys they need
// straight into these objects, call a print function and compare the text. No calculation runs, so
// result keys, those with asterisks, are written by hand as well. Several tests change one key at
// a time and build on the values set before, so the order of their steps matters.
class TiskovePolozkyTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { (void)StandardsTables::instance(); }
    void SetUp() override
    {
        // A new document is opened for each test, so keys written by one test do not reach the
        // next.
        doc = tDokument::Open(test::ExampleDocument(u"kancelare"_s));
        usek = static_cast<tUsek*>(doc->Useky().Items().at(0).object);
        cesta = usek->VarCesty(0)->Cesta(0);
        odstup = usek->VarOdstupu(0)->Odstup(0);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use these
        // pointers without checking them.
        ASSERT_TRUE(cesta && odstup);
        ASSERT_EQ(cesta->PocetUseku(), 2);
    }
    tPol& Mistnost() { return *doc->Mistnosti().Items().at(0).object; }

    std::unique_ptr<tDokument> doc;
    // This pointer and the two below refer to objects inside doc, which owns them; they must not
    // be used once doc is replaced or gone.
    tUsek* usek = nullptr;
    tCesta* cesta = nullptr;
    tOdstup* odstup = nullptr;
};

TEST_F(TiskovePolozkyTest, RoomOpeningsAndTableRows)
{
    tPol& m = Mistnost();
    m.WriteBool(u"SOtvory"_s, false);
    EXPECT_EQ(TiskOtvory(m), u"-/-"_s);
    m.WriteBool(u"SOtvory"_s, true);
    m.WriteFloat(u"So"_s, 6);
    m.WriteFloat(u"Ho"_s, 1.5);
    EXPECT_EQ(TiskOtvory(m), u"6,00/1,50"_s);

    // Rows chosen from the pn/an table: fields separated by the characters 1, 2, ...
    const QStringList rows{u"1.1"_s + QChar(1) + u"Kanceláře"_s + QChar(2) + u"40"_s,
                           u"2.3"_s + QChar(1) + u"Chodby, schodiště"_s + QChar(2) + u"5"_s};
    // The second row has a comma of its own and the fields are split by control characters, so the
    // list is quoted by ToCommaText and encoded by ToFile before it is stored.
    m.WriteStr(u"TabulkaPnAn"_s, ToFile(ToCommaText(rows)));
    // With false the first field of each row is printed; with true the second follows after a
    // space. The third field, 40 or 5 here, is left out of both forms.
    EXPECT_EQ(TiskTabulkaPnAn(m, false), u"1.1, 2.3"_s);
    EXPECT_EQ(TiskTabulkaPnAn(m, true), u"1.1 Kanceláře, 2.3 Chodby, schodiště"_s);
    m.WriteStr(u"TabulkaPnAn"_s, QString());
    EXPECT_EQ(TiskTabulkaPnAn(m, false), QString());
}

TEST_F(TiskovePolozkyTest, CompartmentClassificationByFamily)
{
    // All five keys are cleared first, because the first true one decides the text and a value
    // from the example could hide the one under test.
    for (const char16_t* k : {u"RodDum", u"CerpStanice", u"Nevyrobni", u"Vyrobni", u"Technologie"})
        usek->WriteBool(QString::fromUtf16(k), false);
    EXPECT_EQ(TiskZarazeni(*usek, 2), QString());
    usek->WriteBool(u"Technologie"_s, true);
    EXPECT_EQ(TiskZarazeni(*usek, 2), u"otevřené technol. zařízení"_s);
    EXPECT_EQ(TiskZarazeni(*usek, 4), u"otevřené technol."_s);
    // The first true key wins.
    usek->WriteBool(u"Vyrobni"_s, true);
    // Technologie is still true here, so the changed text shows that Vyrobni is asked before it.
    EXPECT_EQ(TiskZarazeni(*usek, 2), u"výr. objekt, sklad"_s);
}

TEST_F(TiskovePolozkyTest, RouteNamesPersonsAndWays)
{
    const QString name = cesta->Name;
    for (const char16_t* k : {u"ProdlouzeniA", u"ProdlouzeniB", u"ProdlouzeniC", u"ProdlouzeniD"})
        cesta->WriteBool(QString::fromUtf16(k), false);
    EXPECT_EQ(TiskNazevCesty(*cesta), name);
    cesta->WriteBool(u"ProdlouzeniA"_s, true);
    cesta->WriteBool(u"ProdlouzeniC"_s, true);
    // The letters follow the keys that are set: A and C give "a, c", and B and D leave no gap.
    EXPECT_EQ(TiskNazevCesty(*cesta), name + u"\r\rProdlouženo dle čl. 9.10.3 a, c."_s);

    // The gallery remark of ČSN 73 0802 for unprotected routes only.
    tPol& varianta = *cesta->Varianta();
    // One combination of route kind and gallery kind with the text added to the name. The value of
    // a is printed in the row where azVypoctu is false; gallery kind 0 and route kind 3 add
    // nothing.
    struct Pavlac
    {
        int typCesty, typPavlace;
        bool azVypoctu;
        const char16_t* suffix;
    };
    cesta->WriteFloat(u"A"_s, 1.2);
    for (const Pavlac& p : {Pavlac{0, 1, true, u" (pavlač)"}, Pavlac{1, 2, false, u" (pavlač, a=1,20)"},
                            Pavlac{0, 0, false, u""}, Pavlac{3, 1, false, u""}}) {
        varianta.WriteInteger(u"TypCesty"_s, p.typCesty);
        cesta->WriteInteger(u"TypPavlace"_s, p.typPavlace);
        cesta->WriteBool(u"AzVypoctu"_s, p.azVypoctu);
        // The expectation is built on TiskNazevCesty because the extension keys are still set, so
        // the gallery remark has to follow the extension text.
        EXPECT_EQ(TiskNazevCesty02(*cesta), TiskNazevCesty(*cesta) + QString::fromUtf16(p.suffix)) << p.typCesty;
    }

    varianta.WriteBool(u"CSN31"_s, true);
    varianta.WriteStr(u"ShromProst"_s, u"divadlo 200 osob"_s);
    EXPECT_EQ(TiskVCesty(varianta), varianta.Name + u"\r\rZařazení dle ČSN 730 831: divadlo 200 osob."_s);
    // ShromProst stays stored; switching CSN31 off is enough to drop the remark.
    varianta.WriteBool(u"CSN31"_s, false);
    EXPECT_EQ(TiskVCesty(varianta), varianta.Name);

    cesta->WriteInteger(u"PocOsobSamPoh"_s, 30);
    cesta->WriteInteger(u"PocOsobOmPoh"_s, 2);
    cesta->WriteInteger(u"PocOsobNepoh"_s, 1);
    EXPECT_EQ(TiskOsoby(*cesta), u"30/2/1"_s);

    // The evacuation way prints for the route kinds 2 to 5, the section form for kind 1.
    cesta->WriteInteger(u"ZpusobUniku"_s, 1);
    cesta->WriteInteger(u"ProvedeniUseku"_s, 0);
    struct Zpusob
    {
        int typ;
        const char16_t* zpusob;
        const char16_t* provedeni;
    };
    // Both keys hold a printable value throughout, so the route kind alone decides what appears:
    // kind 0 prints neither, kind 1 the section form, and kinds 2 and 5, the ends of the range,
    // the evacuation way.
    for (const Zpusob& z : {Zpusob{0, u"", u""}, Zpusob{1, u"", u"rozdvojený úsek"}, Zpusob{2, u"postupný", u""},
                            Zpusob{5, u"postupný", u""}}) {
        varianta.WriteInteger(u"TypCesty"_s, z.typ);
        EXPECT_EQ(TiskZpusobUniku(*cesta), QString::fromUtf16(z.zpusob)) << z.typ;
        EXPECT_EQ(TiskProvedeniUseku(*cesta), QString::fromUtf16(z.provedeni)) << z.typ;
    }
}

TEST_F(TiskovePolozkyTest, SegmentsSlopeVerdictAndValuesOfASingleSegmentRoute)
{
    tUsekCesty& s = *cesta->UsekCesty(0);
    s.WriteFloat(u"SklonSchodu"_s, 35);
    // The slope of 35 stays stored for all three directions; direction 0 prints the word for level
    // without the number.
    const std::pair<int, QString> sklony[] = {{0, u"rovina"_s}, {1, u"dolů 35"_s}, {2, u"nah. 35"_s}};
    for (const auto& [unik, text] : sklony) {
        s.WriteInteger(u"UnikPo"_s, unik);
        EXPECT_EQ(TiskSklon(s), text);
    }

    // Route and segment get different verdicts and limits, so the printed text tells which of the
    // two was read.
    cesta->WriteStr(u"*Vyhovuje*"_s, u"ano"_s);
    cesta->WriteStr(u"*MaxDelka*"_s, u"35"_s);
    s.WriteStr(u"*Vyhovuje*"_s, u"ne!"_s);
    s.WriteFloat(u"*Tu*"_s, 1.234);
    s.WriteStr(u"*MaxDelka*"_s, u"34"_s);
    // Two segments: each segment's own verdict and the limit it was checked against; the sum
    // row (the route itself) the route's.
    EXPECT_EQ(TiskVyhovuje(s), u"ne!"_s);
    EXPECT_EQ(TiskZJedineCesty(s, u"*MaxDelka*"_s), u"34"_s);
    EXPECT_EQ(TiskZJedineCesty(*cesta, u"*MaxDelka*"_s), u"35"_s);
    EXPECT_EQ(TiskVyhovuje(*cesta), u"ano"_s);
    EXPECT_EQ(TiskCislo(s, u"*Tu*"_s), u"1,23"_s);
    // One segment: the route's.
    cesta->Polozky()->wIndex(1);
    cesta->Polozky()->DeletePol();
    ASSERT_EQ(cesta->PocetUseku(), 1);
    EXPECT_EQ(TiskVyhovuje(s), u"ano"_s);
    EXPECT_EQ(TiskZJedineCesty(s, u"*MaxDelka*"_s), u"35"_s);
}

// One cell of the distance table: T is the kind written to OdstupPro, family is 2 or 4 for the
// standard, and an empty text means that the column does not apply to the kind.
struct OdstupCase
{
    int T;
    tSloupecOdstupu sloupec;
    int family;
    const char16_t* expected;
};

TEST_F(TiskovePolozkyTest, DistanceColumnsByKind)
{
    tPol& v = *odstup->Varianta();
    // The values differ from one another, so a printed number shows which key the column took it
    // from. The kind is kept on the variant, the values on the distance itself.
    odstup->WriteFloat(u"VyskaOSteny"_s, 6);
    odstup->WriteFloat(u"DelkaPrStrechy"_s, 12);
    odstup->WriteFloat(u"*HU*"_s, 4);
    odstup->WriteFloat(u"spo"_s, 30);
    odstup->WriteFloat(u"sp"_s, 100);
    odstup->WriteFloat(u"procentoPOP"_s, 55);
    odstup->WriteFloat(u"*Iprum*"_s, 18.5);
    odstup->WriteFloat(u"Vysledek"_s, 4.25);
    odstup->WriteFloat(u"VysledekDs"_s, 3);
    // The standard matters as well as the kind: kind 4 prints a height and kind 5 a distance for
    // family 4, but both stay empty for family 2.
    const OdstupCase cases[] = {
        {0, tSloupecOdstupu::Vyska, 2, u"6"},
        {1, tSloupecOdstupu::Delka, 2, u"12"},
        {2, tSloupecOdstupu::Delka, 2, u""},
        {4, tSloupecOdstupu::Vyska, 2, u""},
        {4, tSloupecOdstupu::Vyska, 4, u"4,00"},
        {0, tSloupecOdstupu::OtevrenaPlocha, 2, u"30,00"},
        {3, tSloupecOdstupu::OtevrenaPlocha, 2, u""},
        // Below 40 % the percentage prints 40 with the value in parentheses.
        {0, tSloupecOdstupu::Procento, 2, u"40 (30,00)"},
        {6, tSloupecOdstupu::Procento, 2, u"55,00"},
        {6, tSloupecOdstupu::TepelnyTok, 2, u"18,50"},
        {0, tSloupecOdstupu::TepelnyTok, 2, u""},
        {3, tSloupecOdstupu::OdstupD, 2, u"4,25"},
        {5, tSloupecOdstupu::OdstupD, 2, u""},
        {5, tSloupecOdstupu::OdstupD, 4, u"4,25"},
        {1, tSloupecOdstupu::OdstupDs, 2, u"3,00"},
        {0, tSloupecOdstupu::OdstupDs, 2, u""},
    };
    for (const OdstupCase& c : cases) {
        v.WriteInteger(u"OdstupPro"_s, c.T);
        EXPECT_EQ(TiskOdstup(*odstup, c.sloupec, c.family), QString::fromUtf16(c.expected))
            << "T " << c.T << " column " << int(c.sloupec) << " family " << c.family;
    }
    v.WriteInteger(u"OdstupPro"_s, 0);
    // With sp at 100 the number in spo is also the percentage. At 45 it is above the limit of 40
    // and prints alone, without parentheses.
    odstup->WriteFloat(u"spo"_s, 45);
    EXPECT_EQ(TiskOdstup(*odstup, tSloupecOdstupu::Procento, 2), u"45,00"_s);
    // With a total area of zero there is no percentage to form, so the cell is empty although spo
    // is still 45.
    odstup->WriteFloat(u"sp"_s, 0);
    EXPECT_EQ(TiskOdstup(*odstup, tSloupecOdstupu::Procento, 2), QString());
}

TEST_F(TiskovePolozkyTest, FireLoadOfADistanceIsCorrectedWithoutWritingTheDocument)
{
    tPol& v = *odstup->Varianta();
    odstup->WriteFloat(u"pv"_s, 42);
    odstup->WriteBool(u"_PvypC"_s, false);
    odstup->WriteFloat(u"_Pvyp"_s, 20);
    usek->WriteInteger(u"MaterialU"_s, 2);
    // Kind 0 prints pv as stored. Kinds 1 and 6 print 30,00, which is neither pv nor the stored
    // 20, so the correction is worked out while printing. Kind 2 has no fire load for this family.
    const std::pair<int, QString> cases[] = {{0, u"42,00"_s}, {1, u"30,00"_s}, {2, QString()}, {6, u"30,00"_s}};
    for (const auto& [T, text] : cases) {
        v.WriteInteger(u"OdstupPro"_s, T);
        EXPECT_EQ(TiskPozZatizeni(*odstup, 2), text) << T;
    }
    // The type dtNone means that the key does not exist, so the corrected value was not left
    // behind in the distance.
    EXPECT_EQ(odstup->DataType(u"*Pvyp*"_s), dtNone) << "printing writes nothing into the document";
    // ČSN 73 0804 prints the fire duration of the storage kinds too.
    v.WriteInteger(u"OdstupPro"_s, 4);
    // Kind 4 with the same pv prints for family 4 and stays empty for family 2.
    EXPECT_EQ(TiskPozZatizeni(*odstup, 4), u"42,00"_s);
    EXPECT_EQ(TiskPozZatizeni(*odstup, 2), QString());
}

TEST_F(TiskovePolozkyTest, CompartmentValuesOfTheFamilies)
{
    usek->WriteStr(u"Cu"_s, u"0,8"_s);
    usek->WriteBool(u"CzTab"_s, true);
    // Written as "Hint cu" here and as "Hint Cu" below: both reach the same key, since the later
    // write replaces this text.
    usek->WriteStr(u"Hint cu"_s, u"c1 - EPS"_s);
    usek->WriteBool(u"Criziko"_s, true);
    usek->WriteBool(u"CRozmery"_s, false);
    EXPECT_EQ(TiskKoeficientC02(*usek), u"0,8 (c1 - EPS), použít pro riziko"_s);
    // The edit's hint is "short|long": its range message never reaches the protocol.
    usek->WriteStr(u"Hint Cu"_s, u"|Hodnota musí být v rozsahu 0 až 1"_s);
    EXPECT_EQ(TiskKoeficientC02(*usek), u"0,8, použít pro riziko"_s);
    usek->WriteStr(u"Hint Cu"_s, u"c1 - EPS|Hodnota musí být v rozsahu 0 až 1"_s);
    EXPECT_EQ(TiskKoeficientC02(*usek), u"0,8 (c1 - EPS), použít pro riziko"_s);
    // The hint is still stored, but with CzTab off it is no longer printed. The two uses are
    // exchanged here too, so the ending changes from the risk to the limit dimensions.
    usek->WriteBool(u"CzTab"_s, false);
    usek->WriteBool(u"Criziko"_s, false);
    usek->WriteBool(u"CRozmery"_s, true);
    EXPECT_EQ(TiskKoeficientC02(*usek), u"0,8, použít pro mez.rozměry"_s);

    usek->WriteBool(u"zSMu"_s, true);
    EXPECT_EQ(TiskSM(*usek), u"automaticky"_s);
    // SMu is printed once the automatic choice is off; until then the word for automatic stands in
    // its place.
    usek->WriteBool(u"zSMu"_s, false);
    usek->WriteStr(u"SMu"_s, u"120"_s);
    EXPECT_EQ(TiskSM(*usek), u"120"_s);

    const QStringList podzemi{u"nadzemní podl."_s, u"1. podz. podlaží"_s};
    usek->WriteInteger(u"Podzemi"_s, 1);
    EXPECT_EQ(TiskPolohaUseku02(*usek, podzemi), u"1. podz. podlaží"_s);
    // Podzemi is an index into the list of names passed in; a value outside the list prints a
    // question mark.
    usek->WriteInteger(u"Podzemi"_s, -1);
    EXPECT_EQ(TiskPolohaUseku02(*usek, podzemi), u"?"_s);

    // Garages: nothing for a compartment without them.
    const QStringList typy{u"jednotlivá"_s, u"řadová"_s, u"hromadná"_s};
    usek->WriteInteger(u"TypGarazi"_s, 2);
    usek->WriteBool(u"VolneStojici"_s, true);
    usek->WriteBool(u"Oddeleni"_s, true);
    usek->WriteInteger(u"PocetStani"_s, 12);
    // The garage keys are filled in before the switch is turned off, so the empty texts come from
    // Garaze and not from missing data.
    usek->WriteBool(u"Garaze"_s, false);
    EXPECT_EQ(TiskTypGarazi(*usek, typy), QString());
    EXPECT_EQ(TiskPocetStani(*usek), QString());
    usek->WriteBool(u"Garaze"_s, true);
    // The type is the entry at index 2, followed by detached or built-in and, with Oddeleni set,
    // by the division into sections.
    EXPECT_EQ(TiskTypGarazi(*usek, typy), u"hromadná, volně stojící, členěna na oddělení"_s);
    usek->WriteInteger(u"TypGarazi"_s, 1);
    usek->WriteBool(u"VolneStojici"_s, false);
    // Oddeleni is still true, yet type 1 prints no division, while the built-in form replaces the
    // detached one.
    EXPECT_EQ(TiskTypGarazi(*usek, typy), u"řadová, vestavěná"_s);
    EXPECT_EQ(TiskPocetStani(*usek), u"12"_s);

    // kp of a room given by its contents is not printed.
    tPol& m = Mistnost();
    // Stored as Kp1M and read as Kp1m, so the key is found without regard to case.
    m.WriteStr(u"Kp1M"_s, u"0,9"_s);
    m.WriteStr(u"PnAn"_s, QString());
    EXPECT_EQ(TiskKp(m, u"Kp1m"_s), u"0,9"_s);
    // A text in PnAn marks the room as given by its contents. Kp1M is still stored, but its print
    // is suppressed.
    m.WriteStr(u"PnAn"_s, u"x"_s);
    EXPECT_EQ(TiskKp(m, u"Kp1m"_s), QString());
}

} // namespace
} // namespace kx
