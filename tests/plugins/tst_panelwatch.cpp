/*
 * Tests the panelWatch plug-in, which writes ten files for a scripted panel project. The checks
 * cover its description and icon, the project GUID it puts into the solution and project files,
 * the exact bytes of each output (byte order mark, final line break, bytes above 127, well-formed
 * XML), reruns with the plug-in loaded afresh, and a run without the project directory. outputs()
 * is the list of file names every check works from.
 */
#include "files.h"
#include "loadedplugin.h"
#include "projectrun.h"
#include "templatecheck.h"
#include "testmain.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

// Template file and output file of each step, in the order the project is written.
QList<QPair<QString, QString>> outputs(const QString &name)
{
    // The panel file and resource.h keep their names; every other template swaps panelWatch for
    // the project name, so "panelWatch.vcxproj.filters" becomes "Foo.vcxproj.filters" for Foo.
    return {
        { "p1.zelk_ui", "p1.zelk_ui" },
        { "resource.h", "resource.h" },
        { "panelWatch.cpp", name + ".cpp" },
        { "panelWatch.dsp", name + ".dsp" },
        { "panelWatch.dsw", name + ".dsw" },
        { "panelWatch.h", name + ".h" },
        { "panelWatch.rc", name + ".rc" },
        { "panelWatch.sln", name + ".sln" },
        { "panelWatch.vcxproj", name + ".vcxproj" },
        { "panelWatch.vcxproj.filters", name + ".vcxproj.filters" },
    };
}

// The project GUID as the solution's Project line carries it, or an empty text.
QString slnGuid(const QString &dir, const QString &name)
{
    // Captures the text between the braces of the last GUID on the Project line that names a
    // .vcxproj file.
    const QRegularExpression line(QStringLiteral(
        R"(Project\("\{8BC9CEB8-8B4A-11D0-8D11-00A0C91BC942\}"\) = "[^"]*", "[^"]*\.vcxproj", "\{([^}]*)\}")"));
    // When no line matches, captured(1) is an empty string, which callers treat as "no Project
    // line".
    return line.match(QString::fromLatin1(wiztest::readAll(dir + "/" + name + ".sln"))).captured(1);
}

// Keeps the output names only, in the same order as outputs().
QStringList outputNames(const QString &name)
{
    QStringList names;
    for (const auto &step : outputs(name))
        names << step.second;
    return names;
}

// Accepts only lower-case hex in 8-4-4-4-12 groups without braces; an upper-case GUID would fail.
bool isGuid(const QString &text)
{
    // Static, so the pattern is compiled once for all calls.
    static const QRegularExpression guid(
        "^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$");
    return guid.match(text).hasMatch();
}

} // namespace

class tst_panelwatch : public QObject
{
    Q_OBJECT

private slots:
    void contract();
    void projectGuid();
    void keepsTemplateBytes_data();
    void keepsTemplateBytes();
    void rerunOverwritesOnlyItsOwnFiles();
    void missingProjectDirectory();
};

// files() must be empty even after a run has written a project.
void tst_panelwatch::contract()
{
    wiztest::LoadedPlugin plugin("panelWatch");
    WIZ_VERIFY_LOADED(plugin);
    QCOMPARE(plugin->description(), "Create C++ Scripted UI/Panel - Automatic (with Infodriver)");
    QCOMPARE(plugin->icon().size(), QSize(22, 18));

    QTemporaryDir tmp;
    QVERIFY(QDir(tmp.path()).mkdir("Foo"));
    // The parameter list holds one empty string, standing for a run with no options.
    plugin->go(tmp.path(), "Foo", { QString() });
    QCOMPARE(plugin->files(), QStringList());
}

void tst_panelwatch::projectGuid()
{
    QTemporaryDir tmp;
    QStringList guids;
    // Both projects go into the same temporary directory, each with its own freshly loaded
    // plug-in, so any state left in the library cannot make the GUIDs match.
    for (const QString name : { "One", "Two" }) {
        QVERIFY(QDir(tmp.path()).mkdir(name));
        wiztest::LoadedPlugin plugin("panelWatch");
        WIZ_VERIFY_LOADED(plugin);
        plugin->go(tmp.path(), name, { QString() });

        // dir is a path prefix such as tmp/One/One, so dir + ".sln" names One.sln inside the One
        // directory.
        const QString dir = tmp.path() + "/" + name + "/" + name;
        const QString guid = slnGuid(tmp.path() + "/" + name, name);
        QVERIFY2(!guid.isEmpty(), "no Project line");
        const QByteArray braced = "{" + guid.toLatin1() + "}";
        // the Project line and the four configuration lines
        QCOMPARE(wiztest::readAll(dir + ".sln").count(braced), 5);
        QVERIFY(wiztest::readAll(dir + ".vcxproj")
                    .contains("<ProjectGuid>" + braced + "</ProjectGuid>"));
        guids << guid;
    }
    // Equal GUIDs would mean the plug-in writes a fixed value rather than a new one per project.
    QVERIFY(guids[0] != guids[1]);
}

// bytesAbove127 lists, in order, every byte above 127 the file may contain; only the resource
// script has one.
void tst_panelwatch::keepsTemplateBytes_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("byteOrderMark");
    QTest::addColumn<bool>("finalLineBreak");
    QTest::addColumn<QByteArray>("bytesAbove127");
    QTest::addColumn<bool>("xml");

    QTest::newRow("panel") << "p1.zelk_ui" << false << true << QByteArray() << true;
    QTest::newRow("resource header") << "resource.h" << false << true << QByteArray() << false;
    QTest::newRow("component source") << "Foo.cpp" << false << false << QByteArray() << false;
    QTest::newRow("component header") << "Foo.h" << false << false << QByteArray() << false;
    QTest::newRow("dsp") << "Foo.dsp" << false << true << QByteArray() << false;
    QTest::newRow("dsw") << "Foo.dsw" << false << true << QByteArray() << false;
    QTest::newRow("resource script in code page 1252")
        << "Foo.rc" << false << true << QByteArray("\xa9") << false;
    // The solution starts with a byte order mark yet is not XML, so it is not parsed.
    QTest::newRow("solution") << "Foo.sln" << true << true << QByteArray() << false;
    QTest::newRow("project") << "Foo.vcxproj" << true << false << QByteArray() << true;
    QTest::newRow("filters") << "Foo.vcxproj.filters" << true << false << QByteArray() << true;
}

void tst_panelwatch::keepsTemplateBytes()
{
    QFETCH(QString, file);
    QFETCH(bool, byteOrderMark);
    QFETCH(bool, finalLineBreak);
    QFETCH(QByteArray, bytesAbove127);
    QFETCH(bool, xml);

    wiztest::ProjectRun run("panelWatch", "Foo");
    WIZ_VERIFY_LOADED(run.plugin);
    run.go();
    QByteArray bytes = wiztest::readAll(run.project() + file);
    QVERIFY(!bytes.isEmpty());

    // The byte order mark is three bytes, each above 127; removing it keeps it out of the line-end
    // check, the high-byte list and the XML reader.
    QCOMPARE(bytes.startsWith("\xef\xbb\xbf"), byteOrderMark);
    if (byteOrderMark)
        bytes.remove(0, 3);
    QCOMPARE(bytes.endsWith("\r\n"), finalLineBreak);
    // An empty text means every line ends in CRLF.
    QCOMPARE(wiztest::lineEndProblem(bytes), QString());
    QByteArray high;
    // std::as_const avoids detaching the array, and the uchar cast is needed because char may be
    // signed, which would make every byte above 127 negative.
    for (char c : std::as_const(bytes))
        if (uchar(c) > 127)
            high += c;
    QCOMPARE(high, bytesAbove127);

    if (xml) {
        // Reading to the end makes the reader meet every construct; hasError then reports the
        // first well-formedness error, whose text is printed.
        QXmlStreamReader reader(bytes);
        while (!reader.atEnd())
            reader.readNext();
        QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    }
}

// Each run with the plug-in loaded afresh, as the host loads it for every project.
void tst_panelwatch::rerunOverwritesOnlyItsOwnFiles()
{
    // QTemporaryDir deletes the directory and everything written into it when the test ends.
    QTemporaryDir tmp;
    QVERIFY(QDir(tmp.path()).mkdir("Foo"));
    const QString dir = tmp.path() + "/Foo";
    // Each call of write loads the plug-in, runs it once and unloads it when plugin leaves scope.
    const auto write = [&] {
        wiztest::LoadedPlugin plugin("panelWatch");
        WIZ_VERIFY_LOADED(plugin);
        plugin->go(tmp.path(), "Foo", { QString() });
    };
    QCOMPARE(wiztest::rerunDifference(dir, outputNames("Foo"), write), QString());
    // The GUID left after the reruns must still be well formed.
    QVERIFY(isGuid(slnGuid(dir, "Foo")));
}

// The false argument keeps the project directory from being made; an empty list back means every
// expectation held.
void tst_panelwatch::missingProjectDirectory()
{
    wiztest::ProjectRun run("panelWatch", "Absent", false);
    WIZ_VERIFY_LOADED(run.plugin);
    QCOMPARE(wiztest::writeWithoutProjectDirectory(
                 run.location(), "Absent", outputNames("Absent"), [&] { run.go(); }),
        QStringList());
}

// WIZ_TEST_MAIN provides main(); the .moc include is needed because the Q_OBJECT class is declared
// in this .cpp.
WIZ_TEST_MAIN(tst_panelwatch)
#include "tst_panelwatch.moc"
