/*
 * Gives the moment a run stamps its output with: the current UTC time, or the seconds in
 * SOURCE_DATE_EPOCH when that variable is set and not empty.
 */
#include "sourcedate.h"

#include <QCoreApplication>

#include <algorithm>

bool sourceDate::now(QDateTime *now, QString *error)
{
    const QByteArray text = qgetenv("SOURCE_DATE_EPOCH");
    if (text.isEmpty()) {
        *now = QDateTime::currentDateTimeUtc();
        return true;
    }
    // The last second of 9999-12-31; later years no longer have four digits.
    const qint64 last = 253402300799;
    bool number = false;
    const qint64 seconds = text.toLongLong(&number);
    // toLongLong alone would also take a sign or spaces around the digits; this check refuses
    // them, so a negative time never passes.
    const bool digits
        = std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!number || !digits || seconds > last) {
        *error = QCoreApplication::translate("sourceDate",
            "SOURCE_DATE_EPOCH=%1 is not a number of seconds from 1970 to the end of the year 9999")
                     .arg(QString::fromLocal8Bit(text));
        return false;
    }
    *now = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
    return true;
}
