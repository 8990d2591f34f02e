#include "scratchspace.h"

#include "interruptguard.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#endif

namespace {

const QLatin1String prefix("wiz-dry-");

void pointSettingsAt(const QString &folder)
{
    for (const QSettings::Format format : { QSettings::NativeFormat, QSettings::IniFormat }) {
        QSettings::setPath(format, QSettings::UserScope, folder + QStringLiteral("/user"));
        QSettings::setPath(format, QSettings::SystemScope, folder + QStringLiteral("/system"));
    }
}

// The user's stored choices where a template reads them (Organization.conf
// and Organization/Application.conf), copied: a dry run or an update then
// renders what the real run would, and what the template stores goes to
// the copy. Links are passed over, and files too large to be choices.
void copyUserSettings(const QString &from, const QString &to)
{
    const qint64 largest = 1 << 20;
    const auto copyFolder = [&](const QString &source, const QString &target) {
        const QFileInfoList files = QDir(source).entryInfoList(
            { QStringLiteral("*.conf") }, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
        if (files.isEmpty() || !QDir().mkpath(target))
            return;
        for (const QFileInfo &file : files) {
            if (file.size() <= largest)
                QFile::copy(file.filePath(), target + QLatin1Char('/') + file.fileName());
        }
    };
    copyFolder(from, to);
    const QFileInfoList folders = QDir(from).entryInfoList(
        QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo &folder : folders)
        copyFolder(folder.filePath(), to + QLatin1Char('/') + folder.fileName());
}

// $TMPDIR when it is set; otherwise the user's runtime folder, which is
// private and in memory: a render there does not wait for a journalled disk
// to create and remove its folders.
QString scratchRoot()
{
    if (qEnvironmentVariableIsEmpty("TMPDIR")) {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir())
            return QDir::cleanPath(runtime);
    }
    return QDir::tempPath();
}

// Qt's own defaults on this platform, for the rest of a process that goes on.
void pointSettingsBack()
{
    const QString user = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    for (const QSettings::Format format : { QSettings::NativeFormat, QSettings::IniFormat }) {
        QSettings::setPath(format, QSettings::UserScope, user);
        QSettings::setPath(format, QSettings::SystemScope, QStringLiteral("/etc/xdg"));
    }
}

} // namespace

scratchSpace::scratchSpace()
    : m_dir(scratchRoot() + QLatin1Char('/') + prefix
        + QString::number(QCoreApplication::applicationPid()) + QStringLiteral("-XXXXXX"))
{
    m_dir.setAutoRemove(false);
    if (!m_dir.isValid())
        return;
    interruptGuard::setScratchFolder(QFile::encodeName(m_dir.path()));
    m_valid = QDir(m_dir.path()).mkdir(QStringLiteral("location"))
        && QDir(m_dir.path()).mkdir(QStringLiteral("settings"));
    copyUserSettings(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
        m_dir.filePath(QStringLiteral("settings/user")));
    pointSettingsAt(m_dir.filePath(QStringLiteral("settings")));
}

scratchSpace::~scratchSpace()
{
    pointSettingsBack();
    interruptGuard::setScratchFolder(QByteArray());
    if (m_dir.isValid())
        interruptGuard::removeTree(QFile::encodeName(m_dir.path()).constData());
}

QString scratchSpace::location() const
{
    return m_dir.filePath(QStringLiteral("location"));
}

void scratchSpace::removeStale()
{
#ifdef Q_OS_UNIX
    // Read with readdir: every run looks, and a temporary folder may hold
    // thousands of names, which QDir would match and look up one by one.
    const QByteArray root = QFile::encodeName(scratchRoot());
    DIR *temp = ::opendir(root.constData());
    if (!temp)
        return;
    const QByteArray start = QByteArray(prefix.data(), prefix.size());
    std::vector<QByteArray> stale;
    while (const dirent *entry = ::readdir(temp)) {
        const QByteArray name = QByteArray::fromRawData(entry->d_name, qstrlen(entry->d_name));
        if (!name.startsWith(start) || (entry->d_type != DT_DIR && entry->d_type != DT_UNKNOWN))
            continue;
        bool number = false;
        const qint64 pid = name.mid(start.size()).split('-').constFirst().toLongLong(&number);
        if (number && pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
            stale.push_back(root + '/' + name);
    }
    ::closedir(temp);
    for (const QByteArray &path : stale) {
        struct stat info;
        if (::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode)
            && info.st_uid == ::geteuid())
            interruptGuard::removeTree(path.constData());
    }
#endif
}
