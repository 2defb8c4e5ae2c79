/*
 * Checks the pieces the program needs around its start, each as a function of its input: sorting
 * the command line, naming new documents, the list of recent files, help addresses, the version
 * and standards texts, and the copying of seed files. No window is opened. Most tests run a table
 * of cases, and those touching the disk work in a temporary folder. The recent files and seed
 * files tests are sequences instead, where each step builds on the state left by the one before.
 */
#include "shell/AboutTexts.h"
#include "shell/CommandLine.h"
#include "shell/HelpSubst.h"
#include "shell/MainFolders.h"
#include "support/Files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

using test::ReadBytes;
using test::WriteBytes;

// The extension decides, without regard to case: sql and KXSQL are scripts, while kxt and KXI are
// listed as templates and also opened. Relative names are joined to the working folder, absolute
// ones stay as given, and empty arguments, $$$ and /NE are dropped.
TEST(CommandLineTest, FilesAreSortedByKindAndOptionsSkipped)
{
    struct Case
    {
        QStringList args;
        QStringList scripts, templates, opened;
    };
    const Case cases[] = {
        {{}, {}, {}, {}},
        {{u"a.kxc"_s, u"b.KXC"_s}, {}, {}, {u"/w/a.kxc"_s, u"/w/b.KXC"_s}},
        {{u"db.KXSQL"_s, u"x.sql"_s, u"a.kxc"_s}, {u"/w/db.KXSQL"_s, u"/w/x.sql"_s}, {}, {u"/w/a.kxc"_s}},
        {{u"p.KXP"_s, u"t.kxt"_s, u"u.KXI"_s}, {}, {u"/w/t.kxt"_s, u"/w/u.KXI"_s}, {u"/w/p.KXP"_s, u"/w/t.kxt"_s, u"/w/u.KXI"_s}},
        {{u"$$$"_s, u"/NE"_s, u"/ne"_s, u""_s, u"/abs/c.kxc"_s}, {}, {}, {u"/abs/c.kxc"_s}},
        // A path with the letters of the option is a file like any other.
        {{u"/home/nemec/NE/x.kxc"_s}, {}, {}, {u"/home/nemec/NE/x.kxc"_s}},
    };
    for (const Case& c : cases) {
        const CommandLineFiles f = ClassifyCommandLine(c.args, u"/w"_s);
        EXPECT_EQ(f.Scripts, c.scripts) << c.args.join(u' ').toStdString();
        EXPECT_EQ(f.Templates, c.templates) << c.args.join(u' ').toStdString();
        EXPECT_EQ(f.Opened, c.opened) << c.args.join(u' ').toStdString();
    }
}

// The option must be a whole argument, in either case, so /NEW and paths containing NE do not
// count. The marker counts only as the last argument: $$$ before a.kxc is no relaunch.
TEST(CommandLineTest, ScreenCheckOptionAndRelaunchMarker)
{
    struct Case
    {
        QStringList args;
        bool skips, relaunch;
    };
    const Case cases[] = {
        {{}, false, false},
        {{u"/NE"_s}, true, false},
        {{u"/ne"_s, u"a.kxc"_s}, true, false},
        {{u"/home/nemec/a.kxc"_s}, false, false},
        {{u"/HOME/NE/A.KXC"_s}, false, false},
        {{u"/NEW"_s}, false, false},
        {{u"a.kxc"_s, u"$$$"_s}, false, true},
        {{u"$$$"_s, u"a.kxc"_s}, false, false},
        {{u"a$$$"_s}, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SkipsScreenCheck(c.args), c.skips) << c.args.join(u' ').toStdString();
        EXPECT_EQ(IsRelaunch(c.args), c.relaunch) << c.args.join(u' ').toStdString();
    }
}

// Gaps are filled: with only 2 on disk the answer is 1. With 1 and 3 on disk and 2 open, it is 4.
TEST(CommandLineTest, NewDocumentTakesTheFirstNumberNeitherOpenNorOnDisk)
{
    QTemporaryDir dir;
    // The slash at the end is needed, since file names are appended directly.
    const QString w = dir.path() + u'/';
    auto name = [&](int n) { return w + u"Nový soubor %1.KXC"_s.arg(n); };
    struct Case
    {
        QList<int> onDisk, open;
        int expected;
    };
    const Case cases[] = {
        {{}, {}, 1},
        {{1}, {}, 2},  // a file left from before is never opened in its place
        {{}, {1}, 2},
        {{1, 3}, {2}, 4},
        {{2}, {}, 1},
    };
    for (const Case& c : cases) {
        // The cases share one folder, so the files of the case before have to go first.
        for (const QString& f : QDir(w).entryList(QDir::Files))
            QFile::remove(w + f);
        for (int n : c.onDisk)
            WriteBytes(name(n), "x");
        QStringList open;
        for (int n : c.open)
            open << name(n);
        // Open documents are known only through this callback; they need not exist on disk.
        EXPECT_EQ(NewDocumentName(w, u"Nový soubor"_s, u"KXC"_s, [&](const QString& f) { return open.contains(f); }),
                  name(c.expected));
    }
}

TEST(CommandLineTest, ProtocolDocumentLiesInTheProtocolDataFolder)
{
    // The base name is kept, while the folder and the extension are replaced.
    EXPECT_EQ(ProtocolDocumentName(u"/w/"_s, u"/x/Protokol 1.KXP"_s), u"/w/Data z protokolu/Protokol 1.kxc"_s);
}

TEST(RecentFilesTest, ListKeepsNewestFirstWithinItsLength)
{
    RecentFiles r;
    r.MaxHistorie = 3;
    for (const char* f : {"a", "b", "c"})
        r.AddRecentFiles(QString::fromLatin1(f));
    EXPECT_EQ(r.Items, (QStringList{u"c"_s, u"b"_s, u"a"_s}));
    // The list is full at 3, so adding d drops a, the oldest.
    r.AddRecentFiles(u"d"_s);
    EXPECT_EQ(r.Items, (QStringList{u"d"_s, u"c"_s, u"b"_s}));
    // The entry moves to the front in its lower-case spelling, the one already listed.
    r.AddRecentFiles(u"B"_s);  // already listed, without regard to case
    EXPECT_EQ(r.Items, (QStringList{u"b"_s, u"d"_s, u"c"_s}));
    r.MaxHistorie = 1;
    // Applies the lowered limit to the list as it stands, keeping the newest entry.
    r.OmezHistorii(0);
    EXPECT_EQ(r.Items, (QStringList{u"b"_s}));
    r.Remove(u"B"_s);
    EXPECT_TRUE(r.Items.isEmpty());
}

TEST(HelpTest, KeywordCaptionAndTableGiveThePage)
{
    const QString wiki = u"https://help.example/wiki/"_s;
    struct Case
    {
        QString keyword, caption, url;
    };
    // A keyword found in the table wins over the caption, whatever its case. An unknown one gives
    // way to the cleaned caption, or is itself the title if there is no caption. With neither, the
    // address is the wiki's start page.
    const Case cases[] = {
        {{}, {}, u"https://help.example/wiki/"_s},
        {u"tsUsek"_s, {}, u"https://help.example/wiki/index.php?title=Po%C5%BE%C3%A1rn%C3%AD_riziko"_s},
        {u"TSUSEK"_s, u"whatever"_s, u"https://help.example/wiki/index.php?title=Po%C5%BE%C3%A1rn%C3%AD_riziko"_s},
        {u"T_Kalkulacka"_s, {}, u"https://help.example/wiki/index.php?title=Kalkula%C4%8Dka"_s},
        {u"T_Neznamy"_s, u"Úprava \"Úsek 1\" (ČSN 73 0802)  hotovo"_s,
         // The double spaces are halved once, as the captions have always been cleaned.
         u"https://help.example/wiki/index.php?title=%C3%9Aprava__hotovo"_s},
        {u"T_Neznamy"_s, {}, u"https://help.example/wiki/index.php?title=T_Neznamy"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HelpPageUrl(wiki, c.keyword, c.caption).toString(QUrl::FullyEncoded), c.url) << c.keyword.toStdString();
    // The table's values are returned untouched, with the blank at the end here and the quotes and
    // underscores below.
    EXPECT_EQ(HelpSubst::Carried().Value(u"tsHasicaky"_s), u"Hasicí přístroje "_s);
    EXPECT_EQ(HelpSubst::Carried().Value(u"tsZprava"_s), u"Karta_\"Kompletní_PBŘ\""_s);
    EXPECT_TRUE(HelpSubst::Carried().Value(u""_s).isNull());
    // Quoted and bracketed parts go, leaving four spaces between a and d; one halving makes two of
    // them, and the ends are trimmed.
    EXPECT_EQ(CleanCaption(u"  a  \"b\" (c) d "_s), u"a  d"_s);
    EXPECT_EQ(CleanCaption(u"Okno  \"x\" (y)"_s), u"Okno"_s);
}

TEST(AboutTextsTest, VersionAndStandardsTexts)
{
    EXPECT_EQ(VersionText(u"5.0.7.594"_s), u"verze 5.0.7.594"_s);
    // A leading v and trailing null characters are dropped before the prefix is added.
    EXPECT_EQ(VersionText(u"v5.0.7.594"_s + QChar(0) + QChar(0)), u"verze 5.0.7.594"_s);
    SetProgramVersionTexts();
    EXPECT_EQ(TypProgramu, u"2025"_s);
    EXPECT_TRUE(VerzeProgramu.startsWith(u"verze "_s));
    // "verze " is six characters long, so index 6 holds the first character of the number.
    EXPECT_TRUE(VerzeProgramu.at(6).isDigit());
    EXPECT_EQ(VerzeNormy(7, u"beze změny"_s), u"beze změny"_s);
    const QString m = NormyMessage();
    // Lines end with a bare carriage return, and two in a row make the blank line between groups.
    EXPECT_TRUE(m.startsWith(u"Program byl vytvořen s použitím následujících verzí norem:\r\rČSN 73 0802 vydání únor 2020\r"_s));
    EXPECT_TRUE(m.contains(u"ČSN 73 0845 vydání leden 2010\r\rČSN 73 0818"_s));
    EXPECT_TRUE(m.endsWith(u"9/2011)\r"_s));
}

TEST(SeedFilesTest, CalculationFolderIsRefreshedWithAHistoryCopyOthersKeepTheUsersFiles)
{
    QTemporaryDir dir;
    const QString seed = dir.filePath(u"seed"_s), target = dir.filePath(u"target"_s);
    WriteBytes(seed + u"/a.kxc"_s, "new a");
    WriteBytes(seed + u"/b.kxc"_s, "same");
    WriteBytes(seed + u"/sub/c.kxc"_s, "not copied");
    QDir().mkpath(target);
    // The first preparation copies what lies directly in the seed folder.
    EXPECT_EQ(CopySeedFiles(seed, target, false), 2);
    EXPECT_FALSE(QFile::exists(target + u"/sub/c.kxc"_s));
    WriteBytes(target + u"/a.kxc"_s, "changed by the user");
    // Read-only, so the refresh below also proves that such a file can be replaced.
    QFile::setPermissions(target + u"/a.kxc"_s, QFile::ReadOwner);

    // Without the refresh flag existing files stay, whatever they contain, and nothing is counted
    // as copied.
    EXPECT_EQ(CopySeedFiles(seed, target, false), 0);
    EXPECT_EQ(ReadBytes(target + u"/a.kxc"_s), "changed by the user");

    // Only a differs from its seed: its old content goes to the history folder as version 1 before
    // the new one is written.
    EXPECT_EQ(CopySeedFiles(seed, target, true), 1);  // b is the same and stays
    EXPECT_EQ(ReadBytes(target + u"/a.kxc"_s), "new a");
    EXPECT_EQ(ReadBytes(target + u"/__historie/a.kxc.~1~"_s), "changed by the user");
    // A missing seed folder is no error; nothing is copied.
    EXPECT_EQ(CopySeedFiles(dir.filePath(u"missing"_s), target, true), 0);
}

} // namespace
