/*
 * Covers a freeze of window updates that nests through one shared count: a call with a window
 * locks, a call with nullptr releases. The result is true when the call took or gave up the lock
 * on a window, and false when only the count moved or there was nothing to release. The state
 * outlives a single test, so each one must release what it locked.
 */
#include "core/ui/WindowUpdateLock.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace kx {
namespace {

TEST(WindowUpdateLockTest, NestedLocksFreezeOnceAndReleaseOnce)
{
    QWidget window;
    QWidget other;
    EXPECT_TRUE(MyLockWindowUpdate(&window));   // freezes
    EXPECT_FALSE(window.updatesEnabled());
    // The count goes to 2 while the first window stays the frozen one, so two releases are needed
    // to thaw it.
    EXPECT_FALSE(MyLockWindowUpdate(&other));   // only counts
    EXPECT_TRUE(other.updatesEnabled());
    EXPECT_FALSE(MyLockWindowUpdate(nullptr));  // still held
    EXPECT_FALSE(window.updatesEnabled());
    EXPECT_TRUE(MyLockWindowUpdate(nullptr));   // releases
    EXPECT_TRUE(window.updatesEnabled());
}

TEST(WindowUpdateLockTest, ReleaseWithoutLockDoesNotUnbalanceLaterLocks)
{
    QWidget window;
    // A count pushed to -1 here would make the next lock merely bring it back to 0, without
    // freezing anything.
    EXPECT_FALSE(MyLockWindowUpdate(nullptr));
    EXPECT_TRUE(MyLockWindowUpdate(&window));
    EXPECT_FALSE(window.updatesEnabled());
    EXPECT_TRUE(MyLockWindowUpdate(nullptr));
    EXPECT_TRUE(window.updatesEnabled());
}

TEST(WindowUpdateLockTest, WindowDestroyedWhileLocked)
{
    auto window = std::make_unique<QWidget>();
    EXPECT_TRUE(MyLockWindowUpdate(window.get()));
    window.reset();
    EXPECT_FALSE(MyLockWindowUpdate(nullptr)); // nothing left to release, and no crash
    // A fresh lock that takes effect shows that the count was cleared although its window was
    // gone.
    QWidget next;
    EXPECT_TRUE(MyLockWindowUpdate(&next));
    EXPECT_TRUE(MyLockWindowUpdate(nullptr));
    EXPECT_TRUE(next.updatesEnabled());
}

TEST(WindowUpdateLockTest, WindowFrozenElsewhereStaysFrozen)
{
    QWidget window;
    // The release has to restore the state found at locking, not simply switch updates on.
    window.setUpdatesEnabled(false);
    EXPECT_TRUE(MyLockWindowUpdate(&window));
    EXPECT_TRUE(MyLockWindowUpdate(nullptr));
    EXPECT_FALSE(window.updatesEnabled());
}

} // namespace
} // namespace kx
