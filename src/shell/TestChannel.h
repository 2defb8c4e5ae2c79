#pragma once

#include <QByteArray>
#include <QString>

namespace kx {

class tKalorixApp;

// The version of a test installer's name: the text after the first "v." without the extension
// (KalorixSetup_v.5.0.8.600.exe gives 5.0.8.600); empty when the name has no "v.".
QString TestVersionOfName(const QString& name);

// The test-version channel: the announcement "RC.Txt" under the base address names an installer
// in "RC/"; a newer one is downloaded with its detached signature into the private download folder.
class tTestChannel
{
public:
    tTestChannel();

    // The check of the start-up thread (no window is touched): returns the installer ready to be
    // offered (also AppUpdateFileName then), or empty. A file is ready only while its signature
    // verifies; one that fails is deleted.
    QString Check(const QString& programVersion);

    // Verifies the installer again and starts it; the program ends when it started. A file that
    // fails is deleted and nothing is started. False when nothing started.
    bool RunRCupdate(tKalorixApp& app, const QString& fileName);

    QString BaseUrl;      // HTTPS, ending with "/"
    QByteArray ReleaseKey;
    QString DownloadDir;
};

// The base address setting's default.
QString DefaultTestChannelUrl();

} // namespace kx
