#include "sha256.h"

#include "privatemodule.h"
#include "sslhash/wizhash.h"

#include <QCryptographicHash>

#include <mutex>

namespace {

using hashFunction = decltype(&wiz_sha256);

// Opened on the first hash, from whichever thread asks first.
hashFunction module()
{
    static std::once_flag opened;
    static hashFunction hash = nullptr;
    std::call_once(opened, [] {
        hash = reinterpret_cast<hashFunction>(
            privateModule::resolve(QStringLiteral("wiz_hash.so"), "wiz_sha256"));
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
