/*
 * Serves canned answers over real sockets from a thread of its own. The worker owns the server and
 * its connections and handles them on that thread: it collects a request until it is complete,
 * logs it, looks up the route and writes the response. Routes and logs sit in a shared block that
 * both the test's thread and the worker reach under one mutex. Start waits until the port is
 * known, and the destructor waits until the sockets are closed before it ends the thread.
 */
#include "support/LoopbackHttpServer.h"
#include "support/Paths.h"

#include <QHostAddress>
#include <QMap>
#include <QFile>
#include <QMetaObject>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <map>
#include <mutex>

using namespace Qt::Literals::StringLiterals;

namespace kx::test {

namespace {

// A CutOff route promises the whole body but sends only a part. A Silent route logs the request
// and leaves the connection open.
enum class Kind { Normal, CutOff, Silent };

struct FullRoute
{
    Kind kind = Kind::Normal;
    LoopbackHttpServer::Route route;
    // Used for CutOff only. A value above the size of the body sends all of it.
    qsizetype sentBytes = 0;
};

QByteArray ReasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// A file that cannot be read gives an empty array and no error here. It shows up later as a null
// certificate or key.
QByteArray ReadData(const char* name)
{
    QFile file((kx::test::DataDir() + QStringLiteral("/tls/")) + QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QSslKey ReadKey()
{
    return QSslKey(ReadData("loopback.key"), QSsl::Rsa, QSsl::Pem);
}

} // namespace

using Transport = LoopbackHttpServer::Transport;

struct LoopbackHttpServer::Shared
{
    mutable std::mutex mutex;
    QMap<QString, FullRoute> routes;
    QStringList requestLines;
    QList<QByteArray> requestHeaders;
    QList<QByteArray> requestBodies;
    int handshakes = 0;
};

class LoopbackHttpServer::Worker : public QObject
{
public:
    explicit Worker(std::shared_ptr<Shared> shared) : fShared(std::move(shared)) {}

    // Returns the port picked by the system, or 0 when listening failed. It has to run on the
    // worker's thread, since the server and its sockets belong to the thread that creates them.
    quint16 Listen(Transport transport, const QSslCertificate& certificate, const QSslKey& key)
    {
        if (transport == Transport::Https) {
            auto* server = new QSslServer(this);
            QSslConfiguration config = QSslConfiguration::defaultConfiguration();
            // Certificate and key are replaced separately when null, so a caller has to give a
            // matching pair or neither.
            config.setLocalCertificate(certificate.isNull() ? LoopbackHttpServer::certificate() : certificate);
            config.setPrivateKey(key.isNull() ? ReadKey() : key);
            config.setPeerVerifyMode(QSslSocket::VerifyNone);
            server->setSslConfiguration(config);
            // Counts at the start of the handshake, so a client that then refuses the certificate
            // is counted too.
            QObject::connect(server, &QSslServer::startedEncryptionHandshake, this, [this] {
                const std::lock_guard lock(fShared->mutex);
                ++fShared->handshakes;
            });
            fServer = server;
        } else {
            fServer = new QTcpServer(this);
        }
        // After the handshake, for the TLS server.
        QObject::connect(fServer, &QTcpServer::pendingConnectionAvailable, this, [this] { Accept(); });
        fServer->listen(QHostAddress::LocalHost, 0);
        return fServer->serverPort();
    }

    void Stop()
    {
        std::map<QTcpSocket*, Connection> open;
        open.swap(fBuffers);  // abort() emits disconnected, which edits the map
        for (auto& [socket, connection] : open)
            socket->abort();
        if (fServer)
            fServer->close();
        // Sockets aborted above may still have a deleteLater pending. Qt drops such events when
        // the object is destroyed, so they are not deleted twice.
        delete fServer;  // its sockets with it
        fServer = nullptr;
    }

private:
    void Accept()
    {
        // One signal can stand for several waiting connections, so the queue is emptied.
        while (QTcpSocket* socket = fServer->nextPendingConnection()) {
            // Creates the empty entry before the handlers are connected, because Read ignores a
            // socket that has none.
            fBuffers[socket];
            QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                fBuffers.erase(socket);
                socket->deleteLater();
            });
        }
    }

    // Runs whenever bytes arrive, which may be any part of a request. It adds them to the buffer
    // and returns until the head and the announced body are complete.
    void Read(QTcpSocket* socket)
    {
        auto it = fBuffers.find(socket);
        if (it == fBuffers.end())
            return;
        Connection& connection = it->second;
        connection.buffer += socket->readAll();
        const qsizetype end = connection.buffer.indexOf("\r\n\r\n");
        if (end < 0 || connection.answered)
            return;
        const QByteArray head = connection.buffer.left(end);
        const qsizetype lineEnd = head.indexOf("\r\n");
        const QByteArray requestLine = lineEnd < 0 ? head : head.left(lineEnd);
        const QByteArray headers = lineEnd < 0 ? QByteArray() : head.mid(lineEnd + 2);
        // A request with a body is answered once the whole body is in.
        qsizetype bodyLength = 0;
        // Splitting at the line feed leaves a carriage return on the lines, which trimmed()
        // removes. Without a Content-Length, or with one that is not a number, the body length is
        // 0.
        for (const QByteArray& line : headers.split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().compare("content-length", Qt::CaseInsensitive) == 0)
                bodyLength = line.mid(colon + 1).trimmed().toLongLong();
        }
        // The 4 is the blank line's "\r\n\r\n". With a head of 50 bytes and a body of 10, at least
        // 64 bytes have to be in.
        if (connection.buffer.size() < end + 4 + bodyLength)
            return;
        const QByteArray body = connection.buffer.mid(end + 4, bodyLength);
        connection.answered = true;  // one request a connection
        const QList<QByteArray> parts = requestLine.split(' ');
        // "GET /x?1 HTTP/1.1" gives "/x?1", which is cut to "/x" below before the lookup.
        QString path = parts.size() > 1 ? QString::fromLatin1(parts.at(1)) : u"/"_s;
        const qsizetype query = path.indexOf(u'?');
        if (query >= 0)
            path.truncate(query);

        FullRoute route;
        bool found = false;
        {
            // The log is written before any answer goes out, so a client that has its response
            // finds its request logged. The three lists grow under one lock, which keeps the same
            // index for the same request. The route is copied so that the response can be built
            // without the lock.
            const std::lock_guard lock(fShared->mutex);
            fShared->requestLines.append(QString::fromLatin1(requestLine));
            fShared->requestHeaders.append(headers);
            fShared->requestBodies.append(body);
            auto r = fShared->routes.constFind(path);
            if (r != fShared->routes.cend()) {
                route = *r;
                found = true;
            }
        }
        if (!found) {
            route.route.status = 404;
            route.route.body = "Not Found";
        }
        // The socket stays in fBuffers until the client disconnects or Stop aborts it. Its
        // answered flag is already set, so further bytes are ignored.
        if (route.kind == Kind::Silent)
            return;

        QByteArray response = "HTTP/1.1 " + QByteArray::number(route.route.status) + ' '
                              + ReasonPhrase(route.route.status) + "\r\n";
        for (const auto& [name, value] : route.route.headers)
            response += name + ": " + value + "\r\n";
        // Taken from the whole body even for CutOff: a body of 100 with sentBytes 40 announces
        // 100, sends 40 and closes, which the client can detect as a broken transfer.
        response += "Content-Length: " + QByteArray::number(route.route.body.size()) + "\r\n";
        response += "Connection: close\r\n\r\n";
        if (route.kind == Kind::CutOff)
            response += route.route.body.left(route.sentBytes);
        else
            response += route.route.body;
        socket->write(response);
        socket->disconnectFromHost();  // after the pending bytes are written
    }

    std::shared_ptr<Shared> fShared;
    QTcpServer* fServer = nullptr;
    struct Connection
    {
        QByteArray buffer;
        bool answered = false;
    };
    std::map<QTcpSocket*, Connection> fBuffers;
};

LoopbackHttpServer::LoopbackHttpServer(Transport transport)
    : fShared(std::make_shared<Shared>()), fThread(std::make_unique<QThread>()), fTransport(transport)
{
    Start();
}

LoopbackHttpServer::LoopbackHttpServer(const QSslCertificate& certificate, const QSslKey& key)
    : fShared(std::make_shared<Shared>()),
      fThread(std::make_unique<QThread>()),
      fTransport(Transport::Https),
      fCertificate(certificate),
      fKey(key)
{
    // Comes last because the worker reads the transport, certificate and key while it starts.
    Start();
}

void LoopbackHttpServer::Start()
{
    fThread->setObjectName(u"LoopbackHttpServer"_s);
    // Made without a parent, since Qt refuses to move an object that has one to another thread.
    fWorker = new Worker(fShared);
    fWorker->moveToThread(fThread.get());
    fThread->start();
    // The thread has to be running already, or this call would wait forever. Blocking ensures that
    // fPort is set before the constructor returns, and that the members are not used by two
    // threads at once.
    QMetaObject::invokeMethod(fWorker, [this] { fPort = fWorker->Listen(fTransport, fCertificate, fKey); },
                              Qt::BlockingQueuedConnection);
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    // The sockets are closed on their own thread while its event loop still runs. Only after
    // wait() has returned may this thread delete the worker, as nothing can run in it any more.
    QMetaObject::invokeMethod(fWorker, [this] { fWorker->Stop(); }, Qt::BlockingQueuedConnection);
    fThread->quit();
    fThread->wait();
    delete fWorker;
}

quint16 LoopbackHttpServer::port() const
{
    // Needs no lock: the port is written once, before the constructor has returned.
    return fPort;
}

QString LoopbackHttpServer::url(const QString& path) const
{
    const QString scheme = fTransport == Transport::Https ? u"https"_s : u"http"_s;
    // The path is appended as it is, so it has to begin with a slash.
    return scheme + u"://127.0.0.1:"_s + QString::number(fPort) + path;
}

QSslCertificate LoopbackHttpServer::certificate()
{
    return QSslCertificate(ReadData("loopback.crt"), QSsl::Pem);
}

void LoopbackHttpServer::setRoute(const QString& path, const Route& route)
{
    const std::lock_guard lock(fShared->mutex);
    // Replaces an earlier route of the same path, also while the server is running. A path with a
    // query would never match, because the query is cut from the request before the lookup.
    fShared->routes.insert(path, FullRoute{Kind::Normal, route, 0});
}

void LoopbackHttpServer::setRoute(const QString& path, const QByteArray& body,
                                  const QByteArray& contentType)
{
    Route route;
    route.body = body;
    route.headers.append({QByteArrayLiteral("Content-Type"), contentType});
    // Called without the lock held, since the other overload takes it and a std::mutex cannot be
    // locked twice by one thread.
    setRoute(path, route);
}

void LoopbackHttpServer::setCutOffRoute(const QString& path, const QByteArray& body,
                                        qsizetype sentBytes)
{
    Route route;
    route.body = body;
    const std::lock_guard lock(fShared->mutex);
    fShared->routes.insert(path, FullRoute{Kind::CutOff, route, sentBytes});
}

void LoopbackHttpServer::setSilentRoute(const QString& path)
{
    const std::lock_guard lock(fShared->mutex);
    fShared->routes.insert(path, FullRoute{Kind::Silent, Route{}, 0});
}

QStringList LoopbackHttpServer::requestLines() const
{
    const std::lock_guard lock(fShared->mutex);
    // Returns a copy made under the lock, so the caller can go through it while further requests
    // are logged.
    return fShared->requestLines;
}

int LoopbackHttpServer::handshakes() const
{
    const std::lock_guard lock(fShared->mutex);
    return fShared->handshakes;
}

QList<QByteArray> LoopbackHttpServer::requestHeaders() const
{
    const std::lock_guard lock(fShared->mutex);
    return fShared->requestHeaders;
}

} // namespace kx::test

namespace kx::test {

QList<QByteArray> LoopbackHttpServer::requestBodies() const
{
    const std::lock_guard lock(fShared->mutex);
    return fShared->requestBodies;
}

} // namespace kx::test
