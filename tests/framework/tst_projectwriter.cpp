/*
 * Drives projectWriter against real folders in a fresh temporary directory holding loc, the
 * writer's location, and outside, a sibling folder whose f.txt the writer must never reach. Each
 * test prepares entries with shell scripts run inside loc, then checks the Decision, an outcome
 * and a reason, returned by plan, write, writeHashed, makeFolder or removeEmptyFolders. snapshot
 * records every entry of the temporary folder, so a refused call can be shown to have changed
 * nothing. Rows that depend on the super-user are tagged with User and skipped when the running
 * user does not fit. The race test needs root so that it can run a second process as nobody.
 */
#include "projectwriter.h"
#include "wiztest.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMap>
#include <QProcess>

#include <sys/stat.h>
#include <unistd.h>

// The file writer on real files: what it refuses, what it keeps, and a race
// against another user. Built twice: as it is, and as on a file system
// without unnamed files (WIZ_WRITER_NAMED_TEMPORARIES).
class tst_projectwriter : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void refusals_data();
    void refusals();
    void outcomes_data();
    void outcomes();
    void newFileMode_data();
    void newFileMode();
    void replacementKeepsIdentity_data();
    void replacementKeepsIdentity();
    void madeFoldersGoWhenEmpty();
    void anotherUserSwapsNamesForLinks();

private:
    // loc sits one level inside the temporary folder, so a link such as ../../outside/f.txt made
    // in loc/p climbs back to the temporary folder and lands on the sibling outside.
    QString location() const { return m_dir->path() + QStringLiteral("/loc"); }
    // Runs a shell script in the location.
    bool shell(const QString &script) const
    {
        // With -e the script stops at its first failing command and sh exits non-zero, so a broken
        // setup fails the QVERIFY around it; the location arrives as $0 and is entered first, so
        // every relative name in a setup resolves under loc.
        return QProcess::execute("/bin/sh", { "-ec", "cd \"$0\"\n" + script, location() }) == 0;
    }
    // Every entry below the temporary folder, links and folders not followed.
    QMap<QString, QByteArray> snapshot() const;
    // Replaced in init, which QTest runs before each test function and each data row, so every row
    // starts from its own loc and outside.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Marks rows that need the super-user (RootOnly) or must avoid it (NotRoot) because permission
// bits do not stop root; rows whose user does not match are skipped.
enum User { Anyone, RootOnly, NotRoot };
Q_DECLARE_METATYPE(User)
Q_DECLARE_METATYPE(projectWriter::Outcome)

void tst_projectwriter::init()
{
    // Assigning here destroys the previous QTemporaryDir and with it the old tree, so no row sees
    // files left by another.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir(m_dir->path()).mkpath("loc"));
    QVERIFY(QDir(m_dir->path()).mkpath("outside"));
    // outside/f.txt holds a known line that refusals, through snapshot, and the race test check
    // afterwards, so a write that went through a link would show.
    wiztest::writeAll(m_dir->path() + "/outside/f.txt", "outside\n");
}

QMap<QString, QByteArray> tst_projectwriter::snapshot() const
{
    QMap<QString, QByteArray> entries;
    // QDirIterator does not follow links unless asked to, so a link into outside is recorded as a
    // link and not walked.
    QDirIterator it(m_dir->path(),
        QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        // Drops the temporary folder's path and its slash, so keys read like loc/p/f.txt and stay
        // the same from run to run.
        const QString name = info.filePath().mid(m_dir->path().size() + 1);
        // isSymLink is asked first because isDir and isFile answer for a link's target; a link
        // therefore compares by its target text, a pipe as other, and a file by its bytes.
        entries.insert(name,
            info.isSymLink()    ? "-> " + QFile::encodeName(info.symLinkTarget())
                : info.isDir()  ? QByteArray("folder")
                : info.isFile() ? wiztest::readAll(info.filePath())
                                : QByteArray("other"));
    }
    return entries;
}

void tst_projectwriter::refusals_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<User>("user");

    const auto row = [](const char *title, const char *setup, const char *path, const char *reason,
                         User user = Anyone) {
        QTest::newRow(title) << QString(setup) << QString(path) << QString(reason) << user;
    };
    // A reason names the first offending component relative to the location, such as p/docs, or
    // says "it" when the final name is at fault; some rows expect the system's own error text
    // instead.
    row("link in the file's place", "mkdir p; ln -s ../../outside/f.txt p/f.txt", "p/f.txt",
        "it is a symbolic link");
    row("linked folder on the way", "mkdir p; ln -s ../../outside p/docs", "p/docs/f.txt",
        "p/docs is a symbolic link");
    row("linked project folder", "ln -s ../outside p", "p/f.txt", "p is a symbolic link");
    row("file on the way", "mkdir p; echo x > p/docs", "p/docs/f.txt", "p/docs is not a folder");
    row("folder of another user", "mkdir -p p/docs; chown 65534 p/docs", "p/docs/f.txt",
        "p/docs belongs to another user", RootOnly);
    // ln gives the same file a second name in outside, so changing p/f.txt in place would change
    // outside/other as well.
    row("hard link", "mkdir p; echo old > p/f.txt; ln p/f.txt ../outside/other", "p/f.txt",
        "it has other hard links");
    row("folder in the file's place", "mkdir -p p/f.txt", "p/f.txt", "Is a directory");
    row("pipe in the file's place", "mkdir p; mkfifo p/f.txt", "p/f.txt",
        "it is not a regular file");
    row("read-only file", "mkdir p; echo old > p/f.txt; chmod 444 p/f.txt", "p/f.txt",
        "Permission denied", NotRoot);
    row("read-only folder", "mkdir p; chmod 555 p", "p/docs/f.txt", "Permission denied", NotRoot);
    // p/../f.txt would resolve to loc/f.txt, still inside loc, yet the row expects a refusal.
    row("a step up", "mkdir p", "p/../f.txt", "it is not a path below the location");
    // The system reads a name up to its NUL: "..<NUL>a" would be "..".
    const QChar nul(0);
    // The two NUL rows are built by hand because the row helper takes C strings, which would end
    // at the NUL.
    QTest::newRow("NUL after two dots")
        << QString("mkdir p") << QString("p/..") + nul + "a/.." + nul + "b/PWNED.txt"
        << QString("it is not a path below the location") << Anyone;
    QTest::newRow("NUL in a file name") << QString("mkdir p") << QString("p/f.txt") + nul + "x"
                                        << QString("it is not a path below the location") << Anyone;
    // cd .. leaves loc so that rmdir can remove it; the writer is then built on a location that no
    // longer exists.
    row("location gone", "cd ..; rmdir loc", "f.txt", "No such file or directory");
}

void tst_projectwriter::refusals()
{
    QFETCH(QString, setup);
    QFETCH(QString, path);
    QFETCH(QString, reason);
    QFETCH(User, user);
    if (user == RootOnly && geteuid() != 0)
        QSKIP("only the super-user can give a folder to another user");
    if (user == NotRoot && geteuid() == 0)
        QSKIP("permissions do not stop the super-user");
    // Setup runs before the snapshot is taken, so only what the writer does afterwards is
    // compared.
    QVERIFY(shell(setup));
    const QMap<QString, QByteArray> before = snapshot();

    projectWriter writer(location());
    // plan, write and writeHashed must each refuse with the same reason.
    const projectWriter::Decision planned = writer.plan(path, "new\n");
    QCOMPARE(planned.outcome, projectWriter::Refused);
    QCOMPARE(planned.reason, reason);
    const projectWriter::Decision written = writer.write(path, "new\n");
    QCOMPARE(written.outcome, projectWriter::Refused);
    QCOMPARE(written.reason, reason);
    const projectWriter::Decision hashed = writer.writeHashed(path, "new\n");
    QCOMPARE(hashed.outcome, projectWriter::Refused);
    QCOMPARE(hashed.reason, reason);
    // The whole temporary folder, outside included, must match: a refusal may leave behind no
    // partial file, new folder or temporary.
    QCOMPARE(snapshot(), before);
}

void tst_projectwriter::outcomes_data()
{
    // 242 n's plus .txt make a 246-byte name, close to the 255-byte name limit of common Linux
    // file systems.
    const QString longName = QString(242, 'n') + ".txt";
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<projectWriter::Outcome>("outcome");

    const auto row = [](const char *title, const QString &setup, const QString &path,
                         const QByteArray &bytes, projectWriter::Outcome outcome) {
        QTest::newRow(title) << setup << path << bytes << outcome;
    };
    // Seven bytes with CR LF, a byte above 127 and a trailing NUL; the length is given so the NUL
    // is kept, and readAll must return all seven.
    row("new file in new folders", "", "p/docs/f.txt", QByteArray("new\r\n\xa9\0", 7),
        projectWriter::Create);
    row("empty new file", "", "f.txt", QByteArray(), projectWriter::Create);
    // The old content is longer than the new, so any tail of the old bytes left after the write
    // would show.
    row("longer file replaced", "mkdir p; printf 'old but longer' > p/f.txt", "p/f.txt", "new",
        projectWriter::Replace);
    // Same length, different bytes: a size comparison alone would report Unchanged here.
    row("same size, other bytes", "printf same > f.txt", "f.txt", "sane", projectWriter::Replace);
    // printf turns \r\n into CR LF, so the file already holds exactly the bytes given and nothing
    // should be written.
    row("same bytes", "mkdir p; printf 'same\\r\\n' > p/f.txt", "p/f.txt", "same\r\n",
        projectWriter::Unchanged);
    row("246-byte name, new", "", longName, "x", projectWriter::Create);
    row("246-byte name, replaced", "printf old > " + longName, longName, "x",
        projectWriter::Replace);
}

void tst_projectwriter::outcomes()
{
    QFETCH(QString, setup);
    QFETCH(QString, path);
    QFETCH(QByteArray, bytes);
    QFETCH(projectWriter::Outcome, outcome);
    const QString file = location() + '/' + path;
    // A file named by its hash is written in place, with the same outcomes.
    for (const bool hashed : { false, true }) {
        // Each pass clears and rebuilds loc, so the plain and the hashed write both start from the
        // same setup.
        QVERIFY(QDir(location()).removeRecursively() && QDir().mkpath(location()));
        QVERIFY(shell(setup));
        // before stays zeroed when the file does not exist yet, so its inode 0 differs from any
        // real one and a new file counts as a different file.
        struct stat before = {};
        ::stat(QFile::encodeName(file).constData(), &before);

        projectWriter writer(location());
        // plan must predict the outcome that the write then reports.
        QCOMPARE(writer.plan(path, bytes).outcome, outcome);
        const projectWriter::Decision written
            = hashed ? writer.writeHashed(path, bytes) : writer.write(path, bytes);
        QCOMPARE(written.reason, QString());
        QCOMPARE(written.outcome, outcome);
        QCOMPARE(wiztest::readAll(file), bytes);
        struct stat after = {};
        QCOMPARE(::stat(QFile::encodeName(file).constData(), &after), 0);
        // An unchanged file is the same file, not one with the same bytes.
        QCOMPARE(after.st_ino == before.st_ino, outcome == projectWriter::Unchanged);
        // A single link means no second name, such as a leftover temporary, points at the result.
        QCOMPARE(after.st_nlink, nlink_t(1));
        // No entry whose name starts with .wiz may remain anywhere under loc after either kind of
        // write.
        for (const QString &name : wiztest::tree(location()))
            QVERIFY2(!QFileInfo(name).fileName().startsWith(".wiz"), qPrintable(name));
    }
}

void tst_projectwriter::newFileMode_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<bool>("executable");
    QTest::addColumn<int>("mode");
    // Expected modes are the umask applied to 0666 for plain files and 0777 for executables: 0666
    // & ~022 = 0644, 0777 & ~027 = 0750, and mask 0 leaves a plain file at 0666.
    QTest::newRow("plain") << 022 << false << 0644;
    QTest::newRow("executable") << 022 << true << 0755;
    QTest::newRow("executable, private") << 077 << true << 0700;
    QTest::newRow("executable, group only") << 027 << true << 0750;
    QTest::newRow("plain, everyone may write") << 0 << false << 0666;
}

void tst_projectwriter::newFileMode()
{
    QFETCH(int, mask);
    QFETCH(bool, executable);
    // umask is process-wide, so it is changed only around the write and restored before any
    // QCOMPARE can return early and leave it changed.
    const mode_t previous = ::umask(mode_t(mask));
    const projectWriter::Decision written
        = projectWriter(location()).write("run.sh", "#!/bin/sh\n", executable);
    ::umask(previous);
    QCOMPARE(written.outcome, projectWriter::Create);
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(location() + "/run.sh").constData(), &st), 0);
    // Masking with 07777 keeps the setuid, setgid and sticky bits along with the permissions and
    // drops the file-type bits.
    QTEST(int(st.st_mode & 07777), "mode");
}

void tst_projectwriter::replacementKeepsIdentity_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<User>("user");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("owner"); // -1: the user's own
    QTest::addColumn<int>("group");

    QTest::newRow("mode 0640") << "chmod 640 f.txt" << Anyone << 0640 << -1 << -1;
    QTest::newRow("executable") << "chmod 750 f.txt" << Anyone << 0750 << -1 << -1;
    // Both root rows give the file ids other than root's and set setgid or setuid, which the
    // replacement must carry over; the first file is also read-only, which does not stop root from
    // replacing it.
    QTest::newRow("another user's read-only setgid file")
        << "chown 65534:65534 f.txt; chmod 2444 f.txt" << RootOnly << 02444 << 65534 << 65534;
    QTest::newRow("setuid, another group")
        << "chgrp 65534 f.txt; chmod 4755 f.txt" << RootOnly << 04755 << -1 << 65534;
}

void tst_projectwriter::replacementKeepsIdentity()
{
    QFETCH(QString, setup);
    QFETCH(User, user);
    QFETCH(int, owner);
    QFETCH(int, group);
    if (user == RootOnly && geteuid() != 0)
        QSKIP("only the super-user can give a file to another user");
    // printf creates the file first, so the row's setup can then change its mode and owners.
    QVERIFY(shell("printf old > f.txt; " + setup));

    const projectWriter::Decision written = projectWriter(location()).write("f.txt", "new\n");
    QCOMPARE(written.reason, QString());
    QCOMPARE(written.outcome, projectWriter::Replace);
    QCOMPARE(wiztest::readAll(location() + "/f.txt"), QByteArray("new\n"));
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(location() + "/f.txt").constData(), &st), 0);
    QTEST(int(st.st_mode & 07777), "mode");
    // Owner and group -1 compare against the effective ids, which own a file the test created
    // itself.
    QCOMPARE(st.st_uid, owner < 0 ? geteuid() : uid_t(owner));
    QCOMPARE(st.st_gid, group < 0 ? getegid() : gid_t(group));
}

void tst_projectwriter::madeFoldersGoWhenEmpty()
{
    QVERIFY(shell("mkdir old"));
    projectWriter writer(location());
    // All three missing levels a, b and c are made, so the outcome is Create.
    QCOMPARE(writer.makeFolder("old/a/b/c").outcome, projectWriter::Create);
    // old/a/b exists by now, so nothing is made.
    QCOMPARE(writer.makeFolder("old/a/b").outcome, projectWriter::Unchanged);
    // The write makes old/x on the way; keep.txt then keeps x from being empty.
    QCOMPARE(writer.write("old/x/keep.txt", "k").outcome, projectWriter::Create);
    QCOMPARE(writer.makeFolder("old/x/y").outcome, projectWriter::Create);
    QCOMPARE(writer.makeFolder("new").outcome, projectWriter::Create);
    // After this, y, new and the chain c, b, a are expected gone, while x, which still holds
    // keep.txt, stays.
    writer.removeEmptyFolders();
    // Deepest first, so a/b and a go once c is gone; old was there before.
    const QMap<QString, QByteArray> left { { "loc", "folder" }, { "loc/old", "folder" },
        { "loc/old/x", "folder" }, { "loc/old/x/keep.txt", "k" }, { "outside", "folder" },
        { "outside/f.txt", "outside\n" } };
    // outside appears too because snapshot covers the whole temporary folder.
    QCOMPARE(snapshot(), left);
    // A folder removed is made again by the next write.
    QCOMPARE(writer.write("old/a/f.txt", "f").outcome, projectWriter::Create);
    QCOMPARE(wiztest::readAll(location() + "/old/a/f.txt"), QByteArray("f"));
}

void tst_projectwriter::anotherUserSwapsNamesForLinks()
{
    // runuser below needs root to start a process as nobody.
    if (geteuid() != 0)
        QSKIP("the race needs a second user: run as root to let nobody race the writer");
    // A shared project folder and docs folder, both the wizard user's but open
    // to everyone, and beside each name a link to a file nobody may change.
    QVERIFY(QFile::setPermissions(m_dir->path(),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
            | QFile::ExeOther));
    // The temporary folder now lets others enter and read it but not write in it; the swapper is
    // copied there so nobody can run it.
    const QString swapper = m_dir->path() + "/swapper";
    QVERIFY(QFile::copy(WIZ_BUILD_DIR "/fixtures/swapper", swapper));
    // Mode 777 lets nobody rename and link inside p and p/docs; the shell runs in loc, so
    // ../swapper is the copy beside it.
    QVERIFY(shell("mkdir -m 777 p p/docs; chmod 777 p p/docs; chmod 755 ../swapper"));

    const QString stop = m_dir->path() + "/stop";
    QProcess other;
    other.setWorkingDirectory(location());
    // The swapper runs as nobody in loc with the stop file and three pairs of a name and a link
    // target; each target climbs back to the temporary folder and points at outside or
    // outside/f.txt.
    other.start("runuser",
        { "-u", "nobody", "--", swapper, "30", stop, "p/f.txt", "../../outside/f.txt", "p/docs",
            "../../outside", "p/docs/f.txt", "../../../outside/f.txt" });
    QVERIFY(other.waitForStarted());

    int written = 0;
    QElapsedTimer clock;
    clock.start();
    // Up to 400 rounds or ten seconds, whichever ends first; each round uses a new writer, and the
    // bytes alternate so consecutive rounds write different content.
    for (int i = 0; i < 400 && clock.elapsed() < 10000; ++i) {
        projectWriter writer(location());
        const QByteArray bytes = i % 2 ? "one\n" : "two\n";
        // A refusal is an acceptable answer while a link stands in a name's place; only writes
        // that were not refused are counted.
        written += writer.write("p/f.txt", bytes).outcome != projectWriter::Refused;
        written += writer.write("p/docs/f.txt", bytes).outcome != projectWriter::Refused;
    }
    // Creating the stop file tells the swapper to finish; it then has up to 40 seconds to exit.
    wiztest::writeAll(stop, "");
    QVERIFY(other.waitForFinished(40000));
    // Exit code 2 is the swapper's report that names cannot be exchanged here, so the race could
    // not be staged.
    if (other.exitCode() == 2)
        QSKIP("this file system cannot exchange names");
    QCOMPARE(other.exitCode(), 0);
    // The swapper prints the number of swaps it made; zero would mean the writer never met a link.
    QVERIFY2(other.readAllStandardOutput().trimmed().toLong() > 0, "nothing was swapped");
    // At least one write must have gone through, otherwise refusing everything would also pass.
    QVERIFY(written > 0);
    // outside/f.txt keeps its line and outside gains no entry, so no write and no temporary
    // followed a swapped-in link.
    QCOMPARE(wiztest::readAll(m_dir->path() + "/outside/f.txt"), QByteArray("outside\n"));
    QCOMPARE(QDir(m_dir->path() + "/outside")
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        QStringList { "f.txt" });
}

WIZ_TEST_MAIN(tst_projectwriter)
#include "tst_projectwriter.moc"
