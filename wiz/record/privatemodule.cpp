#include "privatemodule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QStringList privateModule::candidates(const QString &fileName)
{
    const QString beside = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).path();
    return { beside + QLatin1Char('/') + fileName,
        QDir::cleanPath(beside + QStringLiteral("/../lib/wiz/") + fileName) };
}

QString privateModule::path(const QString &fileName)
{
    const QStringList paths = candidates(fileName);
    return QFile::exists(paths.constFirst()) ? paths.constFirst() : paths.constLast();
}
