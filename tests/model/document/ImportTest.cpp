// The import of older calculations on small tab-separated tables of our own (the older exporter
// and its database are not available): the column map's rules, the cleaning of names, a fixture
// converted to golden documents (KX_UPDATE_GOLDEN=1 writes them anew), and the exporter run as a
// real process.
#include "model/document/Import.h"
#include "core/app/AppExec.h"
#include "core/app/Exceptions.h"
#include "core/datafile/DataFile.h"
#include "core/datafile/FileHistory.h"
#include "support/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

// Only joins the path and checks nothing, so it also serves for names that do not exist yet, such
// as a golden document about to be written.
QString Data(const QString& name)
{
    return QDir((kx::test::DataDir() + QStringLiteral("/model/import"))).filePath(name);
}

QByteArray ReadAll(const QString& fileName)
{
    QFile f(fileName);
    // A file that cannot be opened gives the marker text instead of empty bytes, so that a missing
    // file differs from an empty one and shows by name in a failed comparison.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Returns void because ASSERT_TRUE needs it. A failed open ends only this helper: the test is
// marked failed, but its next lines still run. Content already in the file is truncated.
void WriteAll(const QString& fileName, const QByteArray& bytes)
{
    QFile f(fileName);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// One raw input with the two results expected of it: as a field of a table and as a file name. The
// two cleanings differ, so both are listed for every input.
struct CleanCase
{
    const char16_t* in;
    const char16_t* field;
    const char16_t* fileName;
};

TEST(ImportNames, FieldsAndFileNamesAreCleaned)
{
    const CleanCase cases[] = {
        {u"  plain  ", u"plain", u"  plain  "},
        {u"\"quoted\"", u"quoted", u" quoted "},
        {u" \"Polní \"\"7\"\"\" ", u"Polní \u201D\u201D7\u201D\u201D", u"  Polní   7    "},
        {u"\"only front", u"only front", u" only front"},
        {u"\"", u"", u" "},
        {u"Dům A/2: sever", u"Dům A/2: sever", u"Dům A 2  sever"},
        {u"a\\b*c?d|e", u"a\\b*c?d|e", u"a b c d e"},
        {u"<x>", u"<x>", u"(x)"},
    };
    for (const CleanCase& c : cases) {
        const QString in = QString::fromUtf16(c.in);
        EXPECT_EQ(CleanImportField(in), QString::fromUtf16(c.field)) << in.toStdString();
        EXPECT_EQ(CleanImportFileName(in), QString::fromUtf16(c.fileName)) << in.toStdString();
    }
    // The literal is split after \x01 because the b would otherwise be read as a further
    // hexadecimal digit. The 0x01, the tab and the null character must each become one space.
    QString control = QStringLiteral("a\x01" "b\tc");
    control += QChar(u'\0');
    control += u'd';
    EXPECT_EQ(CleanImportFileName(control), QStringLiteral("a b c d")) << "no control character in a file name";
}

struct MatchCase
{
    const char16_t* old;
    const char16_t* value;
    bool applies;
};

TEST(ImportMap, MatchingRules)
{
    // The pair "*ab" and "abab" fixes the rule for a leading asterisk: the first "ab" ends at
    // position 2 of 4, so the entry does not apply although the value ends with "ab". Asterisks
    // without text, "*" and "**", apply to nothing, unlike the empty pattern.
    const MatchCase cases[] = {
        // *text*: contained, without case
        {u"*sklad*", u"hlavní SKLAD 2", true},
        {u"*sklad*", u"sklep", false},
        {u"**", u"cokoli", false},
        // *text: the first occurrence ends the value
        {u"*dílna", u"malá DÍLNA", true},
        {u"*ab", u"xab", true},
        {u"*ab", u"abab", false},
        {u"*ab", u"abx", false},
        // text*: the value begins with it
        {u"kancel*", u"Kancelářská budova", true},
        {u"kancel*", u"velká kancelář", false},
        {u"*", u"", false},
        // otherwise exactly, with case
        {u"1", u"1", true},
        {u"Okno", u"okno", false},
        // empty: always
        {u"", u"cokoli", true},
    };
    for (const MatchCase& c : cases) {
        // Only the old value decides whether an entry applies; K and V are mere fillers here.
        const tConvertEntry e{u"K"_s, QString::fromUtf16(c.old), u"V"_s};
        EXPECT_EQ(e.Applies(QString::fromUtf16(c.value)), c.applies)
            << QString::fromUtf16(c.old).toStdString() << " / " << QString::fromUtf16(c.value).toStdString();
    }
}

struct EntriesCase
{
    const char16_t* value;
    QStringList entries;  // "key|old|new" each
};

TEST(ImportMap, EntriesOfAValue)
{
    // A value is either one bare entry or a list of quoted ones, each split into key, old and new
    // value. In the fourth case the doubled quotes first become plain ones, giving A,x,"q", and
    // then the part loses its own quotes, giving q. Parts left out are empty, and an entry without
    // a key is dropped.
    const EntriesCase cases[] = {
        {u"Name", {u"Name||"_s}},
        {u"Druh,*sklad*,sklad", {u"Druh|*sklad*|sklad"_s}},
        {u"\"UnikPo,1,1\",\"UnikPo,2,0\"", {u"UnikPo|1|1"_s, u"UnikPo|2|0"_s}},
        {u"\"A,x,\"\"q\"\"\" , \"B\"", {u"A|x|q"_s, u"B||"_s}},
        // "<,>" is a comma of its part, once a part
        {u"Popis,a<,>b,c<,>d<,>e", {u"Popis|a,b|c,d<,>e"_s}},
        {u" Klic , x , y ", {u"Klic|x|y"_s}},
        {u"", {}},
        {u",a,b", {}},
    };
    for (const EntriesCase& c : cases) {
        QStringList got;
        for (const tConvertEntry& e : ParseConvertEntries(QString::fromUtf16(c.value)))
            got.append(e.NewKey + u'|' + e.OldValue + u'|' + e.NewValue);
        EXPECT_EQ(got, c.entries) << QString::fromUtf16(c.value).toStdString();
    }
}

// Each test gets its own temporary folder, so documents and history of one run cannot reach
// another. The target folder is only named in SetUp, not created: tests that need a file there
// beforehand make the folder themselves.
class ImportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        fTarget = fDir.filePath(u"cil"_s);
    }
    // Everything but the tables is fixed: default content, extension, standard and column map. The
    // "02" comes back as the key Norma of the converted compartments.
    std::unique_ptr<tImport> Make(const QString& tables = Data(u"tables"_s))
    {
        return std::make_unique<tImport>(Data(u"Implic.Def"_s), u".KXC"_s, u"02"_s, fTarget, tables,
                                         Data(u"Convert.txt"_s));
    }
    // A copy of the fixture's tables in which one table is replaced.
    QString TablesWith(const QString& name, const QByteArray& content)
    {
        const QString dir = fDir.filePath(u"tabulky"_s);
        QDir().mkpath(dir);
        for (const QFileInfo& f : QDir(Data(u"tables"_s)).entryInfoList(QDir::Files)) {
            // QFile::copy does not overwrite, so a copy left by an earlier call in the same test
            // has to go first.
            QFile::remove(QDir(dir).filePath(f.fileName()));
            QFile::copy(f.absoluteFilePath(), QDir(dir).filePath(f.fileName()));
        }
        // Must follow the copying, otherwise the fixture's own table would take the place of the
        // replaced one.
        WriteAll(QDir(dir).filePath(name), content);
        return dir;
    }

    QTemporaryDir fDir;
    QString fTarget;
};

TEST_F(ImportTest, FixtureGivesTheGoldenDocuments)
{
    auto import = Make();
    EXPECT_EQ(import->Names(), (QStringList{u"Dům A/2: sever"_s, u"Sklad"_s}));
    QStringList progress;
    // The callback gets the number of objects first, as an int, and then the name of each object,
    // uncleaned, as a string.
    const int count = import->Execute([&](const std::variant<int, QString>& step) {
        progress.append(std::holds_alternative<int>(step) ? QString::number(std::get<int>(step))
                                                          : std::get<QString>(step));
    });
    EXPECT_EQ(count, 2);
    EXPECT_EQ(progress, (QStringList{u"2"_s, u"Dům A/2: sever"_s, u"Sklad"_s}));
    // The slash and the colon each became a space, hence the two spaces before "sever": the
    // colon's own and the one that followed it.
    for (const QString& name : {u"Dům A 2  sever.KXC"_s, u"Sklad.KXC"_s}) {
        const QString written = QDir(fTarget).filePath(name);
        const QString golden = Data(u"golden/"_s + name);
        // When updating, the golden copy is replaced before the comparison below, which then
        // compares the document with its own copy.
        if (qEnvironmentVariableIntValue("KX_UPDATE_GOLDEN") == 1) {
            QDir().mkpath(Data(u"golden"_s));
            QFile::remove(golden);
            ASSERT_TRUE(QFile::copy(written, golden));
        }
        EXPECT_EQ(ReadAll(written), ReadAll(golden)) << name.toStdString();
    }
}

TEST_F(ImportTest, ConvertedDocumentReadsBack)
{
    Make()->Execute({});
    auto doc = tDataFile::CreateFromFile(QDir(fTarget).filePath(u"Dům A 2  sever.KXC"_s));
    const QString usek = u"\\Úsek\\N1.01\\"_s;
    EXPECT_EQ(doc->ReadString(u"\\Objekt\\"_s, u"Autor"_s, {}), u"test"_s);  // from the default content
    EXPECT_EQ(doc->ReadCommaString(u"\\Objekt\\"_s, u"Úseky"_s, {}), u"N1.01,N1.02"_s);
    // "chodba" of N1.02 is the room "Chodba" of N1.01 again: taken only once
    EXPECT_EQ(doc->ReadCommaString(u"\\Objekt\\"_s, u"Místnosti"_s, {}), u"\"kancelář 2\",Chodba,\"sklad 1\""_s);
    EXPECT_EQ(doc->ReadCommaString(usek, u"Místnosti"_s, {}), u"Chodba,\"kancelář 2\""_s);
    EXPECT_EQ(doc->ReadString(usek, u"Plocha"_s, {}), u"120,5"_s);
    EXPECT_EQ(doc->ReadString(usek, u"Druh"_s, {}), u"kancelář"_s);
    EXPECT_EQ(doc->ReadString(usek, u"Norma"_s, {}), u"02"_s);
    EXPECT_EQ(doc->ReadString(u"\\Úsek\\N1.02\\"_s, u"Druh"_s, {}), u"sklad"_s);
    // The section name has to stay spelled exactly like this, since it is the key under which the
    // document holds the variant; any other spelling would read the empty default.
    EXPECT_EQ(doc->ReadCommaString(u"\\Varinata odstupu\\N1.01\\var 1\\"_s, u"Odstupy"_s, {}),
              u"odstup,\"odstup 1\""_s);
    EXPECT_EQ(doc->ReadCommaString(u"\\Varianta cesty\\N1.01\\A\\"_s, u"Cesty"_s, {}),
              u"\"cesta 1\",\"cesta 1 - úsek 2\",\"cesta 2\""_s);
    EXPECT_EQ(doc->ReadCommaString(u"\\Cesta\\N1.01\\A\\cesta 2\\"_s, u"Cesty"_s, {}), u"\"úsek 1\",\"úsek 2\""_s);
    EXPECT_DOUBLE_EQ(doc->ReadFloat(u"\\Úsek cesty\\N1.01\\A\\cesta 1 - úsek 2\\úsek 2\\"_s, u"SirkaCesty"_s, 0),
                     1.5 * 0.55);
    // ReadCommaText gives the items separated by line ends, so two parts mean two openings.
    const QString openings = doc->ReadCommaText(u"\\Místnost\\kancelář 2\\"_s, u"Otvory"_s, {});
    EXPECT_EQ(openings.split(u"\r\n"_s).size(), 2) << openings.toStdString();
    // A column for which the map gives no key is kept under ">>> " and its own name, so its data
    // is not lost.
    EXPECT_EQ(doc->ReadString(u"\\Místnost\\kancelář 2\\"_s, u">>> barva"_s, {}), u"bílá"_s);
}

TEST_F(ImportTest, ObjectsWhoseCleanedNamesCoincideAreKeptApart)
{
    // All three names clean to the same file name if case is ignored: "a b", "a b" and "A B". The
    // later ones get (2) and (3), each keeping its own case.
    const QString tables = TablesWith(u"Objekty.Txt"_s, "objekt\r\na/b\r\na:b\r\nA?B\r\n");
    auto import = Make(tables);
    EXPECT_EQ(import->Execute({}), 3);
    QStringList names;
    for (const QString& f : import->Written())
        names.append(QFileInfo(f).fileName());
    EXPECT_EQ(names, (QStringList{u"a b.KXC"_s, u"a b (2).KXC"_s, u"A B (3).KXC"_s}));
    // Only the file name is cleaned and numbered; the document keeps the object's name as the
    // table had it.
    EXPECT_EQ(tDataFile::CreateFromFile(QDir(fTarget).filePath(u"a b (2).KXC"_s))
                  ->ReadString(u"\\Objekt\\"_s, u"Name"_s, {}),
              u"a:b"_s);
}

TEST_F(ImportTest, ReplacedDocumentGoesToHistoryFirst)
{
    QDir().mkpath(fTarget);
    const QString target = QDir(fTarget).filePath(u"Sklad.KXC"_s);
    WriteAll(target, "[\\Objekt\\]\r\nstary=1\r\n");
    Make()->Execute({});
    // The 1 asks for the first history copy, which must hold the old bytes unchanged.
    EXPECT_EQ(ReadAll(HistoryCopyName(QDir(fTarget).filePath(QString::fromUtf16(HistoryFolderName)), u"Sklad.KXC"_s, 1)),
              QByteArray("[\\Objekt\\]\r\nstary=1\r\n"));
    EXPECT_EQ(ReadAll(target), ReadAll(Data(u"golden/Sklad.KXC"_s)));
}

TEST_F(ImportTest, FailedConversionNeverReplacesAFile)
{
    // cis1 of the first object's route is not a number.
    const QString tables = TablesWith(u"Cesty.Txt"_s,
                                      "objekt\tusek\ttypc\tcis1\tcis2\r\nSklad\tS1\tB\tjedna\t1\r\n");
    QDir().mkpath(fTarget);
    const QString existing = QDir(fTarget).filePath(u"Sklad.KXC"_s);
    WriteAll(existing, "puvodni");
    auto import = Make(tables);
    // "jedna" in cis1 cannot be converted. The exception leaves Execute, but the importer stays
    // usable and Written still lists what was finished before.
    EXPECT_THROW(import->Execute({}), EConvertError);
    EXPECT_EQ(ReadAll(existing), QByteArray("puvodni"));
    // The first object converted completely before the failure.
    EXPECT_EQ(import->Written(), QStringList{QDir(fTarget).filePath(u"Dům A 2  sever.KXC"_s)});

    // Without a file of that name the partial document is saved, as before.
    QFile::remove(existing);
    EXPECT_THROW(Make(tables)->Execute({}), EConvertError);
    EXPECT_TRUE(QFileInfo::exists(existing));
}

TEST_F(ImportTest, StopEndsBeforeTheNextObject)
{
    auto import = Make();
    const int count = import->Execute([&](const std::variant<int, QString>& step) {
        // Stop is set while the first object is being announced, after the count has passed as an
        // int. That object is no longer counted, so the result is 0, and Sklad is not reached.
        if (std::holds_alternative<QString>(step))
            import->Stop = true;
    });
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(QDir(fTarget).exists(u"Sklad.KXC"_s));
}

TEST_F(ImportTest, MissingMapWritesEveryColumnUnderItsOwnKey)
{
    // (openings would need the map: their dimensions come under the keys it gives)
    const QString tables = TablesWith(u"Otvory.Txt"_s, "objekt\tusek\tmistnost\ttyp\r\n");
    // The map file does not exist, which is no error. Norma comes from the constructor's "04" and
    // not from a column, so it has no ">>> " before it.
    tImport import(Data(u"Implic.Def"_s), u".KXC"_s, u"04"_s, fTarget, tables, fDir.filePath(u"none.txt"_s));
    import.Execute({});
    auto doc = tDataFile::CreateFromFile(QDir(fTarget).filePath(u"Sklad.KXC"_s));
    EXPECT_EQ(doc->ReadString(u"\\Úsek\\S1\\"_s, u">>> Plocha"_s, {}), u"400,0"_s);
    EXPECT_EQ(doc->ReadString(u"\\Úsek\\S1\\"_s, u"Norma"_s, {}), u"04"_s);
}

class ExporterTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(fDir.isValid()); }
    // Stands in for the exporter with a shell script. The execute permission is set after writing,
    // because a newly created file does not have it.
    QString Script(const QByteArray& body)
    {
        const QString file = fDir.filePath(u"KalorixExp"_s);
        WriteAll(file, "#!/bin/sh\n" + body);
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return file;
    }
    QTemporaryDir fDir;
};

TEST_F(ExporterTest, RunsWithItsArgumentsAndGivesItsExitCode)
{
    // The slash at the end is needed because the script puts the table's name directly behind its
    // second argument. The space shows that arguments arrive unsplit.
    const QString out = fDir.filePath(u"tmp dir/"_s);
    QDir().mkpath(out);
    // The script's exit code is that of its last command, test: 0 if the first argument is the
    // expected path, 1 for any other, as with "jiny" below.
    const QString exe = Script("printf 'objekt\\r\\nA\\r\\n' > \"$2Objekty.Txt\"; test \"$1\" = '/a b/Kalorix02.mdb'\n");
    EXPECT_EQ(RunImportExporter(exe, {u"/a b/Kalorix02.mdb"_s, out}, {}), 0);
    EXPECT_EQ(ReadAll(out + u"Objekty.Txt"_s), QByteArray("objekt\r\nA\r\n"));
    EXPECT_EQ(RunImportExporter(exe, {u"jiny"_s, out}, {}), 1);
}

TEST_F(ExporterTest, StopEndsTheExporter)
{
    // With exec the started process becomes sleep itself, so ending it leaves no child of the
    // shell running.
    const QString exe = Script("exec sleep 30\n");
    int polls = 0;
    // The callback is polled while the exporter runs and asks for the stop at its third call; -1
    // marks a stopped run, apart from the script's own exit codes.
    EXPECT_EQ(RunImportExporter(exe, {}, [&] { return ++polls > 2; }), -1);
}

TEST_F(ExporterTest, MissingExporterRaises)
{
    EXPECT_THROW(RunImportExporter(fDir.filePath(u"nic"_s), {}, {}), EAppExecWinExec);
    // Exp is added to the name without its extension: "Kalorix 2025" has none and stays whole,
    // "Kalorix.bin" loses ".bin" first.
    EXPECT_EQ(ImportExporterFileName(u"/opt/k/Kalorix 2025"_s), u"/opt/k/Kalorix 2025Exp"_s);
    EXPECT_EQ(ImportExporterFileName(u"/opt/k/Kalorix.bin"_s), u"/opt/k/KalorixExp"_s);
}

} // namespace
} // namespace kx
