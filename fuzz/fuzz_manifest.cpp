// template.json text: every input either parses or gives at least one message
// in the "template.json:LINE:COLUMN: ..." form; a manifest that parses describes itself and
// gives option values from its own defaults without a mistake, and its name
// rule reads back.
#include "manifest.h"
#include "namerule.h"
#include "options.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Whether error begins "template.json:LINE:COLUMN: ", both numbers from 1. Read
// by hand: a regular expression matches nothing in a text that holds half of
// a surrogate pair, as a message quoting the manifest may.
bool placed(const QString &error)
{
    const QLatin1String file("template.json:");
    if (!error.startsWith(file))
        return false;
    qsizetype at = file.size();
    for (int number = 0; number < 2; ++number) {
        const qsizetype start = at;
        while (at < error.size() && error.at(at) >= u'0' && error.at(at) <= u'9')
            ++at;
        if (at == start || error.at(start) == u'0' || at == error.size() || error.at(at) != u':')
            return false;
        ++at;
    }
    return at < error.size() && error.at(at) == u' ';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray json(reinterpret_cast<const char *>(data), qsizetype(size));
    templateManifest manifest;
    QStringList errors;
    if (!templateJson::parse(json, &manifest, &errors)) {
        if (errors.isEmpty())
            std::abort();
        for (const QString &error : errors) {
            if (!placed(error))
                std::abort();
        }
        return 0;
    }
    if (!errors.isEmpty())
        std::abort();
    const QJsonObject about = templateJson::description(manifest, QStringLiteral("/nowhere"));
    placeholders::Values values = templateOptions::defaults(manifest);
    templateOptions::settle(manifest, &values);
    // Each default is a value the option accepts, but for one never given
    // and one computed at render.
    for (const templateOption &option : manifest.options) {
        if (!option.ask || option.computed())
            continue;
        QString error;
        QStringList items = option.defaultItems;
        for (QString &item : items)
            item.replace(u'\\', QLatin1String("\\\\")).replace(u',', QLatin1String("\\,"));
        const QString text = option.kind == templateOption::YesNo
            ? QString::fromLatin1(option.defaultOn ? "yes" : "no")
            : option.kind == templateOption::List ? items.join(u',')
                                                  : option.defaultText;
        if (!templateOptions::set(manifest, option.name, text, &values, &error))
            std::abort();
    }
    // The rule as the wizard reads it; a pattern that does not compile refuses nothing.
    const QString name = QString::fromUtf8(json.left(64));
    nameRule::refusal(about, name);
    nameRule::warning(about, name);
    nameRule::text(about);
    return 0;
}
