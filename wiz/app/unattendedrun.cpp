#include "unattendedrun.h"

#include "foldertemplate.h"
#include "plugincatalog.h"
#include "templatesteps.h"

#include <cstdio>

int unattendedRun::run(wizRequest request, templateRunner::Attendance attendance)
{
    templateRunner runner(attendance);
    if (!request.templateFolder.isEmpty()) {
        pluginEntry entry;
        QString error;
        if (!pluginCatalog::folderEntry(
                request.templateFolder, pluginCatalog::WithoutIcons, &entry, &error)) {
            std::fprintf(stderr, "wiz: %s\n",
                qPrintable(folderTemplate::unusable(request.templateFolder, error)));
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
