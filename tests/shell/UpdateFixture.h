/*
 * Runs update tests end to end, with a local HTTPS server and a shell script in place of a real
 * installer. SetUp makes the server's certificate trusted, creates the download folder and points
 * the update file name into it. A test then signs bytes with ReleaseSigner, publishes them as
 * server routes and gives the public key to the code under test. RecordingApp answers the
 * updater's questions and keeps what it was told, while the script reports its arguments through
 * the marker file. The TLS configuration, HTTP timeout and update file name outlive a test, so
 * TearDown has to reset them.
 */
#pragma once

// What the updater and the test-version channel tests share: a release key pair made for the run
// (the private half lives only in memory), a loopback HTTPS server whose certificate the
// requests are told to trust, a private download folder and an application object that records
// what the user would see and starts the installer as a real process.
#include "core/SettingsFixture.h"

#include "core/app/AppIdentity.h"
#include "core/net/Http.h"
#include "shell/Updater.h"
#include "support/LoopbackHttpServer.h"

#include <QDateTime>
#include <QDir>
#include <QSslKey>
#include <QElapsedTimer>
#include <QFile>
#include <QSslConfiguration>
#include <QThread>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <memory>

namespace kx::test {

using namespace Qt::Literals::StringLiterals;

// A certificate for 127.0.0.1 made for the run (its own CA), with its key.
struct LoopbackIdentity
{
    QSslCertificate certificate;
    QSslKey key;
};

// Takes over the BIO and frees it. The data pointer refers to memory inside the BIO, so the bytes
// are copied into the array before the release.
inline QByteArray BioText(BIO* bio)
{
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio, &data);
    QByteArray text(data, static_cast<qsizetype>(n));
    BIO_free(bio);
    return text;
}

// The certificate is self-signed, so the same one can be presented by the server and added to the
// client's trusted authorities.
inline LoopbackIdentity MakeLoopbackIdentity()
{
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    X509* x = X509_new();
    // The version field counts from zero: 2 means X.509 v3, which the extensions below need.
    X509_set_version(x, 2);
    // The mask keeps the low 31 bits of the clock, so the serial number is never negative and fits
    // a 32-bit long.
    ASN1_INTEGER_set(X509_get_serialNumber(x), static_cast<long>(QDateTime::currentMSecsSinceEpoch() & 0x7fffffff));
    // Valid from an hour ago, so a small clock difference does no harm, until a day from now.
    X509_gmtime_adj(X509_getm_notBefore(x), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x), 86400);
    X509_set_pubkey(x, key);
    X509_NAME* name = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const uchar*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(x, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The certificate is both issuer and subject. The "hash" key identifier is computed from the
    // subject's public key, so the key must already be set.
    X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
    // Requests go to an IP address, so the host check needs an IP entry in the alternative names.
    // CA:TRUE lets the certificate act as its own authority.
    const std::pair<int, const char*> extensions[] = {
        {NID_basic_constraints, "critical,CA:TRUE"}, {NID_subject_alt_name, "IP:127.0.0.1"},
        {NID_subject_key_identifier, "hash"}};
    for (const auto& [nid, value] : extensions) {
        X509_EXTENSION* e = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
        X509_add_ext(x, e, -1);
        // X509_add_ext stores a copy, so the extension made here is still ours to free.
        X509_EXTENSION_free(e);
    }
    // The signature covers all fields and extensions, so nothing may be changed after it.
    X509_sign(x, key, EVP_sha256());
    BIO* certificate = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(certificate, x);
    BIO* privateKey = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(privateKey, key, nullptr, nullptr, 0, nullptr, nullptr);
    X509_free(x);
    EVP_PKEY_free(key);
    return {QSslCertificate(BioText(certificate), QSsl::Pem), QSslKey(BioText(privateKey), QSsl::Ec, QSsl::Pem)};
}

class ReleaseSigner
{
public:
    ReleaseSigner() : fKey(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519")) {}
    // A key carried as a fixture (PEM).
    explicit ReleaseSigner(const QByteArray& privatePem)
    {
        // The BIO reads the caller's bytes in place without copying, so they must stay alive until
        // it is freed.
        BIO* bio = BIO_new_mem_buf(privatePem.constData(), static_cast<int>(privatePem.size()));
        fKey = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
        BIO_free(bio);
    }
    ~ReleaseSigner() { EVP_PKEY_free(fKey); }
    // The destructor frees the key, so a copied signer would free it twice.
    ReleaseSigner(const ReleaseSigner&) = delete;
    ReleaseSigner& operator=(const ReleaseSigner&) = delete;

    QByteArray PublicPem() const
    {
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_PUBKEY(bio, fKey);
        return BioText(bio);
    }
    // Ed25519 signs the whole message in one call and takes no separate digest, hence the null
    // digest. The first EVP_DigestSign call has no buffer and only reports the length; the second
    // fills the signature. If the setup or the length query fails, the result is empty.
    QByteArray Sign(const QByteArray& message) const
    {
        EVP_MD_CTX* ctx = EVP_MD_CTX_new();
        size_t length = 0;
        QByteArray signature;
        if (EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, fKey) == 1
            && EVP_DigestSign(ctx, nullptr, &length, reinterpret_cast<const uchar*>(message.constData()),
                              static_cast<size_t>(message.size()))
                   == 1) {
            signature.resize(static_cast<qsizetype>(length));
            EVP_DigestSign(ctx, reinterpret_cast<uchar*>(signature.data()), &length,
                           reinterpret_cast<const uchar*>(message.constData()), static_cast<size_t>(message.size()));
        }
        EVP_MD_CTX_free(ctx);
        return signature;
    }

private:
    EVP_PKEY* fKey;
};

// The update service's SOAP answer carrying the message text.
inline QByteArray UpdateServiceAnswer(const QString& text)
{
    // The message is escaped so that characters such as "<" and "&" in its values stay text and do
    // not break the XML.
    return "<?xml version=\"1.0\"?>\n<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\">"
           "<SOAP-ENV:Body><NS1:GetUpdateInfoResponse xmlns:NS1=\"urn:UpdaterIntf-IUpdater\"><return>"
           + text.toHtmlEscaped().toUtf8()
           + "</return></NS1:GetUpdateInfoResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

struct Shown
{
    QString caption;
    QString text;
    tUpdateIcon icon;
};

class RecordingApp : public tKalorixApp
{
public:
    // Matches the "Verze" value 7 in the tests' usual answers; an answer with 8 leads to the full
    // installer.
    int Verze() const override { return 7; }
    // A settable date lets the tests move to the next day without waiting or touching the clock.
    QDate Today() const override { return today; }
    QStringList ParamCMDline() const override { return {u"/opt/kalorix"_s, u"$$$"_s}; }
    void ShowInfoText(const QString& text) override { statusTexts.append(text); }
    void HideInfoText() override {}
    void ShowProgress(qint64, qint64) override {}
    void ShowInfo(const QString& caption, const QString& text, tUpdateIcon icon, const QString&) override
    {
        shown.push_back({caption, text, icon});
    }
    bool StartUpdate(const QString& name, const QString&) override
    {
        offers.append(name);
        return acceptOffer;
    }
    void CopyToClipboard(const QString& text) override { clipboard = text; }
    // Only counts, so control returns to the caller and the test goes on after the program's
    // supposed end.
    void ExitApp() override { ++exits; }

    QDate today = QDate(2026, 3, 10);
    bool acceptOffer = true;
    QStringList offers;
    QStringList statusTexts;
    std::vector<Shown> shown;
    QString clipboard;
    int exits = 0;
};

class UpdateFixture : public SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        fPreviousTimeout = DefaultHttpTimeout();
        // Generous for a loaded machine; the silent-server cases shorten it (SilentServer()).
        SetDefaultHttpTimeout(std::chrono::seconds(15));
        fPreviousSsl = QSslConfiguration::defaultConfiguration();
        // Extends a copy of the defaults, so the old configuration stays intact for TearDown().
        QSslConfiguration trusting = fPreviousSsl;
        trusting.addCaCertificate(identity.certificate);
        QSslConfiguration::setDefaultConfiguration(trusting);
        // The closing slash matters: tests build paths by appending the file name directly.
        downloads = dir.filePath(u"private/update/"_s);
        QDir().mkpath(downloads);
        SetAppUpdateFileName(downloads + u"Kalorix.update.zip"_s);
        marker = dir.filePath(u"installer-ran"_s);
    }
    void TearDown() override
    {
        QSslConfiguration::setDefaultConfiguration(fPreviousSsl);
        SetDefaultHttpTimeout(fPreviousTimeout);
        SetAppUpdateFileName(QString());
        SettingsFixture::TearDown();
    }

    // A server that never answers the route: requests give up after a short wait.
    void SilentServer(const QString& route)
    {
        // The short timeout stays in force for the rest of the test, until TearDown() restores the
        // previous one.
        SetDefaultHttpTimeout(std::chrono::milliseconds(400));
        server.setSilentRoute(route);
    }

    // An installer that writes its arguments into the marker file.
    QByteArray Installer() const
    {
        // "$@" passes each argument on separately and printf repeats its format for each, so
        // arguments a and b give "a|b|".
        return "#!/bin/sh\nprintf '%s|' \"$@\" > '" + marker.toUtf8() + "'\n";
    }
    // What the installer wrote, waiting a little for the detached process.
    QByteArray InstallerRan() const
    {
        QElapsedTimer timer;
        timer.start();
        while (!QFile::exists(marker) && timer.elapsed() < 5000)
            QThread::msleep(20);
        // The shell creates the marker before printf writes to it, so a file that has just
        // appeared may still be empty. If it does not appear within 5 seconds, opening fails and
        // the result is empty.
        QThread::msleep(20);
        QFile f(marker);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void Write(const QString& fileName, const QByteArray& bytes)
    {
        QFile f(fileName);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Members are built in the order of declaration: the server takes its certificate and key from
    // identity, so identity must stay ahead of it.
    LoopbackIdentity identity = MakeLoopbackIdentity();
    LoopbackHttpServer server{identity.certificate, identity.key};
    ReleaseSigner signer;
    RecordingApp app;
    QString downloads;
    QString marker;

private:
    std::chrono::milliseconds fPreviousTimeout{};
    QSslConfiguration fPreviousSsl;
};

} // namespace kx::test
