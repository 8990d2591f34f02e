#ifndef REVIEWDIALOG_H
#define REVIEWDIALOG_H

#include "reviewdialogbase.h"
#include "reviewstep.h"

#include <QList>
#include <QStringList>

// Asks what to write of the files a run holds, before any is written. Each
// row says what happened on each side and starts at the outcome that loses
// no edit; a conflict is resolved region by region (Mine, Template, Both, or
// by hand in the result) before Write is offered. Cancel, Escape or closing
// the window write nothing.
class reviewDialog : public reviewDialogBase
{
    Q_OBJECT

public:
    explicit reviewDialog(const QList<reviewRow> &rows, QWidget *parent = nullptr);

    // The rows as answered: apply and result set.
    QList<reviewRow> rows() const;
    // The words a row's state is told in, "edited by you".
    static QString stateText(const reviewRow &row);
    // Shows the dialog for rows; false when it was cancelled.
    static bool ask(QList<reviewRow> &rows, QWidget *parent);

    // A stretch of a merged file: text both sides agree on, or a conflicting
    // region with the user's choice (-1 none yet).
    struct region
    {
        bool conflict = false;
        QByteArray text; // as it stands: the agreed text, or the region with its markers
        QByteArray mine;
        QByteArray theirs;
        int choice = -1; // 0 mine, 1 template, 2 both
    };

private:
    enum Choice { Mine, Template, Both };
    void choose(Choice choice);
    void startOver();
    void showRow(int row);
    void refresh();
    void resultEdited();
    QByteArray composed(int row) const;

    QList<reviewRow> m_rows;
    QList<QList<region>> m_regions;
    QList<bool> m_chosen; // a conflict row decided as a whole (binary, or edited by hand)
    bool m_showing = false;
};

#endif
