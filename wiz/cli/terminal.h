#ifndef TERMINAL_H
#define TERMINAL_H

#include <QString>

namespace terminal {

// The text with every control character but tab and line end shown as "?":
// what a template says (a title, a description, a message) reaches a
// terminal as text, never as a sequence that retitles it, moves its cursor
// or rewrites what was printed before.
QString printable(const QString &text);

} // namespace terminal

#endif
