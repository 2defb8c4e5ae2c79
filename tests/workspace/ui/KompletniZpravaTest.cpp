// The complete fire-safety report of a worked example through the calculation window: the
// template chosen, saved and reopened, the report generated and saved as PDF, read back as a
// reader of the file sees it.
#include "core/SettingsFixture.h"
#include "report/PdfText.h"
#include "support/QtPrint.h"
#include "support/ui/ModalDriver.h"
#include "workspace/ui/WindowFixture.h"

#include "core/richtext/RichDocument.h"
#include "core/ui/JustListBox.h"
#include "model/common/Useky.h"
#include "report/CarriedTemplates.h"
#include "report/ClipboardFormats.h"
#include "report/ui/PageView.h"
#include "report/ui/PreviewForm.h"
#include "report/ui/ReportEdit.h"
#include "standards/StandardsTables.h"
#include "workspace/ui/MainVyp.h"
#include "workspace/ui/StavbaPages.h"
#include "workspace/ui/VysledkyPage.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextTable>
#include <QTreeWidget>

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
    QString VerzeNormy(int code) const override { return code == 0 ? u"Další normy"_s : u"ČSN 73 08%1"_s.arg(code, 2, 10, QChar(u'0')); }
    void ShowHint(const QString& text) override { Hints << text; }
    void ShowStatus(int panel, const QString& text) override { Status[panel] << text; }
    // As the main window: the template box takes the document's template.
    void SetTemplatename(QWidget*, const QString& name) override
    {
        Asked = name;
        if (!name.isEmpty())
            Current = name;
    }
    QString Folder, Templates, Current = u"Kalorix Office"_s, Asked;
    QStringList Hints;
    QHash<int, QStringList> Status;
};

class Calculation : public IBackgroundCalculation
{
public:
    void StopVypocet() override {}
    void RunVypocet() override {}
    void WaitVypocet() override {}
};

class KompletniZpravaTest : public test::SettingsFixture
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
    void Otevri()
    {
        test::OpenDocumentWindow(window, file);
        window->WaitVypocet();
        QCoreApplication::processEvents();
        window->SetCalculation(std::make_unique<Calculation>());
    }

    Host host;
    QString file;
    std::unique_ptr<T_MainVyp> window;
};

// kancelare: route B is 43,5 m long against its limit of 40,3 m, so the report names it as not
// complying in its table and in the conclusion, and never says the solution complies.
TEST_F(KompletniZpravaTest, ReportOfTheExampleTellsWhatDoesNotComply)
{
    file = test::CopyExampleDocument(dir, u"kancelare"_s);
    Otevri();
    // The template chosen is saved with the document and comes back with it.
    window->UpdateSections();
    window->Save(false);
    window.reset();
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll().contains("Template=Kalorix Office")) << "the document remembers its template";
    }
    host.Current = u"Jiná"_s;
    Otevri();
    EXPECT_EQ(host.Asked, u"Kalorix Office"_s) << "a reopened document asks for its own template";
    EXPECT_EQ(window->TemplateName(), host.Templates + u"Kalorix Office.kxt"_s);

    QString messages;
    test::ModalDriver driver([&](QDialog* d) {
        for (QLabel* l : d->findChildren<QLabel*>())
            messages += l->text() + u'\n';
        d->reject();
    });
    window->GenerujReportProObjekt(QString(), true);
    EXPECT_TRUE(messages.isEmpty()) << messages.toStdString();
    const QString pdf = dir.filePath(u"zprava.pdf"_s);
    window->Zprava()->SetFormat(2);
    ASSERT_TRUE(window->Zprava()->SaveAndRum(pdf, T_PreviewForm::rtNone));
    const QStringList pages = test::PdfPageTexts(pdf);
    ASSERT_FALSE(pages.isEmpty());
    const QString all = pages.join(u'\f');
    const auto line = [&](const QString& what) {
        for (const QString& l : all.split(u'\n'))
            if (l.contains(what))
                return l.simplified();
        return QString();
    };
    for (const char* chapter : {"Úvod", "Podklady", "Popis stavby", "Rozdělení stavby do požárních úseků",
                                "Požární riziko a stupeň požární bezpečnosti", "Stavební konstrukce", "Únikové cesty",
                                "Odstupové vzdálenosti", "Zásobování požární vodou", "Závěr"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(chapter))) << chapter;
    // The standards of the document's own compartments, without the protocol shown first.
    EXPECT_TRUE(line(u"ČSN 73 0802"_s).startsWith(u"ČSN 73 0802"_s)) << all.toStdString();
    // The routes keep their names; their widths are the narrowest segment's, the length of B exceeds its limit.
    // (The narrow column wraps the names after the dash.)
    EXPECT_TRUE(all.contains(u"Cesta A –"_s) && all.contains(u"schodiště S1"_s)) << all.toStdString();
    const QString celkem = line(u"Celkem"_s);
    EXPECT_TRUE(celkem.contains(u"39,00"_s) && celkem.contains(u"1,20"_s) && celkem.contains(u"40,30"_s))
        << celkem.toStdString();
    QStringList sumy;
    for (const QString& l : all.split(u'\n'))
        if (l.contains(u"Celkem"_s))
            sumy << l.simplified();
    ASSERT_EQ(sumy.size(), 2) << all.toStdString();
    EXPECT_TRUE(sumy[0].contains(u" 1,20 "_s) && sumy[0].endsWith(u"ano"_s)) << sumy[0].toStdString();
    EXPECT_TRUE(sumy[1].contains(u"43,50"_s) && sumy[1].contains(u" 1,10 "_s) && sumy[1].endsWith(u"ne!"_s))
        << sumy[1].toStdString();
    // The distance d+ of the window, not a fire load of another kind.
    EXPECT_TRUE(line(u"okno 403"_s).contains(u"2,07"_s)) << line(u"okno 403"_s).toStdString();
    // The conclusion names what does not comply and claims nothing else.
    EXPECT_TRUE(all.simplified().contains(u"nevyhovuje úniková cesta „Cesta B – schodiště S2“"_s)) << all.toStdString();
    EXPECT_FALSE(all.contains(u"vyhovuje požadavkům"_s));
    // Empty fields take the words around them along.
    for (const char* stray : {"Investor: .", "Zakázka: .", "v místě .", "Zpracoval  ", "– \n", "\u25A1", "\uFFFC"})
        EXPECT_FALSE(all.contains(QString::fromUtf8(stray))) << stray;
    EXPECT_TRUE(all.contains(u"stupeň dokumentace stavební povolení"_s)) << "what the building page's combo shows";
    // A line at a page break is text of one page only.
    for (const char* heading : {"5.5. Zásobování požární vodou", "6. Závěr"}) {
        int on = 0;
        for (qsizetype p = 1; p < pages.size(); ++p)
            on += pages[p].contains(QString::fromUtf8(heading)) ? 1 : 0;
        EXPECT_EQ(on, 1) << heading;
    }
    // A heading is printed on the page of the text that follows it (the contents page aside).
    for (qsizetype p = 1; p < pages.size(); ++p) {
        if (!pages[p].contains(u"6. Závěr"_s))
            continue;
        EXPECT_TRUE(pages[p].simplified().contains(u"požadavkům výše uvedených norem nevyhovuje"_s))
            << pages[p].toStdString();
    }
}

// The engineer touches the report up in the preview before handing it in: the edit is saved with
// the report as a protocol and as RTF, and the protocol reads back with it.
TEST_F(KompletniZpravaTest, EditedReportSavedAndReadBack)
{
    file = test::CopyExampleDocument(dir, u"kancelare"_s);
    Otevri();
    window->GenerujReportProObjekt(QString(), true);
    T_PreviewForm* form = window->Zprava();
    QTextEdit* view = form->View();
    ASSERT_FALSE(view->isReadOnly()) << "the complete report is editable";
    QTextCursor c = view->document()->find(u"Řešení vychází"_s);
    ASSERT_FALSE(c.isNull());
    c.movePosition(QTextCursor::StartOfBlock);
    view->setTextCursor(c);
    view->setFocus();
    QTest::keyClicks(view, u"Doplneno "_s);
    EXPECT_TRUE(view->document()->toPlainText().contains(u"Doplneno Řešení vychází"_s));

    form->SetFormat(0);
    ASSERT_TRUE(form->SaveAndRum(form->ActiveFile(), T_PreviewForm::rtNone));
    form->SetFormat(1);
    ASSERT_TRUE(form->SaveAndRum(form->ActiveFile(), T_PreviewForm::rtNone));
    {
        QFile rtf(QFileInfo(form->ActiveFile()).path() + u'/' + QFileInfo(form->ActiveFile()).completeBaseName() + u".rtf"_s);
        ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
        EXPECT_TRUE(rtf.readAll().contains("Dopln")) << "the RTF holds the edit";
    }
    form->Editor().clearBody();
    form->SetFormat(0);
    ASSERT_TRUE(form->Command(u"acLoad"_s)->isEnabled());
    ASSERT_TRUE(form->Load());
    EXPECT_TRUE(form->Editor().document()->toPlainText().contains(u"Doplneno Řešení vychází"_s));

    // The pages as the PDF has them, at each zoom.
    const QString pdf = dir.filePath(u"zprava.pdf"_s);
    form->SetFormat(2);
    ASSERT_TRUE(form->SaveAndRum(pdf, T_PreviewForm::rtNone));
    form->ZoomPercent();
    EXPECT_EQ(form->Layout(), T_PreviewForm::lyPages);
    EXPECT_EQ(form->PageView()->PageCount(), test::PdfPageCount(pdf));
    EXPECT_DOUBLE_EQ(form->PageView()->Zoom(), 1.0);
    form->PageView()->resize(400, 300);
    form->ZoomFullPage();
    EXPECT_LT(form->PageView()->Zoom(), 1.0);
    form->SetLayout(T_PreviewForm::lyNormal);
    EXPECT_TRUE(form->Find(u"Závěr"_s));
    EXPECT_EQ(view->textCursor().selectedText(), u"Závěr"_s);
    const QString ini = dir.filePath(u"EditorStyle.ini"_s);
    ASSERT_TRUE(form->SaveStyle(ini));
    QFile styles(ini);
    ASSERT_TRUE(styles.open(QIODevice::ReadOnly));
    EXPECT_TRUE(styles.readAll().startsWith("[Styles]"));
}

// The shaded heading and sum rows of the report's tables: each cell's background, table by table.
QStringList CellBackgrounds(const QTextDocument& doc)
{
    QStringList out;
    for (QTextFrame* frame : doc.rootFrame()->childFrames())
        if (auto* table = qobject_cast<QTextTable*>(frame)) {
            QString row;
            for (int r = 0; r < table->rows(); ++r)
                for (int c = 0; c < table->columns(); ++c) {
                    const QTextTableCellFormat cf = table->cellAt(r, c).format().toTableCellFormat();
                    row += cf.background().style() == Qt::NoBrush ? u"-"_s : cf.background().color().name();
                    row += u' ';
                }
            out << row;
        }
    return out;
}

// A report saved as RTF and read back with "Načíst zprávu" keeps the shading of its tables.
TEST_F(KompletniZpravaTest, ReportReadBackFromRtfKeepsItsShadedRows)
{
    file = test::CopyExampleDocument(dir, u"kancelare"_s);
    Otevri();
    window->GenerujReportProObjekt(QString(), true);
    T_PreviewForm* form = window->Zprava();
    const QStringList generated = CellBackgrounds(*form->Editor().document());
    ASSERT_GE(generated.size(), 3);
    ASSERT_TRUE(generated.join(QString()).contains(u'#')) << "the generated tables have shaded rows";
    form->SetFormat(1);
    ASSERT_TRUE(form->SaveAndRum(form->ActiveFile(), T_PreviewForm::rtNone));
    form->Editor().clearBody();
    QAction* load = form->Command(u"acLoad"_s);
    ASSERT_TRUE(load->isEnabled());
    load->trigger();
    EXPECT_EQ(CellBackgrounds(*form->Editor().document()), generated);
}

// The protocol of the same document as PDF: the routes keep their names' capitals, and the limit
// length is filled for the segments of the two-segment routes and in their sum rows.
TEST_F(KompletniZpravaTest, ProtocolOfTheExampleAsPdf)
{
    file = test::CopyExampleDocument(dir, u"kancelare"_s);
    Otevri();
    window->Vysledky()->PrintObjekt(true);
    const QString pdf = dir.filePath(u"protokol.pdf"_s);
    ASSERT_TRUE(window->Vysledky()->SavePdf(pdf));
    const QString all = test::PdfPageTexts(pdf).join(u'\f');
    ASSERT_FALSE(all.isEmpty());
    // The names wrap after the dash in their narrow column; their capitals stay.
    EXPECT_TRUE(all.contains(u"Cesta A –"_s) && all.contains(u"Cesta B –"_s)) << all.toStdString();
    EXPECT_FALSE(all.contains(u"cesta a"_s) || all.contains(u"schodiště s1"_s));
    int rows = 0;
    for (const QString& line : all.split(u'\n'))
        if (line.contains(u" rovina "_s) || line.contains(u" dolů "_s)) {
            ++rows;
            EXPECT_TRUE(line.contains(u" 40,3 "_s)) << line.toStdString();
        }
    EXPECT_EQ(rows, 6) << all.toStdString();
}

} // namespace

namespace {

struct ContentsEntry
{
    QString heading; // its number and text, as the body shows it
    int page = 0;     // the number the contents give
};

// The entries of the contents on the PDF's first page: a heading's number and text, then its page.
QList<ContentsEntry> ContentsOf(const QString& page)
{
    static const QRegularExpression entry(u"^\\s*(\\d+\\.(?:\\d+\\.)*\\s+\\S.*?)\\s{2,}(\\d+)\\s*$"_s);
    QList<ContentsEntry> entries;
    for (const QString& line : page.split(u'\n'))
        if (const QRegularExpressionMatch m = entry.match(line); m.hasMatch())
            entries.append({m.captured(1).simplified(), m.captured(2).toInt()});
    return entries;
}

// The page (1-based, of the file) after the contents whose line begins with the heading; 0 when none.
int PageOfHeading(const QStringList& pages, const QString& heading)
{
    for (qsizetype p = 1; p < pages.size(); ++p)
        for (const QString& line : pages[p].split(u'\n'))
            if (line.simplified().startsWith(heading))
                return int(p) + 1;
    return 0;
}

// The footer's number of a page ("str. 3 z 5" gives 3); 0 when it has none.
int FooterNumber(const QString& page)
{
    static const QRegularExpression footer(u"str\\. (\\d+) z \\d+"_s);
    const QRegularExpressionMatch m = footer.match(page);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// The contents of a report as a reader of its PDF checks them: every entry gives the number that
// the page with its heading shows, also when the pages are numbered from a later start page.
TEST_F(KompletniZpravaTest, ContentsNameThePagesOfTheHeadings)
{
    file = test::CopyExampleDocument(dir, u"kancelare"_s);
    Otevri();
    // A long description typed into its chapter moves the later chapters onto later pages.
    window->pcMain()->setCurrentIndex(T_MainVyp::pgStavba);
    TReportEdit& chapters = *window->Stavba().ReportEdit();
    const QList<QTreeWidgetItem*> popis = chapters.Tree()->findItems(u"Text popisu stavby"_s, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(popis.isEmpty());
    chapters.Tree()->setCurrentItem(popis.first());
    chapters.RVEditor()->setFocus();
    for (int i = 1; i <= 70; ++i) {
        QTest::keyClicks(chapters.RVEditor(), u"Odstavec popisu %1."_s.arg(i));
        QTest::keyClick(chapters.RVEditor(), Qt::Key_Return);
    }
    // The user opens the report's page and numbers its pages from 3.
    window->pcMain()->setCurrentIndex(T_MainVyp::pgZprava);
    T_PreviewForm* form = window->Zprava();
    ASSERT_TRUE(form->Editor().document()->toPlainText().contains(u"Odstavec popisu 70."_s));
    const auto check = [&](const QString& name, int firstNumber) {
        const QString pdf = dir.filePath(name);
        form->SetFormat(2);
        ASSERT_TRUE(form->SaveAndRum(pdf, T_PreviewForm::rtNone));
        const QStringList pages = test::PdfPageTexts(pdf);
        ASSERT_GE(pages.size(), 4) << "the headings spread over pages";
        EXPECT_EQ(FooterNumber(pages[0]), firstNumber);
        const QList<ContentsEntry> entries = ContentsOf(pages[0]);
        ASSERT_GE(entries.size(), 10) << pages[0].toStdString();
        QSet<int> numbers;
        for (const ContentsEntry& e : entries) {
            const int page = PageOfHeading(pages, e.heading);
            ASSERT_GT(page, 0) << e.heading.toStdString();
            EXPECT_EQ(e.page, page - 1 + firstNumber) << e.heading.toStdString();
            EXPECT_EQ(e.page, FooterNumber(pages[page - 1])) << e.heading.toStdString();
            numbers.insert(e.page);
        }
        EXPECT_GE(numbers.size(), 2) << "the entries name more than one page";
    };
    check(u"zprava.pdf"_s, 1);
    form->StartPage()->setValue(3);
    check(u"od3.pdf"_s, 3);
}

} // namespace

namespace {

// The tab "Výpočet" shows the calculation of the compartment chosen in the list, and says so; the
// time the view took goes to the status line.
TEST_F(KompletniZpravaTest, CalculationViewOfTheChosenCompartment)
{
    file = test::CopyExampleDocument(dir, u"kancelare"_s);
    Otevri();
    window->pcMain()->setCurrentIndex(T_MainVyp::pgUseky);
    auto* useky = window->findChild<TJustListBox*>(u"lbUseky"_s);
    ASSERT_TRUE(useky);
    const QLabel* nadpis = window->Vysledky()->findChild<QLabel*>(u"pnNastaveniVysledku"_s);
    const auto view = [&] { return window->Vysledky()->View()->toPlainText(); };
    for (int row : {1, 0}) {
        useky->setCurrentRow(row);
        const QString name = window->Useky()->AktPol()->Name;
        const QString other = window->Useky()->rPol(1 - row)->Name;
        host.Status.clear();
        window->pcMain()->setCurrentIndex(T_MainVyp::pgVysledky);
        EXPECT_EQ(nadpis->text(), u"Jen požární úsek \"%1\""_s.arg(name));
        EXPECT_TRUE(view().contains(u"Požární úsek "_s + name)) << view().toStdString();
        EXPECT_FALSE(view().contains(other)) << view().toStdString();
        EXPECT_TRUE(view().contains(u"Stupeň požární bezpečnosti: "_s + (row == 1 ? u"V"_s : u"II"_s)))
            << view().toStdString();
        // The compartment's fire load and each room's own area and load.
        const QString simple = view().simplified();
        EXPECT_TRUE(simple.contains(row == 1 ? u"pv = 117,55 kg/m²"_s : u"pv = 17,56 kg/m²"_s)) << simple.toStdString();
        EXPECT_TRUE(simple.contains(row == 1 ? u"408 archiv 22,00 120,00 1,00"_s : u"401 kancelář 18,50 40,00 1,00"_s))
            << simple.toStdString();
        EXPECT_EQ(host.Status.value(2), (QStringList{u"Tisk..."_s, QString()}));
        ASSERT_EQ(host.Status.value(1).size(), 1);
        EXPECT_TRUE(QRegularExpression(u"^\\d+,\\d\\d s$"_s).match(host.Status.value(1).first()).hasMatch())
            << host.Status.value(1).first().toStdString();
        window->pcMain()->setCurrentIndex(T_MainVyp::pgUseky);
    }
    // Unchanged, the page shows what it showed.
    host.Status.clear();
    window->pcMain()->setCurrentIndex(T_MainVyp::pgVysledky);
    EXPECT_TRUE(host.Status.isEmpty());
    // The markup protocol of every compartment is still the protocol command's.
    window->Vysledky()->PrintObjekt(true);
    EXPECT_EQ(nadpis->text(), u"Všechny požární úseky"_s);
    EXPECT_TRUE(view().contains(window->Useky()->rPol(1)->Name));
}

} // namespace

namespace {

// The report is touched up on its pages as they will print: a click puts the caret, the keys
// type there, and the saved protocol keeps the edit; a report that may not be edited takes none.
TEST_F(KompletniZpravaTest, ReportEditedOnItsPages)
{
    file = test::CopyExampleDocument(dir, u"kancelare"_s);
    Otevri();
    window->GenerujReportProObjekt(QString(), true);
    T_PreviewForm* form = window->Zprava();
    form->ZoomPercent();
    TPageView* pages = form->PageView();
    pages->resize(900, 700);
    const auto typeAt = [&](const QString& before, const QString& typed) {
        const QTextCursor found = form->Editor().document()->find(before);
        EXPECT_FALSE(found.isNull()) << before.toStdString();
        const QPoint at = pages->PointOfPosition(found.selectionStart());
        EXPECT_FALSE(at.isNull());
        pages->ensureVisible(at.x(), at.y());
        QTest::mouseClick(pages->Pages(), Qt::LeftButton, {}, at);
        QTest::keyClicks(pages->Pages(), typed);
    };
    typeAt(u"Řešení vychází"_s, u"Doplneno "_s);
    EXPECT_TRUE(form->Editor().document()->toPlainText().contains(u"Doplneno Řešení vychází"_s));
    // On the last page too, and the page count of the footer stays right.
    typeAt(u"Řešení je nutné"_s, u"Upraveno "_s);
    EXPECT_TRUE(form->Editor().document()->toPlainText().contains(u"Upraveno Řešení je nutné"_s));

    // Saved as a protocol and as RTF, each reads back with both edits.
    for (const int format : {0, 1}) {
        SCOPED_TRACE(format);
        form->SetFormat(format);
        ASSERT_TRUE(form->SaveAndRum(form->ActiveFile(), T_PreviewForm::rtNone));
        form->Editor().clearBody();
        ASSERT_TRUE(form->Load());
        const QString read = form->Editor().document()->toPlainText();
        EXPECT_TRUE(read.contains(u"Doplneno Řešení vychází"_s) && read.contains(u"Upraveno Řešení je nutné"_s));
    }

    window->EditPro = false;
    window->GenerujReportProObjekt(QString(), true);
    form->ZoomPercent();
    typeAt(u"Řešení vychází"_s, u"Nic "_s);
    EXPECT_FALSE(form->Editor().document()->toPlainText().contains(u"Nic "_s));
}

} // namespace
