/*
 * Filters every event of the application while installed and reacts only to the showing of a
 * top-level modal dialog. It reports the dialog's title (and a message box's text) to standard
 * error. It then queues a zero-delay timer that sends Escape once the dialog's own loop runs, and
 * rejects the dialog if it is still visible after that.
 */
#include "modaldialogcloser.h"

#include "terminal.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <cstdio>

modalDialogCloser::~modalDialogCloser()
{
    // removeEventFilter is called only after install, so a closer that was never installed leaves
    // the application alone.
    if (m_installed)
        qApp->removeEventFilter(this);
}

void modalDialogCloser::install()
{
    qApp->installEventFilter(this);
    m_installed = true;
}

bool modalDialogCloser::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Show)
        return false;
    auto *dialog = qobject_cast<QDialog *>(watched);
    // Non-dialogs, child widgets and modeless dialogs pass untouched.
    if (!dialog || !dialog->isWindow() || !dialog->testAttribute(Qt::WA_ShowModal))
        return false;

    QString text = dialog->windowTitle();
    if (auto *box = qobject_cast<QMessageBox *>(dialog))
        text += QStringLiteral(": ") + box->text();
    std::fprintf(stderr, "wiz: %s\n",
        qPrintable(terminal::printable(QCoreApplication::translate(
            "modalDialogCloser", "no one can answer this dialog, closed it: %1")
                                           .arg(text))));

    // Closed once its own event loop runs, the way a user pressing Escape would.
    QPointer<QDialog> guarded(dialog);
    // The timer has the dialog as its context, so it is dropped if the dialog is destroyed first;
    // the QPointer also catches a dialog deleted while handling Escape.
    QTimer::singleShot(0, dialog, [guarded] {
        if (!guarded)
            return;
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(guarded, &escape);
        // A dialog that ignored Escape and stayed open is rejected directly.
        if (guarded && guarded->isVisible())
            guarded->reject();
    });
    // The Show event is never swallowed: the dialog must open and enter its own event loop for the
    // queued close to end it.
    return false;
}
