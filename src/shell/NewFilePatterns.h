#pragma once

#include <QString>
#include <QStringList>

namespace kx {

// The first entry of the new-file list: the default content.
QString DefaultPatternEntry();
// The entries of the new-file list: the default content first, then the name (without
// extension) of each "*.kxpat" file of the calculation folder, sorted.
QStringList NewFileEntries(const QString& workDir);
// The pattern file of an entry (empty for the default content).
QString PatternFileOf(const QString& workDir, int index, const QString& entry);

} // namespace kx
