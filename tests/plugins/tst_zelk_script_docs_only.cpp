/*
 * Tests the zelk_script_docs_only plug-in, which writes only three documentation files: a help
 * project, a page and a picture. The checks cover the file set, the name in the page and the help
 * project, the exact PNG, and whether the output stays the same when the USERNAME and COMPUTERNAME
 * variables or the run's parameters change. EnvironmentGuard sets or clears a variable for one
 * scope, so a reference run and a compared run each see their own environment.
 */
#include "files.h"
#include "loadedplugin.h"
#include "projectrun.h"
#include "templatecheck.h"
#include "testmain.h"

#include <QImage>

#include <optional>

namespace {

// Sets or clears an environment variable for one scope and puts it back afterwards.
class EnvironmentGuard
{
public:
    // The old value is read before the change; qgetenv gives empty bytes for an unset variable
    // too, so m_wasSet is what tells unset from set-but-empty. An empty optional clears the
    // variable; an optional holding empty bytes sets it to "".
    EnvironmentGuard(const char *name, const std::optional<QByteArray> &value)
        : m_name(name)
        , m_wasSet(qEnvironmentVariableIsSet(name))
        , m_old(qgetenv(name))
    {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    // Restores the state from before construction; guards in one scope are destroyed in reverse
    // order, so the first variable set is restored last.
    ~EnvironmentGuard()
    {
        if (m_wasSet)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name's storage must outlive the guard; the callers pass
    // string literals.
    const char *m_name;
    bool m_wasSet;
    QByteArray m_old;
};

} // namespace

using OptionalBytes = std::optional<QByteArray>;
// Registers the optional type so it can be a QTest data column.
Q_DECLARE_METATYPE(OptionalBytes)

class tst_zelk_script_docs_only : public QObject
{
    Q_OBJECT

private slots:
    void writesTheThreeDocuments_data();
    void writesTheThreeDocuments();
    void independentOfEnvironmentAndParams_data();
    void independentOfEnvironmentAndParams();
    void rerunOverwritesOwnFilesOnly();
};

void tst_zelk_script_docs_only::writesTheThreeDocuments_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("Foo") << "Foo";
    // A mixed-case name checks that the file names and texts keep the name's case as given.
    QTest::newRow("name keeps its case") << "FooBar";
}

void tst_zelk_script_docs_only::writesTheThreeDocuments()
{
    QFETCH(QString, name);

    wiztest::ProjectRun run("zelk_script_docs_only", name);
    WIZ_VERIFY_LOADED(run.plugin);
    QCOMPARE(
        run.plugin->description(), QStringLiteral("Create C++ Scripted UI / Panel - DOCS ONLY"));
    run.go();
    const QString folder = run.project();
    // The expected names are already in sorted order, since capitals sort before the lower-case
    // 'e'.
    QCOMPARE(wiztest::tree(folder), QStringList({ name + ".hhp", name + ".html", "example.png" }));

    const QByteArray page = wiztest::readAll(folder + name + ".html");
    // Although the file is named .html, it must begin with a "#" heading line and end without a
    // line break.
    QVERIFY(page.startsWith("# " + name.toLatin1() + " Component\r\n"));
    QVERIFY(!page.endsWith('\n'));

    const QByteArray help = wiztest::readAll(folder + name + ".hhp");
    const QByteArray n = name.toLatin1();
    // The compiled help file goes one directory above the help project.
    QVERIFY(help.contains("Compiled file=..\\" + n + ".chm\r\n"));
    QVERIFY(help.contains("Default topic=" + n + ".html\r\n"));
    QVERIFY(help.contains("main=\"" + n + "\",,,\"" + n + ".html\",\"" + n + ".html\","));
    // The template's component token must be replaced in the help project.
    QVERIFY(!help.contains("tamber_component"));

    const QByteArray picture = wiztest::readAll(folder + "example.png");
    // 681 bytes with a NUL byte inside shows the picture was copied as binary, not cut at its
    // first zero byte; decoding it as PNG then checks the 102x175 size.
    QCOMPARE(picture.size(), 681);
    QVERIFY(picture.contains('\0'));
    QCOMPARE(QImage::fromData(picture, "PNG").size(), QSize(102, 175));

    QCOMPARE(run.plugin->files(), QStringList());
}

void tst_zelk_script_docs_only::independentOfEnvironmentAndParams_data()
{
    QTest::addColumn<OptionalBytes>("user");
    QTest::addColumn<OptionalBytes>("computer");
    QTest::addColumn<QStringList>("params");

    // The rows vary the two variables (unset, set, set but empty) and the parameters (one empty,
    // options meant for another template, none at all).
    QTest::newRow("variables unset")
        << OptionalBytes() << OptionalBytes() << QStringList { QString() };
    QTest::newRow("variables set")
        << OptionalBytes("alice") << OptionalBytes("desk") << QStringList { QString() };
    QTest::newRow("variables set but empty")
        << OptionalBytes("") << OptionalBytes("") << QStringList { QString() };
    QTest::newRow("options of another template") << OptionalBytes(
        "alice") << OptionalBytes() << QStringList { "/usr/bin/wiz", "/panel=main", "/title=T" };
    QTest::newRow("no params at all") << OptionalBytes() << OptionalBytes("desk") << QStringList();
}

// The same documents as in the template test's environment, whose project
// that test compares with the checked-in one.
void tst_zelk_script_docs_only::independentOfEnvironmentAndParams()
{
    QFETCH(OptionalBytes, user);
    QFETCH(OptionalBytes, computer);
    QFETCH(QStringList, params);

    // The reference run sees fixed variable values; its guards sit in their own block, so the
    // environment is restored before the row's guards are made.
    wiztest::ProjectRun reference("zelk_script_docs_only", "Foo");
    WIZ_VERIFY_LOADED(reference.plugin);
    {
        EnvironmentGuard userGuard("USERNAME", QByteArray("tess"));
        EnvironmentGuard computerGuard("COMPUTERNAME", QByteArray("bench7"));
        reference.go();
    }
    // These guards last until the end of the function, so the compared run sees the row's values.
    EnvironmentGuard userGuard("USERNAME", user);
    EnvironmentGuard computerGuard("COMPUTERNAME", computer);
    wiztest::ProjectRun run("zelk_script_docs_only", "Foo");
    run.go(params);
    // firstDifference compares the run's project with every file below the reference project; an
    // empty text means the two are the same.
    QCOMPARE(wiztest::firstDifference(run.project(), wiztest::filesBelow(reference.project())),
        QString());
}

// Each run with the plug-in loaded afresh, as the host loads it for every project.
void tst_zelk_script_docs_only::rerunOverwritesOwnFilesOnly()
{
    // The directory is made once; all three runs of write use it, so a rerun finds the earlier
    // files in place.
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Foo")));
    const auto write = [&] {
        wiztest::LoadedPlugin plugin(QStringLiteral("zelk_script_docs_only"));
        WIZ_VERIFY_LOADED(plugin);
        plugin->go(dir.path(), QStringLiteral("Foo"), { QString() });
    };
    // rerunDifference gets the project path, the three expected names and the callable; an empty
    // text means nothing unexpected changed.
    QCOMPARE(wiztest::rerunDifference(
                 dir.path() + "/Foo", { "Foo.hhp", "Foo.html", "example.png" }, write),
        QString());
}

// WIZ_TEST_MAIN provides main(); the .moc include is needed because the Q_OBJECT class is declared
// in this .cpp.
WIZ_TEST_MAIN(tst_zelk_script_docs_only)
#include "tst_zelk_script_docs_only.moc"
