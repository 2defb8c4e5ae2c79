/*
 * Checks page layout from two sides: a PageEngine built on a QPdfWriter is asked where blocks and
 * margins land, and finished PDF files are read back as text through poppler's pdftotext and
 * pdfinfo, which must be installed. Documents are built with ReportWriter and the fixture's
 * builders, or directly with a text cursor. Where a test builds an engine, the document's page
 * setup goes to the writer first and the engine is made after it. Field texts, paper layout and
 * print order are also checked by calling their functions directly.
 */
#include "PdfText.h"
#include "ReportFixture.h"
#include "support/QtPrint.h"

#include "core/app/Exceptions.h"
#include "core/text/TextFile.h"
#include "report/PageEngine.h"
#include "report/PdfOutput.h"

#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx::test {
namespace {

// The file lies in `dir` and is deleted with it, so the directory must outlive the reading of the
// file. Repeated calls reuse one name, so read each result before writing the next. Setting
// KX_REPORT_PDF_OUT sends the file to that path instead, where it remains after the test.
QString WriteTo(const QTemporaryDir& dir, const RichDocument& doc, const PageOptions& options = {})
{
    QString name = qEnvironmentVariable("KX_REPORT_PDF_OUT");
    if (name.isEmpty())
        name = dir.filePath(u"zprava.pdf"_s);
    WritePdf(name, doc, options, u"Zpráva"_s);
    return name;
}

// The generated 100-page report: every page carries its own number and the count.
TEST(PageEngineTest, HundredPagesNumberedInPdf)
{
    RichDocument doc;
    // A chapter runs to about a page and a half and the next one starts on a fresh page, so each
    // takes two: 50 chapters make 100 pages.
    BuildReport(doc, 50);
    QTemporaryDir dir;
    const QString name = WriteTo(dir, doc);
    ASSERT_EQ(PdfPageCount(name), 100);
    const QStringList pages = PdfPageTexts(name);
    // Must stop the test on a mismatch, as the fixed indexes 2 and 99 below would otherwise run
    // past the list.
    ASSERT_EQ(pages.size(), 100);
    for (int i = 0; i < pages.size(); ++i) {
        EXPECT_TRUE(pages[i].contains(u"Strana %1 z 100"_s.arg(i + 1))) << "page " << i + 1;
        EXPECT_TRUE(pages[i].contains(u"Požárně bezpečnostní řešení"_s)) << "page " << i + 1;
    }
    // Each compartment starts a page of its own.
    EXPECT_TRUE(pages[2].contains(u"2. Požární úsek N1.2"_s));
    EXPECT_TRUE(pages[99].contains(u"Úsek vyhovuje."_s));
}

// The cases fix these rules: field names match in either letter case, the offset is added to the
// result (count 5 with offset 2 gives 7), and the format is what follows `FormV=`, up to a line
// break, whatever precedes it. `%s` gives the plain number, and a name that is no page field gives
// an empty text.
TEST(PageEngineTest, FieldTextFollowsItsFormat)
{
    struct Case
    {
        const char16_t* name;
        const char16_t* tag;
        int offset;
        // When set, the name is expected in ‹› exactly as the label spells it, and the number
        // format has no effect.
        bool names;
        const char16_t* text;
    };
    // Page 3 of 5.
    // clang-format off
    const Case cases[] = {
        {u"Page",      u"",                        0, false, u"3"},
        {u"page",      u"FormV=%2.2d",             0, false, u"03"},
        {u"Page",      u"Page\tFormV=str. %d\r\n", 0, false, u"str. 3"},
        {u"PAGECOUNT", u"",                        2, false, u"7"},
        {u"Page",      u"FormV=%s",                0, false, u"3"},
        {u"page",      u"FormV=%2.2d",             0, true,  u"‹page›"},
        {u"Page",      u"-CONTEX-»FormV=%2.2d",    0, false, u"03"},
        {u"Strana",    u"",                        0, false, u""},
    };
    // clang-format on
    for (const Case& k : cases) {
        // The stored text "x" is in none of the expected results, so a function that returned the
        // label's own text would fail here.
        RichLabel label{QString::fromUtf16(k.name), QString::fromUtf16(k.tag), {}, u"x"_s, false, 0};
        EXPECT_EQ(PageFieldText(label, 3, 5, k.offset, k.names), QString::fromUtf16(k.text)) << label.tag.toStdString();
        // A section marker of that name is no page field.
        label.protect = true;
        EXPECT_EQ(PageFieldText(label, 3, 5, k.offset, k.names), QString());
    }
}

// Three pages with page fields in the body too, each where it is painted.
void BuildThreePages(RichDocument& doc)
{
    doc.setStyles(ReportStyles());
    AddReportHeaderFooter(doc);
    ReportWriter w(doc);
    // Breaks go before the second and third paragraphs, which gives three pages. "Hodnota" is no
    // page field and shows its stored text; "Prazdna" has an empty one and must leave no trace, so
    // the line ends in "42,5.".
    for (int i = 0; i < 3; ++i)
        w.para(ParaLeft, i > 0)
            .text(u"Tato strana "_s)
            .label(PageFieldLabel(u"page"_s, Normal))
            .text(u" ze "_s)
            .label(PageFieldLabel(u"PAGECOUNT"_s, Normal))
            .text(u", hodnota "_s)
            .label(RichLabel{u"Hodnota"_s, u""_s, u""_s, u"42,5"_s, false, Normal})
            .label(RichLabel{u"Prazdna"_s, u""_s, u""_s, u""_s, false, Normal})
            .text(u"."_s);
}

// The offset moves the page number and the count alike: page 1 of 3 with offset 2 reads "3 z 5".
// One document is printed for all cases, so a print that left its numbers in the labels would
// spoil the next.
TEST(PageEngineTest, FieldsShowTheirPageWithOffsetOrNames)
{
    struct Case
    {
        int offset;
        bool names;
        const char16_t* firstFooter;
        const char16_t* lastBody;
    };
    // clang-format off
    const Case cases[] = {
        {0, false, u"Strana 1 z 3",              u"Tato strana 3 ze 3, hodnota 42,5."},
        {2, false, u"Strana 3 z 5",              u"Tato strana 5 ze 5, hodnota 42,5."},
        {0, true,  u"Strana ‹Page› z ‹PageCount›", u"Tato strana ‹page› ze ‹PAGECOUNT›, hodnota 42,5."},
    };
    // clang-format on
    RichDocument doc;
    BuildThreePages(doc);
    QTemporaryDir dir;
    for (const Case& k : cases) {
        PageOptions options;
        options.pageOffset = k.offset;
        options.showFieldNames = k.names;
        const QStringList pages = PdfPageTexts(WriteTo(dir, doc, options));
        ASSERT_EQ(pages.size(), 3) << k.offset;
        EXPECT_TRUE(pages[0].contains(QString::fromUtf16(k.firstFooter))) << pages[0].toStdString();
        EXPECT_TRUE(pages[2].contains(QString::fromUtf16(k.lastBody))) << pages[2].toStdString();
        if (!k.names) {
            // The middle page has index 1 and number 2, so offset 2 gives "4 ze 5". With names
            // shown there are no numbers to compare.
            EXPECT_TRUE(pages[1].contains(u"Tato strana %1 ze %2"_s.arg(2 + k.offset).arg(3 + k.offset)));
        }
    }
}

// The table of contents asks on which page a heading begins.
TEST(PageEngineTest, PageOfAParagraph)
{
    RichDocument doc;
    BuildReport(doc, 3);
    // The writer serves as the device to lay out for; its output is not wanted, hence the null
    // device.
    QPdfWriter pdf(u"/dev/null"_s);
    pdf.setPageLayout(PaperLayout(doc.pageSetup()));
    const PageEngine engine(doc, pdf);
    ASSERT_EQ(engine.pageCount(), 6);
    QList<int> pages;
    for (QTextBlock b = doc.document()->begin(); b.isValid(); b = b.next())
        if (b.text().contains(u"Požární úsek N1."_s))
            pages.append(engine.pageOfBlock(b));
    // With two pages to a chapter, the three headings begin pages 1, 3 and 5, and the closing
    // paragraph ends on page 6.
    EXPECT_EQ(pages, (QList<int>{1, 3, 5}));
    EXPECT_EQ(engine.pageOfBlock(doc.document()->lastBlock()), 6);
}

// A heading never stands alone at the foot of a page: wherever the text before it ends, the
// heading goes onto the page of the paragraph that follows it, in the engine's pages and in the
// printed file (a heading taller than the text lines leaves room at the foot of a page that is too
// little for the paragraph's first line, whose block then begins above the page's end).
TEST(PageEngineTest, HeadingGoesOverWithWhatFollows)
{
    QPdfWriter pdf(u"/dev/null"_s);
    QTemporaryDir dir;
    const QString file = dir.filePath(u"nadpis.pdf"_s);
    bool pushed = false;
    // Size 0 leaves the document's text styles as they are; 16 sets a heading taller than the 10
    // point lines around it.
    for (const double size : {0.0, 16.0}) {
        // The range moves the heading line by line across the foot of a page. `pushed` proves that
        // it was wide enough: without a heading that began a page, the comparisons would show
        // little.
        for (int lines = 40; lines <= 70; ++lines) {
            RichDocument doc;
            RichParaStyle nadpis;
            nadpis.name = u"Nadpis 1"_s;
            nadpis.outlineLevel = 1;
            const int heading = doc.styles().addPara(nadpis);
            int headingText = 0;
            if (size > 0) {
                RichTextStyle text;
                text.name = u"Normální"_s;
                text.pointSize = 10;
                // Body text is inserted with style 0. In an empty table the 10 point style has to
                // be added first, or the heading style would take index 0 and the body would
                // become 16 points too.
                if (doc.styles().textCount() == 0)
                    doc.styles().addText(text);
                text.name = u"Nadpis"_s;
                text.pointSize = size;
                headingText = doc.styles().addText(text);
            }
            QTextCursor c(doc.document());
            for (int i = 0; i < lines; ++i) {
                doc.insertText(c, u"Řádek %1"_s.arg(i), 0);
                c.insertBlock();
            }
            // Each line was followed by a new block, so the cursor now stands in block number
            // `lines`: after 40 lines, blocks 0 to 39 hold text and block 40 takes the heading.
            doc.setParaStyle(c, heading);
            doc.insertText(c, u"Nadpis"_s, headingText);
            c.insertBlock();
            // A block inserted at the cursor inherits the format of the one before, so without
            // this reset the chapter text would be a heading as well.
            doc.setParaStyle(c, 0);
            doc.insertText(c, u"Text kapitoly"_s, 0);
            pdf.setPageLayout(PaperLayout(doc.pageSetup()));
            const PageEngine engine(doc, pdf);
            const QTextBlock h = doc.document()->findBlockByNumber(lines);
            ASSERT_EQ(h.text(), u"Nadpis"_s);
            EXPECT_EQ(engine.pageOfBlock(h), engine.pageOfBlock(h.next())) << size << " " << lines;
            pushed = pushed || engine.pageOfBlock(h) > engine.pageOfBlock(h.previous());
            WritePdf(file, doc, {}, u"Zpráva"_s);
            const QStringList pages = PdfPageTexts(file);
            // Gives the first page with the text, counted from 1 as the engine counts, or 0 if it
            // is nowhere. Two missing texts would compare equal, which is why the heading's page
            // is also compared with the engine's.
            const auto pageOf = [&](const QString& text) {
                for (qsizetype p = 0; p < pages.size(); ++p)
                    if (pages[p].contains(text))
                        return int(p) + 1;
                return 0;
            };
            EXPECT_EQ(pageOf(u"Nadpis"_s), pageOf(u"Text kapitoly"_s)) << size << " " << lines;
            EXPECT_EQ(pageOf(u"Nadpis"_s), engine.pageOfBlock(h)) << size << " " << lines;
        }
    }
    EXPECT_TRUE(pushed) << "some heading began a page";
}

// A table's head never stands alone at the foot of a page: wherever the text before the table
// ends, its head is printed on the page of its first row; a table that runs over pages shows its
// head again at the top of each.
TEST(PageEngineTest, TableHeadStaysWithItsRowsAndRepeatsOnEveryPage)
{
    QPdfWriter pdf(u"/dev/null"_s);
    bool pushed = false;
    for (int lines = 40; lines <= 70; ++lines) {
        RichDocument doc;
        doc.setStyles(ReportStyles());
        ReportWriter w(doc);
        for (int i = 0; i < lines; ++i)
            w.para().text(u"Řádek %1"_s.arg(i));
        const QTextTable* t = w.table({{u"Místnost"_s, u"Plocha [m²]"_s}, {u"101 kancelář"_s, u"18,50"_s}});
        pdf.setPageLayout(PaperLayout(doc.pageSetup()));
        const PageEngine engine(doc, pdf);
        // A cell's first block stands for its row: row 0 is the head, row 1 the first row of data.
        const int head = engine.pageOfBlock(t->cellAt(0, 0).firstCursorPosition().block());
        EXPECT_EQ(head, engine.pageOfBlock(t->cellAt(1, 0).firstCursorPosition().block())) << lines;
        // The first paragraph fills the document's initial empty block, so the last line before
        // the table is block `lines - 1`.
        pushed = pushed || head > engine.pageOfBlock(doc.document()->findBlockByNumber(lines - 1));
    }
    EXPECT_TRUE(pushed) << "some table began a page";

    RichDocument doc;
    doc.setStyles(ReportStyles());
    QList<QStringList> rows{{u"Místnost"_s, u"Plocha [m²]"_s}};
    for (int r = 1; r <= 70; ++r)
        rows.append({u"Kancelář %1"_s.arg(r), u"18,50"_s});
    ReportWriter(doc).table(rows);
    QTemporaryDir dir;
    const QStringList pages = PdfPageTexts(WriteTo(dir, doc));
    // On a single page the check for a repeated head would prove nothing.
    ASSERT_GE(pages.size(), 2);
    // This document has no page header, so the table's head must be the first text on each page;
    // trimming removes the blank space that pdftotext's layout mode may put before it.
    for (qsizetype p = 0; p < pages.size(); ++p)
        EXPECT_TRUE(pages[p].trimmed().startsWith(u"Místnost"_s)) << "page " << p + 1;
}

// The body starts below a header taller than the top margin, and at the margin without one.
TEST(PageEngineTest, HeaderTallerThanMarginMovesTheBody)
{
    QPdfWriter pdf(u"/dev/null"_s);
    RichDocument doc;
    doc.setStyles(ReportStyles());
    ReportWriter(doc).para().text(u"Text"_s);
    doc.pageSetup().marginTop = 15;
    pdf.setPageLayout(PaperLayout(doc.pageSetup()));
    // Device units per millimetre, as an inch is 25.4 mm: at 1200 dpi about 47.2. The tolerances
    // below are in these units, so 1 is a tiny fraction of a millimetre.
    const double mm = pdf.logicalDpiY() / 25.4;
    {
        PageEngine engine(doc, pdf);
        EXPECT_NEAR(engine.bodyRect().top(), 15 * mm, 1);
        EXPECT_NEAR(engine.bodyRect().bottom(), engine.paperSize().height() - 20 * mm, 1);
    }
    ReportWriter header(doc, doc.header());
    // Six lines of 14 points are at least 84 points, or about 29.6 mm, well over the 15 mm margin,
    // so the body has to give way.
    for (int i = 0; i < 6; ++i)
        header.para().text(u"Řádek záhlaví %1"_s.arg(i), Heading);
    PageEngine engine(doc, pdf);
    EXPECT_GT(engine.bodyRect().top(), 40 * mm);
    EXPECT_NEAR(engine.bodyRect().left(), 20 * mm, 1);
    EXPECT_NEAR(engine.paperSize().width(), 210 * mm, 5); // A4 in whole points
}

TEST(PageEngineTest, PageSetupWithoutRoomIsRefused)
{
    // The four numbers after the landscape flag are the left, top, right and bottom margins in
    // millimetres. A small remainder is refused too: 100 + 105 leaves 5 mm of 210, and 150 + 140
    // leaves 7 mm of 297. Sizes in the messages use a decimal comma and drop the decimals of whole
    // numbers.
    struct Case
    {
        RichPageSetup setup;
        const char16_t* message;
    };
    // clang-format off
    const Case cases[] = {
        {{210, 297, false, 100, 20, 105, 20}, u"Okraje stránky nenechávají místo pro text."},
        {{210, 297, false, 20, 150, 20, 140}, u"Okraje, záhlaví a zápatí nenechávají na stránce místo pro text."},
        {{210, 297, false, 20, 20, -5, 20},   u"Okraje stránky nesmějí být záporné."},
        {{0, 297, false, 20, 20, 20, 20},     u"Rozměr stránky 0 × 297 mm nelze vytisknout."},
        {{2.5, 297, false, 0, 0, 0, 0},       u"Rozměr stránky 2,5 × 297 mm nelze vytisknout."},
    };
    // clang-format on
    for (const Case& k : cases) {
        RichDocument doc;
        doc.pageSetup() = k.setup;
        try {
            PdfBytes(doc);
            // Reached when the setup was accepted; without it such a case would pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_EQ(e.message(), QString::fromUtf16(k.message));
        }
    }
}

TEST(PageEngineTest, LandscapeLiesTheWiderWay)
{
    // The flag turns a tall sheet on its side but leaves a wide one wide, and a wide sheet counts
    // as landscape even without the flag. Each is still recognised as A4.
    for (const RichPageSetup& setup : {RichPageSetup{210, 297, true}, RichPageSetup{297, 210, true}, RichPageSetup{297, 210, false}}) {
        const QPageLayout layout = PaperLayout(setup);
        EXPECT_EQ(layout.orientation(), QPageLayout::Landscape);
        EXPECT_NEAR(layout.fullRect(QPageLayout::Millimeter).width(), 297, 0.5);
        EXPECT_EQ(layout.pageSize().id(), QPageSize::A4);
    }
    RichDocument doc;
    doc.pageSetup().landscape = true;
    ReportWriter(doc).para().text(u"Na šířku"_s);
    QTemporaryDir dir;
    QProcess info;
    info.start(u"pdfinfo"_s, {WriteTo(dir, doc)});
    ASSERT_TRUE(info.waitForFinished());
    // The finished file must carry the turned size itself: 297 × 210 mm is 842 × 595 points.
    EXPECT_TRUE(info.readAllStandardOutput().contains("Page size:       842 x 595 pts (A4)"));
}

// The arguments are first page, last page, copies and whether copies are collated: collated
// repeats the whole run (1, 2, 1, 2), otherwise each page is repeated in place (1, 1, 2, 2). Zero
// copies count as one, and a last page before the first gives an empty list.
TEST(PageEngineTest, PrintOrderOfCopies)
{
    EXPECT_EQ(PrintOrder(2, 4, 1, true), (QList<int>{2, 3, 4}));
    EXPECT_EQ(PrintOrder(1, 2, 2, true), (QList<int>{1, 2, 1, 2}));
    EXPECT_EQ(PrintOrder(1, 2, 2, false), (QList<int>{1, 1, 2, 2}));
    EXPECT_EQ(PrintOrder(3, 3, 0, false), (QList<int>{3}));
    EXPECT_TRUE(PrintOrder(3, 2, 1, true).isEmpty());
}

} // namespace
} // namespace kx::test
