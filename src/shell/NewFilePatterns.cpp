/*
 * Turns the pattern files of a folder into list entries and an entry back into its path, with the
 * default entry holding index 0 on both sides.
 */
#include "shell/NewFilePatterns.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace kx {

QString DefaultPatternEntry()
{
    return u"(výchozí nastavení)"_s;
}

QStringList NewFileEntries(const QString& workDir)
{
    QStringList entries{DefaultPatternEntry()};
    const QFileInfoList files =
        QDir(workDir).entryInfoList({u"*.kxpat"_s}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& f : files)
        entries.append(f.completeBaseName());
    return entries;
}

QString PatternFileOf(const QString& workDir, int index, const QString& entry)
{
    if (index <= 0)
        return QString();
    // The name is appended directly, so workDir must end with a separator.
    return workDir + entry + u".kxpat"_s;
}

} // namespace kx
