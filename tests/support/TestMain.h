#pragma once
// The tests of a folder are one program, compiled in batches: each test file registers its test
// class under the file's name, and the program runs the class that its first argument names, in a
// process of its own (CTest starts one for each file), so that no test sees another's state.
//
//   KX5N_TEST_MAIN(TestClass)          the class runs on the application of its folder's toolkit
//                                      modules (QApplication with widgets, QGuiApplication with
//                                      gui, else QCoreApplication), as QTEST_MAIN would make it
//   KX5N_TEST_GUILESS_MAIN(TestClass)  the class runs on a QCoreApplication
//
//   FOLDER_tests tst_name [QtTest options]

#include <QTest>

namespace kx5n::test {

using TestRun = int (*)(int argc, char** argv);

// Registers the run of the test class in the file at path (its name without folder and
// extension is the name the program is asked for). Returns true, for a static initialiser.
bool RegisterTest(const char* path, TestRun run);

// The program's main: runs the registered test that argv[1] names, with the other arguments.
int RunRegisteredTest(int argc, char** argv);

} // namespace kx5n::test

// What QTEST_MAIN's main does, as a registered function named after the class.
#define KX5N_TEST_MAIN_WRAPPER(TestObject, ...)                                                    \
    namespace {                                                                                    \
    int Run##TestObject(int argc, char** argv) {                                                   \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                         \
        __VA_ARGS__                                                                                \
        TestObject tc;                                                                             \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }                                                                                              \
    [[maybe_unused]] const bool kRegistered##TestObject =                                          \
        kx5n::test::RegisterTest(__FILE__, Run##TestObject);                                       \
    }

#define KX5N_TEST_MAIN(TestObject) KX5N_TEST_MAIN_WRAPPER(TestObject, QTEST_MAIN_SETUP())
#define KX5N_TEST_GUILESS_MAIN(TestObject)                                                         \
    KX5N_TEST_MAIN_WRAPPER(TestObject, QTEST_QAPP_SETUP(QCoreApplication))
