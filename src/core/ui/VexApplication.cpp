#include "core/ui/VexApplication.h"

#include "core/app/Exceptions.h"

#include <QApplication>
#include <QMainWindow>
#include <QWidget>

#include <cstdlib>

namespace kx {

void SetToForeground(QWidget* form)
{
    if (!form)
        return;
    QWidget* window = form->window();
    window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
    window->raise();
    window->activateWindow();
}

void StopApplication(tStopType type)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w) && w->isVisible())
            w->hide();
    // exit() rather than quit(): no window may veto the end by refusing to close. Every running
    // event loop of the main thread ends once control returns to it; one round of events lets
    // what is already queued (the hide events) happen first.
    QCoreApplication::exit(0);
    QCoreApplication::processEvents();
    switch (type) {
    case stTerminate:
        return;
    case stAbort:
        throw EAbort();
    case sthalt:
        std::exit(0);
    }
}

} // namespace kx
