#include "projectupdate.h"

#include "projectrecord.h"
#include "recordedtemplate.h"
#include "runuser.h"
#include "templatesteps.h"
#include "updaterun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

int fail(runUser &user, const QString &folder, const QString &message)
{
    user.tell(QCoreApplication::translate("projectUpdate", "cannot update %1: %2")
                  .arg(QDir::toNativeSeparators(folder), message),
        QString(), runUser::Warning);
    return 1;
}

QString folderOf(const QString &given)
{
    return QDir::cleanPath(QFileInfo(given).absoluteFilePath());
}

} // namespace

int projectUpdate::update(const wizRequest &request, runUser &user)
{
    const QString folder = folderOf(request.update);
    recordedTemplate found;
    QString error;
    if (!recordedTemplate::find(folder, &found, &error))
        return fail(user, folder, error);
    return updateRun::run(
        folder, found.record, *templateSteps::forEntry(found.entry), found.version, request, user);
}

bool projectUpdate::recordedBy(wizRequest &request)
{
    const QString folder = commandLine::projectFolder(request.location, request.project);
    projectRecord record;
    QString error;
    if (request.project.isEmpty() || !projectRecord::read(folder, &record, &error)
        || commandLine::matchingTitle(request.key, { record.title }).isEmpty())
        return false;
    request.update = folder;
    return true;
}

int projectUpdate::undo(const wizRequest &request, runUser &user)
{
    return updateRun::undo(folderOf(request.undo), request, user);
}
