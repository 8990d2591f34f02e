#ifndef TEMPLATECHECK_H
#define TEMPLATECHECK_H

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

// Checks shared by the tests of the template plug-ins. The checks return the
// first problem they find as a text, empty when there is none, so that a test
// states QCOMPARE(check, QString()) and a failure shows what went wrong.
namespace wiztest {

// The files of a generated project, each with the bytes it must hold.
using ExpectedFiles = QList<QPair<QString, QByteArray>>;

// The first way the files below dir differ from expected: other names, or
// other bytes (with the offset of the first differing byte).
QString firstDifference(const QString &dir, const ExpectedFiles &expected);

// The files below dir with their bytes. A template's checked-in project is
// compared once, by its template test through the wizard (wiz_add_template_test).
ExpectedFiles filesBelow(const QString &dir);

// A CR or LF that is not part of a CR LF pair.
QString lineEndProblem(const QByteArray &bytes);

// What keeps bytes from being a template as the plug-ins ship them: plain
// ASCII without NUL, every line ended by CR LF, the last one too. The
// templates reach the projects byte for byte, so a checkout or an editor that
// changes their line ends or encoding breaks every project.
QString crLfAsciiProblem(const QByteArray &bytes);

// Writes the project into project twice: over a file longer than any output
// at each of names, so that a file written without truncating keeps that
// length, and next to a foreign file, which must stay as it is. Returns the
// first problem after either run: other files, a file as long as the old one
// or longer, the foreign file changed.
QString rerunDifference(
    const QString &project, const QStringList &names, const std::function<void()> &write);

// Runs write for a project whose directory below location does not exist:
// the plug-in makes no directories, so each of files must fail on its own
// with one "cannot write" warning and no other warning. Returns what
// appeared in location, which must be nothing, not even an empty directory.
QStringList writeWithoutProjectDirectory(const QString &location, const QString &name,
    const QStringList &files, const std::function<void()> &write);

} // namespace wiztest

#endif
