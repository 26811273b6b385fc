// kx5n-cli ports: the serial ports that can be opened now, one a line.

#include "CliCommon.h"
#include "LinkHost.h"
#include "PortProbe.h"

#include <QCommandLineParser>

namespace kx5n::cli {

int CmdPorts(const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Lists the serial ports that exist and can be opened now."));
    if (!ParseArguments(parser, args)) {
        return ExitOk;
    }
    if (!parser.positionalArguments().isEmpty()) {
        throw CliError(ExitUsage, QStringLiteral("%1: unexpected argument '%2'")
                                      .arg(args[0], parser.positionalArguments().first()));
    }
    for (const QString& port : ListSerialPorts()) {
        PrintOut(port);
    }
    return ExitOk;
}

} // namespace kx5n::cli
