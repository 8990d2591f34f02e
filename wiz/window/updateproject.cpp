/*
 * Brings a recorded project folder up to the template version the wizard lists now, from a window.
 * run gets the folder, either given or picked in a chooser, and passes it to update. When update
 * refuses, run shows the cause in a warning and, for a folder picked in the chooser, opens the
 * chooser again at that folder. update checks the record, markers left in the folder and the
 * preparation refusal in that order, then builds a wizRequest and hands it to a templateRunner set
 * up for updating. The windowUser gets both closing messages before the run starts.
 */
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

// The folder the user picks, from start where given; else from the current
// folder when it is a recorded project (started from a terminal in it), else
// from where projects were made last.
QString chooseFolder(QWidget *parent, const QString &start)
{
    QString from = start;
    // The relative path is checked against the process's current folder, so a start from a
    // terminal inside a recorded project opens the chooser there.
    if (from.isEmpty())
        from = QFileInfo::exists(QStringLiteral(".wiz/project.json")) ? QDir::currentPath()
                                                                      : wizDialog::lastLocation();
    // A start that is not an existing folder, such as a remembered location since removed, falls
    // back to the home folder.
    if (!QFileInfo(from).isDir())
        from = QDir::homePath();
    return QFileDialog::getExistingDirectory(
        parent, tr("Update Project: Choose the Project Folder"), from);
}

QString versionText(const QString &version)
{
    // Both versions pass through here, so two records without a version compare equal as from ==
    // to.
    return version.isEmpty() ? tr("(no version)") : version;
}

} // namespace

int updateProject::run(QWidget *parent, const QString &given)
{
    windowUser user(parent);
    // A cancelled chooser gives an empty path, which skips the loop and ends with 1.
    QString chosen = given.isEmpty() ? chooseFolder(parent, QString()) : given;
    while (!chosen.isEmpty()) {
        // The path is made absolute and cleaned so that update can split it into parent and name:
        // "/work/demo/" becomes "/work/demo".
        const QString folder = QDir::cleanPath(QFileInfo(chosen).absoluteFilePath());
        QString cause;
        const int status = update(parent, user, folder, &cause);
        // An empty cause means the run was attempted or cancelled in a dialog, and its status
        // stands. Only a refusal loops.
        if (cause.isEmpty())
            return status;
        user.tell(tr("Cannot update %1: %2").arg(QDir::toNativeSeparators(folder), cause),
            QString(), runUser::Warning);
        // A folder picked by mistake: the chooser again, where it was.
        if (!given.isEmpty())
            return 1;
        chosen = chooseFolder(parent, folder);
    }
    return 1;
}

namespace updateProject {

// A template folder's options, asked again with the recorded answers filled in.
static bool askFolderOptions(QWidget *parent, const recordedTemplate &found, const QString &name,
    QStringList *options, QString *cause)
{
    const QString title = found.record.title;
    const QString from = versionText(found.record.version);
    const QString to = versionText(found.version);
    templateManifest manifest;
    QStringList errors;
    // The manifest is read at the same trust level as the entry: FolderOnly when trustBelow is
    // set.
    if (!templateJson::read(found.entry.folder, QStringLiteral(WIZ_VERSION), &manifest, &errors,
            found.entry.trustBelow ? folderTree::FolderOnly : folderTree::EveryPart)) {
        *cause = errors.value(0);
        return false;
    }
    // Only a version that asks something the record has no answer to marks it.
    bool asksNew = false;
    // An option counts as new only if it asks and no recorded key matches its name ignoring case.
    // For example, the recorded "Name" answers the option "name".
    for (const templateOption &option : manifest.options) {
        bool answered = false;
        for (auto it = found.record.options.constBegin(); it != found.record.options.constEnd();
             ++it)
            answered = answered || it.key().compare(option.name, Qt::CaseInsensitive) == 0;
        asksNew = asksNew || (option.ask && !answered);
    }
    //: %1 the project, %2 and %4 versions, %3 the template's title
    const QString intro = from == to
        ? tr("%1 was made with version %2 of \"%3\", the version at hand. Its answers are "
             "filled in.")
              .arg(name, from, title)
        : asksNew
        //: %1 the project, %2 and %4 versions, %3 the template's title
        ? tr("%1 was made with version %2 of \"%3\", and is updated to version %4. Its "
             "answers are filled in; options new in this version are marked (new).")
              .arg(name, from, title, to)
        //: %1 the project, %2 and %4 versions, %3 the template's title
        : tr("%1 was made with version %2 of \"%3\", and is updated to version %4. Its "
             "answers are filled in.")
              .arg(name, from, title, to);
    // Cancel here returns false with cause still empty, so run ends with 1 and shows no warning.
    return folderOptionsDialog::askForUpdate(
        manifest, name, found.record.options, intro, parent, options);
}

} // namespace updateProject

int updateProject::update(QWidget *parent, windowUser &user, const QString &folder, QString *cause)
{
    recordedTemplate found;
    if (!recordedTemplate::find(folder, &found, cause))
        return 1;
    *cause = recordedTemplate::markersLeft(folder, found.record);
    if (!cause->isEmpty())
        return 1;
    const QFileInfo info(folder);
    // "/work/demo" gives location "/work" and name "demo", the same pair that preparation::refusal
    // checks for a new project.
    const QString location = info.absolutePath();
    const QString name = info.fileName();
    *cause = preparation::refusal(location, name);
    if (!cause->isEmpty())
        return 1;
    const QString title = found.record.title;
    const QString from = versionText(found.record.version);
    const QString to = versionText(found.version);

    wizRequest request;
    request.location = location;
    request.project = name;
    request.key = title;
    // The first parameter is this program's path. The folder options or the recorded parameters
    // follow it.
    request.params << QCoreApplication::applicationFilePath();
    // Only the kind "folder" asks its options again. Any other kind reruns with its recorded
    // parameters unchanged.
    if (found.record.kind == QLatin1String("folder")) {
        QStringList options;
        if (!askFolderOptions(parent, found, name, &options, cause))
            return 1;
        request.params << options;
    } else {
        request.params << found.record.parameters;
    }

    // Both texts are set before the run; showProject picks one by whether the review left an
    // outcome.
    user.setUpdating(from == to
            ? tr("%1 is written again with version %2 of \"%3\".").arg(name, to, title)
            : tr("%1 is updated to version %2 of \"%3\".").arg(name, to, title),
        tr("%1 was up to date with version %2 of \"%3\": nothing was changed.")
            .arg(name, to, title));
    templateRunner runner(user);
    runner.setTemplateVersion(found.version);
    runner.updating(found.record.date);
    // The exit status is the runner's own, returned to run unchanged.
    return runner.run(*templateSteps::forEntry(found.entry), request);
}
