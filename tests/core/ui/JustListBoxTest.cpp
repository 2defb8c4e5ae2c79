/*
 * Exercises a list box whose items are renamed in place by an editor laid over the row. Insert,
 * F2, Return in an empty box or a typed letter opens the editor; Return stores its text and Escape
 * gives it up. The fixture logs the events around inserting, deleting and changing, so tests can
 * check their order and whether the box or its editor sent them. Sorting and the drag data are
 * tested as well, the latter without showing any window.
 */
#include "core/app/Exceptions.h"
#include "core/ui/JustListBox.h"

#include <QApplication>
#include <QMimeData>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

// A shown, active box with three rooms and a log of its events.
class JustListBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // %d becomes the number of items after the insert, so with the three rooms a new item is
        // called "4 místnost".
        box.NewItemName = u"%d místnost"_s;
        box.SetCanInsert(true);
        box.SetCanDelete(true);
        box.resize(240, 160);
        for (const QString& s : {u"Kuchyně"_s, u"Obývák"_s, u"Ložnice"_s})
            box.AddItem(s);
        // The log is attached after the rooms are added, so filling the box cannot leave entries
        // in it.
        box.OnBeforeInsert = Log(u"BeforeInsert"_s);
        box.OnAfterInsert = Log(u"AfterInsert"_s);
        box.OnBeforeDelete = Log(u"BeforeDelete"_s);
        box.OnAfterDelete = Log(u"AfterDelete"_s);
        box.OnAfterChange = Log(u"AfterChange"_s);
        box.show();
        QApplication::setActiveWindow(&box);
        // Key and focus handling need an active window. If it never becomes active, gtest skips
        // the test body.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
        box.setFocus();
    }

    // Builds a handler that records the event's name, with "(edit)" added when the sender is the
    // editor and not the box.
    TListBoxEvent Log(const QString& name)
    {
        return [this, name](QObject* sender) {
            events << name + (sender == box.EditListBox1() ? u"(edit)"_s : QString());
        };
    }
    QStringList Texts() const
    {
        QStringList t;
        for (int i = 0; i < box.count(); ++i)
            t << box.item(i)->text();
        return t;
    }
    TEditListBox* Editor() const { return box.EditListBox1(); }
    // Types into the editor (ASCII: the key simulation knows no other) and leaves it with the key.
    void TypeAndLeave(const QString& text, Qt::Key key = Qt::Key_Return)
    {
        // Selecting everything first makes the typed text replace the old name instead of being
        // added to it.
        Editor()->selectAll();
        QTest::keyClicks(Editor(), text);
        QTest::keyClick(Editor(), key);
    }

    TJustListBox box;
    QStringList events;
};

// The new item takes the selected row, 1, and pushes the rest down. Tag holds the row being
// edited. The blanks around the typed name are trimmed, and storing it raises the change event
// from the editor.
TEST_F(JustListBoxTest, InsertAddsTheNumberedNameBeforeTheSelectionAndRenamesInPlace)
{
    box.SetItemIndex(1);
    QTest::keyClick(&box, Qt::Key_Insert);
    EXPECT_EQ(Texts(), (QStringList{u"Kuchyně"_s, u"4 místnost"_s, u"Obývák"_s, u"Ložnice"_s}));
    ASSERT_TRUE(box.Editing());
    EXPECT_TRUE(Editor()->hasFocus());
    EXPECT_EQ(Editor()->Tag, 1);
    EXPECT_EQ(Editor()->text(), u"4 místnost"_s);
    TypeAndLeave(u"  Koupelna "_s);
    EXPECT_FALSE(box.Editing());
    EXPECT_TRUE(box.hasFocus());
    EXPECT_EQ(box.item(1)->text(), u"Koupelna"_s);
    EXPECT_EQ(box.ItemIndex(), 1);
    EXPECT_EQ(events, (QStringList{u"BeforeInsert"_s, u"AfterInsert"_s, u"AfterChange(edit)"_s}));
}

// EAbort thrown before the action cancels it without a trace: no item changes and no later event
// follows. The box has to swallow it both on keys and on direct calls, since an escaping exception
// would fail the test.
TEST_F(JustListBoxTest, SilentAbortBeforeInsertOrDeleteStopsTheBox)
{
    box.OnBeforeInsert = [](QObject*) { throw EAbort(); };
    box.OnBeforeDelete = [](QObject*) { throw EAbort(); };
    box.SetItemIndex(0);
    QTest::keyClick(&box, Qt::Key_Insert);
    QTest::keyClick(&box, Qt::Key_Delete);
    box.InsertItem();
    box.DeleteItem();
    box.SetItemIndex(2);
    QTest::keyClick(&box, Qt::Key_Down);  // the append on the last item asks the same handler
    EXPECT_EQ(Texts(), (QStringList{u"Kuchyně"_s, u"Obývák"_s, u"Ložnice"_s}));
    EXPECT_FALSE(box.Editing());
    EXPECT_TRUE(events.isEmpty());
}

// Down on the last item appends a new one. Leaving it under its default name takes it back, with
// the delete events coming from the editor.
TEST_F(JustListBoxTest, LeavingANewItemWithItsDefaultNameDeletesItAgain)
{
    box.SetItemIndex(2);
    QTest::keyClick(&box, Qt::Key_Down);
    EXPECT_EQ(box.count(), 4);
    EXPECT_EQ(box.item(3)->text(), u"4 místnost"_s);
    ASSERT_TRUE(box.Editing());
    QTest::keyClick(Editor(), Qt::Key_Escape);
    EXPECT_FALSE(box.Editing());
    EXPECT_EQ(Texts(), (QStringList{u"Kuchyně"_s, u"Obývák"_s, u"Ložnice"_s}));
    EXPECT_EQ(box.ItemIndex(), 2);  // the last item
    EXPECT_EQ(events, (QStringList{u"BeforeInsert"_s, u"AfterInsert"_s, u"BeforeDelete(edit)"_s,
                                   u"AfterDelete(edit)"_s}));
}

// Escape drops the typed text and raises nothing. A name that is blank after trimming means
// deletion, so the box never keeps a nameless item.
TEST_F(JustListBoxTest, RenamingToBlankDeletesAndEscapeKeepsTheOldText)
{
    box.SetItemIndex(0);
    QTest::keyClick(&box, Qt::Key_F2);
    ASSERT_TRUE(box.Editing());
    QTest::keyClicks(Editor(), u"Jidelna"_s);
    QTest::keyClick(Editor(), Qt::Key_Escape);
    EXPECT_EQ(box.item(0)->text(), u"Kuchyně"_s);
    EXPECT_TRUE(events.isEmpty());

    QTest::keyClick(&box, Qt::Key_F2);
    TypeAndLeave(u"   "_s);
    EXPECT_EQ(Texts(), (QStringList{u"Obývák"_s, u"Ložnice"_s}));
    EXPECT_EQ(events, (QStringList{u"BeforeDelete(edit)"_s, u"AfterDelete(edit)"_s}));
}

// After a delete the selection goes to the first item, not to the neighbour: removing row 2
// selects row 0. An emptied box has the index -1.
TEST_F(JustListBoxTest, DeleteSelectsTheFirstItemOrNothing)
{
    box.SetItemIndex(2);
    QTest::keyClick(&box, Qt::Key_Delete);
    EXPECT_EQ(Texts(), (QStringList{u"Kuchyně"_s, u"Obývák"_s}));
    EXPECT_EQ(box.ItemIndex(), 0);
    QTest::keyClick(&box, Qt::Key_Delete);
    QTest::keyClick(&box, Qt::Key_Delete);
    EXPECT_EQ(box.count(), 0);
    EXPECT_EQ(box.ItemIndex(), -1);
    QTest::keyClick(&box, Qt::Key_Delete);  // nothing left: no events
    // Three deletions were possible, and the fourth key press must not ask the handler at all.
    EXPECT_EQ(events.count(u"BeforeDelete"_s), 3);

    box.SetCanDelete(false);
    box.AddItem(u"Sklep"_s);
    box.SetItemIndex(0);
    QTest::keyClick(&box, Qt::Key_Delete);
    EXPECT_EQ(box.count(), 1);
}

// Counting starts from the empty box, hence "1 místnost".
TEST_F(JustListBoxTest, EnterInAnEmptyBoxAddsTheFirstItem)
{
    box.clear();
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(Texts(), QStringList{u"1 místnost"_s});
    ASSERT_TRUE(box.Editing());
    // Down also stores the name, but it must not then go on to append another item, as it would
    // when pressed in the list itself.
    TypeAndLeave(u"Chodba"_s, Qt::Key_Down);
    EXPECT_EQ(Texts(), QStringList{u"Chodba"_s});
}

// This box keeps its defaults: Insert does nothing because inserting was not allowed, while
// renaming with F2 needs only a selected item.
TEST_F(JustListBoxTest, F2WorksInANonEditableBoxOnlyWithASelection)
{
    TJustListBox plain;
    plain.AddItem(u"A"_s);
    plain.show();
    QApplication::setActiveWindow(&plain);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&plain));
    plain.SetItemIndex(-1);
    QTest::keyClick(&plain, Qt::Key_F2);
    EXPECT_FALSE(plain.Editing());
    QTest::keyClick(&plain, Qt::Key_Insert);
    EXPECT_EQ(plain.count(), 1);
    plain.SetItemIndex(0);
    QTest::keyClick(&plain, Qt::Key_F2);
    EXPECT_TRUE(plain.Editing());
}

TEST_F(JustListBoxTest, TypingStartsTheEditWithTheCharacter)
{
    box.SetItemIndex(1);
    // The letter that opens the editor replaces the old name and is not left selected, so the next
    // letters follow it: "s" and "klep" make "sklep".
    QTest::keyClick(&box, Qt::Key_S, Qt::NoModifier);
    ASSERT_TRUE(box.Editing());
    EXPECT_EQ(Editor()->text(), u"s"_s);
    QTest::keyClicks(Editor(), u"klep"_s);
    QTest::keyClick(Editor(), Qt::Key_Return);
    EXPECT_EQ(box.item(1)->text(), u"sklep"_s);

    QTest::keyClicks(&box, u"."_s);  // not a start of an edit
    EXPECT_FALSE(box.Editing());
}

// An exception from the change handler keeps the editor open so that the name can be corrected.
TEST_F(JustListBoxTest, FailingChangeHandlerKeepsTheEditorOpen)
{
    box.OnAfterChange = [](QObject*) { KX_THROW(Exception, u"Jméno již existuje"_s); };
    box.SetItemIndex(0);
    box.EditItem();
    TypeAndLeave(u"Obyvak 2"_s);
    EXPECT_TRUE(box.Editing());
    // The focus is checked only after the event loop has run, so a late change of focus would be
    // noticed.
    QTest::qWait(10);
    EXPECT_TRUE(Editor()->hasFocus());
}

TEST_F(JustListBoxTest, SortListSelectsTheSameObjectAgain)
{
    // Only the addresses matter here; they tell the three items apart after sorting.
    int a = 0, b = 0, c = 0;
    box.clear();
    box.AddItem(u"Žumpa"_s, &a);
    box.AddItem(u"chodba"_s, &b);
    box.AddItem(u"Čistírna"_s, &c);
    box.SetItemIndex(0);
    int clicks = 0;
    box.OnClick = [&](QObject*) { ++clicks; };
    // The selection follows the object, not the row: "Žumpa" moves from row 0 to row 2, stays
    // selected and raises one click.
    box.SortList();
    EXPECT_EQ(Texts(), (QStringList{u"Čistírna"_s, u"chodba"_s, u"Žumpa"_s}));
    EXPECT_EQ(box.ItemIndex(), 2);
    EXPECT_EQ(box.ItemObject(2), &a);
    EXPECT_EQ(clicks, 1);
    // With nothing selected, sorting must not select anything.
    box.SetItemIndex(-1);
    box.SortList();
    EXPECT_EQ(box.ItemIndex(), -1);
}

// A trim mode with the text typed and the text expected in the list. The blank between the letters
// stays in every mode.
struct TrimCase
{
    tTrimEdit how;
    const char16_t* typed;
    const char16_t* stored;
};

class JustListBoxTrimTest : public JustListBoxTest, public ::testing::WithParamInterface<TrimCase>
{
};

TEST_P(JustListBoxTrimTest, EditedTextIsTrimmed)
{
    box.TrimEdit = GetParam().how;
    box.SetItemIndex(0);
    box.EditItem();
    TypeAndLeave(QString::fromUtf16(GetParam().typed));
    EXPECT_EQ(box.item(0)->text(), QString::fromUtf16(GetParam().stored));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Modes, JustListBoxTrimTest, ::testing::Values(
    TrimCase{teAll,   u" a b ", u"a b"},
    TrimCase{teLeft,  u" a b ", u"a b "},
    TrimCase{teRight, u" a b ", u" a b"},
    TrimCase{teNone,  u" a b ", u" a b "}));
// clang-format on



// A drag carries the keys of the dragged rows in list order under the box's identity; only the
// boxes under the scope answer to it, and data that is no drag of theirs names no source.
TEST(JustListBoxDragTest, DragDataNamesItsBoxOnlyWithinItsScope)
{
    QWidget window;
    auto* box = new TJustListBox(&window);
    auto* other = new TJustListBox(&window);
    auto* plain = new QListWidget(&window);
    for (const QString& s : {u"A"_s, u"B"_s, u"C"_s})
        box->AddItem(s);
    // Supplying this function is what switches the box to its own drag format; the box without it
    // keeps the list widget's usual one.
    box->DragKeys = [box](const QList<int>& rows) {
        QStringList keys;
        for (int row : rows)
            keys << u"{%1}"_s.arg(box->item(row)->text());
        return keys;
    };
    EXPECT_NE(box->DragId(), other->DragId());
    EXPECT_EQ(box->model()->mimeTypes(), QStringList{TJustListBox::DragMimeType});
    EXPECT_NE(other->model()->mimeTypes(), QStringList{TJustListBox::DragMimeType}) << "no keys: the list widget's own drag";

    // The rows are given as 2, 0 but the keys come out in list order, A before C. The caller owns
    // the returned data.
    std::unique_ptr<QMimeData> data(box->DragData({2, 0}));
    QStringList keys;
    EXPECT_EQ(TJustListBox::DragSource(data.get(), window, &keys), box);
    EXPECT_EQ(keys, (QStringList{u"{A}"_s, u"{C}"_s}));
    QWidget elsewhere;
    // The identity is valid, but the box does not lie under this widget, so no source is found.
    EXPECT_EQ(TJustListBox::DragSource(data.get(), elsewhere), nullptr);

    // clang-format off
    const QByteArray foreign[] = {
        "", "not json", "[]", R"({"keys":["{A}"]})", R"({"box":"","keys":["{A}"]})",
        R"({"box":"00000000-0000-0000-0000-000000000000","keys":["{A}"]})", R"({"box":7})",
    };
    // clang-format on
    for (const QByteArray& bytes : foreign) {
        // These are data in the right format but with bad content: broken JSON, an array instead
        // of an object, and a box that is absent, blank, unknown or not a text. Each must give no
        // source rather than a guess.
        QMimeData mime;
        mime.setData(TJustListBox::DragMimeType, bytes);
        EXPECT_EQ(TJustListBox::DragSource(&mime, window), nullptr) << bytes.constData();
    }
    QMimeData text;
    // The right identity under the plain text format is not enough; only the box's own format
    // counts.
    text.setText(box->DragId());
    EXPECT_EQ(TJustListBox::DragSource(&text, window), nullptr);
    EXPECT_EQ(TJustListBox::DragSource(nullptr, window), nullptr);
    // Keys that are no texts are left out.
    QMimeData odd;
    odd.setData(TJustListBox::DragMimeType, R"({"box":")" + box->DragId().toUtf8() + R"(","keys":[1,"{B}",null]})");
    EXPECT_EQ(TJustListBox::DragSource(&odd, window, &keys), box);
    // The list still held A and C from the first call, so this also proves that the keys are
    // replaced, not appended.
    EXPECT_EQ(keys, QStringList{u"{B}"_s});
    (void)plain;
}

// SortedOrder returns positions in the input, here 5, 1, 4, 0, 3, 2. "Cukr" at 1 stays before
// "cukr" at 4 because the two compare equal.
TEST(JustListBoxDragTest, SortedOrderIsCzechWithoutCaseAndStable)
{
    const QStringList texts{u"čaj"_s, u"Cukr"_s, u"chléb"_s, u"hrnek"_s, u"cukr"_s, u"Ářa"_s};
    QStringList sorted;
    for (int i : TJustListBox::SortedOrder(texts))
        sorted << texts[i];
    // "ch" follows "h" in Czech; equal texts but for case keep their order.
    EXPECT_EQ(sorted, (QStringList{u"Ářa"_s, u"Cukr"_s, u"cukr"_s, u"čaj"_s, u"hrnek"_s, u"chléb"_s}));
}

} // namespace
