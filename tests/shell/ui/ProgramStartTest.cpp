/*
 * Checks how starts of the real program share one running instance, by launching it as separate
 * processes on a temporary home folder. Launch() starts a process and keeps it for TearDown(), the
 * file named by Socket() is awaited as the sign that the first start is ready, and Running() tells
 * whether a process outlives a wait. A later start ends with exit code 255, unless its last
 * parameter is "$$$". The test of HandOverArguments() needs no process and is built even without
 * KX_KALORIX.
 */
#include "shell/CommandLine.h"
#include "support/Examples.h"
#include "support/OwnHome.h"
#include "support/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

#ifdef KX_KALORIX

// Starts of the real program on a home folder of their own.
class ProgramStartTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(home.isValid()); }
    void TearDown() override
    {
        // A failed assertion can leave a test early, so whatever still runs is ended here and
        // waited for before the members are destroyed.
        for (auto& p : processes)
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(10000);
            }
    }
    QProcess* Launch(const QStringList& args)
    {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(kx::test::OwnHomeEnvironment(home.path()));
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(kx::test::BuiltProgram(KX_KALORIX), args);
        EXPECT_TRUE(p->waitForStarted(10000));
        // The vector owns the process. The returned pointer stays valid when the vector grows,
        // since only the unique_ptr moves.
        processes.push_back(std::move(p));
        return processes.back().get();
    }
    QString Socket() const { return home.filePath(u"run/kestrom-T_MainKalorix.socket"_s); }
    // waitForFinished() also returns false for a process that has already ended, so the state is
    // checked too.
    bool Running(QProcess* p, int ms) { return !p->waitForFinished(ms) && p->state() == QProcess::Running; }

    // Declared before the processes and so destroyed after them: the folder outlives the processes
    // that use it.
    QTemporaryDir home;
    std::vector<std::unique_ptr<QProcess>> processes;
};

TEST_F(ProgramStartTest, ASecondStartHandsItsFilesOverAndEndsWith255)
{
    // A damaged settings file does not stop the start.
    QDir().mkpath(home.filePath(u".config/Kestrom Software"_s));
    QFile damaged(home.filePath(u".config/Kestrom Software/registry"_s));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The length is given because the data begins with a zero byte, where a plain C string would
    // end.
    damaged.write(QByteArray("\x00\xff garbage [[[", 14));
    damaged.close();

    QProcess* first = Launch({u"/NE"_s});
    // The wait also stops when the process ends, so a failed start is reported without using up
    // the 60 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(Socket()) || first->state() != QProcess::Running; }, 60000));
    ASSERT_TRUE(Running(first, 100)) << "the first start runs";

    QProcess* second = Launch({u"a.kxc"_s, u"b.kxc"_s});
    ASSERT_TRUE(second->waitForFinished(60000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 255);
    // "$$$" last: the relaunch after a migration runs beside it.
    QProcess* relaunch = Launch({u"/NE"_s, u"$$$"_s});
    EXPECT_TRUE(Running(relaunch, 3000));
    EXPECT_TRUE(Running(first, 0));
}

TEST_F(ProgramStartTest, OfTwoStartsAtTheSameInstantOneRuns)
{
    QProcess* a = Launch({u"/NE"_s});
    QProcess* b = Launch({u"/NE"_s});
    // Either start may win, so the test waits for one to end and only then sorts out which it was.
    ASSERT_TRUE(QTest::qWaitFor([&] { return a->state() == QProcess::NotRunning || b->state() == QProcess::NotRunning; },
                                60000));
    QProcess* ended = a->state() == QProcess::NotRunning ? a : b;
    QProcess* running = ended == a ? b : a;
    EXPECT_EQ(ended->exitCode(), 255);
    EXPECT_TRUE(Running(running, 1000));
}

// The PostgreSQL client and the libraries it needs are loaded when the community server is first
// used, not with every start: a document opened in a started program has not loaded them.
TEST_F(ProgramStartTest, AStartedProgramHasNotLoadedThePostgresClient)
{
    const QString document = home.filePath(u"dilna.kxc"_s);
    ASSERT_TRUE(QFile::copy(kx::test::ExampleDocument(u"dilna"_s), document));
    QProcess* first = Launch({document, u"/NE"_s});
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(Socket()) || first->state() != QProcess::Running; }, 60000));
    // Answered once the first start's opening is over.
    QProcess* second = Launch({u"/NE"_s});
    ASSERT_TRUE(second->waitForFinished(60000));
    ASSERT_EQ(second->exitCode(), 255);
    ASSERT_TRUE(Running(first, 0));

    QFile maps(u"/proc/%1/maps"_s.arg(first->processId()));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    // An empty list would satisfy both checks for absence below, so a library that must be loaded
    // is looked for first.
    EXPECT_TRUE(mapped.contains("libQt6Widgets.so")) << "the maps list the loaded libraries";
    EXPECT_FALSE(mapped.contains("libpq.so"));
    EXPECT_FALSE(mapped.contains("libldap"));
}

#endif

TEST(HandOverArgumentsTest, FileNamesBecomeAbsoluteOptionsStay)
{
    // Only "a.kxc" changes: a relative name could mean another file in a process with a different
    // current folder.
    const QStringList out = kx::HandOverArguments({u"a.kxc"_s, u"/NE"_s, u"$$$"_s, u"/x/b.kxc"_s});
    EXPECT_EQ(out, (QStringList{QDir::current().absoluteFilePath(u"a.kxc"_s), u"/NE"_s, u"$$$"_s, u"/x/b.kxc"_s}));
}

} // namespace
