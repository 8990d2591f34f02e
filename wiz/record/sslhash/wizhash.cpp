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
    // A context of its own each time, none kept per thread: thread-local
    // data in a module loaded at run time crashed the sanitizers' leak
    // checker as it walked the threads at exit.
    unsigned int length = 0;
    return algorithm() && EVP_Digest(data, size, digest, &length, algorithm(), nullptr) == 1
            && length == 32
        ? 1
        : 0;
}
