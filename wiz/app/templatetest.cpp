#include "templatetest.h"

#include "foldertemplate.h"
#include "interruptguard.h"
#include "mergemodule.h"
#include "plugincatalog.h"
#include "projectwriter.h"
#include "regularfile.h"
#include "terminal.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The date every case is made on (2000-01-01), as the kit's template tests
// use it, so that an expected tree holds its dates as they are.
const char fixedDate[] = "946684800";
const int caseTimeoutMs = 60000;

// A name as a diff shows it: printable, one line.
QByteArray shown(const QString &name)
{
    return terminal::printable(name).replace(QLatin1Char('\n'), QLatin1Char('?')).toUtf8();
}

// The files below dir (hidden ones too) by their names relative to it; the
// wizard's record .wiz at the top is its own, not the template's.
QMap<QString, QString> filesBelow(const QString &dir)
{
    QMap<QString, QString> files;
    if (dir.isEmpty())
        return files;
    // A link is never followed out of the folder; the wizard writes none.
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
        QDirIterator::Subdirectories);
    const QDir base(dir);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = base.relativeFilePath(path);
        if (!name.startsWith(QLatin1String(".wiz/")))
            files.insert(name, path);
    }
    return files;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The unified diff of two texts, labelled fromName and toName, from the merge
// library; without it, one line that says they differ.
QByteArray unifiedDiff(const QByteArray &from, const QByteArray &to, const QByteArray &fromName,
    const QByteArray &toName)
{
    const mergeModule::Result diff = mergeModule::instance().diff(from, fromName, to, toName);
    const qsizetype header = diff.bytes.indexOf("\n--- ");
    if (diff.status != mergeModule::Clean || header < 0)
        return "files " + fromName + " and " + toName + " differ\n";
    // The lines for version control before the labels go.
    return diff.bytes.mid(header + 1);
}

// What differs between the expected files and those written, as a diff whose
// lines, like diff's own, are never translated.
QByteArray differences(
    const QMap<QString, QString> &expected, const QMap<QString, QString> &written)
{
    QByteArray report;
    QStringList names = expected.keys() + written.keys();
    names.sort();
    names.removeDuplicates();
    for (const QString &name : std::as_const(names)) {
        if (!written.contains(name)) {
            report += "only expected: " + shown(name) + '\n';
            continue;
        }
        if (!expected.contains(name)) {
            report += "only written: " + shown(name) + '\n';
            continue;
        }
        const QByteArray want = readAll(expected.value(name));
        const QByteArray got = readAll(written.value(name));
        if (want == got)
            continue;
        if (want.contains('\0') || got.contains('\0')) {
            report += "binary files expected/" + shown(name) + " and written/" + shown(name)
                + " differ\n";
            continue;
        }
        report += unifiedDiff(want, got, "expected/" + shown(name), "written/" + shown(name));
    }
    return report;
}

// A scratch run of the program itself, sealed from the user's settings,
// remembered answers and language, as on a build server.
struct caseRun
{
    int status = -1;
    QByteArray err;
    bool finished = false;
};

caseRun runWizard(const QString &folder, const QStringList &arguments, const QString &scratch,
    const QString &location, bool trust)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("LANGUAGE"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const char *own : { "config", "data", "cache", "runtime", "work" })
        QDir(scratch).mkpath(QLatin1String(own));
    QFile::setPermissions(scratch + QStringLiteral("/runtime"),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), scratch + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), scratch + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), scratch + QStringLiteral("/cache"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), scratch + QStringLiteral("/runtime"));
    environment.insert(QStringLiteral("WIZ_FIXED_GUIDS"), QStringLiteral("1"));
    environment.insert(QStringLiteral("SOURCE_DATE_EPOCH"), QLatin1String(fixedDate));

    QStringList all { QStringLiteral("--batch"), QStringLiteral("--template"), folder,
        QStringLiteral("/path=") + location };
    if (trust)
        all << QStringLiteral("--trust");
    QProcess process;
    process.setProgram(QCoreApplication::applicationFilePath());
    process.setArguments(all + arguments);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(scratch + QStringLiteral("/work"));
    process.setStandardOutputFile(QProcess::nullDevice());
    // A run left behind by an interrupted test would write on into a scratch
    // folder that is gone; it ends, and cleans up, with this process.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    process.start();
    caseRun run;
    if (!process.waitForFinished(caseTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.finished = true;
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.err = process.readAllStandardError();
    return run;
}

// Removes the folder name in the folder open as parent, and all below it,
// without following a link anywhere.
bool removeTree(int parent, const char *name)
{
    const int dir = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0)
        return errno == ENOENT;
    DIR *entries = fdopendir(dir);
    if (!entries) {
        close(dir);
        return false;
    }
    bool ok = true;
    while (const dirent *entry = readdir(entries)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        struct stat status;
        if (fstatat(dir, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
            ok = false;
            continue;
        }
        if (S_ISDIR(status.st_mode))
            ok = removeTree(dir, entry->d_name) && ok;
        else
            ok = unlinkat(dir, entry->d_name, 0) == 0 && ok;
    }
    closedir(entries);
    return unlinkat(parent, name, AT_REMOVEDIR) == 0 && ok;
}

// Replaces caseDir/expected with exactly the files written: built beside it
// and swapped in at once, so an interrupted bless leaves the old tree whole.
QString bless(const QString &caseDir, const QMap<QString, QString> &written)
{
    const auto failure = [](const QString &what, const QString &reason) {
        return QCoreApplication::translate("templateTest", "cannot write %1: %2").arg(what, reason);
    };
    const auto systemError = [] { return QString::fromLocal8Bit(std::strerror(errno)); };
    const char newName[] = ".expected.new";
    const QString expected = QStringLiteral("expected/");
    const int dir = open(
        QFile::encodeName(caseDir).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0)
        return failure(expected, systemError());
    // What an interrupted bless left.
    removeTree(dir, newName);
    QString error;
    {
        // The wizard's own writer: folders walked by descriptor, no link followed.
        projectWriter writer(caseDir);
        const QString fresh = QLatin1String(newName) + QLatin1Char('/');
        projectWriter::Decision made = writer.makeFolder(QLatin1String(newName));
        // One left by an interrupted bless that could not be removed is no fresh folder.
        if (made.outcome != projectWriter::Create)
            error = failure(expected,
                made.reason.isEmpty() ? QString::fromLocal8Bit(std::strerror(EEXIST))
                                      : made.reason);
        for (auto it = written.begin(); error.isEmpty() && it != written.end(); ++it) {
            struct stat status;
            const bool executable = ::stat(QFile::encodeName(it.value()).constData(), &status) == 0
                && (status.st_mode & S_IXUSR);
            made = writer.write(fresh + it.key(), readAll(it.value()), executable);
            if (made.outcome != projectWriter::Create)
                error = failure(expected + it.key(), made.reason);
        }
    }
    if (error.isEmpty()) {
        // Swapped at once where there is an old tree, then the old one removed.
        if (renameat2(dir, newName, dir, "expected", RENAME_EXCHANGE) != 0
            && (errno != ENOENT || renameat2(dir, newName, dir, "expected", RENAME_NOREPLACE) != 0))
            error = failure(expected, systemError());
    }
    removeTree(dir, newName);
    close(dir);
    return error;
}

// The case's own small file name, read through no link.
enum class caseFile { Absent, Read, Unusable };
caseFile readCaseFile(const QString &caseDir, const char *name, QByteArray *bytes)
{
    const QByteArray path = QFile::encodeName(caseDir + QLatin1Char('/') + QLatin1String(name));
    const regularFile::Result read
        = regularFile::read(AT_FDCWD, path.constData(), 1024 * 1024, bytes);
    if (read.outcome == regularFile::Outcome::Read)
        return caseFile::Read;
    return read.outcome == regularFile::Outcome::OpenFailed && read.error == ENOENT
        ? caseFile::Absent
        : caseFile::Unusable;
}

QString unusable(const char *name)
{
    return QCoreApplication::translate(
        "templateTest", "cannot read %1: it must be a file of at most 1 MiB, not a link")
        .arg(QLatin1String(name));
}

struct caseOutcome
{
    enum { Passed, Blessed, Failed } result = Failed;
    QString reason; // why it failed, one line
    QByteArray details; // the diff, or the run's standard error
};

// The run's arguments from the case's file args, or why there are none.
QString caseArguments(const QString &caseDir, QStringList *arguments)
{
    QByteArray args;
    const caseFile argsFile = readCaseFile(caseDir, "args", &args);
    if (argsFile == caseFile::Unusable)
        return unusable("args");
    if (argsFile == caseFile::Absent)
        return QCoreApplication::translate(
            "templateTest", "no file args (the run's arguments, one a line)");
    for (QString line : QString::fromUtf8(args).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty())
            continue;
        // The location is the case's own scratch folder, the template DIR.
        if (line.startsWith(QLatin1String("/path=")) || line == QLatin1String("--template")
            || line == QLatin1String("--test-template"))
            return QCoreApplication::translate("templateTest",
                "args may not hold %1: each case has its own location and runs "
                "the template under test")
                .arg(line.section(QLatin1Char('='), 0, 0));
        *arguments << line;
    }
    return QString();
}

// The exit status the case expects (0 without a file status), or why it cannot be read.
QString caseStatus(const QString &caseDir, int *status)
{
    QByteArray text;
    const caseFile statusFile = readCaseFile(caseDir, "status", &text);
    if (statusFile == caseFile::Unusable)
        return unusable("status");
    *status = 0;
    bool ok = true;
    if (statusFile == caseFile::Read)
        *status = text.trimmed().toInt(&ok);
    return ok ? QString()
              : QCoreApplication::translate("templateTest", "the file status holds no exit status");
}

// Why the run's standard error does not hold each line of the case's file
// stderr, each as part of one of its lines; or nothing.
QString missingErrorLine(const QString &caseDir, const QByteArray &err)
{
    QByteArray mustHold;
    const caseFile stderrFile = readCaseFile(caseDir, "stderr", &mustHold);
    if (stderrFile == caseFile::Unusable)
        return unusable("stderr");
    const QList<QByteArray> got = err.split('\n');
    for (QByteArray line : mustHold.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty()
            && std::none_of(got.begin(), got.end(),
                [&line](const QByteArray &have) { return have.contains(line); }))
            return QCoreApplication::translate(
                "templateTest", "standard error lacks the line \"%1\"")
                .arg(QString::fromUtf8(line));
    }
    return QString();
}

// The project the run made in location compared with the case's expected/,
// or written there with --bless.
caseOutcome comparedProject(const QString &caseDir, const QString &location, bool blessing)
{
    caseOutcome outcome;
    const QString expectedDir = caseDir + QStringLiteral("/expected");
    const QStringList made = QDir(location).entryList(
        QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QString project;
    if (made.size() == 1 && QFileInfo(location + QLatin1Char('/') + made.first()).isDir())
        project = location + QLatin1Char('/') + made.first();
    const QMap<QString, QString> written = filesBelow(project);
    if (blessing) {
        outcome.reason = project.isEmpty()
            ? QCoreApplication::translate("templateTest", "the run made no project folder")
            : bless(caseDir, written);
        if (outcome.reason.isEmpty())
            outcome.result = caseOutcome::Blessed;
        return outcome;
    }
    if (!QFileInfo(expectedDir).isDir()) {
        outcome.reason = QCoreApplication::translate(
            "templateTest", "no folder expected/ (write it with --bless)");
        return outcome;
    }
    outcome.details = differences(filesBelow(expectedDir), written);
    if (outcome.details.isEmpty())
        outcome.result = caseOutcome::Passed;
    else
        outcome.reason = QCoreApplication::translate("templateTest", "the files differ");
    return outcome;
}

caseOutcome runCase(const QString &folder, const QString &caseDir, const QString &scratch,
    const wizRequest &request)
{
    caseOutcome outcome;
    QStringList arguments;
    int expectedStatus = 0;
    outcome.reason = caseArguments(caseDir, &arguments);
    if (outcome.reason.isEmpty())
        outcome.reason = caseStatus(caseDir, &expectedStatus);
    if (!outcome.reason.isEmpty())
        return outcome;

    const QString location = scratch + QStringLiteral("/location");
    QDir().mkpath(location);
    const caseRun run = runWizard(folder, arguments, scratch, location, request.trust);
    if (!run.finished) {
        outcome.reason
            = QCoreApplication::translate("templateTest", "the run did not finish in %1 seconds")
                  .arg(caseTimeoutMs / 1000);
        return outcome;
    }
    if (run.status != expectedStatus)
        outcome.reason = QCoreApplication::translate("templateTest", "exit status %1, expected %2")
                             .arg(run.status)
                             .arg(expectedStatus);
    else
        outcome.reason = missingErrorLine(caseDir, run.err);
    if (!outcome.reason.isEmpty()) {
        outcome.details = run.err;
        return outcome;
    }
    // A case that expects a failure and no tree has nothing more to compare.
    if (expectedStatus != 0 && !QFileInfo(caseDir + QStringLiteral("/expected")).isDir()) {
        outcome.result = caseOutcome::Passed;
        return outcome;
    }
    return comparedProject(caseDir, location, request.bless);
}

void print(const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

} // namespace

int templateTest::run(const wizRequest &request)
{
    const QString folder = QDir(request.testFolder).absolutePath();
    // Whether the template can be used at all is told once, with its mistakes.
    pluginEntry entry;
    QString mistakes;
    if (!pluginCatalog::folderEntry(
            folder, pluginCatalog::WithoutIcons, &entry, &mistakes, request.trust)) {
        std::fprintf(stderr, "wiz: %s\n",
            qPrintable(terminal::printable(folderTemplate::unusable(folder, mistakes))));
        return 1;
    }
    const QString tests = folder + QStringLiteral("/tests");
    const QStringList cases = QDir(tests).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    if (cases.isEmpty()) {
        std::fprintf(stderr, "wiz: %s\n",
            qPrintable(terminal::printable(QCoreApplication::translate("templateTest",
                "%1 has no test cases: each is a folder %1/CASE with a file args (the "
                "arguments, one a line) and a folder expected")
                                               .arg(tests))));
        return 1;
    }
    // Ctrl+C or a signal ends the test as it ends a run: its scratch folder removed.
    interruptGuard guard;
    QTemporaryDir scratch(QDir::tempPath() + QStringLiteral("/wiz-test-XXXXXX"));
    if (!scratch.isValid()) {
        std::fprintf(stderr, "wiz: %s\n",
            qPrintable(
                QCoreApplication::translate("templateTest", "cannot make a scratch folder: %1")
                    .arg(scratch.errorString())));
        return 1;
    }
    interruptGuard::setScratchFolder(QFile::encodeName(scratch.path()));
    struct forget
    {
        ~forget() { interruptGuard::setScratchFolder(QByteArray()); }
    } beforeRemoval;
    int failed = 0;
    for (qsizetype i = 0; i < cases.size(); ++i) {
        const QString &name = cases.at(i);
        const caseOutcome outcome = runCase(folder, tests + QLatin1Char('/') + name,
            scratch.path() + QLatin1Char('/') + QString::number(i), request);
        // The first word of each line is for scripts, as diff's headers are:
        // never translated.
        const QByteArray shownName = terminal::printable(name).toUtf8();
        switch (outcome.result) {
        case caseOutcome::Passed:
            print("pass " + shownName + '\n');
            break;
        case caseOutcome::Blessed:
            print("blessed " + shownName + '\n');
            break;
        case caseOutcome::Failed:
            ++failed;
            print("FAIL " + shownName + ": " + terminal::printable(outcome.reason).toUtf8() + '\n');
            print(outcome.details);
            break;
        }
        std::fflush(stdout);
    }
    if (failed == 0)
        return 0;
    std::fprintf(stderr, "wiz: %s\n",
        qPrintable(QCoreApplication::translate("templateTest", "%1 of %2 test cases of %3 failed")
                       .arg(failed)
                       .arg(cases.size())
                       .arg(terminal::printable(folder))));
    return 1;
}
