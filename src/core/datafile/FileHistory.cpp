/*
 * Makes numbered copies of a file in a history folder before the file is overwritten. The
 * modification time serves as the identity of a version: it is compared with existing copies to
 * skip a repeat, then stamped on each new copy so that the next call can compare again. File
 * contents are never compared.
 */
#include "core/datafile/FileHistory.h"

#include "core/app/Exceptions.h"
#include "core/text/NumberFormat.h"
#include "core/text/StringList.h"
#include "core/text/TextFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

QDateTime ModificationTime(const QString& fileName)
{
    return QFileInfo(fileName).fileTime(QFileDevice::FileModificationTime);
}

// A copy "<name>.~anything~" of the file.
bool IsCopyOf(const QString& entry, const QString& fileName)
{
    // The length test rejects a bare "a.txt.~", whose single tilde would satisfy both the prefix
    // and the suffix test.
    return entry.size() > fileName.size() + 2 && entry.startsWith(fileName) && entry.endsWith(u'~')
        && QStringView(entry).sliced(fileName.size()).startsWith(u".~");
}

} // namespace

QString HistoryCopyName(const QString& folder, const QString& fileName, int n)
{
    return QDir(folder).filePath(fileName + u".~"_s + IntToStr(n) + u'~');
}

bool BackupFile(const QString& iFileName, bool All, const QString& Comment, const QString& HistoryPath)
{
    const QFileInfo source(iFileName);
    if (!source.isFile())
        return false;
    const QString folder = HistoryPath.isEmpty() ? source.dir().filePath(QString::fromUtf16(HistoryFolderName))
                                                 : HistoryPath;
    // Linux has no hidden attribute and "__historie" has no leading dot, so the folder stays
    // visible; the name is kept because the restore commands and existing histories use it.
    if (!QDir().mkpath(folder))
        return false;

    const QString name = source.fileName();
    int n = 1;
    // Stops at the first gap: with copies 1, 2 and 4 present, n becomes 3 and the check below
    // looks at copy 2, not 4.
    while (QFileInfo::exists(HistoryCopyName(folder, name, n)))
        ++n;

    const QDateTime time = source.fileTime(QFileDevice::FileModificationTime);
    // Without a valid time nothing can be matched, so a copy is made on every call.
    if (time.isValid()) {
        if (!All) {
            if (n > 1 && ModificationTime(HistoryCopyName(folder, name, n - 1)) == time)
                return true;
        } else {
            const QDir dir(folder);
            const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
            for (const QString& entry : entries)
                if (IsCopyOf(entry, name) && ModificationTime(dir.filePath(entry)) == time)
                    return true;
        }
    }

    const QString copy = HistoryCopyName(folder, name, n);
    if (!QFile::copy(iFileName, copy))
        return false;
    // The time must be set explicitly, through an open file, or later calls would not recognise
    // this version.
    if (time.isValid()) {
        QFile copied(copy);
        if (!copied.open(QIODevice::ReadOnly) || !copied.setFileTime(time, QFileDevice::FileModificationTime))
            return false;
    }
    // Reached only for a new copy; when a matching one was found above, Comment is dropped.
    if (!Comment.isEmpty()) {
        try {
            WriteFileAtomic(copy + u".info"_s, EncodeAnsiLines(FromLinesText(Comment)));
        } catch (const Exception&) {
            // The copy exists; a missing comment does not undo it.
        }
    }
    return true;
}

} // namespace kx
