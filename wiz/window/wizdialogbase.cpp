/*
 * Builds the form of the wizard's window as one column: the template list, a hidden row for
 * left-out templates, the name field, the location field with its browse button, the hint line and
 * the OK and Cancel row. The constructor calls the row builders top to bottom, so widgets are
 * created in focus order. It then calls languageChange, which sets every text, tool tip and
 * accessible name. languageChange has to run after all the widgets exist, because it uses each of
 * them. OK and Cancel go to QDialog's virtual accept and reject, so a subclass's overrides are the
 * ones that run.
 */
#include "wizdialogbase.h"

#include "form_layouts.h"
#include "hintline.h"
#include "productnames.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

namespace {

// The policy has a preferred width, a fixed height and no stretch, and it keeps whatever
// height-for-width setting the widget already had.
QSizePolicy fixedHeight(QWidget *widget)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(0);
    policy.setHeightForWidth(widget->sizePolicy().hasHeightForWidth());
    return policy;
}

} // namespace

// Widgets are created in keyboard focus order: list, name, location, browse, OK, Cancel.
wizDialogBase::wizDialogBase(QWidget *parent, const char *name, bool modal, Qt::WindowFlags fl)
    : QDialog(parent, fl)
{
    setModal(modal);
    setObjectName(QLatin1String(name ? name : "wizDialogBase"));
    setSizeGripEnabled(true);

    wizDialogBaseLayout = formLayouts::dialogColumn(this, "wizDialogBaseLayout");

    listBox1 = new QListWidget(this);
    listBox1->setObjectName(QStringLiteral("listBox1"));
    wizDialogBaseLayout->addWidget(listBox1);

    addLeftOutRow();
    addFieldRows();

    hintLabel = new hintLine(this);
    hintLabel->setObjectName(QStringLiteral("hintLabel"));
    wizDialogBaseLayout->addWidget(hintLabel);

    addButtonRow();

    languageChange();
    // expandedTo takes the larger of each dimension, so a minimum hint of 500 by 300 gives a
    // starting size of 500 by 449, and a hint below 480 by 449 leaves that size as it is.
    resize(QSize(480, 449).expandedTo(minimumSizeHint()));

    // accept is virtual, so this connection reaches a subclass's accept() even though it names
    // QDialog's.
    connect(buttonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Hidden until the listing leaves templates out.
void wizDialogBase::addLeftOutRow()
{
    leftOutLayout = formLayouts::row("leftOutLayout");
    leftOutLabel = new QLabel(this);
    leftOutLabel->setObjectName(QStringLiteral("leftOutLabel"));
    leftOutLayout->addWidget(leftOutLabel);
    // The expanding spacer pushes the two buttons to the right end of the row.
    leftOutLayout->addItem(new QSpacerItem(20, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
    leftOutReasons = new QPushButton(this);
    leftOutReasons->setObjectName(QStringLiteral("leftOutReasons"));
    // The button is not auto-default, so focusing it does not take the Enter key away from OK.
    leftOutReasons->setAutoDefault(false);
    leftOutLayout->addWidget(leftOutReasons);
    buttonReadAgain = new QPushButton(this);
    buttonReadAgain->setObjectName(QStringLiteral("buttonReadAgain"));
    buttonReadAgain->setAutoDefault(false);
    leftOutLayout->addWidget(buttonReadAgain);
    wizDialogBaseLayout->addLayout(leftOutLayout);
    // Hidden widgets take no room in the layout, so the whole row collapses until something shows
    // them.
    for (QWidget *part : { static_cast<QWidget *>(leftOutLabel),
             static_cast<QWidget *>(leftOutReasons), static_cast<QWidget *>(buttonReadAgain) })
        part->hide();
}

// The project's name, and its location with the browse button.
void wizDialogBase::addFieldRows()
{
    textLabel1 = new QLabel(this);
    textLabel1->setObjectName(QStringLiteral("textLabel1"));
    wizDialogBaseLayout->addWidget(textLabel1);

    layout5 = formLayouts::row("layout5");
    project_lineEdit = new QLineEdit(this);
    project_lineEdit->setObjectName(QStringLiteral("project_lineEdit"));
    // The field keeps a single line's height when the window grows, and the list takes the extra
    // room.
    project_lineEdit->setSizePolicy(fixedHeight(project_lineEdit));
    project_lineEdit->setMinimumSize(QSize(50, 0));
    project_lineEdit->setFrame(true);
    // A label's buddy is also what screen readers announce as the field's name.
    textLabel1->setBuddy(project_lineEdit);
    layout5->addWidget(project_lineEdit);
    // The name keeps its preferred width; the spacer takes the rest of the row.
    layout5->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    wizDialogBaseLayout->addLayout(layout5);

    textLabel1_2 = new QLabel(this);
    textLabel1_2->setObjectName(QStringLiteral("textLabel1_2"));
    wizDialogBaseLayout->addWidget(textLabel1_2);

    layout2 = formLayouts::row("layout2");
    location_lineEdit = new QLineEdit(this);
    location_lineEdit->setObjectName(QStringLiteral("location_lineEdit"));
    location_lineEdit->setSizePolicy(fixedHeight(location_lineEdit));
    location_lineEdit->setMinimumSize(QSize(50, 0));
    textLabel1_2->setBuddy(location_lineEdit);
    layout2->addWidget(location_lineEdit);
    browse = new QPushButton(this);
    browse->setObjectName(QStringLiteral("browse"));
    // The browse button is held to 20 pixels wide, while 32767 leaves its height unlimited.
    browse->setMaximumSize(QSize(20, 32767));
    layout2->addWidget(browse);
    wizDialogBaseLayout->addLayout(layout2);
}

void wizDialogBase::addButtonRow()
{
    layout4 = formLayouts::row("layout4");
    layout4->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttonOk = new QPushButton(this);
    buttonOk->setObjectName(QStringLiteral("buttonOk"));
    buttonOk->setAutoDefault(true);
    // OK is the default button, so pressing Enter in either field presses it.
    buttonOk->setDefault(true);
    layout4->addWidget(buttonOk);
    buttonCancel = new QPushButton(this);
    buttonCancel->setObjectName(QStringLiteral("buttonCancel"));
    buttonCancel->setAutoDefault(true);
    layout4->addWidget(buttonCancel);
    wizDialogBaseLayout->addLayout(layout4);
}

void wizDialogBase::languageChange()
{
    setWindowTitle(tr(productNames::windowTitle));
    listBox1->setToolTip(tr("List of available application templates"));
    listBox1->setWhatsThis(
        tr("This is a list of the available application templates. These templates are stored in "
           "a plugins subdirectory and must follow the ZELK Wizard plug-in interface.\n\n\n"
           "You can use this tool to generate more plugins.\n\n\n"
           "Please see the documentation for a full explaination."));
    listBox1->setAccessibleName(tr("Templates"));
    textLabel1->setText(tr("Project &Name"));
    project_lineEdit->setToolTip(tr("Enter the project name - this becomes the directory where all "
                                    "the project files are placed"));
    project_lineEdit->setWhatsThis(
        tr("<p>Enter the project name - this becomes the directory where "
           "all the project files are placed</p>"));
    textLabel1_2->setText(tr("&Location"));
    location_lineEdit->setToolTip(
        tr("<p>Path in which to create new project - this path must exist</p>"));
    location_lineEdit->setWhatsThis(tr(
        "<p><b>Path in which to create new project</b></p>\n\n<p>This path <b>must exist</b> and "
        "your project will be a new sub-folder off this directory</p>"));
    browse->setText(tr("..."));
    browse->setToolTip(tr("Click here to browse to a directory"));
    browse->setAccessibleName(tr("Choose location"));
    leftOutReasons->setText(tr("&Why?"));
    buttonReadAgain->setText(tr("&Read again"));
    // The tool tip names F5, but no shortcut for it is set here.
    buttonReadAgain->setToolTip(tr("Reads the template folders again (F5)"));
    // A screen reader speaks a description as it is, tags and all.
    for (QWidget *field : { static_cast<QWidget *>(listBox1),
             static_cast<QWidget *>(project_lineEdit), static_cast<QWidget *>(location_lineEdit) })
        field->setAccessibleDescription(plainText(field->toolTip()));
    buttonOk->setWindowTitle(QString());
    buttonOk->setText(tr("&OK"));
    // The shortcut goes through tr, so a translation can change the key together with the &
    // mnemonic in the text.
    buttonOk->setShortcut(QKeySequence(tr("Alt+O")));
    buttonCancel->setText(tr("&Cancel"));
    buttonCancel->setShortcut(QKeySequence(tr("Alt+C")));
}

QString wizDialogBase::plainText(const QString &text)
{
    // Only text that Qt judges might be rich is parsed as HTML. For example, "<p>Path in
    // which…</p>" becomes "Path in which…", while a plain tool tip passes through unchanged.
    return Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}
