/*
 * Reads template.json into a templateManifest and checks every member, collecting each mistake
 * with its LINE:COLUMN and member path instead of stopping at the first. parse() reads the text
 * with jsonText, then an anonymous-namespace Checker walks the parts in a fixed order (about, name
 * rule, options, file rules, translations), filling the manifest and queuing messages that flush()
 * sorts by their offset in the text. Options come before file rules, and conditions are checked
 * after all options, because defaults, renames and conditions compile against manifest->options.
 * brokenOptions keeps one option's mistake from being reported again wherever that option is
 * mentioned. check() later looks in the folder for the icon and compares versions, and
 * description() turns a manifest back into JSON.
 */
#include "manifest.h"

#include "jsontext.h"
#include "manifesttranslations.h"
#include "placeholders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>
#include <QVersionNumber>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Translates under the "templateManifest" context, so all of these messages share one context
// although no QObject holds them.
QString tr(const char *text)
{
    return QCoreApplication::translate("templateManifest", text);
}

// The manifest's file name: every message begins with it, and the folder reads look it up by it.
const QLatin1String file("template.json");

// Names a placeholder, a condition or the command line gives a meaning of
// its own, and so no option may take.
const char *const reservedNames[] = { "name", "guid", "year", "date", "if", "elif", "else", "endif",
    "for", "endfor", "in", "loop", "include", "path", "project", "key" };

// Gives type names with their article, for "must be X, not Y" messages; isType() builds the
// expected name from a QJsonValue of that type. Undefined, which is what an absent member reads
// as, is told as "nothing".
QString typeName(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("a boolean");
    case QJsonValue::Double:
        return QStringLiteral("a number");
    case QJsonValue::String:
        return QStringLiteral("a string");
    case QJsonValue::Array:
        return QStringLiteral("an array");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("nothing");
}

// fromString stops at the first part it cannot read and puts that index in end, so requiring end
// == size rejects trailing text. "1.2.3" ends at 5 and passes, "1.2b" stops at 3 and fails, and ""
// gives a null version and fails.
bool validVersion(const QString &text)
{
    qsizetype end = 0;
    return !QVersionNumber::fromString(text, &end).isNull() && end == text.size();
}

// Collects the mistakes of one manifest, each with the member's place and
// path, and tells them in the order of the text.
class Checker
{
public:
    // source may be null, and fail() then writes messages without a place.
    Checker(QStringList *errors, const jsonText *source)
        : errors(errors)
        , source(source)
    {
    }

    // The caller's list; nothing is added to it until flush(), so callers compare its size before
    // and after to learn whether a step succeeded.
    QStringList *errors;
    // Not owned. In parse() it is kept alive by the shared pointer that the manifest also holds.
    const jsonText *source;
    // Pending messages, each keyed by the byte offset of the value it is about.
    std::vector<std::pair<qsizetype, QString>> found; // offset, message

    // With a source, the offset of path orders the message and gives its place, for example
    // "template.json:4:12: options[0].kind: ...". For an absent member that is the place of the
    // nearest value that holds it. Without a source, every message gets offset 0 and stays in the
    // order it was found.
    void fail(const QString &path, const QString &message)
    {
        if (!source) {
            found.emplace_back(0, QStringLiteral("%1: %2: %3").arg(file, path, message));
            return;
        }
        const qsizetype at = source->offset(path);
        found.emplace_back(
            at, QStringLiteral("%1:%2: %3: %4").arg(file, source->positionAt(at), path, message));
    }

    // stable_sort keeps messages about the same value in the order they were found. Clearing
    // afterwards lets the same Checker be flushed again without repeating anything.
    void flush()
    {
        std::stable_sort(found.begin(), found.end(),
            [](const auto &a, const auto &b) { return a.first < b.first; });
        for (const auto &mistake : found)
            errors->append(mistake.second);
        found.clear();
    }

    // Unknown members are mistakes too: a misspelt one would be ignored.
    void members(const QJsonObject &object, const QString &path, const QStringList &known)
    {
        // Each unknown key gets its own message. Top-level keys have no prefix, so the path reads
        // "foo" and not ".foo".
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (!known.contains(it.key()))
                fail(path.isEmpty() ? it.key() : path + u'.' + it.key(),
                    tr("unknown member; the members here are %1")
                        .arg(known.join(QStringLiteral(", "))));
        }
    }

    bool isType(const QJsonValue &value, QJsonValue::Type type, const QString &path)
    {
        if (value.type() == type)
            return true;
        fail(path, tr("must be %1, not %2").arg(typeName(QJsonValue(type)), typeName(value)));
        return false;
    }

    // A string member; absent leaves *out alone.
    bool string(const QJsonObject &object, const QString &key, const QString &path, QString *out)
    {
        const QJsonValue value = object.value(key);
        // An absent member is no mistake here. Callers that require one test contains() themselves
        // and report "missing".
        if (value.isUndefined())
            return false;
        // A wrong type is reported and returns false, so callers that act only on true skip every
        // further check of that member.
        if (!isType(value, QJsonValue::String, path))
            return false;
        *out = value.toString();
        // *out keeps the value and true is returned even when its characters are reported.
        characters(*out, path);
        return true;
    }

    // U+0000 ends a name early wherever it reaches the system, and half of a
    // surrogate pair is no character at all: no text holds either.
    void characters(const QString &text, const QString &path)
    {
        // Walks UTF-16 code units and reports only the first bad one of each text.
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c.isNull()) {
                fail(path, tr("holds U+0000, which no text may hold"));
                return;
            }
            const bool paired = c.isHighSurrogate()
                ? i + 1 < text.size() && text.at(i + 1).isLowSurrogate()
                : !c.isLowSurrogate() || (i > 0 && text.at(i - 1).isHighSurrogate());
            if (!paired) {
                fail(path,
                    tr("holds an unpaired surrogate U+%1, which is no character")
                        .arg(QString::number(c.unicode(), 16).toUpper()));
                return;
            }
        }
    }

    // A name or value that can become part of a path: control characters
    // would make names that no one can type or see. Line breaks have their own
    // message and U+0000 has one in characters().
    void pathText(const QString &text, const QString &path)
    {
        // Tab is allowed, line breaks are left to singleLine() and U+0000 to characters(), so each
        // fault gets one message and a text gets at most one control-character message. U+001B is
        // told as "U+001B", padded to four hex digits.
        for (const QChar c : text) {
            if (c.category() == QChar::Other_Control && c != u'\t' && c != u'\n' && c != u'\r'
                && !c.isNull()) {
                fail(path,
                    tr("holds the control character U+%1; a name or a value that can become a "
                       "path holds none but tab")
                        .arg(QString::number(c.unicode(), 16).rightJustified(4, u'0').toUpper()));
                return;
            }
        }
    }

    // The comparison is case-sensitive: "Text" is not "text".
    bool oneOf(const QString &value, const QStringList &allowed, const QString &path)
    {
        if (allowed.contains(value))
            return true;
        fail(path, tr("\"%1\" is not one of %2").arg(value, allowed.join(QStringLiteral(", "))));
        return false;
    }

    // Checks only that the expression compiles. defaultValue() separately matches a text default
    // against the anchored form.
    bool pattern(const QString &text, const QString &path)
    {
        const QRegularExpression expression(text);
        if (expression.isValid())
            return true;
        fail(path, tr("not a valid regular expression: %1").arg(expression.errorString()));
        return false;
    }

    void singleLine(const QString &text, const QString &path)
    {
        if (text.contains(u'\n') || text.contains(u'\r'))
            fail(path, tr("holds a line break"));
    }

    // The manifest's parts, in the order they are read.
    void about(const QJsonObject &object, templateManifest *manifest);
    void nameRule(const QJsonValue &value, templateManifest *manifest);
    void options(const QJsonValue &value, templateManifest *manifest);
    void rules(const QJsonValue &value, templateManifest *manifest);

    void option(const QJsonValue &value, const QString &path, templateManifest *manifest);
    void optionName(const QJsonObject &object, const QString &path,
        const templateManifest &manifest, templateOption *option);
    void optionValues(const QJsonObject &object, const QString &path, templateOption *option);
    bool only(const QJsonObject &object, const char *member, const templateOption &option,
        templateOption::Kind kind, const QString &path);
    void choices(const QJsonObject &object, const QString &path, templateOption *option);
    void yesNoValues(const QJsonObject &object, const QString &path, templateOption *option);
    void defaultValue(const QJsonObject &object, const QString &path, templateOption *option);
    void rule(const QJsonValue &value, const QString &path, templateManifest *manifest);
    void condition(const QString &condition, const templateManifest &manifest,
        const QList<templateOption> &before, const QString &path);
};

// Reads one entry of "options" into a templateOption and appends it to manifest->options when it
// gets through to the end. A value that is not an object appends nothing.
void Checker::option(const QJsonValue &value, const QString &path, templateManifest *manifest)
{
    if (!isType(value, QJsonValue::Object, path))
        return;
    const QJsonObject object = value.toObject();
    members(object, path,
        { QStringLiteral("name"), QStringLiteral("label"), QStringLiteral("kind"),
            QStringLiteral("default"), QStringLiteral("choices"), QStringLiteral("values"),
            QStringLiteral("pattern"), QStringLiteral("message"), QStringLiteral("when"),
            QStringLiteral("help"), QStringLiteral("ask") });
    // Built locally and appended only on the path that reaches the end of this method.
    templateOption option;
    optionName(object, path, *manifest, &option);
    // Set before reading "label", so a missing label shows the name.
    option.label = option.name;
    string(object, QStringLiteral("label"), path + QLatin1String(".label"), &option.label);
    string(object, QStringLiteral("help"), path + QLatin1String(".help"), &option.help);
    string(object, QStringLiteral("when"), path + QLatin1String(".when"), &option.when);
    // When "ask" is absent or not a boolean, option.ask keeps templateOption's own default.
    const QJsonValue ask = object.value(QLatin1String("ask"));
    if (!ask.isUndefined() && isType(ask, QJsonValue::Bool, path + QLatin1String(".ask")))
        option.ask = ask.toBool();
    // A "kind" that is absent or not a string leaves this at "text".
    QString kind = QStringLiteral("text");
    // An unknown kind ends this option without appending it, so the kind-dependent members are not
    // checked against a kind it does not have.
    if (string(object, QStringLiteral("kind"), path + QLatin1String(".kind"), &kind)
        && !oneOf(kind,
            { QStringLiteral("text"), QStringLiteral("yes-no"), QStringLiteral("choice"),
                QStringLiteral("list") },
            path + QLatin1String(".kind")))
        return;
    // Maps the manifest's kind words onto templateOption::Kind; "text" and anything left over
    // become Text.
    option.kind = kind == u"yes-no" ? templateOption::YesNo
        : kind == u"choice"         ? templateOption::Choice
        : kind == u"list"           ? templateOption::List
                                    : templateOption::Text;
    // Runs only now that kind is known, because which of "choices", "values", "pattern" and
    // "default" are allowed depends on it.
    optionValues(object, path, &option);
    // Computed from the name and the options above, which are known by now.
    placeholders::Text computed;
    placeholders::Error error;
    // Only for an option whose computed() is true. manifest->options does not yet hold this
    // option, so the default may name only the options above it. An error that merely mentions a
    // broken option is left unreported, since that option already has its own message.
    if (option.computed()
        && !placeholders::compile(option.defaultText, manifest->options, false, &computed, &error)
        && !placeholders::mentions(option.defaultText, manifest->brokenOptions))
        fail(path + QLatin1String(".default"),
            tr("%1; a default may use the name and the options above it").arg(error.message));
    // Appended even when some of its members had mistakes, so later options and conditions can
    // still find it by name.
    manifest->options.append(option);
}

void Checker::optionName(const QJsonObject &object, const QString &path,
    const templateManifest &manifest, templateOption *option)
{
    const QString namePath = path + QLatin1String(".name");
    // A missing name is reported, but the option goes on being checked with an empty name.
    if (!object.contains(QLatin1String("name")))
        fail(namePath, tr("missing; every option needs a name"));
    // Stops here when "name" is absent or not a string; that mistake has already been told.
    if (!string(object, QStringLiteral("name"), namePath, &option->name))
        return;
    // "build-dir" and "x_2" pass; "2d", "my name" and "_x" fail.
    static const QRegularExpression form(QStringLiteral("^[A-Za-z][A-Za-z0-9_-]*$"));
    // The reserved, "wiz" and duplicate tests all use the lower-cased name, so "Name" and
    // "WizardX" are refused as well.
    const QString lower = option->name.toLower();
    const auto reserved = std::find_if(std::begin(reservedNames), std::end(reservedNames),
        [&](const char *name) { return lower == QLatin1String(name); });
    // Only the first of these rules that fails is reported. manifest holds only the options above
    // this one, so of two names that differ only in case, it is the later one that is reported.
    if (!form.match(option->name).hasMatch())
        fail(namePath,
            tr("\"%1\" must begin with a letter and hold only letters, digits, \"_\" and \"-\"")
                .arg(option->name));
    else if (reserved != std::end(reservedNames))
        fail(namePath, tr("\"%1\" is a reserved name").arg(option->name));
    else if (lower.startsWith(QLatin1String("wiz")))
        fail(namePath,
            tr("\"%1\" begins with \"wiz\", which is kept for the wizard").arg(option->name));
    else if (const templateOption *earlier = templateJson::option(manifest, option->name))
        fail(namePath,
            tr("\"%1\" is already the name of another option (\"%2\"); names are compared "
               "without case")
                .arg(option->name, earlier->name));
}

// The members whose meaning depends on the kind: choices, values, pattern, default.
void Checker::optionValues(const QJsonObject &object, const QString &path, templateOption *option)
{
    // Choices come before the default because a choice option's default falls back to its first
    // choice and is checked against the list. The pattern comes before the default because a text
    // default must match it.
    choices(object, path, option);
    yesNoValues(object, path, option);
    const QString patternPath = path + QLatin1String(".pattern");
    if (only(object, "pattern", *option, templateOption::Text, path)
        && string(object, QStringLiteral("pattern"), patternPath, &option->pattern))
        pattern(option->pattern, patternPath);
    const QString messagePath = path + QLatin1String(".message");
    // The message needs only a "pattern" member to be present, even one that only() refused for
    // this kind.
    if (string(object, QStringLiteral("message"), messagePath, &option->patternMessage)
        && !object.contains(QLatin1String("pattern")))
        fail(messagePath, tr("only with a pattern, whose breach it tells the user of"));
    defaultValue(object, path, option);
}

// Whether object has member, which only an option of kind may have.
bool Checker::only(const QJsonObject &object, const char *member, const templateOption &option,
    templateOption::Kind kind, const QString &path)
{
    // Indexed by templateOption::Kind, the same way as the kinds array in description().
    static const char *const kindNames[] = { "text", "yes-no", "choice", "list" };
    // A member present on the wrong kind is reported and returns false, so the caller never reads
    // it.
    if (object.contains(QLatin1String(member)) && option.kind != kind) {
        fail(path + u'.' + QLatin1String(member),
            tr("only a %1 option has it").arg(QLatin1String(kindNames[kind])));
        return false;
    }
    // Otherwise the result is true exactly when the member is present.
    return object.contains(QLatin1String(member));
}

// Reads "choices" into option->choices and option->choiceLabels, kept as two parallel lists.
void Checker::choices(const QJsonObject &object, const QString &path, templateOption *option)
{
    const QString choicesPath = path + QLatin1String(".choices");
    if (only(object, "choices", *option, templateOption::Choice, path)
        && isType(object.value(QLatin1String("choices")), QJsonValue::Array, choicesPath)) {
        const QJsonArray choices = object.value(QLatin1String("choices")).toArray();
        for (qsizetype i = 0; i < choices.size(); ++i) {
            // For example "options[2].choices[0]".
            const QString itemPath = QStringLiteral("%1[%2]").arg(choicesPath).arg(i);
            QString value, label;
            // The object form: "value" is required, and "label" defaults to the value.
            if (choices.at(i).isObject()) {
                const QJsonObject choice = choices.at(i).toObject();
                members(choice, itemPath, { QStringLiteral("value"), QStringLiteral("label") });
                // When "value" is absent or not a string, the choice is reported as missing a
                // value and goes on with an empty one.
                if (!string(choice, QStringLiteral("value"), itemPath + QLatin1String(".value"),
                        &value))
                    fail(itemPath + QLatin1String(".value"), tr("missing; a choice needs a value"));
                label = value;
                string(choice, QStringLiteral("label"), itemPath + QLatin1String(".label"), &label);
            } else if (choices.at(i).isString()) {
                // The string form uses the same text as both value and label.
                value = label = choices.at(i).toString();
                characters(value, itemPath);
            } else {
                // Anything else is skipped whole, so that choices and choiceLabels still grow
                // together.
                fail(itemPath,
                    tr("must be a string or an object, not %1").arg(typeName(choices.at(i))));
                continue;
            }
            // Both the empty test and the duplicate test are exact and case-sensitive.
            if (value.isEmpty())
                fail(itemPath, tr("a choice's value must not be empty"));
            else if (option->choices.contains(value))
                fail(itemPath, tr("\"%1\" is already a choice").arg(value));
            singleLine(value, itemPath);
            pathText(value, itemPath);
            // Appended even when reported, so the two lists keep one entry per string or object
            // item.
            option->choices.append(value);
            option->choiceLabels.append(label);
        }
    }
    // Tells "no array" apart from "an array with no choices". "choices": [] gives "empty";
    // "choices": "a" gives a type message and then "missing".
    if (option->kind == templateOption::Choice && option->choices.isEmpty()
        && !object.value(QLatin1String("choices")).isArray())
        fail(choicesPath, tr("missing; a choice option needs at least one choice"));
    else if (option->kind == templateOption::Choice && option->choices.isEmpty())
        fail(choicesPath, tr("empty; a choice option needs at least one choice"));
}

// ["off", "on"] sets values to the texts for no and yes. ["on"] or [1, 2] is reported and leaves
// option->values as it was.
void Checker::yesNoValues(const QJsonObject &object, const QString &path, templateOption *option)
{
    const QString valuesPath = path + QLatin1String(".values");
    if (only(object, "values", *option, templateOption::YesNo, path)) {
        const QJsonValue values = object.value(QLatin1String("values"));
        const QJsonArray array = values.toArray();
        if (!values.isArray() || array.size() != 2 || !array.at(0).isString()
            || !array.at(1).isString())
            fail(valuesPath, tr("must be an array of two strings, the texts for no and for yes"));
        else
            option->values = QStringList { array.at(0).toString(), array.at(1).toString() };
        // Checks whatever option->values now holds, whether just read or left unchanged.
        for (qsizetype i = 0; i < option->values.size(); ++i) {
            const QString itemPath = QStringLiteral("%1[%2]").arg(valuesPath).arg(i);
            characters(option->values.at(i), itemPath);
            singleLine(option->values.at(i), itemPath);
            pathText(option->values.at(i), itemPath);
        }
    }
}

void Checker::defaultValue(const QJsonObject &object, const QString &path, templateOption *option)
{
    const QString defaultPath = path + QLatin1String(".default");
    const QJsonValue given = object.value(QLatin1String("default"));
    // Each kind takes a different JSON type for "default": a boolean, a string, or an array of
    // strings.
    switch (option->kind) {
    case templateOption::YesNo:
        if (!given.isUndefined() && isType(given, QJsonValue::Bool, defaultPath))
            option->defaultOn = given.toBool();
        break;
    case templateOption::Choice:
        // The first choice, or an empty text when there are no choices.
        option->defaultText = option->choices.value(0);
        if (!given.isUndefined() && isType(given, QJsonValue::String, defaultPath)) {
            option->defaultText = given.toString();
            characters(option->defaultText, defaultPath);
            // Compared only when there is a list; an empty list already has its own message.
            if (!option->choices.isEmpty() && !option->choices.contains(option->defaultText))
                fail(defaultPath,
                    tr("\"%1\" is not one of the choices %2")
                        .arg(option->defaultText, option->choices.join(QStringLiteral(", "))));
        }
        break;
    case templateOption::List:
        // Each item is appended. A non-string item is reported and adds the empty text that
        // QJsonValue::toString() gives for it.
        if (!given.isUndefined() && isType(given, QJsonValue::Array, defaultPath)) {
            for (const QJsonValue item : given.toArray()) {
                if (item.isString()) {
                    characters(item.toString(), defaultPath);
                    singleLine(item.toString(), defaultPath);
                } else {
                    fail(defaultPath, tr("must be an array of strings, the list's values"));
                }
                option->defaultItems.append(item.toString());
            }
        }
        break;
    case templateOption::Text:
        if (!given.isUndefined() && isType(given, QJsonValue::String, defaultPath)) {
            option->defaultText = given.toString();
            characters(option->defaultText, defaultPath);
            singleLine(option->defaultText, defaultPath);
            pathText(option->defaultText, defaultPath);
        }
        // Skips computed options and patterns that do not compile, which pattern() has already
        // reported. anchoredPattern makes "[a-z]+" need to match the whole default, so "abc1"
        // fails, and so does an empty default.
        if (!option->pattern.isEmpty() && !option->computed()
            && QRegularExpression(QRegularExpression::anchoredPattern(option->pattern)).isValid()
            && !QRegularExpression(QRegularExpression::anchoredPattern(option->pattern))
                    .match(option->defaultText)
                    .hasMatch())
            fail(defaultPath,
                tr("\"%1\" does not match the pattern %2")
                    .arg(option->defaultText, option->pattern));
        break;
    }
}

// Reads one entry of "files" into a templateFileRule and appends it whenever the entry is an
// object, even one with mistakes.
void Checker::rule(const QJsonValue &value, const QString &path, templateManifest *manifest)
{
    if (!isType(value, QJsonValue::Object, path))
        return;
    const QJsonObject object = value.toObject();
    members(object, path,
        { QStringLiteral("match"), QStringLiteral("encoding"), QStringLiteral("newline"),
            QStringLiteral("render"), QStringLiteral("when"), QStringLiteral("rename") });
    templateFileRule rule;
    // A "match" that is present but not a string has already been reported by isType(), so
    // "missing" is told only when the member is absent. An empty string gets "must not be empty".
    if (!string(object, QStringLiteral("match"), path + QLatin1String(".match"), &rule.match)
        && !object.contains(QLatin1String("match")))
        fail(path + QLatin1String(".match"), tr("missing; every rule needs a match"));
    else if (object.value(QLatin1String("match")).isString() && rule.match.isEmpty())
        fail(path + QLatin1String(".match"), tr("must not be empty"));
    if (string(object, QStringLiteral("newline"), path + QLatin1String(".newline"), &rule.newline))
        oneOf(rule.newline,
            { QStringLiteral("lf"), QStringLiteral("crlf"), QStringLiteral("keep") },
            path + QLatin1String(".newline"));
    // A rule that says wrongly how to read its files: their mistakes are not
    // looked for, as they might be only that.
    const size_t beforeReading = found.size();
    if (string(
            object, QStringLiteral("encoding"), path + QLatin1String(".encoding"), &rule.encoding))
        oneOf(rule.encoding,
            { QStringLiteral("utf-8"), QStringLiteral("utf-8-bom"), QStringLiteral("windows-1252"),
                QStringLiteral("binary") },
            path + QLatin1String(".encoding"));
    const QJsonValue render = object.value(QLatin1String("render"));
    if (!render.isUndefined() && isType(render, QJsonValue::Bool, path + QLatin1String(".render")))
        rule.render = render.toBool();
    // Only "encoding" and "render" count here; a bad newline or match does not. The index is
    // manifest->files.size() taken before the append below, which is this rule's position in the
    // list.
    if (found.size() != beforeReading)
        manifest->misreadingRules.append(manifest->files.size());
    // "when" is checked afterwards by rules(), against all of the options.
    string(object, QStringLiteral("when"), path + QLatin1String(".when"), &rule.when);
    // Options are all read by now, so a rename may name any option. Errors that only mention
    // broken options are skipped, as they are for defaults.
    if (string(object, QStringLiteral("rename"), path + QLatin1String(".rename"), &rule.rename)) {
        pathText(rule.rename, path + QLatin1String(".rename"));
        singleLine(rule.rename, path + QLatin1String(".rename"));
        placeholders::Text text;
        placeholders::Error error;
        if (!placeholders::compile(rule.rename, manifest->options, false, &text, &error)
            && !placeholders::mentions(rule.rename, manifest->brokenOptions))
            fail(path + QLatin1String(".rename"), error.message);
    }
    manifest->files.append(rule);
}

// A condition may name only the options before it, so the dialog can show
// or hide each option from the ones above it. One that names an option whose
// own definition is wrong is not checked: its mistake would be that one's.
void Checker::condition(const QString &condition, const templateManifest &manifest,
    const QList<templateOption> &before, const QString &path)
{
    // brokenOptions holds lower-cased names of options that had mistakes of their own.
    if (placeholders::mentions(condition, manifest.brokenOptions))
        return;
    const QList<templateOption> &options = manifest.options;
    std::shared_ptr<const placeholders::Condition> compiled, above;
    QString message;
    // The first compile, against all options, tells ordinary mistakes. The second, against the
    // options above only, runs only if the first succeeds and catches a name that appears later in
    // the list.
    if (!placeholders::compileCondition(condition, options, &compiled, &message))
        fail(path, message);
    else if (!placeholders::compileCondition(condition, before, &above, &message))
        fail(path,
            tr("%1 before this one; an option's condition may name only the options above it")
                .arg(message));
    // A word that names a later option is that option, not a literal.
    for (const QString &name : placeholders::conditionOptions(compiled)) {
        // Against the earlier options alone, a later option's name can compile as a literal word,
        // so a successful second compile is not enough. Any option name in the full compile that
        // is missing from the earlier one is such a later option.
        if (above && !placeholders::conditionOptions(above).contains(name)) {
            fail(path,
                tr("unknown option \"%1\" before this one; an option's condition may name only "
                   "the options above it")
                    .arg(name));
            // One such message per condition is enough.
            break;
        }
    }
}

// The members about the template itself: its title, texts, icon and version.
void Checker::about(const QJsonObject &object, templateManifest *manifest)
{
    // The top-level members. "name", "options", "files" and "translations" are listed so they pass
    // here and are read by the methods that follow.
    members(object, QString(),
        { QStringLiteral("$schema"), QStringLiteral("title"), QStringLiteral("description"),
            QStringLiteral("icon"), QStringLiteral("version"), QStringLiteral("requires"),
            QStringLiteral("message"), QStringLiteral("name"), QStringLiteral("options"),
            QStringLiteral("files"), QStringLiteral("translations") });
    // "$schema" is checked for its type and characters, then dropped.
    QString schema;
    string(object, QStringLiteral("$schema"), QStringLiteral("$schema"), &schema);
    if (!object.contains(QLatin1String("title")))
        fail(QStringLiteral("title"), tr("missing; every template needs a title"));
    else if (string(object, QStringLiteral("title"), QStringLiteral("title"), &manifest->title)) {
        // Trimming first means a title of "  " also counts as empty.
        if (manifest->title.trimmed().isEmpty())
            fail(QStringLiteral("title"), tr("must not be empty"));
        singleLine(manifest->title, QStringLiteral("title"));
    }
    string(object, QStringLiteral("description"), QStringLiteral("description"),
        &manifest->description);
    string(object, QStringLiteral("message"), QStringLiteral("message"), &manifest->message);
    string(object, QStringLiteral("version"), QStringLiteral("version"), &manifest->version);
    bool iconFine = false;
    // The suffix is lower-cased, so "Logo.PNG" passes. Paths are split on "/" only: "img/x.png"
    // passes, while "/x.png" and "img/../x.png" fail.
    if (string(object, QStringLiteral("icon"), QStringLiteral("icon"), &manifest->icon)) {
        const QString suffix = QFileInfo(manifest->icon).suffix().toLower();
        if (suffix != u"png" && suffix != u"svg" && suffix != u"xpm")
            fail(QStringLiteral("icon"),
                tr("\"%1\" is not a PNG, SVG or XPM file (.png, .svg, .xpm)").arg(manifest->icon));
        else if (QDir::isAbsolutePath(manifest->icon)
            || manifest->icon.split(u'/').contains(QLatin1String("..")))
            fail(QStringLiteral("icon"),
                tr("\"%1\" must be a path inside the template folder").arg(manifest->icon));
        else
            iconFine = true;
    }
    // A version that cannot be read is cleared, so check() never compares it.
    if (string(object, QStringLiteral("requires"), QStringLiteral("requires"),
            &manifest->requiredVersion)
        && !validVersion(manifest->requiredVersion)) {
        fail(QStringLiteral("requires"),
            tr("\"%1\" is not a version such as 1.2 or 1.2.3").arg(manifest->requiredVersion));
        manifest->requiredVersion.clear();
    }
    // What is wrong here is not looked for in the folder as well.
    if (!iconFine)
        manifest->icon.clear();
}

// An absent "name" leaves the manifest's name rule, pattern and message as they were.
void Checker::nameRule(const QJsonValue &value, templateManifest *manifest)
{
    if (value.isUndefined() || !isType(value, QJsonValue::Object, QStringLiteral("name")))
        return;
    const QJsonObject rule = value.toObject();
    members(rule, QStringLiteral("name"),
        { QStringLiteral("rule"), QStringLiteral("pattern"), QStringLiteral("message") });
    if (string(rule, QStringLiteral("rule"), QStringLiteral("name.rule"), &manifest->nameRule))
        oneOf(manifest->nameRule,
            { QStringLiteral("identifier"), QStringLiteral("directory"),
                QStringLiteral("pattern") },
            QStringLiteral("name.rule"));
    string(rule, QStringLiteral("message"), QStringLiteral("name.message"), &manifest->nameMessage);
    const bool hasPattern = string(
        rule, QStringLiteral("pattern"), QStringLiteral("name.pattern"), &manifest->namePattern);
    // Compares the stored rule even when oneOf() refused it. The rule "pattern" without a pattern
    // is told as missing, a pattern under another rule is told as not allowed, and otherwise a
    // present pattern must compile.
    if (manifest->nameRule == u"pattern" && !rule.contains(QLatin1String("pattern")))
        fail(QStringLiteral("name.pattern"), tr("missing; the rule \"pattern\" needs one"));
    else if (hasPattern && manifest->nameRule != u"pattern")
        fail(QStringLiteral("name.pattern"), tr("only the rule \"pattern\" has one"));
    else if (hasPattern)
        pattern(manifest->namePattern, QStringLiteral("name.pattern"));
}

// Reads every option first, then checks the conditions, so a condition can tell a later option
// apart from an unknown word.
void Checker::options(const QJsonValue &value, templateManifest *manifest)
{
    if (value.isUndefined() || !isType(value, QJsonValue::Array, QStringLiteral("options")))
        return;
    const QJsonArray array = value.toArray();
    for (qsizetype i = 0; i < array.size(); ++i) {
        // Any message added while reading this option marks it broken, under its lower-cased name
        // taken straight from the JSON. Even a name that failed its own checks is recorded this
        // way.
        const size_t before = found.size();
        option(array.at(i), QStringLiteral("options[%1]").arg(i), manifest);
        const QString name = array.at(i).toObject().value(QLatin1String("name")).toString();
        if (found.size() != before && !name.isEmpty())
            manifest->brokenOptions.append(name.toLower());
    }
    // Conditions once every option is known, so a misplaced name is told as such.
    for (qsizetype i = 0; i < manifest->options.size(); ++i) {
        if (!manifest->options.at(i).when.isEmpty())
            condition(manifest->options.at(i).when, *manifest, manifest->options.mid(0, i),
                QStringLiteral("options[%1].when").arg(i));
    }
}

void Checker::rules(const QJsonValue &value, templateManifest *manifest)
{
    // Rules are read after all options, so their renames and conditions may name any option.
    if (value.isUndefined() || !isType(value, QJsonValue::Array, QStringLiteral("files")))
        return;
    const QJsonArray array = value.toArray();
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QString path = QStringLiteral("files[%1]").arg(i);
        rule(array.at(i), path, manifest);
        // files.size() == i + 1 holds only when rule() appended this item, because non-objects
        // append nothing. The condition checked is then this rule's own.
        if (manifest->files.size() == i + 1 && !manifest->files.last().when.isEmpty())
            condition(manifest->files.last().when, *manifest, manifest->options,
                path + QLatin1String(".when"));
    }
}

} // namespace

// A linear, case-insensitive search that returns the first match. The pointer points into
// manifest.options and stays valid only while that list is not changed.
const templateOption *templateJson::option(const templateManifest &manifest, const QString &name)
{
    for (const templateOption &option : manifest.options) {
        if (option.name.compare(name, Qt::CaseInsensitive) == 0)
            return &option;
    }
    return nullptr;
}

// Gives callers outside Checker the same "file:LINE:COLUMN: path" form that fail() writes.
QString templateJson::where(const templateManifest &manifest, const QString &path)
{
    if (!manifest.source)
        return QStringLiteral("%1: %2").arg(file, path);
    return QStringLiteral("%1:%2: %3").arg(file, manifest.source->position(path), path);
}

bool templateJson::parse(const QByteArray &json, templateManifest *manifest, QStringList *errors)
{
    // Success means that this call added no messages; messages already in the list are not
    // counted. The manifest is reset first, so a failed parse leaves nothing from an earlier
    // manifest behind.
    const qsizetype errorsBefore = errors->size();
    *manifest = templateManifest();
    // Shared with the manifest, so where() and check() can still give places after parse()
    // returns.
    auto source = std::make_shared<jsonText>();
    QString syntax;
    // The syntax message already begins with "LINE:COLUMN:", so the result reads like
    // "template.json:3:7: not valid JSON: ...".
    if (!source->read(json, &syntax)) {
        errors->append(QStringLiteral("%1:%2").arg(file, syntax));
        return false;
    }
    if (!source->root().isObject()) {
        // The empty path gives the place of the root value.
        errors->append(tr("%1:%2: must hold one JSON object, the manifest")
                           .arg(file, source->position(QString())));
        return false;
    }
    // Stored only once the root is known to be an object.
    manifest->source = source;
    Checker checker(errors, source.get());
    const QJsonObject object = source->root().toObject();
    // The order matters: options must precede rules, whose renames and conditions compile against
    // them.
    checker.about(object, manifest);
    checker.nameRule(object.value(QLatin1String("name")), manifest);
    checker.options(object.value(QLatin1String("options")), manifest);
    checker.rules(object.value(QLatin1String("files")), manifest);
    // Translation mistakes go through the same checker, so they are sorted in with all the others.
    manifestTranslations::read(object.value(QLatin1String("translations")), manifest,
        [&](const QString &path, const QString &message) { checker.fail(path, message); });
    checker.flush();
    return errors->size() == errorsBefore;
}

// The read is bounded by folderTree::manifestLimit, and its error is passed on as it is.
bool templateJson::parse(const folderTree &tree, templateManifest *manifest, QStringList *errors)
{
    folderTree::Entry json;
    QString error;
    if (!tree.read(file, folderTree::manifestLimit, &json, &error)) {
        errors->append(error);
        return false;
    }
    return parse(json.bytes, manifest, errors);
}

bool templateJson::check(const templateManifest &manifest, const folderTree &tree,
    const QString &wizardVersion, QStringList *errors, QByteArray *icon)
{
    const qsizetype errorsBefore = errors->size();
    // Messages have places only when manifest.source is set.
    Checker checker(errors, manifest.source.get());
    if (!manifest.icon.isEmpty()) {
        folderTree::Entry file;
        QString error;
        // cleanPath turns "./img//x.png" into "img/x.png" before the lookup.
        if (!tree.read(QDir::cleanPath(manifest.icon), folderTree::fileLimit, &file, &error))
            checker.fail(QStringLiteral("icon"),
                tr("\"%1\" is not a file in the template folder").arg(manifest.icon));
        else if (icon)
            *icon = file.bytes;
    }
    // QVersionNumber compares part by part as numbers, so wizard "1.4" is below a requirement of
    // "1.10" and fails. An empty wizardVersion skips the test.
    if (!wizardVersion.isEmpty() && !manifest.requiredVersion.isEmpty()
        && QVersionNumber::fromString(wizardVersion)
            < QVersionNumber::fromString(manifest.requiredVersion))
        checker.fail(QStringLiteral("requires"),
            tr("the template needs wizard version %1 or later; this is %2")
                .arg(manifest.requiredVersion, wizardVersion));
    checker.flush();
    return errors->size() == errorsBefore;
}

bool templateJson::read(const QString &folder, const QString &wizardVersion,
    templateManifest *manifest, QStringList *errors, folderTree::Trust trust, QByteArray *icon,
    folderMemo *memo)
{
    const qsizetype errorsBefore = errors->size();
    folderTree tree;
    QString error;
    if (!tree.open(folder, trust, &error)) {
        errors->append(error);
        return false;
    }
    if (!parse(tree, manifest, errors))
        return false;
    // The walk is skipped when memo reports that this folder already passed. Its result is
    // remembered only when no errors were added.
    if (!memo || !memo->passed(folder, tree)) {
        const QList<folderTree::Entry> found = tree.walk(nullptr, errors);
        if (memo && errors->size() == errorsBefore)
            memo->remember(folder, tree, found);
    }
    // The && makes check() run only when opening, parsing and walking added no errors.
    return errors->size() == errorsBefore && check(*manifest, tree, wizardVersion, errors, icon);
}

QJsonObject templateJson::description(const templateManifest &manifest, const QString &folder)
{
    QJsonObject description { { QStringLiteral("title"), manifest.title } };
    // Leaves empty texts out; the title is always present.
    const auto add = [&](const char *key, const QString &value) {
        if (!value.isEmpty())
            description.insert(QLatin1String(key), value);
    };
    add("description", manifest.description);
    add("version", manifest.version);
    add("requires", manifest.requiredVersion);
    add("message", manifest.message);
    if (!manifest.icon.isEmpty())
        add("icon", QDir::cleanPath(QDir(folder).absoluteFilePath(manifest.icon)));
    // "name" is always written, even with an empty rule.
    QJsonObject name { { QStringLiteral("rule"), manifest.nameRule } };
    if (!manifest.namePattern.isEmpty())
        name.insert(QLatin1String("pattern"), manifest.namePattern);
    if (!manifest.nameMessage.isEmpty())
        name.insert(QLatin1String("message"), manifest.nameMessage);
    description.insert(QLatin1String("name"), name);

    if (!manifest.translationsJson.isEmpty())
        description.insert(QLatin1String("translations"), manifest.translationsJson);
    QJsonArray options;
    for (const templateOption &option : manifest.options) {
        static const char *const kinds[] = { "text", "yes-no", "choice", "list" };
        QJsonObject entry { { QStringLiteral("name"), option.name },
            { QStringLiteral("label"), option.label },
            { QStringLiteral("kind"), QLatin1String(kinds[option.kind]) } };
        // The type of "default" follows the kind, as in the manifest: a boolean, an array of
        // strings, or a string.
        if (option.kind == templateOption::YesNo) {
            entry.insert(QLatin1String("default"), option.defaultOn);
            entry.insert(QLatin1String("values"), QJsonArray::fromStringList(option.values));
        } else if (option.kind == templateOption::List) {
            entry.insert(QLatin1String("default"), QJsonArray::fromStringList(option.defaultItems));
        } else {
            entry.insert(QLatin1String("default"), option.defaultText);
        }
        if (option.kind == templateOption::Choice) {
            QJsonArray choices;
            for (qsizetype i = 0; i < option.choices.size(); ++i) {
                // A choice whose label equals its value is written in the short string form, as it
                // might have been given.
                if (option.choiceLabels.at(i) == option.choices.at(i))
                    choices.append(option.choices.at(i));
                else
                    choices.append(QJsonObject { { QStringLiteral("value"), option.choices.at(i) },
                        { QStringLiteral("label"), option.choiceLabels.at(i) } });
            }
            entry.insert(QLatin1String("choices"), choices);
        }
        if (!option.pattern.isEmpty())
            entry.insert(QLatin1String("pattern"), option.pattern);
        if (!option.patternMessage.isEmpty())
            entry.insert(QLatin1String("message"), option.patternMessage);
        // "ask" is written only when it is false.
        if (!option.ask)
            entry.insert(QLatin1String("ask"), false);
        if (!option.when.isEmpty())
            entry.insert(QLatin1String("when"), option.when);
        if (!option.help.isEmpty())
            entry.insert(QLatin1String("help"), option.help);
        options.append(entry);
    }
    description.insert(QLatin1String("options"), options);
    return description;
}
