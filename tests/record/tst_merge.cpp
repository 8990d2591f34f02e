/*
 * Checks the wizard's three-way text merge against git merge-file run on the same three texts: the
 * bytes must be equal, and git's conflict count must agree with the clean-or-conflict status. For
 * line-end and mark cases, the mark and CR LF are stripped before git sees the texts. They are
 * then put back on git's output to form the expectation. Other tests cover binary detection and
 * conflict-marker detection, and check that a listing run of the built program opens neither
 * libgit2 nor the merge module. initTestCase must open m_module first, because every
 * textMerge::merge call is handed it.
 */
#include "gitmergeoracle.h"
#include "textmerge.h"
#include "wiztest.h"

#include <QProcess>

// The three-way text merge of an update, against git merge-file, with the
// byte-order mark and line ends handled around it; and the plain run, which
// must not load the merge library.
class tst_merge : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void asGitMerges_data();
    void asGitMerges();
    void lineEndsAndMarks_data();
    void lineEndsAndMarks();
    void binaryIsNeverMerged();
    void markersFound_data();
    void markersFound();
    void plainRunLoadsNoMergeLibrary();

private:
    // Opened once in initTestCase and passed to every textMerge::merge call below.
    mergeModule m_module { WIZ_MERGE_MODULE };
};

namespace {

// Turns every LF into CR LF; text that already has CR LF would come out with CR CR LF, so it is
// only given LF texts or git's output from LF texts.
QByteArray crLf(QByteArray lf)
{
    return lf.replace("\n", "\r\n");
}

// Stripped before git sees a text, and put in front of the expectation when a row keeps it.
const QByteArray bom("\xEF\xBB\xBF");

} // namespace

void tst_merge::initTestCase()
{
    QString error;
    // A failure here stops every test function, with the module's own error text as the message.
    QVERIFY2(m_module.open(&error), qPrintable(error));
}

// The resolution column picks git's mode: markers writes diff3 blocks, while mine and template add
// --ours and --theirs.
void tst_merge::asGitMerges_data()
{
    QTest::addColumn<QByteArray>("base");
    QTest::addColumn<QByteArray>("yours");
    QTest::addColumn<QByteArray>("theirs");
    QTest::addColumn<QString>("resolution");
    const QByteArray base("one\ntwo\nthree\nfour\nfive\nsix\n");
    const QByteArray yours("one\nTWO\nthree\nfour\nfive\nsix\n");
    const QByteArray theirs("one\ntwo\nthree\nfour\nfive\nSIX\nseven\n");
    const QByteArray clash("one\n2\nthree\nfour\nfive\nsix\n");
    // Yours changes line two and theirs changes line six and appends a line, so the edits touch
    // different lines; clash instead changes line two, the same line yours does.
    QTest::newRow("disjoint edits") << base << yours << theirs << "markers";
    QTest::newRow("same line both sides") << base << yours << clash << "markers";
    QTest::newRow("same line, mine") << base << yours << clash << "mine";
    QTest::newRow("same line, template") << base << yours << clash << "template";
    QTest::newRow("same edit both sides") << base << yours << yours << "markers";
    // With an empty base, both sides add all their lines at the same place.
    QTest::newRow("added on both sides") << QByteArray() << yours << theirs << "markers";
    QTest::newRow("no final line end")
        << QByteArray("a\nb") << QByteArray("A\nb") << QByteArray("a\nB") << "markers";
    // Bytes outside ASCII must come out exactly as git writes them, since the comparison is byte
    // for byte.
    QTest::newRow("windows-1252 bytes")
        << QByteArray("caf\xE9\n\x80 1\nend\n") << QByteArray("caf\xE9!\n\x80 1\nend\n")
        << QByteArray("caf\xE9\n\x80 1\nend\n\x93q\x94\n") << "markers";
}

void tst_merge::asGitMerges()
{
    QFETCH(QByteArray, base);
    QFETCH(QByteArray, yours);
    QFETCH(QByteArray, theirs);
    QFETCH(QString, resolution);
    const gitMerge expected = gitMergeFile(base, yours, theirs, resolution);
    // A negative count means git did not finish normally within ten seconds; the row fails instead
    // of comparing against empty bytes.
    QVERIFY(expected.conflicts >= 0);
    // The versions 1.0 and 1.1 must give the same marker labels that gitMergeFile passes to git
    // with -L, or the marker lines would differ.
    const textMerge::Result merged = textMerge::merge(m_module, base, yours, theirs, "1.0", "1.1",
        resolution == "mine"           ? textMerge::Mine
            : resolution == "template" ? textMerge::Template
                                       : textMerge::Markers);
    QCOMPARE(merged.bytes, expected.bytes);
    // Any nonzero git exit code must show as Conflicts, and zero as Clean.
    QCOMPARE(merged.status, expected.conflicts ? mergeModule::Conflicts : mergeModule::Clean);
}

void tst_merge::lineEndsAndMarks_data()
{
    // expected: the LF texts git merges, brought to the line ends and mark named.
    QTest::addColumn<QByteArray>("base");
    QTest::addColumn<QByteArray>("yours");
    QTest::addColumn<QByteArray>("theirs");
    QTest::addColumn<QString>("ends");
    QTest::addColumn<bool>("mark");
    const QByteArray base("one\ntwo\nthree\nfour\n");
    const QByteArray yours("one\nTWO\nthree\nfour\n");
    const QByteArray theirs("one\ntwo\nthree\nFOUR\n");
    const QByteArray clash("one\n2\nthree\nfour\n");
    QTest::newRow("CR LF stays CR LF")
        << crLf(base) << crLf(yours) << crLf(theirs) << "crlf" << false;
    QTest::newRow("conflict markers in CR LF")
        << crLf(base) << crLf(yours) << crLf(clash) << "crlf" << false;
    // Only the user's copy moved to CR LF, yet the expected result is CR LF.
    QTest::newRow("user turned LF into CR LF") << base << crLf(yours) << theirs << "crlf" << false;
    // Here only the template moved to LF, and the expected result is LF.
    QTest::newRow("template turned CR LF into LF")
        << crLf(base) << crLf(yours) << theirs << "lf" << false;
    // Base and template carry the mark and yours does not; the result must still start with it.
    QTest::newRow("mark kept as the template has it")
        << bom + crLf(base) << crLf(yours) << bom + crLf(theirs) << "crlf" << true;
    // The template alone dropped the mark, and the result must not have it.
    QTest::newRow("mark dropped by the template")
        << bom + base << bom + yours << theirs << "lf" << false;
    // With as is, CR LF is left in the texts given to git, so git merges the mixed line ends
    // itself.
    QTest::newRow("mixed line ends merged as they are")
        << QByteArray("one\r\ntwo\nthree\r\nfour\n") << QByteArray("one\r\nTWO\nthree\r\nfour\n")
        << QByteArray("one\r\ntwo\nthree\r\nFOUR\n") << "as is" << false;
}

void tst_merge::lineEndsAndMarks()
{
    QFETCH(QByteArray, base);
    QFETCH(QByteArray, yours);
    QFETCH(QByteArray, theirs);
    QFETCH(QString, ends);
    QFETCH(bool, mark);
    // Strips a leading mark and, unless the row says as is, turns CR LF into LF.
    const auto plain = [&ends](QByteArray bytes) {
        if (bytes.startsWith(bom))
            bytes.remove(0, bom.size());
        return ends == "as is" ? bytes : bytes.replace("\r\n", "\n");
    };
    // No resolution is given, so git writes conflict markers for the clash row.
    const gitMerge git = gitMergeFile(plain(base), plain(yours), plain(theirs));
    QVERIFY(git.conflicts >= 0);
    // Git's LF output goes through crLf only for crlf rows, and the mark is put in front only when
    // the row sets it.
    const QByteArray expected
        = (mark ? bom : QByteArray()) + (ends == "crlf" ? crLf(git.bytes) : git.bytes);
    // The call passes no resolution, and must produce the same markers git wrote without one.
    const textMerge::Result merged = textMerge::merge(m_module, base, yours, theirs, "1.0", "1.1");
    QCOMPARE(merged.bytes, expected);
    QCOMPARE(merged.status, git.conflicts ? mergeModule::Conflicts : mergeModule::Clean);
}

void tst_merge::binaryIsNeverMerged()
{
    // The explicit length keeps all sixteen bytes, including the NULs that the char-pointer
    // constructor would stop at.
    const QByteArray png("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16);
    QByteArray lateNul(9000, 'a');
    // The single NUL sits at offset 8500, past the first 8000 bytes.
    lateNul[8500] = '\0';
    // Every side is binary here; in the next call only theirs is, and that alone must give Binary.
    QCOMPARE(textMerge::merge(m_module, png, png + "1", png + "2", "1", "2").status,
        mergeModule::Binary);
    QCOMPARE(textMerge::merge(m_module, "a\n", "a\n", png, "1", "2").status, mergeModule::Binary);
    // Only the first 8000 bytes count, as elsewhere.
    QVERIFY(!textMerge::isBinary(lateNul));
}

void tst_merge::markersFound_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("found");
    // The found rows use git's own markers from a one-line conflict, so detection is tied to what
    // git really writes.
    const gitMerge conflict = gitMergeFile("a\n", "b\n", "c\n");
    QTest::newRow("as git writes them") << conflict.bytes << true;
    QTest::newRow("in CR LF") << crLf(conflict.bytes) << true;
    QTest::newRow("resolved") << QByteArray("b\n") << false;
    // An opening marker alone, or markers that do not start a line, must not count.
    QTest::newRow("opening marker alone") << QByteArray("<<<<<<< yours\nx\n") << false;
    QTest::newRow("not at a line start")
        << QByteArray("x <<<<<<< yours\n||||||| base 1\n>>>>>>> template 2\n") << false;
}

void tst_merge::markersFound()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, found);
    QCOMPARE(textMerge::hasConflictMarkers(bytes), found);
}

void tst_merge::plainRunLoadsNoMergeLibrary()
{
    // The dynamic loader names every library it opens.
    QProcess wiz;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The loader's report goes to standard error, which is what is searched below; --list is the
    // plain run.
    environment.insert("LD_DEBUG", "files");
    wiz.setProcessEnvironment(environment);
    wiz.start(WIZ_BUILD_DIR "/wiz", { "--list" });
    QVERIFY(wiz.waitForFinished(30000));
    const QByteArray loaded = wiz.readAllStandardError();
    // Finding libQt6Core proves a report was produced, so the two absences below mean something;
    // on failure, the first 2000 bytes are shown.
    QVERIFY2(loaded.contains("libQt6Core"), loaded.left(2000).constData());
    QVERIFY(!loaded.contains("libgit2"));
    QVERIFY(!loaded.contains("wiz_merge"));
}

WIZ_TEST_MAIN(tst_merge)
#include "tst_merge.moc"
