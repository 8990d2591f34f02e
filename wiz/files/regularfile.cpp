#include "regularfile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Closed on every way out, an exception of a full memory included.
struct descriptor
{
    int fd;
    ~descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

regularFile::Outcome readAll(int fd, qint64 size, qint64 limit, QByteArray *bytes, int *error)
{
    // Read in place, asking for one byte more than the size: a regular file
    // that gives less has ended, so most files take one read. One that grew
    // meanwhile takes more room as it goes, up to limit.
    qsizetype have = 0;
    qsizetype room = qsizetype(std::min(size, limit)) + 1;
    bytes->resize(room);
    for (;;) {
        const ssize_t got = ::read(fd, bytes->data() + have, size_t(room - have));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            *error = errno;
            return regularFile::Outcome::ReadFailed;
        }
        have += got;
        if (have > limit)
            return regularFile::Outcome::Grew;
        if (have < room) {
            bytes->truncate(have);
            return regularFile::Outcome::Read;
        }
        room = qsizetype(std::min<qint64>(limit + 1, qint64(room) * 2));
        bytes->resize(room);
    }
}

} // namespace

regularFile::Result regularFile::read(int dir, const char *name, qint64 limit, QByteArray *bytes,
    const std::function<bool(const struct stat &)> &admit)
{
    bytes->clear();
    Result result;
    const descriptor file { ::openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC) };
    if (file.fd < 0)
        result.error = errno;
    else if (::fstat(file.fd, &result.info) != 0)
        result = { Outcome::StatFailed, errno, {} };
    else if (!S_ISREG(result.info.st_mode))
        result.outcome = Outcome::NotRegular;
    else if (admit && !admit(result.info))
        result.outcome = Outcome::Refused;
    else if (result.info.st_size > limit)
        result.outcome = Outcome::TooLarge;
    else
        result.outcome = readAll(file.fd, result.info.st_size, limit, bytes, &result.error);
    if (result.outcome != Outcome::Read)
        bytes->clear();
    return result;
}
