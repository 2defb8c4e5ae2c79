// The calculation window's template runs through its pages: all calculations and the complete
// report of every example from the carried templates, compared with the same run headless, and
// a saved protocol read back.
#include "core/SettingsFixture.h"
#include "report/PdfText.h"
#include "support/ui/ModalDriver.h"
#include "workspace/ui/WindowFixture.h"

#include "core/app/Exceptions.h"
#include "core/datafile/DataFile.h"
#include "core/richtext/RichDocument.h"
#include "core/text/NumberFormat.h"
#include "model/base/ResultKeys.h"
#include "model/common/Useky.h"
#include "model/document/Dokument.h"
#include "report/CarriedTemplates.h"
#include "report/ClipboardFormats.h"
#include "report/Generator.h"
#include "report/ui/PreviewForm.h"
#include "standards/StandardsTables.h"
#include "workspace/report/Generovani.h"
#include "workspace/report/ReportSource.h"
#include "workspace/report/SouhrnBudov.h"
#include "workspace/standards/Normy.h"
#include "workspace/ui/MainVyp.h"
#include "workspace/ui/VystupyStranky.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

class Host : public ICalcWindowHost
{
public:
    QString ReportFolder() const override { return Folder; }
    QString TemplateFolder() const override { return Templates; }
    QString CurrentTemplate() const override { return Current; }
    QString TypProgramu() const override { return u"2025"_s; }
    QString VerzeProgramu() const override { return u"verze 1"_s; }
    QString VerzeNormy(int code) const override { return code == 0 ? u"Další normy"_s : u"Norma %1"_s.arg(code); }
    void ShowHint(const QString& text) override { Hints << text; }
    QString Folder, Templates, Current = u"Kalorix Office"_s;
    QStringList Hints;
};

class Calculation : public IBackgroundCalculation
{
public:
    void StopVypocet() override {}
    void RunVypocet() override {}
    void WaitVypocet() override {}
};

// Dates and times differ between two runs. The window writes its building page first (the
// stage of documentation headless has not), which may move pages of the contents.
QString BezCasu(QString text)
{
    static const QRegularExpression datum(u"\\d{1,2}\\. ?\\d{1,2}\\. ?\\d{4}"_s);
    static const QRegularExpression cas(u"\\d{1,2}:\\d{2}(:\\d{2})?"_s);
    static const QRegularExpression stupen(u" Řešení je zpracováno pro stupeň dokumentace [^.]*\\."_s);
    static const QRegularExpression strana(u"^(\\d+\\.[\\d.]* [^\\t\\n]+\\t)\\d+$"_s, QRegularExpression::MultilineOption);
    return text.replace(datum, u"<datum>"_s).replace(cas, u"<čas>"_s).replace(stupen, QString()).replace(strana, u"\\1#"_s);
}

// The variable names of a carried template that its own literal text does not hold.
QStringList JmenaPromennych(const QString& templateFile)
{
    for (const CarriedTemplate& t : CarriedTemplates())
        if (t.fileName == templateFile) {
            RichDocument tmpl;
            tmpl.load(t.bytes);
            QString all = tmpl.document()->toPlainText();
            static const QRegularExpression var(u"\\{var \"?([^\\s}\"]+)"_s);
            static const QRegularExpression marker(u"\\{[^}]*\\}"_s);
            const QString literal = QString(all).replace(marker, QString());
            QStringList names;
            for (auto it = var.globalMatch(all); it.hasNext();) {
                const QString name = it.next().captured(1);
                if (!literal.contains(name) && !names.contains(name))
                    names << name;
            }
            return names;
        }
    ADD_FAILURE() << "no carried template " << templateFile.toStdString();
    return {};
}

class ZpravaPageTest : public test::SettingsFixture
{
protected:
    static void SetUpTestSuite() { (void)StandardsTables::instance(); }
    void SetUp() override
    {
        test::SettingsFixture::SetUp();
        host.Folder = dir.path() + u'/';
        host.Templates = dir.filePath(u"sablony"_s) + u'/';
        QDir().mkpath(host.Templates);
        for (const CarriedTemplate& t : CarriedTemplates()) {
            QFile f(host.Templates + t.fileName);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(t.bytes);
        }
        SetCalcWindowHost(&host);
    }
    void TearDown() override
    {
        window.reset();
        SetCalcWindowHost(nullptr);
        test::SettingsFixture::TearDown();
    }
    void Otevri(const QString& example)
    {
        file = test::CopyExampleDocument(dir, example);
        test::OpenDocumentWindow(window, file);
        // The calculation the window started on opening ends and hands its results over first.
        window->WaitVypocet();
        QCoreApplication::processEvents();
        window->SetCalculation(std::make_unique<Calculation>());
    }
    // The same template run headless over the example as a document calculated without a window.
    QString Headless(const QString& templateFile) const
    {
        auto doc = tDokument::Open(file);
        doc->Prepocitej();
        tReportOptions options;
        options.typProgramu = host.TypProgramu();
        options.verzeProgramu = host.VerzeProgramu();
        options.verzeNormy = [this](int code) { return host.VerzeNormy(code); };
        CalcReportSource source(tReportData::Of(*doc, file), std::move(options));
        TemplateGenerator generator(&source);
        source.Hooks().generator = &generator;
        tSouhrnBudov(*doc).ZapisData();
        RichDocument out;
        tGenerovani(generator, source, doc->Data()).Report(host.Templates + templateFile, out, 0);
        return ReportPlainText(*out.document());
    }
    template <class Page>
    static QString Text(Page* page)
    {
        return ReportPlainText(*page->Editor().document());
    }

    Host host;
    QString file;
    std::unique_ptr<T_MainVyp> window;
};

TEST_F(ZpravaPageTest, EveryExampleThroughTheWindowAsHeadless)
{
    const QStringList names[2] = {JmenaPromennych(u"_BasicTemplate.kxt"_s), JmenaPromennych(u"Kalorix Office.kxt"_s)};
    for (const char* example : {"kancelare", "bytovy-dum", "skola", "dilna", "sklad", "garaze"}) {
        SCOPED_TRACE(example);
        Otevri(QString::fromUtf8(example));

        window->SHowAllVypocty();
        EXPECT_EQ(window->pcMain()->currentIndex(), T_MainVyp::pgZprava - 1);
        EXPECT_EQ(window->findChild<QTabWidget*>(u"pcVysledky"_s)->currentWidget(), window->VsechnyVypocty());
        const QString all = Text(window->VsechnyVypocty());
        EXPECT_FALSE(window->Zmeny().zmVypoctuAll);
        EXPECT_TRUE(window->Zprava()->Editor().document()->isEmpty()) << "the complete report stays untouched";

        window->GenerujReportProObjekt(QString(), true);
        EXPECT_EQ(window->pcMain()->currentIndex(), T_MainVyp::pgZprava);
        EXPECT_EQ(window->LastTemplate, host.Templates + u"Kalorix Office.kxt"_s);
        const QString report = Text(window->Zprava());
        EXPECT_FALSE(window->Zmeny().zmVypoctuRpt);
        EXPECT_FALSE(window->fInReport);

        // The window's list captions name the building too; the headless list has the bare names.
        QString texts[2] = {all, report};
        for (QString& t : texts)
            for (const tPolItem& item : window->Useky()->Items())
                t.replace(item.text, item.object->Name);
        // The calculation headless over the example as it is.
        auto doc = tDokument::Open(file);
        doc->Prepocitej();
        const QString headless[2] = {Headless(u"_BasicTemplate.kxt"_s), Headless(u"Kalorix Office.kxt"_s)};
        // A compartment of the 0804 family has no calculated pvyp; in the window its editor's
        // print objects answer the name from an input (the headless document has no editor).
        for (const tPolItem& item : window->Useky()->Items()) {
            if (RodinaNormy(item.object->Norma) != 4)
                continue;
            const QString row = item.object->Name + u'\t' + Format(u"ČSN 73 08%2.2d", {item.object->Norma}) + u'\t';
            const QRegularExpression cell(QRegularExpression::escape(row) + u"[^\t]*\t"_s);
            for (QString& t : texts)
                t.replace(cell, row + u'\t');
        }
        for (int i = 0; i < 2; ++i) {
            {
                const QStringList a = BezCasu(texts[i]).split(u'\n'), b = BezCasu(headless[i]).split(u'\n');
                for (qsizetype k = 0; k < std::min(a.size(), b.size()); ++k)
                    if (a[k] != b[k]) {
                        ADD_FAILURE() << "line " << k << "\n" << a[k].toStdString() << "\n" << b[k].toStdString();
                        break;
                    }
                EXPECT_EQ(a.size(), b.size());
            }
            for (const QChar c : {u'‹', u'{', u'}'})
                EXPECT_FALSE(texts[i].contains(c)) << texts[i].toStdString();
            for (const QString& name : names[i])
                EXPECT_FALSE(texts[i].contains(name)) << name.toStdString() << "\n" << texts[i].toStdString();
            for (const tPolItem& item : window->Useky()->Items())
                EXPECT_TRUE(texts[i].contains(item.object->Name)) << item.object->Name.toStdString();
            // The fire loads as the headless calculation gives them, with the decimal comma.
            for (const tPolItem& item : doc->Useky().Items()) {
                const double pv = item.object->ReadFloat(NameResult(u"pvyp"_s));
                if (pv > 0) {
                    EXPECT_TRUE(texts[i].contains(u'\t' + Format(u"%0.2n", {pv}) + u'\t'))
                        << Format(u"%0.2n", {pv}).toStdString() << "\n" << texts[i].toStdString();
                }
            }
        }
        EXPECT_TRUE(all.startsWith(u"Přehled výpočtů: "_s + QFileInfo(file).completeBaseName())) << all.toStdString();
        EXPECT_FALSE(window->fInReport);
    }
}

// A missing template is reported and generates nothing: the page keeps what it held.
TEST_F(ZpravaPageTest, MissingTemplateLeavesThePage)
{
    Otevri(u"kancelare"_s);
    window->GenerujReportProObjekt(QString(), true);
    const QString before = Text(window->Zprava());
    host.Current = u"Chybí"_s;
    window->pcMain()->setCurrentIndex(T_MainVyp::pgStavba);
    try {
        window->GenerateReport();
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), u"Šablona \"%1\" nenalezena!"_s.arg(u"Chybí.kxt"_s));
    }
    EXPECT_EQ(Text(window->Zprava()), before);
    EXPECT_EQ(window->pcMain()->currentIndex(), T_MainVyp::pgStavba);
    EXPECT_FALSE(window->fInReport);
    EXPECT_TRUE(window->close()) << "the failed run left no report under way";
}

// Entering the report page generates when the page is empty or out of date; the main window's
// command that switches pages regenerates nothing.
TEST_F(ZpravaPageTest, PagesRegenerateWhenEnteredOutOfDateOrEmpty)
{
    Otevri(u"kancelare"_s);
    window->ShowReportPage();
    EXPECT_EQ(window->pcMain()->currentIndex(), T_MainVyp::pgZprava);
    EXPECT_FALSE(window->Zprava()->JeZadany());
    window->pcMain()->setCurrentIndex(T_MainVyp::pgStavba);

    window->pcMain()->setCurrentIndex(T_MainVyp::pgZprava);
    EXPECT_TRUE(window->Zprava()->JeZadany()) << "an empty report page is generated on entry";
    window->Zprava()->Editor().clearBody();
    window->pcMain()->setCurrentIndex(T_MainVyp::pgStavba);
    window->Zmeny().zmVypoctuRpt = false;
    QTextCursor c(window->Zprava()->Editor().document());
    window->Zprava()->Editor().insertText(c, u"Stará zpráva"_s, 0);
    window->pcMain()->setCurrentIndex(T_MainVyp::pgZprava);
    EXPECT_EQ(Text(window->Zprava()), u"Stará zpráva"_s) << "up to date: kept";
    window->pcMain()->setCurrentIndex(T_MainVyp::pgStavba);
    window->Zmeny().zmVypoctuRpt = true;
    window->pcMain()->setCurrentIndex(T_MainVyp::pgZprava);
    EXPECT_TRUE(Text(window->Zprava()).contains(u"Obsah"_s)) << "out of date: generated again";

    // All calculations: the results command shows the sub-page, entering it out of date generates.
    window->ShowResultsPage(true);
    EXPECT_TRUE(window->VsechnyVypocty()->Editor().document()->isEmpty());
    window->pcMain()->setCurrentIndex(T_MainVyp::pgStavba);
    window->Zmeny().zmVypoctuAll = true;
    window->pcMain()->setCurrentIndex(T_MainVyp::pgVysledky);
    EXPECT_EQ(window->findChild<QTabWidget*>(u"pcVysledky"_s)->currentIndex(), 0) << "the results open on their calculation";
    window->findChild<QTabWidget*>(u"pcVysledky"_s)->setCurrentIndex(1);
    EXPECT_TRUE(Text(window->VsechnyVypocty()).startsWith(u"Přehled výpočtů"_s));
}

// A saved protocol shows on the report page; one that does not read leaves the page as it was.
TEST_F(ZpravaPageTest, ReadProtocol)
{
    Otevri(u"kancelare"_s);
    window->GenerujReportProObjekt(QString(), true);
    const QString report = Text(window->Zprava());
    const QString protocol = dir.filePath(u"kancelare.kxp"_s);
    {
        QFile f(protocol);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(window->Zprava()->Editor().save());
    }
    window->Zprava()->Editor().clearBody();
    window->pcMain()->setCurrentIndex(T_MainVyp::pgStavba);
    ASSERT_TRUE(window->ReadProtocol(protocol));
    EXPECT_EQ(window->pcMain()->currentIndex(), T_MainVyp::pgZprava);
    EXPECT_EQ(Text(window->Zprava()), report);

    for (const QByteArray& bad : {QByteArray("nic"), QByteArray()}) {
        const QString broken = dir.filePath(u"spatny.kxp"_s);
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bad);
        f.close();
        for (const QString& name : {broken, dir.filePath(u"neni.kxp"_s)}) {
            QString message;
            test::ModalDriver driver([&](QDialog* d) {
                for (QLabel* l : d->findChildren<QLabel*>())
                    message += l->text();
                d->reject();
            });
            EXPECT_FALSE(window->ReadProtocol(name));
            EXPECT_TRUE(driver.Seen());
            EXPECT_TRUE(message.startsWith(u"Protokol \"%1\" nelze načíst."_s.arg(name))) << message.toStdString();
            EXPECT_EQ(Text(window->Zprava()), report);
        }
    }
}

// The report page's outputs keep the report's own pages: PDF and RTF of A4 portrait.
TEST_F(ZpravaPageTest, OutputsOfTheReport)
{
    Otevri(u"kancelare"_s);
    window->GenerujReportProObjekt(QString(), true);
    const QString pdf = dir.filePath(u"zprava.pdf"_s);
    const QString rtf = dir.filePath(u"zprava.rtf"_s);
    window->Zprava()->SetFormat(2);
    ASSERT_TRUE(window->Zprava()->SaveAndRum(pdf, T_PreviewForm::rtNone));
    window->Zprava()->SetFormat(1);
    ASSERT_TRUE(window->Zprava()->SaveAndRum(rtf, T_PreviewForm::rtNone));
    QFile p(pdf), r(rtf);
    ASSERT_TRUE(p.open(QIODevice::ReadOnly));
    ASSERT_TRUE(r.open(QIODevice::ReadOnly));
    EXPECT_TRUE(p.readAll().startsWith("%PDF"));
    const QByteArray bytes = r.readAll();
    EXPECT_TRUE(bytes.startsWith("{\\rtf1"));
    EXPECT_TRUE(bytes.contains("\\paperw11906\\paperh16838")) << "the report's own A4 portrait page";
    EXPECT_TRUE(bytes.contains("Po\\u382"));

    // The all-calculations results go out as the results editor does: landscape for the printer.
    window->SHowAllVypocty();
    RichDocument tisk;
    KopieVystupu(tisk, window->VsechnyVypocty()->Editor(), tDruhVystupu::Vysledky, false);
    EXPECT_TRUE(tisk.pageSetup().landscape);
    EXPECT_TRUE(ReportPlainText(*tisk.header()).startsWith(u"Vypočteno programem Kalorix Office"_s));
}

// Both results pages print their header and page numbers in the protocol's small type; the
// all-calculations view's own style 3 is one of its template's headings.
TEST_F(ZpravaPageTest, TheResultsPagesPrintHeaderAndPageNumbersAlike)
{
    Otevri(u"kancelare"_s);
    window->findChild<QToolButton*>(u"btPrintObjekt"_s)->click();
    window->SHowAllVypocty();
    const auto pdf = [&](const QString& button, const QString& name) {
        const QString target = dir.filePath(name);
        test::ModalDriver driver([&](QDialog* d) {
            auto* fd = qobject_cast<QFileDialog*>(d);
            ASSERT_TRUE(fd);
            fd->selectFile(target);
            d->accept();
        });
        window->findChild<QToolButton*>(button)->click();
        EXPECT_TRUE(driver.Seen());
        return target;
    };
    // The height of a word of the first page.
    const auto height = [](const QString& file, const QString& text) {
        for (const test::PdfWord& w : test::PdfWords(file))
            if (w.text == text)
                return w.bottom - w.top;
        ADD_FAILURE() << text.toStdString() << " not in " << file.toStdString();
        return 0.0;
    };
    const QString vypocet = pdf(u"sbPdf"_s, u"vypocet.pdf"_s);
    const QString vsechny = pdf(u"sbPdfAll"_s, u"vsechny.pdf"_s);
    for (const QString& word : {u"Vypočteno"_s, u"str."_s}) {
        SCOPED_TRACE(word.toStdString());
        ASSERT_GT(height(vypocet, word), 0);
        EXPECT_NEAR(height(vsechny, word), height(vypocet, word), 0.5);
    }
}

} // namespace
