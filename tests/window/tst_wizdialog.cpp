/*
 * Drives the wizard's main dialog through QTest, with a recorder template as the fixture. Each
 * test builds a wizDialog, fills the template list, the name and the location, and then checks
 * several things: when OK is offered, which hint the label and the screen reader get, what OK and
 * the review dialog write, and which location is remembered in QSettings. Modal boxes and choosers
 * are answered by wiztest::answerNextModal, registered before the action that opens them, so the
 * nested lambdas follow the order in which dialogs appear. init clears the settings and builds a
 * fresh fixture folder, and file URLs go to m_urls instead of a file browser.
 */
#include "files.h"
#include "fixturedir.h"
#include "hintline.h"
#include "modalanswer.h"
#include "namerule.h"
#include "reviewdialog.h"
#include "testmain.h"
#include "translations.h"
#include "urlcatcher.h"
#include "wizdialog.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStackedWidget>
#include <QTimer>
#include <QTranslator>

#include "hintspeaker.h"

#include <unistd.h>

// The interactive dialog: when OK is offered, what OK does, what is remembered.
class tst_wizDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void okNeedsSensibleInput_data();
    void okNeedsSensibleInput();
    void hintIsHeard_data();
    void hintIsHeard();
    void hintIsToldOnPause();
    void hintKeepsTheLayout();
    void smallestWindow();
    void readOnlyLocation();
    void leftOutTemplates_data();
    void leftOutTemplates();
    void doubleClick_data();
    void doubleClick();
    void lastPathDefaultsToHome();
    void lastPathComesBack();
    void damagedSettingsFallBackToDefault_data();
    void damagedSettingsFallBackToDefault();
    void newProjectIsCreatedAndHandedOver_data();
    void newProjectIsCreatedAndHandedOver();
    void overwriteQuestion_data();
    void overwriteQuestion();
    void failuresAreShown_data();
    void failuresAreShown();
    void reviewBeforeWriting_data();
    void reviewBeforeWriting();
    void reviewWithoutRecord();
    void cancelStoresNothing();
    void chooserStart_data();
    void chooserStart();
    void chooserCancelChangesNothing();
    void templateThatDescribesItself();
    // Last: it leaves German translators behind until it ends.
    void germanWindow();

private:
    // Reads the same user-scope key the dialog remembers its location under; lastPathComesBack
    // shows the two match.
    static QString lastPath();
    static void storeLastPath(const QString &path);
    // A dialog listing the recorder fixture, with its first timer event done.
    void openDialog(wizDialog &dialog);

    wiztest::UrlCatcher m_urls;
    std::unique_ptr<wiztest::FixtureDir> m_dir;
};

QString tst_wizDialog::lastPath()
{
    return QSettings(QSettings::UserScope, "Tessaly Technology", "ZELK Wizard")
        .value("/lastpath")
        .toString();
}

void tst_wizDialog::storeLastPath(const QString &path)
{
    QSettings(QSettings::UserScope, "Tessaly Technology", "ZELK Wizard")
        .setValue("/lastpath", path);
}

void tst_wizDialog::init()
{
    // Clearing the store makes each test start as if no location had ever been remembered, which
    // lastPathDefaultsToHome relies on.
    QSettings(QSettings::UserScope, "Tessaly Technology", "ZELK Wizard").clear();
    m_urls.opened.clear();
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_urls, "open");
    m_dir = std::make_unique<wiztest::FixtureDir>();
    // The recorder template is the single row that most tests expect, and openDialog waits for
    // exactly one row.
    QVERIFY(m_dir->add("recorder", "recorder.so"));
}

void tst_wizDialog::cleanup()
{
    m_dir.reset();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

void tst_wizDialog::openDialog(wizDialog &dialog)
{
    dialog.show();
    // QTRY_COMPARE spins the event loop until the list holds the recorder row, so the list is
    // filled only once events run. Tests that add templates wait for their own count instead of
    // calling this helper.
    QTRY_COMPARE(dialog.listBox1->count(), 1);
}

namespace {

// How an okNeedsSensibleInput row treats the template list: no templates at all, no row clicked,
// one row clicked, or clicked and then unselected with Ctrl.
enum Choice { NoTemplates, NoClick, Click, ClickThenCtrlClick };

// Clicks the centre of the row's rectangle on the viewport, which is the widget that takes the
// list's mouse events.
void clickRow(QListWidget *list, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QRect rect = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, rect.center());
}

// Warning text for names that are not identifiers. Unlike the errors, it leaves OK enabled.
QString identifierWarning(const QString &name)
{
    return "\"" + name
        + "\" is not a C++ identifier, so the templates that name a class after the project will "
          "not compile with it.";
}

} // namespace

void tst_wizDialog::okNeedsSensibleInput_data()
{
    // In location and hint, %d stands for the working directory and %h for home.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("location");
    QTest::addColumn<int>("choice");
    QTest::addColumn<bool>("enabled");
    // Each row holds the typed name, the typed location, how the list is treated, whether OK ends
    // enabled, and the expected hint, empty when there is none.
    QTest::addColumn<QString>("hint");

    const QString oneFolder
        = "A project name is one folder name: no \"/\" or \"\\\", not \".\" or \"..\".";
    QTest::newRow("all four hold") << "meter"
                                   << "%d/dir" << int(Click) << true << "";
    QTest::newRow("no templates") << "meter"
                                  << "%d/dir" << int(NoTemplates) << false
                                  << "No templates were found in %d/plugins.";
    QTest::newRow("no row chosen") << "meter"
                                   << "%d/dir" << int(NoClick) << false << "Choose a template.";
    QTest::newRow("Ctrl+click takes the choice away")
        << "meter"
        << "%d/dir" << int(ClickThenCtrlClick) << false << "Choose a template.";
    QTest::newRow("no name") << ""
                             << "%d/dir" << int(Click) << false << "Type a project name.";
    // Which names break which rule is the command line's test; here one name per hint.
    QTest::newRow("name with a slash") << "a/b"
                                       << "%d/dir" << int(Click) << false << oneFolder;
    QTest::newRow("name of spaces")
        << "   "
        << "%d/dir" << int(Click) << false << "A project name needs more than spaces.";
    QTest::newRow("name with a leading space")
        << " meter"
        << "%d/dir" << int(Click) << false << "The project name begins or ends with a space.";
    QTest::newRow("no location") << "meter"
                                 << "" << int(Click) << false
                                 << "Type the location in which to make the project folder.";
    QTest::newRow("missing location")
        << "meter"
        << "%d/nowhere" << int(Click) << false << "The location does not exist.";
    QTest::newRow("location is a plain file")
        << "meter"
        << "%d/file" << int(Click) << false << "The location is a file, not a folder.";
    QTest::newRow("location with a trailing space")
        << "meter"
        << "%d/dir " << int(Click) << false << "The location begins or ends with a space.";
    QTest::newRow("location is a tilde")
        << "meter"
        << "~" << int(Click) << false
        << "\"~\" is not expanded here: type the whole path, such as %h.";
    QTest::newRow("relative location that is missing")
        << "meter"
        << "nowhere" << int(Click) << false << "The location does not exist in %d.";
    QTest::newRow("relative location that exists") << "meter"
                                                   << "dir" << int(Click) << true << "";
    // From here on, rows keep OK enabled but still show a hint: warnings about the name, and notes
    // on what OK will meet.
    QTest::newRow("name with dots inside")
        << "a..b"
        << "%d/dir" << int(Click) << true << identifierWarning("a..b");
    QTest::newRow("name with spaces")
        << "my meter"
        << "%d/dir" << int(Click) << true << identifierWarning("my meter");
    // What OK will meet is told before it is pressed; OK stays offered.
    QTest::newRow("project folder exists")
        << "dir"
        << "%d" << int(Click) << true
        << "dir exists in %d: the wizard will ask before writing into it.";
    // The link is created by the test itself as a symbolic link to dir.
    QTest::newRow("project name is a link")
        << "link"
        << "%d" << int(Click) << true
        << "%d/link is a symbolic link; the wizard does not write through it.";
    QTest::newRow("project name is a file") << "file"
                                            << "%d" << int(Click) << true << "%d/file is a file.";
}

void tst_wizDialog::okNeedsSensibleInput()
{
    QFETCH(QString, name);
    QFETCH(QString, location);
    QFETCH(int, choice);
    QFETCH(bool, enabled);
    QFETCH(QString, hint);
    // Rows keep %d and %h so they can be written before the fixture exists. expand fills them in;
    // for example, "%d/dir" becomes the fixture path followed by /dir.
    auto expand = [this](QString text) {
        return text.replace("%d", m_dir->path()).replace("%h", QDir::homePath());
    };

    // Every row gets the same three entries, a folder, a plain file and a link to the folder, so
    // name and location rows can point at each kind.
    QDir(m_dir->path()).mkdir("dir");
    wiztest::writeAll(m_dir->path() + "/file", "x");
    QVERIFY(QFile::link(m_dir->path() + "/dir", m_dir->path() + "/link"));
    // Removing the only template before the dialog opens leaves the list empty. openDialog would
    // wait for a row in vain, so this case waits for a hint instead.
    if (choice == NoTemplates)
        QVERIFY(QFile::remove(m_dir->plugins() + "/recorder.so"));
    wizDialog dialog;
    if (choice == NoTemplates) {
        dialog.show();
        QTRY_VERIFY(!dialog.hintLabel->text().isEmpty());
    } else {
        openDialog(dialog);
    }
    // OK is checked off before any input, in every row.
    QVERIFY(!dialog.buttonOk->isEnabled());

    // Focus on the list must not choose a row by itself.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // Focus alone must leave currentRow at -1; otherwise the "no row chosen" row could never keep
    // OK disabled.
    dialog.listBox1->setFocus();
    QCOMPARE(dialog.listBox1->currentRow(), -1);

    // Typed in any order, the state after the last change is what counts.
    if (choice == Click || choice == ClickThenCtrlClick)
        clickRow(dialog.listBox1, 0);
    // The location field starts filled with home or the stored path, so it is cleared first.
    // keyClicks types key by key, so the hint is recomputed after every key and only the final
    // state counts.
    dialog.location_lineEdit->clear();
    QTest::keyClicks(dialog.location_lineEdit, expand(location));
    QTest::keyClicks(dialog.project_lineEdit, name);
    // With every other field valid, OK is on after the click. Ctrl+click then drops the selection
    // but keeps the current row, which shows that OK follows the selection and not the current
    // row.
    if (choice == ClickThenCtrlClick) {
        QVERIFY(dialog.buttonOk->isEnabled());
        clickRow(dialog.listBox1, 0, Qt::ControlModifier);
        QVERIFY(dialog.listBox1->selectedItems().isEmpty());
        QCOMPARE(dialog.listBox1->currentRow(), 0);
    }
    QCOMPARE(dialog.buttonOk->isEnabled(), enabled);
    QCOMPARE(dialog.hintLabel->text(), expand(hint));

    // While OK is off, neither Alt+O nor Return in a field may run the template; the dialog stays
    // open and dir stays empty.
    if (!enabled) {
        // Neither the shortcut nor Enter runs a template the user cannot see chosen.
        QTest::keyClick(&dialog, Qt::Key_O, Qt::AltModifier);
        QTest::keyClick(dialog.project_lineEdit, Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        QCOMPARE(wiztest::tree(m_dir->path() + "/dir"), QStringList());
    }
}

// A screen reader hears the hint as the description of the field it is
// about; the other fields keep their own. (That it is told of the change
// needs a platform with accessibility, which the offscreen one is not.)
void tst_wizDialog::hintIsHeard_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("choose");
    // field is the object name of the widget whose accessible description should carry the hint.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("hint");
    QTest::newRow("no template chosen") << "meter" << false << "listBox1"
                                        << "Choose a template.";
    QTest::newRow("name with a slash")
        << "a/b" << true << "project_lineEdit"
        << "A project name is one folder name: no \"/\" or \"\\\", not \".\" or \"..\".";
    QTest::newRow("warning with OK offered")
        << "my-meter" << true << "project_lineEdit" << identifierWarning("my-meter");
}

void tst_wizDialog::hintIsHeard()
{
    QFETCH(QString, name);
    QFETCH(bool, choose);
    QFETCH(QString, field);
    QFETCH(QString, hint);

    wizDialog dialog;
    openDialog(dialog);
    dialog.location_lineEdit->setText(m_dir->path());
    if (choose)
        dialog.listBox1->setCurrentRow(0);
    dialog.project_lineEdit->setText(name);

    // findChild looks the widget up by object name, so the data's field must match the dialog's
    // widget names.
    QWidget *concerned = dialog.findChild<QWidget *>(field);
    QCOMPARE(dialog.hintLabel->text(), hint);
    // The description is updated with a delay (see hintIsToldOnPause) while the label changes at
    // once, hence QTRY here and a plain compare above.
    QTRY_COMPARE(
        QAccessible::queryAccessibleInterface(concerned)->text(QAccessible::Description), hint);
    // The hint must not leak into the descriptions of the other fields.
    for (QWidget *other :
        { static_cast<QWidget *>(dialog.listBox1), static_cast<QWidget *>(dialog.project_lineEdit),
            static_cast<QWidget *>(dialog.location_lineEdit) }) {
        if (other != concerned)
            QVERIFY(!other->accessibleDescription().contains(hint));
    }

    // Once the hint has gone, the field's own description comes back.
    dialog.listBox1->setCurrentRow(0);
    dialog.project_lineEdit->setText("meter");
    QCOMPARE(dialog.hintLabel->text(), QString());
    QTRY_COMPARE(dialog.project_lineEdit->accessibleDescription(),
        QStringLiteral("Enter the project name - this becomes the directory where all the project "
                       "files are placed"));
    QCOMPARE(dialog.listBox1->accessibleDescription(),
        QStringLiteral("List of available application templates"));
}

// While a path is typed the hint changes with each key; a screen reader hears
// it once the typing pauses, and at once when OK becomes possible or not.
void tst_wizDialog::hintIsToldOnPause()
{
    wizDialog dialog;
    openDialog(dialog);
    dialog.listBox1->setCurrentRow(0);
    dialog.location_lineEdit->setText(m_dir->path());
    dialog.project_lineEdit->clear();
    const QString own = QStringLiteral("Enter the project name - this becomes the directory where "
                                       "all the project files are placed");
    // Waits for the empty-name hint to reach the description, so the typing below starts from a
    // known state.
    QTRY_COMPARE(
        dialog.project_lineEdit->accessibleDescription(), QStringLiteral("Type a project name."));

    // The check that the description has not yet changed only holds while the typing took less
    // than hintSpeaker::pause. On a slow run it is skipped rather than failing.
    QElapsedTimer typing;
    typing.start();
    QTest::keyClicks(dialog.project_lineEdit, " x");
    const QString edge = QStringLiteral("The project name begins or ends with a space.");
    QCOMPARE(dialog.hintLabel->text(), edge);
    if (typing.elapsed() < hintSpeaker::pause)
        QCOMPARE(dialog.project_lineEdit->accessibleDescription(),
            QStringLiteral("Type a project name."));
    QTRY_COMPARE(dialog.project_lineEdit->accessibleDescription(), edge);

    // The key that makes OK possible is told without waiting.
    dialog.project_lineEdit->clear();
    // A key that makes OK possible updates the description at once, so there is no QTRY here.
    QTest::keyClick(dialog.project_lineEdit, Qt::Key_M);
    QVERIFY(dialog.buttonOk->isEnabled());
    QCOMPARE(dialog.project_lineEdit->accessibleDescription(), own);
}

void tst_wizDialog::hintKeepsTheLayout()
{
    QDir(m_dir->path()).mkdir("dir");
    wizDialog dialog;
    openDialog(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QList<QWidget *> widgets { dialog.listBox1, dialog.textLabel1, dialog.project_lineEdit,
        dialog.textLabel1_2, dialog.location_lineEdit, dialog.browse, dialog.buttonOk,
        dialog.buttonCancel };
    // Posted events are flushed and the layout activated, so the geometries reflect the latest
    // hint text before they are read.
    auto geometries = [&dialog, &widgets] {
        QCoreApplication::sendPostedEvents();
        dialog.layout()->activate();
        QList<QRect> rects;
        for (QWidget *widget : widgets)
            rects << widget->geometry();
        return rects;
    };
    QCOMPARE(dialog.hintLabel->text(), QStringLiteral("Choose a template."));
    // The geometries with the one-line hint are the reference. Every later hint, whether none, two
    // lines or long, must leave them unchanged.
    const QList<QRect> oneLine = geometries();

    dialog.listBox1->setCurrentRow(0);
    dialog.location_lineEdit->setText(m_dir->path() + "/dir");
    dialog.project_lineEdit->setText("meter");
    QCOMPARE(dialog.hintLabel->text(), QString());
    QCOMPARE(geometries(), oneLine);

    // A hint of two lines wraps within the room kept for it.
    dialog.project_lineEdit->setText("my-meter");
    QCOMPARE(dialog.hintLabel->text(), identifierWarning("my-meter"));
    QCOMPARE(geometries(), oneLine);
    // The window size is pinned as well, so the room kept for the hint does not grow the window.
    QCOMPARE(dialog.size(), QSize(480, 449));

    // A longer one is shortened, and whole where a tool tip or a screen reader asks.
    const QString longName = QString("my-meter-").repeated(20);
    dialog.project_lineEdit->setText(longName);
    QCOMPARE(dialog.hintLabel->hint(), identifierWarning(longName));
    QVERIFY(dialog.hintLabel->text().endsWith(QChar(0x2026)));
    QCOMPARE(dialog.hintLabel->text().count(u'\n'), 1);
    QCOMPARE(dialog.hintLabel->toolTip(), identifierWarning(longName));
    QCOMPARE(dialog.hintLabel->accessibleDescription(), identifierWarning(longName));
    QTRY_COMPARE(dialog.project_lineEdit->accessibleDescription(), identifierWarning(longName));
    QCOMPARE(geometries(), oneLine);
}

// The smallest window still shows two lines of hint and the chosen row.
void tst_wizDialog::smallestWindow()
{
    // Thirty more copies bring the list to 31 rows, more than fit, so it must scroll. Names are
    // zero-padded to two digits, for example recorder07.so.
    for (int i = 0; i < 30; ++i)
        QVERIFY(m_dir->add("recorder", QString("recorder%1.so").arg(i, 2, 10, QChar('0'))));
    wizDialog dialog;
    dialog.show();
    QTRY_COMPARE(dialog.listBox1->count(), 31);
    const QSize screen = dialog.screen()->availableGeometry().size();
    // Even with many rows, the window opens within the screen's available area.
    QVERIFY(dialog.width() <= screen.width() && dialog.height() <= screen.height());
    dialog.listBox1->setCurrentRow(25);
    // Row 25 is made current before the window is shrunk to its minimum size hint. At that size
    // the hint label must still hold hintLine::lines lines, and row 25 must stay scrolled into
    // view.
    dialog.resize(dialog.minimumSizeHint());
    QCoreApplication::sendPostedEvents();
    dialog.layout()->activate();
    QCOMPARE(dialog.hintLabel->height(),
        hintLine::lines * dialog.hintLabel->fontMetrics().lineSpacing());
    QTRY_VERIFY(dialog.listBox1->viewport()->rect().contains(
        dialog.listBox1->visualItemRect(dialog.listBox1->item(25))));
}

// Root writes anywhere: run as nobody (tst_wizdialog_as_user) or as a normal user.
void tst_wizDialog::readOnlyLocation()
{
    const QString location = m_dir->path() + "/locked";
    QVERIFY(QDir(m_dir->path()).mkdir("locked"));
    // Owner permissions are left as read and execute only. access() then tells whether this user
    // can still write, as root can; in that case write permission is given back so the fixture can
    // be removed, and the test is skipped.
    QVERIFY(QFile::setPermissions(location, QFile::ReadOwner | QFile::ExeOwner));
    const bool writable = ::access(QFile::encodeName(location).constData(), W_OK) == 0;
    if (writable) {
        QFile::setPermissions(location, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QSKIP("this user writes anywhere; tst_wizdialog_as_user tries it as nobody");
    }
    wizDialog dialog;
    openDialog(dialog);
    dialog.listBox1->setCurrentRow(0);
    dialog.location_lineEdit->setText(location);
    dialog.project_lineEdit->setText("meter");
    // A location the user cannot write in only gives a hint; OK stays enabled.
    QVERIFY(dialog.buttonOk->isEnabled());
    QCOMPARE(dialog.hintLabel->text(), "You cannot write in " + location + ".");
    QTRY_COMPARE(dialog.location_lineEdit->accessibleDescription(), dialog.hintLabel->text());
    // Write permission is restored so the fixture folder can be deleted.
    QFile::setPermissions(location, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A template folder with a mistake is named under the list with its reason,
// and is offered once it has been put right and the folders are read again.
void tst_wizDialog::leftOutTemplates_data()
{
    QTest::addColumn<bool>("alone");
    QTest::addColumn<bool>("f5");
    QTest::newRow("among the others, read again with F5") << false << true;
    QTest::newRow("among the others, read again with the button") << false << false;
    QTest::newRow("the one folder of --template") << true << true;
}

void tst_wizDialog::leftOutTemplates()
{
    QFETCH(bool, alone);
    QFETCH(bool, f5);
    const QString folder = m_dir->plugins() + "/folder";
    QVERIFY(QDir().mkpath(folder + "/files"));
    wiztest::writeAll(folder + "/files/README.md", "%%PROJECT%%\n");
    // A numeric title makes this template.json unusable, so the folder is left out rather than
    // listed.
    wiztest::writeAll(folder + "/template.json", "{\"title\": 5}");

    wizDialog dialog;
    QString boxText;
    // With setTemplateFolder only this folder is read, and its failure also raises a box. That
    // box's answer must be registered before show opens it.
    if (alone) {
        dialog.setTemplateFolder(folder);
        wiztest::answerNextModal<QMessageBox>(&dialog, [&](QMessageBox *box) {
            boxText = box->text();
            box->accept();
        });
    }
    dialog.show();
    QTRY_VERIFY(dialog.leftOutLabel->isVisible());
    if (alone)
        QTRY_VERIFY(!boxText.isEmpty());
    // The box may have taken the activation, so the window is activated again so that later keys
    // reach it.
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QCOMPARE(dialog.listBox1->count(), alone ? 0 : 1);
    QCOMPARE(dialog.leftOutLabel->text(), QStringLiteral("1 template was left out."));
    if (alone) {
        QVERIFY2(boxText.startsWith("The template folder " + folder + " cannot be used:\n"),
            qPrintable(boxText));
        QCOMPARE(dialog.hintLabel->text(), "No templates were found in " + folder + ".");
    }

    QString reasons;
    wiztest::answerNextModal<QMessageBox>(&dialog, [&](QMessageBox *box) {
        // The reasons box must let the user select its text with the mouse.
        QVERIFY(box->textInteractionFlags() & Qt::TextSelectableByMouse);
        reasons = box->text();
        box->accept();
    });
    dialog.leftOutReasons->click();
    QVERIFY2(reasons.startsWith("These templates were left out:\n\n" + folder + ": template.json"),
        qPrintable(reasons));

    // Fixing template.json has no effect until the folders are read again, with F5 or with the
    // button.
    wiztest::writeAll(folder + "/template.json", "{\"title\": \"Folder Fixed\"}");
    // The platform gives the window back its activation as a desktop would.
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    if (f5)
        QTest::keyClick(&dialog, Qt::Key_F5);
    else
        dialog.buttonReadAgain->click();
    QCOMPARE(dialog.listBox1->count(), alone ? 1 : 2);
    QVERIFY(!dialog.leftOutLabel->isVisible());
    const QList<QListWidgetItem *> rows
        = dialog.listBox1->findItems("Folder Fixed", Qt::MatchExactly);
    QCOMPARE(rows.size(), 1);
    // Without a picture of its own it still has one, so that its title stands in line.
    QVERIFY(!rows.first()->icon().isNull());
    // As the only template, the fixed one comes back selected; among others, nothing is selected.
    QCOMPARE(rows.first()->isSelected(), alone);
}

void tst_wizDialog::doubleClick_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("created");
    QTest::newRow("valid fields: the project is made") << "meter" << true;
    QTest::newRow("no name: the hint says so") << "" << false;
}

void tst_wizDialog::doubleClick()
{
    QFETCH(QString, name);
    QFETCH(bool, created);

    wizDialog dialog;
    openDialog(dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    dialog.location_lineEdit->setText(m_dir->path());
    dialog.project_lineEdit->setText(name);
    dialog.listBox1->setFocus();
    // As a mouse sends it: a click, then the second press as a double-click.
    const QPoint row = dialog.listBox1->visualItemRect(dialog.listBox1->item(0)).center();
    QWidget *viewport = dialog.listBox1->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, row);
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, row);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, row);

    // With a valid name, the double click acts like OK and the dialog closes. Without one, the
    // dialog stays, shows the hint and moves focus to the name field.
    QCOMPARE(dialog.isVisible(), !created);
    QCOMPARE(QFile::exists(m_dir->path() + "/meter/recorder.log"), created);
    if (!created) {
        QCOMPARE(dialog.hintLabel->text(), QStringLiteral("Type a project name."));
        QTRY_COMPARE(QApplication::focusWidget(), dialog.project_lineEdit);
    }
}

void tst_wizDialog::lastPathDefaultsToHome()
{
    wizDialog dialog;
    // With the store cleared in init, the location falls back to home. OK stays off because no
    // template or name has been chosen yet.
    QCOMPARE(dialog.location_lineEdit->text(), QDir::homePath());
    QVERIFY(!dialog.buttonOk->isEnabled());
}

void tst_wizDialog::lastPathComesBack()
{
    storeLastPath(m_dir->path());
    wizDialog dialog;
    // The stored path is read when the dialog is constructed, before it is shown.
    QCOMPARE(dialog.location_lineEdit->text(), m_dir->path());
}

void tst_wizDialog::damagedSettingsFallBackToDefault_data()
{
    // content is written as the settings file; directory instead puts a folder where the file
    // would be.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("directory");
    QTest::newRow("binary garbage")
        << QByteArray("\xff\xfe\0[[\x01lastpath\0=\xff\n\x80", 17) << false;
    QTest::newRow("unterminated section") << QByteArray("[General\nlastpath") << false;
    QTest::newRow("a directory in its place") << QByteArray() << true;
}

void tst_wizDialog::damagedSettingsFallBackToDefault()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, directory);
    // Built under XDG_CONFIG_HOME, where QSettings keeps the user-scope file on this platform, so
    // the damaged file sits exactly where the dialog reads.
    const QString folder = qEnvironmentVariable("XDG_CONFIG_HOME") + "/Tessaly Technology";
    const QString store = folder + "/ZELK Wizard.conf";
    QVERIFY(QDir().mkpath(folder));
    QFile::remove(store);
    if (directory)
        QVERIFY(QDir().mkpath(store));
    else
        wiztest::writeAll(store, content);

    {
        // The dialog lives only inside this block, so it is destroyed before the store is cleaned
        // up below.
        wizDialog dialog;
        // Unreadable settings must give the home default, just as having no store does.
        QCOMPARE(dialog.location_lineEdit->text(), QDir::homePath());
        openDialog(dialog);
        dialog.location_lineEdit->setText(m_dir->path());
        dialog.project_lineEdit->setText("meter");
        dialog.listBox1->setCurrentRow(0);
        // Storing the location may fail; the project is made all the same.
        dialog.accept();
    }
    QVERIFY(QFile::exists(m_dir->path() + "/meter/recorder.log"));
    // A folder in the store's place needs a recursive removal; a file needs a plain one.
    if (directory)
        QDir(store).removeRecursively();
    else
        QFile::remove(store);
}

// Where no file browser can be started (the offscreen platform has none), a
// box says where the project went.
void tst_wizDialog::newProjectIsCreatedAndHandedOver_data()
{
    QTest::addColumn<bool>("browser");
    QTest::newRow("a file browser shows it") << true;
    QTest::newRow("no file browser") << false;
}

void tst_wizDialog::newProjectIsCreatedAndHandedOver()
{
    QFETCH(bool, browser);
    wizDialog dialog;
    openDialog(dialog);
    dialog.location_lineEdit->setText(m_dir->path());
    dialog.project_lineEdit->setText("meter");
    dialog.listBox1->setCurrentRow(0);
    QString told;
    if (!browser) {
        // Without the URL handler, the offscreen platform cannot open the folder. Qt's warning
        // about that is expected, and the dialog falls back to an information box naming the new
        // project folder.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QTest::ignoreMessage(QtWarningMsg,
            qPrintable("This plugin does not support QPlatformServices::openDocument() for '"
                + QUrl::fromLocalFile(m_dir->path() + "/meter").toString() + "'."));
        wiztest::answerNextModal<QMessageBox>(&dialog, [&](QMessageBox *box) {
            QCOMPARE(box->icon(), QMessageBox::Information);
            QCOMPARE(box->windowTitle(), QStringLiteral("ZELK Application Wizard"));
            told = box->text();
            box->accept();
        });
    }
    // OK is clicked as a button, not called as accept(), so the button's own path is covered.
    QTest::mouseClick(dialog.buttonOk, Qt::LeftButton);
    QCOMPARE(told, browser ? QString() : "The new project is in " + m_dir->path() + "/meter.");

    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
    // The location is remembered after the project has been created.
    QCOMPARE(lastPath(), m_dir->path());
    // The whole log is compared, so any missing or extra line fails.
    QCOMPARE(wiztest::readAll(m_dir->path() + "/meter/recorder.log"),
        QByteArray("path=" + m_dir->path().toUtf8() + "\nname=meter\ncount=1\nparam=\nreleased\n"));
    QCOMPARE(m_urls.opened,
        browser ? QList<QUrl> { QUrl::fromLocalFile(m_dir->path() + "/meter") } : QList<QUrl>());
}

void tst_wizDialog::overwriteQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("Yes writes into it") << int(Qt::Key_Y);
    QTest::newRow("No goes back") << int(Qt::Key_N);
    QTest::newRow("Escape means No") << int(Qt::Key_Escape);
    QTest::newRow("Enter means No") << int(Qt::Key_Return);
}

void tst_wizDialog::overwriteQuestion()
{
    QFETCH(int, answer);
    const bool yes = answer == Qt::Key_Y;
    QDir(m_dir->path()).mkdir("meter");
    // A user file in the existing folder must survive whichever answer is given.
    wiztest::writeAll(m_dir->path() + "/meter/mine.txt", "keep me");
    // The stored path differs from the location, which shows whether the new location gets stored.
    storeLastPath("/somewhere/else");

    wizDialog dialog;
    openDialog(dialog);
    dialog.location_lineEdit->setText(m_dir->path());
    dialog.project_lineEdit->setText("meter");
    dialog.listBox1->setCurrentRow(0);

    QString caption, text;
    wiztest::answerNextModal<QMessageBox>(&dialog, [&](QMessageBox *box) {
        caption = box->windowTitle();
        text = box->text();
        QCOMPARE(box->icon(), QMessageBox::Question);
        QCOMPARE(box->informativeText(), m_dir->path() + "/meter");
        QCOMPARE(box->parentWidget(), nullptr);
        // No is both the default and the escape button, so Return and Escape both decline;
        // separate data rows press each key.
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::No));
        QCOMPARE(box->escapeButton(), box->button(QMessageBox::No));
        if (answer == Qt::Key_Y)
            box->button(QMessageBox::Yes)->click();
        else
            QTest::keyClick(box, Qt::Key(answer));
    });
    // accept() asks the question before writing. After No, the dialog stays open with the fields
    // as typed.
    dialog.accept();

    QCOMPARE(caption, QStringLiteral("ZELK Application Wizard"));
    QCOMPARE(text, QStringLiteral("The path already exists. OK to overwrite?"));
    QCOMPARE(wiztest::readAll(m_dir->path() + "/meter/mine.txt"), QByteArray("keep me"));
    QCOMPARE(QFile::exists(m_dir->path() + "/meter/recorder.log"), yes);
    QCOMPARE(lastPath(), yes ? m_dir->path() : QStringLiteral("/somewhere/else"));
    QCOMPARE(dialog.isVisible(), !yes);
    if (!yes) {
        QCOMPARE(dialog.project_lineEdit->text(), QStringLiteral("meter"));
        QCOMPARE(dialog.location_lineEdit->text(), m_dir->path());
    }
}

void tst_wizDialog::failuresAreShown_data()
{
    QTest::addColumn<QString>("inTheWay");
    // The message uses @ for the fixture path, replaced before comparing.
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("staysOpen");
    QTest::newRow("a file named like the project") << "file"
                                                   << "@/meter exists and is not a folder." << true;
    QTest::newRow("another user's folder")
        << "foreign"
        << "@/meter belongs to another user; the wizard does not write into it." << true;
    QTest::newRow("a file the template cannot write")
        << "directory"
        << "These files could not be written:\n\n@/meter/recorder.log: Is a directory" << false;
}

void tst_wizDialog::failuresAreShown()
{
    QFETCH(QString, inTheWay);
    QFETCH(QString, message);
    QFETCH(bool, staysOpen);
    const QString project = m_dir->path() + "/meter";
    // In the file case, a plain file takes the project's name. Otherwise the project folder exists
    // with a folder named recorder.log inside it, which the template then cannot write as a file.
    if (inTheWay == "file") {
        wiztest::writeAll(project, "the user's file");
    } else {
        QVERIFY(QDir().mkpath(project + "/recorder.log"));
        if (inTheWay == "foreign") {
            // Only the super-user can change a folder's owner, so other users skip this row.
            if (geteuid() != 0)
                QSKIP("only the super-user can give a folder to another user");
            QCOMPARE(::chown(QFile::encodeName(project).constData(), 65534, 65534), 0);
        }
    }

    wizDialog dialog;
    openDialog(dialog);
    dialog.location_lineEdit->setText(m_dir->path());
    dialog.project_lineEdit->setText("meter");
    dialog.listBox1->setCurrentRow(0);
    QString shown;
    const auto readBox = [&](QMessageBox *box) {
        QCOMPARE(box->icon(), QMessageBox::Warning);
        shown = box->text();
        box->accept();
    };
    // Only the directory case gets past the checks to the overwrite question. The file and foreign
    // cases are refused with a single warning box.
    if (inTheWay == "directory") {
        // First the question about the existing folder, then the report.
        wiztest::answerNextModal<QMessageBox>(&dialog, [&](QMessageBox *box) {
            wiztest::answerNextModal<QMessageBox>(&dialog, readBox);
            box->button(QMessageBox::Yes)->click();
        });
    } else {
        wiztest::answerNextModal<QMessageBox>(&dialog, readBox);
    }
    QTest::mouseClick(dialog.buttonOk, Qt::LeftButton);

    // replace modifies the fetched copy of message, swapping each @ for the fixture path.
    QTRY_COMPARE(shown, message.replace("@", m_dir->path()));
    // Refusals before writing keep the dialog open for another try; a failure while writing closes
    // it after the box.
    QCOMPARE(dialog.isVisible(), staysOpen);
    QCOMPARE(dialog.project_lineEdit->text(), QStringLiteral("meter"));
    // After a box of failures the folder is not opened.
    QCOMPARE(m_urls.opened, QList<QUrl>());
    if (inTheWay == "file")
        QCOMPARE(wiztest::readAll(project), QByteArray("the user's file"));
}

namespace {

using Tree = QMap<QString, QByteArray>;

// Same map of relative path to bytes as in the update test, with the record under .wiz included,
// as reviewBeforeWriting checks.
Tree snapshot(const QString &dir)
{
    return wiztest::contents(dir, true);
}

void writeReviewTemplate(const QString &folder, const QByteArray &version, const Tree &files)
{
    // Only files/ is removed, and template.json is rewritten in place, so files missing from a
    // newer map disappear from the template.
    QDir(folder + "/files").removeRecursively();
    QVERIFY(QDir().mkpath(folder + "/files"));
    wiztest::writeAll(folder + "/template.json",
        "{\"title\": \"Review Sample\", \"version\": \"" + version + "\"}\n");
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        wiztest::writeAll(folder + "/files/" + it.key(), it.value());
}

// The window's run of the review sample into location/p; review answers the
// review, once the question about the existing folder is answered Yes.
void generateReviewSample(
    const QString &location, const std::function<void(reviewDialog *)> &review)
{
    // Two rows are expected: the recorder from init and the review template. The overwrite
    // question is answered only when p already exists, so on a first run neither the question nor
    // the review comes up, and review goes unused.
    wizDialog dialog;
    dialog.show();
    QTRY_COMPARE(dialog.listBox1->count(), 2);
    dialog.location_lineEdit->setText(location);
    dialog.project_lineEdit->setText("p");
    dialog.listBox1->findItems("Review Sample", Qt::MatchExactly).constFirst()->setSelected(true);
    if (QFileInfo::exists(location + "/p"))
        wiztest::answerNextModal<QMessageBox>(&dialog, [&](QMessageBox *box) {
            wiztest::answerNextModal<reviewDialog>(&dialog, review);
            box->button(QMessageBox::Yes)->click();
        });
    // The dialog is accepted directly rather than through its OK button.
    dialog.accept();
}

} // namespace

void tst_wizDialog::reviewBeforeWriting_data()
{
    // answer picks the button pressed on the conflict; conflict holds the expected final bytes of
    // conflict.txt, empty where nothing is written.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QByteArray>("conflict");
    QTest::newRow("Mine on the conflict") << "mine" << QByteArray("p\r\nq-user\r\nr\r\n");
    QTest::newRow("Template on the conflict")
        << "template" << QByteArray("p\r\nq-template\r\nr\r\n");
    // Both keeps the user's line first, then the template's.
    QTest::newRow("Both on the conflict")
        << "both" << QByteArray("p\r\nq-user\r\nq-template\r\nr\r\n");
    // Mine is pressed, then Restart brings the markers back, and then Template.
    QTest::newRow("Mine, then started over and Template")
        << "over" << QByteArray("p\r\nq-template\r\nr\r\n");
    QTest::newRow("Cancel writes nothing") << "cancel" << QByteArray();
    QTest::newRow("Undo in the closing box") << "undo" << QByteArray();
}

// Generating a recorded project again: one file edited by the user, one
// changed by the template, one changed by both apart, one by both in the
// same line (CR LF), one new. Nothing is written until the review is answered.
void tst_wizDialog::reviewBeforeWriting()
{
    QFETCH(QString, answer);
    QFETCH(QByteArray, conflict);
    const QString templ = m_dir->plugins() + "/review";
    writeReviewTemplate(templ, "1.0",
        { { "edited.txt", "a\nb\nc\n" }, { "changed.txt", "x\ny\n" },
            { "merged.txt", "1\n2\n3\n4\n5\n6\n7\n" }, { "conflict.txt", "p\r\nq\r\nr\r\n" } });
    const QString project = m_dir->path() + "/p";
    const auto run = [&](const std::function<void(reviewDialog *)> &review) {
        generateReviewSample(m_dir->path(), review);
    };
    // The first run creates p and its 1.0 record; the folder is new, so no review appears.
    run(nullptr);
    QCOMPARE(wiztest::tree(project),
        QStringList({ "changed.txt", "conflict.txt", "edited.txt", "merged.txt" }));
    // merged.txt changes the first line while 2.0 changes only the last, so the two merge cleanly.
    // conflict.txt changes the same middle line as 2.0.
    wiztest::writeAll(project + "/edited.txt", "a\nb-user\nc\n");
    wiztest::writeAll(project + "/merged.txt", "1-user\n2\n3\n4\n5\n6\n7\n");
    wiztest::writeAll(project + "/conflict.txt", "p\r\nq-user\r\nr\r\n");
    writeReviewTemplate(templ, "2.0",
        { { "edited.txt", "a\nb\nc\n" }, { "changed.txt", "x\ny\nz-template\n" },
            { "merged.txt", "1\n2\n3\n4\n5\n6\n7-template\n" },
            { "conflict.txt", "p\r\nq-template\r\nr\r\n" }, { "added.txt", "new\n" } });
    const Tree before = snapshot(project);
    QVERIFY(before.contains(".wiz/project.json"));

    QStringList rows;
    QList<Qt::CheckState> checks;
    bool undone = false;
    run([&](reviewDialog *review) {
        for (int row = 0; row < review->fileList->count(); ++row) {
            rows << review->fileList->item(row)->text();
            checks << review->fileList->item(row)->checkState();
        }
        // Write waits for the conflict, says so, and Enter loses no edit.
        QVERIFY(!review->buttonReplace->isEnabled());
        QCOMPARE(review->writeHint->text(),
            QStringLiteral("Write waits for a choice in each conflict of p/conflict.txt."));
        QVERIFY(review->buttonReplace->isDefault());
        // Row 2 is changed.txt in the expected order; its diff puts the user's copy against what
        // Write writes.
        review->fileList->setCurrentRow(2);
        QVERIFY2(review->unifiedDiff->toPlainText().startsWith("--- a/yours/p/changed.txt\n"),
            qPrintable(review->unifiedDiff->toPlainText()));
        QVERIFY2(review->unifiedDiff->toPlainText().contains("\n+z-template\n"),
            qPrintable(review->unifiedDiff->toPlainText()));
        QCOMPARE(
            review->diffHeading->text(), QStringLiteral("Yours (-) and what Write writes (+)"));
        QVERIFY(review->diffHeading->isVisible());
        // Row 0 is the conflict, which is shown on page 1 with its three panes instead of a diff.
        review->fileList->setCurrentRow(0);
        QCOMPARE(review->diffPages->currentIndex(), 1);
        QVERIFY(review->resultText->toPlainText().contains("<<<<<<< yours\n"));
        // The markers name the versions on each side, as the unattended update's do.
        QVERIFY(review->resultText->toPlainText().contains("||||||| base 1.0\n"));
        QVERIFY(review->resultText->toPlainText().contains(">>>>>>> template 2.0\n"));
        // Each side under its heading.
        QCOMPARE(review->yoursHeading->text(), QStringLiteral("Yours"));
        QCOMPARE(review->resultHeading->text(), QStringLiteral("Result"));
        QCOMPARE(review->templateHeading->text(), QStringLiteral("Template"));
        QVERIFY(review->yoursHeading->isVisible());
        // Cancel returns before any answer for the closing box is registered, since no write takes
        // place.
        if (answer == "cancel") {
            review->buttonCancel->click();
            return;
        }
        if (answer == "over") {
            review->buttonMine->click();
            QVERIFY(!review->buttonMine->isEnabled());
            review->buttonRestart->click();
            QVERIFY(!review->buttonReplace->isEnabled());
            QVERIFY(review->resultText->toPlainText().contains("<<<<<<< yours\n"));
        }
        (answer == "template" || answer == "over" ? review->buttonTemplate
                : answer == "both"                ? review->buttonBoth
                                                  : review->buttonMine)
            ->click();
        QVERIFY(review->buttonReplace->isEnabled());
        QCOMPARE(review->writeHint->text(), QString());
        // The closing box belongs to the review's parent, so its answer is registered there before
        // Replace opens it.
        wiztest::answerNextModal<QMessageBox>(review->parentWidget(), [&](QMessageBox *box) {
            QVERIFY2(box->informativeText().contains(
                         "Created: p/added.txt\nReplaced: p/changed.txt\nMerged: p/"),
                qPrintable(box->informativeText()));
            auto *undo = box->findChild<QPushButton *>("undoRun");
            QVERIFY(undo);
            if (answer != "undo") {
                box->button(QMessageBox::Ok)->click();
                return;
            }
            // Undo opens one more box reporting the result, and its text must mention "undone".
            wiztest::answerNextModal<QMessageBox>(box->parentWidget(), [&](QMessageBox *done) {
                undone = done->text().contains("undone");
                done->accept();
            });
            undo->click();
        });
        review->buttonReplace->click();
    });
    QCOMPARE(rows,
        QStringList({ "p/conflict.txt \u2014 both: conflict, needs a choice",
            "p/added.txt \u2014 new", "p/changed.txt \u2014 changed by the template",
            "p/edited.txt \u2014 edited by you", "p/merged.txt \u2014 both: merged" }));
    // edited.txt is unchecked because only the user changed it, so Write leaves it alone; every
    // other row is checked.
    QCOMPARE(checks,
        QList<Qt::CheckState>(
            { Qt::Checked, Qt::Checked, Qt::Checked, Qt::Unchecked, Qt::Checked }));
    // Cancel and undo both end with the tree exactly as before, the record included.
    if (answer == "cancel" || answer == "undo") {
        QCOMPARE(undone, answer == "undo");
        const Tree after = snapshot(project);
        QCOMPARE(after.keys(), before.keys());
        QVERIFY(after == before);
        return;
    }
    const Tree after = snapshot(project);
    QCOMPARE(after.value("edited.txt"), QByteArray("a\nb-user\nc\n"));
    QCOMPARE(after.value("changed.txt"), QByteArray("x\ny\nz-template\n"));
    // merged.txt holds both the user's first line and the template's last line.
    QCOMPARE(after.value("merged.txt"), QByteArray("1-user\n2\n3\n4\n5\n6\n7-template\n"));
    QCOMPARE(after.value("conflict.txt"), conflict);
    QCOMPARE(after.value("added.txt"), QByteArray("new\n"));
}

// Without a record nobody can tell an edit from the template's change: every
// differing file is checked, as the overwrite always was, says so, and Enter
// presses Cancel, which writes nothing, not even the new file.
void tst_wizDialog::reviewWithoutRecord()
{
    const QString templ = m_dir->plugins() + "/review";
    const QString project = m_dir->path() + "/p";
    writeReviewTemplate(templ, "1.0", { { "a.txt", "a\n" }, { "b.txt", "b\n" } });
    generateReviewSample(m_dir->path(), nullptr);
    // Deleting .wiz removes the record, so the second run has no base to compare against.
    QVERIFY(QDir(project + "/.wiz").removeRecursively());
    wiztest::writeAll(project + "/a.txt", "a-user\n");
    writeReviewTemplate(
        templ, "2.0", { { "a.txt", "a\n" }, { "b.txt", "b2\n" }, { "c.txt", "c\n" } });
    const Tree before = snapshot(project);

    QStringList rows;
    QList<Qt::CheckState> checks;
    bool cancelIsDefault = false, writeIsDefault = true;
    generateReviewSample(m_dir->path(), [&](reviewDialog *review) {
        for (int row = 0; row < review->fileList->count(); ++row) {
            rows << review->fileList->item(row)->text();
            checks << review->fileList->item(row)->checkState();
        }
        cancelIsDefault = review->buttonCancel->isDefault();
        writeIsDefault = review->buttonReplace->isDefault();
        // Return presses the default button, Cancel here. The unchanged snapshot then shows that
        // even c.txt was not created.
        QTest::keyClick(review, Qt::Key_Return);
    });
    const QString unknown
        = QStringLiteral(" \u2014 no record: cannot tell your edits from the template's");
    QCOMPARE(rows, QStringList({ "p/a.txt" + unknown, "p/b.txt" + unknown, "p/c.txt \u2014 new" }));
    QCOMPARE(checks, QList<Qt::CheckState>({ Qt::Checked, Qt::Checked, Qt::Checked }));
    QVERIFY(cancelIsDefault);
    QVERIFY(!writeIsDefault);
    QVERIFY(snapshot(project) == before);
}

void tst_wizDialog::cancelStoresNothing()
{
    storeLastPath("/before");
    wizDialog dialog;
    openDialog(dialog);
    dialog.location_lineEdit->setText(m_dir->path());
    dialog.project_lineEdit->setText("meter");
    dialog.listBox1->setCurrentRow(0);
    // Cancelling with valid fields must neither store the location nor create the project.
    QTest::mouseClick(dialog.buttonCancel, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(lastPath(), QStringLiteral("/before"));
    QVERIFY(!QFile::exists(m_dir->path() + "/meter"));
}

// The panels folder of the current system when it exists, else a folder that
// exists: the location typed, or home.
void tst_wizDialog::chooserStart_data()
{
    QTest::addColumn<bool>("panels");
    QTest::addColumn<QString>("location");
    // panels makes root/sys/panels exist and points QV_ROOT and QV_SYSTEM at it. start is both
    // where the chooser must open and what the field holds once the chooser accepts.
    QTest::addColumn<QString>("start");
    QTest::newRow("panels of the system") << true << "%d/dir"
                                          << "%d/root/sys/panels";
    QTest::newRow("the location typed") << false << "%d/dir"
                                        << "%d/dir";
    // A relative location is resolved against the working directory, which is the fixture folder
    // here.
    QTest::newRow("a relative location") << false << "dir"
                                         << "%d/dir";
    QTest::newRow("a missing location: home") << false << "%d/nowhere"
                                              << "%h";
    QTest::newRow("no location: home") << false << ""
                                       << "%h";
}

void tst_wizDialog::chooserStart()
{
    QFETCH(bool, panels);
    QFETCH(QString, location);
    QFETCH(QString, start);
    auto expand = [this](QString text) {
        return text.replace("%d", m_dir->path()).replace("%h", QDir::homePath());
    };
    QVERIFY(QDir(m_dir->path()).mkpath("dir"));
    if (panels) {
        QVERIFY(QDir(m_dir->path()).mkpath("root/sys/panels"));
        qputenv("QV_ROOT", QFile::encodeName(m_dir->path() + "/root"));
        qputenv("QV_SYSTEM", "sys");
    }

    wizDialog dialog;
    openDialog(dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    dialog.location_lineEdit->setText(expand(location));
    QString opened;
    wiztest::answerNextModal<QFileDialog>(&dialog, [&](QFileDialog *chooser) {
        opened = chooser->directory().absolutePath();
        QCOMPARE(chooser->fileMode(), QFileDialog::Directory);
        // Accepting without picking anything keeps the starting folder, so the field receives
        // start.
        QMetaObject::invokeMethod(chooser, "accept");
    });
    QTest::mouseClick(dialog.browse, Qt::LeftButton);
    // The variables are unset before the checks, so a failing compare cannot leave them set for
    // later tests.
    qunsetenv("QV_ROOT");
    qunsetenv("QV_SYSTEM");
    QCOMPARE(opened, expand(start));
    QCOMPARE(dialog.location_lineEdit->text(), expand(start));
    // Back in the field, Enter presses OK.
    QTRY_COMPARE(dialog.focusWidget(), dialog.location_lineEdit);
}

void tst_wizDialog::chooserCancelChangesNothing()
{
    wizDialog dialog;
    openDialog(dialog);
    dialog.location_lineEdit->setText(m_dir->path());
    dialog.listBox1->setCurrentRow(0);
    dialog.project_lineEdit->setText("meter");
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // A rejected chooser keeps the typed location and hands focus back to the field; Return there
    // then presses OK and creates the project.
    wiztest::answerNextModal<QFileDialog>(&dialog, [](QFileDialog *chooser) { chooser->reject(); });
    QTest::mouseClick(dialog.browse, Qt::LeftButton);
    QCOMPARE(dialog.location_lineEdit->text(), m_dir->path());
    QTRY_COMPARE(dialog.focusWidget(), dialog.location_lineEdit);
    QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
    QVERIFY(QFile::exists(m_dir->path() + "/meter/recorder.log"));
}

// Its description is the row's tool tip and, once nothing else needs saying,
// the hint; its name pattern keeps OK disabled, and replaces the C++ warning
// that "café" would otherwise get.
void tst_wizDialog::templateThatDescribesItself()
{
    // With the recorder removed, kit is the only template, so row 0 is kit.
    QVERIFY(QFile::remove(m_dir->plugins() + "/recorder.so"));
    QVERIFY(m_dir->add("kit/kit", "kit.so"));
    wizDialog dialog;
    openDialog(dialog);
    const QString description = QStringLiteral("Writes a few files in each encoding.");
    QCOMPARE(dialog.listBox1->item(0)->toolTip(), description);
    dialog.listBox1->setCurrentRow(0);
    dialog.location_lineEdit->setText(m_dir->path());
    // Upper-case "Café" breaks kit's name pattern and disables OK. Lower-case "café" passes, and
    // the hint falls back to the template's description.
    dialog.project_lineEdit->setText(QString::fromUtf8("Café"));
    QVERIFY(!dialog.buttonOk->isEnabled());
    QCOMPARE(dialog.hintLabel->text(), QStringLiteral("Use lower-case letters only."));
    dialog.project_lineEdit->setText(QString::fromUtf8("café"));
    QVERIFY(dialog.buttonOk->isEnabled());
    QCOMPARE(dialog.hintLabel->text(), description);
    // The description is no hint about a field: each keeps its own.
    QTRY_COMPARE(dialog.project_lineEdit->accessibleDescription(),
        QStringLiteral("Enter the project name - this becomes the directory where all the project "
                       "files are placed"));

    // One that names a class after the project is named in the warning.
    QVERIFY(QFile::copy(WIZ_BUILD_DIR "/plugins/soleStore.so", m_dir->plugins() + "/soleStore.so"));
    dialog.readAgain();
    QCOMPARE(dialog.listBox1->count(), 2);
    dialog.listBox1->findItems("Create New Singleton ConfigClass Wizard", Qt::MatchExactly)
        .constFirst()
        ->setSelected(true);
    // Under a template that names a class after the project, a non-identifier name gets a warning
    // naming that template, while OK stays enabled.
    dialog.project_lineEdit->setText(QString::fromUtf8("mein zähler"));
    QVERIFY(dialog.buttonOk->isEnabled());
    QCOMPARE(dialog.hintLabel->text(),
        QString::fromUtf8("Create New Singleton ConfigClass Wizard names a class after the "
                          "project: \"mein zähler\" will not compile."));
}

// Under a German locale the window, its hints and Qt's own buttons speak German.
void tst_wizDialog::germanWindow()
{
    // Installs German translators from the build's translation folder. They stay on the
    // application until the loop at the end removes them, which is why this test runs last.
    QVERIFY(translations::install(QLocale(QLocale::German, QLocale::Germany),
        { QStringLiteral(WIZ_BUILD_DIR "/translations") }));
    wizDialog dialog;
    openDialog(dialog);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Varnet-Control-Anwendungsassistent"));
    QCOMPARE(dialog.textLabel1->text(), QStringLiteral("Projekt&name"));
    QCOMPARE(dialog.buttonCancel->text(), QStringLiteral("&Abbrechen"));
    QCOMPARE(dialog.hintLabel->text(), QStringLiteral("Wählen Sie eine Vorlage."));
    // Texts of the layers below, under the contexts their code asks for.
    QVERIFY(nameRule::text(QJsonObject()).startsWith(QStringLiteral("ein C++-Bezeichner")));

    QStringList buttons;
    // The chooser's buttons come from Qt's own translations, so "Abbrechen" among them shows those
    // were installed too.
    wiztest::answerNextModal<QFileDialog>(&dialog, [&](QFileDialog *chooser) {
        for (const QAbstractButton *button : chooser->findChildren<QAbstractButton *>())
            buttons << button->text();
        chooser->reject();
    });
    QTest::mouseClick(dialog.browse, Qt::LeftButton);
    QVERIFY2(buttons.contains(QStringLiteral("Abbrechen")), qPrintable(buttons.join(", ")));

    // Every translator attached to the application is removed and deleted, so the language does
    // not carry over.
    for (QTranslator *translator : qApp->findChildren<QTranslator *>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

WIZ_TEST_MAIN(tst_wizDialog)
#include "tst_wizdialog.moc"
