/*
 * Checks the wiz support library from outside: qembed_findData looks names up in the embedded
 * qembed_vec table, and wiz::savefile and wiz::savefilebinary write template text or raw bytes to
 * a file. Replacement is given either as one name for %%NAME%% or as a list of tag and value pairs
 * applied in order. Each test gets a fresh temporary folder from init and reads results back
 * through wiztest helpers. A failed write is expected to emit one warning per file, matched with
 * QTest::ignoreMessage, while an odd replace list instead raises a modal warning box that the test
 * answers. Where a missing parent folder matters, the expectations differ under
 * WIZ_UTIL_NO_PARENT_DIR.
 */
#include "files.h"
#include "modalanswer.h"
#include "testmain.h"
#include "wiz_util.h"

#include "embeded.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTimer>

#include <unistd.h>

// The support library every template plug-in carries: embedded lookups and
// file output. Built twice, once against each variant of the library.
class tst_wiz_util : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void lookup_data();
    void lookup();
    void lookupReturnsOneObjectOverTheStaticData();
    void heldLookupsSurviveTheCacheGrowing();
    void replaceList_data();
    void replaceList();
    void nameReplacement_data();
    void nameReplacement();
    void templateBytesPassThrough();
    void encodingFollowsTheTemplate_data();
    void encodingFollowsTheTemplate();
    void textEndsAtNul();
    void binaryKeepsEveryByte();
    void oddListWarnsAndWritesNothing_data();
    void oddListWarnsAndWritesNothing();
    void existingLongerFileIsTruncated();
    void parentDirectory();
    void unwritableTargets_data();
    void unwritableTargets();
    void failureLeavesOtherFilesAlone();
    void environmentValues();

private:
    // The name may include subfolders that do not exist yet; whether they get made is what some
    // tests check.
    QString file(const QString &name) const { return m_dir->path() + QLatin1Char('/') + name; }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_wiz_util::init()
{
    // Runs before every test function and data row, so each starts with an empty folder.
    m_dir = std::make_unique<QTemporaryDir>();
}

void tst_wiz_util::lookup_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("expected");

    // plain.txt holds the %%NAME%% tag and CR LF, which nameReplacement and the held-lookup test
    // also rely on.
    QTest::newRow("text") << QByteArray("embed/plain.txt") << QByteArray("Hello %%NAME%%!\r\n");
    // The length 7 is given because a C string would end at the NUL.
    QTest::newRow("binary with a NUL")
        << QByteArray("embed/nul.bin") << QByteArray("ab\0cd\xff\x80", 7);
    // The name that hits carries a leading ./, while embed/Case.txt further down misses.
    QTest::newRow("name exactly as given") << QByteArray("./embed/Case.txt") << QByteArray("upper");
    QTest::newRow("empty file") << QByteArray("embed/empty.txt") << QByteArray();
    // A miss returns an empty QByteArray, the same value as a present but empty file, so the two
    // cannot be told apart by value.
    QTest::newRow("other case is a miss") << QByteArray("embed/PLAIN.txt") << QByteArray();
    QTest::newRow("without the ./ is a miss") << QByteArray("embed/Case.txt") << QByteArray();
    QTest::newRow("trailing space is a miss") << QByteArray("embed/plain.txt ") << QByteArray();
    QTest::newRow("empty name") << QByteArray("") << QByteArray();
}

void tst_wiz_util::lookup()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, expected);
    // Looked up twice, so a second lookup of the same name must answer exactly as the first.
    QCOMPARE(qembed_findData(name.constData()), expected);
    QCOMPARE(qembed_findData(name.constData()), expected);
}

void tst_wiz_util::lookupReturnsOneObjectOverTheStaticData()
{
    const QByteArray &first = qembed_findData("embed/bytes.txt");
    // Repeated lookups must return the very same object, not an equal one.
    QCOMPARE(&qembed_findData("embed/bytes.txt"), &first);
    // Its bytes must be the table's own storage for entry 1, with the table's size: the result
    // wraps the embedded data instead of copying it.
    QCOMPARE(static_cast<const void *>(first.constData()),
        static_cast<const void *>(qembed_vec[1].data));
    QCOMPARE(first.size(), qsizetype(qembed_vec[1].size));
    // Every miss returns one shared empty object.
    QCOMPARE(&qembed_findData("missing"), &qembed_findData("also missing"));
    QVERIFY(qembed_findData("missing").isEmpty());
}

void tst_wiz_util::heldLookupsSurviveTheCacheGrowing()
{
    QList<const QByteArray *> held;
    QString dots;
    // Builds 40 distinct names, from embed/./plain.txt up to forty ./ segments after embed/, each
    // expected to find plain.txt.
    for (int i = 0; i < 40; ++i) {
        dots += QStringLiteral("./");
        held << &qembed_findData(qPrintable("embed/" + dots + "plain.txt"));
    }
    dots.clear();
    // Only after all 40 lookups is each name asked again: it must return the address held from the
    // first pass, and that object must still hold plain.txt's bytes.
    for (int i = 0; i < 40; ++i) {
        dots += QStringLiteral("./");
        QCOMPARE(&qembed_findData(qPrintable("embed/" + dots + "plain.txt")), held.at(i));
        QCOMPARE(*held.at(i), QByteArray("Hello %%NAME%%!\r\n"));
    }
}

void tst_wiz_util::replaceList_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("pairs");
    QTest::addColumn<QByteArray>("expected");

    // Pairs apply one after another to the whole text: A becomes xAy, then x becomes z, giving
    // zAy; the A brought in by the value stays because its pair has already run.
    QTest::newRow("later tag matches inside an earlier value")
        << "A" << QStringList { "A", "xAy", "x", "z" } << QByteArray("zAy");
    QTest::newRow("every occurrence") << "a-a-a" << QStringList { "a", "b" } << QByteArray("b-b-b");
    QTest::newRow("case-sensitive")
        << "Name name NAME" << QStringList { "name", "x" } << QByteArray("Name x NAME");
    // An empty tag would match everywhere, so it is passed over together with its value; only b to
    // B applies.
    QTest::newRow("empty tag is skipped")
        << "abc" << QStringList { "", "zz", "b", "B" } << QByteArray("aBc");
    QTest::newRow("empty value deletes")
        << "a%%T%%b%%T%%" << QStringList { "%%T%%", "" } << QByteArray("ab");
    // Matches are taken left to right without overlap: aaa holds one aa and then a lone a, giving
    // ba.
    QTest::newRow("no overlaps") << "aaa" << QStringList { "aa", "b" } << QByteArray("ba");
    // The inserted value is not searched again, so a to aa ends at aa instead of growing.
    QTest::newRow("value holds its own tag")
        << "a" << QStringList { "a", "aa" } << QByteArray("aa");
    // After t becomes 1 the second t pair finds nothing left to replace.
    QTest::newRow("repeated tag, first pair wins")
        << "t" << QStringList { "t", "1", "t", "2" } << QByteArray("1");
    QTest::newRow("empty list writes the text")
        << "%%NAME%%" << QStringList() << QByteArray("%%NAME%%");
}

void tst_wiz_util::replaceList()
{
    QFETCH(QString, text);
    QFETCH(QStringList, pairs);
    QFETCH(QByteArray, expected);
    wiz::savefile(text, file("out.txt"), pairs);
    QCOMPARE(wiztest::readAll(file("out.txt")), expected);
}

void tst_wiz_util::nameReplacement_data()
{
    QTest::addColumn<QString>("replace");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("name given") << "meter" << QByteArray("Hello meter!\r\n");
    // An empty name leaves %%NAME%% in place, unlike an empty value in a list, which deletes its
    // tag.
    QTest::newRow("empty name keeps the tag") << "" << QByteArray("Hello %%NAME%%!\r\n");
}

void tst_wiz_util::nameReplacement()
{
    QFETCH(QString, replace);
    wiz::savefile(qembed_findData("embed/plain.txt"), file("out.txt"), replace);
    QTEST(wiztest::readAll(file("out.txt")), "expected");
}

void tst_wiz_util::templateBytesPassThrough()
{
    // CR LF, the byte-order mark and a byte above 127 must come out as stored,
    // also when the template is not the UTF-8 that its mark promises.
    const QByteArray stored("\xef\xbb\xbfline one\r\n\xa9 2026\r\n");
    // a.txt is written without replacement; b.txt replaces one with two, and every other byte must
    // stay as stored.
    wiz::savefile(qembed_findData("embed/bytes.txt"), file("a.txt"));
    wiz::savefile(qembed_findData("embed/bytes.txt"), file("b.txt"), QStringList { "one", "two" });
    QCOMPARE(wiztest::readAll(file("a.txt")), stored);
    QCOMPARE(wiztest::readAll(file("b.txt")), QByteArray("\xef\xbb\xbfline two\r\n\xa9 2026\r\n"));
    // Nor is one that ends inside a UTF-8 sequence.
    const QByteArray cut("\xef\xbb\xbf"
                         "A\xf2");
    // The bytes end in \xf2, a lead byte announcing a four-byte UTF-8 sequence with nothing after
    // it; wiz::text followed by wiz::encoded must give back the same five bytes.
    QCOMPARE(wiz::encoded(wiz::text(cut)), cut);
}

void tst_wiz_util::encodingFollowsTheTemplate_data()
{
    QTest::addColumn<QByteArray>("templateName");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("expected");

    // utf8.txt: byte-order mark, <Name>%%NAME%%</Name> and a UTF-8 copyright sign.
    QTest::newRow("UTF-8, a umlaut")
        << QByteArray("embed/utf8.txt") << QString::fromUtf8("Zähler")
        << QByteArray("\xef\xbb\xbf<Name>Z\xc3\xa4hler</Name> \xc2\xa9\r\n");
    // The euro sign becomes the three UTF-8 bytes E2 82 AC.
    QTest::newRow("UTF-8, euro sign")
        << QByteArray("embed/utf8.txt") << QString::fromUtf8("5 €")
        << QByteArray("\xef\xbb\xbf<Name>5 \xe2\x82\xac</Name> \xc2\xa9\r\n");
    // 計 takes three UTF-8 bytes and 𝄞, outside the 16-bit range, takes four.
    QTest::newRow("UTF-8, outside Windows-1252")
        << QByteArray("embed/utf8.txt") << QString::fromUtf8("計𝄞")
        << QByteArray("\xef\xbb\xbf<Name>\xe8\xa8\x88\xf0\x9d\x84\x9e</Name> \xc2\xa9\r\n");
    // cp1252.txt: "%%NAME%%", a copyright sign, a euro sign and the undefined 0x81.
    QTest::newRow("8-bit, a umlaut")
        << QByteArray("embed/cp1252.txt") << QString::fromUtf8("Zähler")
        << QByteArray("\"Z\xe4hler\" \xa9\x80\x81\r\n");
    // Without a byte-order mark the expected output is Windows-1252: ä becomes E4 and € becomes
    // 80, while the template's own A9, 80 and 81 pass through untouched.
    QTest::newRow("8-bit, euro sign") << QByteArray("embed/cp1252.txt") << QString::fromUtf8("5 €")
                                      << QByteArray("\"5 \x80\" \xa9\x80\x81\r\n");
    // 計, 𝄞 (two UTF-16 units but one character) and U+0080, which has no Windows-1252 byte, each
    // become a single ?, giving three.
    QTest::newRow("8-bit, outside Windows-1252, one ? a character")
        << QByteArray("embed/cp1252.txt") << QString::fromUtf8("計𝄞\u0080")
        << QByteArray("\"???\" \xa9\x80\x81\r\n");
}

void tst_wiz_util::encodingFollowsTheTemplate()
{
    QFETCH(QByteArray, templateName);
    QFETCH(QString, name);
    QFETCH(QByteArray, expected);
    // The list form and the single-name form must produce the same bytes.
    wiz::savefile(qembed_findData(templateName.constData()), file("list.txt"),
        QStringList { "%%NAME%%", name });
    wiz::savefile(qembed_findData(templateName.constData()), file("name.txt"), name);
    QCOMPARE(wiztest::readAll(file("list.txt")), expected);
    QCOMPARE(wiztest::readAll(file("name.txt")), expected);
}

void tst_wiz_util::textEndsAtNul()
{
    // Text output stops at the first NUL, so ab\0cd followed by two high bytes comes out as ab.
    wiz::savefile(qembed_findData("embed/nul.bin"), file("t.txt"), QStringList());
    QCOMPARE(wiztest::readAll(file("t.txt")), QByteArray("ab"));
    // A missing template is the empty QByteArray, and writing it still creates an empty file.
    wiz::savefile(qembed_findData("no such template"), file("missing.txt"), QStringLiteral("x"));
    QVERIFY(QFile::exists(file("missing.txt")));
    QCOMPARE(QFileInfo(file("missing.txt")).size(), 0);
}

void tst_wiz_util::binaryKeepsEveryByte()
{
    // Every byte value from 0 to 255 once, so no value may be dropped or translated.
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all += char(i);
    wiz::savefilebinary(all, file("all.bin"));
    QCOMPARE(wiztest::readAll(file("all.bin")), all);
    // savefilebinary keeps the NUL and all bytes after it, unlike the text path above.
    wiz::savefilebinary(qembed_findData("embed/nul.bin"), file("nul.bin"));
    QCOMPARE(wiztest::readAll(file("nul.bin")), QByteArray("ab\0cd\xff\x80", 7));
}

void tst_wiz_util::oddListWarnsAndWritesNothing_data()
{
    QTest::addColumn<QStringList>("pairs");
    QTest::newRow("one entry") << QStringList { "a" };
    QTest::newRow("three entries") << QStringList { "a", "b", "c" };
}

void tst_wiz_util::oddListWarnsAndWritesNothing()
{
    QFETCH(QStringList, pairs);
    const QString target = file("docs/out.txt");
    QString caption, text;
    QObject context;
    // The handler takes the next modal QMessageBox, records its title and text, checks that it is
    // a parentless warning with one button, and clicks that button so savefile can return.
    wiztest::answerNextModal<QMessageBox>(&context, [&](QMessageBox *box) {
        caption = box->windowTitle();
        text = box->text();
        QCOMPARE(box->icon(), QMessageBox::Warning);
        QCOMPARE(box->parentWidget(), nullptr);
        QCOMPARE(box->buttons().size(), 1);
        box->buttons().first()->click();
    });
    wiz::savefile(QStringLiteral("text"), target, pairs);
    // The caption is the target path, and the text names it again.
    QCOMPARE(caption, target);
    QCOMPARE(text,
        "Replace lists must exist in pairs of TAG VALUE TAG VALUE\nCan't do replace function on "
            + target);
    // An odd list writes no file at all.
    QVERIFY(!QFile::exists(target));
#ifdef WIZ_UTIL_NO_PARENT_DIR
    // In this variant no parent folder is made.
    QVERIFY(!QFileInfo::exists(file("docs")));
#else
    // Otherwise the parent docs is made before the list is checked, so it exists although the file
    // does not.
    QVERIFY(QFileInfo(file("docs")).isDir());
#endif
}

void tst_wiz_util::existingLongerFileIsTruncated()
{
    // 1000 x's, then five bytes written: the file must hold exactly short, not short followed by
    // the remaining 995 x's.
    wiztest::writeAll(file("out.txt"), QByteArray(1000, 'x'));
    wiz::savefile(QStringLiteral("short"), file("out.txt"));
    QCOMPARE(wiztest::readAll(file("out.txt")), QByteArray("short"));
    wiztest::writeAll(file("out.bin"), QByteArray(1000, 'x'));
    wiz::savefilebinary("ab", file("out.bin"));
    QCOMPARE(wiztest::readAll(file("out.bin")), QByteArray("ab"));
}

void tst_wiz_util::parentDirectory()
{
    // One missing level is made (in the full variant); two are never made.
#ifdef WIZ_UTIL_NO_PARENT_DIR
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^cannot write .*/one/a.txt: "));
#endif
    // Each expected warning must appear, and is then kept out of the output.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^cannot write .*/two/levels/b.txt: "));
    wiz::savefile(QStringLiteral("a"), file("one/a.txt"), QStringList { "x", "y" });
    wiz::savefilebinary("b", file("two/levels/b.txt"));
#ifdef WIZ_UTIL_NO_PARENT_DIR
    QVERIFY(!QFileInfo::exists(file("one")));
#else
    QCOMPARE(wiztest::readAll(file("one/a.txt")), QByteArray("a"));
#endif
    // Two missing levels are never made, so not even two exists afterwards.
    QVERIFY(!QFileInfo::exists(file("two")));
}

void tst_wiz_util::unwritableTargets_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("directory in the file's place") << "directory";
    QTest::newRow("name too long") << "long";
    QTest::newRow("full device") << "full";
    QTest::newRow("read-only file") << "readonly file";
    QTest::newRow("read-only directory") << "readonly dir";
}

void tst_wiz_util::unwritableTargets()
{
    QFETCH(QString, kind);
    QString target;
    if (kind == "directory") {
        target = file("taken");
        QVERIFY(QDir(m_dir->path()).mkdir("taken"));
    } else if (kind == "long") {
        // 300 n's plus .txt give a 304-byte name, over the 255-byte limit of common file systems.
        target = file(QString(300, 'n') + ".txt");
    } else if (kind == "full") {
        if (!QFileInfo::exists("/dev/full"))
            QSKIP("this platform has no full device");
        // /dev/full opens normally but fails every write for lack of space.
        target = QStringLiteral("/dev/full");
    } else {
        if (geteuid() == 0)
            QSKIP("permissions do not stop the super-user");
        const bool fileCase = kind == "readonly file";
        target = fileCase ? file("ro.txt") : file("ro/x.txt");
        if (fileCase)
            wiztest::writeAll(target, "old");
        else
            QVERIFY(QDir(m_dir->path()).mkdir("ro"));
        // Owner read and execute only: a file nobody may write, or a folder that can be entered
        // but not written in.
        QFile::setPermissions(fileCase ? target : file("ro"), QFile::ReadOwner | QFile::ExeOwner);
    }
    // One warning line per failed file, naming it, and the caller goes on.
    const QString pattern = "^cannot write " + QRegularExpression::escape(target) + ": .+";
    // Three expected warnings, one for each of the three calls below.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(pattern));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(pattern));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(pattern));
    wiz::savefile(QStringLiteral("text"), target, QStringLiteral("n"));
    wiz::savefile(QStringLiteral("text"), target, QStringList { "a", "b" });
    wiz::savefilebinary("bytes", target);
    // The read-only file keeps its old content.
    if (kind == "readonly file")
        QCOMPARE(wiztest::readAll(target), QByteArray("old"));
}

void tst_wiz_util::failureLeavesOtherFilesAlone()
{
    wiztest::writeAll(file("neighbour.txt"), "untouched\r\n");
    QVERIFY(QDir(m_dir->path()).mkdir("taken"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^cannot write .*/taken: "));
    // taken is a folder, so this write fails with a warning.
    wiz::savefile(QStringLiteral("x"), file("taken"), QStringList());
    // The following call must still write normally.
    wiz::savefile(QStringLiteral("written"), file("next.txt"), QStringList());
    QCOMPARE(wiztest::readAll(file("neighbour.txt")), QByteArray("untouched\r\n"));
    QCOMPARE(wiztest::readAll(file("next.txt")), QByteArray("written"));
    // tree must list just these two files, so the failed call leaves no stray file behind.
    QCOMPARE(wiztest::tree(m_dir->path()), (QStringList { "neighbour.txt", "next.txt" }));
}

void tst_wiz_util::environmentValues()
{
    qputenv("WIZ_T_SET", "me");
    qputenv("WIZ_T_EMPTY", "");
    // Cleared first, so a value inherited from the environment cannot change the result.
    qunsetenv("WIZ_T_UNSET");
    QCOMPARE(wiz::environment("WIZ_T_SET", "nobody"), QStringLiteral("me"));
    // A variable set to the empty string yields an empty result, not the default; only an unset
    // one falls back.
    QCOMPARE(wiz::environment("WIZ_T_EMPTY", "nobody"), QString());
    QCOMPARE(wiz::environment("WIZ_T_UNSET", "nobody"), QStringLiteral("nobody"));
}

WIZ_TEST_MAIN(tst_wiz_util)
#include "tst_wiz_util.moc"
