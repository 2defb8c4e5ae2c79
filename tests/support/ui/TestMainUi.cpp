#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLocale>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A modal window that nobody answers would block the whole program until CI's time runs out:
// after a long wait it fails the running test, names the window and closes it.
void WatchUnansweredModals(QObject* owner)
{
    auto* timer = new QTimer(owner);
    auto* since = new QElapsedTimer;
    auto* seen = new QPointer<QWidget>;
    QObject::connect(timer, &QTimer::destroyed, [since, seen] {
        delete since;
        delete seen;
    });
    QObject::connect(timer, &QTimer::timeout, [since, seen] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) {
            *seen = nullptr;
            return;
        }
        if (modal != seen->data()) {
            *seen = modal;
            since->start();
            return;
        }
        if (since->elapsed() < 30000)
            return;
        ADD_FAILURE() << "an unanswered modal window \"" << modal->windowTitle().toStdString() << "\" ("
                      << modal->metaObject()->className() << ") was closed after 30 s";
        *seen = nullptr;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    });
    timer->start(500);
}

} // namespace

// Window test programs run inside one QApplication on the offscreen platform, with a locale that
// differs from Czech on purpose: nothing may pick up the machine's number format.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kx-tests"));
    WatchUnansweredModals(&app);
    return RUN_ALL_TESTS();
}
