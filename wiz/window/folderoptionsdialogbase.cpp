/*
 * Builds the options form from a template manifest: a description label shown only when the
 * manifest has one, one form row per option, a hint line, and OK and Cancel wired to accept and
 * reject. Fields are appended in the order of manifest.options, so index i of fields is option i
 * of the manifest. Only widgets and their names, tips and accessible texts are set here; no values
 * are read or written.
 */
#include "folderoptionsdialogbase.h"

#include "hintline.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

folderOptionsDialogBase::folderOptionsDialogBase(const templateManifest &manifest, QWidget *parent)
    : QDialog(parent)
    , m_manifest(manifest)
{
    setObjectName(QStringLiteral("folderOptionsDialogBase"));
    setWindowTitle(manifest.title);
    auto *layout = new QVBoxLayout(this);
    descriptionLabel = new QLabel(manifest.description, this);
    descriptionLabel->setWordWrap(true);
    descriptionLabel->setVisible(!manifest.description.isEmpty());
    layout->addWidget(descriptionLabel);
    formLayout = new QFormLayout;
    layout->addLayout(formLayout);

    // A yes-no option gets a check box that spans the whole row and carries its own label; every
    // other kind gets a separate label whose buddy is the field, so the label's mnemonic focuses
    // the field.
    for (const templateOption &option : manifest.options) {
        QWidget *field = nullptr;
        if (option.kind == templateOption::YesNo) {
            field = new QCheckBox(option.label, this);
            formLayout->addRow(field);
        } else {
            if (option.kind == templateOption::Choice) {
                auto *box = new QComboBox(this);
                // Each item shows the choice's label and keeps the choice itself as item data;
                // choiceLabels.value(i) gives an empty label when there are fewer labels than
                // choices.
                for (int i = 0; i < option.choices.size(); ++i)
                    box->addItem(option.choiceLabels.value(i), option.choices.at(i));
                field = box;
            } else if (option.kind == templateOption::List) {
                // One value a line.
                field = new QPlainTextEdit(this);
            } else {
                // Any kind other than yes-no, choice and list gets a single-line edit.
                field = new QLineEdit(this);
            }
            auto *label = new QLabel(option.label, this);
            label->setBuddy(field);
            formLayout->addRow(label, field);
        }
        // The object name is the option name in lower case, so an option "Name" gives a field
        // named "name".
        field->setObjectName(option.name.toLower());
        field->setToolTip(option.help);
        // A combo box would otherwise be named by its value, a check box is by its text.
        field->setAccessibleName(QString(option.label).remove(QLatin1Char('&')));
        field->setAccessibleDescription(option.help);
        fields << field;
    }

    hintLabel = new hintLine(this);
    hintLabel->setObjectName(QStringLiteral("hintLabel"));
    layout->addWidget(hintLabel);

    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttonBox);
    // Connecting to QDialog::accept still calls through the virtual, so a subclass's accept
    // override runs on OK.
    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}
