/*
 * Finds the program's private modules from its own executable path and loads each once through
 * pluginLibrary, keeping one loader per file name, behind a mutex, for the rest of the run.
 */
#include "privatemodule.h"

#include "pluginlibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <mutex>

QStringList privateModule::candidates(const QString &fileName)
{
    const QString beside = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).path();
    return { beside + QLatin1Char('/') + fileName,
        QDir::cleanPath(beside + QStringLiteral("/../lib/wiz/") + fileName) };
}

QString privateModule::path(const QString &fileName)
{
    const QStringList paths = candidates(fileName);
    // With neither file present the installed path is returned, so messages name where an
    // installed tree would keep it.
    return QFile::exists(paths.constFirst()) ? paths.constFirst() : paths.constLast();
}

void *privateModule::resolve(const QString &fileName, const char *symbol, QString *why)
{
    static std::mutex lock;
    // Never deleted, the table either: a library is unloaded when its
    // loading goes, and static destructors run before handlers at exit.
    static auto *loaded = new QHash<QString, pluginLibrary *>;
    const std::lock_guard<std::mutex> held(lock);
    pluginLibrary *&library = (*loaded)[fileName];
    if (!library)
        library = new pluginLibrary(path(fileName));
    void *function = library->resolve(symbol);
    // The first reason that is not empty wins: the loader's refusal, then the system loader's
    // error, then the missing symbol.
    if (!function && why) {
        *why = library->refusal();
        if (why->isEmpty())
            *why = library->loaderError();
        if (why->isEmpty())
            *why = QCoreApplication::translate("privateModule", "it has no %1")
                       .arg(QLatin1String(symbol));
    }
    return function;
}
