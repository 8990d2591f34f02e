#include "sha256.h"

#include <QCryptographicHash>

#include <openssl/evp.h>

#include <memory>

namespace {

// Fetched once: a lookup by name on every call cost a record of a thousand
// small files about as much as hashing them.
const EVP_MD *algorithm()
{
    static const std::unique_ptr<EVP_MD, decltype(&EVP_MD_free)> fetched(
        EVP_MD_fetch(nullptr, "SHA2-256", nullptr), &EVP_MD_free);
    return fetched.get();
}

} // namespace

QByteArray sha256::hex(const QByteArray &bytes)
{
    // One context for each thread that hashes, made ready again for each text.
    thread_local const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(
        EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (algorithm() && context && EVP_DigestInit_ex(context.get(), algorithm(), nullptr) == 1
        && EVP_DigestUpdate(context.get(), bytes.constData(), size_t(bytes.size())) == 1
        && EVP_DigestFinal_ex(context.get(), digest, &size) == 1)
        return QByteArray(reinterpret_cast<const char *>(digest), int(size)).toHex();
    // Only a library without SHA-256 (a restricted provider setup) gets here.
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}
