#ifndef WINDOWUSER_H
#define WINDOWUSER_H

#include "runuser.h"

class QWidget;

// The window's side of a run: boxes over parent and the review dialog. The
// boxes bear the wizard's own caption unless the run gives another.
class windowUser : public runUser
{
public:
    explicit windowUser(QWidget *parent)
        : m_parent(parent)
    {
    }

    // The run updates a project the user has at hand: its end is the closing
    // box, never the file browser, also where nothing had to change.
    void setUpdating(bool updating) { m_updating = updating; }

    bool answers() const override { return true; }
    bool confirmOverwrite(const QString &folder) override;
    QStringList reviewReplacements(const QStringList &paths) override;
    bool reviewFiles(QList<reviewRow> &rows) override;
    void tellOutcome(const QStringList &lines, const QString &folder, bool undoable) override;
    void tell(const QString &message, const QString &caption, Tone tone) override;
    void tellUnwritten(const QStringList &failures) override;
    void tellDone(const QString &message, const QString &folder) override;
    void showProject(const QString &folder) override;

private:
    // The closing box of a reviewed run, told once: with the template's
    // message, or else before the project is shown.
    void closing(const QString &message, const QString &folder);

    QWidget *m_parent;
    QStringList m_outcome;
    bool m_undoable = false;
    bool m_updating = false;
    bool m_closed = false; // the closing box was shown
};

#endif
