#include "pluginlibrary.h"

#include "pluginstamp.h"
#include "plugintrust.h"
#include "zelk_wizard_plugin.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QJsonDocument>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <exception>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// What a function that threw said, for a line that names the library.
QString failure(const char *what, std::exception_ptr thrown)
{
    try {
        std::rethrow_exception(thrown);
    } catch (const std::exception &error) {
        return QCoreApplication::translate("pluginLibrary", "%1 failed: %2")
            .arg(QCoreApplication::translate("pluginLibrary", what),
                QString::fromLocal8Bit(error.what()));
    } catch (...) {
    }
    return QCoreApplication::translate("pluginLibrary", "%1 failed")
        .arg(QCoreApplication::translate("pluginLibrary", what));
}

// Where a file lives, as the kernel names it for a mapping and for fstat.
struct fileId
{
    dev_t device = 0;
    ino_t inode = 0;
};

// Overlay and btrfs file systems show the device of the file system beneath
// in /proc/self/maps, not the one fstat gives: there only the inodes compare.
bool devicesCompare(int fd)
{
    struct statfs system;
    if (::fstatfs(fd, &system) != 0)
        return true;
    const unsigned long type = static_cast<unsigned long>(system.f_type);
    return type != 0x794c7630UL /* overlay */ && type != 0x9123683eUL /* btrfs */;
}

bool sameFile(const fileId &a, const fileId &b, bool withDevice)
{
    return a.inode == b.inode && (!withDevice || a.device == b.device);
}

QString shown(const fileId &file)
{
    return QCoreApplication::translate("pluginLibrary", "device %1:%2, inode %3")
        .arg(major(file.device))
        .arg(minor(file.device))
        .arg(file.inode);
}

// Why what loads is not what was checked, naming both.
QString replaced(const fileId &checked, const fileId &loaded)
{
    return QCoreApplication::translate(
        "pluginLibrary", "it was replaced after its check (checked %1, loaded %2)")
        .arg(shown(checked), shown(loaded));
}

// An address inside the first segment the loader mapped from the library's
// file, or null.
const void *firstSegment(void *handle)
{
    link_map *map = nullptr;
    if (::dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map)
        return nullptr;
    struct search
    {
        const link_map *map;
        const void *found;
    } wanted { map, nullptr };
    ::dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *data) {
            auto *wanted = static_cast<search *>(data);
            if (info->dlpi_addr != wanted->map->l_addr || !info->dlpi_name
                || std::strcmp(info->dlpi_name, wanted->map->l_name) != 0)
                return 0;
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                if (info->dlpi_phdr[i].p_type == PT_LOAD) {
                    wanted->found = reinterpret_cast<const void *>(
                        info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
                    return 1;
                }
            }
            return 0;
        },
        &wanted);
    return wanted.found;
}

// The file mapped at address, from /proc/self/maps, which any user may read.
bool mappedFile(const void *address, fileId *file)
{
    FILE *maps = std::fopen("/proc/self/maps", "re");
    if (!maps)
        return false;
    const auto at = reinterpret_cast<unsigned long long>(address);
    char *line = nullptr;
    size_t capacity = 0;
    bool found = false;
    while (!found && ::getline(&line, &capacity, maps) > 0) {
        unsigned long long from = 0;
        unsigned long long to = 0;
        unsigned int high = 0;
        unsigned int low = 0;
        unsigned long long inode = 0;
        if (std::sscanf(line, "%llx-%llx %*s %*s %x:%x %llu", &from, &to, &high, &low, &inode) == 5
            && from <= at && at < to) {
            *file = { makedev(high, low), ino_t(inode) };
            found = true;
        }
    }
    std::free(line);
    std::fclose(maps);
    return found;
}

// The file that the object behind handle was mapped from.
bool loadedFile(void *handle, fileId *file)
{
    const void *segment = firstSegment(handle);
    return segment && mappedFile(segment, file);
}

// The name to load the checked file by: its real path, unless the loader
// keeps another file under that path (a library still in use, or one it may
// not unload, since built again), which it would hand back instead. The
// loader knows a library by the text of its name, so the same path spelt
// with "./" before the file name loads the new file beside the old one.
QByteArray freeName(const QByteArray &real, const fileId &checked, bool withDevice)
{
    QByteArray name = real;
    const qsizetype slash = real.lastIndexOf('/');
    for (int tries = 0; tries < 16; ++tries) {
        void *resident = ::dlopen(name.constData(), RTLD_LAZY | RTLD_NOLOAD);
        if (!resident)
            break;
        fileId file;
        const bool same = loadedFile(resident, &file) && sameFile(checked, file, withDevice);
        ::dlclose(resident);
        if (same)
            break;
        name.insert(slash + 1, "./");
    }
    return name;
}

std::function<void(const QString &)> &beforeLoad()
{
    static std::function<void(const QString &)> hook;
    return hook;
}

} // namespace

pluginLibrary::fileKey pluginLibrary::keyOf(int fd)
{
    struct stat info;
    if (::fstat(fd, &info) != 0)
        return fileKey();
    return { qint64(info.st_dev), qint64(info.st_ino), qint64(info.st_size),
        qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec };
}

pluginLibrary::pluginLibrary(const QString &path)
    : m_path(path)
{
}

pluginLibrary::~pluginLibrary()
{
    if (m_handle)
        ::dlclose(m_handle);
}

void pluginLibrary::setBeforeLoad(std::function<void(const QString &)> hook)
{
    beforeLoad() = std::move(hook);
}

bool pluginLibrary::load()
{
    m_refusal.clear();
    if (m_handle)
        return true;
    if (m_path.isEmpty())
        return false;
    QByteArray real;
    const int fd = pluginTrust::openLibrary(m_path, &m_refusal, &real);
    if (fd < 0)
        return false;
    m_key = keyOf(fd);
    m_realPath = QFile::decodeName(real);
    const fileId checked { dev_t(m_key.device), ino_t(m_key.inode) };
    const bool withDevice = devicesCompare(fd);
    ::close(fd);

    // A file that is no longer the checked one is not even mapped: its
    // constructors would run before the comparison below.
    struct stat named;
    if (::lstat(real.constData(), &named) != 0) {
        m_refusal = qt_error_string(errno);
        return false;
    }
    if (!sameFile(checked, { named.st_dev, named.st_ino }, true)) {
        m_refusal = replaced(checked, { named.st_dev, named.st_ino });
        return false;
    }
    const QByteArray name = freeName(real, checked, withDevice);
    if (beforeLoad())
        beforeLoad()(m_realPath);
    m_handle = ::dlopen(name.constData(), RTLD_LAZY | RTLD_LOCAL);
    if (!m_handle) {
        m_loaderError = QString::fromLocal8Bit(::dlerror());
        return false;
    }
    // A swap that came between the look above and the load is caught here.
    fileId loaded;
    if (!loadedFile(m_handle, &loaded)) {
        m_refusal = QCoreApplication::translate(
            "pluginLibrary", "what was loaded cannot be compared with what was checked");
    } else if (!sameFile(checked, loaded, withDevice)) {
        m_refusal = replaced(checked, loaded);
    }
    if (!m_refusal.isEmpty()) {
        ::dlclose(m_handle);
        m_handle = nullptr;
        return false;
    }
    return true;
}

void *pluginLibrary::resolve(const char *symbol)
{
    return load() ? ::dlsym(m_handle, symbol) : nullptr;
}

bool pluginLibrary::hasFactory()
{
    return resolve("load_zelk_wizard_plugin") != nullptr;
}

QString pluginLibrary::stampRefusal()
{
    auto stamp = reinterpret_cast<zelk_wizard_plugin_stamp>(resolve("stamp_zelk_wizard_plugin"));
    if (!stamp)
        return QString();
    int contractVersion = 0;
    int qtVersion = 0;
    try {
        stamp(&contractVersion, &qtVersion);
    } catch (...) {
        return failure(QT_TRANSLATE_NOOP("pluginLibrary", "its stamp"), std::current_exception());
    }
    return pluginStamp::refusal(contractVersion, qtVersion);
}

zelk_wizard_plugin *pluginLibrary::create()
{
    if (!load())
        return nullptr;
    const QString stamp = stampRefusal();
    if (!stamp.isEmpty()) {
        m_refusal = stamp;
        return nullptr;
    }
    auto factory = reinterpret_cast<zelk_wizard_plugin_factory>(resolve("load_zelk_wizard_plugin"));
    if (!factory)
        return nullptr;
    try {
        return factory();
    } catch (...) {
        m_refusal
            = failure(QT_TRANSLATE_NOOP("pluginLibrary", "its factory"), std::current_exception());
    }
    return nullptr;
}

bool pluginLibrary::release(zelk_wizard_plugin *plugin)
{
    if (!m_handle)
        return true;
    auto release = reinterpret_cast<zelk_wizard_plugin_release>(resolve("free_zelk_wizard_plugin"));
    if (!release)
        return true;
    try {
        release(plugin);
    } catch (...) {
        m_refusal = failure(
            QT_TRANSLATE_NOOP("pluginLibrary", "its release function"), std::current_exception());
        return false;
    }
    return true;
}

QJsonObject pluginLibrary::about()
{
    auto describe
        = reinterpret_cast<zelk_wizard_plugin_describe>(resolve("describe_zelk_wizard_plugin"));
    if (!describe)
        return QJsonObject();
    QByteArray text;
    try {
        describe(&text);
    } catch (...) {
        qDebug().noquote() << QStringLiteral("Library %1 cannot describe itself: %2")
                                  .arg(m_path,
                                      failure(QT_TRANSLATE_NOOP("pluginLibrary", "its description"),
                                          std::current_exception()));
        return QJsonObject();
    }
    // A copy of our own: the bytes may still refer to the library's memory.
    const QByteArray copy(text.constData(), text.size());
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(copy, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        qDebug().noquote() << QStringLiteral("Library %1 cannot describe itself: %2")
                                  .arg(m_path,
                                      error.error != QJsonParseError::NoError
                                          ? error.errorString()
                                          : QStringLiteral("its description is no JSON object"));
        return QJsonObject();
    }
    return document.object();
}
