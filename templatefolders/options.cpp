/*
 * Turns the text a user gives for a template's options into placeholder values keyed by each
 * option's name in lower case. defaults() starts every option at its manifest default, set()
 * checks one given text against its option's kind and pattern, and settle() then restores the
 * default of every option whose "when" does not hold. fromParameters() runs these steps in that
 * order over "/NAME=VALUE" arguments. givenText() writes a recorded value back in the escaped form
 * that listItems() reads, so a recorded value can be given again.
 */
#include "options.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QRegularExpression>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("templateOptions", text);
}

// The accepted yes-no words, compared without case by problem(); the length of three is fixed by
// its lambda's parameter type.
const char *const yesWords[] = { "true", "yes", "1" };
const char *const noWords[] = { "false", "no", "0" };

QString unknown(const templateManifest &manifest, const QString &name)
{
    QStringList names;
    for (const templateOption &known : manifest.options)
        names << known.name;
    return names.isEmpty() ? tr("unknown option \"%1\"; this template has no options").arg(name)
                           : tr("unknown option \"%1\"; the options are %2")
                                 .arg(name, names.join(QStringLiteral(", ")));
}

placeholders::Value listValue(const QStringList &items)
{
    // The text joins the items with comma and space, so the items a and "b,c" show as "a, b,c",
    // while the items themselves stay apart.
    return { items.join(QStringLiteral(", ")), false, items };
}

// "a,b\,c" is a, "b,c"; "\\" is one backslash; an empty text no value at all.
QStringList listItems(const QString &text)
{
    QStringList items;
    if (text.isEmpty())
        return items;
    QString item;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A backslash escapes only a comma or another backslash; before any other character, or at
        // the end, it is kept, so "a\b" is the one item a\b.
        if (c == u'\\' && i + 1 < text.size()
            && (text.at(i + 1) == u',' || text.at(i + 1) == u'\\')) {
            item += text.at(++i);
        } else if (c == u',') {
            items.append(item);
            item.clear();
        } else {
            item += c;
        }
    }
    // The last item is appended after the loop, so "a," gives a and an empty item, and "," gives
    // two empty items.
    items.append(item);
    return items;
}

placeholders::Value defaultValue(const templateOption &option)
{
    if (option.kind == templateOption::List)
        return listValue(option.defaultItems);
    // A yes-no value's text is the option's word at index 1 when on and at index 0 when off:
    // "true" or "false" unless the manifest names its own.
    if (option.kind == templateOption::YesNo)
        return { option.values.at(option.defaultOn ? 1 : 0), option.defaultOn };
    return { option.defaultText, false };
}

} // namespace

placeholders::Values templateOptions::defaults(const templateManifest &manifest)
{
    placeholders::Values values;
    // Keyed in lower case, the same key set() uses, so a given value replaces its default.
    for (const templateOption &option : manifest.options)
        values.insert(option.name.toLower(), defaultValue(option));
    return values;
}

namespace {

// Why text is no value of option, or an empty text; *value what it writes.
QString problem(const templateOption &option, const QString &text, placeholders::Value *value)
{
    *value = { text, false };
    // A line break would let a value make lines of its own, such as a
    // block tag's, in a file that only meant to name something.
    if (text.contains(u'\n') || text.contains(u'\r'))
        return tr("the value of \"%1\" holds a line break").arg(option.name);
    // No text holds these. Other control characters may reach a file's
    // content (its filters escape them); an output path that would hold one
    // is refused once rendered.
    for (const QChar c : text) {
        if (c.unicode() == 0 || c.isSurrogate()) {
            // A surrogate passes only when the whole text is valid UTF-16, so paired surrogates,
            // the characters above U+FFFF, pass while an unpaired one is refused like NUL and
            // shown as, for example, U+D800.
            if (c.isSurrogate() && QStringView(text).isValidUtf16())
                continue;
            return tr("the value of \"%1\" holds the character U+%2, which no name "
                      "or value may hold")
                .arg(option.name,
                    QString::number(c.unicode(), 16).rightJustified(4, u'0').toUpper());
        }
    }
    switch (option.kind) {
    case templateOption::YesNo: {
        const auto is = [&](const char *const(&words)[3]) {
            return std::any_of(std::begin(words), std::end(words), [&](const char *word) {
                return text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
            });
        };
        // Only whole words match, without case: "YES" turns the option on and "y" is refused; the
        // stored text is the option's own word, not the one given.
        if (!is(yesWords) && !is(noWords))
            return tr("\"%1\" is not a value of \"%2\": true, false, yes, no, 1, 0")
                .arg(text, option.name);
        *value = { option.values.at(is(yesWords) ? 1 : 0), is(yesWords) };
        return QString();
    }
    case templateOption::Choice:
        // Exact match, case included; the value keeps the text as given.
        if (!option.choices.contains(text))
            return tr("\"%1\" is not one of the choices of \"%2\": %3")
                .arg(text, option.name, option.choices.join(QStringLiteral(", ")));
        return QString();
    case templateOption::List:
        *value = listValue(listItems(text));
        return QString();
    case templateOption::Text:
        break;
    }
    // The pattern is anchored, so a pattern "ab" refuses the value "abc"; an empty pattern accepts
    // any one-line text.
    if (option.pattern.isEmpty()
        || QRegularExpression(QRegularExpression::anchoredPattern(option.pattern))
               .match(text)
               .hasMatch())
        return QString();
    return option.patternMessage.isEmpty()
        ? tr("\"%1\" does not match the pattern of \"%2\": %3")
              .arg(text, option.name, option.pattern)
        : tr("\"%1\" is refused for \"%2\": %3").arg(text, option.name, option.patternMessage);
}

} // namespace

bool templateOptions::set(const templateManifest &manifest, const QString &name,
    const QString &text, placeholders::Values *values, QString *error)
{
    const templateOption *option = templateJson::option(manifest, name);
    if (!option) {
        *error = unknown(manifest, name);
        return false;
    }
    // Refused even when the text would be a valid value.
    if (!option->ask) {
        *error = tr("\"%1\" is computed by the template and cannot be given").arg(option->name);
        return false;
    }
    placeholders::Value value;
    *error = problem(*option, text, &value);
    if (!error->isEmpty())
        return false;
    // Inserted under the lower-case name, so a later set() of the same option, in any case,
    // replaces this one.
    values->insert(option->name.toLower(), value);
    return true;
}

QString templateOptions::givenText(const QJsonValue &recorded)
{
    if (recorded.isBool())
        return QString::fromLatin1(recorded.toBool() ? "true" : "false");
    if (!recorded.isArray())
        return recorded.toString();
    QStringList items;
    // Backslashes are doubled before commas are escaped, because the other order would double the
    // backslash just put before a comma; ["a","b,c"] gives a,b\,c.
    for (const QJsonValue item : recorded.toArray())
        items << item.toString()
                     .replace(u'\\', QLatin1String("\\\\"))
                     .replace(u',', QLatin1String("\\,"));
    return items.join(u',');
}

bool templateOptions::applies(const templateOption &option, const templateManifest &manifest,
    const placeholders::Values &values)
{
    if (option.when.isEmpty())
        return true;
    std::shared_ptr<const placeholders::Condition> condition;
    QString error;
    // The condition is compiled on each call, and one that does not compile counts as false, so
    // settle() resets that option; the error text is dropped.
    return placeholders::compileCondition(option.when, manifest.options, &condition, &error)
        && placeholders::holds(condition, values);
}

void templateOptions::settle(const templateManifest &manifest, placeholders::Values *values)
{
    // values changes as the loop goes, so each condition sees the options above it already reset:
    // if A is false and B's "when" is A, B gets its default before C's condition on B is tested.
    for (const templateOption &option : manifest.options) {
        if (!applies(option, manifest, *values))
            values->insert(option.name.toLower(), defaultValue(option));
    }
}

bool templateOptions::fromParameters(const templateManifest &manifest,
    const QStringList &parameters, placeholders::Values *values, QString *error)
{
    *values = defaults(manifest);
    for (const QString &parameter : parameters) {
        if (!parameter.startsWith(u'/'))
            continue;
        const qsizetype equals = parameter.indexOf(u'=');
        // For "/licence=yes", equals is 8 and the name is the 7 characters after the slash;
        // without '=', mid(1, -1) takes the rest, so "/licence" names licence.
        const QString name = parameter.mid(1, equals < 0 ? -1 : equals - 1);
        // These run parameters are passed over with or without a value.
        if (name.compare(QLatin1String("path"), Qt::CaseInsensitive) == 0
            || name.compare(QLatin1String("project"), Qt::CaseInsensitive) == 0
            || name.compare(QLatin1String("key"), Qt::CaseInsensitive) == 0)
            continue;
        QString problem;
        if (equals < 0)
            problem = templateJson::option(manifest, name)
                ? tr("give a value, as in /%1=VALUE").arg(name)
                : unknown(manifest, name);
        else
            set(manifest, name, parameter.mid(equals + 1), values, &problem);
        if (!problem.isEmpty()) {
            *error = parameter + QLatin1String(": ") + problem;
            return false;
        }
    }
    settle(manifest, values);
    return true;
}
