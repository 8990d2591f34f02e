#ifndef UNATTENDEDRUN_H
#define UNATTENDEDRUN_H

#include "commandline.h"
#include "plugincatalog.h"

// The scripted run of a command line's request, headless or with the window
// shown: finds the template (a listed title or the folder of --template),
// then lets the runner check the request, prepare and run. Returns the exit
// status.
namespace unattendedRun {

// display: a window can be seen, so the finished project is shown.
int run(wizRequest request, bool display);

// The template the request names: the folder of --template, or the listed
// template whose title /key matches (commandLine::matchingTitle). False when
// there is none; *error then says why a folder cannot be used (empty for a
// title no template has). titles, if given, receives every listed title.
bool chosen(
    const wizRequest &request, pluginEntry *entry, QString *error, QStringList *titles = nullptr);
// Why the request's "/NAME=VALUE" arguments do not suit a template that
// describes its options; empty where they do, or where it describes none.
QString optionRefusal(const wizRequest &request, const pluginEntry &entry);

} // namespace unattendedRun

#endif
