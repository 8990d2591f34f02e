#include "startup.h"

#include "commandline.h"
#include "pluginscanner.h"
#include "translations.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <cstdio>
#include <cstring>

namespace {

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

// Size hints, a runtime folder: anything critical still goes through.
void platformNoticeFilter(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const bool notice = type != QtCriticalMsg && type != QtFatalMsg
        && ((context.category && std::strncmp(context.category, "qt.qpa.", 7) == 0)
            || message.startsWith(QLatin1String("This plugin does not support"))
            || message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")));
    if (!notice)
        previousHandler(type, context, message);
}

} // namespace

bool startup::hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

bool startup::headlessPlatform()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM").split(':').constFirst();
    return platform == "offscreen" || platform == "minimal";
}

void startup::prepare(const wizRequest &request)
{
    // What a library says while it is listed is for whoever asked to see more.
    pluginScanner::showChildErrors(request.verbose);
    // The same who asked to see more, or where templates come from, see the
    // listing's lines; QT_LOGGING_RULES, read after these, still decides.
    if (request.verbose || request.answer == wizRequest::Paths)
        QLoggingCategory::setFilterRules(QStringLiteral("wiz.listing.debug=true"));
    qtHandler = qInstallMessageHandler(listingLines);
}

void startup::quietPlatform()
{
    previousHandler = qInstallMessageHandler(platformNoticeFilter);
}

int startup::noDisplay(int argc, char *argv[])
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
