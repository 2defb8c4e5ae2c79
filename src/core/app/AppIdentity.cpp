/*
 * Answers who the running program is, where its files lie and how it fits into the desktop. Most
 * paths start from AppExeName, which follows the system's link to the running file;
 * InstalledDataFolder then decides between the program's own folder and the installed layout.
 * Version texts come from one compiled-in table, read by AppVersion, CtiVerzi and GetVersionInfo.
 * The update file name is the one changeable value shared here, guarded by a mutex.
 */
#include "core/app/AppIdentity.h"

#include "core/app/Exceptions.h"
#include "core/text/NumberFormat.h"
#include "platform/FileTypes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace kx {

// Parts count from 1: part 2 of "5.12.3" is 12. A sign, a blank, a letter or an empty part gives
// 0, so the caller cannot tell a bad part from a real zero.
int VersionPart(QStringView version, int which)
{
    if (which < 1)
        return 0;
    const auto parts = version.split(u'.');
    if (which > parts.size())
        return 0;
    const QStringView part = parts[which - 1];
    if (part.isEmpty())
        return 0;
    qint64 value = 0;
    for (QChar c : part) {
        if (c.unicode() < u'0' || c.unicode() > u'9')
            return 0;
        // The limit is checked after each digit, so the 64-bit value cannot overflow however long
        // the part is: 2147483647 passes, 2147483648 gives 0.
        value = value * 10 + (c.unicode() - u'0');
        if (value > std::numeric_limits<int>::max())
            return 0;
    }
    return static_cast<int>(value);
}

int CtiVerzi(int KtereCislo)
{
    return VersionPart(AppVersion(u"FileVersion"_s), KtereCislo);
}

// ---------------------------------------------------------------------------------------------
// Program identity

namespace {

// A folder that already ends with the separator, such as the root "/", must not get a second one.
QString withSeparator(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

struct VersionValue
{
    QString key;
    QString value;
};

const QList<VersionValue>& VersionTable()
{
    // No version resource on this platform: the texts are compiled in.
    static const QList<VersionValue> table = {
        {u"CompanyName"_s, u"Kestrom Software"_s},
        {u"FileDescription"_s, u"Výpočet požární bezpečnosti"_s},
        {u"FileVersion"_s, QStringLiteral(KX_VERSION ".0")},
        {u"ProductName"_s, u"Kalorix 2025"_s},
        {u"ProductVersion"_s, QStringLiteral(KX_VERSION ".0")},
    };
    return table;
}

} // namespace

// Resolved once and kept, so the paths built from it stay the same during the run.
QString AppExeName()
{
    // The link names the running file even before the application object exists.
    static const QString name = QFileInfo(u"/proc/self/exe"_s).canonicalFilePath();
    return name;
}

QString AppName()
{
    // Cuts only the last suffix: "prog.v2.bin" gives "prog.v2".
    return QFileInfo(AppExeName()).completeBaseName();
}

QString AppBasePath()
{
    return withSeparator(QFileInfo(AppExeName()).absolutePath());
}

QString AppPath()
{
    return AppBasePath();
}

QString AppVersion(const QString& key)
{
    for (const VersionValue& v : VersionTable())
        if (v.key.compare(key, Qt::CaseInsensitive) == 0)
            return v.value;
    return u"?"_s;
}

QString AppDataPathOf(const QString& exeName)
{
    // An empty answer means the program file does not lie in an installed layout; its own folder
    // is used then.
    const QString installed = InstalledDataFolder(QFileInfo(exeName).absolutePath());
    return installed.isEmpty() ? withSeparator(QFileInfo(exeName).absolutePath()) : installed;
}

QString AppDataPath()
{
    return AppDataPathOf(AppExeName());
}

QString AppWritablePath()
{
    if (InstalledDataFolder(QFileInfo(AppExeName()).absolutePath()).isEmpty())
        return AppBasePath();
    const QString folder = UserDataHome() + u"/kalorix/"_s;
    // Made on demand, because callers append file names to the result; an existing folder is left
    // as it is.
    QDir().mkpath(folder);
    return folder;
}

QString AppIniFileName()
{
    return AppBasePath() + AppName() + u".ini"_s;
}

namespace {

// Held for both reading and setting the name, since a QString must not be read in one thread while
// another changes it.
QMutex gUpdateFileMutex;
QString gUpdateFileName;  // empty until first asked for or set

QString privateUpdateFolder()
{
    // A folder of this user only; never a fixed name in the shared temporary folder.
    QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (base.isEmpty())
        base = QDir::homePath() + u"/.cache"_s;
    const QString folder = base + u"/update"_s;
    QDir().mkpath(folder);
    // Set on every call, so a folder that existed before with wider rights is narrowed too. The
    // execute right is what lets the owner enter it.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder + u'/';
}

} // namespace

QString AppUpdateFileName()
{
    QMutexLocker lock(&gUpdateFileMutex);
    // Setting an empty name therefore brings back the default at the next request.
    if (gUpdateFileName.isEmpty())
        gUpdateFileName = privateUpdateFolder() + AppName() + u".update.zip"_s;
    return gUpdateFileName;
}

void SetAppUpdateFileName(const QString& fileName)
{
    QMutexLocker lock(&gUpdateFileMutex);
    gUpdateFileName = fileName;
}

bool GetVersionInfo(const QString& fileName, QStringList& version)
{
    version.clear();
    // Canonical paths are compared, so a symbolic link to the running program is accepted as well.
    if (fileName.isEmpty() || QFileInfo(fileName).canonicalFilePath() != AppExeName())
        return false;
    version.append(u"Language=Čeština"_s);
    version.append(u"LangID=0405"_s);
    static const char16_t* const keys[] = {u"Comments", u"CompanyName", u"FileDescription", u"FileVersion",
                                           u"InternalName", u"LegalCopyright", u"LegalTradeMarks",
                                           u"OriginalFilename", u"ProductName", u"ProductVersion",
                                           u"SpecialBuild", u"PrivateBuild"};
    // The outer loop fixes the order of the lines. Keys without a table entry, such as "Comments",
    // add no line, so the present table gives seven lines with the two language ones.
    for (const char16_t* key : keys)
        for (const VersionValue& v : VersionTable())
            if (v.key == QStringView(key))
                version.append(v.key + u'=' + v.value);
    return true;
}

// ---------------------------------------------------------------------------------------------
// System state

bool RunUnderDebugger()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return false;
    // "TracerPid:" has 10 characters, and the rest of the line is the tracer's process number: 0
    // means that none is attached.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("TracerPid:"))
            return line.mid(10).trimmed().toLongLong() != 0;
    return false;
}

namespace {

bool modifierPressed(Qt::KeyboardModifier modifier)
{
    // The keyboard can be queried only through a GUI application; a console run answers false.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    return QGuiApplication::queryKeyboardModifiers().testFlag(modifier);
}

} // namespace

bool IsCtrlPressed()
{
    return modifierPressed(Qt::ControlModifier);
}

bool IsShiftPressed()
{
    return modifierPressed(Qt::ShiftModifier);
}

// For /opt/k/bin/prog the files are looked up under /opt/k/bin/../share. Both must be there; with
// only one the program counts as not installed.
bool InstalledDesktopFiles(const QString& exeName)
{
    const QDir share(QFileInfo(exeName).absolutePath() + u"/../share"_s);
    return QFileInfo(share.filePath(u"mime/packages/kalorix.xml"_s)).isFile()
           && QFileInfo(share.filePath(u"applications/cz.kestrom.kalorix.desktop"_s)).isFile();
}

bool RegisterFileType(const QString& ext, const QString& fileType, const QString& description, bool doUpdate,
                      int icoIndex, const QString& exeName)
{
    Q_UNUSED(icoIndex);  // icons come from the icon theme, not from the program file
    // A second, per-user copy would only shadow the installed types with a stale one later.
    if (InstalledDesktopFiles(exeName))
        return true;
    FileTypeRegistration type;
    type.extension = ext;
    type.typeName = fileType;
    type.description = description;
    type.exeName = exeName;
    type.iconName = QFileInfo(exeName).completeBaseName();
    return WriteFileTypeRegistration(type, UserDataHome(), doUpdate);
}

// Numbers are compared, not texts, so "1.10" is greater than "1.9". Only the parts both versions
// have are looked at: "1.2" and "1.2.5" give 0.
int CompareVerzeExe(const QString& current, const QString& offered)
{
    if (current == offered)
        return 0;
    if (current.isEmpty())
        return -1;
    if (offered.isEmpty())
        return 1;
    const QStringList a = current.split(u'.');
    const QStringList b = offered.split(u'.');
    auto number = [](const QString& part) {
        bool ok = false;
        const int v = part.trimmed().toInt(&ok, 10);
        // A part that is not a number ranks below 0, so "1.x" is smaller than "1.0", while two
        // such parts count as equal.
        return ok ? v : -1;
    };
    for (qsizetype i = 0; i < a.size() && i < b.size(); ++i) {
        const int x = number(a[i]);
        const int y = number(b[i]);
        if (x != y)
            return x > y ? 1 : -1;
    }
    return 0;
}

} // namespace kx
