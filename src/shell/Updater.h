#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>

namespace kx {

// A message of the update service: name=value lines, values stored escaped.
class tBaseClass
{
public:
    QString Text() const { return Lines.join(u"\r\n"); }
    void SetText(const QString& text);

    QString ReadString(const QString& name) const;
    void WriteString(const QString& name, const QString& value);
    // "1" is true, anything else false.
    bool ReadBool(const QString& name) const { return ReadString(name) == u"1"; }
    void WriteBool(const QString& name, bool value) { WriteString(name, value ? QStringLiteral("1") : QStringLiteral("0")); }
    // 0 when not a number.
    qint64 ReadInteger(const QString& name) const;

    QStringList Lines;
};

// The client: sends the request to the service and holds the answer. A failed call leaves only
// ErrorInfo ("<class> <message>") and Failed().
class tUpdateClassCLI : public tBaseClass
{
public:
    tUpdateClassCLI(const QUrl& endpoint, const tBaseClass& request);
    bool Failed() const noexcept { return fFailed; }

private:
    bool fFailed = false;
};

// Icons of the updater's messages.
enum class tUpdateIcon { Info, Warning, Error };

// The program's side of the updater: what it shows and what it stores.
class tKalorixApp
{
public:
    virtual ~tKalorixApp() = default;

    virtual QString AppName() const { return QStringLiteral("Kalorix"); }
    // The program's version number (the third part of its file version).
    virtual int Verze() const;
    virtual QDate Today() const { return QDate::currentDate(); }

    // The start-up due test over Aktualizace and LastAktualizace.
    bool CheckUpdate();
    // LastAktualizace := today; postponed: the next start-up check comes one day later.
    void UpdateChecked(bool postpone);
    virtual void SaveConfigValue(const QString& name, const QString& value);
    // The program folder, then each of the program's own parameters.
    virtual QStringList ParamCMDline() const;
    // Starts the verified installer with the parameters; false when it did not start.
    virtual bool StartInstaller(const QString& fileName, const QStringList& parameters);

    virtual void ShowInfoText(const QString& text) = 0;
    virtual void HideInfoText() = 0;
    virtual void ShowProgress(qint64 position, qint64 maximum) = 0;
    virtual void ShowInfo(const QString& caption, const QString& text, tUpdateIcon icon, const QString& details) = 0;
    // The offer; true when the user wants the update now.
    virtual bool StartUpdate(const QString& name, const QString& description) = 0;
    virtual void CopyToClipboard(const QString& text) = 0;
    // Ends the program (StopProg).
    virtual void ExitApp() = 0;

private:
    bool fDueRead = false;
    int fDueType = 0;
};

// Days since 30 December 1899.
double DateToDays(const QDate& date);

// A file name that a server sent, reduced to its base name; empty when nothing usable is left.
QString ServerFileName(const QString& name);
// The full installer in place of an update package: the first "Update" becomes "Setup" and the
// part from the second-last point up to the last point goes.
QString FullInstallerName(const QString& name);

// The folder of downloaded installers: private to the user.
QString UpdateDownloadDir();
// The release public key the program carries (PEM; src/shell/ReleaseKey.cpp).
QByteArray ReleasePublicKey();

// One check of the update service.
class tUpdater
{
public:
    explicit tUpdater(tKalorixApp& app);

    // Mode 0 at start (only when due, quiet), mode 1 the user's check.
    bool RunUpdate(int mode);

    // "https://" + UpdateHost + the service's path.
    QUrl Endpoint;
    QByteArray ReleaseKey;
    QString DownloadDir;

private:
    int Offer(const tBaseClass& answer);
    bool DownloadInstaller(const QString& address, const QString& fileName, qint64 size);
    void DownloadFailed(const QString& name);

    tKalorixApp& fApp;
};

// The endpoint of the service on a host (HTTPS only).
QUrl UpdaterEndpoint(const QString& host);
// CheckUpdate of a mode with the program's settings.
bool CheckUpdate(tKalorixApp& app, int mode);

// The detached signature of a downloaded installer lies beside it as fileName + ".sig", fetched
// from the installer's address + ".sig".
bool FetchSignature(const QString& address, const QString& fileName);
// Whether the installer verifies against its signature file and the key. Never raises.
bool VerifyInstaller(const QString& fileName, const QByteArray& key, QString* error = nullptr);
// Removes the installer and its signature file.
void RemoveInstaller(const QString& fileName);
// Whether a file named by the settings ("LastUpdate") is an installer this program downloaded: a
// plain file (no link) directly in the folder of downloads, under a name a download can have.
bool IsOwnDownload(const QString& fileName);

} // namespace kx
