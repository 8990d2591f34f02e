/*
 * Exercises the run's parts with no template loaded: fileSink in each mode writing through a
 * projectWriter, folderSnapshot comparing a folder before and after writes, and the
 * zelk_wizard_host entry points. The entry points act only while an activation object for a sink
 * or a guidSource is alive; outside one they tell the caller to do the work itself. sinkModes also
 * checks that an offered path is reported relative to the location after its doubled slash and ./
 * are dropped, and that a path climbing out of it is refused. guidsHandedOut sets WIZ_FIXED_GUIDS
 * to choose random or numbered GUIDs and checks that recorded ones come first.
 */
#include "files.h"
#include "filesink.h"
#include "foldersnapshot.h"
#include "guidsource.h"
#include "hostentrypoints.h"
#include "testmain.h"

#include <QRegularExpression>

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
    void guidsHandedOut_data();
    void guidsHandedOut();
};

void tst_run::sinkModes_data()
{
    // "" for old: no file there before.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<bool>("heldForReview");
    QTest::addColumn<QByteArray>("afterOffer");
    QTest::addColumn<QByteArray>("afterCommit");
    QTest::addColumn<QString>("report");
    // heldForReview says whether the offer leaves m/f.txt listed in heldReplacements; afterOffer
    // and afterCommit are the file's bytes after each stage.
    QTest::newRow("write all: replace")
        << int(fileSink::WriteAll) << QByteArray("old") << int(projectWriter::Replace) << false
        << QByteArray("new") << QByteArray("new") << "replace";
    QTest::newRow("hold replacements: new file at once")
        << int(fileSink::HoldReplacements) << QByteArray() << int(projectWriter::Create) << false
        << QByteArray("new") << QByteArray("new") << "create";
    // HoldReplacements writes a new file at once but keeps a replacement of an existing one until
    // commit, listing it as held.
    QTest::newRow("hold replacements: replacement waits")
        << int(fileSink::HoldReplacements) << QByteArray("old") << int(projectWriter::Replace)
        << true << QByteArray("old") << QByteArray("new") << "replace";
    // Offering the bytes already there counts as Unchanged, so nothing is held.
    QTest::newRow("hold replacements: same bytes are no replacement")
        << int(fileSink::HoldReplacements) << QByteArray("new") << int(projectWriter::Unchanged)
        << false << QByteArray("new") << QByteArray("new") << "unchanged";
    // HoldAll delays even a new file, yet does not list it among held replacements; reading the
    // missing file gives empty bytes.
    QTest::newRow("hold all: new file waits")
        << int(fileSink::HoldAll) << QByteArray() << int(projectWriter::Create) << false
        << QByteArray() << QByteArray("new") << "create";
    // KeepReplacements never writes over the old file; the outcome is still Replace but flagged
    // kept.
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
    if (!old.isEmpty())
        wiztest::writeAll(file, old);
    projectWriter writer(location.path());
    fileSink sink(location.path(), &writer, fileSink::Mode(mode));

    QString reason;
    // The offered path has a doubled slash and a ./ part; the outcome below still names it
    // m/f.txt.
    QCOMPARE(int(sink.offerComposed(location.path() + "//m/./f.txt", "new", &reason)), outcome);
    QCOMPARE(wiztest::readAll(file), afterOffer);
    QCOMPARE(sink.heldReplacements(), heldForReview ? QStringList { "m/f.txt" } : QStringList());
    sink.commit();
    QCOMPARE(wiztest::readAll(file), afterCommit);
    QCOMPARE(sink.outcomes().size(), 1);
    const fileOutcome done = sink.outcomes().constFirst();
    QCOMPARE(done.path, QStringLiteral("m/f.txt"));
    // kept wins over the outcome; otherwise the outcome value indexes this list, which assumes
    // Create, Replace, Unchanged, Failed counting from zero.
    QCOMPARE(done.kept
            ? QStringLiteral("kept")
            : QStringList({ "create", "replace", "unchanged", "failed" }).at(done.outcome),
        report);
    // Nothing outside the location is written, whatever the path says.
    QCOMPARE(int(sink.offerComposed(location.path() + "/m/../../escape", "x", &reason)),
        int(projectWriter::Refused));
    // Looks in the location's parent, where m/../../escape would land.
    QVERIFY(!QFileInfo::exists(QFileInfo(location.path()).dir().filePath("escape")));
}

void tst_run::snapshotFindsOwnWrites()
{
    QTemporaryDir location;
    QVERIFY(QDir(location.path()).mkpath("m/docs"));
    wiztest::writeAll(location.path() + "/m/same", "same");
    wiztest::writeAll(location.path() + "/m/docs/touched", "before");
    // The snapshot covers m and names entries with m/ in front, as the results below show.
    const folderSnapshot::tree before = folderSnapshot::take(location.path(), "m");
    // Same size, at once: only the time's nanoseconds or the inode tell.
    wiztest::writeAll(location.path() + "/m/docs/touched", "after!");
    wiztest::writeAll(location.path() + "/m/docs/new", "");
    // The new symbolic link is not expected in created, and m/same was not rewritten, so neither
    // is reported.
    QVERIFY(QFile::link(location.path() + "/m/same", location.path() + "/m/link"));
    QStringList created, changed;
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
    // No sink is active yet, so the call returns -1 and writes nothing.
    QCOMPARE(zelk_wizard_host_write(&path, &bytes, &reason), -1);
    {
        // Makes sink the target of the entry points until the closing brace ends its scope.
        const fileSink::activation active(&sink);
        // WriteAll writes a new file at once, so Create comes back and the file exists without a
        // commit.
        QCOMPARE(zelk_wizard_host_write(&path, &bytes, &reason), int(projectWriter::Create));
        zelk_wizard_host_note(&note);
    }
    // Once the activation is gone -1 returns, but the file written inside stays.
    QCOMPARE(zelk_wizard_host_write(&path, &bytes, &reason), -1);
    QCOMPARE(wiztest::readAll(path), bytes);
    QCOMPARE(sink.notes(), QStringList { note });
    // Reads this process's memory map, so the check needs /proc.
    QVERIFY(!wiztest::readAll("/proc/self/maps").contains("libQt6Widgets"));
}

void tst_run::guidsHandedOut_data()
{
    // "fresh": a random GUID, different from every other one of the run.
    QTest::addColumn<QStringList>("recorded");
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<QStringList>("expected");
    const QString a = "0b7d4a52-38f8-4a4e-9c4f-6d0e3c1a2b3c";
    const QString b = "5f1e2d3c-4b5a-4968-8776-a5b4c3d2e1f0";
    const QString n = "00000000-0000-4000-8000-00000000000";
    QTest::newRow("fresh") << QStringList() << false << QStringList { "fresh", "fresh", "fresh" };
    // With fixed numbering the n-th GUID asked for ends in that number: n + "1" is the first.
    QTest::newRow("numbered") << QStringList() << true << QStringList { n + "1", n + "2", n + "3" };
    QTest::newRow("recorded, then fresh")
        << QStringList { a, b } << false << QStringList { a, b, "fresh" };
    // Numbering follows the position in the run, so after two recorded GUIDs the third is n + "3".
    QTest::newRow("recorded, then numbered")
        << QStringList { a, b } << true << QStringList { a, b, n + "3" };
    // An upper-case recorded GUID is handed out in lower case.
    QTest::newRow("recorded in upper case")
        << QStringList { a.toUpper() } << true << QStringList { a, n + "2", n + "3" };
    // A recorded value not in GUID form is replaced by the numbered GUID for its position, while
    // the next valid one is still used.
    QTest::newRow("recorded value that is no GUID")
        << QStringList { a + "\"/>", b } << true << QStringList { n + "1", b, n + "3" };
}

void tst_run::guidsHandedOut()
{
    QFETCH(QStringList, recorded);
    QFETCH(bool, fixed);
    QFETCH(QStringList, expected);
    const QRegularExpression form(
        "\\A[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\z");
    // Set before the source is made and queried, so it is in place whichever of the two reads it.
    qputenv("WIZ_FIXED_GUIDS", fixed ? "1" : "0");
    QStringList given;
    {
        // Through the wizard's entry point, as the support library asks.
        guidSource source(recorded);
        const guidSource::activation active(&source);
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QString guid;
            QCOMPARE(zelk_wizard_host_guid(&guid), 1);
            given << guid;
        }
        // handedOut lists the same GUIDs in the order the entry point returned them.
        QCOMPARE(source.handedOut(), given);
    }
    // Without a run the support library is told to make one itself.
    QString alone;
    QCOMPARE(zelk_wizard_host_guid(&alone), 0);
    // Cleared so that later tests run without fixed numbering.
    qunsetenv("WIZ_FIXED_GUIDS");
    for (qsizetype i = 0; i < expected.size(); ++i) {
        if (expected[i] == "fresh") {
            QVERIFY2(form.match(given[i]).hasMatch(), qPrintable(given[i]));
            // A fresh GUID occurs once in the run and is none of the recorded ones.
            QCOMPARE(given.count(given[i]), 1);
            QVERIFY(!recorded.contains(given[i]));
        } else {
            QCOMPARE(given[i], expected[i]);
        }
    }
}

WIZ_TEST_MAIN(tst_run)
#include "tst_run.moc"
