/*
 * Holds one tool tip pause for the application and applies it through an event filter on the
 * application object.
 */
#include "core/ui/HintPause.h"

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

namespace kx {

namespace {

int gPause = 2500;

// Shows each tool tip for the application's pause.
class HintFilter : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip)
            return false;
        auto* w = qobject_cast<QWidget*>(watched);
        // Widgets without a tip text of their own handle the event themselves, so tips of single
        // items still work.
        if (!w || w->toolTip().isEmpty())
            return false;
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), w->toolTip(), w, QRect(), gPause);
        return true;
    }
};

} // namespace

int HintHidePause()
{
    return gPause;
}

void SetHintHidePause(int milliseconds)
{
    gPause = milliseconds < 0 ? 0 : milliseconds;
    static HintFilter* filter = nullptr;
    // Installed once, and only when the application object exists; an earlier call just stores the
    // pause.
    if (!filter && qApp) {
        filter = new HintFilter(qApp);
        qApp->installEventFilter(filter);
    }
}

} // namespace kx
