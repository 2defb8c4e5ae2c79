/*
 * Drives the page with its two grids, materials and closures, over in-memory tables and checks
 * what its buttons and a double click do to the rows. The fixture's picker plays the user's
 * choice: it notes the arguments of a call in `calls`, then appends or edits a row in the table it
 * is given and accepts. The test compares those notes with the rows that arrive in the grid models
 * and in the table behind them.
 */
#include "standards/TabulkyOdolnosti.h"
#include "workspace/KonstrukceFixture.h"
#include "workspace/ui/KonstrukcePage.h"

#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

class KonstrukcePage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The hook outlives the fixture object, so TearDown puts an empty one back.
        SetUsageTablesAvailability([] { return true; });
        owner.useky = {{u"{U1}"_s, {u"Kanceláře"_s, 2, u"{B1}"_s}}};
    }
    void TearDown() override { SetUsageTablesAvailability({}); }

    static QStringList shownHeaders(QTableView* grid)
    {
        QStringList h;
        QHeaderView* header = grid->horizontalHeader();
        // Walks the visual positions, so the names come in the order seen on screen; with hidden
        // sections left out, `at(1)` below is the second visible column.
        for (int v = 0; v < header->count(); ++v) {
            const int logical = header->logicalIndex(v);
            if (!header->isSectionHidden(logical))
                h << grid->model()->headerData(logical, Qt::Horizontal).toString();
        }
        return h;
    }

    test::Owner owner;
    tKonstrukceTables tables{owner};
    struct Call
    {
        int rows;
        bool several, closure, empty;
    };
    QList<Call> calls;
    tKonstrukcePicker picker = [this](MemTable& vt, int, bool several, bool closure, bool empty) {
        calls.append({vt.recordCount(), several, closure, empty});
        // The table's content decides, not the `empty` flag: the second call has the flag false,
        // yet appends too.
        if (vt.isEmpty()) {
            vt.append();
            vt.setValue(u"Nazev", u"Požární dveře"_s);
            vt.setValue(u"TabID", u"02.2.b"_s);
            vt.post();
        } else {
            vt.edit();
            vt.setValue(u"Nazev", vt.asString(u"Nazev") + u" EW 30"_s);
            vt.post();
        }
        return true;
    };
};

TEST_F(KonstrukcePage, GridsShowTheirColumnsAndCommandsAddAndEditRows)
{
    TKonstrukcePage page(tables, picker, [] { return u"{B1}"_s; });
    page.resize(900, 600);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    EXPECT_EQ(shownHeaders(page.grMaterial()),
              (QStringList{u"Požární úsek"_s, u"Název materiálu"_s, u"Použití"_s, u"SPB"_s, u"Požadovaná odolnost"_s,
                           u"Odolnost materiálu"_s, u"Vyhodnocení"_s}));
    EXPECT_EQ(shownHeaders(page.grUzavery()).at(1), u"Druhý požární úsek");

    page.Button(true, false)->click();
    page.Button(true, true)->click();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_TRUE(calls[0].closure && calls[0].several && calls[0].empty);
    EXPECT_FALSE(calls[1].empty);
    EXPECT_EQ(page.grUzavery()->model()->rowCount(), 2);
    EXPECT_EQ(page.grMaterial()->model()->rowCount(), 0);

    // A double click edits the row under it.
    QTableView* grid = page.grUzavery();
    const QModelIndex cell = grid->model()->index(1, tables.tbUzavery.fieldIndex(u"Nazev"));
    const QPoint at = grid->visualRect(cell).center();
    // The view takes a double click only on the cell pressed before it, hence the plain click
    // first.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    ASSERT_EQ(calls.size(), 3);
    // Only the clicked row is handed over, though the grid holds two.
    EXPECT_EQ(calls[2].rows, 1);
    EXPECT_FALSE(calls[2].several);
    EXPECT_EQ(grid->model()->data(cell).toString(), u"Požární dveře EW 30");
    EXPECT_EQ(tables.tbUzavery.storedCount(), 2);
}

} // namespace
