#include "core/app/AppInfo.h"
#include "core/app/Exceptions.h"
#include "core/net/Http.h"
#include "platform/FileLog.h"
#include "support/LoopbackHttpServer.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace kx {
namespace {

class HttpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        fPreviousTimeout = DefaultHttpTimeout();
        // Long enough for a TLS handshake on a loaded machine; the silent-server tests set their own.
        SetDefaultHttpTimeout(5000ms);
        SetLogFolder(fDir.filePath(u"logs"_s));
    }
    void TearDown() override
    {
        SetDefaultHttpTimeout(fPreviousTimeout);
        SetLogFolder({});
    }

    QString Log() const
    {
        QFile file(LogFileName());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    QString Path(const QString& name) const { return fDir.filePath(name); }
    static void Write(const QString& fileName, const QByteArray& data)
    {
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }
    static QByteArray Read(const QString& fileName)
    {
        QFile file(fileName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // A port on which nothing listens.
    static quint16 ClosedPort()
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        const quint16 port = server.serverPort();
        server.close();
        return port;
    }

    QTemporaryDir fDir;
    test::LoopbackHttpServer fServer;
    std::chrono::milliseconds fPreviousTimeout{};
};

struct CacheBustCase
{
    const char* name;
    const char16_t* path;
    const char* expectedLine;  // regular expression
};

class HttpCacheBustTest : public HttpTest, public ::testing::WithParamInterface<CacheBustCase>
{
};

TEST_P(HttpCacheBustTest, AppendsTickCount)
{
    fServer.setRoute(u"/RC.Txt"_s, QByteArrayLiteral("Setup.exe"));
    EXPECT_EQ(GetURLString(fServer.url(QString::fromUtf16(GetParam().path))), u"Setup.exe"_s);
    EXPECT_TRUE(LastError().isEmpty());
    ASSERT_EQ(fServer.requestLines().size(), 1);
    EXPECT_TRUE(QRegularExpression(QString::fromLatin1(GetParam().expectedLine))
                    .match(fServer.requestLines().first())
                    .hasMatch())
        << fServer.requestLines().first().toStdString();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Urls, HttpCacheBustTest, ::testing::Values(
    CacheBustCase{"Plain",     u"/RC.Txt",     R"(^GET /RC\.Txt\?\d+ HTTP/1\.1$)"},
    CacheBustCase{"WithQuery", u"/RC.Txt?v=2", R"(^GET /RC\.Txt\?v=2&\d+ HTTP/1\.1$)"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(HttpTest, GetURLStringDecodesCodePage1250AndAsksForAFreshCopy)
{
    // "Žluťoučký kůň" in code page 1250.
    fServer.setRoute(u"/t"_s, QByteArrayLiteral("\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2"));
    EXPECT_EQ(GetURLString(fServer.url(u"/t"_s)), u"Žluťoučký kůň"_s);
    ASSERT_EQ(fServer.requestHeaders().size(), 1);
    EXPECT_TRUE(fServer.requestHeaders().first().toLower().contains("cache-control: no-cache"));
}

TEST_F(HttpTest, GetURLStringFailureIsLoggedAndClearedByTheNextCall)
{
    EXPECT_TRUE(GetURLString(fServer.url(u"/missing"_s)).isEmpty());
    EXPECT_TRUE(LastError().contains(u"404"_s)) << LastError().toStdString();
    const QString log = Log();
    EXPECT_TRUE(log.contains(u"update: "_s)) << log.toStdString();
    EXPECT_TRUE(log.contains(u"/missing"_s)) << log.toStdString();

    fServer.setRoute(u"/ok"_s, QByteArrayLiteral("ok"));
    EXPECT_EQ(GetURLString(fServer.url(u"/ok"_s)), u"ok"_s);
    EXPECT_TRUE(LastError().isEmpty());
}

TEST_F(HttpTest, CredentialsNeverReachTheLogOrTheMessage)
{
    const QString withUser = u"http://jan:tajne1@127.0.0.1:"_s + QString::number(fServer.port())
                             + u"/missing"_s;
    EXPECT_TRUE(GetURLString(withUser).isEmpty());
    const QString viaProxy = fServer.url(u"/x"_s) + u"\t127.0.0.1:"_s
                             + QString::number(ClosedPort()) + u"\tjan\ttajne2"_s;
    EXPECT_TRUE(GetURLString(viaProxy).isEmpty());
    EXPECT_FALSE(LastError().isEmpty());
    EXPECT_FALSE(LastError().contains(u"tajne"_s));
    const QString log = Log();
    EXPECT_EQ(log.count(u"update: "_s), 2) << log.toStdString();
    EXPECT_FALSE(log.contains(u"tajne"_s)) << log.toStdString();
    EXPECT_FALSE(log.contains(u"jan"_s)) << log.toStdString();
}

TEST_F(HttpTest, ServerThatNeverAnswersEndsAfterTheTimeout)
{
    SetDefaultHttpTimeout(500ms);
    fServer.setSilentRoute(u"/silent"_s);
    EXPECT_TRUE(GetURLString(fServer.url(u"/silent"_s)).isEmpty());
    EXPECT_FALSE(LastError().isEmpty());
    EXPECT_FALSE(Download(fServer.url(u"/silent"_s), Path(u"f.bin"_s), false));
    EXPECT_FALSE(QFile::exists(Path(u"f.bin"_s)));
}

TEST_F(HttpTest, RefusedConnectionFails)
{
    const QString url = u"http://127.0.0.1:"_s + QString::number(ClosedPort()) + u"/x"_s;
    EXPECT_TRUE(GetURLString(url).isEmpty());
    EXPECT_FALSE(LastError().isEmpty());
    EXPECT_FALSE(Download(url, Path(u"f.bin"_s), false));
}

TEST_F(HttpTest, DownloadReplacesTheFileOnlyWhenComplete)
{
    const QString target = Path(u"Setup.exe"_s);
    Write(target, "old");
    QByteArray payload(100000, 'x');
    for (int i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<char>(i * 7);

    fServer.setCutOffRoute(u"/cut"_s, payload, 40000);
    EXPECT_FALSE(Download(fServer.url(u"/cut"_s), target, false));
    EXPECT_FALSE(LastError().isEmpty());
    EXPECT_EQ(Read(target), QByteArray("old"));

    EXPECT_FALSE(Download(fServer.url(u"/missing"_s), target, false));
    EXPECT_EQ(Read(target), QByteArray("old"));

    fServer.setRoute(u"/full"_s, payload, QByteArrayLiteral("application/octet-stream"));
    EXPECT_TRUE(Download(fServer.url(u"/full"_s), target, false));
    EXPECT_TRUE(LastError().isEmpty());
    EXPECT_EQ(Read(target), payload);
    // Nothing left beside the target.
    EXPECT_EQ(QDir(fDir.path()).entryList(QDir::Files), QStringList{u"Setup.exe"_s});
}

TEST_F(HttpTest, DownloadRaisesForATargetThatCannotBeWritten)
{
    fServer.setRoute(u"/full"_s, QByteArrayLiteral("data"));
    EXPECT_THROW(Download(fServer.url(u"/full"_s), Path(u"no/such/folder/f.bin"_s), false), EFileError);
}

// Records what the status service is asked to show.
class RecordingAppInfo : public TAppInfo
{
public:
    using TAppInfo::UpdateInfo;
    void UpdateInfo(const QString& text) override { shown.append(text); }
    QStringList shown;
};

TEST_F(HttpTest, DownloadShowsItsStatusAndRemovesItInEveryCase)
{
    auto recorder = std::make_shared<RecordingAppInfo>();
    auto previous = SetAppInfo(recorder);
    fServer.setRoute(u"/full"_s, QByteArrayLiteral("data"));
    EXPECT_TRUE(Download(fServer.url(u"/full"_s), Path(u"a.bin"_s), true));
    EXPECT_FALSE(recorder->Visible());
    EXPECT_FALSE(Download(fServer.url(u"/missing"_s), Path(u"b.bin"_s), true));
    EXPECT_FALSE(recorder->Visible());
    EXPECT_THROW(Download(fServer.url(u"/full"_s), Path(u"no/such/c.bin"_s), true), EFileError);
    EXPECT_FALSE(recorder->Visible());
    SetAppInfo(previous);
    EXPECT_EQ(recorder->shown, QStringList(3, u"Stahování..."_s));
}

TEST_F(HttpTest, WorksFromAWorkerThread)
{
    fServer.setRoute(u"/t"_s, QByteArrayLiteral("text"));
    fServer.setRoute(u"/f"_s, QByteArrayLiteral("file"));
    QString text;
    bool downloaded = false;
    const QString target = Path(u"w.bin"_s);
    std::unique_ptr<QThread> worker(QThread::create([&] {
        text = GetURLString(fServer.url(u"/t"_s));
        downloaded = Download(fServer.url(u"/f"_s), target, false);
    }));
    worker->start();
    ASSERT_TRUE(worker->wait(30000));
    EXPECT_EQ(text, u"text"_s);
    EXPECT_TRUE(downloaded);
    EXPECT_EQ(Read(target), QByteArray("file"));
}

class HttpsTest : public HttpTest
{
protected:
    test::LoopbackHttpServer fTls{test::LoopbackHttpServer::Transport::Https};
};

TEST_F(HttpsTest, UntrustedCertificateIsRefused)
{
    fTls.setRoute(u"/RC.Txt"_s, QByteArrayLiteral("Setup.exe"));
    EXPECT_TRUE(GetURLString(fTls.url(u"/RC.Txt"_s)).isEmpty());
    EXPECT_FALSE(LastError().isEmpty());
    EXPECT_TRUE(fTls.requestLines().isEmpty());
    EXPECT_FALSE(Download(fTls.url(u"/RC.Txt"_s), Path(u"f.bin"_s), false));
}

TEST_F(HttpsTest, TrustedCertificateIsAccepted)
{
    const QSslConfiguration previous = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = previous;
    trusting.addCaCertificate(test::LoopbackHttpServer::certificate());
    QSslConfiguration::setDefaultConfiguration(trusting);
    fTls.setRoute(u"/RC.Txt"_s, QByteArrayLiteral("Setup.exe"));
    EXPECT_EQ(GetURLString(fTls.url(u"/RC.Txt"_s)), u"Setup.exe"_s) << LastError().toStdString();
    QSslConfiguration::setDefaultConfiguration(previous);
}

struct ProxyCase
{
    const char* name;
    const char16_t* address;
    const char16_t* url;
    const char16_t* host;  // nullptr: the application's proxy setting
    quint16 port;
    const char16_t* user;
    const char16_t* password;
};

class StripProxyTest : public ::testing::TestWithParam<ProxyCase>
{
};

TEST_P(StripProxyTest, SplitsTheAddress)
{
    const ProxyCase& c = GetParam();
    TVexHTTP client;
    EXPECT_EQ(StripProxy(QString::fromUtf16(c.address), client), QString::fromUtf16(c.url));
    const QNetworkProxy& proxy = client.Proxy();
    if (!c.host) {
        EXPECT_EQ(proxy.type(), QNetworkProxy::DefaultProxy);
        return;
    }
    EXPECT_EQ(proxy.type(), QNetworkProxy::HttpProxy);
    EXPECT_EQ(proxy.hostName(), QString::fromUtf16(c.host));
    EXPECT_EQ(proxy.port(), c.port);
    EXPECT_EQ(proxy.user(), QString::fromUtf16(c.user));
    EXPECT_EQ(proxy.password(), QString::fromUtf16(c.password));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Addresses, StripProxyTest, ::testing::Values(
    ProxyCase{"UrlOnly",        u"https://a.cz/RC.Txt",                       u"https://a.cz/RC.Txt", nullptr,     0,    u"",    u""},
    ProxyCase{"Full",           u"https://a.cz/x\tproxy.cz:3128\tjan\theslo", u"https://a.cz/x",      u"proxy.cz", 3128, u"jan", u"heslo"},
    ProxyCase{"HostOnly",       u"https://a.cz/x\tproxy.cz",                  u"https://a.cz/x",      u"proxy.cz", 0,    u"",    u""},
    ProxyCase{"PortNotANumber", u"https://a.cz/x\tproxy.cz:abc\tjan",         u"https://a.cz/x",      u"proxy.cz", 0,    u"jan", u""},
    ProxyCase{"PortOutOfRange", u"https://a.cz/x\tproxy.cz:99999\t\t",        u"https://a.cz/x",      u"proxy.cz", 0,    u"",    u""},
    ProxyCase{"EmptyHost",      u"https://a.cz/x\t\tjan\theslo",              u"https://a.cz/x",      nullptr,     0,    u"",    u""}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

} // namespace
} // namespace kx
