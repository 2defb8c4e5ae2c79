/*
 * Runs the complete calculation of a ČSN 730804 compartment from data keys to printed text. The
 * helper document writes one room and one compartment, a test changes some keys, and the
 * calculation then builds the rooms, hands them to the compartment through a stub editor and runs
 * it. Keys therefore have to be set before the calculation. Results are checked in the
 * compartment's fields, in the keys it writes back and in the short and long texts. The last test
 * sends the same data through a real document instead of the stubs.
 */
#include "model/ModelFixture.h"
#include "model/base/ModelContext.h"

#include "core/datafile/DataFile.h"
#include "model/base/WindowInterfaces.h"
#include "model/common/Mistnost.h"
#include "model/common/Useky.h"
#include "model/csn0804/Usek04.h"
#include "model/document/Dokument.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

// A room of the family as far as the compartment sums it: the coefficients K1 are 1, K is 1 and
// the perimeter gives Sk.
class Room04 : public tMistnost
{
public:
    Room04(const QString& name, tDataFile* data)
        : tMistnost(name, data, nullptr, nullptr, nullptr, std::initializer_list<IEditorPanel*>{})
    {
    }

protected:
    // The base class must run first, because the sums below use the area, height, openings and
    // loads that it works out. Sk is the walls plus floor and ceiling less the openings: 40 · 3 +
    // 2 · 100 - 10 = 310 for the standard room. The probabilities are weighted by area so that the
    // compartment can add up several rooms.
    void Spocti() override
    {
        tMistnost::Spocti();
        rRiziko& r = Riziko;
        r.n04 = {};
        r.n04.K1S = 1;
        r.n04.K1N = 1;
        r.n04.sumaK_S = r.S;
        r.n04.sumaP1S = ReadFloat(u"P1M"_s) * r.S;
        r.n04.sumaP2S = ReadFloat(u"P2M"_s) * r.S;
        r.n04.Sk = ReadFloat(u"Obvod"_s) * r.Hs + 2 * r.S - r.So;
        r.p = r.ps + r.pn;
        r.pvoda = r.ps + r.pn;
    }

public:
    // The family's candidate rule; a concentrated load makes the room representative.
    bool JeVyssi() override { return Riziko.S > 50 && Riziko.p > 50; }
    // The room must carry more than twice the load of its compartment. The check that the
    // compartment's load is above 0 matters because any loaded room would exceed twice zero.
    // Without a compartment the answer is no.
    bool JeKandidat() override
    {
        auto* u = dynamic_cast<tUsek*>(Usek());
        return u && JeVyssi() && u->Riziko.p > 0 && Riziko.p > 2 * u->Riziko.p;
    }
    bool JeZastupce() override { return tMistnost::JeZastupce() || ReadBool(u"MSZ"_s); }
};

// Stands in for the window that the compartment asks for its rooms. It offers no compartments or
// buildings, collects messages in a list instead of showing them, and lets a test switch
// intermediate results on.
class Editor04 : public IVypocet
{
public:
    tMistnosti* Mistnosti() override { return rooms.get(); }
    tUseky* Useky() override { return nullptr; }
    QList<tPol*> Budovy() override { return {}; }
    void ShowError(const QString& text, const QString& caption) override { messages.append(caption + text); }
    bool Mezivysledky() override { return mezivysledky; }

    std::unique_ptr<tMistnosti> rooms;
    QStringList messages;
    bool mezivysledky = false;
};

const QString cObjekt = QString::fromUtf16(cObjektSection);

// A document with one compartment of code 4 and its room, calculated on demand.
struct Doc04
{
    // Writes a compartment that calculates without errors, so that a test needs to set only what
    // it is about. The room goes first, though the compartment's list names it by its own key and
    // does not grow when more rooms are added.
    Doc04()
    {
        room(test::CountedGUID(1), u"Dílna"_s);
        usekSet(u"Name"_s, u"Úsek 1"_s);
        data.WriteInteger(sekce, u"Norma"_s, 4);
        data.WriteString(sekce, u"Místnosti"_s, wsString, test::CountedGUID(1));
        data.WriteString(cObjekt, u"Úseky"_s, wsString, test::CountedGUID(100));
        // One floor above ground, c entered as 1, k4 = k7 = 1.
        usekInt(u"UzPodlU"_s, 1);
        usekInt(u"NadPodlU"_s, 1);
        usekFloat(u"C"_s, 1);
        usekFloat(u"K4"_s, 1);
        usekFloat(u"K7"_s, 1);
        data.WriteBool(sekce, u"Vyrobni"_s, true);
    }

    // A room of 100 m², hs 3 m, p 3 kg/m² (2 + 1), openings 10 m² of 2 m, perimeter 40 m.
    void room(const QString& guid, const QString& name)
    {
        const QString s = QString::fromUtf16(idMistnost) + u'\\' + guid + u'\\';
        data.WriteString(s, u"Name"_s, wsString, name);
        data.WriteFloat(s, u"PlochaM"_s, 100);
        data.WriteFloat(s, u"VyskaM"_s, 3);
        data.WriteFloat(s, u"PNM"_s, 2);
        data.WriteFloat(s, u"StalePsM"_s, 1);
        data.WriteBool(s, u"SOtvory"_s, true);
        data.WriteFloat(s, u"So"_s, 10);
        data.WriteFloat(s, u"Ho"_s, 2);
        data.WriteFloat(s, u"Obvod"_s, 40);
        data.WriteFloat(s, u"P1M"_s, 1);
        data.WriteFloat(s, u"P2M"_s, 0.1);
        data.WriteInteger(s, u"PodlUsekM"_s, 1);
        roomGuids.append(guid);
        // Only the object's list of rooms is updated here. A test that adds a room must also
        // rewrite the compartment's own list, or the room stays outside the compartment.
        data.WriteString(cObjekt, u"Místnosti"_s, wsString, roomGuids.join(u','));
    }
    QString roomSection(int n) const
    {
        return QString::fromUtf16(idMistnost) + u'\\' + test::CountedGUID(n) + u'\\';
    }
    void usekSet(const QString& k, const QString& v) { data.WriteString(sekce, k, wsString, v); }
    void usekInt(const QString& k, int v) { data.WriteInteger(sekce, k, v); }
    void usekFloat(const QString& k, double v) { data.WriteFloat(sekce, k, v); }
    void usekBool(const QString& k, bool v) { data.WriteBool(sekce, k, v); }

    // Builds the rooms and the compartment from the current keys and calculates. The rooms are
    // read before the compartment is made, since it reaches them through the editor. The returned
    // reference belongs to this object and ends with it or with the next call.
    tUsek04& vypocti()
    {
        editor.rooms = std::make_unique<tMistnosti>(
            &owner, nullptr, cObjekt, u"Místnosti"_s, u"Místnost"_s, &data,
            [this](const QString& n) -> std::unique_ptr<tPol> { return tPol::Make<Room04>(n, &data); }, nullptr);
        editor.rooms->Read();
        usek = tPol::Make<tUsek04>(test::CountedGUID(100), &editor, &data);
        // The standard is copied from the key before the calculation, so that a test can choose
        // the warehouse or change-of-use rules by writing it.
        usek->Norma = data.ReadInteger(sekce, u"Norma"_s, 4);
        usek->Vypocet();
        return *usek;
    }

    // The order of the members matters: the compartment is last and so is destroyed first, while
    // the editor, the owner and the data that it and the rooms were given pointers to still exist.
    tDataFile data;
    test::OwnerStub owner;
    Editor04 editor;
    const QString sekce = QString::fromUtf16(idUsek) + u'\\' + test::CountedGUID(100) + u'\\';
    QStringList roomGuids;
    std::unique_ptr<tUsek04> usek;
};

class Usek04Vypocet : public ::testing::Test, public Doc04
{
};

TEST_F(Usek04Vypocet, WorkedCompartment)
{
    // By hand: F0 = 10 · √2 / 310 = 0.0456, γ = 5.67 and K3 = 310 / 100, so Vv is about 0.80 and τ
    // = 3 / 0.80 is about 3.7 min. The table then gives τe 5, and 5 · 0.416 = 2.08 is level I.
    tUsek04& u = vypocti();
    ASSERT_EQ(u.ErrorStr(), QString());
    EXPECT_DOUBLE_EQ(u.CelyUsek.S, 100);
    EXPECT_DOUBLE_EQ(u.Sk, 310);
    const double F0 = 10 * std::sqrt(2.0) / 310;
    EXPECT_NEAR(u.F0, F0, 1e-12);
    const double gama = 2.92 * std::log10(4 / F0);
    EXPECT_NEAR(u.Gama, gama, 1e-12);
    EXPECT_NEAR(u.K3, 3.1, 1e-12);
    EXPECT_NEAR(u.Vv, gama * F0 * 3.1, 1e-12);
    EXPECT_DOUBLE_EQ(u.P_, 3);
    EXPECT_NEAR(u.Tau, 3 / u.Vv, 1e-12);
    // τ under 5 min reads the first row of the table: τe = 5 for F 0.045 to 0.05.
    EXPECT_DOUBLE_EQ(u.Taue, 5);
    EXPECT_DOUBLE_EQ(u.K8, 0.416);
    EXPECT_EQ(u.iSPB, 0);
    EXPECT_EQ(u.SPB, u"I"_s);
    EXPECT_DOUBLE_EQ(u.P1, 1);
    EXPECT_NEAR(u.P2, 10, 1e-12);
    EXPECT_NEAR(u.P1x, 50000 / std::pow(10.0, 1.5) + 0.1, 1e-9);
    EXPECT_NEAR(u.Smax, std::pow(50000 / 0.9, 2.0 / 3.0) / 0.1, 1e-6);
    EXPECT_NEAR(u.Te, 1.25 * std::sqrt(3.0), 1e-12);
    EXPECT_TRUE(u.OkVypocet());
    // The default handed to each read is the opposite of the expected value, so a key that was not
    // written at all also fails the test.
    EXPECT_TRUE(data.ReadBool(sekce, u"<OkVypocet>"_s, false));
    EXPECT_TRUE(data.ReadBool(sekce, u"<Norma04>"_s, false));
    EXPECT_FALSE(data.ReadBool(sekce, u"<Norma45>"_s, true));

    const QString kratky = u.GetResult();
    EXPECT_TRUE(kratky.contains(u"Tau e=5,00"_s)) << kratky.toStdString();
    EXPECT_TRUE(kratky.contains(u"SPB=I"_s)) << kratky.toStdString();
    // k8 belongs to the intermediate results, which are off here; the long text prints it
    // regardless.
    EXPECT_FALSE(kratky.contains(u"  K8="_s));
    const QString dlouhy = u.GetLongResult();
    EXPECT_TRUE(dlouhy.contains(u"SPB,SPBExt|Stupeň požární bezpečnosti pož.úseku (SPB)=I"_s)) << dlouhy.toStdString();
    EXPECT_TRUE(dlouhy.contains(u"K8x|Koeficient k8=0,42"_s)) << dlouhy.toStdString();
    EXPECT_EQ(data.ReadString(sekce, u"<SPB>"_s, QString()), u"I"_s);
}

TEST_F(Usek04Vypocet, LocallyConcentratedLoadOfTheRepresentativeRoom)
{
    // Room 1: 100 m², p 3, openings 100 m² of 4 m, Sk 1090. Room 2: 60 m², p 55, openings
    // 80 m² of 4 m, perimeter 32 m (Sk 136), carrying a concentrated load.
    const QString a = roomSection(1);
    data.WriteFloat(a, u"So"_s, 100);
    data.WriteFloat(a, u"Ho"_s, 4);
    data.WriteFloat(a, u"Obvod"_s, 330);
    room(test::CountedGUID(2), u"Lakovna"_s);
    const QString b = roomSection(2);
    data.WriteFloat(b, u"PlochaM"_s, 60);
    data.WriteFloat(b, u"PNM"_s, 54);
    data.WriteFloat(b, u"So"_s, 80);
    data.WriteFloat(b, u"Ho"_s, 4);
    data.WriteFloat(b, u"Obvod"_s, 32);
    data.WriteBool(b, u"MSZ"_s, true);
    // Both rooms must be listed here, or the averages below would cover the first one alone.
    usekSet(u"Místnosti"_s, roomGuids.join(u','));

    tUsek04& u = vypocti();
    ASSERT_EQ(u.ErrorStr(), QString());
    ASSERT_TRUE(u.MistniZatizeni);
    EXPECT_EQ(u.ZaCelyUsek, 1);
    EXPECT_DOUBLE_EQ(u.Pm, 55);
    // The room's F0 is 80 · √4 / 136, about 1.18, and is kept uncut, though its γ is the 4.25 of
    // the upper limit. The compartment's F0 is cut to 0.14 instead. The room's τ is 55 / 11.33,
    // about 4.9 min, so it also reads the first row of the table.
    EXPECT_NEAR(u.F0m, 160.0 / 136, 1e-12);
    EXPECT_DOUBLE_EQ(u.Gamam, 4.25);
    EXPECT_NEAR(u.vvm, 4.25 * 160 / 60, 1e-12);
    EXPECT_NEAR(u.Taum, 55 / (4.25 * 160 / 60), 1e-12);
    EXPECT_DOUBLE_EQ(u.Tauem, 6);
    EXPECT_EQ(u.SPBm, u"I"_s);
    // The compartment: p̄ over both rooms, F0 cut to 0.14, τ just under 5 min.
    EXPECT_DOUBLE_EQ(u.P_, 22.5);
    EXPECT_DOUBLE_EQ(u.F0, 0.14);
    EXPECT_NEAR(u.Tau, 22.5 / (4.25 * 0.14 * 1226 / 160), 1e-12);
    EXPECT_DOUBLE_EQ(u.Taue, 6);
    EXPECT_DOUBLE_EQ(u.PlatneTaue(), 6);
    // The water step of the room leaves its p·S behind.
    EXPECT_DOUBLE_EQ(u.PxS, 60 * 55);
    EXPECT_NEAR(u.PocetHPSZ, 0.2 * std::sqrt(60.0), 1e-12);
    EXPECT_TRUE(u.OkVypocet());

    const QString kratky = u.GetResult();
    EXPECT_TRUE(kratky.contains(u"pm=55,00"_s)) << kratky.toStdString();
    EXPECT_TRUE(kratky.contains(u"Tau em=6,00"_s)) << kratky.toStdString();
    EXPECT_TRUE(kratky.contains(u"Pro místní soustředěné zatížení:"_s));
    const QString dlouhy = u.GetLongResult();
    EXPECT_TRUE(dlouhy.contains(u"Zastupce|Soustředěné požární zatížení pro místnost \"Lakovna\""_s))
        << dlouhy.toStdString();
    EXPECT_TRUE(dlouhy.contains(u"TauEM|Ekvivalentní doba požáru Tau em=6,00 [min]"_s));
}

TEST_F(Usek04Vypocet, IntermediateResultsInTheShortText)
{
    // Another test flips this switch after the calculation and gets a different text, so it takes
    // effect when the text is built.
    editor.mezivysledky = true;
    const QString kratky = vypocti().GetResult();
    EXPECT_TRUE(kratky.contains(u"  K8=0,416"_s)) << kratky.toStdString();
    EXPECT_TRUE(kratky.contains(u"  C=1,000"_s)) << kratky.toStdString();
}

TEST_F(Usek04Vypocet, InputErrorsStopTheCalculation)
{
    struct Case
    {
        const char* what;
        std::function<void(Doc04&)> set;
        QString error;
    };
    // Each setter spoils one input of a fresh document. For k8 that is nine floors with the factor
    // 1.4 of material 1: 3 · 1.4 / 2.4 = 1.75, above the limit of 1.65. With PNM 50 the load is 51
    // and τ is about 64 min, for which the table has no value at this F0.
    const Case cases[] = {
        {"no usable floors", [](Doc04& f) { f.usekInt(u"UzPodlU"_s, 0); },
         u"\"Počet podlaží\" je rovno 0,00"_s},
        {"room without perimeter",
         [](Doc04& f) { f.data.WriteFloat(f.roomSection(1), u"Obvod"_s, 0); },
         u"Chybí zadání obvodu v místnosti \"Dílna\"!"_s},
        {"k8 above the limit of a mixed system",
         [](Doc04& f) {
             f.usekInt(u"MaterialU"_s, 1);
             f.usekInt(u"NadPodlU"_s, 9);
         },
         u"Koeficient k8 přesahuje dovolenou mez (1,75>1,65). Viz. čl. 8.4.3"_s},
        {"τ where the table has no τe",
         [](Doc04& f) { f.data.WriteFloat(f.roomSection(1), u"PNM"_s, 50); },
         u"Hodnota Tau e není v tabulce ČSN 73 0804 k dispozici!"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Doc04 f;
        c.set(f);
        tUsek04& u = f.vypocti();
        EXPECT_EQ(u.ErrorStr(), c.error);
        EXPECT_FALSE(u.OkVypocet());
        // After an error the short text is the message alone, without partial results.
        EXPECT_EQ(u.GetResult(), c.error);
    }
}

TEST_F(Usek04Vypocet, TauIsCutTo600BeforeTheLookUp)
{
    // The load of 5001 would give a τ of more than 6000 min, far beyond the cut.
    data.WriteFloat(roomSection(1), u"PNM"_s, 5000);
    tUsek04& u = vypocti();
    EXPECT_DOUBLE_EQ(u.Tau, 600);
    // The carried table lacks the 540 row that 600 interpolates from.
    EXPECT_EQ(u.ErrorStr(), u"Hodnota Tau e není v tabulce ČSN 73 0804 k dispozici!"_s);
}

TEST_F(Usek04Vypocet, TwoRoomsWithoutPerimeterAreNamedTogether)
{
    room(test::CountedGUID(2), u"Sklad"_s);
    room(test::CountedGUID(3), u"Kancelář"_s);
    usekSet(u"Místnosti"_s, roomGuids.join(u','));
    // Room 1 keeps its perimeter and must not be named; the other two appear in one message with
    // the plural wording.
    for (int n : {1, 2, 3})
        data.WriteFloat(roomSection(n), u"Obvod"_s, n == 1 ? 40 : 0);
    tUsek04& u = vypocti();
    EXPECT_EQ(u.ErrorStr(), u"Chybí zadání obvodu v místnostech \"Sklad\" a \"Kancelář\"!"_s);
}

TEST_F(Usek04Vypocet, EPSRequiredByTheOperatorStopsWithoutEPS)
{
    // An EPS chosen in c: EPS is required, and the compartment has it.
    usekBool(u"CzTab"_s, true);
    // With CzTab set, c comes from the chosen equipment and not from the entered 1: EPS takes off
    // 0.2, which leaves 0.8.
    usekBool(u"dC1x"_s, true);
    tUsek04& u = vypocti();
    EXPECT_EQ(u.ErrorStr(), QString());
    EXPECT_TRUE(u.NutnoEPS());
    EXPECT_NEAR(static_cast<double>(u.c), 0.8, 1e-12);
    EXPECT_EQ(data.ReadString(sekce, u"<NutnoEPSstr>"_s, QString()), u"vyžadováno"_s);
}

// Type 5 operation, p̄ 50, a permitted area small against S: SHZ by 7.2.7 and EPS case b).
struct Doc04SHZ : Doc04
{
    // The large openings and the long perimeter keep τ at about 4.5 min, where the table has a
    // value, so the calculation gets as far as the requirements. P2 is 10 · 100 = 1000, and Smax
    // falls to about 146 m² when c is 1. The 100 m² of the room are then well over 0.3 Smax.
    Doc04SHZ()
    {
        const QString a = roomSection(1);
        data.WriteFloat(a, u"PNM"_s, 49);
        data.WriteFloat(a, u"So"_s, 150);
        data.WriteFloat(a, u"Ho"_s, 4);
        data.WriteFloat(a, u"Obvod"_s, 600);
        data.WriteFloat(a, u"P2M"_s, 10);
        usekInt(u"SkupinaPV"_s, 4);
    }
};

TEST(Usek04Pozadavky, SHZRequiredWithoutEPSStopsWithTheEPSCase)
{
    Doc04SHZ f;
    tUsek04& u = f.vypocti();
    // The missing EPS is an error and ends the calculation, yet the SHZ requirement has already
    // been written to the data and can be read below.
    EXPECT_EQ(u.ErrorStr(), u"Dle normy ČSN 730875 bodu 4.2.2 b) musí být použita EPS!"_s);
    EXPECT_EQ(u.EPSinfo, u"b"_s);
    EXPECT_TRUE(f.data.ReadBool(f.sekce, u"<NutnoSHZ2>"_s, false));
}

TEST(Usek04Pozadavky, SHZRequiredWithEPSIsAWarning)
{
    Doc04SHZ f;
    f.usekBool(u"CzTab"_s, true);
    f.usekBool(u"dC1x"_s, true);
    tUsek04& u = f.vypocti();
    ASSERT_EQ(u.ErrorStr(), QString());
    EXPECT_DOUBLE_EQ(u.P_, 50);
    EXPECT_TRUE(u.NutnoEPS());
    // With EPS present the missing SHZ is only a warning: ErrorStr stays empty and the results are
    // printed, but the calculation does not count as passed, and the warning heads both texts.
    EXPECT_EQ(u.ErrorStrEx, u"PU musí být vybaven SHZ dle čl. 7.2.7 ČSN 730804! Zadejte SHZ v koeficinetu c!"_s);
    EXPECT_FALSE(u.OkVypocet());
    const QString dlouhy = u.GetLongResult();
    EXPECT_TRUE(dlouhy.startsWith(u"^E! ! ! ! !  Výpočet nevyhovuje požadavkům ČSN!\r\n^E! ! ! ! !  PU musí"_s))
        << dlouhy.toStdString();
    EXPECT_TRUE(dlouhy.contains(u"^1Omezení:\r\nNutno použít samočinné hasicí zařízení (SHZ)! Viz. ČSN 730804 "
                                u"čl. 7.2.7!\r\nNutno použít elektrickou požární signalizaci (EPS)!"_s))
        << dlouhy.toStdString();
    EXPECT_EQ(f.data.ReadString(f.sekce, u"<NutnoSHZstr>"_s, QString()), u"nevyžadováno"_s);
    EXPECT_FALSE(f.data.ReadBool(f.sekce, u"<OkVypocet>"_s, true));
    const QString kratky = u.GetResult();
    EXPECT_TRUE(kratky.startsWith(u.ErrorStrEx + u"\r\n"_s)) << kratky.toStdString();
}

TEST(Usek04Zmena34, GroupTwoLowersTheLevel)
{
    // τe 5 and k8 = √n/2.4 with n above-ground floors; three usable floors.
    struct Case
    {
        int nadPodl;
        double P1M;
        int iSPB;
        const char* spb;
        int iSPBold;
        const char* spbOld;
    };
    // The floor counts are chosen to reach a level, with τe · k8 as the value looked up: √470 /
    // 2.4 · 5 is about 45.2 and gives IV, √900 / 2.4 · 5 = 62.5 gives V, and √100 / 2.4 · 5 is
    // about 20.8 and gives II. Three usable floors select the bounds for taller buildings. iSPBold
    // and SPBold keep the level from before the reduction.
    const Case cases[] = {
        {470, 1, 2, "III", 3, "IV"},     // IV → III
        {900, 1, 2, "III", 4, "V"},      // V, P1 up to 1.4: two levels down
        {900, 1.5, 3, "IV", 4, "V"},     // V, P1 above 1.4: one level down
        {900, 1.404, 2, "III", 4, "V"},  // 1.404 is 1.40 as displayed
        {100, 1, 1, "II", 1, "II"},      // II stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nadPodl);
        SCOPED_TRACE(c.P1M);
        Doc04 f;
        f.data.WriteInteger(f.sekce, u"Norma"_s, nCSN730834_04);
        f.usekInt(u"Skupina34"_s, 2);
        f.usekInt(u"UzPodlU"_s, 3);
        f.usekInt(u"NadPodlU"_s, c.nadPodl);
        f.data.WriteFloat(f.roomSection(1), u"P1M"_s, c.P1M);
        tUsek04& u = f.vypocti();
        ASSERT_EQ(u.ErrorStr(), QString());
        EXPECT_EQ(u.iSPB, c.iSPB);
        EXPECT_EQ(u.SPB, QString::fromUtf8(c.spb));
        EXPECT_EQ(u.StupenPozBezpecnosti, c.iSPB + 1);
        EXPECT_EQ(u.iSPBold, c.iSPBold);
        EXPECT_EQ(u.SPBold, QString::fromUtf8(c.spbOld));
    }
}

TEST(Usek04Sklad, TauEGivenPrintsOnlyTheWarehouseLines)
{
    Doc04 f;
    f.data.WriteInteger(f.sekce, u"Norma"_s, nCSN730845);
    f.usekBool(u"TauE45"_s, true);
    f.usekFloat(u"Hsc"_s, 5);
    f.usekBool(u"Tuhe"_s, true);
    f.usekFloat(u"Q45"_s, 0.15);
    f.usekFloat(u"PlochaPU45"_s, 500);
    f.usekInt(u"Skupina45"_s, 1);
    // EPS as ČSN 73 0845 asks for storage type 1, so that no warning heads the text.
    f.usekBool(u"dC1x"_s, true);
    tUsek04& u = f.vypocti();
    ASSERT_EQ(u.ErrorStr(), QString());
    const QStringList lines = u.GetResult().split(u"\r\n"_s);
    // The count is exact because a warning or a line of the ordinary calculation would add to it.
    // With a given τe neither τ nor Smax is printed, which the long text confirms below.
    ASSERT_EQ(lines.size(), 3) << u.GetResult().toStdString();
    EXPECT_TRUE(lines[0].startsWith(u"Skupina provozu skladů="_s));
    EXPECT_TRUE(lines[1].startsWith(u"Hsc max="_s) || lines[1] == u"Nesmí být použito!"_s);
    EXPECT_TRUE(lines[2].startsWith(u"Taue="_s));

    // The compartment is not calculated again; the text built now gains the two indented lines, Q
    // and S, between the limit height and τe.
    f.editor.mezivysledky = true;
    const QStringList mezi = u.GetResult().split(u"\r\n"_s);
    ASSERT_EQ(mezi.size(), 5);
    EXPECT_TRUE(mezi[2].startsWith(u"  Q="_s));
    EXPECT_TRUE(mezi[3].startsWith(u"  S="_s));

    const QString dlouhy = u.GetLongResult();
    EXPECT_TRUE(dlouhy.contains(u"TauE|Ekvivalentní doba požáru Tau e="_s));
    EXPECT_TRUE(dlouhy.contains(u"SPB|Stupeň požární bezpečnosti pož.úseku (SPB)="_s));
    EXPECT_FALSE(dlouhy.contains(u"Tau|Pravděpodobná"_s));
    EXPECT_FALSE(dlouhy.contains(u"Smax|"_s));
}

// For an open-air store the risk and escape route parts are skipped, while the separation
// distances are still printed.
TEST_F(Usek04Vypocet, OpenAirStoreIsLeftOutOfTheCompartmentPrint)
{
    usekBool(u"VolnySklad"_s, true);
    tUsek04& u = vypocti();
    EXPECT_FALSE(u.Printed(poRiziko));
    EXPECT_FALSE(u.Printed(poCesty));
    EXPECT_TRUE(u.Printed(poOdstupy));
}

// The document makes the family's compartment and rooms for standard 4 and calculates them.
TEST(Usek04Dokument, DocumentCalculatesTheFamily)
{
    // Serves only as a source of keys here and is not calculated. The lines it saves are read into
    // a new data file, so the data also passes through its text form.
    Doc04 f;
    // The document's own rooms of the family, coefficients kp1 and kp2 entered as 1.
    const QString a = f.roomSection(1);
    f.data.WriteFloat(a, u"Kp1M"_s, 1);
    f.data.WriteFloat(a, u"Kp2M"_s, 1);
    // The room needs its own standard key because the document creates the rooms itself, without
    // the test's room class or its fixed coefficients.
    f.data.WriteInteger(a, u"Norma"_s, 4);
    QStringList lines;
    f.data.SaveTo(lines);
    auto doc = std::make_unique<tDokument>(std::make_unique<tDataFile>(lines));
    EXPECT_EQ(doc->Prepocitej(), 0) << doc->Zpravy.join(u'\n').toStdString();
    auto* u = dynamic_cast<tUsek04*>(doc->Useky().GetUsek(0));
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->ErrorStr(), QString());
    // These match the worked compartment above, so the document's own rooms and the test's room
    // class lead to the same τe and level.
    EXPECT_DOUBLE_EQ(u->Taue, 5);
    EXPECT_EQ(u->SPB, u"I"_s);
}

} // namespace
} // namespace kx
