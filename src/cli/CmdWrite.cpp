// kx5n-cli write: a data file into the radio, optionally read back and compared.

#include "CliCommon.h"
#include "CloneSession.h"
#include "Globals.h"
#include "LinkHost.h"
#include "TALL.h"

#include <QCommandLineParser>

namespace kx5n::cli {

namespace {

// Reads the radio back and lists every block that differs from what the write sent.
int Verify(const QString& port, const QByteArray& sent, bool progress) {
    CloneSession session(CloneDirection::Read);
    LinkOptions options;
    options.Progress = progress;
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
        "Writes the data file FILE into the radio. The file itself is not changed."));
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The data file."));
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Serial port: ttyUSB0, /dev/ttyUSB0, COM3."),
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
    parser.addOptions({portOption, forceOption, verifyOption, quietOption});
    if (!ParseArguments(parser, args)) {
        return ExitOk;
    }
    const QString file = OneFileArgument(parser, args[0]);
    const QString port = parser.value(portOption);
    if (port.isEmpty()) {
        throw CliError(ExitUsage, QStringLiteral("%1: --port PORT is required").arg(args[0]));
    }
    LoadDataFile(file);

    const bool progress = WantProgress(parser.isSet(quietOption));
    QByteArray sent;
    {
        CloneSession session(CloneDirection::Write);
        LinkOptions options;
        options.Progress = progress;
        options.Force = parser.isSet(forceOption);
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
    return Verify(port, sent, progress);
}

} // namespace kx5n::cli
