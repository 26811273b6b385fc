// kx5n-cli diff: what differs between two data files, in the user's terms, one a line. The exit
// code follows diff(1): 0 equal, 1 different, 2 trouble (a file that cannot be read, a bad
// argument), so that a script can tell "different" from "could not compare".

#include "CliCommands.h"
#include "CliCommon.h"
#include "ConfigDiff.h"
#include "ImageCodec.h"
#include "ProgramStart.h"
#include "TALL.h"

#include <QCommandLineParser>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>

namespace kx5n::cli {

namespace {

constexpr int kDiffEqual = 0;
constexpr int kDiffDifferent = 1;
constexpr int kDiffTrouble = 2;

// Each file is loaded over a configuration as the tool starts with, so that the bytes a short
// file does not hold are the same for both and cannot hide or fake a difference: the same
// messages, and the same start time for the stamp.
TALL Load(const TLanguage& messages, const QDateTime& started, const QString& path) {
    TALL config;
    StartNewConfiguration(config, started);
    std::fill(config.Image.begin() + kFileOnlyBase, config.Image.end(), quint8(0));
    LoadDataFile(path, config, messages);
    return config;
}

// The options, for the parser and for the table of commands.
struct DiffOptions {
    QCommandLineOption Json{
        QStringLiteral("json"),
        QStringLiteral("Print one JSON object: \"equal\" and the list \"differences\".")};

    QList<QCommandLineOption> All() const { return {Json}; }
};

int Compare(const CliContext& context, const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Lists what differs between the data files A and B, one difference a line, as the "
        "windows show the values: model and band, serial number, write time, channel fields, "
        "the frequency channel, FM channels, settings by their captions, and the raw bytes of "
        "areas no window shows.\n"
        "Exit codes: 0 the files are equal, 1 they differ, 2 a file cannot be read or an "
        "argument is wrong."));
    parser.addPositionalArgument(QStringLiteral("A"), QStringLiteral("The first data file."));
    parser.addPositionalArgument(QStringLiteral("B"), QStringLiteral("The second data file."));
    const DiffOptions o;
    parser.addOptions(o.All());
    if (!ParseArguments(parser, args)) {
        return kDiffEqual;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() != 2) {
        UsageError(args[0], QStringLiteral("expects two files, got %1").arg(files.size()));
    }
    const TLanguage& messages = context.Messages();
    const QDateTime started = context.Now();
    const TALL a = Load(messages, started, files.at(0));
    const TALL b = Load(messages, started, files.at(1));
    const QList<TDifference> differences = CompareConfigurations(a, b);

    if (parser.isSet(o.Json)) {
        const QJsonObject result{
            {QStringLiteral("equal"), differences.isEmpty()},
            {QStringLiteral("differences"), DifferencesJson(differences)},
        };
        std::fputs(QJsonDocument(result).toJson(QJsonDocument::Indented).constData(), stdout);
    } else {
        for (const QString& line : DifferenceLines(differences)) {
            PrintOut(line);
        }
    }
    return differences.isEmpty() ? kDiffEqual : kDiffDifferent;
}

} // namespace

QList<QCommandLineOption> CmdDiffOptions() {
    return DiffOptions().All();
}

int CmdDiff(const CliContext& context, const QStringList& args) {
    // The tool's usual exit codes would make a bad argument (1) read as "different".
    try {
        return Compare(context, args);
    } catch (const Error& e) {
        throw CliError(kDiffTrouble, e.message());
    }
}

} // namespace kx5n::cli
