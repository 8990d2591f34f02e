#include "answers.h"
#include "commandline.h"
#include "pluginscanner.h"
#include "startup.h"
#include "templatetest.h"
#include "translations.h"
#include "unattendedrun.h"
#include "windowlibrary.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // The child that asks libraries what they are (see pluginScanner); no user flag.
    if (arguments.value(1) == QLatin1String(pluginScanner::scanArgument))
        return windowLibrary::run(argc, argv, windowLibrary::ListingChild);
    // The one reading of the command line; the window and the run get it from here.
    const wizRequest request = commandLine::scan(arguments);
    startup::prepare(request);
    pluginScanner::setCopyPreparation(&windowLibrary::preload);
    // A misspelt flag is answered before anything runs: it must not reach a
    // template as one of its parameters and let the run go ahead without it.
    const bool answerOnly = request.badFlag || request.answer != wizRequest::Run;
    if (request.updateChooser && !answerOnly) {
        // Update Project…: the window asks for the folder. With nobody there
        // to ask, the folder is missing as any flag's value would be.
        if (!request.batch && startup::hasDisplay() && !startup::headlessPlatform())
            return windowLibrary::run(argc, argv, windowLibrary::ChooseUpdate);
        QCoreApplication app(argc, argv);
        translations::install();
        std::fprintf(stderr, "wiz: %s\n", qPrintable(commandLine::updateNeedsProject()));
        return 1;
    }
    // None of these shows a window, and with --batch nobody is there to
    // answer one: each goes as it would on a build server, even on a display.
    // An update or undo asks nothing either (its review in the window is to come).
    const bool projectWork = !request.update.isEmpty() || !request.undo.isEmpty();
    if (answerOnly || request.batch || projectWork || !startup::hasDisplay()) {
        if (!request.given)
            return startup::noDisplay(argc, argv);
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Installed before any run, so that the handlers a run installs for a
    // while pass on to this one.
    if (startup::headlessPlatform())
        startup::quietPlatform();

    // An answer asks no library itself and shows no picture: no platform to start.
    if (answerOnly) {
        QCoreApplication app(argc, argv);
        translations::install();
        if (!request.badFlag && request.answer == wizRequest::TestTemplate)
            return templateTest::run(request);
        return answers::give(request, arguments);
    }

    // A template folder is data: it asks nothing and shows nothing, so where
    // nobody can see a window its run needs neither a platform nor the window
    // library. Starting them cost a fifth of a large template's run.
    if (request.given && !request.templateFolder.isEmpty() && startup::headlessPlatform()) {
        QCoreApplication app(argc, argv);
        translations::install();
        return unattendedRun::run(request, false);
    }

    return windowLibrary::run(argc, argv, windowLibrary::Window);
}
