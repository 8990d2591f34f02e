/*
 * Builds and writes the record a real run leaves in its project folder. today gives the date the
 * record carries, and existing reads a record already there. make assembles a record from the
 * template's facts, the request and the hashes of the produced files. write puts the record into
 * the folder through the run's writer. It leaves alone a record that cannot be read or that names
 * another template, and it writes the first of the record's files last.
 */
#include "runrecorder.h"

#include "filehashes.h"
#include "projectrecord.h"
#include "projectwriter.h"
#include "sourcedate.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

QString runRecorder::today()
{
    // The same reading of SOURCE_DATE_EPOCH as a template folder's dates; one
    // it refuses leaves the record with the real date.
    QDateTime now;
    QString ignored;
    // The reason for refusing is not used; the fallback is the current UTC date.
    if (!sourceDate::now(&now, &ignored))
        now = QDateTime::currentDateTimeUtc();
    return now.date().toString(Qt::ISODate);
}

bool runRecorder::existing(const QString &location, const QString &project, projectRecord *record)
{
    QString ignored;
    return projectRecord::read(commandLine::projectFolder(location, project), record, &ignored);
}

projectRecord runRecorder::make(const QString &title, const templateStep::recordFacts &facts,
    const QString &libraryVersion, const wizRequest &request, const QStringList &guids,
    const QString &date, fileHashes &produced)
{
    projectRecord record;
    record.title = title;
    record.kind = facts.folder ? QStringLiteral("folder") : QStringLiteral("library");
    // A folder template records its own version and answers; a library records libraryVersion and
    // the request's parameters.
    record.version = facts.folder ? facts.version : libraryVersion;
    record.project = request.project;
    if (facts.folder)
        record.options = facts.options;
    else
        record.parameters = request.params.mid(1);
    record.guids = guids;
    record.date = date;
    const QString below = request.project + QLatin1Char('/');
    for (const hashedFile &file : produced.files()) {
        const QString path = file.path.mid(below.size());
        // Only files below the project with safe paths are recorded, relative to it; with project
        // "app", "app/src/main.c" is recorded as "src/main.c".
        if (file.path.startsWith(below) && projectRecord::isSafePath(path))
            record.addHashed(path, file.sha256, file.binary, produced.base(file.sha256),
                facts.sources.value(path));
    }
    return record;
}

QStringList runRecorder::write(projectWriter &writer, const QString &location,
    const QString &project, const projectRecord &record, QString *note)
{
    const QString folder = commandLine::projectFolder(location, project);
    if (QFileInfo::exists(folder + QStringLiteral("/.wiz/project.json"))) {
        projectRecord old;
        QString error;
        const bool readable = projectRecord::read(folder, &old, &error);
        // An unreadable record, or one with another title, sets the note and writes nothing; the
        // empty list means no failures.
        if (!readable || old.title != record.title) {
            *note = readable
                ? QCoreApplication::translate("runRecorder",
                    "%1 was made with the template \"%2\"; its record is left as it is")
                      .arg(QDir::toNativeSeparators(folder), old.title)
                : QCoreApplication::translate("runRecorder", "%1's record is left as it is: %2")
                      .arg(QDir::toNativeSeparators(folder), error);
            return QStringList();
        }
    }
    QStringList failed;
    // The blobs before the record that names them, so that a record is never
    // found without its bases.
    QList<QPair<QString, QByteArray>> files = record.toFiles();
    // The first entry of toFiles is moved to the end, so it is written after all the others.
    files.move(0, files.size() - 1);
    const QString bases = projectRecord::folderName() + QStringLiteral("/base/");
    for (const auto &file : files) {
        const QString path = project + QLatin1Char('/') + file.first;
        // Files under the base folder go through writeHashed, the rest through write.
        const projectWriter::Decision decision = file.first.startsWith(bases)
            ? writer.writeHashed(path, file.second)
            : writer.write(path, file.second);
        // A refusal is collected with the full native path, and the remaining files are still
        // written.
        if (decision.outcome == projectWriter::Refused)
            failed << QStringLiteral("%1: %2").arg(
                QDir::toNativeSeparators(location + QLatin1Char('/') + path), decision.reason);
    }
    return failed;
}
