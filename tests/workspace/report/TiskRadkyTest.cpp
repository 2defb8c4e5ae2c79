// Report rows of routes, distances and extinguishers, and the summaries of a route's sum row.
#include "support/Examples.h"

#include "core/datafile/DataFile.h"
#include "model/base/Seznam.h"
#include "model/common/Cesta.h"
#include "model/common/Odstup.h"
#include "model/common/Usek.h"
#include "model/common/Useky.h"
#include "model/document/Dokument.h"
#include "standards/StandardsTables.h"
#include "workspace/report/TiskRadky.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

// Checks how a compartment's routes, distances and extinguishers become report rows, and how a
// route's sum row condenses its segment rows. The fixture opens example documents without
// recalculating them, hands out compartments by index and reduces a list of route rows to a short
// string of their kinds in order. Some tests change keys of the data or the compartment before the
// rows are built. The last test needs no document: it makes segment rows by hand and runs the
// summary kinds over them.
class TiskRadkyTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { (void)StandardsTables::instance(); }

    static std::unique_ptr<tDokument> Otevri(const char* folder)
    {
        return tDokument::Open(test::ExampleDocument(QString::fromUtf8(folder)));
    }
    // The reference points into the document, so the document has to outlive it, and the index
    // must be in range.
    static tUsek& Usek(tDokument& doc, int i) { return *static_cast<tUsek*>(doc.Useky().Items().at(i).object); }

    // The row kinds in order: "B" first segment, "s" further segment, "S<n>" sum of n rows.
    static QString Tvar(const std::vector<std::unique_ptr<tTiskCest>>& rows)
    {
        QStringList out;
        // Suma is asked first, so a sum row shows its count whatever its BreakMerge says.
        for (const auto& r : rows)
            out.append(r->Suma() ? u"S%1"_s.arg(r->Pocet()) : (r->BreakMerge() ? u"B"_s : u"s"_s));
        return out.join(u' ');
    }
};

TEST_F(TiskRadkyTest, RouteRowsFollowVariantsRoutesAndSegments)
{
    // Two routes of two segments each in one variant: each sum covers its own route.
    auto doc = Otevri("kancelare");
    tUsek& u = Usek(*doc, 0);
    auto rows = RadkyCest(u);
    EXPECT_EQ(Tvar(rows), u"B s S2 B s S2"_s);
    // The size is asserted before rows are indexed. Index 2 is the sum of the first route and
    // index 3 opens the second.
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0]->Cesta(), rows[1]->Cesta());
    EXPECT_NE(rows[0]->Cesta(), rows[3]->Cesta());
    EXPECT_FALSE(rows[0]->NamesList().isEmpty());
    EXPECT_TRUE(rows[2]->NamesList().isEmpty());

    EXPECT_EQ(Tvar(RadkyCest(Usek(*doc, 1))), QString());
}

TEST_F(TiskRadkyTest, RoutesOfThreeSegmentsAndOfOne)
{
    // The second route keeps its first segment only; the first gets a third one.
    auto data = tDataFile::CreateFromFile(test::ExampleDocument(u"kancelare"_s));
    QStringList cesty;
    for (qsizetype i = 0; i < data->Count(); ++i)
        if (data->SectionName(i).startsWith(u"\\Cesta\\"_s))
            cesty.append(data->SectionName(i));
    ASSERT_EQ(cesty.size(), 2);
    // The arguments 0, 0 keep the first entry of the comma list. The data is shortened before
    // tDokument takes it over, so the route is built with one segment from the start.
    const QString prvni = data->ReadCommaString(cesty[1], u"Cesty"_s, {}).section(u',', 0, 0);
    data->WriteString(cesty[1], u"Cesty"_s, wsCommaSep, prvni);
    tDokument doc(std::move(data));
    tUsek& u = Usek(doc, 0);
    u.VarCesty(0)->Cesta(0)->PridejUsek(u"Třetí"_s);
    const auto rows = RadkyCest(u);
    // The route of three segments ends in S3, while the route of one segment gets no sum row and
    // shows as a lone B.
    EXPECT_EQ(Tvar(rows), u"B s s S3 B"_s);
}

TEST_F(TiskRadkyTest, DistanceRowsAndNoRowsWithoutVariants)
{
    auto doc = Otevri("kancelare");
    auto rows = RadkyOdstupu(Usek(*doc, 0));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->VarOdstupu(), Usek(*doc, 0).VarOdstupu(0));
    EXPECT_FALSE(rows[0]->NamesList().isEmpty());
    EXPECT_TRUE(RadkyOdstupu(Usek(*doc, 1)).empty());
}

TEST_F(TiskRadkyTest, MakingAndReadingRowsLeavesTheDocumentAsItWas)
{
    auto doc = Otevri("kancelare");
    // The saved bytes are compared with this copy at the end. The loops call NamesList as well,
    // because reading a row must leave the document alone just as making it does.
    const QByteArray before = doc->Data().SaveToBytes();
    for (const tPolItem& item : doc->Useky().Items()) {
        auto& u = *static_cast<tUsek*>(item.object);
        for (const auto& r : RadkyCest(u))
            (void)r->NamesList();
        for (const auto& r : RadkyOdstupu(u))
            (void)r->NamesList();
        (void)RadkyPHP(u);
    }
    EXPECT_EQ(doc->Data().SaveToBytes(), before);
}

TEST_F(TiskRadkyTest, ExtinguisherRows)
{
    auto doc = Otevri("kancelare");
    tUsek& u = Usek(*doc, 0);
    u.WriteInteger(u"PHP.Rows"_s, 3);
    // A record holds four comma-separated fields, read back as Pocet, Typ, PocetHJ and HasSchop.
    // The quotes keep the comma of "21A, 113B" inside the second field.
    u.WriteStr(u"PHP.0"_s, u"2,\"21A, 113B\",6,21A"_s);
    u.WriteStr(u"PHP.1"_s, u"0,CO2,0,34B"_s); // no extinguisher: not a record
    u.WriteStr(u"PHP.2"_s, u"x,pěna,y,13A"_s); // not numbers: 0, not a record either
    u.WriteFloat(u"Plocha"_s, 12.5);
    auto rows = RadkyPHP(u);
    ASSERT_EQ(rows.size(), 1u);
    const mainvyp::tPHP& r = *rows[0];
    const struct
    {
        // Names are matched without regard to case, as pocethj shows. Plocha is not a field of the
        // record: it comes from the compartment and prints with two decimals when no format is
        // given.
        QString name, format, value;
    } cases[]{
        {u"Pocet"_s, {}, u"2"_s},           {u"pocethj"_s, u"%3d"_s, u"  6"_s},
        {u"Typ"_s, {}, u"21A, 113B"_s},     {u"HasSchop"_s, u"[%s]"_s, u"[21A]"_s},
        {u"Plocha"_s, {}, u"12,50"_s},      {u"Plocha"_s, u"%.1f"_s, u"12,5"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(r.ReadValue(c.name, c.format), c.value) << c.name.toStdString();
    EXPECT_EQ(mainvyp::tPHP::NamesList(),
              u"Pocet.type=2\r\nTyp.type=3\r\nPocetHJ.type=2\r\nHasSchop.type=3\r\n"_s);
    // An empty record text leaves Usek null even though a compartment was passed.
    EXPECT_EQ(mainvyp::tPHP(&u, QString()).Usek, nullptr);
}

TEST(TiskCestSuma, SummariesOverSegmentRows)
{
    struct Pripad
    {
        QStringList hodnoty; // one per segment row; "-" stores no value
        tTypeValue typ;
        tTypSumace sumace;
        QString format;
        QString vysledek;
    };
    // A text sum keeps a place for a blank or missing value, while numeric summaries skip what is
    // not a number: 1,5, x and 2 give 3,50. Integer averages round a half to the even neighbour: 1
    // and 2 average 1,5 and give 2, and 2 and 3 average 2,5 and give 2 too.
    const QList<Pripad> pripady{
        {{u"A"_s, u""_s, u"C"_s}, tvString, tsuSuma, {}, u"A, , C"_s},
        {{u"A"_s, u"-"_s, u"C"_s}, tvString, tsuSuma, u"(%s)"_s, u"(A, , C)"_s},
        {{u"1,5"_s, u"x"_s, u"2"_s}, tvFloat, tsuSuma, {}, u"3,50"_s},
        {{u"1"_s, u"2"_s, u"-"_s}, tvInteger, tsuSuma, u"%3d"_s, u"  3"_s},
        {{u"1"_s, u"2"_s}, tvInteger, tsuAvg, {}, u"2"_s},
        {{u"2"_s, u"3"_s}, tvInteger, tsuAvg, {}, u"2"_s},
        {{u"1"_s, u"2"_s}, tvFloat, tsuAvg, {}, u"1,50"_s},
        {{u"1,5"_s, u"x"_s, u"0,5"_s, u"-"_s}, tvFloat, tsuMin, {}, u"0,50"_s},
        {{u"1,5"_s, u"x"_s, u"0,5"_s}, tvFloat, tsuMax, u"%.1f"_s, u"1,5"_s},
        {{u"7"_s, u"-3"_s, u"2,5"_s}, tvInteger, tsuMin, {}, u"-3"_s},
        {{u"b"_s, u""_s, u"a"_s}, tvString, tsuMin, {}, u"a"_s},
        {{u"b"_s, u""_s, u"a"_s}, tvString, tsuMax, {}, u"b"_s},
        // Nothing to compare: a blank, no sentinel.
        {{u"-"_s, u"x"_s}, tvFloat, tsuMin, {}, u" "_s},
        {{u"-"_s, u""_s}, tvInteger, tsuMax, {}, u" "_s},
        {{u""_s, u""_s}, tvString, tsuMin, {}, u" "_s},
        {{u"A"_s, u"B"_s}, tvString, tsuOpak, {}, u"A"_s},
        {{u"A"_s, u"B"_s}, tvString, tsuText, {}, u"celkem"_s},
        {{u"A"_s, u"B"_s}, tvString, tsuNeni, {}, u" "_s},
        {{u"A"_s, u"B"_s}, tvStream, tsuNeni, {}, QString()},
        {{u"A"_s, u"B"_s}, tvString, tsuAvg, {}, u" "_s},
        {{u"1"_s, u"2"_s}, tvFormText, tsuSuma, {}, u" "_s},
    };
    for (const Pripad& p : pripady) {
        std::vector<std::unique_ptr<tTiskCest>> rows;
        QList<const tTiskCest*> segmenty;
        for (const QString& h : p.hodnoty) {
            // The last argument is true for the first segment alone. The row objects live on the
            // heap, so the plain pointers in segmenty stay valid when rows grows.
            rows.push_back(std::make_unique<tTiskCest>(nullptr, nullptr, nullptr, nullptr, segmenty.isEmpty()));
            if (h != u"-"_s)
                rows.back()->AddValue(u"Delka"_s, h);
            segmenty.append(rows.back().get());
        }
        auto suma = tTiskCest::CreateSuma(nullptr, segmenty);
        // The rows store Delka and the sum is asked for delka, so the lookup ignores case. The
        // word celkem is what the tsuText case prints.
        EXPECT_EQ(suma->ReadValue(u"delka"_s, p.format, u"celkem"_s, p.typ, p.sumace), p.vysledek)
            << p.hodnoty.join(u'|').toStdString() << " " << int(p.typ) << "/" << int(p.sumace);
    }
}

} // namespace
} // namespace kx
