/*
 * Shows every control character except tab and newline as "?" in a copy of the text.
 */
#include "terminal.h"

QString terminal::printable(const QString &text)
{
    QString shown = text;
    for (QChar &c : shown) {
        if (c.category() == QChar::Other_Control && c != QLatin1Char('\t')
            && c != QLatin1Char('\n'))
            c = QLatin1Char('?');
    }
    return shown;
}
