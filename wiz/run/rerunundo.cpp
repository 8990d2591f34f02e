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
        if (projectFiles::read(folder, file.path, &bytes, &reason) == projectFiles::Read
            && projectRecord::hash(bytes) != file.sha256)
            m_edited.insert(file.path, bytes);
    }
    projectFiles::read(folder, QStringLiteral(".wiz/project.json"), &m_record, &reason);
}

bool rerunUndo::save(projectWriter &writer)
{
    const QString undo = m_project + QStringLiteral("/.wiz/undo/");
    for (const QByteArray &bytes : std::as_const(m_edited)) {
        const QString path
            = undo + QStringLiteral("files/") + QString::fromLatin1(projectRecord::hash(bytes));
        if (writer.write(path, bytes).outcome == projectWriter::Refused)
            return false;
    }
    return m_edited.isEmpty()
        || writer.write(undo + QStringLiteral("record.json"), m_record).outcome
        != projectWriter::Refused;
}

QStringList rerunUndo::finish(projectWriter &writer)
{
    const QString folder = commandLine::projectFolder(m_location, m_project);
    QStringList replaced;
    QJsonArray entries;
    QString reason;
    for (auto it = m_edited.cbegin(); it != m_edited.cend(); ++it) {
        QByteArray now;
        const projectFiles::Found found = projectFiles::read(folder, it.key(), &now, &reason);
        if (found == projectFiles::Read && now == it.value())
            continue;
        replaced << it.key();
        QJsonObject entry { { QStringLiteral("path"), it.key() },
            { QStringLiteral("before"), QString::fromLatin1(projectRecord::hash(it.value())) } };
        if (found == projectFiles::Read)
            entry.insert(QStringLiteral("after"), QString::fromLatin1(projectRecord::hash(now)));
        entries << entry;
    }
    if (replaced.isEmpty())
        return replaced;
    const QJsonObject list { { QStringLiteral("files"), entries },
        { QStringLiteral("bases"), QJsonArray() } };
    if (writer
            .write(m_project + QStringLiteral("/.wiz/undo/undo.json"), QJsonDocument(list).toJson())
            .outcome
        == projectWriter::Refused)
        return QStringList();
    return replaced;
}
