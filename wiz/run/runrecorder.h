#ifndef RUNRECORDER_H
#define RUNRECORDER_H

#include "commandline.h"
#include "templatestep.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

class fileHashes;
class projectRecord;
class projectWriter;

// The record a real run leaves in its project folder (.wiz, see
// projectRecord), written through the run's writer after the template's files.
namespace runRecorder {

// The date a run goes by: the day of SOURCE_DATE_EPOCH where it is set, else
// today in UTC, "2026-12-13".
QString today();

// The record below location/project, when there is one that can be read.
bool existing(const QString &location, const QString &project, projectRecord *record);

// The record of a run of the template titled title: produced holds the files
// the template produced, by path relative to the location.
projectRecord make(const QString &title, const templateStep::recordFacts &facts,
    const QString &libraryVersion, const wizRequest &request, const QStringList &guids,
    const QString &date, fileHashes &produced);

// Writes record into location/project. A record of another template there is
// left alone and *note says so. Returns "PATH: REASON" for each record file
// that could not be written.
QStringList write(projectWriter &writer, const QString &location, const QString &project,
    const projectRecord &record, QString *note);

} // namespace runRecorder

#endif
