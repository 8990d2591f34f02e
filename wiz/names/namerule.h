#ifndef NAMERULE_H
#define NAMERULE_H

#include <QJsonObject>
#include <QString>

// The project-name rule a template gives in what it tells about itself
// ("name": {"rule": "identifier" | "directory" | "pattern", "pattern": ...,
// "message": ...}), whether a library's self-description or a folder's
// manifest gave it; applied by the window and the scripted run alike, and
// described by --help-template. A template that names no rule gets the C++
// identifier warning, as before templates could describe themselves.
namespace nameRule {

struct rule
{
    QString kind; // "identifier", "directory", "pattern", or empty: none given
    QString pattern;
    QString message; // the template's own words for a name that breaks the rule
};
rule of(const QJsonObject &about);

// Why the template refuses name: a "pattern" rule that the whole name does
// not match, in the rule's message where it has one. Empty when the name may
// be used.
QString refusal(const QJsonObject &about, const QString &name);
// The warning the wizard gives, without refusing, for a name that is no C++
// identifier under the "identifier" rule or no rule: the rule's message, or
// the generic warning. Nothing under the other rules.
QString warning(const QJsonObject &about, const QString &name);
// What the rule asks of a name, in a few words, for the template's help.
QString text(const QJsonObject &about);

} // namespace nameRule

#endif
