/*
 * Updates a recorded project to what its template renders now, and undoes the last such update.
 * run() refuses while conflict markers are left, then renders the template in a scratch space with
 * the recorded answers, GUIDs and date. It reads the user's current files and lets updatePlanner
 * plan from the record, those files and the render. Unless it is a dry run, it saves undo copies
 * under .wiz/undo, then applies writes, set-asides and removals, and writes the next record.
 * undo() checks every listed file before touching any, puts back the old bytes and record, then
 * forgets the undo data.
 */
#include "updaterun.h"

#include "filesink.h"
#include "foldersnapshot.h"
#include "guidsource.h"
#include "interruptguard.h"
#include "options.h"
#include "projectfiles.h"
#include "projectwriter.h"
#include "recordedtemplate.h"
#include "runrecorder.h"
#include "runreport.h"
#include "runuser.h"
#include "scratchspace.h"
#include "templatestep.h"
#include "textmerge.h"
#include "updateplanner.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("updateRun", text);
}

// Every refusal in this file is told as a warning and ends the run with status 1.
int fail(runUser &user, const QString &message)
{
    user.tell(message, QString(), runUser::Warning);
    return 1;
}

// Matches exactly 64 lowercase hex digits over the whole string. Any value from an undo list has
// to pass this before it is used as a file name.
bool isHash(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("\\A[0-9a-f]{64}\\z"));
    return form.match(text).hasMatch();
}

const QString undoFolder = QStringLiteral(".wiz/undo");
const QString undoList = QStringLiteral(".wiz/undo/undo.json");

// The recorded answers as the template's own /NAME=VALUE parameters, before
// those of the command line, which may change them.
QStringList recordedParameters(const projectRecord &record, const wizRequest &request)
{
    // The first element stands where the program path would, and request.params.mid(1) drops the
    // command line's first element in turn. The command-line parameters come last, so they can
    // change the recorded ones.
    QStringList params { QCoreApplication::applicationFilePath() };
    // A folder template's recorded options become /NAME=VALUE parameters. A library's recorded
    // parameters are passed as stored.
    if (record.kind == QLatin1String("folder")) {
        for (auto it = record.options.constBegin(); it != record.options.constEnd(); ++it)
            params << QLatin1Char('/') + it.key() + QLatin1Char('=')
                    + templateOptions::givenText(it.value());
    } else {
        params << record.parameters;
    }
    return params + request.params.mid(1);
}

// The template's files as it renders them now, by path below the project.
bool render(const projectRecord &record, templateStep &step, const wizRequest &request,
    QList<updatePlanner::Rendered> *rendered, QStringList *guids, templateStep::recordFacts *facts,
    QString *error)
{
    // The scratch space is removed when render() returns, on success and on failure alike.
    scratchSpace scratch;
    if (!scratch.isValid()) {
        *error = tr("cannot make a scratch folder: %1").arg(scratch.errorString());
        return false;
    }
    const QString location = scratch.location();
    projectWriter writer(location);
    writer.makeFolder(record.project);
    // A fresh request is built, so only location, project, key, parameters and batch reach the
    // template from this update.
    wizRequest again;
    again.location = location;
    again.project = record.project;
    again.key = record.title;
    again.params = recordedParameters(record, request);
    again.batch = true;

    // The recorded date, for the template's dates as for the record.
    const QByteArray savedEpoch = qgetenv("SOURCE_DATE_EPOCH");
    const QDate date = QDate::fromString(record.date, Qt::ISODate);
    if (date.isValid())
        qputenv("SOURCE_DATE_EPOCH",
            QByteArray::number(QDateTime(date, QTime(12, 0), Qt::UTC).toSecsSinceEpoch()));
    // The scratch folder starts empty, so files are written straight through with nothing held.
    fileSink sink(location, &writer, fileSink::WriteAll);
    guidSource source(record.guids);
    // The snapshot is always taken, because any step may write past the sink.
    const folderSnapshot::tree before = folderSnapshot::take(location, record.project);
    templateStep::failure failure;
    {
        const fileSink::activation active(&sink);
        const guidSource::activation givingGuids(&source);
        failure = step.produce(location, again);
    }
    // The environment is restored before the failure check, so SOURCE_DATE_EPOCH comes back on
    // both paths.
    if (date.isValid()) {
        if (savedEpoch.isNull())
            qunsetenv("SOURCE_DATE_EPOCH");
        else
            qputenv("SOURCE_DATE_EPOCH", savedEpoch);
    }
    QStringList created, changed;
    folderSnapshot::compare(
        before, folderSnapshot::take(location, record.project), &created, &changed);
    sink.addUnseen(created, changed);
    if (!failure.message.isEmpty()) {
        *error = failure.message;
        return false;
    }
    *facts = step.recorded();
    // Keys are paths below the scratch location. For project "app", "app/src/main.c" becomes
    // "src/main.c". Keys outside the project, and paths isSafePath refuses, are dropped.
    const QString below = record.project + QLatin1Char('/');
    const QMap<QString, QByteArray> produced = sink.produced();
    for (auto it = produced.cbegin(); it != produced.cend(); ++it) {
        const QString path = it.key().mid(below.size());
        if (it.key().startsWith(below) && projectRecord::isSafePath(path))
            *rendered << updatePlanner::Rendered { path, it.value(), facts->sources.value(path) };
    }
    *guids = source.handedOut();
    return true;
}

// Leaving out "before" means the file was absent before the update, and leaving out "after" means
// it is absent afterwards. checkRestores reads the entry this way.
QJsonObject undoEntry(const QString &path, const QByteArray &before, bool existed,
    const QByteArray &after, bool exists)
{
    QJsonObject entry { { QStringLiteral("path"), path } };
    if (existed)
        entry.insert(QStringLiteral("before"), QString::fromLatin1(projectRecord::hash(before)));
    if (exists)
        entry.insert(QStringLiteral("after"), QString::fromLatin1(projectRecord::hash(after)));
    return entry;
}

QString shown(const QString &folder, const QString &path)
{
    return QDir::toNativeSeparators(folder + QLatin1Char('/') + path);
}

// The user's side: every file the record or the new render names, as it is
// in the project folder; a missing one is absent from *yours.
bool readYours(const QString &folder, const projectRecord &record,
    const QList<updatePlanner::Rendered> &rendered, QMap<QString, QByteArray> *yours,
    QString *error)
{
    // The paths of the record and of the render are joined, so a recorded file the template no
    // longer makes is still read. A file that cannot be read stops the update. A missing file is
    // simply absent from the map.
    QSet<QString> paths;
    for (const recordedFile &file : record.files)
        paths.insert(file.path);
    for (const updatePlanner::Rendered &file : rendered)
        paths.insert(file.path);
    for (const QString &path : std::as_const(paths)) {
        QByteArray bytes;
        QString reason;
        const projectFiles::Found found = projectFiles::read(folder, path, &bytes, &reason);
        if (found == projectFiles::Unreadable) {
            *error = tr("cannot read %1: %2").arg(shown(folder, path), reason);
            return false;
        }
        if (found == projectFiles::Read)
            yours->insert(path, bytes);
    }
    return true;
}

updatePlanner::Options plannerOptions(
    const projectRecord &record, const wizRequest &request, const QString &version)
{
    updatePlanner::Options options;
    // Only "mine" and "template" are recognised; any other value, empty included, leaves conflict
    // markers in the file.
    options.resolution = request.conflict == QLatin1String("mine") ? textMerge::Mine
        : request.conflict == QLatin1String("template")            ? textMerge::Template
                                                                   : textMerge::Markers;
    options.restoreDeleted = request.restoreDeleted;
    options.folderTemplate = record.kind == QLatin1String("folder");
    options.baseVersion = record.version;
    options.templateVersion = version;
    return options;
}

// The record the update leaves: the new render is the base, not the merged
// text, and a file left with conflicts is marked until its markers are gone.
projectRecord nextRecord(const projectRecord &record, const QString &version,
    const templateStep::recordFacts &facts, const QStringList &guids,
    const QList<updatePlanner::Rendered> &rendered, const QList<updatePlanner::Step> &steps)
{
    // The parameters and date stay as recorded, so the next update renders with the same answers.
    // Options come from the step only for a template folder.
    projectRecord next;
    next.title = record.title;
    next.kind = record.kind;
    next.version = version;
    next.project = record.project;
    next.options = facts.folder ? facts.options : record.options;
    next.parameters = record.parameters;
    next.guids = guids;
    next.date = record.date;
    for (const updatePlanner::Rendered &file : rendered)
        next.addFile(file.path, file.bytes, file.source);
    // A file is marked as conflicted when any planned step for its path left conflicts.
    for (recordedFile &file : next.files) {
        for (const updatePlanner::Step &planned : steps) {
            if (planned.path == file.path && planned.conflicted)
                file.conflicted = true;
        }
    }
    return next;
}

// What is about to change and the old record, kept in .wiz/undo/ before the
// first write, since undo needs them. Empty, or why nothing may be changed.
QString keepForUndo(projectWriter &writer, const QString &folder, const QString &prefix,
    const QList<const updatePlanner::Step *> &changes, const QMap<QString, QByteArray> &yours,
    const projectRecord &record, const projectRecord &next)
{
    // The saved set holds copies by hash, so identical contents are written once. Two files with
    // the same bytes share one copy under files/.
    QJsonArray entries;
    QSet<QByteArray> saved;
    const auto keep = [&](const QString &path) {
        const QByteArray bytes = yours.value(path);
        const QByteArray hash = projectRecord::hash(bytes);
        if (!saved.contains(hash)) {
            saved.insert(hash);
            const projectWriter::Decision decision = writer.write(
                prefix + undoFolder + QStringLiteral("/files/") + QString::fromLatin1(hash), bytes);
            if (decision.outcome == projectWriter::Refused)
                return false;
        }
        return true;
    };
    for (const updatePlanner::Step *change : changes) {
        // A move names both its new path and its old one in from. Each gets its own entry, and an
        // empty one is skipped.
        for (const QString &path : { change->path, change->from }) {
            if (path.isEmpty())
                continue;
            const bool existed = yours.contains(path);
            // A path goes away when it is a move's old name or the step removes it. Its "after" is
            // then left out.
            const bool goes = path == change->from || change->remove;
            if (existed && !keep(path))
                return tr("nothing was changed: %1 cannot be kept for undo")
                    .arg(shown(folder, path));
            // When the step writes, "after" is the bytes it will write; otherwise the file stays
            // as the user has it.
            const QByteArray after = change->write && !goes ? change->bytes : yours.value(path);
            entries << undoEntry(
                path, yours.value(path), existed, after, !goes && (existed || change->write));
        }
    }
    QByteArray oldRecord;
    QString reason;
    projectFiles::read(folder, QStringLiteral(".wiz/project.json"), &oldRecord, &reason);
    // The bases only the new record names go again with an undo.
    QJsonArray added;
    for (const recordedFile &file : next.files) {
        bool known = false;
        for (const recordedFile &old : record.files)
            known = known || old.sha256 == file.sha256;
        if (!file.binary && !known && !added.contains(QString::fromLatin1(file.sha256)))
            added << QString::fromLatin1(file.sha256);
    }
    const QJsonObject list { { QStringLiteral("files"), entries },
        { QStringLiteral("bases"), added } };
    // The old record is written first and the undo list last. The list names copies that already
    // exist when it appears.
    if (writer.write(prefix + undoFolder + QStringLiteral("/record.json"), oldRecord).outcome
            == projectWriter::Refused
        || writer.write(prefix + undoList, QJsonDocument(list).toJson()).outcome
            == projectWriter::Refused)
        return tr("nothing was changed: the undo record of %1 cannot be written")
            .arg(QDir::toNativeSeparators(folder));
    return QString();
}

// Writes, sets aside and removes as planned; "PATH: REASON" for each failure.
QStringList applyChanges(projectWriter &writer, const QString &folder, const QString &prefix,
    const QList<const updatePlanner::Step *> &changes)
{
    // Paths carry the project folder's name because the writer is rooted at the folder's parent. A
    // removal goes to the removed path, or to a move's old name.
    QStringList failed;
    for (const updatePlanner::Step *change : changes) {
        QString reason;
        if (change->write) {
            const projectWriter::Decision decision
                = writer.write(prefix + change->path, change->bytes);
            if (decision.outcome == projectWriter::Refused)
                failed << QStringLiteral("%1%2: %3").arg(prefix, change->path, decision.reason);
        }
        if (change->aside) {
            const projectWriter::Decision decision = writer.write(
                prefix + QStringLiteral(".wiz/update/") + change->path, change->asideBytes);
            if (decision.outcome == projectWriter::Refused)
                failed << QStringLiteral("%1.wiz/update/%2: %3")
                              .arg(prefix, change->path, decision.reason);
        }
        const QString gone = change->remove ? change->path : change->from;
        if (!gone.isEmpty() && !projectFiles::remove(folder, gone, &reason))
            failed << QStringLiteral("%1%2: %3").arg(prefix, gone, reason);
    }
    return failed;
}

// Failures take precedence over conflicts: 3 when something failed, 4 when only conflicts are
// left, otherwise 0.
int exitStatus(const QStringList &failed, bool conflicts)
{
    return !failed.isEmpty() ? 3 : conflicts ? 4 : 0;
}

} // namespace

int updateRun::run(const QString &folder, const projectRecord &record, templateStep &step,
    const QString &templateVersion, const wizRequest &request, runUser &user)
{
    const interruptGuard interrupts;
    scratchSpace::removeStale();
    // An update on top of unresolved conflict markers is refused, and nothing is rendered.
    QString error = recordedTemplate::markersLeft(folder, record);
    if (!error.isEmpty())
        return fail(user, error);

    QList<updatePlanner::Rendered> rendered;
    QStringList guids;
    templateStep::recordFacts facts;
    QMap<QString, QByteArray> yours;
    if (!render(record, step, request, &rendered, &guids, &facts, &error)
        || !readYours(folder, record, rendered, &yours, &error))
        return fail(user, error);
    const QString version
        = facts.folder && !facts.version.isEmpty() ? facts.version : templateVersion;
    const QList<updatePlanner::Step> steps = updatePlanner::plan(
        record, yours, rendered, plannerOptions(record, request, version), mergeModule::instance());

    const QFileInfo info(folder);
    // The writer works from the parent folder, so every path gets the folder's name in front. A
    // folder "work/app" gives the prefix "app/".
    const QString prefix = info.fileName() + QLatin1Char('/');
    bool conflicts = false;
    QStringList lines, failed;
    QList<const updatePlanner::Step *> changes;
    // changes holds pointers into steps, which lives until run() returns. A step counts as a
    // change if it writes, removes, sets aside or moves a file.
    for (const updatePlanner::Step &planned : steps) {
        conflicts = conflicts || planned.conflicted;
        if (planned.word != updatePlanner::Failed)
            lines << updatePlanner::line(planned, prefix);
        else
            failed << QStringLiteral("%1%2: %3").arg(prefix, planned.path, planned.reason);
        if (planned.write || planned.remove || planned.aside || !planned.from.isEmpty())
            changes << &planned;
    }
    // A dry run prints the plan, including its failures, and writes nothing. A print that fails
    // gives status 1.
    if (request.dryRun) {
        for (const QString &line : std::as_const(failed))
            lines << QStringLiteral("failed ") + line;
        return runReport::print(lines) ? exitStatus(failed, conflicts) : 1;
    }

    const projectRecord next = nextRecord(record, version, facts, guids, rendered, steps);
    projectWriter writer(info.absolutePath());
    // An update without changes writes no undo data, and a failed save stops it before the first
    // change.
    if (!changes.isEmpty()) {
        error = keepForUndo(writer, folder, prefix, changes, yours, record, next);
        if (!error.isEmpty())
            return fail(user, error);
    }
    failed += applyChanges(writer, folder, prefix, changes);
    QString note;
    // The next record is written even when no file changed, so the recorded version and GUIDs
    // follow the template.
    failed += runRecorder::write(writer, info.absolutePath(), info.fileName(), next, &note);
    if (!note.isEmpty())
        user.tell(note, QString(), runUser::Information);
    if (!failed.isEmpty())
        user.tellUnwritten(failed);
    if (request.verbose) {
        for (const QString &line : std::as_const(failed))
            lines << QStringLiteral("failed ") + line;
        if (!runReport::print(lines))
            return 1;
    }
    return exitStatus(failed, conflicts);
}

namespace {

// One file to restore. Without back it was created by the update, and undo removes it.
struct restore
{
    QString path;
    bool back = false; // it existed before: its old bytes come back
    QByteArray bytes;
};

// Every file of the undo list, checked before any is touched: an undo that
// would lose an edit made since does nothing. Empty, or why not.
QString checkRestores(
    const QString &folder, const QJsonArray &entries, bool force, QList<restore> *restores)
{
    // Nothing is restored until every entry has passed. One bad entry refuses the whole undo.
    for (const QJsonValue &value : entries) {
        const QJsonObject entry = value.toObject();
        restore item;
        item.path = entry.value(QStringLiteral("path")).toString();
        if (!projectRecord::isSafePath(item.path))
            return tr("the undo record names \"%1\", which is not below the project folder")
                .arg(item.path);
        const QString before = entry.value(QStringLiteral("before")).toString();
        const QString after = entry.value(QStringLiteral("after")).toString();
        if (!before.isEmpty() && !isHash(before))
            return tr("the undo record of %1 is damaged; nothing was undone").arg(item.path);
        QByteArray now;
        QString reason;
        const projectFiles::Found found = projectFiles::read(folder, item.path, &now, &reason);
        // A missing file gives an empty hash. It therefore matches an empty "after", meaning the
        // update removed the file, or an empty "before", meaning the update created it.
        const QString nowHash = found == projectFiles::Read
            ? QString::fromLatin1(projectRecord::hash(now))
            : QString();
        // A file still as it was before is one an interrupted update did not
        // reach: nothing of the user's is lost by undoing it.
        if (!force && nowHash != after && nowHash != before)
            return tr("%1 was changed since the update; nothing was undone (--force undoes it "
                      "anyway)")
                .arg(shown(folder, item.path));
        // The saved copy is read by its hash name, and its bytes have to hash back to that name
        // before it is trusted to restore.
        if (!before.isEmpty()) {
            item.back = true;
            if (projectFiles::read(
                    folder, undoFolder + QStringLiteral("/files/") + before, &item.bytes, &reason)
                    != projectFiles::Read
                || QString::fromLatin1(projectRecord::hash(item.bytes)) != before)
                return tr("the undo copy of %1 is missing or changed; nothing was undone")
                    .arg(item.path);
        }
        *restores << item;
    }
    return QString();
}

// Puts back every file and the old record; "PATH: REASON" for each failure.
QStringList putBack(
    const QString &folder, const QList<restore> &restores, const QByteArray &oldRecord)
{
    // Like the update, this writer is rooted at the parent folder, with the folder's name as a
    // prefix.
    const QFileInfo info(folder);
    const QString prefix = info.fileName() + QLatin1Char('/');
    projectWriter writer(info.absolutePath());
    QStringList failed;
    QString reason;
    for (const restore &item : restores) {
        // A file that existed before gets its old bytes back. One the update created is removed,
        // along with folders it leaves empty.
        if (item.back) {
            const projectWriter::Decision decision = writer.write(prefix + item.path, item.bytes);
            if (decision.outcome == projectWriter::Refused)
                failed << QStringLiteral("%1%2: %3").arg(prefix, item.path, decision.reason);
        } else if (!projectFiles::remove(folder, item.path, &reason)) {
            failed << QStringLiteral("%1%2: %3").arg(prefix, item.path, reason);
        } else {
            projectFiles::removeEmptyFolders(folder, item.path);
        }
    }
    // The old record is put back even when some files failed, and its failure is listed by path
    // alone.
    if (writer.write(prefix + QStringLiteral(".wiz/project.json"), oldRecord).outcome
        == projectWriter::Refused)
        failed << prefix + QStringLiteral(".wiz/project.json");
    // What the update set aside goes with it.
    for (const restore &item : restores) {
        const QString aside = QStringLiteral(".wiz/update/") + item.path;
        projectFiles::remove(folder, aside, &reason);
        projectFiles::removeEmptyFolders(folder, aside);
    }
    return failed;
}

// The undo list and its copies go, so that a second undo finds nothing to do.
void forgetUndo(const QString &folder, const QJsonObject &list)
{
    // Removal errors are not reported here. undo() calls this only after every file came back.
    QString reason;
    projectFiles::remove(folder, undoList, &reason);
    projectFiles::remove(folder, undoFolder + QStringLiteral("/record.json"), &reason);
    // Only names that are hashes: never a path from the list.
    for (const QJsonValue &value : list.value(QStringLiteral("files")).toArray()) {
        const QString before = value.toObject().value(QStringLiteral("before")).toString();
        if (isHash(before))
            projectFiles::remove(folder, undoFolder + QStringLiteral("/files/") + before, &reason);
    }
    for (const QJsonValue &value : list.value(QStringLiteral("bases")).toArray()) {
        if (isHash(value.toString()))
            projectFiles::remove(folder, QStringLiteral(".wiz/base/") + value.toString(), &reason);
    }
    // The name below files/ is never read. It gives removeEmptyFolders a path whose folders,
    // starting with files/, go if they are empty.
    projectFiles::removeEmptyFolders(folder, undoFolder + QStringLiteral("/files/x"));
}

} // namespace

int updateRun::undo(const QString &folder, const wizRequest &request, runUser &user)
{
    const interruptGuard interrupts;
    QByteArray listBytes;
    QString reason;
    if (projectFiles::read(folder, undoList, &listBytes, &reason) != projectFiles::Read)
        return fail(
            user, tr("there is nothing to undo in %1").arg(QDir::toNativeSeparators(folder)));
    // Bytes that do not parse as a JSON object give an empty object, and so no file entries.
    const QJsonObject list = QJsonDocument::fromJson(listBytes).object();
    QList<restore> restores;
    const QString refusal = checkRestores(
        folder, list.value(QStringLiteral("files")).toArray(), request.force, &restores);
    if (!refusal.isEmpty())
        return fail(user, refusal);
    QByteArray oldRecord;
    if (projectFiles::read(folder, undoFolder + QStringLiteral("/record.json"), &oldRecord, &reason)
        != projectFiles::Read)
        return fail(user, tr("the undo copy of the record is missing; nothing was undone"));

    const QStringList failed = putBack(folder, restores, oldRecord);
    // On any failure the undo data stays where it is, so the undo can be run again.
    if (!failed.isEmpty()) {
        user.tellUnwritten(failed);
        return 3;
    }
    // The undo data is forgotten only after a full restore. A second undo then finds nothing to
    // do.
    forgetUndo(folder, list);
    return 0;
}
