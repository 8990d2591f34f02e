/*
 * Checks, before an update, the template that made a recorded project. find reads the project's
 * record and looks its title up among the templates the catalog scan lists. It refuses a template
 * whose version ranks below the recorded one, and for a folder template it drops recorded answers
 * the template no longer asks. markersLeft works on its own: it looks through the files the record
 * marks conflicted for markers still in them.
 */
#include "recordedtemplate.h"

#include "projectfiles.h"
#include "textmerge.h"
#include "versioncompare.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>

bool recordedTemplate::find(const QString &folder, recordedTemplate *out, QString *error)
{
    if (!projectRecord::read(folder, &out->record, error))
        return false;
    // The template is found by its recorded title alone; the scan leaves icons out.
    const QMap<QString, pluginEntry> entries
        = pluginCatalog::byTitle(pluginCatalog::scan(pluginCatalog::WithoutIcons));
    const QString title = out->record.title;
    if (!entries.contains(title)) {
        *error = QCoreApplication::translate(
            "projectUpdate", "no template is titled \"%1\", which made it; see wiz --list")
                     .arg(title);
        return false;
    }
    out->entry = entries.value(title);
    out->version = out->entry.about.value(QStringLiteral("version")).toString();
    const QString made = out->record.version;
    // An empty recorded version skips the check. An empty current version is still compared, and
    // the message shows it as "?".
    if (!made.isEmpty() && compareVersions(out->version, made) < 0) {
        *error = QCoreApplication::translate(
            "projectUpdate", "the template \"%1\" is version %2, older than %3, which made it")
                     .arg(title, out->version.isEmpty() ? QStringLiteral("?") : out->version, made);
        return false;
    }
    // The answers as the template takes them again: an option it no longer
    // has, or one it computes itself, is not given.
    if (out->record.kind == QLatin1String("folder")) {
        QStringList asked;
        for (const QJsonValue &option :
            out->entry.about.value(QStringLiteral("options")).toArray()) {
            // An option without "ask" counts as asked. Names are compared lowercased, so a
            // recorded "Name" keeps the template's "name".
            if (option.toObject().value(QStringLiteral("ask")).toBool(true))
                asked << option.toObject().value(QStringLiteral("name")).toString().toLower();
        }
        // The keys are copied first, so removing entries from the map does not disturb the loop.
        const QStringList recorded = out->record.options.keys();
        for (const QString &name : recorded) {
            if (!asked.contains(name.toLower()))
                out->record.options.remove(name);
        }
    }
    return true;
}

QString recordedTemplate::markersLeft(const QString &folder, const projectRecord &record)
{
    for (const recordedFile &file : record.files) {
        QByteArray bytes;
        QString reason;
        // A file that is not marked conflicted, or cannot be read, is passed over. Only the first
        // file still holding markers is reported.
        if (file.conflicted
            && projectFiles::read(folder, file.path, &bytes, &reason) == projectFiles::Read
            && textMerge::hasConflictMarkers(bytes))
            return QCoreApplication::translate("updateRun",
                "%1 still holds the conflict markers of the last update; resolve them first")
                .arg(QDir::toNativeSeparators(folder + QLatin1Char('/') + file.path));
    }
    return QString();
}
