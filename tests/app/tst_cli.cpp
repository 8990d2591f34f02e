/*
 * Runs the built wiz program as a separate process, the way a script or build server would, and
 * checks its exit status, both output streams and the files it leaves under a fresh fixture
 * folder. Each test slot builds arguments and an environment, then goes through wiz(), which sets
 * up a QProcess and hands it to wiztest::runToEnd for a finished Run. solestore() wraps wiz() for
 * a real template of the build tree, and injected() preloads a fixture that runs out of space or
 * slows writes below a prefix. init() gives every row a new FixtureDir in m_dir, so no row sees
 * another's files. Each _data function fills QTest columns that the matching test fetches by name.
 */
#include "finishedrun.h"
#include "fixturedir.h"
#include "wiztest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// The real wiz program, started as scripts and build servers start it.
class tst_cli : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void helpAndVersionAnywhere_data();
    void helpAndVersionAnywhere();
    void unattendedRun();
    void headless_data();
    void headless();
    void runOnADisplay_data();
    void runOnADisplay();
    void failures_data();
    void failures();
    void rerunReportsWhatItDid();
    void fullDiskKeepsEditedFiles();
    void concurrentRunsWriteWholeFiles();
    void pluginFolderFallback_data();
    void pluginFolderFallback();
    void templateDirectories();
    void listForScripts();
    void templateBuiltWithTheKit_data();
    void templateBuiltWithTheKit();
    void templateThatDescribesItself();
    void ownWritesAreReported_data();
    void ownWritesAreReported();
    void loggingRulesChangeNoOutcome_data();
    void loggingRulesChangeNoOutcome();
    void existingFiles_data();
    void existingFiles();
    void dryRunPredicts_data();
    void dryRunPredicts();
    void dryRunChangesNoSetting();
    void reportThatGoesNowhere_data();
    void reportThatGoesNowhere();
    void signalsCleanUp_data();
    void signalsCleanUp();
    void templateFolderRuns_data();
    void templateFolderRuns();
    void templateFolderMistakes_data();
    void templateFolderMistakes();
    void templateFolderListed();
    void withoutTheWindowLibrary_data();
    void withoutTheWindowLibrary();
    void templateTextsPrintable_data();
    void templateTextsPrintable();
    void argumentsThatBeginLikeTheWizards_data();
    void argumentsThatBeginLikeTheWizards();
    void debuggerStopsInATemplate();
    void templateFolderParts_data();
    void templateFolderParts();
    void untrustedTemplateFolderLeftOut();
    void templateFolderOutOfMemory();
    void libraryGuidsNumbered();
    void asPeopleType_data();
    void asPeopleType();
    void listingLinesOnRequest_data();
    void listingLinesOnRequest();
    void usageInEachLanguage_data();
    void usageInEachLanguage();

private:
    using Run = wiztest::FinishedRun;
    // The defaults run the built program with the caller's environment. Standard output is
    // captured into the Run unless outputFile names a file to receive it instead.
    static Run wiz(const QStringList &arguments, const QString &workingDir,
        const QString &program = QStringLiteral(WIZ_BUILD_DIR "/wiz"),
        const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
        const QString &outputFile = QString());

    // A real template of the build tree, run from there into location/m:
    // by default the singleton class, which asks nothing.
    static Run solestore(const QString &location, const QStringList &more = {},
        const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
        const QString &key = QStringLiteral("Create New Singleton ConfigClass Wizard"),
        const QString &outputFile = QString());
    // The system's environment with the listing's debug lines turned on.
    static QProcessEnvironment listingShown();
    // Every file below dir with its bytes.
    // Environment of a run whose writes below prefix go through the injector.
    static QProcessEnvironment injected(
        const QString &prefix, const char *variable, const char *value);

    // Replaced by init() before each row. Its path is the working directory and the location of
    // most runs, and add() puts fixture libraries into its plugins folder, which the checks below
    // see as plugins/NAME.
    std::unique_ptr<wiztest::FixtureDir> m_dir;
};

// Runs from the build directory, so that folder's ./plugins supplies the real templates. The
// project is always named m, so callers find its files under location/m. The caller's extra
// arguments come after the key.
tst_cli::Run tst_cli::solestore(const QString &location, const QStringList &more,
    const QProcessEnvironment &environment, const QString &key, const QString &outputFile)
{
    return wiz(QStringList { "/path=" + location, "/project=m", "/key=" + key } + more,
        QStringLiteral(WIZ_BUILD_DIR), QStringLiteral(WIZ_BUILD_DIR "/wiz"), environment,
        outputFile);
}

// Turns on debug output for the listing category only. That output holds the TITLE - PATH lines
// and the reason each template was left out, which listingLinesOnRequest shows are otherwise
// hidden.
QProcessEnvironment tst_cli::listingShown()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_LOGGING_RULES", "wiz.listing.debug=true");
    return environment;
}

// The variable argument picks what the preloaded fixture does: WIZ_FULL_BYTES gives a byte budget,
// and WIZ_SLOW_MS gives a delay per write. WIZ_FULL_PREFIX limits it to paths below prefix, so the
// tests can aim it at one folder.
QProcessEnvironment tst_cli::injected(
    const QString &prefix, const char *variable, const char *value)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LD_PRELOAD loads the built fulldisk fixture into wiz before its own libraries, so the
    // fixture's wrapper of write() is the one wiz calls.
    environment.insert("LD_PRELOAD", wiztest::FixtureDir::fixturePath("fulldisk"));
    environment.insert("WIZ_FULL_PREFIX", prefix);
    environment.insert(variable, value);
    // A sanitized build has its runtime first; the injector only wraps write().
    environment.insert(
        "ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":verify_asan_link_order=0");
    return environment;
}

// Builds the process without starting it and hands it to runToEnd, which returns the exit status
// and both streams as a Run. Every test that needs a finished run goes through here, directly or
// by way of solestore().
tst_cli::Run tst_cli::wiz(const QStringList &arguments, const QString &workingDir,
    const QString &program, const QProcessEnvironment &environment, const QString &outputFile)
{
    QProcess process;
    // Only reportThatGoesNowhere sets this, to /dev/full, so every write the run makes to standard
    // output fails with no space left.
    if (!outputFile.isEmpty())
        process.setStandardOutputFile(outputFile);
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingDir);
    process.setProcessEnvironment(environment);
    return wiztest::runToEnd(process);
}

// QtTest calls this before each test function and before each data row, so every row starts with
// an empty fixture folder. The folder of the previous row is released when the pointer is
// replaced.
void tst_cli::init()
{
    m_dir = std::make_unique<wiztest::FixtureDir>();
}

// Help and version are honoured wherever they stand among the options. An argument that a
// preceding option takes as its value is no flag, though: in the last row --template takes
// --version as its folder, so the run is refused.
void tst_cli::helpAndVersionAnywhere_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("answer"); // "help", "version" or the refusal
    QTest::newRow("--help") << QStringList { "--help" } << QByteArray("help");
    QTest::newRow("-h after options") << QStringList { "/project=m", "-h" } << QByteArray("help");
    QTest::newRow("--version after options")
        << QStringList { "/path=/tmp", "/project=m", "--version" } << QByteArray("version");
    QTest::newRow("--version as the folder of --template")
        << QStringList { "/path=/tmp", "/project=m", "--template", "--version" }
        << QByteArray("wiz: the template folder --version cannot be used:");
}

void tst_cli::helpAndVersionAnywhere()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, answer);
    QVERIFY(m_dir->add("recorder", "recorder.so"));
    // Every row also names a template. A run that ignored --help or --version would run the
    // recorder and leave a log, which the tree check below would catch.
    const Run run = wiz(arguments << "/key=Fixture Recorder", m_dir->path());
    // A refusal is recognised by its wiz: prefix. It exits 1 with its message at the start of
    // standard error, while help and version exit 0 and print nothing on standard error.
    const bool refused = answer.startsWith("wiz:");
    QCOMPARE(run.status, refused ? 1 : 0);
    QVERIFY2(refused ? run.err.startsWith(answer) : run.err.isEmpty(), run.err.constData());
    // None runs a template.
    QCOMPARE(wiztest::tree(m_dir->path()), QStringList { "plugins/recorder.so" });
    // For version, the output must be one line of three dot-separated numbers. For a refusal, the
    // optional group lets the pattern match empty output, and refused == isEmpty demands exactly
    // that.
    if (answer != "help") {
        QVERIFY2(refused == run.out.isEmpty()
                && QRegularExpression("^(wiz \\d+\\.\\d+\\.\\d+\n)?$").match(run.out).hasMatch(),
            run.out.constData());
        return;
    }
    // Help must name each wizard option, the listing and script flags, an example and the plugin
    // path variable, so none can drop out of the usage text unnoticed.
    for (const char *text : { "/path=", "/project=", "/key=", "--list", "Example", "--batch",
             "--dry-run", "--verbose", "--existing=", "--json", "--version", "WIZ_PLUGIN_PATH" })
        QVERIFY2(run.out.contains(text), text);
}

void tst_cli::unattendedRun()
{
    QVERIFY(m_dir->add("recorder", "recorder.so"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("WIZ_T_WHERE", m_dir->path());
    // %WIZ_T_WHERE% is replaced from the environment in /path= and in /title= alike, as the
    // expected log shows, with the fixture path in both places. The bare /path is not among the
    // parameters the recorder logs.
    const Run run = wiz({ "/path=%WIZ_T_WHERE%", "/project=meter", "/key=Fixture Recorder",
                            "/title=%WIZ_T_WHERE%", "/path", "plain" },
        m_dir->path(), QStringLiteral(WIZ_BUILD_DIR "/wiz"), environment);
    QCOMPARE(run.status, 0);
    // The recorder logs the location, the project name and a count of 3 parameters: the program
    // path, the /title= argument and plain. Its last line is released.
    const QByteArray log = wiztest::readAll(m_dir->path() + "/meter/recorder.log");
    QCOMPARE(log,
        QByteArray("path=" + m_dir->path().toUtf8()
            + "\nname=meter\ncount=3\nparam=" WIZ_BUILD_DIR "/wiz\nparam=/title="
            + m_dir->path().toUtf8() + "\nparam=plain\nreleased\n"));
    // An unattended run never touches the remembered location.
    QVERIFY(!QFile::exists(
        qEnvironmentVariable("XDG_CONFIG_HOME") + "/Tessaly Technology/ZELK Wizard.conf"));
}

// With a display the window is built and stays shown while the template
// runs; with --batch nobody is there, so a question is closed unanswered.
void tst_cli::runOnADisplay_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("flags");
    // named is text that standard error must contain. When it is empty, no wiz: line may appear at
    // all.
    QTest::addColumn<QByteArray>("named");
    QTest::addColumn<int>("status");
    QTest::newRow("window shown") << "recorder"
                                  << "Fixture Recorder" << QStringList() << QByteArray() << 0;
    // --batch closes the asker's question unanswered even though a display exists. The answer=no
    // in the log shows the template saw the question declined.
    QTest::newRow("--batch") << "asker"
                             << "Fixture Asker" << QStringList { "--batch" }
                             << QByteArray("Fixture question: Shall I go on?") << 0;
    // Scripted, so told on standard error only: a box would wait for nobody.
    QTest::newRow("a failure on a display")
        << "thrower"
        << "Fixture Thrower" << QStringList() << QByteArray("the fixture failed on purpose\n") << 1;
}

void tst_cli::runOnADisplay()
{
    QFETCH(QString, fixture);
    QFETCH(QString, title);
    QFETCH(QStringList, flags);
    QFETCH(QByteArray, named);
    QFETCH(int, status);
    // xvfb-run provides an X display for the run alone. Where it is missing, the row is skipped
    // rather than failed.
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfb.isEmpty())
        QSKIP("xvfb-run is not installed");
    QVERIFY(m_dir->add(fixture, fixture + ".so"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Removed so that Qt uses the display xvfb-run provides rather than a platform setting the
    // test environment may carry.
    environment.remove("QT_QPA_PLATFORM");
    // The folder "opens" in a stand-in browser: no real one starts, and none
    // missing makes the wizard say where the project went.
    const QString bin = m_dir->path() + "/bin";
    QVERIFY(QDir().mkpath(bin));
    // A shell script that only exits 0 takes the place of xdg-open. Put first on PATH below, it is
    // found before any installed one.
    wiztest::writeAll(bin + "/xdg-open", "#!/bin/sh\nexit 0\n");
    QVERIFY(
        QFile::setPermissions(bin + "/xdg-open", QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    environment.insert("PATH", bin + ":" + environment.value("PATH"));
    // -a has xvfb-run choose a free server number, so parallel runs do not clash. Everything after
    // the program path is passed to wiz.
    const Run run = wiz(QStringList { "-a", WIZ_BUILD_DIR "/wiz", "/path=" + m_dir->path(),
                            "/project=p", "/key=" + title }
            + flags,
        m_dir->path(), xvfb, environment);
    QCOMPARE(run.status, status);
    QVERIFY2(run.err.contains(named), run.err.constData());
    // One wiz: line when a row names a message, none otherwise. The successful window row must
    // therefore say nothing as wiz.
    QCOMPARE(run.err.count("wiz: "), named.isEmpty() ? 0 : 1);
    const QByteArray log = wiztest::readAll(m_dir->path() + "/p/" + fixture + ".log");
    QVERIFY(log.endsWith("released\n"));
    // The template's parameters are logged, so this shows --batch is never passed on to the
    // template, in any row.
    QVERIFY(!log.contains("--batch"));
    if (fixture == "asker")
        QVERIFY(log.contains("answer=no\n"));
}

// Without a display, set or unset, the run needs none: a dialog is closed
// unanswered and named on standard error, the one line there, nothing of the
// platform's nor the listing's. With nothing to run, the wizard says so.
void tst_cli::headless_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("platform"); // QT_QPA_PLATFORM; null: not set
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("err");
    // /path=. is the working directory, which is the fixture folder.
    const QStringList run { "/path=.", "/project=p", "/key=Fixture Asker" };
    const QByteArray closed
        = "wiz: no one can answer this dialog, closed it: Fixture question: Shall I go on?\n";
    QTest::newRow("no display") << run << QString() << 0 << closed;
    QTest::newRow("QT_QPA_PLATFORM set but empty") << run << "" << 0 << closed;
    QTest::newRow("offscreen") << run << "offscreen" << 0 << closed;
    // With no arguments there is nothing that could run without a window. The run exits 2 with two
    // lines: which variables were missing, and where to read how to give options.
    QTest::newRow("no arguments")
        << QStringList() << QString() << 2
        << QByteArray("wiz: no display to show the window on (neither DISPLAY nor "
                      "WAYLAND_DISPLAY is set).\nwiz: to create a project without a window, give "
                      "its options; see wiz --help.\n");
}

void tst_cli::headless()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, platform);
    QFETCH(int, status);
    QFETCH(QByteArray, err);
    QVERIFY(m_dir->add("asker", "asker.so"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With these four removed no display is configured. A row may then put QT_QPA_PLATFORM back.
    for (const char *name : { "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "QT_QPA_PLATFORM" })
        environment.remove(name);
    // isNull tells the unset row from the empty one: QString() is null, while "" is empty but not
    // null, so that row sets the variable to nothing.
    if (!platform.isNull())
        environment.insert("QT_QPA_PLATFORM", platform);
    const Run run
        = wiz(arguments, m_dir->path(), QStringLiteral(WIZ_BUILD_DIR "/wiz"), environment);
    QCOMPARE(run.status, status);
    // An exact comparison: the dialog's line must be all of standard error, with nothing from the
    // platform plugin or the listing.
    QCOMPARE(run.err, err);
    if (status == 0)
        QVERIFY(wiztest::readAll(m_dir->path() + "/p/asker.log").contains("answer=no\n"));
}

void tst_cli::failures_data()
{
    // "@" stands for the location every run is given first; a later /path= replaces it.
    // What the command line alone refuses is tst_commandline's; one row shows
    // that the run asks it.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("message");
    // Files below the location that the failed run leaves; only the thrower's log survives a
    // failure.
    QTest::addColumn<QStringList>("leftBehind");
    // Set where the row depends on file permissions, which the super-user ignores.
    QTest::addColumn<bool>("needsUser");

    const QStringList nothing;
    QTest::newRow("template throws") << QStringList { "/project=meter", "/key=Fixture Thrower" }
                                     << QByteArray("the fixture failed on purpose")
                                     << QStringList { "meter/thrower.log" } << false;
    // The name .. would put the project at the location's parent, so it is refused by its name
    // before anything is made.
    QTest::newRow("name climbs out") << QStringList { "/project=..", "/key=Fixture Recorder" }
                                     << QByteArray("is no project name") << nothing << false;
    QTest::newRow("location missing")
        << QStringList { "/path=@/absent", "/project=meter", "/key=Fixture Recorder" }
        << QByteArray("/absent/meter: No such file or directory\n") << nothing << false;
    // 300 characters is more than one file name may have on common Linux file systems, so making
    // the folder fails with the system's own error text.
    QTest::newRow("name too long")
        << QStringList { "/project=" + QString(300, 'n'), "/key=Fixture Recorder" }
        << QByteArray(": File name too long\n") << nothing << false;
    QTest::newRow("name is a file")
        << QStringList { "/project=taken", "/key=Fixture Recorder" }
        << QByteArray("/taken exists and is not a folder") << nothing << false;
    // The locked folder has no write permission, so creating meter inside it fails.
    QTest::newRow("location read-only")
        << QStringList { "/path=@/locked", "/project=meter", "/key=Fixture Recorder" }
        << QByteArray("/locked/meter: Permission denied\n") << nothing << true;
}

void tst_cli::failures()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, message);
    QFETCH(QStringList, leftBehind);
    QFETCH(bool, needsUser);
    if (needsUser && geteuid() == 0)
        QSKIP("permissions do not stop the super-user");
    QVERIFY(m_dir->add("recorder", "recorder.so"));
    QVERIFY(m_dir->add("thrower", "thrower.so"));
    // Every row runs into out. It holds a user's file, taken, and a read-only folder, locked, so
    // each row can check that both survive the failure.
    QVERIFY(QDir(m_dir->path()).mkdir("out"));
    const QString out = m_dir->path() + "/out";
    wiztest::writeAll(out + "/taken", "a file of the user's\n");
    QVERIFY(QDir(out).mkdir("locked"));
    // Owner read and execute only: the folder can be listed and entered, but nothing can be
    // created in it.
    QFile::setPermissions(out + "/locked", QFile::ReadOwner | QFile::ExeOwner);

    // out always comes first as /path=. A row's own /path=, with @ replaced by out, comes later
    // and points below it.
    const Run run
        = wiz(QStringList { "/path=" + out } + arguments.replaceInStrings("@", out), m_dir->path());
    QCOMPARE(run.status, 1);
    // One line, naming what went wrong.
    QVERIFY2(run.err.contains(message), run.err.constData());
    // Exactly one wiz: line: the failure is named once, with no follow-up messages.
    QCOMPARE(run.err.count("wiz: "), 1);
    // Nothing is left behind, not even an empty project directory.
    QCOMPARE(wiztest::tree(out), leftBehind + QStringList { "taken" });
    // The only folders are locked and, when the thrower left its log, meter. A refused run leaves
    // no empty meter folder.
    QCOMPARE(QDir(out).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
        QStringList { "locked" }
            + (leftBehind.isEmpty() ? QStringList() : QStringList { "meter" }));
    QCOMPARE(wiztest::readAll(out + "/taken"), QByteArray("a file of the user's\n"));
}

void tst_cli::rerunReportsWhatItDid()
{
    const QString out = m_dir->path();
    // Report lines come in path order, and a run on an empty location reports create for each of
    // the five files.
    const QByteArray created = "create m/m.cpp\ncreate m/m.dsp\ncreate m/m.dsw\ncreate m/m.h\n"
                               "create m/main.cpp\n";

    // A dry run says what it would do and leaves no trace, not even the directory.
    Run run = solestore(out, { "--dry-run" });
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, created);
    // Only the fixture's own plugins folder is there: the dry run made no m folder.
    QCOMPARE(
        QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList { "plugins" });

    run = solestore(out, { "--verbose" });
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, created);
    // Kept as the reference for what a fresh m.h must contain after the rerun replaces the edit.
    const QMap<QString, QByteArray> fresh = wiztest::contents(out + "/m");

    // The user edits one file, another user's file is linked in the place of a
    // second, a directory stands in the place of a third.
    wiztest::writeAll(out + "/m/m.h", "edited\r\n");
    wiztest::writeAll(out + "/victim", "not yours\n");
    QVERIFY(QFile::remove(out + "/m/main.cpp"));
    // main.cpp becomes a symbolic link to a file outside the project. The rerun must refuse to
    // write through it and leave victim as it was.
    QVERIFY(QFile::link(out + "/victim", out + "/m/main.cpp"));
    QVERIFY(QFile::remove(out + "/m/m.dsw"));
    QVERIFY(QDir(out + "/m").mkdir("m.dsw"));
    // Time stamps may be too coarse to tell a rewrite; a new inode never is.
    const auto inode = [](const QString &path) {
        struct stat info
        {
        };
        // A failed stat yields 0.
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : ino_t(0);
    };
    const ino_t unchangedInode = inode(out + "/m/m.cpp");
    const QByteArray unchangedBytes = wiztest::readAll(out + "/m/m.cpp");
    const QMap<QString, QByteArray> before = wiztest::contents(out);
    // What the rerun finds per file. m.cpp and m.dsp already match the template, m.dsw is now a
    // folder, m.h differs and is replaced, and main.cpp is a link and refused. Two failures give
    // status 3.
    const QByteArray report = "unchanged m/m.cpp\nunchanged m/m.dsp\n"
                              "failed m/m.dsw: Is a directory\nreplace m/m.h\n"
                              "failed m/main.cpp: it is a symbolic link\n";

    // The dry run already predicts both failures and exits 3 like the real run, while the whole
    // fixture stays byte for byte as before.
    run = solestore(out, { "--dry-run" });
    QCOMPARE(run.status, 3);
    QCOMPARE(run.out, report);
    QCOMPARE(wiztest::contents(out), before);

    // -v is the short form of --verbose and gives the same report.
    run = solestore(out, { "-v" });
    QCOMPARE(run.status, 3);
    QCOMPARE(run.out, report);
    // One line on standard error for each file that could not be written.
    QCOMPARE(run.err.count("wiz: cannot write "), 2);
    QVERIFY(run.err.contains(
        "wiz: cannot write " + out.toUtf8() + "/m/main.cpp: it is a symbolic link\n"));
    QCOMPARE(wiztest::readAll(out + "/victim"), QByteArray("not yours\n"));
    // m.h holds again what the first run wrote, so replacing it used the same bytes a new project
    // gets.
    QCOMPARE(wiztest::readAll(out + "/m/m.h"), fresh.value("m.h"));
    // An unchanged file is not touched, so build tools see nothing to rebuild.
    QCOMPARE(inode(out + "/m/m.cpp"), unchangedInode);
    QCOMPARE(wiztest::readAll(out + "/m/m.cpp"), unchangedBytes);
}

void tst_cli::fullDiskKeepsEditedFiles()
{
    // The template's files alone: a recorded project would keep the edits for
    // wiz --undo first, which a full disk refuses before anything is written.
    const QString out = m_dir->path();
    // The first run writes the template's files without recording the project, so the edits below
    // are not saved anywhere.
    QCOMPARE(solestore(out, { "--no-record" }).status, 0);
    const QMap<QString, QByteArray> fresh = wiztest::contents(out + "/m");
    QMap<QString, QByteArray> edited;
    for (auto it = fresh.cbegin(); it != fresh.cend(); ++it) {
        // Adding a line to each file makes all five differ from the template. The rerun must then
        // rewrite every one, and each either succeeds or keeps exactly these bytes.
        edited.insert(it.key(), "// the user's own work\r\n" + it.value());
        wiztest::writeAll(out + "/m/" + it.key(), edited.value(it.key()));
    }

    // Room for about two of the five files, then the disk is full.
    QProcessEnvironment environment = injected(out + "/m/", "WIZ_FULL_BYTES", "4000");
    const Run run = solestore(out, { "--no-record" }, environment);

    // 3: the run finished but could not write every file.
    QCOMPARE(run.status, 3);
    // Every file is either the whole new file or still the user's, never a mix or a stub.
    int failed = 0;
    for (auto it = fresh.cbegin(); it != fresh.cend(); ++it) {
        const QByteArray now = wiztest::readAll(out + "/m/" + it.key());
        // A file still holding the edit counts as failed and needs its own no-space line. Any
        // other content must equal the fresh file exactly, which rules out truncated or mixed
        // files.
        if (now == edited.value(it.key())) {
            ++failed;
            QVERIFY(run.err.contains("cannot write " + out.toUtf8() + "/m/" + it.key().toUtf8()
                + ": No space left on device\n"));
        } else {
            QCOMPARE(now, it.value());
        }
    }
    // Some files fail but not all. None or all failing would show that the byte budget had not
    // taken effect as the test expects.
    QVERIFY(failed > 0 && failed < fresh.size());
    QCOMPARE(run.err.count("wiz: cannot write "), failed);
    // No temporary file is left beside them.
    QCOMPARE(wiztest::tree(out + "/m"), fresh.keys());

    // A new project on the same disk: each file whole or not there at all.
    QVERIFY(QDir(out).mkdir("new"));
    // The same byte budget, now applied below the new project's folder.
    environment.insert("WIZ_FULL_PREFIX", out + "/new/");
    QCOMPARE(solestore(out + "/new", { "--no-record" }, environment).status, 3);
    const QMap<QString, QByteArray> written = wiztest::contents(out + "/new/m");
    // The files that exist must be complete copies of the fresh ones. The rest were never created,
    // rather than left empty.
    QVERIFY(!written.isEmpty() && written.size() < fresh.size());
    for (auto it = written.cbegin(); it != written.cend(); ++it)
        QCOMPARE(it.value(), fresh.value(it.key()));

    // Full from the first byte: the folders the run made go again, docs/ first.
    QVERIFY(QDir(out).mkdir("none"));
    // The scripted panel is used here because it makes folders of its own, and /title=T answers
    // its one question. With a budget of zero bytes, the first write to the location fails.
    const Run none = solestore(out + "/none", { "/title=T" },
        injected(out + "/none/", "WIZ_FULL_BYTES", "0"), "Create C++ Scripted UI / Panel");
    QCOMPARE(none.status, 3);
    // QDir::Hidden also counts dot-files, so no hidden temporary file may remain in the location.
    QCOMPARE(QDir(out + "/none").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList());
}

void tst_cli::concurrentRunsWriteWholeFiles()
{
    // Titles of different lengths make every run's files differ from the others'.
    const QStringList titles { "A", "Bb", "Ccccc", "Dddddddddddddddddd" };
    const QString out = m_dir->path();
    // GUIDs differ on every run, so each is replaced by the word GUID before comparing. Reading
    // the bytes as Latin-1 maps every byte to one character, so no byte is lost.
    const auto masked = [](QByteArray bytes) {
        static const QRegularExpression guid("[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-"
                                             "[0-9a-fA-F]{4}-[0-9a-fA-F]{12}");
        return QString::fromLatin1(bytes).replace(guid, "GUID");
    };
    QMap<QString, QStringList> possible;
    // First, each title runs alone in its own folder. For each file name this collects every
    // content that one whole run can produce.
    for (const QString &title : titles) {
        const QString alone = out + "/alone-" + title;
        QVERIFY(QDir().mkpath(alone));
        QCOMPARE(solestore(alone, { "/title=" + title }, QProcessEnvironment::systemEnvironment(),
                     "Create C++ Scripted UI / Panel")
                     .status,
            0);
        const QMap<QString, QByteArray> files = wiztest::contents(alone + "/m");
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            possible[it.key()] << masked(it.value());
    }

    QVERIFY(QDir().mkpath(out + "/shared"));
    std::vector<std::unique_ptr<QProcess>> runs;
    // Twenty runs start at once on the same project without waiting for one another, five for each
    // of the four titles.
    for (int i = 0; i < 20; ++i) {
        runs.push_back(std::make_unique<QProcess>());
        QProcess &process = *runs.back();
        process.setWorkingDirectory(WIZ_BUILD_DIR);
        process.start(WIZ_BUILD_DIR "/wiz",
            { "/path=" + out + "/shared", "/project=m", "/key=Create C++ Scripted UI / Panel",
                "/title=" + titles.at(i % titles.size()) });
    }
    for (auto &process : runs) {
        // Each run gets 60 seconds and must exit 0, even though the others write the same files at
        // the same time.
        QVERIFY(process->waitForFinished(60000));
        QCOMPARE(process->exitCode(), 0);
    }
    const QMap<QString, QByteArray> shared = wiztest::contents(out + "/shared/m");
    // The same file names as a lone run, so no temporary file of any run is left behind.
    QCOMPARE(shared.keys(), possible.keys());
    for (auto it = shared.cbegin(); it != shared.cend(); ++it)
        QVERIFY2(possible.value(it.key()).contains(masked(it.value())), qPrintable(it.key()));
}

void tst_cli::pluginFolderFallback_data()
{
    // programDir is where a copy of wiz is placed, and pluginDir is where the recorder goes, both
    // relative to the fixture root.
    QTest::addColumn<QString>("programDir");
    QTest::addColumn<QString>("pluginDir");
    QTest::newRow("beside the program") << "tree/bin"
                                        << "tree/bin/plugins";
    QTest::newRow("installed tree") << "prefix/bin"
                                    << "prefix/lib/wiz/plugins";
    // The two usr rows show that the packaged program finds templates of a local install, and the
    // other way round.
    QTest::newRow("packaged, templates of a local install") << "usr/bin"
                                                            << "usr/local/lib/wiz/plugins";
    QTest::newRow("local, packaged templates") << "usr/local/bin"
                                               << "usr/lib/wiz/plugins";
}

void tst_cli::pluginFolderFallback()
{
    QFETCH(QString, programDir);
    QFETCH(QString, pluginDir);
    const QString root = m_dir->path();
    QVERIFY(QDir(root).mkpath(programDir));
    QVERIFY(QDir(root).mkpath(pluginDir));
    // elsewhere is the working directory and holds no templates at first, so only the program's
    // own location can supply the recorder.
    QVERIFY(QDir(root).mkpath("elsewhere"));
    QVERIFY(QFile::copy(WIZ_BUILD_DIR "/wiz", root + "/" + programDir + "/wiz"));
    QVERIFY(QFile::copy(
        wiztest::FixtureDir::fixturePath("recorder"), root + "/" + pluginDir + "/recorder.so"));

    // --list -v prints the titles on standard output and each title with its library path on
    // standard error.
    const Run run = wiz({ "--list", "-v" }, root + "/elsewhere", root + "/" + programDir + "/wiz");
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, QByteArray("Fixture Recorder\n"));
    QVERIFY2(run.err.contains("Fixture Recorder - "
                 + QDir::cleanPath(root + "/" + pluginDir).toUtf8() + "/recorder.so"),
        run.err.constData());

    // A plugins folder of the working directory without a usable template
    // hides nothing: without any, or with only broken ones.
    const QString local = root + "/elsewhere/plugins";
    // mkpath makes unrelated.txt a folder, so ./plugins exists and has content but holds no
    // template.
    QVERIFY(QDir(local).mkpath("unrelated.txt"));
    // The first pass sees only the unrelated folder. The second also sees a 4096-byte file of x
    // that is no library, and a folder whose template.json stops after {. Both passes must still
    // list the recorder.
    for (int broken = 0; broken < 2; ++broken) {
        const Run empty = wiz(
            { "--list" }, root + "/elsewhere", root + "/" + programDir + "/wiz", listingShown());
        QCOMPARE(empty.out, QByteArray("Fixture Recorder\n"));
        QVERIFY2(empty.err.contains("No templates in ./plugins: it holds no usable template\n"),
            empty.err.constData());
        wiztest::writeAll(local + "/broken.so", QByteArray(4096, 'x'));
        QVERIFY(QDir(local).mkpath("folder/files"));
        wiztest::writeAll(local + "/folder/template.json", "{");
    }

    // One that another user may have planted in does not hide the wizard's own.
    QVERIFY(QFile::setPermissions(root + "/elsewhere/plugins", QFile::Permissions(0x7777)));
    const Run planted
        = wiz({ "--list" }, root + "/elsewhere", root + "/" + programDir + "/wiz", listingShown());
    QCOMPARE(planted.out, QByteArray("Fixture Recorder\n"));
    // startsWith: the refusal of ./plugins is the first line on standard error.
    QVERIFY2(planted.err.startsWith(
                 "Templates in ./plugins are not loaded: it is writable by every user\n"),
        planted.err.constData());

    // Where it looked, in order, and why a folder was passed over.
    const Run paths = wiz({ "--paths" }, root + "/elsewhere", root + "/" + programDir + "/wiz");
    QCOMPARE(paths.status, 0);
    // In every row, the wiz/plugins folder of XDG_DATA_HOME comes last and does not exist here.
    const QString data = qEnvironmentVariable("XDG_DATA_HOME") + "/wiz/plugins";
    QString expected = "./plugins\n    passed over: it is writable by every user\n";
    // In both usr rows, usr/lib is searched before usr/local/lib, and only the folder holding the
    // recorder exists. A missing folder is still printed, with its reason.
    if (programDir.startsWith("usr/local"))
        expected += root + "/usr/lib/wiz/plugins\n    Fixture Recorder (recorder.so)\n" + root
            + "/usr/local/lib/wiz/plugins\n    passed over: it does not exist\n";
    else if (programDir.startsWith("usr"))
        expected += root + "/usr/lib/wiz/plugins\n    passed over: it does not exist\n" + root
            + "/usr/local/lib/wiz/plugins\n    Fixture Recorder (recorder.so)\n";
    else
        expected
            += QDir::cleanPath(root + "/" + pluginDir) + "\n    Fixture Recorder (recorder.so)\n";
    expected += data + "\n    passed over: it does not exist\n";
    QCOMPARE(QString::fromUtf8(paths.out), expected);

    // With nothing found at all, --list says where it looked.
    QVERIFY(QFile::remove(root + "/" + pluginDir + "/recorder.so"));
    const Run none = wiz({ "--list" }, root + "/elsewhere", root + "/" + programDir + "/wiz");
    QCOMPARE(none.status, 0);
    QCOMPARE(none.out, QByteArray());
    QVERIFY2(none.err.contains("wiz: no templates found; looked in:\n  ./plugins (it is writable "
                               "by every user)\n"),
        none.err.constData());
}

// The user's own folders come after the host's, in the order given, and a
// title that a later folder gives again wins the run.
void tst_cli::templateDirectories()
{
    const QString root = m_dir->path();
    // twin_a and twin_b both carry the title Fixture Twin: one is in ./plugins, the other in the
    // data folder.
    QVERIFY(m_dir->add("twin_a", "twin.so"));
    for (const char *folder : { "extra one", "extra2", "data/wiz/plugins" })
        QVERIFY(QDir(root).mkpath(folder));
    QVERIFY(QFile::copy(wiztest::FixtureDir::fixturePath("recorder"), root + "/extra one/r.so"));
    QVERIFY(QFile::copy(wiztest::FixtureDir::fixturePath("asker"), root + "/extra2/a.so"));
    QVERIFY(
        QFile::copy(wiztest::FixtureDir::fixturePath("twin_b"), root + "/data/wiz/plugins/t.so"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The folder of the working directory named again is listed once.
    environment.insert(
        "WIZ_PLUGIN_PATH", root + "/extra one::" + root + "/absent:" + root + "/extra2:./plugins");
    // The data folder is searched after the whole of WIZ_PLUGIN_PATH.
    environment.insert("XDG_DATA_HOME", root + "/data");
    const QString program = QStringLiteral(WIZ_BUILD_DIR "/wiz");

    const Run list = wiz({ "--list", "--verbose" }, root, program, environment);
    QCOMPARE(list.status, 0);
    // The order is ./plugins, then WIZ_PLUGIN_PATH in its order, then the data folder. Both twins
    // are listed, though only the later one runs.
    QCOMPARE(list.out, QByteArray("Fixture Twin\nFixture Recorder\nFixture Asker\nFixture Twin\n"));
    for (const QString &line : QStringList { "Fixture Twin - ./plugins/twin.so",
             "Fixture Recorder - " + root + "/extra one/r.so",
             "No templates in " + root + "/absent: it is no folder",
             "Fixture Twin - " + root + "/data/wiz/plugins/t.so" })
        QVERIFY2(list.err.contains(line.toUtf8() + '\n'), list.err.constData());

    QVERIFY2(
        list.err.contains("Template \"Fixture Twin\" of ./plugins/twin.so is hidden by the one of "
            + root.toUtf8() + "/data/wiz/plugins/t.so\n"),
        list.err.constData());
    // In JSON the later twin carries a shadows array naming the earlier library by its canonical
    // path, and the first entry has no such key.
    const QJsonArray json
        = QJsonDocument::fromJson(wiz({ "--list", "--json" }, root, program, environment).out)
              .array();
    QCOMPARE(json.size(), 4);
    QCOMPARE(json[0].toObject().value("shadows"), QJsonValue::Undefined);
    QCOMPARE(json[3].toObject().value("shadows"),
        QJsonArray { QDir(root).canonicalPath() + "/plugins/twin.so" });

    // Only the later twin's log appears in the project, so the key picks the one the listing says
    // wins.
    const Run run
        = wiz({ "/path=" + root, "/project=p", "/key=Fixture Twin" }, root, program, environment);
    QCOMPARE(run.status, 0);
    QCOMPARE(wiztest::tree(root + "/p"), QStringList { "twin_b.log" });
}

// What a script reads: JSON it can parse. Neither the list nor a headless run asks a template for
// its icon.
void tst_cli::listForScripts()
{
    // add copies a fixture under the file name given, so a, b and c set the order of the libraries
    // by file name.
    QVERIFY(m_dir->add("recorder", "b.so"));
    QVERIFY(m_dir->add("iconthrower", "a.so"));
    // factorythrower is absent from the expected list, while the other two still list.
    QVERIFY(m_dir->add("factorythrower", "c.so"));
    // The JSON gives canonical library paths, so the expectation resolves any symbolic link in the
    // fixture path.
    const QString plugins = QDir(m_dir->plugins()).canonicalPath();

    const Run run = wiz({ "--list", "--json" }, m_dir->path());
    QCOMPARE(run.status, 0);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(run.out, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    // The icon thrower comes first because of its file name, a.so.
    const QJsonArray expected {
        QJsonObject { { "title", "Fixture Icon Thrower" }, { "library", plugins + "/a.so" } },
        QJsonObject { { "title", "Fixture Recorder" }, { "library", plugins + "/b.so" } },
    };
    QCOMPARE(document.array(), expected);

    // A headless run of the icon thrower exits 0, while listing did not fail either.
    const Run headless = wiz(
        { "/path=" + m_dir->path(), "/project=p", "/key=Fixture Icon Thrower" }, m_dir->path());
    QCOMPARE(headless.status, 0);
}

namespace {

// Points WIZ_PLUGIN_PATH at the kit fixture's folder in the build tree, where Fixture Kit's
// library kit.so is found.
QProcessEnvironment withKitFixture()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("WIZ_PLUGIN_PATH", WIZ_BUILD_DIR "/fixtures/kit");
    return environment;
}

} // namespace

// Declared encodings, a lookup that names no template file, and the project
// name checked by each template's own rule. A line of stderr that begins with
// "!" must not be there.
void tst_cli::templateBuiltWithTheKit_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("project");
    QTest::addColumn<QStringList>("more");
    QTest::addColumn<int>("status");
    // Text that must appear in what the run said. A leading ! turns it into text that must not
    // appear.
    QTest::addColumn<QByteArray>("stderrLine");
    QTest::addColumn<QString>("file");
    // The file's expected bytes. Null bytes mean only that the file must exist.
    QTest::addColumn<QByteArray>("bytes");

    const QString kit = QStringLiteral("Fixture Kit");
    const QString cafe = QString::fromUtf8("café");
    // In UTF-8 é takes two bytes, as the expected header shows, and no byte order mark is written.
    QTest::newRow("UTF-8 in file name and content, no mark")
        << kit << cafe << QStringList() << 0 << QByteArray("!note") << cafe + "/" + cafe + ".h"
        << QByteArray("#include \"caf\xc3\xa9.h\"\n// caf\xc3\xa9 \xe2\x80\x93 caf\xc3\xa9\n");
    // In Windows-1252 é is a single byte, and this file's lines end in CR LF.
    QTest::newRow("WINDOWS-1252 declared for one file")
        << kit << cafe << QStringList() << 0 << QByteArray() << cafe + "/legacy.txt"
        << QByteArray("caf\xe9 \xa9\r\n");
    QTest::newRow("AUTO with the mark: UTF-8")
        << kit << cafe << QStringList() << 0 << QByteArray() << cafe + "/marked.txt"
        << QByteArray("\xef\xbb\xbf"
                      "caf\xc3\xa9 \xc2\xa9\n");
    QTest::newRow("AUTO without the mark: Windows-1252")
        << kit << cafe << QStringList() << 0 << QByteArray() << cafe + "/plain.txt"
        << QByteArray("caf\xe9\n");
    // An empty template file gives an empty file and no note.
    QTest::newRow("an empty template file is no miss")
        << kit << cafe << QStringList() << 0 << QByteArray("!note") << cafe + "/empty.txt"
        << QByteArray("");
    // /extra names a template file to copy. legacy.tx lacks its last letter, so extra.txt comes
    // out empty and -v prints a note naming the lookup.
    QTest::newRow("a misspelt lookup is noted")
        << kit << cafe << QStringList { "/extra=legacy.tx", "-v" } << 0
        << QByteArray("\nnote no template file is embedded under the name \"legacy.tx\"\n")
        << cafe + "/extra.txt" << QByteArray("");
    // The capital C is outside the kit's name pattern. The template's own message is the refusal,
    // and nothing is written.
    QTest::newRow("a name against the template's pattern is refused")
        << kit << QString::fromUtf8("Café") << QStringList() << 1
        << QByteArray("wiz: Use lower-case letters only.") << QString::fromUtf8("Café")
        << QByteArray();
    // A hyphen breaks the identifier rule, which warns but still runs. The file must exist, with
    // any content.
    QTest::newRow("the identifier rule warns")
        << "Create New Singleton ConfigClass Wizard"
        << "my-lib" << QStringList() << 0 << QByteArray("wiz: \"my-lib\" is not a C++ identifier")
        << "my-lib/main.cpp" << QByteArray(nullptr);
    QTest::newRow("the directory rule does not")
        << "Create C++ Scripted UI / Panel - DOCS ONLY"
        << "my-lib" << QStringList() << 0 << QByteArray("!C++ identifier") << "my-lib/example.png"
        << QByteArray(nullptr);
}

void tst_cli::templateBuiltWithTheKit()
{
    QFETCH(QString, key);
    QFETCH(QString, project);
    QFETCH(QStringList, more);
    QFETCH(int, status);
    QFETCH(QByteArray, stderrLine);
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);

    const Run run
        = wiz(QStringList { "/path=" + m_dir->path(), "/project=" + project, "/key=" + key } + more,
            QStringLiteral(WIZ_BUILD_DIR), QStringLiteral(WIZ_BUILD_DIR "/wiz"), withKitFixture());
    QCOMPARE(run.status, status);
    // Notes come with the report of -v, on standard output.
    const QByteArray said = run.err + run.out;
    // The ! rows assert absence, and the others presence, anywhere in standard error or standard
    // output.
    if (stderrLine.startsWith('!'))
        QVERIFY2(!said.contains(stderrLine.mid(1)), said.constData());
    else
        QVERIFY2(said.contains(stderrLine), said.constData());
    const QString path = m_dir->path() + "/" + file;
    // A refused run must not create the file. Null bytes only ask that it exists.
    if (status != 0)
        QVERIFY(!QFileInfo::exists(path));
    else if (!bytes.isNull())
        QCOMPARE(wiztest::readAll(path), bytes);
    else
        QVERIFY(QFileInfo::exists(path));
}

// What it tells about itself, for scripts and for people.
void tst_cli::templateThatDescribesItself()
{
    const QString program = QStringLiteral(WIZ_BUILD_DIR "/wiz");
    const Run list = wiz({ "--list", "--json" }, m_dir->path(), program, withKitFixture());
    QCOMPARE(list.status, 0);
    // The kit is the last entry of the JSON list, and its object must equal this one field for
    // field, with its options in declared order.
    const QJsonObject expected = QJsonDocument::fromJson(R"({
        "title": "Fixture Kit", "library": ")" WIZ_BUILD_DIR R"(/fixtures/kit/kit.so",
        "description": "Writes a few files in each encoding.", "version": "2.5",
        "name": {"rule": "pattern", "pattern": "[a-zà-ÿ_]+",
                 "message": "Use lower-case letters only."},
        "options": [
            {"name": "extra", "label": "Extra file", "kind": "text",
             "help": "A template file to write as extra.txt"},
            {"name": "style", "kind": "choice", "choices": ["plain", "fancy"], "default": "plain"},
            {"name": "draft", "kind": "yes-no", "default": false}]})")
                                     .object();
    QCOMPARE(QJsonDocument::fromJson(list.out).array().last().toObject(), expected);

    // --help-template prints the same description for people, with one /NAME=VALUE block per
    // option giving its default and kind.
    const Run help
        = wiz({ "--help-template", "Fixture Kit" }, m_dir->path(), program, withKitFixture());
    QCOMPARE(help.status, 0);
    QCOMPARE(help.out,
        QByteArray("Fixture Kit\n"
                   "Writes a few files in each encoding.\n"
                   "\n"
                   "Version: 2.5\n"
                   "Library: " WIZ_BUILD_DIR "/fixtures/kit/kit.so\n"
                   "Project name: Use lower-case letters only. (matches [a-z\xc3\xa0-\xc3\xbf_]+)\n"
                   "Options, each given as /NAME=VALUE:\n"
                   "  /extra=TEXT\n"
                   "      Extra file. A template file to write as extra.txt\n"
                   "      Kind: text\n"
                   "  /style=plain|fancy\n"
                   "      (default: plain)\n"
                   "      Kind: choice\n"
                   "  /draft=yes|no\n"
                   "      (default: false)\n"
                   "      Kind: yes-no\n"));

    // A misspelt title exits 1, suggests the closest title and points to --list.
    const Run unknown
        = wiz({ "--help-template", "Fixture Kid" }, m_dir->path(), program, withKitFixture());
    QCOMPARE(unknown.status, 1);
    QCOMPARE(unknown.err,
        QByteArray("wiz: no template is titled \"Fixture Kid\" (did you mean \"Fixture Kit\"? see "
                   "wiz --list)\n"));
}

void tst_cli::ownWritesAreReported_data()
{
    QTest::addColumn<QStringList>("flags");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<bool>("written");
    // Without -v the note stays quiet, and nothing goes to standard output.
    QTest::newRow("plain, a note kept quiet")
        << QStringList { "/note=no file for x.png" } << QByteArray() << true;
    QTest::newRow("-v") << QStringList { "-v", "/note=no file for x.png" }
                        << QByteArray("create meter/ownwriter.log\nnote no file for x.png\n")
                        << true;
    // A dry run reports the file the template would write itself, yet the file does not appear.
    QTest::newRow("dry run") << QStringList { "--dry-run" }
                             << QByteArray("create meter/ownwriter.log\n") << false;
}

// A template that writes with its own code has written files all the same.
void tst_cli::ownWritesAreReported()
{
    QFETCH(QStringList, flags);
    QFETCH(QByteArray, out);
    QFETCH(bool, written);
    QVERIFY(m_dir->add("ownwriter", "ownwriter.so"));
    const Run run
        = wiz(QStringList { "/path=" + m_dir->path(), "/project=meter", "/key=Fixture Own Writer" }
                + flags,
            m_dir->path());
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, out);
    // No row may print a wiz: message, so the template's own write counts as a normal one.
    QVERIFY2(!run.err.contains("wiz: "), run.err.constData());
    QCOMPARE(QFile::exists(m_dir->path() + "/meter/ownwriter.log"), written);
}

void tst_cli::loggingRulesChangeNoOutcome_data()
{
    // Each row sets QT_LOGGING_RULES. The run's report, status and error line must be the same
    // under all of them, even rules that turn every category off.
    QTest::addColumn<QString>("rules");
    QTest::newRow("none") << "";
    QTest::newRow("warnings off") << "*.warning=false";
    QTest::newRow("debug off") << "*.debug=false";
    QTest::newRow("everything off") << "*=false";
    QTest::newRow("the wiz category's debug on") << "wiz.debug=true";
}

void tst_cli::loggingRulesChangeNoOutcome()
{
    QFETCH(QString, rules);
    const QString out = m_dir->path();
    QCOMPARE(solestore(out).status, 0);
    // Putting a folder in place of m.h guarantees exactly one failed write, so its report line and
    // error line can be compared under every rule.
    QVERIFY(QFile::remove(out + "/m/m.h"));
    QVERIFY(QDir(out + "/m").mkdir("m.h"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_LOGGING_RULES", rules);
    const Run run = solestore(out, { "-v" }, environment);
    QCOMPARE(run.status, 3);
    QCOMPARE(run.out,
        QByteArray("unchanged m/m.cpp\nunchanged m/m.dsp\nunchanged m/m.dsw\n"
                   "failed m/m.h: Is a directory\nunchanged m/main.cpp\n"));
    QCOMPARE(run.err.count("wiz: cannot write " + out.toUtf8() + "/m/m.h: Is a directory\n"), 1);
}

void tst_cli::existingFiles_data()
{
    QTest::addColumn<QStringList>("flags");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<bool>("replaced");
    // Before the rerun, m.h is edited and main.cpp deleted. The other three files are unchanged,
    // m.h is replaced and main.cpp is created again.
    const QByteArray replaced = "unchanged m/m.cpp\nunchanged m/m.dsp\nunchanged m/m.dsw\n"
                                "replace m/m.h\ncreate m/main.cpp\n";
    // The project is recorded: the edit replaced is kept for wiz --undo, and said so.
    const QByteArray undoable = "wiz: your edits of m.h were replaced; wiz --undo ";
    QTest::newRow("default") << QStringList() << 0 << replaced << undoable << true;
    QTest::newRow("replace") << QStringList { "--existing=replace" } << 0 << replaced << undoable
                             << true;
    // keep leaves the edited m.h and reports it as kept. No message, because nothing of the user's
    // was lost.
    QTest::newRow("keep") << QStringList { "--existing=keep" } << 0
                          << QByteArray("unchanged m/m.cpp\nunchanged m/m.dsp\nunchanged m/m.dsw\n"
                                        "kept m/m.h\ncreate m/main.cpp\n")
                          << QByteArray() << false;
    // fail refuses the whole run with status 1 as soon as any existing file would change. Even the
    // missing main.cpp is not made, and the report is empty.
    QTest::newRow("fail: nothing written, not even the new file")
        << QStringList { "--existing=fail" } << 1 << QByteArray()
        << QByteArray("would change (--existing=fail): m/m.h\n") << false;
}

// The dry run says what the run then does, for each choice.
void tst_cli::existingFiles()
{
    QFETCH(QStringList, flags);
    QFETCH(int, status);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, message);
    QFETCH(bool, replaced);
    const QString location = m_dir->path();
    QCOMPARE(solestore(location).status, 0);
    const QByteArray fresh = wiztest::readAll(location + "/m/m.h");
    wiztest::writeAll(location + "/m/m.h", "edited\r\n");
    QVERIFY(QFile::remove(location + "/m/main.cpp"));

    // The dry run with the same flags gives the same status and report, and the four files stay as
    // they were.
    const Run dry = solestore(location, flags + QStringList { "--dry-run" });
    QCOMPARE(dry.status, status);
    QCOMPARE(dry.out, out);
    QCOMPARE(wiztest::tree(location + "/m"), QStringList({ "m.cpp", "m.dsp", "m.dsw", "m.h" }));

    const Run run = solestore(location, flags + QStringList { "-v" });
    QCOMPARE(run.status, status);
    QCOMPARE(run.out, out);
    QVERIFY2(run.err.contains(message), run.err.constData());
    // One wiz: line when the row names a message, otherwise none.
    QCOMPARE(run.err.count("wiz: "), message.isEmpty() ? 0 : 1);
    QCOMPARE(wiztest::readAll(location + "/m/m.h"), replaced ? fresh : QByteArray("edited\r\n"));
    // main.cpp comes back only when the run succeeds.
    QCOMPARE(QFile::exists(location + "/m/main.cpp"), status == 0);
}

void tst_cli::dryRunPredicts_data()
{
    // state chooses how the location is prepared. Status 1 is a refusal before any write; 3 is a
    // run in which some files failed.
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("status");
    QTest::newRow("a new project") << "" << 0;
    QTest::newRow("location missing") << "absent" << 1;
    QTest::newRow("project is a file") << "project file" << 1;
    QTest::newRow("project is a link to a folder") << "project link" << 1;
    // From this row on, the project folder exists and one part inside it is wrong, so the run goes
    // on and reports failed lines.
    QTest::newRow("docs is a file") << "docs file" << 3;
    QTest::newRow("docs is a link to a folder") << "docs link" << 3;
    QTest::newRow("a file is a link") << "file link" << 3;
    QTest::newRow("a file with another hard link") << "hard link" << 3;
    QTest::newRow("read-only project folder") << "read-only" << 3;
}

// Whatever a real run meets, its dry run says so first and changes nothing.
void tst_cli::dryRunPredicts()
{
    QFETCH(QString, state);
    QFETCH(int, status);
    if (state == "read-only" && geteuid() == 0)
        QSKIP("permissions do not stop the super-user");
    const QString out = m_dir->path() + "/out";
    const QString elsewhere = m_dir->path() + "/elsewhere";
    QVERIFY(QDir().mkpath(elsewhere));
    // The project rows make only the location, so m itself can become a file or a link. The other
    // rows make out/m.
    if (state != "absent")
        QVERIFY(QDir().mkpath(state.startsWith("project") ? out : out + "/m"));
    if (state == "project file")
        wiztest::writeAll(out + "/m", "mine\n");
    if (state == "project link")
        QVERIFY(QFile::link(elsewhere, out + "/m"));
    if (state == "docs file")
        wiztest::writeAll(out + "/m/docs", "mine\n");
    if (state == "docs link")
        QVERIFY(QFile::link(elsewhere, out + "/m/docs"));
    if (state == "file link")
        QVERIFY(QFile::link(elsewhere + "/victim", out + "/m/m.h"));
    if (state == "hard link") {
        wiztest::writeAll(out + "/m/m.h", "mine\n");
        // ::link gives m.h a second name outside the project, so writing into the existing file
        // would change elsewhere/m.h too.
        QCOMPARE(::link(QFile::encodeName(out + "/m/m.h").constData(),
                     QFile::encodeName(elsewhere + "/m.h").constData()),
            0);
    }
    if (state == "read-only")
        QVERIFY(QFile::setPermissions(out + "/m", QFile::ReadOwner | QFile::ExeOwner));
    // The listing's lines that -v shows are no part of the run's messages.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_LOGGING_RULES", "wiz.listing.debug=false");
    // /title=T keeps the panel from asking. flag is either --dry-run or -v, so both runs are alike
    // in everything else.
    const auto scripted = [&](const QString &flag) {
        return solestore(out, { "/title=T", flag }, environment, "Create C++ Scripted UI / Panel");
    };
    // Snapshots of the whole fixture and of the folder the links point into. Each run is compared
    // against them.
    const QMap<QString, QByteArray> before = wiztest::contents(m_dir->path());
    const QMap<QString, QByteArray> outside = wiztest::contents(elsewhere);

    const Run dry = scripted("--dry-run");
    QCOMPARE(dry.status, status);
    QCOMPARE(wiztest::contents(m_dir->path()), before);
    // failed lines appear exactly in the rows with status 3.
    QCOMPARE(dry.out.contains("failed "), status == 3);

    const Run run = scripted("-v");
    QCOMPARE(run.status, status);
    // The real run's report must be identical to the dry run's, and for a refusal so must standard
    // error.
    QCOMPARE(run.out, dry.out);
    if (status == 1)
        QCOMPARE(run.err, dry.err);
    // Nothing reached the folder that a link points to.
    QCOMPARE(wiztest::contents(elsewhere), outside);
}

void tst_cli::dryRunChangesNoSetting()
{
    // Without /title the scripted panel asks, and stores the answer.
    const QString store = qEnvironmentVariable("XDG_CONFIG_HOME") + "/zelk/wiz.conf";
    QFile::remove(store);
    const QStringList flags { "--dry-run" };
    const Run dry = solestore(m_dir->path(), flags, QProcessEnvironment::systemEnvironment(),
        "Create C++ Scripted UI / Panel");
    QCOMPARE(dry.status, 0);
    QVERIFY(!QFile::exists(store));
    // The same run without --dry-run does store the answer, so its absence after the dry run is
    // due to --dry-run.
    QCOMPARE(solestore(m_dir->path(), {}, QProcessEnvironment::systemEnvironment(),
                 "Create C++ Scripted UI / Panel")
                 .status,
        0);
    QVERIFY(QFile::exists(store));
    // Removed again so that later tests start without a stored answer.
    QFile::remove(store);
}

// A report or a list that could not be written fails the run.
void tst_cli::reportThatGoesNowhere_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("message");
    const QStringList run { "/path=.", "/project=m",
        "/key=Create New Singleton ConfigClass Wizard" };
    const QByteArray report = "wiz: cannot write the report: No space left on device\n";
    QTest::newRow("dry run") << run + QStringList { "--dry-run" } << report;
    QTest::newRow("-v") << run + QStringList { "-v" } << report;
    // --list fails the same way when its list cannot be written.
    QTest::newRow("--list") << QStringList { "--list" }
                            << QByteArray("wiz: cannot write the list of templates: No space "
                                          "left on device\n");
}

void tst_cli::reportThatGoesNowhere()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, message);
    // Standard output is /dev/full, where every write fails with no space left. The run must exit
    // 1 and name what it could not write, rather than exit 0 with the report lost.
    const Run full = wiz(arguments, m_dir->path(), QStringLiteral(WIZ_BUILD_DIR "/wiz"),
        QProcessEnvironment::systemEnvironment(), "/dev/full");
    QCOMPARE(full.status, 1);
    QVERIFY2(full.err.contains(message), full.err.constData());
}

void tst_cli::signalsCleanUp_data()
{
    QTest::addColumn<int>("signal");
    // dryRun moves the slowed writes from the project folder to the scratch folders under TMPDIR.
    QTest::addColumn<bool>("dryRun");
    QTest::newRow("SIGINT") << int(SIGINT) << false;
    QTest::newRow("SIGTERM") << int(SIGTERM) << false;
    QTest::newRow("SIGHUP") << int(SIGHUP) << false;
    QTest::newRow("SIGTERM in a dry run") << int(SIGTERM) << true;
}

// Interrupted while a file is being written: no temporary file and no
// scratch folder stays, and every file is whole, old or new.
void tst_cli::signalsCleanUp()
{
    QFETCH(int, signal);
    QFETCH(bool, dryRun);
    const QString out = m_dir->path();
    // TMPDIR points here during the run, so the dry run's scratch folder is made where the test
    // can watch and check it.
    const QString temp = out + "/tmp";
    QVERIFY(QDir().mkpath(temp));
    QCOMPARE(solestore(out).status, 0);
    const QMap<QString, QByteArray> fresh = wiztest::contents(out + "/m");
    // Every project file now differs from the template, so a real run has to rewrite each one and
    // the checks can tell old from new.
    for (auto it = fresh.cbegin(); it != fresh.cend(); ++it)
        wiztest::writeAll(out + "/m/" + it.key(), "edited\n");

    // A scratch folder of a run that was killed: its process is gone.
    QProcess gone;
    // Starting true and waiting for it to finish yields a process id whose process has ended.
    gone.start("true", QStringList());
    QVERIFY(gone.waitForStarted());
    const qint64 pid = gone.processId();
    QVERIFY(gone.waitForFinished());
    // Named like a dry run's scratch folder, with the ended process's id. The final check wants
    // temp empty, so the run must remove it as stale.
    const QString stale = temp + QStringLiteral("/wiz-dry-%1-AbCdEf").arg(pid);
    QVERIFY(QDir().mkpath(stale + "/location/m"));

    // Each write below the prefix is delayed by 300 ms, which leaves time to signal the run in the
    // middle of writing: in the project for a real run, under temp for a dry one.
    QProcessEnvironment environment
        = injected(dryRun ? temp + "/" : out + "/m/", "WIZ_SLOW_MS", "300");
    environment.insert("TMPDIR", temp);
    QProcess run;
    run.setWorkingDirectory(WIZ_BUILD_DIR);
    run.setProcessEnvironment(environment);
    run.start(QStringLiteral(WIZ_BUILD_DIR "/wiz"),
        QStringList { "/path=" + out, "/project=m", "/key=Create New Singleton ConfigClass Wizard" }
            + (dryRun ? QStringList { "--dry-run" } : QStringList()));
    // Until something beside the files, or a scratch folder of its own, shows.
    const auto busy = [&] {
        if (dryRun) {
            QStringList folders = QDir(temp).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
            // The stale folder does not count, so only a folder of this run shows that the dry run
            // has begun.
            folders.removeAll(QFileInfo(stale).fileName());
            return !folders.isEmpty();
        }
        // New files appear only whole, so the first replaced one shows it.
        if (wiztest::tree(out + "/m") != fresh.keys())
            return true;
        for (auto it = fresh.cbegin(); it != fresh.cend(); ++it) {
            if (wiztest::readAll(out + "/m/" + it.key()) != "edited\n")
                return true;
        }
        return false;
    };
    // busy() is polled for up to 10 seconds before the signal is sent, so the signal arrives while
    // the run is writing.
    QTRY_VERIFY_WITH_TIMEOUT(busy(), 10000);
    // ::kill sends the chosen signal itself, so SIGINT and SIGHUP are tested as well as SIGTERM.
    QCOMPARE(::kill(pid_t(run.processId()), signal), 0);
    QVERIFY(run.waitForFinished(10000));
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    // The run catches the signal and exits normally with 128 plus its number. For SIGTERM, number
    // 15, that is 143.
    QCOMPARE(run.exitCode(), 128 + signal);

    // No temporary file beside the project files, and each file holds either the edit or the whole
    // fresh file.
    QCOMPARE(wiztest::tree(out + "/m"), fresh.keys());
    for (auto it = fresh.cbegin(); it != fresh.cend(); ++it) {
        const QByteArray now = wiztest::readAll(out + "/m/" + it.key());
        QVERIFY2(now == "edited\n" || now == it.value(), qPrintable(it.key()));
    }
    // temp must be empty, hidden entries included, so both the run's own scratch folder and the
    // stale one are gone.
    QCOMPARE(QDir(temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList());
}

// A template folder written from the schema document alone: its files under
// its rules, its options from the command line, the same run as a library's.
namespace {

// The sampler folder in the source tree. Tests that change it work on a copy made with cp -r.
const QString sampler = QStringLiteral(WIZ_SOURCE_DIR "/tests/fixtures/folders/sampler");
using Tree = QMap<QString, QByteArray>;

// guide is the text of docs/guide.md; without one there is no such file.
Tree samplerTree(
    const QByteArray &readme, const QByteArray &win, const QByteArray &guide = "Guide by Tess\r\n")
{
    // raw.txt keeps its placeholder unrendered, logo.png equals the source byte for byte, and
    // win/METER.TXT's bytes come from each row.
    Tree tree { { "README.md", readme }, { "raw.txt", "Not %{rendered}\r\n" },
        { "logo.png", wiztest::readAll(sampler + "/files/logo.png") }, { "win/METER.TXT", win } };
    // An empty guide means the docs option was off, as in the row with /DOCS=0.
    if (!guide.isEmpty())
        tree.insert("docs/guide.md", guide);
    return tree;
}

// SOURCE_DATE_EPOCH of 86400 seconds puts the date one day after the Unix epoch, and
// WIZ_FIXED_GUIDS numbers generated GUIDs instead of drawing them, so the README's last line is
// the same in every run.
QProcessEnvironment fixedRun()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("SOURCE_DATE_EPOCH", "86400");
    environment.insert("WIZ_FIXED_GUIDS", "1");
    return environment;
}

} // namespace

void tst_cli::templateFolderRuns_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<Tree>("written");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");

    // The README ending shared by every row that writes: the epoch-derived date and the first
    // numbered GUID.
    const QByteArray made = "Made 1970-01-02, id 00000000-0000-4000-8000-000000000001\n";
    // Windows-1252 bytes with CR LF line endings, including the default author.
    const QByteArray win = "Caf\xe9 meter\r\n\xa9 Tess\r\n";
    QTest::newRow("defaults") << QStringList() << 0
                              << samplerTree("# meter\nStyle: plain\nDocs: yes\n" + made, win)
                              << QByteArray("The sampler is ready.\n") << QByteArray();
    // Option names match without regard to case, and 0 counts as no for a yes-no option. With docs
    // off, there is no docs/guide.md.
    QTest::newRow("options, yes-no as 0, names without case")
        << QStringList { "/Style=fancy", "/DOCS=0" } << 0
        << samplerTree("# meter\nStyle: fancy\nFancy!\nDocs: no\n" + made, win, QByteArray())
        << QByteArray("The sampler is ready.\n") << QByteArray();
    // -v adds one create line per file in path order, and a note that logo.png was copied as
    // binary. The author reaches both the Windows file and the guide.
    QTest::newRow("verbose names binary copies")
        << QStringList { "-v", "/author=Ann Lee" } << 0
        << samplerTree("# meter\nStyle: plain\nDocs: yes\n" + made,
               "Caf\xe9 meter\r\n\xa9 Ann Lee\r\n", "Guide by Ann Lee\r\n")
        << QByteArray("create meter/README.md\ncreate meter/docs/guide.md\ncreate meter/logo.png\n"
                      "create meter/raw.txt\ncreate meter/win/METER.TXT\n"
                      "note logo.png: copied as binary\nThe sampler is ready.\n")
        << QByteArray();
    // A dry run prints the same report but not the closing message, and writes nothing.
    QTest::newRow("dry run") << QStringList { "--dry-run" } << 0 << Tree()
                             << QByteArray("create meter/README.md\ncreate meter/docs/guide.md\n"
                                           "create meter/logo.png\ncreate meter/raw.txt\n"
                                           "create meter/win/METER.TXT\n"
                                           "note logo.png: copied as binary\n")
                             << QByteArray();
    // The option checks are the command line's and the renderer's; this one
    // shows that a folder's options reach the first.
    QTest::newRow("misspelt option")
        << QStringList { "/stlye=fancy" } << 1 << Tree() << QByteArray()
        << QByteArray("wiz: unknown option /stlye=fancy (did you mean /style?)\n");
    // What the user typed reaches the terminal without its control characters.
    QTest::newRow("value its pattern refuses") << QStringList { "/author=T\x01ss" } << 1 << Tree()
                                               << QByteArray() << QByteArray("wiz: /author=T?ss: ");
}

void tst_cli::templateFolderRuns()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(Tree, written);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    const QString location = m_dir->path();
    // --template names the folder directly, so the run needs no plugin search.
    const Run run = wiz(
        QStringList { "--template", sampler, "/path=" + location, "/project=meter" } + arguments,
        location, QStringLiteral(WIZ_BUILD_DIR "/wiz"), fixedRun());
    // On a wrong status the failure message shows standard error.
    QVERIFY2(run.status == status, run.err.constData());
    QCOMPARE(run.out, out);
    QVERIFY2(run.err.contains(err), run.err.constData());
    // A row with an empty tree expects no project folder when it fails or only previews.
    if (!written.isEmpty())
        QCOMPARE(wiztest::contents(location + "/meter"), written);
    else if (status != 0 || arguments.contains("--dry-run"))
        QVERIFY(!QFileInfo::exists(location + "/meter"));
}

void tst_cli::withoutTheWindowLibrary_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("err");
    QTest::newRow("a template folder runs")
        << QStringList { "--template", sampler } << 0 << QByteArray();
    // A library template needs the window library, which a copy of wiz on its own cannot find
    // beside it. The run names that file and exits 1.
    QTest::newRow("a library's run says what is missing")
        << QStringList { "/key=Fixture Recorder" } << 1
        << QByteArray("/wiz_window.so cannot be loaded: ");
}

// The program alone, without the library it loads for what needs a window
// system: what needs none still runs, the rest says what is missing.
void tst_cli::withoutTheWindowLibrary()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QByteArray, err);
    QVERIFY(m_dir->add("recorder", "recorder.so"));
    // Only wiz is copied into bin, so the window library it would load is not there.
    const QString alone = m_dir->path() + "/bin/wiz";
    QVERIFY(QDir(m_dir->path()).mkdir("bin"));
    QVERIFY(QFile::copy(WIZ_BUILD_DIR "/wiz", alone));
    const QString location = m_dir->path();
    const Run run = wiz(QStringList { "/path=" + location, "/project=meter" } + arguments, location,
        alone, fixedRun());
    QVERIFY2(run.status == status, run.err.constData());
    QVERIFY2(run.err.contains(err), run.err.constData());
    // Only the successful row makes the project folder.
    QCOMPARE(QFileInfo::exists(location + "/meter"), status == 0);
}

// Listed among the libraries in file-name order; a folder with a mistake is
// left out with its message, and the others still list and run.
void tst_cli::templateFolderListed()
{
    const QString plugins = m_dir->plugins();
    QVERIFY(m_dir->add("recorder", "Rec.so"));
    for (const char *name : { "sampler", "broken" })
        QVERIFY(QProcess::execute("cp", { "-r", sampler, plugins + "/" + name }) == 0);
    QFile manifest(plugins + "/broken/template.json");
    QVERIFY(manifest.open(QIODevice::ReadWrite));
    // colour is not one of the kinds the manifest check accepts.
    const QByteArray broken = manifest.readAll().replace("\"choice\"", "\"colour\"");
    // resize(0) empties the file before the edited manifest is written back in place.
    QVERIFY(manifest.resize(0) && manifest.write(broken) == broken.size());
    manifest.close();

    const Run list
        = wiz({ "--list" }, m_dir->path(), QStringLiteral(WIZ_BUILD_DIR "/wiz"), listingShown());
    QCOMPARE(list.status, 0);
    // Libraries and folders are listed together in file-name order: Rec.so comes before sampler.
    QCOMPARE(list.out, QByteArray("Fixture Recorder\nFixture Folder\n"));
    // The left-out message gives the manifest's line and column and the option's index.
    QVERIFY2(
        list.err.contains("Template folder ./plugins/broken is left out: template.json:9:54: "
                          "options[0].kind: \"colour\" is not one of text, yes-no, choice, list\n"),
        list.err.constData());

    const QJsonArray json
        = QJsonDocument::fromJson(wiz({ "--list", "--json" }, m_dir->path()).out).array();
    QCOMPARE(json.size(), 2);
    const QJsonObject folder = json[1].toObject();
    // A folder template has a folder key instead of library in the JSON.
    QCOMPARE(folder.value("folder").toString(), QDir(plugins).canonicalPath() + "/sampler");
    QCOMPARE(folder.value("library"), QJsonValue::Undefined);
    QCOMPARE(folder.value("version").toString(), QString("0.3"));
    QCOMPARE(folder.value("options").toArray().size(), 3);
    // A script gets the labels as words; "&" marks a shortcut in the window only.
    QStringList labels;
    for (const QJsonValue &option : folder.value("options").toArray())
        labels << option["label"].toString();
    QCOMPARE(labels, QStringList({ "Style", "With documents", "Author" }));

    // --paths lists broken with its reason, and the two usable templates after it.
    const Run paths = wiz({ "--paths" }, m_dir->path());
    QVERIFY2(paths.out.contains(
                 "./plugins\n    broken: template.json:9:54: options[0].kind: \"colour\" "
                 "is not one of text, yes-no, choice, list\n    Fixture Recorder (Rec.so)\n"
                 "    Fixture Folder (sampler/)\n"),
        paths.out.constData());
    const Run help = wiz({ "--help-template", "Fixture Folder" }, m_dir->path());
    QVERIFY2(help.out.contains("  /style=plain|fancy\n      Style (default: plain)\n"),
        help.out.constData());

    const Run run = wiz({ "/path=" + m_dir->path(), "/project=p", "/key=Fixture Folder" },
        m_dir->path(), QStringLiteral(WIZ_BUILD_DIR "/wiz"), fixedRun());
    QCOMPARE(run.status, 0);
    // The sampler writes five files with its defaults.
    QCOMPARE(wiztest::tree(m_dir->path() + "/p").size(), 5);
}

// A mistake stops the run with every message at once, the manifest's and the
// files', each naming the file and its place, and writes nothing. Each kind of
// mistake is tst_templatefolder's.
void tst_cli::templateFolderMistakes_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QByteArray>("message");
    // Replacing render false with rename 1 is a type error in the manifest. raw.txt is now
    // rendered, so its placeholder is unknown too. Both messages must come in the one run.
    QTest::newRow("a manifest mistake and a file mistake together")
        << "template.json" << QByteArray("\"render\": false") << QByteArray("\"rename\": 1")
        << QByteArray("template.json:16:40: files[2].rename: must be a string, not a number\n"
                      "files/raw.txt:1:5: unknown placeholder \"%{rendered}\"\n");
}

void tst_cli::templateFolderMistakes()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QByteArray, message);
    const QString folder = m_dir->path() + "/t";
    // The copy into t leaves the source sampler unchanged for the other tests.
    QVERIFY(QProcess::execute("cp", { "-r", sampler, folder }) == 0);
    const QByteArray bytes = wiztest::readAll(folder + "/" + file);
    // Guards the row: if from were not found, the run would test an unchanged folder.
    QVERIFY(bytes.contains(from));
    // The edited bytes replace the file in the copy only.
    wiztest::writeAll(folder + "/" + file, QByteArray(bytes).replace(from, to));
    const Run run
        = wiz({ "--template", folder, "/path=" + m_dir->path(), "/project=p" }, m_dir->path());
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.startsWith("wiz: the template folder " + folder.toUtf8() + " cannot be used:"),
        run.err.constData());
    QVERIFY2(run.err.contains(message), run.err.constData());
    QVERIFY(!QFileInfo::exists(m_dir->path() + "/p"));
}

// What a template says reaches a terminal as text: a control character in a
// title or a message would otherwise retitle the terminal or rewrite what it
// showed. A script's JSON keeps the title exactly.
void tst_cli::templateTextsPrintable_data()
{
    const QString title = "Fixture \x1b]0;PWNED\x07Misbehaver\x1b[2J\tend";
    // Control characters become ?, while the tab is kept.
    const QByteArray shown = "Fixture ?]0;PWNED?Misbehaver?[2J\tend";
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");
    QTest::newRow("list") << QStringList { "--list", "-v" } << shown + "\n"
                          << shown + " - ./plugins/m.so\n";
    QTest::newRow("paths") << QStringList { "--paths" } << "    " + shown + " (m.so)\n"
                           << QByteArray();
    QTest::newRow("help for the template") << QStringList { "--help-template",
        title } << shown + "\n" << QByteArray();
    // The note comes from the run's /note= argument and is cleaned the same way.
    QTest::newRow("note of a run")
        << QStringList { "/path=.", "/project=p", "/key=" + title, "/note=\x1b]0;PWNED\x07", "-v" }
        << QByteArray("note ?]0;PWNED?\n") << QByteArray();
    QTest::newRow("JSON")
        << QStringList { "--list", "--json" }
        << QByteArray(R"("title": "Fixture \u001b]0;PWNED\u0007Misbehaver\u001b[2J\tend")")
        << QByteArray();
}

void tst_cli::templateTextsPrintable()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    QVERIFY(m_dir->add("misbehaver", "m.so"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The titles the outputs show come from WIZ_T_TITLE, set to the same string as the rows'
    // title.
    environment.insert("WIZ_T_TITLE", "Fixture \x1b]0;PWNED\x07Misbehaver\x1b[2J\tend");
    const Run run
        = wiz(arguments, m_dir->path(), QStringLiteral(WIZ_BUILD_DIR "/wiz"), environment);
    QCOMPARE(run.status, 0);
    QVERIFY2(run.out.contains(out), run.out.constData());
    QVERIFY2(run.err.contains(err), run.err.constData());
    // In every row, neither stream may contain ESC or BEL.
    for (const char control : { '\x1b', '\x07' })
        QVERIFY(!run.out.contains(control) && !run.err.contains(control));
}

// "/path=", "/project=" and "/key=" are the wizard's; "/project_name=" is a
// template's option when it has one, and was read as "/project=" before.
void tst_cli::argumentsThatBeginLikeTheWizards_data()
{
    QTest::addColumn<QByteArray>("manifest");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("written"); // the file written, below the location
    QTest::addColumn<QByteArray>("bytes"); // its bytes, or standard error's
    // With both names declared as options, each argument goes to the template, and neither is read
    // as /project=.
    const QByteArray both = R"({"title": "T", "options": [{"name": "project_name"},
        {"name": "projects"}]})";
    QTest::newRow("the template's options") << both << QByteArray("%{project_name} %{projects}\n")
                                            << 0 << "demo/x.txt" << QByteArray("P1 S1\n");
    QTest::newRow("refused when no option has the name")
        << QByteArray(R"({"title": "T", "options": [{"name": "project_name"}]})")
        << QByteArray("%{project_name}\n") << 1 << QString()
        << QByteArray("wiz: /projects=S1: the template has no option \"projects\"; the closest is "
                      "\"project_name\"");
    // Without options, /projects=S1 is read by its beginning as /project=. Coming after
    // /project=demo, it makes S1 the project name.
    QTest::newRow("read by the beginning without options")
        << QByteArray(R"({"title": "T"})") << QByteArray("x\n") << 0 << "S1/x.txt"
        << QByteArray("x\n");
}

void tst_cli::argumentsThatBeginLikeTheWizards()
{
    QFETCH(QByteArray, manifest);
    QFETCH(QByteArray, file);
    QFETCH(int, status);
    QFETCH(QString, written);
    QFETCH(QByteArray, bytes);
    const QString folder = m_dir->path() + "/T";
    const QString out = m_dir->path() + "/out";
    QDir().mkpath(folder + "/files");
    QDir().mkpath(out);
    wiztest::writeAll(folder + "/template.json", manifest);
    wiztest::writeAll(folder + "/files/x.txt", file);
    // Both arguments come after /project=demo, so a run that reads /projects= as the project name
    // ends up with S1.
    const Run run = wiz({ "--template", folder, "/path=" + out, "/project=demo", "/project_name=P1",
                            "/projects=S1" },
        m_dir->path());
    QVERIFY2(run.status == status, run.err.constData());
    if (status != 0) {
        QVERIFY2(run.err.startsWith(bytes), run.err.constData());
        QCOMPARE(wiztest::tree(out), QStringList());
        return;
    }
    QCOMPARE(wiztest::tree(out), QStringList { written });
    QCOMPARE(wiztest::readAll(out + "/" + written), bytes);
}

// A template's author sets a breakpoint in its go() before the library is
// loaded; the debugger must find the library by its name and stop there.
void tst_cli::debuggerStopsInATemplate()
{
    const QString gdb = QStandardPaths::findExecutable("gdb");
    if (gdb.isEmpty())
        QSKIP("gdb is not installed");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The leak check stops the process with ptrace, which a debugged one cannot.
    environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":detect_leaks=0");
    // gdb starts without init files and in batch mode. The pending breakpoint on soleStore::go
    // waits until the template library is loaded; then run and continue let wiz finish.
    const Run run = wiz(
        { "-nx", "-batch", "-ex", "set breakpoint pending on", "-ex", "break soleStore::go", "-ex",
            "run", "-ex", "continue", "--args", WIZ_BUILD_DIR "/wiz", "/path=" + m_dir->path(),
            "/project=m", "/key=Create New Singleton ConfigClass Wizard" },
        QStringLiteral(WIZ_BUILD_DIR), gdb, environment);
    const QByteArray said = run.out + run.err;
    // Accepts the stop line with or without an address before the function name.
    QVERIFY2(QRegularExpression("\\nBreakpoint 1, (0x[0-9a-f]+ in )?soleStore::go ?\\(")
                 .match(QString::fromLocal8Bit(said))
                 .hasMatch(),
        said.constData());
    // After the stop, the program must run on to a normal exit and write its files.
    QVERIFY2(said.contains("\n[Inferior 1 (process ") && said.contains(" exited normally]\n"),
        said.constData());
    QVERIFY(QFile::exists(m_dir->path() + "/m/m.cpp"));
}

namespace {

// A template folder with files/one.
void makeFolder(const QString &folder, const QByteArray &json)
{
    // files/one is the template's only file, so a successful run writes exactly one file.
    QDir().mkpath(folder + "/files");
    wiztest::writeAll(folder + "/files/one", "one\n");
    wiztest::writeAll(folder + "/template.json", json);
}

} // namespace

// What the folder's parts and the environment decide for a template folder
// run: a part of another user's refuses it unless --trust; a file no path
// could reach, or a date past what SOURCE_DATE_EPOCH may give, stops it. Each
// part's kind and owner is tst_templatefolder's.
void tst_cli::templateFolderParts_data()
{
    QTest::addColumn<QString>("setup"); // run in the template folder
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("epoch"); // SOURCE_DATE_EPOCH; null: not set
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("err"); // what standard error ends with

    // Giving a file to nobody needs the super-user, so these rows are skipped otherwise.
    QTest::newRow("a file of nobody")
        << "chown nobody files/one" << QStringList() << QByteArray() << 1
        << QByteArray("cannot be used:\nfiles/one belongs to nobody, neither to you nor to root\n");
    QTest::newRow("a file of nobody with --trust")
        << "chown nobody files/one" << QStringList { "--trust" } << QByteArray() << 0
        << QByteArray();
    // 18 folders of 250 bytes: deeper than any path can reach.
    QTest::newRow("deeper than a path can reach")
        << "cd files; for i in $(seq 18); do d=$(printf '%0250d' $i); mkdir $d; cd -P $d; done; "
           "echo x > deep.txt"
        << QStringList() << QByteArray() << 1
        << QByteArray("bytes long, more than a path can hold (4095)\n");
    // A value beyond the end of the year 9999 is refused with the variable named, and nothing is
    // written.
    QTest::newRow("SOURCE_DATE_EPOCH after the year 9999")
        << "" << QStringList() << QByteArray("253402300800") << 1
        << QByteArray("wiz: SOURCE_DATE_EPOCH=253402300800 is not a number of seconds from 1970 "
                      "to the end of the year 9999\n");
}

void tst_cli::templateFolderParts()
{
    QFETCH(QString, setup);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, epoch);
    QFETCH(int, status);
    QFETCH(QByteArray, err);
    if (setup.contains("nobody") && geteuid() != 0)
        QSKIP("only the super-user can give a part to another user");
    const QString folder = m_dir->path() + "/t";
    makeFolder(folder, R"({"title": "T"})");
    // sh runs the row's setup inside the folder, which is passed as $0; -e stops at the first
    // failing command.
    QCOMPARE(QProcess::execute("/bin/sh", { "-ec", "cd \"$0\"; " + setup, folder }), 0);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Unset first, so that only a row's epoch applies, never one the test environment carries.
    environment.remove("SOURCE_DATE_EPOCH");
    if (!epoch.isNull())
        environment.insert("SOURCE_DATE_EPOCH", epoch);
    const Run run = wiz(
        QStringList { "--template", folder, "/path=" + m_dir->path(), "/project=p" } + arguments,
        m_dir->path(), QStringLiteral(WIZ_BUILD_DIR "/wiz"), environment);
    QCOMPARE(run.status, status);
    // endsWith, because the refusal opens with a line naming the folder before the listed reason.
    QVERIFY2(run.err.endsWith(err), run.err.constData());
    if (status == 0)
        QCOMPARE(wiztest::tree(m_dir->path() + "/p").size(), 1);
    else
        QVERIFY(!QFileInfo::exists(m_dir->path() + "/p"));
    // Deeper than the temporary folder's own clean-up reaches.
    QCOMPARE(QProcess::execute("rm", { "-rf", folder }), 0);
}

// A listed template folder with a part of another user's is left out, with
// its reason in --paths and the debug line; the others still list.
void tst_cli::untrustedTemplateFolderLeftOut()
{
    if (geteuid() != 0)
        QSKIP("only the super-user can give a part to another user");
    const QString plugins = m_dir->plugins();
    for (const char *name : { "sampler", "theirs" })
        QVERIFY(QProcess::execute("cp", { "-r", sampler, plugins + "/" + name }) == 0);
    // theirs gets its own title so it would list beside sampler. Only its file owned by nobody
    // keeps it out.
    wiztest::writeAll(plugins + "/theirs/template.json",
        wiztest::readAll(plugins + "/theirs/template.json")
            .replace("Fixture Folder", "Fixture Theirs"));
    QVERIFY(QProcess::execute("chown", { "nobody", plugins + "/theirs/files/docs/guide.md" }) == 0);

    const Run list
        = wiz({ "--list" }, m_dir->path(), QStringLiteral(WIZ_BUILD_DIR "/wiz"), listingShown());
    QCOMPARE(list.status, 0);
    // Only sampler is listed. theirs is dropped, and the list still exits 0.
    QCOMPARE(list.out, QByteArray("Fixture Folder\n"));
    QVERIFY2(list.err.contains("Template folder ./plugins/theirs is left out: files/docs/guide.md "
                               "belongs to nobody, neither to you nor to root\n"),
        list.err.constData());
    const Run paths = wiz({ "--paths" }, m_dir->path());
    QVERIFY2(paths.out.contains("    Fixture Folder (sampler/)\n    theirs: files/docs/guide.md "
                                "belongs to nobody, neither to you nor to root\n"),
        paths.out.constData());
}

// Under an address-space limit, a file that needs more memory than there is
// stops the run with one message; the project folder it made is gone.
void tst_cli::templateFolderOutOfMemory()
{
#if defined(WIZ_SANITIZE) || defined(__SANITIZE_ADDRESS__)
    QSKIP("the sanitizer's shadow memory does not fit under an address-space limit");
#endif
    const QString folder = m_dir->path() + "/t";
    // The explicit UTF-8 rule makes big.txt text to be rendered, not a binary copy.
    makeFolder(folder, R"({"title": "T", "files": [{"match": "big.txt", "encoding": "utf-8"}]})");
    // NUL bytes are text under an explicit UTF-8 rule; the file takes no disk space.
    wiztest::writeAll(folder + "/files/big.txt", "");
    // 250 MiB made by extending an empty file, which fills it with NUL bytes.
    QVERIFY(QFile::resize(folder + "/files/big.txt", qint64(250) << 20));
    QProcess process;
    // The limit is set in the child after fork and before exec, so only wiz runs under it, never
    // the test.
    process.setChildProcessModifier([] {
        // Less than twice the file and the wizard's own: the file cannot be rendered.
        const rlimit limit { rlim_t(1) << 29, rlim_t(1) << 29 };
        setrlimit(RLIMIT_AS, &limit);
    });
    process.start(QStringLiteral(WIZ_BUILD_DIR "/wiz"),
        { "--template", folder, "/path=" + m_dir->path(), "/project=p" });
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    // One line on standard error naming the folder, and stating that nothing was written.
    QCOMPARE(process.readAllStandardError(),
        "wiz: the template folder " + QFile::encodeName(folder)
            + " needs more memory than the wizard can have; nothing was written\n");
    QCOMPARE(process.exitCode(), 1);
    QVERIFY(!QFileInfo::exists(m_dir->path() + "/p"));
}

void tst_cli::libraryGuidsNumbered()
{
    // A library template asks the wizard for its GUID, so WIZ_FIXED_GUIDS numbers it as
    // a folder's %{guid.N}; template_panelWatch compares the rest of the tree.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With the variable set, the first GUID requested is number 1 in fixed form.
    environment.insert("WIZ_FIXED_GUIDS", "1");
    const Run run = wiz({ "/path=" + m_dir->path(), "/project=Foo", "--no-record",
                            "/key=Create C++ Scripted UI/Panel - Automatic (with Infodriver)" },
        QStringLiteral(WIZ_BUILD_DIR), QStringLiteral(WIZ_BUILD_DIR "/wiz"), environment);
    QVERIFY2(run.status == 0, run.err.constData());
    QVERIFY(wiztest::readAll(m_dir->path() + "/Foo/Foo.vcxproj")
                .contains("<ProjectGuid>{00000000-0000-4000-8000-000000000001}</ProjectGuid>"));
}

// What a person types: a title without the spaces around "/", a title or an
// option misspelt, an option written as a flag. Each runs as meant, or is
// refused in one line that says what to write; a run that succeeds says
// nothing on standard error. How titles match and what is suggested is
// tst_commandline's; these show that the run and --help-template go by it.
void tst_cli::asPeopleType_data()
{
    // "@" stands for the location; file: what the run wrote, or "" for nothing.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("err");
    QTest::addColumn<QString>("file");
    // sole holds the location and the name every run row shares.
    const QStringList sole { "/path=@", "/project=m" };
    const QString panel = "/key=Create C++ Scripted UI / Panel";
    QTest::newRow("no spaces around the slash")
        << sole + QStringList { "/key=Create C++ Scripted UI/Panel", "/title=Meter" } << 0
        << QByteArray() << "m/m.rc";
    // A misspelt title is refused in one line with the closest title suggested.
    QTest::newRow("a misspelt title is refused in one line")
        << sole + QStringList { "/key=Create New Singelton ConfigClass Wizard" } << 1
        << QByteArray("wiz: Could not load library specified: Create New Singelton ConfigClass "
                      "Wizard (did you mean \"Create New Singleton ConfigClass Wizard\"? see wiz "
                      "--list)\n")
        << "";
    QTest::newRow("a misspelt option of a template that describes them")
        << sole + QStringList { panel, "/titel=Meter" } << 1
        << QByteArray("wiz: unknown option /titel=Meter (did you mean /title?)\n") << "";
    // The singleton describes no options, so an unknown /colour= passes and the run still writes
    // m/m.h.
    QTest::newRow("a template that describes none takes any argument")
        << sole + QStringList { "/key=Create New Singleton ConfigClass Wizard", "/colour=red" } << 0
        << QByteArray() << "m/m.h";
    // The flag form is refused, and the message shows the slash form to write instead.
    QTest::newRow("an option written as a flag")
        << sole + QStringList { panel, "--title=Meter" } << 1
        << QByteArray("wiz: unknown option --title=Meter (the template's option is written "
                      "/title=Meter)\n")
        << "";
    QTest::newRow("--help-template by a title typed so")
        << QStringList { "--help-template", "create c++ scripted ui/panel" } << 0 << QByteArray()
        << "";
}

void tst_cli::asPeopleType()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QByteArray, err);
    QFETCH(QString, file);
    const QString location = m_dir->path();
    // The runs start in the build directory, so its real templates are found.
    const Run run = wiz(arguments.replaceInStrings("@", location), QStringLiteral(WIZ_BUILD_DIR));
    QCOMPARE(run.status, status);
    // Exact, so a successful run must leave standard error empty.
    QCOMPARE(run.err, err);
    // With no file expected, the location must stay empty.
    if (file.isEmpty())
        QCOMPARE(wiztest::tree(location), QStringList());
    else
        QVERIFY2(QFileInfo::exists(location + "/" + file),
            qPrintable(wiztest::tree(location).join(' ')));
    if (arguments.first() == "--help-template" && status == 0)
        QVERIFY2(run.out.startsWith("Create C++ Scripted UI / Panel\n"), run.out.constData());
}

// The listing's lines ("TITLE - PATH", what was left out and why) are for
// whoever asks to see them.
void tst_cli::listingLinesOnRequest_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("rules");
    QTest::addColumn<bool>("shown");
    const QStringList run { "/path=.", "/project=p", "/key=Fixture Recorder" };
    QTest::newRow("a run") << run << "" << false;
    QTest::newRow("--list") << QStringList { "--list" } << "" << false;
    QTest::newRow("-v") << run + QStringList { "-v" } << "" << true;
    QTest::newRow("--list --verbose") << QStringList { "--list", "--verbose" } << "" << true;
    QTest::newRow("--paths") << QStringList { "--paths" } << "" << true;
    // QT_LOGGING_RULES shows the lines without -v, and in the next row hides them despite -v.
    QTest::newRow("logging rules") << run << "wiz.listing.debug=true" << true;
    QTest::newRow("logging rules over -v")
        << run + QStringList { "-v" } << "wiz.listing.debug=false" << false;
}

void tst_cli::listingLinesOnRequest()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, rules);
    QFETCH(bool, shown);
    QVERIFY(m_dir->add("recorder", "recorder.so"));
    // A 4096-byte file of x has no entry point, which gives the listing a left-out line to show.
    wiztest::writeAll(m_dir->plugins() + "/broken.so", QByteArray(4096, 'x'));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!rules.isEmpty())
        environment.insert("QT_LOGGING_RULES", rules);
    const Run run
        = wiz(arguments, m_dir->path(), QStringLiteral(WIZ_BUILD_DIR "/wiz"), environment);
    QCOMPARE(run.status, 0);
    if (!shown) {
        // When the lines are not requested, standard error is entirely empty, with nothing said
        // about the broken file either.
        QCOMPARE(run.err, QByteArray());
        return;
    }
    QVERIFY2(run.err.contains("Fixture Recorder - ./plugins/recorder.so\n"), run.err.constData());
    QVERIFY2(run.err.contains("Library ./plugins/broken.so does not have entry point "),
        run.err.constData());
}

// The user's language reaches the command line's messages, from the build
// tree, and every line of the usage text fits a terminal of 80 columns.
void tst_cli::usageInEachLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QByteArray>("refusal");
    QTest::newRow("English") << "en"
                             << QByteArray(
                                    "wiz: unknown option --dryrun (did you mean --dry-run?)\n");
    QTest::newRow("German") << "de"
                            << QByteArray(
                                   "wiz: unbekannte Option --dryrun (meinten Sie --dry-run?)\n");
}

void tst_cli::usageInEachLanguage()
{
    QFETCH(QString, language);
    QFETCH(QByteArray, refusal);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LANG gets a locale that exists for each language, and LANGUAGE names the language. LC_ALL
    // and LC_MESSAGES take precedence over LANG, so both are removed.
    environment.insert("LANG", language == "de" ? "de_DE.UTF-8" : "C.UTF-8");
    environment.insert("LANGUAGE", language);
    environment.remove("LC_ALL");
    environment.remove("LC_MESSAGES");
    const QString program = QStringLiteral(WIZ_BUILD_DIR "/wiz");
    // The refusal names only --dryrun: the unknown key is not reported, and nothing runs.
    const Run refused = wiz(
        { "/path=.", "/project=m", "/key=Nope", "--dryrun" }, m_dir->path(), program, environment);
    QCOMPARE(refused.status, 1);
    QCOMPARE(refused.err, refusal);
    const Run run = wiz({ "--help" }, m_dir->path(), program, environment);
    QCOMPARE(run.status, 0);
    const QString text = QString::fromUtf8(run.out);
    // The German text is told from the English one by a word of its own.
    QCOMPARE(text.contains(QStringLiteral("Aufruf")), language == "de");
    // Each line may be at most 80 characters, counted in UTF-16 units of the decoded text.
    for (const QString &line : text.split('\n'))
        QVERIFY2(line.size() <= 80, qPrintable(QString::number(line.size()) + ": " + line));
}

WIZ_TEST_MAIN(tst_cli)
#include "tst_cli.moc"
