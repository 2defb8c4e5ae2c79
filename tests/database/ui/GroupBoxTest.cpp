/*
 * Checks how the main database window groups its grid by columns dropped into the grouping box,
 * and how sorting, focus, navigation and stored views behave with groups on. The fixture seeds
 * three constructions and shows the window sorted by name; the tests then send mouse and drag
 * events and compare the visible rows through Shown(). Group rows stand among the constructions in
 * the grid's model, so a grid row is not the number of a construction. The helpers that act on the
 * window let pending events run before the result is read.
 */
#include "../DatabaseFixture.h"

#include "database/DBIniFiles.h"
#include "database/ui/GridGrouping.h"
#include "database/ui/KonstrukceModel.h"
#include "database/ui/MainDB.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMimeData>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <memory>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx::test {
namespace {

// The rows are chosen so that the two columns split them differently: resistance 30 joins Dveře
// and Strop, while the limit state REI joins Příčka and Strop.
class GroupBox : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        OpenNew();
        // The triggers are off just while the author and the rows are inserted with fixed IDs and
        // GUIDs. They are back on, and the data sets reloaded, before the window is made.
        dm->TriggerOff();
        auto& c = dm->Connection();
        c.ExecSQL(u"insert into Zdroje (ID, Name, Aktivni, Status) values (50, 'Cizí', 1, 1)"_s);
        const struct
        {
            int id;
            const char16_t* nazev;
            int odolnost;
            const char16_t* stavy;
        } rows[] = {{1, u"Příčka", 60, u"REI"}, {2, u"Strop", 30, u"REI"}, {3, u"Dveře", 30, u"EW"}};
        for (const auto& r : rows)
            c.ExecSQL(
                u"insert into Konstrukce (ID, Nazev, Odolnost, MezniStavy, Zdroj, GUID) values (?, ?, ?, ?, 50, ?)"_s,
                {r.id, QString::fromUtf16(r.nazev), r.odolnost, QString::fromUtf16(r.stavy), u"{G%1}"_s.arg(r.id)});
        dm->TriggerOn();
        dm->RefreshAll();
        w = std::make_unique<T_MainDB>();
        w->SetZadaniKonstrukce(false);
        w->SetEditDatabase(true);
        w->resize(1200, 700);
        w->show();
        // The tests work with positions of headers and cells, so the window has to be on screen
        // and laid out first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        // Gives the basic order Dveře, Příčka, Strop, which also holds within each group later on.
        w->Grid()->sortByColumn(w->Model()->ColumnOf(u"Nazev"_s), Qt::AscendingOrder);
    }
    void TearDown() override
    {
        // The window works on the fixture's database, so it is closed and destroyed before the
        // base class takes that down. It may be missing if SetUp stopped early.
        if (w)
            w->reject();
        w.reset();
        DatabaseFixture::TearDown();
    }
    // A column header let go over the grouping box.
    void Drop(const QString& field)
    {
        // The events just point to the mime data, so it has to live until both of them have been
        // delivered.
        std::unique_ptr<QMimeData> mime(tGroupBox::ColumnMime(field));
        QWidget* box = w->GroupBox();
        const QPoint at = box->rect().center();
        // As in a real drag, the box must first accept the entering drag before the drop is sent.
        // Both events carry the same data and the same point in the middle of the box.
        QDragEnterEvent enter(at, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &drop);
        QApplication::processEvents();
    }
    // What the grid shows, row by row: a group row's text, else the construction's name.
    QStringList Shown() const
    {
        QStringList rows;
        const QAbstractItemModel* m = w->Grid()->model();
        const int nazev = w->Model()->ColumnOf(u"Nazev"_s);
        // The text of a group row is in column 0, so it is read there even though the row is drawn
        // from the first visible column on.
        for (int r = 0; r < m->rowCount(); ++r)
            rows.append(m->index(r, w->Groups()->IsGroupRow(r) ? 0 : nazev).data().toString());
        return rows;
    }
    // The row counts group rows too: with the groups 30 and 60 open, row 3 is the heading of group
    // 60 and row 4 is Příčka.
    void Click(int row)
    {
        const QRect cell = w->Grid()->visualRect(w->Grid()->model()->index(row, w->Model()->ColumnOf(u"Nazev"_s)));
        QTest::mouseClick(w->Grid()->viewport(), Qt::LeftButton, {}, cell.center());
        QApplication::processEvents();
    }
    void Remove(const QString& field)
    {
        // Each level in the box has a button named grp followed by the field, such as grpOdolnost,
        // and clicking it takes the level out.
        auto* b = w->GroupBox()->findChild<QToolButton*>(u"grp"_s + field);
        ASSERT_NE(b, nullptr) << field.toStdString();
        b->click();
        QApplication::processEvents();
    }

    std::unique_ptr<T_MainDB> w;
};

TEST_F(GroupBox, TheBoxGroupsTheGridByTheColumnsDroppedIntoIt)
{
    QAction* box = w->Action(u"Action15"_s);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), u"Box pro seskupení"_s);
    EXPECT_TRUE(w->Bar(u"Sloupce"_s)->actions().contains(box));
    EXPECT_TRUE(w->GroupBox()->isHidden()) << "off at start";
    EXPECT_FALSE(box->isChecked());

    box->trigger();
    EXPECT_TRUE(w->GroupBox()->isVisible());
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(w->GroupBox()->findChild<QLabel*>(u"GroupPrompt"_s)->isVisible());
    EXPECT_EQ(Shown(), (QStringList{u"Dveře"_s, u"Příčka"_s, u"Strop"_s}));

    // A header dragged up out of the header goes to the box as a drag of its own (dropped
    // nowhere here): the header neither sorts by it nor moves it.
    QHeaderView* header = w->Grid()->horizontalHeader();
    const int odolnost = w->Model()->ColumnOf(u"Odolnost"_s);
    const int place = header->visualIndex(odolnost);
    // Presses 10 pixels inside the section, at half the height of the header, so the press lands
    // on the column and not on its edge.
    const QPoint press(header->sectionViewportPosition(odolnost) + 10, header->height() / 2);
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, press);
    // The y of -30 lies above the header while x shifts by just 2, so the gesture leads out of the
    // header and not along it.
    QMouseEvent up(QEvent::MouseMove, QPointF(press.x() + 2, -30),
                   header->viewport()->mapToGlobal(QPointF(press.x() + 2, -30)), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
    QApplication::sendEvent(header->viewport(), &up);
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, press);
    EXPECT_EQ(header->sortIndicatorSection(), w->Model()->ColumnOf(u"Nazev"_s));
    EXPECT_EQ(header->visualIndex(odolnost), place);
    // The drag ended outside the box, so it must not have added a level.
    EXPECT_TRUE(w->GroupFields().isEmpty());

    Drop(u"Odolnost"_s);
    EXPECT_EQ(w->GroupFields(), QStringList{u"Odolnost"_s});
    EXPECT_EQ(Shown(),
              (QStringList{u"▾ Odolnost: 30 (2)"_s, u"Dveře"_s, u"Strop"_s, u"▾ Odolnost: 60 (1)"_s, u"Příčka"_s}));
    EXPECT_FALSE(w->GroupBox()->findChild<QLabel*>(u"GroupPrompt"_s)->isVisible());
    // The row indicator numbers the constructions as shown, the group rows go without.
    QStringList numbers;
    for (int r = 0; r < w->Grid()->model()->rowCount(); ++r)
        numbers.append(w->Grid()->model()->headerData(r, Qt::Vertical).toString());
    EXPECT_EQ(numbers, (QStringList{u""_s, u"1"_s, u"2"_s, u""_s, u"3"_s}));
    // A group row spans the grid from its first column.
    EXPECT_EQ(w->Grid()->columnSpan(0, w->Model()->ColumnOf(u"Nazev"_s)),
              w->Model()->columnCount() - w->Model()->ColumnOf(u"Nazev"_s));

    // With the name column hidden the group rows begin at the next one.
    const int nazev = w->Model()->ColumnOf(u"Nazev"_s);
    w->Grid()->setColumnHidden(nazev, true);
    // With 10 columns and the name at 1, for example, the group row spans 9 columns from 1; once
    // the name is hidden it spans 8 from 2.
    EXPECT_EQ(w->Grid()->columnSpan(0, nazev + 1), w->Model()->columnCount() - nazev - 1);
    w->Grid()->setColumnHidden(nazev, false);
    EXPECT_EQ(w->Grid()->columnSpan(0, nazev), w->Model()->columnCount() - nazev);

    // A click on a construction focuses it; one on a group row collapses and expands the group.
    Click(4);
    EXPECT_EQ(dm->LiteKonstrukce.AsString(u"Nazev"_s), u"Příčka"_s);
    // The selection is given by ID, and Příčka has ID 1, although it stands in row 4 of the grid.
    EXPECT_EQ(w->GetSelectedList(), u"1"_s);
    Click(3);
    EXPECT_EQ(Shown(), (QStringList{u"▾ Odolnost: 30 (2)"_s, u"Dveře"_s, u"Strop"_s, u"▸ Odolnost: 60 (1)"_s}))
        << "the focused construction's group collapses too";
    Click(3);
    EXPECT_EQ(Shown(),
              (QStringList{u"▾ Odolnost: 30 (2)"_s, u"Dveře"_s, u"Strop"_s, u"▾ Odolnost: 60 (1)"_s, u"Příčka"_s}));
    Click(0);
    EXPECT_EQ(Shown(), (QStringList{u"▸ Odolnost: 30 (2)"_s, u"▾ Odolnost: 60 (1)"_s, u"Příčka"_s}));
    EXPECT_EQ(dm->LiteKonstrukce.AsString(u"Nazev"_s), u"Příčka"_s) << "the focused construction stays";
    EXPECT_EQ(w->GetSelectedList(), u"1"_s);
    // The navigator goes over the constructions shown, past the group rows.
    w->findChild<QToolButton*>(u"nav První záznam"_s)->click();
    // The first record is Příčka, because group 30 is collapsed and its two constructions are
    // passed over.
    EXPECT_EQ(dm->LiteKonstrukce.AsString(u"Nazev"_s), u"Příčka"_s);
    // Going to a construction of a collapsed group opens it.
    ASSERT_TRUE(w->SelectId(3));
    EXPECT_EQ(Shown(),
              (QStringList{u"▾ Odolnost: 30 (2)"_s, u"Dveře"_s, u"Strop"_s, u"▾ Odolnost: 60 (1)"_s, u"Příčka"_s}));
    EXPECT_EQ(dm->LiteKonstrukce.AsString(u"Nazev"_s), u"Dveře"_s);
    w->findChild<QToolButton*>(u"nav Další záznam"_s)->click();
    EXPECT_EQ(dm->LiteKonstrukce.AsString(u"Nazev"_s), u"Strop"_s);
    // Strop is last by name but second as shown: group 30 holds Dveře and Strop, then comes
    // Příčka. The group rows are not counted in the 3.
    EXPECT_EQ(w->findChild<QLabel*>(u"Navigator"_s)->text(), u"2 z 3"_s) << "the place as shown";
    w->findChild<QToolButton*>(u"nav Další záznam"_s)->click();
    EXPECT_EQ(dm->LiteKonstrukce.AsString(u"Nazev"_s), u"Příčka"_s);

    // A second column groups within the first.
    Drop(u"MezniStavy"_s);
    // REI appears twice because the second level is formed separately within each group of the
    // first. Its headings are indented by four spaces.
    EXPECT_EQ(Shown(), (QStringList{u"▾ Odolnost: 30 (2)"_s, u"    ▾ Mezní stavy: EW (1)"_s, u"Dveře"_s,
                                    u"    ▾ Mezní stavy: REI (1)"_s, u"Strop"_s, u"▾ Odolnost: 60 (1)"_s,
                                    u"    ▾ Mezní stavy: REI (1)"_s, u"Příčka"_s}));
    // The level's button in the box takes it out; without levels the rows are as before.
    Remove(u"Odolnost"_s);
    // Without the outer level the two REI groups become one of 2, and its rows follow the sorting
    // by name again.
    EXPECT_EQ(Shown(), (QStringList{u"▾ Mezní stavy: EW (1)"_s, u"Dveře"_s, u"▾ Mezní stavy: REI (2)"_s, u"Příčka"_s,
                                    u"Strop"_s}));
    Remove(u"MezniStavy"_s);
    EXPECT_EQ(Shown(), (QStringList{u"Dveře"_s, u"Příčka"_s, u"Strop"_s}));
    // The span of the former group row has to go too, or the first construction would be drawn
    // across the whole grid.
    EXPECT_EQ(w->Grid()->columnSpan(0, w->Model()->ColumnOf(u"Nazev"_s)), 1);

    box->trigger();
    EXPECT_TRUE(w->GroupBox()->isHidden());
    EXPECT_FALSE(box->isChecked());
}

// A stored view keeps the grouping with the columns; choosing another view takes its own.
TEST_F(GroupBox, AStoredViewKeepsItsGrouping)
{
    w->Action(u"Action15"_s)->trigger();
    Drop(u"Odolnost"_s);
    // Queued before the action is triggered, because the action waits in a modal input box; the
    // lambda runs in that box's event loop, enters the name and confirms it.
    QTimer::singleShot(0, [] {
        auto* input = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(input, nullptr);
        input->setTextValue(u"Podle odolnosti"_s);
        input->accept();
    });
    w->Action(u"Action4"_s)->trigger();
    QComboBox* views = w->ViewChooser();
    ASSERT_EQ(views->currentText(), u"Podle odolnosti"_s);

    // Setting the index from code does not emit activated, so the signal is sent by hand to have
    // the view applied, and pending events run before the grid is read.
    const auto choose = [&](const QString& name) {
        const int i = views->findText(name);
        ASSERT_GE(i, 0) << name.toStdString();
        views->setCurrentIndex(i);
        emit views->activated(i);
        QApplication::processEvents();
    };
    choose(u"Základní pohled *"_s);
    // The basic view has no grouping of its own, so switching to it removes the level rather than
    // keeping the one in use.
    EXPECT_TRUE(w->GroupFields().isEmpty());
    EXPECT_EQ(Shown(), (QStringList{u"Dveře"_s, u"Příčka"_s, u"Strop"_s}));
    choose(u"Podle odolnosti"_s);
    EXPECT_EQ(w->GroupFields(), QStringList{u"Odolnost"_s});
    EXPECT_EQ(Shown(),
              (QStringList{u"▾ Odolnost: 30 (2)"_s, u"Dveře"_s, u"Strop"_s, u"▾ Odolnost: 60 (1)"_s, u"Příčka"_s}));
    // The box itself is restored as well: the level has its button again, so it can be taken out
    // as after a drop.
    EXPECT_TRUE(w->GroupBox()->findChild<QToolButton*>(u"grpOdolnost"_s));
}

} // namespace
} // namespace kx::test
