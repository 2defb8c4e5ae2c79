/*
 * Starts real child programs (sh and sleep) through TAppExec and checks its state after a wait,
 * without one, after Terminate and after a failed start; a last test feeds TSysInfo made-up system
 * files. The process tests fill the public fields, call Execute and then read ExitCode, Running
 * and ErrNo. An empty exit code means the program has not ended, while -1 means it was killed. Two
 * tests depend on timers firing while Execute waits, so they need a live application object.
 */
#include "core/app/AppExec.h"
#include "core/app/SysInfo.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

// A failed open ends only this helper, not the calling test. The file closes when f goes out of
// scope, so the caller can read the bytes at once.
void WriteFile(const QString& name, const QByteArray& bytes)
{
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A program that runs far longer than any test, waited for with events going.
void SetSleeping(TAppExec& exec)
{
    exec.ExeName = u"sleep"_s;
    exec.ExeParams = {u"30"_s};
    exec.Wait = true;
    // The callers' 200 ms timers have to fire inside Execute. A wait that handled no events would
    // let sleep finish its 30 seconds and give 0 instead of -1.
    exec.WaitType = TWaitType::wtExitCode;
}

struct ExitCase
{
    const char* script;
    TWaitType wait;
    // The case expecting -1 runs kill -9 $$, where $$ is the shell's own process id: a signal ends
    // it, so there is no exit status to pass on.
    int expected;
};

class AppExecExitCode : public ::testing::TestWithParam<ExitCase>
{
};

TEST_P(AppExecExitCode, WaitGivesTheProgramsExitCode)
{
    TAppExec exec;
    exec.ExeName = u"sh"_s;
    exec.ExeParams = {u"-c"_s, QString::fromUtf8(GetParam().script)};
    exec.Wait = true;
    exec.WaitType = GetParam().wait;
    exec.Execute();
    // Checked fatally because the next line dereferences the optional, which must not be empty.
    ASSERT_TRUE(exec.ExitCode().has_value());
    EXPECT_EQ(*exec.ExitCode(), GetParam().expected);
    EXPECT_EQ(exec.ErrNo(), 0);
    EXPECT_FALSE(exec.Running());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, AppExecExitCode, ::testing::Values(
    ExitCase{"exit 3",    TWaitType::wtProcess,  3},
    ExitCase{"exit 3",    TWaitType::wtExitCode, 3},
    ExitCase{"exit 0",    TWaitType::wtProcess,  0},
    ExitCase{"exit 0",    TWaitType::wtExitCode, 0},
    ExitCase{"kill -9 $$", TWaitType::wtExitCode, -1}));
// clang-format on

TEST(AppExec, ParametersReachTheProgramUnchangedInTheWorkingFolder)
{
    QTemporaryDir dir;
    TAppExec exec;
    exec.ExeName = u"sh"_s;
    // Each argument on a line of its own, written into the working folder.
    const QStringList args = {u"a b"_s, u"say \"hi\""_s, u"it's"_s, u""_s, u"x;y $HOME `id`"_s, u"\\\"\\"_s};
    // After -c and the script, sh takes the next argument as $0, and "$@" starts at $1. The extra
    // "sh" fills $0; without it the first real argument, "a b", would be missing from the output.
    exec.ExeParams = QStringList{u"-c"_s, u"for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > out.txt"_s, u"sh"_s} + args;
    exec.SetExePath(dir.path() + u"/"_s);
    EXPECT_EQ(exec.ExePath(), dir.path());
    exec.Wait = true;
    exec.Execute();
    ASSERT_EQ(exec.ExitCode(), 0);
    QFile out(dir.filePath(u"out.txt"_s));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    QStringList expected;
    for (const QString& a : args)
        expected.append(u"[%1]"_s.arg(a));
    // The empty argument has to show up as a line "[]", which proves that it was passed on and not
    // dropped.
    EXPECT_EQ(QString::fromUtf8(out.readAll()), expected.join(u'\n') + u'\n');
}

TEST(AppExec, ProgramThatOutlivesTheWaitHasNoExitCodeUntilKilled)
{
    TAppExec exec;
    SetSleeping(exec);
    // The application is told to quit while the wait keeps its events going.
    QTimer::singleShot(0, [&] {
        // Scheduled before Execute, which blocks. The outer timer makes all this run inside
        // exec(), so that quit() has a loop to stop.
        QTimer::singleShot(200, [] { QCoreApplication::quit(); });
        exec.Execute();
    });
    QCoreApplication::exec();
    EXPECT_FALSE(exec.ExitCode().has_value());
    EXPECT_TRUE(exec.Running());
    exec.Terminate();
    EXPECT_EQ(exec.ExitCode(), -1);
    EXPECT_FALSE(exec.Running());
}

TEST(AppExec, TerminateDuringTheWaitEndsItWithMinusOne)
{
    TAppExec exec;
    SetSleeping(exec);
    QTimer::singleShot(200, [&] { exec.Terminate(); });
    exec.Execute();
    EXPECT_EQ(exec.ExitCode(), -1);
    EXPECT_FALSE(exec.Running());
}

TEST(AppExec, WithoutWaitReturnsAtOnce)
{
    TAppExec exec;
    exec.ExeName = u"sleep"_s;
    exec.ExeParams = {u"30"_s};
    exec.Execute();
    EXPECT_TRUE(exec.Running());
    EXPECT_FALSE(exec.ExitCode().has_value());
    EXPECT_EQ(exec.ErrNo(), 0);
    // The runner kills what still runs when it goes.
}

TEST(AppExec, FailuresRaiseWithTheSystemsMessage)
{
    QTemporaryDir dir;
    const QString plain = dir.filePath(u"plain.txt"_s);
    // The file is created without execute permission, so starting it gives EACCES although it
    // exists.
    WriteFile(plain, "echo\n");

    struct Case
    {
        QString program, folder;
        // Selects the expected exception: true for EAppExecChDir from the working folder, false
        // for EAppExecWinExec from the start itself.
        bool chdir;
        int errNo;
    };
    // clang-format off
    const Case cases[] = {
        {u"kx-no-such-program"_s, {},                          false, ENOENT},
        {plain,                   {},                          false, EACCES},
        {u"sh"_s,                 dir.filePath(u"missing"_s), true,  ENOENT},
        {u"sh"_s,                 plain,                       true,  ENOTDIR},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program.toStdString() + " " + c.folder.toStdString());
        TAppExec exec;
        EXPECT_EQ(exec.ErrNo(), -1);
        exec.ExeName = c.program;
        exec.SetExePath(c.folder);
        exec.Wait = true;
        try {
            exec.Execute();
            // Reached only if Execute did not throw; the failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "no error";
        } catch (const EAppExecChDir& e) {
            EXPECT_TRUE(c.chdir);
            EXPECT_EQ(e.message(), u"%1 (%2)"_s.arg(SystemErrorMessage(c.errNo), c.folder));
        } catch (const EAppExecWinExec& e) {
            EXPECT_FALSE(c.chdir);
            EXPECT_EQ(exec.ErrNo(), c.errNo);
            EXPECT_EQ(e.message(), u"%1 (%2)"_s.arg(exec.GetErrorString(), c.program));
        }
        exec.Clear();
        EXPECT_EQ(exec.ErrNo(), -1);
        EXPECT_TRUE(exec.ExeName.isEmpty() && exec.ExePath().isEmpty());
    }
}

TEST(AppExec, WorkingFolderLosesItsTrailingSeparatorUnlessRoot)
{
    TAppExec exec;
    // The root is the exception because cutting its only character would leave an empty path.
    for (const auto& [in, out] : {std::pair{u"/"_s, u"/"_s}, {u"/data/"_s, u"/data"_s}, {u"/data"_s, u"/data"_s}}) {
        exec.SetExePath(in);
        EXPECT_EQ(exec.ExePath(), out);
    }
}

TEST(SysInfo, ReadsTheLinuxSourcesAndSaysUnknownForMissingOnes)
{
    QTemporaryDir dir;
    // The second processor has another model name, so the test also shows that the first one found
    // is used.
    WriteFile(dir.filePath(u"cpuinfo"_s), "processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Core(TM) i5\n"
                                          "processor\t: 1\nmodel name\t: other\n");
    WriteFile(dir.filePath(u"meminfo"_s), "MemTotal:       16318540 kB\nMemFree:         1000 kB\n");
    WriteFile(dir.filePath(u"os-release"_s), "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n");

    TSysInfo info;
    info.Refresh(dir.path(), dir.filePath(u"os-release"_s));
    EXPECT_EQ(info.CPUType(), u"Intel(R) Core(TM) i5"_s);
    EXPECT_EQ(info.MemTotal(), u"16318540 KB"_s);
    EXPECT_EQ(info.WinVersion(), u"Debian GNU/Linux 12 (bookworm)"_s);
    EXPECT_FALSE(info.WinBuild().isEmpty());
    EXPECT_EQ(info.RegOrganisation(), u"unknown"_s);
    EXPECT_FALSE(info.NetUserName().isEmpty());

    // Refreshing the same object from missing paths must replace the earlier values, not keep
    // them.
    info.Refresh(dir.filePath(u"none"_s), dir.filePath(u"none"_s));
    EXPECT_FALSE(info.CPUType().isEmpty());  // the architecture
    EXPECT_EQ(info.MemTotal(), u"unknown"_s);
    EXPECT_EQ(info.WinVersion(), u"unknown"_s);
}

} // namespace
} // namespace kx
