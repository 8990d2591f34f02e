#ifndef ANSWERS_H
#define ANSWERS_H

#include "commandline.h"

#include <QStringList>

// What the command line asks to be told instead of a run: usage, version,
// the templates, the folders looked in, one template's description, or why
// the command line cannot run. Each goes to standard output (a mistake to
// standard error) and returns the exit status.
namespace answers {

// Answers request.answer, or request.badFlag, which comes first; arguments
// are those request was read from, for the mistake in the user's language.
int give(const wizRequest &request, const QStringList &arguments);

} // namespace answers

#endif
