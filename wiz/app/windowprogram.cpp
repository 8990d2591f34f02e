#include "commandline.h"
#include "consoleuser.h"
#include "modaldialogcloser.h"
#include "pluginicon.h"
#include "pluginscanner.h"
#include "startup.h"
#include "translations.h"
#include "unattendedrun.h"
#include "updateproject.h"
#include "windowlibrary.h"
#include "wizdialog.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>

#include <unistd.h>

// The side of the program that needs a window system, loaded by the program
// only when it does (windowlibrary.h).

namespace {

int listingChild(int &argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    startup::quietPlatform();
    QApplication app(argc, argv);
    pluginScanner::setIconReader(&pluginIcon::png);
    bool ok = false;
    const int records = QCoreApplication::arguments().value(2).toInt(&ok);
    return ok && records > STDERR_FILENO
        ? pluginScanner::serve(records, QCoreApplication::arguments().mid(3), true)
        : 127;
}

// The window, which runs the request when it is shown where one was given.
int window(const wizRequest &request)
{
    // "wiz --template DIR" alone opens the window on that template; with a
    // project or location it runs unattended like any other request.
    const bool windowOnFolder = !request.templateFolder.isEmpty() && request.project.isEmpty()
        && request.location.isEmpty() && request.key.isEmpty() && request.params.size() <= 1
        && !request.dryRun;

    QApplication::setWindowIcon(wizDialog::wizardIcon());
    wizDialog dialog(nullptr, nullptr, true);
    dialog.setTemplateFolder(request.templateFolder, request.trust);
    if (request.given && !windowOnFolder)
        dialog.runOnShow(request.location, request.project,
            [&request] { return unattendedRun::run(request, true); });
    dialog.exec();
    return dialog.exitStatus();
}

int run(int &argc, char *argv[], const wizRequest &request)
{
    QApplication app(argc, argv);
    translations::install();
    // Where nobody can see a window, the run goes without building one: its
    // text fields load the font database, which costs more than the rest of
    // the run. No question a template asks may make it wait.
    if (request.given && startup::headlessPlatform()) {
        modalDialogCloser closer;
        closer.install();
        return unattendedRun::run(request, false);
    }
    return window(request);
}

// Update Project…: the window asks for the folder.
int chooseProjectToUpdate(int &argc, char *argv[])
{
    QApplication app(argc, argv);
    translations::install();
    QApplication::setWindowIcon(wizDialog::wizardIcon());
    return updateProject::run(nullptr);
}

} // namespace

extern "C" Q_DECL_EXPORT int zelk_wizard_window_main(int *argc, char **argv, int part)
{
    consoleUser::setFolderOpener([](const QString &folder) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
    });
    if (part == windowLibrary::ListingChild)
        return listingChild(*argc, argv);
    if (part == windowLibrary::ChooseUpdate)
        return chooseProjectToUpdate(*argc, argv);
    QStringList arguments;
    for (int i = 0; i < *argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // Read again for this side's own copy of the layers; the program's
    // handlers and filter rules are Qt's and set already.
    const wizRequest request = commandLine::scan(arguments);
    pluginScanner::showChildErrors(request.verbose);
    return run(*argc, argv, request);
}
