#ifndef FOLDERMEMO_H
#define FOLDERMEMO_H

#include "foldertree.h"

#include <QJsonObject>
#include <QString>

// Which template folders passed a whole walk (folderTree::walk without a
// mistake), remembered by the device, inode and times of each of their
// folders: a listing walks a large template once and afterwards looks only at
// its folders. A part added, removed or renamed changes its folder's times;
// a file whose owner or mode changed in place is seen by the run, which
// always walks the whole folder again. The memo is read only from a file of
// the user's that no other user can write, in a folder of the same kind.
class folderMemo
{
public:
    // file: the memo, in a folder that is made when it is saved.
    explicit folderMemo(const QString &file);

    // Whether tree, opened from path, passed a walk and none of its folders
    // changed since.
    bool passed(const QString &path, const folderTree &tree) const;
    // That tree passed a walk that found folders; a folder changed in the
    // last moments is not remembered.
    void remember(
        const QString &path, const folderTree &tree, const QList<folderTree::Entry> &found);
    // Writes the memo when something changed; what cannot be written is
    // walked again next time.
    void save();

private:
    QString m_file;
    QJsonObject m_folders;
    bool m_changed = false;
};

#endif
