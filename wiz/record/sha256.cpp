#include "sha256.h"

#include "privatemodule.h"
#include "sslhash/wizhash.h"

#include <QCryptographicHash>
#include <QFile>

#include <dlfcn.h>
#include <mutex>

namespace {

using hashFunction = decltype(&wiz_sha256);

// Opened on the first hash, from whichever thread asks first, and left open.
hashFunction module()
{
    static std::once_flag opened;
    static hashFunction hash = nullptr;
    std::call_once(opened, [] {
        for (const QString &path : privateModule::candidates(QStringLiteral("wiz_hash.so"))) {
            // An absolute path only: dlopen() never searches for it.
            if (void *handle
                = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL)) {
                hash = reinterpret_cast<hashFunction>(::dlsym(handle, "wiz_sha256"));
                if (hash)
                    return;
                ::dlclose(handle);
            }
        }
    });
    return hash;
}

} // namespace

QByteArray sha256::hex(const QByteArray &bytes)
{
    unsigned char digest[32];
    if (const hashFunction hash = module();
        hash && hash(bytes.constData(), size_t(bytes.size()), digest) == 1)
        return QByteArray(reinterpret_cast<const char *>(digest), sizeof digest).toHex();
    // Without the module (a test's own program) or without SHA-256 in the
    // library (a restricted provider setup), Qt's hash gives the same sum.
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}
