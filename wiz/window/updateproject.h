#ifndef UPDATEPROJECT_H
#define UPDATEPROJECT_H

#include <QString>

class QWidget;
class windowUser;

// "Update Project…" (wiz --update with no project, on a display): brings a
// recorded project up to the version of its template the wizard lists now.
// It asks for the project folder, shows a template folder's options with the
// recorded values (a library's own dialog asks again as the template runs),
// reviews every file before anything is written, and ends with the closing
// box that offers Undo. Why it cannot update is told in a box, in one line.
namespace updateProject {

// folder: the project, or empty to ask for it. Exit status: 0 updated (or up
// to date), 1 nothing done (cancelled or refused), 3 some files not written.
int run(QWidget *parent, const QString &folder = QString());
// The update of folder, once chosen. Where it cannot be made, *cause says
// why in one line and nothing was written.
int update(QWidget *parent, windowUser &user, const QString &folder, QString *cause);

} // namespace updateProject

#endif
