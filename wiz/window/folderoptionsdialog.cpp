#include "folderoptionsdialog.h"

#include "hintline.h"
#include "hintspeaker.h"
#include "manifesttranslations.h"
#include "options.h"
#include "productnames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QUrl>

namespace {

// The host's store; a title may hold "/", which would nest groups.
QSettings optionStore()
{
    return QSettings(QSettings::UserScope, QLatin1String(productNames::settingsOrganization),
        QLatin1String(productNames::settingsApplication));
}

QString groupOf(const QString &title)
{
    return QStringLiteral("template options/")
        + QString::fromLatin1(QUrl::toPercentEncoding(title));
}

} // namespace

folderOptionsDialog::folderOptionsDialog(const templateManifest &manifest, QWidget *parent)
    : folderOptionsDialogBase(manifest, parent)
{
    m_speaker = new hintSpeaker(fields, this);
    const placeholders::Values defaults = templateOptions::defaults(manifest);
    for (int i = 0; i < fields.size(); ++i) {
        const templateOption &option = manifest.options.at(i);
        const placeholders::Value value = defaults.value(option.name.toLower());
        if (auto *check = qobject_cast<QCheckBox *>(fields.at(i))) {
            check->setChecked(value.on);
            connect(check, &QCheckBox::toggled, this, &folderOptionsDialog::update);
        } else if (auto *box = qobject_cast<QComboBox *>(fields.at(i))) {
            box->setCurrentIndex(qMax(0, box->findData(value.text)));
            connect(box, &QComboBox::currentIndexChanged, this, &folderOptionsDialog::update);
        } else if (auto *edit = qobject_cast<QLineEdit *>(fields.at(i))) {
            edit->setText(value.text);
            connect(edit, &QLineEdit::textChanged, this, &folderOptionsDialog::update);
        } else if (auto *lines = qobject_cast<QPlainTextEdit *>(fields.at(i))) {
            lines->setPlainText(value.items.join(u'\n'));
            connect(lines, &QPlainTextEdit::textChanged, this, &folderOptionsDialog::update);
        }
    }
    recall();
    update();
}

QString folderOptionsDialog::text(int index) const
{
    const QWidget *field = fields.at(index);
    if (auto *check = qobject_cast<const QCheckBox *>(field))
        return QLatin1String(check->isChecked() ? "true" : "false");
    if (auto *box = qobject_cast<const QComboBox *>(field))
        return box->currentData().toString();
    // A list as the command line gives it: values between commas, "\," and "\\" escaped.
    if (auto *lines = qobject_cast<const QPlainTextEdit *>(field)) {
        QStringList values = lines->toPlainText().split(u'\n');
        while (!values.isEmpty() && values.last().isEmpty())
            values.removeLast();
        for (QString &value : values)
            value.replace(u'\\', QLatin1String("\\\\")).replace(u',', QLatin1String("\\,"));
        return values.join(u',');
    }
    return qobject_cast<const QLineEdit *>(field)->text();
}

placeholders::Values folderOptionsDialog::values() const
{
    placeholders::Values values = templateOptions::defaults(m_manifest);
    for (int i = 0; i < fields.size(); ++i) {
        QString ignored;
        templateOptions::set(m_manifest, m_manifest.options.at(i).name, text(i), &values, &ignored);
    }
    templateOptions::settle(m_manifest, &values);
    return values;
}

void folderOptionsDialog::update()
{
    const placeholders::Values now = values();
    QWidget *concerned = nullptr;
    QString hint;
    for (int i = 0; i < fields.size(); ++i) {
        const templateOption &option = m_manifest.options.at(i);
        const bool shown = option.ask && templateOptions::applies(option, m_manifest, now);
        formLayout->setRowVisible(fields.at(i), shown);
        if (!shown)
            continue;
        placeholders::Values scratch;
        QString problem;
        const bool valid
            = templateOptions::set(m_manifest, option.name, text(i), &scratch, &problem);
        if (!valid && !concerned) {
            concerned = fields.at(i);
            hint = problemOf(i);
        }
    }
    buttonBox->button(QDialogButtonBox::Ok)->setEnabled(!concerned);
    hintLabel->setHint(hint);
    m_speaker->say(concerned, hint, !concerned);
}

QString folderOptionsDialog::problemOf(int index) const
{
    // The template's pattern is no sentence for people: the template's own
    // words where it gives them, else the wizard says which field to fix.
    const templateOption &option = m_manifest.options.at(index);
    const QString label = QString(option.label).remove(QLatin1Char('&'));
    const QString value = text(index);
    if (value.isEmpty())
        return tr("Fill in \"%1\".").arg(label);
    if (!option.patternMessage.isEmpty())
        return tr("\"%1\": %2").arg(label, option.patternMessage);
    return tr("\"%1\" does not take \"%2\": the template wants another value.").arg(label, value);
}

QStringList folderOptionsDialog::parameters() const
{
    const placeholders::Values now = values();
    QStringList parameters;
    for (int i = 0; i < fields.size(); ++i) {
        const templateOption &option = m_manifest.options.at(i);
        if (option.ask && templateOptions::applies(option, m_manifest, now))
            parameters << QLatin1Char('/') + option.name + QLatin1Char('=') + text(i);
    }
    return parameters;
}

void folderOptionsDialog::recall()
{
    QSettings settings = optionStore();
    settings.beginGroup(groupOf(m_manifest.title));
    for (int i = 0; i < fields.size(); ++i) {
        const templateOption &option = m_manifest.options.at(i);
        const QVariant stored = settings.value(option.name.toLower());
        placeholders::Values scratch;
        QString problem;
        // A value the template no longer takes (a choice removed) is forgotten.
        if (!stored.isValid()
            || !templateOptions::set(
                m_manifest, option.name, stored.toString(), &scratch, &problem))
            continue;
        if (auto *check = qobject_cast<QCheckBox *>(fields.at(i)))
            check->setChecked(scratch.value(option.name.toLower()).on);
        else if (auto *box = qobject_cast<QComboBox *>(fields.at(i)))
            box->setCurrentIndex(qMax(0, box->findData(stored.toString())));
        else if (auto *lines = qobject_cast<QPlainTextEdit *>(fields.at(i)))
            lines->setPlainText(scratch.value(option.name.toLower()).items.join(u'\n'));
        else
            qobject_cast<QLineEdit *>(fields.at(i))->setText(stored.toString());
    }
}

void folderOptionsDialog::accept()
{
    QSettings settings = optionStore();
    settings.beginGroup(groupOf(m_manifest.title));
    for (int i = 0; i < fields.size(); ++i)
        settings.setValue(m_manifest.options.at(i).name.toLower(), text(i));
    QDialog::accept();
}

bool folderOptionsDialog::ask(
    const templateManifest &manifest, QWidget *parent, QStringList *parameters)
{
    parameters->clear();
    if (manifest.options.isEmpty())
        return true;
    // In the user's language; the title, which keeps the remembered values, stays.
    folderOptionsDialog dialog(manifestTranslations::translated(manifest), parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *parameters = dialog.parameters();
    return true;
}
