#include "sha256.h"

#include <QCryptographicHash>

#include <openssl/evp.h>

QByteArray sha256::hex(const QByteArray &bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(bytes.constData(), size_t(bytes.size()), digest, &size, EVP_sha256(), nullptr)
        == 1)
        return QByteArray(reinterpret_cast<const char *>(digest), int(size)).toHex();
    // Only a library without SHA-256 (a restricted provider setup) gets here.
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}
