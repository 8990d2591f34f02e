/*
 * Reads a manifest's "translations" member into one templateTranslation per language and lays
 * those texts over the manifest's texts for a locale. read() hands each language to a Reader,
 * which checks members against fixed lists, reports each mistake through the caller's Fail
 * callback and keeps reading past it, so one pass reports every mistake it finds. Option texts are
 * kept only for options the manifest already defines. translated() and title() use forLocale() to
 * apply the language entry and then its country entry, each non-empty text replacing the one
 * before.
 */
#include "manifesttranslations.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("templateJson", text);
}

class Reader
{
public:
    Reader(templateManifest *manifest, const manifestTranslations::Fail &fail)
        : fail(fail)
        , manifest(manifest)
    {
    }

    // A copy of the caller's callback; every mistake found in the pass goes through it.
    const manifestTranslations::Fail fail;

    // An object whose members are only known ones; false when it is none.
    bool object(const QJsonValue &value, const QString &path, const QStringList &known)
    {
        if (!value.isObject()) {
            fail(path, tr("must be an object"));
            return false;
        }
        const QJsonObject object = value.toObject();
        // An unknown member is reported but does not make the result false, so the known members
        // beside it are still read; an empty known list accepts any member, as for the language
        // and option maps.
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (!known.isEmpty() && !known.contains(it.key()))
                fail(path + u'.' + it.key(),
                    tr("unknown member; the members here are %1")
                        .arg(known.join(QStringLiteral(", "))));
        }
        return true;
    }

    QString text(const QJsonObject &object, const char *key, const QString &path)
    {
        const QJsonValue value = object.value(QLatin1String(key));
        // A member of another type is reported, and toString() then gives an empty text, which
        // replace() treats as no translation, just as it treats an absent member.
        if (!value.isUndefined() && !value.isString())
            fail(path + u'.' + QLatin1String(key), tr("must be a string"));
        return value.toString();
    }

    void language(const QString &code, const QJsonValue &value)
    {
        static const QRegularExpression form(QStringLiteral("^[a-z]{2,3}(_[A-Z]{2})?$"));
        const QString path = QLatin1String("translations.") + code;
        // A code of the wrong form, such as "DE", is reported but its texts are still read and
        // stored under that code as written.
        if (!form.match(code).hasMatch())
            fail(path, tr("\"%1\" is no language, such as de or pt_BR").arg(code));
        if (!object(value, path,
                { QStringLiteral("title"), QStringLiteral("description"), QStringLiteral("message"),
                    QStringLiteral("options") }))
            return;
        const QJsonObject members = value.toObject();
        templateTranslation translation;
        translation.title = text(members, "title", path);
        translation.description = text(members, "description", path);
        translation.message = text(members, "message", path);
        const QJsonValue options = members.value(QLatin1String("options"));
        // When present, options must be an object; each key is an option name and each value is
        // checked by option().
        if (!options.isUndefined() && object(options, path + QLatin1String(".options"), {})) {
            const QJsonObject all = options.toObject();
            for (auto it = all.begin(); it != all.end(); ++it)
                option(it.key(), it.value(), path + QLatin1String(".options.") + it.key(),
                    &translation);
        }
        // Stored even when some of its members were wrong, so whatever could be read is kept.
        manifest->translations.insert(code, translation);
    }

    void option(const QString &name, const QJsonValue &value, const QString &path,
        templateTranslation *translation)
    {
        const templateOption *known = templateJson::option(*manifest, name);
        // An option whose definition is wrong was told already.
        if (!known && !manifest->brokenOptions.contains(name.toLower()))
            fail(path, tr("\"%1\" is no option of this template").arg(name));
        // An unknown option's texts are dropped whether or not it was reported.
        if (!known)
            return;
        if (!object(value, path,
                { QStringLiteral("label"), QStringLiteral("help"), QStringLiteral("message"),
                    QStringLiteral("choices") }))
            return;
        const QJsonObject members = value.toObject();
        // The option was found without case, so "Licence" translates the option "licence"; the
        // entry is filed under the option's own name in lower case, the key translated() looks up.
        templateTranslation::Option &texts = translation->options[known->name.toLower()];
        texts.label = text(members, "label", path);
        texts.help = text(members, "help", path);
        texts.message = text(members, "message", path);
        const QJsonValue choices = members.value(QLatin1String("choices"));
        if (choices.isUndefined() || !object(choices, path + QLatin1String(".choices"), {}))
            return;
        const QJsonObject all = choices.toObject();
        for (auto it = all.begin(); it != all.end(); ++it) {
            // Choice keys must equal a value exactly, case included; a wrong key or a non-string
            // label is skipped and the other choices are kept.
            if (!known->choices.contains(it.key()))
                fail(path + QLatin1String(".choices.") + it.key(),
                    tr("\"%1\" is not one of the choices of \"%2\"").arg(it.key(), known->name));
            else if (!it.value().isString())
                fail(path + QLatin1String(".choices.") + it.key(), tr("must be a string"));
            else
                texts.choices.insert(it.key(), it.value().toString());
        }
    }

private:
    templateManifest *manifest;
};

// The translations for locale, the language alone ("de") first and then the
// one of its country ("de_AT"), so that the more specific wins text by text.
QList<const templateTranslation *> forLocale(
    const templateManifest &manifest, const QLocale &locale)
{
    QList<const templateTranslation *> chain;
    const QString name = locale.name();
    // For de_AT the codes are "de" and then "de_AT"; for a name without '_' both codes are the
    // same, and the contains check keeps that entry from being applied twice.
    for (const QString &code : { name.section(u'_', 0, 0), name }) {
        const auto found = manifest.translations.constFind(code);
        if (found != manifest.translations.constEnd() && !chain.contains(&found.value()))
            chain.append(&found.value());
    }
    return chain;
}

void replace(QString *text, const QString &translation)
{
    if (!translation.isEmpty())
        *text = translation;
}

} // namespace

void manifestTranslations::read(
    const QJsonValue &value, templateManifest *manifest, const Fail &fail)
{
    if (value.isUndefined())
        return;
    Reader reader(manifest, fail);
    if (!reader.object(value, QStringLiteral("translations"), {}))
        return;
    const QJsonObject languages = value.toObject();
    for (auto it = languages.begin(); it != languages.end(); ++it)
        reader.language(it.key(), it.value());
    // Kept as written, mistakes included, for description(); only reached when the member is an
    // object.
    manifest->translationsJson = languages;
}

templateManifest manifestTranslations::translated(
    const templateManifest &manifest, const QLocale &locale)
{
    templateManifest result = manifest;
    // If de gives an option's label "Lizenz" and de_AT gives only its help, the result has the
    // label Lizenz and the help from de_AT; any text that de_AT does give overrides the one from
    // de.
    for (const templateTranslation *translation : forLocale(manifest, locale)) {
        replace(&result.description, translation->description);
        replace(&result.message, translation->message);
        for (templateOption &option : result.options) {
            // An option with no entry gets an empty Option, so all its texts stay.
            const templateTranslation::Option texts
                = translation->options.value(option.name.toLower());
            replace(&option.label, texts.label);
            replace(&option.help, texts.help);
            replace(&option.patternMessage, texts.message);
            // choiceLabels is indexed by each choice's position, so it needs one label per choice;
            // a choice with no translated label keeps its label.
            for (qsizetype i = 0; i < option.choices.size(); ++i)
                replace(&option.choiceLabels[i], texts.choices.value(option.choices.at(i)));
        }
    }
    return result;
}

QString manifestTranslations::title(const templateManifest &manifest, const QLocale &locale)
{
    QString title = manifest.title;
    // Same order as translated(), so the country's title wins over the language's.
    for (const templateTranslation *translation : forLocale(manifest, locale))
        replace(&title, translation->title);
    return title;
}
