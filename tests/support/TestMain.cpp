#include "TestMain.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <string>

namespace kx5n::test {

namespace {

std::map<std::string, TestRun>& Registry() {
    static std::map<std::string, TestRun> tests;
    return tests;
}

} // namespace

bool RegisterTest(const char* path, TestRun run) {
    Registry()[QFileInfo(QString::fromLocal8Bit(path)).completeBaseName().toStdString()] = run;
    return true;
}

int RunRegisteredTest(int argc, char** argv) {
    const auto found = argc > 1 ? Registry().find(argv[1]) : Registry().end();
    if (found == Registry().end()) {
        std::fprintf(stderr, "usage: %s TEST [QtTest options]\ntests:", argc > 0 ? argv[0] : "");
        for (const auto& [name, run] : Registry())
            std::fprintf(stderr, " %s", name.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    // The test sees the program and its own arguments, as if it were a program of its own.
    argv[1] = argv[0];
    return found->second(argc - 1, argv + 1);
}

} // namespace kx5n::test

int main(int argc, char** argv) {
    // The user's own settings (recent files, window layout) of whoever runs the tests are never
    // read or written: the programs the tests start inherit this folder too.
    const QTemporaryDir userConfig;
    qputenv("XDG_CONFIG_HOME", userConfig.path().toLocal8Bit());
    return kx5n::test::RunRegisteredTest(argc, argv);
}
