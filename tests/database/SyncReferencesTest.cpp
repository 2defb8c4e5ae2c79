#include "TestPostgres.h"

#include "database/DbConfig.h"
#include "database/TableMerge.h"
#include "platform/SecretStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

using namespace Qt::StringLiterals;

namespace kx::test {
namespace {

// The run's server over a real connection, cut right after the n-th COMMIT has been carried out by
// the server: the client never hears that the writes stand.
class TLostAnswer : public IMergeServer
{
public:
    TLostAnswer(TPgConnection& server, int cutAt) : fServer(server), fCutAt(cutAt) {}
    tServerRows Select(const QString& sql, const QVariantList& params) override { return fServer.Select(sql, params); }
    int Exec(const QString& sql, const QVariantList& params) override { return fServer.Exec(sql, params); }
    qint64 UniqueID(const QString& table) override { return fServer.UniqueID(table); }
    void Begin() override { fServer.Begin(); }
    void Rollback() noexcept override { fServer.Rollback(); }
    void Commit() override
    {
        fServer.Commit();
        if (++commits == fCutAt) {
            fServer.Close();
            throw EDatabaseError(u"Spojení se serverem bylo přerušeno"_s, __FILE__, __LINE__);
        }
    }
    int commits = 0;

private:
    TPgConnection& fServer;
    int fCutAt;
};

// The tables in the order the server lists them.
const QStringList cTables{u"Zdroje"_s, u"Vyrobci"_s, u"Popisy"_s, u"Podklady"_s, u"KratkePopisy"_s, u"Konstrukce"_s};

// Every construction with the names of what it refers to, sorted; one text for both sides.
const QString cReferences =
    u"SELECT K.Nazev || '|' || COALESCE(V.Nazev, '?') || '|' || COALESCE(KP.Popis, '?') || '|' || "
    "COALESCE(P.Podklad, '?') || '|' || COALESCE(D.Identifikator, '?') AS r FROM Konstrukce K "
    "LEFT JOIN Vyrobci V ON V.ID = K.Vyrobce LEFT JOIN KratkePopisy KP ON KP.ID = K.KratkyPopis "
    "LEFT JOIN Podklady P ON P.ID = K.Podklad LEFT JOIN Popisy D ON D.ID = K.DlouhyPopis"_s;

class SyncReferences : public ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(pg->Admin(u"DELETE FROM KratkePopisy WHERE ID > 12; DELETE FROM Popisy WHERE ID > 1;"
                              "DELETE FROM Podklady WHERE ID > 5; DELETE FROM Deleted;"_s))
            << pg->error.toStdString();
    }
    // Author 7's database: three manufacturers, two kinds, a long description and a source
    // document of its own, and twelve constructions referring to them, none published yet.
    std::unique_ptr<TLiteConnection> Entered(const QString& name)
    {
        auto db = Local(name, 7);
        for (const char* v : {"Novák a syn", "Stavby Dvořák", "Kovo Liberec"})
            db->ExecSQL(u"INSERT INTO Vyrobci (Nazev, Zdroj) VALUES (?, 7)"_s, {QString::fromUtf8(v)});
        for (const char* k : {"stěna z tvárnic", "strop z panelů"})
            db->ExecSQL(u"INSERT INTO KratkePopisy (Popis, Zdroj, JeUzaver, LzePouzitPro) VALUES (?, 7, 0, 0)"_s,
                        {QString::fromUtf8(k)});
        db->ExecSQL(u"INSERT INTO Popisy (Identifikator, Zdroj) VALUES ('Skladba S1', 7)"_s);
        db->ExecSQL(u"INSERT INTO Podklady (Podklad) VALUES ('Zkušební protokol 12/2026')"_s);
        const QStringList vyrobci = Column(*db, u"SELECT ID FROM Vyrobci WHERE Zdroj = 7 ORDER BY Nazev"_s);
        const QStringList druhy = Column(*db, u"SELECT ID FROM KratkePopisy WHERE Zdroj = 7 ORDER BY Popis"_s);
        const QVariant popis = db->SelectValue(u"SELECT ID FROM Popisy WHERE Zdroj = 7"_s);
        const QVariant podklad = db->SelectValue(u"SELECT ID FROM Podklady WHERE Podklad LIKE 'Zku%'"_s);
        for (int i = 0; i < 12; ++i)
            db->ExecSQL(u"INSERT INTO Konstrukce (Nazev, Odolnost, Vyrobce, KratkyPopis, DlouhyPopis, Podklad, Zdroj) "
                        "VALUES (?, ?, ?, ?, ?, ?, 7)"_s,
                        {u"Konstrukce %1"_s.arg(i), 30 + 15 * i, vyrobci.at(i % 3), druhy.at(i % 2),
                         i % 4 == 0 ? popis : QVariant(1), i % 3 == 0 ? podklad : QVariant(1)});
        return db;
    }
    // A publishing run of author 7 whose connection is cut right after the server's commit of the
    // cut-th table.
    static void LoseAnswer(TLiteConnection& db, int cut)
    {
        TPgConnection connection;
        QString error;
        ASSERT_TRUE(connection.Open(pg->Settings(7), u"heslo-sedm"_s, &error)) << error.toStdString();
        TLostAnswer server(connection, cut);
        std::atomic<bool> abort{false};
        tMergeRun run{
            true, true, {NoUpdateYet(), QDateTime::currentDateTimeUtc()}, {NoUpdateYet(), connection.Now()}, &abort};
        QStringList errors;
        db.ExecSQL(u"UPDATE System SET TriggerStatus = 0"_s);
        bool lost = false;
        try {
            for (const QString& table : cTables) {
                TTableMerge merge(db, server, run, errors);
                merge.UpdateData(u"select * from "_s + table, tUpdateType::utAll, QString(), table, u"ID"_s);
            }
        } catch (const EDatabaseError&) {
            lost = true;
        }
        db.ExecSQL(u"UPDATE System SET TriggerStatus = 1"_s);
        ASSERT_TRUE(lost);
        ASSERT_EQ(server.commits, cut);
    }
    static QStringList Column(TLiteConnection& db, const QString& sql)
    {
        QStringList values;
        TLiteStatement st(db, sql);
        while (st.Step())
            values.append(st.Column(0).toString());
        return values;
    }
    static QString LocalReferences(TLiteConnection& db)
    {
        return Column(db, cReferences + u" ORDER BY r"_s).join(u';');
    }
    static QString ServerReferences()
    {
        // The server keeps the empty source document as one blank.
        return pg->Value(u"SELECT string_agg(r, ';' ORDER BY r) FROM ("_s + cReferences + u") x"_s)
            .replace(u"| |"_s, u"||"_s);
    }
    // The counts of author 7's rows on the server, table by table.
    static QString ServerCounts()
    {
        return pg->Value(u"SELECT (SELECT count(*) FROM Vyrobci WHERE Zdroj = 7) || ',' || (SELECT count(*) FROM "
                         "KratkePopisy WHERE Zdroj = 7) || ',' || (SELECT count(*) FROM Popisy WHERE Zdroj = 7) || ',' "
                         "|| (SELECT count(*) FROM Podklady) || ',' || (SELECT count(*) FROM Konstrukce)"_s);
    }
};

// A run whose answer to one of its commits was lost: the server holds what that table sent, the
// client does not know it. The next run finds every row again by its unique values, and every
// construction keeps what it referred to, here and on the server, with nothing twice.
TEST_F(SyncReferences, AnswerLostAfterEachCommitInTurnLosesNoReference)
{
    for (int cut = 1; cut <= int(cTables.size()); ++cut) {
        SCOPED_TRACE("cut after the commit of " + cTables.at(cut - 1).toStdString());
        ASSERT_TRUE(pg->Admin(u"DELETE FROM Konstrukce; DELETE FROM Vyrobci WHERE ID > 3;"
                              "DELETE FROM KratkePopisy WHERE ID > 12; DELETE FROM Popisy WHERE ID > 1;"
                              "DELETE FROM Podklady WHERE ID > 5; DELETE FROM Deleted;"_s));
        auto db = Entered(u"cut%1.db"_s.arg(cut));
        const QString original = LocalReferences(*db);
        ASSERT_FALSE(original.contains(u'?'));
        LoseAnswer(*db, cut);
        if (HasFatalFailure())
            return;

        TServer next;
        Run(next, *db, 7, u"heslo-sedm"_s);
        ASSERT_FALSE(next.isError()) << next.ErrorMessage().toStdString();
        EXPECT_EQ(LocalReferences(*db).toStdString(), original.toStdString());
        EXPECT_EQ(ServerReferences().toStdString(), original.toStdString());
        EXPECT_EQ(ServerCounts(), u"3,2,1,6,12"_s);
        EXPECT_EQ(db->SelectValue(u"SELECT count(*) FROM Konstrukce WHERE ID < 1"_s).toInt(), 0);
    }
}

// Between a run whose answer was lost and the next one the user renames or deletes a row the
// server already holds under the ID that run gave it: the next run goes on with the same IDs, so
// the server keeps one row, renamed or deleted, and every reference stands on both sides.
TEST_F(SyncReferences, AChangeAfterALostAnswerKeepsTheRowsTheServerWasGiven)
{
    struct Case
    {
        const char* what;
        int cut;
        const char16_t* change; // run with the triggers on, so that a deletion is recorded
        const char16_t* counts;
        const char16_t* present;
        const char16_t* gone;
    };
    const Case cases[] = {
        {"a construction renamed", 6, u"UPDATE Konstrukce SET Nazev = 'Konstrukce 5 nová' WHERE Nazev = 'Konstrukce 5'",
         u"3,2,1,6,12", u"SELECT count(*) FROM Konstrukce WHERE Nazev = 'Konstrukce 5 nová'",
         u"SELECT count(*) FROM Konstrukce WHERE Nazev = 'Konstrukce 5'"},
        {"a manufacturer renamed", 2, u"UPDATE Vyrobci SET Nazev = 'Kovo Liberec a.s.' WHERE Nazev = 'Kovo Liberec'",
         u"3,2,1,6,12", u"SELECT count(*) FROM Vyrobci WHERE Nazev = 'Kovo Liberec a.s.'",
         u"SELECT count(*) FROM Vyrobci WHERE Nazev = 'Kovo Liberec'"},
        {"a construction deleted", 6, u"DELETE FROM Konstrukce WHERE Nazev = 'Konstrukce 3'", u"3,2,1,6,11",
         u"SELECT count(*) FROM Konstrukce WHERE Nazev = 'Konstrukce 4'",
         u"SELECT count(*) FROM Konstrukce WHERE Nazev = 'Konstrukce 3'"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(pg->Admin(u"DELETE FROM Konstrukce; DELETE FROM Vyrobci WHERE ID > 3;"
                              "DELETE FROM KratkePopisy WHERE ID > 12; DELETE FROM Popisy WHERE ID > 1;"
                              "DELETE FROM Podklady WHERE ID > 5; DELETE FROM Deleted;"_s));
        auto db = Entered(u"zmena%1.db"_s.arg(++n));
        LoseAnswer(*db, c.cut);
        if (HasFatalFailure())
            return;
        ASSERT_EQ(pg->Value(QString::fromUtf16(c.gone)), u"1"_s) << "the lost run's rows are on the server";
        db->ExecSQL(QString::fromUtf16(c.change));
        // The change is a minute younger than what the lost run sent.
        db->ExecSQL(u"UPDATE System SET TriggerStatus = 0"_s);
        for (const QString& table : {u"Konstrukce"_s, u"Vyrobci"_s})
            db->ExecSQL(u"UPDATE %1 SET LastEdit = datetime('now', '+1 minute') WHERE ID < 1"_s.arg(table));
        db->ExecSQL(u"UPDATE System SET TriggerStatus = 1"_s);
        const QString expected = LocalReferences(*db);

        TServer next;
        Run(next, *db, 7, u"heslo-sedm"_s);
        ASSERT_FALSE(next.isError()) << next.ErrorMessage().toStdString();
        EXPECT_EQ(ServerCounts().toStdString(), QString::fromUtf16(c.counts).toStdString());
        EXPECT_EQ(pg->Value(QString::fromUtf16(c.present)).toStdString(), "1");
        EXPECT_EQ(pg->Value(QString::fromUtf16(c.gone)).toStdString(), "0");
        EXPECT_EQ(LocalReferences(*db).toStdString(), expected.toStdString());
        EXPECT_EQ(ServerReferences().toStdString(), expected.toStdString());
        EXPECT_EQ(db->SelectValue(u"SELECT count(*) FROM ServerIDs"_s).toInt(), 0);
    }
}

// Another author has published a manufacturer under the same name: the user's constructions move
// to that row, and no run resets them to the unknown manufacturer.
TEST_F(SyncReferences, SameNamePublishedByAnotherAuthorKeepsEveryLink)
{
    auto other = Local(u"osm.db"_s, 8);
    other->ExecSQL(u"INSERT INTO Vyrobci (Nazev, URL, Zdroj) VALUES ('Novák a syn', 'https://novak.example', 8)"_s);
    TServer second;
    Run(second, *other, 8, u"heslo-osm"_s);
    ASSERT_FALSE(second.isError()) << second.ErrorMessage().toStdString();
    const QString novak = pg->Value(u"SELECT ID FROM Vyrobci WHERE Nazev = 'Novák a syn'"_s);

    auto db = Entered(u"sedm.db"_s);
    const QString original = LocalReferences(*db);
    TServer server;
    Run(server, *db, 7, u"heslo-sedm"_s);
    ASSERT_FALSE(server.isError()) << server.ErrorMessage().toStdString();
    EXPECT_EQ(LocalReferences(*db).toStdString(), original.toStdString());
    EXPECT_EQ(ServerReferences().toStdString(), original.toStdString());
    EXPECT_EQ(db->SelectValue(u"SELECT count(*) FROM Konstrukce WHERE Vyrobce = ?"_s, {novak}).toInt(), 4);
    EXPECT_EQ(db->SelectValue(u"SELECT Zdroj FROM Vyrobci WHERE ID = ?"_s, {novak}).toInt(), 8)
        << "the other author's row came down in place of the user's";
    EXPECT_EQ(pg->Value(u"SELECT count(*) FROM Vyrobci WHERE Nazev = 'Novák a syn'"_s), u"1"_s);
    EXPECT_EQ(pg->Value(u"SELECT count(*) FROM Konstrukce WHERE Vyrobce = %1"_s.arg(novak)), u"4"_s);
}

// The user edits while a run waits for the server: the edit is stamped and numbered as ever (the
// run's transactions are on a connection of their own), nothing of it is rolled back, and it
// ends on the server.
TEST_F(SyncReferences, AnEditMadeDuringARunSurvivesAndIsPublished)
{
    OpenNew();
    const tServerSettings s = pg->Settings(7);
    _Ini().WriteString(u"Database.pg"_s, u"host"_s, s.host);
    _Ini().WriteInteger(u"Database.pg"_s, u"port"_s, s.port);
    _Ini().WriteString(u"Database.pg"_s, u"dbname"_s, s.database);
    ASSERT_TRUE(secrets->writeSecret(tServerSettings::PasswordKey(), u"heslo-sedm"_s));
    dm->Connection().ExecSQL(u"insert into Konstrukce (Nazev, Odolnost, Zdroj) values ('Před během', 30, 7)"_s);

    PGconn* lock = pg->OwnerConnection();
    PQclear(PQexec(lock, "BEGIN; LOCK TABLE Deleted IN ACCESS EXCLUSIVE MODE"));
    const auto waitFor = [](const std::function<bool()>& done) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 60000) {
            QCoreApplication::processEvents();
            QThread::msleep(20);
        }
        return done();
    };
    ASSERT_TRUE(RunUpdateDB(*dm, true, false));
    const bool waiting = waitFor([] {
        return pg->Value(u"SELECT count(*) FROM pg_stat_activity WHERE usename = 'autor_7' AND wait_event_type = "
                         "'Lock'"_s)
               == u"1"_s;
    });
    if (waiting) {
        dm->Connection().ExecSQL(u"insert into Konstrukce (Nazev, Odolnost, Zdroj) values ('Za běhu', 45, 7)"_s);
        // Numbered and stamped by the triggers, as outside a run.
        EXPECT_LT(dm->SelectAsInteger(u"select ID from Konstrukce where Nazev = 'Za běhu'"_s), 0);
        EXPECT_FALSE(
            dm->Connection().SelectValue(u"select LastEdit from Konstrukce where Nazev = 'Za běhu'"_s).isNull());
    }
    PQclear(PQexec(lock, "ROLLBACK"));
    PQfinish(lock);
    ASSERT_TRUE(waiting)
        << "the run did not wait for the server: " << dm->fLog.join(u'\n').toStdString()
        << pg->Value(
                 u"SELECT string_agg(usename || ':' || coalesce(wait_event_type, '-') || ':' || coalesce(query, ''), '; ') FROM pg_stat_activity"_s)
               .toStdString();
    ASSERT_TRUE(waitFor([this] { return dm->Editable(); }));
    EXPECT_TRUE(dm->fLog.join(u'\n').contains(u"Konec aktualizace"_s)) << dm->fLog.join(u'\n').toStdString();
    EXPECT_EQ(dm->SelectAsInteger(u"select TriggerStatus from System"_s), 1);

    // What the run did not take yet the next one publishes; nothing comes twice.
    ASSERT_TRUE(RunUpdateDB(*dm, true, true));
    ASSERT_TRUE(waitFor([this] { return dm->Editable(); }));
    EXPECT_EQ(pg->Value(u"SELECT string_agg(Nazev, ',' ORDER BY Nazev) FROM Konstrukce"_s), u"Před během,Za běhu"_s);
    EXPECT_EQ(dm->SelectAsInteger(u"select count(*) from Konstrukce where ID < 1"_s), 0);
    EXPECT_EQ(dm->SelectAsInteger(u"select count(*) from Konstrukce"_s), 2);
}

// A failed run says so in the status and the log and tries again on its timer, without a box.
TEST_F(SyncReferences, AFailedRunShowsItInTheStatusAndRetriesWithoutABox)
{
    OpenNew();
    tServerSettings s = pg->Settings(7);
    _Ini().WriteString(u"Database.pg"_s, u"host"_s, s.host);
    _Ini().WriteInteger(u"Database.pg"_s, u"port"_s, 1); // nobody there
    _Ini().WriteInteger(u"Database"_s, u"WaitOnError"_s, 5);
    QStringList status;
    dm->InfoProc = [&status](const QString& text) { status.append(text); };
    ASSERT_TRUE(RunUpdateDB(*dm, false, false));
    QElapsedTimer clock;
    clock.start();
    while (!dm->Editable() && clock.elapsed() < 60000) {
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(status.value(status.size() - 1), u"Chyba aktualizace"_s) << status.join(u'|').toStdString();
    EXPECT_TRUE(dm->fLog.join(u'\n').contains(u"Nelze se připojit k serveru"_s)) << dm->fLog.join(u'\n').toStdString();
    EXPECT_TRUE(host->told.isEmpty()) << host->told.join(u'\n').toStdString();
    EXPECT_TRUE(Server().ErrorTimer.isActive());
    EXPECT_EQ(Server().ErrorTimer.interval(), 5000);
    Server().ErrorTimer.stop();
}

} // namespace
} // namespace kx::test
