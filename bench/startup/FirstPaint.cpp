// The program as a user starts it, ending once its document window has been painted the first
// time, so that its start-up can be timed as a whole process. It ends at once, as a crash would,
// leaving the settings as they were; with "--settle" first it closes its windows instead, so that
// a first run leaves the settings of a second start (templates unpacked, the database made).
#include "shell/Program.h"
#include "workspace/ui/CalcWindow.h"

#include <QApplication>
#include <QTimer>

#include <cstdlib>
#include <cstring>

namespace {

bool gSettle = false;

class FirstPaint : public QObject
{
protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && !fSeen)
            for (auto* w = qobject_cast<QWidget*>(o); w; w = w->parentWidget())
                if (qobject_cast<kx::CalcWindow*>(w)) {
                    fSeen = true;
                    // After this paint has reached the screen.
                    QTimer::singleShot(0, [] {
                        if (!gSettle)
                            std::_Exit(0);
                        QApplication::closeAllWindows();
                    });
                    break;
                }
        return false;
    }

private:
    bool fSeen = false;
};

void Watch()
{
    static FirstPaint watcher;
    qApp->installEventFilter(&watcher);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(Watch)

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--settle") == 0) {
        gSettle = true;
        argv[1] = argv[0];
        return kx::RunProgram(argc - 1, argv + 1);
    }
    return kx::RunProgram(argc, argv);
}
