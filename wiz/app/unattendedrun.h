#ifndef UNATTENDEDRUN_H
#define UNATTENDEDRUN_H

#include "commandline.h"

// The scripted run of a command line's request, headless or with the window
// shown: finds the template (a listed title or the folder of --template),
// then lets the runner check the request, prepare and run. Returns the exit
// status.
namespace unattendedRun {

// display: a window can be seen, so the finished project is shown.
int run(wizRequest request, bool display);

} // namespace unattendedRun

#endif
