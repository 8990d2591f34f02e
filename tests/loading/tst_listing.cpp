/*
 * Checks how wizard templates are found in shared libraries in a plugins folder, listed,
 * remembered and run. Each test builds a fixture folder with wiztest::FixtureDir, then calls
 * pluginCatalog::scan directly, lets wizDialog::loadPlugins fill listBox1 and runPlugin run a
 * title, or starts the built wiz executable with --list. Results come from the listing's debug
 * lines, which QTest::ignoreMessage must expect before the scan runs, and from log and marker
 * files that fixture libraries write. Other evidence is the remembered cache file and
 * /proc/self/maps. Environment variables set with qputenv steer the fixtures and are unset again
 * once the scan or child is done.
 */
#include "fixturedir.h"
#include "plugincatalog.h"
#include "pluginlibrary.h"
#include "wizdialog.h"
#include "wiztest.h"
#include "zelk_wizard_plugin.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QListWidget>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

#include <QProcess>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utility>

// Listing the templates and running one: what the host does with libraries.
class tst_listing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void rowsFollowCaseBlindFileOrder();
    void brokenLibrariesGiveDebugLinesAndNoRow();
    void untrustedPlacesAreNotLoaded_data();
    void untrustedPlacesAreNotLoaded();
    void equalTitlesRunTheLaterLibrary();
    void librariesAreUnloaded();
    void runHandsOverArgumentsAndReleases();
    void runWithoutReleaseFunction();
    void unknownTitleShowsOhDear();
    void throwingTemplateIsSurvived();
    void foldersAboveMustPass_data();
    void foldersAboveMustPass();
    void brokenLibraryTakesOnlyItself_data();
    void brokenLibraryTakesOnlyItself();
    void rememberedUntilTheFileChanges_data();
    void rememberedUntilTheFileChanges();
    void iconsAskedOnceAfterAListing();
    void swappedFolderNeverLoads();
    void cacheBelievedOnlyWhenPrivate_data();
    void cacheBelievedOnlyWhenPrivate();
    void failureRememberedOnlyWhenItWillRecur_data();
    void failureRememberedOnlyWhenItWillRecur();
    void listingOutputCannotMoveTitles_data();
    void listingOutputCannotMoveTitles();
    void libraryKnowsWhereItLives_data();
    void libraryKnowsWhereItLives();
    void replacedBeforeLoadIsRefused();
    void oneLibraryLoadedTwice();

private:
    // Texts of every row of listBox1 in display order, so a comparison checks both titles and
    // their order.
    static QStringList rows(const wizDialog &dialog);
    // Searches the process's memory map as text for the encoded path; callers pass canonical paths
    // because the map names resolved files, and it returns false when /proc/self/maps cannot be
    // opened.
    static bool mapped(const QString &path);
    // Registered in init for file URLs, so a successful run that opens its project folder adds the
    // URL to opened instead of starting a desktop viewer.
    wiztest::UrlCatcher m_urls;
};

// The listing's debug lines are what these tests read; a user turns them on
// with -v, --paths or QT_LOGGING_RULES.
void tst_listing::initTestCase()
{
    // Without this category enabled the expected debug lines are never written, and each
    // QTest::ignoreMessage for them would fail the test as a message not received.
    QLoggingCategory::setFilterRules(QStringLiteral("wiz.listing.debug=true"));
}

void tst_listing::init()
{
    // Cleared per test so counts such as two opened URLs refer only to runs of the current test.
    m_urls.opened.clear();
    // "open" is the slot QDesktopServices invokes with each file URL.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_urls, "open");
}

void tst_listing::cleanup()
{
    // Removed after each test so no later file URL reaches the catcher.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

QStringList tst_listing::rows(const wizDialog &dialog)
{
    QStringList texts;
    for (int i = 0; i < dialog.listBox1->count(); ++i)
        texts << dialog.listBox1->item(i)->text();
    return texts;
}

bool tst_listing::mapped(const QString &path)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(QFile::encodeName(path));
}

// Expects case-blind ordering: alpha, Beta, gamma; a plain byte comparison would put "Beta" first
// because capitals sort before lower case.
void tst_listing::rowsFollowCaseBlindFileOrder()
{
    wiztest::FixtureDir dir;
    QVERIFY(dir.add("asker", "gamma.so"));
    QVERIFY(dir.add("recorder", "Beta.so"));
    QVERIFY(dir.add("twin_a", "alpha.so"));
    // A library named with .txt is not a candidate, so it gives no row.
    QVERIFY(dir.add("thrower", "delta.txt"));

    // Each listed library gives a "title - path" debug line, expected here before the scan.
    QTest::ignoreMessage(QtDebugMsg, "Fixture Twin - ./plugins/alpha.so");
    QTest::ignoreMessage(QtDebugMsg, "Fixture Recorder - ./plugins/Beta.so");
    QTest::ignoreMessage(QtDebugMsg, "Fixture Asker - ./plugins/gamma.so");
    wizDialog dialog;
    dialog.loadPlugins();
    QCOMPARE(rows(dialog), (QStringList { "Fixture Twin", "Fixture Recorder", "Fixture Asker" }));
    // Loading selects no row.
    QCOMPARE(dialog.listBox1->currentRow(), -1);
    // The dialog's listing asks for icons, so the first row has one.
    QVERIFY(!dialog.listBox1->item(0)->icon().isNull());
}

void tst_listing::brokenLibrariesGiveDebugLinesAndNoRow()
{
    wiztest::FixtureDir dir;
    // Seven broken candidates: a folder, a file of filler bytes, an empty file, a dangling link, a
    // library without the entry point, one whose factory gives null and one whose factory throws.
    QVERIFY(QDir(dir.plugins()).mkdir("folder.so"));
    wiztest::writeAll(dir.plugins() + "/garbage.so", QByteArray(4096, '\x5a'));
    wiztest::writeAll(dir.plugins() + "/empty.so", QByteArray());
    QVERIFY(QFile::link(dir.path() + "/nowhere.so", dir.plugins() + "/dangling.so"));
    QVERIFY(dir.add("noexports", "noexports.so"));
    QVERIFY(dir.add("nullfactory", "nullfactory.so"));
    QVERIFY(dir.add("factorythrower", "factorythrower.so"));

    // Empty, garbage and export-less files all share the missing-entry-point message.
    for (const char *name : { "empty.so", "garbage.so", "noexports.so" })
        QTest::ignoreMessage(QtDebugMsg,
            qPrintable(QStringLiteral("Library ./plugins/%1 does not have entry point "
                                      "\"load_zelk_wizard_plugin\"")
                           .arg(name)));
    QTest::ignoreMessage(
        QtDebugMsg, "Library ./plugins/dangling.so is not loaded: No such file or directory");
    QTest::ignoreMessage(QtDebugMsg,
        "Library ./plugins/factorythrower.so is left out: its factory failed: std::bad_alloc");
    QTest::ignoreMessage(
        QtDebugMsg, "Library ./plugins/folder.so is not loaded: it is not a regular file");
    wizDialog dialog;
    dialog.loadPlugins();
    // None of the broken candidates gives a row.
    QCOMPARE(dialog.listBox1->count(), 0);
}

void tst_listing::untrustedPlacesAreNotLoaded_data()
{
    // What the debug line begins with; none when the library is listed.
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("asRoot");

    const QString library = QStringLiteral("Library ./plugins/x.so is not loaded: ");
    const QString folder = QStringLiteral("Templates in ./plugins are not loaded: ");
    // The plugins folder itself at 0777 is refused.
    QTest::newRow("folder writable by every user")
        << folder + "it is writable by every user" << false;
    // At 01777 the sticky bit does not save the plugins folder itself, unlike a sticky folder
    // above it.
    QTest::newRow("sticky folder writable by every user")
        << folder + "it is writable by every user" << false;
    QTest::newRow("library writable by every user")
        << library + "it is writable by every user" << false;
    QTest::newRow("pipe named like a library") << library + "it is not a regular file" << false;
    // The link's target folder is made 0777, so the library is refused with "leads into"; the next
    // row makes it 0755 and the library lists.
    QTest::newRow("link into a folder every user can write") << library + "it leads into " << false;
    QTest::newRow("link to a library") << QString() << false;
    QTest::newRow("library of another user") << library + "it belongs to " << true;
    QTest::newRow("folder of another user") << folder + "it belongs to " << true;
    QTest::newRow("library writable by another group")
        << library + "it is writable by the group " << true;
    // Owner and group root with mode 0775: accepted only while root's group has no other members,
    // which the test checks before running.
    QTest::newRow("library writable by the owner's own group") << QString() << true;
    QTest::newRow("root's library") << QString() << true;
}

void tst_listing::untrustedPlacesAreNotLoaded()
{
    QFETCH(QString, line);
    QFETCH(bool, asRoot);
    if (asRoot && geteuid() != 0)
        QSKIP("only the super-user can give a file to another user");
    // The row's tag decides what is built below by its wording, so renaming a row changes its
    // setup.
    const QString row = QString::fromLatin1(QTest::currentDataTag());
    // gr_mem is a null-terminated member list; a non-null first entry means group 0 names members,
    // and the row's expectation that the library lists assumes none.
    if (row.contains("own group") && *getgrgid(0)->gr_mem)
        QSKIP("root's group has other members here");

    wiztest::FixtureDir dir;
    const QByteArray plugins = QFile::encodeName(dir.plugins());
    const QByteArray library = plugins + "/x.so";
    const QByteArray open = QFile::encodeName(dir.path() + "/open");
    // Used below as the other user's id and, for the "another group" row, as a group id.
    const uid_t nobody = 65534;
    if (row.startsWith("pipe")) {
        // A named pipe with a library's name, for the "not a regular file" refusal.
        QCOMPARE(mkfifo(library, 0644), 0);
    } else if (row.startsWith("link")) {
        // mkdir's mode is reduced by the umask, which is why the folder is chmod'ed again after
        // the copy.
        QCOMPARE(mkdir(open, row.contains("every user") ? 0777 : 0755), 0);
        QVERIFY(QFile::copy(wiztest::FixtureDir::fixturePath("recorder"), open + "/r.so"));
        QCOMPARE(chmod(open, row.contains("every user") ? 0777 : 0755), 0);
        // The library in plugins is only a link to the copy in the open folder.
        QCOMPARE(symlink(open + "/r.so", library), 0);
    } else {
        QVERIFY(dir.add("recorder", "x.so"));
        // A known starting mode, so only the row's own change can make the library untrusted.
        QCOMPARE(chmod(library, 0755), 0);
    }
    if (row == "folder writable by every user")
        QCOMPARE(chmod(plugins, 0777), 0);
    if (row.startsWith("sticky"))
        QCOMPARE(chmod(plugins, 01777), 0);
    if (row == "library writable by every user")
        QCOMPARE(chmod(library, 0666), 0);
    if (row == "library of another user")
        QCOMPARE(chown(library, nobody, gid_t(-1)), 0);
    if (row == "folder of another user")
        QCOMPARE(chown(plugins, nobody, gid_t(-1)), 0);
    if (row.contains("group")) {
        // Owner root; group nobody for the "another group" row, otherwise root, then 0775 makes it
        // group-writable.
        QCOMPARE(chown(library, 0, row.contains("another") ? gid_t(nobody) : 0), 0);
        QCOMPARE(chmod(library, 0775), 0);
    }
    if (row.startsWith("root"))
        QCOMPARE(chown(library, 0, 0), 0);

    // When refused, the line is matched only by its start, because the rest names paths, users or
    // groups that vary.
    if (line.isEmpty())
        QTest::ignoreMessage(QtDebugMsg, "Fixture Recorder - ./plugins/x.so");
    else
        QTest::ignoreMessage(
            QtDebugMsg, QRegularExpression("^" + QRegularExpression::escape(line)));
    // A pipe opened as a library would wait for a writer for ever: the test's
    // own time limit is what catches that.
    const QList<pluginEntry> entries = pluginCatalog::scan(pluginCatalog::WithoutIcons);
    // Exactly one entry when the library is listed, none when refused.
    QCOMPARE(entries.size(), line.isEmpty() ? 1 : 0);
}

void tst_listing::equalTitlesRunTheLaterLibrary()
{
    wiztest::FixtureDir dir;
    // B.so and a.so have one title; case-blind order lists a.so first, B.so second.
    QVERIFY(dir.add("twin_b", "B.so"));
    QVERIFY(dir.add("twin_a", "a.so"));
    QVERIFY(QDir(dir.path()).mkdir("project"));

    wizDialog dialog;
    dialog.loadPlugins();
    QCOMPARE(rows(dialog), (QStringList { "Fixture Twin", "Fixture Twin" }));
    // The earlier row, a.so's, names in its tooltip the later library that runs in its place; the
    // later row has none.
    QCOMPARE(dialog.listBox1->item(0)->toolTip(), "./plugins/B.so runs instead of ./plugins/a.so");
    QCOMPARE(dialog.listBox1->item(1)->toolTip(), QString());
    // Arguments are title, parent folder, project name and template parameters; the title picks
    // the later library.
    QVERIFY(dialog.runPlugin("Fixture Twin", dir.path(), "project", { QString() }));
    // Each twin writes its own log, which shows which one ran.
    QVERIFY(QFile::exists(dir.path() + "/project/twin_b.log"));
    QVERIFY(!QFile::exists(dir.path() + "/project/twin_a.log"));
}

void tst_listing::librariesAreUnloaded()
{
    wiztest::FixtureDir dir;
    QVERIFY(dir.add("recorder", "recorder.so"));
    QVERIFY(QDir(dir.path()).mkdir("project"));
    // Canonical, since the memory map names resolved paths.
    const QString library = QDir(dir.plugins()).canonicalPath() + "/recorder.so";

    wizDialog dialog;
    dialog.loadPlugins();
    QCOMPARE(dialog.listBox1->count(), 1);
    // The listing unloads each library once it has its title.
    QVERIFY(!mapped(library));
    // The title was copied out of the library before it went.
    QCOMPARE(dialog.listBox1->item(0)->text(), QStringLiteral("Fixture Recorder"));
    QVERIFY(dialog.runPlugin("Fixture Recorder", dir.path(), "project", { QString() }));
    // After a run the library is released and unloaded too.
    QVERIFY(!mapped(library));
}

void tst_listing::runHandsOverArgumentsAndReleases()
{
    wiztest::FixtureDir dir;
    QVERIFY(dir.add("recorder", "recorder.so"));
    QVERIFY(QDir(dir.path()).mkdir("my project"));

    wizDialog dialog;
    dialog.loadPlugins();
    QVERIFY(
        dialog.runPlugin("Fixture Recorder", dir.path(), "my project", { "a", "", "/title=x" }));
    const QByteArray log = wiztest::readAll(dir.path() + "/my project/recorder.log");
    // The recorder writes path, project name, parameter count, each parameter, and "released" when
    // its release function is called.
    QCOMPARE(log,
        QByteArray("path=" + dir.path().toUtf8()
            + "\nname=my project\ncount=3\n"
              "param=a\nparam=\nparam=/title=x\nreleased\n"));
    // After a successful run the new project folder is opened exactly once.
    QCOMPARE(m_urls.opened, QList<QUrl> { QUrl::fromLocalFile(dir.path() + "/my project") });
}

void tst_listing::runWithoutReleaseFunction()
{
    wiztest::FixtureDir dir;
    // The norelease fixture exports no release function; running still succeeds and opens the
    // folder.
    QVERIFY(dir.add("norelease", "norelease.so"));
    QVERIFY(QDir(dir.path()).mkdir("p"));

    wizDialog dialog;
    dialog.loadPlugins();
    QCOMPARE(dialog.listBox1->count(), 1);
    QVERIFY(dialog.runPlugin("Fixture No Release", dir.path(), "p", { QString() }));
    const QByteArray log = wiztest::readAll(dir.path() + "/p/norelease.log");
    QVERIFY(log.startsWith("path="));
    // No release line, since the fixture has nothing to call.
    QVERIFY(!log.contains("released"));
    QCOMPARE(m_urls.opened.size(), 1);
}

void tst_listing::unknownTitleShowsOhDear()
{
    wiztest::FixtureDir dir;
    QVERIFY(dir.add("recorder", "recorder.so"));
    wizDialog dialog;
    dialog.loadPlugins();

    QString caption;
    QString text;
    // answerNextModal handles the next modal box so runPlugin's dialog does not block the test;
    // the box is checked to be informational with a single Ok button.
    wiztest::answerNextModal<QMessageBox>(&dialog, [&](QMessageBox *box) {
        caption = box->windowTitle();
        text = box->text();
        QCOMPARE(box->icon(), QMessageBox::Information);
        QCOMPARE(box->buttons().size(), 1);
        box->button(QMessageBox::Ok)->click();
    });
    // An unknown title fails the run and opens no folder.
    QVERIFY(!dialog.runPlugin("Fixture Nobody", dir.path(), "p", { QString() }));
    QCOMPARE(caption, QStringLiteral("Oh Dear"));
    QCOMPARE(text, QStringLiteral("Could not load library specified: Fixture Nobody"));
    QVERIFY(m_urls.opened.isEmpty());
}

void tst_listing::throwingTemplateIsSurvived()
{
    wiztest::FixtureDir dir;
    // The thrower's template throws during its run.
    QVERIFY(dir.add("thrower", "thrower.so"));
    QVERIFY(QDir(dir.path()).mkdir("p"));
    wizDialog dialog;
    dialog.loadPlugins();
    QString text;
    wiztest::answerNextModal<QMessageBox>(&dialog, [&](QMessageBox *box) {
        text = box->text();
        box->accept();
    });
    // The exception is caught and shown with its message, the run reports failure, and the
    // template is still released.
    QVERIFY(!dialog.runPlugin("Fixture Thrower", dir.path(), "p", { QString() }));
    QCOMPARE(text, "the template \"Fixture Thrower\" failed: the fixture failed on purpose");
    QVERIFY(wiztest::readAll(dir.path() + "/p/thrower.log").endsWith("released\n"));
}

void tst_listing::foldersAboveMustPass_data()
{
    // The folders made in the temporary directory, "mode path" each, the
    // template folder as WIZ_PLUGIN_PATH names it or "./plugins" in "work",
    // and what the debug line begins with, or nothing when the library lists.
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QString>("plugins");
    QTest::addColumn<QString>("line");
    // %1 is the template folder as it was named.
    const QString refused = QStringLiteral("Templates in %1 are not loaded: ");
    QTest::newRow("private folders all the way")
        << QStringList { "755 a", "755 a/plugins" } << "a/plugins" << QString();
    QTest::newRow("world-writable folder above")
        << QStringList { "777 ww", "755 ww/plugins" } << "ww/plugins"
        << refused.arg("ww/plugins") + "it lies in @/ww, which is writable by every user";
    // A sticky folder above is accepted: others may write there but not rename folders they do not
    // own.
    QTest::newRow("sticky folder above")
        << QStringList { "1777 st", "755 st/plugins" } << "st/plugins" << QString();
    QTest::newRow("./plugins in a world-writable working folder")
        << QStringList { "777 work", "755 work/plugins" } << "./plugins"
        << refused.arg("./plugins") + "it lies in @/work, which is writable by every user";
    // A link planted in a 0777 working folder is refused because of the folder that holds the
    // link, even though its target is private.
    QTest::newRow("./plugins link planted in a world-writable working folder")
        << QStringList { "777 work", "755 lib", "link work/plugins lib" } << "./plugins"
        << refused.arg("./plugins") + "it lies in @/work, which is writable by every user";
    // A link from a private folder into a 0777 one is refused as leading into that folder.
    QTest::newRow("./plugins link into a world-writable folder")
        << QStringList { "755 work", "777 ww", "755 ww/lib", "link work/plugins ww/lib" }
        << "./plugins"
        << refused.arg("./plugins") + "it leads into @/ww, which is writable by every user";
    QTest::newRow("./plugins link into a private folder") << QStringList { "755 work", "755 lib",
        "link work/plugins lib" } << "./plugins" << QString();
}

void tst_listing::foldersAboveMustPass()
{
    QFETCH(QStringList, folders);
    QFETCH(QString, plugins);
    QFETCH(QString, line);
    QTemporaryDir tmp;
    // Canonical, because the expected messages name resolved folders once "@" is replaced by this
    // root.
    const QString root = QFileInfo(tmp.path()).canonicalFilePath();
    QString library;
    for (const QString &folder : folders) {
        // parts[0] is the octal mode or "link"; for links parts[1] is the link and parts[2] its
        // target.
        const QStringList parts = folder.split(' ');
        const QString path = root + '/' + parts[1];
        if (parts[0] == "link") {
            // QFile::link takes the target first and the link's name second.
            QVERIFY(QFile::link(root + '/' + parts[2], path));
            continue;
        }
        QVERIFY(QDir().mkdir(path));
        // The mode is read as octal: "1777" becomes 01777; chmod follows mkdir because the umask
        // reduces mkdir's mode.
        QCOMPARE(chmod(QFile::encodeName(path), parts[0].toUInt(nullptr, 8)), 0);
        // The library goes into the last real folder made; in "link work/plugins lib" rows that is
        // lib, reached through the link.
        library = path + "/r.so";
    }
    QVERIFY(QFile::copy(wiztest::FixtureDir::fixturePath("recorder"), library));
    const QString previous = QDir::currentPath();
    // For "./plugins" rows the working folder becomes work so the relative default resolves there;
    // otherwise it is root, and WIZ_PLUGIN_PATH's relative name resolves against it.
    QVERIFY(QDir::setCurrent(root + (plugins == "./plugins" ? "/work" : "")));
    qputenv("WIZ_PLUGIN_PATH", plugins == "./plugins" ? QByteArray() : QFile::encodeName(plugins));

    if (line.isEmpty())
        QTest::ignoreMessage(QtDebugMsg, qPrintable("Fixture Recorder - " + plugins + "/r.so"));
    else
        QTest::ignoreMessage(QtDebugMsg, qPrintable(QString(line).replace("@", root)));
    const QList<pluginEntry> entries = pluginCatalog::scan(pluginCatalog::WithoutIcons);
    // Restored before comparing, since a failed QCOMPARE returns at once and would leave the
    // working folder and variable changed.
    QDir::setCurrent(previous);
    qunsetenv("WIZ_PLUGIN_PATH");
    // The wizard's own templates are listed as well; only the fixture counts here.
    QCOMPARE(std::count_if(entries.begin(), entries.end(),
                 [](const pluginEntry &entry) { return entry.title == "Fixture Recorder"; }),
        line.isEmpty() ? 1 : 0);
}

void tst_listing::brokenLibraryTakesOnlyItself_data()
{
    // How the broken library is made: a fixture's name, "cut" for the first 4 KiB
    // of one, or a file name that is no UTF-8.
    QTest::addColumn<QString>("make");
    QTest::addColumn<QString>("line");
    const QString library = QStringLiteral("Library ./plugins/");
    // A stamp failure is "not loaded" while the failures that follow are "left out".
    QTest::newRow("stamp throws") << "stampthrower"
                                  << library
            + "broken.so is not loaded: its stamp failed: the stamp failed on purpose";
    QTest::newRow("release throws") << "releasethrower"
                                    << library
            + "broken.so is left out: its release function failed: the release failed on purpose";
    // The first 4 KiB of a real library crash the listing with a bus error.
    QTest::newRow("library cut short")
        << "cut" << library + "broken.so is left out: it crashed the listing (Bus error)";
    // 300 ms is the limit the test sets through WIZ_SCAN_TIME_LIMIT.
    QTest::newRow("description hangs")
        << "hanger" << library + "broken.so is left out: it did not answer within 300 ms";
    QTest::newRow("factory exits")
        << "exiter" << library + "broken.so is left out: it ended the listing with exit status 0";
    // The process it started holds the pipe open: the crash is still seen at once.
    QTest::newRow("forks, then crashes")
        << "misbehaver:forkcrash"
        << library + "broken.so is left out: it crashed the listing (Bus error)";
    // The misbehaver names the library in WIZ_T_VICTIM in its listing, then exits.
    QTest::newRow("names another file, then exits")
        << "misbehaver:lie" << library + "broken.so is left out: its listing named another library";
    // The message shows the name's invalid byte escaped.
    QTest::newRow("name that is no UTF-8")
        << "caf\xe9"
        << library + "caf\\xe9.so is not loaded: its name is not valid in the local encoding";
}

void tst_listing::brokenLibraryTakesOnlyItself()
{
    QFETCH(QString, make);
    QFETCH(QString, line);
    wiztest::FixtureDir dir;
    // broken.so sorts between a.so and c.so, so the three debug lines come in that order and both
    // neighbours still list.
    QVERIFY(dir.add("recorder", "a.so"));
    QVERIFY(dir.add("describer", "c.so"));
    const QByteArray broken = QFile::encodeName(dir.plugins()) + "/broken.so";
    if (make == "cut")
        wiztest::writeAll(broken, wiztest::readAll(dir.fixturePath("recorder")).left(4096));
    else if (make.startsWith("caf")) {
        // A copy, renamed: a normal user may not link to a file of root's.
        QVERIFY(dir.add("recorder", "named.so"));
        // Renamed with raw bytes, since the name cannot be built from a QString in the local
        // encoding.
        QCOMPARE(::rename(QFile::encodeName(dir.plugins()) + "/named.so",
                     QFile::encodeName(dir.plugins()) + "/caf\xe9.so"),
            0);
    } else
        QVERIFY(QFile::copy(dir.fixturePath(make.section(':', 0, 0)), QFile::decodeName(broken)));
    const QString grandchild = dir.path() + "/grandchild";
    qputenv("WIZ_T_MISBEHAVE", make.section(':', 1).toUtf8());
    // A misbehaving fixture that starts a process writes that process's id into this file.
    qputenv("WIZ_T_GRANDCHILD", QFile::encodeName(grandchild));
    qputenv("WIZ_T_VICTIM", "./plugins/broken.so");
    // 300 ms per library, so the hanging row fails fast.
    qputenv("WIZ_SCAN_TIME_LIMIT", "300");

    QTest::ignoreMessage(QtDebugMsg, "Fixture Recorder - ./plugins/a.so");
    QTest::ignoreMessage(QtDebugMsg, qPrintable(line));
    QTest::ignoreMessage(QtDebugMsg, "Fixture Describer - ./plugins/c.so");
    const QList<pluginEntry> entries = pluginCatalog::scan(pluginCatalog::WithoutIcons);
    QCOMPARE(entries.size(), 2);
    // The describer's entry keeps its description and version despite the broken library before
    // it.
    QCOMPARE(entries[1].about,
        (QJsonObject { { "description", "Says what it is" }, { "version", "1.2" } }));

    // wiz --list lists in a copy of itself rather than a fresh start: the same.
    QProcess wiz;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A cache folder of its own, so the child asks the libraries itself instead of reading what
    // the scan above remembered.
    environment.insert("XDG_CACHE_HOME", dir.path() + "/cache");
    wiz.setProcessEnvironment(environment);
    // The child inherits the variables set above, read from the environment when systemEnvironment
    // was called.
    wiz.start(QStringLiteral(WIZ_BUILD_DIR "/wiz"), { "--list", "-v" });
    QVERIFY(wiz.waitForFinished(30000));
    qunsetenv("WIZ_SCAN_TIME_LIMIT");
    qunsetenv("WIZ_T_MISBEHAVE");
    // The listing succeeds and prints both good titles despite the broken library.
    QCOMPARE(wiz.exitCode(), 0);
    QCOMPARE(wiz.readAllStandardOutput(), "Fixture Recorder\nFixture Describer\n");
    // With -v the same refusal line reaches standard error.
    QVERIFY(wiz.readAllStandardError().contains(line.toUtf8() + '\n'));
    // Whatever the library started ended with the listing.
    if (QFile::exists(grandchild)) {
        // The process's state follows ") " in /proc/<pid>/stat; the check passes once it is
        // neither sleeping nor running, or the file is gone.
        const QString stat = "/proc/" + wiztest::readAll(grandchild) + "/stat";
        QTRY_VERIFY_WITH_TIMEOUT(
            !wiztest::readAll(stat).contains(") S ") && !wiztest::readAll(stat).contains(") R "),
            2000);
    }
}

void tst_listing::rememberedUntilTheFileChanges_data()
{
    QTest::addColumn<QString>("change");
    // What the marker fixture wrote after the second listing.
    QTest::addColumn<QByteArray>("marks");
    QTest::addColumn<int>("listed");
    // The marker fixture writes "loaded" and "made"; unchanged, the second listing is remembered
    // and the library is not loaded again.
    QTest::newRow("unchanged") << "" << QByteArray("loaded\nmade\n") << 1;
    // A newer modification time loads it afresh.
    QTest::newRow("touched") << "touch" << QByteArray("loaded\nmade\nloaded\nmade\n") << 1;
    // Same size and times but another file, so another inode: loaded afresh.
    QTest::newRow("replaced") << "replace" << QByteArray("loaded\nmade\nloaded\nmade\n") << 1;
    // Cut to 4 KiB: no new marks and nothing listed.
    QTest::newRow("cut short") << "truncate" << QByteArray("loaded\nmade\n") << 0;
}

void tst_listing::rememberedUntilTheFileChanges()
{
    QFETCH(QString, change);
    QFETCH(QByteArray, marks);
    QFETCH(int, listed);
    wiztest::FixtureDir dir;
    const QString library = dir.plugins() + "/m.so";
    const QString marker = dir.path() + "/marks";
    QVERIFY(dir.add("marker", "m.so"));
    qputenv("WIZ_T_MARKER", QFile::encodeName(marker));
    // scan() without arguments asks for icons too.
    QCOMPARE(pluginCatalog::scan().size(), 1);
    QCOMPARE(wiztest::readAll(marker), QByteArray("loaded\nmade\n"));

    const QByteArray path = QFile::encodeName(library);
    if (change == "touch") {
        // UTIME_OMIT keeps the access time; the modification time moves 10 s ahead, so it differs
        // even within the same second.
        const timespec later[2] = { { 0, UTIME_OMIT }, { time(nullptr) + 10, 0 } };
        QCOMPARE(utimensat(AT_FDCWD, path, later, 0), 0);
    } else if (change == "replace") {
        // Same size and time, another file.
        struct stat before;
        QCOMPARE(stat(path, &before), 0);
        QVERIFY(QFile::copy(library, library + ".new"));
        // The copy gets the original's access and modification times before replacing it by
        // rename.
        const timespec same[2] = { before.st_atim, before.st_mtim };
        QCOMPARE(utimensat(AT_FDCWD, path + ".new", same, 0), 0);
        QCOMPARE(rename(path + ".new", path), 0);
    } else if (change == "truncate") {
        QCOMPARE(truncate(path, 4096), 0);
    }
    const QList<pluginEntry> again = pluginCatalog::scan();
    qunsetenv("WIZ_T_MARKER");
    QCOMPARE(wiztest::readAll(marker), marks);
    QCOMPARE(again.size(), listed);
    if (listed) {
        QCOMPARE(again[0].title, "Fixture Marker");
        // The icon survives in the remembered listing.
        QVERIFY(!again[0].icon.isEmpty());
    }
}

// wiz --list draws nothing, so it remembers no icons; the window's listing
// asks the library once more for them, and after that nobody asks again.
void tst_listing::iconsAskedOnceAfterAListing()
{
    wiztest::FixtureDir dir;
    QVERIFY(dir.add("marker", "m.so"));
    const QString marker = dir.path() + "/marks";
    qputenv("WIZ_T_MARKER", QFile::encodeName(marker));
    // Runs wiz --list, which inherits WIZ_T_MARKER, and returns its output, or nothing on
    // time-out.
    const auto list = [] {
        QProcess wiz;
        wiz.start(QStringLiteral(WIZ_BUILD_DIR "/wiz"), { "--list" });
        return wiz.waitForFinished(30000) ? wiz.readAllStandardOutput() : QByteArray();
    };
    QCOMPARE(list(), "Fixture Marker\n");
    // The first --list loads the library once and remembers its title but no icon.
    QCOMPARE(wiztest::readAll(marker), "loaded\nmade\n");
    // The window's listing with icons loads it a second time for the icon.
    const QList<pluginEntry> window = pluginCatalog::scan();
    QCOMPARE(window.size(), 1);
    QVERIFY(!window[0].icon.isEmpty());
    // A second scan with icons is answered from what was remembered.
    QVERIFY(!pluginCatalog::scan().value(0).icon.isEmpty());
    QCOMPARE(list(), "Fixture Marker\n");
    qunsetenv("WIZ_T_MARKER");
    // Exactly two loads: the first --list and the first window listing.
    QCOMPARE(wiztest::readAll(marker), "loaded\nmade\nloaded\nmade\n");
}

// Another user swaps a folder of theirs for the checked one, again and again,
// while the wizard lists: their library must never run.
void tst_listing::swappedFolderNeverLoads()
{
    if (geteuid() != 0)
        QSKIP("needs the super-user to act as another user");
    if (QStandardPaths::findExecutable("runuser").isEmpty())
        QSKIP("runuser is not installed");
    QTemporaryDir tmp;
    const QString root = tmp.path();
    const QString shared = root + "/ww";
    QVERIFY(QDir().mkpath(shared + "/plugins"));
    QVERIFY(QDir().mkpath(shared + "/theirs"));
    QCOMPARE(chmod(QFile::encodeName(root), 0755), 0);
    // 01777 & ~01000 is 0777: writable by all without the sticky bit, so another user may rename
    // the root-owned plugins folder inside it.
    QCOMPARE(chmod(QFile::encodeName(shared), 01777 & ~01000), 0);
    QVERIFY(QFile::copy(wiztest::FixtureDir::fixturePath("recorder"), shared + "/plugins/t.so"));
    // theirs holds the marker fixture, which writes the marker file if it is ever loaded.
    QVERIFY(QFile::copy(wiztest::FixtureDir::fixturePath("marker"), shared + "/theirs/t.so"));
    const QByteArray theirs = QFile::encodeName(shared + "/theirs");
    QCOMPARE(chown(theirs, 65534, 65534), 0);
    QCOMPARE(chown(theirs + "/t.so", 65534, 65534), 0);
    // The swapped-in folder and library belong to the uid 65534, and the library is writable by
    // all.
    QCOMPARE(chmod(theirs + "/t.so", 0777), 0);

    // Until the marker file exists or the wizard stops: swap, swap back.
    QProcess attacker;
    // As nobody, a shell loop swaps plugins and theirs back and forth until a stop file appears;
    // shared arrives as $1 after "sh" fills $0.
    attacker.start("runuser",
        { "-u", "nobody", "--", "sh", "-c",
            "cd \"$1\" && while [ ! -e stop ]; do mv plugins mine; "
            "mv theirs plugins; mv plugins theirs; mv mine plugins; done",
            "sh", shared });
    QVERIFY(attacker.waitForStarted());
    const QString marker = root + "/marks";
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("WIZ_PLUGIN_PATH", shared + "/plugins");
    environment.insert("WIZ_T_MARKER", marker);
    QElapsedTimer timer;
    timer.start();
    int runs = 0;
    // Up to 100 listings or 20 s, whichever comes first.
    for (; runs < 100 && timer.elapsed() < 20000; ++runs) {
        QProcess wiz;
        wiz.setProcessEnvironment(environment);
        wiz.setWorkingDirectory(root);
        wiz.start(QStringLiteral(WIZ_BUILD_DIR "/wiz"), { "--list" });
        QVERIFY(wiz.waitForFinished(30000));
    }
    // Ends the swapping loop.
    wiztest::writeAll(shared + "/stop", "");
    QVERIFY(attacker.waitForFinished(10000));
    // The marker's absence shows the swapped-in library never ran; the message counts the listings
    // tried.
    QVERIFY2(!QFile::exists(marker), qPrintable(QStringLiteral("loaded in %1 runs").arg(runs)));
}

// The remembered listing decides which library runs for a title: what another
// hand could have written is not believed, and is replaced.
void tst_listing::cacheBelievedOnlyWhenPrivate_data()
{
    // mode is what the remembered file gets; ofNobody hands it to uid 65534.
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("ofNobody");
    QTest::addColumn<QString>("why"); // none where it is believed
    QTest::newRow("private") << 0600 << false << QString();
    QTest::newRow("writable by every user") << 0666 << false << "other users may write to it";
    // Group-writable counts like world-writable.
    QTest::newRow("writable by its group") << 0660 << false << "other users may write to it";
    QTest::newRow("of another user") << 0600 << true << "it belongs to another user";
}

void tst_listing::cacheBelievedOnlyWhenPrivate()
{
    QFETCH(int, mode);
    QFETCH(bool, ofNobody);
    QFETCH(QString, why);
    if (ofNobody && geteuid() != 0)
        QSKIP("only the super-user can give a file to another user");
    wiztest::FixtureDir dir;
    QVERIFY(dir.add("recorder", "r.so"));
    // The first listing writes the cache.
    QCOMPARE(pluginCatalog::scan(pluginCatalog::WithoutIcons).value(0).title, "Fixture Recorder");
    const QString cache = qEnvironmentVariable("XDG_CACHE_HOME") + "/wiz/templates.json";
    const QByteArray remembered = wiztest::readAll(cache);
    QVERIFY(remembered.contains("\"Fixture Recorder\""));
    // The title in the cache is forged, so the next listing shows whether the cache was believed.
    wiztest::writeAll(cache, QByteArray(remembered).replace("\"Fixture Recorder\"", "\"Forged\""));
    const QByteArray path = QFile::encodeName(cache);
    QCOMPARE(chmod(path, mode_t(mode)), 0);
    if (ofNobody)
        QCOMPARE(chown(path, 65534, 65534), 0);

    if (!why.isEmpty())
        QTest::ignoreMessage(QtWarningMsg,
            qPrintable(
                QStringLiteral("The templates remembered in %1 are not used: %2").arg(cache, why)));
    const QList<pluginEntry> entries = pluginCatalog::scan(pluginCatalog::WithoutIcons);
    // A private cache is believed and "Forged" comes back; any other is refused with a warning and
    // the library listed again.
    QCOMPARE(entries.value(0).title, why.isEmpty() ? "Forged" : "Fixture Recorder");
    // Listed afresh and remembered again, by the user alone.
    struct stat info;
    QCOMPARE(stat(path, &info), 0);
    QCOMPARE(info.st_uid, geteuid());
    // When believed the file keeps its mode; when replaced it is the user's own at 0600, so the
    // 0660 row reads 0600.
    QCOMPARE(int(info.st_mode & 07777), why.isEmpty() ? mode : 0600);
}

// A crash comes again with the same file; running out of time says nothing
// of the library (a busy machine), so it is asked again next time.
void tst_listing::failureRememberedOnlyWhenItWillRecur_data()
{
    QTest::addColumn<QByteArray>("misbehave");
    // What the library marked after two listings.
    QTest::addColumn<QByteArray>("marks");
    // A crash is remembered: the second listing does not load the library again.
    QTest::newRow("crash") << QByteArray("crash") << QByteArray("loaded\nmade\n");
    // A time-out is not remembered: both listings load it.
    QTest::newRow("time-out") << QByteArray("hang") << QByteArray("loaded\nmade\nloaded\nmade\n");
}

void tst_listing::failureRememberedOnlyWhenItWillRecur()
{
    QFETCH(QByteArray, misbehave);
    QFETCH(QByteArray, marks);
    wiztest::FixtureDir dir;
    QVERIFY(dir.add("misbehaver", "m.so"));
    const QString marker = dir.path() + "/marks";
    qputenv("WIZ_T_MARKER", QFile::encodeName(marker));
    qputenv("WIZ_T_MISBEHAVE", misbehave);
    qputenv("WIZ_SCAN_TIME_LIMIT", "300");
    // Neither listing gives the misbehaving library a row.
    for (int listing = 0; listing < 2; ++listing)
        QCOMPARE(pluginCatalog::scan(pluginCatalog::WithoutIcons).size(), 0);
    qunsetenv("WIZ_SCAN_TIME_LIMIT");
    qunsetenv("WIZ_T_MISBEHAVE");
    qunsetenv("WIZ_T_MARKER");
    QCOMPARE(wiztest::readAll(marker), marks);
}

// Whatever a library writes while it is listed, no other library gets its
// title from it: each keeps its own, in a window's listing and in wiz --list.
void tst_listing::listingOutputCannotMoveTitles_data()
{
    QTest::addColumn<QByteArray>("misbehave");
    // The misbehaver writes a record of its own on standard output while listed.
    QTest::newRow("prints a record on standard output") << QByteArray("print");
    // It writes a record meant to look like the one for WIZ_T_VICTIM, b.so.
    QTest::newRow("forges the next library's record") << QByteArray("forge");
}

void tst_listing::listingOutputCannotMoveTitles()
{
    QFETCH(QByteArray, misbehave);
    wiztest::FixtureDir dir;
    QVERIFY(dir.add("misbehaver", "a.so"));
    QVERIFY(dir.add("recorder", "b.so"));
    QVERIFY(dir.add("describer", "c.so"));
    qputenv("WIZ_T_MISBEHAVE", misbehave);
    qputenv("WIZ_T_VICTIM", "./plugins/b.so");
    QStringList titles;
    // The in-process listing, compared with both child listings below.
    for (const pluginEntry &entry : pluginCatalog::scan(pluginCatalog::WithoutIcons))
        titles << entry.title;
    // Each with a cache of its own, so that each asks the libraries.
    const auto list = [&dir](const QStringList &arguments, const QString &cache) {
        QProcess wiz;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_CACHE_HOME", dir.path() + "/" + cache);
        wiz.setProcessEnvironment(environment);
        wiz.start(QStringLiteral(WIZ_BUILD_DIR "/wiz"), arguments);
        wiz.waitForFinished(30000);
        return std::make_pair(wiz.readAllStandardOutput(), wiz.readAllStandardError());
    };
    // Caches "quiet" and "verbose" are separate so neither child reads the other's listing.
    const auto quiet = list({ "--list" }, "quiet");
    const auto verbose = list({ "--list", "-v" }, "verbose");
    qunsetenv("WIZ_T_MISBEHAVE");
    qunsetenv("WIZ_T_VICTIM");
    QCOMPARE(
        titles, (QStringList { "Fixture Misbehaver", "Fixture Recorder", "Fixture Describer" }));
    // Each library keeps its own title whatever the misbehaver wrote.
    QCOMPARE(quiet.first, "Fixture Misbehaver\nFixture Recorder\nFixture Describer\n");
    QCOMPARE(verbose.first, quiet.first);
    // What the library says on standard error is for whoever asked to see more.
    if (misbehave == "print") {
        // Without -v the library's own standard error is not shown.
        QVERIFY2(!quiet.second.contains("misbehaves"), quiet.second.constData());
        QVERIFY2(
            verbose.second.contains("Fixture Misbehaver misbehaves\n"), verbose.second.constData());
    }
}

void tst_listing::libraryKnowsWhereItLives_data()
{
    // Where the library really is, below the temporary folder; plugins/side.so
    // is a link to it where that is elsewhere.
    QTest::addColumn<QString>("real");
    // The library sits in plugins itself.
    QTest::newRow("in ./plugins") << "plugins/side.so";
    // The library sits in lib and plugins/side.so links to it.
    QTest::newRow("linked from ./plugins") << "lib/side.so";
}

// A template finds what is installed beside it through its own path, as the
// loader knows it: the listing and the run must load it by its real path.
void tst_listing::libraryKnowsWhereItLives()
{
    QFETCH(QString, real);
    wiztest::FixtureDir dir;
    QVERIFY(QDir(dir.path()).mkpath("lib"));
    QVERIFY(QDir(dir.path()).mkdir("p"));
    QVERIFY(QFile::copy(dir.fixturePath("sidetitle"), dir.path() + '/' + real));
    if (real != "plugins/side.so")
        QVERIFY(QFile::link(dir.path() + '/' + real, dir.plugins() + "/side.so"));
    // The title file sits only beside the real file, so a template that looked beside the link's
    // path would find no title.
    wiztest::writeAll(dir.path() + '/' + real + ".title", "Fixture By Its Side\n");
    // The path the template must report as its own after a run.
    const QString path = QFileInfo(dir.path() + '/' + real).canonicalFilePath();

    wizDialog dialog;
    dialog.loadPlugins();
    QCOMPARE(rows(dialog), QStringList { "Fixture By Its Side" });
    QVERIFY(dialog.runPlugin("Fixture By Its Side", dir.path(), "p", { QString() }));
    const QByteArray log = wiztest::readAll(dir.path() + "/p/sidetitle.log");
    // The log's self line shows the run loaded the real path, not the link.
    QVERIFY2(log.contains("\nself=" + QFile::encodeName(path) + '\n'), log.constData());
}

// Another file in the checked one's place when the loader comes to it: the
// run refuses it, names both, and runs neither.
void tst_listing::replacedBeforeLoadIsRefused()
{
    wiztest::FixtureDir dir;
    QVERIFY(dir.add("recorder", "x.so"));
    QVERIFY(QDir(dir.path()).mkdir("p"));
    const QString other = dir.path() + "/other.so";
    // A different library, copied out of place, to be moved over the checked one.
    QVERIFY(QFile::copy(dir.fixturePath("twin_a"), other));
    const QString real = QDir(dir.plugins()).canonicalPath() + "/x.so";
    struct stat checked;
    struct stat swapped;
    // The checked file's device and inode, and the replacement's inode, for the expected message.
    QCOMPARE(stat(QFile::encodeName(real), &checked), 0);
    QCOMPARE(stat(QFile::encodeName(other), &swapped), 0);

    wizDialog dialog;
    dialog.loadPlugins();
    QCOMPARE(rows(dialog), QStringList { "Fixture Recorder" });
    QStringList seen;
    // Called with the path just before the loader opens it; renaming the other file there replaces
    // the checked one between check and load.
    pluginLibrary::setBeforeLoad([&](const QString &path) {
        seen << path;
        QCOMPARE(rename(QFile::encodeName(other), QFile::encodeName(path)), 0);
    });
    // The devices as the kernel shows a mapping may differ from fstat's on
    // some file systems; the inodes never do.
    QTest::ignoreMessage(QtDebugMsg,
        QRegularExpression(QStringLiteral("^Library ./plugins/x.so is not loaded: it was replaced "
                                          "after its check \\(checked device %1:%2, inode %3, "
                                          "loaded device \\d+:\\d+, inode %4\\)$")
                               .arg(major(checked.st_dev))
                               .arg(minor(checked.st_dev))
                               .arg(checked.st_ino)
                               .arg(swapped.st_ino)));
    QString text;
    wiztest::answerNextModal<QMessageBox>(&dialog, [&](QMessageBox *box) {
        text = box->text();
        box->accept();
    });
    const bool ran = dialog.runPlugin("Fixture Recorder", dir.path(), "p", { QString() });
    // Cleared before asserting, since a failed check returns at once and would leave the hook for
    // later tests.
    pluginLibrary::setBeforeLoad(nullptr);
    QVERIFY(!ran);
    // The hook saw the canonical path, once.
    QCOMPARE(seen, QStringList { real });
    QCOMPARE(text, "Could not load library specified: Fixture Recorder");
    // Neither library ran: the project folder stays empty.
    QCOMPARE(wiztest::tree(dir.path() + "/p"), QStringList());
    // Nothing at the checked path stays mapped after the refusal.
    QVERIFY(!mapped(real));
}

// The listing's child and the run, or two runs of one process, load the same
// library: the loader counts its users, and each goes on without the other.
void tst_listing::oneLibraryLoadedTwice()
{
    wiztest::FixtureDir dir;
    QVERIFY(dir.add("recorder", "r.so"));
    QVERIFY(QDir(dir.path()).mkdir("p"));
    const QString real = QDir(dir.plugins()).canonicalPath() + "/r.so";
    {
        // The same file through its relative and its canonical path, nested, so the loader holds
        // it twice.
        pluginLibrary first(QStringLiteral("./plugins/r.so"));
        zelk_wizard_plugin *one = first.create();
        // On failure the message gives the refusal and the loader's error.
        QVERIFY2(one, qPrintable(first.refusal() + first.loaderError()));
        {
            pluginLibrary second(real);
            zelk_wizard_plugin *two = second.create();
            QVERIFY2(two, qPrintable(second.refusal() + second.loaderError()));
            QCOMPARE(two->description(), "Fixture Recorder");
            QVERIFY(second.release(two));
        }
        // Still mapped after the inner release, because the first library still holds it.
        QVERIFY(mapped(real));
        QCOMPARE(one->description(), "Fixture Recorder");
        QVERIFY(first.release(one));
    }
    // Unmapped only when both have gone.
    QVERIFY(!mapped(real));

    wizDialog dialog;
    dialog.loadPlugins();
    QVERIFY(dialog.runPlugin("Fixture Recorder", dir.path(), "p", { "first" }));
    // Two runs of the same title in one process both succeed; the log ends with the second run's
    // parameter and its release.
    QVERIFY(dialog.runPlugin("Fixture Recorder", dir.path(), "p", { "second" }));
    QVERIFY(
        wiztest::readAll(dir.path() + "/p/recorder.log").contains("\nparam=second\nreleased\n"));
    // One opened folder per successful run.
    QCOMPARE(m_urls.opened.size(), 2);

    // Built again while the old one is still loaded: the new file loads beside it.
    pluginLibrary old(real);
    zelk_wizard_plugin *before = old.create();
    QVERIFY(before);
    QVERIFY(QFile::copy(dir.fixturePath("twin_a"), dir.path() + "/new.so"));
    // The rename puts a new file, with another inode, at the path the old library was loaded from.
    QCOMPARE(rename(QFile::encodeName(dir.path() + "/new.so"), QFile::encodeName(real)), 0);
    // Loads the new file even while the old one is still loaded; each keeps its own description.
    pluginLibrary rebuilt(real);
    zelk_wizard_plugin *after = rebuilt.create();
    QVERIFY2(after, qPrintable(rebuilt.refusal() + rebuilt.loaderError()));
    QCOMPARE(after->description(), "Fixture Twin");
    QCOMPARE(before->description(), "Fixture Recorder");
    QVERIFY(rebuilt.release(after));
    QVERIFY(old.release(before));
}

WIZ_TEST_MAIN(tst_listing)
#include "tst_listing.moc"
