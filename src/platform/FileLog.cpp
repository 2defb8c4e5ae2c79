/*
 * Appends tagged messages to a rotating log file, opened at the first entry rather than at program
 * start. Both log functions go through Write, which takes the mutex, gets the logger from Logger
 * and swallows failures. The chosen folder, the override and the logger share one LogState, and
 * its mutex is not recursive, so code holding it must not call LogFolder or LogFileName.
 */
#include "platform/FileLog.h"

#include "platform/FileTypes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <spdlog/logger.h>
#include <spdlog/sinks/rotating_file_sink.h>

#include <memory>
#include <mutex>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

constexpr std::size_t kMaxFileSize = 1024 * 1024;
constexpr std::size_t kMaxFiles = 5;

struct LogState
{
    std::mutex mutex;
    QString folder;  // chosen folder, empty until first use
    QString overrideFolder;
    std::shared_ptr<spdlog::logger> logger;
};

LogState& State()
{
    static LogState state;
    return state;
}

// Creates the folder as a side effect, so even asking for the default folder can leave an empty
// "logs" behind.
bool IsWritableFolder(const QString& folder)
{
    if (!QDir().mkpath(folder))
        return false;
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

// Without an application object the program folder is empty, and the per-user folder is taken.
QString DefaultFolder()
{
    const QString appDir = QCoreApplication::applicationDirPath();
    // An installed program's folder belongs to the system even when root runs it.
    if (!appDir.isEmpty() && InstalledDataFolder(appDir).isEmpty()) {
        const QString folder = appDir + u"/logs"_s;
        if (IsWritableFolder(folder))
            return folder;
    }
    QString userDir = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (userDir.isEmpty())
        userDir = QDir::homePath() + u"/.local/share/kalorix"_s;
    return userDir + u"/logs"_s;
}

QString BaseName()
{
    QString name = QCoreApplication::applicationName();
    if (name.isEmpty())
        name = u"kalorix"_s;
    return name + u".log"_s;
}

// Called with the mutex held.
spdlog::logger* Logger(LogState& s)
{
    if (s.logger)
        return s.logger.get();
    // The folder is fixed here together with the logger and stays in use until SetLogFolder drops
    // both.
    s.folder = s.overrideFolder.isEmpty() ? DefaultFolder() : s.overrideFolder;
    QDir().mkpath(s.folder);
    try {
        const QString file = QDir(s.folder).filePath(BaseName());
        auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
            QFile::encodeName(file).toStdString(), kMaxFileSize, kMaxFiles);
        s.logger = std::make_shared<spdlog::logger>("kx", std::move(sink));
        s.logger->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
        s.logger->set_level(spdlog::level::info);
        // Entries are rare and must survive a crash.
        s.logger->flush_on(spdlog::level::info);
    } catch (const std::exception&) {
        // With the logger left null, the next entry tries to open the file again.
        s.logger.reset();
    }
    return s.logger.get();
}

void Write(spdlog::level::level_enum level, const QString& tag, const QString& message)
{
    LogState& s = State();
    // Held over opening and writing, so SetLogFolder cannot drop the logger in the middle of an
    // entry.
    const std::lock_guard lock(s.mutex);
    spdlog::logger* logger = Logger(s);
    if (!logger)
        return;
    try {
        logger->log(level, "{}: {}", tag.toStdString(), message.toStdString());
    } catch (const std::exception&) {
        // A log that cannot be written is not worth failing the caller for.
    }
}

} // namespace

void LogError(const QString& tag, const QString& message)
{
    Write(spdlog::level::err, tag, message);
}

void LogInfo(const QString& tag, const QString& message)
{
    Write(spdlog::level::info, tag, message);
}

QString LogFolder()
{
    LogState& s = State();
    const std::lock_guard lock(s.mutex);
    // Before the first entry nothing is stored yet, so the answer is worked out afresh with the
    // same rule as in Logger.
    if (s.logger)
        return s.folder;
    return s.overrideFolder.isEmpty() ? DefaultFolder() : s.overrideFolder;
}

void SetLogFolder(const QString& folder)
{
    LogState& s = State();
    const std::lock_guard lock(s.mutex);
    s.overrideFolder = folder;
    // Dropping the logger makes the next entry open a file in the new folder.
    s.logger.reset();
    s.folder.clear();
}

QString LogFileName()
{
    return QDir(LogFolder()).filePath(BaseName());
}

} // namespace kx
