#ifndef PROJECTUPDATE_H
#define PROJECTUPDATE_H

#include "commandline.h"

class runUser;

// wiz --update PROJECT and wiz --undo PROJECT: the record read and checked,
// the template found by the recorded title among those the wizard lists
// (never by a path from the record), then updateRun does the work; user is
// told why it stops.
namespace projectUpdate {

int update(const wizRequest &request, runUser &user);
// True when /path and /project name a project that the template of /key made
// (recorded); request.update is set to its folder then.
bool recordedBy(wizRequest &request);
int undo(const wizRequest &request, runUser &user);

} // namespace projectUpdate

#endif
