/*
 * Tests the record a generation leaves in the project's .wiz folder, and the version order an
 * update goes by. sample builds a record, writeRecord writes what toFiles yields, and
 * projectRecord::read must give every field back. The refused rows each spoil the written files in
 * one way and require read to fail with a one-line message naming the cause. Hashes are checked
 * against the external sha256sum tool rather than the code under test. fileHashes is checked for
 * entry order, a repeated path replacing its hash, and shared text bytes being kept once.
 */
#include "filehashes.h"
#include "projectrecord.h"
#include "versioncompare.h"
#include "wiztest.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>

// The record of how a project was made, as it lies in the project folder,
// and the order of template versions that an update goes by.
class tst_record : public QObject
{
    Q_OBJECT

private slots:
    void versionOrder_data();
    void versionOrder();
    void writtenAndReadBack();
    void hashedBesideTheRun();
    void refused_data();
    void refused();
};

void tst_record::versionOrder_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("order");
    QTest::newRow("equal") << "1.2.3"
                           << "1.2.3" << 0;
    QTest::newRow("numbers as numbers") << "1.9"
                                        << "1.10" << -1;
    QTest::newRow("leading zeros") << "1.007"
                                   << "1.7" << 0;
    // A 23-digit part must still compare by value against a 20-digit one, beyond any integer type.
    QTest::newRow("longer than any integer") << "99999999999999999999999"
                                             << "99999999999999999998" << 1;
    // 1.2 sorts before 1.2.0, so a trailing zero part is not treated as absent.
    QTest::newRow("fewer parts is older") << "1.2"
                                          << "1.2.0" << -1;
    QTest::newRow("text parts as text") << "1.0-beta"
                                        << "1.0-rc" << -1;
    // A text part against a numeric part: 2.x must sort after 2.10.
    QTest::newRow("text beside a number") << "2.x"
                                          << "2.10" << 1;
    QTest::newRow("major decides") << "2.0"
                                   << "1.99.99" << 1;
    QTest::newRow("both empty") << ""
                                << "" << 0;
}

void tst_record::versionOrder()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, order);
    const int forward = compareVersions(a, b);
    const int backward = compareVersions(b, a);
    // Only the sign is compared, so any negative or positive return passes; checking both
    // directions catches a comparison that is not antisymmetric.
    QCOMPARE(forward < 0 ? -1 : forward > 0 ? 1 : 0, order);
    QCOMPARE(backward < 0 ? -1 : backward > 0 ? 1 : 0, -order);
}

namespace {

// CR LF text with bytes outside ASCII, which must be stored and read back byte for byte.
const QByteArray crLfText("line one\r\nZ\xE4hler \x80\r\n");
// The explicit length keeps the embedded NULs.
const QByteArray binaryBytes("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16);

// Three files: a text, a binary, and a second path with the text's exact bytes, so two entries
// share one base blob.
projectRecord sample()
{
    projectRecord record;
    record.title = "C library";
    record.kind = "folder";
    record.version = "1.2";
    record.project = "my-lib";
    record.options = QJsonObject { { "licence", "MIT" }, { "tests", true },
        { "targets", QJsonArray { "linux", "windows" } } };
    record.guids = QStringList { "00000000-0000-4000-8000-000000000001" };
    // A fixed date, so the read-back comparison does not depend on the day the test runs.
    record.date = "2000-01-01";
    record.addFile("src/my_lib.c", crLfText, "src/%{name}.c");
    record.addFile("logo.png", binaryBytes, "logo.png");
    // The same bytes keep one blob; a name with what JSON escapes reads back.
    record.addFile(QString::fromUtf8("say \"hi\" Z\u00e4hler.c"), crLfText, "copy.c");
    return record;
}

QString sha256sum(const QByteArray &bytes)
{
    QProcess tool;
    // The digest comes from an outside tool, so the expected values do not come from the code
    // under test.
    tool.start("sha256sum", QStringList());
    tool.write(bytes);
    tool.closeWriteChannel();
    if (!tool.waitForFinished(10000))
        return QString();
    // The first 64 characters of the tool's output are the hex digest; a timeout gives an empty
    // string, which matches no digest.
    return QString::fromLatin1(tool.readAllStandardOutput().left(64));
}

void writeRecord(const QString &project, const projectRecord &record)
{
    // Each pair is a path relative to the project and its bytes; parent folders are made first,
    // since the paths include .wiz/base and src.
    for (const auto &file : record.toFiles()) {
        QDir().mkpath(QFileInfo(project + '/' + file.first).absolutePath());
        wiztest::writeAll(project + '/' + file.first, file.second);
    }
}

} // namespace

void tst_record::writtenAndReadBack()
{
    QTemporaryDir dir;
    const QString project = dir.path() + "/my-lib";
    writeRecord(project, sample());

    // Text bases by their hash as another tool computes it; binary files by hash only.
    const QString base = project + "/.wiz/base";
    // The base folder must hold exactly one blob: the binary gets none, and the two text files
    // share one.
    QCOMPARE(QDir(base).entryList(QDir::Files), QStringList { sha256sum(crLfText) });
    QCOMPARE(wiztest::readAll(base + '/' + sha256sum(crLfText)), crLfText);
    // The -text attribute stops git from converting line ends in the stored bases, which must keep
    // their CR LF.
    QCOMPARE(wiztest::readAll(project + "/.wiz/.gitattributes"), QByteArray("* -text\n"));

    projectRecord read;
    QString error;
    QVERIFY2(projectRecord::read(project, &read, &error), qPrintable(error));
    QCOMPARE(read.title, QString("C library"));
    QCOMPARE(read.kind, QString("folder"));
    QCOMPARE(read.version, QString("1.2"));
    QCOMPARE(read.project, QString("my-lib"));
    QCOMPARE(read.options.value("targets").toArray().size(), 2);
    QCOMPARE(read.options.value("tests").toBool(), true);
    QCOMPARE(read.guids, sample().guids);
    QCOMPARE(read.date, QString("2000-01-01"));
    // Files come back in the order they were added, so index 1 is logo.png and index 2 the copy.
    QCOMPARE(read.files.size(), 3);
    QCOMPARE(read.files[0].path, QString("src/my_lib.c"));
    QCOMPARE(read.files[0].source, QString("src/%{name}.c"));
    QCOMPARE(read.files[2].path, QString::fromUtf8("say \"hi\" Z\u00e4hler.c"));
    QCOMPARE(QString::fromLatin1(read.files[1].sha256), sha256sum(binaryBytes));
    QVERIFY(read.files[1].binary);
    QVERIFY(!read.files[0].binary);
    QCOMPARE(read.base("src/my_lib.c"), crLfText);
    // A binary file keeps its hash but no base bytes, so base gives empty.
    QCOMPARE(read.base("logo.png"), QByteArray());
}

// A run's files hashed as they come: every one, the last offer of a path
// winning, each text's bytes kept once however many files hold them.
void tst_record::hashedBesideTheRun()
{
    const QByteArray replaced("replaced\n");
    // Each bulk text is 10000 copies of one letter plus its index, so all 200 differ.
    const auto bulk
        = [](int i) { return QByteArray(10000, char('a' + i % 26)) + QByteArray::number(i); };
    fileHashes hashes;
    hashes.add("p/a.txt", crLfText);
    // Enough bytes that they are hashed on the thread beside the caller.
    for (int i = 0; i < 200; ++i)
        hashes.add(QString("p/bulk/%1.txt").arg(i, 3, 10, QChar('0')), bulk(i));
    // Re-adding p/a.txt replaces its hash but keeps its first position, which is why index 0 is
    // still a.txt.
    hashes.add("p/a.txt", replaced);
    hashes.add("p/copy.txt", crLfText);
    hashes.add("p/logo.png", binaryBytes);
    const QList<hashedFile> files = hashes.files();

    // 203 is a.txt once, 200 bulk files, copy.txt and logo.png; the repeated path adds no entry.
    QCOMPARE(files.size(), 203);
    QCOMPARE(files.at(0).path, QString("p/a.txt"));
    QCOMPARE(QString::fromLatin1(files.at(0).sha256), sha256sum(replaced));
    QCOMPARE(files.at(200).path, QString("p/bulk/199.txt"));
    QCOMPARE(QString::fromLatin1(files.at(200).sha256), sha256sum(bulk(199)));
    QCOMPARE(files.at(201).path, QString("p/copy.txt"));
    // copy.txt has the bytes a.txt first had, and base still returns them although a.txt no longer
    // refers to them.
    QCOMPARE(hashes.base(files.at(201).sha256), crLfText);
    QCOMPARE(hashes.base(files.at(0).sha256), replaced);
    QCOMPARE(files.at(202).path, QString("p/logo.png"));
    QVERIFY(files.at(202).binary && !files.at(201).binary);
    // Binary bytes are hashed but never kept as a base.
    QCOMPARE(hashes.base(files.at(202).sha256), QByteArray());
}

void tst_record::refused_data()
{
    // Each row spoils a good record on disk in one way; the reading must
    // fail with one line that contains cause.
    QTest::addColumn<QString>("spoil");
    QTest::addColumn<QString>("cause");
    QTest::newRow("tampered base") << "tamper"
                                   << "does not match its hash";
    QTest::newRow("missing base") << "drop base"
                                  << "is missing from the record";
    QTest::newRow("no record") << "drop record"
                               << "holds no record";
    QTest::newRow("path with ..") << "path ../evil"
                                  << "not below the project folder";
    QTest::newRow("absolute path") << "path /etc/passwd"
                                   << "not below the project folder";
    // The backslash escapes go raw into the JSON text, so the reader decodes them into control
    // characters in the path.
    QTest::newRow("NUL in a path") << "path a\\u0000b"
                                   << "not below the project folder";
    QTest::newRow("escape sequence in a path") << "path a\\u001b]0;x\\u0007b"
                                               << "not below the project folder";
    // A line end inside a path must be refused, so that a message quoting it cannot span two
    // lines.
    QTest::newRow("line end in a path") << "path a\\nwiz: done"
                                        << "not below the project folder";
    QTest::newRow("absolute source") << "source /etc/passwd"
                                     << "not below the template's files";
    QTest::newRow("path into the record") << "path .wiz/project.json"
                                          << "not below the project folder";
    QTest::newRow("source with ..") << "source ../../x"
                                    << "not below the template's files";
    QTest::newRow("hash not hex") << "hash"
                                  << "no SHA-256";
    QTest::newRow("not JSON") << "garbage"
                              << "not valid JSON";
    QTest::newRow("newer format") << "format"
                                  << "format 2";
    QTest::newRow("record is a link") << "link"
                                      << "cannot be read";
    QTest::newRow("unknown kind") << "kind"
                                  << "neither library nor folder";
}

void tst_record::refused()
{
    QFETCH(QString, spoil);
    QFETCH(QString, cause);
    QTemporaryDir dir;
    const QString project = dir.path() + "/my-lib";
    writeRecord(project, sample());
    const QString json = project + "/.wiz/project.json";
    // The blob is named by projectRecord::hash of the text bytes.
    const QString blob
        = project + "/.wiz/base/" + QString::fromLatin1(projectRecord::hash(crLfText));
    QByteArray text = wiztest::readAll(json);
    if (spoil == "tamper") {
        // The blob keeps its name but no longer has the bytes that name was hashed from.
        wiztest::writeAll(blob, "line one\r\nchanged\r\n");
    } else if (spoil == "drop base") {
        QVERIFY(QFile::remove(blob));
    } else if (spoil == "drop record") {
        QVERIFY(QDir(project + "/.wiz").removeRecursively());
    } else if (spoil.startsWith("path ")) {
        // The replacement matches the JSON text as written, with a space after each colon, and
        // swaps only logo.png's path.
        text.replace("\"path\": \"logo.png\"", "\"path\": \"" + spoil.mid(5).toUtf8() + '"');
    } else if (spoil.startsWith("source ")) {
        text.replace("\"source\": \"logo.png\"", "\"source\": \"" + spoil.mid(7).toUtf8() + '"');
    } else if (spoil == "hash") {
        // Sixty-four characters, the right length for a digest, but none of them hex.
        text.replace(projectRecord::hash(binaryBytes), QByteArray(64, 'g'));
    } else if (spoil == "garbage") {
        // Dropping the last three bytes cuts off the closing part of the JSON.
        text.chop(3);
    } else if (spoil == "format") {
        text.replace("\"format\": 1", "\"format\": 2");
    } else if (spoil == "kind") {
        text.replace("\"kind\": \"folder\"", "\"kind\": \"script\"");
    } else if (spoil == "link") {
        // The link points to a copy with the same content, so only the link itself can be the
        // cause.
        wiztest::writeAll(dir.path() + "/elsewhere.json", text);
        QVERIFY(QFile::remove(json));
        QVERIFY(QFile::link(dir.path() + "/elsewhere.json", json));
    }
    // Writes back only the JSON edits; for link and drop record, the file must stay as the spoil
    // left it.
    if (text != wiztest::readAll(json) && spoil != "link" && spoil != "drop record")
        wiztest::writeAll(json, text);

    projectRecord read;
    QString error;
    QVERIFY(!projectRecord::read(project, &read, &error));
    QVERIFY2(error.contains(cause), qPrintable(error));
    // Even when the spoiled path held a line end, the message must stay on one line.
    QVERIFY2(!error.contains('\n'), qPrintable(error));
}

WIZ_TEST_MAIN(tst_record)
#include "tst_record.moc"
