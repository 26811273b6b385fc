// kx5n-cli ports: the serial ports that can be opened now, one a line; with --probe, which of
// them (and of the ports named with --port) a radio answers on.

#include "CliCommands.h"
#include "CliCommon.h"
#include "LinkHost.h"
#include "PortProbe.h"
#include "RadioFinder.h"

#include <QCommandLineParser>
#include <QEventLoop>

namespace kx5n::cli {

namespace {

// The options, for the parser and for the table of commands.
struct PortsOptions {
    QCommandLineOption Probe{QStringLiteral("probe"),
                             QStringLiteral("Ask every port for a radio.")};
    QCommandLineOption Port{
        QStringLiteral("port"),
        QStringLiteral("Also probe this device (a path such as the simulated radio's link); "
                       "repeat it for more."),
        QStringLiteral("DEV")};
    QCommandLineOption Details{
        QStringLiteral("details"),
        QStringLiteral("Beside each port, its stable /dev/serial/by-id name (which a stored "
                       "choice keeps when the adapter comes back under another number), USB "
                       "vendor:product, maker, product and serial number, as far as known.")};

    QList<QCommandLineOption> All() const { return {Probe, Port, Details}; }
};

} // namespace

QList<QCommandLineOption> CmdPortsOptions() {
    return PortsOptions().All();
}

int CmdPorts(const CliContext& /*context*/, const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Lists the serial ports that exist and can be opened now.\n"
        "With --probe, sends the identity handshake of a read to every listed port and every "
        "port named with --port, all at once, and prints one line per port: the model and band "
        "of a radio that answers, or why none does. Each port is opened, asked and closed again "
        "within the read's time limits; nothing is written to a radio. Other devices may sit on "
        "those ports: probe only when that is safe."));
    const PortsOptions o;
    parser.addOptions(o.All());
    if (!ParseArguments(parser, args)) {
        return ExitOk;
    }
    if (!parser.positionalArguments().isEmpty()) {
        throw CliError(ExitUsage, QStringLiteral("%1: unexpected argument '%2'")
                                      .arg(args[0], parser.positionalArguments().first()));
    }
    if (parser.isSet(o.Port) && !parser.isSet(o.Probe)) {
        throw CliError(ExitUsage, QStringLiteral("%1: --port goes with --probe").arg(args[0]));
    }
    if (parser.isSet(o.Details) && parser.isSet(o.Probe)) {
        throw CliError(ExitUsage,
                       QStringLiteral("%1: --details and --probe go apart").arg(args[0]));
    }
    if (parser.isSet(o.Details)) {
        for (const TPortDetails& port : DescribeSerialPorts()) {
            PrintOut(PortDetailsText(port));
        }
        return ExitOk;
    }
    const QStringList listed = ListSerialPorts();
    if (!parser.isSet(o.Probe)) {
        for (const QString& port : listed) {
            PrintOut(port);
        }
        return ExitOk;
    }
    QStringList ports = listed;
    for (const QString& port : parser.values(o.Port)) {
        if (!ports.contains(port)) {
            ports.append(port);
        }
    }
    RadioFinder finder;
    QEventLoop loop;
    QObject::connect(&finder, &RadioFinder::Finished, &loop, &QEventLoop::quit);
    finder.Find(ports);
    if (finder.Busy()) {
        loop.exec();
    }
    for (const ProbeResult& result : finder.Results()) {
        PrintOut(ProbeResultText(result));
    }
    return ExitOk;
}

} // namespace kx5n::cli
