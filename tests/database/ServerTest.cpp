/*
 * Runs whole synchronisations between local SQLite databases and a PostgreSQL server, then the
 * command and the timer that start them in the program. A typical test fills a local database,
 * lets TServer run on it, checks isError and compares what pg reads on the server with what the
 * local connection reads. TServer keeps its connection between runs, which the test of a dropped
 * connection relies on. The schedule tests need no server, as they look just at the timer's state.
 */
#include "TestPostgres.h"

#include "core/settings/IniMain.h"
#include "database/DBIniFiles.h"
#include "database/DbConfig.h"
#include "database/Server.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QThread>

#include <libpq-fe.h>
#include <pwd.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kx::test {
namespace {

using ServerTest = ServerFixture;

TEST_F(ServerTest, RunPublishesNewRowsAndBringsOthersDeletionsDown)
{
    auto mine = Local(u"a.db"_s, 7);
    mine->ExecSQL(u"INSERT INTO Vyrobci (Nazev, Zdroj) VALUES ('Stavby Novák', 7)"_s);
    // This ID is the local one. The run replaces it by a number from the server, and the
    // construction that refers to it has to follow on both sides.
    const qint64 local = mine->SelectValue(u"SELECT ID FROM Vyrobci WHERE Nazev = 'Stavby Novák'"_s).toLongLong();
    mine->ExecSQL(u"INSERT INTO Konstrukce (Nazev, Odolnost, Vyrobce, Zdroj, Poznamka) VALUES ('Stěna', 30, ?, 7, '')"_s,
                  {local});
    TServer server;
    Run(server, *mine, 7, u"heslo-sedm"_s);
    ASSERT_FALSE(server.isError()) << server.ErrorMessage().toStdString();

    const QString vyrobce = pg->Value(u"SELECT ID FROM Vyrobci WHERE Nazev = 'Stavby Novák'"_s);
    EXPECT_GT(vyrobce.toInt(), 3);
    EXPECT_EQ(pg->Value(u"SELECT Vyrobce FROM Konstrukce WHERE Nazev = 'Stěna'"_s), vyrobce);
    // An empty text is stored on the server as one blank and turned back into an empty text on its
    // way down, as the second installation shows below.
    EXPECT_EQ(pg->Value(u"SELECT Poznamka FROM Konstrukce WHERE Nazev = 'Stěna'"_s), u" "_s);
    EXPECT_EQ(mine->SelectValue(u"SELECT Vyrobce FROM Konstrukce"_s).toString(), vyrobce);
    // A run switches the local triggers off while it writes; if they stayed off, later edits by
    // the user would be neither stamped nor numbered.
    EXPECT_EQ(mine->SelectValue(u"SELECT TriggerStatus FROM System"_s).toInt(), 1);
    EXPECT_FALSE(mine->SelectValue(u"SELECT PosledniUpdateServer FROM System"_s).isNull());

    // A second installation gets the rows, and a deletion made there comes back to the first.
    auto other = Local(u"b.db"_s, 8);
    TServer second;
    Run(second, *other, 8, u"heslo-osm"_s);
    ASSERT_FALSE(second.isError()) << second.ErrorMessage().toStdString();
    EXPECT_EQ(other->SelectValue(u"SELECT Poznamka FROM Konstrukce WHERE Nazev = 'Stěna'"_s).toString(), QString());
    EXPECT_EQ(other->SelectValue(u"SELECT COUNT(*) FROM Konstrukce"_s).toInt(), 1);

    pg->Admin(u"DELETE FROM Konstrukce"_s);  // the owner removes the row on the server
    // The same TServer runs again with SetUpdateAll(false), and the deletion must come down in
    // such a run too. The local connection has to be set before RunUpdate.
    server.SetUpdateAll(false);
    server.SetLiteConnection(mine.get());
    server.RunUpdate(pg->Settings(7), u"heslo-sedm"_s);
    ASSERT_FALSE(server.isError()) << server.ErrorMessage().toStdString();
    EXPECT_EQ(mine->SelectValue(u"SELECT COUNT(*) FROM Konstrukce"_s).toInt(), 0);
    // The triggers record a user's deletions in Deleted. One brought down from the server must
    // leave no entry, or it would look like a deletion made here.
    EXPECT_EQ(mine->SelectValue(u"SELECT COUNT(*) FROM Deleted"_s).toInt(), 0);
}

TEST_F(ServerTest, AuthorsChangeOnlyTheRowsTheirRightsAllow)
{
    pg->Admin(u"INSERT INTO Konstrukce (ID, Nazev, Odolnost, Zdroj, LastEdit) VALUES (50, 'Strop sedmičky', 30, 7, "
              "'2026-01-01 10:00:00')"_s);
    struct Case
    {
        const char* name;
        const char* status;   // what author 7 allows
        bool certified;       // author 8 is certified
        bool written;
    };
    // Status 0 keeps the rows to their owner, 1 opens them to everybody and 2 to certified
    // authors. With status 2 the same edit by author 8 is refused or written depending on his flag
    // alone.
    for (const Case& c : {Case{"own rows only", "0", true, false}, Case{"everybody", "1", false, true},
                          Case{"certified, 8 is not", "2", false, false}, Case{"certified, 8 is", "2", true, true}}) {
        SCOPED_TRACE(c.name);
        // The server row is put back each time because the "everybody" case renames it. Its
        // January time is older than the February edit sent below, so a refusal comes from the
        // rights and not from the age of the edit.
        pg->Admin(u"UPDATE Zdroje SET Status = %1 WHERE ID = 7; UPDATE Zdroje SET Certifikovany = %2 WHERE ID = 8;"
                  "UPDATE Konstrukce SET Nazev = 'Strop sedmičky', LastEdit = '2026-01-01 10:00:00' WHERE ID = 50"_s
                      .arg(QString::fromLatin1(c.status), c.certified ? u"true"_s : u"false"_s));
        auto db = Local(QString::fromLatin1(c.name) + u".db"_s, 8);
        // The triggers would otherwise number and stamp the row; here it has to keep ID 50 and its
        // February time to meet the server's row.
        db->ExecSQL(u"UPDATE System SET TriggerStatus = 0"_s);
        db->ExecSQL(u"INSERT INTO Konstrukce (ID, Nazev, Odolnost, Zdroj, LastEdit) VALUES (50, 'Strop osmičky', 30, 7,"
                    "'2026-02-01 10:00:00')"_s);
        db->ExecSQL(u"UPDATE System SET TriggerStatus = 1"_s);
        TServer server;
        Run(server, *db, 8, u"heslo-osm"_s);
        EXPECT_EQ(pg->Value(u"SELECT Nazev FROM Konstrukce WHERE ID = 50"_s),
                  c.written ? u"Strop osmičky"_s : u"Strop sedmičky"_s);
        // A refused row makes the run end in an error, so the user learns that his edit did not
        // reach the server.
        EXPECT_EQ(server.isError(), !c.written) << server.ErrorMessage().toStdString();
    }
    // Nobody certifies himself by sending his own row.
    auto db = Local(u"self.db"_s, 8);
    db->ExecSQL(u"UPDATE Zdroje SET Certifikovany = 1, LastEdit = '2030-01-01 00:00:00' WHERE ID = 8"_s);
    // The last case above left author 8 certified, so the flag is cleared here, before the run
    // that tries to set it.
    pg->Admin(u"UPDATE Zdroje SET Certifikovany = false WHERE ID = 8"_s);
    TServer server;
    Run(server, *db, 8, u"heslo-osm"_s);
    EXPECT_EQ(pg->Value(u"SELECT Certifikovany FROM Zdroje WHERE ID = 8"_s), u"f"_s);
}

TEST_F(ServerTest, DeadServerOrWrongPasswordFailsWithCzechMessageAndKeepsTheTimes)
{
    auto db = Local(u"dead.db"_s, 7);
    // A known time makes it visible that failed runs leave PosledniUpdate alone; a run that moved
    // it could pass over changes it had not fetched.
    db->ExecSQL(u"UPDATE System SET PosledniUpdate = '2026-01-01 00:00:00'"_s);
    TServer server;
    Run(server, *db, 7, u"špatné heslo"_s);
    ASSERT_TRUE(server.isError());
    EXPECT_TRUE(server.ErrorMessage().startsWith(u"Nelze se připojit k serveru"_s)) << server.ErrorMessage().toStdString();
    EXPECT_FALSE(server.ErrorMessage().contains(u"špatné heslo"_s));

    tServerSettings nowhere = pg->Settings(7);
    nowhere.port = 1;  // no server behind that socket
    server.RunUpdate(nowhere, u"heslo-sedm"_s);
    ASSERT_TRUE(server.isError());
    EXPECT_TRUE(server.ErrorMessage().startsWith(u"Nelze se připojit k serveru"_s));
    // The first ten characters are the date, which is enough to compare whatever form the time
    // after it has.
    EXPECT_EQ(db->SelectValue(u"SELECT PosledniUpdate FROM System"_s).toString().left(10), u"2026-01-01"_s);
    EXPECT_EQ(db->SelectValue(u"SELECT TriggerStatus FROM System"_s).toInt(), 1);

    // A connection the server dropped after a good run: the next run says so, the one after connects anew.
    Run(server, *db, 7, u"heslo-sedm"_s);
    ASSERT_FALSE(server.isError()) << server.ErrorMessage().toStdString();
    const QString last = db->SelectValue(u"SELECT PosledniUpdate FROM System"_s).toString();
    // This ends the server's side of the connection that TServer still holds from the good run,
    // without the client being told.
    ASSERT_TRUE(pg->Admin(u"SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE usename = 'autor_7'"_s));
    Run(server, *db, 7, u"heslo-sedm"_s);
    ASSERT_TRUE(server.isError());
    EXPECT_TRUE(server.ErrorMessage().startsWith(u"Spojení se serverem bylo přerušeno"_s))
        << server.ErrorMessage().toStdString();
    EXPECT_EQ(db->SelectValue(u"SELECT PosledniUpdate FROM System"_s).toString(), last);
    EXPECT_EQ(db->SelectValue(u"SELECT TriggerStatus FROM System"_s).toInt(), 1);
    Run(server, *db, 7, u"heslo-sedm"_s);
    EXPECT_FALSE(server.isError()) << server.ErrorMessage().toStdString();
}

TEST_F(ServerTest, CommandRunsOnWorkerWithThePasswordFromTheKeyring)
{
    OpenNew();
    T_Ini& ini = _Ini();
    const tServerSettings s = pg->Settings(7);
    // Host, port, database and user go to the settings, the password to the secret store under
    // PasswordKey; the run started by RunUpdateDB has to bring the two together.
    ini.WriteString(u"Database.pg"_s, u"host"_s, s.host);
    ini.WriteInteger(u"Database.pg"_s, u"port"_s, s.port);
    ini.WriteString(u"Database.pg"_s, u"dbname"_s, s.database);
    ini.WriteString(u"Database.pg"_s, u"user"_s, s.user);
    ASSERT_TRUE(secrets->writeSecret(tServerSettings::PasswordKey(), u"heslo-sedm"_s));
    dm->RunScript(u"INSERT INTO Vyrobci (Nazev, Zdroj) VALUES ('Z okna', 7);"_s);

    QList<bool> authorCalls;
    SetAuthorsHook([&](Tdm&, bool saveList) { authorCalls.append(saveList); });
    ASSERT_TRUE(UpdateDataPossible(*dm));
    // RunUpdateDB returns while the worker is still busy. Until it ends, Editable is false and
    // UpdateDataPossible turns down a second run.
    ASSERT_TRUE(RunUpdateDB(*dm, true, false));
    EXPECT_FALSE(dm->Editable());
    EXPECT_FALSE(UpdateDataPossible(*dm));  // one run at a time
    QElapsedTimer clock;
    clock.start();
    // Events are processed while waiting so that what the run hands back to this thread is carried
    // out; sleeping alone would leave it pending. The limit of 60 seconds keeps a stuck run from
    // hanging the test.
    while (!dm->Editable() && clock.elapsed() < 60000) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    ASSERT_TRUE(dm->Editable());
    // The hook holds a reference to the local list authorCalls, so it must be gone before this
    // test returns.
    SetAuthorsHook(nullptr);
    EXPECT_EQ(authorCalls, (QList<bool>{true, false}));
    EXPECT_TRUE(dm->fLog.join(u'\n').contains(u"Konec aktualizace"_s)) << dm->fLog.join(u'\n').toStdString();
    // Value gives the text "<null>" when there is nothing to read, so any other text means the row
    // was published.
    EXPECT_NE(pg->Value(u"SELECT ID FROM Vyrobci WHERE Nazev = 'Z okna'"_s), u"<null>"_s);
    // The password stays in the keyring: nothing of it in the settings file.
    Done();
    QFile registry(registryFile);
    if (registry.open(QIODevice::ReadOnly)) {
        EXPECT_FALSE(registry.readAll().contains("heslo-sedm"));
    }
}

} // namespace
} // namespace kx::test

namespace kx::test {
namespace {

class SyncScheduleTest : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        OpenNew();
        // The name cannot be resolved, as .invalid is a reserved domain. The timer just needs some
        // host to be configured.
        _Ini().WriteString(u"Database.pg"_s, u"host"_s, u"server.invalid"_s);
    }
    void TearDown() override
    {
        // The timer belongs to the Server() object, which outlives the test, so it is stopped
        // before the base class takes down the database its handler works on.
        Server().UpdateTimer.stop();
        DatabaseFixture::TearDown();
    }
};

TEST_F(SyncScheduleTest, TimerFollowsTheSettingsAndWaitsForEdits)
{
    QTimer& timer = Server().UpdateTimer;
    Dbini()->WriteInteger(u"UserConfig"_s, u"RunUpdate"_s, 0);
    Dbini()->WriteInteger(u"UserConfig"_s, u"Interval"_s, 5);
    StartTimer(*dm);
    EXPECT_TRUE(timer.isActive());
    // Interval is in minutes and QTimer counts milliseconds: 5 becomes 300000.
    EXPECT_EQ(timer.interval(), 5 * 60000);

    // An open record editor postpones the update by a minute, again and again.
    dm->InEditOn();
    for (int i = 0; i < 2; ++i) {
        // The handler is called directly instead of waiting for the timer. With an editor open it
        // sets the interval to 60000 and starts no run; the second round shows that the delay
        // repeats.
        UpdateTimerTimer(*dm);
        EXPECT_TRUE(timer.isActive());
        EXPECT_EQ(timer.interval(), 60000);
        EXPECT_FALSE(Server().InUpdate());
    }
    dm->InEditOff();

    // Updates only on command from now on.
    Dbini()->WriteInteger(u"UserConfig"_s, u"RunUpdate"_s, 1);
    StartTimer(*dm);
    EXPECT_FALSE(timer.isActive());
    // No server configured: nothing to update.
    Dbini()->WriteInteger(u"UserConfig"_s, u"RunUpdate"_s, 0);
    // RunUpdate is back at 0, so the empty host alone must keep the timer from starting.
    _Ini().WriteString(u"Database.pg"_s, u"host"_s, QString());
    StartTimer(*dm);
    EXPECT_FALSE(timer.isActive());
    EXPECT_FALSE(UpdateDataPossible(*dm));
}

} // namespace
} // namespace kx::test
