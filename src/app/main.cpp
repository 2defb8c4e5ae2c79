#include "shell/Startup.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Kalorix 2025"_s);
    if (const QString chyba = kx::BuildStandardsTables(); !chyba.isEmpty()) {
        QMessageBox::critical(nullptr, u"Chyba!"_s, chyba);
        return 1;
    }
    QMainWindow window;
    window.setWindowTitle(u"Výpočet požární bezpečnosti"_s);
    window.resize(1024, 700);
    window.show();
    return QApplication::exec();
}
