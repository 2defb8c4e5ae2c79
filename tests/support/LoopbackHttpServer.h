#pragma once

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QStringList>

#include <memory>

class QThread;
#include <utility>

namespace kx::test {

// A small real HTTP/1.1 server on 127.0.0.1 (ephemeral port) running on its own thread, for tests
// of everything that speaks HTTP. Routes are matched by path (the query is ignored); an unknown
// path answers 404. Every connection is closed after one response.
class LoopbackHttpServer
{
public:
    struct Route
    {
        int status = 200;
        QList<std::pair<QByteArray, QByteArray>> headers;
        QByteArray body;
    };

    enum class Transport { Http, Https };

    // Https serves with the self-signed certificate of tests/data/tls (for 127.0.0.1), which no
    // client trusts unless told to.
    explicit LoopbackHttpServer(Transport transport = Transport::Http);
    // Https with the given certificate and key (a test that makes its own).
    LoopbackHttpServer(const QSslCertificate& certificate, const QSslKey& key);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    quint16 port() const;
    // The certificate the Https server presents.
    static QSslCertificate certificate();

    // "http://127.0.0.1:<port>" + path (https for Https).
    QString url(const QString& path) const;

    void setRoute(const QString& path, const Route& route);
    // 200 with the body and a Content-Type header.
    void setRoute(const QString& path, const QByteArray& body,
                  const QByteArray& contentType = QByteArrayLiteral("text/plain"));
    // Announces the whole body's Content-Length, sends only the first sentBytes and closes.
    void setCutOffRoute(const QString& path, const QByteArray& body, qsizetype sentBytes);
    // Accepts the request and never answers (until the client gives up or the server ends).
    void setSilentRoute(const QString& path);

    // Request lines received so far ("GET /x?1 HTTP/1.1"), oldest first.
    QStringList requestLines() const;
    // Connections that began the TLS handshake (whether or not the client went on).
    int handshakes() const;
    // Header blocks of the requests received so far (without the request line).
    QList<QByteArray> requestHeaders() const;
    // Bodies of the requests received so far (empty for a request without one).
    QList<QByteArray> requestBodies() const;

private:
    void Start();

    class Worker;
    struct Shared;
    std::shared_ptr<Shared> fShared;
    std::unique_ptr<QThread> fThread;
    Worker* fWorker = nullptr;
    quint16 fPort = 0;
    Transport fTransport;
    QSslCertificate fCertificate;
    QSslKey fKey;
};

} // namespace kx::test
