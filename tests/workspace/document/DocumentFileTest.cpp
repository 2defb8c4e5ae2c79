/*
 * Runs a document through its life on disk: opening with a lock, conversion from older versions,
 * manual and automatic saving, and recovery. Open loads the data and takes the lock, and Read then
 * drives a reader through callbacks whose order is checked. A manual save replaces the file and
 * moves the previous content to a numbered history copy, while an automatic save goes to a twin
 * file beside the document. Close releases the lock and removes the twin. Locking between
 * processes and saves cut short are tested with a helper program.
 */
#include "workspace/document/DocumentFile.h"
#include "support/Paths.h"

#include "core/app/Exceptions.h"
#include "model/base/ModelContext.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

const QString kObjekt = u"\\Objekt\\"_s;
const QString kDesktop = u"\\Desktop\\"_s;
const QString kBudova = u"\\Budova\\{3F2504E0-4F89-11D3-9A0C-0305E82C3301}\\"_s;

QString Fixture(const char* name)
{
    return (kx::test::DataDir() + QStringLiteral("/workspace/")) + QString::fromLatin1(name);
}

// A file that cannot be opened yields a marker instead of empty bytes, so one comparison covers
// content and absence alike and an empty file is not taken for a missing one.
QByteArray Bytes(const QString& fileName)
{
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Moves the file's time an hour back: the history takes two versions written within one
// millisecond for the same one, which a user's saves never are.
void Age(const QString& fileName)
{
    QFile f(fileName);
    // The file has to be open for its time to be set. ASSERT_TRUE leaves just this helper, so the
    // calling test goes on after a failure here.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
}

void Put(const QString& fileName, const QByteArray& bytes)
{
    QFile f(fileName);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << fileName.toStdString();
    f.write(bytes);
}

// The calls the window would make while its document is read.
class RecordingReader : public IDocumentReader
{
public:
    // Keeps a reference to the document, which must therefore outlive the reader.
    explicit RecordingReader(DocumentFile& doc) : fDoc(doc) {}
    QStringList calls;

    void ReadDesktop() override { calls << u"desktop"_s; }
    void ReadObjekt() override { calls << u"objekt"_s; }
    void ReadLists() override
    {
        // Looks at the conversion flag at the moment the lists are read, because Read has cleared
        // it again by the time it returns.
        calls << (ModelContext(fDoc.Data()).PrevodVerze ? u"lists (converting)"_s : u"lists"_s);
    }
    void SetFirstBuildingType(int type) override { calls << u"building %1"_s.arg(type); }
    void ReadInfoStavba() override { calls << u"infostavba"_s; }
    void ReadCommonBuilding() override { calls << u"common"_s; }
    void ConvertLists(int from, int to) override
    {
        // The document must report a conversion in progress during each step, not merely before or
        // after.
        EXPECT_TRUE(fDoc.InConvert());
        calls << u"%1>%2"_s.arg(from).arg(to);
    }
    // These heights are what the conversion test later looks for in "\Desktop\": 120 for the
    // header and 80 for the footer. The call itself is not recorded.
    QList<QPair<QString, int>> TopEditorHeights() override { return {{u"reHlavicka"_s, 120}, {u"rePata"_s, 80}}; }
    void ReadSections(bool all) override { calls << (all ? u"sections all"_s : u"sections"_s); }

private:
    DocumentFile& fDoc;
};

class DocumentFileTest : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so no files, locks or history carry over
    // between tests.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString Path(const QString& name) const { return dir.filePath(name); }
    QString Copy(const char* fixture, const QString& name = u"Stavba.kxc"_s)
    {
        const QString target = Path(name);
        // QFile::copy does not overwrite, so an earlier file under this name has to go first.
        QFile::remove(target);
        EXPECT_TRUE(QFile::copy(Fixture(fixture), target));
        // The copy inherits the permissions of its source; a read-only fixture would otherwise
        // give a document that cannot be saved.
        QFile(target).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return target;
    }
    // Counts names such as "Stavba.kxc.~1~" in the default history folder. A folder that does not
    // exist gives 0, so no save has to come first.
    int HistoryCopies(const QString& fileName) const
    {
        return static_cast<int>(QDir(Path(u"__historie"_s))
                                    .entryList({QFileInfo(fileName).fileName() + u".~*~"_s}, QDir::Files)
                                    .size());
    }
    // Copies are numbered from 1, and a higher number is a later copy.
    QByteArray HistoryCopy(const QString& fileName, int n) const
    {
        return Bytes(Path(u"__historie/"_s) + QFileInfo(fileName).fileName() + u".~%1~"_s.arg(n));
    }
    // A second program opening the document.
    static QString Probe(const QString& fileName)
    {
        // Runs in a process of its own to show that the lock works between programs. The answer is
        // "locked" when the probe got the lock itself, or "readonly: " and the reason when
        // somebody else holds it. The process has ended before this returns, so its own lock is
        // gone.
        QProcess p;
        p.start(kx::test::BuiltProgram(KX_DOCUMENT_SAVER), {u"probe"_s, fileName});
        EXPECT_TRUE(p.waitForFinished(30000));
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

    // Deleted with its content when the fixture goes, which is after the documents local to a test
    // have been destroyed and have let go of their files.
    QTemporaryDir dir;
};

// --- Reading and the conversion of older versions ---------------------------------------------

struct ConversionCase
{
    // One stored version with the callbacks it must cause and the state of the data afterwards.
    const char* fixture;
    int stored;
    QStringList calls;
    int typVypoctu;       // -1: not written
    bool renamed;         // the old key names became the new ones
    bool layoutKeys;      // the editors' heights went into "\Desktop\"
};

// Conversion goes up one version at a time, so version 2 passes through 2>3, 3>4 and 4>5. Where
// the building type is set, the object is read a second time and TypVypoctu ends as 0. The desktop
// is read last after a conversion but first in a current document.
TEST_F(DocumentFileTest, OpensAndConvertsEachVersion)
{
    // clang-format off
    const ConversionCase cases[] = {
        {"version0.kxc", 0, {u"objekt"_s, u"building 2"_s, u"objekt"_s, u"lists (converting)"_s, u"infostavba"_s,
                             u"common"_s, u"0>1"_s, u"1>2"_s, u"2>3"_s, u"3>4"_s, u"4>5"_s, u"sections"_s,
                             u"desktop"_s},                                                   0, true,  true},
        {"version2.kxc", 2, {u"objekt"_s, u"lists (converting)"_s, u"infostavba"_s, u"common"_s, u"2>3"_s,
                             u"3>4"_s, u"4>5"_s, u"sections"_s, u"desktop"_s},                 1, true,  true},
        {"version4.kxc", 4, {u"objekt"_s, u"building 2"_s, u"objekt"_s, u"lists (converting)"_s, u"common"_s,
                             u"4>5"_s, u"sections"_s, u"desktop"_s},                           0, false, false},
        {"version5.kxc", 5, {u"desktop"_s, u"objekt"_s, u"lists"_s},                           1, false, false},
    };
    // clang-format on
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.fixture);
        const QString file = Copy(c.fixture);
        const QByteArray before = Bytes(file);
        DocumentFile doc;
        const OpenResult r = doc.Open(file, {});
        EXPECT_TRUE(r.locked);
        EXPECT_FALSE(r.readOnly);
        // The version found in the file stays in the result, although the data in memory says 5
        // once Read is done.
        EXPECT_EQ(r.storedVersion, c.stored);
        RecordingReader reader(doc);
        doc.Read(reader);
        EXPECT_EQ(reader.calls, c.calls);
        EXPECT_FALSE(ModelContext(doc.Data()).PrevodVerze);

        tDataFile& d = doc.Data();
        EXPECT_EQ(d.ReadInteger(kDesktop, u"verze"_s, -1), 5);
        EXPECT_EQ(d.ReadInteger(kObjekt, u"TypVypoctu"_s, -1), c.typVypoctu);
        // Works in both directions: the old key must be gone after a renaming and must still hold
        // its text when none took place.
        EXPECT_EQ(d.ReadString(kObjekt, u"PopisObjektu"_s, {}).isEmpty(), c.renamed);
        EXPECT_EQ(d.ReadInteger(kDesktop, u"reHlavicka"_s, -1), c.layoutKeys ? 120 : -1);
        EXPECT_EQ(d.ReadInteger(kDesktop, u"rePata"_s, -1), c.layoutKeys ? 80 : -1);
        if (c.renamed) {
            EXPECT_FALSE(d.ReadString(kObjekt, u"PopisStavby"_s, {}).isEmpty());
            EXPECT_EQ(d.DataType(kObjekt, u"PopisStavby"_s), dtString);
            EXPECT_FALSE(d.ReadString(kBudova, u"PopisStavebnihoObjektu"_s, {}).isEmpty());
            EXPECT_FALSE(d.ReadString(kBudova, u"VyhodnoceniStavebnihoObjektu"_s, {}).isEmpty());
            EXPECT_TRUE(d.ReadString(kBudova, u"PopisBudovy"_s, {}).isEmpty());
            // An empty string alone could also come from a key with no text; dtNone shows that the
            // key itself is gone.
            EXPECT_EQ(d.DataType(kBudova, u"PopisBudovy"_s), dtNone);
        }
        // Reading alone never writes the file.
        EXPECT_EQ(Bytes(file), before);
        // Lets go of the file before the next round puts another fixture under the same name.
        doc.Close();
    }
}

TEST_F(DocumentFileTest, VersionZeroKeepsTheStreamOfTheExName)
{
    const QString file = Copy("version0.kxc");
    DocumentFile doc;
    doc.Open(file, {});
    RecordingReader reader(doc);
    doc.Read(reader);
    // The content kept under the EX name has to arrive under the plain one, and the EX key must
    // not stay behind.
    EXPECT_EQ(doc.Data().ReadString(kObjekt, u"Poznamka"_s, {}), u"0A0B0C"_s);
    EXPECT_EQ(doc.Data().DataType(kObjekt, u"PoznamkaEX"_s), dtNone);
    EXPECT_EQ(doc.Data().ReadString(kObjekt, u"VyhodnoceniStavby"_s, {}), u"vyhovuje"_s);
}

TEST_F(DocumentFileTest, ANewerVersionIsReadOnlyAndNeverWritten)
{
    const QString file = Copy("version6.kxc");
    const QByteArray before = Bytes(file);
    DocumentFile doc;
    const OpenResult r = doc.Open(file, {});
    // Version 6 is above the 5 this program writes, so the data is shown but must not be converted
    // or saved.
    EXPECT_TRUE(r.readOnly);
    EXPECT_EQ(r.storedVersion, 6);
    EXPECT_TRUE(r.readOnlyReason.contains(u"novější verzí programu"_s)) << r.readOnlyReason.toStdString();
    RecordingReader reader(doc);
    doc.Read(reader);
    // The same calls as for a current document, with no conversion step among them.
    EXPECT_EQ(reader.calls, (QStringList{u"desktop"_s, u"objekt"_s, u"lists"_s}));

    // Whatever the window writes while it shows the document is ignored...
    doc.Data().WriteInteger(kDesktop, u"Verze"_s, 5);
    // The attempted write of 5 left the stored 6 in place, so the data itself refuses changes.
    EXPECT_EQ(doc.Data().ReadInteger(kDesktop, u"verze"_s, 0), 6);
    EXPECT_EQ(doc.Data().ReadString(kObjekt, u"PopisObjektu"_s, {}), u"nesmí se přejmenovat"_s);
    // ...and no save writes it, under its name or another.
    EXPECT_EQ(doc.Decide(false), DocumentFile::SaveAction::WriteFile);
    EXPECT_THROW(doc.SaveToFile(file, false), EFileError);
    EXPECT_THROW(doc.SaveToFile(Path(u"Jinam.kxc"_s), false), EFileError);
    // A manual save throws so that the user learns of it; an automatic one is passed over
    // silently.
    EXPECT_EQ(doc.SaveToFile(file, true), DocumentFile::SaveOutcome::Skipped);
    doc.Close();

    EXPECT_EQ(Bytes(file), before);
    // No twin, no temporary file and no history folder may appear beside a document that was only
    // shown.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{u"Stavba.kxc"_s});
}

// The content comes from the source file but the name is the missing one, so a later save cannot
// hit the source. With no file there is nothing to lock yet, so here an unlocked document is not a
// read-only one.
TEST_F(DocumentFileTest, AMissingFileOpensTheNewDocumentUnderItsName)
{
    const QString file = Path(u"Nová.kxc"_s);
    DocumentFile doc;
    OpenOptions options;
    options.newFileSource = Fixture("version5.kxc");
    const OpenResult r = doc.Open(file, options);
    EXPECT_TRUE(r.isNew);
    EXPECT_FALSE(r.locked);
    EXPECT_FALSE(r.readOnly);
    EXPECT_EQ(doc.FileName(), file);
    EXPECT_EQ(doc.Data().ReadString(kObjekt, u"Nazev"_s, {}), u"Sklad Přerov"_s);
    EXPECT_FALSE(QFileInfo::exists(file));
}

// --- Saving ---------------------------------------------------------------------------------

enum class Twin { Gone, New, Stale };

// One combination of the three inputs with everything it should leave on disk. For the twin, New
// means it holds the current data, Stale that its earlier bytes were left alone, and Gone that it
// was removed.
struct SaveCase
{
    bool exists;
    bool automatic;
    bool defaultFile;
    DocumentFile::SaveAction action;
    bool fileWritten;
    Twin twin;
    int copies;
};

TEST_F(DocumentFileTest, SaveDecisions)
{
    using A = DocumentFile::SaveAction;
    // clang-format off
    const SaveCase cases[] = {
        // exists automatic default   action          file   twin        copies
        {false,  false,    false,    A::SaveAs,      false, Twin::Stale, 0},
        {false,  false,    true,     A::WriteFile,   true,  Twin::Gone,  0},
        {false,  true,     false,    A::WriteTwin,   false, Twin::New,   0},
        {false,  true,     true,     A::WriteTwin,   false, Twin::New,   0},
        {true,   false,    false,    A::WriteFile,   true,  Twin::Gone,  1},
        {true,   false,    true,     A::WriteFile,   true,  Twin::Gone,  1},
        {true,   true,     false,    A::WriteTwin,   false, Twin::New,   0},
        {true,   true,     true,     A::WriteTwin,   false, Twin::New,   0},
    };
    // clang-format on
    const QByteArray stale = "[\\Desktop\\]\r\nVerze=5\r\n";
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "exists " << c.exists << " automatic " << c.automatic << " default "
                                        << c.defaultFile);
        // Each round starts without history, so the expected number of copies counts from zero.
        QDir(Path(u"__historie"_s)).removeRecursively();
        const QString file = Path(u"Stavba.kxc"_s);
        QFile::remove(file);
        if (c.exists)
            Copy("version5.kxc");
        const QByteArray before = Bytes(file);
        // A recognisable old twin is planted to tell whether a save replaced, removed or ignored
        // it.
        Put(AutoSaveFileName(file), stale);

        DocumentFile doc;
        OpenOptions options;
        options.newFileSource = Fixture("version5.kxc");
        // The default name matters for one outcome alone: a manual save of a file that does not
        // exist yet. Under the default name it is written straight away, under another the user
        // has to be asked for a name.
        options.defaultFileName = c.defaultFile ? file : Path(u"Výchozí.kxc"_s);
        // The planted twin makes Open ask; refusing keeps both the twin and the data of the
        // document.
        options.askRestore = [] { return false; };
        doc.Open(file, options);
        doc.Data().WriteString(kObjekt, u"Nazev"_s, wsString, u"Sklad Olomouc"_s);
        // Taken before the save, so the file is compared with the data as it stood then.
        const QByteArray saved = doc.Data().SaveToBytes();

        // Must stop the test on a mismatch, because the save below relies on the decision.
        ASSERT_EQ(doc.Decide(c.automatic), c.action);
        // SaveAs needs a name from the user, so nothing is saved in that case and the disk must
        // stay as it was.
        if (c.action != A::SaveAs)
            doc.SaveToFile(file, c.automatic);
        // For a file that never existed both sides are the "<missing>" marker.
        EXPECT_EQ(Bytes(file), c.fileWritten ? saved : before);
        EXPECT_EQ(Bytes(AutoSaveFileName(file)),
                  c.twin == Twin::New ? saved : c.twin == Twin::Stale ? stale : QByteArray("<missing>"));
        EXPECT_EQ(HistoryCopies(file), c.copies);
        if (c.copies == 1) {
            // The copy keeps what the file held before the save, not what was just written.
            EXPECT_EQ(HistoryCopy(file, 1), before);
        }
        // The temporary file used for writing must not be left over after any outcome.
        EXPECT_FALSE(QFileInfo::exists(file + u".~tmp"_s));
    }
}

TEST_F(DocumentFileTest, EachSaveOfAChangeMakesOneHistoryCopyAndAnUnchangedSaveNone)
{
    const QString file = Copy("version5.kxc");
    const QByteArray original = Bytes(file);
    DocumentFile doc;
    doc.Open(file, {});
    doc.Data().WriteInteger(kObjekt, u"Podlazi"_s, 2);
    EXPECT_EQ(doc.SaveToFile(file, false), DocumentFile::SaveOutcome::FileWritten);
    const QByteArray first = Bytes(file);
    // The data equals the file, so nothing is written and no copy is made; repeated saving does
    // not fill the history.
    EXPECT_EQ(doc.SaveToFile(file, false), DocumentFile::SaveOutcome::Unchanged);
    EXPECT_EQ(HistoryCopies(file), 1);
    EXPECT_EQ(HistoryCopy(file, 1), original);

    Age(file);
    doc.Data().WriteInteger(kObjekt, u"Podlazi"_s, 3);
    doc.SaveToFile(file, false);
    EXPECT_EQ(HistoryCopies(file), 2);
    // The second copy is the result of the first save, so the history forms an unbroken chain up
    // to the current file.
    EXPECT_EQ(HistoryCopy(file, 2), first);
    EXPECT_EQ(Bytes(file), doc.Data().SaveToBytes());
}

// The extension is recognised in upper case too, and both kinds of save are refused without an
// exception. The document keeps its own name, so later saves still go to the right file.
TEST_F(DocumentFileTest, AProtocolNameIsNeverWritten)
{
    const QString file = Copy("version5.kxc");
    DocumentFile doc;
    doc.Open(file, {});
    const QString protocol = Path(u"Zpráva.KXP"_s);
    EXPECT_EQ(doc.SaveToFile(protocol, false), DocumentFile::SaveOutcome::Skipped);
    EXPECT_EQ(doc.SaveToFile(protocol, true), DocumentFile::SaveOutcome::Skipped);
    EXPECT_FALSE(QFileInfo::exists(protocol));
    EXPECT_FALSE(QFileInfo::exists(AutoSaveFileName(protocol)));
    EXPECT_EQ(doc.FileName(), file);
}

TEST_F(DocumentFileTest, SaveAsMovesTheDocumentAndItsLock)
{
    const QString oldFile = Copy("version5.kxc");
    const QByteArray before = Bytes(oldFile);
    DocumentFile doc;
    doc.Open(oldFile, {});
    // An automatic save creates the twin of the old name, which the move must clean up.
    doc.SaveToFile(oldFile, true);
    ASSERT_TRUE(QFileInfo::exists(AutoSaveFileName(oldFile)));

    const QString newFile = Path(u"Kopie.kxc"_s);
    doc.Data().WriteString(kObjekt, u"Nazev"_s, wsString, u"Kopie"_s);
    EXPECT_EQ(doc.SaveToFile(newFile, false), DocumentFile::SaveOutcome::FileWritten);
    EXPECT_EQ(doc.FileName(), newFile);
    EXPECT_EQ(Bytes(newFile), doc.Data().SaveToBytes());
    EXPECT_EQ(Bytes(oldFile), before);
    EXPECT_FALSE(QFileInfo::exists(AutoSaveFileName(oldFile)));
    // The lock has moved along: the new name is held, while the old one is free for another
    // program.
    EXPECT_TRUE(Probe(newFile).startsWith(u"readonly: "_s));
    EXPECT_EQ(Probe(oldFile), u"locked"_s);
}

TEST_F(DocumentFileTest, AFailedSaveAsLeavesTheDocumentWhereItWas)
{
    const QString file = Copy("version5.kxc");
    const QString other = Copy("version4.kxc", u"Jiný.kxc"_s);
    const QByteArray otherBytes = Bytes(other);
    DocumentFile doc;
    doc.Open(file, {});
    doc.SaveToFile(file, true);
    DocumentFile elsewhere;
    // Without this lock the second target would be an ordinary file that may be overwritten, and
    // the case would prove nothing.
    ASSERT_TRUE(elsewhere.Open(other, {}).locked);

    // A folder that does not exist, and a document another window has open.
    for (const QString& target : {Path(u"chybí/Stavba.kxc"_s), other}) {
        SCOPED_TRACE(target.toStdString());
        // The target has to be secured before the old name, lock and twin are given up. Otherwise
        // a failure here would leave the document with no file of its own.
        EXPECT_THROW(doc.SaveToFile(target, false), EFileError);
        EXPECT_EQ(doc.FileName(), file);
        EXPECT_TRUE(doc.Locked());
        EXPECT_TRUE(QFileInfo::exists(AutoSaveFileName(file)));
        EXPECT_TRUE(Probe(file).startsWith(u"readonly: "_s));
    }
    EXPECT_EQ(Bytes(other), otherBytes);
    // The refusal comes before the target is backed up, so no copy of the foreign document is made
    // either.
    EXPECT_EQ(HistoryCopies(other), 0);
}

// --- The lock ---------------------------------------------------------------------------------

TEST_F(DocumentFileTest, ASecondOpenerOfALockedDocumentGetsTheReadOnlyMessage)
{
    const QString file = Copy("version5.kxc");
    DocumentFile first;
    ASSERT_TRUE(first.Open(file, {}).locked);
    first.SaveToFile(file, true);
    const QByteArray twin = Bytes(AutoSaveFileName(file));

    DocumentFile second;
    bool asked = false;
    OpenOptions options;
    // The assignment records the question and also answers yes, so a wrongly asked question would
    // show as a restore too.
    options.askRestore = [&] { return asked = true; };
    const OpenResult r = second.Open(file, options);
    EXPECT_FALSE(r.locked);
    EXPECT_TRUE(r.readOnly);
    EXPECT_EQ(r.readOnlyReason, u"Soubor „%1“ je otevřen v jiném okně nebo jiným programem. Otevírám jej jen pro čtení."_s
                                    .arg(QDir::toNativeSeparators(file)));
    EXPECT_FALSE(asked) << "the twin belongs to the first window";
    EXPECT_TRUE(Probe(file).startsWith(u"readonly: Soubor „"_s));
    // The read-only window neither writes the document nor touches the first window's twin.
    EXPECT_THROW(second.SaveToFile(file, false), EFileError);
    EXPECT_EQ(second.SaveToFile(file, true), DocumentFile::SaveOutcome::Skipped);
    // Closing removes the twin of a document that holds the lock; a read-only one must leave the
    // other window's twin alone.
    second.Close();
    EXPECT_EQ(Bytes(AutoSaveFileName(file)), twin);

    // The lock holds across a save, which puts a new file under the name.
    first.Data().WriteInteger(kObjekt, u"Podlazi"_s, 4);
    first.SaveToFile(file, false);
    // The temporary document is destroyed at the end of the statement, so it does not affect the
    // probe that follows.
    EXPECT_TRUE(DocumentFile().Open(file, {}).readOnly);
    EXPECT_TRUE(Probe(file).startsWith(u"readonly: "_s));

    first.Close();
    EXPECT_FALSE(QFileInfo::exists(AutoSaveFileName(file)));
    // Closing the first document freed the name: another process can take the lock, and after it
    // has ended so can the third document.
    EXPECT_EQ(Probe(file), u"locked"_s);
    DocumentFile third;
    EXPECT_TRUE(third.Open(file, {}).locked);
}

// --- Recovery from the twin -------------------------------------------------------------------

TEST_F(DocumentFileTest, RestoringFromTheTwinKeepsBothVersionsInTheHistory)
{
    const QString file = Copy("version5.kxc");
    const QByteArray saved = Bytes(file);
    const QByteArray autosaved = Bytes(Fixture("version4.kxc"));
    Put(AutoSaveFileName(file), autosaved);
    Age(file);  // a twin is written after its document

    DocumentFile doc;
    OpenOptions options;
    options.askRestore = [] { return true; };
    const OpenResult r = doc.Open(file, options);
    EXPECT_TRUE(r.restored);
    EXPECT_TRUE(r.locked);
    EXPECT_EQ(doc.Data().ReadString(kObjekt, u"Nazev"_s, {}), u"Chata u lesa"_s);
    // The restore already happens on disk during Open, byte for byte. The twin is of version 4 and
    // is not converted at this point, because Read has not been called.
    EXPECT_EQ(Bytes(file), autosaved);
    EXPECT_FALSE(QFileInfo::exists(AutoSaveFileName(file)));
    EXPECT_EQ(HistoryCopies(file), 2);
    // The last manual save comes first in the history and the restored content second, so neither
    // version is lost if the user regrets the choice.
    EXPECT_EQ(HistoryCopy(file, 1), saved);
    EXPECT_EQ(HistoryCopy(file, 2), autosaved);
    EXPECT_TRUE(Probe(file).startsWith(u"readonly: "_s));
}

TEST_F(DocumentFileTest, DecliningTheTwinKeepsItUntilClose)
{
    const QString file = Copy("version5.kxc");
    const QByteArray saved = Bytes(file);
    Put(AutoSaveFileName(file), Bytes(Fixture("version4.kxc")));
    DocumentFile doc;
    OpenOptions options;
    options.askRestore = [] { return false; };
    EXPECT_FALSE(doc.Open(file, options).restored);
    EXPECT_EQ(doc.Data().ReadString(kObjekt, u"Nazev"_s, {}), u"Sklad Přerov"_s);
    // A refusal does not delete the twin at once; it remains until the document is closed in the
    // regular way.
    EXPECT_TRUE(QFileInfo::exists(AutoSaveFileName(file)));
    doc.Close();
    EXPECT_FALSE(QFileInfo::exists(AutoSaveFileName(file)));
    EXPECT_EQ(Bytes(file), saved);
}

TEST_F(DocumentFileTest, NoRestoreWithoutAHistoryCopy)
{
    const QString file = Copy("version5.kxc");
    const QByteArray saved = Bytes(file);
    const QByteArray autosaved = Bytes(Fixture("version4.kxc"));
    Put(AutoSaveFileName(file), autosaved);
    // A plain file stands where the history folder's parent should be, so the folder cannot be
    // created on any platform.
    Put(Path(u"soubor"_s), "not a folder");

    DocumentFile doc;
    OpenOptions options;
    options.historyDir = Path(u"soubor/historie"_s);
    options.askRestore = [] { return true; };
    // The copy has to succeed before the document is replaced; when it fails, Open gives up and
    // both files keep their bytes.
    EXPECT_THROW(doc.Open(file, options), EFileError);
    EXPECT_EQ(Bytes(file), saved);
    EXPECT_EQ(Bytes(AutoSaveFileName(file)), autosaved);
}

// --- A save cut off at any moment ------------------------------------------------------------

// A large document that says in "\\Objekt\\" "Znacka" which of two versions it is, as saved.
QByteArray LargeDocument(const QString& version)
{
    // Eight sections of 120 values make the write long enough to be interrupted. A and B differ in
    // the one-letter mark alone and so have the same size, which is why the test compares bytes
    // and not lengths. The last value written is Klic119 of section 7, "hodnota 833".
    tDataFile doc;
    doc.WriteString(u"\\Objekt\\"_s, u"Znacka"_s, wsString, version);
    for (int s = 0; s < 8; ++s)
        for (int k = 0; k < 120; ++k)
            doc.WriteString(u"\\Mistnost\\%1\\"_s.arg(s), u"Klic%1"_s.arg(k), wsString, u"hodnota %1"_s.arg(k * s));
    return doc.SaveToBytes();
}

TEST_F(DocumentFileTest, ASaveKilledAtAnyMomentLeavesAWholeDocument)
{
    const QString file = Path(u"Velký.kxc"_s), history = Path(u"historie"_s);
    const QByteArray aBytes = LargeDocument(u"A"_s), bBytes = LargeDocument(u"B"_s);
    Put(file, aBytes);

    QProcess killer;
    // The program answers "round" after each kill and goes on when it is sent "next". The first
    // round needs no request, so the loop below sends one from the second on.
    killer.start(kx::test::BuiltProgram(KX_DOCUMENT_SAVER), {u"kill"_s, file, history, u"200"_s, u"20261216"_s});
    int sawA = 0, sawB = 0, cut = 0;
    for (int kill = 0; kill < 200; ++kill) {
        if (kill > 0)
            killer.write("next\n");
        // Output can arrive in pieces, so the wait repeats until a whole line is there; each wait
        // is limited to 30 seconds.
        while (!killer.canReadLine())
            ASSERT_TRUE(killer.waitForReadyRead(30000)) << "kill " << kill << ": " << killer.readAllStandardError().toStdString();
        ASSERT_EQ(killer.readLine(), "round\n");

        const QByteArray now = Bytes(file);
        // Either the old or the new document, whole; a truncated or mixed file matches neither.
        ASSERT_TRUE(now == aBytes || now == bBytes) << "kill " << kill << ": " << now.size() << " bytes";
        (now == aBytes ? sawA : sawB)++;
        // Has to be looked at before the open below, which removes the leftover.
        cut += QFileInfo::exists(file + u".~tmp"_s);
        DocumentFile doc;
        const OpenResult r = doc.Open(file, {});
        // The killed process must not leave a lock behind that would shut the user out of the
        // document.
        ASSERT_TRUE(r.locked) << "kill " << kill;
        EXPECT_FALSE(QFileInfo::exists(file + u".~tmp"_s)) << "kill " << kill << ": the open removes the leftover";
        // The last value of the document is present, so the data was loaded to its end.
        ASSERT_FALSE(doc.Data().ReadString(u"\\Mistnost\\7\\"_s, u"Klic119"_s, {}).isEmpty());
        doc.Close();
        // Clears the copies of this round, so the next one does not start with them.
        QDir(history).removeRecursively();
    }
    killer.write("next\n");
    ASSERT_TRUE(killer.waitForFinished(30000));
    EXPECT_EQ(killer.exitCode(), 0);
    // The kills landed on both sides of a finished save; how many cut a write short depends on the
    // disk, so it is only recorded.
    EXPECT_GT(sawA, 0);
    // If one of the counts were 0, the kills would all have come too early or too late and the
    // test would say little about interrupted saves.
    EXPECT_GT(sawB, 0);
    RecordProperty("killedWhileWriting", cut);
}

} // namespace
} // namespace kx
