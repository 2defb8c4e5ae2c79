/*
 * Checks the settings store that keeps ini sections and keys as rows of a Config table, each row
 * belonging to a user, with '*' for the global ones. The fixture makes a new SQLite file for every
 * test and a data set over its table; the stores under test work on that data set, and Rows reads
 * the table past it. Beyond reading and writing, the tests cover matching without regard to case,
 * a second store as fallback, and the repeated tries on a locked database.
 */
#include "database/DBIniFiles.h"
#include "database/LiteQuery.h"

#include "core/app/Exceptions.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

class DbIni : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the body of the test from running without a folder.
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath(u"c.db"_s);
        c.Open(file);
        // Each row serves a case: a text where a number is expected, two global Grid rows with a
        // row of another user between them, a hexadecimal number, and a section name beyond ASCII.
        c.ExecText(u"CREATE TABLE Config (Uzivatel CHAR(32) NOT NULL, Sekce CHAR(32) NOT NULL, Identifikator "
                   u"CHAR(32) NOT NULL, Hodnota TEXT(255));"
                   u"CREATE UNIQUE INDEX uqRecord ON Config (Uzivatel, Sekce, Identifikator);"
                   u"INSERT INTO Config VALUES ('*', 'UserConfig', 'Interval', 'abc'), ('*', 'Grid', 'A', '1'), "
                   u"('jan', 'Jen Jan', 'B', '2'), ('*', 'Grid', 'C', '0x1F'), ('*', 'Další', 'x', 'y');"_s);
        q = MakeQuery(c);
    }
    static std::unique_ptr<TLiteQuery> MakeQuery(TLiteConnection& connection)
    {
        auto query = std::make_unique<TLiteQuery>(&connection, u"select * from Config"_s);
        // Tells the data set where to write and by which fields to find the row. The three keys
        // are those of the unique index, so they name one row.
        query->UpdatingTable = u"Config"_s;
        query->KeyFields = {u"Uzivatel"_s, u"Sekce"_s, u"Identifikator"_s};
        return query;
    }
    // Reads with a statement of its own, so it shows what is stored and not what the data set
    // holds. In rowid order an overwritten row keeps its place and a new one comes last.
    QStringList Rows()
    {
        QStringList rows;
        TLiteStatement st(c, u"select Uzivatel || '/' || Sekce || '/' || Identifikator || '=' || Hodnota from "
                              u"Config order by rowid"_s);
        while (st.Step())
            rows.append(st.Column(0).toString());
        return rows;
    }

    // Members are destroyed in reverse order: the data set goes before its connection, and the
    // connection closes the file before the folder is removed.
    QTemporaryDir dir;
    QString file;
    TLiteConnection c;
    std::unique_ptr<TLiteQuery> q;
};

TEST_F(DbIni, TypedReadsTakeTheDefault)
{
    TDBIniFile ini(q.get(), QString(), false);
    // An empty user name means the global store, whose rows carry '*'.
    EXPECT_TRUE(ini.IsGlobal());
    EXPECT_EQ(ini.ReadInteger(u"UserConfig"_s, u"Interval"_s, 60), 60);  // "abc"
    EXPECT_EQ(ini.ReadInteger(u"UserConfig"_s, u"Nic"_s, 60), 60);
    // Section and key match in any case, and 0x1F is read as hexadecimal: 31.
    EXPECT_EQ(ini.ReadInteger(u"grid"_s, u"c"_s, 0), 31);
    EXPECT_TRUE(ini.ReadBool(u"Grid"_s, u"A"_s, false));
    EXPECT_EQ(ini.ReadString(u"GRID"_s, u"a"_s, QString()), u"1"_s);
    EXPECT_EQ(ini.ReadString(u"Jen Jan"_s, u"B"_s, u"-"_s), u"-"_s);  // another user's row
    // The size is given because the bytes are not text. Reading returns the number of bytes, and
    // they must come back unchanged.
    ini.WriteBinaryStream(u"Grid"_s, u"Bin"_s, QByteArray("\x01\xAB", 2));
    QByteArray back;
    EXPECT_EQ(ini.ReadBinaryStream(u"Grid"_s, u"Bin"_s, back), 2);
    EXPECT_EQ(back, QByteArray("\x01\xAB", 2));
}

TEST_F(DbIni, KeysKeepTheCaseFirstStored)
{
    TDBIniFile ini(q.get(), u"*"_s, false);
    ini.WriteString(u"GRID"_s, u"a"_s, u"5"_s);
    ini.WriteString(u"Nová"_s, u"Klíč"_s, u"hodnota"_s);
    ini.WriteInteger(u"nová"_s, u"KLÍČ"_s, 7);
    ini.WriteBool(u"Grid"_s, u"Flag"_s, true);
    // GRID/a changed the row Grid/A without renaming it, and nová/KLÍČ found Nová/Klíč. SQLite by
    // itself folds the case of ASCII letters only, so the accented names show that the comparison
    // goes further.
    EXPECT_EQ(Rows(), (QStringList{u"*/UserConfig/Interval=abc"_s, u"*/Grid/A=5"_s, u"jan/Jen Jan/B=2"_s,
                                   u"*/Grid/C=0x1F"_s, u"*/Další/x=y"_s, u"*/Nová/Klíč=7"_s, u"*/Grid/Flag=1"_s}));
}

TEST_F(DbIni, SectionsOfTheStoresUserOnly)
{
    TDBIniFile ini(q.get(), QString(), false);
    // Grid has two rows but is listed once, at its first place, and the section of the other user
    // is missing.
    EXPECT_EQ(ini.ReadSections(), (QStringList{u"UserConfig"_s, u"Grid"_s, u"Další"_s}));
    EXPECT_EQ(ini.ReadSection(u"grid"_s), (QStringList{u"A"_s, u"C"_s}));
    EXPECT_EQ(ini.ReadSectionValues(u"Grid"_s), (QStringList{u"A=1"_s, u"C=0x1F"_s}));
    EXPECT_TRUE(ini.SectionExists(u"další"_s));
    EXPECT_TRUE(ini.ValueExists(u"Grid"_s, u"c"_s));
    // Both stores share this data set, so a reading must not leave its filter behind.
    EXPECT_FALSE(q->Filtered());
    TDBIniFile jan(q.get(), u"jan"_s, false);
    EXPECT_EQ(jan.ReadSections(), QStringList{u"Jen Jan"_s});
    ini.EraseSection(u"GRID"_s);
    ini.DeleteKey(u"Další"_s, u"X"_s);
    EXPECT_EQ(Rows(), (QStringList{u"*/UserConfig/Interval=abc"_s, u"jan/Jen Jan/B=2"_s}));
    // The data set itself has to know of the deletions, not just the table.
    EXPECT_EQ(q->RecordCount(), 2);
}

TEST_F(DbIni, FallbackAndFreshDataSets)
{
    TLiteConnection other;
    other.Open(dir.filePath(u"d.db"_s));
    other.ExecText(u"CREATE TABLE Config (Uzivatel, Sekce, Identifikator, Hodnota);"
                   u"INSERT INTO Config VALUES ('*', 'Jen tam', 'k', 'v');"_s);
    auto second = MakeQuery(other);
    // The last argument is the store asked when the first one lacks the key; a key the first one
    // has is read from there.
    TDBIniFile ini(q.get(), QString(), false, {}, {}, {}, second.get());
    EXPECT_EQ(ini.ReadString(u"jen tam"_s, u"K"_s, QString()), u"v"_s);
    EXPECT_EQ(ini.ReadString(u"Grid"_s, u"A"_s, QString()), u"1"_s);

    int made = 0;
    // Here the store gets a function that makes data sets instead of a data set of its own, and
    // calls it for each command.
    auto fresh = TDBIniFile::CreateEx(QString(), [&] {
        ++made;
        return MakeQuery(c);
    });
    fresh->WriteString(u"Grid"_s, u"Z"_s, u"9"_s);
    EXPECT_EQ(fresh->ReadString(u"Grid"_s, u"Z"_s, QString()), u"9"_s);
    EXPECT_EQ(made, 3);  // one to learn the fields, one a command
}

TEST_F(DbIni, LockedDatabaseIsRetriedWithAReconnect)
{
    // The delay is one static setting for all stores. It is cut so that ten retries pass quickly,
    // and set back to 500 at the end for later tests.
    TDBIniFile::RetryDelay() = 1;
    int locks = 0, unlocks = 0, reconnects = 0;
    TDBIniFile ini(
        q.get(), QString(), false, [&] { ++locks; }, [&] { ++unlocks; }, [&] { ++reconnects; });
    TDBIniFile plain(q.get(), QString(), false);
    TLiteConnection blocker;
    blocker.Open(file);
    // A second connection to the same file holds an exclusive transaction, which keeps the first
    // one from writing.
    blocker.ExecSQL(u"BEGIN EXCLUSIVE"_s);
    EXPECT_THROW(ini.WriteString(u"Grid"_s, u"A"_s, u"2"_s), EDatabaseError);
    // One first try and ten retries make 11. Each try has its own lock and unlock, and a reconnect
    // stands between two tries, hence 10.
    EXPECT_EQ(locks, 11);
    EXPECT_EQ(unlocks, 11);
    EXPECT_EQ(reconnects, 10);
    // Without a reconnect procedure the error goes to the caller at once.
    EXPECT_THROW(plain.WriteString(u"Grid"_s, u"A"_s, u"2"_s), EDatabaseError);
    // Released during the retries, the write goes through.
    int tries = 0;
    // The third reconnect ends the blocking transaction, so the fourth try succeeds.
    TDBIniFile patient(q.get(), QString(), false, {}, {}, [&] {
        if (++tries == 3)
            blocker.ExecSQL(u"ROLLBACK"_s);
    });
    try {
        patient.WriteString(u"Grid"_s, u"A"_s, u"3"_s);
    } catch (const Exception& e) {
        FAIL() << e.message().toStdString() << " after " << tries;
    }
    EXPECT_EQ(patient.ReadString(u"Grid"_s, u"A"_s, QString()), u"3"_s);
    TDBIniFile::RetryDelay() = 500;
}

} // namespace
} // namespace kx
