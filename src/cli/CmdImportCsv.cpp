// kx5n-cli import-csv: channel CSV into the memory channels of a data file, row by row as the
// desktop program's import writes them. The report, one line for every row skipped or stored
// otherwise than the file says, goes to standard error, after a line saying how a file that is
// not UTF-8 was read. With --strict any row's line refuses the whole import, so that a script
// never gets channels it did not ask for.

#include "ChannelCsv.h"
#include "CliCommands.h"
#include "CliCommon.h"
#include "CsvImport.h"
#include "DataFile.h"
#include "ImageCodec.h"
#include "InputFile.h"
#include "MessageText.h"
#include "TALL.h"

#include <QCommandLineParser>

#include <cstdio>

namespace kx5n::cli {

namespace {

const QString kImportCommand = QStringLiteral("kx5n-cli import-csv");

// The CSV file's bytes; "-" is standard input, so a pipe from export-csv works. A named pipe
// is read as the user asked; a device or a file larger than any channel CSV is refused unread.
QByteArray ReadCsvInput(const TLanguage& messages, const QString& path) {
    const TInputRules rules{QStringLiteral("CSV file"), InputKinds::FileOrPipe, kMaxCsvFileSize};
    return path == QLatin1String("-")
               ? ReadStandardInput(QStringLiteral("standard input"), rules, messages)
               : ReadInputFile(path, rules, messages);
}

TCsvTable ParseCsvFile(const TLanguage& messages, const QString& path) {
    try {
        return ParseChannelCsv(ReadCsvInput(messages, path), messages);
    } catch (const FileError&) {
        throw;
    } catch (const Error& e) {
        // A file that is no channel CSV is a fault of the file, not of the arguments.
        throw CliError(ExitFile, QStringLiteral("%1: %2").arg(path, e.message()));
    }
}

} // namespace

namespace {

// The options, for the parser and for the table of commands.
struct ImportCsvOptions {
    QCommandLineOption Out = InPlaceOutputOption();
    QCommandLineOption Renumber{
        QStringLiteral("renumber"),
        QStringLiteral("Rows go to consecutive channels from FIRST (1 to 108) instead of to "
                       "their Location."),
        QStringLiteral("FIRST")};
    QCommandLineOption Clear{QStringLiteral("clear-others"),
                             QStringLiteral("Delete the channels that no row of the file names.")};
    QCommandLineOption Strict{
        QStringLiteral("strict"),
        QStringLiteral("Refuse the import, writing nothing, when any row is skipped or changed.")};

    QList<QCommandLineOption> All() const { return {Out, Renumber, Clear, Strict}; }
};

} // namespace

QList<QCommandLineOption> CmdImportCsvOptions() {
    return ImportCsvOptions().All();
}

int CmdImportCsv(const CliContext& context, const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Writes the rows of the channel CSV file CSV (\"-\" for standard input) into "
        "the memory channels of the data file FILE and saves it to OUT (default: "
        "FILE). Rows that cannot be carried are skipped whole; every row skipped "
        "or changed is reported on standard error."));
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The data file."));
    parser.addPositionalArgument(QStringLiteral("CSV"), QStringLiteral("The channel CSV file."));
    const ImportCsvOptions o;
    parser.addOptions(o.All());
    if (!ParseArguments(parser, args)) {
        return ExitOk;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() != 2) {
        UsageError(kImportCommand,
                   QStringLiteral("expects FILE and CSV, got %1 arguments").arg(files.size()));
    }
    const QString& file = files.at(0);
    const QString out = InPlaceOutput(parser, o.Out, kImportCommand, file);
    TCsvImportOptions options;
    options.ClearOthers = parser.isSet(o.Clear);
    if (parser.isSet(o.Renumber)) {
        bool ok = false;
        const int first = parser.value(o.Renumber).trimmed().toInt(&ok);
        if (!ok || first < 1 || first > kMemoryChannels) {
            UsageError(kImportCommand, FillIn(u"--renumber takes a channel from 1 to %1, not '%2'",
                                              kMemoryChannels, Echoed(parser.value(o.Renumber))));
        }
        options.RenumberFrom = first;
    }
    // FILE is edited in place by default; the CSV file is only read.
    if (files.at(1) != QLatin1String("-")) {
        RefuseOutputOverInput(
            kImportCommand, {{QStringLiteral("CSV"), files.at(1)}},
            {{parser.isSet(o.Out) ? QStringLiteral("-o") : QStringLiteral("FILE"), out}});
    }
    RequireInPlaceFile(kImportCommand, file, out);

    const FileLock lock = LockInPlaceFile(file, out);
    const TLanguage& messages = context.Messages();
    TALL config;
    LoadDataFile(file, config, context.Messages());
    const TCsvTable table = ParseCsvFile(messages, files.at(1));
    // How the file was read is no change to a row: --strict does not refuse it.
    for (const QString& note : table.Notes) {
        PrintErr(QStringLiteral("%1: %2").arg(files.at(1), note));
    }
    TCsvImportResult result;
    try {
        result = ImportChannelCsv(config, table, options, messages);
    } catch (const Error& e) {
        throw CliError(ExitFile, QStringLiteral("%1: %2").arg(files.at(1), e.message()));
    }
    for (const QString& line : result.Lines) {
        PrintErr(line);
    }
    if (parser.isSet(o.Strict) && !result.Lines.isEmpty()) {
        throw CliError(ExitUsage, QStringLiteral("--strict: %1 rows skipped or changed; nothing "
                                                 "written.")
                                      .arg(result.Lines.size()));
    }
    WriteDataFile(config, out, context.Now());
    PrintErr(messages.CsvImported.arg(QString::number(result.Written.size()), files.at(1)));
    if (!result.Cleared.isEmpty()) {
        PrintErr(messages.CsvCleared.arg(ChannelRanges(result.Cleared)));
    }
    return ExitOk;
}

} // namespace kx5n::cli
