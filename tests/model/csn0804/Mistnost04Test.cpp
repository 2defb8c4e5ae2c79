/*
 * Checks the fire load and risk values of a single room under ČSN 73 0804. The fixture links a
 * plain room to a compartment, because the room takes the norm and some options from there. Tests
 * write inputs by key, run Calculate and read the outcome from Riziko, from fields of the room or
 * from the result text; the candidate test sets Riziko directly instead. The last test prints the
 * room's contents into a document held in memory and reads the table cells back.
 */
#include "model/ModelFixture.h"

#include "core/ProtocolFixture.h"

#include "core/datafile/DataFile.h"
#include "core/richtext/Tisk.h"
#include "core/text/StringList.h"
#include "model/common/Obsah.h"
#include "model/common/Usek.h"
#include "model/csn0804/Mistnost04.h"
#include "model/document/Dokument.h"
#include "standards/StandardsTables.h"

#include <QTextTable>

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

// The room refers to the compartment through a bare pointer, and both use the data of dok.
// Declaring them in the order dok, usek, room destroys the room first and the document last.
class Mistnost04Test : public ::testing::Test
{
protected:
    Mistnost04Test()
    {
        usek = tPol::Make<tUsek>(u"Ú1"_s, &dok.Editor(4), &dok.Data());
        usek->Norma = nCSN730804;
        room = tPol::Make<tMistnost04>(u"Sklad"_s, &dok.Data(), nullptr, nullptr, nullptr,
                                       std::initializer_list<IEditorPanel*>{});
        room->SetUsek(usek.get());
        // A plain room: 100 m², 3 m high, pn 40, ps 10, walls 40 m around.
        room->WriteFloat(u"PlochaM"_s, 100);
        room->WriteFloat(u"VyskaM"_s, 3);
        room->WriteFloat(u"PNM"_s, 40);
        room->WriteFloat(u"StalePsM"_s, 10);
        room->WriteFloat(u"Obvod"_s, 40);
        room->WriteFloat(u"Kp2M"_s, 1);
        room->WriteFloat(u"P1M"_s, 0.002);
        room->WriteFloat(u"P2M"_s, 0.05);
        room->WriteBool(u"Kp1Default"_s, true);
        room->WriteBool(u"Pevne"_s, true);
    }

    // Returns the error text so that a test can compare it directly; an empty string means the
    // calculation went through.
    QString Calculate()
    {
        room->Vypocet();
        return room->ErrorStr();
    }

    tDokument dok{std::make_unique<tDataFile>()};
    std::unique_ptr<tUsek> usek;
    std::unique_ptr<tMistnost04> room;
};

// Builds one item of a room's contents. Numbers are passed as text with a decimal comma, as they
// are stored. Kp1 follows the substance, 0.9 for solids and 1 for the others, while Kp2 stays 1.
ObsahFields Obsah(const QString& nazev, int typ, const QString& hmotnost, const QString& K, const QString& plocha,
                  const QString& m, int latka)
{
    ObsahFields f;
    f.Nazev = nazev;
    f.Typ = typ;
    f.Hmotnost = hmotnost;
    f.K = K;
    f.Plocha = plocha;
    f.M = m;
    f.Kp1 = latka == hlPevna ? u"0,9"_s : u"1"_s;
    f.Kp2 = u"1"_s;
    f.HorLatky = latka;
    return f;
}

// K1S is the expected factor of the permanent load, K1N that of the variable load, and K_ the
// expected room coefficient.
struct CoefCase
{
    bool pevne, kapalne, kp1Default;
    double kp1M, kp2M;
    bool obsah;
    double K1S, K1N, K_;
};

// The weighted load is 10·K1S + 40·K1N, so the first case gives 10·1.02 + 40·1.08 = 53.4. The load
// in pvoda is left unweighted and stays 10 + 40 = 50 in all cases.
TEST_F(Mistnost04Test, CoefficientsOfTheSubstances)
{
    const CoefCase cases[] = {
        // solids with the default kp1: 0.85 for the permanent, 0.9 for the variable load
        {true, false, true, 0, 1.2, false, 0.85 * 1.2, 0.9 * 1.2, 1},
        {false, true, true, 0, 1.5, false, 1.5, 1.5, 1},   // liquids
        {false, false, true, 0, 2.0, false, 2.0, 2.0, 1},  // gases
        {true, false, false, 0.7, 2.0, false, 1.4, 1.4, 1}, // kp1 given
        // load given by contents: the variable part is already weighted, K comes from the key
        {true, false, true, 0, 1.0, true, 0.85, 1, 1.3},
    };
    for (const CoefCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pevne << c.kapalne << c.kp1Default << " kp2=" << c.kp2M);
        // The same room serves all cases, so every input that varies is written again each time.
        room->WriteBool(u"Pevne"_s, c.pevne);
        room->WriteBool(u"Kapalne"_s, c.kapalne);
        room->WriteBool(u"Kp1Default"_s, c.kp1Default);
        room->WriteFloat(u"Kp1M"_s, c.kp1M);
        room->WriteFloat(u"Kp2M"_s, c.kp2M);
        // Written in all cases although only the one with contents may use it; the others must
        // still come out with K_ equal to 1.
        room->WriteFloat(u"K_"_s, 1.3);
        room->WriteStr(u"PnAn"_s, c.obsah ? ObsahValue(Obsah(u"papír"_s, obVProstoru, u"100"_s, u"1"_s, {}, {}, hlPevna)) : QString());
        ASSERT_EQ(Calculate(), QString());
        const rRiziko& R = room->Riziko;
        EXPECT_DOUBLE_EQ(R.n04.K1S, c.K1S);
        EXPECT_DOUBLE_EQ(R.n04.K1N, c.K1N);
        EXPECT_DOUBLE_EQ(room->K_, c.K_);
        EXPECT_DOUBLE_EQ(R.n04.sumaK_S, c.K_ * 100);
        EXPECT_DOUBLE_EQ(R.p, 10 * c.K1S + 40 * c.K1N);
        EXPECT_DOUBLE_EQ(R.pvoda, 50);
    }
}

TEST_F(Mistnost04Test, ProbabilitiesSkAndFo)
{
    room->WriteBool(u"SOtvory"_s, true);
    room->WriteFloat(u"So"_s, 10);
    room->WriteFloat(u"Ho"_s, 2.25);
    room->WriteFloat(u"Vp"_s, 0.8);
    room->WriteFloat(u"SoucinitelOvM"_s, 7); // the other family's storage must not leak in
    ASSERT_EQ(Calculate(), QString());
    const rRiziko& R = room->Riziko;
    // The probability coefficients are multiplied by the floor area: 0.002·100 = 0.2 and 0.05·100
    // = 5.
    EXPECT_DOUBLE_EQ(R.n04.sumaP1S, 0.2);
    EXPECT_DOUBLE_EQ(R.n04.sumaP2S, 5);
    // perimeter·hs + 2·S − So
    EXPECT_DOUBLE_EQ(R.n04.Sk, 40 * 3 + 200 - 10);
    // Fo is the opening area times the square root of the opening height, divided by Sk:
    // 10·1.5/310.
    EXPECT_DOUBLE_EQ(room->Fo, 1.5 * 10 / 310);
    EXPECT_DOUBLE_EQ(room->Vp, 0.8);
    EXPECT_EQ(room->GetResult(), Format(u"Sklad: p=%n, vp=%n, Fo=%n", {R.p, 0.8, room->Fo}));

    // Approximated Sk needs k3 of 100 m², a row the carried table lacks: the room stops.
    usek->WriteBool(u"AproxSk"_s, true);
    EXPECT_EQ(Calculate(), u"Hodnota k3 není v tabulce ČSN 73 0804 k dispozici!"_s);
}

TEST_F(Mistnost04Test, ZeroProbabilityCoefficientsFailExceptInWarehouses)
{
    room->WriteFloat(u"P1M"_s, 0);
    EXPECT_EQ(Calculate(), u"\"Koeficient P1\" je rovno 0,00 !"_s);
    // P1 is made valid again because it is checked first and its error would hide the one for P2.
    room->WriteFloat(u"P1M"_s, 0.002);
    room->WriteFloat(u"P2M"_s, 0);
    EXPECT_EQ(Calculate(), u"\"Koeficient P2\" je rovno 0,00 !"_s);
    EXPECT_EQ(room->GetResult(), room->ErrorStr());
    // Under the warehouse norm both coefficients may be zero. P2M is still 0 from the step above,
    // so the two are tested together.
    usek->Norma = nCSN730845;
    room->WriteFloat(u"P1M"_s, 0);
    ASSERT_EQ(Calculate(), QString());
    EXPECT_EQ(room->Riziko.n04.sumaP1S, 0);
    EXPECT_EQ(room->Riziko.n04.sumaP2S, 0);
}

// Marking the room as a concentrated load also makes it a representative, without a separate call.
// NulujZastupce has to clear both marks, after which the style changes to struck out.
TEST_F(Mistnost04Test, ConcentratedLoadFlag)
{
    EXPECT_FALSE(room->JeZastupce());
    room->SetMSZ(true);
    EXPECT_TRUE(room->ReadBool(u"MSZ"_s));
    EXPECT_TRUE(room->JeZastupce());
    const tMistnost::tStyl s = room->StylZastupce();
    EXPECT_TRUE(s.bold && s.italic && !s.strikeOut);
    ASSERT_EQ(Calculate(), QString());
    EXPECT_TRUE(room->GetResult().endsWith(u" - místně soustředěné požární zatížení"_s));

    // The flag is read back with the room and cleared with the representative flag.
    auto again = tPol::Make<tMistnost04>(room->GUID(), &dok.Data(), nullptr, nullptr, nullptr,
                                         std::initializer_list<IEditorPanel*>{});
    EXPECT_TRUE(again->MSZ());
    room->wZastupce(true);
    room->NulujZastupce();
    EXPECT_FALSE(room->MSZ());
    EXPECT_FALSE(room->JeZastupce());
    EXPECT_FALSE(room->ReadBool(u"MSZ"_s));
    EXPECT_TRUE(room->StylZastupce().strikeOut);
}

struct CandidateCase
{
    double S, p, pUseku;
    bool vyssi, kandidat;
};

// A room has higher risk when both its area and its load are above 50; exactly 50 is not enough. A
// candidate must also carry more than twice the compartment's load: 100 passes against 49 but not
// against 50. A compartment load of 0 gives no candidate.
TEST_F(Mistnost04Test, HigherRiskAndCandidates)
{
    const CandidateCase cases[] = {
        {51, 51, 25, true, true},  {50, 100, 10, false, false}, {100, 50, 10, false, false},
        {60, 100, 50, true, false}, {60, 100, 49, true, true},  {60, 100, 0, true, false},
    };
    for (const CandidateCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "S=" << c.S << " p=" << c.p << " pU=" << c.pUseku);
        // The values are set directly, without Vypocet, so that exact limits can be tested.
        room->Riziko.S = c.S;
        room->Riziko.p = c.p;
        usek->Riziko.p = c.pUseku;
        EXPECT_EQ(room->JeVyssi(), c.vyssi);
        EXPECT_EQ(room->JeKandidat(), c.kandidat);
    }
    // A room outside any compartment has no load to be compared with and must answer false.
    room->SetUsek(nullptr);
    EXPECT_FALSE(room->JeKandidat());
}

TEST_F(Mistnost04Test, ContentsTable)
{
    const ObsahFields a = Obsah(u"regály"_s, obVProstoru, u"200"_s, u"1,1"_s, {}, {}, hlPevna);
    const ObsahFields b = Obsah(u"benzín"_s, obPoPovrchu, {}, u"1,2"_s, u"2"_s, u"0,5"_s, hlKapalna);
    room->WriteStr(u"PnAn"_s, ToCommaText({ObsahValue(a), ObsahValue(b)}), true);

    // The window receives the printed document and is declared first so that it outlives the
    // printer object using it.
    test::ProtocolWindowStub window;
    tTisk prn{window};
    prn.BeginDoc();
    // The heading comes first and supplies the table's first row. CloseTable has to follow the
    // rows before the document ends, and the two items then make three rows in all.
    room->PrintHeadTabObsahu(prn);
    room->PrintTabObsahu(prn);
    prn.CloseTable();
    prn.EndDoc();
    EXPECT_TRUE(test::plainText(window.doc.document()).contains(u"Tabulka obsahu místností:"_s));
    const auto tables = test::tablesOf(window.doc.document());
    ASSERT_EQ(tables.size(), 1);
    QTextTable* t = tables[0];
    ASSERT_EQ(t->columns(), 9);
    ASSERT_EQ(t->rows(), 3);
    const auto row = [t](int r) { return test::rowCells(t, r); };
    // An item spread through the room's volume has its mass entered directly, so the cells for
    // area and m stay empty.
    EXPECT_EQ(row(1), (QStringList{u"Sklad"_s, u"regály"_s, u"200,00"_s, u"1,10"_s, QString(), QString(), u"0,90"_s,
                                   u"1,00"_s, u"pevná"_s}));
    // On the fuel surface the mass is m·S·150 and the area and m are shown; the name stands once.
    EXPECT_EQ(row(2), (QStringList{QString(), u"benzín"_s, u"150,00"_s, u"1,20"_s, u"2,00"_s, u"0,50"_s, u"1,00"_s,
                                   u"1,00"_s, u"kapalná"_s}));
}

} // namespace
} // namespace kx
