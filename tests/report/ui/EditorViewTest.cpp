// The template editor's view tab: the three page layouts, the thumbnails of the pages, the
// non-printing characters and browsing from object to object; links typed and followed.
#include "EditorWindowFixture.h"
#include "support/ui/ModalDriver.h"

#include "core/richtext/RichDocument.h"
#include "report/PageEngine.h"
#include "report/ui/Editor.h"
#include "report/ui/EditorPage.h"

#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextTable>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kx::test {

// Takes the addresses the desktop would open.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Filled in call order, so a test can tell from the list both that nothing was opened and what
    // was.
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls this by its name as a string, so it must stay a slot taking one QUrl,
    // and a rename has to reach the setUrlHandler calls too.
    void open(const QUrl& url) { urls << url; }
};

namespace {

// Screen pixels in a millimetre at 96 dpi, about 3.78, so 10 mm is about 37.8 px.
constexpr double PxPerMm = 96 / 25.4;

// The helpers look up the active editor anew on each call, so they follow a new document or tab,
// while a pointer a test has stored does not.
class EditorViewTest : public EditorWindowTest
{
protected:
    QTextEdit* Edit() const { return editor->ActiveEditor(); }
    QTextDocument* Body() const { return editor->ActiveDocument()->document(); }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = {})
    {
        // The key goes straight to the edit, then the pending events are run so that layout and
        // actions are up to date before the next check.
        QTest::keyClick(Edit(), key, mods);
        QApplication::processEvents();
    }
    // A picture file of the size.
    QString Picture(int width, int height)
    {
        // The size is in the name, so pictures of different sizes can stand side by side, while a
        // second call with the same size writes the same file again.
        const QString file = pictures.filePath(u"obrazek%1x%2.png"_s.arg(width).arg(height));
        QImage img(width, height, QImage::Format_RGB32);
        img.fill(Qt::blue);
        EXPECT_TRUE(img.save(file));
        return file;
    }
    // A first page full of lines, a page break and a short second page.
    void TwoPages()
    {
        // Thirty lines stay within one page, so the break alone makes the second one; the tests
        // count on exactly two pages.
        for (int i = 0; i < 30; ++i) {
            Type(u"Řádek první stránky s textem až k pravému okraji stránky"_s);
            Key(Qt::Key_Return);
        }
        Trigger(u"acZalomeniStranky"_s);
        Type(u"Druhá"_s);
    }
    // Dark pixels inside the text area of a thumbnail.
    static int Ink(const QImage& thumb, const RichPageSetup& page)
    {
        // Pixels of the thumbnail in a millimetre of A4 width, which brings the margins to its
        // scale: at 105 px wide, k is 0.5 and a 20 mm margin skips 10 px, plus one for rounding.
        const double k = thumb.width() / 210.0;
        // Each comparison adds 0 or 1. The limit of 160 lets mid greys count as well, since small
        // smoothed letters are seldom fully black.
        int n = 0;
        for (int y = int(page.marginTop * k) + 1; y < thumb.height() - int(page.marginBottom * k); ++y)
            for (int x = int(page.marginLeft * k) + 1; x < thumb.width() - int(page.marginRight * k); ++x)
                n += qGray(thumb.pixel(x, y)) < 160;
        return n;
    }

    // Removed with its files when the fixture goes, and each test has its own fixture, so no
    // picture passes from one test to another.
    QTemporaryDir pictures;
};

TEST_F(EditorViewTest, TheThreeLayoutsShowTheSameTextWithoutChangingIt)
{
    // Long enough to wrap: this first paragraph is the one whose lines are counted at two window
    // widths below.
    Type(u"Stavba je rozdělena do požárních úseků, každý úsek má své únikové cesty, odstupy, "
         u"zařízení pro odvod kouře a tepla a přenosné hasicí přístroje podle normy."_s);
    Key(Qt::Key_Return);
    TwoPages();
    RichDocument* doc = editor->ActiveDocument();
    // The cleared flag and the saved bytes are the baseline. After all three layouts both must be
    // the same, which shows that a layout is a matter of the view and not of the document.
    doc->document()->setModified(false);
    const QByteArray saved = doc->save();
    // Kept for the whole test, even past "acNovy" below, which therefore has to reuse this view
    // rather than open another.
    TEditorPage* view = editor->ActiveView();
    auto* ruler = view->findChild<QWidget*>(u"RulerH"_s);
    const double margin = Body()->documentMargin();
    const int textWidth = Edit()->width();
    ASSERT_TRUE(ruler->isVisible());

    // Normal: the text at the page's width, no paper or margins, the page ends kept.
    Trigger(u"acRozlozeniNormalni"_s);
    EXPECT_EQ(view->Layout(), TEditorPage::lyNormal);
    EXPECT_FALSE(ruler->isVisible());
    EXPECT_EQ(Edit()->y(), 0);
    // The two 16s cancel out, so the edit must start left of where the page margin alone would put
    // it: for 20 mm that is about 75.6 px.
    EXPECT_LT(Edit()->x(), 16 + doc->pageSetup().marginLeft * PxPerMm - 16);
    // The same width means the same line wraps, and so the same page ends as in print.
    EXPECT_EQ(Edit()->width(), textWidth);
    EXPECT_EQ(view->PageTops().size(), 2);

    // Web: the text wraps at the window's width and has no pages.
    Trigger(u"acRozlozeniWeb"_s);
    EXPECT_NEAR(Edit()->width(), view->viewport()->width(), 1);
    EXPECT_EQ(view->PageTops().size(), 1);
    // Taken at the first window width, before the resize, to have something to compare with.
    const int lines = Body()->begin().layout()->lineCount();
    editor->resize(600, 720);
    QApplication::processEvents();
    EXPECT_NEAR(Edit()->width(), view->viewport()->width(), 1);
    EXPECT_GT(Body()->begin().layout()->lineCount(), lines) << "a narrower window wraps sooner";
    EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
    EXPECT_EQ(editor->findChild<QListWidget*>(u"lbMiniatury"_s)->count(), 0);

    // Print: the paper and its margins again.
    Trigger(u"acRozlozeniTisk"_s);
    EXPECT_TRUE(ruler->isVisible());
    // The edit keeps its document margin inside its own frame, so the text starts at x plus that
    // margin. It should meet the paper's left edge at 16 px plus the page margin; 1.5 px allows
    // for rounding to whole pixels.
    EXPECT_NEAR(Edit()->x() + margin, 16 + doc->pageSetup().marginLeft * PxPerMm, 1.5);
    EXPECT_EQ(Edit()->width(), textWidth);
    EXPECT_EQ(view->PageTops().size(), 2);
    EXPECT_EQ(doc->save(), saved);
    EXPECT_FALSE(doc->document()->isModified());

    // A short text in the web layout, then one that needs the scroll bar: it wraps inside it.
    doc->document()->setModified(false);
    Trigger(u"acNovy"_s);
    Trigger(u"acRozlozeniWeb"_s);
    Type(u"Krátký text"_s);
    ASSERT_FALSE(view->verticalScrollBar()->isVisible());
    // Sixty empty paragraphs outgrow the window, so the vertical scroll bar appears and takes
    // width from the viewport. The check before the loop makes sure that this change really
    // happens here.
    for (int i = 0; i < 60; ++i)
        Key(Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_TRUE(view->verticalScrollBar()->isVisible());
    EXPECT_NEAR(Edit()->width(), view->viewport()->width(), 1);
    // The wrap width is set apart from the widget's width. If only one of them followed the
    // narrower viewport, lines would end too early or run out of sight.
    EXPECT_EQ(Edit()->lineWrapColumnOrWidth(), Edit()->width()) << "the text wraps where the edit ends";
    EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
}

TEST_F(EditorViewTest, TheRulersCountInTheChosenUnitFromTheTextsEdge)
{
    TEditorPage* view = editor->ActiveView();
    // Scrolled fully left, so that the text's edge and the first marks lie in the viewport.
    view->horizontalScrollBar()->setValue(0);
    const double margin = Body()->documentMargin();
    // The left edge of the text in viewport coordinates, the same ones the ruler marks are
    // compared in.
    const double text = Edit()->mapTo(view->viewport(), QPoint(int(margin), 0)).x();
    auto* units = editor->findChild<QComboBox*>(u"cbJednotky"_s);
    ASSERT_TRUE(units);
    struct Case
    {
        int unit;
        double mm; // where the mark numbered `first` stands from the text's edge
        QString first;
    };
    // The expected distances follow from the unit: 10 mm is 37.8 px for both metric cases, and one
    // inch, or 72 points, is 96 px.
    for (const Case& c : {Case{TEditorPage::unCentimetres, 10, u"1"_s}, Case{TEditorPage::unMillimetres, 10, u"10"_s},
                          Case{TEditorPage::unInches, 25.4, u"1"_s}, Case{TEditorPage::unPoints, 25.4, u"72"_s}}) {
        // Changing the index in code does not emit activated, which stands for the user's choice,
        // so the test emits it. The unit's enum value serves as the index in the box.
        emit units->activated(c.unit);
        EXPECT_EQ(view->Unit(), c.unit);
        const QList<TEditorPage::RulerMark> marks = view->RulerMarks(Qt::Horizontal);
        // Takes the first numbered mark right of the text's edge. The extra pixel passes over a
        // mark at the edge itself, and the empty texts are ticks without a number. This relies on
        // the marks coming from left to right.
        const auto first = std::find_if(marks.begin(), marks.end(),
                                        [&](const TEditorPage::RulerMark& m) { return m.at > text + 1 && !m.text.isEmpty(); });
        // Stops here if no mark was found, as the lines below read through the iterator.
        ASSERT_NE(first, marks.end()) << c.unit;
        EXPECT_EQ(first->text, c.first) << c.unit;
        EXPECT_NEAR(first->at - text, c.mm * PxPerMm, 1.5) << c.unit;
    }
    // A document in a new tab takes the unit too.
    editor->SetMultiEdit(true);
    Trigger(u"acNovy"_s);
    ASSERT_EQ(editor->EditorCount(), 2);
    // Points were the last unit chosen in the loop above.
    EXPECT_EQ(editor->ActiveView()->Unit(), TEditorPage::unPoints);
}

TEST_F(EditorViewTest, ThumbnailsShowThePagesAndAClickShowsOne)
{
    auto* list = editor->findChild<QListWidget*>(u"lbMiniatury"_s);
    ASSERT_TRUE(list && list->isVisible()) << "shown until the user hides them";
    TwoPages();
    QTest::qWait(500); // the thumbnails follow once typing pauses
    ASSERT_EQ(list->count(), 2);
    const RichPageSetup& page = editor->ActiveDocument()->pageSetup();
    // The image may be smaller than the icon size, so the checks use its real width and height:
    // first the A4 ratio of about 1.414, then the ink inside the margins.
    const QImage first = list->item(0)->icon().pixmap(list->iconSize()).toImage();
    const QImage second = list->item(1)->icon().pixmap(list->iconSize()).toImage();
    EXPECT_NEAR(double(first.height()) / first.width(), 297.0 / 210, 0.02);
    // The max keeps the demand real even if the second page came out blank: the first would still
    // need more than 10 dark pixels. The next line then rules out the blank page.
    EXPECT_GT(Ink(first, page), 10 * std::max(1, Ink(second, page))) << "a full page and one word";
    EXPECT_GT(Ink(second, page), 0);

    TEditorPage* view = editor->ActiveView();
    // Typing has left the view at the second page. Back at the top the list must follow by itself,
    // and the click then has a page to move to.
    view->verticalScrollBar()->setValue(0);
    QApplication::processEvents();
    EXPECT_EQ(list->currentRow(), 0);
    // Item rectangles are in viewport coordinates, so the viewport gets the click.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    QApplication::processEvents();
    // Pages count from one and rows from zero: page 2 is row 1.
    EXPECT_EQ(view->ViewedPage(), 2);
    EXPECT_EQ(list->currentRow(), 1);

    // "Miniatury" hides the panel, and a new window remembers it.
    Trigger(u"acMiniatury"_s);
    EXPECT_FALSE(list->isVisible());
    // The state must be stored before the second window is built, or there would be nothing for it
    // to restore.
    editor->StoreState();
    T_Editor again;
    // A child of a window that was never shown is not visible in any case, so without this the
    // check on the list would prove nothing.
    again.show();
    QApplication::processEvents();
    EXPECT_FALSE(again.findChild<QListWidget*>(u"lbMiniatury"_s)->isVisible());
    EXPECT_FALSE(again.Action(u"acMiniatury"_s)->isChecked());
}

TEST_F(EditorViewTest, NonPrintingCharactersAreShownButNeverSavedOrPrinted)
{
    // The tab gives the marks something to show besides the paragraph's end.
    Type(u"A\tB"_s);
    RichDocument* doc = editor->ActiveDocument();
    doc->document()->setModified(false);
    const QByteArray saved = doc->save();
    // Draws the first page afresh on each call. The image is A4 at 400 px across 0.210 m, about 48
    // dpi, and the resolution is set before the engine takes the image as its device.
    const auto paper = [doc] {
        QImage page(400, 566, QImage::Format_RGB32);
        page.setDotsPerMeterX(int(400 / 0.210));
        page.setDotsPerMeterY(int(400 / 0.210));
        page.fill(Qt::white);
        PageEngine pages(*doc, page);
        QPainter p(&page);
        pages.paintPage(p, 0);
        return page;
    };
    const QImage plain = paper();
    const QTextOption::Flags marks = QTextOption::ShowTabsAndSpaces | QTextOption::ShowLineAndParagraphSeparators;
    Trigger(u"acNetisknutelne"_s);
    EXPECT_EQ(Body()->defaultTextOption().flags() & marks, marks);
    // The header is a text document of its own, with its own options, so the switch has to reach
    // it too.
    EXPECT_EQ(doc->header()->defaultTextOption().flags() & marks, marks);
    EXPECT_EQ(doc->save(), saved);
    EXPECT_FALSE(doc->document()->isModified());
    // Compares the pages pixel by pixel while the marks are still switched on in the editor.
    EXPECT_EQ(paper(), plain) << "the page prints as without the marks";
    Trigger(u"acNetisknutelne"_s);
    EXPECT_EQ(Body()->defaultTextOption().flags() & marks, QTextOption::Flags{});
}

TEST_F(EditorViewTest, BrowsingGoesFromObjectToObjectOfTheChosenKind)
{
    const QString png = Picture(20, 10);
    auto* styles = editor->findChild<QComboBox*>(u"cbStyl"_s);
    // Styles the paragraph just typed, then starts another and sets it back to "Normal", so that
    // the text after it does not count as a heading. A failed ASSERT leaves only this lambda, not
    // the test.
    const auto heading = [&](const QString& text) {
        Type(text);
        const int i = styles->findText(u"Nadpis 1"_s, Qt::MatchStartsWith);
        ASSERT_GE(i, 0);
        emit styles->activated(i);
        Key(Qt::Key_Return);
        emit styles->activated(styles->findText(u"Normal"_s));
    };
    // The order from here on is what the browsing below relies on: heading, text, 2x2 table,
    // picture, heading, 1x1 table.
    heading(u"Úvod"_s);
    Type(u"Text"_s);
    Key(Qt::Key_Return);
    editor->InsertTable(2, 2);
    Type(u"Buňka"_s);
    // The caret was in the table's first cell; this takes it out, so that the picture lands after
    // the table and not inside it.
    Edit()->moveCursor(QTextCursor::End);
    editor->InsertPicture(png);
    Key(Qt::Key_Return);
    heading(u"Závěr"_s);
    editor->InsertTable(1, 1);
    Edit()->moveCursor(QTextCursor::Start);

    auto* kind = editor->findChild<QComboBox*>(u"cbProchazet"_s);
    // Chooses the kind, takes one step from wherever the caret is and returns a copy of the
    // cursor. Each call starts where the last one ended, so the order of the calls matters.
    const auto go = [&](int k, bool next) {
        kind->setCurrentIndex(k);
        Trigger(next ? u"acDalsi"_s : u"acPredchozi"_s);
        return Edit()->textCursor();
    };
    // Headings: the second, then none further; back to the first.
    EXPECT_EQ(go(T_Editor::brHeading, true).block().text(), u"Závěr"_s);
    const int at = Edit()->textCursor().position();
    EXPECT_FALSE(editor->Browse(T_Editor::brHeading, true));
    EXPECT_EQ(Edit()->textCursor().position(), at) << "nothing further leaves the caret";
    EXPECT_EQ(go(T_Editor::brHeading, false).block().text(), u"Úvod"_s);
    // Tables: the first, then the second.
    ASSERT_TRUE(go(T_Editor::brTable, true).currentTable());
    // The cell's text tells the first table from the second; below, the single row does the same
    // for the second.
    EXPECT_EQ(Edit()->textCursor().block().text(), u"Buňka"_s);
    QTextTable* second = go(T_Editor::brTable, true).currentTable();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->rows(), 1);
    // The picture lies between them.
    const QTextCursor pic = go(T_Editor::brPicture, false);
    QTextCursor next = pic;
    // A cursor reports the format of the character before it, and browsing stops in front of the
    // picture, so the copy steps over it first.
    next.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    EXPECT_TRUE(next.charFormat().isImageFormat());
    // "Vybrat tabulku" takes every cell of the caret's table.
    go(T_Editor::brTable, false);
    Trigger(u"acVybratTabulku"_s);
    // The starting values match no real selection, so the comparison fails if no cells are
    // selected. The result reads as two rows from row 0 and two columns from column 0.
    int row = -1, rows = 0, col = -1, cols = 0;
    Edit()->textCursor().selectedTableCells(&row, &rows, &col, &cols);
    EXPECT_EQ(std::tuple(row, rows, col, cols), std::tuple(0, 2, 0, 2));

    // Found text: with nothing sought yet the find dialog asks, given the selection's first line.
    QTextCursor two(Body());
    two.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    two.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    Edit()->setTextCursor(two);
    kind->setCurrentIndex(T_Editor::brFound);
    Trigger(u"acDalsi"_s);
    auto* find = editor->findChild<QDialog*>(u"T_Najit"_s);
    ASSERT_TRUE(find && find->isVisible());
    auto* what = find->findChild<QLineEdit*>(u"edNajit"_s);
    EXPECT_EQ(what->text(), u"Úvod"_s);
    // Setting the text is enough for the next step to search for it. The small first letter shows
    // that case is ignored, as "Buňka" is found.
    what->setText(u"buňka"_s);
    Edit()->moveCursor(QTextCursor::Start);
    EXPECT_EQ(go(T_Editor::brFound, true).selectedText(), u"Buňka"_s);
    find->hide();
}

TEST_F(EditorViewTest, APictureIsInsertedFromAFileAndResizedFromItsContextMenu)
{
    const QString png = Picture(40, 20);
    Type(u"Půdorys "_s);
    {
        // The driver must be in place before the action, because the modal dialog holds up Trigger
        // until it is closed. The inner block ends the driver before the next dialog.
        ModalDriver pick([png](QDialog* d) {
            auto* fd = qobject_cast<QFileDialog*>(d);
            ASSERT_TRUE(fd);
            fd->selectFile(png);
            d->accept();
        });
        Trigger(u"acVlozitObrazek"_s);
        ASSERT_TRUE(pick.Seen());
    }
    // The caret stands right after the inserted picture, and that counts as being at it.
    ASSERT_FALSE(editor->CaretPicture().isNull());
    // The context menu at the picture offers its size; away from it, it does not.
    const auto menu = [this] {
        QStringList captions;
        // The timer is started before the menu is asked for, since the open menu holds up the
        // signal's call. It fires inside the menu's own event loop, notes the captions and closes
        // it.
        QTimer::singleShot(50, [&captions] {
            if (auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (QAction* a : m->actions())
                    captions << a->text();
                m->close();
            }
        });
        emit Edit()->customContextMenuRequested(Edit()->cursorRect().center());
        return captions;
    };
    EXPECT_TRUE(menu().contains(u"Velikost obrázku..."_s));
    {
        ModalDriver size([](QDialog* d) {
            // The picture is 40x20, so doubling the width to 80 must set the height to 40 at once,
            // before the dialog is accepted.
            d->findChild<QSpinBox*>(u"seSirka"_s)->setValue(80);
            EXPECT_EQ(d->findChild<QSpinBox*>(u"seVyska"_s)->value(), 40) << "the sides keep their ratio";
            d->accept();
        });
        Trigger(u"acVelikostObrazku"_s);
        ASSERT_TRUE(size.Seen());
    }
    const QTextImageFormat f = editor->CaretPicture().charFormat().toImageFormat();
    EXPECT_EQ(QSizeF(f.width(), f.height()), QSizeF(80, 40));
    Edit()->moveCursor(QTextCursor::Start);
    EXPECT_FALSE(menu().contains(u"Velikost obrázku..."_s));
    // Shows that the menu did open: an empty list of captions would pass the check above as well.
    EXPECT_TRUE(menu().contains(u"Vložit proměnnou"_s));
}

// The button at the caret offers the properties of what stands there: a picture's size, a page
// break kept or removed; elsewhere it is hidden.
TEST_F(EditorViewTest, TheSmartPopupAtTheCaretEditsThePictureOrThePageBreakThere)
{
    QToolButton* popup = editor->SmartPopup();
    ASSERT_TRUE(popup);
    Type(u"Půdorys "_s);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(editor->SmartPopupAction(), nullptr);
    editor->InsertPicture(Picture(40, 20));
    QApplication::processEvents();
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(editor->SmartPopupAction(), editor->Action(u"acVelikostObrazku"_s));
    // In the margin beside the caret's line, clear of the text.
    const QPoint caret = Edit()->viewport()->mapTo(popup->parentWidget(), Edit()->cursorRect().topLeft());
    const QPoint textLeft = Edit()->viewport()->mapTo(popup->parentWidget(), QPoint(0, 0));
    // Together with the next line this keeps the whole button left of the text, yet starting less
    // than 40 px from it.
    EXPECT_LT(popup->geometry().right(), textLeft.x());
    EXPECT_GT(popup->x(), textLeft.x() - 40);
    EXPECT_EQ(popup->y(), caret.y());
    {
        ModalDriver size([](QDialog* d) {
            d->findChild<QSpinBox*>(u"seSirka"_s)->setValue(60);
            d->accept();
        });
        QTest::mouseClick(popup, Qt::LeftButton);
        ASSERT_TRUE(size.Seen());
    }
    const QTextImageFormat f = editor->CaretPicture().charFormat().toImageFormat();
    // 40x20 widened to 60 gives 30, though the test sets only the width.
    EXPECT_EQ(QSizeF(f.width(), f.height()), QSizeF(60, 30));

    Key(Qt::Key_End);
    Trigger(u"acZalomeniStranky"_s);
    Type(u"Druhá strana"_s);
    EXPECT_FALSE(popup->isVisible()) << "inside the paragraph, away from its break";
    // The break belongs to the start of its paragraph, so the button comes back only once the
    // caret is there.
    Key(Qt::Key_Home);
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(editor->SmartPopupAction(), editor->Action(u"acVlastnostiZalomeni"_s));
    // Cancelled, and kept: the break stays.
    for (const bool keep : {false, true}) {
        ModalDriver cancel([keep](QDialog* d) {
            d->findChild<QCheckBox*>(u"chNovaStranka"_s)->setChecked(keep);
            d->reject();
        });
        QTest::mouseClick(popup, Qt::LeftButton);
        ASSERT_TRUE(cancel.Seen());
    }
    {
        // Accepted with the box untouched, so the dialog must open with the break's present state.
        // The check below covers all three rounds.
        ModalDriver keep([](QDialog* d) { d->accept(); });
        QTest::mouseClick(popup, Qt::LeftButton);
        ASSERT_TRUE(keep.Seen());
    }
    EXPECT_TRUE(RichDocument::pageBreakBefore(Edit()->textCursor().blockFormat()));
    {
        ModalDriver remove([](QDialog* d) {
            d->findChild<QCheckBox*>(u"chNovaStranka"_s)->setChecked(false);
            d->accept();
        });
        QTest::mouseClick(popup, Qt::LeftButton);
        ASSERT_TRUE(remove.Seen());
    }
    EXPECT_FALSE(RichDocument::pageBreakBefore(Edit()->textCursor().blockFormat()));
    // Only the break goes; its paragraph and text stay.
    EXPECT_EQ(Edit()->textCursor().block().text(), u"Druhá strana"_s);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_TRUE(Body()->isModified());
    // Undo brings the break back.
    Trigger(u"acZpet"_s);
    // Looks at the last paragraph rather than at the caret, so the check does not depend on where
    // undo leaves it.
    EXPECT_TRUE(RichDocument::pageBreakBefore(Body()->lastBlock().blockFormat()));
}

TEST_F(EditorViewTest, ATypedAddressBecomesALinkThatCtrlClickFollows)
{
    Type(u"Viz www.example.cz a dál"_s);
    QTextBlock b = Body()->begin();
    QStringList links, plain;
    // A fragment is a run of text in one character format, so the link and the text around it come
    // apart here.
    for (auto it = b.begin(); !it.atEnd(); ++it)
        (it.fragment().charFormat().isAnchor() ? links : plain) << it.fragment().text();
    EXPECT_EQ(links, QStringList{u"www.example.cz"_s});
    // Two spaces in a row, one from each side of the link: neither of them became part of it.
    EXPECT_EQ(plain.join(QString()), u"Viz  a dál"_s) << "the space ends the link";

    // Typing on at the end of a link: the space ends it there too.
    Edit()->moveCursor(QTextCursor::End);
    Key(Qt::Key_Return);
    editor->InsertHyperlink(u"odkaz"_s, u"https://kalorix.example/"_s);
    // Stepping left and back right puts the caret at the link's end by movement, where it takes on
    // the format of the character before it. The ASSERT makes sure that typing really starts from
    // the link's format.
    Edit()->moveCursor(QTextCursor::Left);
    Edit()->moveCursor(QTextCursor::Right);
    ASSERT_TRUE(Edit()->currentCharFormat().isAnchor());
    Type(u" x"_s);
    EXPECT_FALSE(Edit()->currentCharFormat().isAnchor());
    EXPECT_EQ(Body()->lastBlock().text(), u"odkaz x"_s);

    UrlCatcher catcher;
    // Both schemes are caught, so that no click in this test can open a real browser.
    QDesktopServices::setUrlHandler(u"http"_s, &catcher, "open");
    QDesktopServices::setUrlHandler(u"https"_s, &catcher, "open");
    QTextCursor on(Body());
    // "Viz " takes four characters, so position 6 lies in front of the third "w". Two pixels to
    // the right then put the click on the letter itself.
    on.setPosition(Body()->begin().position() + 6);
    const QPoint at = Edit()->cursorRect(on).center() + QPoint(2, 0);
    QTest::mouseClick(Edit()->viewport(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(catcher.urls.isEmpty()) << "a plain click puts the caret into the link";
    QTest::mouseClick(Edit()->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
    // The catcher is a local object, so the handlers must be taken off before it goes. Only EXPECT
    // checks stand between setting and unsetting them, as a failed ASSERT would return and leave
    // them behind.
    QDesktopServices::unsetUrlHandler(u"http"_s);
    QDesktopServices::unsetUrlHandler(u"https"_s);
    // Exactly one address, from the Ctrl+click, and with the http scheme that was not typed.
    EXPECT_EQ(catcher.urls, QList<QUrl>{QUrl(u"http://www.example.cz"_s)});
}

} // namespace
} // namespace kx::test

#include "EditorViewTest.moc"
