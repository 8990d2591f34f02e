/*
 * Drives updatePlanner::plan with one file f whose base, on-disk and rendered versions come from
 * each data row, and checks the one step it returns: its printed line, whether it writes, removes,
 * sets aside or marks a conflict, and its bytes. The none value keeps a side out of the record,
 * the disk map or the rendered list, and the flags column is turned into Options. Expected merge
 * results are not spelled out but taken from gitMergeFile, so the planner's merge is held to what
 * git makes of the same inputs and resolution. A second test checks that a file whose source
 * renders to a new name is renamed with the user's edits kept.
 */
#include "gitmergeoracle.h"
#include "updateplanner.h"
#include "wiztest.h"

// The update's decision for each file from the base B, yours Y and the
// template's T, and what it writes, removes or sets aside.
class tst_update : public QObject
{
    Q_OBJECT

private slots:
    void decision_data();
    void decision();
    void rename();

private:
    // Handed unchanged to each plan call in this class.
    mergeModule m_module { WIZ_MERGE_MODULE };
};

namespace {

// A side that has no such file.
const QByteArray none("<none>");
// The length is given because the literal holds NUL bytes, which would otherwise end it early;
// rows append "1" or "2" to get distinct binary versions of the same file.
const QByteArray png("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16);

} // namespace

// Each row is one three-way case; flags names the one option that differs from an empty flags run,
// and line is the expected printed step with f as the path.
void tst_update::decision_data()
{
    // bytes: what path holds afterwards; "<git>" the merge git makes of
    // B, Y and T (with the resolution), none when the plan leaves the file alone.
    QTest::addColumn<QByteArray>("base");
    QTest::addColumn<QByteArray>("yours");
    QTest::addColumn<QByteArray>("theirs");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("aside");
    // y changes line two and t line four, so they merge without a conflict; clash changes line two
    // differently from y, which forces one.
    const QByteArray b("one\ntwo\nthree\nfour\n");
    const QByteArray y("one\nTWO\nthree\nfour\n");
    const QByteArray t("one\ntwo\nthree\nFOUR\n");
    const QByteArray clash("one\n2\nthree\nfour\n");
    const QByteArray git("<git>");
    QTest::newRow("untouched file, new template") << b << b << t << ""
                                                  << "replace f" << t << false;
    QTest::newRow("edited file, same template") << b << y << b << ""
                                                << "kept f" << none << false;
    QTest::newRow("both made the same change") << b << t << t << ""
                                               << "unchanged f" << none << false;
    QTest::newRow("up to date") << b << b << b << ""
                                << "unchanged f" << none << false;
    QTest::newRow("disjoint edits merge") << b << y << t << ""
                                          << "merge f" << git << false;
    // With no flags the clash keeps markers, so the expected bytes come from git and the step is
    // both written and conflicted.
    QTest::newRow("same line: markers") << b << y << clash << ""
                                        << "conflict f" << git << false;
    // mine resolves the clash to yours, which is already on disk, so nothing is written.
    QTest::newRow("same line: mine, so yours") << b << y << clash << "mine"
                                               << "kept f" << none << false;
    QTest::newRow("same line: template") << b << y << clash << "template"
                                         << "merge f" << git << false;
    QTest::newRow("binary untouched") << png << png << png + "2"
                                      << ""
                                      << "replace f" << png + "2" << false;
    // Binary versions changed on both sides are not merged: the file stays as it is and the
    // template's bytes are set aside.
    QTest::newRow("binary changed on both sides") << png << png + "1" << png + "2"
                                                  << ""
                                                  << "conflict f" << none << true;
    QTest::newRow("binary, template asked for") << png << png + "1" << png + "2"
                                                << "template"
                                                << "replace f" << png + "2" << false;
    QTest::newRow("binary, mine asked for") << png << png + "1" << png + "2"
                                            << "mine"
                                            << "kept f" << none << false;
    // With base none the oracle below merges against empty bytes.
    QTest::newRow("added on both sides") << none << y << t << ""
                                         << "conflict f" << git << false;
    QTest::newRow("added by the template") << none << none << t << ""
                                           << "create f" << t << false;
    QTest::newRow("dropped, untouched") << b << b << none << ""
                                        << "remove f" << none << false;
    QTest::newRow("dropped, edited") << b << y << none << ""
                                     << "kept f" << none << false;
    // library turns folderTemplate off, and then a file the template no longer renders is kept,
    // even when untouched.
    QTest::newRow("not written by a library template") << b << b << none << "library"
                                                       << "kept f" << none << false;
    QTest::newRow("deleted by the user") << b << none << t << ""
                                         << "skip-deleted f" << none << false;
    // restore turns restoreDeleted on, so the file the user deleted is created again from the
    // template.
    QTest::newRow("deleted, restored") << b << none << t << "restore"
                                       << "create f" << t << false;
}

void tst_update::decision()
{
    QFETCH(QByteArray, base);
    QFETCH(QByteArray, yours);
    QFETCH(QByteArray, theirs);
    QFETCH(QString, flags);
    QFETCH(QString, line);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, aside);

    projectRecord record;
    // Each side is added only when it is not none, so it can be absent from the record, the disk
    // or the rendered files independently.
    if (base != none)
        record.addFile("f", base);
    QMap<QString, QByteArray> disk;
    if (yours != none)
        disk.insert("f", yours);
    QList<updatePlanner::Rendered> rendered;
    if (theirs != none)
        rendered << updatePlanner::Rendered { "f", theirs, QString() };
    updatePlanner::Options options;
    options.baseVersion = "1.0";
    options.templateVersion = "1.1";
    // An empty flags value leaves restoreDeleted off, folderTemplate on and the resolution at
    // Markers.
    options.restoreDeleted = flags == "restore";
    options.folderTemplate = flags != "library";
    options.resolution = flags == "mine" ? textMerge::Mine
        : flags == "template"            ? textMerge::Template
                                         : textMerge::Markers;
    // The expected merge is computed here from the same inputs and resolution; an empty result
    // would let the byte comparison pass on nothing.
    if (bytes == "<git>") {
        bytes = gitMergeFile(base == none ? QByteArray() : base, yours, theirs, flags).bytes;
        QVERIFY(!bytes.isEmpty());
    }

    const QList<updatePlanner::Step> steps
        = updatePlanner::plan(record, disk, rendered, options, m_module);
    QCOMPARE(steps.size(), 1);
    const updatePlanner::Step &step = steps.first();
    // line prefixes each path with p/, and replace edits the expected line in place, e.g. "kept f"
    // becomes "kept p/f"; the startsWith checks below still see the same first word.
    QCOMPARE(updatePlanner::line(step, "p/"), line.replace(" f", " p/f"));
    // A step writes exactly when the row names bytes; remove and conflicted follow the line's
    // first word.
    QCOMPARE(step.write, bytes != none);
    if (step.write)
        QCOMPARE(step.bytes, bytes);
    QCOMPARE(step.remove, line.startsWith("remove"));
    QCOMPARE(step.aside, aside);
    // What is set aside is the template's version, not the user's.
    if (aside)
        QCOMPARE(step.asideBytes, theirs);
    QCOMPARE(step.conflicted, line.startsWith("conflict"));
}

void tst_update::rename()
{
    // The source src/%{name}.c rendered to a new name; the user had edited it.
    projectRecord record;
    // The third argument is the source name; src/old.c and the rendered src/new.c share it, which
    // is all that ties them together in this test.
    record.addFile("src/old.c", "int a;\nint b;\n", "src/%{name}.c");
    record.addFile("keep.txt", "k\n", "keep.txt");
    const QMap<QString, QByteArray> disk { { "src/old.c", "int a;\nint B;\n" },
        { "keep.txt", "k\n" } };
    const QList<updatePlanner::Rendered> rendered {
        { "src/new.c", "int a;\nint b;\n", "src/%{name}.c" }, { "keep.txt", "k\n", "keep.txt" }
    };
    const QList<updatePlanner::Step> steps
        = updatePlanner::plan(record, disk, rendered, updatePlanner::Options(), m_module);
    // keep.txt comes first and the rename second, so the test relies on that order of steps.
    QCOMPARE(steps.size(), 2);
    QCOMPARE(updatePlanner::line(steps[1]), QString("rename src/new.c from src/old.c"));
    QVERIFY(steps[1].write);
    // The renamed file carries the user's B, not the template's b.
    QCOMPARE(steps[1].bytes, QByteArray("int a;\nint B;\n"));
    QCOMPARE(updatePlanner::line(steps[0]), QString("unchanged keep.txt"));
}

WIZ_TEST_MAIN(tst_update)
#include "tst_update.moc"
