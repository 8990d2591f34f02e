/*
 * Runs the built wiz program as a child process and checks its standard output, standard error,
 * exit status and the files it leaves. Each data row of cases() writes the same small template
 * folder with its own tests/ tree, and compares tests/ afterwards against the row's expected tree.
 * interruptedLeavesNothing() starts many cases and then terminates the run, to check the exit code
 * and that no scratch folder is left. helpOfAFolder() checks the help text for a folder's options
 * in English, German and Austrian German, and the refusal of a broken folder.
 */
#include "finishedrun.h"
#include "wiztest.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>

// What the author of a template folder runs, through the real program:
// wiz --test-template DIR [--bless] on a folder the test writes with its
// cases, and wiz --help-template --template DIR.
using Tree = QMap<QString, QByteArray>;
// Needed so that Tree can be a QTest column type and be read back with QFETCH.
Q_DECLARE_METATYPE(Tree)

class tst_authoring : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs each private slot as a test, and feeds a slot every row that its _data twin
    // adds.
    void cases_data();
    void cases();
    void interruptedLeavesNothing();
    void helpOfAFolder_data();
    void helpOfAFolder();

private:
    using Run = wiztest::FinishedRun;
    // language: the user's, such as "de" or "de_AT"; empty: none (English).
    static Run wiz(const QStringList &arguments, const QByteArray &language = QByteArray());
    // A template folder with a text option and a binary file, its cases the
    // files of tests below tests/.
    static void writeTemplate(const QString &folder, const Tree &tests);
    // Every file below dir with its bytes; links are left out.
    static Tree files(const QString &dir);
};

namespace {

// The explicit size of 16 keeps the embedded zero bytes, which would otherwise end the literal
// early; it serves as the template's binary file and as its expected copy.
const QByteArray logo("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
// A file of a tree written as a symbolic link to what follows.
const QByteArray linkTo("link to ");

} // namespace

// LANG and LANGUAGE both follow language, so "de" gives LANG=de.UTF-8 and LANGUAGE=de, while an
// empty one gives C.UTF-8 and an empty LANGUAGE.
tst_authoring::Run tst_authoring::wiz(const QStringList &arguments, const QByteArray &language)
{
    QProcess process;
    process.setProgram(QStringLiteral(WIZ_BUILD_DIR "/wiz"));
    process.setArguments(arguments);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LC_ALL and LC_MESSAGES are removed because they would override LANG when messages are
    // translated, and the test would then depend on the caller's locale.
    environment.remove("LC_ALL");
    environment.remove("LC_MESSAGES");
    environment.insert("LANG",
        language.isEmpty() ? QStringLiteral("C.UTF-8") : QString::fromLatin1(language + ".UTF-8"));
    environment.insert("LANGUAGE", QString::fromLatin1(language));
    process.setProcessEnvironment(environment);
    return wiztest::runToEnd(process, 60000);
}

// Every row gets the same template: a greeting option with default "Hello", a README.md with CR LF
// and LF line ends, and logo.png.
void tst_authoring::writeTemplate(const QString &folder, const Tree &tests)
{
    QVERIFY(QDir().mkpath(folder + "/files"));
    wiztest::writeAll(folder + "/template.json",
        R"({"title": "Greeter", "options": [{"name": "greeting", "default": "Hello"}]})");
    wiztest::writeAll(folder + "/files/README.md", "%{greeting}, %{name}!\r\nMade %{date}.\n");
    wiztest::writeAll(folder + "/files/logo.png", logo);
    for (auto it = tests.begin(); it != tests.end(); ++it) {
        const QString path = folder + "/tests/" + it.key();
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        // A value such as "link to /etc/hostname" becomes a symbolic link at that path, pointing
        // at /etc/hostname, instead of a file.
        if (it.value().startsWith(linkTo))
            QVERIFY(QFile::link(QString::fromUtf8(it.value().mid(linkTo.size())), path));
        else
            wiztest::writeAll(path, it.value());
    }
}

Tree tst_authoring::files(const QString &dir)
{
    Tree tree;
    // NoSymLinks leaves links out, so a tree written with a link reads back without it. Hidden
    // keeps dot files, and the keys are relative to dir, such as "plain/args".
    QDirIterator it(
        dir, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        tree.insert(QDir(dir).relativeFilePath(path), wiztest::readAll(path));
    }
    return tree;
}

void tst_authoring::cases_data()
{
    QTest::addColumn<Tree>("tests"); // below tests/; an empty tree: no tests/ at all
    QTest::addColumn<QStringList>("flags");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err"); // what standard error holds
    QTest::addColumn<Tree>("after"); // tests/ afterwards
    QTest::addColumn<QByteArray>("language"); // of the user who runs the cases
    const auto row = [](const char *name, const Tree &tests, const QStringList &flags, int status,
                         const QByteArray &out, const QByteArray &err, const Tree &after,
                         const QByteArray &language = QByteArray()) {
        QTest::newRow(name) << tests << flags << status << out << err << after << language;
    };
    // Matched with contains(), because the rest of the summary line names the folder, which
    // changes on each run.
    const QByteArray failed = "wiz: 1 of 1 test cases of ";

    // What README.md renders to for project "demo" with the default greeting; every case expects
    // the date 2000-01-01 for %{date}.
    const QByteArray readme = "Hello, demo!\r\nMade 2000-01-01.\n";
    const Tree passing { { "plain/args", "/project=demo\n" },
        { "plain/expected/README.md", readme }, { "plain/expected/logo.png", logo } };
    row("passing case", passing, {}, 0, "pass plain\n", "", passing);
    // Options and a name of its own; CR LF in args; the record .wiz is no difference.
    Tree two { { "a/args", "/project=x y\r\n/greeting=Hi\r\n" },
        { "a/expected/README.md", "Hi, x y!\r\nMade 2000-01-01.\n" },
        { "a/expected/logo.png", logo } };
    // QMap keeps its keys sorted, so "a/..." comes before "plain/...", and the expected output
    // lists "pass a" first.
    two.insert(passing);
    row("two cases, in order", two, {}, 0, "pass a\npass plain\n", "", two);

    // Three mismatches at once: a capital D in the text, an extra expected file, and a binary file
    // changed in place. The diff reports each of them in its own form.
    const Tree wrong { { "plain/args", "/project=demo\n" },
        { "plain/expected/README.md", "Hello, Demo!\r\nMade 2000-01-01.\n" },
        { "plain/expected/docs/stale.txt", "old\n" },
        { "plain/expected/logo.png", QByteArray(logo).replace("PNG", "GIF") } };
    row("failing case with its diff", wrong, {}, 1,
        "FAIL plain: the files differ\n"
        "--- a/expected/README.md\n"
        "+++ b/written/README.md\n"
        "@@ -1,2 +1,2 @@\n"
        "-Hello, Demo!\r\n"
        "+Hello, demo!\r\n"
        " Made 2000-01-01.\n"
        "only expected: docs/stale.txt\n"
        "binary files expected/logo.png and written/logo.png differ\n",
        failed, wrong);
    // --bless rewrites expected/ to match what was written: the stale file goes, the two differing
    // files are replaced, and args stays.
    Tree blessed = wrong;
    blessed.remove("plain/expected/docs/stale.txt");
    blessed["plain/expected/README.md"] = readme;
    blessed["plain/expected/logo.png"] = logo;
    row("--bless writes the tree exactly", wrong, { "--bless" }, 0, "blessed plain\n", "", blessed);
    const Tree fresh { { "new/args", "/project=demo\n" } };
    row("--bless writes a tree that was not there", fresh, { "--bless" }, 0, "blessed new\n", "",
        { { "new/args", "/project=demo\n" }, { "new/expected/README.md", readme },
            { "new/expected/logo.png", logo } });
    // Without --bless, a missing expected/ fails the case and leaves the tree as it was.
    row("no expected tree", fresh, {}, 1, "FAIL new: no folder expected/ (write it with --bless)\n",
        failed, fresh);

    // The run under test speaks English whatever the language of who runs it.
    const Tree refused { { "typo/args", "/project=demo\n/greting=Hi\n" }, { "typo/status", "1\n" },
        { "typo/stderr", "unknown option /greting=Hi (did you mean /greeting?)\n" } };
    // The case expects status 1 and a line of standard error, and it passes even under --bless and
    // language "de": the output is "pass", not "blessed", and nothing is rewritten.
    row("case expecting status and stderr", refused, { "--bless" }, 0, "pass typo\n", "", refused,
        "de");
    Tree otherLine = refused;
    otherLine["typo/stderr"] = "unknown option /greting=Hello\n";
    // The expected line must appear among the lines of the run's standard error. The failure
    // quotes the missing line and then the actual standard error, prefixed with "wiz: ".
    row("standard error without the line", otherLine, {}, 1,
        "FAIL typo: standard error lacks the line \"unknown option /greting=Hello\"\n"
        "wiz: unknown option /greting=Hi (did you mean /greeting?)\n",
        failed, otherLine);
    Tree otherStatus = refused;
    otherStatus["typo/args"] = "/project=demo\n";
    // Dropping the misspelt option makes the run succeed, which contradicts the status file's 1.
    row("success where a failure is expected", otherStatus, {}, 1,
        "FAIL typo: exit status 0, expected 1\n", failed, otherStatus);

    const Tree ownPath { { "p/args", "/project=demo\n/path=/tmp\n" } };
    // A case may not choose its own output location with /path.
    row("a location of its own", ownPath, {}, 1,
        "FAIL p: args may not hold /path: each case has its own location and runs the template "
        "under test\n",
        failed, ownPath);
    // The case's files are read through no link, as the template's are.
    row("args through a link", { { "l/args", linkTo + "/etc/hostname" } }, {}, 1,
        "FAIL l: cannot read args: it must be a file of at most 1 MiB, not a link\n", failed, {});
    // An empty tests tree means writeTemplate makes no tests/ folder at all. files() then returns
    // an empty tree, so the expected after-tree is empty too.
    row("no tests folder", {}, {}, 1, "", "/tests has no test cases: each is a folder ", {});
    // The flags follow "--test-template DIR", so the arguments are "--test-template DIR --list
    // --bless", and the row expects them refused with the tests untouched.
    row("--bless alone", passing, { "--list", "--bless" }, 1, "",
        "wiz: --bless goes with --test-template DIR\n", passing);
}

void tst_authoring::cases()
{
    QFETCH(Tree, tests);
    QFETCH(QStringList, flags);
    QFETCH(int, status);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    QFETCH(Tree, after);
    QFETCH(QByteArray, language);

    QTemporaryDir root;
    const QString folder = root.path() + "/greeter";
    writeTemplate(folder, tests);
    // Flags go after the folder argument, so each row runs wiz --test-template FOLDER plus its
    // flags.
    const Run run = wiz(QStringList { "--test-template", folder } + flags, language);
    QCOMPARE(run.out, out);
    // An empty err demands a standard error that is exactly empty; otherwise err need only appear
    // somewhere in it.
    if (err.isEmpty())
        QCOMPARE(run.err, QByteArray());
    else
        QVERIFY2(run.err.contains(err), run.err.constData());
    QCOMPARE(run.status, status);
    // The after tree shows both that failing runs change nothing and exactly what --bless wrote.
    QCOMPARE(files(folder + "/tests"), after);
    // What --bless wrote passes as it is.
    if (flags.contains("--bless") && status == 0)
        QCOMPARE(wiz({ "--test-template", folder }).status, 0);
}

// A signal ends the test with 128 + its number, and its scratch folder and
// the runs it started go with it.
void tst_authoring::interruptedLeavesNothing()
{
    // Fifty cases, c10 to c59, make the run long enough to terminate while it is partway through.
    QTemporaryDir root;
    const QString folder = root.path() + "/greeter";
    Tree tests;
    for (int i = 10; i < 60; ++i)
        tests.insert(QString("c%1/args").arg(i), "/project=demo\n");
    writeTemplate(folder, tests);
    const QString temp = root.path() + "/tmp";
    QVERIFY(QDir().mkpath(temp));

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // TMPDIR points inside the test's own temporary folder, so the run's wiz-test-* scratch
    // folders can be watched and must all be gone at the end.
    environment.insert("TMPDIR", temp);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(WIZ_BUILD_DIR "/wiz"), { "--test-template", folder });
    QVERIFY(process.waitForStarted());
    // The first case under way: the scratch folder is known to the guard.
    QTRY_VERIFY_WITH_TIMEOUT(!QDir(temp).entryList({ "wiz-test-*" }, QDir::Dirs).isEmpty()
            && QFileInfo::exists(
                temp + "/" + QDir(temp).entryList({ "wiz-test-*" }, QDir::Dirs).first() + "/0"),
        30000);
    // On Unix QProcess::terminate sends SIGTERM, which gives the 128 + SIGTERM exit code checked
    // below.
    process.terminate();
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 128 + SIGTERM);
    // Each finished case prints one line, so fewer than 50 lines shows the run stopped before all
    // fifty cases were done.
    QVERIFY(process.readAllStandardOutput().count('\n') < 50);
    // The run under way ends with it and removes its own scratch folder.
    QTRY_COMPARE_WITH_TIMEOUT(
        QDir(temp).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList(),
        30000);
}

// Each option told whole, in the user's language where the manifest has it.
void tst_authoring::helpOfAFolder_data()
{
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<QByteArray>("manifest");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");

    // The manifest covers each form of help line: a choice with and without a label, a pattern
    // with and without a message, a "when" condition, a list default, and an option that is never
    // asked. The translations give "de" and, for holder's help only, "de_AT".
    const QByteArray manifest = R"({"title": "Lib", "description": "A library.", "options": [
        {"name": "licence", "label": "&Licence", "kind": "choice", "default": "mit",
         "choices": [{"value": "mit", "label": "MIT"}, "none"]},
        {"name": "holder", "default": "Ann", "pattern": "[A-Za-z ]+", "help": "Who holds it.",
         "message": "Letters and spaces only.", "when": "licence == mit"},
        {"name": "short", "default": "x", "pattern": "[a-z]+"},
        {"name": "modules", "kind": "list", "default": ["core", "gui"]},
        {"name": "slug", "ask": false, "default": "%{name.slug}"}],
      "translations": {
        "de": {"description": "Eine Bibliothek.", "options": {
            "licence": {"label": "&Lizenz", "choices": {"none": "Keine"}},
            "holder": {"message": "Nur Buchstaben.", "help": "Wer sie h\u00e4lt."}}},
        "de_AT": {"options": {"holder": {"help": "Wer's hat."}}}}})";
    // The label "&Licence" prints as "Licence". holder has no label, so its line reads "holder."
    // followed by its help. A pattern with a message shows the message, while short shows its raw
    // pattern. The list default is joined as "core, gui".
    QTest::newRow("English") << QByteArray() << manifest << 0
                             << QByteArray("Lib\n"
                                           "A library.\n"
                                           "\n"
                                           "Folder: FOLDER\n"
                                           "Project name: any folder name\n"
                                           "Options, each given as /NAME=VALUE:\n"
                                           "  /licence=mit|none\n"
                                           "      Licence (default: mit)\n"
                                           "      Kind: choice; choices: mit (MIT), none\n"
                                           "  /holder=TEXT\n"
                                           "      holder. Who holds it. (default: Ann)\n"
                                           "      Kind: text\n"
                                           "      Value: Letters and spaces only.\n"
                                           "      Only when: licence == mit\n"
                                           "  /short=TEXT\n"
                                           "      short (default: x)\n"
                                           "      Kind: text\n"
                                           "      Value matches [a-z]+\n"
                                           "  /modules=TEXT\n"
                                           "      modules (default: core, gui)\n"
                                           "      Kind: list\n"
                                           "  /slug=TEXT\n"
                                           "      slug (default: %{name.slug})\n"
                                           "      Kind: text\n"
                                           "      Not asked nor given: always its default\n")
                             << QByteArray();
    // Text the manifest does not translate, such as "MIT", the option names and the patterns,
    // stays as written.
    const QByteArray german = "Lib\n"
                              "Eine Bibliothek.\n"
                              "\n"
                              "Ordner: FOLDER\n"
                              "Projektname: ein beliebiger Ordnername\n"
                              "Optionen, jeweils als /NAME=WERT anzugeben:\n"
                              "  /licence=mit|none\n"
                              "      Lizenz (Standard: mit)\n"
                              "      Art: choice; Auswahl: mit (MIT), none (Keine)\n"
                              "  /holder=TEXT\n"
                              "      holder. Wer sie h\xc3\xa4lt. (Standard: Ann)\n"
                              "      Art: text\n"
                              "      Wert: Nur Buchstaben.\n"
                              "      Nur wenn: licence == mit\n"
                              "  /short=TEXT\n"
                              "      short (Standard: x)\n"
                              "      Art: text\n"
                              "      Wert passt auf [a-z]+\n"
                              "  /modules=TEXT\n"
                              "      modules (Standard: core, gui)\n"
                              "      Art: list\n"
                              "  /slug=TEXT\n"
                              "      slug (Standard: %{name.slug})\n"
                              "      Art: text\n"
                              "      Weder gefragt noch anzugeben: immer ihr Standardwert\n";
    QTest::newRow("German") << QByteArray("de") << manifest << 0 << german << QByteArray();
    // de_AT replaces only holder's help, and everything else falls back to the de translation.
    QTest::newRow("Austrian over German")
        << QByteArray("de_AT") << manifest << 0
        << QByteArray(german).replace("Wer sie h\xc3\xa4lt.", "Wer's hat.") << QByteArray();
    // The name "if" makes the folder fail to load; only the start of the error is compared,
    // because the message goes on to give the reason.
    QTest::newRow("a folder with a mistake")
        << QByteArray() << QByteArray(R"({"title": "Lib", "options": [{"name": "if"}]})") << 1
        << QByteArray() << QByteArray("wiz: the template folder FOLDER cannot be used:");
}

void tst_authoring::helpOfAFolder()
{
    QFETCH(QByteArray, language);
    QFETCH(QByteArray, manifest);
    QFETCH(int, status);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);

    QTemporaryDir root;
    const QString folder = root.path() + "/lib";
    QVERIFY(QDir().mkpath(folder + "/files"));
    wiztest::writeAll(folder + "/template.json", manifest);
    wiztest::writeAll(folder + "/files/a.txt", "%{name}\n");
    const Run run = wiz({ "--help-template", "--template", folder }, language);
    // FOLDER in the expected text stands for the temporary folder's real path.
    QCOMPARE(run.out, QByteArray(out).replace("FOLDER", folder.toUtf8()));
    // startsWith() with an empty err always holds, so the rows that succeed only check standard
    // output and status.
    QVERIFY2(run.err.startsWith(QByteArray(err).replace("FOLDER", folder.toUtf8())),
        run.err.constData());
    QCOMPARE(run.status, status);
}

WIZ_TEST_MAIN(tst_authoring)
#include "tst_authoring.moc"
