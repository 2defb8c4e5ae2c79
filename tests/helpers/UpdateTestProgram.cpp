// The test build of the program differs from the program in these three things only, each of
// which the program itself refuses: the release key is the tests' own (tests/data/updater), the
// loopback server's certificate (tests/data/tls) is trusted, and a user takes the offered update.
// Every message box it sees and its main window are reported on stdout ("update-test: ...").
#include "shell/Updater.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace kx {

// In place of the program's key (src/shell/ReleaseKey.cpp, then not linked).
QByteArray ReleasePublicKey()
{
    QFile file(u":/update-test/release-public.pem"_s);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace kx

namespace {

void Report(const QString& line)
{
    std::fputs(qPrintable(u"update-test: "_s + line + u'\n'), stdout);
    std::fflush(stdout);
}

QPushButton* Button(const QDialog* box, const QString& name)
{
    for (QPushButton* b : box->findChildren<QPushButton*>())
        if (b->objectName() == name)
            return b;
    return nullptr;
}

// Takes the offer; a notice with only its OK button is acknowledged; any other question stays
// open for the test to see.
void Answer(QDialog* box)
{
    QString text;
    for (const QLabel* label : box->findChildren<QLabel*>())
        text += label->text();
    text.replace(u'\r', u' ').replace(u'\n', u' ');
    Report(u"message "_s + box->windowTitle() + u": "_s + text);
    if (text.contains(u"Chcete nyní spustit aktualizaci?"_s)) {
        if (QPushButton* yes = Button(box, u"Yes"_s))
            yes->click();
    } else if (box->findChildren<QPushButton*>().size() == 1) {
        if (QPushButton* ok = Button(box, u"OK"_s))
            ok->click();
    }
}

void Watch()
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [] {
        static QPointer<QDialog> answered;
        static bool mainShown = false;
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (box && box->isVisible() && box != answered) {
            answered = box;
            Answer(box);
        }
        if (!mainShown)
            for (const QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<const QMainWindow*>(w) && w->isVisible()) {
                    mainShown = true;
                    Report(u"main window"_s);
                }
    });
    timer->start();
}

void TrustLoopbackAndAnswer()
{
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.addCaCertificates(QSslCertificate::fromPath(u":/update-test/loopback.crt"_s));
    QSslConfiguration::setDefaultConfiguration(ssl);
    // Once the application is whole: the start processes events before its update check.
    QMetaObject::invokeMethod(qApp, &Watch, Qt::QueuedConnection);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(TrustLoopbackAndAnswer)
