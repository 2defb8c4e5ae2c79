/*
 * Checks the file of openings: where it lies, how it is seeded, loaded, sorted, searched and
 * saved. Each test writes raw bytes into a temporary folder, loads them into a tDatabazeOtvoru and
 * compares the bytes on disk afterwards. Save writes only after a change, and a file that loaded
 * with an error is not written even then.
 */
#include "core/text/Cp1250.h"
#include "workspace/dialogs/DatabazeOtvoru.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

// Opened without text translation, so the line ends \r\n and \n stay distinct in the comparisons.
// A failed open is reported with EXPECT because ASSERT cannot be used in a function that returns a
// value.
QByteArray ReadAll(const QString& name)
{
    QFile f(name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// The QFile closes at the end of the function, so the bytes are on disk before the caller loads
// them. A failed ASSERT leaves only this helper, not the test that called it.
void WriteAll(const QString& name, const QByteArray& bytes)
{
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class DatabazeOtvoruTest : public ::testing::Test
{
protected:
    // Must stay declared before file, whose initialiser uses its path.
    QTemporaryDir dir;
    QString file = DatabazeOtvoruFileName(dir.path());
};

TEST_F(DatabazeOtvoruTest, FileIsTheProgramNameWithDboInTheFolder)
{
    EXPECT_TRUE(file.startsWith(dir.path() + u'/'));
    EXPECT_TRUE(file.endsWith(u".DBO"_s));
}

TEST_F(DatabazeOtvoruTest, SeedIsCopiedOnceAndNeverOverwrites)
{
    QTemporaryDir seed;
    // The seed has to bear the same name as the target, so the part after the last slash is
    // reused.
    const QString seedFile = seed.filePath(file.section(u'/', -1));
    WriteAll(seedFile, "okno\\1\\1\\1\\1\\1\r\n");
    SeedDatabazeOtvoru(file, seed.path());
    EXPECT_EQ(ReadAll(file), "okno\\1\\1\\1\\1\\1\r\n");
    // A changed seed makes a second copy visible: the target must still hold "okno", not "jine".
    WriteAll(seedFile, "jine\\1\\1\\1\\1\\1\r\n");
    SeedDatabazeOtvoru(file, seed.path());
    EXPECT_EQ(ReadAll(file), "okno\\1\\1\\1\\1\\1\r\n");
}

TEST_F(DatabazeOtvoruTest, MissingFileIsEmptyAndNothingIsWritten)
{
    tDatabazeOtvoru db;
    db.Load(file);
    EXPECT_EQ(db.Count(), 0);
    EXPECT_TRUE(db.ReadError().isEmpty());
    EXPECT_FALSE(db.Save());
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(DatabazeOtvoruTest, UnchangedFileStaysByteForByteAndAChangeRewritesItSortedByName)
{
    // Unsorted and ended by \n alone, so that any rewrite would show in the bytes. The circle
    // leaves its fifth field empty, which is valid for that shape.
    const QByteArray bytes = StringToCp1250(u"dveře\\1,8\\2,00\\1\\0,90\\0\n"
                                            u"Okno\\1,8\\1,50\\2\\1,20\\0\n"
                                            u"kruh 1\\0,7854\\1,00\\1\\\\2\n"_s);
    WriteAll(file, bytes);
    tDatabazeOtvoru db;
    db.Load(file);
    ASSERT_TRUE(db.ReadError().isEmpty()) << db.ReadError().toStdString();
    ASSERT_EQ(db.Count(), 3);
    EXPECT_EQ(db.Name(0), u"dveře"_s);
    // The order ignores case: by character code the capital O of "Okno" would come first.
    EXPECT_EQ(db.Name(1), u"kruh 1"_s);
    EXPECT_EQ(db.Name(2), u"Okno"_s);
    EXPECT_FALSE(db.Save());
    EXPECT_EQ(ReadAll(file), bytes);

    // Add returns the sorted position: "atyp" goes to 0 and moves "Okno" from 2 to 3.
    EXPECT_EQ(db.Add(u"atyp\\2\\1,00\\1\\\\3"_s), 0);
    EXPECT_EQ(db.IndexOf(u"OKNO"_s), 3);
    EXPECT_TRUE(db.Save());
    // Number texts such as 1,8 and 2,00 come back as they were written; only the order and the
    // line ends change.
    EXPECT_EQ(ReadAll(file), StringToCp1250(u"atyp\\2\\1,00\\1\\\\3\r\n"
                                            u"dveře\\1,8\\2,00\\1\\0,90\\0\r\n"
                                            u"kruh 1\\0,7854\\1,00\\1\\\\2\r\n"
                                            u"Okno\\1,8\\1,50\\2\\1,20\\0\r\n"_s));
}

// A file that cannot be read whole gives what could be read, says so, and is never rewritten.
struct DamagedCase
{
    const char* what;
    // One case contains a zero byte, which would end a plain literal, so it passes an explicit
    // length.
    QByteArray bytes;
    // Records still loaded. A bad line does not always end the reading: with "field not a number"
    // the line after it counts too, giving 2.
    int readable;
};

class DamagedFileTest : public DatabazeOtvoruTest, public ::testing::WithParamInterface<DamagedCase>
{};

TEST_P(DamagedFileTest, KeepsTheFileUntouchedAndSaysSo)
{
    WriteAll(file, GetParam().bytes);
    tDatabazeOtvoru db;
    db.Load(file);
    EXPECT_FALSE(db.ReadError().isEmpty());
    EXPECT_TRUE(db.ReadError().contains(file));
    EXPECT_EQ(db.Count(), GetParam().readable);
    // Both edits would normally make Save write; the read error has to outweigh them. Where
    // nothing was readable, the added record is the only one and is not removed.
    db.Add(u"nové\\1\\1\\1\\1\\0"_s);
    if (db.Count() > 1)
        db.Remove(0);
    EXPECT_FALSE(db.Save());
    EXPECT_EQ(ReadAll(file), GetParam().bytes);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, DamagedFileTest, ::testing::Values(
    DamagedCase{"cut short in a line",  "okno\\1,8\\1,50\\2\\1,20\\0\r\nzed\\1,8\\1,", 1},
    DamagedCase{"field not a number",   "okno\\1,8\\1,50\\2\\1,20\\0\r\nzed\\x\\1\\1\\1\\0\r\nb\\1\\1\\1\\1\\1\r\n", 2},
    DamagedCase{"unknown shape",        "okno\\1\\1\\1\\1\\7\r\n", 0},
    DamagedCase{"binary bytes",         QByteArray("okno\\1\\1\\1\\1\\0\r\n\0\x01\x02\r\n", 20), 1},
    DamagedCase{"broken UTF-8 after a mark", "\xEF\xBB\xBFokno\\1\\1\\1\\1\\0\r\n\xC3(\r\n", 0},
    DamagedCase{"seven fields",         "okno\\1\\1\\1\\1\\0\\x\r\n", 0}));
// clang-format on

TEST_F(DatabazeOtvoruTest, DuplicateNamesAreBothKeptAndFoundWithoutRegardToCase)
{
    WriteAll(file, "Okno\\1\\1\\1\\1\\0\r\nokno\\2\\2\\1\\1\\0\r\n");
    tDatabazeOtvoru db;
    db.Load(file);
    ASSERT_TRUE(db.ReadError().isEmpty());
    ASSERT_EQ(db.Count(), 2);
    EXPECT_EQ(db.IndexOf(u"OKNO"_s), 0);
    // The second argument is the index to search after: from 0 the next match is 1, and from 1 the
    // search wraps round to 0.
    EXPECT_EQ(db.IndexOf(u"okno"_s, 0), 1);
    EXPECT_EQ(db.IndexOf(u"okno"_s, 1), 0);
    db.Remove(0);
    EXPECT_TRUE(db.Save());
    tDatabazeOtvoru again;
    again.Load(file);
    EXPECT_EQ(again.Count(), 1);
}

TEST_F(DatabazeOtvoruTest, UtfTextWithAMarkIsRead)
{
    // The first three bytes are the UTF-8 mark and the next two encode one letter. Read as Cp1250
    // they would give a name of two characters.
    WriteAll(file, "\xEF\xBB\xBF\xC5\x99\\1\\1\\1\\1\\0\r\n");
    tDatabazeOtvoru db;
    db.Load(file);
    ASSERT_TRUE(db.ReadError().isEmpty());
    ASSERT_EQ(db.Count(), 1);
    EXPECT_EQ(db.Name(0), u"ř"_s);
}

} // namespace
} // namespace kx
