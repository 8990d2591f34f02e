#include "windowlibrary.h"

#include "privatemodule.h"
#include "translations.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <dlfcn.h>

namespace {

int cannotLoad(int &argc, char **argv, const QString &path, const QString &reason)
{
    QCoreApplication app(argc, argv);
    translations::install();
    std::fprintf(stderr, "wiz: %s\n",
        qPrintable(QCoreApplication::translate("windowLibrary", "%1 cannot be loaded: %2")
                       .arg(QDir::toNativeSeparators(path), reason)));
    return 1;
}

const QString fileName = QStringLiteral("wiz_window.so");

// The library's entry, or null with *reason.
windowLibrary::entryFunction load(QString *reason)
{
    auto entry = reinterpret_cast<windowLibrary::entryFunction>(
        privateModule::resolve(fileName, windowLibrary::entryName, reason));
    // Promoted to the global scope, where a template's support library looks
    // for the host's entry points (dlsym with RTLD_DEFAULT).
    Dl_info loaded;
    if (entry && ::dladdr(reinterpret_cast<void *>(entry), &loaded) != 0 && loaded.dli_fname)
        ::dlopen(loaded.dli_fname, RTLD_LAZY | RTLD_NOLOAD | RTLD_GLOBAL);
    return entry;
}

} // namespace

int windowLibrary::run(int &argc, char **argv, Part part)
{
    QString reason;
    const entryFunction entry = load(&reason);
    return entry ? entry(&argc, argv, part)
                 : cannotLoad(argc, argv, privateModule::path(fileName), reason);
}

void windowLibrary::preload()
{
    load(nullptr);
}
