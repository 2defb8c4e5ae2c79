/*
 * Looks for a newer test installer on a server, downloads it with its signature and later starts
 * it. The check records the file only when both parts are present, then verifies whatever file is
 * recorded before returning it. Starting verifies once more, makes the file executable and ends
 * the program.
 */
#include "shell/TestChannel.h"

#include "core/app/AppIdentity.h"
#include "core/net/Http.h"
#include "core/settings/IniMain.h"
#include "shell/Updater.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace kx {

QString TestVersionOfName(const QString& name)
{
    const qsizetype v = name.indexOf(u"v."_s);
    if (v < 0)
        return {};
    QString version = name.mid(v + 2);
    const qsizetype dot = version.lastIndexOf(u'.');
    if (dot >= 0)
        version.truncate(dot);
    return version;
}

QString DefaultTestChannelUrl()
{
    return u"https://aktualizace.kalorix.invalid/download/"_s;
}

tTestChannel::tTestChannel()
    : BaseUrl(_Ini().ReadString(u"Program"_s, u"TestVersionUrl"_s, DefaultTestChannelUrl())),
      ReleaseKey(ReleasePublicKey()),
      DownloadDir(UpdateDownloadDir())
{
}

QString tTestChannel::Check(const QString& programVersion)
{
    // Another scheme skips the server entirely, but a file recorded earlier is still examined
    // below.
    if (QUrl(BaseUrl).scheme() == u"https") {
        const QString name = ServerFileName(GetURLString(BaseUrl + u"RC.Txt"_s).trimmed());
        const QString version = TestVersionOfName(name);
        // An empty or offline answer names nothing, so nothing below can touch a local file.
        if (!name.isEmpty() && !version.isEmpty()) {
            const QString local = QDir(DownloadDir).filePath(name);
            const int cmp = CompareVerzeExe(programVersion, version);
            if (cmp < 0) {
                const QString address = BaseUrl + u"RC/"_s + name;
                QDir().mkpath(DownloadDir);
                // A file from an earlier run is not downloaded again. Its signature is looked for
                // separately, so a run that stopped between the two is completed here.
                bool ready = QFileInfo::exists(local);
                if (!ready)
                    ready = Download(address, local, false);
                if (ready && !QFileInfo::exists(local + u".sig"_s))
                    ready = FetchSignature(address, local);
                if (ready)
                    SetAppUpdateFileName(local);
            } else if (cmp == 0) {
                // That test version is installed already.
                RemoveInstaller(local);
            }
        }
    }
    // Reached without an answer from the server too, so an installer that was downloaded before
    // can be offered offline.
    const QString ready = AppUpdateFileName();
    if (!QFileInfo::exists(ready))
        return {};
    // A leftover file is offered only while its signature holds.
    if (!VerifyInstaller(ready, ReleaseKey)) {
        RemoveInstaller(ready);
        return {};
    }
    return ready;
}

bool tTestChannel::RunRCupdate(tKalorixApp& app, const QString& fileName)
{
    if (!QFileInfo::exists(fileName))
        return false;
    // The file may have changed on disk between the offer and the start.
    if (!VerifyInstaller(fileName, ReleaseKey)) {
        RemoveInstaller(fileName);
        return false;
    }
    // Starting needs the execute right, which is given only after the signature has been verified.
    QFile::setPermissions(fileName, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!app.StartInstaller(fileName, app.ParamCMDline()))
        return false;
    app.ExitApp();
    return true;
}

} // namespace kx
