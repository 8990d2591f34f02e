/*
 * Remembers, by template path, the folders a whole walk found and a stamp of their devices, inodes
 * and times, kept as one JSON object that the constructor reads and save() writes. passed() stamps
 * the remembered folders again and compares; remember() records a stamp only when the newest of
 * its times has settled. The memo is read only when both its folder and the file belong to the
 * effective user and neither is writable by group or others. Anything unreadable or not JSON gives
 * an empty object, so every template is walked again.
 */
#include "foldermemo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace {

// Longer than any file system's tick between two times it keeps, in nanoseconds.
constexpr qint64 settled = 50000000;

// The user's own and writable by nobody else.
bool privateTo(const struct stat &info)
{
    // Owned by the effective user, and neither the group nor others have write permission; other
    // read or execute bits do not matter.
    return info.st_uid == ::geteuid() && !(info.st_mode & (S_IWGRP | S_IWOTH));
}

QByteArray readPrivate(const QString &file)
{
    // The folder is opened and checked first, and the file is then opened relative to that
    // descriptor, so the folder checked is the one the file comes from; O_NOFOLLOW refuses a link
    // as the file and O_NONBLOCK keeps a FIFO from blocking the open.
    const int folder = ::open(
        QFile::encodeName(QFileInfo(file).path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return QByteArray();
    struct stat info;
    QByteArray bytes;
    const int fd = ::fstat(folder, &info) == 0 && privateTo(info)
        ? ::openat(folder, QFile::encodeName(QFileInfo(file).fileName()).constData(),
            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)
        : -1;
    ::close(folder);
    if (fd < 0)
        return bytes;
    QFile opened;
    // The file is checked again on its own descriptor: regular, private and at most manifestLimit
    // bytes. On success QFile takes the descriptor and closes it; on any failure it is closed here
    // and bytes stay empty.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && privateTo(info)
        && info.st_size <= folderTree::manifestLimit
        && opened.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        bytes = opened.readAll();
    else
        ::close(fd);
    return bytes;
}

} // namespace

// Empty or malformed bytes give a null document, whose object() is empty.
folderMemo::folderMemo(const QString &file)
    : m_file(file)
    , m_folders(QJsonDocument::fromJson(readPrivate(file)).object())
{
}

bool folderMemo::passed(const QString &path, const folderTree &tree) const
{
    const QJsonObject known = m_folders.value(path).toObject();
    QStringList folders;
    for (const QJsonValue &folder : known.value(QLatin1String("folders")).toArray())
        folders << folder.toString();
    const QByteArray stamp = tree.stamp(folders);
    // An unknown path gives an empty folder list, and the root alone would still stamp, so an
    // empty record must not pass; an empty stamp means a folder is gone or is no longer a folder.
    return !known.isEmpty() && !stamp.isEmpty()
        && known.value(QLatin1String("stamp")).toString() == QLatin1String(stamp);
}

void folderMemo::remember(
    const QString &path, const folderTree &tree, const QList<folderTree::Entry> &found)
{
    QStringList folders;
    for (const folderTree::Entry &entry : found) {
        if (entry.folder)
            folders << entry.path;
    }
    qint64 newest = 0;
    const QByteArray stamp = tree.stamp(folders, &newest);
    // Times are kept in steps of a clock tick: a change in the same tick as
    // the last one would leave the stamp as it is. Only a folder left alone
    // for a while is remembered, so that any later change shows.
    timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    // For example, with now at 1000.000 s and the newest time at 999.980 s, the 20 ms gap is under
    // settled (50 ms), so nothing is recorded.
    if (stamp.isEmpty() || newest > qint64(now.tv_sec) * 1000000000 + now.tv_nsec - settled)
        return;
    m_folders.insert(path,
        QJsonObject { { QStringLiteral("folders"), QJsonArray::fromStringList(folders) },
            { QStringLiteral("stamp"), QLatin1String(stamp) } });
    m_changed = true;
}

void folderMemo::save()
{
    if (!m_changed)
        return;
    // Cleared before writing, so a failed write is not tried again on the next save; those
    // templates are walked again instead.
    m_changed = false;
    const QFileInfo info(m_file);
    if (!QDir().mkpath(info.path()))
        return;
    const int folder
        = ::open(QFile::encodeName(info.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return;
    const QByteArray name = QFile::encodeName(info.fileName());
    // The process id keeps two processes from writing the same temporary file; O_EXCL makes the
    // open fail, and nothing is written, when that name already exists.
    const QByteArray temporary = name + ".new" + QByteArray::number(::getpid());
    const QByteArray bytes = QJsonDocument(m_folders).toJson(QJsonDocument::Compact);
    const int fd = ::openat(
        folder, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    bool whole = fd >= 0;
    // Short writes are continued and EINTR is retried; a zero or negative result ends the loop
    // with whole false.
    for (qsizetype done = 0; whole && done < bytes.size();) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        whole = written > 0;
        done += whole ? written : 0;
    }
    if (fd >= 0 && ::close(fd) != 0)
        whole = false;
    // The rename happens only after a complete write and close, and it replaces the old memo in
    // one step; otherwise the temporary file is removed and the old memo stays.
    if (fd >= 0
        && !(whole && ::renameat(folder, temporary.constData(), folder, name.constData()) == 0))
        ::unlinkat(folder, temporary.constData(), 0);
    ::close(folder);
}
