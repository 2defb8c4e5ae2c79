/*
 * Exercises a room's fire-risk calculation, from inputs written by field name to results, error
 * messages and a printed table. The calculation tests take a room from the fixture, overwrite the
 * fields they care about and call Vypocet; Riziko, ErrorStr and GetResult are read after that
 * call. Rooms of one test share the fixture's document and compartment, and the candidate check
 * also looks at the compartment. The last two tests leave the calculation aside: one checks the
 * type made by the document's factory, the other prints a room's contents and reads the table back
 * cell by cell.
 */
#include "model/ModelFixture.h"
#include "model/base/ModelContext.h"

#include "core/ProtocolFixture.h"

#include "core/datafile/DataFile.h"
#include "core/richtext/Tisk.h"
#include "core/text/StringList.h"
#include "model/common/Obsah.h"
#include "model/common/Usek.h"
#include "model/csn0802/Mistnost02.h"
#include "model/document/Dokument.h"

#include <QTextTable>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

class Mistnost02Test : public ::testing::Test
{
protected:
    // Gives a room that calculates without error as it stands: an 0.9 is in range, and pn and as
    // are not zero. Neither StalePsM nor DodatkovePsM is written, so a test that needs ps adds it
    // itself.
    std::unique_ptr<tMistnost02> Room(const QString& name)
    {
        auto room = tPol::Make<tMistnost02>(name, &dok.Data(), nullptr, nullptr, nullptr,
                                            std::initializer_list<IEditorPanel*>{});
        room->SetUsek(usek.get());
        room->WriteFloat(u"PlochaM"_s, 30);
        room->WriteFloat(u"VyskaM"_s, 3);
        room->WriteFloat(u"PNM"_s, 40);
        room->WriteFloat(u"ANM"_s, 0.9);
        room->WriteFloat(u"DodatkoveAsM"_s, 0.7);
        return room;
    }

    // Declared before usek because usek is built from the document's editor and data; destruction
    // in reverse order then removes usek first.
    tDokument dok{std::make_unique<tDataFile>()};
    std::unique_ptr<tUsek> usek = tPol::Make<tUsek>(u"Ú1"_s, &dok.Editor(2), &dok.Data());
};

struct FireLoadCase
{
    double pn, an, stalePs, dodatkovePs, as;
    // Expected results, with p = pn + stalePs + dodatkovePs and pa = p * a. In the first row p =
    // 40 + 6 + 4 = 50, a = (40 * 0.9 + 10 * 0.7) / 50 = 0.86 and pa = 43.
    double p, a, pa;
};

TEST_F(Mistnost02Test, FireLoadWithCoefficientA)
{
    const FireLoadCase cases[] = {
        // a is the load-weighted mean of an and as
        {40, 0.9, 6, 4, 0.7, 50, 0.86, 43},
        {30, 1.0, 0, 0, 0.9, 30, 1.0, 30},
        {20, 1.5, 20, 0, 0.5, 40, 1.0, 40},
        {10, 0.2, 0, 30, 1.1, 40, 0.875, 35},
    };
    for (const FireLoadCase& c : cases) {
        auto room = Room(u"Sál"_s);
        room->WriteFloat(u"PNM"_s, c.pn);
        room->WriteFloat(u"ANM"_s, c.an);
        room->WriteFloat(u"StalePsM"_s, c.stalePs);
        room->WriteFloat(u"DodatkovePsM"_s, c.dodatkovePs);
        room->WriteFloat(u"DodatkoveAsM"_s, c.as);
        room->Vypocet();
        ASSERT_EQ(room->ErrorStr(), QString()) << c.pn;
        EXPECT_DOUBLE_EQ(room->Riziko.p, c.p);
        EXPECT_NEAR(static_cast<double>(room->Riziko.n02.a), c.a, 1e-12);
        EXPECT_NEAR(static_cast<double>(room->Riziko.n02.a_s), c.as, 1e-12);
        EXPECT_NEAR(static_cast<double>(room->Riziko.n02.pa), c.pa, 1e-9);
    }
}

TEST_F(Mistnost02Test, ResultText)
{
    auto room = Room(u"Sál"_s);
    room->WriteFloat(u"StalePsM"_s, 6);
    room->WriteFloat(u"DodatkovePsM"_s, 4);
    room->Vypocet();
    EXPECT_EQ(room->GetResult(), u"Sál: p=50,00 a=0,86 pa=43,00"_s);
    // 2 is above the limit of 1.5 for an. The same room has just calculated well, so GetResult
    // must switch from the numbers to the error text.
    room->WriteFloat(u"ANM"_s, 2);
    room->Vypocet();
    EXPECT_EQ(room->GetResult(), room->ErrorStr());
}

TEST_F(Mistnost02Test, RangeChecksOfTheCoefficients)
{
    struct Case
    {
        double an, as;
        const char16_t* error;
    };
    // Both limits of an belong to the range: 0.2 and 1.5 pass, 0.19 and 1.51 fail. A zero as is
    // refused even though these rooms have no ps for it to weigh.
    const Case cases[] = {
        {0.2, 0.7, u""},
        {1.5, 0.7, u""},
        {0.19, 0.7, u"\"an\" je mimo rozsah (0,20 až 1,50) !"},
        {1.51, 0.7, u"\"an\" je mimo rozsah (0,20 až 1,50) !"},
        {0.9, 0, u"\"as\" je rovno 0,00 !"},
    };
    for (const Case& c : cases) {
        auto room = Room(u"Sál"_s);
        room->WriteFloat(u"ANM"_s, c.an);
        room->WriteFloat(u"DodatkoveAsM"_s, c.as);
        room->Vypocet();
        EXPECT_EQ(room->ErrorStr(), QString::fromUtf16(c.error)) << c.an << " " << c.as;
        EXPECT_EQ(room->OkVypocet(), QString::fromUtf16(c.error).isEmpty());
    }
}

TEST_F(Mistnost02Test, NoLoadFailsOnPnBeforeAnyDivision)
{
    // With no ps written either, p would be 0 and the weighted mean a would divide by it, so the
    // message about pn has to come first.
    auto room = Room(u"Sál"_s);
    room->WriteFloat(u"PNM"_s, 0);
    room->Vypocet();
    EXPECT_EQ(room->ErrorStr(), u"\"pn\" je rovno 0,00 !"_s);
}

TEST_F(Mistnost02Test, HigherRiskAndCandidates)
{
    struct Case
    {
        double S, pn, an;
        long double paUseku;
        bool vyssi, kandidat;
    };
    // With an 1.0 and no ps, p and pa both equal pn, so that one number drives the p > 50 check
    // and the pa checks.
    const Case cases[] = {
        // S > 25 and p > 50 both needed
        {25, 60, 1.0, 10, false, false},
        {26, 50, 1.0, 10, false, false},
        // pa 51 is more than twice 25 but not 26
        {26, 51, 1.0, 25, true, true},
        {26, 51, 1.0, 26, true, false},
        // pa above 150 is a candidate whatever the compartment
        {30, 151, 1.0, 100, true, true},
        {30, 150, 1.0, 100, true, false},
        // the compartment without candidates must carry some load
        {30, 200, 1.0, 0, true, false},
    };
    for (const Case& c : cases) {
        auto room = Room(u"Sál"_s);
        room->WriteFloat(u"PlochaM"_s, c.S);
        room->WriteFloat(u"PNM"_s, c.pn);
        room->WriteFloat(u"ANM"_s, c.an);
        room->Vypocet();
        ASSERT_TRUE(room->OkVypocet()) << room->ErrorStr().toStdString();
        // Set after Vypocet, so JeKandidat has to compare at the time of the call. During Vypocet
        // of the fourth row the compartment still holds 25 from the third; a comparison made then
        // would find 51 > 50 and call the room a candidate.
        usek->Riziko.n02.pa = c.paUseku;
        EXPECT_EQ(room->JeVyssi(), c.vyssi) << c.S << " " << c.pn;
        EXPECT_EQ(room->JeKandidat(), c.kandidat) << c.S << " " << c.pn;
    }
    // Its pa is 200 * 0.9 = 180, above 150, and the compartment carries 10, so only the detached
    // compartment can make the answer false.
    auto alone = Room(u"Sklad"_s);
    alone->WriteFloat(u"PNM"_s, 200);
    alone->Vypocet();
    usek->Riziko.n02.pa = 10;
    alone->SetUsek(nullptr);
    EXPECT_FALSE(alone->JeKandidat());
}

TEST_F(Mistnost02Test, RoomsOfTheFamilyAreMadeByTheDocument)
{
    auto room = tDokument::Rodina(2).NewMistnost(u"Sál"_s, &dok.Editor(2), &dok.Data());
    // The pointer form of dynamic_cast gives null both for another type and for an empty result,
    // so one check covers both.
    EXPECT_NE(dynamic_cast<tMistnost02*>(room.get()), nullptr);
}

TEST_F(Mistnost02Test, ContentsTablePrint)
{
    auto room = Room(u"Sklad"_s);
    ObsahFields papir;
    papir.Nazev = u"Papír"_s;
    papir.Hmotnost = u"100"_s;
    papir.K = u"1"_s;
    papir.Am = u"1,1"_s;
    papir.TabulkaAm = u"Papír\u0001tab. A"_s;
    // Hmotnost is left unset; the printed 300,00 comes from 0.5 * 4 * 150.
    ObsahFields benzin;
    benzin.Nazev = u"Benzín"_s;
    benzin.Typ = obPoPovrchu;
    benzin.K = u"2"_s;
    benzin.Plocha = u"4"_s;
    benzin.M = u"0,5"_s;
    benzin.Am = u"1,3"_s;
    room->WriteStr(u"PnAn"_s, ToCommaText({ObsahValue(papir), ObsahValue(benzin)}), true);

    test::ProtocolWindowStub window;
    tTisk prn{window};
    prn.BeginDoc();
    room->PrintHeadTabObsahu(prn);
    room->PrintTabObsahu(prn);
    // With the flag on, the same call adds one row of embedded objects instead of two rows of
    // values, hence four rows in all: head, two items and this one.
    ModelContext(*room->Data).TiskJmenPromennych = true;
    room->PrintTabObsahu(prn);
    ModelContext(*room->Data).TiskJmenPromennych = false;
    prn.CloseTable();
    prn.EndDoc();

    EXPECT_TRUE(test::plainText(window.doc.document()).contains(u"Tabulka obsahu místností:"_s));
    const auto tables = test::tablesOf(window.doc.document());
    ASSERT_EQ(tables.size(), 1);
    QTextTable* t = tables[0];
    ASSERT_EQ(t->columns(), 8);
    ASSERT_EQ(t->rows(), 4);
    const auto row = [t](int r) {
        QStringList cells;
        for (int c = 0; c < t->columns(); ++c)
            cells.append(test::cellParagraphs(t, r, c).join(u' '));
        return cells;
    };
    // The head goes through the print substitution of units.
    EXPECT_EQ(row(0), (QStringList{u"Název místnosti"_s, u"Popis obsahu"_s, u"Hmotn. M[kg]"_s, u"Koefic. K [-]"_s,
                                   u"Plocha S [m2]"_s, u"Součin.m [kg.min-1.m-2]"_s, u"Součin. am [-]"_s,
                                   u"Pol. tab."_s}));
    EXPECT_EQ(row(1), (QStringList{u"Sklad"_s, u"Papír"_s, u"100,00"_s, u"1,00"_s, QString(), QString(), u"1,10"_s,
                                   u"Papír"_s}));
    // By burning rate: the mass is m * S * 150, the room name stands only in the first row.
    EXPECT_EQ(row(2), (QStringList{QString(), u"Benzín"_s, u"300,00"_s, u"2,00"_s, u"4,00"_s, u"0,50"_s, u"1,30"_s,
                                   QString()}));
    EXPECT_EQ(row(3), QStringList(8, QString(QChar::ObjectReplacementCharacter)));
}

} // namespace
} // namespace kx
