/*
 * Holds the record a run leaves in the project's .wiz folder: the template and settings it used,
 * and each file's path, SHA-256 and, for text, the bytes it was made with. addFile() and
 * addHashed() build it with a path index and a table of bases keyed by hash; toJson() and
 * toFiles() write project.json, a .gitattributes and one base file per distinct text hash; read()
 * opens the folders without following links and parse() checks every name, path and hash before
 * anything is handed back.
 */
#include "projectrecord.h"

#include "regularfile.h"
#include "sha256.h"
#include "textmerge.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("projectRecord", text);
}

bool isControl(QChar c)
{
    // C0 controls below 0x20 and DEL through the C1 controls up to 0x9F are caught, newline and
    // escape among them.
    return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0);
}

// A name from a record as a message shows it: one line, no control
// character that could rewrite a terminal.
QString shown(QString name)
{
    std::replace_if(name.begin(), name.end(), isControl, QLatin1Char('?'));
    return name;
}

bool isHash(const QString &text)
{
    // Exactly 64 lowercase hexadecimal digits; an uppercase digest is refused, and since the hash
    // becomes a base file name, nothing else may pass.
    if (text.size() != 64)
        return false;
    for (const QChar c : text) {
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            && !(c >= QLatin1Char('a') && c <= QLatin1Char('f')))
            return false;
    }
    return true;
}

// One descriptor, closed on every way out.
struct descriptor
{
    int fd = -1;
    ~descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// The whole of a regular file below the folder dirFd, not through a link.
bool readBelow(int dirFd, const char *name, qint64 limit, QByteArray *bytes, QString *reason)
{
    const regularFile::Result read = regularFile::read(dirFd, name, limit, bytes);
    switch (read.outcome) {
    case regularFile::Outcome::Read:
        // Shrunk while it was read, part of it may be gone.
        if (bytes->size() >= read.info.st_size)
            return true;
        *reason = tr("it shrank while read");
        return false;
    case regularFile::Outcome::NotRegular:
    case regularFile::Outcome::Refused:
        *reason = tr("it is not a regular file");
        return false;
    case regularFile::Outcome::TooLarge:
    case regularFile::Outcome::Grew:
        *reason = tr("it is too large");
        return false;
    case regularFile::Outcome::OpenFailed:
    case regularFile::Outcome::StatFailed:
    case regularFile::Outcome::ReadFailed:
        *reason = QString::fromLocal8Bit(std::strerror(read.error));
        return false;
    }
    return false;
}

int openFolder(int dirFd, const char *name)
{
    // O_NOFOLLOW refuses a link standing in for the folder and O_DIRECTORY a plain file, so the
    // record is read only from real folders.
    return ::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

} // namespace

QByteArray projectRecord::hash(const QByteArray &bytes)
{
    return sha256::hex(bytes);
}

bool projectRecord::isSafePath(const QString &path)
{
    // Relative, slash-separated and printable: a leading "/", any backslash or any control
    // character is refused outright.
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\\'))
        || std::any_of(path.cbegin(), path.cend(), isControl))
        return false;
    const QStringList parts = path.split(QLatin1Char('/'));
    for (const QString &part : parts) {
        // An empty part also catches "a//b" and a trailing slash; "." and ".." would let a path
        // leave its place.
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    }
    // A path whose first part is the record's own folder is refused, so no project file can
    // overwrite the record or its bases.
    return parts.first() != folderName();
}

void projectRecord::addFile(const QString &path, const QByteArray &bytes, const QString &source)
{
    addHashed(path, hash(bytes), textMerge::isBinary(bytes), bytes, source);
}

void projectRecord::addHashed(const QString &path, const QByteArray &sha256, bool binary,
    const QByteArray &base, const QString &source)
{
    recordedFile entry;
    entry.path = path;
    entry.sha256 = sha256;
    entry.binary = binary;
    entry.source = source;
    // A path added again keeps its first place in files with the newer entry, so the index in m_at
    // stays right.
    const qsizetype at = indexOf(path);
    if (at >= 0) {
        files[at] = entry;
    } else {
        m_at.insert(path, files.size());
        files << entry;
    }
    // Bases are keyed by hash, so files with identical text share one entry and one base file.
    if (!entry.binary)
        m_bases.insert(entry.sha256, base);
}

qsizetype projectRecord::indexOf(const QString &path) const
{
    // The index holds while every entry came through addFile() or parse();
    // files is public, so it is not taken on trust otherwise.
    const auto it = m_at.constFind(path);
    // The cached index is used only if it still points at an entry with this path.
    if (it != m_at.cend() && it.value() < files.size() && files.at(it.value()).path == path)
        return it.value();
    // A miss is trusted only while index and list are the same size; otherwise entries may have
    // been added to files directly, and the list is searched.
    if (it == m_at.cend() && m_at.size() == files.size())
        return -1;
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (files.at(i).path == path)
            return i;
    }
    return -1;
}

const recordedFile *projectRecord::file(const QString &path) const
{
    const qsizetype at = indexOf(path);
    return at >= 0 ? &files.at(at) : nullptr;
}

QByteArray projectRecord::base(const QString &path) const
{
    const recordedFile *entry = file(path);
    return entry ? m_bases.value(entry->sha256) : QByteArray();
}

namespace {

// A text as a JSON string, as Qt's writer gives it.
void appendString(QByteArray *json, const QString &text)
{
    json->append('"');
    for (const char c : text.toUtf8()) {
        if (c == '"' || c == '\\') {
            json->append('\\').append(c);
        } else if (uchar(c) < 0x20) {
            const char *const named = c == '\n' ? "\\n"
                : c == '\r'                     ? "\\r"
                : c == '\t'                     ? "\\t"
                : c == '\b'                     ? "\\b"
                : c == '\f'                     ? "\\f"
                                                : nullptr;
            json->append(named ? QByteArray(named)
                               : QByteArray("\\u00")
                        + QByteArray::number(uchar(c), 16).rightJustified(2, '0').toUpper());
        } else {
            json->append(c);
        }
    }
    json->append('"');
}

// The files' list as Qt's indented writer lays it out in the record, written
// directly: a thousand files' objects built and sorted one member at a time
// cost a large template's record more than all its other parts.
QByteArray filesJson(const QList<recordedFile> &files)
{
    // Members go in alphabetical order, binary, conflicted, path, sha256, source, and conflicted
    // and source are written only when set.
    QByteArray json("    \"files\": [\n");
    for (qsizetype i = 0; i < files.size(); ++i) {
        const recordedFile &file = files.at(i);
        json.append("        {\n            \"binary\": ").append(file.binary ? "true" : "false");
        if (file.conflicted)
            json.append(",\n            \"conflicted\": true");
        json.append(",\n            \"path\": ");
        appendString(&json, file.path);
        json.append(",\n            \"sha256\": \"").append(file.sha256).append('"');
        if (!file.source.isEmpty()) {
            json.append(",\n            \"source\": ");
            appendString(&json, file.source);
        }
        // The last entry has no trailing comma, as JSON requires.
        json.append(i + 1 < files.size() ? "\n        },\n" : "\n        }\n");
    }
    return json.append("    ],\n");
}

} // namespace

QByteArray projectRecord::toJson() const
{
    QJsonObject templ { { QStringLiteral("title"), title }, { QStringLiteral("kind"), kind } };
    if (!version.isEmpty())
        templ.insert(QStringLiteral("version"), version);
    QJsonObject root { { QStringLiteral("format"), formatVersion },
        { QStringLiteral("template"), templ }, { QStringLiteral("project"), project },
        { QStringLiteral("guids"), QJsonArray::fromStringList(guids) },
        { QStringLiteral("date"), date } };
    // A folder template records its options object, a library template its parameter list; the
    // other member is left out.
    if (kind == QLatin1String("folder"))
        root.insert(QStringLiteral("options"), options);
    else
        root.insert(QStringLiteral("parameters"), QJsonArray::fromStringList(parameters));
    // The members are in the order of their names: the files come just
    // before the format, which every record has.
    QByteArray json = QJsonDocument(root).toJson(QJsonDocument::Indented);
    // Inserting after the newline keeps the JSON valid: the date line before it already ends with
    // a comma because format follows, and filesJson ends its own list with a comma.
    const qsizetype format = json.indexOf("\n    \"format\": ");
    return json.insert(format + 1, filesJson(files));
}

QList<QPair<QString, QByteArray>> projectRecord::toFiles() const
{
    const QString folder = folderName() + QLatin1Char('/');
    // "* -text" unsets Git's text attribute for the whole record folder, so no line-ending
    // conversion touches bases whose hashes must still match.
    QList<QPair<QString, QByteArray>> out { { folder + QStringLiteral("project.json"), toJson() },
        { folder + QStringLiteral(".gitattributes"), QByteArrayLiteral("* -text\n") } };
    QSet<QByteArray> written;
    for (const recordedFile &file : files) {
        // Binary files keep only a hash, and a hash already written is skipped: three files with
        // the same text give one base file.
        if (file.binary || written.contains(file.sha256))
            continue;
        written.insert(file.sha256);
        out << qMakePair(folder + QStringLiteral("base/") + QString::fromLatin1(file.sha256),
            m_bases.value(file.sha256));
    }
    return out;
}

namespace {

// What the record says of the run that made it; why it cannot be a record's, or nothing.
QString readHeader(const QJsonObject &root, projectRecord *out)
{
    // Absent members read as empty strings, objects or arrays, so the checks below decide what is
    // missing.
    const QJsonObject templ = root.value(QStringLiteral("template")).toObject();
    out->title = templ.value(QStringLiteral("title")).toString();
    out->kind = templ.value(QStringLiteral("kind")).toString();
    out->version = templ.value(QStringLiteral("version")).toString();
    out->project = root.value(QStringLiteral("project")).toString();
    out->date = root.value(QStringLiteral("date")).toString();
    out->options = root.value(QStringLiteral("options")).toObject();
    for (const QJsonValue &value : root.value(QStringLiteral("parameters")).toArray())
        out->parameters << value.toString();
    for (const QJsonValue &value : root.value(QStringLiteral("guids")).toArray())
        out->guids << value.toString();
    if (out->title.isEmpty())
        return tr("the record names no template");
    if (out->kind != QLatin1String("library") && out->kind != QLatin1String("folder"))
        return tr("the record's template kind \"%1\" is neither library nor folder").arg(out->kind);
    // The project name must be one safe path part: an empty name, "..", or "a/b" is refused.
    if (out->project.isEmpty() || !projectRecord::isSafePath(out->project)
        || out->project.contains(QLatin1Char('/')))
        return tr("the record's project name \"%1\" is not one folder name")
            .arg(shown(out->project));
    return QString();
}

// One entry of the record's file list; why it cannot be one, or nothing.
QString readFile(const QJsonObject &entry, recordedFile *file)
{
    file->path = entry.value(QStringLiteral("path")).toString();
    const QString sha = entry.value(QStringLiteral("sha256")).toString();
    file->binary = entry.value(QStringLiteral("binary")).toBool();
    file->source = entry.value(QStringLiteral("source")).toString();
    file->conflicted = entry.value(QStringLiteral("conflicted")).toBool();
    // Path and source are both checked before any file is touched; a recorded "../x" could
    // otherwise reach outside the project or the template.
    if (!projectRecord::isSafePath(file->path))
        return tr("the record names the file \"%1\", which is not below the project folder")
            .arg(shown(file->path));
    if (!file->source.isEmpty() && !projectRecord::isSafePath(file->source))
        return tr("the record names the source \"%1\", which is not below the template's files")
            .arg(shown(file->source));
    if (!isHash(sha))
        return tr("the record's hash of %1 is no SHA-256").arg(shown(file->path));
    // Stored only after the check, so toLatin1 sees nothing but hex digits.
    file->sha256 = sha.toLatin1();
    return QString();
}

} // namespace

bool projectRecord::parse(const QByteArray &json,
    const std::function<bool(const QByteArray &, QByteArray *)> &blob, projectRecord *record,
    QString *error)
{
    QJsonParseError problem;
    const QJsonDocument document = QJsonDocument::fromJson(json, &problem);
    // A valid array is refused here as well as text that does not parse.
    if (!document.isObject()) {
        *error = tr("the record is not valid JSON: %1").arg(problem.errorString());
        return false;
    }
    const QJsonObject root = document.object();
    // A missing or non-number format reads as -1; the message shows the member as it was written.
    const int format = root.value(QStringLiteral("format")).toInt(-1);
    if (format != formatVersion) {
        *error = tr("the record has format %1, this wizard reads format %2")
                     .arg(root.value(QStringLiteral("format")).toVariant().toString())
                     .arg(formatVersion);
        return false;
    }
    // Built in a local record and copied out only at the end, so *record is untouched on any
    // failure.
    projectRecord out;
    *error = readHeader(root, &out);
    if (!error->isEmpty())
        return false;
    QSet<QString> seen;
    for (const QJsonValue &value : root.value(QStringLiteral("files")).toArray()) {
        recordedFile file;
        *error = readFile(value.toObject(), &file);
        // A repeated path is refused, since addHashed and indexOf keep one entry per path.
        if (error->isEmpty() && seen.contains(file.path))
            *error = tr("the record names the file %1 twice").arg(shown(file.path));
        if (!error->isEmpty())
            return false;
        seen.insert(file.path);
        // Each distinct text hash is fetched once; binary files have no base to load.
        if (!file.binary && !out.m_bases.contains(file.sha256)) {
            QByteArray bytes;
            if (!blob(file.sha256, &bytes)) {
                *error = tr("the base of %1 is missing from the record").arg(shown(file.path));
                return false;
            }
            // Hashing the base again catches one edited after the record was written, so a merge
            // never starts from wrong bytes.
            if (hash(bytes) != file.sha256) {
                *error = tr("the base of %1 does not match its hash: the record was changed")
                             .arg(shown(file.path));
                return false;
            }
            out.m_bases.insert(file.sha256, bytes);
        }
        out.m_at.insert(file.path, out.files.size());
        out.files << file;
    }
    *record = out;
    return true;
}

bool projectRecord::read(const QString &projectFolder, projectRecord *record, QString *error)
{
    const QByteArray where = QFile::encodeName(projectFolder);
    descriptor project, folder, bases;
    // The project folder itself may be a link; only what lies below it is opened without following
    // links.
    project.fd = ::open(where.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (project.fd < 0) {
        *error = tr("%1 cannot be opened: %2")
                     .arg(projectFolder, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    folder.fd = openFolder(project.fd, ".wiz");
    if (folder.fd < 0) {
        *error = tr("%1 holds no record of how it was made (.wiz)").arg(projectFolder);
        return false;
    }
    QByteArray json;
    QString reason;
    // 64 << 20 caps the record's JSON at 64 MiB.
    if (!readBelow(folder.fd, "project.json", 64 << 20, &json, &reason)) {
        *error
            = tr("the record %1/.wiz/project.json cannot be read: %2").arg(projectFolder, reason);
        return false;
    }
    // A missing base folder is no error here: bases.fd stays -1, and blob() fails only when a text
    // file needs its base.
    bases.fd = openFolder(folder.fd, "base");
    const auto blob = [&bases](const QByteArray &sha, QByteArray *bytes) {
        QString ignored;
        return bases.fd >= 0
            && readBelow(bases.fd, sha.constData(), qint64(1) << 31, bytes, &ignored);
    };
    return parse(json, blob, record, error);
}
