/*
 * Drives a TRichPreviewForm through its named child widgets and checks paging, zoom, printing and
 * modal display. The paging, zoom and print tests start from Okno, which builds a document of a
 * given page count, hands it to the form and waits until the window is exposed; the modal test
 * makes its own form, because ShowPreview takes the title and document itself. State is read back
 * both from the form's getters and from the widgets, so the two must agree. Printing goes to PDF
 * files in a temporary directory, whose text is then compared page by page.
 */
#include "report/PdfText.h"
#include "report/ReportFixture.h"
#include "support/QtPrint.h"

#include "report/ui/RichPreview.h"

#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx::test {
namespace {

struct Okno
{
    explicit Okno(int pages)
    {
        BuildPages(doc, pages);
        form.Prepare(u"Zpráva"_s, doc);
        form.show();
        // EXPECT, not ASSERT: a fatal gtest assertion returns from the function with an
        // expression, which a constructor may not do.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    QToolButton* Button(const char* name) { return form.findChild<QToolButton*>(QString::fromLatin1(name)); }
    QString Label() { return form.findChild<QLabel*>(u"lbPage"_s)->text(); }
    // The order first, prior, next, last is what the expected vectors rely on: {false, false,
    // true, true} means the first of several pages.
    std::vector<bool> Enabled()
    {
        return {Button("btFirst")->isEnabled(), Button("btPrior")->isEnabled(), Button("btNext")->isEnabled(),
                Button("btLast")->isEnabled()};
    }

    // Declared before the form, so the form is destroyed first, while the document it was given
    // still exists.
    RichDocument doc;
    TRichPreviewForm form;
};

TEST(RichPreviewTest, OnePageHasNoPaging)
{
    Okno w(1);
    EXPECT_EQ(w.form.PageCount(), 1);
    EXPECT_EQ(w.Label(), u"Stránka 1 z 1"_s);
    EXPECT_EQ(w.Enabled(), std::vector<bool>({false, false, false, false}));
    EXPECT_TRUE(w.Button("btZoomPage")->isChecked());
    EXPECT_EQ(w.form.Zoom(), TRichPreviewForm::zoCelaVyska);
}

TEST(RichPreviewTest, PagingByButtonsAndScrollBar)
{
    Okno w(3);
    ASSERT_EQ(w.form.PageCount(), 3);
    auto* scroll = w.form.findChild<QScrollBar*>(u"sbPages"_s);
    EXPECT_EQ(scroll->minimum(), 1);
    EXPECT_EQ(scroll->maximum(), 3);
    struct Krok
    {
        const char* button;
        int page;
        std::vector<bool> enabled;
    };
    // Each step starts from the page the one before left, so the order matters: 1 to 2, 3, 2 and
    // back to 1.
    const Krok kroky[] = {
        {"btNext", 2, {true, true, true, true}},
        {"btLast", 3, {true, true, false, false}},
        {"btPrior", 2, {true, true, true, true}},
        {"btFirst", 1, {false, false, true, true}},
    };
    for (const Krok& k : kroky) {
        QTest::mouseClick(w.Button(k.button), Qt::LeftButton);
        EXPECT_EQ(w.form.CurrentPage(), k.page) << k.button;
        EXPECT_EQ(w.Label(), u"Stránka %1 z 3"_s.arg(k.page)) << k.button;
        EXPECT_EQ(w.Enabled(), k.enabled) << k.button;
        EXPECT_EQ(scroll->value(), k.page);
    }
    // The opposite direction: the bar's value is the page number itself, and setting it turns the
    // page.
    scroll->setValue(3);
    EXPECT_EQ(w.form.CurrentPage(), 3);
    EXPECT_EQ(w.Label(), u"Stránka 3 z 3"_s);
}

TEST(RichPreviewTest, ZoomButtonsAndBar)
{
    Okno w(2);
    auto* preview = w.form.findChild<QPrintPreviewWidget*>(u"Preview"_s);
    auto* bar = w.form.findChild<QSlider*>(u"tbZoom"_s);
    // The bar counts in percent, the preview in a factor: 200 stands for 2.0 and 50 for 0.5.
    EXPECT_EQ(bar->minimum(), 25);
    EXPECT_EQ(bar->maximum(), 250);

    QTest::mouseClick(w.Button("btZoom100"), Qt::LeftButton);
    EXPECT_EQ(w.form.Zoom(), TRichPreviewForm::zo100Procent);
    EXPECT_DOUBLE_EQ(preview->zoomFactor(), 1.0);
    EXPECT_EQ(w.form.ZoomPercent(), 100);

    QTest::mouseClick(w.Button("btZoomWidth"), Qt::LeftButton);
    EXPECT_EQ(preview->zoomMode(), QPrintPreviewWidget::FitToWidth);
    EXPECT_TRUE(w.Button("btZoomWidth")->isChecked());

    // Moving the bar presses "Zobrazit %" and zooms to its value.
    bar->setValue(200);
    EXPECT_EQ(w.form.Zoom(), TRichPreviewForm::zoXProcent);
    EXPECT_TRUE(w.Button("btZoomX")->isChecked());
    EXPECT_FALSE(w.Button("btZoomWidth")->isChecked());
    EXPECT_DOUBLE_EQ(preview->zoomFactor(), 2.0);

    // A zoom changed by other means moves the bar.
    preview->setZoomFactor(0.5);
    EXPECT_EQ(bar->value(), 50);
    // Checked after the bar has moved, so that the bar's own change does not feed back and alter
    // the zoom.
    EXPECT_DOUBLE_EQ(preview->zoomFactor(), 0.5);

    QTest::mouseClick(w.Button("btZoomPage"), Qt::LeftButton);
    EXPECT_EQ(preview->zoomMode(), QPrintPreviewWidget::FitInView);
}

// All pages, a range, and "selection", which prints exactly the page shown.
TEST(RichPreviewTest, PrintsToPdf)
{
    Okno w(4);
    // Two clicks lead from page 1 to page 3, the page the Selection case expects.
    QTest::mouseClick(w.Button("btNext"), Qt::LeftButton);
    QTest::mouseClick(w.Button("btNext"), Qt::LeftButton);
    ASSERT_EQ(w.form.CurrentPage(), 3);
    QTemporaryDir dir;
    struct Pripad
    {
        QPrinter::PrintRange range;
        // Used by the PageRange case, counted from 1 with both ends included; the others pass 0,
        // 0.
        int from, to;
        QStringList chapters;
    };
    const Pripad pripady[] = {
        {QPrinter::AllPages, 0, 0, {u"Kapitola 1"_s, u"Kapitola 2"_s, u"Kapitola 3"_s, u"Kapitola 4"_s}},
        {QPrinter::PageRange, 2, 3, {u"Kapitola 2"_s, u"Kapitola 3"_s}},
        {QPrinter::Selection, 0, 0, {u"Kapitola 3"_s}},
    };
    for (const Pripad& p : pripady) {
        // The range's number in the name gives each case its own file.
        const QString file = dir.filePath(u"tisk%1.pdf"_s.arg(int(p.range)));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        printer.setPrintRange(p.range);
        printer.setFromTo(p.from, p.to);
        EXPECT_EQ(w.form.TiskNa(printer), p.chapters.size());
        // The printer is still alive here, so TiskNa must have finished the file by the time it
        // returns.
        const QStringList pages = PdfPageTexts(file);
        // Fatal on a mismatch, because the loop below indexes the chapters by page.
        ASSERT_EQ(pages.size(), p.chapters.size()) << int(p.range);
        for (int i = 0; i < pages.size(); ++i)
            EXPECT_TRUE(pages[i].contains(p.chapters[i])) << pages[i].toStdString();
    }
}

// Shown modally; "Hotovo" closes it without the OK result.
TEST(RichPreviewTest, ShowPreviewIsModalAndHotovoIsNoOk)
{
    RichDocument doc;
    BuildPages(doc, 2);
    TRichPreviewForm form;
    bool seen = false;
    // Queued before ShowPreview, which blocks until the form closes; the timer fires inside its
    // event loop.
    QTimer::singleShot(0, &form, [&] {
        seen = form.isModal() && form.isVisible() && form.Title() == u"Tisk"_s;
        QTest::mouseClick(form.findChild<QToolButton*>(u"btClose"_s), Qt::LeftButton);
    });
    EXPECT_FALSE(form.ShowPreview(u"Tisk"_s, doc));
    // Proves that the check ran while the form was open and modal, which the false result alone
    // would not show.
    EXPECT_TRUE(seen);
    EXPECT_EQ(form.PageCount(), 2);
}

} // namespace
} // namespace kx::test
