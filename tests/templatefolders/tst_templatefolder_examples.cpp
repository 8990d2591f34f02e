// The template folders of examples/: each project, made for names and options
// that need each of the name filters, loops over empty and longer lists and
// every licence, configures, builds and passes its own tests with CMake and
// CTest, and its program runs.
#include "wiztest.h"

#include <QProcess>
#include <QRegularExpression>

class tst_templatefolder_examples : public QObject
{
    Q_OBJECT

private slots:
    void buildsAndPasses_data();
    void buildsAndPasses();
};

namespace {

// Runs program and fails the test unless it exits 0 within seconds; its
// output, standard error included, goes to output when given.
bool run(const QString &program, const QStringList &arguments, int seconds,
    const QString &directory = QString(), QByteArray *output = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(directory);
    process.start(program, arguments);
    const bool finished = process.waitForFinished(seconds * 1000);
    if (!finished)
        process.kill();
    const QByteArray written = process.readAll();
    if (output)
        *output = written;
    if (finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return true;
    qWarning(
        "%s %s:\n%s", qPrintable(program), qPrintable(arguments.join(u' ')), written.constData());
    return false;
}

} // namespace

void tst_templatefolder_examples::buildsAndPasses_data()
{
    QTest::addColumn<QString>("example");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("header");
    QTest::addColumn<int>("tests"); // how many CTest runs; 0: the project has none
    QTest::addColumn<QString>("program"); // below the build folder; empty: none
    QTest::addColumn<QByteArray>("printed"); // by the program

    QTest::newRow("c-library identifier")
        << "c-library"
        << "meter" << QStringList() << "include/meter.h" << 1 << QString() << QByteArray();
    QTest::newRow("c-library hyphen")
        << "c-library"
        << "my-lib" << QStringList() << "include/my_lib.h" << 1 << QString() << QByteArray();
    QTest::newRow("c-library non-ASCII")
        << "c-library"
        << "café" << QStringList() << "include/caf_.h" << 1 << QString() << QByteArray();
    QTest::newRow("cpp-project defaults")
        << "cpp-project"
        << "my-lib" << QStringList() << "include/my_lib/my_lib.hpp" << 2 << "my-lib"
        << QByteArray("my-lib 0.1.0: A small C++ library\n  core\n");
    // Three modules, one of two words, and a summary that needs escaping in C++.
    QTest::newRow("cpp-project modules")
        << "cpp-project"
        << "HTTPServer"
        << QStringList { "/modules=Net IO,parser,Core", "/licence=bsd-2-clause",
               R"(/summary=Says "hi" from C:\www)" }
        << "include/http_server/http_server.hpp" << 4 << "http-server"
        << QByteArray("HTTPServer 0.1.0: Says \"hi\" from C:\\www\n  net_io\n  parser\n  core\n");
    // A keyword as the name, so the module's name differs from the program's.
    QTest::newRow("cpp-project no modules")
        << "cpp-project"
        << "class" << QStringList { "/modules=", "/licence=none" } << "include/class_/class_.hpp"
        << 1 << "class" << QByteArray("class 0.1.0: A small C++ library\n");
    // The program and the library share one name.
    QTest::newRow("cpp-project no tests")
        << "cpp-project"
        << "tool" << QStringList { "/tests=no", "/docs=no", "/licence=apache-2.0", "/modules=a,b" }
        << "include/tool/tool.hpp" << 0 << "tool"
        << QByteArray("tool 0.1.0: A small C++ library\n  a\n  b\n");
}

void tst_templatefolder_examples::buildsAndPasses()
{
    QFETCH(QString, example);
    QFETCH(QString, name);
    QFETCH(QStringList, arguments);
    QFETCH(QString, header);
    QFETCH(int, tests);
    QFETCH(QString, program);
    QFETCH(QByteArray, printed);
    QTemporaryDir location;
    const QString project = location.filePath(name);
    const QString build = project + QLatin1String("/build");
    QVERIFY(run(QStringLiteral(WIZ_BUILD_DIR "/wiz"),
        QStringList { "--batch", "--template",
            QStringLiteral(WIZ_SOURCE_DIR "/examples/") + example, "/path=" + location.path(),
            "/project=" + name }
            + arguments,
        30));
    QVERIFY(QFile::exists(project + u'/' + header));
    QVERIFY(run(QStringLiteral("cmake"), { "-S", project, "-B", build }, 60));
    QVERIFY(run(QStringLiteral("cmake"), { "--build", build }, 120));
    if (tests > 0) {
        QByteArray output;
        QVERIFY(run(QStringLiteral("ctest"), { "--output-on-failure", "--no-tests=error" }, 30,
            build, &output));
        // Every module has its own run: one left out of a loop would still pass.
        QVERIFY2(
            output.contains(" out of " + QByteArray::number(tests) + '\n'), output.constData());
    } else {
        QVERIFY(!QFile::exists(build + QLatin1String("/CTestTestfile.cmake")));
    }
    if (!program.isEmpty()) {
        QByteArray output;
        QVERIFY(run(build + u'/' + program, {}, 10, build, &output));
        QCOMPARE(output, printed);
    }
}

WIZ_TEST_MAIN(tst_templatefolder_examples)
#include "tst_templatefolder_examples.moc"
