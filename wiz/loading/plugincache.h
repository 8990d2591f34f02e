#ifndef PLUGINCACHE_H
#define PLUGINCACHE_H

#include "pluginlibrary.h"

#include <QHash>
#include <QJsonObject>
#include <QString>

// What the listing found in each library, remembered per user in
// $XDG_CACHE_HOME/wiz/templates.json, so that a listing loads no library it
// has seen before. A record is found only for the same file (device, inode,
// size and modification time) and the same build of the wizard.
//
// What it holds decides which library runs for a title, so it is believed
// only where nobody else could have written it: the folder and the file
// belong to the user and are writable by nobody else, and every folder above
// passes as a template folder does. Otherwise the libraries are listed
// afresh, and a debug line (a warning, for a file that was tampered with)
// says why.
class pluginCache
{
public:
    // identity: the build of the program that lists; records of another are dropped.
    explicit pluginCache(const QString &identity);

    // The record of the library at the absolute path, or an empty object.
    QJsonObject find(const QString &path, const pluginLibrary::fileKey &key) const;
    void store(const QString &path, const pluginLibrary::fileKey &key, const QJsonObject &record);
    // Writes the records when they changed, replacing the file at once.
    void save();

private:
    QString m_folder;
    QString m_identity;
    // Why the folder is not used; nothing is written into it then.
    QString m_refused;
    QHash<QString, QJsonObject> m_records;
    bool m_changed = false;
};

#endif
