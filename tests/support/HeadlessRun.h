#pragma once
// Runs one of the built programs as a user's shell would, with no display and no platform named,
// and keeps what it said: a program that only prints or writes a file has to manage without.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace kx5n::test {

struct HeadlessRun {
    int Exit = -1; // -1 when the program crashed or did not end in time
    QString Out;
    QString Err;
};

inline HeadlessRun RunHeadless(const QString& program, const QStringList& arguments) {
    constexpr int kRunTimeoutMs = 60000;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(kRunTimeoutMs) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace kx5n::test
