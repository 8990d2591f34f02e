#ifndef VERSIONCOMPARE_H
#define VERSIONCOMPARE_H

#include <QString>

// Orders template versions part by part at the dots: parts of digits only as
// numbers of any length ("10" after "9", "007" equal to "7"), other parts as
// text. A version that runs out of parts first is the older one ("1.2"
// before "1.2.0"). Returns <0, 0 or >0 as a is older than, equal to or newer
// than b.
int compareVersions(const QString &a, const QString &b);

#endif
