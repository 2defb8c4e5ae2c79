/*
 * Checks a file against a detached signature with OpenSSL. VerifyFileSignature loads the PEM key,
 * then tests the signature for presence, reads the file and verifies its bytes; the first step
 * that fails leaves through Fail with its reason. The small deleter structs let unique_ptr free
 * the OpenSSL objects on these early returns.
 */
#include "core/net/Signature.h"

#include <QFile>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

struct BioFree
{
    void operator()(BIO* b) const noexcept { BIO_free(b); }
};
struct KeyFree
{
    void operator()(EVP_PKEY* k) const noexcept { EVP_PKEY_free(k); }
};
struct ContextFree
{
    void operator()(EVP_MD_CTX* c) const noexcept { EVP_MD_CTX_free(c); }
};

// Returns false so that a caller can store the reason and leave in one statement; a null error
// drops the reason.
bool Fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

} // namespace

bool VerifyFileSignature(const QString& fileName, const QByteArray& signature, const QByteArray& publicKeyPem,
                         QString* error)
{
    // The BIO reads publicKeyPem in place, so the array must outlive it, which the caller's
    // reference ensures.
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(publicKeyPem.constData(), static_cast<int>(publicKeyPem.size())));
    std::unique_ptr<EVP_PKEY, KeyFree> key(
        bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    if (!key)
        return Fail(error, u"Veřejný klíč pro ověření podpisu nelze načíst"_s);
    if (signature.isEmpty())
        return Fail(error, u"Podpis souboru chybí"_s);

    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return Fail(error, u"Soubor \""_s + fileName + u"\" nelze číst: "_s + file.errorString());
    // The whole file in one call: Ed25519 signs the message itself, not a running digest.
    const qint64 size = file.size();
    QByteArray copy;
    // A mapping can fail, so the bytes are then read into copy; a length other than size counts as
    // a read failure.
    const uchar* data = size > 0 ? file.map(0, size) : nullptr;
    if (!data && size > 0) {
        copy = file.readAll();
        if (copy.size() != size)
            return Fail(error, u"Soubor \""_s + fileName + u"\" nelze číst: "_s + file.errorString());
        data = reinterpret_cast<const uchar*>(copy.constData());
    }
    // An empty file is verified as a message of length 0, with a pointer to a real byte instead of
    // null.
    static const uchar empty = 0;
    if (!data)
        data = &empty;

    std::unique_ptr<EVP_MD_CTX, ContextFree> ctx(EVP_MD_CTX_new());
    const EVP_MD* md = EVP_PKEY_get_id(key.get()) == EVP_PKEY_ED25519 ? nullptr : EVP_sha256();
    // EVP_DigestVerify gives 1 only for a match and may give 0 or a negative number otherwise, so
    // the result is compared with 1.
    const bool ok = ctx && EVP_DigestVerifyInit(ctx.get(), nullptr, md, nullptr, key.get()) == 1
                    && EVP_DigestVerify(ctx.get(), reinterpret_cast<const uchar*>(signature.constData()),
                                        static_cast<size_t>(signature.size()), data, static_cast<size_t>(size))
                           == 1;
    if (!ok)
        return Fail(error, u"Podpis souboru \""_s + fileName + u"\" není platný"_s);
    if (error)
        error->clear();
    return true;
}

} // namespace kx
