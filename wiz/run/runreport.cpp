/*
 * Turns a run's file outcomes and notes into report lines and prints them to standard output. A
 * failed write is reported on standard error and returned as false.
 */
#include "runreport.h"

#include "terminal.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstdio>
#include <cstring>

QStringList runReport::lines(const QList<fileOutcome> &outcomes, const QStringList &notes)
{
    static const char *const words[] = { "create", "replace", "unchanged", "failed" };
    QStringList lines;
    for (const fileOutcome &file : outcomes) {
        // "kept" replaces the outcome's word; only a refused file gets its reason.
        QString line = QLatin1String(file.kept ? "kept" : words[file.outcome]) + QLatin1Char(' ')
            + file.path;
        if (file.outcome == projectWriter::Refused)
            line += QStringLiteral(": ") + file.reason;
        lines << line;
    }
    for (const QString &note : notes)
        lines << QStringLiteral("note ") + note;
    return lines;
}

bool runReport::print(const QStringList &lines)
{
    for (const QString &line : lines)
        std::printf("%s\n", qPrintable(terminal::printable(line)));
    // Flushing and checking the error flag catch a failed write, such as to a closed pipe; errno
    // then gives the reason.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return true;
    const QString reason = QString::fromLocal8Bit(std::strerror(errno));
    std::fprintf(stderr, "wiz: %s\n",
        qPrintable(
            QCoreApplication::translate("runReport", "cannot write the report: %1").arg(reason)));
    return false;
}
