/*
 * Drives the bulk rename dialog for compartments through the window's own command, using simulated
 * typing and clicks. Each test hands Run a lambda, which executes while the dialog is open and the
 * command has not yet returned. Edits show in the dialog's list first, so the tests read that list
 * inside the lambda and the document's names through Names() afterwards, to tell pending changes
 * from committed ones. The window works on a copy of the example, extended and saved in SetUp.
 */
#include "core/SettingsFixture.h"
#include "support/ui/ModalDriver.h"
#include "workspace/ui/WindowFixture.h"

#include "core/settings/IniMain.h"
#include "core/ui/JustListBox.h"
#include "workspace/ui/MainVyp.h"
#include "workspace/ui/RenamePU.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QCheckBox>
#include <QTest>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

class RenamePUTest : public test::SettingsFixture
{
protected:
    void SetUp() override
    {
        // The base part goes first because the example is copied into its dir.
        test::SettingsFixture::SetUp();
        test::OpenDocumentWindow(window, test::CopyExampleDocument(dir, u"kancelare"_s));
        // More compartments, out of alphabetical order: copies of the first under new names.
        for (const QString& name : {u"Z 2.01 sklad"_s, u"A 1.01 chodba"_s, u"bez mezery"_s}) {
            // Row 0 is selected again on every pass, so each copy is made from the first
            // compartment whatever the previous pass left selected.
            window->findChild<TJustListBox*>(u"lbUseky"_s)->setCurrentRow(0);
            // The driver must exist before DuplikUsek is called, since the naming dialog is
            // answered from inside that call.
            test::ModalDriver naming([name](QDialog* d) {
                d->findChild<QLineEdit*>(u"Polozka"_s)->setText(name);
                for (QPushButton* b : d->findChildren<QPushButton*>())
                    if (b->text() == u"OK"_s)
                        b->click();
            });
            window->DuplikUsek(false);
            ASSERT_TRUE(naming.Seen());
        }
        // Saving here lets the tests start from an unmodified document; the check that refused
        // renames leave Modified() false depends on it.
        window->Save(false);
    }
    void TearDown() override
    {
        // The window has a document from dir open, so it is destroyed before the base fixture is
        // torn down.
        window.reset();
        test::SettingsFixture::TearDown();
    }
    QStringList Names() const
    {
        // Read from the document's compartments in their stored order, so a comparison covers both
        // names and sequence.
        QStringList names;
        for (const tPolItem& item : window->Useky()->Items())
            names << item.object->Name;
        return names;
    }
    // Runs the window's command with the dialog driven by act.
    bool Run(const std::function<void(T_RenamePU*)>& act)
    {
        bool seen = false;
        test::ModalDriver driver([&](QDialog* d) {
            seen = true;
            auto* dlg = qobject_cast<T_RenamePU*>(d);
            // A failed assertion leaves only this lambda, not Run or the test.
            ASSERT_TRUE(dlg);
            act(dlg);
            // An act that leaves the dialog open would keep the command from returning, so the
            // dialog is rejected here.
            if (dlg->isVisible())
                dlg->reject();
        });
        const bool renamed = window->HromadnePrejmenovatPU();
        EXPECT_TRUE(seen);
        return renamed;
    }
    static void Type(T_RenamePU* d, const QString& format)
    {
        // Cleared first because keyClicks adds to whatever text the field already holds.
        auto* edit = d->findChild<QLineEdit*>(u"edPrefix"_s);
        edit->clear();
        QTest::keyClicks(edit, format);
    }
    static QListWidget* List(T_RenamePU* d) { return d->findChild<QListWidget*>(u"chklst"_s); }
    static QPushButton* Btn(T_RenamePU* d, const QString& name) { return d->findChild<QPushButton*>(name); }
    static void DoubleClick(QListWidget* list, int row)
    {
        // visualItemRect gives viewport coordinates, so the mouse events go to the viewport and
        // not to the list itself.
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    static void Tick(T_RenamePU* d, int row) { List(d)->item(row)->setCheckState(Qt::Checked); }
    static void ConfirmOk(T_RenamePU* d)
    {
        // The reply has to be in place before the click, because the question comes up while the
        // click is being handled.
        test::Reply yes(u"Yes"_s);
        QTest::mouseClick(Btn(d, u"OKBtn"_s), Qt::LeftButton);
    }

    std::unique_ptr<T_MainVyp> window;
};

TEST_F(RenamePUTest, TheFormatRenamesTheTickedCompartmentsOnOk)
{
    const QStringList before = Names();
    // Rows up to index 2 are used below.
    ASSERT_GE(before.size(), 3);
    const bool renamed = Run([&](T_RenamePU* d) {
        EXPECT_FALSE(Btn(d, u"OKBtn"_s)->isEnabled());
        Type(d, u"* {PU}"_s);
        EXPECT_FALSE(Btn(d, u"bt1"_s)->isEnabled()) << "the number after the asterisk";
        Type(d, u"{pu} %s *"_s);
        EXPECT_TRUE(Btn(d, u"bt1"_s)->isEnabled()) << "the placeholder in small letters";
        // Numbering starts at 5 and advances only on ticked rows: row 0 gets 5, row 1 is skipped
        // without using a number, row 2 gets 6. The %s in the format must come through as plain
        // text.
        d->findChild<QSpinBox*>(u"seOd"_s)->setValue(5);
        d->findChild<QCheckBox*>(u"cbPred"_s)->setChecked(true);
        Tick(d, 0);
        Tick(d, 2);
        QTest::mouseClick(Btn(d, u"bt1"_s), Qt::LeftButton);
        EXPECT_EQ(List(d)->item(0)->text(), u"5 %s "_s + before[0]);
        EXPECT_EQ(List(d)->item(1)->text(), before[1]) << "unticked";
        EXPECT_EQ(List(d)->item(2)->text(), u"6 %s "_s + before[2]);
        EXPECT_EQ(List(d)->item(0)->checkState(), Qt::Unchecked);
        EXPECT_TRUE(Btn(d, u"OKBtn"_s)->isEnabled());
        ConfirmOk(d);
    });
    EXPECT_TRUE(renamed);
    const QStringList after = Names();
    EXPECT_EQ(after[0], u"5 %s "_s + before[0]);
    EXPECT_EQ(after[1], before[1]);
    EXPECT_EQ(after[2], u"6 %s "_s + before[2]);
    EXPECT_TRUE(window->Modified());
    EXPECT_EQ(_Ini().ReadString(u"Program"_s, u"RenFormat"_s, QString()), u"{pu} %s *"_s) << "the format is kept";

    // Saved and opened again, the names stay.
    const QString file = window->FileName();
    // The file name is taken before this point because reopening replaces the window.
    window->Save(false);
    test::OpenDocumentWindow(window, file);
    EXPECT_EQ(Names(), after);
}

TEST_F(RenamePUTest, NamesThatWouldCollideAreRefused)
{
    const QStringList before = Names();
    ASSERT_GE(before.size(), 2);
    const bool renamed = Run([&](T_RenamePU* d) {
        // Two compartments given one name by hand.
        for (int row : {0, 1}) {
            // Each double click opens its own edit dialog, so each pass needs a new driver.
            test::ModalDriver edit([](QDialog* e) {
                auto* line = e->findChild<QLineEdit*>(u"Edit"_s);
                line->setText(u"Společný název"_s);
                for (QPushButton* b : e->findChildren<QPushButton*>())
                    if (b->text() == u"OK"_s)
                        b->click();
            });
            QListWidget* list = List(d);
            DoubleClick(list, row);
        }
        // The list accepts the duplicate; the collision is reported only when OK is clicked.
        EXPECT_EQ(List(d)->item(1)->text(), u"Společný název"_s);
        {
            // The block ends this reply before the one for the Cancel question is set up.
            test::Reply warning(u"OK"_s);
            QTest::mouseClick(Btn(d, u"OKBtn"_s), Qt::LeftButton);
            EXPECT_TRUE(warning.text.contains(u"Společný název"_s)) << warning.text.toStdString();
        }
        EXPECT_TRUE(d->isVisible()) << "the dialog stays open";
        test::Reply yes(u"Yes"_s);
        QTest::mouseClick(Btn(d, u"CancelBtn"_s), Qt::LeftButton);
        EXPECT_TRUE(yes.text.contains(u"zahodit"_s)) << "renames to lose are asked about";
    });
    EXPECT_FALSE(renamed);
    EXPECT_EQ(Names(), before);
    EXPECT_FALSE(window->Modified());
}

TEST_F(RenamePUTest, SortingReordersTheCompartmentsAndKeepsTheSelectedPosition)
{
    auto* box = window->findChild<TJustListBox*>(u"lbUseky"_s);
    const QStringList before = Names();
    ASSERT_GE(before.size(), 2);
    box->setCurrentRow(1);
    QStringList sorted;
    const bool renamed = Run([&](T_RenamePU* d) {
        QTest::mouseClick(Btn(d, u"bt2"_s), Qt::LeftButton);
        // Read while the dialog is still open; this order is later compared with the document's.
        for (int i = 0; i < List(d)->count(); ++i)
            sorted << List(d)->item(i)->text();
        // A name confirmed by hand makes OK available.
        test::ModalDriver edit([](QDialog* e) {
            for (QPushButton* b : e->findChildren<QPushButton*>())
                if (b->text() == u"OK"_s)
                    b->click();
        });
        QListWidget* list = List(d);
        DoubleClick(list, 0);
        ConfirmOk(d);
    });
    // Without this check the test could pass even if sorting did nothing.
    ASSERT_NE(sorted, before) << "the example's compartments are not in alphabetical order";
    EXPECT_TRUE(renamed);
    EXPECT_EQ(Names(), sorted);
    EXPECT_EQ(box->currentRow(), 1) << "the position, not the compartment";
    EXPECT_EQ(window->Useky()->rIndex(), 1);
}

TEST_F(RenamePUTest, StornoWithoutRenamesClosesWithoutAQuestion)
{
    const QStringList before = Names();
    const bool renamed = Run([&](T_RenamePU* d) {
        // Stands by to record a failure and close the question, should one appear, so that the
        // test does not hang.
        test::ModalDriver question([](QDialog* q) { ADD_FAILURE() << "asked"; q->reject(); });
        QTest::mouseClick(Btn(d, u"CancelBtn"_s), Qt::LeftButton);
        EXPECT_FALSE(d->isVisible());
        EXPECT_FALSE(question.Seen());
    });
    EXPECT_FALSE(renamed);
    EXPECT_EQ(Names(), before);
}

TEST_F(RenamePUTest, TheTickButtonsActOnTheNamesStartingWithTheText)
{
    Run([&](T_RenamePU* d) {
        QListWidget* list = List(d);
        // Lower case makes the match depend on ignoring case when the name starts with a capital.
        const QString first = list->item(0)->text().left(1).toLower();
        QTest::keyClicks(d->findChild<QLineEdit*>(u"edNajdi"_s), first);
        QTest::mouseClick(Btn(d, u"bt3"_s), Qt::LeftButton);
        // Comparing the two conditions for equality also catches rows ticked without a match.
        for (int i = 0; i < list->count(); ++i)
            EXPECT_EQ(list->item(i)->checkState() == Qt::Checked,
                      list->item(i)->text().startsWith(first, Qt::CaseInsensitive))
                << list->item(i)->text().toStdString();
        // Row 0 supplied the search text, so it was ticked and inversion must untick it.
        QTest::mouseClick(Btn(d, u"bt5"_s), Qt::LeftButton);
        EXPECT_EQ(list->item(0)->checkState(), Qt::Unchecked) << "inverted";
        d->findChild<QLineEdit*>(u"edNajdi"_s)->clear();
        QTest::mouseClick(Btn(d, u"bt3"_s), Qt::LeftButton);
        for (int i = 0; i < list->count(); ++i)
            EXPECT_EQ(list->item(i)->checkState(), Qt::Checked) << "an empty text takes every item";
        QTest::mouseClick(Btn(d, u"bt4"_s), Qt::LeftButton);
        for (int i = 0; i < list->count(); ++i)
            EXPECT_EQ(list->item(i)->checkState(), Qt::Unchecked);
    });
}

} // namespace
