#ifndef FILTERS_H
#define FILTERS_H

#include <QString>
#include <QStringList>

// The filters of the placeholder language that change how a value is spelt
// or escape it for the file it lands in.
namespace filters {

// The words of text: split at every character that is not a letter or a
// digit, where a lower-case letter or a digit is followed by an upper-case
// letter, and before the last capital of a run of capitals followed by a
// lower-case letter: "myLib-core 2" is my, Lib, core, 2; "HTTPServer" is
// HTTP, Server; "my2Lib" is my2, Lib.
QStringList words(const QString &text);

QString snake(const QString &text); // my_lib_core_2
QString kebab(const QString &text); // my-lib-core-2
QString camel(const QString &text); // myLibCore2
QString pascal(const QString &text); // MyLibCore2
// Lower case, accents taken off letters that decompose, every run of other
// characters than letters and digits one "-", none at either end.
QString slug(const QString &text);
// The content of a JSON (or TOML, or YAML double-quoted) string.
QString json(const QString &text);
// Text for XML content and attributes: & < > " ' as entities.
QString xml(const QString &text);
// The content of a C string literal: " and \ escaped, \n \r \t, other
// control characters as three octal digits.
QString c(const QString &text);

} // namespace filters

#endif
