#ifndef WIZHASH_H
#define WIZHASH_H

#include <stddef.h>

#define WIZ_HASH_EXPORT __attribute__((visibility("default")))

// SHA-256 by the system's crypto library, in a module of its own: loading
// that library cost a run that records nothing a fiftieth of its time. The
// wizard opens the module when it first hashes.

#ifdef __cplusplus
extern "C" {
#endif

// The 32 bytes of the SHA-256 sum of size bytes at data into digest; 1, or 0
// when the library offers no SHA-256 (a restricted provider setup).
WIZ_HASH_EXPORT int wiz_sha256(const void *data, size_t size, unsigned char *digest);

#ifdef __cplusplus
}
#endif

#endif
