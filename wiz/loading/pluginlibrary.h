#ifndef PLUGINLIBRARY_H
#define PLUGINLIBRARY_H

#include <QJsonObject>
#include <QString>

#include <functional>
#include <sys/types.h>

class zelk_wizard_plugin;

// One loading of a template plug-in library, for one use: the library is
// unloaded again when this object goes, so no plug-in code stays mapped
// between the listing and the run. The file is opened once and checked on its
// descriptor, then loaded by its real absolute path, so that the library
// itself, a debugger and a symbolizer know it by its name. What was mapped is
// compared with the checked file: what was checked is what runs, or it is
// unloaded again and refused. The same library may be loaded by several of
// these at once; the dynamic loader counts them.
class pluginLibrary
{
public:
    // The file that was opened: what a remembered listing is keyed by.
    struct fileKey
    {
        qint64 device = 0;
        qint64 inode = 0;
        qint64 size = 0;
        qint64 modified = 0; // nanoseconds since the epoch
        bool operator==(const fileKey &other) const
        {
            return device == other.device && inode == other.inode && size == other.size
                && modified == other.modified;
        }
    };

    // The key of an open file; all zero when it cannot be read.
    static fileKey keyOf(int fd);

    explicit pluginLibrary(const QString &path);
    ~pluginLibrary();
    pluginLibrary(const pluginLibrary &) = delete;
    pluginLibrary &operator=(const pluginLibrary &) = delete;

    // Loads the library, unless another user could have put it there.
    bool load();
    // Looks up the factory (loading the library if needed); false if absent.
    bool hasFactory();
    // Why the library's stamp says it was built for another wizard, or
    // nothing. A stamp function that throws refuses the library too.
    QString stampRefusal();
    // A fresh object from the library's factory, or null. A refused stamp or a
    // factory that throws gives null too: the exception never reaches the host.
    zelk_wizard_plugin *create();
    // Hands the object back to the library's own release function. A library
    // without one keeps its object: nobody else may free it. False when the
    // release function threw; refusal() says so.
    bool release(zelk_wizard_plugin *plugin);
    // What the library says of itself (describe_zelk_wizard_plugin), or an
    // empty object when it says nothing, throws or gives no JSON object.
    QJsonObject about();

    // Why the last load(), create() or release() failed, where the wizard
    // decided it: a library it refused to load, a stamp, factory or release
    // function that threw. Empty otherwise.
    QString refusal() const { return m_refusal; }
    // The dynamic loader's own words when load() failed after the checks.
    QString loaderError() const { return m_loaderError; }
    QString path() const { return m_path; }
    // The absolute path, every link resolved, that was checked and loaded.
    QString realPath() const { return m_realPath; }
    fileKey key() const { return m_key; }

    // For tests: called with the real path after the file was checked and
    // right before it is loaded, so a test can swap the file there.
    static void setBeforeLoad(std::function<void(const QString &)> hook);

    // A function of the library, which is loaded if it is not yet; null
    // when it is refused, fails to load or has no such function.
    void *resolve(const char *symbol);

private:
    QString m_path;
    QString m_realPath;
    QString m_refusal;
    QString m_loaderError;
    fileKey m_key;
    void *m_handle = nullptr;
};

#endif
