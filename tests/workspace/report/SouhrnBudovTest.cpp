// The buildings summary written before a report run, on the example documents calculated headless.
#include "support/Examples.h"

#include "core/app/Exceptions.h"
#include "core/datafile/DataFile.h"
#include "model/common/Usek.h"
#include "model/common/Useky.h"
#include "model/document/Dokument.h"
#include "standards/StandardsTables.h"
#include "workspace/report/SouhrnBudov.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

const QString kObjekt = u"\\Objekt\\"_s;

std::unique_ptr<tDokument> Spocitany(std::unique_ptr<tDataFile> data)
{
    auto doc = std::make_unique<tDokument>(std::move(data));
    doc->Prepocitej();
    return doc;
}

std::unique_ptr<tDataFile> Priklad(const char* folder)
{
    return tDataFile::CreateFromFile(test::ExampleDocument(QString::fromUtf8(folder)));
}

// The same example with two building objects "A" and "B"; several objects when vice.
std::unique_ptr<tDataFile> DveBudovy(const char* folder, bool vice)
{
    auto data = Priklad(folder);
    data->WriteString(kObjekt, u"Budovy"_s, wsCommaSep, u"A,B"_s);
    data->WriteInteger(kObjekt, u"TypVypoctu"_s, vice ? 1 : 0);
    return data;
}

QString Hodnota(tDokument& doc, tPol& budova, const QString& key)
{
    return doc.Data().ReadString(budova.Section(), key, u"-"_s);
}

class SouhrnBudovTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { (void)StandardsTables::instance(); }
};

struct Pripad
{
    const char* folder;
    QStringList pravdive; // Boolean keys that are True; every other Boolean key is False
    QString spb02, spb04;
    int osoby;
    QString potrubi;
};

TEST_F(SouhrnBudovTest, ExampleDocuments)
{
    // Levels as the examples' worked results give them; dilna's calculation fails (level 0).
    const QList<Pripad> pripady{
        {"kancelare", {u"SPB02_II"_s, u"SPB02_V"_s, u"Norma02"_s, u"Odstupy02"_s, u"Cesty02"_s}, u"2,5,"_s, {}, 19,
         u"100"_s},
        {"bytovy-dum", {u"SPB02_II"_s, u"Norma02"_s, u"Odstupy02"_s, u"Cesty02"_s}, u"2,2,2,"_s, {}, 7, u"80"_s},
        {"skola", {u"SPB02_I"_s, u"SPB02_II"_s, u"Norma02"_s, u"Cesty02"_s}, u"1,2,"_s, {}, 92, u"100"_s},
        {"dilna", {u"Norma04"_s}, {}, u"0,"_s, 0, {}},
        {"sklad", {u"SPB04_IV"_s, u"Norma04"_s, u"Norma45"_s, u"NutnoEPS"_s}, {}, u"4,"_s, 0, {}},
        {"garaze", {u"SPB04_I"_s, u"Norma04"_s, u"NutnoSHZ"_s}, {}, u"1,"_s, 0, u"100"_s},
    };
    QStringList logicke{u"Norma02"_s, u"Norma04"_s, u"Norma45"_s, u"Norma34"_s, u"NutnoEPS"_s, u"NutnoSHZ"_s,
                        u"NutnoSHZ2"_s, u"NutnoSOZ"_s, u"VnitrniVoda"_s, u"Odstupy02"_s, u"Odstupy04"_s,
                        u"Cesty02"_s, u"Cesty04"_s, u"ZjednodusenyVypocet"_s, u"TiskHP"_s};
    for (const char* r : {"I", "II", "III", "IV", "V", "VI", "VII"})
        logicke << u"SPB02_"_s + QString::fromUtf8(r) << u"SPB04_"_s + QString::fromUtf8(r);

    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.folder);
        auto doc = Spocitany(Priklad(p.folder));
        tSouhrnBudov(*doc).ZapisData();
        tPol& b = *doc->Budovy().front();
        for (const QString& key : logicke)
            EXPECT_EQ(Hodnota(*doc, b, key), p.pravdive.contains(key) ? u"1"_s : u"0"_s) << key.toStdString();
        EXPECT_EQ(doc->Data().ReadString(b.Section(), u"SPB02"_s, {}), p.spb02);
        EXPECT_EQ(doc->Data().ReadString(b.Section(), u"SPB04"_s, {}), p.spb04);
        EXPECT_EQ(Hodnota(*doc, b, u"PocetOsob"_s), QString::number(p.osoby));
        EXPECT_EQ(doc->Data().ReadString(b.Section(), u"vodaPotrubi"_s, {}), p.potrubi);
        EXPECT_EQ(Hodnota(*doc, b, u"TiskTechZarizeni"_s), u"1"_s);
        EXPECT_EQ(doc->Data().ReadString(kObjekt, u"TiskTechZarizeni"_s, {}), u"1"_s);
    }
}

TEST_F(SouhrnBudovTest, SeveralObjectsSummariseTheirOwnCompartments)
{
    auto doc = Spocitany(DveBudovy("kancelare", true));
    const QList<tPol*> budovy = doc->Budovy();
    ASSERT_EQ(budovy.size(), 2);
    // The first compartment (level II) stays in A, the others go to B.
    const QList<tPolItem>& useky = doc->Useky().Items();
    ASSERT_GE(useky.size(), 2);
    static_cast<tUsek*>(useky[0].object)->SetBudova(budovy[0]->GUID());
    for (qsizetype i = 1; i < useky.size(); ++i)
        static_cast<tUsek*>(useky[i].object)->SetBudova(budovy[1]->GUID());

    tSouhrnBudov(*doc).ZapisData();
    EXPECT_EQ(doc->Data().ReadString(budovy[0]->Section(), u"SPB02"_s, {}), u"2,"_s);
    EXPECT_EQ(doc->Data().ReadString(budovy[1]->Section(), u"SPB02"_s, {}), u"5,"_s);
    EXPECT_EQ(Hodnota(*doc, *budovy[0], u"SPB02_V"_s), u"0"_s);
    EXPECT_EQ(Hodnota(*doc, *budovy[1], u"SPB02_V"_s), u"1"_s);
    EXPECT_EQ(Hodnota(*doc, *budovy[0], u"PocetOsob"_s).toInt() + Hodnota(*doc, *budovy[1], u"PocetOsob"_s).toInt(),
              19);
}

TEST_F(SouhrnBudovTest, OneObjectGivesEveryBuildingTheSameSummaryAtEveryRun)
{
    auto doc = Spocitany(DveBudovy("kancelare", false));
    const QList<tPol*> budovy = doc->Budovy();
    ASSERT_EQ(budovy.size(), 2);
    tSouhrnBudov souhrn(*doc);
    souhrn.ZapisData();
    souhrn.ZapisData();
    for (tPol* b : budovy) {
        EXPECT_EQ(Hodnota(*doc, *b, u"PocetOsob"_s), u"19"_s);
        EXPECT_EQ(doc->Data().ReadString(b->Section(), u"SPB02"_s, {}), u"2,5,"_s);
        EXPECT_EQ(doc->Data().ReadString(b->Section(), u"vodaPotrubi"_s, {}), u"100"_s);
    }
}

TEST_F(SouhrnBudovTest, UnknownStandardOrLevelEndsTheRun)
{
    struct
    {
        int norma;
        int stupen;
        QString zprava;
    } const pripady[]{
        {99, 2, u"Neznámá norma \"99\""_s},
        {2, 8, u"Neznámý stupeň požární bezpečnosti 8"_s},
        {2, -1, u"Neznámý stupeň požární bezpečnosti -1"_s},
    };
    for (const auto& p : pripady) {
        auto doc = Spocitany(Priklad("kancelare"));
        auto* usek = static_cast<tUsek*>(doc->Useky().Items().front().object);
        usek->Norma = p.norma;
        usek->StupenPozBezpecnosti = p.stupen;
        try {
            tSouhrnBudov(*doc).ZapisData();
            ADD_FAILURE() << "no error for " << p.norma << "/" << p.stupen;
        } catch (const Exception& e) {
            EXPECT_TRUE(e.message().startsWith(p.zprava)) << e.message().toStdString();
        }
    }
}

TEST(SouhrnBudovRodina, FamiliesOfCodes)
{
    for (int kod : {2, 33, 35, 342})
        EXPECT_EQ(tSouhrnBudov::Rodina(kod), 2) << kod;
    for (int kod : {4, 42, 45, 344})
        EXPECT_EQ(tSouhrnBudov::Rodina(kod), 4) << kod;
    for (int kod : {0, 3, 34, 802})
        EXPECT_EQ(tSouhrnBudov::Rodina(kod), 0) << kod;
}

} // namespace
} // namespace kx
