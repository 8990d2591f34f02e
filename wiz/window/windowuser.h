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

    bool answers() const override { return true; }
    bool confirmOverwrite(const QString &folder) override;
    QStringList reviewReplacements(const QStringList &paths) override;
    void tell(const QString &message, const QString &caption, Tone tone) override;
    void tellUnwritten(const QStringList &failures) override;
    void tellDone(const QString &message, const QString &folder) override;
    void showProject(const QString &folder) override;

private:
    QWidget *m_parent;
};

#endif
