/*
 * Turns what a template says about itself into what the wizard shows: the bare description for a
 * tool tip, a JSON entry for the listing, and a help text in the user's language. The help path
 * first runs localized() over a copy of the description, laying the template's own translations
 * over its texts, then writes each option through optionLine(), which draws its form, default and
 * details from the helpers above it. The tool tip and the listing use the description as written;
 * the listing only strips shortcut marks from option labels.
 */
#include "templatedescription.h"

#include "namerule.h"
#include "plugincatalog.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QLocale>
#include <QRegularExpression>

namespace {

// A label's "&" marks its shortcut key in a window, nothing elsewhere ("&&" is one "&").
QString plainLabel(QString label)
{
    // Static so the pattern is compiled once. Each "&" takes the character after it, so "Save &&
    // &Quit" becomes "Save & Quit"; a lone trailing "&" has nothing to take and stays.
    static const QRegularExpression mark(QStringLiteral("&(.)"));
    return label.replace(mark, QStringLiteral("\\1"));
}

// The options as a script reads them: labels without their shortcut marks.
QJsonValue plainOptions(const QJsonValue &options)
{
    // Anything that is not an array, including a missing member, goes out unchanged.
    if (!options.isArray())
        return options;
    QJsonArray plain;
    for (const QJsonValue &option : options.toArray()) {
        // toObject() yields an empty object for a non-object entry, so the isObject() test below
        // decides; entries that are not objects are kept as they are.
        QJsonObject object = option.toObject();
        const QJsonValue label = object.value(QLatin1String("label"));
        if (option.isObject() && label.isString())
            object.insert(QLatin1String("label"), plainLabel(label.toString()));
        plain.append(option.isObject() ? QJsonValue(object) : option);
    }
    return plain;
}

// How an option's value is written in the help: TEXT, yes|no, or its choices.
QString valueForm(const QJsonObject &option)
{
    // A missing or unknown kind falls through to TEXT. A choice may be a plain string or an object
    // carrying its value: ["mit", {"value": "gpl"}] gives "mit|gpl".
    const QString kind = option.value(QLatin1String("kind")).toString();
    if (kind == QLatin1String("yes-no"))
        return QStringLiteral("yes|no");
    if (kind == QLatin1String("choice")) {
        QStringList choices;
        for (const QJsonValue &choice : option.value(QLatin1String("choices")).toArray())
            choices << (choice.isObject() ? choice[QLatin1String("value")].toString()
                                          : choice.toString());
        return choices.join(QLatin1Char('|'));
    }
    return QStringLiteral("TEXT");
}

// A default as it is typed: a list's items joined, yes-no as true or false.
QString defaultText(const QJsonValue &value)
{
    // A scalar goes through QVariant, so true prints as "true" and the number 3 as "3".
    if (!value.isArray())
        return value.toVariant().toString();
    // Items that are not strings become empty, leaving a gap between the commas.
    QStringList items;
    for (const QJsonValue &item : value.toArray())
        items << item.toString();
    return items.join(QStringLiteral(", "));
}

// The value of each choice with its label, where it has one other than the value.
QString choicesWithLabels(const QJsonArray &choices)
{
    QStringList shown;
    // Set once any choice shows a label; without one the whole list is dropped, as valueForm
    // already prints the bare values.
    bool labelled = false;
    for (const QJsonValue &choice : choices) {
        const QString value
            = choice.isObject() ? choice[QLatin1String("value")].toString() : choice.toString();
        // A string choice has no members, so its label is empty. The label is compared after its
        // marks are stripped: [{"value": "mit", "label": "&MIT"}, "gpl"] gives "mit (MIT), gpl".
        const QString label = plainLabel(choice[QLatin1String("label")].toString());
        if (!label.isEmpty() && label != value) {
            labelled = true;
            shown << QStringLiteral("%1 (%2)").arg(value, label);
        } else {
            shown << value;
        }
    }
    return labelled ? shown.join(QStringLiteral(", ")) : QString();
}

// What the option's value may be and when it counts, beyond its form.
QStringList optionDetails(const QJsonObject &option)
{
    QStringList details;
    // The default applies only where "kind" is missing or not a string; a given kind is shown as
    // written.
    QString kind = option.value(QLatin1String("kind")).toString(QStringLiteral("text"));
    const QString choices = choicesWithLabels(option.value(QLatin1String("choices")).toArray());
    if (!choices.isEmpty())
        //: the kind of an option, then each choice with its label: "choice; choices: mit (MIT)"
        kind = QCoreApplication::translate("templateDescription", "%1; choices: %2")
                   .arg(kind, choices);
    details << QCoreApplication::translate("templateDescription", "Kind: %1").arg(kind);
    const QString pattern = option.value(QLatin1String("pattern")).toString();
    const QString message = option.value(QLatin1String("message")).toString();
    // A message describes the allowed value in words and takes the place of the raw pattern; the
    // pattern is shown only when there is no message.
    if (!message.isEmpty())
        details << QCoreApplication::translate("templateDescription", "Value: %1").arg(message);
    else if (!pattern.isEmpty())
        details
            << QCoreApplication::translate("templateDescription", "Value matches %1").arg(pattern);
    const QString when = option.value(QLatin1String("when")).toString();
    if (!when.isEmpty())
        details << QCoreApplication::translate("templateDescription", "Only when: %1").arg(when);
    // Compared with false itself, so a missing or true "ask" adds nothing.
    if (option.value(QLatin1String("ask")) == QJsonValue(false))
        details << QCoreApplication::translate(
            "templateDescription", "Not asked nor given: always its default");
    return details;
}

// One option's help entry: "  /NAME=FORM", then on lines indented six spaces the label and help
// joined by ". " with the default after them, then each detail. For example label "&Licence" with
// default "mit" gives "Licence (default: mit)".
QString optionLine(const QJsonObject &option)
{
    QString line = QStringLiteral("  /%1=%2")
                       .arg(option.value(QLatin1String("name")).toString(), valueForm(option));
    QStringList words;
    for (const char *member : { "label", "help" }) {
        QString text = option.value(QLatin1String(member)).toString();
        if (qstrcmp(member, "label") == 0)
            text = plainLabel(text);
        if (!text.isEmpty())
            words << text;
    }
    QString text = words.join(QLatin1String(". "));
    const QString fallback = defaultText(option.value(QLatin1String("default")));
    if (!fallback.isEmpty())
        text += QCoreApplication::translate("templateDescription", " (default: %1)").arg(fallback);
    // trimmed() drops the leading space the default's text brings when there is no label or help.
    if (!text.isEmpty())
        line += QStringLiteral("\n      ") + text.trimmed();
    for (const QString &detail : optionDetails(option))
        line += QStringLiteral("\n      ") + detail;
    return line;
}

// Overwrites only with a non-empty string, so a missing, empty or non-string translation leaves
// the template's own text in place.
void replace(QJsonObject *object, const char *member, const QJsonValue &translation)
{
    if (!translation.toString().isEmpty())
        object->insert(QLatin1String(member), translation);
}

// The description with its texts in the user's language where the template
// translates them: the language alone ("de") first, then with its country
// ("de_AT"), which wins text by text. The title stays as written, as /key=
// takes it.
QJsonObject localized(QJsonObject about, const QLocale &locale)
{
    const QJsonObject translations = about.value(QLatin1String("translations")).toObject();
    const QString name = locale.name();
    // For "de_AT" the codes are "de" then "de_AT". The second pass starts from the text the first
    // one wrote, so the country's entries override text by text.
    const QStringList codes { name.section(QLatin1Char('_'), 0, 0), name };
    for (qsizetype c = 0; c < codes.size(); ++c) {
        // A locale name without a country, such as "de", gives the same code twice; the second
        // pass is skipped.
        if (c > 0 && codes.at(c) == codes.at(0))
            break;
        const QJsonObject texts = translations.value(codes.at(c)).toObject();
        if (texts.isEmpty())
            continue;
        replace(&about, "description", texts.value(QLatin1String("description")));
        const QJsonObject byName = texts.value(QLatin1String("options")).toObject();
        QJsonArray options = about.value(QLatin1String("options")).toArray();
        for (qsizetype i = 0; i < options.size(); ++i) {
            QJsonObject option = options.at(i).toObject();
            const QString optionName = option.value(QLatin1String("name")).toString();
            QJsonObject own;
            // Option names go without case.
            for (auto it = byName.begin(); it != byName.end(); ++it) {
                // Every key is checked, so when several differ only in case, the last one in the
                // object's key order wins.
                if (it.key().compare(optionName, Qt::CaseInsensitive) == 0)
                    own = it.value().toObject();
            }
            for (const char *member : { "label", "help", "message" })
                replace(&option, member, own.value(QLatin1String(member)));
            const QJsonObject labels = own.value(QLatin1String("choices")).toObject();
            QJsonArray choices = option.value(QLatin1String("choices")).toArray();
            // Choice labels are keyed by the choice's value; a translated choice is rebuilt as an
            // object of value and label only, so any other members it had are dropped.
            for (qsizetype j = 0; j < choices.size(); ++j) {
                const QString value = choices.at(j).isObject()
                    ? choices.at(j)[QLatin1String("value")].toString()
                    : choices.at(j).toString();
                const QString label = labels.value(value).toString();
                if (!label.isEmpty())
                    choices[j] = QJsonObject { { QStringLiteral("value"), value },
                        { QStringLiteral("label"), label } };
            }
            // Not inserted when empty, so an option without choices does not gain an empty array.
            if (!choices.isEmpty())
                option.insert(QLatin1String("choices"), choices);
            options[i] = option;
        }
        // Written back even when the template had no options, leaving an empty array; help()
        // treats that the same as none.
        about.insert(QLatin1String("options"), options);
    }
    return about;
}

} // namespace

// Empty when the member is missing or not a string.
QString templateDescription::description(const QJsonObject &about)
{
    return about.value(QLatin1String("description")).toString();
}

// The description as written, not passed through localized().
QString templateDescription::toolTip(const pluginEntry &entry)
{
    return description(entry.about);
}

QJsonObject templateDescription::listing(const pluginEntry &entry)
{
    QJsonObject object { { QStringLiteral("title"), entry.title } };
    // An entry without a folder is a library, given by its absolute path; a template folder is
    // given by its folder.
    if (entry.folder.isEmpty())
        object.insert(QStringLiteral("library"), QFileInfo(entry.path).absoluteFilePath());
    else
        object.insert(QStringLiteral("folder"), entry.folder);
    for (const char *member : { "description", "version", "name", "options" }) {
        const QJsonValue value = entry.about.value(QLatin1String(member));
        // Only members the template defines are copied; a null value counts as defined and is
        // copied as null.
        if (!value.isUndefined())
            object.insert(QLatin1String(member),
                qstrcmp(member, "options") == 0 ? plainOptions(value) : value);
    }
    return object;
}

QString templateDescription::help(const pluginEntry &entry)
{
    // The title is taken from the entry, not from the localized description, so it stays as /key=
    // must name it.
    const QJsonObject about = localized(entry.about, QLocale());
    QStringList lines { entry.title };
    const QString text = description(about);
    if (!text.isEmpty())
        lines << text;
    // A blank line separates title and description from the facts below.
    lines << QString();
    const QString version = about.value(QLatin1String("version")).toString();
    if (!version.isEmpty())
        lines << QCoreApplication::translate("templateDescription", "Version: %1").arg(version);
    if (entry.folder.isEmpty())
        lines << QCoreApplication::translate("templateDescription", "Library: %1")
                     .arg(QFileInfo(entry.path).absoluteFilePath());
    else
        lines << QCoreApplication::translate("templateDescription", "Folder: %1").arg(entry.folder);
    lines << QCoreApplication::translate("templateDescription", "Project name: %1")
                 .arg(nameRule::text(about));
    const QJsonArray options = about.value(QLatin1String("options")).toArray();
    if (options.isEmpty()) {
        lines << QCoreApplication::translate("templateDescription", "Options: none");
    } else {
        lines << QCoreApplication::translate(
            "templateDescription", "Options, each given as /NAME=VALUE:");
        for (const QJsonValue &option : options)
            lines << optionLine(option.toObject());
    }
    // Ends with a newline so the text can be written out as it is.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
