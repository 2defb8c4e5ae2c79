#pragma once

#include <QByteArray>
#include <QString>

namespace kx {

// Whether signature is a valid detached signature of the file's bytes under the public key (PEM;
// an Ed25519 key signs the bytes themselves, any other key their SHA-256 digest). False with the
// reason in *error for a file that cannot be read, a key that does not read, or a signature that
// does not verify.
bool VerifyFileSignature(const QString& fileName, const QByteArray& signature, const QByteArray& publicKeyPem,
                         QString* error = nullptr);

} // namespace kx
