#ifndef UNATTENDEDRUN_H
#define UNATTENDEDRUN_H

#include "commandline.h"
#include "templaterunner.h"

// The scripted run of a command line's request, headless or with the window
// shown: finds the template (a listed title or the folder of --template),
// then lets the runner check the request, prepare and run. Returns the exit
// status.
namespace unattendedRun {

int run(wizRequest request, templateRunner::Attendance attendance);

} // namespace unattendedRun

#endif
