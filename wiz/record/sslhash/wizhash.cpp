#include "wizhash.h"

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

int wiz_sha256(const void *data, size_t size, unsigned char *digest)
{
    // One context for each thread that hashes, made ready again for each text.
    thread_local const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(
        EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned int length = 0;
    return algorithm() && context && EVP_DigestInit_ex(context.get(), algorithm(), nullptr) == 1
            && EVP_DigestUpdate(context.get(), data, size) == 1
            && EVP_DigestFinal_ex(context.get(), digest, &length) == 1 && length == 32
        ? 1
        : 0;
}
