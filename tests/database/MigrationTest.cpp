/*
 * Opens database files of older versions through the data module and checks that they end up at
 * version 14 with their rows intact. A test builds its file from a script, lets the module migrate
 * it, then opens it again with a connection of its own and compares schema and rows as text. The
 * expected schema is not written down here: it is read from a database created fresh in the same
 * test. A successful migration still ends in an EAbort, because the program is to restart, so the
 * host's counters and messages tell success from refusal or failure.
 */
#include "DatabaseFixture.h"
#include "support/Paths.h"

#include "core/app/Exceptions.h"
#include "core/text/Encodings.h"
#include "core/text/TextFile.h"
#include "database/LiteAccess.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace kx::test {
namespace {

// Trigger and view texts may be laid out differently in a migrated and a fresh file; with each run
// of whitespace made one space, just the wording counts.
QString Normalized(QString sql)
{
    return sql.replace(QRegularExpression(u"\\s+"_s), u" "_s).trimmed();
}

// Each row becomes one string with "|" between its cells. NULL is spelled out, so it differs from
// an empty text, which leaves nothing between the bars.
QStringList Rows(TLiteConnection& c, const QString& sql)
{
    QStringList rows;
    TLiteStatement st(c, sql);
    while (st.Step()) {
        QStringList cells;
        for (int i = 0; i < st.ColumnCount(); ++i) {
            const QVariant v = st.Column(i, FieldKind::Text);
            cells.append(v.isNull() ? u"NULL"_s : v.toString());
        }
        rows.append(cells.join(u'|'));
    }
    return rows;
}

// The schema of a database as the engine reports it: columns with types, defaults and keys,
// indexes with their columns, triggers and views with their text.
QStringList Schema(TLiteConnection& c)
{
    QStringList out;
    // Sorting by type and name makes the result independent of the order in which a migration
    // created things. The engine's own sqlite_ entries are left out.
    for (const QString& row : Rows(c, u"select type, name, sql from sqlite_master where name not like 'sqlite_%' "
                                      u"order by type, name"_s)) {
        // The SQL text can itself contain bars. Type and name come first and are safe to pick by
        // position; the remaining parts are joined again where the text is used.
        const QStringList p = row.split(u'|');
        const QString type = p[0], name = p[1];
        // Tables are compared by their columns and not by their SQL, since a column added later
        // leaves a different text than a table created whole. Column order still counts.
        if (type == u"table") {
            out.append(u"table "_s + name);
            for (const QString& col : Rows(c, u"select name, type, \"notnull\", dflt_value, pk from "
                                              u"pragma_table_info('%1')"_s.arg(name)))
                out.append(u"  "_s + col);
            // Indexes are listed under their table, which also brings in those the engine makes
            // for UNIQUE and key constraints. Their own entries in sqlite_master are passed over
            // by the branches here.
            for (const QString& idx : Rows(c, u"select name, \"unique\" from pragma_index_list('%1') order by name"_s
                                                  .arg(name))) {
                // The row also holds the unique flag, so the name is the part before the first
                // bar.
                const QString iname = idx.section(u'|', 0, 0);
                out.append(u"  index "_s + idx + u" ("_s
                           + Rows(c, u"select name from pragma_index_info('%1') order by seqno"_s.arg(iname))
                                 .join(u", "_s)
                           + u')');
            }
        } else if (type == u"trigger" || type == u"view") {
            out.append(type + u' ' + name + u": "_s + Normalized(p.mid(2).join(u'|')));
        }
    }
    return out;
}

class Migration : public DatabaseFixture
{
protected:
    // Builds a file from a fixture script of tests/data/database.
    QString Fixture(const QString& name, const QString& base = QString())
    {
        const QString file = Path(u"m/Kalorix.db"_s);
        QDir().mkpath(Path(u"m"_s));
        // The base is only a switch: any non-empty text first creates a current database, and the
        // script then runs on top of it.
        if (!base.isEmpty()) {
            EXPECT_TRUE(dm->CreateNewDatabase(file));
        }
        // The connection lasts for this call only, so the data module later opens the file without
        // it.
        TLiteConnection c;
        c.Open(file);
        c.ExecText(QString::fromUtf8(ReadFileBytes((kx::test::DataDir() + QStringLiteral("/database/")) + name)));
        return file;
    }
    // Opens the file; a migration ends the opening with the restart.
    void Migrate(const QString& file, int author = 150)
    {
        // Both a finished and a failed migration throw EAbort; one restart is what marks the
        // finished one. The messages told to the user are printed when that count is wrong.
        EXPECT_THROW(dm->OpenDatabase(file, author), EAbort);
        EXPECT_EQ(host->restarts, 1) << host->told.join(u"\n"_s).toStdString();
        EXPECT_FALSE(dm->Enabled());
    }
    QStringList FreshSchema()
    {
        // The fresh database goes into its own folder, beside the migrated file.
        const QString file = Path(u"fresh/Kalorix.db"_s);
        EXPECT_TRUE(dm->CreateNewDatabase(file));
        TLiteConnection c;
        c.Open(file);
        return Schema(c);
    }
    void ExpectCurrentSchema(TLiteConnection& c)
    {
        const QStringList fresh = FreshSchema();
        const QStringList migrated = Schema(c);
        // Joined into one string, a mismatch shows both whole schemas in the test output.
        EXPECT_EQ(migrated.join(u"\n"_s).toStdString(), fresh.join(u"\n"_s).toStdString());
        // A list of exactly one entry also demands that System has a single row.
        EXPECT_EQ(Rows(c, u"select VerzeDB, TriggerStatus from System"_s), QStringList{u"14|1"_s});
    }
};

TEST_F(Migration, Version3)
{
    const QString file = Fixture(u"v3.sql"_s);
    Migrate(file);
    TLiteConnection c;
    c.Open(file);
    ExpectCurrentSchema(c);
    // The author number given when opening becomes the ID of the System row; it is also the Zdroj
    // of the author's own constructions below.
    EXPECT_EQ(Rows(c, u"select ID from System"_s), QStringList{u"150"_s});
    // Sample rows gone, the others local (negated), filled, active, with references following.
    EXPECT_EQ(Rows(c, u"select ID, Nazev, Typ, Velikost, KratkyPopis, DlouhyPopis, Vyrobce, JeUzaver, JeMinOdolnost, "
                      u"Aktivni, Zdroj from Konstrukce order by ID"_s),
              (QStringList{u"-11|Dveře|D1|800|2|1|-2|1|1|1|300"_s, u"-10|Stěna SDK|W112||3|-3|1|0|0|1|150"_s}));
    EXPECT_EQ(Rows(c, u"select ID, Identifikator from Popisy order by ID"_s),
              (QStringList{u"-3|Deska"_s, u"1|- nezadáno -"_s}));
    // Long texts are stored compressed, so they are unpacked before the comparison.
    EXPECT_EQ(ZDecompress(c.SelectValue(u"select Popis from Popisy where ID = -3"_s).toByteArray()),
              QByteArray("dlouhy popis desky"));
    EXPECT_EQ(ZDecompress(c.SelectValue(u"select Text from Texty where ControlName = '{UVOD}'"_s).toByteArray()),
              QByteArray("uvodni stranka"));
    EXPECT_EQ(Rows(c, u"select Popis from KratkePopisy where ID = 2"_s), QStringList{u"požární uzávěr"_s});
    EXPECT_EQ(Rows(c, u"select ID, Name, Aktivni, Certifikovany, Status from Zdroje order by ID"_s),
              (QStringList{u"1|- neznámý -|0|0|0"_s, u"2|Kalorix Office|1|1|0"_s, u"150|Projekce s.r.o.|1|0|1"_s,
                           u"300|Jiný autor|1|0|1"_s}));
    EXPECT_EQ(Rows(c, u"select ID, Podklad from Podklady order by ID"_s), (QStringList{u"1|"_s, u"2|Protokol"_s}));
    // Reading through the view proves that it still works on the migrated tables, not merely that
    // its text is right.
    EXPECT_EQ(Rows(c, u"select ID from KonstrukceView order by ID"_s), (QStringList{u"-11"_s, u"-10"_s}));
    EXPECT_EQ(Rows(c, u"select count(*) from ReportDefine"_s), QStringList{u"0"_s});
}

// A file whose version is only in its settings, older than the version row: the coded steps 2 and
// 3 make the version row, the floor columns and the text store.
TEST_F(Migration, Version1FromTheSettings)
{
    // There is no script for version 1: the version 3 file is taken back by removing what the
    // later steps add. The block closes the connection before the migration opens the file.
    const QString file = Fixture(u"v3.sql"_s);
    {
        TLiteConnection c;
        c.Open(file);
        c.ExecText(u"DROP TABLE Texty; DROP TABLE System; ALTER TABLE Konstrukce DROP COLUMN Kabely; "
                   u"ALTER TABLE Konstrukce DROP COLUMN StresniPlast; ALTER TABLE Konstrukce DROP COLUMN Podlaha; "
                   u"INSERT INTO Config VALUES ('*', 'Database', 'VerzeDB', '1');"_s);
    }
    Migrate(file);
    TLiteConnection c;
    c.Open(file);
    ExpectCurrentSchema(c);
    // The same two constructions remain as when the version 3 file is migrated directly.
    EXPECT_EQ(Rows(c, u"select count(*) from Konstrukce"_s), QStringList{u"2"_s});
}

TEST_F(Migration, Version5WithoutAVersionRowIsGuessed)
{
    const QString file = Fixture(u"v5.sql"_s);
    Migrate(file);
    TLiteConnection c;
    c.Open(file);
    ExpectCurrentSchema(c);
    // The negation of row 4 met the local row -4: both are kept, the references follow.
    EXPECT_EQ(Rows(c, u"select ID, Identifikator from Popisy order by ID"_s),
              (QStringList{u"-8|Cizí popis"_s, u"-4|Místní popis"_s, u"-3|Deska"_s, u"1|- nezadáno -"_s}));
    // Construction -12 refers to -8. Had its reference simply been negated, it would point at -4,
    // an unrelated local text.
    EXPECT_EQ(Rows(c, u"select ID, DlouhyPopis from Konstrukce order by ID"_s),
              (QStringList{u"-12|-8"_s, u"-11|1"_s, u"-10|-3"_s}));
    EXPECT_EQ(ZDecompress(c.SelectValue(u"select Popis from Popisy where ID = -3"_s).toByteArray()),
              QByteArray("dlouhy popis desky"));  // compressed once, not twice
}

TEST_F(Migration, Version7)
{
    const QString file = Fixture(u"v7.sql"_s);
    Migrate(file);
    TLiteConnection c;
    c.Open(file);
    ExpectCurrentSchema(c);
    // Row 12 with Zdroj 1 keeps its positive ID, while the rows of sources 150 and 300 have
    // negative ones. The GUIDs {A} and {B} stay with their rows, and a row without one stays NULL.
    EXPECT_EQ(Rows(c, u"select ID, KratkyPopis, DlouhyPopis, Vyrobce, Aktivni, Zdroj, GUID from Konstrukce order "
                      u"by ID"_s),
              (QStringList{u"-157286410|-157286403|-157286401|1|1|150|{A}"_s, u"-11|2|1|-2|1|300|{B}"_s,
                           u"12|1|1|1|1|1|NULL"_s}));
    EXPECT_EQ(Rows(c, u"select ID from Zdroje order by ID"_s),
              (QStringList{u"1"_s, u"2"_s, u"150"_s, u"300"_s}));
    EXPECT_EQ(Rows(c, u"select count(*) from SysUQID"_s), QStringList{u"1"_s});
    EXPECT_EQ(Rows(c, u"select count(*) from Deleted"_s), QStringList{u"0"_s});
}

TEST_F(Migration, Version8KeepsEveryRow)
{
    const QString file = Fixture(u"v8.sql"_s);
    Migrate(file);
    TLiteConnection c;
    c.Open(file);
    ExpectCurrentSchema(c);
    // Row 5 could not become -5 (taken): it went below every id. Row 22 would equal row 21 once
    // filled: it is kept, marked, and the user told.
    EXPECT_EQ(Rows(c, u"select ID, Nazev, Typ, Velikost, MezniStavy, KratkyPopis, DlouhyPopis from Konstrukce "
                      u"order by ID"_s),
              (QStringList{u"-27|Stěna SDK|W112||EI|-7|-8"_s, u"-5|Příčka|W111|75||-7|1"_s,
                           u"11|Dveře|D1|800|EW|2|1"_s, u"21|Okno||x|EW|1|1"_s,
                           u"22|Okno| (duplicita ID 22)|x|EW|1|1"_s}));
    // A fatal check, because the next line would say little if no message had been told at all.
    ASSERT_FALSE(host->told.isEmpty());
    EXPECT_TRUE(host->told.join(u"\n"_s).contains(u"ID 22"_s));
    EXPECT_EQ(Rows(c, u"select ID from Vyrobci order by ID"_s), (QStringList{u"-1"_s, u"1"_s, u"2"_s}));
}

TEST_F(Migration, Version12OnlyRemakesTheReportTables)
{
    // The script needs the tables of a current database, so the file is created first and then
    // altered.
    const QString file = Fixture(u"v12.sql"_s, u"fresh"_s);
    Migrate(file);
    TLiteConnection c;
    c.Open(file);
    ExpectCurrentSchema(c);
    EXPECT_EQ(Rows(c, u"select count(*) from ReportDefine"_s), QStringList{u"0"_s});
    EXPECT_EQ(Rows(c, u"select count(*) from ReportStruct"_s), QStringList{u"0"_s});
    // The construction with its negative ID comes through untouched; only the report tables are
    // emptied.
    EXPECT_EQ(Rows(c, u"select ID, Nazev from Konstrukce"_s), QStringList{u"-3|Moje"_s});
}

TEST_F(Migration, CurrentFileRunsNothing)
{
    OpenNew();
    EXPECT_TRUE(dm->Enabled());
    // A migration would have asked for a restart, so zero means that no step ran.
    EXPECT_EQ(host->restarts, 0);
    EXPECT_EQ(host->ends, 0);
}

TEST_F(Migration, RepeatedStepsRecreateTriggersAndViews)
{
    QDir().mkpath(Path(u"m"_s));
    const QString file = Path(u"m/Kalorix.db"_s);
    ASSERT_TRUE(dm->CreateNewDatabase(file));
    {
        TLiteConnection c;
        c.Open(file);
        // Only the number is set back: the triggers and views of version 14 are already there. A
        // step that simply created them would stop at the existing names, so it has to replace
        // them.
        c.ExecSQL(u"update System set VerzeDB = 11"_s);
    }
    Migrate(file);
    TLiteConnection c;
    c.Open(file);
    ExpectCurrentSchema(c);
}

TEST_F(Migration, FailingStepLeavesTheFileAsItWas)
{
    const QString file = Fixture(u"v8.sql"_s);
    QStringList before;
    {
        TLiteConnection c;
        c.Open(file);
        // The trigger aborts every UPDATE of Konstrukce, so the first step that changes a
        // construction fails.
        c.ExecText(u"CREATE TRIGGER [Blok] BEFORE UPDATE ON Konstrukce BEGIN SELECT RAISE(ABORT, 'zablokováno'); "
                   u"END;"_s);
        before = Schema(c);
        // Schema and rows are taken together, since a step may alter tables before it reaches the
        // failing update. The same tables in the same order are read again at the end.
        for (const QString& t : {u"Konstrukce"_s, u"Popisy"_s, u"KratkePopisy"_s, u"Vyrobci"_s, u"Zdroje"_s, u"System"_s})
            before += Rows(c, u"select * from "_s + t);
    }
    EXPECT_THROW(dm->OpenDatabase(file, 150), EAbort);
    EXPECT_FALSE(dm->Enabled());
    // The exception is the same as after a success; the missing restart and the single message
    // show the difference.
    EXPECT_EQ(host->restarts, 0);
    ASSERT_EQ(host->told.size(), 1);
    // The message names the step that failed, the version the file stays at and, below, the
    // engine's own reason.
    EXPECT_TRUE(host->told[0].contains(u"verzi 9, zůstává ve verzi 8"_s)) << host->told[0].toStdString();
    EXPECT_TRUE(host->told[0].contains(u"zablokováno"_s));
    TLiteConnection c;
    c.Open(file);
    QStringList after = Schema(c);
    for (const QString& t : {u"Konstrukce"_s, u"Popisy"_s, u"KratkePopisy"_s, u"Vyrobci"_s, u"Zdroje"_s, u"System"_s})
        after += Rows(c, u"select * from "_s + t);
    EXPECT_EQ(after, before);
}

TEST_F(Migration, NewerFileIsRefusedUnchanged)
{
    QDir().mkpath(Path(u"m"_s));
    const QString file = Path(u"m/Kalorix.db"_s);
    ASSERT_TRUE(dm->CreateNewDatabase(file));
    {
        TLiteConnection c;
        c.Open(file);
        // One above the current 14 is enough to be refused.
        c.ExecSQL(u"update System set VerzeDB = 15"_s);
    }
    // Read after the block has closed the connection, so the change of version is already in these
    // bytes.
    const QByteArray bytes = ReadFileBytes(file);
    EXPECT_THROW(dm->OpenDatabase(file, 1), EAbort);
    ASSERT_EQ(host->told.size(), 1);
    EXPECT_TRUE(host->told[0].contains(u"(15)"_s));
    EXPECT_TRUE(host->told[0].contains(u"(14)"_s));
    EXPECT_EQ(host->ends, 1);
    EXPECT_EQ(host->restarts, 0);
    // Bytes are stricter than rows: they reveal any write to the file, even one that leaves schema
    // and data alike.
    EXPECT_EQ(ReadFileBytes(file), bytes);
}

TEST_F(Migration, DeletedWithoutTriggerStatusCountsAsVersion8)
{
    const QString file = Fixture(u"v8.sql"_s);
    {
        TLiteConnection c;
        c.Open(file);
        // The new System table has no row and no TriggerStatus column, so the version cannot be
        // read and has to be told from the other tables.
        c.ExecText(u"DROP TABLE System; CREATE TABLE System (ID INTEGER NOT NULL PRIMARY KEY DEFAULT 1, VerzeDB "
                   u"INTEGER NOT NULL DEFAULT 0, VerzeProgramu CHAR(20));"_s);
    }
    Migrate(file);
    TLiteConnection c;
    c.Open(file);
    ExpectCurrentSchema(c);
    // The own rows were made local before the steps ran.
    EXPECT_EQ(Rows(c, u"select count(*) from Konstrukce where Zdroj = 150 and ID > 0"_s), QStringList{u"0"_s});
    // Five rows, as many as the unaltered version 8 file ends with.
    EXPECT_EQ(Rows(c, u"select count(*) from Konstrukce"_s), QStringList{u"5"_s});
}

} // namespace
} // namespace kx::test
