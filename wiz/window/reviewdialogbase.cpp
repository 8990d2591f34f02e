/*
 * Builds the review dialog's widgets with no behaviour: an intro label, the file list above a
 * stacked pane in a vertical splitter, and Write and Cancel beside a hint label. Page 0 of the
 * stack is a headed unified-diff pane. Page 1 holds the yours, result and template panes side by
 * side, with a region label and the Mine, Template, Both and Start over buttons. The constructor
 * calls languageChange once every widget exists, and languageChange gives them their texts and
 * accessible names.
 */
#include "reviewdialogbase.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Every pane is read-only, unwrapped and set in a fixed-width font, so diff columns line up;
// reviewDialog lifts read-only on the result pane where it allows hand edits.
QPlainTextEdit *textPane(QWidget *parent, const char *name)
{
    auto *pane = new QPlainTextEdit(parent);
    pane->setObjectName(QLatin1String(name));
    pane->setReadOnly(true);
    pane->setLineWrapMode(QPlainTextEdit::NoWrap);
    pane->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Tab moves on to the next control; the panes are read with the arrow keys.
    pane->setTabChangesFocus(true);
    return pane;
}

// A pane under its visible heading, which names it for screen readers too.
QWidget *headed(QWidget *parent, QLabel **heading, const char *name, QPlainTextEdit *pane)
{
    // The heading label is created here and handed back through heading; its buddy is the pane, so
    // the heading's mnemonic focuses the pane.
    auto *box = new QWidget(parent);
    *heading = new QLabel(box);
    (*heading)->setObjectName(QLatin1String(name));
    (*heading)->setBuddy(pane);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(*heading);
    layout->addWidget(pane, 1);
    return box;
}

} // namespace

reviewDialogBase::reviewDialogBase(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("reviewDialogBase"));
    setModal(true);
    textLabel = new QLabel(this);
    textLabel->setObjectName(QStringLiteral("textLabel"));
    textLabel->setWordWrap(true);
    fileList = new QListWidget(this);
    fileList->setObjectName(QStringLiteral("fileList"));

    diffPages = new QStackedWidget(this);
    diffPages->setObjectName(QStringLiteral("diffPages"));
    unifiedDiff = textPane(diffPages, "unifiedDiff");
    // The diff page is added before the merge page, which gives them indexes 0 and 1.
    diffPages->addWidget(headed(diffPages, &diffHeading, "diffHeading", unifiedDiff));
    diffPages->addWidget(mergePage(diffPages));

    buttonReplace = new QPushButton(this);
    buttonReplace->setObjectName(QStringLiteral("buttonReplace"));
    buttonCancel = new QPushButton(this);
    buttonCancel->setObjectName(QStringLiteral("buttonCancel"));
    writeHint = new QLabel(this);
    writeHint->setObjectName(QStringLiteral("writeHint"));
    writeHint->setWordWrap(true);

    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(fileList);
    split->addWidget(diffPages);
    // Extra height goes to the diff area and not to the file list.
    split->setStretchFactor(1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(writeHint, 1);
    buttons->addWidget(buttonReplace);
    buttons->addWidget(buttonCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(textLabel);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);
    // The intro's "&files" mnemonic moves focus to the file list.
    textLabel->setBuddy(fileList);

    // Must come after every widget whose text it sets has been created.
    languageChange();
    resize(900, 640);
}

// Yours | result | template under their headings, and the choices for the
// conflicting region at hand.
QWidget *reviewDialogBase::mergePage(QWidget *parent)
{
    auto *three = new QWidget(parent);
    auto *panes = new QSplitter(Qt::Horizontal, three);
    yoursText = textPane(panes, "yoursText");
    resultText = textPane(panes, "resultText");
    templateText = textPane(panes, "templateText");
    panes->addWidget(headed(panes, &yoursHeading, "yoursHeading", yoursText));
    panes->addWidget(headed(panes, &resultHeading, "resultHeading", resultText));
    panes->addWidget(headed(panes, &templateHeading, "templateHeading", templateText));
    regionLabel = new QLabel(three);
    regionLabel->setObjectName(QStringLiteral("regionLabel"));
    buttonMine = new QPushButton(three);
    buttonMine->setObjectName(QStringLiteral("buttonMine"));
    buttonTemplate = new QPushButton(three);
    buttonTemplate->setObjectName(QStringLiteral("buttonTemplate"));
    buttonBoth = new QPushButton(three);
    buttonBoth->setObjectName(QStringLiteral("buttonBoth"));
    buttonRestart = new QPushButton(three);
    buttonRestart->setObjectName(QStringLiteral("buttonRestart"));
    // Focusing a choice button does not make it the default, so Enter still goes to the default
    // button the dialog sets on Write or Cancel.
    for (QPushButton *button : { buttonMine, buttonTemplate, buttonBoth, buttonRestart })
        button->setAutoDefault(false);
    auto *choices = new QHBoxLayout;
    choices->addWidget(regionLabel, 1);
    choices->addWidget(buttonMine);
    choices->addWidget(buttonTemplate);
    choices->addWidget(buttonBoth);
    choices->addWidget(buttonRestart);
    auto *threeLayout = new QVBoxLayout(three);
    threeLayout->setContentsMargins(0, 0, 0, 0);
    threeLayout->addWidget(panes, 1);
    threeLayout->addLayout(choices);
    return three;
}

// Sets every text the user sees or hears, mnemonics included, such as &Mine and &Write; the
// constructor calls it once.
void reviewDialogBase::languageChange()
{
    setWindowTitle(tr("Review Before Writing"));
    textLabel->setText(
        tr("Nothing has been written yet. Checked &files are written as shown; unchecked files "
           "keep what they hold. Cancel writes nothing at all."));
    fileList->setAccessibleName(tr("Files"));
    unifiedDiff->setAccessibleName(tr("Difference"));
    yoursHeading->setText(tr("Yours"));
    resultHeading->setText(tr("Result"));
    templateHeading->setText(tr("Template"));
    // Each pane gets the same accessible name as its visible heading.
    yoursText->setAccessibleName(tr("Yours"));
    resultText->setAccessibleName(tr("Result"));
    templateText->setAccessibleName(tr("Template"));
    buttonMine->setText(tr("&Mine"));
    buttonMine->setAccessibleDescription(tr("Take your text in the next conflicting region"));
    buttonTemplate->setText(tr("&Template"));
    buttonTemplate->setAccessibleDescription(
        tr("Take the template's text in the next conflicting region"));
    buttonBoth->setText(tr("&Both"));
    buttonBoth->setAccessibleDescription(
        tr("Take your text and then the template's in the next conflicting region"));
    buttonRestart->setText(tr("Start &over"));
    buttonRestart->setAccessibleDescription(
        tr("Forget the choices made for this file's conflicting regions"));
    buttonReplace->setText(tr("&Write"));
    buttonCancel->setText(tr("Cancel"));
}
