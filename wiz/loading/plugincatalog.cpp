#include "plugincatalog.h"

#include "foldermemo.h"
#include "foldertree.h"
#include "manifest.h"
#include "plugincache.h"
#include "pluginscanner.h"
#include "plugintrust.h"
#include "templatefolder.h"
#include "terminal.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

Q_LOGGING_CATEGORY(wizListing, "wiz.listing", QtInfoMsg)

namespace {

const QByteArray librarySuffix = QByteArrayLiteral(".so");

// One name in a folder: a library, or a folder that holds template.json.
struct listedName
{
    QByteArray name;
    bool folder = false;
};

// A folder to read, or one passed over and why.
struct folderPlan
{
    QString path;
    pluginTrust::checkedFolder folder;
    QList<listedName> names;
    QString why;
    // The debug line for a folder passed over; none where passing it over is usual.
    QString line;
};

bool holdsManifest(int folder, const QByteArray &name)
{
    struct stat info;
    return ::fstatat(folder, (name + "/template.json").constData(), &info, 0) == 0
        && S_ISREG(info.st_mode);
}

// The names that look like libraries, every kind of entry, so that whatever
// is named like one is reported: a pipe, a folder or a dangling link is
// refused with its reason. With them the template folders. In case-blind
// order, as people sort.
QList<listedName> templateNames(int folder)
{
    QList<listedName> names;
    const int fd = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    DIR *listing = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!listing) {
        if (fd >= 0)
            ::close(fd);
        return names;
    }
    while (const dirent *entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (name.size() > librarySuffix.size() && name.toLower().endsWith(librarySuffix))
            names << listedName { name, false };
        else if (name != "." && name != ".." && holdsManifest(folder, name))
            names << listedName { name, true };
    }
    ::closedir(listing);
    std::sort(names.begin(), names.end(), [](const listedName &a, const listedName &b) {
        const int blind
            = QFile::decodeName(a.name).compare(QFile::decodeName(b.name), Qt::CaseInsensitive);
        return blind != 0 ? blind < 0 : a.name < b.name;
    });
    return names;
}

folderPlan openFolder(const QString &path)
{
    folderPlan plan { path, {}, {}, {}, {} };
    plan.folder = pluginTrust::openFolder(path, &plan.why);
    if (plan.folder.isOpen())
        plan.names = templateNames(plan.folder.fd());
    else
        plan.line = QStringLiteral("Templates in %1 are not loaded: %2").arg(path, plan.why);
    return plan;
}

folderPlan passedOver(const QString &path, const QString &why, const QString &line = QString())
{
    return { path, {}, {}, why, line };
}

// Where the wizard's own templates are when it was installed: its prefix's,
// and those of the other usual prefix, so that a template installed with
// the default prefix of a build is found by a packaged wizard and the other
// way round. /usr first, so that a local install wins.
QStringList installedFolders(const QString &installed)
{
    const QString bin = QFileInfo(QCoreApplication::applicationDirPath()).canonicalFilePath();
    const QString lib = QStringLiteral("/lib/wiz/plugins");
    if (bin.endsWith(QLatin1String("/usr/local/bin"))) {
        const QString root = bin.chopped(int(qstrlen("/usr/local/bin")));
        return { root + QStringLiteral("/usr") + lib, installed };
    }
    if (bin.endsWith(QLatin1String("/usr/bin"))) {
        const QString root = bin.chopped(int(qstrlen("/usr/bin")));
        return { installed, root + QStringLiteral("/usr/local") + lib };
    }
    return { installed };
}

// The folders after "./plugins", in order; the wizard's own only where that
// was not read.
std::vector<folderPlan> laterFolders(bool localRead)
{
    std::vector<folderPlan> folders;
    if (!localRead) {
        const QString beside = QCoreApplication::applicationDirPath();
        const QString build = QDir::cleanPath(beside + QStringLiteral("/plugins"));
        const QString installed = QDir::cleanPath(beside + QStringLiteral("/../lib/wiz/plugins"));
        if (QFileInfo(build).isDir()) {
            folders.push_back(openFolder(build));
        } else {
            for (const QString &folder : installedFolders(installed)) {
                if (QFileInfo(folder).isDir())
                    folders.push_back(openFolder(folder));
                else
                    folders.push_back(passedOver(
                        folder, QCoreApplication::translate("pluginCatalog", "it does not exist")));
            }
        }
        const QString shared = QDir::cleanPath(beside + QStringLiteral("/../share/wiz/templates"));
        if (QFileInfo(shared).isDir())
            folders.push_back(openFolder(shared));
    }
    for (const QString &folder :
        qEnvironmentVariable("WIZ_PLUGIN_PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts)) {
        if (QFileInfo(folder).isDir()) {
            folders.push_back(openFolder(folder));
        } else {
            const QString why = QCoreApplication::translate("pluginCatalog", "it is no folder");
            folders.push_back(
                passedOver(folder, why, QStringLiteral("No templates in %1: %2").arg(folder, why)));
        }
    }
    // Usually absent, so it goes unmentioned then.
    const QString own = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/wiz/plugins");
    if (QFileInfo(own).isDir())
        folders.push_back(openFolder(own));
    else
        folders.push_back(
            passedOver(own, QCoreApplication::translate("pluginCatalog", "it does not exist")));
    const QString ownFolders = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/wiz/templates");
    if (QFileInfo(ownFolders).isDir())
        folders.push_back(openFolder(ownFolders));
    return folders;
}

struct candidate
{
    QString path;
    QString absolute;
    QString fileName;
    pluginLibrary::fileKey key;
    QJsonObject record;
    // A template folder: read here, so its entry is whole already.
    bool folder = false;
    pluginEntry entry;
};

QJsonObject refused(const QString &why)
{
    return { { QStringLiteral("verdict"), QStringLiteral("notloaded") },
        { QStringLiteral("reason"), why } };
}

// A template folder, under the same rule as a library, read in this process:
// it runs no code, so it needs neither the child nor the cache.
candidate folderCandidate(const candidate &named, pluginCatalog::Icons icons, folderMemo *memo)
{
    candidate folder = named;
    folder.folder = true;
    QString why;
    if (!pluginTrust::openFolder(folder.path, &why).isOpen())
        folder.record = refused(why);
    else if (!pluginCatalog::folderEntry(folder.path, icons, &folder.entry, &why, false, memo))
        folder.record = { { QStringLiteral("verdict"), QStringLiteral("mistake") },
            { QStringLiteral("reason"), why } };
    else
        folder.record = { { QStringLiteral("verdict"), QStringLiteral("listed") },
            { QStringLiteral("title"), folder.entry.title } };
    return folder;
}

QString recordLine(const candidate &library)
{
    const QString verdict = library.record.value(QStringLiteral("verdict")).toString();
    const QString reason = library.record.value(QStringLiteral("reason")).toString();
    if (library.folder && verdict != QLatin1String("listed"))
        return QStringLiteral("Template folder %1 is left out: %2").arg(library.path, reason);
    if (verdict == QLatin1String("listed"))
        return library.record.value(QStringLiteral("title")).toString() + QStringLiteral(" - ")
            + library.path;
    if (verdict == QLatin1String("noentry"))
        return QStringLiteral("Library %1 does not have entry point \"load_zelk_wizard_plugin\"")
            .arg(library.path);
    if (verdict == QLatin1String("notloaded"))
        return QStringLiteral("Library %1 is not loaded: %2").arg(library.path, reason);
    return QStringLiteral("Library %1 is left out: %2").arg(library.path, reason);
}

// The same for --paths, beside the file's name.
QString reasonText(const QJsonObject &record)
{
    const QString verdict = record.value(QStringLiteral("verdict")).toString();
    if (verdict == QLatin1String("noentry"))
        return QCoreApplication::translate(
            "pluginCatalog", "it is no template library (no load_zelk_wizard_plugin)");
    return record.value(QStringLiteral("reason")).toString();
}

// A folder and what it holds; a library refused before loading, or known
// from the cache, has its record already.
struct folderFound
{
    folderPlan plan;
    std::vector<candidate> found;
};

std::vector<candidate> candidates(const folderPlan &folder, pluginCatalog::Icons icons,
    const pluginCache &cache, folderMemo *memo)
{
    std::vector<candidate> found;
    for (const listedName &listed : folder.names) {
        const QByteArray &name = listed.name;
        candidate library;
        library.fileName = QFile::decodeName(name);
        library.path = folder.path + QLatin1Char('/') + library.fileName;
        QString why;
        if (QFile::encodeName(library.fileName) != name) {
            library.path = folder.path + QLatin1Char('/') + folderTree::shownName(name);
            why = QCoreApplication::translate(
                "pluginCatalog", "its name is not valid in the local encoding");
        }
        if (listed.folder && why.isEmpty()) {
            found.push_back(folderCandidate(library, icons, memo));
            continue;
        }
        const int fd = why.isEmpty() ? pluginTrust::openLibrary(folder.folder, name, &why) : -1;
        if (fd < 0) {
            library.folder = listed.folder;
            library.record = refused(why);
            found.push_back(library);
            continue;
        }
        library.key = pluginLibrary::keyOf(fd);
        ::close(fd);
        library.absolute = QFileInfo(library.path).absoluteFilePath();
        library.record = cache.find(library.absolute, library.key);
        // A listing without a window left the icon out; the window asks once more.
        if (icons == pluginCatalog::WithIcons
            && library.record.value(QStringLiteral("iconNotAsked")).toBool())
            library.record = QJsonObject();
        found.push_back(library);
    }
    return found;
}

// Asks a child about each library of the folders from the first on that has
// no record yet, and remembers what says something of the library itself.
void ask(std::vector<folderFound> *folders, size_t first, pluginCache *cache)
{
    QList<pluginScanner::request> unknown;
    for (size_t i = first; i < folders->size(); ++i) {
        for (const candidate &library : (*folders)[i].found) {
            if (!library.folder && library.record.isEmpty())
                unknown << pluginScanner::request { library.path, library.key };
        }
    }
    if (unknown.isEmpty())
        return;
    const QList<QJsonObject> records = pluginScanner::scan(unknown);
    int next = 0;
    for (size_t i = first; i < folders->size(); ++i) {
        for (candidate &library : (*folders)[i].found) {
            if (library.folder || !library.record.isEmpty())
                continue;
            library.record = records.value(next++);
            // Under the key of the file that was loaded; where the child did
            // not get that far, the file changed under the listing.
            const pluginLibrary::fileKey loaded = pluginScanner::keyOf(library.record);
            if (loaded.inode != 0 && !library.record.value(QStringLiteral("transient")).toBool())
                cache->store(library.absolute, loaded, library.record);
        }
    }
}

QList<pluginFolder> lastRead;

pluginEntry libraryEntry(const candidate &library, pluginCatalog::Icons icons)
{
    const QJsonObject &record = library.record;
    pluginEntry entry;
    entry.title = record.value(QStringLiteral("title")).toString();
    entry.path = library.path;
    entry.about = record.value(QStringLiteral("about")).toObject();
    if (icons == pluginCatalog::WithIcons) {
        entry.icon
            = QByteArray::fromBase64(record.value(QStringLiteral("icon")).toString().toLatin1());
    }
    return entry;
}

// The templates listed, in the folders' order, and what each folder held
// (lastRead); every library's verdict goes to the debug output.
QList<pluginEntry> entriesOf(const std::vector<folderFound> &folders, pluginCatalog::Icons icons)
{
    QList<pluginEntry> entries;
    lastRead.clear();
    for (const folderFound &folder : folders) {
        const folderPlan &plan = folder.plan;
        pluginFolder report { plan.path, plan.why, {}, {} };
        if (!plan.line.isEmpty())
            qCDebug(wizListing).noquote() << plan.line;
        for (const candidate &library : folder.found) {
            qCDebug(wizListing).noquote() << terminal::printable(recordLine(library));
            if (library.record.value(QStringLiteral("verdict")).toString()
                != QLatin1String("listed")) {
                report.found << library.fileName + QStringLiteral(": ")
                        + reasonText(library.record);
                report.leftOut << report.found.constLast();
                continue;
            }
            const pluginEntry entry = library.folder ? library.entry : libraryEntry(library, icons);
            report.found << (library.folder
                    ? QStringLiteral("%1 (%2/)").arg(entry.title, library.fileName)
                    : QStringLiteral("%1 (%2)").arg(entry.title, library.fileName));
            entries << entry;
        }
        lastRead << report;
    }
    return entries;
}

// A later library of the same title wins the run; say which hides which.
void markShadows(QList<pluginEntry> *entries)
{
    QHash<QString, int> winner;
    for (int i = 0; i < entries->size(); ++i)
        winner[(*entries)[i].title] = i;
    for (int i = 0; i < entries->size(); ++i) {
        const pluginEntry &hidden = (*entries)[i];
        const int runs = winner.value(hidden.title);
        if (runs == i)
            continue;
        (*entries)[runs].shadows << QFileInfo(hidden.source()).absoluteFilePath();
        qCDebug(wizListing).noquote() << terminal::printable(
            QStringLiteral("Template \"%1\" of %2 is hidden by the one of %3")
                .arg(hidden.title, hidden.source(), (*entries)[runs].source()));
    }
}

pluginEntry folderEntryOf(
    const templateManifest &manifest, const QString &absolute, bool trustBelow)
{
    pluginEntry entry;
    entry.title = manifest.title;
    entry.folder = absolute;
    entry.trustBelow = trustBelow;
    entry.about = templateJson::description(manifest, absolute);
    return entry;
}

} // namespace

QList<pluginEntry> pluginCatalog::scan(Icons icons)
{
    pluginCache cache(pluginScanner::scannerIdentity());
    // Template folders that passed, by the times of their folders.
    folderMemo memo(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
        + QStringLiteral("/wiz/folders.json"));
    std::vector<folderFound> folders;
    // A folder named twice would list each of its templates twice.
    QSet<QByteArray> seen;
    const auto read = [&](folderPlan plan) {
        if (plan.folder.isOpen() && seen.contains(plan.folder.path())) {
            plan.folder = pluginTrust::checkedFolder();
            plan.why = QCoreApplication::translate("pluginCatalog", "it was read already");
        } else if (plan.folder.isOpen()) {
            seen.insert(plan.folder.path());
        }
        folderFound folder { std::move(plan), {} };
        if (folder.plan.folder.isOpen())
            folder.found = candidates(folder.plan, icons, cache, &memo);
        folders.push_back(std::move(folder));
    };

    bool localRead = false;
    const QString local = QStringLiteral("./plugins");
    if (QFileInfo::exists(local)) {
        read(openFolder(local));
        ask(&folders, 0, &cache);
        folderFound &here = folders.back();
        localRead = here.plan.folder.isOpen()
            && std::any_of(here.found.begin(), here.found.end(), [](const candidate &library) {
                   return library.record.value(QStringLiteral("verdict")).toString()
                       == QLatin1String("listed");
               });
        // Starting the wizard in another project must not empty its list, nor
        // may a template there that cannot be used.
        if (here.plan.folder.isOpen() && !localRead) {
            here.plan.folder = pluginTrust::checkedFolder();
            here.plan.why
                = QCoreApplication::translate("pluginCatalog", "it holds no usable template");
            here.plan.line = QStringLiteral("No templates in %1: %2").arg(local, here.plan.why);
        }
    }
    const size_t later = folders.size();
    for (folderPlan &plan : laterFolders(localRead))
        read(std::move(plan));
    ask(&folders, later, &cache);
    cache.save();
    memo.save();

    QList<pluginEntry> entries = entriesOf(folders, icons);
    markShadows(&entries);
    return entries;
}

bool pluginCatalog::folderEntry(const QString &folder, Icons icons, pluginEntry *entry,
    QString *error, bool trustBelow, folderMemo *memo)
{
    templateManifest manifest;
    QStringList errors;
    QByteArray icon;
    const QString absolute = QFileInfo(folder).absoluteFilePath();
    const folderTree::Trust trust = trustBelow ? folderTree::FolderOnly : folderTree::EveryPart;
    if (!templateJson::read(absolute, QStringLiteral(WIZ_VERSION), &manifest, &errors, trust,
            icons == WithIcons ? &icon : nullptr, memo)) {
        // A folder named on its own is one being written: its files'
        // mistakes are told with the manifest's, all at once.
        templateFolder loaded;
        QStringList every;
        if (!memo && manifest.source
            && !templateFolder::load(absolute, QStringLiteral(WIZ_VERSION), &loaded, &every, trust)
            && !every.isEmpty())
            errors = every;
        *error = errors.join(QLatin1Char('\n'));
        return false;
    }
    *entry = folderEntryOf(manifest, absolute, trustBelow);
    entry->icon = icon;
    return true;
}

bool pluginCatalog::loadedFolder(
    const QString &folder, pluginEntry *entry, QString *error, bool trustBelow)
{
    const QString absolute = QFileInfo(folder).absoluteFilePath();
    auto loaded = std::make_shared<templateFolder>();
    QStringList errors;
    if (!templateFolder::load(absolute, QStringLiteral(WIZ_VERSION), loaded.get(), &errors,
            trustBelow ? folderTree::FolderOnly : folderTree::EveryPart)) {
        *error = errors.join(QLatin1Char('\n'));
        return false;
    }
    *entry = folderEntryOf(loaded->manifest(), absolute, trustBelow);
    entry->loaded = std::move(loaded);
    return true;
}

QList<pluginFolder> pluginCatalog::foldersRead()
{
    return lastRead;
}

QStringList pluginCatalog::leftOut()
{
    QStringList lines;
    for (const pluginFolder &folder : std::as_const(lastRead)) {
        for (const QString &line : folder.leftOut)
            lines << QDir::toNativeSeparators(
                         QDir::cleanPath(QFileInfo(folder.path).absoluteFilePath())
                         + QLatin1Char('/'))
                    + line;
    }
    return lines;
}

QStringList pluginCatalog::directoriesRead()
{
    QStringList lines;
    for (const pluginFolder &folder : std::as_const(lastRead)) {
        lines << (folder.passedOver.isEmpty()
                ? folder.path
                : QStringLiteral("%1 (%2)").arg(folder.path, folder.passedOver));
    }
    return lines;
}

QMap<QString, pluginEntry> pluginCatalog::byTitle(const QList<pluginEntry> &entries)
{
    QMap<QString, pluginEntry> templates;
    for (const pluginEntry &entry : entries)
        templates[entry.title] = entry;
    return templates;
}
