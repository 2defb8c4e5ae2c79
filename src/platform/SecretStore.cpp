/*
 * Keeps secrets by key, either in the system keychain through QtKeychain or in a mutex-guarded
 * hash in memory. The keychain side turns each asynchronous job into a blocking call by running a
 * local event loop until the job reports. Failures come back as false or an empty optional, with a
 * Czech message when the caller passes an error argument. Secrets() hands out one shared store, by
 * default the keychain one, which SetSecretStore can replace.
 */
#include "platform/SecretStore.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHash>

#include <qt6keychain/keychain.h>

#include <mutex>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

QString unavailableMessage(const QString& detail)
{
    return u"Heslo nelze uložit: úložiště hesel (klíčenka) není dostupné (%1). Do souboru nastavení "
           u"se heslo neukládá."_s.arg(detail);
}

// Runs a keychain job to its end; the job reports through the event loop. False when it could
// not run to its end (no application object).
bool runJob(QKeychain::Job& job)
{
    if (!QCoreApplication::instance())
        return false;
    bool done = false;
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&done, &loop] {
        done = true;
        loop.quit();
    });
    // The job lives on the caller's stack, so it must not delete itself.
    job.setAutoDelete(false);
    // Without this fallback a missing keychain is an error instead of a secret stored in plain
    // text.
    job.setInsecureFallback(false);
    job.start();
    // If the job finished within start(), quit() has already been called and exec() would wait for
    // a signal that won't come again. User input is held back while waiting.
    if (!done)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return done;
}

} // namespace

KeyringSecretStore::KeyringSecretStore(QString service) : fService(std::move(service)) {}

bool KeyringSecretStore::writeSecret(const QString& key, const QString& secret, QString* error)
{
    QKeychain::WritePasswordJob job(fService);
    job.setKey(key);
    job.setTextData(secret);
    if (runJob(job) && job.error() == QKeychain::NoError)
        return true;
    if (error)
        *error = unavailableMessage(job.errorString());
    return false;
}

std::optional<QString> KeyringSecretStore::readSecret(const QString& key, QString* error)
{
    QKeychain::ReadPasswordJob job(fService);
    job.setKey(key);
    const bool ran = runJob(job);
    if (ran && job.error() == QKeychain::NoError)
        return job.textData();
    // A missing entry is no failure: the result is empty and `error` stays untouched, which is how
    // the caller tells the two apart.
    if (error && (!ran || job.error() != QKeychain::EntryNotFound))
        *error = u"Heslo nelze načíst z úložiště hesel (%1)."_s.arg(job.errorString());
    return std::nullopt;
}

bool KeyringSecretStore::removeSecret(const QString& key, QString* error)
{
    QKeychain::DeletePasswordJob job(fService);
    job.setKey(key);
    // An entry that does not exist counts as removed.
    if (runJob(job) && (job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound))
        return true;
    if (error)
        *error = u"Heslo nelze odstranit z úložiště hesel (%1)."_s.arg(job.errorString());
    return false;
}

struct MemorySecretStore::Data
{
    mutable std::mutex mutex;
    QHash<QString, QString> secrets;
    // When false, reads, writes and removals fail as with a missing keychain, but the stored
    // secrets are kept.
    bool available = true;
};

MemorySecretStore::MemorySecretStore() : d(std::make_unique<Data>()) {}
MemorySecretStore::~MemorySecretStore() = default;

void MemorySecretStore::setAvailable(bool available)
{
    std::lock_guard lock(d->mutex);
    d->available = available;
}

int MemorySecretStore::count() const
{
    std::lock_guard lock(d->mutex);
    return static_cast<int>(d->secrets.size());
}

bool MemorySecretStore::writeSecret(const QString& key, const QString& secret, QString* error)
{
    std::lock_guard lock(d->mutex);
    if (!d->available) {
        if (error)
            *error = unavailableMessage(u"není spuštěno"_s);
        return false;
    }
    d->secrets.insert(key, secret);
    return true;
}

std::optional<QString> MemorySecretStore::readSecret(const QString& key, QString* error)
{
    std::lock_guard lock(d->mutex);
    if (!d->available) {
        if (error)
            *error = u"Heslo nelze načíst z úložiště hesel (není spuštěno)."_s;
        return std::nullopt;
    }
    // An unknown key gives an empty result without an error text.
    auto it = d->secrets.constFind(key);
    if (it == d->secrets.constEnd())
        return std::nullopt;
    return *it;
}

bool MemorySecretStore::removeSecret(const QString& key, QString* error)
{
    std::lock_guard lock(d->mutex);
    if (!d->available) {
        if (error)
            *error = u"Heslo nelze odstranit z úložiště hesel (není spuštěno)."_s;
        return false;
    }
    d->secrets.remove(key);
    return true;
}

namespace {

std::mutex gSecretsMutex;
std::unique_ptr<SecretStore> gSecrets;

} // namespace

SecretStore& Secrets()
{
    std::lock_guard lock(gSecretsMutex);
    if (!gSecrets)
        gSecrets = std::make_unique<KeyringSecretStore>();
    return *gSecrets;
}

// Destroys the previous store, so references from Secrets() become invalid. After a null pointer,
// the next Secrets() call creates the keychain store again.
void SetSecretStore(std::unique_ptr<SecretStore> store)
{
    std::lock_guard lock(gSecretsMutex);
    gSecrets = std::move(store);
}

} // namespace kx
