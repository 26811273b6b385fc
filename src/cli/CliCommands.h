#pragma once
// The table of kx5n-cli's subcommands: for each its name, the function that runs it, its options
// and its line in the usage text. The dispatcher, the usage text and the test that holds the bash
// completion and the manual page to the tool all read this table, so a new subcommand is one
// row here and its own file.

#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <QStringList>

#include <span>

namespace kx5n::cli {

struct CliContext;

struct TCliCommand {
    const char* Name;
    // args[0] is "kx5n-cli <name>", the rest its arguments; returns the exit code or throws.
    int (*Run)(const CliContext& context, const QStringList& args);
    // Every option the subcommand takes, --help aside, as its parser is given them.
    QList<QCommandLineOption> (*Options)();
    // The usage text's lines after the name; a further line is indented under the first.
    const char* Synopsis;
    const char* Summary; // what it does, in a few words
};

// The subcommands in the order the usage text lists them.
std::span<const TCliCommand> CliCommands();
// The subcommand called name, or nullptr.
const TCliCommand* FindCliCommand(const QString& name);
// "Usage: kx5n-cli <command> [options]", a line per subcommand, the exit codes.
QString CliUsage();

// The options of each subcommand, defined in its own file beside it.
QList<QCommandLineOption> CmdNewOptions();
QList<QCommandLineOption> CmdInfoOptions();
QList<QCommandLineOption> CmdDumpOptions();
QList<QCommandLineOption> CmdSetOptions();
QList<QCommandLineOption> CmdBatchOptions();
QList<QCommandLineOption> CmdChannelsOptions();
QList<QCommandLineOption> CmdDiffOptions();
QList<QCommandLineOption> CmdExportCsvOptions();
QList<QCommandLineOption> CmdImportCsvOptions();
QList<QCommandLineOption> CmdPortsOptions();
QList<QCommandLineOption> CmdReadOptions();
QList<QCommandLineOption> CmdWriteOptions();
QList<QCommandLineOption> CmdDoctorOptions();

} // namespace kx5n::cli
