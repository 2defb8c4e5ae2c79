#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <variant>

namespace kx {

// One stored value: a 32-bit integer, a text or bytes.
using RegistryValue = std::variant<std::int32_t, QString, QByteArray>;

// Tells the user once about a settings file that could not be used. The shell replaces the
// default (which only logs) with a message box; the text is Czech and complete.
using SettingsNotifier = std::function<void(const QString& message)>;
void SetSettingsNotifier(SettingsNotifier notifier);
void NotifySettings(const QString& message);

// The per-user store of keys, subkeys and typed values that stands in for the current user's
// registry hive. Paths are key names joined by '\' ("Software\Kestrom Software\Kalorix 2025");
// empty parts are ignored, the empty path is the top. Key and value names compare without regard
// to case and keep the spelling of their first writer. Paths go at most MaxKeyDepth keys deep: a
// deeper key is never created, and a file naming one is damaged. Thread-safe.
//
// The store lives in one text file (docs/settings-file.md), read when the store is created and
// written atomically: after a change, on a short timer once the event loop runs, on flush() and
// when the store is destroyed. A damaged file is moved aside and the store starts empty; a file
// of a newer format version is never overwritten.
class Registry : public QObject
{
public:
    enum class LoadState { Missing, Loaded, Damaged, Newer, Unreadable };

    // An empty path keeps the store in memory only.
    explicit Registry(QString filePath, QObject* parent = nullptr);
    ~Registry() override;

    QString filePath() const;
    LoadState loadState() const;
    // The file the damaged store was moved to (empty unless loadState() is Damaged).
    QString damagedCopy() const;

    bool keyExists(QStringView path) const;
    void createKey(QStringView path);
    // Deletes the key with all its subkeys; false when it does not exist.
    bool deleteKey(QStringView path);
    // Names as written, subkeys in alphabetical order, values in the order of their creation.
    QStringList subKeys(QStringView path) const;
    QStringList valueNames(QStringView path) const;
    bool hasSubKeys(QStringView path) const;

    bool valueExists(QStringView path, QStringView name) const;
    std::optional<RegistryValue> value(QStringView path, QStringView name) const;
    // Creates the key when needed (nothing happens for a path deeper than MaxKeyDepth).
    void setValue(QStringView path, QStringView name, const RegistryValue& value);
    bool deleteValue(QStringView path, QStringView name);

    // Copies every value and subkey of `from` into `to` (created when missing, existing values
    // overwritten). False when `from` does not exist or the copy would go deeper than MaxKeyDepth.
    bool copyTree(QStringView from, QStringView to);

    // Writes the file now when anything changed; false when writing failed (the previous file
    // stays as it was, the changes stay pending, and the first failure is told to the user).
    bool flush();

    // The file format, for tests and the fuzz target: loadBytes replaces the whole content
    // (false and the content unchanged on a malformed text), saveBytes gives the file's bytes.
    bool loadBytes(QByteArrayView bytes, QString* error = nullptr);
    QByteArray saveBytes() const;

    static constexpr int FormatVersion = 1;
    // The settings need a handful of levels; the bound keeps a hand-edited file from making
    // every save and start slower by its depth squared.
    static constexpr int MaxKeyDepth = 32;

    struct Key;

private:
    void changed();  // under fMutex
    bool writeFile(QString& error);  // under fMutex
    void load();

    mutable std::mutex fMutex;
    std::unique_ptr<Key> fRoot;
    QString fFilePath;
    QString fDamagedCopy;
    LoadState fLoadState = LoadState::Missing;
    bool fDirty = false;
    bool fFlushPosted = false;
    bool fWriteFailureTold = false;
    QTimer fFlushTimer;
};

// The program's store: one per user. Its file is the environment variable KX_REGISTRY_FILE when
// set, else "Kestrom Software/registry" in the user's configuration folder.
Registry& UserRegistry();
QString DefaultRegistryFilePath();
// Replaces the program's store by one on another file (tests); the previous store is flushed.
void SetUserRegistryFile(const QString& filePath);

} // namespace kx
