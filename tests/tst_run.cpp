/*
 * Each test works in its own temporary folder. sinkModes sends one file through offerComposed and
 * then commit in each fileSink mode, and checks the bytes on disk after each step, the held list
 * and the single recorded outcome. It then offers a path that climbs out of the location.
 * snapshotFindsOwnWrites takes a folderSnapshot before and after some writes and compares the two.
 * entryPointsWithoutWidgets calls the host entry points with a sink active and with none, and
 * checks which widget library is loaded.
 */
#include "files.h"
#include "filesink.h"
#include "foldersnapshot.h"
#include "hostentrypoints.h"
#include "testmain.h"

// The run's pieces without a template: what the sink does with a file in
// each mode, what the folder comparison finds, and the entry points.
class tst_run : public QObject
{
    Q_OBJECT

private slots:
    void sinkModes_data();
    void sinkModes();
    void snapshotFindsOwnWrites();
    void entryPointsWithoutWidgets();
};

void tst_run::sinkModes_data()
{
    // "" for old: no file there before.
    QTest::addColumn<int>("mode");
    // old is the file's content before the offer; afterOffer and afterCommit are its expected
    // content after each step.
    QTest::addColumn<QByteArray>("old");
    // The projectWriter outcome that offerComposed returns, stored as an int.
    QTest::addColumn<int>("outcome");
    // True when the file should appear in heldReplacements() between the offer and the commit.
    QTest::addColumn<bool>("heldForReview");
    QTest::addColumn<QByteArray>("afterOffer");
    QTest::addColumn<QByteArray>("afterCommit");
    QTest::addColumn<QString>("report");
    QTest::newRow("write all: replace")
        << int(fileSink::WriteAll) << QByteArray("old") << int(projectWriter::Replace) << false
        << QByteArray("new") << QByteArray("new") << "replace";
    // In this mode a file that did not exist is written during the offer; only replacements wait.
    QTest::newRow("hold replacements: new file at once")
        << int(fileSink::HoldReplacements) << QByteArray() << int(projectWriter::Create) << false
        << QByteArray("new") << QByteArray("new") << "create";
    QTest::newRow("hold replacements: replacement waits")
        << int(fileSink::HoldReplacements) << QByteArray("old") << int(projectWriter::Replace)
        << true << QByteArray("old") << QByteArray("new") << "replace";
    // Offering the bytes the file already has counts as Unchanged, so nothing is held.
    QTest::newRow("hold replacements: same bytes are no replacement")
        << int(fileSink::HoldReplacements) << QByteArray("new") << int(projectWriter::Unchanged)
        << false << QByteArray("new") << QByteArray("new") << "unchanged";
    // The read after the offer is expected to be empty, because no file exists until commit; a new
    // file is not listed in heldReplacements.
    QTest::newRow("hold all: new file waits")
        << int(fileSink::HoldAll) << QByteArray() << int(projectWriter::Create) << false
        << QByteArray() << QByteArray("new") << "create";
    // The offer still reports Replace, but the old bytes survive the commit and the outcome is
    // marked kept.
    QTest::newRow("keep: replacement kept")
        << int(fileSink::KeepReplacements) << QByteArray("old") << int(projectWriter::Replace)
        << false << QByteArray("old") << QByteArray("old") << "kept";
}

void tst_run::sinkModes()
{
    QFETCH(int, mode);
    QFETCH(QByteArray, old);
    QFETCH(int, outcome);
    QFETCH(bool, heldForReview);
    QFETCH(QByteArray, afterOffer);
    QFETCH(QByteArray, afterCommit);
    QFETCH(QString, report);
    QTemporaryDir location;
    QVERIFY(QDir(location.path()).mkdir("m"));
    const QString file = location.path() + "/m/f.txt";
    // An empty old means no file is written, matching the "" rule in the data.
    if (!old.isEmpty())
        wiztest::writeAll(file, old);
    projectWriter writer(location.path());
    fileSink sink(location.path(), &writer, fileSink::Mode(mode));

    QString reason;
    // The path has a doubled slash and a "." on purpose, so the sink must normalise it to the
    // relative "m/f.txt" checked below.
    QCOMPARE(int(sink.offerComposed(location.path() + "//m/./f.txt", "new", &reason)), outcome);
    QCOMPARE(wiztest::readAll(file), afterOffer);
    QCOMPARE(sink.heldReplacements(), heldForReview ? QStringList { "m/f.txt" } : QStringList());
    sink.commit();
    QCOMPARE(wiztest::readAll(file), afterCommit);
    QCOMPARE(sink.outcomes().size(), 1);
    const fileOutcome done = sink.outcomes().constFirst();
    QCOMPARE(done.path, QStringLiteral("m/f.txt"));
    // kept wins over outcome; otherwise outcome indexes this list, which relies on Create,
    // Replace, Unchanged and Failed being numbered 0 to 3 in that order.
    QCOMPARE(done.kept
            ? QStringLiteral("kept")
            : QStringList({ "create", "replace", "unchanged", "failed" }).at(done.outcome),
        report);
    // Nothing outside the location is written, whatever the path says.
    QCOMPARE(int(sink.offerComposed(location.path() + "/m/../../escape", "x", &reason)),
        int(projectWriter::Refused));
    // "/m/../../escape" resolves into the parent of the location, so that is where a stray write
    // would land.
    QVERIFY(!QFileInfo::exists(QFileInfo(location.path()).dir().filePath("escape")));
}

void tst_run::snapshotFindsOwnWrites()
{
    QTemporaryDir location;
    QVERIFY(QDir(location.path()).mkpath("m/docs"));
    wiztest::writeAll(location.path() + "/m/same", "same");
    wiztest::writeAll(location.path() + "/m/docs/touched", "before");
    // Paths in the tree start with "m/", as the lists below show.
    const folderSnapshot::tree before = folderSnapshot::take(location.path(), "m");
    // Same size, at once: only the time's nanoseconds or the inode tell.
    wiztest::writeAll(location.path() + "/m/docs/touched", "after!");
    // An empty new file still counts as created.
    wiztest::writeAll(location.path() + "/m/docs/new", "");
    // A symlink is added, yet created expects only m/docs/new, so the link must not be reported.
    QVERIFY(QFile::link(location.path() + "/m/same", location.path() + "/m/link"));
    QStringList created, changed;
    // m/same is untouched and must appear in neither list.
    folderSnapshot::compare(before, folderSnapshot::take(location.path(), "m"), &created, &changed);
    QCOMPARE(created, QStringList { "m/docs/new" });
    QCOMPARE(changed, QStringList { "m/docs/touched" });
}

// What the support library calls; -1 tells it to write the file by itself.
// The program has no widget library loaded.
void tst_run::entryPointsWithoutWidgets()
{
    QTemporaryDir location;
    projectWriter writer(location.path());
    fileSink sink(location.path(), &writer, fileSink::WriteAll);
    const QString path = location.path() + "/f.txt", note = "n";
    const QByteArray bytes = "new";
    QString reason;
    // With no sink active the entry point returns -1 and writes nothing.
    QCOMPARE(zelk_wizard_host_write(&path, &bytes, &reason), -1);
    {
        // The sink is active only while this object lives, so the calls inside the braces reach
        // it.
        const fileSink::activation active(&sink);
        QCOMPARE(zelk_wizard_host_write(&path, &bytes, &reason), int(projectWriter::Create));
        // The note is expected to end up in sink.notes().
        zelk_wizard_host_note(&note);
    }
    // When the activation goes out of scope, the entry point falls back to -1 again.
    QCOMPARE(zelk_wizard_host_write(&path, &bytes, &reason), -1);
    QCOMPARE(wiztest::readAll(path), bytes);
    QCOMPARE(sink.notes(), QStringList { note });
    // /proc/self/maps lists the libraries mapped into the process on Linux.
    QVERIFY(!wiztest::readAll("/proc/self/maps").contains("libQt6Widgets"));
}

WIZ_TEST_MAIN(tst_run)
#include "tst_run.moc"
