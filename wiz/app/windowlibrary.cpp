#include "windowlibrary.h"

#include "pluginlibrary.h"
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

// The library's entry, or null with *reason.
windowLibrary::entryFunction load(const QString &path, QString *reason)
{
    // Checked and loaded as a template library is; left loaded to the end,
    // as its handlers at exit need its code.
    static pluginLibrary library(path);
    auto entry
        = reinterpret_cast<windowLibrary::entryFunction>(library.resolve(windowLibrary::entryName));
    if (!entry) {
        *reason = library.refusal();
        if (reason->isEmpty())
            *reason = library.loaderError();
        if (reason->isEmpty())
            *reason = QCoreApplication::translate("windowLibrary", "it is no window library");
        return nullptr;
    }
    // Promoted to the global scope, where a template's support library looks
    // for the host's entry points (dlsym with RTLD_DEFAULT).
    Dl_info loaded;
    if (::dladdr(reinterpret_cast<void *>(entry), &loaded) != 0 && loaded.dli_fname)
        ::dlopen(loaded.dli_fname, RTLD_LAZY | RTLD_NOLOAD | RTLD_GLOBAL);
    return entry;
}

} // namespace

int windowLibrary::run(int &argc, char **argv, Part part)
{
    const QString path = privateModule::path(QStringLiteral("wiz_window.so"));
    QString reason;
    const entryFunction entry = load(path, &reason);
    return entry ? entry(&argc, argv, part) : cannotLoad(argc, argv, path, reason);
}

void windowLibrary::preload()
{
    QString ignored;
    load(privateModule::path(QStringLiteral("wiz_window.so")), &ignored);
}
