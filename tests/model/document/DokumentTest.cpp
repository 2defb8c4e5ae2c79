/*
 * Takes documents through opening, calculating, saving and reopening, and checks that inputs
 * survive while results are dropped on reading and come out the same when calculated again. Saved
 * turns a document's data into sorted lines so that two states can be compared whole, and Missing
 * names the differences when they disagree. Other cases cover files that Open refuses, the
 * building's list of compartments, and a room entry without a room, which blocks the save.
 */
#include "model/ModelFixture.h"

#include "support/Examples.h"

#include "core/app/Exceptions.h"
#include "core/datafile/DataFile.h"
#include "model/common/Budova.h"
#include "model/common/Useky.h"
#include "model/document/Dokument.h"
#include "standards/StandardsTables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

bool IsResultLine(const QString& line)
{
    return line.startsWith(u'<');
}

// What a save writes (empty sections are never saved), as "[section] line" sorted: the order of
// keys within a section is no part of the comparison. Results left out on request.
QStringList Saved(const tDataFile& d, bool withResults)
{
    QStringList lines;
    for (qsizetype i = 0; i < d.Count(); ++i) {
        // Sections with this text in their name stay out of both sides of a comparison, whatever
        // they hold.
        if (d.SectionName(i).contains(u"ReadImplic"_s, Qt::CaseInsensitive))
            continue;
        for (const QString& line : d.Section(i).Lines())
            if (withResults || !IsResultLine(line))
                lines.append(u'[' + d.SectionName(i) + u"] "_s + line);
    }
    // Without sorting, two documents with equal content but another order of keys or sections
    // would count as different.
    lines.sort();
    return lines;
}

// The lines of a that b lacks, for a readable failure.
std::string Missing(const QStringList& a, const QStringList& b)
{
    // Tests presence, not number: with a = {x, x, y} and b = {x} only y is returned. An empty
    // result therefore means that b contains all of a, which the check of the inputs relies on.
    QStringList out;
    for (const QString& line : a)
        if (!b.contains(line))
            out.append(line);
    // At most 20 lines are shown, which keeps a failure message short when whole sections differ.
    return out.mid(0, 20).join(u"\n"_s).toStdString();
}

class DokumentTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { (void)StandardsTables::instance(); }
    QTemporaryDir dir;
};

TEST_F(DokumentTest, OpenRefusesWhatIsNoCalculationDocument)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;  // null: the file is not created
        const char16_t* message;
    };
    // QByteArray() is null, so no file is made, while QByteArray("") is empty but not null and
    // gives a file of zero bytes. The binary row states its length because the data contains NUL
    // bytes. The text row has keys but no section header.
    const Case cases[] = {
        {"missing.kxc", QByteArray(), u"neexistuje"},
        {"empty.kxc", QByteArray(""), u"není výpočtový soubor"},
        {"binary.kxc", QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03\xff\xfe", 12), u"není výpočtový soubor"},
        {"text.kxc", QByteArray("Verze=5\r\nNazev=bez oddilu\r\n"), u"není výpočtový soubor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.filePath(QString::fromUtf8(c.name));
        if (!c.bytes.isNull()) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // The file closes at the end of this block, so its content is on disk before Open
            // reads it.
            f.write(c.bytes);
        }
        try {
            tDokument::Open(file);
            ADD_FAILURE() << "no error";
        } catch (const EFileError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf16(c.message))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(u"„"_s + QDir::toNativeSeparators(file) + u"“"_s))
                << e.message().toStdString();
        }
    }
    // A folder is no file either.
    EXPECT_THROW(tDokument::Open(dir.path()), EFileError);
}

TEST_F(DokumentTest, SavedResultsAreDroppedOnReadAndRecalculatedAlike)
{
    auto doc = tDokument::Open(test::ExampleDocument(u"kancelare"_s));
    // Taken before the calculation, as the reference for what the user's data looked like on
    // reading.
    const QStringList inputs = Saved(doc->Data(), true);
    ASSERT_EQ(2, doc->Useky().Count());
    ASSERT_EQ(9, doc->Mistnosti().Count());

    doc->Prepocitej();
    const QList<tDokument::tVysledek> first = doc->Vysledky();
    ASSERT_EQ(2, first.size());
    EXPECT_EQ(u"N4.01 – kanceláře"_s, first[0].name);
    EXPECT_EQ(u"N4.02 – archiv"_s, first[1].name);
    const QString saved = dir.filePath(u"kancelare.kxc"_s);
    doc->SaveToFile(saved);
    // Taken after the save, while the document still holds its results.
    const QStringList calculated = Saved(doc->Data(), true);

    // The file holds every result line of the calculated document.
    const QStringList file = tDataFile::ReadFileLines(saved);
    int results = 0;
    for (QString line : calculated) {
        // Cuts off the section prefix that Saved added, as the file has the bare line: "[A] <x"
        // becomes "<x". The loop variable is a copy for this reason.
        line = line.mid(line.indexOf(u"] "_s) + 2);
        if (IsResultLine(line)) {
            ++results;
            EXPECT_TRUE(file.contains(line)) << line.toStdString();
        }
    }
    // The number goes into the test report only; no fixed count is demanded.
    RecordProperty("results", results);

    // Read back: the results are gone, every input and plain key is as it was calculated.
    auto again = tDokument::Open(saved);
    // Read with results included, so a result line that survived the reopening would appear here
    // and break the equality with plain.
    const QStringList reread = Saved(again->Data(), true);
    const QStringList plain = Saved(doc->Data(), false);
    EXPECT_EQ(plain, reread) << "missing on reading: " << Missing(plain, reread)
                             << "\nnew on reading: " << Missing(reread, plain);
    // Inputs survive the calculation and the save unchanged.
    EXPECT_EQ("", Missing(inputs, reread));

    // The saved document calculates to the same state again.
    again->Prepocitej();
    const QList<tDokument::tVysledek> second = again->Vysledky();
    // Has to stop the case on a mismatch, because the loop uses the size of first to index second.
    ASSERT_EQ(first.size(), second.size());
    for (qsizetype i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].ok, second[i].ok);
        EXPECT_EQ(first[i].text, second[i].text);
    }
    const QStringList recalculated = Saved(again->Data(), true);
    EXPECT_EQ(calculated, recalculated) << "missing: " << Missing(calculated, recalculated)
                                        << "\nnew: " << Missing(recalculated, calculated);
}

TEST_F(DokumentTest, BuildingsCollectTheirCompartmentsAndRooms)
{
    auto data = tDataFile::CreateFromFile(test::ExampleDocument(u"kancelare"_s));
    auto doc = std::make_unique<tDokument>(std::move(data));
    ASSERT_EQ(1, doc->Budovy().size());
    EXPECT_FALSE(doc->VicObjektu());
    // The cast is unchecked, so it relies on the single entry being a tBudova. The names are
    // expected in the order of the compartments.
    auto* budova = static_cast<tBudova*>(doc->Budovy().front());
    EXPECT_EQ(QStringList({u"N4.01 – kanceláře"_s, u"N4.02 – archiv"_s}), budova->fUseky);
}

TEST_F(DokumentTest, ARoomThatIsNotFoundIsReportedAndTheDocumentIsNotSavedWithoutIt)
{
    auto data = tDataFile::CreateFromFile(test::ExampleDocument(u"kancelare"_s));
    const QString usek = u"\\Úsek\\{3C37BB8A-DD9A-5BBD-B6FD-FAFC638456A5}\\"_s;
    const QString lost = u"{0BADF00D-0000-4000-8000-000000000001}"_s;
    const QString rooms = data->ReadString(usek, u"Místnosti"_s, QString());
    // Ensures that the new entry joins a real list; with an empty one the value would start with a
    // comma.
    ASSERT_FALSE(rooms.isEmpty());
    data->WriteString(usek, u"Místnosti"_s, wsCommaSep, rooms + u',' + lost);

    tDokument doc(std::move(data));
    ASSERT_EQ(1, doc.Zpravy.size());
    EXPECT_EQ(u"Pozor: Úsek: N4.01 – kanceláře\r\rMístnost \"%1\" nenalezena!"_s.arg(lost), doc.Zpravy[0]);
    // The document counts as modified although nothing was edited after it was built.
    EXPECT_TRUE(doc.Modified());
    EXPECT_EQ(QStringList{u"Úsek „N4.01 – kanceláře“ uvádí místnosti, které v dokumentu nejsou: \"%1\"."_s.arg(lost)},
              doc.Poskozeni());

    // Headless, the damaged document is not saved: the lost room would be written off as complete.
    const QString saved = dir.filePath(u"opraveny.kxc"_s);
    EXPECT_THROW(doc.SaveToFile(saved), EFileError);
    // The refusal comes before a file is created, so no partial document is left at the target.
    EXPECT_FALSE(QFileInfo::exists(saved));
}

} // namespace
} // namespace kx
