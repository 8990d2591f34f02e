#ifndef FILEHASHES_H
#define FILEHASHES_H

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

// One file as a record keeps it.
struct hashedFile
{
    QString path;
    QByteArray sha256;
    bool binary = false;
};

// The hashes of a run's files, taken on a thread of their own while the run
// goes on: the run hands each file over as it is made and lets go of its
// bytes once written, and its record waits only for the last file's hash.
class fileHashes
{
public:
    fileHashes();
    ~fileHashes();
    fileHashes(const fileHashes &) = delete;
    fileHashes &operator=(const fileHashes &) = delete;

    // The bytes are shared with the caller, not copied.
    void add(const QString &path, const QByteArray &bytes);
    // Every file added, sorted by path, the last one added for a path
    // winning; waits for the hashes still to come. Nothing may be added after.
    QList<hashedFile> files();
    // The bytes of a text file's hash, after files(); each text's bytes are
    // kept once, however many files hold them.
    QByteArray base(const QByteArray &sha256) const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

#endif
