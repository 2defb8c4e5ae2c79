#pragma once

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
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

// Answers the next message box with the named button ("Yes", "No", "OK", …) and keeps its text.
struct Reply
{
    explicit Reply(const QString& button)
        : driver([this, button](QDialog* d) {
              for (QLabel* l : d->findChildren<QLabel*>())
                  text += l->text();
              for (QPushButton* b : d->findChildren<QPushButton*>())
                  if (b->objectName() == button) {
                      b->click();
                      return;
                  }
          })
    {
    }
    QString text;
    ModalDriver driver;
};

} // namespace kx::test
