// The buildings summary written before a report run, on the example documents calculated headless.
#include "support/Examples.h"

#include "core/app/Exceptions.h"
#include "core/datafile/DataFile.h"
#include "core/richtext/RichDocument.h"
#include "model/base/Klic.h"
#include "model/base/ResultKeys.h"
#include "model/common/Usek.h"
#include "model/common/Useky.h"
#include "model/document/Dokument.h"
#include "report/CarriedTemplates.h"
#include "report/ClipboardFormats.h"
#include "report/Generator.h"
#include "standards/StandardsTables.h"
#include "workspace/report/ReportSource.h"
#include "workspace/report/SouhrnBudov.h"

#include <QRegularExpression>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

// Loads the example documents, recalculates them, lets tSouhrnBudov write its building summary
// into the document's data and reads the stored keys back. Inputs such as the building list go
// into the data file before Spocitany builds and calculates the document. Compartment assignments
// and forced codes or results are set after it and before ZapisData, so that the calculation
// cannot replace them. One test carries on into the report generator, and the last one checks the
// mapping of codes to families alone.
const QString kObjekt = u"\\Objekt\\"_s;

// Takes over the data file and hands back a calculated document. The calculation has to come
// before ZapisData, which summarises its levels and results, and keys that the calculation should
// see must be in the data before this call.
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
    // The list is replaced while the data is still a bare file, so the document is built with
    // these two buildings.
    data->WriteString(kObjekt, u"Budovy"_s, wsCommaSep, u"A,B"_s);
    data->WriteInteger(kObjekt, u"TypVypoctu"_s, vice ? 1 : 0);
    return data;
}

// The default is a dash, so a key that was not stored differs from a stored False, which reads as
// 0. Reads with an empty default elsewhere in these tests treat a missing key and an empty value
// alike.
QString Hodnota(tDokument& doc, tPol& budova, const QString& key)
{
    return doc.Data().ReadString(budova.Section(), key, u"-"_s);
}

class SouhrnBudovTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { (void)StandardsTables::instance(); }
};

// One example with its expected summary. The level lists are compared as stored, with a comma
// after the last level too: levels 2 and 5 read "2,5,". An empty string means that the family has
// no compartment here.
struct Pripad
{
    const char* folder;
    QStringList pravdive; // Boolean keys that are True; every other Boolean key is False
    QString spb02, spb04;
    int osoby;
    QString potrubi;
};

// Checks the first building of six examples: the keys expected to be True and, just as strictly,
// the others as False. The dilna row shows level 0, which enters the list as "0," but sets none of
// the seven level keys.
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
    // With seven level keys for each of the two families appended below, 15 + 14 = 29 keys are
    // checked per example. A key missing here would go unchecked even if a row named it in
    // pravdive.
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
        // The flag is stored twice: in the building's section and, for the construction as a
        // whole, in the object's section.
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
    // The assignment is made after the calculation, so the levels stay as calculated and what
    // changes is the building that counts the compartment.
    static_cast<tUsek*>(useky[0].object)->SetBudova(budovy[0]->GUID());
    for (qsizetype i = 1; i < useky.size(); ++i)
        static_cast<tUsek*>(useky[i].object)->SetBudova(budovy[1]->GUID());

    tSouhrnBudov(*doc).ZapisData();
    // The example's whole list "2,5," splits into "2," for A and "5," for B. A summary that
    // ignored the assignment would give both buildings the full list.
    EXPECT_EQ(doc->Data().ReadString(budovy[0]->Section(), u"SPB02"_s, {}), u"2,"_s);
    EXPECT_EQ(doc->Data().ReadString(budovy[1]->Section(), u"SPB02"_s, {}), u"5,"_s);
    EXPECT_EQ(Hodnota(*doc, *budovy[0], u"SPB02_V"_s), u"0"_s);
    EXPECT_EQ(Hodnota(*doc, *budovy[1], u"SPB02_V"_s), u"1"_s);
    // How the 19 persons divide is left open; the sum shows that none is lost or counted in both
    // buildings.
    EXPECT_EQ(Hodnota(*doc, *budovy[0], u"PocetOsob"_s).toInt() + Hodnota(*doc, *budovy[1], u"PocetOsob"_s).toInt(),
              19);
}

// With TypVypoctu 0 the compartments are not divided, so both buildings carry the totals of the
// whole document.
TEST_F(SouhrnBudovTest, OneObjectGivesEveryBuildingTheSameSummaryAtEveryRun)
{
    auto doc = Spocitany(DveBudovy("kancelare", false));
    const QList<tPol*> budovy = doc->Budovy();
    ASSERT_EQ(budovy.size(), 2);
    // The same summary object runs twice: sums or lists carried over from the first run would show
    // as 38 persons or "2,5,2,5,".
    tSouhrnBudov souhrn(*doc);
    souhrn.ZapisData();
    souhrn.ZapisData();
    for (tPol* b : budovy) {
        EXPECT_EQ(Hodnota(*doc, *b, u"PocetOsob"_s), u"19"_s);
        EXPECT_EQ(doc->Data().ReadString(b->Section(), u"SPB02"_s, {}), u"2,5,"_s);
        EXPECT_EQ(doc->Data().ReadString(b->Section(), u"vodaPotrubi"_s, {}), u"100"_s);
    }
}

// Each row has one bad value: code 99 comes with the valid level 2, and levels 8 and -1 come with
// the valid code 2. These two lie just outside the accepted 0 to 7, where 0 is the level of a
// failed calculation.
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
        // Set after the calculation, which would otherwise put its own level in place of the
        // forced one.
        usek->Norma = p.norma;
        usek->StupenPozBezpecnosti = p.stupen;
        try {
            tSouhrnBudov(*doc).ZapisData();
            // Reached when ZapisData returns normally; without this line a run that raised nothing
            // would pass.
            ADD_FAILURE() << "no error for " << p.norma << "/" << p.stupen;
        } catch (const Exception& e) {
            EXPECT_TRUE(e.message().startsWith(p.zprava)) << e.message().toStdString();
        }
    }
}

// The family of every compartment's code decides its level keys and lists; routes and
// distances count by the code reduced to its family part (342 as 2, 344 as 4).
TEST_F(SouhrnBudovTest, CodesOfTheCompartments)
{
    // One code given to all compartments, with the keys it should set. Codes 35 and 42 set neither
    // routes nor distances and 45 sets distances but no routes, yet the levels are listed for all
    // of them.
    struct Pripad
    {
        int norma;
        QStringList pravdive; // of the keys below
        QString spb02, spb04;
    };
    // kancelare: levels II and V, the first compartment with escape routes and distances.
    const QList<Pripad> pripady{
        {2, {u"Norma02"_s, u"Cesty02"_s, u"Odstupy02"_s}, u"2,5,"_s, {}},
        {33, {u"Norma02"_s, u"Cesty02"_s, u"Odstupy02"_s}, u"2,5,"_s, {}},
        {342, {u"Norma02"_s, u"Cesty02"_s, u"Odstupy02"_s}, u"2,5,"_s, {}},
        {35, {u"Norma02"_s}, u"2,5,"_s, {}},
        {4, {u"Norma04"_s, u"Cesty04"_s, u"Odstupy04"_s}, {}, u"2,5,"_s},
        {344, {u"Norma04"_s, u"Cesty04"_s, u"Odstupy04"_s}, {}, u"2,5,"_s},
        {45, {u"Norma04"_s, u"Odstupy04"_s}, {}, u"2,5,"_s},
        {42, {u"Norma04"_s}, {}, u"2,5,"_s},
    };
    const QStringList klice{u"Norma02"_s, u"Norma04"_s, u"Cesty02"_s, u"Cesty04"_s, u"Odstupy02"_s, u"Odstupy04"_s};
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.norma);
        auto doc = Spocitany(Priklad("kancelare"));
        for (const tPolItem& item : doc->Useky().Items()) {
            item.object->Norma = p.norma;
            // The 0802 calculation's own result goes with its code.
            item.object->WriteBool(NameResult(u"Norma02"_s), tSouhrnBudov::Rodina(p.norma) == 2);
        }
        tSouhrnBudov(*doc).ZapisData();
        tPol& b = *doc->Budovy().front();
        for (const QString& key : klice)
            EXPECT_EQ(Hodnota(*doc, b, key), p.pravdive.contains(key) ? u"1"_s : u"0"_s) << key.toStdString();
        EXPECT_EQ(doc->Data().ReadString(b.Section(), u"SPB02"_s, {}), p.spb02);
        EXPECT_EQ(doc->Data().ReadString(b.Section(), u"SPB04"_s, {}), p.spb04);
        // The level keys move with the family: for 344 Rodina gives 4, so levels 2 and 5 must set
        // SPB04_II and SPB04_V.
        const QString family = tSouhrnBudov::Rodina(p.norma) == 2 ? u"SPB02_"_s : u"SPB04_"_s;
        EXPECT_EQ(Hodnota(*doc, b, family + u"II"_s), u"1"_s);
        EXPECT_EQ(Hodnota(*doc, b, family + u"V"_s), u"1"_s);
    }
}

// With no fire-water pipe anywhere the first compartment supplies the fire-water values; a
// building without compartments of its own has nothing to print.
TEST_F(SouhrnBudovTest, FireWaterAndABuildingWithoutCompartments)
{
    auto data = Priklad("kancelare");
    data->WriteString(kObjekt, u"Budovy"_s, wsCommaSep, u"A,B,C"_s);
    data->WriteInteger(kObjekt, u"TypVypoctu"_s, 1);
    auto doc = Spocitany(std::move(data));
    const QList<tPol*> budovy = doc->Budovy();
    ASSERT_EQ(budovy.size(), 3);
    const QList<tPolItem>& useky = doc->Useky().Items();
    const QString hydrant[2] = {u"první"_s, u"druhý"_s};
    // All compartments go to A first and the last one is moved to B below, which leaves C with
    // none. The pipe result is set to 0 in each, since the calculated example has 100 there and
    // would not reach the case without a pipe.
    for (qsizetype i = 0; i < useky.size(); ++i) {
        auto* usek = static_cast<tUsek*>(useky[i].object);
        usek->SetBudova(budovy[0]->GUID());
        usek->WriteFloat(NameResult(u"vodaPotrubi"_s), 0);
        usek->WriteStr(NameResult(u"vodaHydrant"_s), hydrant[i % 2]);
    }
    static_cast<tUsek*>(useky.back().object)->SetBudova(budovy[1]->GUID());
    tSouhrnBudov(*doc).ZapisData();
    EXPECT_EQ(doc->Data().ReadString(budovy[0]->Section(), u"vodaHydrant"_s, {}), hydrant[0]);
    EXPECT_EQ(doc->Data().ReadString(budovy[1]->Section(), u"vodaHydrant"_s, {}), hydrant[1]);

    tPol& c = *budovy[2];
    // Read through Hodnota, a 0 proves that the key is stored as False for the empty building and
    // not just left out.
    EXPECT_EQ(Hodnota(*doc, c, u"TiskTechZarizeni"_s), u"0"_s);
    for (const char* r : {"I", "II", "III", "IV", "V", "VI", "VII"})
        for (const QString& family : {u"SPB02_"_s, u"SPB04_"_s})
            EXPECT_EQ(Hodnota(*doc, c, family + QString::fromUtf8(r)), u"0"_s);
    EXPECT_EQ(doc->Data().ReadString(c.Section(), u"SPB02"_s, {}), QString());
    EXPECT_EQ(doc->Data().ReadString(c.Section(), u"SPB04"_s, {}), QString());
    EXPECT_EQ(doc->Data().ReadString(c.Section(), u"vodaHydrant"_s, {}), QString());
    EXPECT_EQ(doc->Data().ReadString(kObjekt, u"TiskTechZarizeni"_s, {}), u"1"_s) << "any building sets it";
}

// The complete report of a construction of several objects, its list naming one building twice:
// each building is summarised and printed once, with its own compartments.
TEST_F(SouhrnBudovTest, ReportOfSeveralObjectsPrintsEachBuildingOnce)
{
    auto data = Priklad("kancelare");
    const QString g1 = u"{11111111-1111-1111-1111-111111111111}"_s;
    const QString g2 = u"{22222222-2222-2222-2222-222222222222}"_s;
    // The first building is named again at the end of the list; a report that followed the raw
    // list would print Objekt A twice.
    data->WriteString(kObjekt, u"Budovy"_s, wsCommaSep, g1 + u',' + g2 + u',' + g1);
    data->WriteInteger(kObjekt, u"TypVypoctu"_s, 1);
    for (const auto& [g, name] : {std::pair{g1, u"Objekt A"_s}, std::pair{g2, u"Objekt B"_s}}) {
        data->WriteString(u"\\Budova\\"_s + g + u'\\', u"Name"_s, wsString, name);
        data->WriteString(u"\\Budova\\"_s + g + u'\\', u"GUID"_s, wsString, g);
    }
    auto doc = Spocitany(std::move(data));
    const QList<tPolItem>& useky = doc->Useky().Items();
    ASSERT_EQ(useky.size(), 2);
    static_cast<tUsek*>(useky[0].object)->SetBudova(g1);
    static_cast<tUsek*>(useky[1].object)->SetBudova(g2);
    // The summary has to be in the document's data before the report source is built from that
    // document.
    tSouhrnBudov(*doc).ZapisData();

    RichDocument tmpl;
    for (const CarriedTemplate& t : CarriedTemplates())
        if (t.fileName == u"Kalorix Office.kxt"_s)
            tmpl.load(t.bytes);
    CalcReportSource source(tReportData::Of(*doc, test::ExampleDocument(u"kancelare"_s)), {});
    TemplateGenerator generator(&source);
    // Source and generator point at each other: the generator is built on the source, and the
    // source's hooks get the generator before DoGenerate starts. Both are declared ahead of root,
    // so they outlive it.
    source.Hooks().generator = &generator;
    RichDocument out;
    auto root = source.OpenRoot();
    generator.DoGenerate(out, tmpl, root.get(), 0);
    const QStringList lines = ReportPlainText(*out.document()).split(u'\n');
    for (const QString& name : {u"Objekt A"_s, u"Objekt B"_s}) {
        // The word Objekt stands twice in a heading, once before the name and once in it, as in
        // "1. Objekt Objekt A". The anchors keep other lines that mention the name from counting.
        const QRegularExpression heading(u"^\\d+\\. Objekt "_s + QRegularExpression::escape(name) + u"$"_s);
        EXPECT_EQ(lines.filter(heading).size(), 1) << name.toStdString();
    }
    // A building without a hydrant value prints no hydrant sentence (no empty "Nejbližší hydrant: .").
    const qsizetype hydranty = lines.filter(QRegularExpression(u"^Nejbližší hydrant"_s)).size();
    EXPECT_GE(hydranty, 1);
    EXPECT_LE(hydranty, 2);
    EXPECT_EQ(lines.filter(QRegularExpression(u"^Nejbližší hydrant: \\.$"_s)).size(), 0);
    const qsizetype a = lines.indexOf(QRegularExpression(u"^\\d+\\. Objekt Objekt A$"_s));
    const qsizetype b = lines.indexOf(QRegularExpression(u"^\\d+\\. Objekt Objekt B$"_s));
    // indexOf returns -1 for a missing heading. The slices below also need A's heading first: A is
    // the lines from a up to b, and B runs from b to the end.
    ASSERT_TRUE(a >= 0 && b > a);
    EXPECT_TRUE(lines.mid(a, b - a).join(u'\n').contains(useky[0].object->Name));
    // The tab limits the match to the name directly followed by another column, so a mention in
    // running text does not count.
    EXPECT_FALSE(lines.mid(a, b - a).join(u'\n').contains(useky[1].object->Name + u'\t'));
    EXPECT_TRUE(lines.mid(b).join(u'\n').contains(useky[1].object->Name + u'\t'));
}

// What the summary stores on the buildings and the object is read back through the key schema: every
// key is the schema's, stored with the schema's type.
TEST_F(SouhrnBudovTest, StoresOnlyTheSchemasKeys)
{
    // One example of each family, so that keys of both standards are stored and looked up.
    for (const char* folder : {"kancelare", "sklad"}) {
        SCOPED_TRACE(folder);
        auto doc = Spocitany(DveBudovy(folder, true));
        tSouhrnBudov(*doc).ZapisData();
        QStringList sections{kObjekt};
        for (tPol* b : doc->Budovy())
            sections << b->Section();
        QStringList faults;
        for (const QString& name : sections) {
            const DataSection& section = doc->Data().FindSection(name);
            // An empty section would leave the loop with nothing to check and let the test pass.
            ASSERT_GT(section.Count(), 0) << name.toStdString();
            for (qsizetype j = 0; j < section.Count(); ++j) {
                const QString line = section.Names(j);
                const QStringView key = KlicRadku(line);
                if (key.isEmpty()) // a result follows its own rule
                    continue;
                // A key may belong to either standard's schema; it counts as unknown when neither
                // lookup finds it.
                const tKlic* k = NajdiKlic(key, tRodinaKlicu::Csn0802);
                if (!k)
                    k = NajdiKlic(key, tRodinaKlicu::Csn0804);
                if (!k)
                    faults << name + u' ' + line + u": unknown key"_s;
                else if (line.endsWith(u".type"_s)
                         && !k->TypSouhlasi(tDataFile::StoredInteger(section.ValueFromIndex(j), -1)))
                    faults << name + u' ' + line + u": not the schema's type"_s;
            }
        }
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    }
}

// No single digit decides the family: 33 and 35 belong to 2, and 342 and 344 to 2 and 4, while 34
// alone and 802 give 0, the answer for a code of neither family.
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
