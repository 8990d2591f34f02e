/*
 * Damages a generated project's .wiz record in one named way for tests that expect an update to
 * refuse it.
 */
#include "spoiledrecord.h"

#include "files.h"

#include <QDir>

bool wiztest::spoilRecord(const QString &project, const QString &how)
{
    const QString json = project + QStringLiteral("/.wiz/project.json");
    if (how == QLatin1String("tamper")) {
        const QStringList bases
            = QDir(project + QStringLiteral("/.wiz/base")).entryList(QDir::Files);
        if (bases.isEmpty())
            return false;
        // Overwrites the first listed base file with other bytes; false when there is none.
        writeAll(project + QStringLiteral("/.wiz/base/") + bases.first(), "x\n");
    } else if (how == QLatin1String("no record")) {
        return QDir(project + QStringLiteral("/.wiz")).removeRecursively();
    } else if (how == QLatin1String("title")) {
        // Renames the title by replacing its quoted text in the JSON bytes.
        writeAll(json, readAll(json).replace("\"Update Sample\"", "\"Gone\""));
    }
    return true;
}
