/*
 * Builds an update plan: every path that is in the record or in the new rendering gets its base,
 * disk and rendered bytes gathered into sides, and decide() turns these into a Step. Equal bytes
 * and base hashes settle most paths; both() handles the rest by a text merge or, for binary files,
 * by the chosen resolution. For folder templates, a recorded file whose source now renders to a
 * new, free path is planned as one rename step. word() and line() format steps for the report.
 */
#include "updateplanner.h"

#include <QSet>

#include <algorithm>

namespace {

using Step = updatePlanner::Step;

// The has flags tell an absent file from an empty one, which is a valid file with empty bytes.
struct sides
{
    bool hasBase = false;
    QByteArray baseHash;
    QByteArray base; // text files only
    bool baseBinary = false;
    bool hasYours = false;
    QByteArray yours;
    bool hasTheirs = false;
    QByteArray theirs;
};

// Reached only when Y and T both exist, differ from each other, and neither matches the base hash.
Step both(
    const QString &path, const sides &s, const updatePlanner::Options &options, mergeModule &module)
{
    Step step;
    step.path = path;
    const bool binary
        = s.baseBinary || textMerge::isBinary(s.yours) || textMerge::isBinary(s.theirs);
    textMerge::Result merged;
    if (!binary) {
        // Without a record entry the merge gets an empty array as its base.
        merged = textMerge::merge(module, s.hasBase ? s.base : QByteArray(), s.yours, s.theirs,
            options.baseVersion, options.templateVersion, options.resolution);
    }
    // Binary files are never merged: Template takes T, Mine keeps Y, and Markers leaves Y and sets
    // T aside as a conflict.
    if (binary || merged.status == mergeModule::Binary) {
        // Never merged: the user's bytes stay unless the template is asked for.
        if (options.resolution == textMerge::Template) {
            step.word = updatePlanner::Replace;
            step.write = true;
            step.bytes = s.theirs;
        } else if (options.resolution == textMerge::Mine) {
            step.word = updatePlanner::Kept;
        } else {
            step.word = updatePlanner::Conflict;
            step.aside = true;
            step.asideBytes = s.theirs;
            step.conflicted = true;
        }
        return step;
    }
    if (merged.status == mergeModule::Failed) {
        step.word = updatePlanner::Failed;
        step.reason = merged.error;
        return step;
    }
    step.conflicted = merged.status == mergeModule::Conflicts;
    // A Conflict is reported even when the merged bytes equal Y; write still follows the
    // comparison.
    step.write = merged.bytes != s.yours;
    // A merge that ends in the user's own bytes keeps them.
    step.word = step.conflicted ? updatePlanner::Conflict
        : step.write            ? updatePlanner::Merge
                                : updatePlanner::Kept;
    step.bytes = merged.bytes;
    return step;
}

// Tests run in order: dropped by the template, deleted by the user, identical, untouched by the
// user, unchanged in the template, and finally a merge.
Step decide(
    const QString &path, const sides &s, const updatePlanner::Options &options, mergeModule &module)
{
    Step step;
    step.path = path;
    const auto isBase = [&s](const QByteArray &bytes) {
        // Compares by hash against the record, so a path with no record entry is never counted as
        // untouched.
        return s.hasBase && projectRecord::hash(bytes) == s.baseHash;
    };
    if (!s.hasTheirs) {
        // Dropped by the template.
        if (s.hasYours && options.folderTemplate && isBase(s.yours))
            step.remove = true;
        // Absent on every side gives Unchanged, which plan() then drops.
        step.word = !s.hasYours ? updatePlanner::Unchanged
            : step.remove       ? updatePlanner::Remove
                                : updatePlanner::Kept;
        return step;
    }
    if (!s.hasYours) {
        // A recorded file the user deleted stays deleted unless restoreDeleted; a file new to the
        // template is created.
        if (s.hasBase && !options.restoreDeleted) {
            step.word = updatePlanner::SkipDeleted;
            return step;
        }
        step.word = updatePlanner::Create;
        step.write = true;
        step.bytes = s.theirs;
        return step;
    }
    // The same bytes on disk and in the rendering need nothing, even when both differ from the
    // base.
    if (s.yours == s.theirs) {
        step.word = updatePlanner::Unchanged;
        return step;
    }
    if (isBase(s.yours)) {
        step.word = updatePlanner::Replace;
        step.write = true;
        step.bytes = s.theirs;
        return step;
    }
    // The template's output has not changed since the base, so the user's edits stay without a
    // merge.
    if (isBase(s.theirs)) {
        step.word = updatePlanner::Kept;
        return step;
    }
    return both(path, s, options, module);
}

} // namespace

QList<Step> updatePlanner::plan(const projectRecord &record, const QMap<QString, QByteArray> &yours,
    const QList<Rendered> &theirs, const Options &options, mergeModule &module)
{
    // Pointers into theirs, used only during this call.
    QMap<QString, const Rendered *> rendered;
    for (const Rendered &file : theirs)
        rendered.insert(file.path, &file);

    // A source that renders to a new path is the same file under a new name,
    // provided that nothing is in the way of the new name.
    QMap<QString, QString> renamedFrom; // new path -> old path
    if (options.folderTemplate) {
        for (const recordedFile &old : record.files) {
            // Skips recorded files without a source and those still rendered at their old path.
            if (old.source.isEmpty() || rendered.contains(old.path))
                continue;
            for (const Rendered &file : theirs) {
                // The new path must share the source and be absent from the record, the disk and
                // earlier matches; the first such match wins.
                if (file.source == old.source && !record.file(file.path)
                    && !yours.contains(file.path) && !renamedFrom.contains(file.path)) {
                    renamedFrom.insert(file.path, old.path);
                    break;
                }
            }
        }
    }
    // Old paths of renames get no step of their own; they are folded into the new path's step.
    const QList<QString> renamedOld = renamedFrom.values();

    QSet<QString> paths;
    for (const recordedFile &file : record.files)
        paths.insert(file.path);
    for (const Rendered &file : theirs)
        paths.insert(file.path);

    QList<Step> steps;
    // Paths only on disk are in neither set, so the user's own files are never planned.
    for (const QString &path : std::as_const(paths)) {
        if (renamedOld.contains(path))
            continue;
        const QString old = renamedFrom.value(path);
        // Recorded "a/old.c" from source "x.c" now rendered as "a/new.c": base and Y come from
        // "a/old.c", T from "a/new.c".
        const QString basePath = old.isEmpty() ? path : old;
        sides s;
        if (const recordedFile *entry = record.file(basePath)) {
            s.hasBase = true;
            s.baseHash = entry->sha256;
            s.baseBinary = entry->binary;
            s.base = record.base(basePath);
        }
        s.hasYours = yours.contains(basePath);
        s.yours = yours.value(basePath);
        if (const Rendered *file = rendered.value(path)) {
            s.hasTheirs = true;
            s.theirs = file->bytes;
        }
        Step step = decide(path, s, options, module);
        // A rename whose old file is gone from disk stays a plain decision at the new path, such
        // as SkipDeleted.
        if (!old.isEmpty() && s.hasYours) {
            // The user's edits move with the file, whatever the merge made of them.
            if (!step.write && step.word != Failed) {
                step.write = true;
                step.bytes = s.yours;
            }
            step.from = old;
            // Conflict keeps its word, so the report shows it, though from is still set.
            if (!step.conflicted && step.word != Failed)
                step.word = Rename;
        }
        // Drops recorded files that are neither on disk nor rendered now.
        if (step.word == Unchanged && !s.hasYours && !s.hasTheirs)
            continue;
        steps << step;
    }
    // QSet order is unspecified, so the steps are sorted here.
    std::sort(
        steps.begin(), steps.end(), [](const Step &a, const Step &b) { return a.path < b.path; });
    return steps;
}

QString updatePlanner::word(Word word)
{
    switch (word) {
    case Create:
        return QStringLiteral("create");
    case Replace:
        return QStringLiteral("replace");
    case Merge:
        return QStringLiteral("merge");
    case Conflict:
        return QStringLiteral("conflict");
    case Kept:
        return QStringLiteral("kept");
    case Remove:
        return QStringLiteral("remove");
    case Rename:
        return QStringLiteral("rename");
    case SkipDeleted:
        return QStringLiteral("skip-deleted");
    case Unchanged:
        return QStringLiteral("unchanged");
    case Failed:
        return QStringLiteral("failed");
    }
    // Reached only for a value outside the enum.
    return QString();
}

QString updatePlanner::line(const Step &step, const QString &prefix)
{
    if (step.word == Failed)
        return QStringLiteral("failed %1%2: %3").arg(prefix, step.path, step.reason);
    if (step.word == Rename)
        return QStringLiteral("rename %1%2 from %1%3").arg(prefix, step.path, step.from);
    return word(step.word) + QLatin1Char(' ') + prefix + step.path;
}
