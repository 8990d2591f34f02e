#ifndef SPOILEDRECORD_H
#define SPOILEDRECORD_H

#include <QString>

namespace wiztest {

// Spoils the record of the project folder one way, as an update must refuse
// it: "tamper" (a base file no longer matches its hash), "no record", or
// "title" (the template "Update Sample" renamed "Gone"). False when it could
// not be done; any other way leaves the record alone.
bool spoilRecord(const QString &project, const QString &how);

} // namespace wiztest

#endif
