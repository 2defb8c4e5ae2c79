/*
 * Runs HTTP requests that look synchronous to the caller: Send starts one request, waits in a
 * local event loop and hands the body to a sink block by block as it arrives. It returns an empty
 * string for success or the text of the failure, while an exception from the sink comes out as
 * itself. GetURLString and Download each build a client for one call, let StripProxy set its
 * proxy, and keep the text of a failed transfer in gLastError, which threads share under a mutex.
 */
#include "core/net/Http.h"

#include "core/app/AppInfo.h"
#include "core/app/Exceptions.h"
#include "core/text/Cp1250.h"
#include "core/text/NumberFormat.h"
#include "platform/FileLog.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkInformation>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QSslConfiguration>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <exception>
#include <mutex>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// Milliseconds, read when a client is constructed, so a later change doesn't reach existing
// clients by itself.
std::atomic<long long> gDefaultTimeoutMs{30000};

std::mutex gLastErrorMutex;
QString gLastError;

void SetLastError(const QString& error)
{
    const std::lock_guard lock(gLastErrorMutex);
    gLastError = error;
}

bool OnMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// Texts that go to the log or to the user never carry a password.
QString WithoutSecrets(QString text, const QUrl& url, const QNetworkProxy& proxy)
{
    // An empty password has to be skipped, because replacing an empty string would put *** between
    // all the characters.
    if (!url.password().isEmpty())
        text.replace(url.password(), u"***"_s);
    if (!proxy.password().isEmpty())
        text.replace(proxy.password(), u"***"_s);
    return text;
}

QString ForLog(const QUrl& url)
{
    return url.toString(QUrl::RemoveUserInfo);
}

// Shows the download status for its lifetime; from a worker thread through the main thread.
class DownloadStatus
{
public:
    explicit DownloadStatus(bool show) : fShow(show)
    {
        if (fShow)
            Run([] { AppInfo().ShowInfo(u"Stahování..."_s, 0); });
    }
    ~DownloadStatus()
    {
        if (fShow)
            Run([] { AppInfo().HideInfo(false); });
    }
    // A copy would hide the status a second time.
    DownloadStatus(const DownloadStatus&) = delete;
    DownloadStatus& operator=(const DownloadStatus&) = delete;

private:
    template <typename F>
    static void Run(F f)
    {
        // The lambdas capture nothing, so a queued one may run after this object is gone. Without
        // an application object nothing is shown.
        if (OnMainThread())
            f();
        else if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, f, Qt::QueuedConnection);
    }
    bool fShow;
};

} // namespace

std::chrono::milliseconds DefaultHttpTimeout() noexcept
{
    return std::chrono::milliseconds(gDefaultTimeoutMs.load());
}

void SetDefaultHttpTimeout(std::chrono::milliseconds timeout) noexcept
{
    gDefaultTimeoutMs.store(timeout.count());
}

// Without a proxy of its own a client follows the application's proxy setting.
TVexHTTP::TVexHTTP() : fProxy(QNetworkProxy::DefaultProxy), fTimeout(DefaultHttpTimeout()) {}

QString TVexHTTP::Get(const QUrl& url, const std::function<void(QByteArrayView)>& sink)
{
    return Send(url, nullptr, {}, sink);
}

QString TVexHTTP::Post(const QUrl& url, const QByteArray& body, const QList<std::pair<QByteArray, QByteArray>>& headers,
                       QByteArray* answer)
{
    // The pointer must not be null. The answer fills as blocks arrive, so after a failure it can
    // hold part of a reply.
    answer->clear();
    return Send(url, &body, headers, [answer](QByteArrayView block) { answer->append(block); });
}

QString TVexHTTP::Send(const QUrl& url, const QByteArray* body, const QList<std::pair<QByteArray, QByteArray>>& headers,
                       const std::function<void(QByteArrayView)>& sink)
{
    if (!url.isValid() || url.scheme().isEmpty())
        return Format(u"Neplatná adresa \"%s\"", {ForLog(url)});

    // Created anew in each call and so in the calling thread, since a manager belongs to the
    // thread that makes it.
    QNetworkAccessManager manager;
    manager.setProxy(fProxy);
    // Redirects are followed, but not from https to http.
    manager.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);

    QNetworkRequest request(url);
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setProtocol(QSsl::TlsV1_2OrLater);
    ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    request.setSslConfiguration(ssl);
    // Always a fresh copy from the server, and the body as sent, so its length can be checked.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Pragma", "no-cache");
    request.setRawHeader("Accept-Encoding", "identity");
    // Set last, so a caller's header replaces a default of the same name.
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);

    QEventLoop loop;
    // Restarted on each sign of progress, so it limits silence and not the total time: with 30000
    // ms a long transfer goes on as long as no pause reaches 30 seconds.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    watchdog.setInterval(fTimeout);
    bool timedOut = false;
    std::exception_ptr failure;
    qint64 received = 0;

    // Declared after the loop, timer and flags that its signals use, so it is destroyed before
    // them.
    std::unique_ptr<QNetworkReply> reply(body ? manager.post(request, *body) : manager.get(request));
    QNetworkReply* r = reply.get();

    // Gives 0 while there is no HTTP status, which the range tests on it let pass.
    const auto statusCode = [r] {
        return r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    };
    const auto drain = [&] {
        if (failure)
            return;
        const int status = statusCode();
        if (status != 0 && (status < 200 || status > 299)) {
            r->readAll();  // the body of an error page is not the content
            return;
        }
        char block[16384];
        qint64 n;
        while ((n = r->read(block, sizeof block)) > 0) {
            received += n;
            // An exception must not travel through Qt's signal delivery, so it is kept, the
            // transfer is aborted and Send rethrows it after the loop. With failure set, later
            // calls of drain do nothing.
            try {
                sink(QByteArrayView(block, n));
            } catch (...) {
                failure = std::current_exception();
                r->abort();
                return;
            }
        }
    };

    QObject::connect(r, &QNetworkReply::readyRead, &loop, [&] {
        watchdog.start();
        drain();
    });
    QObject::connect(r, &QNetworkReply::downloadProgress, &loop, [&] { watchdog.start(); });
    QObject::connect(r, &QNetworkReply::uploadProgress, &loop, [&] { watchdog.start(); });
    QObject::connect(r, &QNetworkReply::metaDataChanged, &loop, [&] { watchdog.start(); });
    QObject::connect(r, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&watchdog, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        r->abort();
    });
    watchdog.start();
    // A finished reply may have sent its signal already, and exec would then wait in vain. User
    // input is held back during the wait, so it can't start another action from inside this call.
    if (!r->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    watchdog.stop();
    // Takes what arrived after the last readyRead.
    drain();

    // The order matters: abort also sets a reply error, and so does a status such as 404, so the
    // more exact causes are tested before r->error().
    if (failure)
        std::rethrow_exception(failure);
    if (timedOut)
        return u"Server neodpověděl včas"_s;
    const int status = statusCode();
    if (status != 0 && (status < 200 || status > 299)) {
        const QString reason = QString::fromLatin1(
            r->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray());
        return Format(u"Server vrátil chybu %d %s", {status, reason}).trimmed();
    }
    if (r->error() != QNetworkReply::NoError)
        return WithoutSecrets(r->errorString(), url, fProxy);
    // With 1000 bytes announced and 600 received the transfer counts as broken off; without a
    // Content-Length the check is skipped.
    const QVariant length = r->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() != received)
        return Format(u"Přenos byl přerušen (přijato %d z %d bajtů)", {received, length.toLongLong()});
    return {};
}

QByteArray TVexHTTP::Get(const QUrl& url, QString* error)
{
    QByteArray body;
    const QString reason = Get(url, [&body](QByteArrayView block) { body.append(block); });
    if (error)
        *error = reason;
    // An empty array can also mean success with an empty body; only error tells the two apart.
    return reason.isEmpty() ? body : QByteArray();
}

QString StripProxy(const QString& address, TVexHTTP& client)
{
    // Tabs separate address, host:port, user and password. Without a tab the client keeps the
    // proxy it has.
    const QStringList parts = address.split(u'\t');
    if (parts.size() < 2)
        return address;
    QString host = parts.at(1).trimmed();
    quint16 port = 0;
    const qsizetype colon = host.lastIndexOf(u':');
    if (colon >= 0) {
        bool ok = false;
        const uint value = host.mid(colon + 1).trimmed().toUInt(&ok);
        // For "proxy:8080" the port is 8080; text or a number above 65535 gives 0.
        port = ok && value <= 65535 ? static_cast<quint16>(value) : 0;
        host.truncate(colon);
    }
    const QString user = parts.size() > 2 ? parts.at(2) : QString();
    const QString password = parts.size() > 3 ? parts.at(3) : QString();
    if (host.isEmpty())
        client.SetProxy(QNetworkProxy(QNetworkProxy::DefaultProxy));
    else
        client.SetProxy(QNetworkProxy(QNetworkProxy::HttpProxy, host, port, user, password));
    return parts.at(0);
}

QString GetURLString(const QString& configUrl)
{
    // Cleared first, so an offline return leaves it empty and can be told from a failed request.
    SetLastError({});
    if (!Online())
        return {};
    QUrl url;
    QString error;
    TVexHTTP client;
    try {
        QString address = StripProxy(configUrl, client);
        // Against caches between us and the server.
        const auto ticks = static_cast<std::uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now().time_since_epoch())
                .count());
        // Milliseconds cut to 32 bits serve here, as the number just has to differ from recent
        // ones. An address that has a query gets it as a further parameter.
        address += (address.contains(u'?') ? u"&"_s : u"?"_s) + QString::number(ticks);
        url = QUrl(address);
        const QByteArray body = client.Get(url, &error);
        if (error.isEmpty())
            return Cp1250ToString(body);
    } catch (const Exception& e) {
        error = e.message();
    } catch (const std::exception& e) {
        error = QString::fromLocal8Bit(e.what());
    }
    // Exceptions caught above end here as well; the caller gets an empty string and finds the
    // reason in LastError.
    error = WithoutSecrets(error, url, client.Proxy());
    LogError(u"update"_s, ForLog(url) + u": "_s + error);
    SetLastError(error);
    return {};
}

bool Download(const QString& address, const QString& fileName, bool showInfo)
{
    SetLastError({});
    // Its destructor hides the message on each way out, exceptions included.
    const DownloadStatus status(showInfo);
    TVexHTTP client;
    const QUrl url(StripProxy(address, client));

    // Written beside the target and renamed over it only when complete.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        KX_THROW(EFileError, Format(u"Soubor \"%s\" nelze vytvořit: %s", {fileName, file.errorString()}));
    // A short write raises EFileError through Send; file is then destroyed without commit, which
    // leaves the target as it was.
    const QString error = client.Get(url, [&](QByteArrayView block) {
        if (file.write(block.data(), block.size()) != block.size())
            KX_THROW(EFileError,
                     Format(u"Do souboru \"%s\" nelze zapisovat: %s", {fileName, file.errorString()}));
    });
    // A failed transfer returns false with its text in LastError, while file errors are raised.
    if (!error.isEmpty()) {
        file.cancelWriting();
        SetLastError(error);
        return false;
    }
    if (!file.commit())
        KX_THROW(EFileError, Format(u"Soubor \"%s\" nelze uložit: %s", {fileName, file.errorString()}));
    return true;
}

bool Online()
{
    // -1 unknown, else the last reachability the main thread saw.
    static std::atomic<int> reachability{-1};
    // Only the main thread loads the backend and asks it; other threads use the value stored last.
    if (OnMainThread()) {
        static QNetworkInformation* info = [] {
            if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
                return static_cast<QNetworkInformation*>(nullptr);
            QNetworkInformation* i = QNetworkInformation::instance();
            if (i)
                QObject::connect(i, &QNetworkInformation::reachabilityChanged, i,
                                 [](QNetworkInformation::Reachability r) {
                                     reachability.store(static_cast<int>(r));
                                 });
            return i;
        }();
        if (info)
            reachability.store(static_cast<int>(info->reachability()));
    }
    const int r = reachability.load();
    // An unknown state counts as online, so false comes back only for a reported disconnect.
    return r != static_cast<int>(QNetworkInformation::Reachability::Disconnected);
}

QString LastError()
{
    const std::lock_guard lock(gLastErrorMutex);
    return gLastError;
}

} // namespace kx
