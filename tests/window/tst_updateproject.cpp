// Update Project… in the window: the chooser, the options with the recorded
// values, the review, the closing box; and why it refuses, in a box.
#include "files.h"
#include "fixturedir.h"
#include "folderoptionsdialog.h"
#include "modalanswer.h"
#include "reviewdialog.h"
#include "spoiledrecord.h"
#include "testmain.h"
#include "unattendedrun.h"
#include "updateproject.h"
#include "urlcatcher.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

class tst_updateProject : public QObject
{
    Q_OBJECT

private slots:
    void init();
    // Resetting m_dir removes the fixture. SOURCE_DATE_EPOCH is unset here as well: a failing
    // check inside madeAndEdited returns before that method's own unset runs, and a leftover value
    // would change the year rendered in later tests.
    void cleanup();
    void throughTheWindow();
    void refused_data();
    void refused();

private:
    // Folder of the project under test. madeAndEdited creates it, and update answers the folder
    // chooser with it.
    QString project() const { return m_dir->path() + "/p"; }
    // The sample template at version, with its files.
    void writeTemplate(const QByteArray &version, const QByteArray &options,
        const QMap<QString, QByteArray> &files);
    // Version 1.0 made into p with /greeting=hi on 2000-01-01, then edited.
    void madeAndEdited();
    // updateProject::run with the chooser answered with p; then = the next modal's answer.
    template <typename Dialog> int update(std::function<void(Dialog *)> then);

    // Catches every file URL opened during a test, so a test can check that no folder was handed
    // to a file browser.
    wiztest::UrlCatcher m_urls;
    std::unique_ptr<wiztest::FixtureDir> m_dir;
};

namespace {

using Tree = QMap<QString, QByteArray>;

// Maps each file's relative path to its bytes. The tests compare whole maps taken before and after
// a run to show exactly what was written, or that nothing was.
Tree snapshot(const QString &dir)
{
    return wiztest::contents(dir, true);
}

// A member of the record, "date", or of its template, "template/version".
QByteArray recorded(const QString &project, const QString &member)
{
    // Walks the slash-separated member through nested objects of .wiz/project.json. For
    // "template/version" it steps into "template" and reads "version". A missing level yields an
    // empty object, so an absent member, or one that is not a string, comes back as an empty array
    // rather than failing.
    QJsonObject object
        = QJsonDocument::fromJson(wiztest::readAll(project + "/.wiz/project.json")).object();
    const QStringList path = member.split('/');
    // Every part but the last names an object to step into; the last part names the string that is
    // read.
    for (int i = 0; i + 1 < path.size(); ++i)
        object = object.value(path.at(i)).toObject();
    return object.value(path.last()).toString().toUtf8();
}

// Option entries are spliced into the options array of template.json. The default here differs
// from the recorded "hi", so the value the window shows proves the record was used.
const QByteArray greeting = R"({"name": "greeting", "label": "&Greeting", "default": "hello"})";
// The licence option exists only in version 2.0, so the options dialog marks it as new. Its true
// default is what renders "MIT" into licence.txt.
const QByteArray licence
    = R"({"name": "licence", "label": "&Licence", "kind": "yes-no", "default": true})";

} // namespace

void tst_updateProject::init()
{
    m_urls.opened.clear();
    // The handler is set before any dialog can open a file URL. Clearing opened first keeps URLs
    // from the previous test out of this test's checks.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_urls, "open");
    m_dir = std::make_unique<wiztest::FixtureDir>();
}

void tst_updateProject::cleanup()
{
    m_dir.reset();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    qunsetenv("SOURCE_DATE_EPOCH");
}

void tst_updateProject::writeTemplate(
    const QByteArray &version, const QByteArray &options, const Tree &files)
{
    // The template lives under the fixture's plugins folder. Removing the folder first stops files
    // of an earlier version, absent from the new map, from lingering.
    const QString folder = m_dir->plugins() + "/sample";
    QDir(folder).removeRecursively();
    QVERIFY(QDir().mkpath(folder + "/files"));
    // template.json is built by concatenation, so options must be a comma-separated list of JSON
    // objects. Every version declares win.txt as windows-1252, which is why its contents are
    // written as raw single bytes.
    wiztest::writeAll(folder + "/template.json",
        R"({"title": "Update Sample", "version": ")" + version + R"(", "options": [)" + options
            + R"(], "files": [{"match": "win.txt", "encoding": "windows-1252"}]})" + "\n");
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        wiztest::writeAll(folder + "/files/" + it.key(), it.value());
}

void tst_updateProject::madeAndEdited()
{
    // Version 1.0 has five files, each set up to land in a different category once 2.0 arrives.
    // edited.txt will be changed only by the user, changed.txt only by the template, and
    // conflict.txt by both on the same CR LF line. hello.txt changes through its rendered fields,
    // and win.txt through its encoded bytes.
    writeTemplate("1.0", greeting,
        { { "hello.txt", "%{greeting}, %{name} (%{year})\n" }, { "edited.txt", "a\nb\nc\n" },
            { "changed.txt", "x\ny\n" }, { "conflict.txt", "p\r\nq\r\nr\r\n" },
            { "win.txt", "\xA9 2000\n" } });
    wizRequest request;
    request.location = m_dir->path();
    request.project = "p";
    request.key = "Update Sample";
    // The first parameter is left empty and the second sets greeting. The later update must show
    // this recorded "hi", not the template default.
    request.params = QStringList { QString(), "/greeting=hi" };
    request.given = true;
    // Fixing SOURCE_DATE_EPOCH makes %{year} and the recorded date predictable. It is unset right
    // after the run, so the later update cannot pick it up. That is how "2000" surviving in
    // hello.txt proves the update reuses the recorded date.
    qputenv("SOURCE_DATE_EPOCH", "946684800");
    QCOMPARE(unattendedRun::run(request, false), 0);
    qunsetenv("SOURCE_DATE_EPOCH");
    QCOMPARE(wiztest::readAll(project() + "/hello.txt"), QByteArray("hi, p (2000)\n"));
    // These edits happen after the run, so the record still holds the template's 1.0 text, and the
    // update can tell them apart as the user's own.
    wiztest::writeAll(project() + "/edited.txt", "a\nb-user\nc\n");
    wiztest::writeAll(project() + "/conflict.txt", "p\r\nq-user\r\nr\r\n");
}

// Chains modal answers. The chooser's handler registers the answer for Dialog before it accepts,
// so that answer is already waiting when run opens the dialog. run gets no parent widget, and its
// return value is the status the tests compare.
template <typename Dialog> int tst_updateProject::update(std::function<void(Dialog *)> then)
{
    wiztest::answerNextModal<QFileDialog>(this, [this, then](QFileDialog *chooser) {
        QCOMPARE(chooser->fileMode(), QFileDialog::Directory);
        wiztest::answerNextModal<Dialog>(this, then);
        chooser->setDirectory(project());
        QMetaObject::invokeMethod(chooser, "accept");
    });
    return updateProject::run(nullptr);
}

// A folder template's newer version, with a new option: the recorded value
// is shown and used, the new option is marked, the rows default to the merge
// outcome, and OK writes exactly that, with the recorded date.
void tst_updateProject::throughTheWindow()
{
    madeAndEdited();
    // Version 2.0 changes hello.txt, changed.txt, conflict.txt and win.txt, and leaves edited.txt
    // as in 1.0. It also adds licence.txt, which depends on the new option.
    writeTemplate("2.0", greeting + ", " + licence,
        { { "hello.txt", "%{greeting}, %{name}! (%{year})\n" }, { "edited.txt", "a\nb\nc\n" },
            { "changed.txt", "x\ny\nz\n" }, { "conflict.txt", "p\r\nq-template\r\nr\r\n" },
            { "licence.txt", "%{if licence}MIT%{else}none%{endif}\n" },
            { "win.txt", "\xA9 2001\n" } });

    QString shownGreeting, licenceText, conflictShown, told, outcome, intro, windowsDiff;
    bool licenceOn = false, undoOffered = false;
    QStringList rows;
    // The nested answers follow the order in which the modals open: the options dialog, then the
    // review, then the closing box. Each later answer is registered inside the earlier one, before
    // the button that opens it is clicked.
    const int status = update<folderOptionsDialog>([&](folderOptionsDialog *options) {
        shownGreeting = options->findChild<QLineEdit *>("greeting")->text();
        // Only visible labels go into intro, so hidden label text cannot satisfy the startsWith
        // check.
        for (const QLabel *label : options->findChildren<QLabel *>())
            intro += label->isVisible() ? label->text() : QString();
        auto *newOne = options->findChild<QCheckBox *>("licence");
        licenceText = newOne->text();
        licenceOn = newOne->isChecked();
        wiztest::answerNextModal<reviewDialog>(this, [&](reviewDialog *review) {
            for (int row = 0; row < review->fileList->count(); ++row)
                rows << review->fileList->item(row)->text();
            // Per the expected order, the last row is win.txt and the first is conflict.txt.
            // Selecting a row fills the diff view or the result view that is read next.
            review->fileList->setCurrentRow(review->fileList->count() - 1);
            windowsDiff = review->unifiedDiff->toPlainText();
            review->fileList->setCurrentRow(0);
            conflictShown = review->resultText->toPlainText();
            wiztest::answerNextModal<QMessageBox>(this, [&](QMessageBox *box) {
                told = box->text();
                outcome = box->informativeText();
                undoOffered = box->findChild<QPushButton *>("undoRun") != nullptr;
                box->button(QMessageBox::Ok)->click();
            });
            // Mine resolves the only conflict, which Replace needs before it writes. The closing
            // box answered above opens during Replace.
            review->buttonMine->click();
            review->buttonReplace->click();
        });
        options->buttonBox->button(QDialogButtonBox::Ok)->click();
    });

    QCOMPARE(status, 0);
    QCOMPARE(shownGreeting, QStringLiteral("hi"));
    QCOMPARE(licenceText, QStringLiteral("&Licence (new)"));
    QVERIFY(licenceOn);
    // Conflicts come first, and the other rows follow in path order.
    QCOMPARE(rows,
        QStringList({ "p/conflict.txt \u2014 both: conflict, needs a choice",
            "p/changed.txt \u2014 changed by the template", "p/edited.txt \u2014 edited by you",
            "p/hello.txt \u2014 changed by the template", "p/licence.txt \u2014 new",
            "p/win.txt \u2014 changed by the template" }));
    // Windows-1252 text is shown as the characters it holds.
    QVERIFY2(windowsDiff.endsWith(QString::fromUtf8("\n-\u00A9 2000\n+\u00A9 2001\n")),
        qPrintable(windowsDiff));
    // The markers name the versions, as the unattended update's do.
    QVERIFY2(conflictShown.contains("<<<<<<< yours\nq-user\n||||||| base 1.0\nq\n=======\n"
                                    "q-template\n>>>>>>> template 2.0\n"),
        qPrintable(conflictShown));
    QVERIFY2(intro.startsWith("p was made with version 1.0 of \"Update Sample\", and is updated "
                              "to version 2.0."),
        qPrintable(intro));
    QCOMPARE(told, QStringLiteral("p is updated to version 2.0 of \"Update Sample\"."));
    QVERIFY2(outcome.contains(
                 "Created: p/licence.txt\nReplaced: p/changed.txt, p/hello.txt, p/win.txt\n"),
        qPrintable(outcome));
    QVERIFY(undoOffered);
    // The update reports in the box and opens no folder.
    QVERIFY(m_urls.opened.isEmpty());

    const Tree after = snapshot(project());
    QCOMPARE(wiztest::tree(project()),
        QStringList({ "changed.txt", "conflict.txt", "edited.txt", "hello.txt", "licence.txt",
            "win.txt" }));
    QCOMPARE(after.value("win.txt"), QByteArray("\xA9 2001\n"));
    QCOMPARE(after.value("changed.txt"), QByteArray("x\ny\nz\n"));
    QCOMPARE(after.value("conflict.txt"), QByteArray("p\r\nq-user\r\nr\r\n"));
    QCOMPARE(after.value("edited.txt"), QByteArray("a\nb-user\nc\n"));
    // hello.txt keeps the greeting "hi" and the year 2000. Both the recorded option value and the
    // recorded date are used, not the template default or the current clock.
    QCOMPARE(after.value("hello.txt"), QByteArray("hi, p! (2000)\n"));
    QCOMPARE(after.value("licence.txt"), QByteArray("MIT\n"));
    QCOMPARE(recorded(project(), "template/version"), QByteArray("2.0"));
    QCOMPARE(recorded(project(), "date"), QByteArray("2000-01-01"));

    // Again: only the user's own edits differ, so nothing is asked, the box
    // says so, and the first update can still be undone.
    const QByteArray undo = wiztest::readAll(project() + "/.wiz/undo/undo.json");
    QVERIFY(!undo.isEmpty());
    told.clear();
    // undoOffered is preset to true, so only the box itself can make the later check pass.
    undoOffered = true;
    QCOMPARE(update<folderOptionsDialog>([&](folderOptionsDialog *options) {
        wiztest::answerNextModal<QMessageBox>(this, [&](QMessageBox *box) {
            told = box->text();
            undoOffered = box->findChild<QPushButton *>("undoRun") != nullptr;
            box->button(QMessageBox::Ok)->click();
        });
        options->buttonBox->button(QDialogButtonBox::Ok)->click();
    }),
        0);
    QCOMPARE(told,
        QStringLiteral(
            "p was up to date with version 2.0 of \"Update Sample\": nothing was changed."));
    QVERIFY(!undoOffered);
    // The whole tree is compared, the record included, so neither the files nor .wiz changed.
    QVERIFY(snapshot(project()) == after);
    QCOMPARE(wiztest::readAll(project() + "/.wiz/undo/undo.json"), undo);
}

void tst_updateProject::refused_data()
{
    // spoil names the damage that wiztest::spoilRecord applies; cause is the phrase the warning
    // must contain.
    QTest::addColumn<QString>("spoil");
    QTest::addColumn<QString>("cause");
    QTest::newRow("no record") << "no record"
                               << "holds no record";
    QTest::newRow("tampered record") << "tamper"
                                     << "does not match its hash";
    QTest::newRow("template not found") << "title"
                                        << "no template is titled \"Gone\"";
    QTest::newRow("older template") << "older"
                                    << "is version 0.9, older than 1.0";
}

// Nothing is written, and the box says why in one line.
void tst_updateProject::refused()
{
    QFETCH(QString, spoil);
    QFETCH(QString, cause);
    madeAndEdited();
    // Only the "older" row gets a template below the recorded 1.0. The others get 1.1, so their
    // refusal comes from the record or the title, not from the version.
    writeTemplate(spoil == "older" ? "0.9" : "1.1", greeting, { { "hello.txt", "%{greeting}\n" } });
    QVERIFY(wiztest::spoilRecord(project(), spoil));
    const Tree before = snapshot(project());
    QString told;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString again;
    // The refusal box opens in place of the options dialog, and accepting it brings the chooser
    // back. The chooser's answer is registered first and rejects it, which ends run with status 1.
    const int status = update<QMessageBox>([&](QMessageBox *box) {
        told = box->text();
        icon = box->icon();
        // A folder picked by mistake: the chooser comes again where it was.
        wiztest::answerNextModal<QFileDialog>(this, [&](QFileDialog *chooser) {
            again = chooser->directory().absolutePath();
            chooser->reject();
        });
        box->accept();
    });
    QCOMPARE(status, 1);
    QCOMPARE(again, project());
    QCOMPARE(icon, QMessageBox::Warning);
    QVERIFY2(told.startsWith("Cannot update " + project() + ": "), qPrintable(told));
    QVERIFY2(told.contains(cause), qPrintable(told));
    // The reason must fit on a single line.
    QVERIFY(!told.contains('\n'));
    QVERIFY(snapshot(project()) == before);
}

WIZ_TEST_MAIN(tst_updateProject)
#include "tst_updateproject.moc"
