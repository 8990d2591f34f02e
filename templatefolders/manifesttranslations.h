#ifndef MANIFESTTRANSLATIONS_H
#define MANIFESTTRANSLATIONS_H

#include "manifest.h"

#include <QJsonValue>
#include <QLocale>
#include <QStringList>

#include <functional>

// The "translations" member of a template folder's manifest:
// {"de": {"title", "description", "message", "options": {NAME: {"label",
// "help", "message", "choices": {VALUE: LABEL}}}}}.
namespace manifestTranslations {

// Reads value (absent: nothing) into manifest, whose options are read
// already; each mistake goes to fail with its member's path
// ("translations.de.title").
using Fail = std::function<void(const QString &path, const QString &message)>;
void read(const QJsonValue &value, templateManifest *manifest, const Fail &fail);

// The manifest's texts in the first of the locale's languages that it has
// ("de_AT", then "de"): description, message, labels, help, choice labels
// and pattern messages. The title stays as written, for /key= and --list.
templateManifest translated(const templateManifest &manifest, const QLocale &locale = QLocale());
// The title in that language, or the title as written.
QString title(const templateManifest &manifest, const QLocale &locale = QLocale());

} // namespace manifestTranslations

#endif
