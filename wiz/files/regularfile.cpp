#include "regularfile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

regularFile::Result regularFile::read(int dir, const char *name, qint64 limit, QByteArray *bytes,
    const std::function<bool(const struct stat &)> &admit)
{
    bytes->clear();
    Result result;
    const int fd = ::openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        result.error = errno;
        return result;
    }
    const auto finish = [&](Outcome outcome, int error = 0) {
        ::close(fd);
        result.outcome = outcome;
        result.error = error;
        if (outcome != Outcome::Read)
            bytes->clear();
        return result;
    };
    if (::fstat(fd, &result.info) != 0)
        return finish(Outcome::StatFailed, errno);
    if (!S_ISREG(result.info.st_mode))
        return finish(Outcome::NotRegular);
    if (admit && !admit(result.info))
        return finish(Outcome::Refused);
    if (result.info.st_size > limit)
        return finish(Outcome::TooLarge);
    // One byte more than its size, so the end is seen without growing.
    bytes->reserve(qsizetype(result.info.st_size) + 1);
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return finish(Outcome::ReadFailed, errno);
        if (got == 0)
            return finish(Outcome::Read);
        if (bytes->size() + got > limit)
            return finish(Outcome::Grew);
        bytes->append(buffer, qsizetype(got));
    }
}
