/*
 * Remembers, per library path, the record the listing made of that library, tied to the file's
 * identity, in one JSON file. The file is read once by the constructor and written back by save.
 * The constructor believes the file only after openOwn and readAt show that both the folder and
 * the file belong to the effective user and nobody else may write them. A refused folder is kept
 * in m_refused and stops save from writing. save writes a temporary file and renames it over the
 * old one, so a reader sees either the old file or the new one, whole.
 */
#include "plugincache.h"

#include "plugincatalog.h"

#include "plugintrust.h"
#include "regularfile.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char fileName[] = "templates.json";

// Far more than the records of every library a user could have.
const qint64 largestFile = 64 * 1024 * 1024;

// Why what info describes could hold what another user wrote, or nothing.
QString foreignHand(const struct stat &info)
{
    // An owner other than the effective user, or a group or other write bit, gives a reason; an
    // empty string means the file passes.
    if (info.st_uid != ::geteuid())
        return QCoreApplication::translate("pluginCache", "it belongs to another user");
    if (info.st_mode & (S_IWGRP | S_IWOTH))
        return QCoreApplication::translate("pluginCache", "other users may write to it");
    return QString();
}

// The file's bytes, read from the descriptor that was checked; an empty
// array and *why where it is not believed, or nothing where it is absent.
QByteArray readAt(int folder, const char *name, QString *why)
{
    QByteArray bytes;
    // The admit callback judges the opened descriptor's status before its size or content is
    // looked at, and leaves its reason in *why, so Refused needs no wording of its own.
    const regularFile::Result read
        = regularFile::read(folder, name, largestFile, &bytes, [why](const struct stat &info) {
              *why = foreignHand(info);
              return why->isEmpty();
          });
    switch (read.outcome) {
    case regularFile::Outcome::Read:
    case regularFile::Outcome::Refused:
        break;
    case regularFile::Outcome::OpenFailed:
        // A missing file leaves *why empty, so the constructor goes on with no bytes and finds no
        // records; ELOOP is what O_NOFOLLOW gives for a symbolic link.
        if (read.error != ENOENT)
            *why = read.error == ELOOP
                ? QCoreApplication::translate("pluginCache", "it is not a regular file")
                : qt_error_string(read.error);
        break;
    case regularFile::Outcome::NotRegular:
        *why = QCoreApplication::translate("pluginCache", "it is not a regular file");
        break;
    case regularFile::Outcome::TooLarge:
    case regularFile::Outcome::Grew:
        *why = QCoreApplication::translate("pluginCache", "it is too large");
        break;
    case regularFile::Outcome::StatFailed:
    case regularFile::Outcome::ReadFailed:
        *why = qt_error_string(read.error);
        break;
    }
    return bytes;
}

// The folder, where it passes as its file must.
pluginTrust::checkedFolder openOwn(const QString &path, QString *why)
{
    pluginTrust::checkedFolder folder = pluginTrust::openFolder(path, why);
    struct stat info;
    if (!folder.isOpen())
        return folder;
    if (::fstat(folder.fd(), &info) != 0)
        *why = qt_error_string(errno);
    else
        *why = foreignHand(info);
    // Passing pluginTrust is not enough here: the cache folder must also be the user's own and
    // writable by nobody else, otherwise a closed folder is returned.
    return why->isEmpty() ? std::move(folder) : pluginTrust::checkedFolder();
}

bool writeAt(int folder, const char *name, const QByteArray &bytes)
{
    // The pid in the temporary name keeps two wizards saving at once out of each other's file;
    // mode 0600 and O_NOFOLLOW keep it private and refuse a link planted under that name.
    const QByteArray temporary = QByteArray(name) + ".new" + QByteArray::number(::getpid());
    const int fd = ::openat(
        folder, temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        // A write of zero bytes would loop forever, so it ends the loop like an error, and the
        // short count then fails the check below.
        if (written <= 0)
            break;
        done += written;
    }
    // close must succeed as well as every byte be written; any failure removes the temporary file
    // and leaves the old cache in place.
    const bool whole = ::close(fd) == 0 && done == bytes.size();
    if (whole && ::renameat(folder, temporary.constData(), folder, name) == 0)
        return true;
    ::unlinkat(folder, temporary.constData(), 0);
    return false;
}

} // namespace

pluginCache::pluginCache(const QString &identity)
    : m_folder(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
        + QStringLiteral("/wiz"))
    , m_identity(identity)
{
    // Without the folder nothing is read and m_refused stays empty, so save may still create it;
    // without an identity save never writes at all.
    if (m_identity.isEmpty() || !QFileInfo::exists(m_folder))
        return;
    // A refusal kept in m_refused also stops save, so a folder that is not believed is never
    // written into.
    const pluginTrust::checkedFolder folder = openOwn(m_folder, &m_refused);
    if (!folder.isOpen()) {
        qCDebug(wizListing).noquote()
            << QStringLiteral("The templates remembered in %1 are not used: %2")
                   .arg(m_folder, m_refused);
        return;
    }
    QString why;
    const QByteArray bytes = readAt(folder.fd(), fileName, &why);
    if (!why.isEmpty()) {
        // Only a hand other than the wizard's makes it so; the next save replaces it.
        qWarning().noquote() << QStringLiteral("The templates remembered in %1/%2 are not used: %3")
                                    .arg(m_folder, QLatin1String(fileName), why);
        // Setting m_changed makes that save happen even when this run stores no record.
        m_changed = true;
        return;
    }
    const QJsonObject all = QJsonDocument::fromJson(bytes).object();
    // A file from another build, or one that is not valid JSON and so gives an empty object,
    // leaves no records; it is overwritten only once a record is stored.
    if (all.value(QStringLiteral("wizard")).toString() != m_identity)
        return;
    const QJsonObject libraries = all.value(QStringLiteral("libraries")).toObject();
    for (auto it = libraries.begin(); it != libraries.end(); ++it)
        m_records.insert(it.key(), it.value().toObject());
}

namespace {

QString fileText(const pluginLibrary::fileKey &key)
{
    // For example, device 2049, inode 131, size 4096 and modified 42 give "2049:131:4096:42"; a
    // change to any one part misses the record.
    return QStringLiteral("%1:%2:%3:%4")
        .arg(key.device)
        .arg(key.inode)
        .arg(key.size)
        .arg(key.modified);
}

} // namespace

QJsonObject pluginCache::find(const QString &path, const pluginLibrary::fileKey &key) const
{
    const QJsonObject entry = m_records.value(path);
    return entry.value(QStringLiteral("file")).toString() == fileText(key)
        ? entry.value(QStringLiteral("record")).toObject()
        : QJsonObject();
}

void pluginCache::store(
    const QString &path, const pluginLibrary::fileKey &key, const QJsonObject &record)
{
    m_records.insert(path,
        QJsonObject {
            { QStringLiteral("file"), fileText(key) }, { QStringLiteral("record"), record } });
    m_changed = true;
}

void pluginCache::save()
{
    // A folder refused already was named once.
    if (!m_changed || m_identity.isEmpty() || !m_refused.isEmpty())
        return;
    // Made private before anything goes in; one that exists is checked as is.
    QDir().mkpath(QFileInfo(m_folder).path());
    ::mkdir(QFile::encodeName(m_folder).constData(), 0700);
    QString why;
    const pluginTrust::checkedFolder folder = openOwn(m_folder, &why);
    if (!folder.isOpen()) {
        qCDebug(wizListing).noquote()
            << QStringLiteral("The list of templates is not remembered in %1: %2")
                   .arg(m_folder, why);
        return;
    }
    QJsonObject libraries;
    for (auto it = m_records.cbegin(); it != m_records.cend(); ++it) {
        // Libraries that are gone would only make every later listing read more.
        if (QFileInfo::exists(it.key()))
            libraries.insert(it.key(), it.value());
    }
    const QJsonObject all { { QStringLiteral("wizard"), m_identity },
        { QStringLiteral("libraries"), libraries } };
    // m_changed stays set after a failed write, so a later save on the same object tries again.
    if (writeAt(folder.fd(), fileName, QJsonDocument(all).toJson(QJsonDocument::Compact)))
        m_changed = false;
}
