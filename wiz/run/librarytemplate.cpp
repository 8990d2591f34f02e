#include "librarytemplate.h"

#include "pluginlibrary.h"
#include "zelk_wizard_plugin.h"

#include <QCoreApplication>
#include <QDebug>

#include <exception>

templateStep::failure libraryTemplate::produce(const QString &location, const wizRequest &request)
{
    pluginLibrary library(m_libraryPath);
    if (!library.load()) {
        if (!library.refusal().isEmpty())
            qDebug().noquote() << QStringLiteral("Library %1 is not loaded: %2")
                                      .arg(m_libraryPath, library.refusal());
        return { QCoreApplication::translate("templateRunner", "Could not load library specified: ")
                + request.key,
            QCoreApplication::translate("templateRunner", "Oh Dear"), runUser::Information };
    }
    zelk_wizard_plugin *plugin = library.create();
    // A stamp the listing accepted may be another one by now: the user hears why.
    if (!plugin && !library.refusal().isEmpty())
        return failed(QCoreApplication::translate(
            "templateRunner", "the library of \"%1\" gave no template: %2")
                          .arg(request.key, library.refusal()));
    if (!plugin)
        return failed(
            QCoreApplication::translate("templateRunner", "the library of \"%1\" gave no template")
                .arg(request.key));

    QString error;
    try {
        plugin->go(location, request.project, request.params);
    } catch (const std::exception &thrown) {
        error = QString::fromLocal8Bit(thrown.what());
    } catch (...) {
        error = QCoreApplication::translate("templateRunner", "unknown exception");
    }
    // A destructor may still write; the run looks at the folder after it.
    // A release function that throws leaves the template's state unknown.
    if (!library.release(plugin) && error.isEmpty())
        error = library.refusal();
    if (!error.isEmpty())
        return failed(
            QCoreApplication::translate("templateRunner", "the template \"%1\" failed: %2")
                .arg(request.key, error));
    return {};
}
