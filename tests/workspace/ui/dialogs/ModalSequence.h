#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <vector>

namespace kx::test {

// Acts on modal dialogs in turn: each step on the next modal dialog that shows, a dialog shown
// again after it closed counting as the next one. Steps not reached count as missed.
class ModalSequence
{
public:
    using Step = std::function<void(QDialog*)>;
    explicit ModalSequence(std::vector<Step> steps) : fSteps(std::move(steps))
    {
        fTimer.setInterval(5);
        QObject::connect(&fTimer, &QTimer::timeout, [this] {
            auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dlg || !dlg->isVisible() || dlg == fLast || fDone >= fSteps.size())
                return;
            fLast = dlg;
            // Once it closes, its next showing counts as a new one.
            QObject::connect(dlg, &QDialog::finished, &fTimer, [this] { fLast = nullptr; },
                             Qt::SingleShotConnection);
            fSteps[fDone++](dlg);
        });
        fTimer.start();
    }
    std::size_t Done() const noexcept { return fDone; }
    bool AllDone() const noexcept { return fDone == fSteps.size(); }

private:
    std::vector<Step> fSteps;
    QTimer fTimer;
    QPointer<QDialog> fLast;
    std::size_t fDone = 0;
};

// Clicks the dialog's button of that object name (the message dialog names them "Yes", "No"…).
inline void ClickButton(QDialog* dlg, const QString& name)
{
    if (auto* b = dlg->findChild<QPushButton*>(name))
        b->click();
    else
        dlg->reject();
}

} // namespace kx::test
