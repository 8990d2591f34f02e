/*
 * Qt Test cases for the wizard dialog's form, wizDialogBase, and for wizDialog's icon: texts,
 * object names, tool tips, keys that close the dialog, tab order, layout under resizing,
 * retranslation, accessibility and Alt mnemonics. Each slot with a _data partner runs once per
 * table row and reads its columns with QFETCH. Every case builds its own dialog on the stack, so
 * no widget state carries over between rows. Cases that send keys first show the dialog and wait
 * for it to become active, because focus and shortcuts act only in the active window.
 */
#include "testmain.h"
#include "wizdialog.h"
#include "wizdialogbase.h"

#include <QAccessible>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTranslator>

// QtTest runs each private slot as a test function, in declaration order; a slot ending in _data
// only fills the row table for the slot of the same name without that suffix.
class tst_wizDialogBase : public QObject
{
    Q_OBJECT

private slots:
    void texts_data();
    void texts();
    void names();
    void noToolTips();
    void keysCloseTheDialog_data();
    void keysCloseTheDialog();
    void focusOrder();
    void initialSize();
    void resizing();
    void languageChangeSetsEveryText();
    void windowIcon();
    void accessibleNames_data();
    void accessibleNames();
    void mnemonics_data();
    void mnemonics();
};

// Each row names an object, a property read by name through the meta-object, and the string it
// must hold; the empty string in the browse row asserts that the button has no what's this text.
void tst_wizDialogBase::texts_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QString>("expected");

    QTest::newRow("caption") << "wizDialogBase" << QByteArray("windowTitle")
                             << "Varnet Control Application Wizard";
    QTest::newRow("list tip") << "listBox1" << QByteArray("toolTip")
                              << "List of available application templates";
    QTest::newRow("list what's this")
        << "listBox1" << QByteArray("whatsThis")
        << "This is a list of the available application templates. These templates are stored in a "
           "plugins subdirectory and must follow the ZELK Wizard plug-in interface.\n\n\n"
           "You can use this tool to generate more plugins.\n\n\nPlease see the documentation for "
           "a "
           "full explaination.";
    QTest::newRow("name label") << "textLabel1" << QByteArray("text") << "Project &Name";
    QTest::newRow("name tip")
        << "project_lineEdit" << QByteArray("toolTip")
        << "Enter the project name - this becomes the directory where all the "
           "project files are placed";
    QTest::newRow("name what's this")
        << "project_lineEdit" << QByteArray("whatsThis")
        << "<p>Enter the project name - this becomes the directory where all the project files are "
           "placed</p>";
    QTest::newRow("location label") << "textLabel1_2" << QByteArray("text") << "&Location";
    QTest::newRow("location tip")
        << "location_lineEdit" << QByteArray("toolTip")
        << "<p>Path in which to create new project - this path must exist</p>";
    QTest::newRow("location what's this")
        << "location_lineEdit" << QByteArray("whatsThis")
        << "<p><b>Path in which to create new project</b></p>\n\n<p>This path <b>must exist</b> "
           "and "
           "your project will be a new sub-folder off this directory</p>";
    QTest::newRow("browse") << "browse" << QByteArray("text") << "...";
    QTest::newRow("browse tip") << "browse" << QByteArray("toolTip")
                                << "Click here to browse to a directory";
    QTest::newRow("browse has no what's this") << "browse" << QByteArray("whatsThis") << "";
    QTest::newRow("ok") << "buttonOk" << QByteArray("text") << "&OK";
    QTest::newRow("cancel") << "buttonCancel" << QByteArray("text") << "&Cancel";
}

void tst_wizDialogBase::texts()
{
    QFETCH(QString, object);
    QFETCH(QByteArray, property);
    QFETCH(QString, expected);

    wizDialogBase dialog;
    // A widget is not its own child, so findChild would never return the dialog; rows naming the
    // dialog's own objectName ("wizDialogBase", per names()) read the dialog itself.
    QObject *target = object == dialog.objectName() ? &dialog : dialog.findChild<QObject *>(object);
    // Failing here with the name printed keeps a renamed widget from becoming a null dereference
    // on the next line.
    QVERIFY2(target, qPrintable(object));
    // An unknown property name yields an invalid QVariant, which converts to an empty string and
    // so could only match an empty expected value.
    QCOMPARE(target->property(property.constData()).toString(), expected);
}

void tst_wizDialogBase::names()
{
    wizDialogBase unnamed;
    QCOMPARE(unnamed.objectName(), QStringLiteral("wizDialogBase"));
    // The first argument is the parent, null here; the second sets the object name.
    wizDialogBase named(nullptr, "mine");
    QCOMPARE(named.objectName(), QStringLiteral("mine"));

    QVERIFY(unnamed.findChild<QListWidget *>("listBox1"));
    QVERIFY(unnamed.findChild<QLineEdit *>("project_lineEdit"));
    QVERIFY(unnamed.findChild<QLineEdit *>("location_lineEdit"));
    for (const char *layout : { "wizDialogBaseLayout", "layout5", "layout2", "layout4" })
        QVERIFY2(unnamed.findChild<QLayout *>(layout), layout);
    // Only OK is the default button, so Enter in a line edit accepts; autoDefault on both lets
    // whichever button has focus take the default role.
    QVERIFY(unnamed.buttonOk->isDefault());
    QVERIFY(unnamed.buttonOk->autoDefault());
    QVERIFY(!unnamed.buttonCancel->isDefault());
    QVERIFY(unnamed.buttonCancel->autoDefault());
    QVERIFY(unnamed.isSizeGripEnabled());
}

void tst_wizDialogBase::noToolTips()
{
    wizDialogBase dialog;
    // The casts give the initializer list one element type, since labels and buttons are different
    // classes.
    for (QWidget *widget :
        { static_cast<QWidget *>(dialog.textLabel1), static_cast<QWidget *>(dialog.textLabel1_2),
            static_cast<QWidget *>(dialog.buttonOk), static_cast<QWidget *>(dialog.buttonCancel) })
        QVERIFY2(widget->toolTip().isEmpty(), qPrintable(widget->objectName()));
}

void tst_wizDialogBase::keysCloseTheDialog_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("result");

    // Enter reaches the default OK button from either line edit, Escape rejects through QDialog,
    // and Alt+O and Alt+C fire the mnemonics of "&OK" and "&Cancel". A modifiers value of 0 means
    // no modifier.
    QTest::newRow("Enter in the name")
        << "project_lineEdit" << int(Qt::Key_Return) << 0 << int(QDialog::Accepted);
    QTest::newRow("Enter in the location")
        << "location_lineEdit" << int(Qt::Key_Return) << 0 << int(QDialog::Accepted);
    QTest::newRow("Escape") << "project_lineEdit" << int(Qt::Key_Escape) << 0
                            << int(QDialog::Rejected);
    QTest::newRow("Alt+O") << "listBox1" << int(Qt::Key_O) << int(Qt::AltModifier)
                           << int(QDialog::Accepted);
    QTest::newRow("Alt+C") << "location_lineEdit" << int(Qt::Key_C) << int(Qt::AltModifier)
                           << int(QDialog::Rejected);
}

void tst_wizDialogBase::keysCloseTheDialog()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, result);

    wizDialogBase dialog;
    // A fresh QDialog's result is 0, which equals Rejected, so the Escape and Alt+C rows would
    // pass with the dialog never closing; -1 matches neither Accepted (1) nor Rejected.
    dialog.setResult(-1);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QWidget *target = dialog.findChild<QWidget *>(focus);
    target->setFocus();
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // Polls until the timeout, since the button click and close may run through the event loop
    // after keyClick returns.
    QTRY_COMPARE(dialog.result(), result);
    // Accept and reject both hide the dialog, so it must be gone in every row.
    QVERIFY(!dialog.isVisible());
}

void tst_wizDialogBase::focusOrder()
{
    wizDialogBase dialog;
    // The buttons of the line under the list take part only when it is shown.
    const QList<QWidget *> expected { dialog.listBox1, dialog.leftOutReasons,
        dialog.buttonReadAgain, dialog.project_lineEdit, dialog.location_lineEdit, dialog.browse,
        dialog.buttonOk, dialog.buttonCancel };
    // Starting at the list, each step follows the focus chain and skips widgets whose policy lacks
    // the Tab bit, such as labels, so only stops that Tab would make are compared.
    QWidget *widget = dialog.listBox1;
    for (QWidget *next : expected.mid(1)) {
        widget = widget->nextInFocusChain();
        // StrongFocus and WheelFocus contain the TabFocus bit and pass; NoFocus and ClickFocus do
        // not.
        while (!(widget->focusPolicy() & Qt::TabFocus))
            widget = widget->nextInFocusChain();
        QCOMPARE(widget, next);
    }
}

void tst_wizDialogBase::initialSize()
{
    wizDialogBase dialog;
    // expandedTo takes the larger value per dimension: with a minimum size hint of 500x400 the
    // expected size is 500x449, so larger fonts do not break the check.
    QCOMPARE(dialog.size(), QSize(480, 449).expandedTo(dialog.minimumSizeHint()));
}

void tst_wizDialogBase::resizing()
{
    wizDialogBase dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Sizes are read only after the window is exposed, once the layouts have placed every widget.
    const QSize list = dialog.listBox1->size();
    const int nameWidth = dialog.project_lineEdit->width();
    const int locationWidth = dialog.location_lineEdit->width();
    const int nameHeight = dialog.project_lineEdit->height();

    // All 200 pixels of extra width must go to the list and the location edit and all 150 of extra
    // height to the list; the name edit keeps its size and the browse button stays at 20 pixels or
    // less.
    dialog.resize(dialog.width() + 200, dialog.height() + 150);
    // Polls because the layout applies the new size from a later event; once this width matches,
    // the rest are checked directly.
    QTRY_COMPARE(dialog.listBox1->width(), list.width() + 200);
    QCOMPARE(dialog.listBox1->height(), list.height() + 150);
    QCOMPARE(dialog.location_lineEdit->width(), locationWidth + 200);
    QCOMPARE(dialog.project_lineEdit->width(), nameWidth);
    QCOMPARE(dialog.project_lineEdit->height(), nameHeight);
    QVERIFY(dialog.browse->width() <= 20);
}

void tst_wizDialogBase::languageChangeSetsEveryText()
{
    // All texts are set in one slot, so a window that is open when the
    // language changes can take the new one.
    wizDialogBase dialog;
    QTranslator german;
    // WIZ_BUILD_DIR locates the compiled translation; load returns false if that file was not
    // built.
    QVERIFY(german.load(QStringLiteral(WIZ_BUILD_DIR "/translations/wiz_de.qm")));
    QCoreApplication::installTranslator(&german);
    // Calls the slot by name, which returns false if the dialog has no such invokable method,
    // instead of relying on a LanguageChange event.
    QVERIFY(QMetaObject::invokeMethod(&dialog, "languageChange"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Varnet-Control-Anwendungsassistent"));
    QCOMPARE(dialog.textLabel1->text(), QStringLiteral("Projekt&name"));
    QCOMPARE(dialog.buttonCancel->text(), QStringLiteral("&Abbrechen"));

    // Removing the translator and calling the slot again must restore the source texts, which
    // shows the slot looks them up anew each time; it also leaves later cases untranslated.
    QCoreApplication::removeTranslator(&german);
    QVERIFY(QMetaObject::invokeMethod(&dialog, "languageChange"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Varnet Control Application Wizard"));
    QCOMPARE(dialog.textLabel1->text(), QStringLiteral("Project &Name"));
    QCOMPARE(dialog.buttonCancel->text(), QStringLiteral("&Cancel"));
}

void tst_wizDialogBase::windowIcon()
{
    wizDialog dialog;
    // Rendering at 32x32 gives an image whose corner and centre alpha values can be checked
    // without comparing every pixel.
    const QImage icon = dialog.windowIcon().pixmap(QSize(32, 32)).toImage();
    QCOMPARE(icon.size(), QSize(32, 32));
    // Two opposite corners must be fully transparent while the centre and the other two corners
    // are fully opaque.
    QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(icon.pixel(31, 31)), 0);
    QCOMPARE(qAlpha(icon.pixel(16, 16)), 255);
    QVERIFY(qAlpha(icon.pixel(31, 0)) == 255 && qAlpha(icon.pixel(0, 31)) == 255);
}

// What a screen reader says of each control: its name, and a description
// without the tags that the tool tips carry for the eye.
void tst_wizDialogBase::accessibleNames_data()
{
    // An empty label means the widget has no caption whose buddy must be checked.
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::newRow("template list") << "listBox1"
                                   << ""
                                   << "Templates"
                                   << "List of available application templates";
    QTest::newRow("project name")
        << "project_lineEdit"
        << "textLabel1"
        << "Project Name"
        << "Enter the project name - this becomes the directory where all "
           "the project files are placed";
    QTest::newRow("location") << "location_lineEdit"
                              << "textLabel1_2"
                              << "Location"
                              << "Path in which to create new project - this path must exist";
    QTest::newRow("chooser") << "browse"
                             << ""
                             << "Choose location"
                             << "Click here to browse to a directory";
}

void tst_wizDialogBase::accessibleNames()
{
    QFETCH(QString, widget);
    QFETCH(QString, label);
    QFETCH(QString, name);
    QFETCH(QString, description);

    wizDialogBase dialog;
    auto *input = dialog.findChild<QWidget *>(widget);
    QVERIFY(input);
    if (!label.isEmpty()) {
        // The label's mnemonic takes the focus to its field.
        auto *caption = dialog.findChild<QLabel *>(label);
        QVERIFY(caption);
        QCOMPARE(caption->buddy(), input);
    }
    // Name and Description are compared exactly, so the ampersand of a label's mnemonic and any
    // markup must not reach them.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(input);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QCOMPARE(accessible->text(QAccessible::Description), description);
}

void tst_wizDialogBase::mnemonics_data()
{
    // Each key, pressed with Alt, must move focus to the field, matching the "&Name" and
    // "&Location" label texts.
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("field");
    QTest::newRow("Alt+N") << int(Qt::Key_N) << "project_lineEdit";
    QTest::newRow("Alt+L") << int(Qt::Key_L) << "location_lineEdit";
}

void tst_wizDialogBase::mnemonics()
{
    QFETCH(int, key);
    QFETCH(QString, field);
    wizDialogBase dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // Focus starts on the list so that a move to either field can be observed.
    dialog.listBox1->setFocus();
    // The key goes to the dialog rather than the field, as a user's keystroke would.
    QTest::keyClick(&dialog, Qt::Key(key), Qt::AltModifier);
    QTRY_COMPARE(QApplication::focusWidget(), dialog.findChild<QWidget *>(field));
    // A label mnemonic only moves focus, so unlike Alt+O and Alt+C the dialog stays open.
    QVERIFY(dialog.isVisible());
}

// The class is declared in this .cpp with Q_OBJECT, so the moc output for it is included after the
// test entry point.
WIZ_TEST_MAIN(tst_wizDialogBase)
#include "tst_wizdialogbase.moc"
