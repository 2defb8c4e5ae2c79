/*
 * Drives the construction database window through its actions, grid and filter boxes, and checks
 * the outcome in the model, the dialogs' texts and the tables. Each test starts from a newly
 * opened database with three constructions by two authors, builds a window over the shared module
 * dm, and closes it with reject or accept. Modal dialogs block the code that opens them, so a
 * timer-driven helper has to be set up with its answers before the action is triggered. A second
 * fixture runs the same window as a modal pick that fills an in-memory table for a calculation.
 */
#include "../DatabaseFixture.h"

#include "core/settings/Config.h"
#include "core/settings/IniFile.h"
#include "core/settings/IniMain.h"
#include "core/text/TextFile.h"
#include "database/DBIniFiles.h"
#include "database/DbConfig.h"
#include "database/EditRecRules.h"
#include "database/PickKonstrukce.h"
#include "database/ui/KonstrukceModel.h"
#include "database/ui/MainDB.h"
#include "database/ui/RecordCommands.h"
#include "database/ui/ViewDB.h"
#include "standards/TabulkyOdolnosti.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx::test {
namespace {

// Answers the modal dialogs that open one after another, each by the next step; records what
// each dialog said.
class Dialogs
{
public:
    using Step = std::function<void(QDialog*)>;
    // Give one step for each expected dialog, in the order they open. A dialog beyond the last
    // step gets no answer and stays open, which blocks the test. The object must be alive while
    // the action runs, because its timer does the answering.
    explicit Dialogs(QList<Step> steps) : fSteps(std::move(steps))
    {
        // A modal dialog runs its own event loop inside the triggered action, and this timer keeps
        // firing in that loop. Polling is therefore how the test gets control while trigger() has
        // not yet returned.
        fTimer.setInterval(5);
        QObject::connect(&fTimer, &QTimer::timeout, [this] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // A dialog is answered once: it can still be the active modal widget on the next tick,
            // and without the fLast check it would use up the step meant for its successor.
            if (!d || !d->isVisible() || d == fLast || fSteps.isEmpty())
                return;
            // Marked as handled and recorded before the step runs, since the step may close the
            // dialog or open further ones.
            fLast = d;
            QStringList texts{d->windowTitle()};
            for (QLabel* l : d->findChildren<QLabel*>())
                if (!l->text().isEmpty())
                    texts.append(l->text());
            seen.append(texts.join(u" | "_s));
            // The step leaves the list before it is called. A step that itself waits in an event
            // loop thus cannot be started twice, and an emptied helper keeps out of dialogs that a
            // nested helper answers.
            fSteps.takeFirst()(d);
        });
        fTimer.start();
    }
    int Left() const { return int(fSteps.size()); }
    QStringList seen;

private:
    QList<Step> fSteps;
    // QPointer turns null when the dialog is destroyed, so a later dialog allocated at the same
    // address still counts as new.
    QPointer<QDialog> fLast;
    QTimer fTimer;
};

// Finds the button by its object name, which does not depend on the caption. A dialog without that
// button is rejected, so it closes and does not block the run.
Dialogs::Step Press(TMsgDlgBtn button)
{
    return [button](QDialog* d) {
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->objectName() == ButtonName(button)) {
                // Stops right after the click, as the click can close the dialog whose buttons are
                // being walked.
                b->click();
                return;
            }
        d->reject();
    };
}

Dialogs::Step Type(const QString& text)
{
    return [text](QDialog* d) {
        auto* input = qobject_cast<QInputDialog*>(d);
        ASSERT_NE(input, nullptr);
        input->setTextValue(text);
        input->accept();
    };
}

// Plain code-unit order, not Czech order. That is enough because both sides of a comparison go
// through it; the Czech order has its own test.
QStringList Sorted(QStringList names)
{
    names.sort();
    return names;
}

class MainDB : public DatabaseFixture
{
protected:
    // Construction 1 may be used for bits 0 and 1, construction 2 for bit 1, and construction 3
    // for bits 0 and 63. Constructions 1 and 2 belong to author 50, construction 3 to author 60,
    // whose rows are protected. Many expectations below count on exactly these three rows.
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        OpenNew();
        Dbini()->WriteString(u"UserConfig"_s, u"Name"_s, u"JN"_s);
        // The rows go in with the triggers off, so they do not look like edits made by the user.
        // The triggers are on again before a test body starts.
        dm->TriggerOff();
        auto& c = dm->Connection();
        c.ExecSQL(u"insert into Zdroje (ID, Name, Email, Phone, Aktivni, Status) values (50, 'Cizí', 'c@x.cz', "
                  u"'123', 1, 1), (60, 'Chráněný', '', '', 1, 0)"_s);
        auto add = [&c](int id, const QString& nazev, int odolnost, const QString& stavy, qint64 mask, int zdroj) {
            c.ExecSQL(u"insert into Konstrukce (ID, Nazev, Odolnost, MezniStavy, LzePouzitPro, Zdroj, GUID) "
                      u"values (?, ?, ?, ?, ?, ?, ?)"_s,
                      {id, nazev, odolnost, stavy, mask, zdroj, u"{G%1}"_s.arg(id)});
        };
        add(1, u"Stěna"_s, 60, u"REI"_s, 0b011, 50);
        add(2, u"Strop"_s, 30, u"REI"_s, 0b010, 50);
        // The mask does not fit a positive signed 64-bit number, so it is bound as the negative
        // number with the same bits, -9223372036854775807.
        add(3, u"Dveře"_s, 30, u"EW"_s, qint64(0x8000000000000001ULL), 60);
        dm->TriggerOn();
        // The rows were written past the module's data sets, which have to be read again to show
        // them.
        dm->RefreshAll();
    }
    void TearDown() override
    {
        // The registered commands are kept outside the window and may hold references to a test's
        // local variables. They are cleared so that the next test cannot call them.
        SetRecordCommands({});
        DatabaseFixture::TearDown();
    }
    // A window in database editing mode, not yet shown. Settings that the window takes up on
    // opening have to be written before this call.
    std::unique_ptr<T_MainDB> EditWindow()
    {
        auto w = std::make_unique<T_MainDB>();
        w->SetZadaniKonstrukce(false);
        w->SetEditDatabase(true);
        return w;
    }
    // Reads the window's model, so filters and restriction have already taken effect, and sorts
    // the names so that callers need not care about row order.
    static QStringList Names(const T_MainDB& w)
    {
        QStringList names;
        for (int r = 0; r < w.Model()->rowCount(); ++r)
            names.append(w.Model()->Value(r, u"Nazev"_s).toString());
        return Sorted(names);
    }
    // Asks the table directly, so the answer does not depend on what the window displays or has
    // cached.
    QString Guid(int id) { return dm->Connection().SelectValue(u"select GUID from Konstrukce where ID = ?"_s, {id}).toString(); }
};

// A construction passes when its mask contains all the chosen bits, not just one. For 0b011, Stěna
// (0b011) passes, Strop (0b010) lacks bit 0 and Dveře lacks bit 1.
TEST_F(MainDB, RestrictionShowsConstructionsUsableForEveryChosenUsage)
{
    auto w = EditWindow();
    EXPECT_EQ(Names(*w), Sorted({u"Dveře"_s, u"Stěna"_s, u"Strop"_s}));
    w->SetOmezeni(0b011);
    EXPECT_EQ(Names(*w), QStringList{u"Stěna"_s});
    EXPECT_EQ(w->Action(u"Action13"_s)->toolTip(), u"Omezení na "_s + Pouziti2String(0b011));
    EXPECT_TRUE(w->Action(u"Action13"_s)->isChecked());
    w->SetOmezeni(0);
    EXPECT_EQ(Names(*w).size(), 3);
    EXPECT_EQ(w->Action(u"Action13"_s)->toolTip(), u"Bez omezení"_s);
    EXPECT_FALSE(w->Action(u"Action13"_s)->isChecked());

    // The highest bit survives closing and opening again.
    const std::uint64_t high = 0x8000000000000001ULL;
    // Only Dveře carries both bit 63 and bit 0. The mask has to come through storing and reading
    // back as an unsigned value, without losing its sign bit.
    w->SetOmezeni(high);
    EXPECT_EQ(Names(*w), QStringList{u"Dveře"_s});
    w->reject();
    // The first window is destroyed before the second is built, so the restriction can come back
    // only from what was stored.
    w.reset();
    auto again = EditWindow();
    EXPECT_EQ(again->Omezeni(), high);
    EXPECT_EQ(Names(*again), QStringList{u"Dveře"_s});
    again->reject();
    again.reset();
    // The module's data set is left unfiltered by the window.
    EXPECT_EQ(dm->LiteKonstrukce.RecordCount(), 3);
}

TEST_F(MainDB, TheNavigatorsBookmarkBringsTheGridBackToItsConstruction)
{
    auto w = EditWindow();
    ASSERT_TRUE(w->SelectId(2));
    w->findChild<QToolButton*>(u"nav Uložit záložku"_s)->click();
    ASSERT_TRUE(w->SelectId(3));
    w->findChild<QToolButton*>(u"nav Přejít na záložku"_s)->click();
    // Checked on the module's data set and not on the grid: going to the bookmark must move the
    // current record that other commands work with.
    EXPECT_EQ(dm->LiteKonstrukce.Value(u"ID"_s).toInt(), 2);
    EXPECT_EQ(dm->LiteKonstrukce.AsString(u"Nazev"_s), u"Strop"_s);
    w->reject();
}

TEST_F(MainDB, FilterRowMatchesWildcardsWithoutRegardToCase)
{
    auto w = EditWindow();
    // An asterisk stands for any run of characters and a question mark for exactly one. "e?" finds
    // EW but not REI, and "30" is compared with the number's text.
    const struct
    {
        QString field, pattern;
        QStringList names;
    } cases[] = {
        {u"Nazev"_s, u"st*"_s, {u"Stěna"_s, u"Strop"_s}},
        {u"Nazev"_s, u"STR?P"_s, {u"Strop"_s}},
        {u"Nazev"_s, u"str"_s, {}},  // no wildcard: the whole cell
        {u"MezniStavy"_s, u"e?"_s, {u"Dveře"_s}},
        {u"Odolnost"_s, u"30"_s, {u"Dveře"_s, u"Strop"_s}},
    };
    for (const auto& c : cases) {
        w->SetColumnFilter(c.field, c.pattern);
        EXPECT_EQ(Names(*w), Sorted(c.names)) << c.pattern.toStdString();
        // Filters of different columns add up, so each one is taken off before the next case sets
        // its own.
        w->SetColumnFilter(c.field, QString());
    }
    // Both criteria must hold: "s*" leaves Stěna and Strop, and "6*" keeps the one with 60.
    w->SetColumnFilter(u"Nazev"_s, u"s*"_s);
    w->SetColumnFilter(u"Odolnost"_s, u"6*"_s);
    EXPECT_EQ(Names(*w), QStringList{u"Stěna"_s});
    // Taken while both criteria are set, so that they can be put back after ClearFilter has
    // removed them.
    const QByteArray stream = w->FilterStream();
    // Switched off and on by the command; the criteria stay.
    w->Action(u"Action14"_s)->trigger();
    EXPECT_EQ(Names(*w).size(), 3);
    EXPECT_FALSE(w->Action(u"Action14"_s)->isChecked());
    w->Action(u"Action14"_s)->trigger();
    EXPECT_EQ(Names(*w), QStringList{u"Stěna"_s});
    w->ClearFilter();
    EXPECT_EQ(Names(*w).size(), 3);
    w->SetFilterStream(stream);
    EXPECT_EQ(Names(*w), QStringList{u"Stěna"_s});
    // Bytes that are not a stored filter raise an exception.
    EXPECT_THROW(w->SetFilterStream("nonsense"), Exception);
    w->reject();
}

// A click on a column header sorts the grid as a Czech reader orders the names ("ch" after "h",
// "Č" after "C", case ignored) whatever the machine's locale; a second click turns the order.
TEST_F(MainDB, HeaderClickSortsInCzechOrder)
{
    dm->TriggerOff();
    int id = 10;
    // The values in braces are evaluated from left to right, so the GUID is built from the id
    // already raised: row 10 gets {S11}. Each row still has a GUID of its own.
    for (const QString& nazev : {u"Zeď"_s, u"chodba"_s, u"Čelo"_s, u"beton"_s, u"Hrana"_s, u"Cihla"_s, u"izolace"_s})
        dm->Connection().ExecSQL(u"insert into Konstrukce (ID, Nazev, Odolnost, Zdroj, GUID) values (?, ?, 30, 50, ?)"_s,
                                 {id++, nazev, u"{S%1}"_s.arg(id)});
    dm->TriggerOn();
    dm->RefreshAll();
    auto w = EditWindow();
    w->resize(1200, 700);
    w->show();
    // The mouse clicks need real header positions, which are there once the window has been laid
    // out and exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    QTableView* grid = w->Grid();
    const int column = w->Model()->ColumnOf(u"Nazev"_s);
    // Reads the rows through the grid's own model and leaves them unsorted, because here the order
    // itself is the result.
    const auto shown = [grid, column] {
        QStringList names;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            names.append(grid->model()->index(r, column).data().toString());
        return names;
    };
    QHeaderView* header = grid->horizontalHeader();
    // The middle of the section, away from its edges, where pressing would start a resize instead
    // of a sort.
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    // The direction given by the first click depends on the indicator's earlier state; a second
    // click makes sure the check starts from ascending order.
    if (header->sortIndicatorOrder() != Qt::AscendingOrder)
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    ASSERT_EQ(header->sortIndicatorSection(), column);
    // Cihla precedes Čelo although "e" comes before "i", since Č is a letter after C. Likewise
    // chodba stands between Hrana and izolace.
    const QStringList czech{u"beton"_s, u"Cihla"_s, u"Čelo"_s, u"Dveře"_s, u"Hrana"_s, u"chodba"_s,
                            u"izolace"_s, u"Stěna"_s, u"Strop"_s, u"Zeď"_s};
    EXPECT_EQ(shown(), czech);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    QStringList reversed = czech;
    // No two names are equal, so descending order is the exact mirror of ascending order.
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(shown(), reversed);
    w->reject();
}

// Typed into the grid's own filter boxes: quotes, "%" and "_" are plain characters of the cell,
// letters match in any case (also Czech ones), dates and check boxes as they are shown.
TEST_F(MainDB, TypedFilterPatternsMatchTheShownTextsCharacterForCharacter)
{
    auto& c = dm->Connection();
    // The names come in near pairs, such as Deska_1, Deska-1 and Deska11, so that a character
    // wrongly taken as a wildcard or as part of a query would show one row too many.
    const struct
    {
        int id;
        QString nazev, stavy, platnost;
    } rows[] = {
        {11, u"Stěna 'A'"_s, u"EI"_s, u"2027-02-01"_s},      {12, u"Strop \"B\""_s, u"EW"_s, u"2027-12-01"_s},
        {13, u"Příčka 100%"_s, u"EI"_s, u"2026-02-01"_s},    {14, u"Příčka 100 mm"_s, u"EI"_s, {}},
        {15, u"Deska_1"_s, u"EI"_s, {}},                     {16, u"Deska-1"_s, u"EI"_s, {}},
        {17, u"Deska11"_s, u"EI"_s, {}},                     {18, u"x' OR '1'='1"_s, u"EI"_s, {}},
    };
    // An empty validity date is stored as null and not as an empty text. All these rows get the
    // resistance 45, which none of the three original ones has.
    for (const auto& r : rows)
        c.ExecSQL(u"insert into Konstrukce (ID, Nazev, Odolnost, MezniStavy, PlatnostCertifikatu, Zdroj, GUID) "
                  u"values (?, ?, 45, ?, ?, 2, ?)"_s,
                  {r.id, r.nazev, r.stavy, r.platnost.isEmpty() ? QVariant() : QVariant(r.platnost),
                   u"{T%1}"_s.arg(r.id)});
    dm->RefreshAll();
    auto w = EditWindow();
    w->show();
    auto* grid = w->findChild<QTableView*>(u"cxGrid1DBTableView1"_s);
    ASSERT_NE(grid, nullptr);
    auto shown = [grid] {
        QStringList names;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            names.append(grid->model()->index(r, 0).data().toString());
        return Sorted(names);
    };
    // Replaces the whole content of a column's filter box and returns once the filter has been
    // applied, so the grid can be read straight away.
    auto type = [&w](const QString& field, const QString& text) {
        auto* box = w->findChild<QComboBox*>(u"flt"_s + field);
        ASSERT_NE(box, nullptr);
        QLineEdit* edit = box->lineEdit();
        // With everything selected, the first typed character replaces the old pattern. For an
        // empty text a Backspace removes the selection.
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Backspace);
        // Key by key as typed, Czech letters too (the test library's key clicks take ASCII only).
        for (const QChar ch : text) {
            // The line edit inserts the text carried by the event, so the key code can stay
            // unknown.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(edit, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(edit, &release);
        }
        // Typing starts a delay timer in the box, and the grid follows when it runs out. It must
        // be running right after the last key; reading the grid before it stops would give the
        // previous rows.
        auto* delay = box->findChild<QTimer*>();
        ASSERT_NE(delay, nullptr);
        EXPECT_TRUE(delay->isActive());
        EXPECT_TRUE(QTest::qWaitFor([delay] { return !delay->isActive(); }, 5000));
    };
    // Dates match as displayed: "1.2.*" finds 1 February of 2026 and 2027 but not 1 December 2027.
    // The W check box matches "1" on rows whose limit states contain W, here the two with EW.
    const struct
    {
        QString field, pattern;
        QStringList names;
    } cases[] = {
        {u"Nazev"_s, u"*'*"_s, {u"Stěna 'A'"_s, u"x' OR '1'='1"_s}},
        {u"Nazev"_s, u"*\"*"_s, {u"Strop \"B\""_s}},
        {u"Nazev"_s, u"PŘÍČKA 100%"_s, {u"Příčka 100%"_s}},
        {u"Nazev"_s, u"příčka 100*"_s, {u"Příčka 100 mm"_s, u"Příčka 100%"_s}},
        {u"Nazev"_s, u"%"_s, {}},
        {u"Nazev"_s, u"deska_1"_s, {u"Deska_1"_s}},
        {u"Nazev"_s, u"deska?1"_s, {u"Deska-1"_s, u"Deska11"_s, u"Deska_1"_s}},
        {u"Nazev"_s, u"x' OR '1'='1"_s, {u"x' OR '1'='1"_s}},
        {u"Nazev"_s, u"' OR '1'='1"_s, {}},
        {u"PlatnostCertifikatu"_s, u"1.2.*"_s, {u"Příčka 100%"_s, u"Stěna 'A'"_s}},
        {u"W"_s, u"1"_s, {u"Dveře"_s, u"Strop \"B\""_s}},
        {u"Odolnost"_s, u"4?"_s, {u"Deska-1"_s, u"Deska11"_s, u"Deska_1"_s, u"Příčka 100 mm"_s, u"Příčka 100%"_s,
                                  u"Stěna 'A'"_s, u"Strop \"B\""_s, u"x' OR '1'='1"_s}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& k = cases[i];
        type(k.field, k.pattern);
        EXPECT_EQ(shown(), Sorted(k.names)) << k.field.toStdString() << " " << k.pattern.toStdString();
        // A box is emptied only when the next case uses another column, because typing replaces
        // the old pattern anyway. The size is tested first, so the last case does not read past
        // the end of the array.
        if (i + 1 == std::size(cases) || cases[i + 1].field != k.field)
            type(k.field, QString());
    }
    // With all boxes empty the three original rows and the eight added ones are back.
    EXPECT_EQ(shown().size(), 3 + int(std::size(rows)));
    // Two boxes at once, and the navigator counts what is shown.
    type(u"Nazev"_s, u"s*"_s);
    type(u"MezniStavy"_s, u"ew"_s);
    EXPECT_EQ(shown(), QStringList{u"Strop \"B\""_s});
    // The count after "z" is that of the filtered rows: "s*" alone leaves four, and "ew" reduces
    // them to one.
    EXPECT_TRUE(w->findChild<QLabel*>(u"Navigator"_s)->text().endsWith(u" z 1"_s))
        << w->findChild<QLabel*>(u"Navigator"_s)->text().toStdString();
    w->reject();
}

// Runs as one story on one window: the view saved first is then overwritten, renamed in vain and
// finally left for a read-only one, so the blocks depend on their order.
TEST_F(MainDB, StoredViewsRefuseDuplicatesAndProtectReadOnlyOnes)
{
    auto w = EditWindow();
    QComboBox* views = w->ViewChooser();
    // The database comes with its views of the grid.
    ASSERT_GE(views->findText(u"Základní pohled *"_s), 0);
    ASSERT_GE(views->findText(u"Úplný pohled *"_s), 0);
    const int shortView = views->findText(u"Zkrácený pohled *"_s);
    ASSERT_GE(shortView, 0);
    views->setCurrentIndex(shortView);
    // Setting the index from code does not emit activated, which Qt sends for a user's choice, so
    // the signal is sent by hand.
    emit views->activated(shortView);
    QStringList shown;
    QHeaderView* header = w->Grid()->horizontalHeader();
    // Walks the positions as displayed and maps each to its column, so the comparison covers both
    // which columns are visible and their order.
    for (int v = 0; v < header->count(); ++v)
        if (const int c = header->logicalIndex(v); !header->isSectionHidden(c))
            shown.append(w->Model()->headerData(c, Qt::Horizontal).toString());
    EXPECT_EQ(shown, (QStringList{u"Úplný název"_s, u"Úplná odolnost"_s, u"Úplné vlastnosti"_s, u"Typ konstrukce"_s,
                                  u"Výrobce"_s, u"Autor"_s}));
    // Kept for the end of the test, where the refused overwrite must have left these bytes as they
    // were.
    const QByteArray shipped =
        dm->Connection().SelectValue(u"select Data from Pohledy where Name = 'Základní pohled *'"_s).toByteArray();
    {
        // The block ends the helper's life with the action, so a step left unused cannot answer a
        // dialog of a later block.
        Dialogs d({Type(u"Můj"_s)});
        w->Action(u"Action4"_s)->trigger();
    }
    EXPECT_EQ(views->currentText(), u"Můj"_s);
    EXPECT_TRUE(w->Action(u"Action6"_s)->isEnabled());
    // The same name in other letters asks, naming the stored one; Yes overwrites that row.
    w->Grid()->setColumnHidden(0, true);
    {
        // Můj and MŮJ differ also in the letter ů, so a comparison that ignores case for ASCII
        // letters alone would take them for two names.
        Dialogs d({Type(u"MŮJ"_s), Press(mbYes)});
        w->Action(u"Action4"_s)->trigger();
        ASSERT_EQ(d.seen.size(), 2);
        EXPECT_TRUE(d.seen[1].contains(u"POZOR\r\nPohled \"Můj\" již existuje!"_s)) << d.seen[1].toStdString();
    }
    // Still one row, so Yes replaced the stored view and did not add a second one beside it.
    EXPECT_EQ(dm->SelectAsInteger(u"select count(*) from Pohledy where Name like 'm%'"_s), 1);
    // The column is made visible first; that it is hidden after LoadView can then come only from
    // the overwritten view.
    w->Grid()->setColumnHidden(0, false);
    views->setCurrentIndex(views->findText(u"Můj"_s));
    w->LoadView();
    EXPECT_TRUE(w->Grid()->isColumnHidden(0));

    // Renaming: to the same name nothing, to another row's name in other letters refused.
    {
        Dialogs d({Type(u"Můj"_s)});
        w->Action(u"Action6"_s)->trigger();
        // One dialog means that the name was asked for and nothing more was said.
        EXPECT_EQ(d.seen.size(), 1);
    }
    {
        Dialogs d({Type(u"základní POHLED *"_s), Press(mbOK)});
        w->Action(u"Action6"_s)->trigger();
        ASSERT_EQ(d.seen.size(), 2);
        EXPECT_TRUE(d.seen[1].contains(u"Nelze přejmenovat! Pohled \"základní POHLED *\" již existuje!"_s));
    }
    EXPECT_GE(views->findText(u"Můj"_s), 0);

    // A read-only view: no rename, no delete, and overwriting it is refused.
    const int ro = views->findText(u"Základní pohled *"_s);
    views->setCurrentIndex(ro);
    emit views->activated(ro);
    EXPECT_FALSE(w->Action(u"Action6"_s)->isEnabled());
    EXPECT_FALSE(w->Action(u"Action7"_s)->isEnabled());
    {
        // The protection is reported after the overwrite question has been answered with Yes,
        // hence three dialogs.
        Dialogs d({Type(u"základní pohled *"_s), Press(mbYes), Press(mbOK)});
        w->Action(u"Action4"_s)->trigger();
        ASSERT_EQ(d.seen.size(), 3);
        EXPECT_TRUE(d.seen[2].contains(u"Pohled je chráněn proti přepsání!"_s));
    }
    EXPECT_EQ(dm->Connection().SelectValue(u"select Data from Pohledy where Name = 'Základní pohled *'"_s).toByteArray(),
              shipped);
    w->reject();
}

// A stored filter consists of two parts, the column criteria and the usage restriction. Saving,
// clearing, loading and deleting are each checked on both.
TEST_F(MainDB, StoredFiltersKeepCriteriaAndRestrictionAndDeletingOneClearsThem)
{
    auto w = EditWindow();
    w->SetOmezeni(0b010);
    w->SetColumnFilter(u"Nazev"_s, u"st*"_s);
    {
        Dialogs d({Type(u"Moje"_s)});
        w->Action(u"Action9"_s)->trigger();
    }
    EXPECT_EQ(w->FilterChooser()->currentText(), u"Moje"_s);
    // Clears the restriction too, so the values after LoadFilter can come only from the stored
    // filter.
    w->ClearFilter();
    EXPECT_EQ(w->Omezeni(), 0u);
    EXPECT_EQ(Names(*w).size(), 3);
    w->FilterChooser()->setCurrentIndex(w->FilterChooser()->findText(u"Moje"_s));
    w->LoadFilter();
    EXPECT_EQ(w->Omezeni(), 0b010u);
    EXPECT_EQ(Names(*w), Sorted({u"Stěna"_s, u"Strop"_s}));
    // A read-only filter can still be renamed and deleted; overwriting it is refused.
    dm->Connection().ExecSQL(u"update Filtry set RO = 1"_s);
    // The flag was written past the data set, which would otherwise go on showing the filter as
    // writable.
    dm->LiteFiltry.Refresh();
    w->Action(u"Action13"_s)->trigger();  // restriction off, enabled states again
    EXPECT_TRUE(w->Action(u"Action12"_s)->isEnabled());
    EXPECT_TRUE(w->Action(u"Action10"_s)->isEnabled());
    {
        Dialogs d({Press(mbOK)});
        w->Action(u"Action8"_s)->trigger();
        // Unlike with views, the refusal comes at once, without an overwrite question before it.
        ASSERT_EQ(d.seen.size(), 1);
        EXPECT_TRUE(d.seen[0].contains(u"Filtr je chráněn proti přepsání!"_s));
    }
    // Set again so that the deletion below has a restriction to clear as well as the criteria.
    w->SetOmezeni(0b010);
    {
        Dialogs d({Press(mbYes)});
        w->Action(u"Action10"_s)->trigger();
        ASSERT_EQ(d.seen.size(), 1);
        EXPECT_TRUE(d.seen[0].contains(u"Opravdu chcete odstranit filtr \"Moje\"?"_s));
    }
    EXPECT_EQ(dm->SelectAsInteger(u"select count(*) from Filtry"_s), 0);
    EXPECT_TRUE(w->FilterCriteria().isEmpty());
    EXPECT_EQ(w->Omezeni(), 0u);
    EXPECT_EQ(Names(*w).size(), 3);
    w->reject();
}

TEST_F(MainDB, HidingWithoutSelectionHidesTheFocusedConstructionOnly)
{
    auto w = EditWindow();
    ASSERT_TRUE(w->SelectId(2));
    // Clearing the selection leaves the focused row in place. The command then falls back on that
    // row, here construction 2.
    w->Grid()->clearSelection();
    EXPECT_TRUE(w->GetSelectedList().isEmpty());
    {
        Dialogs d({Press(mbYes)});
        w->Action(u"acHideKonstrukce"_s)->trigger();
    }
    EXPECT_EQ(Names(*w), Sorted({u"Dveře"_s, u"Stěna"_s}));
    // Hiding only marks the row with Aktivni = 0: it leaves the grid but stays in the table.
    EXPECT_EQ(dm->SelectAsInteger(u"select count(*) from Konstrukce where Aktivni = 0"_s), 1);
    // Hidden with the triggers off: nothing waits for synchronisation.
    EXPECT_TRUE(dm->Connection().SelectValue(u"select LastEdit from Konstrukce where ID = 2"_s).isNull());
    w->reject();
}

TEST_F(MainDB, DeletingRefusesRowsOfProtectedAuthors)
{
    auto w = EditWindow();
    ASSERT_TRUE(w->SelectId(3));  // author 60 lets nobody edit
    {
        // The refusal follows the confirmation, so the protected row takes two answers and the
        // editable one below takes one.
        Dialogs d({Press(mbYes), Press(mbOK)});
        w->Action(u"acDelKonstrukce"_s)->trigger();
        ASSERT_EQ(d.seen.size(), 2);
        EXPECT_TRUE(d.seen[1].contains(u"Záznam je chráněn proti zápisu!"_s));
    }
    ASSERT_TRUE(w->SelectId(2));
    {
        Dialogs d({Press(mbYes)});
        w->Action(u"acDelKonstrukce"_s)->trigger();
    }
    EXPECT_EQ(Names(*w), Sorted({u"Dveře"_s, u"Stěna"_s}));
    // Exactly one of the two is left: row 3 was refused and row 2 is really gone, not just hidden.
    EXPECT_EQ(dm->SelectAsInteger(u"select count(*) from Konstrukce where ID in (2, 3)"_s), 1);
    w->reject();
}

TEST_F(MainDB, TheWindowsSettingsKeepTheOwnAuthorRow)
{
    dm->SetZdroj(471);  // made from the installation's names
    Dbini()->WriteString(u"UserConfig"_s, u"Admin"_s, u"Nová firma"_s);
    Dbini()->WriteString(u"UserConfig"_s, u"Email"_s, u"info@firma.cz"_s);
    // Opening the window carries the settings into the own author's row, so they are written
    // before it. The name comes from Admin, not from the Name entry that SetUp wrote.
    auto w = EditWindow();
    auto q = dm->LiteQuery(u"select Name, Email from Zdroje where ID = 471"_s);
    EXPECT_EQ(q->AsString(u"Name"_s), u"Nová firma"_s);
    EXPECT_EQ(q->AsString(u"Email"_s), u"info@firma.cz"_s);
    EXPECT_EQ(dm->fZdroj, 471);
    w->reject();
}

TEST_F(MainDB, AuthorInfoAnswersByTheOwnCertification)
{
    dm->TriggerOff();
    dm->Connection().ExecSQL(u"update Zdroje set Status = 2 where ID = 50"_s);
    dm->TriggerOn();
    auto w = EditWindow();
    ASSERT_TRUE(w->SelectId(1));
    auto info = [&] {
        Dialogs d({Press(mbOK)});
        w->Action(u"acAutorInfo"_s)->trigger();
        // value(0) gives an empty text when no dialog opened, so the expectation fails instead of
        // an index running out of range.
        return d.seen.value(0);
    };
    EXPECT_TRUE(info().contains(u"Můžete upravovat jeho záznamy: NE"_s));
    EXPECT_TRUE(isReadOnly(*dm, 50));
    dm->Connection().ExecSQL(u"insert into Zdroje (ID, Name, Certifikovany) values (7, 'Já', 1)"_s);
    // The rights are worked out again after the certified author has been added. The same window
    // then gives the opposite answer for the same construction, in line with isReadOnly.
    dm->InitAcessList();
    EXPECT_TRUE(info().contains(u"Můžete upravovat jeho záznamy: ANO"_s));
    EXPECT_FALSE(isReadOnly(*dm, 50));
    w->reject();
}

TEST_F(MainDB, NewGuidsOnlyForEditableRowsOfTheAuthor)
{
    auto w = EditWindow();
    const QString g1 = Guid(1), g3 = Guid(3);
    // An author without displayed rows, and a protected author: nothing changes, no message.
    for (const QString& author : {u"77"_s, u"60"_s}) {
        Dialogs d({Type(author)});
        w->Action(u"Action20"_s)->trigger();
        // One dialog is the question for the author; no message about changed rows may follow it.
        EXPECT_EQ(d.seen.size(), 1) << author.toStdString();
    }
    EXPECT_EQ(Guid(1), g1);
    EXPECT_EQ(Guid(3), g3);
    {
        // Author 50 has constructions 1 and 2, hence the count of two in the message. Row 3 of
        // author 60 must keep its GUID.
        Dialogs d({Type(u"50"_s), Press(mbOK)});
        w->Action(u"Action20"_s)->trigger();
        ASSERT_EQ(d.seen.size(), 2);
        EXPECT_TRUE(d.seen[1].contains(u"U 2 záznamů bylo změněno GUID."_s));
    }
    EXPECT_NE(Guid(1), g1);
    EXPECT_EQ(Guid(3), g3);
    w->reject();
}

TEST_F(MainDB, UpdateAndPublishNeedAServerAndTheirSettings)
{
    struct Case
    {
        const char* name;
        const char* host;
        int runUpdate, comunity;
        bool update, publish;
    };
    // Without a host both commands are off. With one, Comunity 2 turns off publishing alone, while
    // RunUpdate 2 turns off both; RunUpdate 1 leaves updating possible.
    for (const Case& c : {Case{"no server", "", 0, 0, false, false}, Case{"server", "server.invalid", 0, 0, true, true},
                          Case{"no publishing", "server.invalid", 1, 2, true, false},
                          Case{"no updates", "server.invalid", 2, 0, false, false}}) {
        SCOPED_TRACE(c.name);
        _Ini().WriteString(u"Database.pg"_s, u"host"_s, QString::fromLatin1(c.host));
        Dbini()->WriteInteger(u"UserConfig"_s, u"RunUpdate"_s, c.runUpdate);
        Dbini()->WriteInteger(u"UserConfig"_s, u"Comunity"_s, c.comunity);
        // A new window for each case, built after the settings have been written, so that its
        // actions reflect them.
        auto w = EditWindow();
        EXPECT_EQ(w->Action(u"Action18"_s)->isEnabled(), c.update);
        EXPECT_EQ(w->Action(u"Action19"_s)->isEnabled(), c.publish);
        w->reject();
    }
}

TEST_F(MainDB, CopyAndOpenOntoTheOpenFileDoNothing)
{
    auto w = EditWindow();
    const QString open = dm->Connection().Database();
    // The last ten characters, the length of KALORIX.DB, are replaced, giving the open file's path
    // with its name in capitals. It has to count as the same file even where the file system tells
    // the two apart.
    const QString other = open.left(open.size() - 10) + u"KALORIX.DB"_s;
    const QString copy = Path(u"kopie.db"_s);
    QStringList picks{other, other, copy};
    // Stands in for the file dialog. The picks are used up in order: the copy and the open onto
    // the file itself, then a copy to a really different name.
    w->PickFile = [&picks](bool) { return picks.takeFirst(); };
    const QByteArray before = ReadFileBytes(open);
    w->Action(u"Action2"_s)->trigger();
    w->Action(u"Action3"_s)->trigger();
    EXPECT_EQ(dm->Connection().Database(), open);
    EXPECT_FALSE(QFileInfo::exists(other));
    w->Action(u"Action2"_s)->trigger();
    // The last copy goes through and matches byte for byte, so the earlier ones were turned down
    // because of their target and not because copying fails.
    EXPECT_EQ(ReadFileBytes(copy), before);
    w->reject();
}

TEST_F(MainDB, UnusedDescriptionsGoAlsoBesideAConstructionWithoutOne)
{
    auto& c = dm->Connection();
    dm->TriggerOff();
    c.ExecSQL(u"insert into Popisy (ID, Identifikator) values (5, 'used'), (6, 'unused')"_s);
    c.ExecSQL(u"update Konstrukce set DlouhyPopis = 5 where ID = 1"_s);
    // In SQL a "not in" over a list that contains null is never true. A search for unused
    // descriptions that let this null into its list would find none, and description 6 would stay.
    c.ExecSQL(u"update Konstrukce set DlouhyPopis = null where ID = 2"_s);
    dm->TriggerOn();
    auto w = EditWindow();
    {
        Dialogs d({Press(mbYes)});
        w->Action(u"Action16"_s)->trigger();
    }
    // Description 1 is not inserted here, yet it must survive along with the used description 5.
    EXPECT_EQ(dm->SelectAsInteger(u"select count(*) from Popisy where ID in (1, 5)"_s), 2);
    EXPECT_EQ(dm->SelectAsInteger(u"select count(*) from Popisy where ID = 6"_s), 0);
    w->reject();
}

// The expanded state is remembered separately for editing and for picking: expanding the panel in
// one leaves the other collapsed, and the next editing window opens expanded. Each window is
// destroyed before the next one opens.
TEST_F(MainDB, DetailPanelStateIsKeptPerMode)
{
    {
        auto w = EditWindow();
        w->show();
        EXPECT_FALSE(w->View()->Expanded());  // collapsed until the user expands it
        w->SwitchView();
        EXPECT_TRUE(w->View()->Expanded());
        w->reject();
    }
    {
        auto pick = std::make_unique<T_MainDB>();
        pick->SetZadaniKonstrukce(true);
        pick->show();
        EXPECT_FALSE(pick->View()->Expanded());
        pick->reject();
    }
    auto w = EditWindow();
    w->show();
    EXPECT_TRUE(w->View()->Expanded());
    ASSERT_TRUE(w->SelectId(1));
    EXPECT_EQ(w->View()->edNazev->text(), u"Stěna"_s);
    EXPECT_EQ(w->View()->edPOex->text(), u"REI 60"_s);
    w->reject();
}

TEST_F(MainDB, RecordCommandsOpenTheRegisteredDialogOfTheMode)
{
    QList<tRecDialog> asked;
    tRecordCommands commands;
    // Plays the part of the edit dialog: it writes through the query it is handed and returns
    // true, as an accepted dialog would.
    commands.EditRecord = [&asked](TLiteQuery& edit, TLiteQuery&, tRecDialog dialog, QWidget*) {
        asked.append(dialog);
        edit.Edit();
        edit.SetValue(u"Velikost"_s, u"150 mm"_s);
        edit.Post();
        return true;
    };
    auto w = EditWindow();
    // Without a registered dialog the command is off.
    w->SelectId(1);
    EXPECT_FALSE(w->Action(u"acEditKonstrukce"_s)->isEnabled());
    SetRecordCommands(commands);
    // The selection moves away and back so that the window works out the enabled state again, now
    // with a command registered.
    w->SelectId(2);
    w->SelectId(1);
    ASSERT_TRUE(w->Action(u"acEditKonstrukce"_s)->isEnabled());
    w->Action(u"acEditKonstrukce"_s)->trigger();
    EXPECT_EQ(asked, QList<tRecDialog>{tRecDialog::EditRec});
    // The model shows the new value without a refresh by the test, so the window has updated the
    // row after the dialog returned true.
    EXPECT_EQ(w->Model()->Value(w->Model()->RowOfId(1), u"Velikost"_s).toString(), u"150 mm"_s);
    w->reject();
}

// The pick of constructions for a calculation, driven through the shown window.
class PickMode : public MainDB
{
protected:
    // The calculation's table as the construction tables hand it over.
    static QList<FieldDef> Fields()
    {
        using T = FieldType;
        // One row stands for one construction in one usage: the first four fields describe the
        // construction, TabID holds the usage, and the other Tab fields belong to that usage.
        return {FieldDef(u"Nazev"_s, T::WideString, 100), FieldDef(u"MezniStavy"_s, T::WideString, 5),
                FieldDef(u"Odolnost"_s, T::Integer), FieldDef(u"ID"_s, T::Integer),
                FieldDef(u"TabID"_s, T::WideString, 100), FieldDef(u"TabNorma"_s, T::SmallInt),
                FieldDef(u"TabPol"_s, T::SmallInt), FieldDef(u"TabPopis"_s, T::WideString, 255),
                FieldDef(u"TabUmisteni"_s, T::WideString, 255), FieldDef(u"TabSPB"_s, T::WideString, 5),
                FieldDef(u"TabOdolnost"_s, T::WideString, 40)};
    }
    // Runs the pick with the window's steps; the result of the pick.
    bool Pick(MemTable& data, bool multi, const QString& usages, const std::function<void(T_MainDB&)>& steps)
    {
        // MyEditKonstrukce blocks in the modal window, so the steps are handed to the helper first
        // and run from its timer. They must end in accept or reject, or the call does not return;
        // accept gives true and reject false. Further dialogs inside the steps need a helper of
        // their own.
        T_MainDB w;
        w.SetZadaniKonstrukce(true);
        w.SetUsages(usages);
        Dialogs d({[&steps](QDialog* dlg) { steps(*qobject_cast<T_MainDB*>(dlg)); }});
        return w.MyEditKonstrukce(data, 0, multi, false);
    }
};

TEST_F(PickMode, TwoConstructionsAndTwoUsagesGiveFourRows)
{
    const auto& items = tTabulkyOdolnosti::Instance().Items();
    // The first and the last item serve as two different usages, whatever the table contains
    // between them.
    const QString u1 = items.front().ID, u2 = items.back().ID;
    MemTable data(Fields());
    ASSERT_TRUE(Pick(data, true, u1 + u',' + u2, [](T_MainDB& w) {
        w.SelectId(2);
        // Each trigger adds the focused construction on a tab of its own. No empty tab is left
        // over, which is why two triggers give exactly two tabs.
        w.Action(u"Action22"_s)->trigger();
        w.SelectId(1);
        w.Action(u"Action22"_s)->trigger();
        EXPECT_EQ(w.Tabs()->count(), 2);
        EXPECT_EQ(w.Tabs()->tabText(1), u"Stěna, REI 60"_s);
        EXPECT_TRUE(w.Action(u"acOK"_s)->isEnabled());
        w.accept();
    }));
    ASSERT_EQ(data.recordCount(), 4);
    const QStringList expected{u"Strop"_s, u"Strop"_s, u"Stěna"_s, u"Stěna"_s};
    // The rows are grouped by construction in the order they were added, with the usages inside
    // each group: Strop with u1 and u2, then Stěna with u1 and u2. So r % 2 picks the usage.
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(data.storedValue(r, data.fieldIndex(u"Nazev")).toString(), expected[r]);
        EXPECT_EQ(data.storedValue(r, data.fieldIndex(u"TabID")).toString(), r % 2 ? u2 : u1);
        EXPECT_EQ(data.storedValue(r, data.fieldIndex(u"TabOdolnost")).toString(), u"?"_s);
    }
}

TEST_F(PickMode, TabsAssignmentsAndClosing)
{
    MemTable data(Fields());
    // Without several: one "???" tab, OK off until a construction is assigned; the same
    // construction again beeps and changes nothing.
    EXPECT_FALSE(Pick(data, false, u"02.1"_s, [](T_MainDB& w) {
        EXPECT_EQ(w.Tabs()->count(), 1);
        EXPECT_EQ(w.Tabs()->tabText(0), cNoConstruction);
        EXPECT_FALSE(w.Action(u"acOK"_s)->isEnabled());
        EXPECT_FALSE(w.Action(u"Action22"_s)->isVisible() && w.Tabs()->tabsClosable());
        w.SelectId(3);
        EXPECT_TRUE(w.AssignRec(true));
        EXPECT_TRUE(w.Action(u"acOK"_s)->isEnabled());
        // The return value tells whether anything was assigned; the row count below confirms that
        // the repeat added nothing.
        EXPECT_FALSE(w.AssignRec(true));
        EXPECT_EQ(w.vtData().recordCount(), 1);
        w.reject();
    }));
    EXPECT_TRUE(data.isEmpty());  // Storno leaves the table as it was

    // A row being changed comes in on its tab; closing a tab and answering No keeps it.
    data.append();
    // Only the name, the ID and the usage are filled in, so the tab reads just "Strop", without
    // the limit states and resistance that a newly assigned construction shows.
    data.setValue(u"Nazev", u"Strop"_s);
    data.setValue(u"ID", 2);
    data.setValue(u"TabID", u"02.1"_s);
    data.post();
    EXPECT_TRUE(Pick(data, true, u"02.1"_s, [](T_MainDB& w) {
        ASSERT_EQ(w.Tabs()->count(), 1);
        EXPECT_EQ(w.Tabs()->tabText(0), u"Strop"_s);
        {
            // A nested helper is needed for the question, because the outer one has already used
            // its single step to run this code.
            Dialogs d({Press(mbNo)});
            w.Action(u"Action23"_s)->trigger();
            ASSERT_EQ(d.seen.size(), 1);
            EXPECT_TRUE(d.seen[0].contains(u"Opravdu chcete odstranit použití materiálu \"Strop\"?"_s));
        }
        EXPECT_EQ(w.Tabs()->count(), 1);
        EXPECT_EQ(w.vtData().recordCount(), 1);
        // The tab's construction is replaced by the focused one.
        w.SelectId(1);
        w.Action(u"Action21"_s)->trigger();
        EXPECT_EQ(w.Tabs()->tabText(0), u"Stěna, REI 60"_s);
        w.accept();
    }));
    // Replacing the construction on a tab changes the existing row and does not append another.
    ASSERT_EQ(data.recordCount(), 1);
    EXPECT_EQ(data.asString(u"Nazev"), u"Stěna"_s);
}

TEST_F(PickMode, NoPickWithoutDatabase)
{
    // The module with the open database goes first, and the new one has none open. The pick must
    // return false without showing a window; no helper is waiting here that could close one.
    dm.reset();
    auto other = std::make_unique<Tdm>(host);
    MemTable data(Fields());
    EXPECT_FALSE(EditKonstrukce(data, 0, true, false, true));
    EXPECT_TRUE(data.isEmpty());
}

TEST_F(MainDB, SendingTheDatabaseHandsTheMailClientAZipOfTheOpenFile)
{
    // A mail client of the system that records what it was given.
    const QString bin = Path(u"bin"_s), record = Path(u"mail.txt"_s);
    QDir().mkpath(bin);
    const QString tool = bin + u"/xdg-email"_s;
    // A shell script under the name of the system's mail tool. It writes each argument on a line
    // of its own, so arguments with spaces can be told apart again when the record is split.
    WriteFileAtomic(tool, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + QFile::encodeName(record)
                              + "'\n");
    QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // The script's folder is put in front so that it is found before a real mail tool. The rest of
    // the path stays, as other programs are still looked up there.
    qputenv("PATH", QFile::encodeName(bin) + ':' + path);
    // Restores the variable also when an ASSERT leaves the test early; later tests in the same
    // process would otherwise keep the changed path.
    const auto restore = qScopeGuard([&path] { qputenv("PATH", path); });
    Dbini()->WriteString(u"email"_s, u"Prijemce"_s, u"databaze@example.cz"_s);
    Dbini()->WriteString(u"email"_s, u"Subject"_s, u"Databáze konstrukcí"_s);

    auto w = EditWindow();
    const QString open = dm->Connection().Database();
    const QByteArray before = ReadFileBytes(open);
    ASSERT_TRUE(w->Action(u"Action1"_s)->isEnabled());
    w->Action(u"Action1"_s)->trigger();
    ASSERT_TRUE(QFileInfo::exists(QFileInfo(open).absolutePath() + u"/Kalorix.ZIP"_s));
    // The mail tool runs as a separate process, so its record appears some time after trigger()
    // returns. A new QFileInfo on each try avoids a cached size.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(record).size() > 0; }, 10000));
    const QStringList args = QString::fromUtf8(ReadFileBytes(record)).split(u'\n', Qt::SkipEmptyParts);
    const QString zip = QFileInfo(open).absolutePath() + u"/Kalorix.ZIP"_s;
    // Five is the least that can hold two options with their values and the recipient at the end.
    ASSERT_GE(args.size(), 5);
    EXPECT_EQ(args.mid(0, 2), (QStringList{u"--subject"_s, u"Databáze konstrukcí"_s}));
    EXPECT_EQ(args.mid(args.indexOf(u"--attach"_s), 2), (QStringList{u"--attach"_s, zip}));
    EXPECT_TRUE(args.last().endsWith(u"<databaze@example.cz>"_s)) << args.last().toStdString();
    // The archive holds the database under its sent name; the copy beside it is gone.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(open).absolutePath() + u"/Kalorix.db3"_s));
    const QString unzip = QStandardPaths::findExecutable(u"unzip"_s);
    // The content is checked only where an unzip program is installed. With -p it writes the file
    // to standard output, which must equal the database's bytes from before sending.
    if (!unzip.isEmpty()) {
        QProcess p;
        p.start(unzip, {u"-p"_s, zip, u"Kalorix.db3"_s});
        ASSERT_TRUE(p.waitForFinished(10000));
        EXPECT_EQ(p.exitCode(), 0);
        EXPECT_EQ(p.readAllStandardOutput(), before);
    }
    w->reject();
}
} // namespace
} // namespace kx::test
