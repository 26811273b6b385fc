#pragma once
// Runs the built kx5n-cli as a process, the way a script does, and helps read what it wrote.

#include "ProgramStart.h"
#include "TLanguage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include <algorithm>

struct CliResult {
    int ExitCode = -1;
    QString Out;
    QString Err;
};

// A fixed clock and time zone keep the files that the tool writes byte for byte the same.
inline constexpr qint64 kEpoch = 1700000000; // 2023-11-14 22:13:20 UTC

// input is what the tool finds on its standard input, a pipe that closes after it.
inline CliResult RunCli(const QStringList& args, const QString& workDir = QString(),
                        const QByteArray& input = QByteArray()) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SOURCE_DATE_EPOCH"), QString::number(kEpoch));
    env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    process.setProcessEnvironment(env);
    if (!workDir.isEmpty()) {
        process.setWorkingDirectory(workDir);
    }
    process.start(QStringLiteral(KX5N_BIN_DIR "/kx5n-cli"), args);
    CliResult result;
    const bool started = process.waitForStarted();
    if (started) {
        process.write(input);
        process.closeWriteChannel();
    }
    if (!started || !process.waitForFinished(60000)) {
        result.Err = process.errorString();
        return result;
    }
    result.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    result.Out = QString::fromUtf8(process.readAllStandardOutput());
    result.Err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// The tool's messages are the message table of the language that SysInfo.Ini beside it names;
// a test compares with the same table so that the comparisons hold in any language.
inline kx5n::TLanguage ToolMessages() {
    return kx5n::ReadProgramStart(QStringLiteral(KX5N_BIN_DIR)).Language.Messages();
}

inline QByteArray ReadAllBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

inline bool WriteAllBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QJsonObject ParseJson(const QString& text, bool* ok) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    *ok = error.error == QJsonParseError::NoError && doc.isObject();
    return doc.object();
}

// File offset of an image offset: the image follows the 16-byte header.
inline constexpr int FileOffset(int imageOffset) {
    return 16 + imageOffset;
}

// A message that repeats a huge argument in part: cut with an ellipsis, no line a flood.
inline bool EchoIsCut(const CliResult& result) {
    constexpr qsizetype kLongestLine = 200;
    if (!result.Err.contains(QChar(u'\u2026'))) {
        return false;
    }
    const QStringList lines = result.Err.split(QLatin1Char('\n'));
    return std::all_of(lines.begin(), lines.end(),
                       [](const QString& line) { return line.size() < kLongestLine; });
}

#define RUN_OK(result)                                                                             \
    do {                                                                                           \
        if ((result).ExitCode != 0) {                                                              \
            qWarning().noquote() << (result).Err;                                                  \
        }                                                                                          \
        QCOMPARE((result).ExitCode, 0);                                                            \
    } while (false)
