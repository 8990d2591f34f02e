/*
 * Reads and removes files below a project folder by opening each folder on the way with openat and
 * O_NOFOLLOW, so that no part of the path is followed as a link. openParent() gives read(),
 * remove() and removeEmptyFolders() a descriptor of the folder that holds the last part, and the
 * descriptor struct closes it when they return. A missing file counts as absent for read() and as
 * already gone for remove(); other errors become translated reasons.
 */
#include "projectfiles.h"

#include "regularfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct descriptor
{
    // -1 means nothing is open, so the destructor closes only a descriptor that was opened.
    int fd = -1;
    ~descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

QString systemError(int error = errno)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The folder that holds the last part of path, opened part by part; the
// last part's name in *name. -1 with errno set when a part is missing, a
// link or no folder.
int openParent(const QString &folder, const QString &path, QByteArray *name)
{
    const QStringList parts = path.split(QLatin1Char('/'));
    int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // For "src/a.c" the parts are "src" and "a.c": folder is opened, then "src" in it, and "a.c"
    // is left as the name; when folder itself cannot be opened, the loop does not run and -1 comes
    // back with open's errno.
    for (qsizetype i = 0; fd >= 0 && i + 1 < parts.size(); ++i) {
        const int next = ::openat(fd, QFile::encodeName(parts[i]).constData(),
            O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // close() may change errno, so openat's error is kept for the caller.
        const int saved = errno;
        ::close(fd);
        errno = saved;
        fd = next;
    }
    *name = QFile::encodeName(parts.last());
    return fd;
}

} // namespace

projectFiles::Found projectFiles::read(
    const QString &folder, const QString &path, QByteArray *bytes, QString *reason)
{
    bytes->clear();
    QByteArray name;
    descriptor parent;
    parent.fd = openParent(folder, path, &name);
    if (parent.fd < 0) {
        // ENOENT from any folder on the way means the file cannot be there.
        if (errno == ENOENT)
            return Absent;
        *reason = errno == ELOOP || errno == ENOTDIR ? QCoreApplication::translate(
                      "projectFiles", "a folder on its way is a link or no folder")
                                                     : systemError();
        return Unreadable;
    }
    // A project's file is read whatever its size, as it is compared whole.
    const regularFile::Result read
        = regularFile::read(parent.fd, name.constData(), std::numeric_limits<qint64>::max(), bytes);
    switch (read.outcome) {
    case regularFile::Outcome::Read:
        return Read;
    case regularFile::Outcome::OpenFailed:
        // The folders were there but the file is not: absent, not unreadable.
        if (read.error == ENOENT)
            return Absent;
        *reason = read.error == ELOOP
            ? QCoreApplication::translate("projectFiles", "it is a symbolic link")
            : systemError(read.error);
        return Unreadable;
    case regularFile::Outcome::ReadFailed:
        *reason = systemError(read.error);
        return Unreadable;
    // Any other outcome is taken as an entry that is not a regular file.
    default:
        *reason = QCoreApplication::translate("projectFiles", "it is not a regular file");
        return Unreadable;
    }
}

bool projectFiles::remove(const QString &folder, const QString &path, QString *reason)
{
    QByteArray name;
    descriptor parent;
    parent.fd = openParent(folder, path, &name);
    if (parent.fd < 0) {
        if (errno == ENOENT)
            return true;
        *reason = systemError();
        return false;
    }
    struct stat status;
    // AT_SYMLINK_NOFOLLOW makes a link at the name show as a link, so it is refused below as no
    // regular file instead of its target being judged.
    if (::fstatat(parent.fd, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT)
            return true;
        *reason = systemError();
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        *reason = QCoreApplication::translate("projectFiles", "it is not a regular file");
        return false;
    }
    // Flag 0 removes only a non-folder entry, and only the regular file just checked is reached
    // here.
    if (::unlinkat(parent.fd, name.constData(), 0) != 0) {
        *reason = systemError();
        return false;
    }
    return true;
}

void projectFiles::removeEmptyFolders(const QString &folder, const QString &path)
{
    QStringList parts = path.split(QLatin1Char('/'));
    // The file's own name is dropped; for "src/gen/a.c" the walk removes "src/gen", then "src",
    // and ends once no part is left, so folder itself is never removed.
    parts.removeLast();
    while (!parts.isEmpty()) {
        // The parent of the last part; rmdir refuses a folder that is not empty.
        QByteArray name;
        descriptor parent;
        parent.fd = openParent(folder, parts.join(QLatin1Char('/')), &name);
        // The first folder that cannot be opened or removed, one that is not empty among them,
        // stops the walk, leaving the folders above it.
        if (parent.fd < 0 || ::unlinkat(parent.fd, name.constData(), AT_REMOVEDIR) != 0)
            return;
        parts.removeLast();
    }
}
