/*
 * Works out the user's folders and fills them with seed files. Template and database folders come
 * from the settings, with sub-folders of DataDir as defaults, and pass through WithSlash so that
 * callers can append a file name directly. CopySeedFiles brings files from a source folder into a
 * target, leaving identical ones alone.
 */
#include "shell/MainFolders.h"

#include "core/app/AppIdentity.h"
#include "core/datafile/FileHistory.h"
#include "core/settings/IniMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace kx {

QString WithSlash(const QString& folder)
{
    // An empty path stays empty; adding a slash would turn it into the root folder.
    return folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/';
}

QString DataDir(const QString& name)
{
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return WithSlash(docs) + u"Kalorix/"_s + (name.isEmpty() ? QString() : name + u'/');
}

QString AppInstallDir(const QString& name)
{
    return AppDataPath() + u"Instalace/"_s + name + u'/';
}

QString TemplateDir(const T_IniMain& ini)
{
    return WithSlash(ini.ReadString(u"Program"_s, u"TemplateDir"_s, DataDir(u"Šablony"_s)));
}

QString DatabaseDir(const T_IniMain& ini)
{
    return WithSlash(ini.ReadString(u"Program"_s, u"DatabaseDir"_s, DataDir(u"Databáze"_s)));
}

namespace {

bool SameContent(const QString& a, const QString& b)
{
    QFile fa(a), fb(b);
    // Different sizes settle the matter without reading. A file that cannot be opened counts as
    // different, so with overwrite the copying goes on to replace it.
    if (fa.size() != fb.size() || !fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
        return false;
    return fa.readAll() == fb.readAll();
}

} // namespace

int CopySeedFiles(const QString& source, const QString& target, bool overwrite)
{
    int copied = 0;
    const QDir from(source);
    const QDir to(target);
    for (const QFileInfo& fi : from.entryInfoList(QDir::Files | QDir::Hidden)) {
        const QString dest = to.filePath(fi.fileName());
        if (QFileInfo::exists(dest)) {
            // Identical files are not counted as copied and get no history copy.
            if (!overwrite || SameContent(fi.filePath(), dest))
                continue;
            // A seed file the user changed keeps a history copy.
            BackupFile(dest, true);
            // On Windows a read-only file cannot be removed, so the write permission has to come
            // before the replacement.
            QFile::setPermissions(dest, QFile::permissions(dest) | QFile::WriteOwner);
            // Replaced through a copy beside it, so a failed copy leaves the old file.
            const QString temp = dest + u".~seed"_s;
            // QFile::copy refuses an existing target, so a temporary file left by an earlier run
            // would block the copy.
            QFile::remove(temp);
            if (!QFile::copy(fi.filePath(), temp))
                continue;
            // QFile::rename does not overwrite either. The old file goes just before it, when the
            // new content is already complete in the temporary file.
            QFile::remove(dest);
            if (!QFile::rename(temp, dest)) {
                QFile::remove(temp);
                continue;
            }
        } else if (!QFile::copy(fi.filePath(), dest)) {
            continue;
        }
        // QFile::copy carries the permissions over, so a read-only seed would otherwise arrive
        // read-only in the user's folder.
        QFile::setPermissions(dest, QFile::permissions(dest) | QFile::WriteOwner);
        ++copied;
    }
    return copied;
}

} // namespace kx
