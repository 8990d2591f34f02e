#ifndef RERUNUNDO_H
#define RERUNUNDO_H

#include "projectrecord.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

class projectWriter;

// Generating a recorded project again with --existing=replace replaces the
// user's edits as the run always did, but keeps them in .wiz/undo/ first, so
// that wiz --undo brings them back.
class rerunUndo
{
public:
    // The files of location/project that differ from what the record says
    // the template produced: the user's edits.
    rerunUndo(const QString &location, const QString &project, const projectRecord &record);

    // Keeps the edited files' bytes and the old record, before the run writes.
    // False when they could not be kept.
    bool save(projectWriter &writer);
    // After the run: the edited files it changed, sorted, now undoable.
    QStringList finish(projectWriter &writer);

private:
    QString m_location;
    QString m_project;
    QMap<QString, QByteArray> m_edited; // by path below the project
    QByteArray m_record;
};

#endif
