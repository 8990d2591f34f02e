/*
 * Loads the merge module with dlopen on first use and calls its exported functions through the
 * pointer types declared in wizmerge.h. instance() fills its candidate paths, open() tries them in
 * order and keeps the first that exports both wiz_merge and wiz_merge_free, and merge() and diff()
 * each call open() first, so either may be the first call. Each buffer the module returns is
 * copied into a QByteArray, then handed back to the module's own free function rather than freed
 * here.
 */
#include "mergemodule.h"

#include "gitmerge/wizmerge.h"
#include "privatemodule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <dlfcn.h>

mergeModule &mergeModule::instance()
{
    static mergeModule module;
    // The paths are filled while empty; candidates() gives two paths, so after the first call they
    // are kept.
    if (module.m_paths.isEmpty())
        module.m_paths = candidates();
    return module;
}

mergeModule::mergeModule(const QString &path)
    : m_paths { path }
{
}

mergeModule::~mergeModule()
{
    // Left loaded: the merge library registers handlers at exit that must
    // find their code still mapped.
}

QStringList mergeModule::candidates()
{
    return privateModule::candidates(QStringLiteral("wiz_merge.so"));
}

bool mergeModule::open(QString *error)
{
    // Once wiz_merge is resolved, later calls return at once; a failed open is tried again on the
    // next call.
    if (m_merge)
        return true;
    QStringList reasons;
    for (const QString &path : std::as_const(m_paths)) {
        if (!QFile::exists(path))
            continue;
        // An absolute path only: dlopen() never searches for it.
        void *handle = dlopen(
            QFile::encodeName(QDir(path).absolutePath()).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            reasons << QString::fromLocal8Bit(dlerror());
            continue;
        }
        void *merge = dlsym(handle, "wiz_merge");
        void *release = dlsym(handle, "wiz_merge_free");
        if (!merge || !release) {
            reasons << QCoreApplication::translate("mergeModule", "%1 is no merge module")
                           .arg(QDir::toNativeSeparators(path));
            dlclose(handle);
            continue;
        }
        // wiz_diff is optional: a module without it still merges, and diff() reports the lack.
        m_diff = dlsym(handle, "wiz_diff");
        m_handle = handle;
        m_merge = merge;
        m_free = release;
        return true;
    }
    // The reasons stay empty only when no candidate exists, so the message lists every path looked
    // at.
    if (reasons.isEmpty()) {
        reasons << QCoreApplication::translate(
            "mergeModule", "the merge module is not installed (%1)")
                       .arg(m_paths.join(QStringLiteral(", ")));
    }
    *error = reasons.join(QStringLiteral("; "));
    return false;
}

mergeModule::Result mergeModule::merge(const QByteArray &base, const QByteArray &ours,
    const QByteArray &theirs, const QByteArray &oursLabel, const QByteArray &baseLabel,
    const QByteArray &theirsLabel, Favor favor)
{
    Result result;
    if (!open(&result.error))
        return result;
    wiz_merge_input input {};
    input.base = base.constData();
    input.base_size = size_t(base.size());
    input.ours = ours.constData();
    input.ours_size = size_t(ours.size());
    input.theirs = theirs.constData();
    input.theirs_size = size_t(theirs.size());
    input.ours_label = oursLabel.constData();
    input.base_label = baseLabel.constData();
    input.theirs_label = theirsLabel.constData();
    input.favor = favor == Ours ? WIZ_MERGE_OURS
        : favor == Theirs       ? WIZ_MERGE_THEIRS
                                : WIZ_MERGE_MARKERS;
    char *out = nullptr;
    size_t size = 0;
    int conflicts = 0;
    const char *error = nullptr;
    const int status
        = reinterpret_cast<wiz_merge_function>(m_merge)(&input, &out, &size, &conflicts, &error);
    // Binary input is not a failure: the status says so and no error text is copied.
    if (status == 1) {
        result.status = Binary;
        return result;
    }
    if (status != 0) {
        result.error = QString::fromUtf8(error ? error : "the merge failed");
        return result;
    }
    // The bytes are copied before the buffer goes back to the module that allocated it.
    result.bytes = QByteArray(out, qsizetype(size));
    reinterpret_cast<wiz_merge_free_function>(m_free)(out);
    result.status = conflicts ? Conflicts : Clean;
    return result;
}

mergeModule::Result mergeModule::diff(const QByteArray &oldText, const QByteArray &oldLabel,
    const QByteArray &newText, const QByteArray &newLabel)
{
    Result result;
    if (!open(&result.error))
        return result;
    if (!m_diff) {
        result.error
            = QCoreApplication::translate("mergeModule", "the merge module makes no differences");
        return result;
    }
    char *out = nullptr;
    size_t size = 0;
    const char *error = nullptr;
    if (reinterpret_cast<wiz_diff_function>(m_diff)(oldText.constData(), size_t(oldText.size()),
            oldLabel.constData(), newText.constData(), size_t(newText.size()), newLabel.constData(),
            &out, &size, &error)
        != 0) {
        result.error = QString::fromUtf8(error ? error : "the difference cannot be made");
        return result;
    }
    result.bytes = QByteArray(out, qsizetype(size));
    reinterpret_cast<wiz_merge_free_function>(m_free)(out);
    result.status = Clean;
    return result;
}
