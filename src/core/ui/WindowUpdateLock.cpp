#include "core/ui/WindowUpdateLock.h"

#include <QPointer>
#include <QWidget>

namespace kx {

namespace {

struct LockState
{
    int depth = 0;
    QPointer<QWidget> frozen; // cleared by Qt when the window goes away
    bool wasEnabled = false;  // a window frozen by someone else stays frozen after release
};

LockState& State()
{
    static LockState state;
    return state;
}

} // namespace

bool MyLockWindowUpdate(QWidget* window)
{
    LockState& s = State();
    if (window) {
        bool locked = false;
        if (s.depth == 0) {
            s.frozen = window;
            s.wasEnabled = window->updatesEnabled();
            window->setUpdatesEnabled(false);
            locked = true;
        }
        ++s.depth;
        return locked;
    }
    // A release without a lock is ignored rather than driving the depth below zero.
    if (s.depth == 0)
        return false;
    if (--s.depth > 0)
        return false;
    QPointer<QWidget> frozen = s.frozen;
    s.frozen.clear();
    if (!frozen)
        return false;
    if (s.wasEnabled)
        frozen->setUpdatesEnabled(true);
    return true;
}

} // namespace kx
