// The C library template folder of examples/: its project, made for names
// that need each of the name filters, configures, builds and passes its own
// test with CMake and CTest.
#include "wiztest.h"

#include <QProcess>

// Each data row gives a project name and the header path the name filters must turn it into below
// the generated project.
class tst_c_library_example : public QObject
{
    Q_OBJECT

private slots:
    void buildsAndPasses_data();
    void buildsAndPasses();
};

namespace {

// Runs program and fails the test unless it exits 0 within seconds.
bool run(const QString &program, const QStringList &arguments, int seconds,
    const QString &directory = QString())
{
    QProcess process;
    // Merging the two channels lets the one readAll below hold standard output and errors
    // together, so a failing step prints everything it said.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(directory);
    process.start(program, arguments);
    // waitForFinished returns false on a timeout or a failed start; a program still running then
    // is killed, so a hung step cannot outlive its test.
    const bool finished = process.waitForFinished(seconds * 1000);
    if (!finished)
        process.kill();
    const QByteArray output = process.readAll();
    // All three must hold: finished in time, not crashed, and exit code 0. A crash reports
    // CrashExit, so a leftover exit code of 0 does not pass.
    if (finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return true;
    qWarning(
        "%s %s:\n%s", qPrintable(program), qPrintable(arguments.join(u' ')), output.constData());
    return false;
}

} // namespace

void tst_c_library_example::buildsAndPasses_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("header");
    QTest::newRow("identifier") << "meter"
                                << "include/meter.h";
    QTest::newRow("hyphen") << "my-lib"
                            << "include/my_lib.h";
    // The identifier filter turns the non-ASCII é into an underscore, so café gives caf_.h.
    QTest::newRow("non-ASCII") << "café"
                               << "include/caf_.h";
}

void tst_c_library_example::buildsAndPasses()
{
    QFETCH(QString, name);
    QFETCH(QString, header);
    QTemporaryDir location;
    const QString project = location.filePath(name);
    // The wizard runs in batch mode with the template folder and /NAME=VALUE parameters for the
    // location and the project name.
    QVERIFY(run(QStringLiteral(WIZ_BUILD_DIR "/wiz"),
        { "--batch", "--template", QStringLiteral(WIZ_SOURCE_DIR "/examples/c-library"),
            "/path=" + location.path(), "/project=" + name },
        30));
    QVERIFY(QFile::exists(project + u'/' + header));
    QVERIFY(QFile::exists(project + QLatin1String("/LICENSE")));
    QVERIFY(run(QStringLiteral("cmake"), { "-S", project, "-B", project + "/build" }, 60));
    QVERIFY(run(QStringLiteral("cmake"), { "--build", project + "/build" }, 60));
    // CTest runs in the build folder; --no-tests=error fails a project that registers no test
    // instead of passing it empty.
    QVERIFY(run(QStringLiteral("ctest"), { "--output-on-failure", "--no-tests=error" }, 30,
        project + "/build"));
}

WIZ_TEST_MAIN(tst_c_library_example)
#include "tst_c_library_example.moc"
