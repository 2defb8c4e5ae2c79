/*
 * Checks the page of constructions and closures in a compartment's editor by working its grids,
 * cell editors and buttons as a user would, then comparing the shown texts and the stored table
 * rows. SetUp puts a fixed set of rows into the kancelare example, saves it and opens it again, so
 * the tests start from what the file gives back. The helpers turn a grid into texts keyed by
 * column caption, so checks name a column instead of counting it. Open replaces window, usek and
 * editor, so pointers taken from them before must be fetched again. The last two tests also create
 * a database, one for saved grid layouts and one for picking a construction.
 */
#include "workspace/ui/EditorFixture.h"

#include "database/DBIniFiles.h"
#include "database/DbConfig.h"
#include "database/dmKalorix.h"
#include "database/ui/MainDB.h"
#include "standards/TabulkyOdolnosti.h"
#include "standards/ui/TabulkyOdolnostiDialog.h"
#include "workspace/ui/StavbaPages.h"
#include "workspace/ui/editor/KonstrukceEditor.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

// The example's first compartment (level II) with constructions and closures of its own, one
// construction of its second compartment and a pattern row, stored in the document and opened.
class KonstrukceEditor : public test::EditorFixture
{
protected:
    // Opens the document twice: the first window is there to write the rows and save them, the
    // second to read them from the file. The page pointer is taken last, because the first window
    // and its editor are gone by then.
    void SetUp() override
    {
        test::EditorFixture::SetUp();
        SetUsageTablesAvailability([] { return true; });
        Open(u"kancelare"_s, 2);
        ASSERT_EQ(window->Useky()->Count(), 2);
        const QString a = usek->ReadGUID();
        // The tests address the compartments by position, 0 for a and 1 for b, so the order is
        // made certain before the rows are tied to their GUIDs.
        ASSERT_EQ(window->Useky()->IndexOfGUID(a), 0);
        const QString b = window->Useky()->GetUsek(1)->ReadGUID();
        tKonstrukceTables& t = window->Stavba().Tables();
        t.ShowAll();
        // clang-format off
        add(t.tbKonstrukce, a, {}, u"Stěna chodby"_s,    u"02.1.b"_s,  u"REI 60 DP1"_s);
        add(t.tbKonstrukce, a, {}, u"Strop archivu"_s,   u"02.12.b"_s, u"REI 90 DP2"_s);
        add(t.tbKonstrukce, a, {}, u"Příčka SDK"_s,      u"02.1.a"_s,  u"DP1"_s);
        add(t.tbKonstrukce, b, {}, u"Stěna 5.NP"_s,      u"02.12.a"_s, u"REI 180 DP1"_s);
        // cVzor stands where a compartment's GUID would be, so this row belongs to neither
        // compartment and must stay out of both grids.
        add(t.tbKonstrukce, cVzor, {}, u"Vzor"_s,         u"02.1.b"_s,  u"REI 30 DP1"_s);
        // This closure lies between a (level II) and b (level V) and so has to be judged at V. The
        // next one has no second compartment and stays at II, which gives the tests one closure of
        // each kind.
        add(t.tbUzavery,    a, b,  u"Dveře na schodiště"_s, u"02.2.b"_s, u"EW 30 DP3"_s);
        add(t.tbUzavery,    a, {}, u"Dvířka šachty"_s,   u"02.2.b"_s,  u"EW 15 DP3"_s);
        // clang-format on
        window->Save(false);
        ASSERT_FALSE(window->Modified());
        Open(u"kancelare"_s, 2);
        page = editor->KonstrukceEditor();
        ASSERT_TRUE(page);
    }
    void TearDown() override
    {
        // Replaces the answer installed by SetUp with an empty function, so that it does not stay
        // in force for tests that run later.
        SetUsageTablesAvailability({});
        test::EditorFixture::TearDown();
    }

    // Appends one row and posts it. Level, required resistance and outcome are not set here, so
    // whatever the grids show in those columns has been worked out by the window from TabID,
    // TabNorma, FullOdolnost and the compartments.
    static void add(MemTable& t, const QString& pu, const QString& pu2, const QString& name, const QString& tabID,
                    const QString& odolnost)
    {
        t.append();
        t.setValue(u"FullNazev", name);
        t.setValue(u"Nazev", name);
        t.setValue(u"PU", pu);
        t.setValue(u"PU2", pu2);
        t.setValue(u"TabID", tabID);
        t.setValue(u"TabNorma", 2);
        t.setValue(u"FullOdolnost", odolnost);
        t.post();
    }

    // Copies the example with its rows again, so that Open keeps the rows.
    void Open(const QString& example, int family)
    {
        // Without a window this is the first call of the test, and the base fixture prepares the
        // document. With one, the same file is opened again and the rows come back only if they
        // were saved before.
        if (!window) {
            test::EditorFixture::Open(example, family);
            return;
        }
        window.reset();
        const QString keep = file;
        test::OpenDocumentWindow(window, keep);
        window->SetCalculation(std::make_unique<tNoBackgroundCalculation>());
        window->findChild<TJustListBox*>(u"lbUseky"_s)->setCurrentRow(0);
        // The members still point into the window just destroyed, so both are taken anew from the
        // first compartment. The member page is not renewed here; a test that reopens asks editor
        // for it.
        usek = window->Useky()->AktUsek();
        editor = window->AktVypocet(usek->Norma);
        window->pcMain()->setCurrentIndex(T_MainVyp::pgUseky);
        editor->MainPc->setCurrentWidget(editor->tsUseky);
        window->resize(1200, 900);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // The shown rows of a grid: column name -> text, in the grid's order.
    static QList<QMap<QString, QString>> rows(QTableView* grid)
    {
        QList<QMap<QString, QString>> list;
        QAbstractItemModel* m = grid->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QMap<QString, QString> row;
            for (int c = 0; c < m->columnCount(); ++c)
                if (!grid->isColumnHidden(c))
                    row[m->headerData(c, Qt::Horizontal).toString()] = m->index(r, c).data().toString();
            list << row;
        }
        return list;
    }
    static QStringList shownHeaders(QTableView* grid)
    {
        QStringList h;
        QHeaderView* header = grid->horizontalHeader();
        // Walks the visual positions and translates each to its logical column, because the model
        // and the hidden flag know only logical numbers. The result therefore follows columns that
        // have been moved.
        for (int v = 0; v < header->count(); ++v)
            if (const int logical = header->logicalIndex(v); !header->isSectionHidden(logical))
                h << grid->model()->headerData(logical, Qt::Horizontal).toString();
        return h;
    }
    // Gives the logical number of the column, hidden ones included, or -1 when no caption matches.
    // Callers use it as a model column, so -1 would make an invalid index.
    static int column(QTableView* grid, const QString& caption)
    {
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            if (grid->model()->headerData(c, Qt::Horizontal).toString() == caption)
                return c;
        return -1;
    }

    // Types the text into the cell's editor of the grid and confirms it with Enter.
    static void type(QTableView* grid, const QModelIndex& cell, const QString& text)
    {
        grid->setFocus();
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        // While a cell is being edited, indexWidget returns its open editor. A read-only cell or
        // another kind of editor gives null here; the assertion then leaves this helper only, and
        // the calling test goes on.
        auto* line = qobject_cast<QLineEdit*>(grid->indexWidget(cell));
        ASSERT_TRUE(line);
        // The old text is selected so that the typed one replaces it instead of being added to it.
        line->selectAll();
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
        // The delegate commits on its next turn of the event loop.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !grid->indexWidget(cell); }));
    }

    void showPage() { editor->pcUseky->setCurrentWidget(editor->tsKonstrukce); }

    tKonstrukceEditor* page = nullptr;
};

TEST_F(KonstrukceEditor, GridsShowTheCompartmentsRowsEvaluatedAtItsLevel)
{
    showPage();
    EXPECT_EQ(shownHeaders(page->grMaterial()),
              (QStringList{u"Název materiálu"_s, u"Použití"_s, u"SPB"_s, u"Požadovaná odolnost"_s,
                           u"Odolnost materiálu"_s, u"Vyhodnocení"_s, u"Typ konstrukce"_s, u"Vlastnosti konstrukce"_s,
                           u"Podklad"_s}));
    EXPECT_EQ(shownHeaders(page->grUzavery()).mid(0, 3),
              (QStringList{u"Druhý požární úsek"_s, u"Název uzávěru"_s, u"Použití"_s}));

    // Sorted by use, then name; the other compartment's row and the pattern are not shown.
    const auto material = rows(page->grMaterial());
    // Five constructions are stored: three of this compartment, one of the other and the pattern,
    // so three remain.
    ASSERT_EQ(material.size(), 3);
    struct Expected { const char16_t* name; const char16_t* use; const char16_t* required; const char16_t* outcome; };
    // clang-format off
    const Expected konstrukce[] = {
        {u"Příčka SDK",    u"02.1.a",  u"45DP1", u"?"},               // no minutes in the construction
        {u"Stěna chodby",  u"02.1.b",  u"30+",   u"vyhovuje"},
        {u"Strop archivu", u"02.12.b", u"30DP1", u"NELZE POUŽÍT!!!"}, // the class does not fit
    };
    // clang-format on
    for (int r = 0; r < 3; ++r) {
        // The outcome needs both the minutes and the class to fit. REI 60 DP1 meets 30+, while REI
        // 90 DP2 has more than the 30 minutes asked for and still fails, because DP2 does not
        // satisfy DP1.
        EXPECT_EQ(material[r][u"Název materiálu"_s], QString::fromUtf16(konstrukce[r].name));
        EXPECT_EQ(material[r][u"Použití"_s], QString::fromUtf16(konstrukce[r].use));
        EXPECT_EQ(material[r][u"SPB"_s], u"II");
        EXPECT_EQ(material[r][u"Požadovaná odolnost"_s], QString::fromUtf16(konstrukce[r].required));
        EXPECT_EQ(material[r][u"Vyhodnocení"_s], QString::fromUtf16(konstrukce[r].outcome));
    }
    // Closures at the higher level of their two compartments (II and V).
    const auto uzavery = rows(page->grUzavery());
    ASSERT_EQ(uzavery.size(), 2);
    EXPECT_EQ(uzavery[0][u"Název uzávěru"_s], u"Dveře na schodiště");
    EXPECT_EQ(uzavery[0][u"Druhý požární úsek"_s], window->Useky()->GetUsek(1)->VisibleName());
    EXPECT_EQ(uzavery[0][u"SPB"_s], u"V");
    // EW 30 DP3 falls short of 45DP2 in minutes and in class. The shaft door below is only EW 15
    // DP3, yet it complies, being judged at level II.
    EXPECT_EQ(uzavery[0][u"Požadovaná odolnost"_s], u"45DP2");
    EXPECT_EQ(uzavery[0][u"Vyhodnocení"_s], u"NELZE POUŽÍT!!!");
    EXPECT_EQ(uzavery[1][u"SPB"_s], u"II");
    EXPECT_EQ(uzavery[1][u"Vyhodnocení"_s], u"vyhovuje");
    // The counter gives the current row and the number of rows; the argument false selects the
    // constructions, true the closures.
    EXPECT_EQ(page->Pocitadlo(false)->text(), u"1 z 3");
    EXPECT_FALSE(window->Modified()) << "showing the page changes nothing of the document";

    // The second compartment shows its own row.
    window->findChild<TJustListBox*>(u"lbUseky"_s)->setCurrentRow(1);
    // Setting the tab that is already current does nothing in Qt, so the page is left and entered
    // again to have it shown for the newly chosen compartment.
    editor->pcUseky->setCurrentWidget(editor->tsUsek);
    showPage();
    const auto druhy = rows(window->AktVypocet(2)->KonstrukceEditor()->grMaterial());
    ASSERT_EQ(druhy.size(), 1);
    EXPECT_EQ(druhy[0][u"Název materiálu"_s], u"Stěna 5.NP");
    EXPECT_EQ(druhy[0][u"SPB"_s], u"V");
    // Here the use itself is ruled out at level V, so even REI 180 DP1 cannot comply and no
    // required value is given.
    EXPECT_EQ(druhy[0][u"Požadovaná odolnost"_s], u"-") << "not to be used at this level";
    EXPECT_EQ(druhy[0][u"Vyhodnocení"_s], u"NELZE POUŽÍT!!!");
}

TEST_F(KonstrukceEditor, ACellEditedInTheGridIsEvaluatedAndSaved)
{
    showPage();
    QTableView* grid = page->grMaterial();
    const int odolnost = column(grid, u"Odolnost materiálu"_s);
    const int vyhodnoceni = column(grid, u"Vyhodnocení"_s);
    ASSERT_GE(odolnost, 0);
    // Lowers the wall from 60 to 15 minutes against the 30 required, so the outcome must turn from
    // complying to not usable without any button being pressed.
    type(grid, grid->model()->index(1, odolnost), u"REI 15 DP1"_s); // "Stěna chodby"
    EXPECT_EQ(grid->model()->index(1, odolnost).data().toString(), u"REI 15 DP1");
    EXPECT_EQ(grid->model()->index(1, vyhodnoceni).data().toString(), u"NELZE POUŽÍT!!!");
    EXPECT_TRUE(window->Modified());

    // A text of the user's own in the evaluation survives a re-evaluation.
    type(grid, grid->model()->index(0, vyhodnoceni), u"viz statika"_s);
    // Button 19 of the constructions evaluates the rows again. Row 0 had the computed outcome "?",
    // which the typed text has replaced and which must not return.
    page->Button(false, 19)->click();
    EXPECT_EQ(grid->model()->index(0, vyhodnoceni).data().toString(), u"viz statika");

    // The second compartment of a closure is picked by name: the closure moves to the higher level.
    QTableView* uzavery = page->grUzavery();
    const QModelIndex druhy = uzavery->model()->index(1, column(uzavery, u"Druhý požární úsek"_s));
    ASSERT_EQ(uzavery->model()->index(1, column(uzavery, u"Název uzávěru"_s)).data().toString(), u"Dvířka šachty");
    uzavery->setFocus();
    uzavery->setCurrentIndex(druhy);
    uzavery->edit(druhy);
    auto* combo = qobject_cast<QComboBox*>(uzavery->indexWidget(druhy));
    ASSERT_TRUE(combo);
    // Entry 0 is the empty choice, matching the empty PU2 of this row.
    EXPECT_EQ(combo->currentIndex(), 0) << "no second compartment yet";
    combo->setCurrentIndex(combo->findText(window->Useky()->GetUsek(1)->VisibleName()));
    QTest::keyClick(combo, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !uzavery->indexWidget(druhy); }));
    // The rows are read afresh and the closure is found by name, so the check does not depend on
    // the position the edit leaves it in.
    const auto closures = rows(uzavery);
    ASSERT_EQ(closures.size(), 2);
    for (const auto& row : closures)
        if (row[u"Název uzávěru"_s] == u"Dvířka šachty") {
            EXPECT_EQ(row[u"Druhý požární úsek"_s], window->Useky()->GetUsek(1)->VisibleName());
            // The same EW 15 DP3 complied at level II. With the second compartment at level V the
            // higher level counts, 45DP2 is required and the closure fails.
            EXPECT_EQ(row[u"SPB"_s], u"V");
            EXPECT_EQ(row[u"Požadovaná odolnost"_s], u"45DP2");
            EXPECT_EQ(row[u"Vyhodnocení"_s], u"NELZE POUŽÍT!!!");
        }

    window->Save(false);
    Open(u"kancelare"_s, 2);
    MemTable& u = window->Stavba().Tables().tbUzavery;
    // The filter is lifted so that locate searches the whole table and not just the rows shown for
    // one compartment.
    u.setFiltered(false);
    ASSERT_TRUE(u.locate(u"FullNazev", u"Dvířka šachty"_s));
    // The user picks the compartment by its visible name, but the row stores its GUID.
    EXPECT_EQ(u.asString(u"PU2"), window->Useky()->GetUsek(1)->ReadGUID());
    MemTable& t = window->Stavba().Tables().tbKonstrukce;
    t.setFiltered(false);
    ASSERT_TRUE(t.locate(u"FullNazev", u"Stěna chodby"_s));
    EXPECT_EQ(t.asString(u"FullOdolnost"), u"REI 15 DP1");
    EXPECT_EQ(t.asString(u"Vyhodnoceni"), u"NELZE POUŽÍT!!!");
    ASSERT_TRUE(t.locate(u"FullNazev", u"Příčka SDK"_s));
    EXPECT_EQ(t.asString(u"Vyhodnoceni"), u"viz statika");
}

TEST_F(KonstrukceEditor, OwnRowsJoinTheCompartmentAndButtonsCarryTheirHints)
{
    showPage();
    // clang-format off
    const char16_t* hints[2][4] = {
        {u"Přidat vlastní konstrukci", u"Přidat konstrukci z databáze", u"Přidat použitou konstrukci", u"Zaktualizovat vyhodnocení"},
        {u"Přidat vlastní uzávěr",     u"Přidat uzávěr z databáze",     u"Přidat použité uzávěry",     u"Aktualizovat vyhodnocení"}};
    // clang-format on
    for (int c = 0; c < 2; ++c)
        for (int b = 0; b < 4; ++b)
            EXPECT_EQ(page->Button(c == 1, 16 + b)->toolTip(), QString::fromUtf16(hints[c][b]));

    page->Button(true, 16)->click();
    ASSERT_EQ(page->grUzavery()->model()->rowCount(), 3);
    // Only the total is compared: section drops the text before the first space, so the test does
    // not fix which row is current after the insertion.
    EXPECT_EQ(page->Pocitadlo(true)->text().section(u' ', 1), u"z 3");
    MemTable& t = window->Stavba().Tables().tbUzavery;
    t.setFiltered(false);
    // The new row has no name yet, which tells it from the two stored closures. Its position is
    // looked up first and made current afterwards, since asString reads the current record.
    int own = -1;
    for (int r = 0; r < t.recordCount(); ++r)
        if (t.viewValue(r, t.fieldIndex(u"FullNazev")).toString().isEmpty())
            own = r;
    ASSERT_GE(own, 0);
    t.setRecNo(own);
    EXPECT_EQ(t.asString(u"PU"), usek->ReadGUID());
    // With no second compartment the new closure takes the level of its own compartment.
    EXPECT_EQ(t.asString(u"TabSPB"), u"II");
    EXPECT_EQ(t.asString(u"Vyhodnoceni"), u"") << "no use yet: nothing to evaluate";
    EXPECT_TRUE(window->Modified());
}

} // namespace

TEST_F(KonstrukceEditor, GridLayoutsAreKeptPerFamilyEditorApartFromTheWindowsOwn)
{
    Tdm dm;
    // The layouts are kept in the configuration of the database, so one has to be open before
    // SaveGridView is called.
    const QString db = dir.filePath(u"Kalorix.db"_s);
    ASSERT_TRUE(dm.CreateNewDatabase(db));
    dm.OpenDatabase(db, 7);
    showPage();
    const int typ = column(page->grMaterial(), u"Typ konstrukce"_s);
    ASSERT_FALSE(page->grMaterial()->isColumnHidden(typ));
    page->grMaterial()->setColumnHidden(typ, true);
    page->SaveGridView();
    QByteArray layout;
    // The key joins the name of the grid with that of the family's editor. A lookup under the
    // plain name Material must find nothing, or this editor and the window's own grid would
    // overwrite each other's layout.
    EXPECT_TRUE(dm.LoadViewFromConfig(u"Material__Vypocet02"_s, layout) && !layout.isEmpty());
    EXPECT_FALSE(dm.LoadViewFromConfig(u"Material"_s, layout) && !layout.isEmpty()) << "the window's grid is apart";

    // The document is not saved before it is reopened, so the hidden column can only come back
    // from the database.
    Open(u"kancelare"_s, 2);
    showPage();
    EXPECT_TRUE(editor->KonstrukceEditor()->grMaterial()->isColumnHidden(typ));
    // The same column number in the closures grid is still shown, so the layout of one grid has
    // not been applied to the other.
    EXPECT_FALSE(editor->KonstrukceEditor()->grUzavery()->isColumnHidden(typ));
}

// Button 17 opens the usage choice and then the construction database in pick mode; the picked
// construction joins the compartment for the chosen usage.
TEST_F(KonstrukceEditor, DatabaseButtonAddsThePickedConstructionForTheChosenUsage)
{
    Tdm dm;
    const QString db = dir.filePath(u"Kalorix.db"_s);
    ASSERT_TRUE(dm.CreateNewDatabase(db));
    dm.OpenDatabase(db, 7);
    Dbini()->WriteString(u"UserConfig"_s, u"Name"_s, u"JN"_s);
    dm.TriggerOff();
    // Usable for the usage chosen below: the pick shows only constructions usable for it.
    dm.Connection().ExecSQL(u"insert into Konstrukce (ID, Nazev, Odolnost, MezniStavy, DruhKonstrukce, LzePouzitPro, "
                            u"Zdroj, GUID) values (41, 'Pórobeton', 120, 'REI', 'DP1', ?, 2, '{P41}'), "
                            u"(42, 'Jiná', 30, 'EI', 'DP1', 0, 2, '{P42}')"_s,
                            {qint64(String2Pouziti(u"02.1.a"_s))});
    dm.TriggerOn();
    dm.RefreshAll();
    showPage();
    MemTable& t = window->Stavba().Tables().tbKonstrukce;
    const int before = t.recordCount();

    // Each modal window in turn: the usage choice, then the database window.
    int step = 0;
    // The timer keeps firing while a dialog is open, so the one already handled is remembered and
    // skipped. QPointer turns null when that dialog is destroyed, so a later one at the same
    // address is not mistaken for it.
    QPointer<QDialog> last;
    QTimer timer;
    timer.setInterval(5);
    // The click on button 17 does not return until the modal windows are closed, so they have to
    // be served from a timer that runs inside their event loops and is started before the click.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible() || d == last)
            return;
        last = d;
        if (auto* usage = qobject_cast<T_TabulkyOdolnosti*>(d); usage && step == 0) {
            ++step;
            usage->ClickNode(0, usage->Item(0, u"02.1.a"_s));
            d->findChild<QPushButton*>(u"btOK"_s)->click();
        } else if (auto* w = qobject_cast<T_MainDB*>(d); w && step == 1) {
            ++step;
            EXPECT_TRUE(w->ZadaniKonstrukce());
            EXPECT_EQ(w->Usages(), u"02.1.a"_s);
            EXPECT_FALSE(w->SelectId(42));
            EXPECT_TRUE(w->SelectId(41));
            w->Action(u"Action22"_s)->trigger();
            w->accept();
        } else {
            // A window that comes out of turn is closed at once; otherwise the click would wait
            // for it without end. The step count then shows that the expected sequence was not
            // completed.
            d->reject();
        }
    });
    timer.start();
    page->Button(false, 17)->click();
    timer.stop();
    EXPECT_EQ(step, 2);
    // The usage dialog is a shared instance, deleted by hand so that no later test meets the
    // choice made here.
    delete &T_TabulkyOdolnosti::Instance();
    ASSERT_EQ(t.recordCount(), before + 1);
    ASSERT_TRUE(t.locate(u"Nazev", u"Pórobeton"_s));
    // The usage comes from the first dialog and not from the database record, which holds only the
    // flags of the permitted usages.
    EXPECT_EQ(t.asString(u"TabID"), u"02.1.a"_s);
    EXPECT_EQ(t.asString(u"PU"), usek->ReadGUID());
    // The text is put together from three fields of the record: MezniStavy REI, Odolnost 120 and
    // DruhKonstrukce DP1.
    EXPECT_EQ(t.asString(u"FullOdolnost"), u"REI 120 DP1"_s);
}
