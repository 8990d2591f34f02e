/*
 * Builds the template-options form for a new project or for an update, with one field per manifest
 * option in the same order as the manifest. Defaults are set first, then values remembered in the
 * user's settings, or a project's recorded answers, are laid over them. Each change runs update(),
 * which recomputes following defaults, shows only the rows that apply, checks them, and enables OK
 * only when every shown field is valid. On acceptance the answers become "/name=value" parameters,
 * and for a new project the values the user chose are stored per template title.
 */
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
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QUrl>

namespace {

// The host's store; a title may hold "/", which would nest groups.
QSettings optionStore()
{
    // Per-user settings under the product's organization and application names; each call opens
    // its own QSettings object.
    return QSettings(QSettings::UserScope, QLatin1String(productNames::settingsOrganization),
        QLatin1String(productNames::settingsApplication));
}

QString groupOf(const QString &title)
{
    // For example, a title "a/b" becomes the group "template options/a%2Fb".
    return QStringLiteral("template options/")
        + QString::fromLatin1(QUrl::toPercentEncoding(title));
}

} // namespace

folderOptionsDialog::folderOptionsDialog(
    const templateManifest &manifest, QWidget *parent, const QString &projectName)
    : folderOptionsDialogBase(manifest, parent)
    , m_projectName(projectName)
{
    m_speaker = new hintSpeaker(fields, this);
    const placeholders::Values defaults = templateOptions::defaults(manifest);
    for (int i = 0; i < fields.size(); ++i) {
        const templateOption &option = manifest.options.at(i);
        m_edited << false;
        setValue(i, defaults.value(option.name.toLower()));
        if (auto *check = qobject_cast<QCheckBox *>(fields.at(i))) {
            connect(check, &QCheckBox::toggled, this, &folderOptionsDialog::update);
        } else if (auto *box = qobject_cast<QComboBox *>(fields.at(i))) {
            connect(box, &QComboBox::currentIndexChanged, this, &folderOptionsDialog::update);
        } else if (auto *edit = qobject_cast<QLineEdit *>(fields.at(i))) {
            connect(edit, &QLineEdit::textChanged, this, &folderOptionsDialog::update);
            // Typed by the user, never set by the dialog itself.
            connect(edit, &QLineEdit::textEdited, this, [this, i] { m_edited[i] = true; });
        } else if (auto *lines = qobject_cast<QPlainTextEdit *>(fields.at(i))) {
            connect(lines, &QPlainTextEdit::textChanged, this, &folderOptionsDialog::update);
        }
        // Captured after the default is set but before recall(), so accept() can tell a chosen
        // value from the template's default.
        m_defaultTexts << text(i);
    }
    recall();
    update();
}

// A combo box whose data holds no such text falls back to its first item, because findData gives
// -1 and qMax makes it 0. A list shows one item per line.
void folderOptionsDialog::setValue(int index, const placeholders::Value &value)
{
    QWidget *field = fields.at(index);
    if (auto *check = qobject_cast<QCheckBox *>(field))
        check->setChecked(value.on);
    else if (auto *box = qobject_cast<QComboBox *>(field))
        box->setCurrentIndex(qMax(0, box->findData(value.text)));
    else if (auto *lines = qobject_cast<QPlainTextEdit *>(field))
        lines->setPlainText(value.items.join(u'\n'));
    else if (auto *edit = qobject_cast<QLineEdit *>(field))
        edit->setText(value.text);
}

// A field follows the other fields when it is asked, its default is computed, and the user has not
// typed in it; recall() and showRecorded() may also mark it edited.
bool folderOptionsDialog::following(int index) const
{
    const templateOption &option = m_manifest.options.at(index);
    return option.ask && option.computed() && !m_edited.at(index);
}

// m_following makes the update() reached through setText return at once instead of recursing.
// values() is read again for each field, so a default computed earlier in the loop feeds the ones
// after it. Only line edits are rewritten, and only when their text differs, which avoids extra
// change signals.
void folderOptionsDialog::follow()
{
    m_following = true;
    for (int i = 0; i < fields.size(); ++i) {
        if (!following(i))
            continue;
        const templateOption &option = m_manifest.options.at(i);
        placeholders::Text text;
        placeholders::Error error;
        // A default that fails to compile leaves its field as it is.
        if (!placeholders::compile(option.defaultText, m_manifest.options, false, &text, &error))
            continue;
        placeholders::Context context;
        context.name = m_projectName;
        context.values = values();
        context.date = QDate::currentDate();
        auto *edit = qobject_cast<QLineEdit *>(fields.at(i));
        const QString computed = placeholders::render(text, context);
        if (edit && edit->text() != computed)
            edit->setText(computed);
    }
    m_following = false;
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
        // For example, the lines "a,b" and "c\" give "a\,b,c\\". Backslashes are doubled first, so
        // the backslashes added before commas are not doubled again. Trailing empty lines,
        // including the one after a final newline, are dropped.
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
    // Starts from the template defaults and lays each field's text over them; set()'s messages are
    // discarded here, since update() reports problems.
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
    // Skipped while follow() or showRecorded() rewrite fields; those paths call update()
    // themselves once they finish.
    if (m_following)
        return;
    follow();
    const placeholders::Values now = values();
    QWidget *concerned = nullptr;
    QString hint;
    for (int i = 0; i < fields.size(); ++i) {
        const templateOption &option = m_manifest.options.at(i);
        // Hidden rows are never checked, so an invalid value in a row that does not apply does not
        // block OK.
        const bool shown = option.ask && templateOptions::applies(option, m_manifest, now);
        formLayout->setRowVisible(fields.at(i), shown);
        if (!shown)
            continue;
        placeholders::Values scratch;
        QString problem;
        const bool valid
            = templateOptions::set(m_manifest, option.name, text(i), &scratch, &problem);
        // Only the first invalid shown field, in manifest order, gets the hint and is passed to
        // the speaker.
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
    // Removes the '&' that marks the shortcut key, so the label reads as plain text.
    const QString label = QString(option.label).remove(QLatin1Char('&'));
    const QString value = text(index);
    // An empty value is reported as missing before the template's own message is used.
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
        // A default that follows the other fields is the run's to compute.
        if (option.ask && templateOptions::applies(option, m_manifest, now) && !following(i))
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
        // Keys are lower-cased names, the same form accept() writes.
        const QVariant stored = settings.value(option.name.toLower());
        placeholders::Values scratch;
        QString problem;
        // A value the template no longer takes (a choice removed) is forgotten.
        if (!stored.isValid()
            || !templateOptions::set(
                m_manifest, option.name, stored.toString(), &scratch, &problem))
            continue;
        setValue(i, scratch.value(option.name.toLower()));
        // Only what the user chose is kept: a computed one stays as chosen.
        m_edited[i] = true;
    }
}

void folderOptionsDialog::showRecorded(const QJsonObject &recorded)
{
    // The answers to an update are not written back to the remembered settings.
    m_remember = false;
    const placeholders::Values defaults = templateOptions::defaults(m_manifest);
    for (int i = 0; i < fields.size(); ++i) {
        const templateOption &option = m_manifest.options.at(i);
        const QString key = option.name.toLower();
        QJsonValue value;
        bool known = false;
        // Names match regardless of case; if two recorded keys differ only in case, the later one
        // wins.
        for (auto it = recorded.constBegin(); it != recorded.constEnd(); ++it) {
            if (it.key().toLower() == key) {
                value = it.value();
                known = true;
            }
        }
        const QString given = templateOptions::givenText(value);
        placeholders::Values scratch;
        QString problem;
        // A value the template no longer takes falls back to its default.
        const bool taken = known && option.ask
            && templateOptions::set(m_manifest, option.name, given, &scratch, &problem);
        // Options that are not asked always take the default, whatever the record holds.
        setValue(i, taken ? scratch.value(key) : defaults.value(key));
        m_edited[i] = taken;
        // Only asked options missing from the record get the "(new)" mark, on the check box text
        // or on the row's label.
        if (known || !option.ask)
            continue;
        // New in this version of the template: the user has not answered it yet.
        const QString marked = tr("%1 (new)").arg(option.label);
        if (auto *check = qobject_cast<QCheckBox *>(fields.at(i)))
            check->setText(marked);
        else if (auto *label = qobject_cast<QLabel *>(formLayout->labelForField(fields.at(i))))
            label->setText(marked);
        // The accessible name drops the '&' so screen readers do not speak it.
        fields.at(i)->setAccessibleName(QString(marked).remove(QLatin1Char('&')));
        fields.at(i)->setProperty("newOption", true);
    }
    // A recorded value that is what its default computes now, or the default
    // itself as a run left it, goes on following.
    m_following = true;
    for (int i = 0; i < fields.size(); ++i) {
        // Only computed fields taken from the record are tested; each is first cleared to
        // following so that follow() will rewrite it.
        if (!m_edited.at(i) || !m_manifest.options.at(i).computed())
            continue;
        const QString was = text(i);
        m_edited[i] = false;
        // The text equals the raw default here, so the field keeps following without being
        // rendered.
        if (was == m_manifest.options.at(i).defaultText)
            continue;
        follow();
        // follow() clears m_following on return, so it is set again to keep the setText below from
        // running update().
        m_following = true;
        // If the recorded value is not what the default computes now, the user's value is put back
        // and the field counts as edited again.
        if (text(i) != was) {
            m_edited[i] = true;
            qobject_cast<QLineEdit *>(fields.at(i))->setText(was);
        }
    }
    m_following = false;
    update();
}

void folderOptionsDialog::accept()
{
    if (m_remember) {
        QSettings settings = optionStore();
        settings.beginGroup(groupOf(m_manifest.title));
        for (int i = 0; i < fields.size(); ++i) {
            const templateOption &option = m_manifest.options.at(i);
            const QString key = option.name.toLower();
            // What the user chose comes back; a default, computed or not,
            // is the template's and may change with it.
            const bool chosen
                = option.computed() ? m_edited.at(i) : text(i) != m_defaultTexts.at(i);
            if (chosen)
                settings.setValue(key, text(i));
            else
                settings.remove(key);
        }
    }
    QDialog::accept();
}

bool folderOptionsDialog::ask(const templateManifest &manifest, QWidget *parent,
    QStringList *parameters, const QString &projectName)
{
    // parameters is emptied first, so it stays empty when the dialog is cancelled.
    parameters->clear();
    // A template with no options needs no dialog and counts as accepted.
    if (manifest.options.isEmpty())
        return true;
    // In the user's language; the title, which keeps the remembered values, stays.
    folderOptionsDialog dialog(manifestTranslations::translated(manifest), parent, projectName);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *parameters = dialog.parameters();
    return true;
}

bool folderOptionsDialog::askForUpdate(const templateManifest &manifest, const QString &projectName,
    const QJsonObject &recorded, const QString &intro, QWidget *parent, QStringList *parameters)
{
    parameters->clear();
    if (manifest.options.isEmpty())
        return true;
    folderOptionsDialog dialog(manifestTranslations::translated(manifest), parent, projectName);
    dialog.showRecorded(recorded);
    const QString description = dialog.descriptionLabel->text();
    // The intro comes before the template's description, with a blank line between them. The label
    // is then shown even when the description was empty.
    dialog.descriptionLabel->setText(
        description.isEmpty() ? intro : intro + QStringLiteral("\n\n") + description);
    dialog.descriptionLabel->setVisible(true);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *parameters = dialog.parameters();
    return true;
}
