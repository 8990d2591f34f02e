#ifndef MANIFEST_H
#define MANIFEST_H

#include "foldermemo.h"
#include "foldertree.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class jsonText;

// A template folder's template.json, read and checked member by member. Every
// mistake is one line "template.json:LINE:COLUMN: MEMBER.PATH: what is wrong",
// such as
// template.json:12:17: options[1].kind: "colour" is not one of text, yes-no, choice
// in the order of the text.

struct templateOption
{
    enum Kind { Text, YesNo, Choice, List };
    QString name; // as written; compared without case
    QString label; // the name when the manifest gives none
    Kind kind = Text;
    QString defaultText; // text and choice
    bool defaultOn = false; // yes-no
    QStringList defaultItems; // list
    QStringList choices; // the values of a choice
    QStringList choiceLabels; // one per choice, the value when none is given
    QStringList values { QStringLiteral("false"), QStringLiteral("true") }; // yes-no
    QString pattern; // text: must match the whole value; empty: anything
    QString patternMessage; // what the user is told when a value breaks the pattern
    QString when; // a condition; empty: always shown
    QString help;
    bool ask = true; // false: never asked nor given, always its default
    // A text option whose default holds placeholders of the name and the
    // options above it: its value, when not given, is computed at render.
    bool computed() const { return kind == Text && defaultText.contains(QLatin1String("%{")); }
};

struct templateFileRule
{
    QString match; // a glob on the path under files/
    QString encoding; // "utf-8", "utf-8-bom", "windows-1252", "binary"; empty: not said
    QString newline; // "lf", "crlf", "keep"; empty: not said
    QVariant render; // a bool, or invalid when not said
    QString when;
    QString rename;
};

// A manifest's texts in one language; an empty text keeps the original.
struct templateTranslation
{
    struct Option
    {
        QString label, help, message;
        QHash<QString, QString> choices; // value -> label
    };
    QString title, description, message;
    QHash<QString, Option> options; // by the option's name in lower case
};

struct templateManifest
{
    QString title;
    QString description;
    QString icon; // relative to the folder
    QString version;
    QString requiredVersion; // "requires"
    QString message;
    QString nameRule = QStringLiteral("directory"); // "identifier", "directory", "pattern"
    QString namePattern;
    QString nameMessage;
    QList<templateOption> options;
    QList<templateFileRule> files;
    QMap<QString, templateTranslation> translations; // by language: "de", "pt_BR"
    QJsonObject translationsJson; // as written, for the description

    // Where each member stands in the text, for the mistakes that the
    // folder's checks find later; null when the text was no JSON.
    std::shared_ptr<const jsonText> source;
    // The options (in lower case) whose own definition is wrong: a mistake
    // elsewhere that names one may follow from it and is not told.
    QStringList brokenOptions;
    // The rules whose encoding or render is wrong: their files' contents
    // cannot be checked as they would be read.
    QList<qsizetype> misreadingRules;
};

namespace templateJson {

// The manifest from JSON text; false with *errors filled on any mistake.
// Checks everything that needs no other file: members, types, option names,
// choices, patterns and conditions. With mistakes, *manifest still holds what
// could be read, so the folder's files can be checked against it too.
bool parse(const QByteArray &json, templateManifest *manifest, QStringList *errors);

// folder/template.json parsed, plus the checks that need the folder but none
// of its files' contents: every part of the folder (see folderTree), the icon
// and, when wizardVersion is not empty, "requires". Enough for a listing;
// *icon, where given, gets the icon's bytes.
// With a memo, a folder that passed the walk before and whose folders did
// not change since is not walked again.
bool read(const QString &folder, const QString &wizardVersion, templateManifest *manifest,
    QStringList *errors, folderTree::Trust trust = folderTree::EveryPart,
    QByteArray *icon = nullptr, folderMemo *memo = nullptr);
// The manifest of the opened tree, parsed (template.json at most
// folderTree::manifestLimit bytes).
bool parse(const folderTree &tree, templateManifest *manifest, QStringList *errors);
// The checks that need the folder: the icon is a file in it (its bytes in
// *icon, where given), and "requires" when wizardVersion is not empty.
bool check(const templateManifest &manifest, const folderTree &tree, const QString &wizardVersion,
    QStringList *errors, QByteArray *icon = nullptr);

// What the template says of itself, in the shape a library template's
// description has: {"title", "description", "version", "message", "icon" (an
// absolute path, or absent), "name": {"rule", "pattern", "message"},
// "options": [{"name", "label", "kind", "default", "choices", "values",
// "pattern", "message", "when", "help"}]}. Absent manifest members are absent
// here too.
QJsonObject description(const templateManifest &manifest, const QString &folder);

// "template.json:LINE:COLUMN: PATH", the start of a mistake in the member at
// path of a manifest read from text.
QString where(const templateManifest &manifest, const QString &path);

// The option whose name is name, compared without case, or null.
const templateOption *option(const templateManifest &manifest, const QString &name);

} // namespace templateJson

#endif
