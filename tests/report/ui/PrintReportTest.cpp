/*
 * Checks which pages of a small built report are printed, and what the print dialog offers. The
 * first test prints to a PDF file for each case of a table and reads the page texts back, so the
 * order of the pages is checked as well as their number. The second opens the dialog and cancels
 * it, once without and once with a current page.
 */
#include "report/PdfText.h"
#include "report/ReportFixture.h"
#include "support/QtPrint.h"
#include "support/ui/ModalDriver.h"

#include "report/ui/PrintReport.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx::test {
namespace {

// The printer's range, copies and collation decide which pages go out, in which order.
TEST(PrintReportTest, RangeCopiesAndCurrentPage)
{
    struct Case
    {
        QPrinter::PrintRange range;
        // Pages 3 to 9 of a four-page report are cut to 3 and 4. Two copies of them come out as 3,
        // 3, 4, 4 uncollated, while collated copies of 2 to 3 come out as 2, 3, 2, 3.
        int from, to, copies;
        bool collate;
        // Counted from 1; the cases that do not print the current page pass 0.
        int current;
        QList<int> pages;
    };
    // clang-format off
    const Case cases[] = {
        {QPrinter::AllPages,    0, 0, 1, true,  0, {1, 2, 3, 4}},
        {QPrinter::PageRange,   2, 3, 2, true,  0, {2, 3, 2, 3}},
        {QPrinter::PageRange,   3, 9, 2, false, 0, {3, 3, 4, 4}},
        {QPrinter::CurrentPage, 0, 0, 1, true,  3, {3}},
    };
    // clang-format on
    RichDocument doc;
    BuildPages(doc, 4);
    QTemporaryDir dir;
    for (const Case& k : cases) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString name = dir.filePath(u"tisk.pdf"_s);
        printer.setOutputFileName(name);
        printer.setPrintRange(k.range);
        printer.setFromTo(k.from, k.to);
        printer.setCopyCount(k.copies);
        printer.setCollateCopies(k.collate);
        // The repeated pages expected below rest on this: a printer that made the copies itself
        // would be sent each page once.
        ASSERT_FALSE(printer.supportsMultipleCopies());
        EXPECT_EQ(PrintOnPrinter(printer, doc, {}, k.current), k.pages.size());
        const QStringList texts = PdfPageTexts(name);
        // Must hold before the loop, which uses the same index for both lists.
        ASSERT_EQ(texts.size(), k.pages.size());
        for (int i = 0; i < texts.size(); ++i)
            EXPECT_TRUE(texts[i].contains(u"Kapitola %1"_s.arg(k.pages[i])) && texts[i].contains(u"Strana %1 z 4"_s.arg(k.pages[i])))
                << "page " << i << ": " << texts[i].toStdString();
    }
}

TEST(PrintReportTest, DialogOffersThePagesAndCancelPrintsNothing)
{
    RichDocument doc;
    BuildPages(doc, 3);
    for (int current : {0, 2}) {
        int min = 0, max = 0;
        bool currentOffered = false;
        ModalDriver driver([&](QDialog* dlg) {
            auto* print = qobject_cast<QPrintDialog*>(dlg);
            ASSERT_NE(print, nullptr);
            min = print->minPage();
            max = print->maxPage();
            currentOffered = print->testOption(QAbstractPrintDialog::PrintCurrentPage);
            dlg->reject();
        });
        EXPECT_FALSE(PrintReport(nullptr, doc, u"Zpráva"_s, {}, current));
        EXPECT_TRUE(driver.Seen());
        EXPECT_EQ(min, 1);
        EXPECT_EQ(max, 3);
        // With 0 there is no current page to print, so the dialog must not offer that choice.
        EXPECT_EQ(currentOffered, current != 0);
    }
}

} // namespace
} // namespace kx::test
