/*
 * Drives the panel of stored texts through real Qt drag, drop and dialog events against a store
 * filled by the fixture. ShowEditor picks whose texts are listed, a drop asks for a name and
 * stores the current selection, and SkladOff empties the list again. The dialogs run inside the
 * call that opens them, so a ModalDriver has to exist before that call. A separate test checks
 * that filling editors with sample text leaves the clipboard as it was.
 */
#include "workspace/TextStoreFixture.h"

#include "core/richtext/RichDocument.h"
#include "workspace/ui/SkladTextuPanel.h"

#include "support/ui/ModalDriver.h"

#include <QClipboard>
#include <QDropEvent>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QTableView>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

using test::Fragment;

class SkladPanel : public test::TextStoreFixture
{
protected:
    // The base set-up comes first because the lines after it already use store. The text under
    // "Jiny" is there to be absent: a list that ignored the owner would show it.
    void SetUp() override
    {
        TextStoreFixture::SetUp();
        store->Store(u"PopisStavby"_s, u"Úvod"_s, Fragment(u"Stavba je..."_s));
        store->Store(u"Jiny"_s, u"Cizí"_s, Fragment(u"x"_s));
    }
    // Reads the first column through the view's own model, so the tests compare what the panel
    // lists and not what the store holds.
    QStringList rows(const TSkladTextuPanel& panel) const
    {
        QStringList names;
        auto* model = panel.grSkladObjektu()->model();
        for (int r = 0; r < model->rowCount(); ++r)
            names << model->index(r, 0).data().toString();
        return names;
    }

    // Returned by the selection callback at the moment of the drop, so it is also the value
    // expected back from the store.
    QByteArray selection = Fragment(u"Vybraný odstavec"_s);
    QStringList status;
};

TEST_F(SkladPanel, ShowsTheActiveEditorsTextsAndStoresADroppedSelection)
{
    TSkladTextuPanel panel(*store, [this] { return selection; },
                           [this](const QString& s) { status << s; });
    panel.resize(300, 400);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    EXPECT_EQ(panel.grSkladObjektu()->model()->headerData(0, Qt::Horizontal).toString(), u"Texty ve skladu");
    // Nothing is listed until ShowEditor names an owner.
    EXPECT_EQ(rows(panel), QStringList());
    panel.ShowEditor(u"PopisStavby"_s);
    EXPECT_EQ(rows(panel), QStringList{u"Úvod"_s});
    EXPECT_FALSE(panel.RenameButton()->isEnabled());

    // Text dragged from an editor and dropped below the rows: a name is asked for.
    QMimeData mime;
    mime.setText(u"Vybraný odstavec"_s);
    QWidget* viewport = panel.grSkladObjektu()->viewport();
    // Five pixels above the bottom edge: with one row in a panel 400 high this lies below the
    // rows.
    const QPointF empty(10, viewport->height() - 5);
    QDragEnterEvent enter(empty.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &enter);
    EXPECT_TRUE(enter.isAccepted());
    // Created before the drop, because the name dialog blocks inside sendEvent. The blanks around
    // the typed name must be gone from the stored one.
    test::ModalDriver driver([](QDialog* d) {
        d->findChild<QLineEdit*>()->setText(u" Závěr "_s);
        d->accept();
    });
    QDropEvent drop(empty, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &drop);
    ASSERT_TRUE(driver.Seen());
    EXPECT_EQ(rows(panel), (QStringList{u"Úvod"_s, u"Závěr"_s}));
    EXPECT_EQ(store->Load(u"PopisStavby"_s, u"Závěr"_s), selection);

    // A stored text dragged out carries its content for the editors; the store refuses it back.
    panel.grSkladObjektu()->setCurrentIndex(panel.grSkladObjektu()->model()->index(0, 0));
    // Renaming needs a current row, so the button turns on only with the selection made above.
    EXPECT_TRUE(panel.RenameButton()->isEnabled());
    // mimeData hands over a new object that the caller owns, hence the unique_ptr.
    std::unique_ptr<QMimeData> out(panel.grSkladObjektu()->model()->mimeData({panel.grSkladObjektu()->currentIndex()}));
    EXPECT_EQ(TSkladTextuPanel::StoredText(*out), store->Load(u"PopisStavby"_s, u"Úvod"_s));
    EXPECT_TRUE(TSkladTextuPanel::AcceptsStoredText(*out, u"PopisStavby"_s));
    // The same data is accepted for its own editor and refused for another one. Plain text without
    // a stored entry is refused even for the right editor.
    EXPECT_FALSE(TSkladTextuPanel::AcceptsStoredText(*out, u"Zaver"_s));
    EXPECT_FALSE(TSkladTextuPanel::AcceptsStoredText(mime, u"PopisStavby"_s));
    QDragEnterEvent back(empty.toPoint(), Qt::CopyAction, out.get(), Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &back);
    EXPECT_FALSE(back.isAccepted());

    panel.SkladOff();
    EXPECT_EQ(rows(panel), QStringList());
    // This is the drag that was accepted earlier; with the store off it has to be refused.
    QDragEnterEvent off(empty.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &off);
    EXPECT_FALSE(off.isAccepted());
}

TEST_F(SkladPanel, RenameThroughTheNavigatorButton)
{
    // The status callback is left empty, so renaming has to work without one.
    TSkladTextuPanel panel(*store, [this] { return selection; }, {});
    panel.ShowEditor(u"PopisStavby"_s);
    panel.grSkladObjektu()->setCurrentIndex(panel.grSkladObjektu()->model()->index(0, 0));
    test::ModalDriver driver([](QDialog* d) {
        auto* edit = d->findChild<QLineEdit*>();
        EXPECT_EQ(edit->text(), u"Úvod");
        edit->setText(u"Úvodní slovo"_s);
        d->accept();
    });
    panel.RenameButton()->click();
    ASSERT_TRUE(driver.Seen());
    EXPECT_EQ(rows(panel), QStringList{u"Úvodní slovo"_s});
    // After a rename no entry is current, although the renamed row is listed.
    EXPECT_EQ(panel.CurrentName(), QString());
}

TEST(FillEditors, SampleTextsLeaveTheClipboardAlone)
{
    QApplication::clipboard()->setText(u"moje schránka"_s);
    QTextEdit a, b;
    a.setObjectName(u"PopisStavby"_s);
    b.setObjectName(u"Zaver"_s);
    b.setPlainText(u"Původní"_s);
    // The samples go in at the cursor. With the cursor at the end, the old text stays in front and
    // the sample follows without a gap.
    b.moveCursor(QTextCursor::End);
    FillEdits({&a, &b});
    EXPECT_EQ(a.toPlainText().count(u"PopisStavby"_s), 50);
    EXPECT_TRUE(b.toPlainText().startsWith(u"PůvodníZaver    Zaver"));
    EXPECT_EQ(QApplication::clipboard()->text(), u"moje schránka");
}

} // namespace
