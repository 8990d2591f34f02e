#include "windowuser.h"

#include "productnames.h"
#include "reviewdialog.h"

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
    return QCoreApplication::translate("templateRunner", productNames::messageCaption);
}

// The command a template's closing message offers to copy: the text in
// backquotes, or else what follows its last ": " when that is no sentence.
QString commandIn(const QString &message)
{
    const qsizetype open = message.indexOf(QLatin1Char('`'));
    const qsizetype close = open < 0 ? -1 : message.indexOf(QLatin1Char('`'), open + 1);
    if (close > open + 1)
        return message.mid(open + 1, close - open - 1).trimmed();
    const qsizetype colon = message.lastIndexOf(QLatin1String(": "));
    if (colon < 0)
        return QString();
    const QString rest = message.mid(colon + 2).trimmed();
    if (rest.isEmpty() || rest.endsWith(QLatin1Char('.')) || rest.contains(QLatin1Char('\n')))
        return QString();
    return rest;
}

// The last box of a run: its text can be selected, it says where the project
// is, and a command in it can be copied without selecting it.
void closingBox(QWidget *parent, const QString &message, const QString &folder)
{
    QMessageBox box(QMessageBox::Information, ownCaption(), message, QMessageBox::Ok, parent);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    if (!folder.isEmpty())
        box.setInformativeText(
            QCoreApplication::translate("windowUser", "The project is in %1.").arg(folder));
    const QString command = commandIn(message);
    if (!command.isEmpty()) {
        QPushButton *copy = box.addButton(
            QCoreApplication::translate("windowUser", "&Copy command"), QMessageBox::ActionRole);
        copy->setObjectName(QStringLiteral("copyCommand"));
        // Copying leaves the box open; only OK closes it.
        QObject::disconnect(copy, &QAbstractButton::clicked, nullptr, nullptr);
        QObject::connect(copy, &QPushButton::clicked, copy, [copy, command] {
            QGuiApplication::clipboard()->setText(command);
            copy->setText(QCoreApplication::translate("windowUser", "Copied"));
        });
    }
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
}

} // namespace

bool windowUser::confirmOverwrite(const QString &folder)
{
    QMessageBox question(QMessageBox::Question, ownCaption(),
        QCoreApplication::translate("windowUser", "The path already exists. OK to overwrite?"),
        QMessageBox::Yes | QMessageBox::No);
    question.setInformativeText(QDir::toNativeSeparators(folder));
    question.setDefaultButton(QMessageBox::No);
    question.setEscapeButton(QMessageBox::No);
    return question.exec() == QMessageBox::Yes;
}

QStringList windowUser::reviewReplacements(const QStringList &paths)
{
    return reviewDialog::ask(paths, m_parent);
}

void windowUser::tell(const QString &message, const QString &caption, Tone tone)
{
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
    closingBox(m_parent, message, QDir::toNativeSeparators(folder));
}

void windowUser::showProject(const QString &folder)
{
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        return;
    // The window has gone by now, and no file browser shows where the project went.
    closingBox(m_parent,
        QCoreApplication::translate("windowUser", "The new project is in %1.")
            .arg(QDir::toNativeSeparators(folder)),
        QString());
}
