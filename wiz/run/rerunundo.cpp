/*
 * Keeps what a replacing rerun overwrites, so the project can be brought back, and the calls must
 * come in order. The constructor runs before the template: it splits recorded files into edited
 * ones (hash differs from the record) and untouched ones, and reads the old record's bytes. plan
 * runs after the template and finds the held files that would change or be created. save writes
 * the old bytes and record under .wiz/undo/ before the run writes. finish runs after the writing
 * and lists what really changed in undo.json. m_before is filled by the constructor and plan and
 * read by save and finish.
 */
#include "rerunundo.h"

#include "commandline.h"
#include "projectfiles.h"
#include "projectwriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

rerunUndo::rerunUndo(const QString &location, const QString &project, const projectRecord &record)
    : m_location(location)
    , m_project(project)
{
    const QString folder = commandLine::projectFolder(location, project);
    QString reason;
    for (const recordedFile &file : record.files) {
        QByteArray bytes;
        // A recorded file that cannot be read lands in neither map, so plan reads it from the
        // folder again.
        if (projectFiles::read(folder, file.path, &bytes, &reason) != projectFiles::Read)
            continue;
        if (projectRecord::hash(bytes) != file.sha256) {
            m_before.insert(file.path, bytes);
            m_edited << file.path;
        } else {
            m_untouched.insert(file.path, bytes);
        }
    }
    // The outcome is not checked; m_record stays empty when the record cannot be read.
    projectFiles::read(folder, QStringLiteral(".wiz/project.json"), &m_record, &reason);
}

void rerunUndo::plan(const QMap<QString, QByteArray> &held)
{
    const QString folder = commandLine::projectFolder(m_location, m_project);
    const QString prefix = m_project + QLatin1Char('/');
    QString reason;
    for (auto it = held.cbegin(); it != held.cend(); ++it) {
        const QString path = it.key().mid(prefix.size());
        // Held paths outside the project or not safe are skipped, and so are edited files, whose
        // old bytes the constructor already kept.
        if (!it.key().startsWith(prefix) || !projectRecord::isSafePath(path)
            || m_before.contains(path))
            continue;
        // A recorded file was read before the template ran, and nothing has
        // written it since: the run holds its files.
        QByteArray bytes = m_untouched.value(path);
        // Example: an untouched a.c held with the same bytes adds nothing, and held with other
        // bytes it puts its old bytes in m_before. An absent file goes to m_created. Any other
        // failed read adds nothing.
        const projectFiles::Found found = m_untouched.contains(path)
            ? projectFiles::Read
            : projectFiles::read(folder, path, &bytes, &reason);
        if (found == projectFiles::Absent)
            m_created << path;
        else if (found == projectFiles::Read && bytes != it.value())
            m_before.insert(path, bytes);
    }
}

bool rerunUndo::save(projectWriter &writer)
{
    // With nothing that will change, nothing is written and it counts as kept.
    if (m_before.isEmpty() && m_created.isEmpty())
        return true;
    const QString undo = m_project + QStringLiteral("/.wiz/undo/");
    for (const QByteArray &bytes : std::as_const(m_before)) {
        // Each blob is named by the hash of its bytes.
        const QString path
            = undo + QStringLiteral("files/") + QString::fromLatin1(projectRecord::hash(bytes));
        if (writer.write(path, bytes).outcome == projectWriter::Refused)
            return false;
    }
    return writer.write(undo + QStringLiteral("record.json"), m_record).outcome
        != projectWriter::Refused;
}

QStringList rerunUndo::finish(projectWriter &writer)
{
    const QString folder = commandLine::projectFolder(m_location, m_project);
    QStringList replaced;
    QJsonArray entries;
    QString reason;
    // Sorting gives the undo list and the returned paths in path order.
    QStringList paths = m_before.keys() + m_created;
    paths.sort();
    for (const QString &path : std::as_const(paths)) {
        QByteArray now;
        const projectFiles::Found found = projectFiles::read(folder, path, &now, &reason);
        const bool existed = m_before.contains(path);
        // What the run did not change (its write failed) is no part of the undo.
        if (existed ? found == projectFiles::Read && now == m_before.value(path)
                    : found != projectFiles::Read)
            continue;
        if (m_edited.contains(path))
            replaced << path;
        QJsonObject entry { { QStringLiteral("path"), path } };
        if (existed)
            entry.insert(QStringLiteral("before"),
                QString::fromLatin1(projectRecord::hash(m_before.value(path))));
        // A file that cannot be read after the run gets no "after" hash.
        if (found == projectFiles::Read)
            entry.insert(QStringLiteral("after"), QString::fromLatin1(projectRecord::hash(now)));
        entries << entry;
    }
    if (entries.isEmpty())
        return replaced;
    const QJsonObject list { { QStringLiteral("files"), entries },
        { QStringLiteral("bases"), QJsonArray() } };
    // When the list cannot be written, the caller gets no replaced paths.
    if (writer
            .write(m_project + QStringLiteral("/.wiz/undo/undo.json"), QJsonDocument(list).toJson())
            .outcome
        == projectWriter::Refused)
        return QStringList();
    return replaced;
}
