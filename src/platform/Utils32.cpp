#include "platform/Utils32.h"

#include <QDir>
#include <QGuiApplication>
#include <QLocalSocket>
#include <QScreen>
#include <QStandardPaths>

#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace kx {

QString OldHwnd;

namespace {

constexpr int kWaitMs = 1000;
constexpr QByteArrayView kShowRequest = "show\n";
// A request is one short line; anything longer is not ours.
constexpr qsizetype kMaxRequest = 64;

bool Answers(const QString& path)
{
    QLocalSocket probe;
    probe.connectToServer(path);
    if (!probe.waitForConnected(kWaitMs))
        return false;
    probe.disconnectFromServer();
    return true;
}

} // namespace

QString ApplicationSocketPath(const QString& iClassName)
{
    QString name = iClassName;
    for (QChar& c : name)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'_' && c != u'-')
            c = u'_';
    // The runtime folder is the user's own (mode 0700), unlike the shared temporary folder.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation))
        .filePath(u"kestrom-"_s + name + u".socket"_s);
}

bool ApplicationRun(const QString& iClassName)
{
    OldHwnd.clear();
    const QString path = ApplicationSocketPath(iClassName);
    if (!Answers(path))
        return false;
    OldHwnd = path;
    return true;
}

void ShowApplication(bool iHalt)
{
    if (OldHwnd.isEmpty())
        return;
    QLocalSocket s;
    s.connectToServer(OldHwnd);
    if (s.waitForConnected(kWaitMs)) {
        s.write(kShowRequest.data(), kShowRequest.size());
        s.waitForBytesWritten(kWaitMs);
        s.disconnectFromServer();
        if (s.state() != QLocalSocket::UnconnectedState)
            s.waitForDisconnected(kWaitMs);
    }
    if (iHalt)
        std::exit(255);
}

int BitPerPixel()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return 0;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->depth() : 0;
}

InstanceListener::InstanceListener(std::function<void()> onShow, QObject* parent)
    : QObject(parent), fOnShow(std::move(onShow))
{
    fServer.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&fServer, &QLocalServer::newConnection, this, &InstanceListener::Accept);
}

bool InstanceListener::Listen(const QString& iClassName)
{
    const QString path = ApplicationSocketPath(iClassName);
    if (Answers(path))
        return false;
    QLocalServer::removeServer(path);
    return fServer.listen(path);
}

void InstanceListener::Accept()
{
    while (QLocalSocket* s = fServer.nextPendingConnection()) {
        connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        connect(s, &QLocalSocket::readyRead, s, [this, s] {
            if (!s->canReadLine()) {
                if (s->bytesAvailable() > kMaxRequest)
                    s->abort();
                return;
            }
            const QByteArray line = s->readLine(kMaxRequest + 1);
            s->disconnectFromServer();
            if (line == kShowRequest && fOnShow)
                fOnShow();
        });
    }
}

} // namespace kx
