// A template folder's options in the window: the dialog built from its
// manifest, what it hands to the run, what it remembers, and Cancel.
#include "fixturedir.h"
#include "folderoptionsdialog.h"
#include "hintline.h"
#include "wizdialog.h"
#include "wiztest.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

// init clears the remembered options and catches opened file URLs, so each test starts with
// nothing stored and no folder opens for real.
class tst_folderOptions : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void dialog_data();
    void dialog();
    void remembersPerTemplate();
    void computedDefaults_data();
    void computedDefaults();
    void windowRun_data();
    void windowRun();

private:
    // Collects the file URLs handed to QDesktopServices; windowRun checks which project folder
    // would have been opened.
    wiztest::UrlCatcher m_urls;
};

namespace {

// The fixture's options are style, docs and author, with author shown only while docs is on, as
// the data rows show.
const QString sampler = QStringLiteral(WIZ_SOURCE_DIR "/tests/fixtures/folders/sampler");

// On a failed read it only warns and returns what was read, so the test fails later on its
// comparisons.
templateManifest samplerManifest()
{
    templateManifest manifest;
    QStringList errors;
    if (!templateJson::read(sampler, QString(), &manifest, &errors))
        qWarning("%s", qPrintable(errors.join(u'\n')));
    return manifest;
}

// "NAME=VALUE": chooses the value in the field of that option, as a user would.
void change(QDialog *dialog, const QString &change)
{
    // Splits at the first '=' only: "author=" gives an empty value, and any later '=' stays in the
    // value.
    const QString name = change.section(u'=', 0, 0);
    const QString value = change.section(u'=', 1);
    // Fields are found by their objectName, which is the option's name.
    QWidget *field = dialog->findChild<QWidget *>(name);
    QVERIFY2(field, qPrintable(name));
    if (auto *box = qobject_cast<QComboBox *>(field)) {
        // findData matches the item's data, not its label; a value that is not there gives -1 and
        // clears the choice.
        box->setCurrentIndex(box->findData(value));
    } else if (auto *check = qobject_cast<QCheckBox *>(field)) {
        // Space, as a click in the middle of a wide row may miss the box.
        if (check->isChecked() != (value == QLatin1String("true")))
            QTest::keyClick(check, Qt::Key_Space);
    } else {
        // Typed over, as a user would: the field counts as edited.
        auto *edit = qobject_cast<QLineEdit *>(field);
        // Selecting first makes the typing replace the text instead of adding to it.
        edit->selectAll();
        if (value.isEmpty())
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(edit, value);
    }
}

QPushButton *okButton(QDialog *dialog)
{
    // Assumes the dialog has a single button box.
    return dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
}

} // namespace

void tst_folderOptions::init()
{
    // Without this, values remembered by one row would show up as defaults in the next.
    QSettings(QSettings::UserScope, "Tessaly Technology", "ZELK Wizard").clear();
    m_urls.opened.clear();
    // File URLs go to m_urls' open slot instead of the desktop.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_urls, "open");
}

void tst_folderOptions::cleanup()
{
    // Removes the handler so it does not outlive this test's m_urls.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

void tst_folderOptions::dialog_data()
{
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QStringList>("parameters");
    QTest::addColumn<bool>("authorShown");
    QTest::addColumn<bool>("okEnabled");
    QTest::addColumn<QString>("hint");
    // What parameters() gives with nothing changed, in the manifest's order.
    const QStringList defaults { "/style=plain", "/docs=true", "/author=Tess" };
    const auto row
        = [](const char *title, const QStringList &changes, const QStringList &parameters,
              bool authorShown = true, bool okEnabled = true, const QString &hint = QString()) {
              QTest::newRow(title) << changes << parameters << authorShown << okEnabled << hint;
          };
    row("defaults", {}, defaults);
    row("a choice", { "style=fancy" }, { "/style=fancy", "/docs=true", "/author=Tess" });
    // The author typed before docs goes off is dropped from the parameters along with its hidden
    // field.
    row("a condition turned off hides its field", { "docs=false", "author=Ann" },
        { "/style=plain", "/docs=false" }, false);
    row("and on again shows it", { "docs=false", "docs=true" }, defaults);
    row("a value its pattern refuses keeps OK off, and the hint says why", { "author=T3ss" },
        { "/style=plain", "/docs=true", "/author=T3ss" }, true, false,
        "\"Author\" does not take \"T3ss\": the template wants another value.");
    row("an empty value asks to be filled in", { "author=" },
        { "/style=plain", "/docs=true", "/author=" }, true, false, "Fill in \"Author\".");
    // The refused author keeps OK off only while its field is shown; once docs is off, OK is
    // enabled again.
    row("a hidden field keeps nothing back", { "author=T3ss", "docs=false" },
        { "/style=plain", "/docs=false" }, false);
}

void tst_folderOptions::dialog()
{
    QFETCH(QStringList, changes);
    QFETCH(QStringList, parameters);
    QFETCH(bool, authorShown);
    QFETCH(bool, okEnabled);
    QFETCH(QString, hint);
    folderOptionsDialog dialog(samplerManifest());
    // The dialog is shown so that isVisible below reflects the docs condition and not just an
    // unshown window.
    dialog.show();
    for (const QString &step : changes)
        change(&dialog, step);
    QCOMPARE(dialog.parameters(), parameters);
    QWidget *author = dialog.findChild<QLineEdit *>("author");
    QCOMPARE(author->isVisible(), authorShown);
    QCOMPARE(okButton(&dialog)->isEnabled(), okEnabled);
    QCOMPARE(dialog.hintLabel->text(), hint);
    // Told where the user is, once the typing pauses, as in the wizard's window.
    QTRY_COMPARE(author->accessibleDescription(),
        hint.isEmpty() ? QStringLiteral("Named in the guide.") : hint);

    // Labels lead to their fields, with their shortcut keys; help is the tool tip.
    const QList<QLabel *> labels = dialog.findChildren<QLabel *>();
    // Gives the text of the label whose buddy is the field, or an empty string if none has it.
    const auto labelOf = [&labels](QWidget *field) {
        for (QLabel *label : labels)
            if (label->buddy() == field)
                return label->text();
        return QString();
    };
    // The '&' marks the shortcut letter, here Alt+S.
    QCOMPARE(labelOf(dialog.findChild<QComboBox *>("style")), QStringLiteral("&Style"));
    QCOMPARE(labelOf(author), QStringLiteral("&Author"));
    QCOMPARE(dialog.findChild<QCheckBox *>("docs")->text(), QStringLiteral("With &documents"));
    QCOMPARE(author->toolTip(), QStringLiteral("Named in the guide."));
    // A screen reader names each field by its label, not by its value.
    QCOMPARE(dialog.findChild<QComboBox *>("style")->accessibleName(), QStringLiteral("Style"));
    QCOMPARE(author->accessibleName(), QStringLiteral("Author"));
}

// OK remembers the values for the template's title; Cancel forgets its changes.
void tst_folderOptions::remembersPerTemplate()
{
    const templateManifest manifest = samplerManifest();
    {
        folderOptionsDialog first(manifest);
        change(&first, "style=fancy");
        change(&first, "docs=false");
        // accept stores style=fancy and docs=false under this template's title.
        first.accept();
    }
    {
        folderOptionsDialog cancelled(manifest);
        change(&cancelled, "style=plain");
        // reject drops the change to plain, so the next dialog still sees fancy.
        cancelled.reject();
    }
    folderOptionsDialog again(manifest);
    // author is left out because the remembered docs=false hides it.
    QCOMPARE(again.parameters(), (QStringList { "/style=fancy", "/docs=false" }));
    templateManifest other = manifest;
    // Another title finds nothing remembered and gets the manifest defaults, so values are kept
    // per title.
    other.title = QStringLiteral("Another / Folder");
    QCOMPARE(folderOptionsDialog(other).parameters(),
        (QStringList { "/style=plain", "/docs=true", "/author=Tess" }));
}

void tst_folderOptions::computedDefaults_data()
{
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("package");
    QTest::addColumn<QStringList>("parameters");
    QTest::addColumn<QStringList>("remembered");
    // Untouched computed defaults are not handed to the run; only licence, which has a plain
    // default, appears.
    QTest::newRow("each follows the name and the field above")
        << QStringList() << "my_lib"
        << "my_lib-pkg" << QStringList { "/licence=false" } << QStringList();
    // Editing module makes package follow it to "core-pkg", yet only module is passed and
    // remembered.
    QTest::newRow("an edit above is followed")
        << QStringList { "module=core" } << "core"
        << "core-pkg" << QStringList { "/module=core", "/licence=false" }
        << QStringList { "module" };
    // package is edited first, so the later change to module no longer moves it.
    QTest::newRow("an edited field follows no more")
        << QStringList { "package=own", "module=core" } << "core"
        << "own" << QStringList { "/module=core", "/package=own", "/licence=false" }
        << QStringList { "module", "package" };
    QTest::newRow("a changed option is remembered, the defaults left alone are not")
        << QStringList { "licence=true" } << "my_lib"
        << "my_lib-pkg" << QStringList { "/licence=true" } << QStringList { "licence" };
}

// A default computed from the project name and the fields above follows them
// until the user edits it; only what the user chose is remembered.
void tst_folderOptions::computedDefaults()
{
    QFETCH(QStringList, changes);
    QFETCH(QString, module);
    QFETCH(QString, package);
    QFETCH(QStringList, parameters);
    QFETCH(QStringList, remembered);
    QTemporaryDir folder;
    // module defaults to the snake form of the project name ("My Lib" gives "my_lib"), and package
    // is built from module.
    wiztest::writeAll(folder.path() + "/template.json",
        R"({"title": "Computed", "options": [
            {"name": "module", "default": "%{name.snake}"},
            {"name": "package", "default": "%{module}-pkg"},
            {"name": "licence", "kind": "yes-no", "default": false}]})");
    QVERIFY(QDir().mkdir(folder.path() + "/files"));
    templateManifest manifest;
    QStringList errors;
    QVERIFY2(templateJson::read(folder.path(), QString(), &manifest, &errors),
        qPrintable(errors.join(u'\n')));
    {
        // The third argument is the project name that "%{name.snake}" is computed from.
        folderOptionsDialog dialog(manifest, nullptr, "My Lib");
        dialog.show();
        for (const QString &step : changes)
            change(&dialog, step);
        QCOMPARE(dialog.findChild<QLineEdit *>("module")->text(), module);
        QCOMPARE(dialog.findChild<QLineEdit *>("package")->text(), package);
        QCOMPARE(dialog.parameters(), parameters);
        dialog.accept();
    }
    QSettings settings(QSettings::UserScope, "Tessaly Technology", "ZELK Wizard");
    // Options are stored in a group named after the template's title; its keys are the option
    // names.
    settings.beginGroup("template options/Computed");
    QCOMPARE(settings.childKeys(), remembered);
}

void tst_folderOptions::windowRun_data()
{
    // existing makes the project folder before the run; accept chooses OK or Cancel in the
    // options; command is the expected clipboard text, empty when no copy button is expected.
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("existing");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("command");
    QTest::newRow("OK runs with the options")
        << sampler << false << true << "The sampler is ready." << QString();
    QTest::newRow("Cancel writes nothing and goes back")
        << sampler << false << false << QString() << QString();
    QTest::newRow("an existing folder is asked about before the options")
        << sampler << true << true << "The sampler is ready." << QString();
    QTest::newRow("Cancel after Yes leaves the existing folder as it was")
        << sampler << true << false << QString() << QString();
    // Only this example's message carries a command, so only here a copy button is expected.
    QTest::newRow("a command in the message can be copied")
        << QStringLiteral(WIZ_SOURCE_DIR "/examples/c-library") << false << true
        << "Build and test it with: cmake -S . -B build && cmake --build build && ctest "
           "--test-dir build"
        << "cmake -S . -B build && cmake --build build && ctest --test-dir build";
}

// The window opened on one template folder (wiz --template DIR): chosen at
// once, the question about an existing folder first, its options after OK,
// its message after the run.
void tst_folderOptions::windowRun()
{
    QFETCH(QString, folder);
    QFETCH(bool, existing);
    QFETCH(bool, accept);
    QFETCH(QString, message);
    QFETCH(QString, command);
    QTemporaryDir location;
    const QString project = location.path() + "/meter";
    if (existing)
        QVERIFY(QDir().mkdir(project));
    wizDialog window;
    window.setTemplateFolder(folder);
    window.show();
    // The list is filled after the window shows, so it is polled; the single folder must already
    // be selected.
    QTRY_COMPARE(window.listBox1->count(), 1);
    QCOMPARE(window.listBox1->selectedItems().size(), 1);
    window.location_lineEdit->setText(location.path());
    window.project_lineEdit->setText("meter");

    QStringList asked;
    QString told, where, copied;
    bool selectable = false;
    // Records what the final box says, presses its copy button if it has one, then accepts it.
    const auto closingBox = [&](QMessageBox *box) {
        told = box->text();
        where = box->informativeText();
        selectable = box->textInteractionFlags() & Qt::TextSelectableByMouse;
        if (auto *copy = box->findChild<QPushButton *>("copyCommand")) {
            copy->click();
            copied = QGuiApplication::clipboard()->text();
            // Copying must leave the message box open.
            QVERIFY(box->isVisible());
        }
        box->accept();
    };
    // Handles the options dialog: changes style on the sampler, then either cancels or prepares
    // for the final message before pressing OK.
    const auto options = [&](folderOptionsDialog *options) {
        asked << "options";
        if (folder == sampler)
            change(options, "style=fancy");
        if (!accept) {
            options->reject();
            return;
        }
        // Must be queued before the click, as the message box opens modally while the click is
        // still being handled.
        wiztest::answerNextModal<QMessageBox>(&window, closingBox);
        QTest::mouseClick(okButton(options), Qt::LeftButton);
    };
    if (existing)
        wiztest::answerNextModal<QMessageBox>(&window, [&](QMessageBox *box) {
            asked << "question";
            wiztest::answerNextModal<folderOptionsDialog>(&window, options);
            box->button(QMessageBox::Yes)->click();
        });
    else
        wiztest::answerNextModal<folderOptionsDialog>(&window, options);
    // This click starts the whole chain of modal dialogs answered above.
    QTest::mouseClick(window.buttonOk, Qt::LeftButton);

    QCOMPARE(asked, existing ? QStringList({ "question", "options" }) : QStringList({ "options" }));
    // The window closes after a finished run and stays open after Cancel.
    QCOMPARE(window.isVisible(), !accept);
    QCOMPARE(window.project_lineEdit->text(), QStringLiteral("meter"));
    if (accept) {
        QCOMPARE(told, message);
        QVERIFY(selectable);
        QCOMPARE(where, "The project is in " + project + ".");
        QCOMPARE(copied, command);
        QVERIFY(QFile::exists(project + "/README.md"));
        if (folder == sampler)
            QVERIFY(wiztest::readAll(project + "/README.md").contains("Fancy!\n"));
        // The finished project's folder is opened exactly once.
        QCOMPARE(m_urls.opened, QList<QUrl> { QUrl::fromLocalFile(project) });
    } else {
        // The folder the wizard made for the run goes again; one that was there stays.
        QCOMPARE(wiztest::tree(location.path()), QStringList());
        QCOMPARE(QFileInfo(project).isDir(), existing);
        QVERIFY(m_urls.opened.isEmpty());
    }
}

WIZ_TEST_MAIN(tst_folderOptions)
#include "tst_folderoptions.moc"
