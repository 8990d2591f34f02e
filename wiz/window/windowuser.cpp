/*
 * Shows a run's questions and results in message boxes and the review dialog over the parent
 * widget. tellOutcome only stores the reviewed outcome and whether it can be undone. closing shows
 * that stored state once, in the closing box. tellDone reaches the closing box with the template's
 * message. showProject ends an update with the updated or up-to-date text, unless a closing box
 * was already shown. For a new project it shows the stored outcome, then opens the folder in the
 * file browser, and falls back to a box naming the folder. Undo in the closing box calls
 * updateRun::undo with this object as its user.
 */
#include "windowuser.h"

#include "productnames.h"
#include "reviewdialog.h"
#include "updaterun.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace {

QString ownCaption()
{
    return QCoreApplication::translate("windowUser", productNames::messageCaption);
}

// The command a template's closing message offers to copy: the text in
// backquotes, or else what follows its last ": " when that is no sentence.
QString commandIn(const QString &message)
{
    // Backquoted text comes first: "Run `make install` now" gives "make install". The check close
    // > open + 1 rejects "``" and an unpaired quote, where close is -1.
    const qsizetype open = message.indexOf(QLatin1Char('`'));
    const qsizetype close = open < 0 ? -1 : message.indexOf(QLatin1Char('`'), open + 1);
    if (close > open + 1)
        return message.mid(open + 1, close - open - 1).trimmed();
    // Otherwise the text after the last ": " is used: "Build with: qmake demo.pro" gives "qmake
    // demo.pro".
    const qsizetype colon = message.lastIndexOf(QLatin1String(": "));
    if (colon < 0)
        return QString();
    const QString rest = message.mid(colon + 2).trimmed();
    // A rest that ends in "." or spans lines is read as a sentence, so no copy button is offered.
    if (rest.isEmpty() || rest.endsWith(QLatin1Char('.')) || rest.contains(QLatin1Char('\n')))
        return QString();
    return rest;
}

// The last box of a run: its text can be selected, it says where the project
// is, and a command in it can be copied without selecting it.
// With the outcome of a reviewed run, the box lists it and, where the run can
// be taken back, offers Undo, which does what wiz --undo does.
void closingBox(QWidget *parent, const QString &message, const QString &folder,
    const QStringList &outcome = QStringList(), runUser *undoer = nullptr)
{
    QMessageBox box(QMessageBox::Information, ownCaption(), message, QMessageBox::Ok, parent);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QString informative;
    // With no folder there is no "project is in" line, and no Undo button either.
    if (!folder.isEmpty())
        informative
            = QCoreApplication::translate("windowUser", "The project is in %1.").arg(folder);
    if (!outcome.isEmpty())
        informative += (informative.isEmpty() ? QString() : QStringLiteral("\n\n"))
            + outcome.join(QLatin1Char('\n'));
    box.setInformativeText(informative);
    QPushButton *undo = nullptr;
    if (undoer && !folder.isEmpty()) {
        undo = box.addButton(
            QCoreApplication::translate("windowUser", "&Undo"), QMessageBox::ActionRole);
        undo->setObjectName(QStringLiteral("undoRun"));
        undo->setAccessibleDescription(QCoreApplication::translate(
            "windowUser", "Put back what this run changed, as wiz --undo does"));
    }
    const QString command = commandIn(message);
    if (!command.isEmpty()) {
        QPushButton *copy = box.addButton(
            QCoreApplication::translate("windowUser", "&Copy command"), QMessageBox::ActionRole);
        copy->setObjectName(QStringLiteral("copyCommand"));
        // Copying leaves the box open; only OK closes it.
        QObject::disconnect(copy, &QAbstractButton::clicked, nullptr, nullptr);
        // Connected after the disconnect; connected before it, this handler would have been
        // removed along with the box's own.
        QObject::connect(copy, &QPushButton::clicked, copy, [copy, command] {
            QGuiApplication::clipboard()->setText(command);
            copy->setText(QCoreApplication::translate("windowUser", "Copied"));
        });
    }
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
    // Undo runs only after the box has closed, so its result comes in a new box.
    if (undo && box.clickedButton() == undo) {
        wizRequest request;
        // The folder arrives with native separators from closing, so they are turned back before
        // the undo, which gets an empty request.
        const int status = updateRun::undo(QDir::fromNativeSeparators(folder), request, *undoer);
        QMessageBox(status == 0 ? QMessageBox::Information : QMessageBox::Warning, ownCaption(),
            status == 0 ? QCoreApplication::translate(
                "templateRunner", "The run was undone: the project is as it was before.")
                        : QCoreApplication::translate(
                            "windowUser", "The run could not be undone; wiz --undo %1 says why.")
                              .arg(folder),
            QMessageBox::Ok, parent)
            .exec();
    }
}

} // namespace

bool windowUser::confirmOverwrite(const QString &folder)
{
    QMessageBox question(QMessageBox::Question, ownCaption(),
        QCoreApplication::translate("windowUser", "The path already exists. OK to overwrite?"),
        QMessageBox::Yes | QMessageBox::No);
    question.setInformativeText(QDir::toNativeSeparators(folder));
    // No is both default and escape, so Enter or Esc leaves the existing folder alone.
    question.setDefaultButton(QMessageBox::No);
    question.setEscapeButton(QMessageBox::No);
    return question.exec() == QMessageBox::Yes;
}

QStringList windowUser::reviewReplacements(const QStringList &paths)
{
    QList<reviewRow> rows;
    for (const QString &path : paths) {
        reviewRow row;
        row.path = path;
        // Every path is shown as NoRecord. Kept are all paths if the dialog was not answered,
        // otherwise the rows left unapplied: with a and b where only a is applied, the result is
        // {b}.
        row.state = reviewRow::NoRecord;
        rows << row;
    }
    QStringList keep;
    const bool answered = reviewDialog::ask(rows, m_parent);
    for (const reviewRow &row : std::as_const(rows)) {
        if (!answered || !row.apply)
            keep << row.path;
    }
    return keep;
}

bool windowUser::reviewFiles(QList<reviewRow> &rows)
{
    return reviewDialog::ask(rows, m_parent);
}

// The folder argument is not used. The lines wait for the closing box.
void windowUser::tellOutcome(const QStringList &lines, const QString &, bool undoable)
{
    m_outcome = lines;
    m_undoable = undoable;
}

void windowUser::closing(const QString &message, const QString &folder)
{
    // The state is copied and cleared before the box, so a later showProject or closing does not
    // show the same outcome again. m_closed stops a second box in an update.
    const QStringList outcome = m_outcome;
    const bool undoable = m_undoable;
    m_outcome.clear();
    m_undoable = false;
    m_closed = true;
    closingBox(
        m_parent, message, QDir::toNativeSeparators(folder), outcome, undoable ? this : nullptr);
}

void windowUser::tell(const QString &message, const QString &caption, Tone tone)
{
    // Any tone other than Information shows as a warning. An empty caption takes the wizard's own.
    QMessageBox(tone == Information ? QMessageBox::Information : QMessageBox::Warning,
        caption.isEmpty() ? ownCaption() : caption, message, QMessageBox::Ok, m_parent)
        .exec();
}

void windowUser::tellUnwritten(const QStringList &failures)
{
    QMessageBox::warning(m_parent, ownCaption(),
        QCoreApplication::translate("windowUser", "These files could not be written:\n\n%1")
            .arg(failures.join(QLatin1Char('\n'))));
}

void windowUser::tellDone(const QString &message, const QString &folder)
{
    closing(message, folder);
}

void windowUser::showProject(const QString &folder)
{
    // An update never opens the file browser. With no outcome stored, nothing was changed, so it
    // says upToDate.
    if (m_updating) {
        if (!m_closed)
            closing(m_outcome.isEmpty() ? m_upToDate : m_updated, folder);
        return;
    }
    // What the review decided is told before the file browser covers the window.
    if (!m_outcome.isEmpty())
        closing(QCoreApplication::translate("windowUser", "The project is written."), folder);
    // When the browser opens, the folder is in view and no further box is needed.
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        return;
    // The window has gone by now, and no file browser shows where the project went.
    closingBox(m_parent,
        QCoreApplication::translate("windowUser", "The new project is in %1.")
            .arg(QDir::toNativeSeparators(folder)),
        QString());
}
