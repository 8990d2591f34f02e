#include "unattendedrun.h"

#include "consoleuser.h"
#include "foldertemplate.h"
#include "plugincatalog.h"
#include "projectupdate.h"
#include "templaterunner.h"
#include "templatesteps.h"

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
    if (!request.templateFolder.isEmpty()) {
        pluginEntry entry;
        QString error;
        if (!pluginCatalog::folderEntry(request.templateFolder, pluginCatalog::WithoutIcons, &entry,
                &error, request.trust)) {
            user.tell(folderTemplate::unusable(request.templateFolder, error), QString(),
                runUser::Warning);
            return 1;
        }
        request.key = entry.title;
        return runner.runRequest(request, *templateSteps::forEntry(entry), nullptr, entry.about);
    }
    const QMap<QString, pluginEntry> entries
        = pluginCatalog::byTitle(pluginCatalog::scan(pluginCatalog::WithoutIcons));
    const pluginEntry chosen = entries.value(request.key);
    const QStringList titles = entries.keys();
    return runner.runRequest(request, *templateSteps::forEntry(chosen), &titles, chosen.about);
}
