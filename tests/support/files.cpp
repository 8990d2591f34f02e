/*
 * File helpers for tests that never stop on errors: an unreadable file reads as empty and an
 * unopenable one is not written. tree lists files recursively, hidden ones included, and contents
 * pairs each listed name with its bytes.
 */
#include "files.h"

#include <QDir>
#include <QFile>

QByteArray wiztest::readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void wiztest::writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

QStringList wiztest::tree(const QString &dir, bool withRecord)
{
    QStringList names;
    const QFileInfoList entries = QDir(dir).entryInfoList(
        QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QFileInfo &entry : entries) {
        // Skipped at every depth, since withRecord is passed down.
        if (entry.isDir() && !withRecord && entry.fileName() == QLatin1String(".wiz"))
            continue;
        if (entry.isDir()) {
            for (const QString &inner : tree(entry.filePath(), withRecord))
                names << entry.fileName() + QLatin1Char('/') + inner;
        } else {
            names << entry.fileName();
        }
    }
    // Sorted again because prefixing inner names with their folder can break the listing's name
    // order, e.g. "a/b" listed before "a.txt".
    names.sort();
    return names;
}

QMap<QString, QByteArray> wiztest::contents(const QString &dir, bool withRecord)
{
    QMap<QString, QByteArray> files;
    for (const QString &name : tree(dir, withRecord))
        files.insert(name, readAll(dir + QLatin1Char('/') + name));
    return files;
}
