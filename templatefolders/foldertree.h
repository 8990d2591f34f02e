#ifndef FOLDERTREE_H
#define FOLDERTREE_H

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// A template folder read through folder descriptors, from the folder itself
// down: no link is followed, no FIFO, device or socket is opened, and a file
// is checked on the descriptor it is read from, so nothing swapped in while
// the wizard reads is read. Every part may be required to belong to the user
// or root and to be writable by no other user. Paths below the folder are
// "/"-separated ("files/src/a.c"); messages name them so.
class folderTree
{
public:
    enum Trust {
        EveryPart, // the folder and everything in it
        FolderOnly, // the folder itself; for its parts the user gave their word (--trust)
    };
    struct Entry
    {
        QString path;
        bool folder = false;
        bool executable = false; // a file its owner may execute
        QByteArray bytes; // a file's, where the walk was asked to read it
    };
    // A name that cannot be decoded, shown with its bytes ("caf\xe9"), so
    // that it can be found.
    static QString shownName(const QByteArray &name);

    static constexpr qint64 manifestLimit = qint64(1) << 20;
    static constexpr qint64 fileLimit = qint64(256) << 20;

    folderTree() = default;
    ~folderTree();
    folderTree(const folderTree &) = delete;
    folderTree &operator=(const folderTree &) = delete;

    // Opens folder (a link given as the folder itself is followed) and
    // checks it; false with *error.
    bool open(const QString &folder, Trust trust, QString *error);
    // The file at path, at most limit bytes; false with *error naming it.
    // The folders on its way are opened and checked once and kept open, a
    // few hundred at most, so that reading every file of a large template
    // costs what reading it in one walk does.
    bool read(const QString &path, qint64 limit, Entry *file, QString *error) const;
    // Checks every folder and file below the folder, in name order, and
    // gives the folders and the files for which wanted says so, read (at
    // most fileLimit bytes) unless contents is Unread: then such a file is
    // only named, to be read and checked with read() one at a time. Each part
    // that fails is one line in *errors naming it: another user's, one others
    // can write, a FIFO, device or socket, a name that is not UTF-8, a link
    // under files/. Links elsewhere are passed over, never followed.
    enum Contents { Read, Unread };
    QList<Entry> walk(const std::function<bool(const QString &)> &wanted, QStringList *errors,
        Contents contents = Read) const;
    // Whether the last walk or read found a part that another user owns or
    // can write (and not only mistakes of form).
    bool foundOthersParts() const { return m_othersParts; }

    // What changes when a part is added, removed, renamed or made another
    // user's in the folder itself or one of folders (below it): their
    // devices, inodes and times; empty when one of them cannot be looked at.
    // *newest: the latest of the times, in nanoseconds since 1970.
    QByteArray stamp(const QStringList &folders, qint64 *newest = nullptr) const;

    // What is at a name directly in the folder, not following a link.
    enum Kind { Missing, Folder, File, Link, Other };
    Kind kindOf(const QString &name) const;

private:
    struct Walk;
    int openFolders(const QList<QByteArray> &parts, std::vector<int> *own, QString *error) const;
    int m_fd = -1;
    // Folders read() opened, by their path below the folder.
    mutable QHash<QByteArray, int> m_folders;
    // The folder of the last read, one of those kept open.
    struct lastFolder
    {
        QByteArray path;
        int fd = -1;
    };
    mutable lastFolder m_lastFolder;
    Trust m_trust = EveryPart;
    mutable bool m_othersParts = false;
};

#endif
