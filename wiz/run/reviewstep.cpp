/*
 * Builds the window's review of a run from what the file sink holds, then carries out the answered
 * rows. For a recorded project, rows reads the produced and recorded files from the folder, hands
 * them to updatePlanner::plan, and turns each step into a row through fromStep. Each held outcome
 * the plan did not cover then becomes a New or NoRecord row. asks and changes decide whether to
 * show the review and whether OK writes anything. apply pushes results into the sink and removes
 * files, saveUndo keeps the old state in .wiz/undo/, and summary reports. Row paths carry the
 * project prefix, while the planner and the undo list use paths below the project.
 */
#include "reviewstep.h"

#include "commandline.h"
#include "filesink.h"
#include "mergemodule.h"
#include "projectfiles.h"
#include "projectrecord.h"
#include "projectwriter.h"
#include "textmerge.h"
#include "updateplanner.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("reviewStep", text);
}

// A row for a step of the update's plan; false where the step changes nothing.
bool fromStep(const updatePlanner::Step &step, const projectRecord &record, reviewRow *row)
{
    // entry is null for a path the record lacks; only the Kept case uses it.
    const recordedFile *entry = record.file(step.path);
    switch (step.word) {
    case updatePlanner::Unchanged:
    case updatePlanner::Rename: // no sources are known here, so never planned
        return false;
    case updatePlanner::Create:
        row->state = reviewRow::New;
        row->result = step.bytes;
        return true;
    case updatePlanner::SkipDeleted:
        row->state = reviewRow::DeletedByYou;
        // The result is the template's bytes, but apply is unset, so by default the file the user
        // deleted stays deleted.
        row->result = row->theirs;
        row->apply = false;
        return true;
    case updatePlanner::Replace:
        row->state = reviewRow::ChangedByTemplate;
        row->result = step.bytes;
        return true;
    case updatePlanner::Kept:
        // No produced bytes means the template no longer writes the file. Produced bytes matching
        // the recorded hash mean the template wrote what it wrote last time, so the folder's
        // difference is the user's.
        if (row->theirs.isNull()) {
            row->state = reviewRow::NoLongerWritten;
        } else if (entry && projectRecord::hash(row->theirs) == entry->sha256) {
            row->state = reviewRow::EditedByYou;
            row->result = row->theirs;
        } else {
            return false; // both changed it, and the merge is what the folder holds
        }
        row->apply = false;
        return true;
    case updatePlanner::Merge:
        row->state = reviewRow::Merged;
        row->result = step.bytes;
        return true;
    case updatePlanner::Remove:
        row->state = reviewRow::NoLongerWritten;
        return true;
    case updatePlanner::Conflict:
    case updatePlanner::Failed:
        // A file that cannot be merged as text is chosen whole.
        row->state = reviewRow::Conflict;
        // Without merged bytes (step.write false), the row is treated as binary, its result
        // defaults to the template's bytes, and apply is unset, so the folder's file stays unless
        // the user chooses. Either way the row is unresolved.
        row->binary = !step.write;
        row->result = step.write ? step.bytes : row->theirs;
        row->apply = step.write;
        row->resolved = false;
        return true;
    }
    return false;
}

// Conflicts come first, then rows are ordered by path; for example a conflict at "p/z" sorts
// before a new "p/a".
bool before(const reviewRow &a, const reviewRow &b)
{
    const bool conflictA = a.state == reviewRow::Conflict;
    const bool conflictB = b.state == reviewRow::Conflict;
    if (conflictA != conflictB)
        return conflictA;
    return a.path < b.path;
}

// A list of paths short enough for one line of a box.
QString shortList(const QStringList &paths)
{
    // Example: five paths give "a, b, c and 2 more".
    const int shown = 3;
    if (paths.size() <= shown)
        return paths.join(QStringLiteral(", "));
    return tr("%1 and %2 more")
        .arg(paths.mid(0, shown).join(QStringLiteral(", ")))
        .arg(paths.size() - shown);
}

} // namespace

QList<reviewRow> reviewStep::rows(const fileSink &sink, const QString &location,
    const QString &project, const projectRecord *record, const QString &templateVersion)
{
    const QString prefix = project + QLatin1Char('/');
    const QString folder = commandLine::projectFolder(location, project);
    const QMap<QString, QByteArray> held = sink.held();
    QList<reviewRow> rows;
    QSet<QString> planned;
    if (record) {
        QList<updatePlanner::Rendered> rendered;
        QMap<QString, QByteArray> theirs;
        const QMap<QString, QByteArray> produced = sink.produced();
        for (auto it = produced.cbegin(); it != produced.cend(); ++it) {
            // The prefix is cut before it is checked; produced files outside the project, or with
            // unsafe paths, stay out of the plan.
            const QString path = it.key().mid(prefix.size());
            if (it.key().startsWith(prefix) && projectRecord::isSafePath(path)) {
                rendered << updatePlanner::Rendered { path, it.value(), QString() };
                theirs.insert(path, it.value());
            }
        }
        // The set joins produced and recorded paths, so a recorded file the template no longer
        // produces is still read from the folder.
        QSet<QString> paths(theirs.keyBegin(), theirs.keyEnd());
        for (const recordedFile &file : record->files)
            paths.insert(file.path);
        QMap<QString, QByteArray> yours;
        for (const QString &path : std::as_const(paths)) {
            QByteArray bytes;
            QString reason;
            // A file that cannot be read is missing from yours, as if the folder lacked it.
            if (projectFiles::read(folder, path, &bytes, &reason) == projectFiles::Read)
                yours.insert(path, bytes);
        }
        updatePlanner::Options options;
        options.folderTemplate = record->kind == QLatin1String("folder");
        options.baseVersion = record->version;
        options.templateVersion = templateVersion;
        const QList<updatePlanner::Step> steps
            = updatePlanner::plan(*record, yours, rendered, options, mergeModule::instance());
        for (const updatePlanner::Step &step : steps) {
            // planned holds every step, including those fromStep drops, so the loop below does not
            // add them again.
            planned.insert(prefix + step.path);
            reviewRow row;
            row.path = prefix + step.path;
            row.yours = yours.value(step.path);
            row.theirs = theirs.value(step.path);
            // A row is binary when either side is.
            row.binary = textMerge::isBinary(row.yours) || textMerge::isBinary(row.theirs);
            if (fromStep(step, *record, &row))
                rows << row;
        }
    }
    const QList<fileOutcome> outcomes = sink.outcomes();
    for (const fileOutcome &file : outcomes) {
        // Only held outcomes the plan did not cover get a row here, for example every file of a
        // run without a record.
        if (planned.contains(file.path) || !held.contains(file.path))
            continue;
        reviewRow row;
        row.path = file.path;
        row.theirs = held.value(file.path);
        row.result = row.theirs;
        if (file.outcome == projectWriter::Create) {
            row.state = reviewRow::New;
        } else if (file.outcome == projectWriter::Replace) {
            row.state = reviewRow::NoRecord;
            QString reason;
            // The path already includes the project, so it is read below location. A failed read
            // leaves yours empty.
            projectFiles::read(location, file.path, &row.yours, &reason);
        } else {
            // Other outcomes, such as unchanged or refused files, get no row.
            continue;
        }
        row.binary = textMerge::isBinary(row.yours) || textMerge::isBinary(row.theirs);
        rows << row;
    }
    std::sort(rows.begin(), rows.end(), before);
    return rows;
}

bool reviewStep::asks(const QList<reviewRow> &rows)
{
    // A file the user edited that the template did not change is kept
    // without a word at every run; only what OK would change, or a conflict,
    // is asked about.
    return std::any_of(rows.cbegin(), rows.cend(), [](const reviewRow &row) {
        // Example: a New row with apply set is not asked about, and neither is EditedByYou with
        // apply unset. ChangedByTemplate with apply set is asked.
        return row.state == reviewRow::Conflict || (row.apply && row.state != reviewRow::New);
    });
}

QStringList reviewStep::apply(fileSink &sink, const QList<reviewRow> &rows, const QString &location,
    const QString &project, QStringList *failed)
{
    const QString prefix = project + QLatin1Char('/');
    const QString folder = commandLine::projectFolder(location, project);
    const QMap<QString, QByteArray> held = sink.held();
    QStringList keep;
    for (const reviewRow &row : rows) {
        // Files no longer written are removed from the folder directly, not through the sink.
        // Empty folders are removed only after a successful removal.
        if (row.state == reviewRow::NoLongerWritten) {
            QString reason;
            const QString path = row.path.mid(prefix.size());
            if (row.apply && !projectFiles::remove(folder, path, &reason))
                *failed << QStringLiteral("%1: %2").arg(row.path, reason);
            else if (row.apply)
                projectFiles::removeEmptyFolders(folder, path);
            continue;
        }
        // Only paths the sink holds can take a result or be kept.
        if (!held.contains(row.path))
            continue;
        if (row.apply)
            sink.setHeld(row.path, row.result);
        else
            keep << row.path;
    }
    return keep;
}

namespace {

bool changed(const reviewRow &row)
{
    // New and DeletedByYou rows have no file in the folder. A row changes something only when
    // applied and it removes, creates, or writes bytes other than the folder's; a Merged row whose
    // result equals yours changes nothing.
    const bool existed = row.state != reviewRow::New && row.state != reviewRow::DeletedByYou;
    const bool goes = row.state == reviewRow::NoLongerWritten;
    return row.apply && (goes || !existed || row.result != row.yours);
}

} // namespace

bool reviewStep::changes(const QList<reviewRow> &rows)
{
    return std::any_of(rows.cbegin(), rows.cend(), changed);
}

bool reviewStep::saveUndo(projectWriter &writer, const QList<reviewRow> &rows,
    const QString &location, const QString &project, const projectRecord &record,
    const QList<QByteArray> &newBases)
{
    const QString prefix = project + QLatin1Char('/');
    const QString undo = prefix + QStringLiteral(".wiz/undo/");
    const QString folder = commandLine::projectFolder(location, project);
    QJsonArray entries;
    // saved prevents writing one blob twice when two rows had the same old bytes.
    QSet<QByteArray> saved;
    for (const reviewRow &row : rows) {
        const bool existed = row.state != reviewRow::New && row.state != reviewRow::DeletedByYou;
        const bool goes = row.state == reviewRow::NoLongerWritten;
        if (!changed(row))
            continue;
        QJsonObject entry { { QStringLiteral("path"), row.path.mid(prefix.size()) } };
        if (existed) {
            const QByteArray hash = projectRecord::hash(row.yours);
            if (!saved.contains(hash)
                && writer
                        .write(
                            undo + QStringLiteral("files/") + QString::fromLatin1(hash), row.yours)
                        .outcome
                    == projectWriter::Refused)
                return false;
            saved.insert(hash);
            entry.insert(QStringLiteral("before"), QString::fromLatin1(hash));
        }
        if (!goes)
            entry.insert(
                QStringLiteral("after"), QString::fromLatin1(projectRecord::hash(row.result)));
        entries << entry;
    }
    QJsonArray bases;
    // Each new base hash that no file of the old record has is listed once.
    for (const QByteArray &hash : newBases) {
        bool known = false;
        for (const recordedFile &old : record.files)
            known = known || old.sha256 == hash;
        if (!known && !bases.contains(QString::fromLatin1(hash)))
            bases << QString::fromLatin1(hash);
    }
    QByteArray oldRecord;
    QString reason;
    // Without the old record, false is returned, though blobs written above stay written.
    if (projectFiles::read(folder, QStringLiteral(".wiz/project.json"), &oldRecord, &reason)
        != projectFiles::Read)
        return false;
    const QJsonObject list { { QStringLiteral("files"), entries },
        { QStringLiteral("bases"), bases } };
    // record.json is written first, and undo.json is not attempted once that write is refused.
    return writer.write(undo + QStringLiteral("record.json"), oldRecord).outcome
        != projectWriter::Refused
        && writer.write(undo + QStringLiteral("undo.json"), QJsonDocument(list).toJson()).outcome
        != projectWriter::Refused;
}

QStringList reviewStep::summary(const QList<reviewRow> &rows)
{
    QStringList created, replaced, merged, kept, removed, left;
    for (const reviewRow &row : rows) {
        // Merged and conflicted rows count as merged only when applied with a result different
        // from the folder's. EditedByYou, ChangedByTemplate and NoRecord rows count as replaced
        // when applied.
        switch (row.state) {
        case reviewRow::New:
        case reviewRow::DeletedByYou:
            (row.apply ? created : kept) << row.path;
            break;
        case reviewRow::NoLongerWritten:
            (row.apply ? removed : left) << row.path;
            break;
        case reviewRow::Merged:
        case reviewRow::Conflict:
            (row.apply && row.result != row.yours ? merged : kept) << row.path;
            break;
        default:
            (row.apply ? replaced : kept) << row.path;
        }
    }
    QStringList lines;
    // The texts are only marked here for translation; tr translates them when a line is built.
    const QList<QPair<const char *, const QStringList *>> kinds {
        { QT_TRANSLATE_NOOP("reviewStep", "Created: %1"), &created },
        { QT_TRANSLATE_NOOP("reviewStep", "Replaced: %1"), &replaced },
        { QT_TRANSLATE_NOOP("reviewStep", "Merged: %1"), &merged },
        { QT_TRANSLATE_NOOP("reviewStep", "Kept as you had them: %1"), &kept },
        { QT_TRANSLATE_NOOP("reviewStep", "Removed: %1"), &removed },
        { QT_TRANSLATE_NOOP("reviewStep", "Left over (no longer written): %1"), &left },
    };
    for (const auto &kind : kinds) {
        // Kinds with no paths give no line, and lines keep the order above.
        if (!kind.second->isEmpty())
            lines << tr(kind.first).arg(shortList(*kind.second));
    }
    return lines;
}
