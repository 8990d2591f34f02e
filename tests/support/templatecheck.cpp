/*
 * Checks generated folders against expected files and line-ending rules, returning a readable
 * reason or an empty string when all is well. firstDifference compares the sorted names from tree
 * before any bytes, so a missing or extra file is reported first. rerunDifference seeds stale
 * oversized files and a foreign notes.txt, then runs the given write twice and checks what it
 * leaves. writeWithoutProjectDirectory expects one warning per file and turns any other warning
 * into a failure.
 */
#include "templatecheck.h"

#include "files.h"

#include <QDir>
#include <QRegularExpression>
#include <QTest>

namespace {

QStringList sortedNames(const wiztest::ExpectedFiles &files)
{
    QStringList names;
    for (const auto &file : files)
        names << file.first;
    names.sort();
    return names;
}

} // namespace

QString wiztest::firstDifference(const QString &dir, const ExpectedFiles &expected)
{
    const QStringList found = tree(dir);
    // Names are compared as sorted lists, so the order of expected does not matter.
    if (found != sortedNames(expected))
        return "files: " + found.join(", ") + " instead of " + sortedNames(expected).join(", ");
    for (const auto &file : expected) {
        const QByteArray actual = readAll(dir + '/' + file.first);
        if (actual == file.second)
            continue;
        qsizetype at = 0;
        // Counts matching bytes up to the shorter length: "abc" against "abd" stops at 2, and "ab"
        // against "abc" also at 2.
        while (at < actual.size() && at < file.second.size() && actual[at] == file.second[at])
            ++at;
        return QStringLiteral("%1: %2 bytes instead of %3, first difference at byte %4")
            .arg(file.first)
            .arg(actual.size())
            .arg(file.second.size())
            .arg(at);
    }
    return QString();
}

wiztest::ExpectedFiles wiztest::filesBelow(const QString &dir)
{
    ExpectedFiles files;
    for (const QString &name : tree(dir))
        files << qMakePair(name, readAll(dir + '/' + name));
    return files;
}

QString wiztest::lineEndProblem(const QByteArray &bytes)
{
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        // Each CR must be followed by LF and each LF preceded by CR: "a\r\nb\n" fails with LF
        // without CR at byte 4.
        if (bytes[at] == '\r' && (at + 1 == bytes.size() || bytes[at + 1] != '\n'))
            return QStringLiteral("CR without LF at byte %1").arg(at);
        if (bytes[at] == '\n' && (at == 0 || bytes[at - 1] != '\r'))
            return QStringLiteral("LF without CR at byte %1").arg(at);
    }
    return QString();
}

QString wiztest::crLfAsciiProblem(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return QStringLiteral("empty");
    // Checks run in this order, so an empty or unterminated file is reported before any byte
    // problem.
    if (!bytes.endsWith("\r\n"))
        return QStringLiteral("last line has no CR LF");
    for (qsizetype at = 0; at < bytes.size(); ++at)
        if (uchar(bytes[at]) >= 128 || bytes[at] == '\0')
            return QStringLiteral("not plain ASCII at byte %1").arg(at);
    return lineEndProblem(bytes);
}

QString wiztest::rerunDifference(
    const QString &project, const QStringList &names, const std::function<void()> &write)
{
    // 100000 bytes, so a file shorter afterwards shows it was rewritten from the start rather than
    // written over in part; expected files must stay shorter than this.
    const QByteArray stale(100000, 'x');
    const QByteArray foreign("kept as it is\r\n");
    for (const QString &name : names)
        writeAll(project + '/' + name, stale);
    writeAll(project + "/notes.txt", foreign);
    QStringList all = names;
    all << QStringLiteral("notes.txt");
    all.sort();

    // A second run writes over the first run's output, checking that rewriting generated files
    // works too.
    for (int run = 1; run <= 2; ++run) {
        write();
        const QStringList found = tree(project);
        if (found != all)
            return QStringLiteral("run %1: files: %2 instead of %3")
                .arg(run)
                .arg(found.join(", "), all.join(", "));
        for (const QString &name : names) {
            if (readAll(project + '/' + name).size() >= stale.size())
                return QStringLiteral("run %1: %2 is as long as the old file").arg(run).arg(name);
        }
        // A file the write does not own must come through both runs byte for byte.
        if (readAll(project + "/notes.txt") != foreign)
            return QStringLiteral("run %1: notes.txt changed").arg(run);
    }
    return QString();
}

QStringList wiztest::writeWithoutProjectDirectory(const QString &location, const QString &name,
    const QStringList &files, const std::function<void()> &write)
{
    // One "cannot write" warning is expected for each file under location/name.
    for (const QString &file : files)
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression("^cannot write "
                + QRegularExpression::escape(location + '/' + name + '/' + file) + ": "));
    // The pattern matches any non-empty message, so any other warning fails the test.
    QTest::failOnWarning(QRegularExpression("."));
    write();
    // Returns what is left in location so the caller can check that nothing was created.
    return QDir(location).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}
