// kx5n-cli export-csv: the memory channels in use of a data file as channel CSV, the file that
// radio programming tools exchange. Decoding normalises the image in memory only; the data file
// is not written.

#include "ChannelCsv.h"
#include "CliCommands.h"
#include "CliCommon.h"
#include "SafeSave.h"
#include "TALL.h"

#include <QCommandLineParser>

#include <cstdio>

namespace kx5n::cli {

namespace {

// The options, for the parser and for the table of commands.
struct ExportCsvOptions {
    QCommandLineOption Out = OutputOption(QStringLiteral("The CSV file to write."));

    QList<QCommandLineOption> All() const { return {Out}; }
};

} // namespace

QList<QCommandLineOption> CmdExportCsvOptions() {
    return ExportCsvOptions().All();
}

int CmdExportCsv(const CliContext& context, const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Writes the memory channels in use of the data file FILE as channel CSV "
                       "(UTF-8, '.' decimals) to OUT, or to standard output."));
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The data file."));
    const ExportCsvOptions o;
    parser.addOptions(o.All());
    if (!ParseArguments(parser, args)) {
        return ExitOk;
    }
    const QString file = OneFileArgument(parser, args.value(0));
    const std::optional<QString> out = OptionalOutput(parser, o.Out, args.value(0));
    if (out) {
        RefuseOutputOverInput(args.value(0), {{QStringLiteral("FILE"), file}},
                              {{QStringLiteral("-o"), *out}});
    }
    TALL config;
    LoadDataFile(file, config, context.Messages());
    const QByteArray csv = ExportChannelCsv(config);
    if (out) {
        SaveFileBytes(*out, csv, QStringLiteral("CSV file"));
    } else if (std::fwrite(csv.constData(), 1, std::size_t(csv.size()), stdout) !=
                   std::size_t(csv.size()) ||
               std::fflush(stdout) != 0) {
        throw FileError(QStringLiteral("standard output: the CSV could not be written"));
    }
    return ExitOk;
}

} // namespace kx5n::cli
