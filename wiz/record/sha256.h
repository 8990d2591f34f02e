#ifndef SHA256_H
#define SHA256_H

#include <QByteArray>

// SHA-256 as the record names its files: 64 lower-case hexadecimal digits.
// On a processor with SHA instructions they do the work, several times as
// fast as Qt's own hash, which a record of a large template waits for;
// elsewhere Qt's hash does it.
namespace sha256 {

QByteArray hex(const QByteArray &bytes);

} // namespace sha256

#endif
