/*
 * Merges tables between two SQLite files built from one schema script and checks what each side
 * holds afterwards. A typical test seeds rows with fixed IDs and edit times, calls Merge() and
 * reads both files back, together with the fixture's errors, uploaded and refused. The merge
 * reaches the second file only through IMergeServer, while the tests use its connection directly.
 * Fresh() must come before the seeding because it replaces both databases, and it leaves the
 * triggers off so that seeded values stay as written. The end of the run's time window, CasDo, is
 * the publication time expected on confirmed rows.
 */
#include "database/TableMerge.h"
#include "database/dmKalorix.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kx::test {
namespace {

// A second database file of the same schema standing for the community server: its statements are
// those the merge sends, its new IDs one above the largest of the table.
class TLiteServer : public IMergeServer
{
public:
    // The order matters: the script creates the System table, so the triggers can be switched off
    // only after it has run. A failing statement throws out of the constructor and no half-built
    // server remains.
    explicit TLiteServer(const QString& file)
    {
        db.Open(file);
        db.ExecSQL(u"PRAGMA synchronous = OFF"_s);
        db.ExecText(QString::fromUtf8(DatabaseResource(u"KalorixDB.sql"_s)));
        db.ExecSQL(u"UPDATE System SET TriggerStatus = 0"_s);
    }
    tServerRows Select(const QString& sql, const QVariantList& params) override
    {
        // Counted before the statement is prepared, so a query that fails is counted too. The
        // abort test relies on this to show that the server was not asked at all.
        ++selects;
        TLiteStatement st(db, sql);
        // SQLite numbers its parameters from 1 and the list starts at 0, hence the shift.
        for (int i = 0; i < params.size(); ++i)
            st.Bind(i + 1, params.at(i));
        tServerRows rows;
        // The names are taken before the first step, so an answer without rows still tells its
        // columns.
        for (int i = 0; i < st.ColumnCount(); ++i)
            rows.columns.append(st.ColumnName(i));
        while (st.Step()) {
            QVariantList row;
            for (int i = 0; i < st.ColumnCount(); ++i)
                row.append(st.Column(i));
            rows.rows.append(row);
        }
        return rows;
    }
    int Exec(const QString& sql, const QVariantList& params) override { return db.ExecSQL(sql, params); }
    // MAX(ID) of an empty table is NULL, which reads as 0, so the first ID is 1. The counter is
    // shared by all tables and moves on with each call, so two IDs asked for before either row is
    // inserted still differ: with 3 as the largest ID the calls give 4 and then 5. The table name
    // is joined into the text because SQL cannot bind a name.
    qint64 UniqueID(const QString& table) override
    {
        const qint64 top = db.SelectValue(u"SELECT MAX(ID) FROM "_s + table).toLongLong();
        next = std::max(next, top + 1);
        return next++;
    }
    void Begin() override { db.ExecSQL(u"BEGIN"_s); }
    void Commit() override { db.ExecSQL(u"COMMIT"_s); }
    // SQLite reports an error for ROLLBACK when no transaction is open. It is swallowed here,
    // since an exception leaving a noexcept method would end the whole test program.
    void Rollback() noexcept override
    {
        try {
            db.ExecSQL(u"ROLLBACK"_s);
        } catch (...) {
        }
    }

    // Public so that the tests can seed and read the server's side without going through the merge
    // or raising the count of selects.
    TLiteConnection db;
    qint64 next = 0;
    int selects = 0;
};

class TableMergeTest : public ::testing::Test
{
protected:
    // The assertion stops a test early when there is no folder to hold the databases.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Fresh(u"a"_s);
    }
    // Both databases anew in a folder of their own, the local one in the state of a run (triggers off).
    void Fresh(const QString& folder)
    {
        // A folder name used twice within one test would reopen the existing files and run the
        // schema script over them, so a test that starts over passes a new name. SetUp() has
        // already taken "a".
        QDir().mkpath(dir.filePath(folder));
        server.reset();
        local.Close();
        local.Open(dir.filePath(folder + u"/Kalorix.db"_s));
        local.ExecSQL(u"PRAGMA synchronous = OFF"_s);
        local.ExecText(QString::fromUtf8(DatabaseResource(u"KalorixDB.sql"_s)));
        local.ExecSQL(u"UPDATE System SET TriggerStatus = 0"_s);
        server = std::make_unique<TLiteServer>(dir.filePath(folder + u"/server.db"_s));
        errors.clear();
        // The defaults are a full update with publishing allowed. Tests change single fields
        // afterwards, so a later Fresh() undoes such changes, though it leaves abort, uploaded and
        // refused alone.
        run.UpdateAll = true;
        run.PublicMyData = true;
        // Both ranges end at noon UTC on 1 March 2026, later than the edit times the tests seed.
        // Quick-update tests move only the start.
        run.CliRange = {NoUpdateYet(), QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC)};
        run.SerRange = run.CliRange;
        // The run keeps the address of the flag, so a test can set abort later without touching
        // the run again.
        run.AbortUpdate = &abort;
    }
    // A row the user adds with the triggers on (so it gets a local, negative ID), then the run's state.
    qint64 NewLocalVyrobce(const QString& name)
    {
        // The triggers must be on for this one insert, since they give the negative ID, and off
        // again before the merge. The ID is then looked up by name, so the name has to be unique
        // in the table.
        local.ExecSQL(u"UPDATE System SET TriggerStatus = 1"_s);
        local.ExecSQL(u"INSERT INTO Vyrobci (Nazev, Zdroj) VALUES (?, 7)"_s, {name});
        local.ExecSQL(u"UPDATE System SET TriggerStatus = 0"_s);
        return local.SelectValue(u"SELECT ID FROM Vyrobci WHERE Nazev = ?"_s, {name}).toLongLong();
    }
    void Konstrukce(TLiteConnection& db, qint64 id, const QString& name, qint64 vyrobce, const QString& lastEdit,
                    const QVariant& poznamka = QVariant())
    {
        // The server keeps empty texts as one blank.
        const QString empty = &db == &server->db ? u" "_s : QString(u""_s);
        // Resistance 30 and source 7 are the same for every row, so rows that also share a name
        // and manufacturer count as duplicates under uqAll_Konstrukce. A note left out is bound as
        // NULL, which differs from passing an empty text.
        db.ExecSQL(u"INSERT INTO Konstrukce (ID, Nazev, Typ, Velikost, MezniStavy, Odolnost, Vyrobce, Zdroj, LastEdit, "
                   "Poznamka) VALUES (?, ?, ?, ?, ?, 30, ?, 7, ?, ?)"_s,
                   {id, name, empty, empty, empty, vyrobce, lastEdit, poznamka});
    }
    void Merge(const QString& table)
    {
        // A new merge object for each call makes its counts those of this call alone. When
        // UpdateData() throws, the two assignments below are not reached and uploaded and refused
        // keep their earlier values.
        TTableMerge merge(local, *server, run, errors);
        merge.UpdateData(u"select * from "_s + table, tUpdateType::utAll, QString(), table, u"ID"_s);
        uploaded = merge.Uploaded();
        refused = merge.ErrorTable().rows.size();
    }
    static QVariant Value(TLiteConnection& db, const QString& sql, const QVariantList& params = {})
    {
        return db.SelectValue(sql, params);
    }

    // Declared first and therefore destroyed last: both connections close before the folder with
    // their files is removed.
    QTemporaryDir dir;
    TLiteConnection local;
    std::unique_ptr<TLiteServer> server;
    // Outlives the run's pointer to it, as members are destroyed in reverse order.
    std::atomic<bool> abort{false};
    tMergeRun run;
    QStringList errors;
    int uploaded = 0;
    qsizetype refused = 0;
};

TEST_F(TableMergeTest, NewLocalRowGetsServerIdOrMeetsItsTwinOrStaysLocal)
{
    struct Case
    {
        const char* name;
        bool upload;
        bool twinOnServer;
    };
    // Each case gets its own folder from its name, so an ID handed out in one case cannot shift
    // the expected 4 in another.
    for (const Case& c : {Case{"new id", true, false}, Case{"twin", true, true}, Case{"no upload", false, false}}) {
        SCOPED_TRACE(c.name);
        Fresh(QString::fromLatin1(c.name));
        run.PublicMyData = c.upload;
        const qint64 mine = NewLocalVyrobce(u"Stavby Novák"_s);
        // Without a negative ID the rest would prove nothing, as the row would not count as new
        // and local.
        ASSERT_LT(mine, 0);
        // A row of another table that refers to the new manufacturer shows whether the change of
        // ID is carried into references too.
        Konstrukce(local, 500, u"Stěna"_s, mine, u"2026-02-01 10:00:00"_s);
        // The twin shares the name but has source 9 instead of 7, so the source tells later which
        // copy the local row holds.
        if (c.twinOnServer)
            server->db.ExecSQL(u"INSERT INTO Vyrobci (ID, Nazev, Zdroj, LastEdit) VALUES (120, 'Stavby Novák', 9, "
                               "'2026-01-05 08:00:00')"_s);
        Merge(u"Vyrobci"_s);
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();

        const qint64 now = Value(local, u"SELECT ID FROM Vyrobci WHERE Nazev = 'Stavby Novák'"_s).toLongLong();
        const qint64 refers = Value(local, u"SELECT Vyrobce FROM Konstrukce WHERE ID = 500"_s).toLongLong();
        // Without publishing the negative ID and the reference to it must both survive, and the
        // server must not learn the name.
        if (!c.upload) {
            EXPECT_EQ(now, mine);
            EXPECT_EQ(refers, mine);
            EXPECT_EQ(Value(server->db, u"SELECT COUNT(*) FROM Vyrobci WHERE Nazev = 'Stavby Novák'"_s).toInt(), 0);
        } else if (c.twinOnServer) {
            // The local row takes the twin's ID with the construction's reference, and the twin's
            // copy comes down in the same merge.
            EXPECT_EQ(now, 120);
            EXPECT_EQ(refers, 120);
            EXPECT_EQ(Value(local, u"SELECT Zdroj FROM Vyrobci WHERE ID = 120"_s).toInt(), 9);
            EXPECT_EQ(Value(local, u"SELECT COUNT(*) FROM Vyrobci WHERE Nazev = 'Stavby Novák'"_s).toInt(), 1);
            // Meeting a twin changes the local ID but sends no row, so it does not count as an
            // upload.
            EXPECT_EQ(uploaded, 0);
        } else {
            EXPECT_EQ(now, 4);  // one above the server's seed rows
            EXPECT_EQ(refers, 4);
            EXPECT_EQ(Value(server->db, u"SELECT Nazev FROM Vyrobci WHERE ID = 4"_s).toString(), u"Stavby Novák"_s);
            EXPECT_EQ(uploaded, 1);
            // An uploaded row is stamped with the end of the window and not with the clock, which
            // makes the value exact enough to compare.
            EXPECT_EQ(MergeTime(Value(local, u"SELECT LastPub FROM Vyrobci WHERE ID = 4"_s)), run.CliRange.CasDo);
        }
    }
}

TEST_F(TableMergeTest, DeletionsTravelBothWaysAndUnpublishedOnesAreForgotten)
{
    run.UpdateAll = false;  // a quick update: server deletions of the window only
    // The window runs from 1 February to 1 March 2026. The rows below were edited on 1 January, so
    // their edit times alone give the merge no reason to move them.
    run.CliRange.CasOd = run.SerRange.CasOd = QDateTime(QDate(2026, 2, 1), QTime(0, 0), Qt::UTC);
    for (TLiteConnection* db : {&local, &server->db}) {
        Konstrukce(*db, 10, u"Strop A"_s, 1, u"2026-01-01 10:00:00"_s);
        Konstrukce(*db, 11, u"Strop B"_s, 1, u"2026-01-01 10:00:00"_s);
        Konstrukce(*db, 12, u"Strop C"_s, 1, u"2026-01-01 10:00:00"_s);
    }
    // The server's triggers are off, so this delete leaves no record. The records are written by
    // hand to choose their times: 10 February lies inside the window, 10 January before it.
    server->db.ExecSQL(u"DELETE FROM Konstrukce WHERE ID IN (10, 12)"_s);
    server->db.ExecSQL(u"INSERT INTO Deleted (TableName, ID, Tick) VALUES ('Konstrukce', 10, '2026-02-10 09:00:00'),"
                       "('Konstrukce', 12, '2026-01-10 09:00:00')"_s);
    local.ExecSQL(u"UPDATE System SET TriggerStatus = 1"_s);
    local.ExecSQL(u"DELETE FROM Konstrukce WHERE ID = 11"_s);  // with the triggers on: logged
    local.ExecSQL(u"UPDATE System SET TriggerStatus = 0"_s);
    // A negative ID was never given by the server, so there is no row to delete there and the
    // record can simply go.
    local.ExecSQL(u"INSERT INTO Deleted (TableName, ID) VALUES ('Konstrukce', -4)"_s);

    Merge(u"Konstrukce"_s);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(Value(local, u"SELECT COUNT(*) FROM Konstrukce WHERE ID = 10"_s).toInt(), 0);  // in the window
    EXPECT_EQ(Value(local, u"SELECT COUNT(*) FROM Konstrukce WHERE ID = 12"_s).toInt(), 1);  // before it
    EXPECT_EQ(Value(server->db, u"SELECT COUNT(*) FROM Konstrukce WHERE ID = 11"_s).toInt(), 0);
    // Both local records are gone: the one for 11 after the server deleted its row, the one for -4
    // without any counterpart.
    EXPECT_EQ(Value(local, u"SELECT COUNT(*) FROM Deleted"_s).toInt(), 0);
}

TEST_F(TableMergeTest, NewerSideWinsAndEqualRowsAreOnlyConfirmed)
{
    // Four situations in one table: 20 is newer on the server, 21 is newer here, 22 has equal
    // times and 23 exists on the server alone. Differing names show which copy won.
    Konstrukce(local, 20, u"Stěna starší"_s, 1, u"2026-01-01 10:00:00"_s);
    Konstrukce(server->db, 20, u"Stěna novější"_s, 1, u"2026-02-01 10:00:00"_s);
    Konstrukce(local, 21, u"Sloup novější"_s, 1, u"2026-02-01 10:00:00"_s, u""_s);
    Konstrukce(server->db, 21, u"Sloup starší"_s, 1, u"2026-01-01 10:00:00"_s);
    Konstrukce(local, 22, u"Nosník"_s, 1, u"2026-01-01 10:00:00"_s);
    Konstrukce(server->db, 22, u"Nosník"_s, 1, u"2026-01-01 10:00:00"_s);
    Konstrukce(server->db, 23, u"Podhled jen na serveru"_s, 1, u"2026-01-01 10:00:00"_s, u" "_s);
    local.ExecSQL(u"UPDATE Konstrukce SET Aktivni = 0 WHERE ID = 20"_s);  // the local hiding is kept

    Merge(u"Konstrukce"_s);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_EQ(Value(local, u"SELECT Nazev FROM Konstrukce WHERE ID = 20"_s).toString(), u"Stěna novější"_s);
    // The server's copy replaces the name of row 20 but must not bring back a row the user has
    // hidden.
    EXPECT_EQ(Value(local, u"SELECT Aktivni FROM Konstrukce WHERE ID = 20"_s).toInt(), 0);
    EXPECT_EQ(Value(server->db, u"SELECT Nazev FROM Konstrukce WHERE ID = 21"_s).toString(), u"Sloup novější"_s);
    // An empty text travels to the server as one blank and back as an empty text.
    EXPECT_EQ(Value(server->db, u"SELECT Poznamka FROM Konstrukce WHERE ID = 21"_s).toString(), u" "_s);
    // A Qt null string equals an empty one, so this fails if the server's blank came through
    // unchanged.
    EXPECT_EQ(Value(local, u"SELECT Poznamka FROM Konstrukce WHERE ID = 23"_s).toString(), QString());
    // Row 21 alone went up; 20 and 23 came down and 22 stayed.
    EXPECT_EQ(uploaded, 1);
    // Rows with equal edit times are left alone in a full update, and a row that came down gets no
    // publication time.
    EXPECT_TRUE(Value(local, u"SELECT LastPub FROM Konstrukce WHERE ID = 22"_s).isNull());
    EXPECT_TRUE(Value(local, u"SELECT LastPub FROM Konstrukce WHERE ID = 20"_s).isNull());
    EXPECT_EQ(MergeTime(Value(local, u"SELECT LastPub FROM Konstrukce WHERE ID = 21"_s)), run.CliRange.CasDo);
}

TEST_F(TableMergeTest, QuickUpdateConfirmsTheRowsPublishedLastRun)
{
    run.UpdateAll = false;
    run.CliRange.CasOd = run.SerRange.CasOd = QDateTime(QDate(2026, 2, 1), QTime(0, 0), Qt::UTC);
    Konstrukce(local, 24, u"Sloup"_s, 1, u"2026-01-01 10:00:00"_s);
    // The publication time equals the start of the window exactly, so the lower bound must include
    // it. The edit time of 1 January would not bring the row in.
    local.ExecSQL(u"UPDATE Konstrukce SET LastPub = '2026-02-01 00:00:00' WHERE ID = 24"_s);
    Konstrukce(server->db, 24, u"Sloup"_s, 1, u"2026-01-01 10:00:00"_s);
    // The older time on the server shows that the last publication did not get through to its end
    // there, although the contents agree.
    server->db.ExecSQL(u"UPDATE Konstrukce SET LastPub = '2026-01-15 00:00:00' WHERE ID = 24"_s);
    Konstrukce(local, 25, u"Nosník"_s, 1, u"2026-01-01 10:00:00"_s);  // unchanged, outside the window

    Merge(u"Konstrukce"_s);
    EXPECT_TRUE(errors.isEmpty());
    // Confirming moves the local publication time to the end of the window without sending the
    // row, so nothing is counted.
    EXPECT_EQ(uploaded, 0);
    EXPECT_EQ(MergeTime(Value(local, u"SELECT LastPub FROM Konstrukce WHERE ID = 24"_s)), run.CliRange.CasDo);
    EXPECT_TRUE(Value(local, u"SELECT LastPub FROM Konstrukce WHERE ID = 25"_s).isNull());
    EXPECT_EQ(Value(server->db, u"SELECT COUNT(*) FROM Konstrukce WHERE ID = 25"_s).toInt(), 0);
}

TEST_F(TableMergeTest, DuplicateServerRowIsSkippedAndTheWalkGoesOn)
{
    // Row 30 is on both sides, so locally it already holds the values that 31 will bring.
    Konstrukce(local, 30, u"Strop"_s, 1, u"2026-01-01 10:00:00"_s);
    Konstrukce(server->db, 30, u"Strop"_s, 1, u"2026-01-01 10:00:00"_s);
    // The same unique values under another ID breaks uqAll_Konstrukce locally.
    server->db.ExecSQL(u"DROP INDEX uqAll_Konstrukce"_s);
    Konstrukce(server->db, 31, u"Strop"_s, 1, u"2026-01-02 10:00:00"_s);
    // Row 32 has a higher ID than the duplicate, so its arrival shows that the walk did not end at
    // 31.
    Konstrukce(server->db, 32, u"Střecha"_s, 1, u"2026-01-02 10:00:00"_s);

    Merge(u"Konstrukce"_s);
    // A duplicate is passed over silently and does not reach the error list.
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(Value(local, u"SELECT COUNT(*) FROM Konstrukce WHERE ID = 31"_s).toInt(), 0);
    EXPECT_EQ(Value(local, u"SELECT Nazev FROM Konstrukce WHERE ID = 32"_s).toString(), u"Střecha"_s);
}

TEST_F(TableMergeTest, RefusedServerWriteIsAnErrorAndLocalFailureChangesNothing)
{
    // The trigger refuses one name only, so a single merge meets both a refused row and an
    // accepted one.
    server->db.ExecSQL(u"CREATE TRIGGER refuse BEFORE INSERT ON Konstrukce WHEN NEW.Nazev = 'Zakázaná' "
                       "BEGIN SELECT RAISE(ABORT, 'zápis odmítnut'); END"_s);
    Konstrukce(local, 40, u"Zakázaná"_s, 1, u"2026-01-01 10:00:00"_s);
    Konstrukce(local, 41, u"Povolená"_s, 1, u"2026-01-01 10:00:00"_s);
    Merge(u"Konstrukce"_s);
    // An assertion and not an expectation, because first() on an empty list is undefined.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains(u"zápis odmítnut"_s));
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(uploaded, 1);
    // A refused row gets no publication time, while 41 after it is still uploaded.
    EXPECT_TRUE(Value(local, u"SELECT LastPub FROM Konstrukce WHERE ID = 40"_s).isNull());

    // A local write that fails for another reason ends the merge and leaves both sides as they were.
    errors.clear();
    // Row 41 is on both sides by now. The record asks for its deletion on the server, so the
    // failure that follows can show whether that step was undone as well.
    local.ExecSQL(u"INSERT INTO Deleted (TableName, ID) VALUES ('Konstrukce', 41)"_s);
    Konstrukce(server->db, 42, u"Nová ze serveru"_s, 1, u"2026-01-01 10:00:00"_s);
    // This is no clash of unique values, which would merely be skipped as in the test above. Row
    // 42 has to be inserted locally and so runs into the trigger.
    local.ExecSQL(u"CREATE TRIGGER broken BEFORE INSERT ON Konstrukce BEGIN SELECT RAISE(ABORT, 'disk'); END"_s);
    EXPECT_THROW(Merge(u"Konstrukce"_s), EDatabaseError);
    // The record is still there and the server still has row 41, so the deletion can be done by a
    // later run.
    EXPECT_EQ(Value(local, u"SELECT COUNT(*) FROM Deleted WHERE ID = 41"_s).toInt(), 1);
    EXPECT_EQ(Value(server->db, u"SELECT COUNT(*) FROM Konstrukce WHERE ID = 41"_s).toInt(), 1);
}

TEST_F(TableMergeTest, AbortStopsBeforeTheTableAndForeignNamesAreRefused)
{
    abort = true;
    EXPECT_THROW(Merge(u"Konstrukce"_s), EUpdateAborted);
    // The flag is looked at before the first query, so the server has seen none.
    EXPECT_EQ(server->selects, 0);
    // Cleared first, so that the exception below comes from the table name and not from the abort.
    abort = false;
    EXPECT_THROW(Merge(u"Konstrukce; DROP TABLE System"_s), EDatabaseError);
}

TEST_F(TableMergeTest, UniqueValuesFindTheServerTwin)
{
    Konstrukce(local, -3, u"Stěna"_s, 1, u"2026-01-01 10:00:00"_s);
    Konstrukce(server->db, 120, u"Stěna"_s, 1, u"2026-01-01 10:00:00"_s);
    Konstrukce(server->db, 121, u"Stěna jiná"_s, 1, u"2026-01-01 10:00:00"_s);
    TTableMerge merge(local, *server, run, errors);
    // Row 120 agrees in all unique values and 121 differs in name, so -3 is answered with 120.
    EXPECT_EQ(merge.UniqueIDFromData(-3, u"Konstrukce"_s), 120);
    local.ExecSQL(u"UPDATE Konstrukce SET Odolnost = 45 WHERE ID = -3"_s);
    // With resistance 45 against 30 no server row matches any more, and the method gives back the
    // ID it was asked about.
    EXPECT_EQ(merge.UniqueIDFromData(-3, u"Konstrukce"_s), -3);
    // An empty text is looked up as the blank the server keeps.
    local.ExecSQL(u"UPDATE KratkePopisy SET ID = -1 WHERE ID = 1"_s);
    // The same seed row stands on both sides, as -1 here and as 1 on the server. Its text there is
    // now one blank, so looking for an empty text as it is would find nothing.
    server->db.ExecSQL(u"UPDATE KratkePopisy SET Popis = ' ' WHERE ID = 1"_s);
    EXPECT_EQ(merge.UniqueIDFromData(-1, u"KratkePopisy"_s), 1);
}

TEST(DateTimeAsSQLiteTest, MidnightHasNoTimePart)
{
    // The quotes belong to the result, which goes into a statement as a finished literal.
    EXPECT_EQ(DateTimeAsSQLite(QDateTime(QDate(2026, 5, 4), QTime(0, 0), Qt::UTC)), u"'2026-05-04'"_s);
    // Milliseconds are padded to three digits, so 10 becomes .010 and times sort correctly as
    // text.
    EXPECT_EQ(DateTimeAsSQLite(QDateTime(QDate(2026, 5, 4), QTime(7, 8, 9, 10), Qt::UTC)),
              u"'2026-05-04 07:08:09.010'"_s);
}

} // namespace
} // namespace kx::test
