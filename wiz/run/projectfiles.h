#ifndef PROJECTFILES_H
#define PROJECTFILES_H

#include <QByteArray>
#include <QString>

// Reading and removing the files of an existing project, as an update and an
// undo do: every folder below the project folder walked with descriptors,
// never through a link, so that a link planted in the project cannot send a
// read or a removal elsewhere. Writing goes through projectWriter.
namespace projectFiles {

enum Found { Absent, Read, Unreadable };
// The bytes of folder/path ("src/a.c"); Absent when nothing is there.
Found read(const QString &folder, const QString &path, QByteArray *bytes, QString *reason);
// Removes the regular file folder/path; true when it is gone.
bool remove(const QString &folder, const QString &path, QString *reason);
// Removes the folders of path that are empty now, deepest first, up to and
// not including folder itself.
void removeEmptyFolders(const QString &folder, const QString &path);

} // namespace projectFiles

#endif
