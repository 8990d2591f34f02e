#ifndef SOURCEDATE_H
#define SOURCEDATE_H

#include <QDateTime>
#include <QString>

namespace sourceDate {

// Now in UTC, or the moment SOURCE_DATE_EPOCH names when it is set and not
// empty, so that what a run writes can stay the same from day to day. False
// with a one-line *error when the variable is not a whole number of seconds
// from 1970 to the end of the year 9999.
bool now(QDateTime *now, QString *error);

} // namespace sourceDate

#endif
