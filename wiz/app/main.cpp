#include "answers.h"
#include "commandline.h"
#include "consoleuser.h"
#include "modaldialogcloser.h"
#include "pluginicon.h"
#include "pluginscanner.h"
#include "templatetest.h"
#include "translations.h"
#include "unattendedrun.h"
#include "updateproject.h"
#include "wizdialog.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLoggingCategory>
#include <QUrl>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

bool hasDisplay()
{
    // Set but empty counts as not set, as it does for Qt itself.
    return !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

QtMessageHandler previousHandler = nullptr;
QtMessageHandler qtHandler = nullptr;

// The listing's lines read as they always have, without the name of their
// category before them.
void listingLines(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (context.category && std::strcmp(context.category, "wiz.listing") == 0)
        std::fprintf(stderr, "%s\n", qPrintable(message));
    else
        qtHandler(type, context, message);
}

// Where no window can be seen, the platform's notices about what it cannot do
// (size hints, a runtime folder) only bury the wizard's own lines. Anything
// critical still goes through.
void platformNoticeFilter(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const bool notice = type != QtCriticalMsg && type != QtFatalMsg
        && ((context.category && std::strncmp(context.category, "qt.qpa.", 7) == 0)
            || message.startsWith(QLatin1String("This plugin does not support"))
            || message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")));
    if (!notice)
        previousHandler(type, context, message);
}

int noDisplay(int argc, char *argv[])
{
    // Said in the user's language, which needs an application to load it.
    QCoreApplication app(argc, argv);
    translations::install();
    std::fprintf(stderr, "wiz: %s\nwiz: %s\n",
        qPrintable(QCoreApplication::translate("main",
            "no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is set).")),
        qPrintable(QCoreApplication::translate(
            "main", "to create a project without a window, give its options; see wiz --help.")));
    return 2;
}

bool headlessPlatform()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM").split(':').constFirst();
    return platform == "offscreen" || platform == "minimal";
}

int listingChild(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    previousHandler = qInstallMessageHandler(platformNoticeFilter);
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

// Update Project…: the window asks for the folder. With nobody there to ask,
// the folder is missing as any flag's value would be.
int chooseProjectToUpdate(int &argc, char *argv[], const wizRequest &request)
{
    if (request.batch || !hasDisplay() || headlessPlatform()) {
        QCoreApplication app(argc, argv);
        translations::install();
        std::fprintf(stderr, "wiz: %s\n", qPrintable(commandLine::updateNeedsProject()));
        return 1;
    }
    QApplication app(argc, argv);
    translations::install();
    QApplication::setWindowIcon(wizDialog::wizardIcon());
    return updateProject::run(nullptr);
}

} // namespace

int main(int argc, char *argv[])
{
    consoleUser::setFolderOpener([](const QString &folder) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
    });
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // The child that asks libraries what they are (see pluginScanner); no user flag.
    if (arguments.value(1) == QLatin1String(pluginScanner::scanArgument))
        return listingChild(argc, argv);
    // The one reading of the command line; the window and the run get it from here.
    const wizRequest request = commandLine::scan(arguments);
    // What a library says while it is listed is for whoever asked to see more.
    pluginScanner::showChildErrors(request.verbose);
    // The same who asked to see more, or where templates come from, see the
    // listing's lines; QT_LOGGING_RULES, read after these, still decides.
    if (request.verbose || request.answer == wizRequest::Paths)
        QLoggingCategory::setFilterRules(QStringLiteral("wiz.listing.debug=true"));
    qtHandler = qInstallMessageHandler(listingLines);
    // A misspelt flag is answered before anything runs: it must not reach a
    // template as one of its parameters and let the run go ahead without it.
    const bool answerOnly = request.badFlag || request.answer != wizRequest::Run;
    if (request.updateChooser && !answerOnly)
        return chooseProjectToUpdate(argc, argv, request);
    // None of these shows a window, and with --batch nobody is there to
    // answer one: each goes as it would on a build server, even on a display.
    // An update or undo asks nothing either (its review in the window is to come).
    const bool projectWork = !request.update.isEmpty() || !request.undo.isEmpty();
    if (answerOnly || request.batch || projectWork || !hasDisplay()) {
        if (!request.given)
            return noDisplay(argc, argv);
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Installed before any run, so that the handlers a run installs for a
    // while pass on to this one.
    if (headlessPlatform())
        previousHandler = qInstallMessageHandler(platformNoticeFilter);

    // An answer asks no library itself and shows no picture: no platform to start.
    if (answerOnly) {
        QCoreApplication app(argc, argv);
        translations::install();
        if (!request.badFlag && request.answer == wizRequest::TestTemplate)
            return templateTest::run(request);
        return answers::give(request, arguments);
    }

    // A template folder is data: it asks nothing and shows nothing, so where
    // nobody can see a window its run needs no platform. Starting and ending
    // one (its font configuration) cost an eighth of a large template's run.
    if (request.given && !request.templateFolder.isEmpty() && headlessPlatform()) {
        QCoreApplication app(argc, argv);
        translations::install();
        return unattendedRun::run(request, false);
    }

    QApplication app(argc, argv);
    translations::install();

    // Where nobody can see a window, the run goes without building one: its
    // text fields load the font database, which costs more than the rest of
    // the run. No question a template asks may make it wait.
    if (request.given && headlessPlatform()) {
        modalDialogCloser closer;
        closer.install();
        return unattendedRun::run(request, false);
    }

    return window(request);
}
