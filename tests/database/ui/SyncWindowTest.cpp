#include "../TestPostgres.h"

#include "core/settings/IniMain.h"
#include "database/DBIniFiles.h"
#include "database/DbConfig.h"
#include "database/Server.h"
#include "database/ui/KonstrukceModel.h"
#include "database/ui/MainDB.h"
#include "platform/SecretStore.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTest>
#include <QThread>

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx::test {
namespace {

class SyncWindow : public ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        OpenNew();
        Dbini()->WriteString(u"UserConfig"_s, u"Name"_s, u"JN"_s);
        const tServerSettings s = pg->Settings(7);
        _Ini().WriteString(u"Database.pg"_s, u"host"_s, s.host);
        _Ini().WriteInteger(u"Database.pg"_s, u"port"_s, s.port);
        _Ini().WriteString(u"Database.pg"_s, u"dbname"_s, s.database);
        _Ini().WriteString(u"Database.pg"_s, u"user"_s, s.user);
        _Ini().WriteInteger(u"Database.pg"_s, u"ConnectTimeout"_s, 5);
        _Ini().WriteBool(u"Database"_s, u"ReconnectOnError"_s, false);
    }
    void TearDown() override
    {
        Server().WaitForEndUpdate(true);
        Server().UpdateTimer.stop();
        Server().ErrorTimer.stop();
        ServerFixture::TearDown();
    }
    void WaitForRun()
    {
        QElapsedTimer clock;
        clock.start();
        while ((!dm->Editable() || Server().InUpdate()) && clock.elapsed() < 60000) {
            QApplication::processEvents();
            QThread::msleep(10);
        }
        QApplication::processEvents();
    }
    // A second database the window's "Otevřít databázi..." is given.
    QString OtherDatabase()
    {
        QDir().mkpath(Path(u"jina"_s));
        const QString other = Path(u"jina/Kalorix.db"_s);
        EXPECT_TRUE(dm->CreateNewDatabase(other));
        return other;
    }
    // The window in edit mode, its open dialog answering with that database, and an update run
    // started by its command.
    static void StartRun(T_MainDB& w, const QString& other)
    {
        w.SetZadaniKonstrukce(false);
        w.SetEditDatabase(true);
        w.show();
        w.PickFile = [other](bool) { return other; };
        w.findChild<QAction*>(u"Action18"_s)->trigger();
    }
    static QStringList Names(const T_MainDB& w)
    {
        QStringList names;
        for (int r = 0; r < w.Model()->rowCount(); ++r)
            names.append(w.Model()->Value(r, u"Nazev"_s).toString());
        names.sort();
        return names;
    }
};

// The window stays open over a run: while it goes on the record commands wait, afterwards the
// grid holds what the run brought and the commands are back, whether the run was the window's
// own command, the periodic one or one the server refused.
TEST_F(SyncWindow, GridAndCommandsFollowTheRunsWhileTheWindowIsOpen)
{
    ASSERT_TRUE(pg->Admin(u"INSERT INTO Konstrukce (ID, Nazev, Odolnost, Zdroj, LastEdit) VALUES (70, 'Ze serveru', 30, 8, "
                          "'2026-01-01 10:00:00')"_s))
        << pg->error.toStdString();
    ASSERT_TRUE(Secrets().writeSecret(tServerSettings::PasswordKey(), u"heslo-sedm"_s));
    dm->RunScript(u"INSERT INTO Zdroje (ID, Name, Status) VALUES (7, 'Autor 7', 0);"
                  "INSERT INTO Konstrukce (Nazev, Odolnost, Zdroj) VALUES ('Moje stěna', 60, 7);"_s);
    dm->RefreshAll();
    T_MainDB w;
    w.SetZadaniKonstrukce(false);
    w.SetEditDatabase(true);
    w.show();
    QAction* update = w.findChild<QAction*>(u"Action18"_s);
    QAction* edit = w.findChild<QAction*>(u"acDelKonstrukce"_s);
    ASSERT_TRUE(update && edit);
    ASSERT_EQ(Names(w), QStringList{u"Moje stěna"_s});
    ASSERT_TRUE(update->isEnabled());

    update->trigger();
    EXPECT_FALSE(edit->isEnabled());
    WaitForRun();
    EXPECT_EQ(Names(w), (QStringList{u"Moje stěna"_s, u"Ze serveru"_s})) << dm->fLog.join(u'\n').toStdString();
    EXPECT_TRUE(update->isEnabled());
    EXPECT_TRUE(edit->isEnabled());

    // The periodic run, started behind the window, locks its commands as well; the row deleted
    // on the server leaves the grid.
    ASSERT_TRUE(pg->Admin(u"DELETE FROM Konstrukce WHERE ID = 70"_s));
    UpdateTimerTimer(*dm);
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_FALSE(update->isEnabled());
    WaitForRun();
    EXPECT_EQ(Names(w), QStringList{u"Moje stěna"_s});
    EXPECT_TRUE(edit->isEnabled());

    // A refused login: the commands come back, the own row stays, the log says why in Czech and
    // holds no password.
    ASSERT_TRUE(Secrets().writeSecret(tServerSettings::PasswordKey(), u"špatné-heslo"_s));
    dm->fLog.clear();
    update->trigger();
    WaitForRun();
    const QString log = dm->fLog.join(u'\n');
    EXPECT_TRUE(log.contains(u"bylo odmítnuto"_s)) << log.toStdString();
    EXPECT_FALSE(log.contains(u"špatné-heslo"_s)) << log.toStdString();
    EXPECT_EQ(Names(w), QStringList{u"Moje stěna"_s});
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_TRUE(update->isEnabled());

    // Without a keyring the log says that the password could not be read, beside the refusal.
    secrets->setAvailable(false);
    dm->fLog.clear();
    update->trigger();
    WaitForRun();
    EXPECT_TRUE(dm->fLog.join(u'\n').contains(u"Heslo nelze načíst"_s)) << dm->fLog.join(u'\n').toStdString();
    secrets->setAvailable(true);
}

// A server that stops answering in the middle of a run: opening another database from the
// window stops the run rather than waiting for the server; the run is reported stopped and the
// old database keeps its times.
TEST_F(SyncWindow, AServerThatStopsAnsweringDoesNotHoldTheWindow)
{
    ASSERT_TRUE(Secrets().writeSecret(tServerSettings::PasswordKey(), u"heslo-sedm"_s));
    const QString first = dm->Connection().Database();
    dm->Connection().ExecSQL(u"UPDATE System SET PosledniUpdate = '2026-01-01 00:00:00'"_s);
    const QString other = OtherDatabase();

    // The server holds the run's statement: a table it reads is locked by another session.
    PGconn* lock = pg->OwnerConnection();
    PQclear(PQexec(lock, "BEGIN; LOCK TABLE Deleted IN ACCESS EXCLUSIVE MODE"));
    std::atomic<bool> done{false}, released{false};
    // Should the window wait after all, the server is let go so that the test ends.
    std::thread watchdog([&] {
        for (int i = 0; i < 600 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!done) {
            released = true;
            PQclear(PQexec(lock, "ROLLBACK"));
        }
    });
    const auto finish = qScopeGuard([&] {
        done = true;
        watchdog.join();
        if (!released)
            PQclear(PQexec(lock, "ROLLBACK"));
        PQfinish(lock);
    });

    T_MainDB w;
    StartRun(w, other);
    QElapsedTimer clock;
    clock.start();
    while (pg->Value(u"SELECT count(*) FROM pg_stat_activity WHERE usename = 'autor_7' AND wait_event_type = 'Lock'"_s)
               != u"1"_s
           && clock.elapsed() < 30000) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
    ASSERT_FALSE(dm->Editable()) << dm->fLog.join(u'\n').toStdString();

    w.findChild<QAction*>(u"Action3"_s)->trigger();
    done = true;
    EXPECT_FALSE(released) << "the window waited for the server";
    EXPECT_EQ(dm->Connection().Database(), other);
    WaitForRun();
    EXPECT_TRUE(dm->fLog.join(u'\n').contains(u"Aktualizace stornována!"_s)) << dm->fLog.join(u'\n').toStdString();
    EXPECT_TRUE(w.findChild<QAction*>(u"Action18"_s)->isEnabled());

    TLiteConnection old;
    old.Open(first);
    EXPECT_EQ(old.SelectValue(u"SELECT PosledniUpdate FROM System"_s).toString().left(10), u"2026-01-01"_s);
    EXPECT_EQ(old.SelectValue(u"SELECT TriggerStatus FROM System"_s).toInt(), 1);
}

// A server that takes the connection and never answers: opening another database while the
// run is still connecting does not wait for the connection's time-out.
TEST_F(SyncWindow, AServerThatNeverAnswersTheConnectionDoesNotHoldTheWindow)
{
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    _Ini().WriteString(u"Database.pg"_s, u"host"_s, u"127.0.0.1"_s);
    _Ini().WriteInteger(u"Database.pg"_s, u"port"_s, silent.serverPort());
    _Ini().WriteString(u"Database.pg"_s, u"sslmode"_s, u"disable"_s);
    _Ini().WriteInteger(u"Database.pg"_s, u"ConnectTimeout"_s, 60);
    ASSERT_TRUE(Secrets().writeSecret(tServerSettings::PasswordKey(), u"heslo-sedm"_s));
    const QString other = OtherDatabase();

    T_MainDB w;
    StartRun(w, other);
    ASSERT_TRUE(QTest::qWaitFor([&silent] { return silent.hasPendingConnections(); }, 10000));
    ASSERT_FALSE(dm->Editable());

    std::atomic<bool> done{false}, late{false};
    std::thread watchdog([&] {
        for (int i = 0; i < 400 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        late = !done;
    });
    w.findChild<QAction*>(u"Action3"_s)->trigger();
    done = true;
    watchdog.join();
    EXPECT_FALSE(late) << "the window waited for the connection's time-out";
    EXPECT_EQ(dm->Connection().Database(), other);
    WaitForRun();
    EXPECT_TRUE(dm->fLog.join(u'\n').contains(u"Aktualizace stornována!"_s)) << dm->fLog.join(u'\n').toStdString();
}

} // namespace
} // namespace kx::test
