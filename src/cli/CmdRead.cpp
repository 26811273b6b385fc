// kx5n-cli read: the radio's configuration into a data file, optionally read twice and compared.

#include "Backups.h"
#include "CliCommands.h"
#include "CliCommon.h"
#include "CloneSession.h"
#include "DataFile.h"
#include "LinkHost.h"
#include "PortDoctor.h"
#include "ProgramStart.h"
#include "TALL.h"

#include <QCommandLineParser>

namespace kx5n::cli {

namespace {

struct ReadResult {
    QByteArray Image; // the 2032 bytes as they came from the radio
    bool Damaged = false;
};

// One read; the image also lands in the configuration. False when the exchange failed, which
// has been reported then.
bool ReadOnce(const Target& target, const QString& port, const LineSetting& lines, bool progress,
              ExchangeLog& log, ReadResult& result) {
    CloneSession session(CloneDirection::Read, target.Clock);
    LinkOptions options;
    options.Lines = lines;
    options.Progress = progress;
    options.Log = &log;
    // Both are said once the outcome is known: "Reading Completed." only after the file is
    // safely written, the warning after it, where it is seen.
    options.Silent = {CloneOutcome::Kind::ReadCompleted, CloneOutcome::Kind::ReadDamaged};
    if (!RunExchange(session, port, options, target)) {
        return false;
    }
    result.Image = session.ReceivedImage();
    result.Damaged = session.ReadDamaged();
    // The port must be free again before the next read opens it.
    session.ClosePort();
    return true;
}

// A copy of what was read in the backup folder. A backup that fails is said and the read goes
// on: the data is still in hand and goes to FILE.
void SaveReadBackup(const Target& target) {
    try {
        PrintErr(QStringLiteral("Backup saved: %1")
                     .arg(SaveBackup(target.Config, BackupFolder(), target.Clock())));
    } catch (const Error& e) {
        PrintErr(QStringLiteral("Warning: no backup of the read was saved: %1").arg(e.message()));
    }
}

} // namespace

namespace {

// The options, for the parser and for the table of commands.
struct ReadOptions {
    QCommandLineOption Port{QStringLiteral("port"),
                            QStringLiteral("Serial port: ttyUSB0, /dev/ttyUSB0, COM3."),
                            QStringLiteral("PORT")};
    QCommandLineOption Out{{QStringLiteral("o"), QStringLiteral("output")},
                           QStringLiteral("The data file to write."),
                           QStringLiteral("FILE")};
    QCommandLineOption Verify{
        QStringLiteral("verify"),
        QStringLiteral("Read the radio twice and compare every block; on a difference the "
                       "differing blocks are listed, FILE is not written and the exit code is "
                       "4.")};
    QCommandLineOption NoBackup{
        QStringLiteral("no-backup"),
        QStringLiteral("Do not also save the configuration read to the backup folder (the "
                       "environment variable KX5N_BACKUP_DIR, else kx5n/backups in the per-user "
                       "data folder; the newest 100 are kept).")};
    QCommandLineOption Quiet{QStringLiteral("quiet"), QStringLiteral("No progress bar.")};
    QCommandLineOption Log = LogOption();

    QList<QCommandLineOption> All() const { return {Port, Out, Verify, NoBackup, Quiet, Log}; }
};

} // namespace

QList<QCommandLineOption> CmdReadOptions() {
    return ReadOptions().All();
}

int CmdRead(const CliContext& context, const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Reads the configuration from the radio and saves it to FILE.\n"
        "The exchange carries no checksum. When the model or band inside the image read differs "
        "from what the radio reported, the read may be damaged: the file is saved all the same, "
        "a warning goes to standard error and the exit code stays 0. Read again, or use "
        "--verify."));
    const ReadOptions o;
    parser.addOptions(o.All());
    if (!ParseArguments(parser, args)) {
        return ExitOk;
    }
    if (!parser.positionalArguments().isEmpty()) {
        throw CliError(ExitUsage, QStringLiteral("%1: unexpected argument '%2'")
                                      .arg(args[0], parser.positionalArguments().first()));
    }
    const QString port = parser.value(o.Port);
    const QString out = parser.value(o.Out);
    if (port.isEmpty() || out.isEmpty()) {
        throw CliError(ExitUsage,
                       QStringLiteral("%1: --port PORT and -o FILE are required").arg(args[0]));
    }

    const QString log = parser.value(o.Log);
    QList<TCommandFile> outputs{{QStringLiteral("-o"), out}};
    if (!log.isEmpty()) {
        outputs.append({QStringLiteral("--log"), log});
    }
    RefuseOutputOverInput(args[0], {}, outputs);

    // The radio's image lands in a configuration as the program has it after start-up, so the
    // file-only block is the same as a new configuration's.
    TALL config;
    StartNewConfiguration(config, context.Now());
    const Target target{config, context.Messages(), context.Clock};
    ExchangeLog exchangeLog(log);
    const bool progress = WantProgress(parser.isSet(o.Quiet));
    const bool verify = parser.isSet(o.Verify);
    const LineSetting lines = KeptLines(context.Settings, port);
    ReadResult first;
    ReadResult second;
    if (!ReadOnce(target, port, lines, progress, exchangeLog, first) ||
        (verify && !ReadOnce(target, port, lines, progress, exchangeLog, second))) {
        return exchangeLog.Finish(ExitLink);
    }
    const bool damaged = first.Damaged || second.Damaged;
    if (verify && ReportDifferingBlocks(first.Image, second.Image, QStringLiteral("first read"),
                                        QStringLiteral("second read")) > 0) {
        if (damaged) {
            PrintErr(context.Messages().ReadDamaged);
        }
        return exchangeLog.Finish(ExitVerify);
    }
    // Before FILE: when FILE cannot be written, the read is still kept.
    if (!parser.isSet(o.NoBackup)) {
        SaveReadBackup(target);
    }
    WriteDataFile(config, out, context.Now());
    PrintErr(context.Messages().ReadOk);
    if (verify) {
        PrintErr(QStringLiteral("Verified: both reads agree on all %1 blocks.").arg(kRadioBlocks));
    }
    if (damaged) {
        PrintErr(context.Messages().ReadDamaged);
    }
    return exchangeLog.Finish(ExitOk);
}

} // namespace kx5n::cli
