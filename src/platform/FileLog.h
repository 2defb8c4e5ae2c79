#pragma once

#include <QString>

namespace kx {

// The rotating file log of failed background requests (1 MB a file, five files). Entries are
// "tag: message" behind a time stamp. Thread-safe.

// Writes an error entry; never raises, a log that cannot be written is skipped.
void LogError(const QString& tag, const QString& message);
void LogInfo(const QString& tag, const QString& message);

// The folder in use: "logs" under the program folder when that is writable, else "logs" under
// the per-user data folder.
QString LogFolder();
// Points the log at another folder (tests); an empty folder returns to the default choice.
// Entries written so far stay where they are.
void SetLogFolder(const QString& folder);
// The current log file.
QString LogFileName();

} // namespace kx
