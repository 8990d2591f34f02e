/*
 * Tests the "plugin" wizard plug-in, which writes a new wizard project from its template
 * directory. Each test loads the plug-in through LoadedPlugin or ProjectRun and stops at
 * WIZ_VERIFY_LOADED if the library did not load. The checks cover the plug-in's description and
 * empty file list, the template files' line endings and %%NAME%% counts, what the generated files
 * say for a project named Foo, whether the written XPM draws the same picture as the plug-in's own
 * icon, and how reruns and a missing project directory behave.
 */
#include "files.h"
#include "loadedplugin.h"
#include "projectrun.h"
#include "templatecheck.h"
#include "testmain.h"

#include <QImage>
#include <QRegularExpression>

#include <vector>

namespace {

// WIZ_SOURCE_DIR is a string literal joined to the path at compile time; the trailing slash lets
// template names be appended directly.
const QString templateDir = QStringLiteral(WIZ_SOURCE_DIR "/plugins/plugin/template/");

// Reads the shipped template rather than generated output, so templates() checks what the plug-in
// starts from.
QByteArray templateBytes(const QString &name)
{
    return wiztest::readAll(templateDir + name);
}

// What the template writes for a project of this name.
QStringList outputNames(const QString &name)
{
    // Nine names, of which only the first four carry the project name; for "Foo" they are Foo.cpp,
    // Foo.h, Foo.dsp and Foo.dsw, while the other five keep fixed names.
    return { name + ".cpp", name + ".h", "icon.xpm", name + ".dsp", name + ".dsw", "wiz_util.h",
        "wiz_util.cpp", "_readme.txt", "test.cpp" };
}

// Builds the picture an XPM text describes, from its quoted strings, the way
// a compiler would see the array.
QImage imageFromXpmSource(const QByteArray &source)
{
    // Every string is collected before any pointer into it is taken, so growing this vector cannot
    // move bytes that lines already points at; strings must outlive the QImage constructor call.
    std::vector<QByteArray> strings;
    // Takes the text between each pair of double quotes, so the comment line and the array
    // declaration, which have none, are skipped.
    const QRegularExpression quoted(QStringLiteral("\"([^\"]*)\""));
    // Latin-1 maps each byte to one character and back, so toLatin1 returns exactly the bytes
    // inside the quotes.
    for (const auto &match : quoted.globalMatch(QString::fromLatin1(source)))
        strings.push_back(match.captured(1).toLatin1());
    std::vector<const char *> lines;
    for (const QByteArray &line : strings)
        lines.push_back(line.constData());
    lines.push_back(nullptr);
    // QImage's XPM array constructor yields a null image if the strings do not parse, and its size
    // would then fail the 22x18 comparison.
    return QImage(lines.data());
}

} // namespace

class tst_new_wizard : public QObject
{
    Q_OBJECT

private slots:
    void identity();
    void templates_data();
    void templates();
    void generatedSourceNamesTheProject();
    void iconIsThePluginIcon();
    void rerunOverwritesOnlyItsOwnFiles();
    void missingProjectDirectoryGetsNothing();
};

// files() is expected to stay empty; the plug-in reports no file list.
void tst_new_wizard::identity()
{
    wiztest::LoadedPlugin plugin("plugin");
    WIZ_VERIFY_LOADED(plugin);
    QCOMPARE(plugin->description(), QStringLiteral("Create New Wizard"));
    QCOMPARE(plugin->files(), QStringList());
}

// minTags and maxTags bound the %%NAME%% count; 1 to 1000 means "at least one", while equal bounds
// demand an exact count, such as 0 for files copied unchanged.
void tst_new_wizard::templates_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("minTags");
    QTest::addColumn<int>("maxTags");

    QTest::newRow("class source is named") << "dist_main.cpp" << 1 << 1000;
    QTest::newRow("class header is named") << "dist_main.h" << 1 << 1000;
    QTest::newRow("project is named") << "template.dsp" << 1 << 1000;
    QTest::newRow("workspace is named") << "template.dsw" << 1 << 1000;
    QTest::newRow("support source keeps its two tags") << "wiz_util.cpp" << 2 << 2;
    QTest::newRow("support header has no tag") << "wiz_util.h" << 0 << 0;
    QTest::newRow("icon has no tag") << "icon.xpm" << 0 << 0;
}

void tst_new_wizard::templates()
{
    QFETCH(QString, file);
    QFETCH(int, minTags);
    QFETCH(int, maxTags);

    const QByteArray bytes = templateBytes(file);
    // An empty text means the template passed; any other text becomes the failure message.
    QCOMPARE(wiztest::crLfAsciiProblem(bytes), QString());
    const qsizetype tags = bytes.count("%%NAME%%");
    // The actual count is printed when it falls outside the row's bounds.
    QVERIFY2(tags >= minTags && tags <= maxTags, qPrintable(QString::number(tags)));
}

void tst_new_wizard::generatedSourceNamesTheProject()
{
    // run.project() ends with a separator, since file names are appended to it directly.
    wiztest::ProjectRun run("plugin", "Foo");
    WIZ_VERIFY_LOADED(run.plugin);
    run.go();
    const QString project = run.project();

    const QByteArray header = wiztest::readAll(project + "Foo.h");
    // Generated files keep CRLF line ends, which is why every expected line ends in \r\n.
    QVERIFY(header.startsWith("#include \"zelk_wizard_plugin.h\"\r\n"));
    QVERIFY(header.contains("class Foo : public zelk_wizard_plugin\r\n"));

    const QByteArray source = wiztest::readAll(project + "Foo.cpp");
    QVERIFY(source.startsWith("#include \"Foo.h\"\r\n"));
    // The project name is inserted into the description text, unlike the plug-in's own "Create New
    // Wizard".
    QVERIFY(source.contains("return \"Create New Foo Wizard\";"));
    QVERIFY(source.contains("void Foo::go(const class QString & path,"));
    QVERIFY(source.endsWith("\r\nZELK_WIZARD_PLUGIN( Foo )\r\n"));
    // Only %%NAME%% is replaced; other %%...%% tags in the example list must reach the output as
    // they are.
    QVERIFY2(source.contains("%%PLACEHOLDER1%%"), "the example replace list must survive");

    const QByteArray dsp = wiztest::readAll(project + "Foo.dsp");
    QVERIFY(dsp.contains("/out:\"..\\..\\windows\\bin\\wiz\\plugins\\Foo.dll\""));
    QVERIFY(dsp.contains("CFG=Foo - Win32 Debug\r\n"));
    QVERIFY(dsp.contains("USERDEP__EMBED=\"Foo.cpp\"\t\r\n"));

    QVERIFY(wiztest::readAll(project + "Foo.dsw")
                .contains("Project: \"Foo\"=.\\Foo.dsp - Package Owner=<4>\r\n"));

    // The generated support class does its own name replacement.
    QCOMPARE(wiztest::readAll(project + "wiz_util.cpp").count("%%NAME%%"), 2);
}

void tst_new_wizard::iconIsThePluginIcon()
{
    wiztest::ProjectRun run("plugin", "Foo");
    WIZ_VERIFY_LOADED(run.plugin);
    run.go();

    const QByteArray source = wiztest::readAll(run.project() + "icon.xpm");
    // The file must open with the XPM marker line and declare the array under the fixed name
    // plugin_pixmap.
    QVERIFY(source.startsWith("/* XPM */\r\nstatic const char *plugin_pixmap[] = {\r\n"));
    // Readers that tell the format by content find it only by that first line.
    QCOMPARE(QImage::fromData(source).size(), QSize(22, 18));
    QVERIFY(source.endsWith("\r\n};\r\n"));

    // Decodes the quoted strings directly, so this check does not depend on format detection.
    const QImage written = imageFromXpmSource(source);
    QCOMPARE(written.size(), QSize(22, 18));
    const QImage shown = run.plugin->icon().toImage();
    // Both images are converted to ARGB32 so that only pixels are compared, not the format each
    // loader chose.
    QCOMPARE(written.convertToFormat(QImage::Format_ARGB32),
        shown.convertToFormat(QImage::Format_ARGB32));
}

// rerunDifference gets the project path, the nine expected names and a callable that writes; an
// empty text means the rerun changed nothing unexpected.
void tst_new_wizard::rerunOverwritesOnlyItsOwnFiles()
{
    wiztest::ProjectRun run("plugin", "Foo");
    WIZ_VERIFY_LOADED(run.plugin);
    QCOMPARE(
        wiztest::rerunDifference(run.project(), outputNames("Foo"), [&] { run.go(); }), QString());
}

// This plug-in never makes directories: without the project directory each of
// the nine files fails on its own, visibly, and nothing appears on disk.
void tst_new_wizard::missingProjectDirectoryGetsNothing()
{
    // The false argument sets the run up for the project "Absent" without its directory; an empty
    // list back means every expectation held.
    wiztest::ProjectRun run("plugin", "Absent", false);
    WIZ_VERIFY_LOADED(run.plugin);
    const QStringList files = outputNames("Absent");
    QCOMPARE(
        wiztest::writeWithoutProjectDirectory(run.location(), "Absent", files, [&] { run.go(); }),
        QStringList());
}

// WIZ_TEST_MAIN provides main(); the .moc include is needed because the Q_OBJECT class is declared
// in this .cpp.
WIZ_TEST_MAIN(tst_new_wizard)
#include "tst_new_wizard.moc"
