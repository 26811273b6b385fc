// kx5n-cli write: a data file into the radio, or into several at once, optionally read back and
// compared.

#include "CliCommon.h"
#include "CloneSession.h"
#include "FleetWrite.h"
#include "Globals.h"
#include "LinkHost.h"
#include "TALL.h"

#include <QCommandLineParser>

namespace kx5n::cli {

namespace {

// Reads the radio back and lists every block that differs from what the write sent.
int Verify(const QString& port, const QByteArray& sent, bool progress, const QString& log) {
    CloneSession session(CloneDirection::Read);
    LinkOptions options;
    options.Progress = progress;
    options.LogFile = log;
    options.SilentKeys = {QStringLiteral("ReadOk")};
    if (!RunExchange(session, port, options)) {
        return ExitLink;
    }
    if (ReportDifferingBlocks(sent, session.ReceivedImage(), QStringLiteral("wrote"),
                              QStringLiteral("radio holds")) > 0) {
        return ExitVerify;
    }
    PrintErr(
        QStringLiteral("Verified: the radio holds all %1 blocks as written.").arg(kRadioBlocks));
    return ExitOk;
}

} // namespace

int CmdWrite(const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Writes the data file FILE into the radio. The file itself is not changed.\n"
        "With --port given more than once, every radio is written at the same time, each over "
        "its own port; no port may be named twice. No question is asked: a radio that reports "
        "another model or band is written only with --force, and without it that radio fails "
        "with its message while the others go on. At the end standard output has one line per "
        "port, \"PORT: ok: TEXT\" or \"PORT: exit N: TEXT\", and standard error the details "
        "(differing blocks, the system's reason), each line starting with its port. The exit "
        "code is 0 when every radio succeeded, otherwise the highest code of a port."));
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The data file."));
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Serial port: ttyUSB0, /dev/ttyUSB0, COM3. "
                                                       "Repeat it to write several radios."),
                                        QStringLiteral("PORT"));
    const QCommandLineOption forceOption(
        QStringLiteral("force"),
        QStringLiteral("Write even when the radio reports another model or band."));
    const QCommandLineOption verifyOption(
        QStringLiteral("verify"),
        QStringLiteral("Read the radio back and compare every block; a difference exits 4. The "
                       "exchange carries no checksum, so over a poor cable this is the only "
                       "proof that the radio holds what was sent."));
    const QCommandLineOption quietOption(QStringLiteral("quiet"),
                                         QStringLiteral("No progress bar."));
    const QCommandLineOption logOption = LogOption();
    parser.addOptions({portOption, forceOption, verifyOption, quietOption, logOption});
    if (!ParseArguments(parser, args)) {
        return ExitOk;
    }
    const QString file = OneFileArgument(parser, args[0]);
    const QStringList ports = parser.values(portOption);
    const QString port = parser.value(portOption);
    if (port.isEmpty()) {
        throw CliError(ExitUsage, QStringLiteral("%1: --port PORT is required").arg(args[0]));
    }
    if (ports.size() > 1) {
        RefuseRepeatedPorts(args[0], ports);
    }
    const QString log = parser.value(logOption);
    if (!log.isEmpty() && ports.size() > 1) {
        throw CliError(ExitUsage, QStringLiteral("%1: --log takes one --port").arg(args[0]));
    }
    LoadDataFile(file);
    if (!log.isEmpty()) {
        StartLogFile(log);
    }

    const bool progress = WantProgress(parser.isSet(quietOption));
    if (ports.size() > 1) {
        FleetOptions fleet;
        fleet.Force = parser.isSet(forceOption);
        fleet.Verify = parser.isSet(verifyOption);
        fleet.Progress = progress;
        return ReportFleet(WriteFleet(ports, fleet));
    }
    QByteArray sent;
    {
        CloneSession session(CloneDirection::Write);
        LinkOptions options;
        options.Progress = progress;
        options.Force = parser.isSet(forceOption);
        options.LogFile = log;
        if (!RunExchange(session, port, options)) {
            return ExitLink;
        }
        sent = session.SentImage();
        // The port must be free again before the read-back opens it.
        session.ClosePort();
    }
    if (!parser.isSet(verifyOption)) {
        return ExitOk;
    }
    return Verify(port, sent, progress, log);
}

} // namespace kx5n::cli
