#ifndef FILES_H
#define FILES_H

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

namespace wiztest {

// The bytes of a file; empty when it cannot be read.
QByteArray readAll(const QString &path);
// Creates or truncates the file and writes bytes into it.
void writeAll(const QString &path, const QByteArray &bytes);
// The names of the files below dir, relative to it and sorted. The wizard's
// record of how a project was made (.wiz) is left out unless withRecord:
// it is the wizard's, not the template's.
QStringList tree(const QString &dir, bool withRecord = false);
// Each file of tree() with its bytes, to compare a whole folder before and after.
QMap<QString, QByteArray> contents(const QString &dir, bool withRecord = false);

} // namespace wiztest

#endif
