#ifndef GITMERGEORACLE_H
#define GITMERGEORACLE_H

#include "files.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// What "git merge-file" makes of three texts, labelled as the update labels
// them: the expectation for the wizard's merge, computed by another program.
struct gitMerge
{
    QByteArray bytes;
    int conflicts = -1; // git's exit status: the number of conflicts
};

inline gitMerge gitMergeFile(const QByteArray &base, const QByteArray &yours,
    const QByteArray &theirs, const QString &resolution = QString())
{
    QTemporaryDir dir;
    wiztest::writeAll(dir.path() + "/base", base);
    wiztest::writeAll(dir.path() + "/yours", yours);
    wiztest::writeAll(dir.path() + "/theirs", theirs);
    QStringList arguments { "merge-file", "-p", "--diff3", "-L", "yours", "-L", "base 1.0", "-L",
        "template 1.1" };
    if (resolution == "mine")
        arguments << "--ours";
    else if (resolution == "template")
        arguments << "--theirs";
    arguments << "yours"
              << "base"
              << "theirs";
    QProcess git;
    git.setWorkingDirectory(dir.path());
    git.start("git", arguments);
    gitMerge result;
    if (!git.waitForFinished(10000) || git.exitStatus() != QProcess::NormalExit)
        return result;
    result.bytes = git.readAllStandardOutput();
    result.conflicts = git.exitCode();
    return result;
}

#endif
