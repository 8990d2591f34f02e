/*
 * Generates a scripted-panel project from files embedded in the library. go() copies each embedded
 * template into the new project folder, names the class-named files after the project, and passes
 * their text through a replacement list. icon() and description() serve the host's list. The two
 * macros at the end export the factory, release, stamp and description functions.
 */
#include "panelwatch.h"

#include "embeded.h"
#include "plugin_icon.xpm"
#include "wiz_util.h"

QPixmap panelWatch::icon()
{
    return QPixmap(plugin_pixmap);
}

QString panelWatch::description()
{
    return QStringLiteral("Create C++ Scripted UI/Panel - Automatic (with Infodriver)");
}

void panelWatch::go(const QString &path, const QString &name, const QStringList &params)
{
    // Command-line options are not read, so an unattended run writes the same files as a run
    // started from the dialog.
    Q_UNUSED(params);
    const QString folder = path + QLatin1Char('/') + name + QLatin1Char('/');

    // Laid out as pairs of a text in the templates and its replacement: the class name, its upper
    // case and a fixed GUID become the project name, its upper case and a fresh GUID from
    // wiz::newGuid().
    const QStringList replace = {
        QStringLiteral("panelWatch"),
        name,
        QStringLiteral("PANELWATCH"),
        name.toUpper(),
        QStringLiteral("200E511A-08BA-4794-815C-212755C6298A"),
        wiz::newGuid(),
    };

    // The panel and the resource header keep their own names and take no list, so they are written
    // as embedded.
    wiz::savefile(qembed_findData("./panelWatch/p1.zelk_ui"), folder + "p1.zelk_ui");
    wiz::savefile(qembed_findData("./panelWatch/resource.h"), folder + "resource.h");
    wiz::savefile(qembed_findData("./panelWatch/panelWatch.cpp"), folder + name + ".cpp", replace);
    wiz::savefile(qembed_findData("./panelWatch/panelWatch.dsp"), folder + name + ".dsp", replace);
    wiz::savefile(qembed_findData("./panelWatch/panelWatch.dsw"), folder + name + ".dsw", replace);
    wiz::savefile(qembed_findData("./panelWatch/panelWatch.h"), folder + name + ".h", replace);
    wiz::savefile(qembed_findData("./panelWatch/panelWatch.rc"), folder + name + ".rc", replace);
    wiz::savefile(qembed_findData("./panelWatch/panelWatch.sln"), folder + name + ".sln", replace);
    wiz::savefile(
        qembed_findData("./panelWatch/panelWatch.vcxproj"), folder + name + ".vcxproj", replace);
    wiz::savefile(qembed_findData("./panelWatch/panelWatch.vcxproj.filters"),
        folder + name + ".vcxproj.filters", replace);
}

ZELK_WIZARD_PLUGIN(panelWatch)

ZELK_WIZARD_PLUGIN_DESCRIPTION([] {
    return QJsonObject {
        { "description",
            "A scripted panel component that follows an information driver: its class, "
            "resource script, panel and project files for Visual Studio." },
        { "version", ZELK_WIZARD_PLUGIN_VERSION },
        { "name", QJsonObject { { "rule", "identifier" } } },
    };
})
