#pragma once
// Runs the built kx5n-cli as a process, the way a script does, and helps read what it wrote.

#include "Globals.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

struct CliResult {
    int ExitCode = -1;
    QString Out;
    QString Err;
};

// A fixed clock and time zone keep the files that the tool writes byte for byte the same.
inline constexpr qint64 kEpoch = 1700000000; // 2023-11-14 22:13:20 UTC

inline CliResult RunCli(const QStringList& args, const QString& workDir = QString()) {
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
    if (!process.waitForStarted() || !process.waitForFinished(60000)) {
        result.Err = process.errorString();
        return result;
    }
    result.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    result.Out = QString::fromUtf8(process.readAllStandardOutput());
    result.Err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// The tool's messages are the message table of the language that SysInfo.Ini beside it names;
// load the same table so that the comparisons hold in any language.
inline void LoadToolMessages() {
    kx5n::InitDataModule(QStringLiteral(KX5N_BIN_DIR));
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

#define RUN_OK(result)                                                                             \
    do {                                                                                           \
        if ((result).ExitCode != 0) {                                                              \
            qWarning().noquote() << (result).Err;                                                  \
        }                                                                                          \
        QCOMPARE((result).ExitCode, 0);                                                            \
    } while (false)
