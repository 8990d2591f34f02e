#ifndef REVIEWSTEP_H
#define REVIEWSTEP_H

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class fileSink;
class projectRecord;
class projectWriter;

// One file of the window's review: what happened to it on each side, and
// what OK does with it. Paths are relative to the location, as the sink has them.
struct reviewRow
{
    enum State {
        New, // the template writes a file the folder does not have
        NoRecord, // it differs, and nothing tells whose change that is
        EditedByYou, // the template writes what it wrote last time
        ChangedByTemplate, // the folder holds what the template wrote last time
        Merged, // both changed it, in different places
        Conflict, // both changed the same place
        NoLongerWritten, // the template wrote it last time, not this time
        DeletedByYou, // the template wrote it last time, the folder lacks it now
    };

    QString path;
    State state = New;
    bool binary = false;
    QByteArray yours; // on disk now; empty for New
    QByteArray theirs; // what the template produced this time
    QByteArray result; // what OK writes when apply is set: the default outcome
    // Write result (NoLongerWritten: remove the file); unset keeps the file as it is.
    bool apply = true;
    // A conflict has a choice once the user made one for each of its regions.
    bool resolved = true;
};

// The review of the window's run: every file is planned before anything is
// written, the planning of an update decides what a recorded project's rows
// default to, and nothing is written until the rows are answered.
namespace reviewStep {

// The rows for what the sink holds. record, where given, is the project's
// record of this template; templateVersion the template's version now.
QList<reviewRow> rows(const fileSink &sink, const QString &location, const QString &project,
    const projectRecord *record, const QString &templateVersion);

// Whether the rows ask anything: a conflict does, and so does a row whose
// default changes an existing file; a fresh folder, only new files, or only
// files the user edited that the template left as it was do not.
bool asks(const QList<reviewRow> &rows);

// Applies the answered rows: held bytes become the rows' results, the rows
// not applied are kept (returned, for the sink's commit), files no longer
// written are removed where the row says so (their failures in *failed).
QStringList apply(fileSink &sink, const QList<reviewRow> &rows, const QString &location,
    const QString &project, QStringList *failed);

// Whether OK on the answered rows changes any file.
bool changes(const QList<reviewRow> &rows);

// Keeps what the answered rows change in .wiz/undo/, as an update does, so
// that wiz --undo brings it back. False when it could not be kept.
bool saveUndo(projectWriter &writer, const QList<reviewRow> &rows, const QString &location,
    const QString &project, const projectRecord &record, const QList<QByteArray> &newBases);

// What the answered rows did, one short line per kind that occurred:
// "created: 2", "replaced: src/a.c", ... in the user's words.
QStringList summary(const QList<reviewRow> &rows);

} // namespace reviewStep

#endif
