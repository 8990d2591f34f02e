#ifndef PLUGINCATALOG_H
#define PLUGINCATALOG_H

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QLoggingCategory>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

class templateFolder;

// What the listing keeps of one template: its title, its picture and the path
// of the library that gave them, or of the template folder. Nothing of the
// library itself survives.
struct pluginEntry
{
    QString title;
    QByteArray icon; // the picture as its file holds it (PNG, SVG, ...); empty: none
    QString path; // the library, as listed; empty for a template folder
    QString folder; // the template folder, absolute; empty for a library
    // --trust: the parts below the folder may be other users' (never for a
    // listed folder).
    bool trustBelow = false;
    // What the library says of itself; empty when it says nothing.
    QJsonObject about;
    // The libraries of the same title listed before this one, which this one
    // hides: a run by title runs this one.
    QStringList shadows;
    // A template folder read and checked whole for the run that renders it
    // next, so that its files are read once; null otherwise.
    std::shared_ptr<const templateFolder> loaded;

    // What runs: the library's path or the folder's.
    QString source() const { return folder.isEmpty() ? path : folder; }
};

// One folder the listing looked at, and what it found there or why it was
// passed over.
struct pluginFolder
{
    QString path;
    // Empty when the folder was read.
    QString passedOver;
    // "TITLE (FILE)" for each template, "FILE: REASON" for each library left out.
    QStringList found;
    // "FILE: REASON" for each library or template folder left out.
    QStringList leftOut;
};

// The listing's debug lines: each template found ("TITLE - PATH") and each
// library, template folder or folder left out, with the reason. Off unless
// -v, --paths or QT_LOGGING_RULES ("wiz.listing.debug=true") turns it on: a
// script may take any text on standard error as a problem.
Q_DECLARE_LOGGING_CATEGORY(wizListing)

class folderMemo;

class pluginCatalog
{
public:
    enum Icons { WithIcons, WithoutIcons };
    // The templates of the folders read, in order (each holds libraries and
    // template folders: folders with a template.json): "./plugins" of the
    // current directory when it may be loaded from and lists a template,
    // otherwise the plugins beside the executable (build tree) or in
    // ../lib/wiz/plugins (installed tree, and then the other usual prefix's),
    // then each folder of WIZ_PLUGIN_PATH, then the user's own
    // $XDG_DATA_HOME/wiz/plugins: the order in which templates are listed, so
    // that a later one can stand in for an earlier one of the same title.
    // Where they exist, the folders of template folders alone come after the
    // wizard's own (share/wiz/templates beside it) and last
    // ($XDG_DATA_HOME/wiz/templates). Each folder in case-blind name order.
    // Writes a debug line for each library, listed or not, for each folder
    // passed over and for each title hidden by a later one. What a library
    // says of itself is asked in a child process and remembered, so a library
    // seen before is not loaded again.
    static QList<pluginEntry> scan(Icons icons = WithIcons);
    // For each title, the entry that runs it: as in the window's list, a
    // later library with the same title wins.
    static QMap<QString, pluginEntry> byTitle(const QList<pluginEntry> &entries);
    // The template folder at folder (one that holds template.json), read in
    // this process: it runs no code. Every part of it must be the user's or
    // root's and writable by no other user, or with trustBelow only the folder
    // itself. False with *error naming the mistakes, or whose a part is;
    // without a memo (a folder named on its own, as with --template), every
    // mistake of the manifest and of its files at once.
    static bool folderEntry(const QString &folder, Icons icons, pluginEntry *entry, QString *error,
        bool trustBelow = false, folderMemo *memo = nullptr);
    // The same, with every file of the folder read and checked as a run
    // needs them: the entry keeps the folder (loaded), and *error names
    // every mistake at once.
    static bool loadedFolder(
        const QString &folder, pluginEntry *entry, QString *error, bool trustBelow = false);
    // Every folder the last scan() looked at, in order.
    static QList<pluginFolder> foldersRead();
    // "PATH: REASON" for each library or template folder the last scan() left out.
    static QStringList leftOut();
    // The same as lines for people: "PATH" for a folder read, "PATH (REASON)"
    // for one passed over.
    static QStringList directoriesRead();

    pluginCatalog() = delete;
};

#endif
