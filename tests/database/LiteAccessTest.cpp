/*
 * Runs the query object and its connection against a real SQLite file that is made anew, with
 * three known rows, for each fixture test. A test sets its handlers, writable fields or calculated
 * fields, opens the query, moves and edits through it, then checks the outcome with direct
 * statements on the same connection. Reading around the query object tells what is stored from
 * what the object only holds in memory. The mapping of declared types, transactions and use from
 * two threads are tested beside it.
 */
#include "database/LiteQuery.h"

#include <QDate>
#include <QDateTime>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <atomic>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

class LiteAccess : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        c.Open(dir.filePath(u"t.db"_s));
        c.ExecSQL(u"PRAGMA synchronous = OFF"_s);  // speed only
        // Row 1 fills every column, rows 2 and 3 leave theirs NULL from Day on, so both sides of
        // each conversion have data. INTEGER PRIMARY KEY makes ID the engine's row number: an
        // insert without an ID gets the highest one plus 1.
        c.ExecText(u"CREATE TABLE T (ID INTEGER PRIMARY KEY, Name CHAR(20), Flag BOOLEAN, Day DATE, Stamp DATETIME, "
                   u"Big INT64, Data BLOB, Amount REAL);"
                   u"INSERT INTO T (ID, Name, Flag, Day, Stamp, Big, Data, Amount) VALUES "
                   u"(1, 'alfa', 1, '2024-03-05', '2024-03-31 02:30:00', 9007199254740993, x'00FF', 1.5), "
                   u"(2, 'beta', 0, NULL, NULL, NULL, NULL, NULL), (3, 'Gama', 1, NULL, NULL, NULL, NULL, NULL);"_s);
        // The fixed order lets tests rely on positions: alfa is row 0, beta row 1, Gama row 2.
        q.SQL = u"select * from T order by ID"_s;
        q.UpdatingTable = u"T"_s;
        q.KeyFields = {u"ID"_s};
    }
    // The condition is pasted in as SQL, and its default 1 is true for every row.
    int Count(const QString& where = u"1"_s) { return c.SelectValue(u"select count(*) from T where "_s + where).toInt(); }

    // Members are destroyed in reverse order: the query goes before the connection it points to,
    // and the connection before the directory that holds its file.
    QTemporaryDir dir;
    TLiteConnection c;
    TLiteQuery q{&c};
};

// DATE and DATETIME share a beginning, as do INT64 and INTEGER, so a match on the first letters
// alone would mix them up. Lengths in brackets must not matter, and a column without a declared
// type counts as Blob.
TEST(FieldKinds, FromDeclaredTypes)
{
    struct Case
    {
        const char16_t* decl;
        FieldKind kind;
    };
    // clang-format off
    const Case cases[] = {
        {u"BOOLEAN", FieldKind::Boolean},  {u"DATE", FieldKind::Date},       {u"DATETIME", FieldKind::DateTime},
        {u"INT64", FieldKind::Int64},      {u"BLOB", FieldKind::Blob},       {u"INTEGER", FieldKind::Integer},
        {u"SMALLINT", FieldKind::Integer}, {u"CHAR(50)", FieldKind::Text},   {u"NCHAR(128)", FieldKind::Text},
        {u"TEXT(255)", FieldKind::Text},   {u"GUID", FieldKind::Text},       {u"UNIQUEIDENTIFIER", FieldKind::Text},
        {u"REAL", FieldKind::Float},       {u"", FieldKind::Blob},
    };
    // clang-format on
    for (const Case& k : cases)
        EXPECT_EQ(FieldKindOfDeclType(QString::fromUtf16(k.decl)), k.kind) << QString::fromUtf16(k.decl).toStdString();
}

TEST_F(LiteAccess, ValuesTakeTheKindOfTheirColumn)
{
    // Zero would mean a library built without mutexes, and the test with the worker thread depends
    // on them.
    EXPECT_TRUE(sqlite3_threadsafe());
    q.Open();
    ASSERT_EQ(q.RecordCount(), 3);
    // SQLite stores the flag as the integer 1, so the Bool can only come from the declared type.
    // The lower-case name also shows that fields are found regardless of case.
    EXPECT_EQ(q.Value(u"flag"_s).typeId(), QMetaType::Bool);
    EXPECT_TRUE(q.Value(u"Flag"_s).toBool());
    EXPECT_EQ(q.Value(u"Day"_s).toDate(), QDate(2024, 3, 5));
    // A wall-clock time inside the daylight-saving gap of the test's zone stays as written.
    EXPECT_EQ(DateTimeToDb(q.Value(u"Stamp"_s).toDateTime()), u"2024-03-31 02:30:00"_s);
    // This is 2^53 + 1, which a double cannot hold: a detour through floating point would give
    // ...992.
    EXPECT_EQ(q.Value(u"Big"_s).toLongLong(), 9007199254740993LL);
    // The length is given because the first byte is zero and would otherwise end the literal.
    EXPECT_EQ(q.Value(u"Data"_s).toByteArray(), QByteArray("\x00\xFF", 2));
    EXPECT_DOUBLE_EQ(q.Value(u"Amount"_s).toDouble(), 1.5);
    q.Next();
    EXPECT_TRUE(q.IsNull(u"Day"_s));
    // Written back, each value is stored in its own form.
    q.First();
    q.Edit();
    q.SetValue(u"Name"_s, u"alfa2"_s);
    q.Post();
    // The engine joins the values itself, so the text shows the stored form and not a conversion
    // made by the query object.
    EXPECT_EQ(c.SelectValue(u"select Stamp || '/' || Day || '/' || Big from T where ID = 1"_s).toString(),
              u"2024-03-31 02:30:00/2024-03-05/9007199254740993"_s);
}

TEST_F(LiteAccess, BoundParametersAreLiteral)
{
    const QString evil = u"x'); DROP TABLE T; -- \"q\"; ;;"_s;
    c.ExecSQL(u"INSERT INTO T (ID, Name) VALUES (?, ?)"_s, {10, evil});
    // SQLite numbers :n as parameter 1 and the ? after it as 2, so the first positional value has
    // to land in the second place, not the first.
    TLiteQuery p(&c, u"select Name from T where Name = :n and ID = ?"_s);
    p.SetParam(u"n"_s, evil);
    p.PositionalParams = {10};
    p.Open();
    ASSERT_EQ(p.RecordCount(), 1);
    EXPECT_EQ(p.AsString(u"Name"_s), evil);
    // Three rows plus the inserted one; the count also proves that the table still exists.
    EXPECT_EQ(Count(), 4);
}

TEST_F(LiteAccess, InsertEditPostCancelDelete)
{
    int newRecords = 0, afterPosts = 0;
    q.OnNewRecord = [&](TLiteQuery& d) {
        ++newRecords;
        d.SetValue(u"Flag"_s, true);
    };
    q.AfterPost = [&](TLiteQuery&) { ++afterPosts; };
    q.Open();
    q.Insert();
    EXPECT_EQ(q.State(), TDataSetState::Insert);
    q.SetValue(u"Name"_s, u"delta"_s);
    q.Cancel();
    EXPECT_EQ(Count(), 3);
    EXPECT_EQ(q.RecordCount(), 3);

    q.Append();
    q.SetValue(u"Name"_s, u"delta"_s);
    q.Post();
    // The cancelled insert ran the handler too, while AfterPost below counts just the one that was
    // posted.
    EXPECT_EQ(newRecords, 2);
    EXPECT_EQ(afterPosts, 1);
    EXPECT_EQ(q.RecordCount(), 4);
    EXPECT_EQ(q.Value(u"ID"_s).toInt(), 4);  // the engine's number came back
    EXPECT_EQ(Count(u"Name = 'delta' and Flag = 1"_s), 1);

    q.Edit();
    q.SetValue(u"Name"_s, u"epsilon"_s);
    q.Cancel();
    // Cancel goes back to the last posted value, delta.
    EXPECT_EQ(q.AsString(u"Name"_s), u"delta"_s);
    q.Edit();
    q.SetValue(u"Name"_s, u"epsilon"_s);
    q.Next();  // moving posts the pending edit
    EXPECT_EQ(Count(u"Name = 'epsilon'"_s), 1);

    // With true as the last argument case is ignored, so GAMA finds Gama.
    ASSERT_TRUE(q.Locate({u"name"_s}, {u"GAMA"_s}, true));
    q.Delete();
    EXPECT_EQ(Count(), 3);
    EXPECT_EQ(q.RecordCount(), 3);
    EXPECT_FALSE(q.Locate({u"Name"_s}, {u"gama"_s}, true));
}

TEST_F(LiteAccess, OnlyChangedAndAllowedFieldsAreWritten)
{
    q.UpdatableFields = {u"Flag"_s};
    q.Open();
    // The query has already read alfa. If Post wrote back the whole row, or the Name set below,
    // this newer value would be lost; writing Flag alone gives "changed elsewhere" followed by 0.
    c.ExecSQL(u"UPDATE T SET Name = 'changed elsewhere' WHERE ID = 1"_s);
    q.Edit();
    q.SetValue(u"Flag"_s, false);
    q.SetValue(u"Name"_s, u"ignored"_s);
    q.Post();
    EXPECT_EQ(c.SelectValue(u"select Name || Flag from T where ID = 1"_s).toString(), u"changed elsewhere0"_s);
}

TEST_F(LiteAccess, FiltersBookmarksAndRefresh)
{
    q.Open();
    // Positions count from 0, so this is Gama with ID 3.
    q.MoveTo(2);
    const TBookmark mark = q.GetBookmark();
    q.SetFilter([](const TLiteRecord& r) { return r.Value(u"Flag"_s).toBool(); });
    EXPECT_EQ(q.RecordCount(), 3);  // not before Filtered
    q.SetFiltered(true);
    EXPECT_EQ(q.RecordCount(), 2);
    // Under the filter Gama stands at position 1 instead of 2, so a bookmark that kept the
    // position would miss it.
    EXPECT_TRUE(q.GotoBookmark(mark));
    EXPECT_EQ(q.AsString(u"Name"_s), u"Gama"_s);
    // Rows come and go with the database; the bookmark finds its row by key.
    c.ExecSQL(u"INSERT INTO T (ID, Name, Flag) VALUES (0, 'nula', 1)"_s);
    q.Refresh();
    // The rows are now nula, alfa and Gama; the current row is still Gama although it moved down
    // by one.
    EXPECT_EQ(q.RecordCount(), 3);
    EXPECT_EQ(q.AsString(u"Name"_s), u"Gama"_s);
    q.SetFiltered(false);
    c.ExecSQL(u"DELETE FROM T WHERE ID = 3"_s);
    q.Refresh();
    EXPECT_FALSE(q.GotoBookmark(mark));
    EXPECT_EQ(q.RecordCount(), 3);
    // A filter that throws hides the row instead of failing.
    q.SetFilter([](const TLiteRecord& r) { return r.Value(u"Nic"_s).toBool(); });
    q.SetFiltered(true);
    // No column is called Nic, so the lookup fails for each row and none is left.
    EXPECT_TRUE(q.IsEmpty());
    EXPECT_TRUE(q.Eof());
}

TEST_F(LiteAccess, CalculatedFieldsFollowEveryRow)
{
    q.AddCalcField(u"Upper"_s, FieldKind::Text);
    q.OnCalcFields = [](TLiteQuery& d) {
        // Throwing before SetValue leaves Upper unset for beta. Once the name becomes omega, Post
        // runs the handler again and it gets through.
        if (d.AsString(u"Name"_s) == u"beta")
            throw EDatabaseError(u"x"_s);
        d.SetValue(u"Upper"_s, d.AsString(u"Name"_s).toUpper());
    };
    q.Open();
    EXPECT_EQ(q.AsString(u"Upper"_s), u"ALFA"_s);
    q.Next();
    EXPECT_TRUE(q.IsNull(u"Upper"_s));  // the error left it as it was
    q.Edit();
    q.SetValue(u"Name"_s, u"omega"_s);
    q.Post();
    EXPECT_EQ(q.AsString(u"Upper"_s), u"OMEGA"_s);
    EXPECT_TRUE(q.IsCalcField(q.FieldIndex(u"upper"_s)));
}

TEST_F(LiteAccess, RowRenumberedByATriggerComesBack)
{
    // The new row is inserted as number 4, then the trigger moves it to 1 - 10 = -9. The engine
    // still reports 4 as the last inserted number, so that number alone no longer finds the row.
    c.ExecText(u"CREATE TRIGGER tr AFTER INSERT ON T BEGIN UPDATE T SET ID = (SELECT MIN(ID) FROM T) - 10 WHERE "
               u"rowid = NEW.rowid; END;"
               u"CREATE VIEW V AS SELECT T.*, upper(Name) AS Shown FROM T WHERE Flag = 1;"_s);
    TLiteQuery v(&c, u"select * from V"_s);
    // A plain view takes no INSERT, so the write goes to the table while the row is read back
    // through the view.
    v.UpdatingTable = u"T"_s;
    v.KeyFields = {u"ID"_s};
    v.Open();
    v.Insert();
    v.SetValue(u"Name"_s, u"nový"_s);
    // Without the flag the row would fall outside the view's condition and could not be read back
    // from it.
    v.SetValue(u"Flag"_s, true);
    v.Post();
    EXPECT_EQ(v.Value(u"ID"_s).toInt(), -9);
    EXPECT_EQ(v.AsString(u"Shown"_s), u"NOVý"_s);  // the engine's upper() is ASCII only
}

TEST_F(LiteAccess, TransactionRollsBackUnlessCommitted)
{
    {
        // Leaving the block without Commit is what undoes the delete.
        TLiteTransaction t(c);
        c.ExecSQL(u"DELETE FROM T"_s);
    }
    EXPECT_EQ(Count(), 3);
    {
        TLiteTransaction t(c);
        c.ExecSQL(u"DELETE FROM T WHERE ID = 1"_s);
        t.Commit();
    }
    EXPECT_EQ(Count(), 2);
    EXPECT_THROW(c.ExecSQL(u"select * from Nic"_s), EDatabaseError);
}

// The synchronisation worker runs statements on the module's connection while the main thread
// reads through it: serialized mode keeps them apart.
TEST_F(LiteAccess, ConnectionIsSharedWithAWorker)
{
    std::atomic<bool> failed{false};
    std::thread worker([&] {
        // An exception that left the thread function would end the whole program, so it is turned
        // into a flag.
        try {
            for (int i = 0; i < 200; ++i)
                c.ExecSQL(u"INSERT INTO T (Name) VALUES (?)"_s, {QString::number(i)});
        } catch (...) {
            failed = true;
        }
    });
    for (int i = 0; i < 50; ++i) {
        TLiteQuery r(&c, u"select count(*) as N from T"_s);
        r.Open();
        // The worker may have added anything from 0 to 200 rows by now, so just the lower bound is
        // certain.
        EXPECT_GE(r.Value(0).toInt(), 3);
    }
    // The final count of 3 + 200 is settled only after the join, and a thread destroyed while
    // still joinable would end the program.
    worker.join();
    EXPECT_FALSE(failed);
    EXPECT_EQ(Count(), 203);
}

} // namespace
} // namespace kx
