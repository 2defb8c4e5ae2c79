// The floor of start-up: a bare Qt main window, ending after its first paint.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

#include <cstdlib>

namespace {

class Window : public QMainWindow
{
protected:
    void paintEvent(QPaintEvent* e) override
    {
        QMainWindow::paintEvent(e);
        QTimer::singleShot(0, [] { std::_Exit(0); });
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Window w;
    w.setCentralWidget(new QLabel(QStringLiteral("Kalorix")));
    w.resize(800, 600);
    w.show();
    return QApplication::exec();
}
