/*
 * Exercises the ways of stopping the application and the call that brings a window to the front.
 * The stop modes end differently, so each needs its own check: stTerminate returns to its caller
 * and ends the event loop, stAbort throws, and sthalt exits the process.
 */
#include "core/app/Exceptions.h"
#include "core/ui/VexApplication.h"

#include <QApplication>
#include <QMainWindow>
#include <QTimer>

#include <gtest/gtest.h>

TEST(VexApplication, StopHidesMainWindowAndEndsTheEventLoop)
{
    QMainWindow main;
    main.show();
    ASSERT_TRUE(main.isVisible());
    bool returned = false;
    // Queued rather than called directly, because a quit requested before exec runs would not end
    // the loop.
    QTimer::singleShot(0, [&] {
        kx::StopApplication(kx::stTerminate);
        returned = true;
    });
    // A safety net so that a broken stop cannot hang the test run.
    QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });
    // The code tells who ended the loop: 0 is the stop, 1 the safety net.
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(returned);
    EXPECT_FALSE(main.isVisible());
}

TEST(VexApplication, StopWithAbortRaisesSilentAbort)
{
    QMainWindow main;
    main.show();
    EXPECT_THROW(kx::StopApplication(kx::stAbort), kx::EAbort);
    EXPECT_FALSE(main.isVisible());
}

TEST(VexApplicationDeathTest, HaltEndsTheProcess)
{
    // This style starts the test program afresh for the child process instead of going on from a
    // bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(kx::StopApplication(kx::sthalt), ::testing::ExitedWithCode(0), "");
}

TEST(VexApplication, SetToForegroundRestoresAndShows)
{
    QMainWindow main;
    main.showMinimized();
    kx::SetToForeground(&main);
    EXPECT_TRUE(main.isVisible());
    EXPECT_FALSE(main.windowState().testFlag(Qt::WindowMinimized));
    kx::SetToForeground(nullptr);  // nothing to do, no crash
}
