#ifndef REGULARFILE_H
#define REGULARFILE_H

#include <QByteArray>

#include <functional>
#include <sys/stat.h>

// A regular file read whole through the one descriptor that was checked, so
// that nothing swapped in by name after the check is read: opened below a
// folder descriptor without following a link and without blocking on a FIFO,
// looked at with fstat, read to its end. Each caller words the outcome its
// own way.
namespace regularFile {

enum class Outcome {
    Read,
    OpenFailed, // error: openat's errno (ELOOP for a symbolic link)
    StatFailed, // error: fstat's errno
    NotRegular, // info.st_mode says what it is
    Refused, // admit said no
    TooLarge, // info.st_size is more than the limit
    Grew, // it grew past the limit while it was read
    ReadFailed, // error: read's errno
};

struct Result
{
    Outcome outcome = Outcome::OpenFailed;
    int error = 0;
    struct stat info = {};
};

// Reads name below the folder dir, at most limit bytes, into *bytes. admit,
// where given, may refuse the file by its status before its size is looked at
// or a byte read. A file that shrank while it was read is read as it is.
Result read(int dir, const char *name, qint64 limit, QByteArray *bytes,
    const std::function<bool(const struct stat &)> &admit = {});

} // namespace regularFile

#endif
