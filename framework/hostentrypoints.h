#ifndef HOSTENTRYPOINTS_H
#define HOSTENTRYPOINTS_H

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The bridge from a template's support library back into the wizard that runs
// it: while a run takes a template's files, the wizard decides and writes
// each one itself, and gathers the template's notes for its report. The
// wizard's program exports these three functions by name and nothing else of
// its own (wiz/run/hostentrypoints.list); their one home there is
// wiz/run/hostentrypoints.cpp. The support library looks them up at run time
// and does without them in a program that has none (an older wizard, or a
// program of one's own), so a template never needs a newer wizard to load.
extern "C" {

// Decides and writes path, as the template composed it below the location it
// was given. Returns a projectWriter::Outcome, with *reason set when the file
// was refused, or -1 when no run takes files now: the library then writes the
// file by itself.
Q_DECL_EXPORT int zelk_wizard_host_write(
    const QString *path, const QByteArray *bytes, QString *reason);
// A note of the template for the run's report ("-v").
Q_DECL_EXPORT void zelk_wizard_host_note(const QString *text);
// The next GUID of the run: fresh, numbered (WIZ_FIXED_GUIDS=1), or the one a
// recorded project used at this place, so that generating again keeps them.
// Returns 1 with *guid set, or 0 when no run gives GUIDs now: the library
// then makes one itself.
Q_DECL_EXPORT int zelk_wizard_host_guid(QString *guid);
}

namespace hostEntryPoints {

inline constexpr char writeName[] = "zelk_wizard_host_write";
inline constexpr char noteName[] = "zelk_wizard_host_note";
inline constexpr char guidName[] = "zelk_wizard_host_guid";
using writeFunction = decltype(&zelk_wizard_host_write);
using noteFunction = decltype(&zelk_wizard_host_note);
using guidFunction = decltype(&zelk_wizard_host_guid);

} // namespace hostEntryPoints

#endif
