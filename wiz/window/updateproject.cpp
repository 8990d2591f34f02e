#include "updateproject.h"

#include "folderoptionsdialog.h"
#include "foldertree.h"
#include "preparation.h"
#include "recordedtemplate.h"
#include "templaterunner.h"
#include "templatesteps.h"
#include "windowuser.h"
#include "wizdialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("updateProject", text);
}

// The folder the user picks, starting where projects were made last.
QString chooseFolder(QWidget *parent)
{
    QString start = wizDialog::lastLocation();
    if (!QFileInfo(start).isDir())
        start = QDir::homePath();
    return QFileDialog::getExistingDirectory(
        parent, tr("Update Project: Choose the Project Folder"), start);
}

} // namespace

int updateProject::run(QWidget *parent, const QString &given)
{
    windowUser user(parent);
    user.setUpdating(true);
    const QString chosen = given.isEmpty() ? chooseFolder(parent) : given;
    if (chosen.isEmpty())
        return 1;
    const QString folder = QDir::cleanPath(QFileInfo(chosen).absoluteFilePath());
    const auto refuse = [&](const QString &cause) {
        user.tell(tr("Cannot update %1: %2").arg(QDir::toNativeSeparators(folder), cause),
            QString(), runUser::Warning);
        return 1;
    };

    recordedTemplate found;
    QString error;
    if (!recordedTemplate::find(folder, &found, &error))
        return refuse(error);
    const QString markers = recordedTemplate::markersLeft(folder, found.record);
    if (!markers.isEmpty())
        return refuse(markers);
    const QFileInfo info(folder);
    const QString location = info.absolutePath();
    const QString name = info.fileName();
    const QString refusal = preparation::refusal(location, name);
    if (!refusal.isEmpty())
        return refuse(refusal);

    wizRequest request;
    request.location = location;
    request.project = name;
    request.key = found.record.title;
    request.params << QCoreApplication::applicationFilePath();
    if (found.record.kind == QLatin1String("folder")) {
        templateManifest manifest;
        QStringList errors;
        if (!templateJson::read(found.entry.folder, QStringLiteral(WIZ_VERSION), &manifest, &errors,
                found.entry.trustBelow ? folderTree::FolderOnly : folderTree::EveryPart))
            return refuse(errors.value(0));
        QStringList options;
        if (!folderOptionsDialog::askForUpdate(
                manifest, name, found.record.options, parent, &options))
            return 1;
        request.params << options;
    } else {
        request.params << found.record.parameters;
    }

    templateRunner runner(user);
    runner.setTemplateVersion(found.version);
    runner.updating(found.record.date);
    return runner.run(*templateSteps::forEntry(found.entry), request);
}
