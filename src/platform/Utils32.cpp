/*
 * Finds a running instance of the program through a local socket and hands it the command line of
 * a second start. The starting side calls ApplicationRun, which keeps the socket path in OldHwnd,
 * and then ShowApplication, which sends one line to that path. The running side listens through
 * InstanceListener, decodes the line and calls its callbacks. InstanceLock is to be held from the
 * search until Listen has returned, so that two starts cannot both find nothing and register.
 */
#include "platform/Utils32.h"

#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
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
// "open " and the command line as a Base64 JSON array of texts, one line.
constexpr QByteArrayView kOpenPrefix = "open ";
// A request is one line; anything longer is not ours.
constexpr qsizetype kMaxRequest = 256 * 1024;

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

// Characters other than ASCII letters, digits, "_" and "-" become "_", so "My App" gives "My_App"
// and the name cannot bring in a folder separator. Both sides and the lock file build on this path
// and must agree on it.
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

namespace {

bool SendRequest(const QByteArray& request)
{
    QLocalSocket s;
    s.connectToServer(OldHwnd);
    if (!s.waitForConnected(kWaitMs))
        return false;
    s.write(request);
    bool sent = true;
    // The time limit holds for each round, not for the whole request; the first round that writes
    // nothing in time ends the loop. True means that the bytes went out, as no answer is read
    // back.
    while (s.bytesToWrite() > 0 && sent)
        sent = s.waitForBytesWritten(kWaitMs);
    s.disconnectFromServer();
    if (s.state() != QLocalSocket::UnconnectedState)
        s.waitForDisconnected(kWaitMs);
    return sent;
}

} // namespace

void ShowApplication(bool iHalt)
{
    if (OldHwnd.isEmpty())
        return;
    SendRequest(kShowRequest.toByteArray());
    if (iHalt)
        std::exit(255);
}

QByteArray EncodeInstanceRequest(const QStringList& arguments)
{
    // Neither compact JSON nor Base64 puts in line breaks, so the only newline is the one that
    // ends the request. The single argument "a" becomes ["a"] and travels as "open WyJhIl0=".
    const QByteArray json = QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact);
    return kOpenPrefix.toByteArray() + json.toBase64() + '\n';
}

bool DecodeInstanceRequest(const QByteArray& line, InstanceRequest& request)
{
    request = {};
    if (line == kShowRequest)
        return true;
    if (!line.startsWith(kOpenPrefix) || !line.endsWith('\n') || line.size() > kMaxRequest)
        return false;
    const auto decoded = QByteArray::fromBase64Encoding(line.mid(kOpenPrefix.size()).chopped(1),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    const QJsonDocument doc = decoded ? QJsonDocument::fromJson(*decoded) : QJsonDocument();
    if (!doc.isArray())
        return false;
    for (const QJsonValue& v : doc.array()) {
        if (!v.isString())
            return false;
        request.Arguments << v.toString();
    }
    // Set only after each entry proved to be a text, so a refused line never counts as a handover.
    request.HandsOver = true;
    return true;
}

bool ShowApplication(bool iHalt, const QStringList& arguments)
{
    if (OldHwnd.isEmpty())
        return false;
    const QByteArray request = EncodeInstanceRequest(arguments);
    // The listener refuses longer lines, so they are not sent at all. Base64 turns 3 bytes into 4,
    // which leaves room for 196602 bytes of JSON.
    const bool sent = request.size() <= kMaxRequest && SendRequest(request);
    if (iHalt)
        std::exit(255);
    return sent;
}

InstanceLock::InstanceLock(const QString& iClassName) : fLock(ApplicationSocketPath(iClassName) + u".lock"_s)
{
    // 0 turns off expiry by age, so a slow start that is still alive keeps its lock.
    fLock.setStaleLockTime(0);
}

bool InstanceLock::Acquire(int timeoutMs)
{
    return fLock.tryLock(timeoutMs);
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
    // Reached only when nothing answered at the path. A socket file left there would make listen
    // fail.
    QLocalServer::removeServer(path);
    return fServer.listen(path);
}

void InstanceListener::Accept()
{
    while (QLocalSocket* s = fServer.nextPendingConnection()) {
        // A probe from Answers connects and leaves without sending a line, so it ends here and no
        // callback runs.
        connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        connect(s, &QLocalSocket::readyRead, s, [this, s] {
            if (!s->canReadLine()) {
                if (s->bytesAvailable() > kMaxRequest)
                    s->abort();
                return;
            }
            // Reading one byte past the limit lets an overlong line fail the size check in
            // DecodeInstanceRequest.
            const QByteArray line = s->readLine(kMaxRequest + 1);
            s->disconnectFromServer();
            InstanceRequest request;
            if (!DecodeInstanceRequest(line, request))
                return;
            if (request.HandsOver && fOnOpen)
                fOnOpen(request.Arguments);
            if (fOnShow)
                fOnShow();
        });
    }
}

} // namespace kx
