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
    // box, never the file browser, also where nothing had to change; it
    // says updated, or upToDate where nothing changed.
    void setUpdating(const QString &updated, const QString &upToDate)
    {
        m_updating = true;
        m_updated = updated;
        m_upToDate = upToDate;
    }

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
    QString m_updated;
    QString m_upToDate;
    bool m_closed = false; // the closing box was shown
};

#endif
