#ifndef CONSOLEUSER_H
#define CONSOLEUSER_H

#include "runuser.h"

// The side of a scripted run: nobody answers, so nothing is asked; failures
// and notices go to standard error, the template's closing words to standard
// output. Where a window can be seen, the finished project is opened in the
// file browser too.
class consoleUser : public runUser
{
public:
    explicit consoleUser(bool display)
        : m_display(display)
    {
    }

    bool answers() const override { return false; }
    bool confirmOverwrite(const QString &) override { return true; }
    QStringList reviewReplacements(const QStringList &) override { return QStringList(); }
    void tell(const QString &message, const QString &caption, Tone tone) override;
    void tellUnwritten(const QStringList &failures) override;
    void tellDone(const QString &message, const QString &folder) override;
    void showProject(const QString &folder) override;

    // What opens a folder in the file browser, false when it cannot; given
    // by a program that has a window system, so that one without it links
    // none of it.
    using folderOpener = bool (*)(const QString &folder);
    static void setFolderOpener(folderOpener opener);

private:
    bool m_display;
};

#endif
