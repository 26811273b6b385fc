// kx5n-cli info: the identity of a data file, as the radio information window shows it.

#include "CliCommands.h"
#include "CliCommon.h"
#include "DataFile.h"
#include "Encodings.h"
#include "RadioInfo.h"
#include "TALL.h"

#include <QCommandLineParser>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace kx5n::cli {

namespace {

// The options, for the parser and for the table of commands.
struct InfoOptions {
    // With --json the command prints one JSON object in place of the labelled text lines.
    QCommandLineOption Json{QStringLiteral("json"), QStringLiteral("Print one JSON object.")};

    QList<QCommandLineOption> All() const { return {Json}; }
};

} // namespace

QList<QCommandLineOption> CmdInfoOptions() {
    return InfoOptions().All();
}

// Loads the one data file and prints its identity from two sources: the decoded configuration and
// the header decoded in the same read.
int CmdInfo(const CliContext& context, const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Shows the identity of a data file."));
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The data file."));
    const InfoOptions o;
    parser.addOptions(o.All());
    if (!ParseArguments(parser, args)) {
        return ExitOk;
    }
    const QString path = OneFileArgument(parser, args[0]);
    // The header comes from the same read as the configuration: a pipe cannot be read twice.
    TALL config;
    const DecodedHeader header = LoadDataFile(path, config, context.Messages());

    // The JSON keeps the header's three texts in a nested object, apart from the fields read from
    // the configuration.
    if (parser.isSet(o.Json)) {
        const QJsonObject headerJson{
            {QStringLiteral("model_text"), header.ModelText},
            {QStringLiteral("date_text"), header.DateText},
            {QStringLiteral("limits_text"), header.LimitsText},
        };
        // Limits go out as formatted text rather than numbers, the same as the text form shows
        // them.
        const QJsonObject info{
            {QStringLiteral("model"), config.ModelCode},
            {QStringLiteral("model_name"), config.ModelName},
            {QStringLiteral("band_code"), int(config.BandCode)},
            {QStringLiteral("band_text"), config.BandText},
            {QStringLiteral("lower_limit"), FormatFreq(config.LowerLimit)},
            {QStringLiteral("upper_limit"), FormatFreq(config.UpperLimit)},
            {QStringLiteral("serial"), SerialText(config)},
            {QStringLiteral("write_time"), WriteTimeText(config)},
            {QStringLiteral("header"), headerJson},
        };
        // The JSON is written straight to stdout in one write, and the command returns before any
        // text line.
        std::fputs(QJsonDocument(info).toJson(QJsonDocument::Indented).constData(), stdout);
        return ExitOk;
    }
    // The labels are padded to one width so that the values line up in a column.
    PrintOut(QStringLiteral("Model:        %1 %2").arg(config.ModelCode, config.ModelName));
    PrintOut(
        QStringLiteral("Band code:    0x%1").arg(QString::number(config.BandCode, 16).toUpper()));
    PrintOut(QStringLiteral("Band:         %1").arg(config.BandText));
    PrintOut(QStringLiteral("Limits:       %1 - %2 MHz")
                 .arg(FormatFreq(config.LowerLimit), FormatFreq(config.UpperLimit)));
    // The brackets make any spaces at either end of the serial text visible.
    PrintOut(QStringLiteral("Serial:       [%1]").arg(SerialText(config)));
    PrintOut(QStringLiteral("Write time:   %1").arg(WriteTimeText(config)));
    // The header's own model, date and limits texts are shown beside the decoded ones, so a reader
    // can compare the two.
    PrintOut(QStringLiteral("File header:  %1, saved %2, limits %3")
                 .arg(header.ModelText, header.DateText, header.LimitsText));
    return ExitOk;
}

} // namespace kx5n::cli
