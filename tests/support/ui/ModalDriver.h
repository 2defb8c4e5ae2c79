#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>

namespace kx::test {

// Acts on the next modal dialog once it is shown (a modal exec blocks the test until then).
// Destroying the driver stops waiting.
class ModalDriver
{
public:
    explicit ModalDriver(std::function<void(QDialog*)> act) : fAct(std::move(act))
    {
        fTimer.setInterval(5);
        QObject::connect(&fTimer, &QTimer::timeout, [this] {
            auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dlg || !dlg->isVisible())
                return;
            fTimer.stop();
            fSeen = true;
            fAct(dlg);
        });
        fTimer.start();
    }
    bool Seen() const noexcept { return fSeen; }

private:
    std::function<void(QDialog*)> fAct;
    QTimer fTimer;
    bool fSeen = false;
};

} // namespace kx::test
