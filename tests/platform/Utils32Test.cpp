/*
 * Tests how a second start of the program finds the first one and hands over to it. An
 * InstanceListener plays the running instance and listens on a local socket whose path follows
 * from the class name. ApplicationRun looks for it and leaves the path in the global OldHwnd,
 * which ShowApplication then uses to send its request, so the calls must come in that order. Both
 * ends live in one process, so the listener answers only while the test runs the event loop. The
 * lock for simultaneous starts and the screen depth are checked separately.
 */
#include "platform/Utils32.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocalSocket>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

// A class name of this test process, so that parallel runs never meet.
QString ClassName(const char* what)
{
    return u"KxTest_%1_%2"_s.arg(QString::fromLatin1(what)).arg(QCoreApplication::applicationPid());
}

// The socket file a crashed instance leaves behind: bound, never listened on, not removed.
void LeaveStaleSocket(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // Strictly less, so that at least one zero of the cleared structure remains as the terminator.
    ASSERT_LT(size_t(name.size()), sizeof(addr.sun_path));
    std::memcpy(addr.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    // bind creates the file, and closing the descriptor does not remove it. As nobody listens on
    // it, a connection to it is refused.
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)), 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(path));
}

class Utils32Test : public ::testing::Test
{
protected:
    // OldHwnd is global and would carry a found instance over into the next test.
    void TearDown() override { OldHwnd.clear(); }
};

TEST_F(Utils32Test, WithoutARunningInstanceNothingIsFoundAndNothingHappens)
{
    // A leftover from an earlier search must be cleared by a search that finds nothing, or the
    // request would go to the wrong place.
    OldHwnd = u"stale"_s;
    EXPECT_FALSE(ApplicationRun(ClassName("none")));
    EXPECT_TRUE(OldHwnd.isEmpty());
    ShowApplication(true); // no instance found: the process goes on
    SUCCEED();
}

TEST_F(Utils32Test, ASecondStartFindsTheInstanceAndAsksItToShow)
{
    int shown = 0;
    InstanceListener first([&shown] { ++shown; });
    const QString name = ClassName("run");
    ASSERT_TRUE(first.Listen(name));
    EXPECT_EQ(first.SocketPath(), ApplicationSocketPath(name));
    const auto folder = QFile::permissions(QFileInfo(first.SocketPath()).path());
    EXPECT_FALSE(folder & (QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ReadGroup))
        << "the socket lies in a folder of the user's own";

    InstanceListener second([] {});
    EXPECT_FALSE(second.Listen(name)) << "one instance per name";

    ASSERT_TRUE(ApplicationRun(name));
    EXPECT_EQ(OldHwnd, first.SocketPath());
    ShowApplication(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown == 1; }, 5000));
    // ApplicationRun contacted the listener too. The extra wait gives a second, unwanted callback
    // time to arrive before the count is checked.
    QTest::qWait(50);
    EXPECT_EQ(shown, 1) << "finding the instance asks for nothing";
}

TEST_F(Utils32Test, ASocketLeftByACrashedInstanceIsNotARunningOne)
{
    const QString name = ClassName("stale");
    LeaveStaleSocket(ApplicationSocketPath(name));
    EXPECT_FALSE(ApplicationRun(name));
    int shown = 0;
    InstanceListener next([&shown] { ++shown; });
    // The leftover file occupies the path, yet Listen takes it over, so a crash does not block
    // later starts.
    ASSERT_TRUE(next.Listen(name));
    ASSERT_TRUE(ApplicationRun(name));
    ShowApplication(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown == 1; }, 5000));
}

TEST_F(Utils32Test, ASecondStartHandsOverItsCommandLine)
{
    const QString name = ClassName("open");
    QStringList opened;
    int shown = 0;
    InstanceListener first([&shown] { ++shown; });
    first.SetOnOpen([&opened](const QStringList& files) { opened += files; });
    ASSERT_TRUE(first.Listen(name));
    ASSERT_TRUE(ApplicationRun(name));
    // The second name contains a line break, which must not split it into two names or cut the
    // request short.
    const QStringList files{u"/home/nemec/Výpočty/a b.kxc"_s, u"/tmp/x\ny.kxc"_s};
    EXPECT_TRUE(ShowApplication(false, files));
    // Waits for the show callback alone, so the files must have been delivered by the time it has
    // run.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown == 1; }, 5000));
    EXPECT_EQ(opened, files) << "both names, in order, as given";
    // Without a found instance nothing is handed over.
    OldHwnd.clear();
    EXPECT_FALSE(ShowApplication(false, files));
}

TEST_F(Utils32Test, ARequestThatIsNotOursOpensNothing)
{
    const QString name = ClassName("junk");
    int calls = 0;
    InstanceListener first([&calls] { ++calls; });
    first.SetOnOpen([&calls](const QStringList&) { ++calls; });
    ASSERT_TRUE(first.Listen(name));
    // Every request gets a connection of its own, so one bad line cannot hide how the next is
    // treated. Both callbacks raise the same counter, and a single call of either fails the test.
    for (const QByteArray& junk : {QByteArray("open !!!\n"), QByteArray("open e30=\n"), QByteArray("shown\n")}) {
        QLocalSocket s;
        s.connectToServer(first.SocketPath());
        ASSERT_TRUE(s.waitForConnected(1000));
        s.write(junk);
        s.waitForBytesWritten(1000);
        s.disconnectFromServer();
    }
    // Success has no event to wait for, so the listener simply gets a fixed time to react.
    QTest::qWait(200);
    EXPECT_EQ(calls, 0);
}

TEST_F(Utils32Test, OfTwoStartsAtTheSameInstantOneHoldsTheLock)
{
    const QString name = ClassName("lock");
    InstanceLock first(name), second(name);
    ASSERT_TRUE(first.Acquire(1000));
    // The timeout is in milliseconds: the second start gives up after 100 and gets the lock only
    // after the first releases it.
    EXPECT_FALSE(second.Acquire(100)) << "the other start waits";
    first.Release();
    EXPECT_TRUE(second.Acquire(1000));
    second.Release();
}

TEST_F(Utils32Test, HandingOverEndsTheSecondStartWithCode255)
{
    // The threadsafe style runs the test program anew for the child process instead of going on in
    // a bare fork, which suits a process that may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Code 255 can come only from ShowApplication(true) ending the process; if the instance is not
    // found or the call returns, the child leaves with 1 and the test fails.
    EXPECT_EXIT(
        {
            InstanceListener running([] {});
            const QString name = ClassName("halt");
            // The process ends inside ShowApplication; its socket goes with it.
            static QString socket;
            socket = ApplicationSocketPath(name);
            std::atexit([] { QLocalServer::removeServer(socket); });
            if (running.Listen(name) && ApplicationRun(name))
                ShowApplication(true);
            std::exit(1);
        },
        ::testing::ExitedWithCode(255), "");
}

TEST(BitPerPixel, IsThePrimaryScreensDepth)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(BitPerPixel(), screen->depth());
    EXPECT_GT(BitPerPixel(), 0);
}

} // namespace
