#ifndef SHA256_H
#define SHA256_H

#include <QByteArray>

// SHA-256 as the record names its files: 64 lower-case hexadecimal digits.
// The system's crypto library does the work (sslhash/), with the processor's
// SHA instructions where it has them: several times as fast as Qt's own hash,
// which the record of a large template waited for.
namespace sha256 {

QByteArray hex(const QByteArray &bytes);

} // namespace sha256

#endif
