#include "templatefolder.h"

#include "bytearena.h"
#include "cp1252.h"
#include "filecontent.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QUuid>

#include <algorithm>

#include <climits>

struct templateFolder::File
{
    QString stored; // the path under files/
    QList<QByteArray> components; // of the output path, UTF-8
    QList<int> when; // conditions in the template's names
    enum Content { Binary, Verbatim, Rendered };
    Content content = Rendered;
    // The bytes as checked (text made UTF-8), in the template's arena while
    // it holds them; otherwise null, and read again when rendered.
    QByteArray kept;
    QString encoding;
    QString newline;
    bool executable = false;
};

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("templateFolder", text);
}

const char utf8Bom[] = "\xef\xbb\xbf";

// A template of up to 12 MiB is read once; the files of a larger one past
// that are read again one at a time when rendered, so that a run holds the
// budget and about one file more, and memory it has used once serves again.
const qsizetype keptBytes = 12 * 1024 * 1024;

// "*" stays within a folder, "**" crosses folders ("**/" also matches no
// folder at all), "?" is one character; everything else is itself.
QRegularExpression glob(const QString &pattern)
{
    QString expression;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (QStringView(pattern).mid(i).startsWith(u"**/")) {
            expression += QLatin1String("(?:.*/)?");
            i += 2;
        } else if (QStringView(pattern).mid(i).startsWith(u"**")) {
            expression += QLatin1String(".*");
            ++i;
        } else if (c == u'*') {
            expression += QLatin1String("[^/]*");
        } else if (c == u'?') {
            expression += QLatin1String("[^/]");
        } else {
            expression += QRegularExpression::escape(QString(c));
        }
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(expression),
        QRegularExpression::DotMatchesEverythingOption);
}

// The bytes of a text in its file's encoding; each character Windows-1252
// cannot hold is noted.
QByteArray encode(
    const QString &text, const QString &encoding, const QString &path, QStringList *notes)
{
    if (encoding == u"utf-8-bom")
        return QByteArray(utf8Bom) + text.toUtf8();
    if (encoding != u"windows-1252")
        return text.toUtf8();
    QList<qsizetype> unmapped;
    QByteArray bytes = cp1252::encode(text, &unmapped);
    int line = 1;
    qsizetype counted = 0;
    for (const qsizetype at : unmapped) {
        line += int(QStringView(text).mid(counted, at - counted).count(u'\n'));
        counted = at;
        const qsizetype length = text.at(at).isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
        notes->append(tr("%1:%2: \"%3\" is not in windows-1252 and was written as \"?\"")
                          .arg(path)
                          .arg(line)
                          .arg(text.mid(at, length)));
    }
    return bytes;
}

QString componentProblem(const QString &component)
{
    if (component.isEmpty())
        return tr("an empty folder or file name");
    if (component == u"." || component == u"..")
        return tr("the name \"%1\"").arg(component);
    for (const QChar c : { u'/', u'\\', u':' }) {
        if (component.contains(c))
            return tr("\"%1\" in the name \"%2\"").arg(c).arg(component);
    }
    // Whatever the text came from, the system would cut the name at a NUL,
    // and a control character makes a name nobody can see or type.
    for (qsizetype i = 0; i < component.size(); ++i) {
        const QChar c = component.at(i);
        if (c.category() == QChar::Other_Control && c != u'\t')
            return tr("the control character U+%1")
                .arg(QString::number(c.unicode(), 16).rightJustified(4, u'0').toUpper());
        if (c.isSurrogate()
            && !(c.isHighSurrogate() && i + 1 < component.size()
                && component.at(i + 1).isLowSurrogate())
            && !(c.isLowSurrogate() && i > 0 && component.at(i - 1).isHighSurrogate()))
            return tr("an unpaired surrogate U+%1").arg(QString::number(c.unicode(), 16).toUpper());
    }
    if (QFile::encodeName(component).size() > NAME_MAX)
        return tr("a name of %1 bytes, longer than a folder entry can hold (%2)")
            .arg(QFile::encodeName(component).size())
            .arg(NAME_MAX);
    return QString();
}

// The UTF-8 text of a stored text file, in place: its own bytes without a
// byte-order mark, or Windows-1252 made UTF-8. False with *position
// ("LINE:COLUMN") of the first byte that is not UTF-8.
bool toText(QByteArray *bytes, const QString &encoding, QString *position)
{
    if (encoding == u"windows-1252") {
        *bytes = cp1252::decode(*bytes).toUtf8();
        return true;
    }
    if (bytes->startsWith(utf8Bom))
        bytes->remove(0, 3);
    const qsizetype invalid = fileContent::invalidUtf8Offset(*bytes);
    if (invalid >= 0)
        *position = fileContent::position(*bytes, invalid);
    return invalid < 0;
}

QString notUtf8(const QString &label, const QString &position)
{
    return tr("%1:%2: not valid UTF-8; give the file's encoding in a rule").arg(label, position);
}

// Every mistake of a text file's content, found once at load; no parse of
// it is kept, only its bytes while the template's arena holds them.
bool checkText(QByteArray *bytes, const templateFolder::File &file, placeholders::Names &names,
    const QString &label, QStringList *errors)
{
    QString position;
    if (!toText(bytes, file.encoding, &position)) {
        errors->append(notUtf8(label, position));
        return false;
    }
    std::vector<placeholders::Error> found;
    if (file.content == templateFolder::File::Rendered
        && !placeholders::check(names, fileContent::view(*bytes), true, &found)) {
        for (const placeholders::Error &error : found)
            errors->append(QStringLiteral("%1:%2:%3: %4")
                               .arg(label)
                               .arg(error.line)
                               .arg(error.column)
                               .arg(error.message));
        return false;
    }
    return true;
}

bool hasFilesFolder(const folderTree &tree, QStringList *errors)
{
    const folderTree::Kind root = tree.kindOf(QStringLiteral("files"));
    if (root != folderTree::Folder)
        errors->append(root == folderTree::Missing
                ? tr("files/: missing; a template folder keeps the project's files there")
                : tr("files/: must be a folder, not a link or a file"));
    return root == folderTree::Folder;
}

// Every part, read through descriptors: what was checked is what is read.
// Then the manifest's checks that read the folder. False when the walk
// refused a part: what is missing then would make mistakes of its own.
bool walkParts(const templateManifest &manifest, const folderTree &tree,
    const QString &wizardVersion, QList<folderTree::Entry> *found, QStringList *errors)
{
    const qsizetype before = errors->size();
    // The files are named here and read one at a time as they are checked.
    *found = tree.walk([](const QString &path) { return path.startsWith(QLatin1String("files/")); },
        errors, folderTree::Unread);
    if (errors->size() != before)
        return false;
    templateJson::check(manifest, tree, wizardVersion, errors);
    return true;
}

// The stored files under files/, sorted.
QStringList storedFiles(const QList<folderTree::Entry> &found)
{
    QStringList stored;
    for (const folderTree::Entry &entry : found) {
        if (!entry.folder && entry.path.startsWith(QLatin1String("files/")))
            stored.append(entry.path.mid(6));
    }
    std::sort(stored.begin(), stored.end());
    return stored;
}

// Which rules each stored file falls under, in manifest order; a rule that
// matches no file, or a rename that matches several, is a mistake.
QList<QList<qsizetype>> rulesOfFiles(
    const templateManifest &manifest, const QStringList &stored, QStringList *errors)
{
    QList<QList<qsizetype>> rulesOf(stored.size());
    for (qsizetype r = 0; r < manifest.files.size(); ++r) {
        const templateFileRule &rule = manifest.files.at(r);
        if (rule.match.isEmpty())
            continue; // told as the manifest's own mistake
        const QRegularExpression expression = glob(rule.match);
        QStringList matched;
        for (qsizetype f = 0; f < stored.size(); ++f) {
            if (expression.match(stored.at(f)).hasMatch()) {
                rulesOf[f].append(r);
                matched.append(stored.at(f));
            }
        }
        const QString path = QStringLiteral("files[%1]").arg(r);
        if (matched.isEmpty())
            errors->append(tr("%1: \"%2\" matches no file under files/")
                               .arg(templateJson::where(manifest, path + QLatin1String(".match")),
                                   rule.match));
        else if (!rule.rename.isEmpty() && matched.size() > 1)
            errors->append(tr("%1: the rule matches %2 files (%3, ...); a rename needs a rule "
                              "that matches one")
                               .arg(templateJson::where(manifest, path + QLatin1String(".rename")))
                               .arg(matched.size())
                               .arg(matched.mid(0, 2).join(QStringLiteral(", "))));
    }
    return rulesOf;
}

// Reads partials/NAME through the opened folder, as every other part.
placeholders::Names::PartialReader partialReader(const std::shared_ptr<const folderTree> &opened)
{
    return [opened](const QString &name, QByteArray *bytes, QString *error) {
        // A partial is named by the template: it stays inside partials/.
        const QStringList parts = name.split(u'/');
        if (std::any_of(parts.begin(), parts.end(), [](const QString &part) {
                return part.isEmpty() || part == u"." || part == u"..";
            })) {
            *error = tr("not a name below partials/");
            return false;
        }
        folderTree::Entry entry;
        if (!opened->read(
                QLatin1String("partials/") + name, folderTree::fileLimit, &entry, error)) {
            // The caller names the partial; the reason is what it needs.
            const QString cannot = QStringLiteral(": cannot be read: ");
            const qsizetype at = error->indexOf(cannot);
            if (at >= 0)
                *error = error->mid(at + cannot.size());
            return false;
        }
        *bytes = entry.bytes;
        if (error->isEmpty() && !fileContent::isUtf8(*bytes))
            *error = tr("not valid UTF-8");
        if (bytes->startsWith(utf8Bom))
            bytes->remove(0, 3);
        return error->isEmpty();
    };
}

// What a file's rules say of it, the last rule that says a thing winning;
// every rule's condition goes to file->when.
struct RulesSay
{
    QString encoding, newline, rename; // empty: not said
    QVariant render;
};

RulesSay rulesSay(const templateManifest &manifest, const QList<qsizetype> &rules,
    placeholders::Names &names, templateFolder::File *file)
{
    RulesSay say;
    for (const qsizetype r : rules) {
        const templateFileRule &rule = manifest.files.at(r);
        if (!rule.encoding.isEmpty())
            say.encoding = rule.encoding;
        if (!rule.newline.isEmpty())
            say.newline = rule.newline;
        if (rule.render.isValid())
            say.render = rule.render;
        if (!rule.rename.isEmpty())
            say.rename = rule.rename;
        if (!rule.when.isEmpty()) {
            QString ignored;
            const int condition = names.condition(rule.when.toStdString(), &ignored);
            if (condition >= 0)
                file->when.append(condition);
        }
    }
    return say;
}

// The file's output path, checked component by component into
// file->components.
bool outputComponents(placeholders::Names &names, const QString &rename, templateFolder::File *file,
    const QString &label, QStringList *errors)
{
    const QString outputPath = rename.isEmpty() ? file->stored : rename;
    for (const QString &component : outputPath.split(u'/')) {
        const QByteArray text = component.toUtf8();
        placeholders::Error error;
        if (!placeholders::check(names, fileContent::view(text), false, &error)) {
            // A rename's mistakes are the manifest's, reported when it was read.
            if (rename.isEmpty() && !names.doubtful(fileContent::view(text)))
                errors->append(label + QLatin1String(": ") + error.message);
            return false;
        }
        file->components.append(text);
    }
    return true;
}

// One stored file made ready to render: its rules applied, its output path
// and its text checked; *bytes is the text as checked. False on a mistake.
bool prepareFile(const templateManifest &manifest, const QList<qsizetype> &rules,
    const folderTree::Entry &entry, placeholders::Names &names, templateFolder::File *file,
    QByteArray *bytes, QStringList *errors)
{
    const QString label = QLatin1String("files/") + file->stored;
    const RulesSay say = rulesSay(manifest, rules, names, file);
    if (!outputComponents(names, say.rename, file, label, errors))
        return false;
    *bytes = entry.bytes;
    file->executable = entry.executable;
    file->encoding = say.encoding.isEmpty() ? QStringLiteral("utf-8") : say.encoding;
    file->newline = say.newline.isEmpty() ? QStringLiteral("keep") : say.newline;
    const QByteArrayView head
        = QByteArrayView(*bytes).first(std::min<qsizetype>(bytes->size(), 8192));
    if (say.encoding == u"binary" || (say.encoding.isEmpty() && head.contains('\0')))
        file->content = templateFolder::File::Binary;
    else if (say.render.isValid() && !say.render.toBool())
        file->content = templateFolder::File::Verbatim;
    return file->content == templateFolder::File::Binary
        || checkText(bytes, *file, names, label, errors);
}

} // namespace

bool templateFolder::load(const QString &folder, const QString &wizardVersion, templateFolder *out,
    QStringList *errors, folderTree::Trust trust)
{
    auto opened = std::make_shared<folderTree>();
    folderTree &tree = *opened;
    QString error;
    if (!tree.open(folder, trust, &error)) {
        errors->append(error);
        return false;
    }
    // A manifest with mistakes still gives what the files are checked
    // against, so that every mistake is told at once; one that is no JSON
    // gives nothing.
    const qsizetype errorsBefore = errors->size();
    templateManifest manifest;
    templateJson::parse(tree, &manifest, errors);
    if (!manifest.source)
        return false;
    if (!hasFilesFolder(tree, errors))
        return false;

    QList<folderTree::Entry> found;
    if (!walkParts(manifest, tree, wizardVersion, &found, errors))
        return false;
    const QStringList stored = storedFiles(found);
    const QList<QList<qsizetype>> rulesOf = rulesOfFiles(manifest, stored, errors);

    auto files = std::make_shared<QList<File>>();
    auto names = std::make_shared<placeholders::Names>(manifest.options);
    names->setDoubtful(manifest.brokenOptions);
    names->setPartialReader(partialReader(opened));
    auto kept = std::make_shared<byteArena>(keptBytes);
    for (qsizetype f = 0; f < stored.size(); ++f) {
        // A file read the wrong way would show mistakes that are its rule's.
        if (std::any_of(rulesOf.at(f).begin(), rulesOf.at(f).end(),
                [&](qsizetype r) { return manifest.misreadingRules.contains(r); }))
            continue;
        File file;
        file.stored = stored.at(f);
        folderTree::Entry entry;
        QString error;
        if (!tree.read(
                QLatin1String("files/") + file.stored, folderTree::fileLimit, &entry, &error)) {
            errors->append(error);
            continue;
        }
        QByteArray bytes;
        if (!prepareFile(manifest, rulesOf.at(f), entry, *names, &file, &bytes, errors))
            continue;
        file.kept = kept->keep(bytes);
        files->append(std::move(file));
    }
    if (errors->size() != errorsBefore)
        return false;
    out->m_folder = folder;
    out->m_tree = opened;
    out->m_manifest = manifest;
    out->m_files = files;
    out->m_names = names;
    out->m_kept = kept;
    return true;
}

// Options left at a default with placeholders take it rendered, in manifest
// order, so each sees the name and the options above it as the run has them.
void templateFolder::computeDefaults(placeholders::Context *context) const
{
    for (const templateOption &option : m_manifest.options) {
        const QString key = option.name.toLower();
        if (!option.computed() || context->values.value(key).text != option.defaultText)
            continue;
        placeholders::Text text;
        placeholders::Error ignored;
        if (placeholders::compile(option.defaultText, m_manifest.options, false, &text, &ignored))
            context->values[key].text = placeholders::render(text, *context);
    }
}

struct templateFolder::Planned
{
    const File *file;
    QString path; // the output path
};

// Which files this run writes and where: every path checked before any
// content is rendered, so a mistake in one stops the run before it writes.
bool templateFolder::plan(
    placeholders::Renderer &renderer, QList<Planned> *planned, QStringList *errors) const
{
    QHash<QString, QString> sources; // output path -> stored path
    sources.reserve(m_files->size());
    QSet<QString> folders; // every folder an output path needs
    QString lastFolder;
    // Files come folder by folder: the components a file shares with the one
    // before, from the first on, are rendered and checked once. Rendering
    // the same text again gives the same (a GUID is drawn once per name).
    QList<QByteArray> lastTexts;
    QStringList lastComponents;
    QStringList lastProblems;
    for (const File &file : *m_files) {
        if (!std::all_of(file.when.begin(), file.when.end(),
                [&](int condition) { return renderer.holds(condition); }))
            continue;
        qsizetype same = 0;
        while (same < file.components.size() && same < lastTexts.size()
            && file.components.at(same) == lastTexts.at(same))
            ++same;
        lastTexts = file.components;
        lastComponents.resize(same);
        lastProblems.resize(same);
        for (qsizetype i = same; i < file.components.size(); ++i) {
            QByteArray bytes;
            placeholders::Error ignored;
            renderer.render(fileContent::view(file.components.at(i)), false, &bytes, &ignored);
            lastComponents.append(QString::fromUtf8(bytes));
            lastProblems.append(componentProblem(lastComponents.last()));
        }
        const QString path = lastComponents.join(u'/');
        const auto problem = std::find_if(lastProblems.cbegin(), lastProblems.cend(),
            [](const QString &found) { return !found.isEmpty(); });
        const QString label = QLatin1String("files/") + file.stored;
        if (problem != lastProblems.cend()) {
            errors->append(tr("%1: the output path \"%2\" holds %3").arg(label, path, *problem));
            continue;
        }
        if (sources.contains(path)) {
            errors->append(tr("files/%1 and %2 both give the output path \"%3\"")
                               .arg(sources.value(path), label, path));
            continue;
        }
        const qsizetype lastSlash = path.lastIndexOf(u'/');
        if (lastSlash > 0 && QStringView(path).left(lastSlash) != lastFolder) {
            lastFolder = path.left(lastSlash);
            for (qsizetype slash = path.indexOf(u'/'); slash >= 0;
                 slash = path.indexOf(u'/', slash + 1))
                folders.insert(path.left(slash));
        }
        sources.insert(path, file.stored);
        planned->append({ &file, path });
    }

    // A file where another needs a folder cannot be written either.
    if (std::none_of(folders.cbegin(), folders.cend(),
            [&](const QString &folder) { return sources.contains(folder); }))
        return errors->isEmpty();
    for (auto it = sources.begin(); it != sources.end(); ++it) {
        for (qsizetype slash = it.key().indexOf(u'/'); slash >= 0;
             slash = it.key().indexOf(u'/', slash + 1)) {
            const QString folder = it.key().left(slash);
            if (sources.contains(folder))
                errors->append(tr("files/%1 gives the file \"%2\", where files/%3 needs a folder")
                                   .arg(sources.value(folder), folder, it.value()));
        }
    }
    return errors->isEmpty();
}

// A file's bytes, read again and made text as at load.
bool templateFolder::readAgain(const File &file, QByteArray *bytes, renderResult *result) const
{
    const QString label = QLatin1String("files/") + file.stored;
    folderTree::Entry entry;
    QString reason;
    if (!m_tree)
        reason = tr("the template folder is closed");
    else if (m_tree->read(
                 QLatin1String("files/") + file.stored, folderTree::fileLimit, &entry, &reason))
        *bytes = entry.bytes;
    if (!reason.isEmpty()) {
        result->errors.append(tr("%1: cannot be read: %2").arg(label, reason));
        return false;
    }
    QString position;
    if (file.content != File::Binary && !toText(bytes, file.encoding, &position)) {
        result->errors.append(notUtf8(label, position));
        return false;
    }
    return true;
}

// Bytes that go past this template's life are not the arena's.
void templateFolder::handOn(QByteArray *bytes) const
{
    if (m_kept && m_kept->holds(bytes->constData()))
        *bytes = QByteArray(bytes->constData(), bytes->size());
}

// One file's bytes as written: rendered, its line ends and
// encoding applied.
bool templateFolder::produce(const Planned &planned, placeholders::Renderer &renderer,
    renderedFile *output, renderResult *result) const
{
    const File &file = *planned.file;
    const QString label = QLatin1String("files/") + file.stored;
    output->path = planned.path;
    output->source = file.stored;
    output->executable = file.executable;
    QByteArray text = file.kept;
    if (text.isNull() && !readAgain(file, &text, result))
        return false;
    if (file.content == File::Binary) {
        output->bytes = text;
        output->binary = true;
        result->notes.append(tr("%1: copied as binary").arg(planned.path));
        return true;
    }
    if (file.content == File::Rendered) {
        QByteArray rendered;
        rendered.reserve(text.size() + text.size() / 8);
        placeholders::Error error;
        if (!renderer.render(fileContent::view(text), true, &rendered, &error)) {
            result->errors.append(QStringLiteral("%1:%2:%3: %4")
                                      .arg(label)
                                      .arg(error.line)
                                      .arg(error.column)
                                      .arg(error.message));
            return false;
        }
        text = std::move(rendered);
    }
    text = fileContent::withNewlines(std::move(text), file.newline);
    if (file.encoding == u"windows-1252")
        output->bytes
            = encode(QString::fromUtf8(text), file.encoding, planned.path, &result->notes);
    else if (file.encoding == u"utf-8-bom")
        output->bytes = utf8Bom + text;
    else
        output->bytes = std::move(text);
    return true;
}

renderResult templateFolder::render(const QString &name, const placeholders::Values &values,
    const QDate &date, const std::function<QString()> &newGuid,
    const std::function<void(renderedFile &)> &take,
    const std::function<QStringList(const QList<renderedFile> &)> &refusePaths) const
{
    renderResult result;
    // A line break in a value could end a line early or start a block tag's line.
    if (name.contains(u'\n') || name.contains(u'\r'))
        result.errors.append(tr("the project name holds a line break"));
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (it.value().text.contains(u'\n') || it.value().text.contains(u'\r'))
            result.errors.append(tr("the value of \"%1\" holds a line break").arg(it.key()));
    }
    if (!result.errors.isEmpty())
        return result;

    placeholders::Context context;
    context.name = name;
    context.values = templateOptions::defaults(m_manifest);
    context.values.insert(values);
    context.date = date;
    context.newGuid = newGuid;
    computeDefaults(&context);
    result.values = context.values;
    placeholders::Renderer renderer(*m_names, context);
    QList<Planned> planned;
    if (!plan(renderer, &planned, &result.errors)) {
        result.errors.sort();
        return result;
    }
    if (refusePaths) {
        QList<renderedFile> files;
        for (const Planned &each : planned)
            files.append({ each.path, each.file->stored, QByteArray(), each.file->executable,
                each.file->content == File::Binary });
        result.errors = refusePaths(files);
        if (!result.errors.isEmpty())
            return result;
    }
    for (const Planned &each : planned) {
        renderedFile output;
        if (!produce(each, renderer, &output, &result))
            break;
        handOn(&output.bytes);
        take(output);
    }
    return result;
}

renderResult templateFolder::render(const QString &name, const placeholders::Values &values,
    const QDate &date, const std::function<QString()> &newGuid) const
{
    QList<renderedFile> files;
    renderResult result
        = render(name, values, date, newGuid, [&files](renderedFile &file) { files.append(file); });
    if (!result.errors.isEmpty()) {
        result.notes.clear();
        return result;
    }
    std::sort(files.begin(), files.end(),
        [](const renderedFile &a, const renderedFile &b) { return a.path < b.path; });
    result.files = files;
    return result;
}

QString templateFolder::newGuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}
