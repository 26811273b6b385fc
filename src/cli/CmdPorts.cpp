// kx5n-cli ports: the serial ports that can be opened now, one a line; with --probe, which of
// them (and of the ports named with --port) a radio answers on. Ports that exist but cannot be
// opened are told on standard error with why, so that the list itself stays one port a line for
// scripts and completion.

#include "CliCommands.h"
#include "CliCommon.h"
#include "LinkHost.h"
#include "PortProbe.h"
#include "RadioFinder.h"
#include "SystemDoctor.h"

#include <QCommandLineParser>
#include <QEventLoop>
#include <QProcessEnvironment>
#include <QSerialPort>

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

// Says on standard error which ports exist but cannot be opened and why, or that there is no
// port at all, and points to the doctor. Returns whether any port exists.
bool TellUnusablePorts(const QStringList& listed, const TLanguage& messages) {
    const QStringList present = SystemPortNames();
    if (present.isEmpty() && listed.isEmpty()) {
        PrintErr(messages.PortsNone);
        PrintErr(messages.PortsSeeDoctor);
        return false;
    }
    const QString root = SystemRoot(QProcessEnvironment::systemEnvironment());
    bool told = false;
    for (const QString& name : present) {
        if (listed.contains(name)) {
            continue;
        }
        QString why = PortBlockReason(root, name, messages);
        if (why.isEmpty()) {
            // The system shows no holder and no want of permission: the toolkit's own words.
            QSerialPort port(PortDevice(name));
            why = port.open(QIODevice::ReadWrite) ? QString() : port.errorString();
        }
        if (why.isEmpty()) {
            continue; // free again by now
        }
        PrintErr(messages.PortsBlocked.arg(name, why));
        told = true;
    }
    if (told) {
        PrintErr(messages.PortsSeeDoctor);
    }
    return true;
}

bool RadioFound(const QList<ProbeResult>& results) {
    for (const ProbeResult& result : results) {
        if (result.Verdict == ProbeVerdict::Radio) {
            return true;
        }
    }
    return false;
}

} // namespace

QList<QCommandLineOption> CmdPortsOptions() {
    return PortsOptions().All();
}

int CmdPorts(const CliContext& context, const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Lists the serial ports that exist and can be opened now.\n"
        "With --probe, sends the identity handshake of a read to every listed port and every "
        "port named with --port, all at once, and prints one line per port: the model and band "
        "of a radio that answers, or why none does. Each port is opened, asked and closed again "
        "within the read's time limits; nothing is written to a radio. Other devices may sit on "
        "those ports: probe only when that is safe.\n"
        "Ports that exist but cannot be opened are named on standard error with the reason (no "
        "permission, or the program that holds them); kx5n-cli doctor tells what to do. Exit "
        "status 3 when --probe finds no radio."));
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
        TellUnusablePorts(listed, context.Messages());
        return ExitOk;
    }
    TellUnusablePorts(listed, context.Messages());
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
    return RadioFound(finder.Results()) ? ExitOk : ExitLink;
}

} // namespace kx5n::cli
