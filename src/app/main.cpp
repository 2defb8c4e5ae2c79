#include <QApplication>
#include <QMainWindow>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Kalorix 2025"_s);
    QMainWindow window;
    window.setWindowTitle(u"Výpočet požární bezpečnosti"_s);
    window.resize(1024, 700);
    window.show();
    return QApplication::exec();
}
