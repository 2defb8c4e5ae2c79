/*
 * Exercises a text store of named sections with key=value lines: reading it from text or files,
 * looking up and changing values, stamping changes and saving. Mode flags, combined with "or",
 * decide how lines are read, sorted, stamped and written. Files are written packed behind a "DATA"
 * mark unless plain text is asked for, and reading accepts both forms. Tests compare whole stores
 * through one helper that flattens them to a list of strings.
 */
#include "database/DataFile.h"

#include "core/app/Exceptions.h"
#include "core/text/TextFile.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx::vendral {
namespace {

// What a text read in a mode holds: sections as "name: line|line".
QStringList Contents(const tDataFile& f)
{
    // A bar at the end of an entry means a kept empty line: "A: k=1|" holds "k=1" and "". The
    // options follow the sections and are left out when there are none.
    QStringList out;
    for (int i = 0; i < f.Count(); ++i)
        out.append(f.Name(i) + u": "_s + f.GetSection(i)->join(u'|'));
    if (!f.Options().isEmpty())
        out.append(u"options: "_s + f.Options().join(u'|'));
    return out;
}

struct ReadCase
{
    const char* what;
    // Raw bytes, so that a byte-order mark or a code page reaches the reader undecoded.
    QByteArray bytes;
    int mode;
    QStringList sections;
};

class Reading : public ::testing::TestWithParam<ReadCase>
{
};

// A header is recognised after trimming the line, yet blanks inside its brackets belong to the
// name. Sorted mode orders both the sections and the lines within them.
TEST_P(Reading, DistributesTheLines)
{
    const ReadCase& k = GetParam();
    QTemporaryDir dir;
    const QString file = dir.filePath(u"s.sql"_s);
    WriteFileAtomic(file, k.bytes);
    // The store is a temporary that lasts to the end of this statement, which is enough because
    // Contents copies the strings out.
    EXPECT_EQ(Contents(*tDataFile::CreateFromFile(file, k.mode)), k.sections) << k.what;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, Reading, ::testing::Values(
    ReadCase{"empty lines kept in mode 8", "[A]\r\nk=1\r\n\r\n[B]\r\n", dmBlankLines, {u"A: k=1|"_s, u"B: "_s}},
    ReadCase{"empty lines dropped in mode 0", "[A]\r\nk=1\r\n\r\n[B]\r\n", 0, {u"A: k=1"_s, u"B: "_s}},
    ReadCase{"lines before the first header ignored", "[A]\r\n", 0, {u"A: "_s}},
    ReadCase{"header trimmed, inner text kept", "[A]\r\n  [ Main ]  \r\nx = 1 \r\n", 0, {u"A: "_s, u" Main : x = 1 "_s}},
    ReadCase{"a ] before the end is no header", "[A]\r\n[x]y\r\n", 0, {u"A: [x]y"_s}},
    ReadCase{"options block", "[OpTiOnS fOr FiLe]\r\n1=a\r\n[S]\r\nq\r\n", 0, {u"S: q"_s, u"options: 1=a"_s}},
    ReadCase{"byte-order mark honoured", "\xEF\xBB\xBF[Č]\r\nž=ř\r\n", 0, {u"Č: ž=ř"_s}},
    ReadCase{"code page 1250 without a mark", "[\xC8]\r\n\x9E=\xF8\r\n", 0, {u"Č: ž=ř"_s}},
    ReadCase{"stamp placeholder in mode 32", "[A]\r\n_Auto_Time_Stamp_=1\r\n", dmAutoSign, {u"A: |E|=1"_s}},
    ReadCase{"sorted mode sorts", "[b]\r\nz=1\r\na=2\r\n[a]\r\n", dmSorted, {u"a: "_s, u"b: a=2|z=1"_s}},
    ReadCase{"an empty file is an empty store", "", 0, {}}));
// clang-format on

TEST(ScriptStore, ReadingTheFirstTextLineByLine)
{
    // x before the header, A with its key and an empty line, B empty.
    auto f = tDataFile::CreateFromText(u"x\r\n[A]\r\nk=1\r\n\r\n[B]"_s, dmBlankLines);
    EXPECT_EQ(Contents(*f), (QStringList{u"A: k=1|"_s, u"B: "_s}));
    // Filling the store by reading does not count as a change.
    EXPECT_FALSE(f->Change());
    // B has no lines: it is not written.
    EXPECT_EQ(f->SaveToText(), u"[A]\r\nk=1\r\n\r\n"_s);
}

TEST(ScriptStore, DamagedFilesAreRefused)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"bad.sql"_s);
    // Neither a section header nor the packed mark, so the format is unknown.
    WriteFileAtomic(file, "select 1;");
    try {
        tDataFile::CreateFromFile(file, 0);
        // Reached only when nothing was thrown; it fails the test without throwing, so the handler
        // below does not swallow it.
        FAIL();
    } catch (const EFileError& e) {
        EXPECT_EQ(e.message(), u"Neznámý formát souboru "_s + file + u'.');
    }
    // The mark promises packed data, but what follows cannot be unpacked.
    WriteFileAtomic(file, QByteArray("DATA") + "not packed");
    EXPECT_THROW(tDataFile::CreateFromFile(file, 0), Exception);
    // A missing file is no error: it reads as an empty store.
    EXPECT_EQ(tDataFile::CreateFromFile(dir.filePath(u"missing.sql"_s), 0)->Count(), 0);
}

TEST(ScriptStore, KeysReadWithoutCreating)
{
    auto f = tDataFile::CreateFromText(u"[S]\r\nInt=12\r\nBad=abc\r\nF=1 234,5\r\nQ=\"x\"\r\nE=a\\tb\r\nK=1\r\nK=2"_s, 0);
    EXPECT_EQ(f->ReadInteger(u"Nic"_s, u"a"_s, 7), 7);
    // Asking for a missing section returned the default 7 and did not add the section.
    EXPECT_EQ(f->IndexOfSection(u"Nic"_s), -1);
    EXPECT_EQ(f->ReadInteger(u"s"_s, u"int"_s, 0), 12);
    EXPECT_THROW(f->ReadInteger(u"S"_s, u"Bad"_s, 0), EConvertError);
    EXPECT_THROW(f->ReadBool(u"S"_s, u"Bad"_s, false), EConvertError);
    // The 64-bit reader returns its default for "abc", where the two readers above throw.
    EXPECT_EQ(f->ReadInt64(u"S"_s, u"Bad"_s, 5), 5);
    // A blank may group the thousands and a comma marks the decimals.
    EXPECT_DOUBLE_EQ(f->ReadFloat(u"S"_s, u"F"_s, 0), 1234.5);
    EXPECT_DOUBLE_EQ(f->ReadFloat(u"S"_s, u"Nic"_s, 2.5), 2.5);
    try {
        f->ReadFloat(u"S"_s, u"Bad"_s, 0);
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.message(), u"Chyba při převodu čísla! (S.Bad)"_s);
    }
    // The value comes back in double quotes; one that already has them, as Q does, is not quoted
    // twice.
    EXPECT_EQ(f->ReadCommaString(u"S"_s, u"Int"_s, QString()), u"\"12\""_s);
    EXPECT_EQ(f->ReadCommaString(u"S"_s, u"Q"_s, QString()), u"\"x\""_s);
    // The file holds a backslash and a t, which this reader turns into a tab.
    EXPECT_EQ(f->ReadEscString(u"S"_s, u"E"_s, QString()), u"a\tb"_s);
    // The first of duplicate lines is read; a write leaves the key once.
    EXPECT_EQ(f->ReadString(u"S"_s, u"K"_s, QString()), u"1"_s);
    // The key is matched regardless of case, so this replaces K instead of adding a second key.
    f->WriteString(u"S"_s, u"k"_s, u"3"_s);
    EXPECT_EQ(f->GetSection(0)->filter(u"=3"_s).size(), 1);
    // Empty value removes the line; FindSection strips nested brackets and creates.
    f->WriteString(u"S"_s, u"Int"_s, QString());
    EXPECT_EQ(f->ReadString(u"S"_s, u"Int"_s, u"-"_s), u"-"_s);
    // The returned list is the store's own, so the appended line can be read back at once.
    f->FindSection(u"[[Main]]"_s).append(u"a=1"_s);
    EXPECT_EQ(f->ReadString(u"Main"_s, u"a"_s, QString()), u"1"_s);
    // The sum is returned as well as stored: 1 + 4 = 5.
    EXPECT_EQ(f->IncValue(u"Main"_s, u"a"_s, 4), 5);
    f->WriteFloat(u"Main"_s, u"f"_s, 1234.5);
    EXPECT_DOUBLE_EQ(f->ReadFloat(u"Main"_s, u"f"_s, 0), 1234.5);
    EXPECT_TRUE(f->Change());
}

TEST(ScriptStore, SectionsAndOptions)
{
    tDataFile f(0);
    f.WriteString(u"B"_s, u"x"_s, u"1"_s);
    f.WriteString(u"A"_s, u"y"_s, u"v"_s);
    // The copy goes to the end as section 2, and the renaming below leaves its section at 0. The
    // searches that follow depend on these positions.
    f.CopySection(u"A"_s, u"C"_s);
    f.RenameSection(u"B"_s, u"D"_s);
    EXPECT_EQ(f.FindSectionOfName(u"Y"_s, 0), 1);
    // Starting at 2 skips section A and finds the same key in its copy.
    EXPECT_EQ(f.FindSectionOfName(u"Y"_s, 2), 2);
    EXPECT_EQ(f.FindSectionOfValue(u"V"_s, 0), 1);
    EXPECT_EQ(f.FindSectionOfLine(u"x=1"_s, 0), 0);
    EXPECT_EQ(f.Name(0), u"D"_s);
    // Looking up E creates it without lines, which gives DeleteBlank something to remove.
    f.FindSection(u"E"_s);
    f.DeleteBlank();
    EXPECT_EQ(f.IndexOfSection(u"E"_s), -1);
    f.DeleteSection(u"c"_s);
    EXPECT_EQ(f.Count(), 2);
    f.WOInteger(3, 42);
    f.WOBool(4, true);
    f.SetOption(u"5"_s, u"x"_s);
    EXPECT_EQ(f.ROInteger(3), 42);
    // A text that is no number gives -1, just like the missing option 9.
    EXPECT_EQ(f.ROInteger(5), -1);
    EXPECT_EQ(f.ROInteger(9), -1);
    EXPECT_TRUE(f.ROBool(4));
    EXPECT_FALSE(f.ROBool(3));
    // Options are written ahead of the sections.
    EXPECT_TRUE(f.SaveToText().startsWith(u"[OpTiOnS fOr FiLe]\r\n3=42\r\n"_s));
    f.FindSection(u"D"_s).append(u"; poznámka"_s);
    f.ClearAllComent();
    EXPECT_EQ(f.FindSection(u"D"_s), QStringList{u"x=1"_s});
}

TEST(ScriptStore, StampsInAutomaticMode)
{
    tDataFile f(dmAutoSign | dmKeySign);
    f.WriteString(u"S"_s, u"k"_s, u"1"_s);
    // An empty key asks for the stamp of the section itself.
    const tSignRec section = f.GetSignRec(u"S"_s, QString(), true);
    const tSignRec key = f.GetSignRec(u"S"_s, u"k"_s, true);
    EXPECT_NE(section.TimeStamp, 0);
    EXPECT_NE(key.TimeStamp, 0);
    EXPECT_FALSE(key.Edited.isEmpty());
    EXPECT_TRUE(key.Edited.contains(u", "_s));
    EXPECT_FALSE(f.Option(u"|E|"_s).isEmpty());  // the new section stamped the list
    // Stamps are not copied as keys.
    tDataFile copy(0);
    copy.CopyFrom(f);
    // The source carries stamps for its section and key, yet only the real key arrives.
    EXPECT_EQ(copy.FindSection(u"S"_s), QStringList{u"k=1"_s});
}

TEST(ScriptStore, SavingPackedPlainAndWithABackup)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"skript.sql"_s);
    auto f = tDataFile::CreateFromText(u"[A]\r\nk=1\r\n[Č]\r\nž=ř"_s, 0);
    f->SaveToFile(file);
    // Without a mode of its own the save is packed.
    EXPECT_TRUE(ReadFileBytes(file).startsWith("DATA"));
    // No flag is needed to read it, as the mark at the start tells the form.
    auto packed = tDataFile::CreateFromFile(file, 0);
    EXPECT_EQ(Contents(*packed), Contents(*f));
    // Through the temporary file, which is gone afterwards.
    packed = tDataFile::CreateFromFile(file, dmTempFile);
    EXPECT_EQ(Contents(*packed), Contents(*f));
    EXPECT_FALSE(QFileInfo::exists(file + u".tmp"_s));
    // Plain text over its own file, with the backup beside it.
    packed->SaveToFileEx(file, dmText | dmBackup);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(u"skript.~sql"_s)));
    EXPECT_TRUE(ReadFileBytes(file).startsWith("[A]"));
    // The flags given to SaveToFileEx apply to that one save and leave the store's mode alone.
    EXPECT_EQ(packed->Mode(), dmTempFile);
    // A backup is never backed up.
    auto backup = tDataFile::CreateFromFile(dir.filePath(u"skript.~sql"_s), 0);
    // The name already has the tilde before its extension, so no second one is added.
    backup->MakeBackup();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"skript.~~sql"_s)));
    // Filters and line changes.
    f->SaveFilter = [](const QString& s) { return s == u"A"; };
    f->SaveLineFilter = [](const QString& l) { return l.startsWith(u'k'); };
    f->ChangeLine = [](const QString& l) { return l + u'!'; };
    // Section Č is refused by the section filter; in A the line starts with k, passes and is
    // changed on its way out.
    EXPECT_EQ(f->SaveToText(), u"[A]\r\nk=1!\r\n"_s);
}

} // namespace
} // namespace kx::vendral
