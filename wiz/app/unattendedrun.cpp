#include "unattendedrun.h"

#include "consoleuser.h"
#include "foldertemplate.h"
#include "projectupdate.h"
#include "templaterunner.h"
#include "templatesteps.h"

#include <QJsonArray>

#include <new>

namespace {

// The options a template describes, by name; false where it describes none.
bool describedOptions(const pluginEntry &entry, QStringList *names)
{
    const QJsonArray options = entry.about.value(QLatin1String("options")).toArray();
    for (const QJsonValue &option : options)
        *names << option.toObject().value(QLatin1String("name")).toString();
    // A folder's manifest is all it takes: none described is none allowed.
    return !entry.folder.isEmpty() || !options.isEmpty();
}

} // namespace

bool unattendedRun::chosen(
    const wizRequest &request, pluginEntry *entry, QString *error, QStringList *titles)
{
    if (!request.templateFolder.isEmpty()) {
        // Read whole once, here: the run renders what was checked.
        QString mistakes;
        try {
            if (pluginCatalog::loadedFolder(
                    request.templateFolder, entry, &mistakes, request.trust))
                return true;
        } catch (const std::bad_alloc &) {
            *error = folderTemplate::tooLarge(request.templateFolder);
            return false;
        }
        *error = folderTemplate::unusable(request.templateFolder, mistakes);
        return false;
    }
    const QMap<QString, pluginEntry> entries
        = pluginCatalog::byTitle(pluginCatalog::scan(pluginCatalog::WithoutIcons));
    if (titles)
        *titles = entries.keys();
    const QString title = commandLine::matchingTitle(request.key, entries.keys());
    *entry = entries.value(title);
    return !title.isEmpty();
}

QString unattendedRun::optionRefusal(const wizRequest &request, const pluginEntry &entry)
{
    QStringList options;
    if (!describedOptions(entry, &options))
        return QString();
    // A library reads its arguments as it likes; a folder's names go without case.
    return commandLine::unknownOption(request.params.mid(1), options, entry.folder.isEmpty());
}

int unattendedRun::run(wizRequest request, bool display)
{
    consoleUser user(display);
    if (!request.update.isEmpty())
        return projectUpdate::update(request, user);
    if (!request.undo.isEmpty())
        return projectUpdate::undo(request, user);
    if (request.existing == wizRequest::Merge) {
        // A project this template made is updated with the options given;
        // any other keeps every file that would change.
        if (projectUpdate::recordedBy(request))
            return projectUpdate::update(request, user);
        request.existing = wizRequest::Keep;
    }
    templateRunner runner(user);
    pluginEntry entry;
    QString error;
    QStringList titles;
    const bool found = chosen(request, &entry, &error, &titles);
    if (!error.isEmpty()) {
        user.tell(error, QString(), runUser::Warning);
        return 1;
    }
    // The title as the template gives it, for the run and for its record.
    if (found)
        request.key = entry.title;
    if (found && commandLine::requestError(request).isEmpty()
        && request.existing != wizRequest::Unknown) {
        const QString refusal = optionRefusal(request, entry);
        if (!refusal.isEmpty()) {
            user.tell(refusal, QString(), runUser::Warning);
            return 1;
        }
    }
    return runner.runRequest(request, *templateSteps::forEntry(entry),
        request.templateFolder.isEmpty() ? &titles : nullptr, entry.about);
}
