#ifndef UPDATERUN_H
#define UPDATERUN_H

#include "commandline.h"
#include "projectrecord.h"

#include <QString>

class runUser;
class templateStep;

// wiz --update PROJECT, once the template is found: renders the template
// again into a scratch space with the recorded name, answers, GUIDs and date,
// plans every file three ways (updatePlanner), and, unless it is a dry run,
// keeps what it changes in .wiz/undo/, writes, and records the new base.
// Exit status: 0 clean, 4 conflicts left, 3 files not written, 1 nothing done.
namespace updateRun {

// folder: the project folder; record: its record, read; step: the template
// of the record's title; templateVersion: that template's version now. Why
// it stops and what it could not write are told to user.
int run(const QString &folder, const projectRecord &record, templateStep &step,
    const QString &templateVersion, const wizRequest &request, runUser &user);

// wiz --undo PROJECT: brings back what the last update changed.
int undo(const QString &folder, const wizRequest &request, runUser &user);

} // namespace updateRun

#endif
