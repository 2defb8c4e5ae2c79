// Conditions of report sections over the records of calculated example documents.
#include "support/Examples.h"

#include "core/datafile/DataFile.h"
#include "model/common/Mistnost.h"
#include "model/common/Usek.h"
#include "model/common/Useky.h"
#include "model/document/Dokument.h"
#include "standards/StandardsTables.h"
#include "workspace/report/Podminky.h"
#include "workspace/report/TiskRadky.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

TEST(NazvyPodminek, NamesOfConditions)
{
    // Names come in order of first appearance over the whole list of conditions. "Hu" stands in
    // both conditions of the third case and is returned once; "X" and "x" count as one name in its
    // first spelling. Logical words are skipped in any letter case, and numbers are skipped too. A
    // plus sign or a comma does not split, so "a+b" and "'A',Typ" stay whole, while "pos" before
    // the bracket is dropped.
    const struct
    {
        QStringList podminky;
        QStringList nazvy;
    } cases[]{
        {{u"(NutnoEPS) and not (Pocet>1)"_s}, {u"NutnoEPS"_s, u"Pocet"_s}},
        {{u"TRUE And Not False or NOT true"_s}, {}},
        {{u"1.5 < Hu"_s, u"Hu>=2\r\nor(SPB=3)"_s}, {u"Hu"_s, u"SPB"_s}},
        {{u"a+b = 3"_s}, {u"a+b"_s}},
        {{u"X='' or x"_s}, {u"X"_s}},
        {{u"pos('A',Typ)>0"_s}, {u"'A',Typ"_s}},
        {{u"[Begin] in [End]"_s}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NazvyPodminek(c.podminky), c.nazvy) << c.podminky.join(u" | ").toStdString();
}

class PodminkyTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { (void)StandardsTables::instance(); }

    // Opens and recalculates an example, so that result values are there to be read, then builds a
    // chain of records: the room asks the compartment and the compartment asks the root for names
    // it lacks. All three report errors into the same list, so an empty chyby at the end covers
    // the whole chain.
    void Otevri(const char* folder)
    {
        doc = tDokument::Open(test::ExampleDocument(QString::fromUtf8(folder)));
        doc->Prepocitej();
        root = std::make_unique<tPodminky>(doc->Data(), nullptr);
        useky = std::make_unique<tPodminky>(doc->Data(), root.get());
        mistnosti = std::make_unique<tPodminky>(doc->Data(), useky.get());
        for (tPodminky* p : {root.get(), useky.get(), mistnosti.get()})
            p->SetOnError([this](const QString& caption, const QString& text) { chyby << caption + u'|' + text; });
        root->ZadnyZaznam();
    }
    // The index is not checked and the cast is static, so the example must have that many
    // compartments.
    tUsek& Usek(int i) { return *static_cast<tUsek*>(doc->Useky().Items().at(i).object); }

    std::unique_ptr<tDokument> doc;
    // Declared from the owner inwards, so destruction runs the other way and no record outlives
    // the owner it points to.
    std::unique_ptr<tPodminky> root, useky, mistnosti;
    QStringList chyby;
};

TEST_F(PodminkyTest, CompartmentAndRoomConditions)
{
    Otevri("kancelare");
    tUsek& u0 = Usek(0);
    tMistnost* room = u0.MistnostI(0);
    // The table dereferences this room without another check; its room cases all use compartment
    // 0.
    ASSERT_NE(room, nullptr);
    const struct
    {
        int usek;
        QString podminka;
        bool room;
        bool vysledek;
    } cases[]{
        {0, {}, false, true},
        {0, u"SPB = 'II'"_s, false, true}, // the result key <SPB>, named without brackets
        {1, u"SPB = 'II'"_s, false, false},
        {1, u"SPB = 'V'"_s, false, true},
        {0, u"not NutnoEPS"_s, false, true},
        {0, u"Hpu > 0"_s, true, true}, // only the compartment has it
        {0, u"(SPB = 'II') and (PlochaM > 0)"_s, true, true},
    };
    for (const auto& c : cases) {
        // The compartment is set before its room, because a name the room lacks, such as Hpu, is
        // looked up in the compartment's current record.
        useky->Objekt(Usek(c.usek));
        if (c.room)
            mistnosti->Objekt(*Usek(c.usek).MistnostI(0));
        tPodminky& p = c.room ? *mistnosti : *useky;
        EXPECT_EQ(p.RunScript(c.podminka, u"Sekce"_s), c.vysledek) << c.podminka.toStdString();
    }
    EXPECT_EQ(chyby, QStringList());
}

TEST_F(PodminkyTest, ComputedFlagAndRecordCount)
{
    Otevri("sklad");
    useky->Objekt(Usek(0));
    EXPECT_TRUE(useky->RunScript(u"NutnoEPS"_s, u"Úseky"_s));
    // The record is set again after each change of the count, before the condition runs: 2 > 1
    // holds, 1 > 1 does not.
    useky->SetPocet(2);
    useky->Objekt(Usek(0));
    EXPECT_TRUE(useky->RunScript(u"Pocet > 1"_s, u"Úseky"_s));
    useky->SetPocet(1);
    useky->Objekt(Usek(0));
    EXPECT_FALSE(useky->RunScript(u"Pocet > 1"_s, u"Úseky"_s));
    EXPECT_EQ(chyby, QStringList());
}

TEST_F(PodminkyTest, NameDefinedNowhereIsReportedAndFalse)
{
    Otevri("kancelare");
    useky->Objekt(Usek(0));
    EXPECT_FALSE(useky->RunScript(u"Neexistuje = 1"_s, u"Úseky"_s));
    // One failing condition gives one report, made of a caption and a text. Only the beginning is
    // compared, which leaves the wording of the evaluator's own message open.
    ASSERT_EQ(chyby.size(), 1);
    EXPECT_TRUE(chyby[0].startsWith(u"Chyba v podmínce|Sekce: Úseky\r\nPodmínka: Neexistuje = 1\r\nChyba: "_s))
        << chyby[0].toStdString();
    // A good condition on the same record still works.
    EXPECT_TRUE(useky->RunScript(u"SPB = 'II'"_s, u"Úseky"_s));
}

TEST_F(PodminkyTest, TableRowsAndRouteRows)
{
    Otevri("kancelare");
    useky->Objekt(Usek(0));
    tPodminky konstrukce(doc->Data(), useky.get());
    konstrukce.Radek({{u"Odolnost"_s, ConditionValue::integer(45)}, {u"Druh"_s, ConditionValue::string(u"DP1"_s)}});
    EXPECT_TRUE(konstrukce.RunScript(u"(Odolnost >= 30) and (Druh = 'DP1')"_s, u"Konstrukce"_s));
    // The second row must replace the first: Druh stays the same and only Odolnost drops from 45
    // to 15, below the limit of 30.
    konstrukce.Radek({{u"Odolnost"_s, ConditionValue::integer(15)}, {u"Druh"_s, ConditionValue::string(u"DP1"_s)}});
    EXPECT_FALSE(konstrukce.RunScript(u"(Odolnost >= 30) and (Druh = 'DP1')"_s, u"Konstrukce"_s));

    // A segment row sees its segment; a sum row has no record values and asks the compartment.
    const auto rows = RadkyCest(Usek(0));
    // Guards the indexing below: row 0 is a segment and row 2 a sum.
    ASSERT_EQ(rows.size(), 6u);
    tPodminky cesty(doc->Data(), useky.get());
    cesty.Cesta(*rows[0]);
    EXPECT_TRUE(cesty.RunScript(u"DelkaCesty > 0"_s, u"Cesty"_s));
    cesty.Cesta(*rows[2]);
    EXPECT_TRUE(cesty.RunScript(u"SPB = 'II'"_s, u"Cesty"_s));
    EXPECT_EQ(chyby, QStringList());
}

} // namespace
} // namespace kx
