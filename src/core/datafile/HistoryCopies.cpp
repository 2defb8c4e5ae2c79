/*
 * Lists a folder's files, keeps the names made of the prefix, a positive whole number and a
 * closing tilde, and sorts them by that number in falling order.
 */
#include "core/datafile/HistoryCopies.h"

#include "core/datafile/FileHistory.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kx {

QList<HistoryCopy> HistoryCopies(const QString& fileName, const QString& historyPath)
{
    const QFileInfo file(fileName);
    const QDir dir(historyPath.isEmpty() ? file.dir().filePath(QString::fromUtf16(HistoryFolderName)) : historyPath);
    const QString prefix = file.fileName() + u".~"_s;
    QList<HistoryCopy> out;
    for (const QFileInfo& fi : dir.entryInfoList(QDir::Files | QDir::Hidden)) {
        const QString name = fi.fileName();
        // At least one character has to remain between the prefix and the closing tilde, or the
        // slice length below would be zero or negative: for "a.txt.~1~" it is 9 - 7 - 1 = 1.
        if (name.size() <= prefix.size() + 1 || !name.startsWith(prefix) || !name.endsWith(u'~'))
            continue;
        bool ok = false;
        const int n = QStringView(name).sliced(prefix.size(), name.size() - prefix.size() - 1).toInt(&ok);
        if (!ok || n <= 0)
            continue;
        out.append({n, fi.filePath(), fi.lastModified(), fi.size()});
    }
    std::sort(out.begin(), out.end(), [](const HistoryCopy& a, const HistoryCopy& b) { return a.number > b.number; });
    return out;
}

} // namespace kx
