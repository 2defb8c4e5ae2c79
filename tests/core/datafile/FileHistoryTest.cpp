#include "core/datafile/FileHistory.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

class FileHistory : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath(u"Budova.kxc"_s);
        Write(file, "verze 1", Time(0));
    }

    static QDateTime Time(int minutes)
    {
        return QDateTime(QDate(2024, 3, 1), QTime(10, 0, 0, 123)).addSecs(minutes * 60);
    }

    static void Write(const QString& name, const QByteArray& bytes, const QDateTime& time)
    {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
        f.write(bytes);
        f.flush();
        ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
    }

    static QDateTime ModTime(const QString& name)
    {
        return QFileInfo(name).fileTime(QFileDevice::FileModificationTime);
    }

    static QByteArray Read(const QString& name)
    {
        QFile f(name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QString History() const { return dir.filePath(QString::fromUtf16(HistoryFolderName)); }
    QString Copy(int n) const { return History() + u"/Budova.kxc.~"_s + QString::number(n) + u'~'; }
    QStringList Entries() const { return QDir(History()).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir dir;
    QString file;
};

} // namespace

TEST_F(FileHistory, FirstCopyGoesIntoANewFolderBesideTheFileWithItsTime)
{
    EXPECT_TRUE(BackupFile(file, false));
    EXPECT_EQ(Entries(), QStringList{u"Budova.kxc.~1~"_s});
    EXPECT_EQ(Read(Copy(1)), QByteArray("verze 1"));
    EXPECT_EQ(ModTime(Copy(1)), Time(0));
}

TEST_F(FileHistory, UnchangedFileGetsNoSecondCopyAndAChangedOneDoes)
{
    EXPECT_TRUE(BackupFile(file, false));
    EXPECT_TRUE(BackupFile(file, false));
    EXPECT_EQ(Entries().size(), 1);

    Write(file, "verze 2", Time(5));
    EXPECT_TRUE(BackupFile(file, false));
    EXPECT_EQ(Entries(), (QStringList{u"Budova.kxc.~1~"_s, u"Budova.kxc.~2~"_s}));
    EXPECT_EQ(Read(Copy(2)), QByteArray("verze 2"));
    EXPECT_EQ(ModTime(Copy(2)), Time(5));
}

TEST_F(FileHistory, GapTakesTheLowestFreeNumberComparedWithTheCopyBeforeIt)
{
    QDir().mkpath(History());
    Write(Copy(1), "1", Time(1));
    Write(Copy(2), "2", Time(0));
    Write(Copy(4), "4", Time(4));
    // Copy 2 has the file's time: nothing to do.
    EXPECT_TRUE(BackupFile(file, false));
    EXPECT_FALSE(QFileInfo::exists(Copy(3)));

    Write(Copy(2), "2", Time(2));
    EXPECT_TRUE(BackupFile(file, false));
    EXPECT_EQ(Read(Copy(3)), QByteArray("verze 1"));
}

TEST_F(FileHistory, WithAllAnyCopyOfTheSameTimeIsEnough)
{
    QDir().mkpath(History());
    Write(Copy(1), "1", Time(1));
    Write(Copy(2), "2", Time(2));
    Write(Copy(4), "4", Time(0));
    EXPECT_TRUE(BackupFile(file, true));
    EXPECT_FALSE(QFileInfo::exists(Copy(3)));
    // The newest-only comparison does not see copy 4.
    EXPECT_TRUE(BackupFile(file, false));
    EXPECT_TRUE(QFileInfo::exists(Copy(3)));
    // Copies of other files and comments do not count.
    Write(file, "verze 2", Time(9));
    Write(History() + u"/Budova.kxc.~7~.info"_s, "x", Time(9));
    Write(History() + u"/Budova.kxcX.~8~"_s, "x", Time(9));
    EXPECT_TRUE(BackupFile(file, true));
    EXPECT_TRUE(QFileInfo::exists(Copy(5)));
}

TEST_F(FileHistory, PercentSignInTheNameIsCopiedLiterally)
{
    const QString odd = dir.filePath(u"100% %d %s.kxc"_s);
    Write(odd, "x", Time(0));
    EXPECT_TRUE(BackupFile(odd, false));
    EXPECT_TRUE(QFileInfo::exists(History() + u"/100% %d %s.kxc.~1~"_s));
}

TEST_F(FileHistory, CommentIsWrittenBesideTheNewCopyInTheCodePage)
{
    EXPECT_TRUE(BackupFile(file, false, u"Před úpravou\npodlaží 2"_s));
    EXPECT_EQ(Read(Copy(1) + u".info"_s), QByteArray("P\xF8\x65\x64 \xFApravou\r\npodla\x9E\xED 2\r\n"));
    // No new copy, no new comment.
    EXPECT_TRUE(BackupFile(file, false, u"jiný"_s));
    EXPECT_EQ(Entries().size(), 2);
}

TEST_F(FileHistory, GivenFolderIsCreatedWithItsParents)
{
    const QString folder = dir.filePath(u"nastaveni/historie"_s);
    EXPECT_TRUE(BackupFile(file, false, {}, folder));
    EXPECT_EQ(Read(folder + u"/Budova.kxc.~1~"_s), QByteArray("verze 1"));
    EXPECT_FALSE(QFileInfo::exists(History()));
}

TEST_F(FileHistory, MissingFileOrUnusableFolderGivesFalse)
{
    EXPECT_FALSE(BackupFile(dir.filePath(u"neni.kxc"_s), false));
    Write(dir.filePath(u"soubor"_s), "x", Time(0));
    EXPECT_FALSE(BackupFile(file, false, {}, dir.filePath(u"soubor/historie"_s)));
    EXPECT_FALSE(BackupFile(History(), false));
}
