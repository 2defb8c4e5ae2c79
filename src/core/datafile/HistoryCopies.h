#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace kx {

// One history copy "<name>.~N~" of a file.
struct HistoryCopy
{
    int number = 0;
    QString path;
    QDateTime modified;
    qint64 size = 0;
};

// The copies of the file in its history folder (historyPath, or "__historie" beside the file when
// empty), newest number first. Entries that only look alike ("<name>.~x~", "<name>.~1~.info")
// are not copies.
QList<HistoryCopy> HistoryCopies(const QString& fileName, const QString& historyPath = QString());

} // namespace kx
