/*
 * Checks the program's paths and version texts, the registration of file types with the desktop,
 * the search for installed data files and the bytes SaveObject makes of an object's properties.
 * The file type tests share a fixture that points XDG_DATA_HOME at a temporary folder, so that
 * what RegisterFileType writes can be read back from there. The tests of an installed program
 * build a prefix step by step and expect the answers to change as files appear. PageProperties has
 * Q_OBJECT in a source file, so the moc output is included at the end.
 */
#include "core/app/AppIdentity.h"
#include "core/app/Exceptions.h"
#include "core/app/ObjectProperties.h"
#include "platform/FileTypes.h"
#include "support/Files.h"
#include "support/Paths.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// ---------------------------------------------------------------------------------------------
// Identity

TEST(Functions, ProgramIdentity)
{
    const QFileInfo exe(kx::AppExeName());
    EXPECT_TRUE(exe.isAbsolute());
    EXPECT_TRUE(exe.exists());
    // The expected name is that of the test executable, so renaming the test target breaks this
    // and the other checks built on the name.
    EXPECT_EQ(kx::AppName(), u"kx_test_core"_s);
    EXPECT_EQ(kx::AppBasePath(), exe.absolutePath() + u'/');
    EXPECT_EQ(kx::AppPath(), kx::AppBasePath());
    EXPECT_EQ(kx::AppIniFileName(), kx::AppBasePath() + u"kx_test_core.ini"_s);
}

TEST(Functions, UpdateFileIsInPrivateUserFolder)
{
    const QString name = kx::AppUpdateFileName();
    EXPECT_TRUE(name.endsWith(u"/kx_test_core.update.zip"_s));
    // The update file must not lie in the shared temporary folder, where other users can create
    // files too.
    EXPECT_FALSE(name.startsWith(QDir::tempPath()));
    const QFileInfo folder(QFileInfo(name).absolutePath());
    EXPECT_TRUE(folder.isDir());
    // Masks out the owner's bits and expects nothing to remain: mode 0700 passes, 0755 fails.
    EXPECT_EQ(folder.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                      | QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());
    EXPECT_EQ(folder.ownerId(), QFileInfo(QDir::homePath()).ownerId());

    kx::SetAppUpdateFileName(u"/x/test.zip"_s);
    EXPECT_EQ(kx::AppUpdateFileName(), u"/x/test.zip"_s);
    // The name is state of the whole process, so the earlier value is put back for the tests that
    // follow.
    kx::SetAppUpdateFileName(name);
}

TEST(Functions, VersionTexts)
{
    // The macro must be a string literal, since the fourth part is joined on by the preprocessor's
    // neighbour: a value of 1.2.3 gives 1.2.3.0.
    EXPECT_EQ(kx::AppVersion(u"FileVersion"_s), QStringLiteral(KX_TEST_VERSION ".0"));
    EXPECT_EQ(kx::AppVersion(u"ProductVersion"_s), QStringLiteral(KX_TEST_VERSION ".0"));
    EXPECT_EQ(kx::AppVersion(u"CompanyName"_s), u"Kestrom Software"_s);
    EXPECT_EQ(kx::AppVersion(u"ProductName"_s), u"Kalorix 2025"_s);
    EXPECT_EQ(kx::AppVersion(u"FileDescription"_s), u"Výpočet požární bezpečnosti"_s);
    // A key without a text gives a question mark, not an empty string.
    EXPECT_EQ(kx::AppVersion(u"Comments"_s), u"?"_s);

    // Starts with an old entry to show that the call replaces the list rather than appending to
    // it.
    QStringList info{u"old"_s};
    ASSERT_TRUE(kx::GetVersionInfo(kx::AppExeName(), info));
    EXPECT_EQ(info, (QStringList{u"Language=Čeština"_s, u"LangID=0405"_s, u"CompanyName=Kestrom Software"_s,
                                 u"FileDescription=Výpočet požární bezpečnosti"_s,
                                 u"FileVersion="_s + QStringLiteral(KX_TEST_VERSION ".0"),
                                 u"ProductName=Kalorix 2025"_s,
                                 u"ProductVersion="_s + QStringLiteral(KX_TEST_VERSION ".0")}));
    // A file other than the program itself gives false, and the list filled above must come back
    // empty.
    EXPECT_FALSE(kx::GetVersionInfo(u"/bin/sh"_s, info));
    EXPECT_TRUE(info.isEmpty());
    EXPECT_FALSE(kx::GetVersionInfo(QString(), info));
}

TEST(Functions, SystemState)
{
    EXPECT_FALSE(kx::RunUnderDebugger());  // the test runner attaches no tracer
    EXPECT_FALSE(kx::IsCtrlPressed());
    EXPECT_FALSE(kx::IsShiftPressed());
}

// ---------------------------------------------------------------------------------------------
// RegisterFileType

class FileTypeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // qgetenv gives a null array for an unset variable and an empty one for a variable set to
        // nothing; TearDown needs the difference to restore the right state.
        saved = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", dir.path().toUtf8());
    }
    void TearDown() override
    {
        if (saved.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", saved);
    }
    // Takes a path that starts with a slash. A file that can't be opened reads as an empty string,
    // so the contains checks on it fail without a separate existence test.
    QString read(const QString& rel) const
    {
        QFile f(dir.path() + rel);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QTemporaryDir dir;
    QByteArray saved;
};

TEST_F(FileTypeTest, WritesMimeTypeAndDesktopEntry)
{
    const QString exe = u"/opt/Kalorix 2025/kalorix"_s;
    // The extension is lower-cased for the glob, .KXC giving *.kxc. The type name is lower-cased
    // too and its dot becomes a dash, which names both files and the MIME type.
    ASSERT_TRUE(kx::RegisterFileType(u".KXC"_s, u"Kalorix.file"_s, u"Výpočty Kalorix Office"_s, false, 1, exe));
    const QString xml = read(u"/mime/packages/kalorix-file.xml"_s);
    EXPECT_TRUE(xml.contains(u"<mime-type type=\"application/x-kalorix-file\">"_s)) << xml.toStdString();
    EXPECT_TRUE(xml.contains(u"<glob pattern=\"*.kxc\"/>"_s));
    EXPECT_TRUE(xml.contains(u"<comment>Výpočty Kalorix Office</comment>"_s));
    const QString desktop = read(u"/applications/kalorix-file.desktop"_s);
    // The blank in the path makes the quotes necessary, while %f stays outside them because field
    // codes are not allowed within a quoted argument.
    EXPECT_TRUE(desktop.contains(u"Exec=\"/opt/Kalorix 2025/kalorix\" %f\n"_s)) << desktop.toStdString();
    EXPECT_TRUE(desktop.contains(u"MimeType=application/x-kalorix-file;\n"_s));
    EXPECT_TRUE(desktop.contains(u"Name=Výpočty Kalorix Office\n"_s));
}

TEST_F(FileTypeTest, ExecLineQuotesShellCharacters)
{
    ASSERT_TRUE(kx::RegisterFileType(u".KXP"_s, u"Kalorix.protocol"_s, u"Protokol\nx"_s, false, 2,
                                     u"/opt/a$b\"c`d\\e/kalorix"_s));
    // In the file a dollar sign goes from $ to \$ to \\$, and one backslash ends up as four. The
    // literal below doubles each backslash once more for C++.
    const QString desktop = read(u"/applications/kalorix-protocol.desktop"_s);
    // Exec quoting (\$ \" \` \\) and then the value escaping of the file doubles every backslash.
    EXPECT_TRUE(desktop.contains(u"Exec=\"/opt/a\\\\$b\\\\\"c\\\\`d\\\\\\\\e/kalorix\" %f\n"_s)) << desktop.toStdString();
    // A line break in the description is written as a backslash and n, since a raw one would end
    // the Name entry early.
    EXPECT_TRUE(desktop.contains(u"Name=Protokol\\nx\n"_s));
}

TEST_F(FileTypeTest, FailsWhereItCannotWrite)
{
    // With a plain file of that name in the way, mime/packages cannot be created.
    QFile blocker(dir.path() + u"/mime"_s);  // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(kx::RegisterFileType(u".KXC"_s, u"Kalorix.file"_s, u"x"_s, false, 1, u"/opt/k"_s));
    EXPECT_FALSE(kx::RegisterFileType(QString(), u"Kalorix.file"_s, u"x"_s, false, 1, u"/opt/k"_s));
    EXPECT_FALSE(kx::RegisterFileType(u".KXC"_s, QString(), u"x"_s, false, 1, u"/opt/k"_s));
}

TEST_F(FileTypeTest, UpdatesMimeDatabase)
{
    if (QStandardPaths::findExecutable(u"update-mime-database"_s).isEmpty())
        GTEST_SKIP() << "update-mime-database is not installed";
    ASSERT_TRUE(kx::RegisterFileType(u".KXT"_s, u"Kalorix.template"_s, u"Šablona"_s, true, 3, u"/opt/k"_s));
    // globs2 is generated by update-mime-database from the package files, so finding the type
    // there shows that registration ran the tool.
    EXPECT_TRUE(read(u"/mime/globs2"_s).contains(u"application/x-kalorix-template:*.kxt"_s));
}

TEST_F(FileTypeTest, AnInstalledProgramLeavesItsTypesToTheInstallation)
{
    // A prefix laid out as the install rules lay it, with the files the package carries.
    QTemporaryDir prefix;
    // These are the files from the source tree, so the test also fails when they no longer match
    // the names the program derives.
    const QString desktop = kx::test::DataDir() + u"/../../resources/desktop/"_s;
    ASSERT_TRUE(QDir(prefix.path()).mkpath(u"bin"_s));
    ASSERT_TRUE(QDir(prefix.path()).mkpath(u"share/mime/packages"_s));
    ASSERT_TRUE(QDir(prefix.path()).mkpath(u"share/applications"_s));
    // No program is put at this path; the answers depend on the path and on the files around it.
    const QString exe = prefix.filePath(u"bin/kalorix"_s);
    EXPECT_FALSE(kx::InstalledDesktopFiles(exe));
    ASSERT_TRUE(QFile::copy(desktop + u"kalorix.xml"_s, prefix.filePath(u"share/mime/packages/kalorix.xml"_s)));
    EXPECT_FALSE(kx::InstalledDesktopFiles(exe)) << "the desktop entry is missing";
    ASSERT_TRUE(QFile::copy(desktop + u"cz.kestrom.kalorix.desktop"_s,
                            prefix.filePath(u"share/applications/cz.kestrom.kalorix.desktop"_s)));
    ASSERT_TRUE(kx::InstalledDesktopFiles(exe));

    // Nothing is written for the user, and the installed types are those the program would write.
    const QString installed = QString::fromUtf8(kx::test::ReadBytes(desktop + u"kalorix.xml"_s));
    const QString entry = QString::fromUtf8(kx::test::ReadBytes(desktop + u"cz.kestrom.kalorix.desktop"_s));
    for (const char16_t* type : {u"Kalorix.file", u"Kalorix.protocol", u"Kalorix.pattern", u"Kalorix.template",
                                 u"Kalorix.introduce"}) {
        const QString mime = kx::FileTypeMimeName(QString::fromUtf16(type));
        EXPECT_TRUE(installed.contains(u"<mime-type type=\""_s + mime + u"\">"_s)) << mime.toStdString();
        // The semicolon closes the entry in the MimeType list, so a longer type name that merely
        // begins the same does not match.
        EXPECT_TRUE(entry.contains(mime + u';')) << mime.toStdString();
        // Reports success without writing, because the installation already provides the type.
        EXPECT_TRUE(kx::RegisterFileType(u".KXC"_s, QString::fromUtf16(type), u"x"_s, true, 1, exe));
    }
    EXPECT_TRUE(installed.contains(u"<glob pattern=\"*.kxc\"/>"_s));
    // dir is the fixture's data home. Hidden entries are counted as well, so any file left by the
    // five calls above would show.
    EXPECT_TRUE(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

TEST(Functions, CarriedFilesComeFromTheInstalledDataFolder)
{
    QTemporaryDir prefix;
    ASSERT_TRUE(QDir(prefix.path()).mkpath(u"bin"_s));
    const QString exe = prefix.filePath(u"bin/kalorix"_s);
    // Run where it was built: its own folder, and that is the folder it writes to as well.
    EXPECT_EQ(kx::AppDataPathOf(exe), prefix.filePath(u"bin/"_s));
    // Without a share folder beside bin there is no installed data folder, and the result is
    // empty.
    EXPECT_EQ(kx::InstalledDataFolder(prefix.filePath(u"bin"_s)), QString());
    EXPECT_EQ(kx::AppWritablePath(), kx::AppBasePath());

    ASSERT_TRUE(QDir(prefix.path()).mkpath(u"share/kalorix/Instalace"_s));
    // The same path now gives another answer, so the lookup follows the folders present at the
    // time of the call.
    EXPECT_EQ(kx::AppDataPathOf(exe), prefix.filePath(u"share/kalorix/"_s));
    EXPECT_EQ(kx::InstalledDataFolder(prefix.filePath(u"bin"_s)), prefix.filePath(u"share/kalorix/"_s));
}

// ---------------------------------------------------------------------------------------------
// SaveObject

namespace {

// Has two stored properties and one marked STORED false, so a correct writer leaves out landscape
// and counts two.
class PageProperties : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int leftMargin MEMBER leftMargin)
    Q_PROPERTY(QString paperName MEMBER paperName)
    Q_PROPERTY(bool landscape MEMBER landscape STORED false)

public:
    int leftMargin = 35;
    QString paperName = u"A4"_s;
    bool landscape = false;
};

} // namespace

TEST(Functions, SaveObjectWritesStoredProperties)
{
    PageProperties page;
    // objectName is a property inherited from QObject; the count of 2 below proves that it is not
    // written.
    page.setObjectName(u"ignored"_s);
    page.leftMargin = 15;
    const QByteArray bytes = kx::SaveObject(&page);
    QDataStream in(bytes);
    // Must equal the version SaveObject writes with, because the encoding of a QVariant depends on
    // it.
    in.setVersion(QDataStream::Qt_6_4);
    QString saver, className, name1, name2;
    quint32 count = 0;
    QVariant v1, v2;
    in >> saver >> className >> count >> name1 >> v1 >> name2 >> v2;
    EXPECT_EQ(in.status(), QDataStream::Ok);
    // Together with the Ok status this shows that the stream holds exactly the fields read, with
    // nothing after them.
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(saver, u"TSaver"_s);
    // Taken from the meta object because the class sits in an unnamed namespace and its name need
    // not be spelled out here.
    EXPECT_EQ(className, QString::fromLatin1(PageProperties::staticMetaObject.className()));
    EXPECT_EQ(count, 2u);
    // Properties come in the order of their declaration, so swapping the Q_PROPERTY lines would
    // break these checks.
    EXPECT_EQ(name1, u"leftMargin"_s);
    EXPECT_EQ(v1, QVariant(15));
    EXPECT_EQ(name2, u"paperName"_s);
    EXPECT_EQ(v2, QVariant(u"A4"_s));
    try {
        // A null object must raise an exception; if the call returned, FAIL would end the test.
        kx::SaveObject(nullptr);
        FAIL();
    } catch (const kx::Exception& e) {
        EXPECT_EQ(e.message(), u"Assertion failure"_s);
    }
}

#include "AppIdentityTest.moc"
