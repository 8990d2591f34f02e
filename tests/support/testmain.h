#ifndef TESTMAIN_H
#define TESTMAIN_H

// A test that links no widgets (one of the run, say) gets a core application.
#ifdef QT_WIDGETS_LIB
#include <QApplication>
#define WIZ_TEST_APPLICATION QApplication
#else
#include <QCoreApplication>
#define WIZ_TEST_APPLICATION QCoreApplication
#endif
#include <QTemporaryDir>
#include <QTest>

namespace wiztest {

// The environment every test of this project runs in, for as long as it
// lives: the offscreen platform unless another one was asked for, and
// settings, data, cache and runtime folders of its own that are removed
// afterwards, so that a test never reads or writes the user's settings nor
// lists the user's own templates.
class TestEnvironment
{
public:
    TestEnvironment();
    TestEnvironment(const TestEnvironment &) = delete;
    TestEnvironment &operator=(const TestEnvironment &) = delete;

private:
    QTemporaryDir m_home;
};

} // namespace wiztest

// QTEST_MAIN in that environment. The application is made after it, so that
// Qt reads the platform and the folders from it.
#define WIZ_TEST_MAIN(TestObject)                                                                  \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        wiztest::TestEnvironment environment;                                                      \
        WIZ_TEST_APPLICATION app(argc, argv);                                                      \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }

#endif
