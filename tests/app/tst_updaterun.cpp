/*
 * Runs the built wiz program as a child process against a throwaway plugin template. Each test
 * generates project p from template version 1.0, then drives --update, --undo or a second
 * generation against a later version. init gives every test a fresh temporary root holding the
 * plugin folder, the output folder and a working directory. writeTemplate rewrites the manifest
 * and files before each run. The wiz and environment helpers pin the plugin path, the config
 * folder, a headless platform and optionally the source date. Expectations are the exit status,
 * the verbose per-file report, the error text and the bytes left on disk.
 */
#include "fixturedir.h"
#include "spoiledrecord.h"
#include "wiztest.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <csignal>

// wiz --update and wiz --undo through the real program, on a template folder
// that the test writes in one version and then in the next.
using Tree = QMap<QString, QByteArray>;
// Registers the path-to-bytes map with Qt's meta-type system; without it QTest::addColumn<Tree>
// and QFETCH could not carry whole trees as data-driven columns.
Q_DECLARE_METATYPE(Tree)

class tst_updaterun : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function, so each one starts from an empty root and no
    // earlier project or template can leak in.
    void init();
    void update_data();
    void update();
    void dryRunPredicts();
    void undoRestores();
    void refused_data();
    void refused();
    void guidsAndDateStay();
    void listsAndComputedValuesReplay();
    void upToDateTouchesNothing();
    void gitIndexUntouched();
    void rerunReplacesAndUndoBringsBack();
    void rerunMerges();
    void finalValuesRecorded();
    void interruptedThenUndone();
    void scriptedPanelKeepsItsGuid();

private:
    // Outcome of one child process. status stays -1 when the program timed out or did not exit
    // normally, and after a timeout both output fields also stay empty.
    struct Run
    {
        int status = -1;
        QByteArray out;
        QByteArray err;
    };
    QProcessEnvironment environment(const QString &epoch = QString()) const;
    Run wiz(const QStringList &arguments, const QString &epoch = QString()) const;
    void writeTemplate(const QString &version, const Tree &files);
    // Writes the template as version 1.0 and generates project p into out; extra arguments follow
    // the three fixed ones.
    Run generate(const Tree &files, const QStringList &more = {});
    // Follows from the /path and /project arguments that generate passes, so it names the folder
    // wiz creates.
    QString project() const { return m_root->path() + "/out/p"; }
    Tree tree(bool withRecord = true) const;

    // Replaced in init; when destroyed, QTemporaryDir removes the whole root, so nothing persists
    // between tests.
    std::unique_ptr<QTemporaryDir> m_root;
};

namespace {

// Given with an explicit length of 16 because the literal holds NUL bytes that would otherwise end
// it; tests append "1" or "2" to make distinct versions, which the rows expect to be replaced or
// put in conflict rather than merged.
const QByteArray png("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16);
// A file that is not there.
const QByteArray absent("<absent>");

// Takes its argument by value, so the replace leaves the caller's bytes alone; for example
// "one\ntwo\n" becomes "one\r\ntwo\r\n".
QByteArray crLf(QByteArray lf)
{
    return lf.replace("\n", "\r\n");
}

} // namespace

void tst_updaterun::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    // writeTemplate puts the manifest and files under plugins/upd, which WIZ_PLUGIN_PATH points
    // to; out receives generated projects and work is the child's working directory.
    QVERIFY(QDir(m_root->path()).mkpath("plugins/upd/files"));
    QVERIFY(QDir(m_root->path()).mkpath("out"));
    QVERIFY(QDir(m_root->path()).mkpath("work"));
}

QProcessEnvironment tst_updaterun::environment(const QString &epoch) const
{
    // Starts from the real environment so the rest of the host settings carry over, then overrides
    // only what would let host plugins, configuration or a display affect a run.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("WIZ_PLUGIN_PATH", m_root->path() + "/plugins");
    // scriptedPanelKeepsItsGuid writes its settings file at config/zelk below this folder.
    environment.insert("XDG_CONFIG_HOME", m_root->path() + "/config");
    // With both display variables gone and the offscreen platform chosen, no window can appear;
    // the "no project, no window" row relies on this so that --update without a project fails
    // instead of asking.
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    // SOURCE_DATE_EPOCH, the reproducible-builds variable for a fixed current time, is set only
    // when a test passes an epoch; guidsAndDateStay uses it to make the generated date
    // predictable.
    if (!epoch.isEmpty())
        environment.insert("SOURCE_DATE_EPOCH", epoch);
    return environment;
}

tst_updaterun::Run tst_updaterun::wiz(const QStringList &arguments, const QString &epoch) const
{
    QProcess process;
    process.setProcessEnvironment(environment(epoch));
    process.setWorkingDirectory(m_root->path() + "/work");
    // WIZ_BUILD_DIR must be a string literal, since it is joined to "/wiz" by literal
    // concatenation.
    process.start(WIZ_BUILD_DIR "/wiz", arguments);
    Run run;
    // A run lasting over 30 seconds is killed and reaped. The returned Run keeps status -1 and
    // empty outputs, so any status comparison fails.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // A crash yields CrashExit, whose exit code is not the program's own, so it is folded into -1.
    // A normal exit keeps the real code, such as 4 in the rows that report a conflict.
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // Reading after the process has ended works because QProcess buffers both channels; callers
    // compare them by exact bytes or by substring.
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

void tst_updaterun::writeTemplate(const QString &version, const Tree &files)
{
    // Files below docs/ are written when the yes-no option "docs" is on; those
    // below raw/ are Windows-1252, those below bom/ UTF-8 with the mark. A
    // file named with %{stem} brings the text option "stem" (default "old").
    const QString folder = m_root->path() + "/plugins/upd";
    // Clears the previous version's files first, so a file dropped from the new version really
    // disappears instead of lingering from the last write.
    QDir(folder + "/files").removeRecursively();
    QByteArray rules;
    for (const char *rule : { R"({"match": "docs/**", "when": "docs"})",
             R"({"match": "raw/**", "encoding": "windows-1252"})",
             R"({"match": "bom/**", "encoding": "utf-8-bom"})" }) {
        // Every rule text starts the same way, so characters 11 to 14 begin its match pattern:
        // "docs", "raw/" and "bom/". A rule enters the manifest only when some template path
        // starts with that prefix, and rules are joined with ", " so the files array stays valid
        // JSON.
        const QByteArray prefix = QByteArray(rule).mid(11, 4);
        bool used = false;
        for (const QString &path : files.keys())
            used = used || path.startsWith(prefix);
        if (used)
            rules += QByteArray(rules.isEmpty() ? "" : ", ") + rule;
    }
    // The stem option is declared only when some path uses %{stem}; other templates get a manifest
    // with the docs option alone.
    bool stem = false;
    for (const QString &path : files.keys())
        stem = stem || path.contains("%{stem}");
    // The docs option always exists and defaults to true, which is why a row can pass /docs=false
    // and see the docs files removed.
    const QByteArray manifest = "{\"title\": \"Update Sample\", \"version\": \"" + version.toUtf8()
        + R"(", "options": [{"name": "docs", "kind": "yes-no", "default": true})"
        + (stem ? R"(, {"name": "stem", "default": "old"})" : "") + "], \"files\": [" + rules
        + "]}\n";
    wiztest::writeAll(folder + "/template.json", manifest);
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        // Nested paths such as docs/guide.md or src/%{stem}.txt need their parent folders before
        // writeAll can create the file.
        QDir().mkpath(QFileInfo(folder + "/files/" + it.key()).absolutePath());
        wiztest::writeAll(folder + "/files/" + it.key(), it.value());
    }
}

tst_updaterun::Run tst_updaterun::generate(const Tree &files, const QStringList &more)
{
    // Always version 1.0, which the conflict rows expect to see as "base 1.0" in their markers.
    // Calling generate again rewrites the template back to 1.0 with the given files.
    writeTemplate("1.0", files);
    return wiz(
        QStringList { "/path=" + m_root->path() + "/out", "/project=p", "/key=Update Sample" }
        + more);
}

Tree tst_updaterun::tree(bool withRecord) const
{
    // Forwards the flag unchanged; the default true is what the dry-run, undo, refusal and
    // interruption tests compare.
    return wiztest::contents(project(), withRecord);
}

void tst_updaterun::update_data()
{
    // edits: what the user did after the first run (absent: deleted);
    // expected: files afterwards (absent: gone), the rest as the user left them.
    QTest::addColumn<Tree>("first");
    QTest::addColumn<Tree>("edits");
    QTest::addColumn<Tree>("second");
    QTest::addColumn<QStringList>("flags");
    QTest::addColumn<int>("status");
    // report is the exact -v output, one action and project-relative path per line; status is 4 in
    // exactly the rows whose report holds a conflict line.
    QTest::addColumn<QByteArray>("report");
    QTest::addColumn<Tree>("expected");

    // yours changes line two, theirs changes line five and appends a sixth, and clash changes line
    // two differently. So yours with theirs merges cleanly, while yours with clash collides; all
    // are CR LF.
    const QByteArray a = crLf("one\ntwo\nthree\nfour\nfive\n");
    const QByteArray yours = crLf("one\nTWO\nthree\nfour\nfive\n");
    const QByteArray theirs = crLf("one\ntwo\nthree\nfour\nFIVE\nsix\n");
    const QByteArray clash = crLf("one\n2\nthree\nfour\nfive\n");
    const Tree base { { "a.txt", a }, { "docs/guide.md", "guide\n" } };

    // Traced: base "two" becomes "TWO" in yours, while theirs turns "five" into "FIVE" and adds
    // "six". The lines differ, so the merge keeps TWO and takes FIVE and six; guide.md is the same
    // in both versions and src/new.c exists only in 1.1.
    QTest::newRow("disjoint edits merge, a new file is created")
        << base << Tree { { "a.txt", yours } }
        << Tree { { "a.txt", theirs }, { "docs/guide.md", "guide\n" }, { "src/new.c", "int x;\n" } }
        << QStringList() << 0
        << QByteArray("merge p/a.txt\nunchanged p/docs/guide.md\ncreate p/src/new.c\n")
        << Tree { { "a.txt", crLf("one\nTWO\nthree\nfour\nFIVE\nsix\n") },
               { "src/new.c", "int x;\n" } };
    // Both sides changed line two, so the file gets diff3-style markers: yours, then the base
    // labelled with the first version, then the template labelled with the second. Each line ends
    // in CR LF like the file.
    QTest::newRow("same line on both sides: markers in CR LF")
        << base << Tree { { "a.txt", yours } }
        << Tree { { "a.txt", clash }, { "docs/guide.md", "guide\n" } } << QStringList() << 4
        << QByteArray("conflict p/a.txt\nunchanged p/docs/guide.md\n")
        << Tree { { "a.txt",
               crLf("one\n<<<<<<< yours\nTWO\n||||||| base 1.0\ntwo\n=======\n2\n>>>>>>> template "
                    "1.1\n"
                    "three\nfour\nfive\n") } };
    // With --conflict=template the same collision resolves to the template's text, reported as a
    // plain merge with status 0; the user's TWO does not survive.
    QTest::newRow("same line, --conflict=template")
        << base << Tree { { "a.txt", yours } }
        << Tree { { "a.txt", clash }, { "docs/guide.md", "guide\n" } }
        << QStringList { "--conflict=template" } << 0
        << QByteArray("merge p/a.txt\nunchanged p/docs/guide.md\n") << Tree { { "a.txt", clash } };
    // Base and template are LF while the user turned the file into CR LF. The endings are not
    // treated as a conflicting edit, and the merged result keeps the user's CR LF.
    QTest::newRow("user's LF to CR LF merges cleanly")
        << Tree { { "a.txt", "one\ntwo\nthree\nfour\nfive\n" } } << Tree { { "a.txt", yours } }
        << Tree { { "a.txt", "one\ntwo\nthree\nfour\nFIVE\nsix\n" } } << QStringList() << 0
        << QByteArray("merge p/a.txt\n")
        << Tree { { "a.txt", crLf("one\nTWO\nthree\nfour\nFIVE\nsix\n") } };
    // The bytes are not valid UTF-8; the raw/ rule has wiz read them as Windows-1252. Every byte
    // is kept exactly, with the user's "!" and the template's new last line both present.
    QTest::newRow("windows-1252 bytes survive")
        << Tree { { "raw/w.txt", "caf\xE9\r\n\x80\r\nend\r\n" } }
        << Tree { { "raw/w.txt", "caf\xE9!\r\n\x80\r\nend\r\n" } }
        << Tree { { "raw/w.txt", "caf\xE9\r\n\x80\r\nend\r\n\x93q\x94\r\n" } } << QStringList() << 0
        << QByteArray("merge p/raw/w.txt\n")
        << Tree { { "raw/w.txt", "caf\xE9!\r\n\x80\r\nend\r\n\x93q\x94\r\n" } };
    // The mark begins all three versions; the result keeps exactly one at the start while taking
    // ONE from the user and three from the template.
    QTest::newRow("the byte-order mark survives")
        << Tree { { "bom/b.txt",
               "\xEF\xBB\xBF"
               "one\r\ntwo\r\n" } }
        << Tree { { "bom/b.txt",
               "\xEF\xBB\xBF"
               "ONE\r\ntwo\r\n" } }
        << Tree { { "bom/b.txt",
               "\xEF\xBB\xBF"
               "one\r\ntwo\r\nthree\r\n" } }
        << QStringList() << 0 << QByteArray("merge p/bom/b.txt\n")
        << Tree { { "bom/b.txt",
               "\xEF\xBB\xBF"
               "ONE\r\ntwo\r\nthree\r\n" } };
    // edits is empty, so the picture is still as generated and the new version simply replaces it.
    QTest::newRow("untouched picture is replaced")
        << Tree { { "logo.png", png } } << Tree() << Tree { { "logo.png", png + "2" } }
        << QStringList() << 0 << QByteArray("replace p/logo.png\n")
        << Tree { { "logo.png", png + "2" } };
    // On a binary conflict the user's picture stays in place and the template's copy is written
    // under .wiz/update; update() checks that copy by reading the file directly.
    QTest::newRow("picture changed on both sides: yours stays, the template's beside the record")
        << Tree { { "logo.png", png } } << Tree { { "logo.png", png + "1" } }
        << Tree { { "logo.png", png + "2" } } << QStringList() << 4
        << QByteArray("conflict p/logo.png\n")
        << Tree { { "logo.png", png + "1" }, { ".wiz/update/logo.png", png + "2" } };
    // Without a flag, a file the user deleted is not recreated even though the template changed
    // it.
    QTest::newRow("deleted by the user stays deleted")
        << base << Tree { { "a.txt", absent } }
        << Tree { { "a.txt", theirs }, { "docs/guide.md", "guide\n" } } << QStringList() << 0
        << QByteArray("skip-deleted p/a.txt\nunchanged p/docs/guide.md\n")
        << Tree { { "a.txt", absent } };
    QTest::newRow("--restore-deleted brings it back")
        << base << Tree { { "a.txt", absent } }
        << Tree { { "a.txt", theirs }, { "docs/guide.md", "guide\n" } }
        << QStringList { "--restore-deleted" } << 0
        << QByteArray("create p/a.txt\nunchanged p/docs/guide.md\n")
        << Tree { { "a.txt", theirs } };
    // Both files are missing from version 1.1: a.txt was never edited and is removed, b.txt was
    // edited and is reported kept.
    QTest::newRow("dropped by the template: untouched removed, edited kept")
        << Tree { { "a.txt", a }, { "b.txt", "b\n" }, { "docs/guide.md", "guide\n" } }
        << Tree { { "b.txt", "mine\n" } } << Tree { { "docs/guide.md", "guide\n" } }
        << QStringList() << 0
        << QByteArray("remove p/a.txt\nkept p/b.txt\nunchanged p/docs/guide.md\n")
        << Tree { { "a.txt", absent }, { "b.txt", "mine\n" } };
    // The same files are used both times and only the option flips, so files matched by the docs
    // rule are removed and the rest stay unchanged.
    QTest::newRow("a yes-no option turned off removes its files")
        << base << Tree() << base << QStringList { "/docs=false" } << 0
        << QByteArray("unchanged p/a.txt\nremove p/docs/guide.md\n")
        << Tree { { "docs/guide.md", absent } };
    // /stem=new maps the template path to src/new.txt. The user's edit in src/old.txt is merged
    // with the template's change under the new name, and the old file is deleted.
    QTest::newRow("renamed by an option: your edits move, the old name goes")
        << Tree { { "src/%{stem}.txt", a } } << Tree { { "src/old.txt", yours } }
        << Tree { { "src/%{stem}.txt", theirs } } << QStringList { "/stem=new" } << 0
        << QByteArray("rename p/src/new.txt from p/src/old.txt\n")
        << Tree { { "src/old.txt", absent },
               { "src/new.txt", crLf("one\nTWO\nthree\nfour\nFIVE\nsix\n") } };
    // n.txt did not exist in 1.0, so the base section between the ||||||| and ======= lines is
    // empty, while both sides' texts are kept in full.
    QTest::newRow("added on both sides: a conflict that keeps all of yours")
        << base << Tree { { "n.txt", "mine\n" } }
        << Tree { { "a.txt", a }, { "docs/guide.md", "guide\n" }, { "n.txt", "theirs\n" } }
        << QStringList() << 4
        << QByteArray("unchanged p/a.txt\nunchanged p/docs/guide.md\nconflict p/n.txt\n")
        << Tree { { "n.txt",
               "<<<<<<< yours\nmine\n||||||| base 1.0\n=======\ntheirs\n>>>>>>> template 1.1\n" } };
}

void tst_updaterun::update()
{
    QFETCH(Tree, first);
    QFETCH(Tree, edits);
    QFETCH(Tree, second);
    QFETCH(QStringList, flags);
    QFETCH(int, status);
    QFETCH(QByteArray, report);
    QFETCH(Tree, expected);

    // Generation must succeed and leave the .wiz/project.json record before any edit is applied.
    const Run made = generate(first);
    QVERIFY2(made.status == 0, made.err.constData());
    QVERIFY(QFileInfo::exists(project() + "/.wiz/project.json"));
    // Edits are applied as a user would make them: absent deletes the file, and any other value
    // overwrites or creates it.
    for (auto it = edits.cbegin(); it != edits.cend(); ++it) {
        if (it.value() == absent)
            QVERIFY(QFile::remove(project() + '/' + it.key()));
        else
            wiztest::writeAll(project() + '/' + it.key(), it.value());
    }
    // Snapshot after the edits, so expected only has to name what the update changes; every other
    // file must stay exactly as the user left it.
    Tree after = tree(false);
    writeTemplate("1.1", second);

    const Run run = wiz(QStringList { "--update", project(), "-v" } + flags);
    QVERIFY2(run.status == status, run.err.constData());
    QCOMPARE(run.out, report);
    // Folds expected into the snapshot: absent removes a path, an ordinary path takes the new
    // bytes, and a .wiz/ path is read and compared on disk instead of being added.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        if (it.value() == absent)
            after.remove(it.key());
        else if (!it.key().startsWith(".wiz/"))
            after.insert(it.key(), it.value());
        else
            QCOMPARE(wiztest::readAll(project() + '/' + it.key()), it.value());
    }
    QCOMPARE(tree(false), after);
    const QJsonObject record
        = QJsonDocument::fromJson(wiztest::readAll(project() + "/.wiz/project.json")).object();
    // The record moves to version 1.1 in every row, including the ones that end in a conflict with
    // status 4.
    QCOMPARE(record.value("template").toObject().value("version").toString(), QString("1.1"));
}

void tst_updaterun::dryRunPredicts()
{
    // One of each outcome: a.txt edited by the user and extended by the template, b.txt dropped,
    // c.txt new, and logo.png changed on both sides.
    const Tree first { { "a.txt", "one\ntwo\n" }, { "b.txt", "b\n" }, { "logo.png", png } };
    QCOMPARE(generate(first).status, 0);
    wiztest::writeAll(project() + "/a.txt", "ONE\ntwo\n");
    wiztest::writeAll(project() + "/logo.png", png + "1");
    writeTemplate(
        "1.1", { { "a.txt", "one\ntwo\nthree\n" }, { "logo.png", png + "2" }, { "c.txt", "c\n" } });
    const Tree before = tree();
    // Without -v the dry run must still print the same report the real run prints with -v. The
    // tree, record included, must stay as it was.
    const Run dry = wiz({ "--update", project(), "--dry-run" });
    QCOMPARE(tree(), before);
    const Run real = wiz({ "--update", project(), "-v" });
    // A dry run still returns 4, because it predicts the picture conflict.
    QCOMPARE(dry.status, 4);
    QCOMPARE(real.status, dry.status);
    QCOMPARE(real.out, dry.out);
    QCOMPARE(real.out,
        QByteArray("merge p/a.txt\nremove p/b.txt\ncreate p/c.txt\nconflict p/logo.png\n"));
}

void tst_updaterun::undoRestores()
{
    const Tree first { { "a.txt", "one\ntwo\n" }, { "b.txt", "b\n" } };
    QCOMPARE(generate(first).status, 0);
    wiztest::writeAll(project() + "/a.txt", "one\nTWO\n");
    // Taken after the user's edit but before the update; a full undo returns exactly here, record
    // included.
    const Tree before = tree();
    writeTemplate("1.1", { { "a.txt", "one\n2\n" }, { "sub/c.txt", "c\n" } });
    QCOMPARE(wiz({ "--update", project() }).status, 4);
    // Refused while the markers are there.
    const Run again = wiz({ "--update", project() });
    QCOMPARE(again.status, 1);
    QVERIFY2(again.err.contains("a.txt still holds the conflict markers"), again.err.constData());

    // An edit since the update stops the undo, which changes nothing.
    wiztest::writeAll(project() + "/sub/c.txt", "edited\n");
    const Tree edited = tree();
    // sub/c.txt was created by the update and then edited, so a plain undo would lose that edit
    // and refuses with status 1.
    const Run refused = wiz({ "--undo", project() });
    QCOMPARE(refused.status, 1);
    QVERIFY2(
        refused.err.contains("sub/c.txt was changed since the update"), refused.err.constData());
    QCOMPARE(tree(), edited);

    // --force overrides the refusal: the user's a.txt comes back, the created sub/c.txt goes along
    // with its edit, and the record is restored.
    QCOMPARE(wiz({ "--undo", project(), "--force" }).status, 0);
    QCOMPARE(tree(), before);
    // After one undo, a second finds nothing left to take back.
    const Run second = wiz({ "--undo", project() });
    QCOMPARE(second.status, 1);
    QVERIFY2(second.err.contains("nothing to undo"), second.err.constData());
}

void tst_updaterun::refused_data()
{
    QTest::addColumn<QString>("spoil");
    QTest::addColumn<QByteArray>("cause");
    QTest::newRow("tampered base") << "tamper" << QByteArray("does not match its hash");
    QTest::newRow("no record") << "no record" << QByteArray("holds no record");
    QTest::newRow("older template") << "older" << QByteArray("is version 0.9, older than 1.0");
    // A path the record names: outside the project, or unfit for a name.
    for (const char *path : { "../a.txt", "/tmp/a.txt", "a\\u0000.txt", "a\\u001b[2J.txt" })
        QTest::addRow("record path %s", path)
            << QString("path ") + path << QByteArray("not below the project folder");
    QTest::newRow("unknown template") << "title" << QByteArray("no template is titled \"Gone\"");
    // Without a project only a window can ask for it.
    QTest::newRow("no project, no window")
        << "bare" << QByteArray("--update needs a value: --update PROJECT");
}

void tst_updaterun::refused()
{
    QFETCH(QString, spoil);
    QFETCH(QByteArray, cause);
    QCOMPARE(generate({ { "a.txt", "a\n" } }).status, 0);
    // Version 0.9 only for the "older" row, making the template older than the recorded 1.0. Every
    // other row offers a valid newer template, so only the spoiled record can cause the refusal.
    writeTemplate(spoil == "older" ? "0.9" : "1.1", { { "a.txt", "A\n" } });
    const QString json = project() + "/.wiz/project.json";
    QVERIFY(wiztest::spoilRecord(project(), spoil));
    // Path rows replace the quoted "a.txt" in the record text with what follows the five-character
    // "path " prefix; for example "path ../a.txt" yields "../a.txt".
    if (spoil.startsWith("path "))
        wiztest::writeAll(
            json, wiztest::readAll(json).replace("\"a.txt\"", '"' + spoil.mid(5).toUtf8() + '"'));
    const Tree before = tree();
    const Run run
        = wiz(spoil == "bare" ? QStringList { "--update" } : QStringList { "--update", project() });
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(cause), run.err.constData());
    // Exactly one "wiz: " prefix: the refusal is reported as a single message.
    QCOMPARE(run.err.count("wiz: "), 1);
    // Nothing may change on refusal, the record included.
    QCOMPARE(tree(), before);
}

// A list keeps its values, a comma inside one included, and an option the
// template computes is computed again rather than given.
void tst_updaterun::listsAndComputedValuesReplay()
{
    const QString folder = m_root->path() + "/plugins/upd";
    // Writes a manifest with no files array plus the m.txt template; the extra text given for 1.1
    // makes the file differ, so the update replaces it.
    const auto write = [&](const QByteArray &version, const QByteArray &extra) {
        wiztest::writeAll(folder + "/template.json",
            R"({"title": "Update Sample", "version": ")" + version + R"(", "options": [
                {"name": "modules", "kind": "list", "default": []},
                {"name": "slug", "ask": false, "default": "%{name.snake}"}]})");
        QVERIFY(QDir().mkpath(folder + "/files"));
        wiztest::writeAll(
            folder + "/files/m.txt", "%{for m in modules}[%{m}]\n%{endfor}%{slug}\n" + extra);
    };
    write("1.0", "");
    // The C++ "\\," reaches wiz as "\," which escapes the comma, so the list is a and "b,c". slug
    // comes from %{name.snake} with project name p, giving the last line "p".
    QCOMPARE(wiz({ "/path=" + m_root->path() + "/out", "/project=p", "/key=Update Sample",
                     "/modules=a,b\\,c" })
                 .status,
        0);
    QCOMPARE(wiztest::readAll(project() + "/m.txt"), QByteArray("[a]\n[b,c]\np\n"));
    write("1.1", "v1.1\n");
    // The update gets neither /modules nor slug, yet the output shows both replayed.
    const Run run = wiz({ "--update", project(), "-v" });
    QVERIFY2(run.status == 0, run.err.constData());
    QCOMPARE(run.out, QByteArray("replace p/m.txt\n"));
    QCOMPARE(wiztest::readAll(project() + "/m.txt"), QByteArray("[a]\n[b,c]\np\nv1.1\n"));
}

void tst_updaterun::guidsAndDateStay()
{
    const Tree first { { "id.txt", "%{guid.1} %{guid.2} %{date}\n" }, { "a.txt", "a\n" } };
    writeTemplate("1.0", first);
    // The test checks only that id.txt ends with the date 2000-01-01 printed for this epoch.
    QCOMPARE(
        wiz({ "/path=" + m_root->path() + "/out", "/project=p", "/key=Update Sample" }, "946684800")
            .status,
        0);
    const QByteArray id = wiztest::readAll(project() + "/id.txt");
    QVERIFY(id.endsWith(" 2000-01-01\n"));
    writeTemplate("1.1", { { "id.txt", "%{guid.1} %{guid.2} %{date}\n" }, { "a.txt", "A\n" } });
    // A year later.
    const Run run = wiz({ "--update", project(), "-v" }, "978307200");
    QCOMPARE(run.status, 0);
    // id.txt is reported unchanged and stays byte-equal, so the guids and date come back from the
    // record rather than being regenerated under the later epoch. Only a.txt changed in the
    // template.
    QCOMPARE(run.out, QByteArray("replace p/a.txt\nunchanged p/id.txt\n"));
    QCOMPARE(wiztest::readAll(project() + "/id.txt"), id);
    // Generating again keeps them too.
    QCOMPARE(wiz({ "/path=" + m_root->path() + "/out", "/project=p", "/key=Update Sample", "-v" },
                 "946684800")
                 .out,
        QByteArray("unchanged p/a.txt\nunchanged p/id.txt\n"));
}

void tst_updaterun::upToDateTouchesNothing()
{
    QCOMPARE(generate({ { "a.txt", "a\n" }, { "b.txt", "b\n" } }).status, 0);
    wiztest::writeAll(project() + "/b.txt", "mine\n");
    // Times of every file, the record included, taken after the user's edit of b.txt.
    QMap<QString, QDateTime> times;
    for (const QString &name : wiztest::tree(project(), true))
        times.insert(name, QFileInfo(project() + '/' + name).lastModified());
    // The pause lets any rewrite carry a later modification time than the one saved.
    QTest::qSleep(20);
    // The template is still the generated 1.0, so there is nothing to update.
    const Run run = wiz({ "--update", project(), "-v" });
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, QByteArray("unchanged p/a.txt\nkept p/b.txt\n"));
    for (auto it = times.cbegin(); it != times.cend(); ++it)
        QCOMPARE(QFileInfo(project() + '/' + it.key()).lastModified(), it.value());
}

void tst_updaterun::gitIndexUntouched()
{
    // A dirty work tree is fine, and the update writes nothing to its index.
    QCOMPARE(generate({ { "a.txt", "one\ntwo\n" } }).status, 0);
    // The -c options give commit an identity without any global git configuration; the lambda
    // returns false on a timeout or a nonzero exit.
    const auto git = [this](const QStringList &arguments) {
        QProcess process;
        process.setWorkingDirectory(project());
        process.start(
            "git", QStringList { "-c", "user.name=t", "-c", "user.email=t@e" } + arguments);
        return process.waitForFinished(30000) && process.exitCode() == 0;
    };
    QVERIFY(git({ "init", "-q" }));
    QVERIFY(git({ "add", "-A" }));
    QVERIFY(git({ "commit", "-q", "-m", "made" }));
    wiztest::writeAll(project() + "/a.txt", "ONE\ntwo\n");
    // Taken after the unstaged edit: a.txt is modified in the work tree but not in the index.
    const QByteArray index = wiztest::readAll(project() + "/.git/index");
    writeTemplate("1.1", { { "a.txt", "one\ntwo\nthree\n" } });
    QCOMPARE(wiz({ "--update", project() }).status, 0);
    QCOMPARE(wiztest::readAll(project() + "/a.txt"), QByteArray("ONE\ntwo\nthree\n"));
    QCOMPARE(wiztest::readAll(project() + "/.git/index"), index);
}

// Undo takes back all the rerun changed, not only the edits it names: a
// file only the template changed, and one it created.
void tst_updaterun::rerunReplacesAndUndoBringsBack()
{
    QCOMPARE(generate({ { "a.txt", "one\n" }, { "b.txt", "b\n" } }).status, 0);
    wiztest::writeAll(project() + "/a.txt", "my own\n");
    // edited and record are what undo must restore after the rerun.
    const Tree edited = tree(false);
    const QByteArray record = wiztest::readAll(project() + "/.wiz/project.json");
    // A plain generate over the existing project replaces files outright: a.txt goes back to
    // "one", b.txt takes B, c.txt is created, and stderr names the lost edits and the undo
    // command.
    const Run again = generate({ { "a.txt", "one\n" }, { "b.txt", "B\n" }, { "c.txt", "c\n" } });
    QCOMPARE(again.status, 0);
    QCOMPARE(tree(false), Tree({ { "a.txt", "one\n" }, { "b.txt", "B\n" }, { "c.txt", "c\n" } }));
    QVERIFY2(again.err.contains("wiz: your edits of a.txt were replaced; wiz --undo "
                 + project().toUtf8() + " brings them back\n"),
        again.err.constData());
    // Undo removes c.txt, restores b.txt and the user's a.txt, and writes back the same record
    // bytes.
    QCOMPARE(wiz({ "--undo", project() }).status, 0);
    QCOMPARE(tree(false), edited);
    QCOMPARE(wiztest::readAll(project() + "/.wiz/project.json"), record);
}

void tst_updaterun::rerunMerges()
{
    // --existing=merge: generating again is an update, with the options given.
    QCOMPARE(generate({ { "a.txt", "one\ntwo\n" }, { "docs/d.md", "d\n" } }).status, 0);
    wiztest::writeAll(project() + "/a.txt", "ONE\ntwo\n");
    writeTemplate("1.1", { { "a.txt", "one\ntwo\nthree\n" }, { "docs/d.md", "d\n" } });
    // /docs=no turns the docs option off for this run, so d.md is removed while a.txt is merged.
    const Run run = wiz({ "/path=" + m_root->path() + "/out", "/project=p", "/key=Update Sample",
        "--existing=merge", "/docs=no", "-v" });
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, QByteArray("merge p/a.txt\nremove p/docs/d.md\n"));
    QCOMPARE(wiztest::readAll(project() + "/a.txt"), QByteArray("ONE\ntwo\nthree\n"));
}

void tst_updaterun::finalValuesRecorded()
{
    // A list keeps its items, commas and all; a computed option its value as
    // the files have it, and one that is never asked is computed again.
    const QString folder = m_root->path() + "/plugins/upd";
    const auto write = [&](const QByteArray &version, const QByteArray &more) {
        wiztest::writeAll(folder + "/template.json",
            "{\"title\": \"Update Sample\", \"version\": \"" + version + R"(", "options": [
                {"name": "modules", "kind": "list", "default": ["a"]},
                {"name": "module", "default": "%{name}_core"},
                {"name": "guard", "ask": false, "default": "%{module.upper}_H"}]})");
        wiztest::writeAll(
            folder + "/files/m.txt", "%{for m in modules}[%{m}]%{endfor} %{guard}\n" + more);
    };
    write("1.0", "");
    // "x\\,y,z" reaches wiz as x\,y,z, giving the items "x,y" and "z".
    const Run made = wiz({ "/path=" + m_root->path() + "/out", "/project=p", "/key=Update Sample",
        "/modules=x\\,y,z" });
    QVERIFY2(made.status == 0, made.err.constData());
    const QJsonObject record
        = QJsonDocument::fromJson(wiztest::readAll(project() + "/.wiz/project.json")).object();
    // module, with a computed default, is recorded as p_core from name p. guard is recorded as
    // P_CORE_H, the upper-cased module with _H.
    QCOMPARE(record.value("options").toObject(),
        QJsonObject({ { "modules", QJsonArray { "x,y", "z" } }, { "module", "p_core" },
            { "guard", "P_CORE_H" } }));
    write("1.1", "more\n");
    const Run run = wiz({ "--update", project(), "-v" });
    QVERIFY2(run.status == 0, run.err.constData());
    QCOMPARE(run.out, QByteArray("replace p/m.txt\n"));
    QCOMPARE(wiztest::readAll(project() + "/m.txt"), QByteArray("[x,y][z] P_CORE_H\nmore\n"));
}

void tst_updaterun::interruptedThenUndone()
{
    // SIGTERM while the update writes its files: no temporary file stays,
    // every file is whole, old or new, and wiz --undo brings the tree back,
    // files the update had not reached yet included.
    Tree first, second;
    // All six files are extended in 1.1 and g.txt is added, so seven files change in total; that
    // is the bound the reached count must stay under.
    for (const char *name : { "a.txt", "b.txt", "c.txt", "d.txt", "e.txt", "f.txt" }) {
        first.insert(name, "one\ntwo\n");
        second.insert(name, "one\ntwo\nthree\n");
    }
    second.insert("g.txt", "new\n");
    QCOMPARE(generate(first).status, 0);
    // The user's edit makes the update merge a.txt, giving "ONE\ntwo\nthree\n" once it is reached.
    wiztest::writeAll(project() + "/a.txt", "ONE\ntwo\n");
    const Tree before = tree();
    writeTemplate("1.1", second);

    QProcessEnvironment slow = environment();
    // The variables pass the project prefix and a 300 ms value to the preloaded fixture library;
    // the checks below need the update still writing when the signal arrives.
    slow.insert("LD_PRELOAD", wiztest::FixtureDir::fixturePath("fulldisk"));
    slow.insert("WIZ_FULL_PREFIX", project() + '/');
    slow.insert("WIZ_SLOW_MS", "300");
    // AddressSanitizer aborts by default when another preloaded library precedes its runtime;
    // turning off the link-order check, appended after the existing options, keeps sanitized
    // builds running.
    slow.insert("ASAN_OPTIONS", slow.value("ASAN_OPTIONS") + ":verify_asan_link_order=0");
    QProcess run;
    run.setProcessEnvironment(slow);
    run.setWorkingDirectory(m_root->path() + "/work");
    run.start(WIZ_BUILD_DIR "/wiz", { "--update", project() });
    QVERIFY(run.waitForStarted());
    // Until the first file of the project shows the template's new text.
    const auto busy = [&] {
        for (const QString &name : first.keys()) {
            if (wiztest::readAll(project() + '/' + name).endsWith("three\n"))
                return true;
        }
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(busy(), 20000);
    QCOMPARE(::kill(pid_t(run.processId()), SIGTERM), 0);
    QVERIFY(run.waitForFinished(10000));
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    // A normal exit with code 128 + SIGTERM, that is 143, shows that wiz caught the signal and
    // exited by itself instead of being killed by it.
    QCOMPARE(run.exitCode(), 128 + SIGTERM);

    // The only new files allowed are in the undo store: names of 64 lowercase hex digits under
    // files/, record.json and undo.json.
    static const QRegularExpression undoFile(
        "\\A\\.wiz/undo/(files/[0-9a-f]{64}|record\\.json|undo\\.json)\\z");
    int reached = 0;
    // A file counts as reached when it holds its new text, the merged text in a.txt's case. Any
    // other file must hold its old bytes or belong to the undo store, so no partial write or
    // temporary file remains.
    for (const QString &name : wiztest::tree(project(), true)) {
        const QByteArray bytes = wiztest::readAll(project() + '/' + name);
        if (second.contains(name) && bytes == second.value(name)) {
            ++reached;
            continue;
        }
        if (name == "a.txt" && bytes == "ONE\ntwo\nthree\n") {
            ++reached;
            continue;
        }
        QVERIFY2(before.value(name) == bytes || undoFile.match(name).hasMatch(), qPrintable(name));
    }
    QVERIFY(reached > 0);
    // A count strictly between zero and the seven changed files proves the signal landed in the
    // middle of the update.
    QVERIFY2(reached < int(second.size()), "the update ended before the signal");

    // Undo without --force must bring back every file and the record, including files the update
    // had not yet reached.
    const Run undone = wiz({ "--undo", project() });
    QVERIFY2(undone.status == 0, undone.err.constData());
    QCOMPARE(tree(), before);
}

void tst_updaterun::scriptedPanelKeepsItsGuid()
{
    // Unattended without a title, the details dialog is closed as by Escape
    // and its stored choice asks for the project files; an update asks again
    // and gets the same answer.
    QVERIFY(QDir(m_root->path()).mkpath("config/zelk"));
    wiztest::writeAll(
        m_root->path() + "/config/zelk/wiz.conf", "[General]\nzelk_script_wizard_sln=1\n");
    const QStringList make { "/path=" + m_root->path() + "/out", "/project=meter",
        "/key=Create C++ Scripted UI / Panel" };
    const Run made = wiz(make);
    QVERIFY2(made.status == 0, made.err.constData());
    const QString folder = m_root->path() + "/out/meter";
    const QJsonObject record
        = QJsonDocument::fromJson(wiztest::readAll(folder + "/.wiz/project.json")).object();
    QCOMPARE(record.value("template").toObject().value("kind").toString(), QString("library"));
    // The first recorded guid, 36 characters long, must appear case-insensitively in both the .sln
    // and the .vcxproj.
    const QByteArray guid = record.value("guids").toArray().first().toString().toUtf8();
    QCOMPARE(guid.size(), 36);
    const QByteArray sln = wiztest::readAll(folder + "/meter.sln");
    const QByteArray vcxproj = wiztest::readAll(folder + "/meter.vcxproj");
    QVERIFY2(sln.toLower().contains(guid.toLower()), sln.constData());
    QVERIFY2(vcxproj.toLower().contains(guid.toLower()), vcxproj.constData());

    // The appended line marks meter.cpp as user-edited, so the update must report it kept and
    // leave its bytes alone.
    wiztest::writeAll(folder + "/meter.cpp", wiztest::readAll(folder + "/meter.cpp") + "// mine\n");
    const QByteArray cpp = wiztest::readAll(folder + "/meter.cpp");
    const Run update = wiz({ "--update", folder, "-v" });
    QVERIFY2(update.status == 0, update.err.constData());
    // Checked with contains because the report may hold lines for other generated files.
    for (const char *line : { "kept meter/meter.cpp\n", "unchanged meter/meter.sln\n",
             "unchanged meter/meter.vcxproj\n", "unchanged meter/docs/meter.md\n" })
        QVERIFY2(update.out.contains(line), update.out.constData());
    QVERIFY2(!update.out.contains("replace") && !update.out.contains("conflict"),
        update.out.constData());
    QCOMPARE(wiztest::readAll(folder + "/meter.sln"), sln);
    QCOMPARE(wiztest::readAll(folder + "/meter.vcxproj"), vcxproj);
    QCOMPARE(wiztest::readAll(folder + "/meter.cpp"), cpp);

    // Generating again is the same run: the project keeps its identity.
    const Run again = wiz(make + QStringList { "-v" });
    QVERIFY2(again.status == 0, again.err.constData());
    QVERIFY2(again.out.contains("unchanged meter/meter.sln\n"), again.out.constData());
}

WIZ_TEST_MAIN(tst_updaterun)
#include "tst_updaterun.moc"
