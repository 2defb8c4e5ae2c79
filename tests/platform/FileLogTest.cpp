/*
 * Writes entries through LogError and reads them back from the file that LogFileName names. The
 * fixture points the log folder, a setting shared by the whole process, at a fresh temporary
 * directory before a test and resets it afterwards, so tests in one process must run one after
 * another.
 */
#include "platform/FileLog.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

class FileLogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        SetLogFolder(fDir.filePath(u"logs"_s));
    }
    void TearDown() override { SetLogFolder({}); }

    static QString Read()
    {
        QFile file(LogFileName());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir fDir;
};

TEST_F(FileLogTest, WritesTaggedEntriesIntoTheChosenFolder)
{
    LogError(u"update"_s, u"Připojení odmítnuto"_s);
    EXPECT_EQ(QFileInfo(LogFileName()).absolutePath(), QFileInfo(fDir.filePath(u"logs"_s)).absoluteFilePath());
    const QString log = Read();
    EXPECT_TRUE(log.contains(u"update: Připojení odmítnuto"_s)) << log.toStdString();
    EXPECT_TRUE(log.contains(u"error"_s)) << log.toStdString();
}

TEST_F(FileLogTest, EntriesFromManyThreadsAreWhole)
{
    std::vector<std::unique_ptr<QThread>> threads;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop goes on changing it while the thread runs.
        threads.emplace_back(QThread::create([t] {
            for (int i = 0; i < 50; ++i)
                LogError(u"update"_s, u"vlakno "_s + QString::number(t) + u" zaznam"_s);
        }));
        threads.back()->start();
    }
    // The file may be read only once the writers are done, and a QThread must have finished before
    // its unique_ptr destroys it.
    for (auto& thread : threads)
        ASSERT_TRUE(thread->wait(30000));
    const QStringList lines = Read().split(u'\n', Qt::SkipEmptyParts);
    // 4 threads times 50 entries; two entries run together would lower the count, and a torn one
    // would miss the ending checked below.
    ASSERT_EQ(lines.size(), 200);
    for (const QString& line : lines)
        EXPECT_TRUE(line.endsWith(u" zaznam"_s)) << line.toStdString();
}

TEST(FileLogDefaultTest, DefaultFolderIsNamedLogs)
{
    SetLogFolder({});
    EXPECT_EQ(QFileInfo(LogFolder()).fileName(), u"logs"_s);
}

} // namespace
} // namespace kx
