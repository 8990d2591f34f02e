/*
 * Shows the message in a modal box with an Ok button when boxes are on; otherwise prints it to
 * stderr.
 */
#include "teller.h"

#include "terminal.h"

#include <cstdio>

void teller::tell(const QString &message, const QString &caption, QMessageBox::Icon icon) const
{
    if (m_boxes)
        QMessageBox(icon, caption, message, QMessageBox::Ok, m_parent).exec();
    else
        std::fprintf(stderr, "wiz: %s\n", qPrintable(terminal::printable(message)));
}
