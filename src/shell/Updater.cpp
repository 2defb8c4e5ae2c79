/*
 * Asks the update server over SOAP whether a newer version exists, and downloads, verifies and
 * starts its installer. Requests and answers are lists of name=value lines; a failed call yields
 * the same kind of list holding only an error, so one set of readers serves both. The application
 * object supplies windows, settings and the process start, and its stored date decides when the
 * start-up check is due. In an offer the order is fixed: download, size, signature, digest,
 * execute right, start. The file helpers take the signature to lie beside the installer under the
 * added ending ".sig".
 */
#include "shell/Updater.h"

#include "core/app/AppIdentity.h"
#include "core/app/Exceptions.h"
#include "core/app/ProgramEnd.h"
#include "core/net/Http.h"
#include "core/net/Signature.h"
#include "core/net/Soap.h"
#include "core/settings/IniMain.h"
#include "core/text/Encodings.h"
#include "core/text/NumberFormat.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QProcess>
#include <QSaveFile>
#include <QSysInfo>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

const QString cProgram = u"Program"_s;
const QString cCaption = u"Aktualizace"_s;

// The largest detached signature we take from a server.
constexpr qsizetype cMaxSignature = 16384;

QString Ticks()
{
    // The low 32 bits of a millisecond clock, which wrap after about 49.7 days. That does no harm,
    // as the value only has to differ between requests so that a cache does not answer with an old
    // file.
    return QString::number(static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count()));
}

qint64 FileSize(const QString& fileName)
{
    const QFileInfo info(fileName);
    // -1 keeps a missing file apart from an empty one: when the server gives no length, read as 0,
    // a missing file still differs and is downloaded.
    return info.exists() && info.isFile() ? info.size() : -1;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Messages

void tBaseClass::SetText(const QString& text)
{
    Lines.clear();
    // Both line endings are accepted and blank lines vanish: "A=1\r\n\r\nB=2" gives two lines.
    for (const QString& line : text.split(u'\n')) {
        QString l = line;
        if (l.endsWith(u'\r'))
            l.chop(1);
        if (!l.isEmpty())
            Lines.append(l);
    }
}

QString tBaseClass::ReadString(const QString& name) const
{
    for (const QString& line : Lines) {
        // Only the first "=" separates, so a value may contain more of them, and the first line
        // with the name wins.
        const qsizetype eq = line.indexOf(u'=');
        if (eq >= 0 && line.left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return EscStrToString(line.mid(eq + 1));
    }
    return {};
}

void tBaseClass::WriteString(const QString& name, const QString& value)
{
    const QString line = name + u'=' + StringToEscStr(value);
    for (QString& l : Lines) {
        const qsizetype eq = l.indexOf(u'=');
        if (eq >= 0 && l.left(eq).compare(name, Qt::CaseInsensitive) == 0) {
            // Replaced where it stands, so the order of the lines is kept; a new name goes to the
            // end.
            l = line;
            return;
        }
    }
    Lines.append(line);
}

qint64 tBaseClass::ReadInteger(const QString& name) const
{
    bool ok = false;
    const qint64 value = ReadString(name).trimmed().toLongLong(&ok);
    // A missing name and a text that is no number both give 0, and the caller cannot tell them
    // apart.
    return ok ? value : 0;
}

tUpdateClassCLI::tUpdateClassCLI(const QUrl& endpoint, const tBaseClass& request)
{
    // The time is added to a copy, so the caller's request stays unchanged.
    tBaseClass sent = request;
    sent.Lines.append(u"Aktualizovano="_s + StringToEscStr(DateTimeToStr(QDateTime::currentDateTime())));
    SoapCall call{u"urn:UpdaterIntf-IUpdater"_s, u"GetUpdateInfo"_s, {{u"Kod"_s, sent.Text()}}};

    QString failure;
    // The class name for a transport failure; it is replaced below once the server has sent
    // something that is a fault or cannot be read.
    QString failureClass = u"ESOAPHTTPException"_s;
    if (endpoint.scheme() != u"https") {
        // What the request says about the user's computer never goes over a plain connection.
        failure = u"Aktualizační server musí být dostupný přes HTTPS"_s;
    } else {
        TVexHTTP client;
        QByteArray answer;
        failure = client.Post(endpoint, call.Envelope(),
                              {{"Content-Type", "text/xml; charset=\"utf-8\""}, {"SOAPAction", call.Action()}},
                              &answer);
        if (failure.isEmpty()) {
            const SoapAnswer a = ReadSoapAnswer(answer, call.Operation);
            if (a.Ok) {
                SetText(a.Result);
                return;
            }
            failureClass = a.Fault ? u"ERemotableException"_s : u"ESOAPDomConvertError"_s;
            failure = a.Error;
        }
    }
    // The object now holds nothing but ErrorInfo. Failed() is what tells this text from an error
    // the service itself reported in a good answer.
    fFailed = true;
    Lines.clear();
    WriteString(u"ErrorInfo"_s, failureClass + u' ' + failure);
}

// ---------------------------------------------------------------------------------------------
// The program's side

int tKalorixApp::Verze() const
{
    return CtiVerzi(3);
}

double DateToDays(const QDate& date)
{
    // Day 0 is 30 December 1899, so 1 January 1900 gives 2.
    return static_cast<double>(QDate(1899, 12, 30).daysTo(date));
}

namespace {

// The interval of a start-up check type; 0 for never.
int IntervalDays(int type)
{
    // Type 1 is weekly and type 2 every 30 days; any other value switches the start-up check off.
    return type == 1 ? 7 : type == 2 ? 30 : 0;
}

} // namespace

bool tKalorixApp::CheckUpdate()
{
    T_Ini& ini = _Ini();
    // Remembered so that UpdateChecked can postpone by the same type without reading the setting
    // again.
    fDueType = ini.ReadInteger(cProgram, u"Aktualizace"_s, 1);
    fDueRead = true;
    const int interval = IntervalDays(fDueType);
    if (interval == 0)
        return false;
    const double today = DateToDays(Today());
    double last = ini.ini().ReadFloat(cProgram, u"LastAktualizace"_s, 0);
    // No stored date reads as 0 and counts as one full interval ago, which makes the very first
    // start due.
    if (last == 0)
        last = today - interval;
    // With a weekly check last made on day 45000, day 45006 is not due and day 45007 is.
    return today - last >= interval;
}

void tKalorixApp::UpdateChecked(bool postpone)
{
    const double today = DateToDays(Today());
    double value = today;
    if (postpone) {
        // Due again one day later, whether the offer came from the start-up check or the user's
        // own; a date before that would make every start ask again.
        if (!fDueRead)
            fDueType = _Ini().ReadInteger(cProgram, u"Aktualizace"_s, 1);
        const int interval = IntervalDays(fDueType);
        // Weekly and postponed on day 45000, this stores 44994: the difference is 6 today, so no
        // check is due, and 7 tomorrow, when it is.
        value = today - (interval > 0 ? interval : 0) + 1;
    }
    _Ini().ini().WriteFloat(cProgram, u"LastAktualizace"_s, value);
}

void tKalorixApp::SaveConfigValue(const QString& name, const QString& value)
{
    _Ini().WriteString(cProgram, name, value);
}

QStringList tKalorixApp::ParamCMDline() const
{
    // The installer gets the program's folder first, then the program's own arguments without the
    // executable's name.
    QStringList params{QDir::toNativeSeparators(QCoreApplication::applicationDirPath())};
    params += QCoreApplication::arguments().mid(1);
    return params;
}

bool tKalorixApp::StartInstaller(const QString& fileName, const QStringList& parameters)
{
    // One argument list, no shell: nothing the parameters hold is interpreted.
    return QProcess::startDetached(fileName, parameters, QFileInfo(fileName).absolutePath());
}

// ---------------------------------------------------------------------------------------------
// Names and files

QString ServerFileName(const QString& name)
{
    QString n = name.trimmed();
    // Both kinds of separator count, whatever the platform: "..\x\Setup.exe" becomes "Setup.exe".
    n.replace(u'\\', u'/');
    n = n.mid(n.lastIndexOf(u'/') + 1);
    if (n.isEmpty() || n == u"." || n == u".." || n.startsWith(u'.'))
        return {};
    // Control characters and colons make the whole name invalid; they are not removed, so callers
    // must expect an empty result.
    for (const QChar c : n)
        if (c.unicode() < 0x20 || c == u':')
            return {};
    return n;
}

QString FullInstallerName(const QString& name)
{
    // Changes an update's name into that of the full installer and drops the last version part:
    // "KxUpdate_v.5.0.8.600.exe" becomes "KxSetup_v.5.0.8.600.exe" and then "KxSetup_v.5.0.8.exe".
    QString n = name;
    const qsizetype update = n.indexOf(u"Update"_s, 0, Qt::CaseInsensitive);
    if (update >= 0)
        n.replace(update, 6, u"Setup"_s);
    const qsizetype last = n.lastIndexOf(u'.');
    // Without the test for last > 0 a name starting with its only dot would search from -1, which
    // means from the end, and find the same dot again.
    const qsizetype secondLast = last > 0 ? n.lastIndexOf(u'.', last - 1) : -1;
    if (secondLast >= 0)
        n.remove(secondLast, last - secondLast);
    return n;
}

QString UpdateDownloadDir()
{
    return QFileInfo(AppUpdateFileName()).absolutePath() + u'/';
}

bool FetchSignature(const QString& address, const QString& fileName)
{
    TVexHTTP client;
    QString error;
    // The ending is put after the whole address, so the address must come without a query part.
    const QByteArray signature = client.Get(QUrl(address + u".sig"_s), &error);
    if (!error.isEmpty() || signature.isEmpty() || signature.size() > cMaxSignature)
        return false;
    // A signature already on disk stays until the new one is written completely.
    QSaveFile file(fileName + u".sig"_s);
    return file.open(QIODevice::WriteOnly) && file.write(signature) == signature.size() && file.commit();
}

bool VerifyInstaller(const QString& fileName, const QByteArray& key, QString* error)
{
    QFile sig(fileName + u".sig"_s);
    // The size is tested before reading, so an oversized file is never loaded into memory.
    if (!sig.open(QIODevice::ReadOnly) || sig.size() > cMaxSignature) {
        if (error)
            *error = u"Podpis souboru chybí"_s;
        return false;
    }
    return VerifyFileSignature(fileName, sig.readAll(), key, error);
}

void RemoveInstaller(const QString& fileName)
{
    // Both go together, so that no signature is left to be paired with a later download; a file
    // that is not there is no error.
    QFile::remove(fileName);
    QFile::remove(fileName + u".sig"_s);
}

bool IsOwnDownload(const QString& fileName)
{
    const QFileInfo info(fileName);
    // Links are refused because the folder comparison below looks only at where the entry lies,
    // not at where a link leads.
    if (!info.isAbsolute() || info.isSymLink() || !info.isFile() || ServerFileName(info.fileName()) != info.fileName()
        || info.fileName().endsWith(u".sig"_s))
        return false;
    // Canonical paths resolve links and "..", so different spellings of the folder compare equal.
    // The result is empty when the folder does not exist, and two empty paths must not count as a
    // match.
    const QString folder = QFileInfo(UpdateDownloadDir()).canonicalFilePath();
    return !folder.isEmpty() && info.dir().canonicalPath() == folder;
}

QUrl UpdaterEndpoint(const QString& host)
{
    return QUrl(u"https://"_s + host + u"/updater/viVidorid.dll/soap/IUpdater"_s);
}

// ---------------------------------------------------------------------------------------------
// The check

tUpdater::tUpdater(tKalorixApp& app)
    : Endpoint(UpdaterEndpoint(_Ini().ReadString(cProgram, u"UpdateHost"_s, u"aktualizace.kalorix.invalid"_s))),
      ReleaseKey(ReleasePublicKey()),
      DownloadDir(UpdateDownloadDir()),
      fApp(app)
{
}

bool tUpdater::RunUpdate(int mode)
{
    // Mode 0 is the start-up check and obeys the stored interval; mode 1 is the user's own request
    // and reports its failures in a window.
    if (mode == 0 && !fApp.CheckUpdate())
        return false;
    // Being offline leaves the stored date alone, so the next start tries again.
    if (!Online()) {
        if (mode == 1)
            fApp.ShowInfo(u"Aktualizace programu"_s,
                          u"Momentálně nejste připojeni k internetu! Aktualizace programu nejde zjistit!\r"
                          u"Připojte se k internetu a akci opakujte."_s,
                          tUpdateIcon::Error, {});
        return false;
    }
    try {
        fApp.ShowInfoText(u"Připojování k aktualizačnímu serveru..."_s);
        tBaseClass request;
        request.WriteString(u"Verze"_s, QString::number(fApp.Verze()));
        request.WriteString(u"Computer"_s, QSysInfo::machineHostName());
        request.WriteString(u"User"_s, qEnvironmentVariable("USER"));
        request.WriteString(u"Domain"_s, QHostInfo::localDomainName());
        request.WriteString(u"ExeFile"_s, AppExeName());
        request.WriteString(u"ExeVersion"_s, AppVersion(u"FileVersion"_s));
        fApp.ShowInfoText(u"Kontrola aktualizace..."_s);
        const tUpdateClassCLI answer(Endpoint, request);

        const bool nova = answer.ReadBool(u"NovaVerze"_s);
        // Only a check that got an answer is a completed one, and only an answer may change the
        // stored warning about a standard.
        if (!answer.Failed()) {
            // When there is a new version the date is left to Offer, which postpones it or marks
            // the check as done.
            if (!nova)
                fApp.UpdateChecked(false);
            if (answer.ReadBool(u"ZmenaNormy"_s)) {
                fApp.SaveConfigValue(u"PozorNaNormy"_s, answer.ReadString(u"InfoNormy"_s));
                fApp.ShowInfo(cCaption, answer.ReadString(u"InfoNormy"_s), tUpdateIcon::Warning,
                              answer.ReadString(u"PopisNormy"_s));
            } else {
                fApp.SaveConfigValue(u"PozorNaNormy"_s, QString());
            }
        }
        fApp.HideInfoText();

        // An accepted or refused offer ends the check here, so the information texts below are
        // shown only when there is no new version.
        if (nova)
            return Offer(answer) != 0;
        const QString info = answer.ReadString(u"Info"_s);
        const QString error = answer.ReadString(u"ErrorInfo"_s);
        if (!nova && info.isEmpty() && error.isEmpty() && mode == 1)
            fApp.ShowInfo(cCaption, u"Vaše verze je aktuální. Není nutné stahovat novou verzi."_s, tUpdateIcon::Info,
                          {});
        if (!info.isEmpty())
            fApp.ShowInfo(cCaption, info, tUpdateIcon::Info, answer.ReadString(u"InfoEx"_s));
        // The service's own error is shown at start too; a failed call only to the user who asked.
        if (!error.isEmpty() && (mode == 1 || !answer.Failed()))
            fApp.ShowInfo(cCaption, error, tUpdateIcon::Error, {});
        fApp.HideInfoText();
        return !answer.Failed();
    } catch (const EAbort&) {
        // An installer that was started ends the program: that end is not the updater's to stop.
        if (ProgramEnding())
            throw;
        // Any other abort ends just this check and the program goes on.
        return false;
    } catch (const Exception& e) {
        fApp.HideInfoText();
        if (mode == 1)
            fApp.ShowInfo(cCaption, u"Při aktualizaci se vyskytla chyba!\r"_s + e.message(), tUpdateIcon::Error, {});
        return false;
    }
}

void tUpdater::DownloadFailed(const QString& name)
{
    fApp.HideInfoText();
    fApp.ShowInfo(cCaption, Format(u"Došlo k chybě při stahování souboru %s!\rAktualizace neproběhla!", {name}),
                  tUpdateIcon::Info, {});
}

bool tUpdater::DownloadInstaller(const QString& address, const QString& fileName, qint64 size)
{
    // False means the address or the transfer failed, and the caller then tries another way.
    // Trouble with the local file throws instead, since a second transfer would meet the same
    // obstacle.
    TVexHTTP client;
    const QUrl url(address + u'?' + Ticks());
    if (url.scheme() != u"https")
        return false;
    // Data goes into a temporary file, so an older file of that name survives until the commit and
    // also when an exception leaves this function.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        KX_THROW(EFileError, Format(u"Soubor \"%s\" nelze vytvořit: %s", {fileName, file.errorString()}));
    qint64 received = 0;
    qint64 shownPercent = -1;
    fApp.ShowProgress(0, size);
    fApp.ShowInfoText(u"Stahování zahájeno..."_s);
    const QString error = client.Get(url, [&](QByteArrayView block) {
        if (file.write(block.data(), block.size()) != block.size())
            KX_THROW(EFileError, Format(u"Do souboru \"%s\" nelze zapisovat: %s", {fileName, file.errorString()}));
        received += block.size();
        // Lets the windows repaint and react while the transfer occupies this thread.
        QCoreApplication::processEvents();
        fApp.ShowProgress(received, size);
        // 300 of 1200 bytes give 25. An unknown size of 0 must not be divided by and shows as 100.
        const qint64 percent = size > 0 ? received * 100 / size : 100;
        // The text changes only with the whole percent, while the progress display follows each
        // block.
        if (percent != shownPercent) {
            shownPercent = percent;
            fApp.ShowInfoText(Format(u"Soubor o délce %3.3d kB se stahuje...  (hotovo %3.3d kB)",
                                     {size / 1024, received / 1024}));
        }
    });
    if (!error.isEmpty()) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        KX_THROW(EFileError, Format(u"Soubor \"%s\" nelze uložit: %s", {fileName, file.errorString()}));
    fApp.ShowInfoText(u"Stažení hotovo...."_s);
    return true;
}

// 1 when the installer started (the program ends), 0 otherwise; a refused offer counts as 1.
int tUpdater::Offer(const tBaseClass& answer)
{
    if (!fApp.StartUpdate(answer.ReadString(u"NazevVerze"_s), answer.ReadString(u"PopisVerze"_s))) {
        fApp.UpdateChecked(true);
        return 1;
    }
    fApp.ShowInfoText(u"Stahuji aktualizaci..."_s);
    QString offered = answer.ReadString(u"SouborVerze"_s);
    QString address = answer.ReadString(u"URLverze"_s);
    // The update file is used only when the answer names the version number of the running
    // program; otherwise name and address are switched to the full installer.
    if (answer.ReadString(u"Verze"_s).trimmed() != QString::number(fApp.Verze())) {
        const QString full = FullInstallerName(offered);
        const qsizetype at = address.indexOf(offered);
        // An empty name would be found at position 0 and the new name would be put in front of the
        // address.
        if (at >= 0 && !offered.isEmpty())
            address.replace(at, offered.size(), full);
        offered = full;
    }
    // Whatever path the server put into the name, the file lands in our own folder.
    const QString name = ServerFileName(offered);
    // An address with a tab would carry a proxy of the server's choosing into the download.
    const bool plainAddress = std::none_of(address.cbegin(), address.cend(), [](QChar c) { return c.unicode() < 0x20; });
    // Everything unusable is turned away before the folder is made or the server contacted.
    if (name.isEmpty() || !plainAddress || !QUrl(address).isValid() || QUrl(address).scheme() != u"https") {
        DownloadFailed(offered);
        return 0;
    }
    fApp.ShowInfoText(u"Kontroluji soubor "_s + name);
    QDir().mkpath(DownloadDir);
    const QString fileName = QDir(DownloadDir).filePath(name);
    const qint64 size = answer.ReadInteger(u"FileLen"_s);
    // A file of the right length from an earlier run is used again; it still has to pass the
    // signature and digest tests below.
    if (FileSize(fileName) != size) {
        bool ok = DownloadInstaller(address, fileName, size);
        // The second attempt gets a fresh query value and goes through the general download
        // function.
        if (!ok)
            ok = Download(address + u'?' + Ticks(), fileName, true);
        if (!ok) {
            DownloadFailed(name);
            return 0;
        }
        // Catches a transfer that ended early without an error. The file may stay, as its wrong
        // length makes the next run download it again.
        if (FileSize(fileName) != size) {
            fApp.CopyToClipboard(address);
            fApp.HideInfoText();
            fApp.ShowInfo(u"Aktualizace neproběhla"_s,
                          Format(u"Souboru %s se nestáhnul správně!\r\rPrověřte, že můžete stahovat soubor \"%s\" "
                                 u"(adresa souboru je ve schránce) a spusťte aktualizaci znovu, nebo soubor stáhněte "
                                 u"a spusťte aktualizaci ručně.",
                                 {name, address}),
                          tUpdateIcon::Info, {});
            return 0;
        }
    }
    // The signature is the trust; the digest of the same answer only catches a damaged file.
    bool trusted = FetchSignature(address, fileName) && VerifyInstaller(fileName, ReleaseKey);
    const QString hash = answer.ReadString(u"FileHash"_s).trimmed();
    // The digest is optional: an answer without one leaves the decision to the signature alone.
    if (trusted && !hash.isEmpty()) {
        QFile f(fileName);
        QCryptographicHash md5(QCryptographicHash::Md5);
        trusted = f.open(QIODevice::ReadOnly) && md5.addData(&f)
                  && QString::fromLatin1(md5.result().toHex()).compare(hash, Qt::CaseInsensitive) == 0;
    }
    if (!trusted) {
        // Left in place, a rejected file with the right length would be taken up again by each
        // later run and rejected each time.
        RemoveInstaller(fileName);
        DownloadFailed(name);
        return 0;
    }
    fApp.SaveConfigValue(u"LastUpdate"_s, fileName);
    fApp.HideInfoText();
    QFile::setPermissions(fileName, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const bool started = fApp.StartInstaller(fileName, fApp.ParamCMDline());
    // Must come before ExitApp, which ends the program. It also runs when the start failed, so the
    // start-up check then waits a full interval.
    fApp.UpdateChecked(false);
    if (started) {
        fApp.ExitApp();
        return 1;
    }
    // Reached only when the installer did not start; the server's own texts are then all the user
    // gets to see.
    const QString info = answer.ReadString(u"Info"_s);
    if (!info.isEmpty())
        fApp.ShowInfo(cCaption, info, tUpdateIcon::Info, answer.ReadString(u"InfoEx"_s));
    const QString error = answer.ReadString(u"ErrorInfo"_s);
    if (!error.isEmpty())
        fApp.ShowInfo(cCaption, error, tUpdateIcon::Error, {});
    fApp.HideInfoText();
    return 0;
}

bool CheckUpdate(tKalorixApp& app, int mode)
{
    tUpdater updater(app);
    return updater.RunUpdate(mode);
}

} // namespace kx
