/*
 * Tests the soleStore plug-in, which writes a single-instance configuration class project of five
 * files from templates that carry the tokens qvmConfig and QVMCONFIG. The checks cover its
 * description, icon and empty file list, which tokens each template holds, how a project name
 * replaces the tokens (kept as given for the class, upper-cased for macros), and how reruns and a
 * missing project directory behave. The caseRules rows show that the replacement pairs act one
 * after another on the text earlier pairs produced.
 */
#include "files.h"
#include "loadedplugin.h"
#include "projectrun.h"
#include "templatecheck.h"
#include "testmain.h"

namespace {

// WIZ_SOURCE_DIR is a string literal joined to the path at compile time; the trailing slash lets
// template names be appended directly.
const QString templateDir = QStringLiteral(WIZ_SOURCE_DIR "/plugins/soleStore/template/");

// What the template writes for a project of this name.
QStringList outputNames(const QString &name)
{
    // main.cpp keeps its name, while the other four take the project name, so "MyCfg" gives
    // MyCfg.cpp, MyCfg.h, MyCfg.dsp and MyCfg.dsw.
    return { "main.cpp", name + ".cpp", name + ".h", name + ".dsp", name + ".dsw" };
}

} // namespace

class tst_solestore : public QObject
{
    Q_OBJECT

private slots:
    void identity();
    void templates_data();
    void templates();
    void caseRules_data();
    void caseRules();
    void rerunOverwritesOnlyItsOwnFiles();
    void missingProjectDirectoryGetsNothing();
};

// The plug-in keeps no file list, so files() is expected to be empty.
void tst_solestore::identity()
{
    wiztest::LoadedPlugin plugin("soleStore");
    WIZ_VERIFY_LOADED(plugin);
    QCOMPARE(plugin->description(), QStringLiteral("Create New Singleton ConfigClass Wizard"));
    QCOMPARE(plugin->files(), QStringList());
    QCOMPARE(plugin->icon().size(), QSize(22, 18));
}

// Only the class header and the project file carry the upper-case macro token.
void tst_solestore::templates_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("hasMacroToken");

    QTest::newRow("library entry") << "main.cpp" << false;
    QTest::newRow("class source") << "qvmConfig.cpp" << false;
    QTest::newRow("class header") << "qvmConfig.h" << true;
    QTest::newRow("project") << "qvmConfig.dsp" << true;
    QTest::newRow("workspace") << "qvmConfig.dsw" << false;
}

// A capitalised token in a template would be rewritten by the second pair in a
// way no template author expects.
void tst_solestore::templates()
{
    QFETCH(QString, file);
    QFETCH(bool, hasMacroToken);

    const QByteArray bytes = wiztest::readAll(templateDir + file);
    QCOMPARE(wiztest::crLfAsciiProblem(bytes), QString());
    // Every template must use the lower-case class token and none the capitalised one.
    QVERIFY(bytes.contains("qvmConfig"));
    QVERIFY(!bytes.contains("QvmConfig"));
    QCOMPARE(bytes.contains("QVMCONFIG"), hasMacroToken);
}

// cls is the class name expected in the output and macro the text expected in macro names, both as
// the bytes written.
void tst_solestore::caseRules_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("cls");
    QTest::addColumn<QByteArray>("macro");

    QTest::newRow("mixed case kept, macros upper-cased")
        << "MyCfg" << QByteArray("MyCfg") << QByteArray("MYCFG");
    QTest::newRow("lower case kept") << "cfg" << QByteArray("cfg") << QByteArray("CFG");
    // The upper-cased macro holds Latin-1 bytes, so the letter with a diaeresis becomes its
    // Latin-1 capital, 0xC4, and is not dropped or left in lower case.
    QTest::newRow("latin-1 letter")
        << QStringLiteral("z\u00e4hler") << QByteArray("z\xe4hler") << QByteArray("Z\xc4HLER");
    // The pairs act one after another, so the third one rewrites the
    // token inside the name that the first one put in.
    QTest::newRow("macro token in the name changed again")
        << "MyQVMCONFIG" << QByteArray("MyMYQVMCONFIG") << QByteArray("MYQVMCONFIG");
    // The class token gives QvmConfigX, and the capitalised-token pair then rewrites its QvmConfig
    // part as QvmConfigX, giving QvmConfigXX.
    QTest::newRow("capitalised token in the name changed again")
        << "QvmConfigX" << QByteArray("QvmConfigXX") << QByteArray("QVMCONFIGX");
}

// Every expected line is built from the row's bytes, so one run checks both the class and the
// macro forms in all four generated files.
void tst_solestore::caseRules()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, cls);
    QFETCH(QByteArray, macro);

    wiztest::ProjectRun run("soleStore", name);
    WIZ_VERIFY_LOADED(run.plugin);
    run.go();
    const QString project = run.project();

    const QByteArray header = wiztest::readAll(project + name + ".h");
    // Only the class part of the include guard changes; the fixed suffix after it must survive.
    QVERIFY(header.contains(
        "#define AFX_" + macro + "1_H__D0DE1248_4051_4F19_BEF8_FE4E0593E4EB__INCLUDED_\r\n"));
    QVERIFY(header.contains("#ifdef DO_" + macro + "_EXPORT\r\n"));
    QVERIFY(header.contains("#define " + macro + "_EXPORT __declspec(dllexport)\r\n"));
    QVERIFY(header.contains("class " + macro + "_EXPORT " + cls + "\r\n"));
    // Both the declared pointer's type and its name take the class form.
    QVERIFY(header.contains("static " + cls + " *g_" + cls + "Obj;"));

    QVERIFY(wiztest::readAll(project + name + ".cpp")
                .contains(cls + " *" + cls + "::g_" + cls + "Obj;"));
    // The entry file must create the object with the class name.
    QVERIFY(wiztest::readAll(project + "main.cpp").contains(" = new " + cls + ";"));

    const QByteArray dsp = wiztest::readAll(project + name + ".dsp");
    // Output and import library paths take the class form, both for the plain build and for the
    // one with the db suffix.
    QVERIFY(dsp.contains(
        "\\windows\\lib\\" + cls + ".dll\" /implib:\"..\\..\\..\\lib\\" + cls + ".lib\""));
    QVERIFY(dsp.contains(
        "\\windows\\lib\\" + cls + "db.dll\" /implib:\"..\\..\\..\\lib\\" + cls + "db.lib\""));
    QVERIFY(dsp.contains("/D \"DO_" + macro + "_EXPORT\""));
    QVERIFY(dsp.contains("/D \"" + macro + "_EXPORTS\""));
    // The post-build step copies the renamed header.
    QVERIFY(dsp.contains("PostBuild_Cmds=xcopy " + cls + ".h $(QV_ROOT)"));

    QVERIFY(wiztest::readAll(project + name + ".dsw")
                .contains("Project: \"" + cls + "\"=.\\" + cls + ".dsp - Package Owner=<4>\r\n"));
}

// rerunDifference gets the project path, the five expected names and a callable that writes; an
// empty text means nothing unexpected changed.
void tst_solestore::rerunOverwritesOnlyItsOwnFiles()
{
    wiztest::ProjectRun run("soleStore", "MyCfg");
    WIZ_VERIFY_LOADED(run.plugin);
    QCOMPARE(wiztest::rerunDifference(run.project(), outputNames("MyCfg"), [&] { run.go(); }),
        QString());
}

// This plug-in never makes directories: without the project directory each of
// the five files fails on its own, visibly, and nothing appears on disk.
void tst_solestore::missingProjectDirectoryGetsNothing()
{
    // The false argument keeps the project directory from being made; an empty list back means
    // every expectation held.
    wiztest::ProjectRun run("soleStore", "Absent", false);
    WIZ_VERIFY_LOADED(run.plugin);
    const QStringList files = outputNames("Absent");
    QCOMPARE(
        wiztest::writeWithoutProjectDirectory(run.location(), "Absent", files, [&] { run.go(); }),
        QStringList());
}

// WIZ_TEST_MAIN provides main(); the .moc include is needed because the Q_OBJECT class is declared
// in this .cpp.
WIZ_TEST_MAIN(tst_solestore)
#include "tst_solestore.moc"
