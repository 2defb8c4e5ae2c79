// The template editor's page: the text on a sheet of the document's paper with its margins, the
// ends of the pages, and the zoom of the ribbon, the status bar and the wheel.
#include "EditorWindowFixture.h"

#include "core/richtext/RichDocument.h"
#include "report/ui/Editor.h"
#include "report/ui/EditorPage.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx::test {
namespace {

constexpr double PxPerMm = 96 / 25.4;

class EditorPageTest : public EditorWindowTest
{
protected:
    QString StatusZoom() const { return editor->findChild<QToolButton*>(u"StatusZoom"_s)->text(); }
    QString StatusPanel(int i) const
    {
        return editor->StatusBar()->findChild<QWidget*>(u"StatusPanel%1"_s.arg(i))->property("text").toString();
    }
    double FirstLineHeight() const
    {
        QTextDocument* d = editor->ActiveEditor()->document();
        return d->documentLayout()->blockBoundingRect(d->begin()).height();
    }
};

TEST_F(EditorPageTest, ZoomGrowsTheWholePageAndLeavesTheDocumentAlone)
{
    Type(u"Požární bezpečnost stavby"_s);
    QTextEdit* edit = editor->ActiveEditor();
    RichDocument* doc = editor->ActiveDocument();
    doc->document()->setModified(false);
    const QByteArray saved = doc->save();
    const int width = edit->width();
    const double line = FirstLineHeight();
    EXPECT_EQ(StatusZoom(), u"100 %"_s);

    // "Zvětšit" twice: 125 %, then 150 %; text, line and page grow together.
    Trigger(u"acZoomIn"_s);
    EXPECT_EQ(StatusZoom(), u"125 %"_s);
    Trigger(u"acZoomIn"_s);
    EXPECT_EQ(StatusZoom(), u"150 %"_s);
    EXPECT_NEAR(edit->width(), 1.5 * width, 3);
    EXPECT_NEAR(FirstLineHeight(), 1.5 * line, 0.15 * line);
    TEditorPage* view = editor->ActiveView();
    EXPECT_NEAR(view->widget()->width(), 210 * PxPerMm * 1.5 + 32, 3);
    // The zoomed page is still edited where the user clicks.
    QTextCursor at(doc->document());
    at.setPosition(7);
    const QRect r = edit->cursorRect(at);
    QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 1, r.center().y()));
    EXPECT_EQ(edit->textCursor().position(), 7);
    Type(u"X"_s);
    EXPECT_TRUE(doc->document()->toPlainText().startsWith(u"PožárníX"_s));
    edit->undo();
    EXPECT_EQ(doc->save(), saved) << "the zoom is no part of the document";
    EXPECT_FALSE(doc->document()->isModified());

    // "Zmenšit" goes a step back, "100 %" to the real size.
    Trigger(u"acZoomOut"_s);
    EXPECT_EQ(StatusZoom(), u"125 %"_s);
    Trigger(u"acZoom100"_s);
    EXPECT_EQ(StatusZoom(), u"100 %"_s);
    EXPECT_NEAR(edit->width(), width, 1);
    EXPECT_NEAR(FirstLineHeight(), line, 0.5);

    // The status panel's menu, and Ctrl with the wheel over the page.
    QMenu* menu = editor->findChild<QToolButton*>(u"StatusZoom"_s)->menu();
    ASSERT_TRUE(menu);
    for (QAction* a : menu->actions())
        if (a->text() == u"200 %"_s)
            a->trigger();
    EXPECT_EQ(StatusZoom(), u"200 %"_s);
    QWheelEvent wheel(QPointF(20, 20), edit->viewport()->mapToGlobal(QPointF(20, 20)), {}, QPoint(0, -120),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(edit->viewport(), &wheel);
    EXPECT_EQ(StatusZoom(), u"182 %"_s);
}

TEST_F(EditorPageTest, PageWidthAndWholePageFollowTheWindow)
{
    TEditorPage* view = editor->ActiveView();
    Trigger(u"acZoomWidth"_s);
    const QSizeF paper(210 * PxPerMm, 297 * PxPerMm);
    const int room = view->viewport()->width();
    EXPECT_LE(view->widget()->width(), room);
    EXPECT_GT(view->widget()->width(), room - 48);
    EXPECT_EQ(StatusZoom(), u"%1 %"_s.arg(qRound(view->Zoom() * 100)));
    // A wider window, a larger page.
    const double before = view->Zoom();
    editor->resize(1400, 720);
    QApplication::processEvents();
    EXPECT_GT(view->Zoom(), before);
    EXPECT_LE(view->widget()->width(), view->viewport()->width());

    Trigger(u"acZoomPage"_s);
    EXPECT_LE(paper.height() * view->Zoom(), view->viewport()->height());
    EXPECT_LE(paper.width() * view->Zoom(), view->viewport()->width());
    EXPECT_LT(view->Zoom(), 1.0);
    // A zoom chosen by number ends the fitting.
    Trigger(u"acZoom100"_s);
    editor->resize(900, 700);
    QApplication::processEvents();
    EXPECT_EQ(StatusZoom(), u"100 %"_s);
}

TEST_F(EditorPageTest, TheSheetShowsTheMarginsAndWherePagesEnd)
{
    RichDocument* doc = editor->ActiveDocument();
    const RichPageSetup& page = doc->pageSetup();
    QTextEdit* edit = editor->ActiveEditor();
    TEditorPage* view = editor->ActiveView();
    // The text starts inside the margins of the sheet.
    const double margin = edit->document()->documentMargin();
    EXPECT_NEAR(edit->x() + margin, 16 + page.marginLeft * PxPerMm, 1.5);
    EXPECT_NEAR(edit->y() + margin, 16 + page.marginTop * PxPerMm, 1.5);
    EXPECT_NEAR(view->widget()->height(), 297 * PxPerMm + 32, 2);

    Type(u"První strana"_s);
    for (int i = 0; i < 40; ++i)
        QTest::keyClick(edit, Qt::Key_Return);
    Trigger(u"acZalomeniStranky"_s);
    Type(u"Druhá strana"_s);
    EXPECT_EQ(view->PageTops().size(), 2);
    EXPECT_EQ(StatusPanel(1), u"Strana 2 z 2"_s);
    // Text beyond one page's height starts the next page; the sheet grows with the text.
    for (int i = 0; i < 100; ++i)
        QTest::keyClick(edit, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(view->PageTops().size(), 3);
    EXPECT_GE(edit->height(), edit->document()->documentLayout()->documentSize().height());
    EXPECT_GE(view->widget()->height(), edit->y() + edit->height() + page.marginBottom * PxPerMm);
    EXPECT_EQ(StatusPanel(1), u"Strana 3 z 3"_s);
    // The caret stays in view as the text grows.
    const QPoint caret = edit->mapTo(view->widget(), edit->cursorRect().center());
    EXPECT_GE(caret.y(), view->verticalScrollBar()->value());
    EXPECT_LE(caret.y(), view->verticalScrollBar()->value() + view->viewport()->height());
    // "Stránka" is the page in the middle of the view.
    view->verticalScrollBar()->setValue(0);
    EXPECT_EQ(StatusPanel(0), u"Stránka: 1"_s);
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    EXPECT_EQ(StatusPanel(0), u"Stránka: 3"_s);

    // The rulers: the margins shaded beside the paper's white, where the text starts and ends.
    for (const char16_t* name : {u"RulerH", u"RulerV"}) {
        auto* ruler = view->findChild<QWidget*>(QString::fromUtf16(name));
        ASSERT_TRUE(ruler && ruler->isVisible());
        const bool h = ruler->width() > ruler->height();
        view->verticalScrollBar()->setValue(0);
        const QImage top = ruler->grab().toImage();
        const QPoint text = edit->mapTo(view->viewport(), QPoint(int(margin), int(margin)));
        const QPoint paper = view->widget()->mapTo(view->viewport(), QPoint(16, 16));
        const auto at = [&](const QImage& img, int along) {
            return h ? img.pixelColor(along, img.height() / 2) : img.pixelColor(img.width() / 2, along);
        };
        EXPECT_EQ(at(top, (h ? text.x() : text.y()) + 6), QColor(Qt::white)) << h;
        EXPECT_EQ(at(top, (h ? paper.x() : paper.y()) + 3), QColor(0xC8, 0xC8, 0xC8)) << h;
        if (h) {
            EXPECT_EQ(at(top, text.x() + edit->width() - int(2 * margin) + 6), QColor(0xC8, 0xC8, 0xC8));
        }
    }

    // The header is edited on the same page at the same zoom.
    Trigger(u"acZoomIn"_s);
    Trigger(u"acUpravitZahlavi"_s);
    EXPECT_EQ(edit->document(), doc->header());
    Type(u"Záhlaví"_s);
    EXPECT_EQ(doc->header()->toPlainText(), u"Záhlaví"_s);
    EXPECT_NEAR(edit->width(), 1.25 * (210 - page.marginLeft - page.marginRight) * PxPerMm + 2 * margin, 3);
    Trigger(u"acUpravitDokument"_s);
    EXPECT_EQ(edit->document(), doc->document());
    EXPECT_EQ(StatusZoom(), u"125 %"_s);
}

} // namespace
} // namespace kx::test
