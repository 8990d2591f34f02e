#include "windowuser.h"

#include "productnames.h"
#include "reviewdialog.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QMessageBox>
#include <QUrl>

namespace {

QString ownCaption()
{
    return QCoreApplication::translate("templateRunner", productNames::messageCaption);
}

} // namespace

bool windowUser::confirmOverwrite(const QString &)
{
    QMessageBox question(QMessageBox::Information, ownCaption(),
        QCoreApplication::translate("templateRunner", "The path already exists. OK to overwrite?"),
        QMessageBox::Yes | QMessageBox::No);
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
        QCoreApplication::translate("templateRunner", "These files could not be written:\n\n%1")
            .arg(failures.join(QLatin1Char('\n'))));
}

void windowUser::tellDone(const QString &message)
{
    tell(message, QString(), Information);
}

void windowUser::showProject(const QString &folder)
{
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        return;
    // The window has gone by now, and no file browser shows where the project went.
    tell(QCoreApplication::translate("templateRunner", "The new project is in %1.")
             .arg(QDir::toNativeSeparators(folder)),
        QString(), Information);
}
