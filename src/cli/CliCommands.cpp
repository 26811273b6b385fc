/*
 * Keeps kx5n-cli's subcommands in one fixed array and serves it three ways: as a span for callers
 * that walk every row, as a lookup by exact name, and as the usage text. CliUsage frames the rows
 * with a header and the exit codes. UsageLines lays out each row in columns set by the constants
 * below, so the array's order is the order the usage lists.
 */
#include "CliCommands.h"

#include "CliCommon.h"
#include "LinkHost.h"

#include <algorithm>
#include <iterator>

namespace kx5n::cli {

namespace {

// FindCliCommand matches names whole and case-sensitively, so each name must be unique; a synopsis
// holding "\n", as write's does, spans two usage lines.
const TCliCommand kCommands[] = {
    {"new", CmdNew, CmdNewOptions, "[--model CODE] [--band TEXT] [--limits LO-HI] -o FILE",
     "a new configuration"},
    {"info", CmdInfo, CmdInfoOptions, "FILE [--json]", "model, band, serial, times"},
    {"dump", CmdDump, CmdDumpOptions, "FILE [--json]", "channels, FM and settings"},
    {"set", CmdSet, CmdSetOptions, "FILE [-o OUT] OPERATION...", "change values in a file"},
    {"batch", CmdBatch, CmdBatchOptions, "FILE [-o OUT] [--from N --to M] [--clear] [FILL...]",
     "fill or clear channels"},
    {"channels", CmdChannels, CmdChannelsOptions, "FILE [-o OUT] OP", "insert, delete, move, sort"},
    {"diff", CmdDiff, CmdDiffOptions, "A B [--json]", "what differs between two files"},
    {"export-csv", CmdExportCsv, CmdExportCsvOptions, "FILE [-o OUT.csv]",
     "channels as channel CSV"},
    {"import-csv", CmdImportCsv, CmdImportCsvOptions,
     "FILE CSV [-o OUT] [--renumber FIRST] [--clear-others] [--strict]",
     "channel CSV into channels"},
    {"ports", CmdPorts, CmdPortsOptions, "[--details | --probe [--port DEV]...]",
     "serial ports; which has a radio"},
    {"read", CmdRead, CmdReadOptions,
     "--port PORT -o FILE [--verify] [--no-backup] [--quiet] [--log LOG]",
     "radio into a data file"},
    {"write", CmdWrite, CmdWriteOptions,
     "--port PORT... FILE [--force] [--verify] [--quiet] [--log LOG]\n"
     "[--keep-serial | --same-serial | --serial-from TEXT]",
     "data file into radios"},
    {"doctor", CmdDoctor, CmdDoctorOptions, "[--port DEV]...",
     "why no radio answers, and the cure"},
};

// The usage text's columns: the name after two blanks, padded to the width of the short names,
// and the summary, on the synopsis's last line when it fits there, else on a line of its own.
constexpr int kNameIndent = 2;
// leftJustified pads but never cuts: "info" becomes "info ", while "export-csv" keeps all ten
// characters and pushes its synopsis to the right.
constexpr int kNameWidth = 5;
// Two blanks, five name columns and one blank, so a continuation line starts under the first
// line's synopsis whenever the name fits the width.
constexpr int kContinuationIndent = 8;
constexpr int kSummaryColumn = 64;
constexpr int kSummaryGap = 3; // the fewest blanks between a synopsis and its summary

// For "info" the first line is two blanks, "info ", a blank and "FILE [--json]": 21 characters,
// and 21 + 3 is within 64, so the summary starts at column 64 of that same line.
QString UsageLines(const TCliCommand& command) {
    const QStringList synopsis = QString::fromLatin1(command.Synopsis).split(QLatin1Char('\n'));
    QStringList lines;
    for (const QString& part : synopsis) {
        if (lines.isEmpty())
            lines << QString(kNameIndent, QLatin1Char(' ')) +
                         QString::fromLatin1(command.Name).leftJustified(kNameWidth) +
                         QLatin1Char(' ') + part;
        else
            lines << QString(kContinuationIndent, QLatin1Char(' ')) + part;
    }
    const QString summary = QString::fromLatin1(command.Summary);
    // import-csv's first line is 2 + 10 + 1 + 64 = 77 characters, past the column, so its summary
    // gets a line of its own; write's continuation line is 60 characters, 63 fits, so its summary
    // shares it.
    if (lines.last().size() + kSummaryGap <= kSummaryColumn)
        lines.last() = lines.last().leftJustified(kSummaryColumn) + summary;
    else
        lines << QString(kSummaryColumn, QLatin1Char(' ')) + summary;
    return lines.join(QLatin1Char('\n'));
}

} // namespace

std::span<const TCliCommand> CliCommands() {
    return kCommands;
}

const TCliCommand* FindCliCommand(const QString& name) {
    const auto* found =
        std::find_if(std::begin(kCommands), std::end(kCommands),
                     [&name](const TCliCommand& c) { return name == QLatin1String(c.Name); });
    // A pointer into the static array, valid for the whole run.
    return found == std::end(kCommands) ? nullptr : found;
}

QString CliUsage() {
    QStringList text{QStringLiteral("Usage: kx5n-cli <command> [options]"), QString(),
                     QStringLiteral("Commands:")};
    for (const TCliCommand& command : kCommands)
        text << UsageLines(command);
    text << QString()
         << QStringLiteral(
                "Run \"kx5n-cli <command> --help\" for the options of a command, \"kx5n-cli "
                "--version\" for the\n"
                "tool's version.\n"
                "Exit codes: 0 success, 1 bad arguments or values, 2 file errors or unknown "
                "model,\n"
                "3 link failures, 4 verify mismatch; diff: 0 equal, 1 different, 2 trouble.");
    return text.join(QLatin1Char('\n'));
}

} // namespace kx5n::cli
