/*
 * Updates or undoes a project that wiz made. update reads the project's record and finds its
 * template by the recorded title in a fresh catalog scan, refusing when the title is gone or the
 * template's version is older than the recorded one. For a template folder, it drops recorded
 * options the template no longer asks, then hands everything to updateRun::run. recordedBy turns
 * an ordinary /path /project /key run into an update when that folder already holds a record of
 * the same template. Each failure is told through the given runUser and gives exit status 1.
 */
#include "projectupdate.h"

#include "plugincatalog.h"
#include "projectrecord.h"
#include "runuser.h"
#include "templatesteps.h"
#include "updaterun.h"
#include "versioncompare.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>

namespace {

// Every refusal is a warning naming the folder, and the exit status is 1.
int fail(runUser &user, const QString &folder, const QString &message)
{
    user.tell(QCoreApplication::translate("projectUpdate", "cannot update %1: %2")
                  .arg(QDir::toNativeSeparators(folder), message),
        QString(), runUser::Warning);
    return 1;
}

QString folderOf(const QString &given)
{
    // Relative paths, trailing slashes and ".." parts give one absolute folder, so "proj/" and
    // "./proj" name the same project.
    return QDir::cleanPath(QFileInfo(given).absoluteFilePath());
}

} // namespace

int projectUpdate::update(const wizRequest &request, runUser &user)
{
    const QString folder = folderOf(request.update);
    projectRecord record;
    QString error;
    if (!projectRecord::read(folder, &record, &error))
        return fail(user, folder, error);
    const QMap<QString, pluginEntry> entries
        = pluginCatalog::byTitle(pluginCatalog::scan(pluginCatalog::WithoutIcons));
    // The lookup is by exact title only.
    if (!entries.contains(record.title))
        return fail(user, folder,
            QCoreApplication::translate(
                "projectUpdate", "no template is titled \"%1\", which made it; see wiz --list")
                .arg(record.title));
    const pluginEntry entry = entries.value(record.title);
    const QString version = entry.about.value(QStringLiteral("version")).toString();
    // A record without a version skips the check. Otherwise a negative compareVersions, such as
    // 1.2 against a recorded 1.10, refuses the update; a template with no version is shown as "?".
    if (!record.version.isEmpty() && compareVersions(version, record.version) < 0)
        return fail(user, folder,
            QCoreApplication::translate(
                "projectUpdate", "the template \"%1\" is version %2, older than %3, which made it")
                .arg(record.title, version.isEmpty() ? QStringLiteral("?") : version,
                    record.version));
    // An option the template no longer has is no longer asked, and one it
    // never asks is computed again from the others.
    if (record.kind == QLatin1String("folder")) {
        // An option counts as known when it has no "ask" key or its "ask" is true; its name is
        // lowercased, so recorded names match regardless of case.
        QStringList known;
        for (const QJsonValue &option : entry.about.value(QStringLiteral("options")).toArray()) {
            if (option.toObject().value(QStringLiteral("ask")).toBool(true))
                known << option.toObject().value(QStringLiteral("name")).toString().toLower();
        }
        // The keys are copied before the loop, so removing from record.options does not disturb
        // the iteration.
        const QStringList recorded = record.options.keys();
        for (const QString &name : recorded) {
            if (!known.contains(name.toLower()))
                record.options.remove(name);
        }
    }
    return updateRun::run(folder, record, *templateSteps::forEntry(entry), version, request, user);
}

bool projectUpdate::recordedBy(wizRequest &request)
{
    const QString folder = commandLine::projectFolder(request.location, request.project);
    projectRecord record;
    QString error;
    // An empty project name returns false before any record is read; the /key is then matched
    // against the recorded title alone.
    if (request.project.isEmpty() || !projectRecord::read(folder, &record, &error)
        || commandLine::matchingTitle(request.key, { record.title }).isEmpty())
        return false;
    // Set only on success, so a false result leaves request as it was.
    request.update = folder;
    return true;
}

int projectUpdate::undo(const wizRequest &request, runUser &user)
{
    // The folder is normalised the same way as for update before the undo is handed over.
    return updateRun::undo(folderOf(request.undo), request, user);
}
