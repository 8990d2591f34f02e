#ifndef PLUGINSCANNER_H
#define PLUGINSCANNER_H

#include "pluginlibrary.h"

#include <QJsonObject>
#include <QList>
#include <QStringList>

// What a library says of itself is asked in a child process: the wizard
// itself, started with the internal argument scanArgument, or, where no
// window system was started, a copy of the calling process that leaves the
// icons out. A library that crashes, hangs, exits or throws there takes only
// its own entry with it.
//
// Each library's record is a JSON object: "verdict" ("listed", "noentry",
// "notloaded" or "leftout"), "reason", "title", "icon" (PNG bytes in base64),
// "about", "iconNotAsked" (true where the icon was left for later), the path
// it was asked for ("path") and the key of the file that was opened
// ("device", "inode", "size", "modified", as decimal texts). "transient" is
// true where the verdict says nothing of the library itself (it ran out of
// time, or the listing could not start): such a record is not worth keeping.
class zelk_wizard_plugin;

namespace pluginScanner {

extern const char scanArgument[];

// A library to be listed: its path, and the key of the file the caller
// opened there, which the child's record must name.
struct request
{
    QString path;
    pluginLibrary::fileKey key;
};

// The child: writes one record a line on the descriptor records for each
// path, in order, each as soon as it is known; the icons only where asked,
// as they need a QGuiApplication and a reader of them. Returns the exit status.
int serve(int records, const QStringList &paths, bool icons);
// What reads a template's picture as PNG bytes (empty: none); given by a
// program that draws, so that the listing itself needs no window library.
using iconReader = QByteArray (*)(zelk_wizard_plugin *plugin);
void setIconReader(iconReader reader);
// What a copy of a program without a window system runs before its first
// library: template libraries all need the window system's libraries, which
// each would otherwise load and unload again in turn. Given by the program.
using copyPreparation = void (*)();
void setCopyPreparation(copyPreparation prepare);
// The parent: the records of the libraries, in order, each within the time
// limit (WIZ_SCAN_TIME_LIMIT in milliseconds, 5000 by default). A record that
// names another file than the one asked for is dropped, and that library is
// asked once more in a child of its own.
QList<QJsonObject> scan(const QList<request> &libraries);
// Whether the children's standard error reaches ours (-v); otherwise it goes
// nowhere, as their standard output always does.
void showChildErrors(bool show);
// What identifies the child's program: a new build of it may list the same
// library differently.
QString scannerIdentity();

// A record's key, and a record with the key put in.
pluginLibrary::fileKey keyOf(const QJsonObject &record);
QJsonObject withKey(QJsonObject record, const pluginLibrary::fileKey &key);

} // namespace pluginScanner

#endif
