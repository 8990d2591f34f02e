/*
 * Compares two version strings part by part at the dots, numeric parts by length and digits and
 * others as text, returning -1, 0 or 1.
 */
#include "versioncompare.h"

#include <QStringList>

namespace {

bool allDigits(const QString &part)
{
    if (part.isEmpty())
        return false;
    for (const QChar c : part) {
        // Only ASCII digits count, so any other digit makes the part text.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

int sign(int value)
{
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

// Digits compared as written, so that no number is too long for a type.
int compareNumbers(QString a, QString b)
{
    // Leading zeros go but one digit stays, so "000" becomes "0" and "007" equals "7".
    while (a.size() > 1 && a.startsWith(QLatin1Char('0')))
        a.remove(0, 1);
    while (b.size() > 1 && b.startsWith(QLatin1Char('0')))
        b.remove(0, 1);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return sign(a.compare(b));
}

} // namespace

int compareVersions(const QString &a, const QString &b)
{
    const QStringList left = a.split(QLatin1Char('.'));
    const QStringList right = b.split(QLatin1Char('.'));
    for (qsizetype i = 0; i < left.size() && i < right.size(); ++i) {
        const int order = allDigits(left[i]) && allDigits(right[i])
            ? compareNumbers(left[i], right[i])
            : sign(left[i].compare(right[i]));
        if (order != 0)
            return order;
    }
    // All shared parts are equal, so more parts is newer: "1.2" against "1.2.0" gives -1.
    return sign(int(left.size() - right.size()));
}
