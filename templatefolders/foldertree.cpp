/*
 * Reads a template folder only through descriptors, starting from the one open() keeps: children
 * are reached with openat and fstatat relative to their parent, and links are never followed. Walk
 * lists each folder, sorts the names, checks every part and collects entries and error lines.
 * read() checks a relative path, reaches its folder through openFolders(), which keeps up to
 * keptFolders descriptors by path and remembers the last folder used, and reads the file through
 * regularFile::read with the same ownership check. stamp() and kindOf() look at parts without
 * following links, and any ownership flaw found sets m_othersParts.
 */
#include "foldertree.h"

#include "ownership.h"
#include "regularfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QScopeGuard>
#include <QUtf8StringView>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("templateFolder", text);
}

// Looked at before it is opened, so a FIFO never blocks an open and a
// device is never opened.
constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

// Owns one descriptor and closes it on destruction unless release() handed it on.
class descriptor
{
public:
    explicit descriptor(int fd)
        : m_fd(fd)
    {
    }
    ~descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    descriptor(const descriptor &) = delete;
    descriptor &operator=(const descriptor &) = delete;
    int fd() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

// Folders that read() keeps open, fewer than a process may have.
constexpr qsizetype keptFolders = 256;

// What a part that is neither a file nor a folder is, for its message.
QString special(mode_t mode)
{
    if (S_ISLNK(mode))
        return tr("a symbolic link");
    if (S_ISFIFO(mode))
        return tr("a named pipe (FIFO)");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return tr("a device");
    if (S_ISSOCK(mode))
        return tr("a socket");
    return tr("neither a file nor a folder");
}

QString notFileOrFolder(const QString &path, mode_t mode)
{
    return tr("%1: %2; a template holds only files and folders").arg(path, special(mode));
}

QString limitText(qint64 limit)
{
    // Bytes to whole MiB: fileLimit, 256 << 20, is shown as "256 MiB".
    return tr("%1 MiB").arg(limit >> 20);
}

// The regular file name in dir, at most limit bytes.
bool readAt(int dir, const QByteArray &name, const QString &path, qint64 limit,
    folderTree::Entry *file, QString *error, const std::function<bool(const struct stat &)> &admit)
{
    QByteArray bytes;
    const regularFile::Result read = regularFile::read(dir, name.constData(), limit, &bytes, admit);
    switch (read.outcome) {
    case regularFile::Outcome::Read:
        break;
    case regularFile::Outcome::OpenFailed:
        *error = read.error == ELOOP
            ? notFileOrFolder(path, S_IFLNK)
            : tr("%1: cannot be read: %2").arg(path, qt_error_string(read.error));
        return false;
    case regularFile::Outcome::NotRegular:
        *error = notFileOrFolder(path, read.info.st_mode);
        return false;
    // No message is set here; the admit callbacks given by file() and read() write theirs into the
    // same error string.
    case regularFile::Outcome::Refused:
        return false;
    case regularFile::Outcome::TooLarge:
        *error = tr("%1: %2 bytes, more than the %3 it may have")
                     .arg(path)
                     .arg(read.info.st_size)
                     .arg(limitText(limit));
        return false;
    case regularFile::Outcome::Grew:
        *error = tr("%1: more than the %2 it may have").arg(path, limitText(limit));
        return false;
    case regularFile::Outcome::StatFailed:
    case regularFile::Outcome::ReadFailed:
        *error = tr("%1: cannot be read: %2").arg(path, qt_error_string(read.error));
        return false;
    }
    file->path = path;
    // Only the owner's execute bit counts.
    file->executable = read.info.st_mode & S_IXUSR;
    file->bytes = bytes;
    return true;
}

} // namespace

// The state of one walk. read() and openFolders() build one only to use admit(), with no wanted
// and no errors list.
struct folderTree::Walk
{
    const folderTree &tree;
    const std::function<bool(const QString &)> &wanted;
    QStringList *errors;
    Contents contents = Read;
    QList<Entry> entries;

    template <typename Path>
    bool admit(const struct stat &info, const Path &path, QString *error) const
    {
        // With FolderOnly every part is admitted; only EveryPart checks each part's owner and
        // mode.
        if (tree.m_trust != EveryPart)
            return true;
        const QString flaw = ownership::flaw(info);
        if (flaw.isEmpty())
            return true;
        tree.m_othersParts = true;
        *error = QStringLiteral("%1 %2").arg(path(), flaw);
        return false;
    }

    // A file that wanted takes, read or named as contents says.
    template <typename Path> void file(int fd, const QByteArray &name, const Path &path);

    void folder(int fd, const QString &prefix)
    {
        std::vector<std::pair<QByteArray, unsigned char>> names;
        DIR *listing = nullptr;
        // fdopendir takes the descriptor it is given, and closedir closes it, so it gets a copy;
        // fd stays open for the openat and fstatat calls on the children. If fdopendir fails, the
        // copy is closed here, and errno from the failed call goes into the message.
        const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (copy >= 0 && !(listing = ::fdopendir(copy)))
            ::close(copy);
        if (!listing) {
            errors->append(tr("%1: cannot be read: %2")
                               .arg(prefix.isEmpty() ? QStringLiteral(".") : prefix.chopped(1),
                                   qt_error_string(errno)));
            return;
        }
        // The whole listing is read and closed before any child is handled, so only one directory
        // stream is open at a time, while each level's folder descriptor stays open during its
        // recursion.
        while (const dirent *entry = ::readdir(listing)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..")
                names.emplace_back(name, entry->d_type);
        }
        ::closedir(listing);
        // Byte order of the names; names in one folder differ, so the type never decides the
        // order.
        std::sort(names.begin(), names.end());
        for (const auto &[name, type] : names)
            part(fd, prefix, name, type);
    }

    // Strings only where a name is kept or told: a listing looks at every
    // file of a large template and keeps none.
    void part(int fd, const QString &prefix, const QByteArray &name, unsigned char type)
    {
        if (!QUtf8StringView(name).isValidUtf8()) {
            errors->append(
                tr("%1: the name is not valid UTF-8").arg(prefix + folderTree::shownName(name)));
            return;
        }
        const auto path = [&] { return prefix + QString::fromUtf8(name); };
        // True for every part at any depth below the top-level files folder.
        const bool stored = prefix.startsWith(QLatin1String("files/"));
        // A file to be read is looked at on its descriptor, as it is opened.
        if (type == DT_REG && wanted && wanted(path())) {
            file(fd, name, path);
            return;
        }
        struct stat info;
        if (::fstatat(fd, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            errors->append(tr("%1: cannot be read: %2").arg(path(), qt_error_string(errno)));
            return;
        }
        QString error;
        if (S_ISDIR(info.st_mode)) {
            const descriptor sub(::openat(fd, name.constData(), folderFlags));
            // ELOOP here means the name became a link after fstatat; outside files/ it is passed
            // over like any other link.
            if (sub.fd() < 0 && errno == ELOOP) {
                if (stored)
                    errors->append(notFileOrFolder(path(), S_IFLNK));
                return;
            }
            // The folder is stat'ed again through its own descriptor, so admit() checks the folder
            // actually opened.
            if (sub.fd() < 0 || ::fstat(sub.fd(), &info) != 0) {
                errors->append(tr("%1: cannot be read: %2").arg(path(), qt_error_string(errno)));
                return;
            }
            if (!admit(info, path, &error)) {
                errors->append(error);
                return;
            }
            const QString folderPath = path();
            // A folder's entry comes before its contents.
            entries.append(Entry { folderPath, true, false, QByteArray() });
            folder(sub.fd(), folderPath + u'/');
        } else if (S_ISREG(info.st_mode)) {
            if (!admit(info, path, &error)) {
                errors->append(error);
                return;
            }
            // Reached when the listing gave no DT_REG type: the stat from fstatat is checked here,
            // and file() checks the opened descriptor again.
            if (wanted && wanted(path()))
                file(fd, name, path);
        } else if (stored || !S_ISLNK(info.st_mode)) {
            // A link outside files/ is never read, so it cannot mislead.
            errors->append(notFileOrFolder(path(), info.st_mode));
        }
    }
};

template <typename Path>
void folderTree::Walk::file(int fd, const QByteArray &name, const Path &path)
{
    const QString filePath = path();
    Entry file;
    // Unread names the file without opening it; read() opens and checks it later.
    if (contents == Unread) {
        file.path = filePath;
        entries.append(file);
        return;
    }
    QString error;
    // The callback writes its flaw into error, so a refused file still gives one message line.
    if (readAt(fd, name, filePath, fileLimit, &file, &error,
            [&](const struct stat &opened) { return admit(opened, path, &error); }))
        entries.append(file);
    else
        errors->append(error);
}

// m_lastFolder.fd is always one of m_folders, so it is not closed separately.
folderTree::~folderTree()
{
    for (const int fd : std::as_const(m_folders))
        ::close(fd);
    if (m_fd >= 0)
        ::close(m_fd);
}

// The folder is opened without O_NOFOLLOW, so a link given as the folder is followed. On any
// failure the descriptor opened before stays in use.
bool folderTree::open(const QString &folder, Trust trust, QString *error)
{
    m_trust = trust;
    m_othersParts = false;
    const int fd = ::open(
        QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *error = tr("cannot be read: %1").arg(qt_error_string(errno));
        return false;
    }
    struct stat info;
    const QString flaw = ::fstat(fd, &info) == 0 ? ownership::flaw(info) : qt_error_string(errno);
    if (!flaw.isEmpty()) {
        ::close(fd);
        m_othersParts = true;
        *error = tr("the template folder %1").arg(flaw);
        return false;
    }
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
    return true;
}

bool folderTree::read(const QString &path, qint64 limit, Entry *file, QString *error) const
{
    const QByteArray encoded = QFile::encodeName(path);
    // Checking up to and including size also tests the part after the last slash: "a/", "a//b",
    // "../x" and "" are all refused.
    for (qsizetype from = 0; from <= encoded.size();) {
        const qsizetype slash = encoded.indexOf('/', from);
        const qsizetype end = slash < 0 ? encoded.size() : slash;
        const QByteArrayView part = QByteArrayView(encoded).sliced(from, end - from);
        if (part.isEmpty() || part == "." || part == ".." || part.contains('\0')) {
            *error = tr("%1: not a path in the template folder").arg(path);
            return false;
        }
        from = end + 1;
    }
    // With no slash, sliced(slash + 1) is the whole name, and it is read from the template folder
    // itself.
    const qsizetype slash = encoded.lastIndexOf('/');
    std::vector<int> own;
    const auto closeOwn = qScopeGuard([&own] {
        for (const int fd : own)
            ::close(fd);
    });
    // A template's files come folder by folder: most reads are in the folder
    // of the one before.
    int dir = m_fd;
    if (slash > 0 && QByteArrayView(encoded).first(slash) == m_lastFolder.path) {
        dir = m_lastFolder.fd;
    } else if (slash > 0) {
        // split also yields the file name; openFolders() opens every part but the last.
        dir = openFolders(encoded.split('/'), &own, error);
        if (dir < 0)
            return false;
        // Only a folder kept in m_folders may be remembered; one in own is closed when this read
        // returns.
        if (own.empty())
            m_lastFolder = { encoded.first(slash), dir };
    }
    const std::function<bool(const QString &)> none;
    const Walk walk { *this, none, nullptr, Read, {} };
    return readAt(
        dir, encoded.sliced(slash + 1), path, limit, file, error, [&](const struct stat &opened) {
            return walk.admit(
                opened, [&] { return path; }, error);
        });
}

// The folder that holds the last of parts, each folder on the way opened
// and checked when first met; -1 with *error. A folder that no longer fits
// among those kept open is closed with *own.
int folderTree::openFolders(
    const QList<QByteArray> &parts, std::vector<int> *own, QString *error) const
{
    const std::function<bool(const QString &)> none;
    const Walk walk { *this, none, nullptr, Read, {} };
    int dir = m_fd;
    QByteArray key;
    // key grows "a", then "a/b", so each folder on the way is looked up by its path from the
    // template folder.
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        key += (i ? "/" : "") + parts.at(i);
        if (const int known = m_folders.value(key, -1); known >= 0) {
            dir = known;
            continue;
        }
        const QString walked = QFile::decodeName(key);
        descriptor opened(::openat(dir, parts.at(i).constData(), folderFlags));
        struct stat info;
        if (opened.fd() < 0 || ::fstat(opened.fd(), &info) != 0) {
            *error = errno == ELOOP
                ? notFileOrFolder(walked, S_IFLNK)
                : tr("%1: cannot be read: %2").arg(walked, qt_error_string(errno));
            return -1;
        }
        if (!walk.admit(
                info, [&] { return walked; }, error))
            return -1;
        // Released before it is stored, so the descriptor object does not close it.
        dir = opened.release();
        // Past keptFolders (256), new folders go to the caller, which closes them after the read.
        if (m_folders.size() < keptFolders)
            m_folders.insert(key, dir);
        else
            own->push_back(dir);
    }
    return dir;
}

QList<folderTree::Entry> folderTree::walk(const std::function<bool(const QString &)> &wanted,
    QStringList *errors, Contents contents) const
{
    Walk walk { *this, wanted, errors, contents, {} };
    walk.folder(m_fd, QString());
    return walk.entries;
}

// Follows no link: a link reports Link, and any failure to stat reports Missing.
folderTree::Kind folderTree::kindOf(const QString &name) const
{
    struct stat info;
    if (::fstatat(m_fd, QFile::encodeName(name).constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return Missing;
    if (S_ISDIR(info.st_mode))
        return Folder;
    if (S_ISREG(info.st_mode))
        return File;
    return S_ISLNK(info.st_mode) ? Link : Other;
}

QByteArray folderTree::stamp(const QStringList &folders, qint64 *newest) const
{
    QByteArray stamp;
    qint64 latest = 0;
    // Index -1 stamps the template folder itself before the listed folders. Each folder adds
    // "dev:ino:mtime:ctime;", for example "8:12:5.0:5.0;".
    for (qsizetype i = -1; i < folders.size(); ++i) {
        struct stat info;
        const int looked = i < 0 ? ::fstat(m_fd, &info)
                                 : ::fstatat(m_fd, QFile::encodeName(folders.at(i)).constData(),
                                     &info, AT_SYMLINK_NOFOLLOW);
        if (looked != 0 || !S_ISDIR(info.st_mode))
            return QByteArray();
        stamp += QByteArray::number(quint64(info.st_dev)) + ':'
            + QByteArray::number(quint64(info.st_ino)) + ':'
            + QByteArray::number(qint64(info.st_mtim.tv_sec)) + '.'
            + QByteArray::number(qint64(info.st_mtim.tv_nsec)) + ':'
            + QByteArray::number(qint64(info.st_ctim.tv_sec)) + '.'
            + QByteArray::number(qint64(info.st_ctim.tv_nsec)) + ';';
        for (const timespec &time : { info.st_mtim, info.st_ctim })
            latest = std::max(latest, qint64(time.tv_sec) * 1000000000 + time.tv_nsec);
    }
    if (newest)
        *newest = latest;
    return stamp;
}

QString folderTree::shownName(const QByteArray &name)
{
    QString shown;
    for (const char c : name) {
        const uchar byte = uchar(c);
        // Bytes below 0x80 are kept as they are; any other byte becomes "\x" and two lower-case
        // hex digits, so 0xFC is shown as "\xfc".
        shown += byte < 0x80 ? QString(QLatin1Char(c))
                             : QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0'));
    }
    return shown;
}
