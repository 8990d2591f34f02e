#ifndef RUNUSER_H
#define RUNUSER_H

#include "reviewstep.h"

#include <QList>
#include <QString>
#include <QStringList>

// The person a run answers to, as the run sees them: the window asks in boxes
// and dialogs, the console answers nothing and writes to standard error and
// output. The run decides; this only asks and tells.
class runUser
{
public:
    enum Tone { Information, Warning };

    virtual ~runUser() = default;

    // Whether somebody answers the run's questions. A run nobody answers
    // writes replacements as the command line says, without a review.
    virtual bool answers() const = 0;
    // The project folder exists already: true to write into it.
    virtual bool confirmOverwrite(const QString &folder) = 0;
    // The files the run would replace (relative paths, sorted): those to keep
    // as they are.
    virtual QStringList reviewReplacements(const QStringList &paths) = 0;
    // The review of every file the run holds, before anything is written:
    // sets each row's apply (and result); false writes nothing at all.
    virtual bool reviewFiles(QList<reviewRow> &rows)
    {
        QStringList paths;
        for (const reviewRow &row : std::as_const(rows)) {
            if (row.state != reviewRow::New && row.state != reviewRow::NoLongerWritten)
                paths << row.path;
        }
        const QStringList keep = reviewReplacements(paths);
        for (reviewRow &row : rows) {
            if (keep.contains(row.path))
                row.apply = false;
        }
        return true;
    }
    // What the reviewed run did, a few lines, once it is written; undoable
    // when wiz --undo on folder takes it back.
    virtual void tellOutcome(const QStringList &lines, const QString &folder, bool undoable)
    {
        Q_UNUSED(lines);
        Q_UNUSED(folder);
        Q_UNUSED(undoable);
    }
    // Why the run stops, or a notice; an empty caption is the wizard's own.
    virtual void tell(
        const QString &message, const QString &caption = QString(), Tone tone = Warning)
        = 0;
    // The files that could not be written, "path: reason" each.
    virtual void tellUnwritten(const QStringList &failures) = 0;
    // What the template says after a run that wrote every file into folder.
    virtual void tellDone(const QString &message, const QString &folder) = 0;
    // The finished project, in the file browser or by its path.
    virtual void showProject(const QString &folder) = 0;
};

#endif
