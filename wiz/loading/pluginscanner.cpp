#include "pluginscanner.h"

#include "zelk_wizard_plugin.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#ifdef __linux__
#include <sys/prctl.h>
#endif

const char pluginScanner::scanArgument[] = "--scan-libraries";

namespace {

pluginScanner::iconReader readIcon = nullptr;
pluginScanner::copyPreparation prepareCopy = nullptr;

bool childErrorsShown = false;
// Far more than a record with its icon; a line longer than this is garbage.
const qsizetype longestRecord = 16 * 1024 * 1024;

QJsonObject verdict(const char *kind, const QString &reason = QString())
{
    return { { QStringLiteral("verdict"), QLatin1String(kind) },
        { QStringLiteral("reason"), reason } };
}

// A verdict that says nothing of the library: the next listing asks again.
QJsonObject transient(const QString &reason)
{
    QJsonObject record = verdict("leftout", reason);
    record.insert(QStringLiteral("transient"), true);
    return record;
}

QJsonObject describe(const QString &path, bool icons)
{
    pluginLibrary library(path);
    const bool loaded = library.load();
    QJsonObject record = [&]() -> QJsonObject {
        if (!loaded) {
            return library.refusal().isEmpty() ? verdict("noentry")
                                               : verdict("notloaded", library.refusal());
        }
        if (!library.hasFactory())
            return verdict("noentry");
        const QString stamp = library.stampRefusal();
        if (!stamp.isEmpty())
            return verdict("notloaded", stamp);
        zelk_wizard_plugin *plugin = library.create();
        if (!plugin) {
            return verdict("leftout",
                library.refusal().isEmpty()
                    ? QCoreApplication::translate("pluginScanner", "its factory gave no template")
                    : library.refusal());
        }
        QJsonObject listed = verdict("listed");
        try {
            // A copy of our own: the text may live in the library's memory.
            const QString title = plugin->description();
            listed.insert(QStringLiteral("title"), QString(title.constData(), title.size()));
        } catch (...) {
            library.release(plugin);
            return verdict("leftout",
                QCoreApplication::translate("pluginScanner", "its description() failed"));
        }
        if (!icons || !readIcon) {
            // Marked, so that a window, which shows them, asks again.
            listed.insert(QStringLiteral("iconNotAsked"), true);
        } else {
            try {
                const QByteArray png = readIcon(plugin);
                if (!png.isEmpty())
                    listed.insert(QStringLiteral("icon"), QString::fromLatin1(png.toBase64()));
            } catch (...) {
                // A template without its picture is still a template.
            }
        }
        listed.insert(QStringLiteral("about"), library.about());
        if (!library.release(plugin))
            return verdict("leftout", library.refusal());
        return listed;
    }();
    record.insert(QStringLiteral("path"), path);
    return pluginScanner::withKey(record, library.key());
}

int timeLimit()
{
    bool ok = false;
    const int limit = qEnvironmentVariableIntValue("WIZ_SCAN_TIME_LIMIT", &ok);
    return ok && limit > 0 ? limit : 5000;
}

QString scannerProgram()
{
    // Tests run the listing from their own programs, which are no wizard.
    const QString program = qEnvironmentVariable("WIZ_SCANNER");
    return program.isEmpty() ? QCoreApplication::applicationFilePath() : program;
}

// A library that made the child fault will do so again; a signal sent from
// outside (a kill, the system short of memory) says nothing of it.
bool isFault(int signal)
{
    switch (signal) {
    case SIGSEGV:
    case SIGBUS:
    case SIGILL:
    case SIGFPE:
    case SIGABRT:
    case SIGSYS:
    case SIGTRAP:
        return true;
    default:
        return false;
    }
}

// Why the child stopped before it answered for a library, from its wait status.
QJsonObject stopRecord(int status)
{
    if (WIFSIGNALED(status)) {
        const QString name = QString::fromLocal8Bit(strsignal(WTERMSIG(status)));
        if (isFault(WTERMSIG(status)))
            return verdict("leftout",
                QCoreApplication::translate("pluginScanner", "it crashed the listing (%1)")
                    .arg(name));
        return transient(
            QCoreApplication::translate("pluginScanner", "the listing was ended from outside (%1)")
                .arg(name));
    }
    return verdict("leftout",
        QCoreApplication::translate("pluginScanner", "it ended the listing with exit status %1")
            .arg(WEXITSTATUS(status)));
}

// One child at work: its process (and process group) and the read end of its records.
struct scanChild
{
    pid_t pid = -1;
    int records = -1;
    QByteArray pending; // read, not yet a whole line
    bool reaped = false;
};

// The descriptor moved above the standard ones, where a wizard started with
// one of them closed got it: the child puts its own there.
int aboveStandard(int fd)
{
    if (fd < 0 || fd > STDERR_FILENO)
        return fd;
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    ::close(fd);
    return moved;
}

// The pipes of a child: its records, the errno of a failed exec (closed by a
// successful one) and a descriptor on /dev/null for its standard ones. False,
// with why and nothing left open, when one cannot be made.
bool childPipes(int records[2], int failed[2], int *nowhere, QString *why)
{
    if (::pipe2(records, O_CLOEXEC) != 0) {
        *why = QString::fromLocal8Bit(strerror(errno));
        return false;
    }
    if (::pipe2(failed, O_CLOEXEC) != 0) {
        *why = QString::fromLocal8Bit(strerror(errno));
        ::close(records[0]);
        ::close(records[1]);
        return false;
    }
    records[1] = aboveStandard(records[1]);
    *nowhere = aboveStandard(::open("/dev/null", O_RDWR | O_CLOEXEC));
    if (*nowhere >= 0 && records[1] >= 0)
        return true;
    *why = QString::fromLocal8Bit(strerror(errno));
    for (const int fd : { records[0], records[1], failed[0], failed[1], *nowhere }) {
        if (fd >= 0)
            ::close(fd);
    }
    return false;
}

// The child's side after fork: it may only exec, or serve as a copy.
[[noreturn]] void becomeChild(const int records[2], const int failed[2], int nowhere, bool copy,
    const QStringList &paths, std::vector<char *> &argv, pid_t parent)
{
    const bool errorsShown = childErrorsShown;
    ::setpgid(0, 0);
#ifdef __linux__
    // Nor may it outlive a wizard that was ended meanwhile.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent)
        ::_exit(127);
#else
    (void)parent;
#endif
    ::close(records[0]);
    ::close(failed[0]);
    if (::dup2(nowhere, STDIN_FILENO) < 0 || ::dup2(nowhere, STDOUT_FILENO) < 0
        || (!errorsShown && ::dup2(nowhere, STDERR_FILENO) < 0))
        ::_exit(127);
    ::close(nowhere);
    if (copy) {
        // Started: the parent waits on this pipe only for the exec.
        ::close(failed[1]);
        if (prepareCopy)
            prepareCopy();
        ::_exit(pluginScanner::serve(records[1], paths, false));
    }
    // The records' descriptor is the one the program is told of.
    if (::fcntl(records[1], F_SETFD, 0) == 0)
        ::execv(argv[0], argv.data());
    const int error = errno;
    (void)!::write(failed[1], &error, sizeof error);
    ::_exit(127);
}

// Starts a child that lists paths on a descriptor of its own; false, with
// why, when none could start. Its standard output goes nowhere, so nothing a
// library prints can pass for a record, and nor does its standard input,
// which is the user's. It leads a process group of its own, so that whatever
// a library starts there ends with it.
//
// A parent without a window system (wiz --list, --paths, --help-template) is
// copied as it is: the copy has every library of the wizard mapped already,
// while a fresh start of the program costs as much as the whole listing did
// in process. Such a copy cannot draw, so it leaves the icons for a window to
// ask for later. A parent with a window system (the window, a run) starts
// the program afresh instead: a copy would share its display connection,
// and its threads would be missing in the copy.
bool startChild(const QStringList &paths, scanChild *child, QString *why)
{
    const bool copy = !QCoreApplication::instance()
        || !QCoreApplication::instance()->inherits("QGuiApplication");
    int records[2];
    int failed[2];
    int nowhere = -1;
    if (!childPipes(records, failed, &nowhere, why))
        return false;
    // Everything exec needs is made before fork: the child may only exec.
    QList<QByteArray> arguments { QFile::encodeName(scannerProgram()),
        QByteArray(pluginScanner::scanArgument), QByteArray::number(records[1]) };
    for (const QString &path : paths)
        arguments << QFile::encodeName(path);
    std::vector<char *> argv;
    for (QByteArray &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const pid_t parent = ::getpid();

    // Nothing buffered may be written twice, once by each process.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0)
        becomeChild(records, failed, nowhere, copy, paths, argv, parent);
    // Made here as well, so the group exists whichever process runs first.
    if (pid > 0)
        ::setpgid(pid, pid);
    ::close(records[1]);
    ::close(failed[1]);
    ::close(nowhere);
    int error = pid < 0 ? errno : 0;
    if (pid > 0 && ::read(failed[0], &error, sizeof error) == sizeof error)
        ::waitpid(pid, nullptr, 0);
    ::close(failed[0]);
    if (error != 0) {
        ::close(records[0]);
        *why = QString::fromLocal8Bit(strerror(error));
        return false;
    }
    ::fcntl(records[0], F_SETFL, ::fcntl(records[0], F_GETFL) | O_NONBLOCK);
    child->pid = pid;
    child->records = records[0];
    return true;
}

// Whether the child has ended, seen without reaping it: while it is not
// reaped, its number cannot name another process group.
bool hasEnded(pid_t pid)
{
    siginfo_t info;
    info.si_pid = 0;
    return ::waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0
        && info.si_pid == pid;
}

// Reads what the pipe holds now; false at its end.
bool readSome(scanChild *child)
{
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(child->records, buffer, sizeof buffer);
        if (got > 0) {
            child->pending.append(buffer, got);
            if (got < ssize_t(sizeof buffer) || child->pending.size() > 4 * longestRecord)
                return true;
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        return got < 0 && errno == EAGAIN;
    }
}

// Ends the child's process group (whatever a library started there too) and
// reaps the child; its status where it ended by itself before.
int endChild(scanChild *child)
{
    int status = 0;
    if (child->reaped)
        return status;
    ::kill(-child->pid, SIGKILL);
    ::kill(child->pid, SIGKILL);
    while (::waitpid(child->pid, &status, 0) < 0 && errno == EINTR) { }
    child->reaped = true;
    return status;
}

// Whether the record is the child's answer for what was asked: the same
// path and the same file.
bool names(const QJsonObject &record, const pluginScanner::request &asked)
{
    if (record.value(QStringLiteral("path")).toString() != asked.path)
        return false;
    const pluginLibrary::fileKey key = pluginScanner::keyOf(record);
    if (key.inode != 0)
        return key.device == asked.key.device && key.inode == asked.key.inode;
    // The child could not open the file at all: a refusal, which lists nothing.
    return record.value(QStringLiteral("verdict")).toString() != QLatin1String("listed");
}

// What one child gave: the records that named what was asked, in order; why
// it stopped short of the next one; and whether that was because a record
// named something else.
struct childOutcome
{
    QList<QJsonObject> records;
    QJsonObject stop;
    bool mismatch = false;
    bool notStarted = false;
};

// Takes the whole records the child has sent so far; true when no more are
// wanted: all came, or among several one named another library.
bool takeRecords(scanChild *child, const QList<pluginScanner::request> &asked, bool alone,
    childOutcome *outcome, bool *dropped, QElapsedTimer *sinceLast)
{
    qsizetype end = -1;
    while (outcome->records.size() < asked.size() && (end = child->pending.indexOf('\n')) >= 0) {
        const QJsonObject record = QJsonDocument::fromJson(child->pending.left(end)).object();
        child->pending.remove(0, end + 1);
        if (names(record, asked.at(outcome->records.size()))) {
            outcome->records << record;
            sinceLast->restart();
        } else if (alone) {
            *dropped = true;
        } else {
            outcome->mismatch = true;
            return true;
        }
    }
    if (outcome->records.size() == asked.size())
        return true;
    if (end < 0 && child->pending.size() > longestRecord) {
        child->pending.clear();
        if (!alone) {
            outcome->mismatch = true;
            return true;
        }
        *dropped = true;
    }
    return false;
}

// Waits up to step ms for more of the child's records, then looks whether
// it ended (and reaps it then, keeping its status).
void awaitChild(scanChild *child, int step, bool *atEnd, bool *ended, int *status)
{
    if (!*atEnd) {
        pollfd ready { child->records, POLLIN, 0 };
        if (::poll(&ready, 1, step) > 0)
            *atEnd = !readSome(child);
    } else {
        ::usleep(useconds_t(step) * 1000);
    }
    if (hasEnded(child->pid)) {
        // What it wrote before it ended is in the pipe by now.
        *status = endChild(child);
        *ended = true;
        if (!*atEnd)
            *atEnd = !readSome(child);
    }
}

// Lists the libraries in one child. Among several, a record that names
// another library than the next one ends the child there: from then on its
// records cannot be told apart. For a library alone, such records are
// dropped and the child heard to its end.
childOutcome listIn(const QList<pluginScanner::request> &asked, bool alone, int limit)
{
    childOutcome outcome;
    QStringList paths;
    for (const pluginScanner::request &library : asked)
        paths << library.path;
    scanChild child;
    QString why;
    if (!startChild(paths, &child, &why)) {
        outcome.stop = transient(
            QCoreApplication::translate("pluginScanner", "the listing could not start: %1")
                .arg(why));
        outcome.notStarted = true;
        return outcome;
    }
    QElapsedTimer sinceLast;
    sinceLast.start();
    bool atEnd = false;
    bool ended = false;
    bool dropped = false;
    int status = 0;
    while (!takeRecords(&child, asked, alone, &outcome, &dropped, &sinceLast)) {
        if (ended) {
            // A library whose every record named another leaves no answer;
            // its own crash or exit, where there was one, says more.
            outcome.stop = dropped && WIFEXITED(status) && WEXITSTATUS(status) == 0
                ? transient(QCoreApplication::translate(
                    "pluginScanner", "its listing named another library"))
                : stopRecord(status);
            break;
        }
        const qint64 left = limit - sinceLast.elapsed();
        if (left <= 0) {
            outcome.stop = transient(
                QCoreApplication::translate("pluginScanner", "it did not answer within %1 ms")
                    .arg(limit));
            break;
        }
        // In short steps: a process the library started may hold the pipe
        // open long after the child ended.
        awaitChild(&child, int(qMin<qint64>(left, 20)), &atEnd, &ended, &status);
    }
    endChild(&child);
    ::close(child.records);
    return outcome;
}

// Why the listing stopped at the library, as its record: a crash or an exit
// is the library's own and comes again with the same file.
QJsonObject stopped(QJsonObject stop, const pluginScanner::request &library)
{
    stop.insert(QStringLiteral("path"), library.path);
    return pluginScanner::withKey(stop, library.key);
}

} // namespace

int pluginScanner::serve(int records, const QStringList &paths, bool icons)
{
    for (const QString &path : paths) {
        const QByteArray line
            = QJsonDocument(describe(path, icons)).toJson(QJsonDocument::Compact) + '\n';
        // Out at once: a later library that ends the process must not take
        // this one's record with it.
        qsizetype done = 0;
        while (done < line.size()) {
            const ssize_t written
                = ::write(records, line.constData() + done, size_t(line.size() - done));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return 1;
            done += written;
        }
    }
    return 0;
}

QList<QJsonObject> pluginScanner::scan(const QList<request> &libraries)
{
    const int limit = timeLimit();
    QList<QJsonObject> records;
    QList<int> again;
    while (records.size() < libraries.size()) {
        const childOutcome got = listIn(libraries.mid(records.size()), false, limit);
        records += got.records;
        if (records.size() == libraries.size())
            break;
        if (got.notStarted) {
            while (records.size() < libraries.size())
                records << stopped(got.stop, libraries.at(records.size()));
            break;
        }
        if (got.mismatch) {
            again << int(records.size());
            records << QJsonObject();
        } else {
            records << stopped(got.stop, libraries.at(records.size()));
        }
    }
    for (const int i : std::as_const(again)) {
        const childOutcome got = listIn({ libraries.at(i) }, true, limit);
        records[i]
            = got.records.isEmpty() ? stopped(got.stop, libraries.at(i)) : got.records.first();
    }
    return records;
}

void pluginScanner::setIconReader(iconReader reader)
{
    readIcon = reader;
}

void pluginScanner::setCopyPreparation(copyPreparation prepare)
{
    prepareCopy = prepare;
}

void pluginScanner::showChildErrors(bool show)
{
    childErrorsShown = show;
}

QString pluginScanner::scannerIdentity()
{
    struct stat info;
    if (::stat(QFile::encodeName(scannerProgram()).constData(), &info) != 0)
        return QString();
    return QStringLiteral("%1:%2:%3.%4")
        .arg(info.st_ino)
        .arg(info.st_size)
        .arg(info.st_mtim.tv_sec)
        .arg(info.st_mtim.tv_nsec);
}

pluginLibrary::fileKey pluginScanner::keyOf(const QJsonObject &record)
{
    const auto number = [&record](const char *name) {
        return record.value(QLatin1String(name)).toString().toLongLong();
    };
    return { number("device"), number("inode"), number("size"), number("modified") };
}

QJsonObject pluginScanner::withKey(QJsonObject record, const pluginLibrary::fileKey &key)
{
    // Texts: a double would round a modification time in nanoseconds.
    record.insert(QStringLiteral("device"), QString::number(key.device));
    record.insert(QStringLiteral("inode"), QString::number(key.inode));
    record.insert(QStringLiteral("size"), QString::number(key.size));
    record.insert(QStringLiteral("modified"), QString::number(key.modified));
    return record;
}
