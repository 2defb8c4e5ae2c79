#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QNetworkProxy>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <utility>

namespace kx {

// Synchronous HTTP(S) client of the update and test-version channels. Each request runs a local
// event loop with its own network manager, so it works on the main thread and on worker
// threads. HTTPS always verifies the server's certificate and accepts TLS 1.2 or newer only.
// A request ends with an error when the server sends nothing for Timeout().
class TVexHTTP
{
public:
    TVexHTTP();

    void SetProxy(const QNetworkProxy& proxy) { fProxy = proxy; }
    const QNetworkProxy& Proxy() const noexcept { return fProxy; }

    std::chrono::milliseconds Timeout() const noexcept { return fTimeout; }
    void SetTimeout(std::chrono::milliseconds timeout) noexcept { fTimeout = timeout; }

    // GET; each block of the body goes to sink as it arrives. Returns the empty text on success,
    // else the reason of the failure (connection, HTTP status, timeout, a body shorter than its
    // Content-Length). An exception thrown by sink ends the transfer and is passed on.
    QString Get(const QUrl& url, const std::function<void(QByteArrayView)>& sink);
    // GET of the whole body; the reason of a failure goes to *error (empty on success).
    QByteArray Get(const QUrl& url, QString* error);
    // POST of the body with the extra headers; the answer's body goes to *answer. Returns the
    // reason of a failure as Get does (an error status's body is not kept).
    QString Post(const QUrl& url, const QByteArray& body, const QList<std::pair<QByteArray, QByteArray>>& headers,
                 QByteArray* answer);

private:
    QString Send(const QUrl& url, const QByteArray* body, const QList<std::pair<QByteArray, QByteArray>>& headers,
                 const std::function<void(QByteArrayView)>& sink);

    QNetworkProxy fProxy;
    std::chrono::milliseconds fTimeout;
};

// The timeout that new clients start with (30 s; tests shorten it).
std::chrono::milliseconds DefaultHttpTimeout() noexcept;
void SetDefaultHttpTimeout(std::chrono::milliseconds timeout) noexcept;

// The address text may carry a proxy after a tab: URL TAB host[:port] TAB user TAB password.
// Returns the URL and sets the proxy on the client (port 0 when missing or not a number; no
// proxy of its own when the host is empty). A text without a tab is the URL itself.
QString StripProxy(const QString& address, TVexHTTP& client);

// GET of a text (code page 1250) with a cache-busting tick count appended. Never raises: any
// failure is logged with the tag "update", its message goes to LastError() and the empty text
// is returned. Offline gives the empty text and leaves LastError() empty.
QString GetURLString(const QString& configUrl);

// Downloads the address into fileName, replacing it only when the transfer is complete; with
// showInfo the status "Stahování..." is shown meanwhile. False when the address cannot be
// fetched completely (the file is then left as it was); errors of the target file raise
// EFileError.
bool Download(const QString& address, const QString& fileName, bool showInfo);

// Whether the system reports a network connection; true when it cannot tell.
bool Online();

// The reason of the last failure of GetURLString or Download (any thread).
QString LastError();

} // namespace kx
