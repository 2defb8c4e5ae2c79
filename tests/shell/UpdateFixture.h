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

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSslConfiguration>
#include <QThread>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace kx::test {

using namespace Qt::Literals::StringLiterals;

class ReleaseSigner
{
public:
    ReleaseSigner() : fKey(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519")) {}
    ~ReleaseSigner() { EVP_PKEY_free(fKey); }
    ReleaseSigner(const ReleaseSigner&) = delete;
    ReleaseSigner& operator=(const ReleaseSigner&) = delete;

    QByteArray PublicPem() const
    {
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_PUBKEY(bio, fKey);
        char* data = nullptr;
        const long n = BIO_get_mem_data(bio, &data);
        QByteArray pem(data, static_cast<qsizetype>(n));
        BIO_free(bio);
        return pem;
    }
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

struct Shown
{
    QString caption;
    QString text;
    tUpdateIcon icon;
};

class RecordingApp : public tKalorixApp
{
public:
    int Verze() const override { return 7; }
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
        SetDefaultHttpTimeout(std::chrono::milliseconds(400));
        fPreviousSsl = QSslConfiguration::defaultConfiguration();
        QSslConfiguration trusting = fPreviousSsl;
        trusting.addCaCertificate(LoopbackHttpServer::certificate());
        QSslConfiguration::setDefaultConfiguration(trusting);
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

    // An installer that writes its arguments into the marker file.
    QByteArray Installer() const
    {
        return "#!/bin/sh\nprintf '%s|' \"$@\" > '" + marker.toUtf8() + "'\n";
    }
    // What the installer wrote, waiting a little for the detached process.
    QByteArray InstallerRan() const
    {
        QElapsedTimer timer;
        timer.start();
        while (!QFile::exists(marker) && timer.elapsed() < 5000)
            QThread::msleep(20);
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

    LoopbackHttpServer server{LoopbackHttpServer::Transport::Https};
    ReleaseSigner signer;
    RecordingApp app;
    QString downloads;
    QString marker;

private:
    std::chrono::milliseconds fPreviousTimeout{};
    QSslConfiguration fPreviousSsl;
};

} // namespace kx::test
