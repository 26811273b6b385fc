#pragma once
// Running kx5n-cli and kx5n-radiosim as the programs a person runs: the simulated radio as a
// process, the tool with its output captured (or its standard error on a terminal), and the
// data files that they exchange.

#include "DataFile.h"
#include "ImageCodec.h"
#include "MacType.h"
#include "ProgramStart.h"
#include "TALL.h"
#include "TestClock.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace kx5n::e2e {

inline const QString kCli = QStringLiteral(KX5N_BIN_DIR "/kx5n-cli");
inline const QString kRadioSim = QStringLiteral(KX5N_BIN_DIR "/kx5n-radiosim");
inline constexpr int kRunTimeoutMs = 60000;
inline constexpr int kStartTimeoutMs = 10000;

struct Run {
    int ExitCode = -1;
    QString Output; // standard output and standard error together
};

// The simulated radio as a process; ended with SIGTERM, as a person's Ctrl+C would.
class Radio {
public:
    Radio(const QString& link, const QStringList& arguments) : link_(link) {
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(kRadioSim, arguments + QStringList{QStringLiteral("--link"), link});
    }
    ~Radio() { end(); }
    bool started() {
        while (!QFileInfo(link_).isSymLink()) {
            if (!process_.waitForReadyRead(kStartTimeoutMs)) {
                return false;
            }
        }
        return true;
    }
    // True when the radio ended cleanly and took its link with it.
    bool end() {
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            process_.waitForFinished(kStartTimeoutMs);
        }
        return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0 &&
               !QFileInfo(link_).isSymLink();
    }
    // True when the radio ends without being told to (its sessions done), link removed.
    bool endsByItself() {
        process_.waitForFinished(kStartTimeoutMs);
        return process_.state() == QProcess::NotRunning && end();
    }

private:
    QString link_;
    QProcess process_;
};

// workingFolder: where the tool starts, for names relative to it; empty: this test's own.
inline Run RunCli(const QStringList& arguments, const QString& workingFolder = QString()) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(workingFolder);
    process.start(kCli, arguments);
    Run run;
    if (!process.waitForFinished(kRunTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        run.Output = QStringLiteral("kx5n-cli did not end");
        return run;
    }
    run.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.Output = QString::fromLocal8Bit(process.readAll());
    return run;
}

// Runs kx5n-cli with its standard error on a terminal (a pseudo-terminal that this test reads)
// and returns what appeared there; standard output is discarded.
inline Run RunCliOnTerminal(const QStringList& arguments) {
    Run run;
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        run.Output = QStringLiteral("no pseudo-terminal");
        return run;
    }
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    QByteArray seen;
    const auto drain = [&] {
        char buffer[4096];
        for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;) {
            seen.append(buffer, qsizetype(n));
        }
    };
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QString::fromLocal8Bit(ptsname(master)));
    process.start(kCli, arguments);
    // Read while it runs, so that a full terminal buffer never stalls the tool.
    QElapsedTimer clock;
    clock.start();
    while (!process.waitForFinished(20) && clock.elapsed() < kRunTimeoutMs) {
        drain();
    }
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
    }
    drain();
    ::close(master);
    run.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.Output = QString::fromLocal8Bit(seen);
    return run;
}

inline QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QByteArray Image(const QString& dataFile) {
    return FileBytes(dataFile).mid(kFileHeaderSize, kRadioSize);
}

// A valid configuration for the model, with every byte the read and the write carry as they
// are (all but the settings and the identity) set to a pattern no fresh image holds.
inline void WriteConfiguration(const QString& path, const QString& model,
                               const QByteArray& channel1 = QByteArray()) {
    TALL config;
    StartNewConfiguration(config, test::kTestTime);
    if (const TMacType* m = KnownModels().FindByCode(model)) {
        SelectModelBand(config, m->Code, m->DefaultBand, 0xF0, true);
        NewImage(config, test::kTestTime);
    }
    for (int i = 0; i < kRadioSize; ++i) {
        const bool kept = (i >= kSettingsBase && i < kSettingsBase + kSettingsSize) ||
                          (i >= kIdentityBase && i < kIdentityBase + kBlockSize);
        if (!kept) {
            config.Image[std::size_t(i)] = quint8(i * 13 + i / 256);
        }
    }
    // Channel records on the 6.25 kHz grid, so no model converts them on the way.
    for (int n = 0; n <= kVfoChannel; ++n) {
        config.Image[std::size_t(n * kBlockSize + 2)] &= 0x7F;
    }
    if (!channel1.isEmpty()) {
        std::copy(channel1.begin(), channel1.end(), config.Image.begin() + kBlockSize);
        config.Image[kEmptyMap] &= 0xFE;
    }
    WriteDataFile(config, path, test::kTestTime);
}

// The image of a write as the radio holds it: stamped with the time the write started.
inline QByteArray Stamped(QByteArray sent, const QByteArray& held) {
    return sent.replace(kStampBase, 7, held.mid(kStampBase, 7));
}

} // namespace kx5n::e2e
