// Values that the carried tables lack never become results: each object of the gap document
// (tests/data/model/gaps) stops with the one "not in the table" message or shows "not determined",
// and no document that the examples and fixtures give holds the no-value sentinel as a number.
#include "support/Examples.h"
#include "support/Paths.h"

#include "core/datafile/DataFile.h"
#include "core/text/NumberFormat.h"
#include "model/document/Dokument.h"
#include "standards/StandardsTables.h"
#include "standards/Values.h"

#include <QDir>
#include <QDirIterator>

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

const QString kGapsDocument = (kx::test::DataDir() + QStringLiteral("/model/gaps/gaps.kxc"));

// The section of the object named name whose section name begins with kind ("\Úsek\", ...).
QString SectionOf(const tDataFile& d, const QString& kind, const QString& name)
{
    for (qsizetype i = 0; i < d.Count(); ++i) {
        const DataSection& s = d.Section(i);
        const qsizetype n = s.IndexOfName(u"Name");
        if (d.SectionName(i).startsWith(kind) && n >= 0 && s.ValueFromIndex(n) == name)
            return d.SectionName(i);
    }
    return {};
}

// A stored value that is the no-value sentinel: its number, its negation or their printed form.
bool IsSentinel(const QString& value)
{
    if (value.contains(u"E-37"_s, Qt::CaseInsensitive))
        return true;
    double v = 0;
    return TryStrToFloat(value, v) && v != 0 && std::fabs(std::fabs(v) / -cNeniHodnota - 1) < 1e-6;
}

// "section: key=value" for every stored value that is the sentinel.
QStringList SentinelValues(const tDataFile& d)
{
    QStringList found;
    for (qsizetype i = 0; i < d.Count(); ++i) {
        const DataSection& s = d.Section(i);
        for (qsizetype j = 0; j < s.Count(); ++j)
            if (IsSentinel(s.ValueFromIndex(j)))
                found << d.SectionName(i) + u": "_s + s.Names(j) + u'=' + s.ValueFromIndex(j);
    }
    return found;
}

class TableGapsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        (void)StandardsTables::instance();
        doc = tDokument::Open(kGapsDocument);
        doc->Prepocitej();
    }
    static void TearDownTestSuite() { doc.reset(); }

    static std::unique_ptr<tDokument> doc;
};

std::unique_ptr<tDokument> TableGapsTest::doc;

TEST_F(TableGapsTest, EachReaderOfAMissingValueStopsOrShowsNotDetermined)
{
    const QString usek = u"\\Úsek\\"_s;
    const QString mistnost = u"\\Místnost\\"_s;
    const QString cesta = u"\\Cesta\\"_s;
    const QString useky = u"\\Úsek cesty\\"_s;
    struct Case
    {
        const char* reader;
        QString kind;
        const char16_t* object;
        const char16_t* key;
        const char16_t* shown;
    };
    // clang-format off
    const Case cases[] = {
        {"TabE (E.2), b of a 0802 compartment",       usek,     u"N1.01 – hala nad 500 m2",      u"<Error>",
         u"Hodnota k není v tabulce E.2 ČSN 73 0802 k dispozici!"},
        {"TabK3, F0 of a 0802 compartment: not needed", usek,   u"N1.02 – kanceláře",            u"<F0>",      u"-"},
        {"TabK3, F0 for the smoke-exhaust test",       usek,     u"N1.03 – přednáškový sál",      u"<Error>",
         u"Hodnota k3 není v tabulce ČSN 73 0804 k dispozici!"},
        {"TabK3, F0 for EPS case d)",                  usek,     u"S3.01 – sklepní místnosti",    u"<Error>",
         u"Hodnota k3 není v tabulce ČSN 73 0804 k dispozici!"},
        {"TabTauE, τe of a 0804 compartment",          usek,     u"P1.01 – dílna",                u"<Error>",
         u"Hodnota Tau e není v tabulce ČSN 73 0804 k dispozici!"},
        {"TabK3 with AproxSk, 0804 compartment",       usek,     u"P1.02 – sklad s aproximací Sk", u"<Error>",
         u"Hodnota k3 není v tabulce ČSN 73 0804 k dispozici!"},
        {"TabK3 with AproxSk, 0804 room",              mistnost, u"P102 sklad",                   u"<Error>",
         u"Hodnota k3 není v tabulce ČSN 73 0804 k dispozici!"},
        {"no limit length of a protected route B",     cesta,    u"Schodiště B",                  u"<*MaxDelka*>", u"-"},
        {"no limit length, its segment",               useky,    u"rameno",                       u"<*MaxDelka*>", u"-"},
    };
    // clang-format on
    tDataFile& d = doc->Data();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reader);
        const QString section = SectionOf(d, c.kind, QString::fromUtf16(c.object));
        ASSERT_FALSE(section.isEmpty());
        EXPECT_EQ(d.ReadString(section, QString::fromUtf16(c.key), u"(chybí)"_s).toStdString(),
                  QString::fromUtf16(c.shown).toStdString());
        if (QStringView(c.key) == u"<Error>") {
            EXPECT_EQ(d.ReadString(section, u"<OkVypocet>"_s, QString()), u"0"_s);
        }
    }
}

// The distances of the document were gaps until the distance table was carried complete; each is
// now the table's value (worked by hand: linear in pv, po, l and hu).
TEST_F(TableGapsTest, DistancesOfTheCompleteTableAreCalculated)
{
    const QString odstup = u"\\Odstup\\"_s;
    // hu 5 between 3 and 6, l 10 between 9 and 15, po 50 between 60 and 40, pv 30:
    // hu 3: 2,9 and 3,15 → 2,94167; hu 6: 4,7 and 5,55 → 4,84167; at hu 5: 4,20833
    const double wall = 2.9 + 0.25 / 6 + (4.7 + 0.85 / 6 - 2.9 - 0.25 / 6) * 2 / 3;
    // hu 4 + 3 = 7 between 6 and 12, po 100, pv 30; l 10 brackets l 9 and 15 of the hu 6 row
    // (8,0 and 9,9 → 8,31667) and the same indexes, l 15 and 24, of the hu 12 row (14,6 and 18,0,
    // extrapolated → 12,71111); at hu 7: 9,04907
    const double store = 8.0 + 1.9 / 6 + (14.6 - 3.4 / 9 * 5 - 8.0 - 1.9 / 6) / 6;
    struct Case
    {
        const char* what;
        const char16_t* object;
        double d;
    };
    const Case cases[] = {
        {"0802 building wall", u"Stěna 5 × 10", wall},
        {"0802 wall inside the first lines", u"Stěna 3 × 4,5", 2.35},
        {"0802 roof above table 15: hu 6, l 9, po 100, pv 30", u"Střecha 6 × 9", 8.0},
        // their own τe, so they do not wait for the compartment's missing one
        {"0804 building wall", u"Stěna haly 5 × 10", wall},
        {"0804 open-air store", u"Skládka", store},
    };
    tDataFile& d = doc->Data();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString section = SectionOf(d, odstup, QString::fromUtf16(c.object));
        ASSERT_FALSE(section.isEmpty());
        EXPECT_EQ(d.ReadString(section, u"<Error>"_s, u"(chybí)"_s), u"(chybí)"_s);
        EXPECT_NEAR(d.ReadFloat(section, u"Vysledek"_s, -1), c.d, 1e-9);
    }
}

TEST_F(TableGapsTest, TheCompartmentWithoutF0StillCompliesAndPrintsIt)
{
    const QList<tDokument::tVysledek>& v = doc->Vysledky();
    const auto it = std::find_if(v.begin(), v.end(), [](const auto& r) { return r.name == u"N1.02 – kanceláře"_s; });
    ASSERT_NE(it, v.end());
    EXPECT_TRUE(it->ok) << qPrintable(it->text);
}

// Every example and every fixture document, calculated headless: no stored value, result or
// plain key, is the sentinel number.
TEST(TableGaps, NoDocumentStoresTheSentinel)
{
    (void)StandardsTables::instance();
    QStringList files;
    for (const QString& folder : QDir(test::ExamplesDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (QFile::exists(test::ExampleDocument(folder)))
            files << test::ExampleDocument(folder);
    QDirIterator it((kx::test::DataDir() + QStringLiteral("/model")), {u"*.kxc"_s}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    ASSERT_GE(files.size(), 8);
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        auto doc = tDokument::Open(file);
        doc->Prepocitej();
        const QStringList found = SentinelValues(doc->Data());
        EXPECT_TRUE(found.isEmpty()) << qPrintable(found.join(u'\n'));
    }
}

TEST(TableGaps, TheSearchFindsTheSentinelForms)
{
    EXPECT_TRUE(IsSentinel(FloatToStr(cNeniHodnota)));
    EXPECT_TRUE(IsSentinel(FloatToStr(-cNeniHodnota)));
    EXPECT_FALSE(IsSentinel(u"-"_s));
    EXPECT_FALSE(IsSentinel(u"0"_s));
    EXPECT_FALSE(IsSentinel(u"2,35"_s));
}

} // namespace
} // namespace kx
