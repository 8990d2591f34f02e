/*
 * Checks and makes the project folder below the location before a run writes into it. refusal()
 * looks at whatever already stands at the folder's path and gives an empty string when nothing is
 * there or when it is a folder the wizard may use. make() creates the folder through the writer,
 * and predict() tells without creating anything whether make() would fail.
 */
#include "preparation.h"

#include "commandline.h"
#include "projectwriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

QString cannotCreate(const QString &dir, const QString &reason)
{
    return QCoreApplication::translate("templateRunner", "cannot create %1: %2").arg(dir, reason);
}

} // namespace

QString preparation::refusal(const QString &location, const QString &name)
{
    const QString dir = commandLine::projectFolder(location, name);
#ifdef Q_OS_UNIX
    struct stat info;
    // lstat does not follow a link, so a link at the path is seen as a link; any failure of lstat,
    // a missing folder among them, leaves the decision to the writer.
    if (::lstat(QFile::encodeName(dir).constData(), &info) != 0)
        return QString();
    if (S_ISLNK(info.st_mode))
        return QCoreApplication::translate(
            "templateRunner", "%1 is a symbolic link; the wizard does not write through it.")
            .arg(dir);
    if (!S_ISDIR(info.st_mode))
        return QCoreApplication::translate("templateRunner", "%1 exists and is not a folder.")
            .arg(dir);
    // Only a folder owned by the effective user is written into.
    if (info.st_uid != ::geteuid())
        return QCoreApplication::translate(
            "templateRunner", "%1 belongs to another user; the wizard does not write into it.")
            .arg(dir);
#else
    // Away from Unix only a non-folder entry at the path is refused.
    const QFileInfo info(dir);
    if (info.exists() && !info.isDir())
        return QCoreApplication::translate("templateRunner", "%1 exists and is not a folder.")
            .arg(dir);
#endif
    return QString();
}

QString preparation::make(
    projectWriter &writer, const QString &location, const QString &name, bool *created)
{
    *created = false;
    const QString why = refusal(location, name);
    if (!why.isEmpty())
        return why;
    const projectWriter::Decision made = writer.makeFolder(name);
    // A refusal is checked again, so that an entry that appeared after the first check is named
    // rather than the writer's reason.
    if (made.outcome == projectWriter::Refused) {
        // Another run may have put something else there meanwhile.
        const QString now = refusal(location, name);
        return now.isEmpty() ? cannotCreate(commandLine::projectFolder(location, name), made.reason)
                             : now;
    }
    *created = made.outcome == projectWriter::Create;
    return QString();
}

QString preparation::predict(projectWriter &writer, const QString &location, const QString &name)
{
    const QString why = refusal(location, name);
    // A folder that exists and passed refusal() needs nothing made, so it is not planned.
    if (!why.isEmpty() || QFileInfo::exists(commandLine::projectFolder(location, name)))
        return why;
    // Whether a new entry of that name could be made in the location at all.
    const projectWriter::Decision entry = writer.plan(name, QByteArray());
    if (entry.outcome == projectWriter::Refused)
        return cannotCreate(commandLine::projectFolder(location, name), entry.reason);
    return QString();
}
