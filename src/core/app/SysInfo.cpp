/*
 * Collects descriptions of the processor, memory, system and user as texts, with "unknown" for
 * what cannot be found. The constructor calls Refresh, which picks the os-release file and hands
 * it with /proc to the overload that fills the fields. That overload takes the paths as
 * parameters, so it can read the same files from another place; the kernel, host and user names
 * come from the running system regardless.
 */
#include "core/app/SysInfo.h"

#include <QFile>
#include <QSysInfo>

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

const QString Unknown = u"unknown"_s;

// A file that cannot be opened gives an empty list, so the lookups below find nothing and their
// callers fall back.
QStringList ReadLines(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n');
}

// The value of the first "name : value" line of a /proc file.
QString ProcValue(const QStringList& lines, QStringView name)
{
    // Stops at the first match, since cpuinfo repeats its lines for each processor.
    for (const QString& line : lines) {
        const qsizetype colon = line.indexOf(u':');
        if (colon > 0 && QStringView(line).left(colon).trimmed() == name)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

// A value of os-release: NAME=value with the value optionally in quotes.
QString OsReleaseValue(const QStringList& lines, QStringView name)
{
    for (const QString& line : lines) {
        // The "=" must follow the name at once, so a search for "NAME" passes over "NAMES=x".
        if (!line.startsWith(name) || line.mid(name.size(), 1) != u"="_s)
            continue;
        QString value = line.mid(name.size() + 1).trimmed();
        // The length check keeps a lone quote from counting as both its opening and closing mark.
        if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

QString OrUnknown(const QString& value)
{
    return value.isEmpty() ? Unknown : value;
}

} // namespace

TSysInfo::TSysInfo()
{
    Refresh();
}

void TSysInfo::Refresh()
{
    QString osRelease = u"/etc/os-release"_s;
    if (!QFile::exists(osRelease))
        osRelease = u"/usr/lib/os-release"_s;
    Refresh(u"/proc"_s, osRelease);
}

void TSysInfo::Refresh(const QString& procDir, const QString& osReleaseFile)
{
    fCPUType = ProcValue(ReadLines(procDir + u"/cpuinfo"_s), u"model name");
    // Not every architecture's cpuinfo has a "model name" line; the architecture name then stands
    // in.
    if (fCPUType.isEmpty())
        fCPUType = QSysInfo::currentCpuArchitecture();

    // /proc/meminfo gives kibibytes: "MemTotal:       16318540 kB".
    const QString mem = ProcValue(ReadLines(procDir + u"/meminfo"_s), u"MemTotal");
    bool ok = false;
    // The first word of "16318540 kB" converts and gives "16318540 KB". A missing line leaves an
    // empty text, the conversion fails and the value is unknown.
    const qlonglong kb = mem.section(u' ', 0, 0).toLongLong(&ok);
    fMemTotal = ok ? u"%1 KB"_s.arg(kb) : Unknown;

    const QStringList release = ReadLines(osReleaseFile);
    fWinVersion = OsReleaseValue(release, u"PRETTY_NAME");
    if (fWinVersion.isEmpty())
        fWinVersion = OsReleaseValue(release, u"NAME");
    fWinVersion = OrUnknown(fWinVersion);

    utsname uts{};
    fWinBuild = uname(&uts) == 0 ? QString::fromLocal8Bit(uts.release) : Unknown;
    fWinPath = u"/"_s;
    // Linux keeps no registered organisation or owner of the system.
    fRegOrganisation = Unknown;
    fRegOwner = Unknown;
    fNetComputerName = OrUnknown(QSysInfo::machineHostName());

    // The result points to storage that a later call may overwrite, so the name is copied at once.
    // It is null when the user has no entry in the user database, and the USER variable is tried
    // next.
    const passwd* pw = getpwuid(getuid());
    QString user = pw && pw->pw_name ? QString::fromLocal8Bit(pw->pw_name) : QString();
    if (user.isEmpty())
        user = qEnvironmentVariable("USER");
    fNetUserName = OrUnknown(user);
}

} // namespace kx
