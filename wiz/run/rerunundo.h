#ifndef RERUNUNDO_H
#define RERUNUNDO_H

#include "projectrecord.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

class projectWriter;

// Generating a recorded project again with --existing=replace replaces the
// user's edits as the run always did, but first keeps in .wiz/undo/ what it
// is about to change, so that wiz --undo brings the project back as it was:
// the old bytes of every file it replaces (edited or not), the files it
// creates (which undo removes) and the old record.
class rerunUndo
{
public:
    // Before the run: the files of location/project that differ from what the
    // record says the template produced, the user's edits, which a template's
    // own code may write over.
    rerunUndo(const QString &location, const QString &project, const projectRecord &record);

    // Once the template ran: held, its files by path below location, none
    // written yet; those that would change something.
    void plan(const QMap<QString, QByteArray> &held);
    // Keeps the old bytes and the old record, before the run writes. False
    // when they could not be kept.
    bool save(projectWriter &writer);
    // After the run: writes the undo list of what it changed. Returns the
    // user's edits it replaced, sorted, for the user to be told.
    QStringList finish(projectWriter &writer);

private:
    QString m_location;
    QString m_project;
    QMap<QString, QByteArray> m_before; // files that will change, by path below the project
    QStringList m_created; // files that were not there
    QStringList m_edited; // of m_before: differing from what the record says was produced
    QMap<QString, QByteArray> m_untouched; // recorded files as the template produced them
    QByteArray m_record;
};

#endif
