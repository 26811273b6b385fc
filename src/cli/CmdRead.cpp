// kx5n-cli read: the radio's configuration into a data file.

#include "CliCommon.h"
#include "CloneSession.h"
#include "DataFile.h"
#include "Globals.h"
#include "LinkHost.h"

#include <QCommandLineParser>

namespace kx5n::cli {

int CmdRead(const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Reads the configuration from the radio and saves it to FILE."));
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Serial port: ttyUSB0, /dev/ttyUSB0, COM3."),
                                        QStringLiteral("PORT"));
    const QCommandLineOption outOption({QStringLiteral("o"), QStringLiteral("output")},
                                       QStringLiteral("The data file to write."),
                                       QStringLiteral("FILE"));
    const QCommandLineOption quietOption(QStringLiteral("quiet"),
                                         QStringLiteral("No progress bar."));
    parser.addOptions({portOption, outOption, quietOption});
    if (!ParseArguments(parser, args)) {
        return ExitOk;
    }
    if (!parser.positionalArguments().isEmpty()) {
        throw CliError(ExitUsage, QStringLiteral("%1: unexpected argument '%2'")
                                      .arg(args[0], parser.positionalArguments().first()));
    }
    const QString port = parser.value(portOption);
    const QString out = parser.value(outOption);
    if (port.isEmpty() || out.isEmpty()) {
        throw CliError(ExitUsage,
                       QStringLiteral("%1: --port PORT and -o FILE are required").arg(args[0]));
    }

    // The radio's image lands in a configuration as the program has it after start-up, so the
    // file-only block is the same as a new configuration's.
    StartNewConfiguration();
    CloneSession session(CloneDirection::Read);
    LinkOptions options;
    options.Progress = WantProgress(parser.isSet(quietOption));
    // "Reading Completed." is said once the file is safely written, not before.
    options.SilentKeys = {QStringLiteral("ReadOk")};
    if (!RunExchange(session, port, options)) {
        return ExitLink;
    }
    session.ClosePort();
    WriteDataFile(out);
    PrintErr(gLanguage.ReadOk);
    return ExitOk;
}

} // namespace kx5n::cli
