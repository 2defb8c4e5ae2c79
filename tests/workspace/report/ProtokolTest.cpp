// The markup protocol of a calculation, on the example documents calculated headless.
#include "core/ProtocolFixture.h"
#include "report/LibreOffice.h"
#include "report/PdfText.h"
#include "support/Examples.h"

#include "core/datafile/DataFile.h"
#include "core/text/NumberFormat.h"
#include "model/base/Objekty.h"
#include "model/common/Usek.h"
#include "model/common/Useky.h"
#include "model/document/Dokument.h"
#include "report/ClipboardFormats.h"
#include "report/PdfOutput.h"
#include "report/RtfWriter.h"
#include "standards/StandardsTables.h"
#include "workspace/report/Protokol.h"
#include "workspace/report/VystupVysledku.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <QTemporaryDir>
#include <optional>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

const QString kObjekt = u"\\Objekt\\"_s;
const QString kTisky = u"Tisky"_s;

// The calculation window as far as the protocol sees it.
class Okno : public IProtokolOkno
{
public:
    explicit Okno(tDokument& doc) : fDoc(doc) {}
    tUseky& Useky() override { return fDoc.Useky(); }
    // Notes the options stored in the document at the moment a compartment is printed, which is
    // how the tests see the values a run puts there for its duration. 12345 means that the key was
    // absent.
    void SetWorkUsek(tPol* usek) override
    {
        prace.append(usek->Name);
        tiskyBehem.append(fDoc.Data().ReadInteger(kObjekt, kTisky, 12345));
    }
    void Hint(const QString& text) override { hints.append(text); }
    void Status(const QString& text) override { status = text; }
    void PrintTabSPB(int family, const std::set<int>& levels, tTisk& prn) override
    {
        tabulky.append({family, levels});
        // A single line takes the place of the real table; the tests read the family and its
        // levels from tabulky.
        prn.AddLine(u"Tabulka rodiny %1"_s.arg(family));
    }
    void AktVypocet() override { ++aktivace; }
    QString VerzeNormy(int code) override { return code == 33 ? QString() : u"Norma %1"_s.arg(code); }

    QStringList prace, hints;
    QList<int> tiskyBehem;
    // Starts with a text, so an empty status after a run proves that the run cleared it.
    QString status = u"nic"_s;
    QList<std::pair<int, std::set<int>>> tabulky;
    int aktivace = 0;

private:
    tDokument& fDoc;
};

class ProtokolTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { (void)StandardsTables::instance(); }

    // The uprav hook changes the raw data before the document is made from it, so the
    // recalculation already works with the changed values. The later objects hold references to
    // the earlier ones, hence the order of creation. Settings belong to the new tProtokol and must
    // be set after this call. The window is kept between calls, and the tests rely on each run
    // replacing its text.
    void Otevri(const QString& folder, const std::function<void(tDataFile&)>& uprav = {})
    {
        auto data = tDataFile::CreateFromFile(test::ExampleDocument(folder));
        if (uprav)
            uprav(*data);
        doc = std::make_unique<tDokument>(std::move(data));
        doc->Prepocitej();
        okno = std::make_unique<Okno>(*doc);
        prn = std::make_unique<tTisk>(window);
        protokol = std::make_unique<tProtokol>(doc->Data(), *okno, *prn);
    }
    QString Text() const { return ReportPlainText(*window.doc.document()); }

    test::ProtocolWindowStub window;
    std::unique_ptr<tDokument> doc;
    std::unique_ptr<Okno> okno;
    std::unique_ptr<tTisk> prn;
    std::unique_ptr<tProtokol> protokol;
};

// Results are stored in the compartment's section under names in angle brackets, such as <SPB>. A
// missing result gives an empty string.
QString Vysledek(tPol& usek, const QString& name)
{
    return usek.Data->ReadString(usek.Section(), u"<%1>"_s.arg(name), QString());
}

// Every example's protocol of all compartments: each compartment with the result values of the
// headless calculation as the protocol's text (decimal comma), or its error; then the same
// protocol as PDF and as RTF, read back by a PDF reader and by LibreOffice.
TEST_F(ProtokolTest, ExamplesToTextPdfAndRtf)
{
    // The test fails without LibreOffice instead of being skipped, so a machine lacking it cannot
    // pass unnoticed.
    ASSERT_FALSE(test::LibreOfficeProgram().isEmpty()) << "LibreOffice (soffice) is not installed";
    // LibreOffice gets a profile directory of its own, apart from the user's.
    QTemporaryDir dir, profile;
    // A fixed time makes the page header predictable: day and month are printed without leading
    // zeros, minutes and seconds with them.
    const QDateTime now(QDate(2026, 3, 4), QTime(10, 5, 6));
    QStringList rtfs;
    QHash<QString, QStringList> names;
    for (const QString& folder : {u"kancelare"_s, u"bytovy-dum"_s, u"skola"_s, u"dilna"_s, u"sklad"_s, u"garaze"_s}) {
        SCOPED_TRACE(folder.toStdString());
        Otevri(folder);
        protokol->PrintObjekt();
        const QString text = Text();
        // Neither character may be left in the finished text.
        EXPECT_FALSE(text.contains(u'^')) << text.toStdString();
        EXPECT_FALSE(text.contains(u"‹"_s)) << text.toStdString();
        EXPECT_TRUE(text.startsWith(u"Požární bezpečnost staveb"_s));
        ASSERT_FALSE(doc->Useky().Items().isEmpty());
        for (const tPolItem& item : doc->Useky().Items()) {
            tPol& u = *item.object;
            EXPECT_TRUE(text.contains(u.Name)) << u.Name.toStdString();
            names[folder].append(u.Name);
            if (Vysledek(u, u"OkVypocet"_s) == u"1"_s) {
                if (const QString v = Vysledek(u, u"pvyp"_s); !v.isEmpty()) {
                    // The stored text is parsed and formatted again, since the protocol prints the
                    // number in its display form and not as stored.
                    const QString pvyp = Format(u"%n", {StrToFloat(v)});
                    EXPECT_TRUE(text.contains(pvyp)) << pvyp.toStdString() << "\n" << text.toStdString();
                }
                EXPECT_TRUE(text.contains(u"(SPB)\t"_s + Vysledek(u, u"SPB"_s))) << text.toStdString();
            } else {
                // Printed with the print substitutions ("Tau e" as τe): the words after it.
                const QString error = Vysledek(u, u"Error"_s).split(u'\r').first().section(u' ', 3);
                EXPECT_FALSE(error.isEmpty());
                EXPECT_TRUE(text.contains(error)) << error.toStdString() << "\n" << text.toStdString();
            }
        }
        // Each compartment is made the working one once per run.
        EXPECT_EQ(okno->prace.size(), doc->Useky().Items().size());
        EXPECT_EQ(okno->status, QString());
        EXPECT_FALSE(protokol->InPrint());

        RichDocument tisk, rtf;
        PripravTisk(tisk, window.doc, tOkrajeTisku{}, now);
        const QString pdf = dir.filePath(folder + u".pdf"_s);
        WritePdf(pdf, tisk);
        const QStringList pages = test::PdfPageTexts(pdf);
        ASSERT_FALSE(pages.isEmpty());
        const QString all = pages.join(u'\n');
        for (const QString& name : names[folder])
            EXPECT_TRUE(all.contains(name)) << name.toStdString();
        // The reader joins "ffi" into one ligature.
        EXPECT_TRUE(pages.first().contains(u"Vypočteno programem Kalorix O"_s)
                    && pages.first().contains(u" 4.3.2026 v 10:05:06"_s))
            << pages.first().toStdString();
        // Both places take the page count, so for three pages the last one has to read "str. 3 z
        // 3".
        EXPECT_TRUE(pages.last().contains(u"str. %1 z %1"_s.arg(pages.size()))) << pages.last().toStdString();

        PripravRtf(rtf, window.doc);
        EXPECT_FALSE(rtf.pageSetup().landscape);
        // The files are only collected here; they are converted together after the loop.
        rtfs.append(dir.filePath(folder + u".rtf"_s));
        WriteRtf(rtfs.last(), rtf);
        // A4 portrait with margins of 20, 20, 20 and 25 mm whatever the protocol's page.
        const QByteArray bytes = RtfDocument(rtf);
        // RTF measures in twips, 1440 to an inch: 210 mm is 11906 and 297 mm is 16838. The margins
        // of 20 mm come to 1134, and the bottom one of 25 mm to 1417.
        EXPECT_TRUE(bytes.contains("\\paperw11906\\paperh16838")) << bytes.left(400).toStdString();
        for (const char* margin : {"\\margl1134", "\\margr1134", "\\margt1134", "\\margb1417"})
            EXPECT_TRUE(bytes.contains(margin)) << margin;
        EXPECT_FALSE(bytes.contains("\\landscape"));
        // The header shows the date and time of opening.
        EXPECT_TRUE(bytes.contains("\\chdate") && bytes.contains("\\chtime")) << bytes.toStdString();
        // The date must be a field and not fixed text, or the header would go on showing the day
        // of export.
        EXPECT_FALSE(bytes.contains("4.3.2026"));
    }
    const QString out = dir.filePath(u"lo"_s);
    QString log;
    ASSERT_TRUE(test::LibreOfficeToPdf(profile.path(), rtfs, out, &log)) << log.toStdString();
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        // The converted file keeps the base name of its source, which is the example's folder name
        // and so the key of the hash.
        const QStringList pages = test::PdfPageTexts(out + u'/' + it.key() + u".pdf"_s);
        ASSERT_FALSE(pages.isEmpty()) << it.key().toStdString();
        const QString all = pages.join(u'\n');
        for (const QString& name : it.value())
            EXPECT_TRUE(all.contains(name)) << name.toStdString();
        EXPECT_TRUE(pages.first().contains(u"str. 1"_s)) << pages.first().toStdString();
        EXPECT_TRUE(pages.first().contains(u"Vypočteno programem Kalorix O"_s));
    }
}

// "Tisky" as the window reads it: -17 when absent, the long tables as the full-tables setting
// says; an option command sets or clears one bit of what is stored.
TEST_F(ProtokolTest, PrintOptionAndItsLongTables)
{
    struct Pripad
    {
        std::optional<int> stored;
        bool fullSPB;
        int read;
    };
    // The long tables are bit 64. In -17 every bit but 16 is set, so clearing 64 gives -81, and
    // with full tables -17 stays as it is. A stored 5 becomes 69 with full tables, and a stored 65
    // is read as 1 without them.
    const Pripad pripady[] = {
        {std::nullopt, false, -81}, {std::nullopt, true, -17}, {5, false, 5}, {5, true, 5 | 64}, {64 | 1, false, 1},
    };
    for (const Pripad& p : pripady) {
        Otevri(u"kancelare"_s, [&](tDataFile& d) {
            if (p.stored)
                d.WriteInteger(kObjekt, kTisky, *p.stored);
        });
        protokol->Nastaveni.FullSPB = p.fullSPB;
        EXPECT_EQ(protokol->PrintOption(), p.read) << p.stored.value_or(0) << " " << p.fullSPB;
    }
    // Continues with the last case, where 65 is stored but read as 1. The command works on the
    // stored value, so bit 64 survives: 65 | 128 is 193, and clearing bit 1 afterwards leaves 192.
    protokol->SetOption(poObjekt, true);
    EXPECT_EQ(doc->Data().ReadInteger(kObjekt, kTisky, 0), 65 | 128);
    EXPECT_EQ(prn->Options, 65 | 128);
    protokol->SetOption(1, false);
    EXPECT_EQ(doc->Data().ReadInteger(kObjekt, kTisky, 0), 64 | 128);
}

// The model reads the options from the document: during a run it holds the run's options, and
// afterwards exactly what it held before.
TEST_F(ProtokolTest, RunsPrintWithTheirOptionsAndRestoreTheStoredOnes)
{
    for (const std::optional<int> stored : {std::optional<int>(), std::optional<int>(5)}) {
        Otevri(u"kancelare"_s, [&](tDataFile& d) {
            if (stored)
                d.WriteInteger(kObjekt, kTisky, *stored);
        });
        // An arbitrary value that no run sets, so finding it afterwards shows that the printer's
        // own options were restored.
        prn->Options = 77;
        protokol->PrintUsek(cTiskJenRiziko);
        ASSERT_EQ(okno->tiskyBehem.size(), 1);
        // The lowest 32-bit integer plus 9: the top bit for high quality on top of the bits of the
        // command.
        EXPECT_EQ(okno->tiskyBehem[0], -2147483639);
        protokol->Nastaveni.PrintHQ = false;
        protokol->PrintUsek(cTiskJenRiziko | poHiQuality);
        // With PrintHQ off the quality bit is taken away even though the caller passes it, which
        // leaves 9.
        EXPECT_EQ(okno->tiskyBehem[1], 9);
        protokol->PrintObjekt();
        // A run over all compartments uses the options as PrintOption reads them: -81 when nothing
        // is stored, otherwise the stored 5.
        EXPECT_EQ(okno->tiskyBehem.last(), stored.value_or(-81));
        // An absent key has to be absent again, not written with its default value.
        EXPECT_EQ(doc->Data().DataType(kObjekt, kTisky) != dtNone, stored.has_value());
        EXPECT_EQ(doc->Data().ReadInteger(kObjekt, kTisky, 12345), stored.value_or(12345));
        EXPECT_EQ(prn->Options, 77);
    }
    // Only the current compartment, with the caption naming it, and only what the command asks.
    Otevri(u"kancelare"_s);
    protokol->PrintObjekt();
    const QString text = Text();
    EXPECT_EQ(okno->prace.last(), doc->Useky().Items().last().object->Name);
    // Cleared so that the list below holds only the compartments of the second run.
    okno->prace.clear();
    protokol->PrintUsek(cTiskJenRiziko);
    const QString jen = Text();
    EXPECT_EQ(okno->prace, QStringList{doc->Useky().AktPol()->Name});
    EXPECT_EQ(protokol->Nadpis(), u"Jen požární úsek \"%1\""_s.arg(doc->Useky().AktPol()->Name));
    EXPECT_TRUE(jen.contains(doc->Useky().AktPol()->Name));
    EXPECT_FALSE(jen.contains(doc->Useky().Items().last().object->Name));
    // The full protocol has this heading, as checked in the next line, so its absence here is due
    // to the options of the command.
    EXPECT_FALSE(jen.contains(u"Únikové cesty:"_s)) << jen.toStdString();
    EXPECT_TRUE(text.contains(u"Únikové cesty:"_s));
}

// A ČSN 73 0834 compartment without a group is left out of the compartments and of the
// standards; with a group it is in, as 34. Families print their tables in ascending order.
TEST_F(ProtokolTest, CompartmentsStandardsAndLevelTables)
{
    struct Pripad
    {
        int norma, skupina;
        int prace;
        std::set<int> normy;
        QList<int> tabulky;
    };
    // Only the first of the two compartments is changed; the other keeps standard 2. With 342 and
    // no group one compartment is printed. With a group both are, and 34 joins the standards but
    // brings no table of its own. Standard 4 adds both a standard and a table.
    const Pripad pripady[] = {
        {2, 0, 2, {2}, {2}},
        {342, 0, 1, {2}, {2}},
        {342, 1, 2, {2, 34}, {2}},
        {4, 0, 2, {2, 4}, {2, 4}},
    };
    for (const Pripad& p : pripady) {
        Otevri(u"kancelare"_s, [&](tDataFile& d) {
            // The stored list is split at commas and line breaks, and its first entry names the
            // section to change: "7,9" leads to "\Úsek\7\".
            const QString first =
                d.ReadCommaText(kObjekt, u"Úseky"_s, QString()).split(QRegularExpression(u"[,\r\n]"_s)).first();
            const QString section = u"\\Úsek\\%1\\"_s.arg(first);
            d.WriteInteger(section, u"Norma"_s, p.norma);
            d.WriteInteger(section, u"Skupina34"_s, p.skupina);
        });
        protokol->Nastaveni.TiskCSN = true;
        protokol->PrintObjekt();
        SCOPED_TRACE(p.norma);
        EXPECT_EQ(okno->prace.size(), p.prace);
        EXPECT_EQ(protokol->NormyProTisk(), p.normy);
        QList<int> rodiny;
        for (const auto& [family, levels] : okno->tabulky)
            rodiny.append(family);
        EXPECT_EQ(rodiny, p.tabulky);
        const QString text = Text();
        EXPECT_TRUE(text.contains(u"Použité normy:"_s));
        for (const int code : p.normy)
            EXPECT_TRUE(text.contains(u"Norma %1"_s.arg(code))) << text.toStdString();
        // Code 0 is listed in every case, although NormyProTisk does not return it.
        EXPECT_TRUE(text.contains(u"Norma 0"_s));
        EXPECT_EQ(okno->aktivace, 1);
    }
    // The levels of the family's compartments (II and V in the example).
    Otevri(u"kancelare"_s);
    protokol->PrintObjekt();
    ASSERT_EQ(okno->tabulky.size(), 1);
    // Levels are passed as numbers, so II and V arrive as 2 and 5.
    EXPECT_EQ(okno->tabulky[0].second, (std::set<int>{2, 5}));
    // Without the tables option no table, without the standards setting no list.
    Otevri(u"kancelare"_s, [](tDataFile& d) { d.WriteInteger(kObjekt, kTisky, -17 & ~poTab12); });
    protokol->PrintObjekt();
    EXPECT_TRUE(okno->tabulky.isEmpty());
    EXPECT_FALSE(Text().contains(u"Použité normy:"_s));
}

// The introduction: nothing without its option; the heading and one line for each filled field.
TEST_F(ProtokolTest, IntroductionAndWarningLines)
{
    Otevri(u"kancelare"_s, [](tDataFile& d) { d.WriteInteger(kObjekt, kTisky, -17 & ~poObjekt); });
    protokol->PrintObjekt();
    EXPECT_FALSE(Text().contains(u"Informace o objektu"_s));

    Otevri(u"kancelare"_s);
    protokol->PrintObjekt();
    QStringList lines = Text().split(u'\n');
    ASSERT_GE(lines.size(), 4);
    // With no field filled in, the heading of the introduction is still printed and an empty line
    // follows it.
    EXPECT_EQ(lines.mid(0, 4),
              (QStringList{u"Požární bezpečnost staveb"_s, QString(), u"Informace o objektu:"_s, QString()}));

    Otevri(u"kancelare"_s, [](tDataFile& d) {
        d.WriteString(kObjekt, u"Nazev"_s, wsString, u"Administrativa"_s);
        d.WriteString(kObjekt, u"Vypracoval"_s, wsString, u"Ing. Novák"_s);
    });
    protokol->Nastaveni.PozorNaNormy = u"Pozor, nové vydání normy."_s;
    protokol->PrintObjekt();
    lines = Text().split(u'\n');
    ASSERT_GE(lines.size(), 7);
    // The warning stands directly above the heading of the introduction, and the filled fields
    // follow the heading without an empty line, each with a tab between its label and value.
    EXPECT_EQ(lines.mid(1, 5), (QStringList{QString(), u"Pozor, nové vydání normy."_s, u"Informace o objektu:"_s,
                                            u"Název objektu:\tAdministrativa"_s, u"Vypracoval:\tIng. Novák"_s}))
        << Text().toStdString();
    // The warning is printed a second time further on in the protocol.
    EXPECT_EQ(Text().count(u"Pozor, nové vydání normy."_s), 2);
}

} // namespace
} // namespace kx
