#ifndef PROJECTUPDATE_H
#define PROJECTUPDATE_H

#include "commandline.h"

// wiz --update PROJECT and wiz --undo PROJECT: the record read and checked,
// the template found by the recorded title among those the wizard lists
// (never by a path from the record), then updateRun does the work.
namespace projectUpdate {

int update(const wizRequest &request);
int undo(const wizRequest &request);

} // namespace projectUpdate

#endif
