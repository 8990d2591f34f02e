/*
 * Turns a template's name rule into a refusal, a warning or help text. Each function reads the
 * rule afresh through of() and branches on its kind: a pattern rule can refuse, an identifier rule
 * or no rule can only warn through cppName, and a directory rule does neither.
 */
#include "namerule.h"

#include "cppname.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("nameRule", text);
}

} // namespace

nameRule::rule nameRule::of(const QJsonObject &about)
{
    // Without a "name" object every member reads as empty, which the other functions treat as no
    // rule given.
    const QJsonObject name = about.value(QLatin1String("name")).toObject();
    const auto member
        = [&name](const char *key) { return name.value(QLatin1String(key)).toString(); };
    return { member("rule"), member("pattern"), member("message") };
}

QString nameRule::refusal(const QJsonObject &about, const QString &name)
{
    const rule given = of(about);
    if (given.kind != QLatin1String("pattern"))
        return QString();
    // Anchored, the whole name must match: the pattern "[a-z]+" accepts "abc" but refuses "abc1".
    const QRegularExpression expression(QRegularExpression::anchoredPattern(given.pattern));
    // A pattern the template got wrong refuses nothing: it is not the user's fault.
    if (!expression.isValid() || expression.match(name).hasMatch())
        return QString();
    return given.message.isEmpty() ? tr("\"%1\" does not match %2.").arg(name, given.pattern)
                                   : given.message;
}

QString nameRule::warning(const QJsonObject &about, const QString &name)
{
    const rule given = of(about);
    if (given.kind == QLatin1String("directory") || given.kind == QLatin1String("pattern"))
        return QString();
    const QString generic = cppName::warning(name);
    // The template's message replaces the generic warning only when there is something to warn
    // about; a fine name gets nothing even where a message is given.
    return generic.isEmpty() || given.message.isEmpty() ? generic : given.message;
}

QString nameRule::text(const QJsonObject &about)
{
    const rule given = of(about);
    if (given.kind == QLatin1String("directory"))
        return tr("any folder name");
    if (given.kind == QLatin1String("pattern")) {
        const QString pattern = tr("matches %1").arg(given.pattern);
        return given.message.isEmpty() ? pattern
                                       : given.message + QStringLiteral(" (") + pattern + ')';
    }
    return tr("a C++ identifier (letters, digits and \"_\", not beginning with a digit)");
}
