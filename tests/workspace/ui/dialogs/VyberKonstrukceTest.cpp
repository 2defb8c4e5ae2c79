/*
 * Tests the picker that lists constructions and closures in two grids and returns the rows the
 * user has chosen. The fixture fills the source tables, and the dialog works on tables of its own,
 * tbMaterial and tbUzavery, where the Vybrano column marks a chosen row. Clicks with modifiers and
 * toolbar actions set that mark, and Vybrane turns it into a list of uqIDs. NewUseMaterial then
 * copies those rows into the target compartment. Grid layouts go through Tdm and the height of the
 * closure grid through the ini file, so later dialogs open as earlier ones were left.
 */
#include "core/SettingsFixture.h"
#include "core/settings/IniMain.h"
#include "database/dmKalorix.h"
#include "workspace/KonstrukceFixture.h"
#include "workspace/ui/dialogs/ModalSequence.h"
#include "workspace/ui/dialogs/VyberKonstrukce.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

using test::ModalSequence;

class VyberKonstrukceTest : public test::SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        // Maps a compartment's key to its name and further data. The rows below belong to {A} and
        // {B}, which leaves {C} empty as a target for copies.
        owner.useky = {{u"{A}"_s, {u"Kanceláře"_s, 2, u"{B1}"_s}},
                       {u"{B}"_s, {u"Sklad"_s, 3, u"{B1}"_s}},
                       {u"{C}"_s, {u"Chodba"_s, 2, u"{B1}"_s}}};
        // The compartments alternate on purpose: the dialog has to sort the rows before those of
        // one compartment stand together.
        add(tables.tbKonstrukce, u"Zeď A1"_s, u"{A}"_s);
        add(tables.tbKonstrukce, u"Strop B"_s, u"{B}"_s);
        add(tables.tbKonstrukce, u"Zeď A2"_s, u"{A}"_s);
        add(tables.tbUzavery, u"Dveře B1"_s, u"{B}"_s);
        add(tables.tbUzavery, u"Dveře A"_s, u"{A}"_s);
        add(tables.tbUzavery, u"Dveře B2"_s, u"{B}"_s);
    }

    void add(MemTable& t, const QString& nazev, const QString& pu)
    {
        // append opens a new row, setValue fills it and post stores it, so the order matters. PU
        // holds the compartment's key, not its name.
        t.append();
        t.setValue(u"Nazev", nazev);
        t.setValue(u"FullNazev", nazev);
        t.setValue(u"TabID", u"02.1.a"_s);
        t.setValue(u"TabNorma", 2);
        t.setValue(u"PU", pu);
        t.post();
    }
    tNazevUseku Nazev() const
    {
        // The lambda keeps a pointer to the fixture and looks the name up at each call, so it must
        // not outlive the fixture.
        return [this](const QString& g) { return owner.NazevUseku(g); };
    }
    static int RowOf(const MemTable& t, const QString& nazev)
    {
        // Searches the rows as the view currently sorts and filters them. A row hidden by a filter
        // is therefore not found and gives -1, like a name that does not exist.
        for (int r = 0; r < t.recordCount(); ++r)
            if (t.viewValue(r, t.fieldIndex(u"FullNazev")).toString() == nazev)
                return r;
        return -1;
    }
    // Clicks the name cell of a row as the user does.
    static void Click(T_VyberKonstrukce& d, int grid, const QString& nazev, Qt::KeyboardModifiers mods,
                      bool twice = false)
    {
        QTreeView* view = grid == 0 ? d.grMaterial : d.grUzavery;
        MemTable& t = grid == 0 ? d.tbMaterial : d.tbUzavery;
        // IndexOfViewRow turns a table row into the model's index, including when the rows sit
        // inside groups, so the same helper serves the flat and the grouped grid.
        auto* model = static_cast<tVyberModel*>(view->model());
        const int row = RowOf(t, nazev);
        ASSERT_GE(row, 0) << nazev.toStdString();
        const QPoint at = view->visualRect(model->IndexOfViewRow(row, t.fieldIndex(u"FullNazev"))).center();
        if (twice)
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, mods, at);
        else
            QTest::mouseClick(view->viewport(), Qt::LeftButton, mods, at);
    }
    static QStringList Chosen(const MemTable& t)
    {
        // Names come back in view order, not in the order of the clicks, and rows removed by a
        // filter are left out.
        QStringList names;
        for (int r = 0; r < t.recordCount(); ++r)
            if (t.viewValue(r, t.fieldIndex(u"Vybrano")).toBool())
                names << t.viewValue(r, t.fieldIndex(u"FullNazev")).toString();
        return names;
    }

    // tables is built from owner, so owner has to be declared first; members are constructed in
    // this order and destroyed in reverse.
    test::Owner owner;
    tKonstrukceTables tables{owner};
};

TEST_F(VyberKonstrukceTest, ClicksWithCtrlAndAltAndTheToolbarChooseRows)
{
    T_VyberKonstrukce d(u"Výběr"_s, &tables.tbKonstrukce, &tables.tbUzavery, Nazev(), nullptr);
    d.show();
    // The clicks below use the cells' positions on screen, so the window has to be shown and laid
    // out first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    // Sorted by compartment name, then name; the compartment shows by its name.
    ASSERT_EQ(d.tbMaterial.recordCount(), 3);
    EXPECT_EQ(d.tbMaterial.viewValue(0, d.tbMaterial.fieldIndex(u"FullNazev")).toString(), u"Zeď A1"_s);
    EXPECT_EQ(d.tbMaterial.viewValue(2, d.tbMaterial.fieldIndex(u"FullNazev")).toString(), u"Strop B"_s);
    auto* model = static_cast<tVyberModel*>(d.grMaterial->model());
    // The table keeps the key {A} in this column; the model replaces it with the name when it is
    // displayed.
    EXPECT_EQ(model->data(model->IndexOfViewRow(0, d.tbMaterial.fieldIndex(u"PU"))).toString(), u"Kanceláře"_s);
    EXPECT_EQ(model->headerData(d.tbMaterial.fieldIndex(u"FullNazev"), Qt::Horizontal).toString(),
              u"Název materiálu"_s);
    EXPECT_EQ(d.grUzavery->model()->headerData(d.tbUzavery.fieldIndex(u"FullNazev"), Qt::Horizontal).toString(),
              u"Název uzávěru"_s);
    EXPECT_TRUE(d.grMaterial->isColumnHidden(d.tbMaterial.fieldIndex(u"Nazev")));
    EXPECT_FALSE(d.grMaterial->isColumnHidden(d.tbMaterial.fieldIndex(u"TabID")));
    EXPECT_FALSE(d.btOK->isEnabled());

    Click(d, 0, u"Zeď A1"_s, Qt::NoModifier);
    EXPECT_TRUE(Chosen(d.tbMaterial).isEmpty()) << "a plain click chooses nothing";
    EXPECT_FALSE(d.btOK->isEnabled());

    Click(d, 0, u"Zeď A1"_s, Qt::ControlModifier);
    EXPECT_EQ(Chosen(d.tbMaterial), QStringList{u"Zeď A1"_s});
    EXPECT_TRUE(d.btOK->isEnabled());
    // Alt on a chosen row unchooses the whole compartment, clicked row included; again chooses it.
    Click(d, 0, u"Zeď A1"_s, Qt::AltModifier);
    EXPECT_TRUE(Chosen(d.tbMaterial).isEmpty());
    // The row is unchosen at this point, so Alt goes the other way and chooses both rows of {A}.
    Click(d, 0, u"Zeď A2"_s, Qt::AltModifier);
    EXPECT_EQ(Chosen(d.tbMaterial), (QStringList{u"Zeď A1"_s, u"Zeď A2"_s}));
    // A double click inverts one row; with Alt it acts once on the compartment.
    Click(d, 0, u"Strop B"_s, Qt::NoModifier, true);
    EXPECT_EQ(Chosen(d.tbMaterial), (QStringList{u"Zeď A1"_s, u"Zeď A2"_s, u"Strop B"_s}));
    // A1 is chosen, so acting once clears A1 and A2 and leaves "Strop B". Acting twice would bring
    // both back, which is what this line rules out.
    Click(d, 0, u"Zeď A1"_s, Qt::AltModifier, true);
    EXPECT_EQ(Chosen(d.tbMaterial), QStringList{u"Strop B"_s});
    Click(d, 0, u"Strop B"_s, Qt::ControlModifier, true);
    EXPECT_TRUE(Chosen(d.tbMaterial).isEmpty()) << "a ctrl double click inverts once";
    EXPECT_TRUE(d.btOK->isEnabled()) << "once enabled, OK stays";

    // The closure toolbar acts on the current closure's compartment only.
    d.grUzavery->setCurrentIndex(QModelIndex());
    EXPECT_FALSE(d.acVyberDverePU->isEnabled());
    Click(d, 1, u"Dveře B2"_s, Qt::NoModifier);
    EXPECT_TRUE(d.acVyberDverePU->isEnabled());
    // The closures sort by compartment name: "Dveře A" in Kanceláře, then B1 and B2 in Sklad. B2
    // is thus the third of three.
    EXPECT_EQ(d.lbPocet[1]->text(), u"3 z 3"_s);
    d.acVyberDverePU->trigger();
    EXPECT_EQ(Chosen(d.tbUzavery), (QStringList{u"Dveře B1"_s, u"Dveře B2"_s}));
    EXPECT_EQ(d.tbUzavery.asString(u"FullNazev"), u"Dveře B2"_s) << "the current row stays";
    d.acOdeberDverePU->trigger();
    EXPECT_TRUE(Chosen(d.tbUzavery).isEmpty());
    // The construction toolbar follows its own grid's current row, so A2 leads it to both rows of
    // {A}.
    Click(d, 0, u"Zeď A2"_s, Qt::NoModifier);
    d.acVyberK->trigger();
    EXPECT_EQ(Chosen(d.tbMaterial), (QStringList{u"Zeď A1"_s, u"Zeď A2"_s}));
    d.acOdeberK->trigger();
    // Choosing them again leaves A1 and A2 marked, and the grouped check below counts on that.
    d.acVyberK->trigger();

    // "Strom" groups both grids by compartment; choosing works inside the groups.
    d.acStrom->trigger();
    EXPECT_TRUE(d.acStrom->isChecked());
    // The top level now holds groups instead of rows: {A} with two constructions and {B} with one,
    // which gives the "(1)" in the second caption.
    EXPECT_EQ(d.grMaterial->model()->rowCount(), 2);
    EXPECT_EQ(d.grUzavery->model()->rowCount(), 2);
    EXPECT_EQ(d.grMaterial->model()->index(1, 0).data().toString(), u"Požární úsek: Sklad (1)"_s);
    Click(d, 0, u"Strop B"_s, Qt::ControlModifier);
    EXPECT_EQ(Chosen(d.tbMaterial), (QStringList{u"Zeď A1"_s, u"Zeď A2"_s, u"Strop B"_s}));
    d.acStrom->trigger();
    EXPECT_EQ(d.grMaterial->model()->rowCount(), 3);

    // The filter row narrows the rows by any shown column, the compartment's name included.
    d.edFiltr[0]->setText(u"sklad"_s);
    EXPECT_EQ(d.tbMaterial.recordCount(), 1);
    d.edFiltr[0]->clear();
    EXPECT_EQ(d.tbMaterial.recordCount(), 3);

    // The chosen uqIDs in table order.
    QStringList expected;
    // All three rows are chosen by now, so the expected list takes each row without looking at its
    // mark.
    for (int r = 0; r < d.tbMaterial.recordCount(); ++r)
        expected << QString::number(d.tbMaterial.viewValue(r, d.tbMaterial.fieldIndex(u"uqID")).toLongLong());
    EXPECT_EQ(T_VyberKonstrukce::Vybrane(d.tbMaterial), expected);
}

TEST_F(VyberKonstrukceTest, TheWindowsTablesGetCopiesOfTheChosenRows)
{
    // {C} has no rows yet, so whatever the filtered tables show after the copy must be new. The
    // dialog still offers rows of the other compartments.
    tables.FilterPU(u"{C}"_s);
    QString title;
    bool okAtStart = true;
    // Two rows are chosen, one in each grid, and OK closes the dialog. Title and OK state are
    // stored for checking after NewUseMaterial returns.
    ModalSequence seq({[&](QDialog* dlg) {
        auto* d = qobject_cast<T_VyberKonstrukce*>(dlg);
        ASSERT_NE(d, nullptr);
        title = d->windowTitle();
        okAtStart = d->btOK->isEnabled();
        Click(*d, 0, u"Strop B"_s, Qt::ControlModifier);
        Click(*d, 1, u"Dveře A"_s, Qt::ControlModifier);
        QTest::mouseClick(d->btOK, Qt::LeftButton);
    }});
    // Adapts Vyber to the callback NewUseMaterial expects. Vyber takes the list for closures
    // before the one for constructions, the reverse of ck and cu, so ids[0] and ids[1] must not be
    // swapped. A cancelled dialog returns false and leaves both lists as they were.
    const auto picker = [this](const QString& t, MemTable* k, MemTable* u, QList<qint64>& ck, QList<qint64>& cu) {
        QStringList ids[2];
        if (!Vyber(t, k, u, ids[1], ids[0], Nazev()))
            return false;
        for (const QString& id : ids[0])
            ck << id.toLongLong();
        for (const QString& id : ids[1])
            cu << id.toLongLong();
        return true;
    };
    // The first argument selects what is offered: 0 shows both grids, and 2, used further down,
    // shows the closures alone under a different title.
    ASSERT_TRUE(tables.NewUseMaterial(0, u"{C}"_s, u"Chodba"_s, 2, picker));
    ASSERT_TRUE(seq.AllDone());
    EXPECT_EQ(title, u"Výběr konstrukce pro použití v PU \"Chodba\""_s);
    EXPECT_FALSE(okAtStart);
    // The compartment's rows are the copies, new rows of their own.
    ASSERT_EQ(tables.tbKonstrukce.recordCount(), 1);
    EXPECT_EQ(tables.tbKonstrukce.asString(u"FullNazev"), u"Strop B"_s);
    EXPECT_EQ(tables.tbKonstrukce.asString(u"TabOdolnost"), u"?"_s);
    ASSERT_EQ(tables.tbUzavery.recordCount(), 1);
    EXPECT_EQ(tables.tbUzavery.asString(u"FullNazev"), u"Dveře A"_s);
    // recordCount sees the filtered rows, while storedCount sees the whole table: three from SetUp
    // plus one copy.
    EXPECT_EQ(tables.tbKonstrukce.storedCount(), 4);

    // Choosing a row and unchoosing it leaves OK on; OK then copies nothing.
    ModalSequence none({[&](QDialog* dlg) {
        auto* d = qobject_cast<T_VyberKonstrukce*>(dlg);
        ASSERT_NE(d, nullptr);
        title = d->windowTitle();
        EXPECT_FALSE(d->grMaterial->isVisibleTo(d));
        // The first click chooses the row and the second takes it back, so OK runs with nothing
        // chosen.
        Click(*d, 1, u"Dveře A"_s, Qt::ControlModifier);
        Click(*d, 1, u"Dveře A"_s, Qt::ControlModifier);
        EXPECT_TRUE(d->btOK->isEnabled());
        QTest::mouseClick(d->btOK, Qt::LeftButton);
    }});
    ASSERT_TRUE(tables.NewUseMaterial(2, u"{C}"_s, u"Chodba"_s, 2, picker));
    ASSERT_TRUE(none.AllDone());
    EXPECT_EQ(title, u"Výběr uzávěrů pro použití v PU \"Chodba\""_s);
    // Still the three closures from SetUp and the single copy made by the first run.
    EXPECT_EQ(tables.tbUzavery.storedCount(), 4);

    ModalSequence storno({[](QDialog* dlg) { test::ClickButton(dlg, u"btStorno"_s); }});
    EXPECT_FALSE(tables.NewUseMaterial(1, u"{C}"_s, u"Chodba"_s, 2, picker));
    EXPECT_TRUE(storno.AllDone());
}

TEST_F(VyberKonstrukceTest, LayoutsAndTheClosureHeightAreStoredAndRestored)
{
    // One Tdm serves the three dialogs below, which is how a layout stored by one reaches the
    // next. The braces destroy each dialog before the next one is built.
    Tdm dm;
    {
        T_VyberKonstrukce d(QString(), &tables.tbKonstrukce, &tables.tbUzavery, Nazev(), &dm);
        EXPECT_EQ(d.windowTitle(), u"Výběr konstrukce pro použití v PU"_s);
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        // The design height of the closures until one is stored.
        EXPECT_NEAR(d.grUzavery->parentWidget()->height(), 160, 2);
        // Just the construction grid is changed. The closure grid keeps its Nazev column hidden,
        // so the second dialog can show that the two layouts are stored apart.
        d.grMaterial->setColumnHidden(d.tbMaterial.fieldIndex(u"Nazev"), false);
        // A splitter fits the sizes it is given to the space it has, so 230 is a wish. The test
        // reads the stored height back and compares with that instead.
        d.cxSplitter1->setSizes({200, 230});
        // Lets the new sizes take effect before closing.
        QApplication::processEvents();
        d.reject();
    }
    QByteArray stored;
    EXPECT_TRUE(dm.LoadViewFromConfig(u"VyberKonstrukce"_s, stored));
    EXPECT_TRUE(dm.LoadViewFromConfig(u"VyberUzaveru"_s, stored));
    // The default of -1 would fail the next check, so a passing test means that a height was
    // written.
    const int height = _Ini().ReadInteger(u"T_VyberKonstrukce"_s, u"grUzaveryHeight"_s, -1);
    EXPECT_GT(height, 160);
    {
        T_VyberKonstrukce d(QString(), &tables.tbKonstrukce, &tables.tbUzavery, Nazev(), &dm);
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        EXPECT_FALSE(d.grMaterial->isColumnHidden(d.tbMaterial.fieldIndex(u"Nazev"))) << "the stored layout";
        EXPECT_TRUE(d.grUzavery->isColumnHidden(d.tbUzavery.fieldIndex(u"Nazev")));
        EXPECT_NEAR(d.grUzavery->parentWidget()->height(), height, 2);
        d.reject();
    }
    {
        // Closures only: their grid fills the window and its height is not stored.
        T_VyberKonstrukce d(QString(), nullptr, &tables.tbUzavery, Nazev(), &dm);
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        EXPECT_FALSE(d.grMaterial->isVisibleTo(&d));
        EXPECT_GT(d.grUzavery->parentWidget()->height(), 300);
        EXPECT_FALSE(d.acVyberK->isEnabled());
        d.reject();
    }
    // The closures filled more than 300 pixels in the last dialog, yet the value from the first
    // one is unchanged.
    EXPECT_EQ(_Ini().ReadInteger(u"T_VyberKonstrukce"_s, u"grUzaveryHeight"_s, -1), height);
}

} // namespace
} // namespace kx
