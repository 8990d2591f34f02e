/*
 * Speaks to the terminal for a scripted run. tell writes each notice to standard error after
 * "wiz:", ignoring its caption and tone; tellDone writes the closing words to standard output.
 * showProject uses the opener that setFolderOpener installed and falls back to a notice.
 */
#include "consoleuser.h"

#include "terminal.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace {

// Null until setFolderOpener is called, and shared by every consoleUser in the process.
consoleUser::folderOpener openFolder = nullptr;

} // namespace

void consoleUser::setFolderOpener(folderOpener opener)
{
    openFolder = opener;
}

void consoleUser::tell(const QString &message, const QString &, Tone)
{
    std::fprintf(stderr, "wiz: %s\n", qPrintable(terminal::printable(message)));
}

void consoleUser::tellUnwritten(const QStringList &failures)
{
    // Each failure line becomes its own warning, in tell's format.
    for (const QString &line : failures)
        tell(QCoreApplication::translate("consoleUser", "cannot write %1").arg(line), QString(),
            Warning);
}

void consoleUser::tellDone(const QString &message, const QString &)
{
    std::printf("%s\n", qPrintable(terminal::printable(message)));
}

void consoleUser::showProject(const QString &folder)
{
    // With no display, nothing is said. With a display, a successful opener ends it; a missing or
    // failing opener falls back to printing the folder.
    if (!m_display || (openFolder && openFolder(folder)))
        return;
    tell(QCoreApplication::translate("consoleUser", "The new project is in %1.")
             .arg(QDir::toNativeSeparators(folder)),
        QString(), Information);
}
