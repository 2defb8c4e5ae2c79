// The template runs over a data source: the carried templates generated, a missing template.
#include "workspace/report/Generovani.h"
#include "core/app/Exceptions.h"
#include "core/datafile/DataFile.h"
#include "core/richtext/RichDocument.h"
#include "core/template/EditInterfaces.h"
#include "model/base/ModelContext.h"
#include "report/CarriedTemplates.h"
#include "report/ClipboardFormats.h"
#include "report/Generator.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

// A calculation of two compartments as a data source: the root answers the file's name, the
// compartments their names and their "OkVypocet"; other sections have no records.
class Sekce final : public tDataSection
{
public:
    Sekce(const QString& define, tDataSection* owner, QStringList names, int& open)
        : fDef(define), fOwner(owner), fNames(std::move(names)), fOpen(open)
    {
        // Counts living section objects, not opened ones: Open and Close leave it alone, so a
        // section that is never destroyed keeps the count above zero.
        ++fOpen;
    }
    ~Sekce() override { --fOpen; }
    void Open() override
    {
        fRec = 0;
        fActive = true;
    }
    void First() override { fRec = 0; }
    void Next() override { ++fRec; }
    void Last() override { fRec = RecCount() - 1; }
    void Prev() override { --fRec; }
    // A section without names has RecCount 0 and is at its end as soon as it is opened, so its
    // body has no record to run over.
    bool eof() const override { return fRec >= RecCount(); }
    bool bof() const override { return fRec <= 0; }
    bool active() const override { return fActive; }
    bool print() override { return true; }
    void Close() override { fActive = false; }
    int RecCount() const override { return int(fNames.size()); }
    int RecNo() const override { return fRec + 1; }
    tDataSection* Owner() const override { return fOwner; }
    QString Name() const override { return fDef.Name(); }
    const tDefine& Define() const override { return fDef; }
    tTypeSection TypeS() const override { return fDef.TypeSection(); }
    bool TableLocked() const override { return false; }
    void LockTable() override {}
    void UnlockTable() override {}
    // Resolves a name from the inside out. "Name" comes from the current record, and past the last
    // record it is passed on like any unknown name; "SOUBOR" is answered at every level; the rest
    // goes to the owner. At the root an unknown name returns a record with only NameVar filled in.
    tVarRecord GetVariable(const QString& aName, const QString&) override
    {
        tVarRecord r;
        r.NameVar = aName;
        if (aName == u"Name"_s && !eof()) {
            r.TypVal = tvString;
            r.ToText = true;
            r.asString = fNames[fRec];
        } else if (aName == u"SOUBOR"_s) {
            r.TypVal = tvString;
            r.ToText = true;
            r.asString = u"kancelare.kxc"_s;
        } else if (fOwner) {
            return fOwner->GetVariable(aName, QString());
        }
        return r;
    }
    // A compartment's sections print by its result: the first is correct, the second in error.
    bool PrintSection(const QString& aDefine) override
    {
        const QString podminka = tDefine(aDefine).Podminka();
        // An empty condition prints. Otherwise the comparison of two truths treats every condition
        // but "OkVypocet" as its negation: on record 0 "OkVypocet" gives true == true and prints,
        // another condition gives false == true and does not; on record 1 the results swap.
        return podminka.isEmpty() || (podminka == u"OkVypocet"_s) == (fRec == 0);
    }
    bool BreakMergeRaw() override { return false; }
    void FormatCell(tTableCellRef&) override {}
    void FormatItem(tItemRef&) override {}
    QString GetVariableList() override { return {}; }

private:
    tDefine fDef;
    tDataSection* fOwner;
    QStringList fNames;
    int fRec = 0;
    bool fActive = false;
    int& fOpen;
};

class Zdroj final : public IDataSource
{
public:
    // The editing half of the interface is refused with false or does nothing, since the generator
    // is exercised here through OpenSection and GetSectionType.
    bool AddVariable(QString&, QString&, const QString&) override { return false; }
    bool EditVariable(QString&, QString&, const QString&) override { return false; }
    bool AddIncludeFile(QString&, QString&, const QString&) override { return false; }
    QString GetIncludeFileName(const QString&) override { return {}; }
    bool EditSection(QString&, QString&, const QString&) override { return false; }
    bool AddSection(QString&, QString&, const QString&) override { return false; }
    tTypeSection GetSectionType(const QString& aDefine) override { return tDefine(aDefine).TypeSection(); }
    std::unique_ptr<tDataSection> OpenSection(const QString& aDefine, tDataSection* owner) override
    {
        const tDefine d(aDefine);
        QStringList names;
        // The root gets one record with an empty name, so its body runs once. "Useky" gets two
        // records, and any other section gets none.
        if (!owner)
            names = {QString()};
        else if (d.Name() == u"Useky"_s)
            names = {u"N1.01 kanceláře"_s, u"N1.02 archiv"_s};
        return std::make_unique<Sekce>(aDefine, owner, names, open);
    }
    void OpenTemplate(const QString&) override {}
    void SaveTemplate(const QString&) override {}
    void CloseTemplate() override {}
    void ShowDefineEditor() override {}
    void HideDefineEditor() override {}
    void Log(const QString&) override {}
    void Log(const QString&, const QList<FormatArg>&) override {}
    void SetOptions(QStringList&) override {}
    void ShowPreview() override {}
    QByteArray GetInsertStream(const QString&, RichDocument&) override { return {}; }
    bool FillDataProperty(RichDocument&, const QString&) override { return false; }
    bool OkDataProperty(const RichDocument&) override { return false; }
    bool UpdateStyle(RichDocument&) override { return false; }
    // Each Sekce holds a reference to this counter, so the source has to outlive the sections it
    // opens.
    int open = 0;
};

class GenerovaniTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The templates are written out as files because Telo and Report take a file name.
        for (const CarriedTemplate& t : CarriedTemplates()) {
            QFile f(dir.filePath(t.fileName));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(t.bytes);
        }
        // Switched on before the run, so the test can tell that the mode is restored and not
        // merely left at false.
        ModelContext(data).TiskJmenPromennych = true;
    }
    tGenerovani Run()
    {
        // The callbacks take the hint, the status and the elapsed time, in that order. They
        // capture the fixture, so the returned object must not be used after the test ends.
        return tGenerovani(generator, zdroj, data,
                           {[this](const QString& t) { hints << t; }, [this](const QString& t) { status << t; },
                            [this](const QString& t) { cas << t; }});
    }

    QTemporaryDir dir;
    tDataFile data;
    Zdroj zdroj;
    // Declared after zdroj, whose address it takes, so it is destroyed before its source.
    TemplateGenerator generator{&zdroj};
    QStringList hints, status, cas;
};

TEST_F(GenerovaniTest, CalculationViewAndReportFromTheCarriedTemplates)
{
    tGenerovani g = Run();
    RichDocument rve;
    ASSERT_TRUE(g.Telo(dir.filePath(u"_Main.kxt"_s), rve));
    const QString text = ReportPlainText(*rve.document());
    EXPECT_TRUE(text.contains(u"Výpočet požární bezpečnosti: kancelare.kxc"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Požární úsek N1.01 kanceláře"_s));
    EXPECT_TRUE(text.contains(u"Požární úsek N1.02 archiv"_s));
    // Comes from the second compartment, whose "OkVypocet" is answered as false.
    EXPECT_TRUE(text.contains(u"Výpočet úseku neproběhl"_s));
    EXPECT_EQ(zdroj.open, 0) << "every data section is released";
    EXPECT_TRUE(ModelContext(data).TiskJmenPromennych) << "the print mode comes back";
    // The status is set once and then cleared with an empty text, so nothing stays in the status
    // bar after the run.
    EXPECT_EQ(status, (QStringList{u"Tisk..."_s, QString()}));
    ASSERT_EQ(hints.size(), 1);
    // Expects a duration of zero whole seconds, so a very slow run fails here. The exact time goes
    // to the third callback, with a decimal comma.
    EXPECT_EQ(hints[0], u"Zpracováno za 0 s"_s);
    ASSERT_EQ(cas.size(), 1);
    EXPECT_TRUE(cas[0].endsWith(u" s"_s) && cas[0].contains(u','));

    RichDocument page;
    // The same object is used for a second run, which shows that the first one left no state
    // behind. The last argument is the offset that Posun returns afterwards.
    g.Report(dir.filePath(u"Kalorix Office.kxt"_s), page, 2);
    EXPECT_FALSE(page.document()->isEmpty());
    EXPECT_EQ(generator.Posun(), 2);
    EXPECT_EQ(zdroj.open, 0);
    EXPECT_FALSE(g.Busy());
}

// A missing template generates nothing: the editor keeps what it held, the report says which.
TEST_F(GenerovaniTest, MissingTemplate)
{
    tGenerovani g = Run();
    RichDocument page;
    QTextCursor c(page.document());
    // The page is filled beforehand, because an empty page could not show whether a failed run had
    // cleared it.
    page.insertText(c, u"Předchozí zpráva"_s, 0);
    const QString missing = dir.filePath(u"Chybí.kxt"_s);
    // Caught by hand and not with EXPECT_THROW, since the message has to name the missing file.
    try {
        g.Report(missing, page, 0);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), u"Šablona \"%1\" nenalezena!"_s.arg(missing));
    }
    EXPECT_EQ(page.document()->toPlainText(), u"Předchozí zpráva"_s);
    // For the same missing file Telo returns false where Report throws, so callers have to handle
    // the two differently.
    EXPECT_FALSE(g.Telo(missing, page));
    EXPECT_EQ(page.document()->toPlainText(), u"Předchozí zpráva"_s);
    // Not a template at all.
    QFile bad(dir.filePath(u"spatna.kxt"_s));
    // This file exists, so the failure has to come from its content. It is closed before the run
    // because QFile buffers writes and the reader could otherwise find it empty.
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("nic");
    bad.close();
    EXPECT_THROW(g.Report(bad.fileName(), page, 0), Exception);
    EXPECT_EQ(page.document()->toPlainText(), u"Předchozí zpráva"_s);
    // Sections must be released on the failing paths as well.
    EXPECT_EQ(zdroj.open, 0);
}

} // namespace
} // namespace kx
