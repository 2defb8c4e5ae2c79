#pragma once

#include <QString>

namespace kx {

// The default history folder, made beside the file.
inline constexpr char16_t HistoryFolderName[] = u"__historie";

// Before a file is overwritten: puts a numbered copy "<name>.~N~" (the lowest free N from 1) into
// the history folder (historyPath, or "__historie" beside the file when empty; created when
// missing). The copy keeps the file's modification time and is skipped when the newest copy of
// the run (with all: any copy) already has that time. A comment goes beside the new copy as
// "<copy>.info". True when a copy with the file's time exists afterwards.
bool BackupFile(const QString& iFileName, bool All, const QString& Comment = {}, const QString& HistoryPath = {});

// "<folder>/<file name>.~<n>~", by plain appending.
QString HistoryCopyName(const QString& folder, const QString& fileName, int n);

} // namespace kx
