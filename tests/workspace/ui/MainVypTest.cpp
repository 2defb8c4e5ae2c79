/*
 * Tests the document window from opening to closing: changing the standard, hidden menu items, bad
 * or newer documents, look-ups, commands, repair, recalculation and the data given to a report.
 * The fixture registers a host, and `Open` loads a document and replaces the window's calculation
 * with one that only counts requests, so that order and number of calls can be checked. Tests then
 * act through menu items, commands or direct calls and compare objects, counters and the file read
 * back. Message boxes block the call that opens them, so whatever answers them is set up
 * beforehand.
 */
#include "core/SettingsFixture.h"
#include "support/Examples.h"
#include "support/Paths.h"
#include "support/ui/ModalDriver.h"
#include "workspace/ui/WindowFixture.h"

#include "core/app/Exceptions.h"
#include "core/datafile/DataFile.h"
#include "core/ui/JustListBox.h"
#include "model/common/Mistnost.h"
#include "model/common/Usek.h"
#include "model/csn0802/Usek02.h"
#include "model/csn0804/Mistnost04.h"
#include "model/csn0804/Usek04.h"
#include "workspace/report/ReportSource.h"
#include "workspace/standards/Normy.h"
#include "workspace/ui/MainVyp.h"
#include "workspace/ui/StavbaPages.h"
#include "workspace/ui/Vypocet.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

// The main window's side, with a mask of its own; hints are kept.
class Host : public ICalcWindowHost
{
public:
    int HiddenStandards() const override { return Mask; }
    void ShowHint(const QString& text) override { Hints << text; }
    int Mask = cSkryteNormy;
    QStringList Hints;
};

// Counts what the window asks of the background calculation; OnStop runs at each stop.
class Calculation : public IBackgroundCalculation
{
public:
    // The counter goes up before the callback runs, so a callback that finds `Stops == 1` is
    // inside the first stop.
    void StopVypocet() override
    {
        ++Stops;
        if (OnStop)
            OnStop();
    }
    void RunVypocet() override { ++Runs; }
    void WaitVypocet() override { ++Waits; }
    // Holds is a depth, not a total: after two calls of Hold and one of Release it is 1 and Held
    // is still true.
    void Hold() override { ++Holds; }
    void Release() override { --Holds; }
    bool Held() const override { return Holds > 0; }
    int Stops = 0, Runs = 0, Waits = 0, Holds = 0;
    std::function<void()> OnStop;
};

// Answers the next message box with the named button and keeps its texts.
class Answer
{
public:
    // Create it before the step that opens the box, because that step does not return until the
    // box is closed. The button is matched by its object name, not by its caption.
    explicit Answer(const QString& button)
        : fDriver([this, button](QDialog* d) {
              // The labels are read before the click, since the click may close the dialog. Their
              // texts are joined without a separator.
              for (QLabel* l : d->findChildren<QLabel*>())
                  Text += l->text();
              for (QPushButton* b : d->findChildren<QPushButton*>())
                  if (b->objectName() == button)
                      b->click();
          })
    {
    }
    bool Seen() const { return fDriver.Seen(); }
    QString Text;

private:
    // Declared after Text, so it is built later and destroyed earlier: its callback writes into
    // Text and must not outlive it.
    test::ModalDriver fDriver;
};

class MainVypTest : public test::SettingsFixture
{
protected:
    void SetUp() override
    {
        test::SettingsFixture::SetUp();
        // The host is registered by address and is a member of the fixture, so TearDown has to
        // clear the pointer before the fixture is destroyed.
        SetCalcWindowHost(&host);
    }
    void TearDown() override
    {
        // The window goes first, while its host and the fixture's directory are still there for
        // whatever closing needs.
        window.reset();
        SetCalcWindowHost(nullptr);
        test::SettingsFixture::TearDown();
    }
    QString Copy(const QString& example) { return test::CopyExampleDocument(dir, example); }
    void Open(const QString& file)
    {
        test::OpenDocumentWindow(window, file);
        auto calc = std::make_unique<Calculation>();
        // The window takes ownership and the fixture keeps a plain pointer for reading the
        // counters. It is valid only as long as that window keeps this calculation; another `Open`
        // sets it anew. The counters start at zero after loading, so requests made while opening
        // are not in them.
        calculation = calc.get();
        window->SetCalculation(std::move(calc));
    }
    // Selects the first compartment that has rooms; its index.
    int SelectCompartmentWithRooms()
    {
        const QList<tPolItem>& items = window->Useky()->Items();
        // An item without an object gives a null cast and is passed over. With no compartment that
        // has rooms the result is -1 and the selection stays, so callers assert on the result
        // before they use the current compartment.
        for (int i = 0; i < items.size(); ++i)
            if (auto* u = dynamic_cast<tUsek*>(items[i].object); u && !u->MojeMistnosti().isEmpty()) {
                window->findChild<TJustListBox*>(u"lbUseky"_s)->setCurrentRow(i);
                return i;
            }
        return -1;
    }

    Host host;
    std::unique_ptr<T_MainVyp> window;
    Calculation* calculation = nullptr;
};

TEST_F(MainVypTest, ChangingTheStandardRemakesTheCompartmentAndItsRoomsUnderTheSameGUIDs)
{
    const QString file = Copy(u"kancelare"_s);
    Open(file);
    ASSERT_GE(SelectCompartmentWithRooms(), 0);
    auto* usek = dynamic_cast<tUsek02*>(window->Useky()->AktUsek());
    ASSERT_TRUE(usek);
    EXPECT_EQ(window->rNorma(), 2);
    EXPECT_TRUE(window->Vypocet02());
    EXPECT_FALSE(window->Vypocet04()) << "no ČSN 73 0804 object yet: no editor of that family";

    const QString guid = usek->ReadGUID();
    QStringList roomGUIDs;
    // QPointer becomes null when its object is destroyed, which lets the test tell freed objects
    // from live ones without touching them.
    QList<QPointer<tPol>> old{QPointer<tPol>(usek)};
    for (const tPolItem& room : usek->MojeMistnosti()) {
        roomGUIDs << room.object->ReadGUID();
        old << QPointer<tPol>(room.object);
    }
    // At the first stop every old object is still there: nothing was freed before it.
    bool aliveAtFirstStop = false;
    calculation->OnStop = [&] {
        // Looks only during the first stop. Later stops may come when the old objects have rightly
        // gone, and must not overwrite the answer.
        if (calculation->Stops == 1)
            aliveAtFirstStop = std::all_of(old.begin(), old.end(), [](const QPointer<tPol>& p) { return !p.isNull(); });
    };
    host.Hints.clear();

    // Menu items are found by the number of the standard. 344 is the number the remade compartment
    // carries in Norma, and the button shows it as "ČSN 73 0834 + 04".
    QAction* item = window->GetMenuItem(344);
    ASSERT_TRUE(item);
    item->trigger();

    EXPECT_TRUE(aliveAtFirstStop);
    for (const QPointer<tPol>& p : old)
        EXPECT_TRUE(p.isNull()) << "the old objects are freed";
    ASSERT_TRUE(window->Vypocet04());
    EXPECT_TRUE(host.Hints.contains(u"Vytvářím modul ČSN 73 08344"_s)) << host.Hints.join(u'|').toStdString();
    auto* now = dynamic_cast<tUsek04*>(window->rUsek(guid));
    ASSERT_TRUE(now);
    EXPECT_EQ(now->Norma, 344);
    EXPECT_EQ(window->rAktUsek(), guid);
    QStringList nowRooms;
    for (const tPolItem& room : now->MojeMistnosti()) {
        ASSERT_TRUE(room.object);
        EXPECT_TRUE(dynamic_cast<tMistnost04*>(room.object)) << room.text.toStdString();
        // Both directions have to be rebuilt: the compartment lists the new room, the room points
        // back to the new compartment, and the window's look-up by GUID finds the same object.
        EXPECT_EQ(dynamic_cast<tMistnost*>(room.object)->Usek(), now);
        EXPECT_EQ(window->rMistnost(room.object->ReadGUID()), room.object);
        nowRooms << room.object->ReadGUID();
    }
    // The lists are compared with their order, so the rooms must also keep their sequence in the
    // compartment.
    EXPECT_EQ(nowRooms, roomGUIDs);
    EXPECT_EQ(window->findChild<QToolButton*>(u"sbNorma"_s)->text(), u"ČSN 73 0834 + 04"_s);
    EXPECT_TRUE(window->Modified());
    EXPECT_GE(calculation->Runs, 1);
    EXPECT_GE(calculation->Waits, 1);
    // Saved now, so that the close below has no unsaved change to ask about, and so that the
    // reopened file holds the new standard.
    window->Save(false);

    // Closing stops the calculation while the objects are still there.
    bool aliveAtClose = false;
    QPointer<tPol> any = window->Useky()->AktUsek();
    calculation->OnStop = [&] { aliveAtClose = aliveAtClose || !any.isNull(); };
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(aliveAtClose);
    // The compartments are freed by the close itself: `window` still owns the window object here.
    EXPECT_TRUE(any.isNull());

    // Opened again, the compartment and every room come back as ČSN 73 0804 objects.
    Open(file);
    EXPECT_TRUE(dynamic_cast<tUsek04*>(window->rUsek(guid)));
    for (const QString& room : roomGUIDs)
        EXPECT_TRUE(dynamic_cast<tMistnost04*>(window->rMistnost(room))) << room.toStdString();
}

TEST_F(MainVypTest, ChoosingTheSameStandardKeepsTheObjectsButRefreshesTheCalculation)
{
    Open(Copy(u"kancelare"_s));
    ASSERT_GE(SelectCompartmentWithRooms(), 0);
    QPointer<tPol> usek = window->Useky()->AktUsek();
    // Taken after the selection, which may ask for a run of its own; the menu item must then add
    // exactly one.
    const int runs = calculation->Runs;
    window->GetMenuItem(2)->trigger();
    EXPECT_EQ(window->Useky()->AktUsek(), usek.data());
    // Zero since opening, so neither the selection nor choosing the same standard stopped
    // anything.
    EXPECT_EQ(calculation->Stops, 0);
    EXPECT_EQ(calculation->Runs, runs + 1);
    EXPECT_FALSE(window->Vypocet04());
}

TEST_F(MainVypTest, HiddenStandardsMaskHidesMenuItemsOfBitSixteenPlusPosition)
{
    struct Case
    {
        int mask;
        QStringList shown;
    };
    // Positions count from 0 in the menu order of the second case, which hides nothing. Bits 16
    // and 23 hide positions 0 and 7, that is 0802 and 0845. The default mask hides 0835 and 0842,
    // positions 5 and 6, so bits 21 and 22 are set in it.
    const Case cases[] = {
        {cSkryteNormy,
         {u"ČSN 73 0802"_s, u"ČSN 73 0804"_s, u"ČSN 73 0833"_s, u"ČSN 73 0834 + 02"_s, u"ČSN 73 0834 + 04"_s,
          u"ČSN 73 0845"_s}},
        {0,
         {u"ČSN 73 0802"_s, u"ČSN 73 0804"_s, u"ČSN 73 0833"_s, u"ČSN 73 0834 + 02"_s, u"ČSN 73 0834 + 04"_s,
          u"ČSN 73 0835"_s, u"ČSN 73 0842"_s, u"ČSN 73 0845"_s}},
        {(1 << 16) | (1 << 23),
         {u"ČSN 73 0804"_s, u"ČSN 73 0833"_s, u"ČSN 73 0834 + 02"_s, u"ČSN 73 0834 + 04"_s, u"ČSN 73 0835"_s,
          u"ČSN 73 0842"_s}},
        // The bits below 16 hide nothing.
        {0xFFFF | cSkryteNormy,
         {u"ČSN 73 0802"_s, u"ČSN 73 0804"_s, u"ČSN 73 0833"_s, u"ČSN 73 0834 + 02"_s, u"ČSN 73 0834 + 04"_s,
          u"ČSN 73 0845"_s}},
    };
    const QString file = Copy(u"kancelare"_s);
    for (const Case& c : cases) {
        host.Mask = c.mask;
        Open(file);
        for (QMenu* menu : {window->mnNewUsek(), window->mnNorma()}) {
            // Hidden items stay in the menu as invisible actions, so the count is 8 under any of
            // the masks and positions do not shift.
            ASSERT_EQ(menu->actions().size(), 8);
            QStringList shown;
            // A hidden action reads as disabled in Qt; the shown ones are enabled.
            for (QAction* a : menu->actions())
                if (a->isVisible()) {
                    EXPECT_TRUE(a->isEnabled());
                    shown << a->text();
                }
            EXPECT_EQ(shown, c.shown) << menu->objectName().toStdString() << " mask " << c.mask;
        }
        EXPECT_EQ(window->mnNewUsek()->title(), u"&Nový úsek"_s);
    }
}

TEST_F(MainVypTest, AnUnknownStandardOfARoomIsReportedAndStoredAsTwo)
{
    const QString file = Copy(u"kancelare"_s);
    QString room;
    {
        auto data = tDataFile::CreateFromFile(file);
        for (qsizetype i = 0; i < data->Count() && room.isEmpty(); ++i)
            if (data->SectionName(i).startsWith(u"\\Místnost\\"_s))
                room = data->SectionName(i);
        ASSERT_FALSE(room.isEmpty());
        // The number is planted in the file before a window opens it, because the check under test
        // happens while loading.
        data->WriteInteger(room, u"Norma"_s, 7);
        data->SaveToFile(file);
    }
    // The section name is `\Místnost\`, ten characters, then the GUID and a closing backslash. For
    // a GUID of 38 characters the name has 49, and `mid(10, 38)` cuts out the GUID.
    const QString guid = room.mid(10, room.size() - 11);
    {
        Answer ok(u"OK"_s);
        Open(file);
        EXPECT_TRUE(ok.Seen());
        EXPECT_TRUE(ok.Text.contains(u"V položce \"%1\" se vyskytla neznámá (7) norma!"_s.arg(guid)))
            << ok.Text.toStdString();
    }
    EXPECT_EQ(window->rMistnost(guid)->Norma, 2);
    window->Save(false);
    // The default of 0 differs from the expected 2, so a missing key cannot pass.
    EXPECT_EQ(tDataFile::CreateFromFile(file)->ReadInteger(room, u"Norma"_s, 0), 2);
}

TEST_F(MainVypTest, ASecondWindowOfALockedDocumentOpensReadOnlyAndSaysWhy)
{
    const QString file = Copy(u"skola"_s);
    Open(file);
    EXPECT_TRUE(window->ReadOnlyReason().isEmpty());
    Answer ok(u"OK"_s);
    // Made directly and not through `Open`, which would replace the first window, and it is the
    // first window that holds the lock.
    std::unique_ptr<T_MainVyp> second(T_MainVyp::CreateFromFile(file, QString()));
    // The unique_ptr owns the window; Qt must not delete it as well when it closes.
    second->setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_TRUE(ok.Seen());
    EXPECT_FALSE(second->ReadOnlyReason().isEmpty());
    EXPECT_TRUE(ok.Text.contains(second->ReadOnlyReason())) << ok.Text.toStdString();
    // It still shows the document.
    EXPECT_EQ(second->Useky()->Count(), window->Useky()->Count());
}

TEST_F(MainVypTest, LookUpsByGUIDOrListTextAndCommandsOfTheFocusedList)
{
    Open(Copy(u"kancelare"_s));
    const tMistnosti& rooms = *window->Mistnosti();
    ASSERT_GT(rooms.Count(), 2);
    const tPolItem& second = rooms.Items()[1];
    EXPECT_EQ(T_MainVyp::IndexOfGuid(rooms, second.object->ReadGUID()), 1);
    // Upper case shows that the comparison with the list text ignores case.
    EXPECT_EQ(T_MainVyp::IndexOfGuid(rooms, second.text.toUpper()), 1) << "a name finds the room by its list text";
    EXPECT_EQ(T_MainVyp::IndexOfGuid(rooms, u"{00000000-0000-0000-0000-000000000000}"_s), -1);
    // The message matters here, not only the throw, so the exception is caught by hand and a
    // missing one is reported as a failure.
    try {
        window->rUsek(u"{X}"_s);
        ADD_FAILURE() << "no compartment of that GUID";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), u"Úsek \"{X}\" nenalezen!"_s);
    }
    EXPECT_THROW(window->wMistnost(u"{X}"_s, nullptr), Exception);

    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->activateWindow();
    auto* list = window->findChild<TJustListBox*>(u"lbUseky"_s);
    window->pcMain()->setCurrentIndex(T_MainVyp::pgUseky);
    list->setFocus();
    // Commands act on the list that has the focus, and focus arrives through the event loop, so it
    // is waited for before the first command.
    QTRY_VERIFY(list->hasFocus());
    const int stops = calculation->Stops;
    window->RunCommand(20);
    EXPECT_EQ(calculation->Stops, stops + 1) << "recalculating the list stops the calculation first";
    // A number without a command does nothing, so the counter stays where command 20 left it.
    window->RunCommand(99);
    EXPECT_EQ(calculation->Stops, stops + 1);
    // Enter moves on as Tab does.
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_VERIFY(!list->hasFocus());
    EXPECT_TRUE(window->isVisible());
    window->RunCommand(20);
    EXPECT_EQ(calculation->Stops, stops + 1) << "no list has the focus";
}

TEST_F(MainVypTest, TheStoredMainPageOpensUnlessItIsTheResultsOrTheReport)
{
    const QString file = Copy(u"kancelare"_s);
    const QString desktop = u"\\Desktop\\"_s;
    // Stored pages 0 and 1 open as they are; 3 opens page 1 and 4 opens page 0.
    const struct
    {
        int stored, shown;
    } cases[] = {{1, 1}, {0, 0}, {3, 1}, {4, 0}};
    for (const auto& c : cases) {
        // The previous window must let go of the document before the file is rewritten, as an open
        // window keeps it locked.
        window.reset();
        auto data = tDataFile::CreateFromFile(file);
        data->WriteInteger(desktop, u"pcMain"_s, c.stored);
        data->SaveToFile(file);
        Open(file);
        EXPECT_EQ(window->pcMain()->currentIndex(), c.shown) << "stored " << c.stored;
    }
    // A save stores the page shown.
    window->pcMain()->setCurrentIndex(T_MainVyp::pgVysledky);
    window->Save(false);
    // A save writes the results page as it is; the replacement is made on opening only.
    EXPECT_EQ(tDataFile::CreateFromFile(file)->ReadInteger(desktop, u"pcMain"_s, -1), T_MainVyp::pgVysledky);
}

TEST_F(MainVypTest, AnOldDocumentIsConvertedANewerOneOpensReadOnlyAndStaysAsItWas)
{
    auto fixture = [this](const QString& name) {
        const QString target = dir.filePath(name);
        // QFile::copy does not overwrite and takes over the permissions of its source, so an old
        // target is removed first and the copy is made writable afterwards.
        QFile::remove(target);
        EXPECT_TRUE(QFile::copy(kx::test::DataDir() + u"/workspace/"_s + name, target));
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        return target;
    };
    Open(fixture(u"version0.kxc"_s));
    EXPECT_TRUE(window->ReadOnlyReason().isEmpty());
    // The version is already 5 in the loaded data, before any save.
    EXPECT_EQ(window->Data().ReadInteger(u"\\Desktop\\"_s, u"verze"_s, 0), 5);
    EXPECT_EQ(window->Data().ReadString(u"\\Objekt\\"_s, u"PopisStavby"_s, {}), u"Přízemní dům se sklepem"_s);

    const QString newer = fixture(u"version6.kxc"_s);
    QFile f(newer);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Kept from before the first opening, for the byte comparison at the end.
    const QByteArray bytes = f.readAll();
    f.close();
    {
        Answer ok(u"OK"_s);
        Open(newer);
        EXPECT_TRUE(ok.Seen());
        EXPECT_FALSE(window->ReadOnlyReason().isEmpty());
        EXPECT_TRUE(ok.Text.contains(window->ReadOnlyReason()));
    }
    // For a read-only document `Save(false)` throws, while `Save(true)` returns quietly; the final
    // comparison shows that neither wrote to the file.
    EXPECT_THROW(window->Save(false), Exception);
    window->Save(true);

    // Changed, closed and told to save: the save fails, which is said, and the window stays.
    window->GetMenuItem(4)->trigger();
    ASSERT_TRUE(window->Modified());
    QStringList seen;
    // One `close()` brings two dialogs in a row, the question and then the failure message, so a
    // repeating timer answers both from inside their event loops.
    QTimer answers;
    answers.setInterval(5);
    QObject::connect(&answers, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible())
            return;
        QString text;
        for (QLabel* l : d->findChildren<QLabel*>())
            text += l->text();
        // The timer may fire again while the same dialog is still up; an unchanged text is neither
        // counted nor clicked twice.
        if (!seen.isEmpty() && seen.last() == text)
            return;
        seen << text;
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->objectName() == u"Yes"_s || b->objectName() == u"OK"_s)
                b->click();
    });
    answers.start();
    EXPECT_FALSE(window->close());
    answers.stop();
    ASSERT_EQ(seen.size(), 2);
    EXPECT_TRUE(seen[1].contains(window->ReadOnlyReason())) << seen[1].toStdString();
    EXPECT_TRUE(window->Modified());
    EXPECT_TRUE(window->Useky());

    // With the change flag cleared, the close asks nothing; the timer is stopped and could not
    // answer.
    window->wZmena(false);
    EXPECT_TRUE(window->close());
    window.reset();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
    EXPECT_FALSE(QFile::exists(dir.filePath(u"version6.~kxc"_s)));
}

TEST_F(MainVypTest, RepairPutsEachRoomIntoTheCompartmentItNames)
{
    Open(Copy(u"kancelare"_s));
    ASSERT_GE(SelectCompartmentWithRooms(), 0);
    auto* usek = dynamic_cast<tUsek*>(window->Useky()->AktUsek());
    auto* room = dynamic_cast<tMistnost*>(usek->MojeMistnosti().first().object);
    // Another compartment lists the room too, although the room names the first one.
    tUsek* other = nullptr;
    // The loop does not break, so the last compartment other than `usek` is taken.
    for (const tPolItem& item : window->Useky()->Items())
        if (item.object != usek)
            other = dynamic_cast<tUsek*>(item.object);
    ASSERT_TRUE(other);
    other->ApendMistnost(*room);
    // Set after the append, so that the room names `usek` whatever the append did to that link.
    // The room is now in two lists but names one compartment.
    room->SetUsek(usek);
    const QPointer<tPol> before = usek;

    window->RepairData();

    auto holds = [](tUsek* u, tPol* r) {
        return std::any_of(u->MojeMistnosti().begin(), u->MojeMistnosti().end(),
                           [r](const tPolItem& i) { return i.object == r; });
    };
    EXPECT_EQ(before.data(), usek) << "repairing frees no compartment";
    EXPECT_TRUE(holds(usek, room));
    EXPECT_FALSE(holds(other, room));
    EXPECT_EQ(room->Usek(), usek);
    EXPECT_GE(calculation->Stops, 1);
}

} // namespace

namespace {

// The window's own background calculation: closing the window while it calculates stops it before
// the compartments are freed (under ASan a worker left running reports a use after free), and
// recalculating all compartments keeps the selection.
TEST_F(MainVypTest, ClosingWhileCalculatingAndRecalculatingAllCompartments)
{
    const QString file = Copy(u"kancelare"_s);
    for (int i = 0; i < 5; ++i) {
        // Not opened through `Open`, which would swap in the counting calculation; this test needs
        // the real one.
        window.reset(T_MainVyp::CreateFromFile(file, QString()));
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        ASSERT_GE(SelectCompartmentWithRooms(), 0);
        window->Calculation().RunVypocet();
        // Destroyed straight after the start, without waiting. Repeating it gives the worker
        // several chances to be caught at a different point.
        window.reset();
    }

    window.reset(T_MainVyp::CreateFromFile(file, QString()));
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    const int selected = SelectCompartmentWithRooms();
    ASSERT_GE(selected, 0);
    window->PrepocitejUseky();
    EXPECT_EQ(window->findChild<TJustListBox*>(u"lbUseky"_s)->currentRow(), selected);
    // The results are read with no wait in between, so PrepocitejUseky has to return with them in
    // place.
    for (const tPolItem& item : window->Useky()->Items())
        EXPECT_FALSE(item.object->GetResult().isEmpty()) << qPrintable(item.text);
    window->Calculation().RunVypocet();
    window->Calculation().WaitVypocet();
    EXPECT_EQ(window->Useky()->AktUsek(), window->Useky()->Items().value(selected).object);
}

} // namespace

TEST_F(MainVypTest, AReportReadsTheWindowsDocumentListsAndTables)
{
    Open(Copy(u"kancelare"_s));
    CalcReportSource source(window->ReportData(), {});
    // Addresses are compared: the report must read the window's own tables and not a copy.
    EXPECT_EQ(source.Data().tabulky, &window->Stavba().Tables());
    auto root = source.OpenRoot();
    root->Open();
    EXPECT_EQ(root->GetVariable(u"SEZNAMUSEKU_RADEK"_s, QString()).asString, u"N4.01 – kanceláře a N4.02 – archiv"_s) << qPrintable(root->GetVariable(u"SEZNAMUSEKU_RADEK"_s, QString()).asString);
    EXPECT_EQ(root->GetVariable(u"Soubor"_s, QString()).asString, u"kancelare"_s);
    // The section is opened under `root`, which is passed as a plain pointer and therefore has to
    // stay alive while the section is used.
    auto useky = source.OpenSection(u"U\tTypeS=1\r\nTypeKX=3\r\n"_s, root.get());
    useky->Open();
    EXPECT_EQ(useky->RecCount(), 2);
    // Opening the section also puts it on its first record, so the source's working compartment is
    // the first in the window's list.
    EXPECT_EQ(source.workUsek, window->Useky()->rPol(0));
}
