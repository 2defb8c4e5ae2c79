#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace kx {

// Per-user store of secrets (the passwords of the settings), each under a key. Secrets never go
// to the settings file: a store that cannot keep one says so and keeps nothing.
class SecretStore
{
public:
    virtual ~SecretStore() = default;

    // False with a Czech message in *error when the secret could not be stored.
    virtual bool writeSecret(const QString& key, const QString& secret, QString* error = nullptr) = 0;
    // Empty when there is no such secret or the store cannot be reached (*error says which).
    virtual std::optional<QString> readSecret(const QString& key, QString* error = nullptr) = 0;
    virtual bool removeSecret(const QString& key, QString* error = nullptr) = 0;
};

// The desktop keyring (Secret Service, KWallet) through qtkeychain, waiting for each job.
class KeyringSecretStore : public SecretStore
{
public:
    explicit KeyringSecretStore(QString service = QStringLiteral("Kestrom Software Kalorix"));

    bool writeSecret(const QString& key, const QString& secret, QString* error = nullptr) override;
    std::optional<QString> readSecret(const QString& key, QString* error = nullptr) override;
    bool removeSecret(const QString& key, QString* error = nullptr) override;

private:
    QString fService;
};

// Secrets in memory for tests; setAvailable(false) behaves like a missing keyring.
class MemorySecretStore : public SecretStore
{
public:
    MemorySecretStore();
    ~MemorySecretStore() override;

    void setAvailable(bool available);
    int count() const;

    bool writeSecret(const QString& key, const QString& secret, QString* error = nullptr) override;
    std::optional<QString> readSecret(const QString& key, QString* error = nullptr) override;
    bool removeSecret(const QString& key, QString* error = nullptr) override;

private:
    struct Data;
    std::unique_ptr<Data> d;
};

// The program's store (the keyring unless replaced).
SecretStore& Secrets();
void SetSecretStore(std::unique_ptr<SecretStore> store);

} // namespace kx
