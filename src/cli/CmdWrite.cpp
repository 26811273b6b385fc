// kx5n-cli write: a data file into the radio, or into several at once, optionally read back and
// compared.

#include "CliCommands.h"
#include "CliCommon.h"
#include "CloneSession.h"
#include "FleetWrite.h"
#include "ImageCodec.h"
#include "LinkHost.h"
#include "PortDoctor.h"
#include "SerialNumbers.h"
#include "TALL.h"

#include <QCommandLineParser>

namespace kx5n::cli {

namespace {

// Reads the radio back and lists every block that differs from what the write sent.
int Verify(const Target& target, const QString& port, const LineSetting& lines,
           const QByteArray& sent, bool progress, ExchangeLog& log) {
    // The read-back opens its own session on the same port and lines; the write's session must
    // already be closed, since RunExchange opens the port again after its kOpenPauseMs pause.
    CloneSession session(CloneDirection::Read, target.Clock);
    LinkOptions options;
    options.Lines = lines;
    options.Progress = progress;
    options.Log = &log;
    // RunExchange prints every reported outcome except those listed here, so the read's own
    // completion notice stays quiet and the verdict below is the one line printed on success.
    options.Silent = {CloneOutcome::Kind::ReadCompleted};
    // A false result means the port did not open or the read did not succeed. RunExchange has
    // already printed why, so only the exit code is left to give.
    if (!RunExchange(session, port, options, target)) {
        return ExitLink;
    }
    // ReportDifferingBlocks prints one line per differing block plus a summary, and returns the
    // count; any count above zero exits with ExitVerify.
    if (ReportDifferingBlocks(sent, session.ReceivedImage(), QStringLiteral("wrote"),
                              QStringLiteral("radio holds")) > 0) {
        return ExitVerify;
    }
    PrintErr(
        QStringLiteral("Verified: the radio holds all %1 blocks as written.").arg(kRadioBlocks));
    return ExitOk;
}

// What the write of a single radio takes from the command line.
struct OneRadio {
    QString Port;
    LineSetting Lines;       // kept with the port (KeptLines)
    QString Serial;          // --serial-from: the serial number sent in place of the file's
    bool KeepSerial = false; // the radio keeps its own serial number
    bool TellSerial = false; // a serial option was given: the number written is said
    bool Force = false;
    bool Verify = false;
    bool Progress = false;
};

// Writes the configuration into one radio, then reads it back when asked. Returns the exit code;
// every failure has been told.
int WriteOneRadio(const Target& target, const OneRadio& radio, ExchangeLog& log) {
    // serials.value(0) is empty unless --serial-from was given, so only then is the numbered
    // serial copied into the configuration's image, before the write session takes that image.
    // With one port the number is the --serial-from text itself.
    if (!radio.Serial.isEmpty()) {
        // Only what is sent: the file keeps its own serial number.
        const QByteArray serial = SerialFieldBytes(radio.Serial);
        std::copy(serial.begin(), serial.end(), target.Config.Image.begin() + kSerialBase);
    }
    // Declared outside the block so the image that was sent outlives the write session; it is the
    // reference for both the serial shown and the comparison.
    QByteArray sent;
    {
        CloneSession session(CloneDirection::Write, target.Clock);
        // With KeepSerial the session reads the radio's own serial and sends it in place of the
        // file's, so the serial in sent can differ from the file's.
        session.SetKeepRadioSerial(radio.KeepSerial);
        LinkOptions options;
        options.Lines = radio.Lines;
        options.Progress = radio.Progress;
        // RunExchange answers a model or band question with this flag and prints the question
        // followed by Yes or No.
        options.Force = radio.Force;
        options.Log = &log;
        if (!RunExchange(session, radio.Port, options, target)) {
            return ExitLink;
        }
        sent = session.SentImage();
        // The port must be free again before the read-back opens it.
        session.ClosePort();
    }
    if (radio.TellSerial) {
        // Taken from sent, not from the file, so with --keep-serial this shows the radio's own
        // number.
        PrintErr(QStringLiteral("Serial number: %1.")
                     .arg(SerialShown(sent.mid(kSerialBase, kSerialSize))));
    }
    if (!radio.Verify) {
        return ExitOk;
    }
    return Verify(target, radio.Port, radio.Lines, sent, radio.Progress, log);
}

} // namespace

namespace {

// The options, for the parser and for the table of commands.
struct WriteOptions {
    QCommandLineOption Port{QStringLiteral("port"),
                            QStringLiteral("Serial port: ttyUSB0, /dev/ttyUSB0, COM3. "
                                           "Repeat it to write several radios."),
                            QStringLiteral("PORT")};
    QCommandLineOption Force{
        QStringLiteral("force"),
        QStringLiteral("Write even when the radio reports another model or band.")};
    QCommandLineOption Verify{
        QStringLiteral("verify"),
        QStringLiteral("Read the radio back and compare every block; a difference exits 4. The "
                       "exchange carries no checksum, so over a poor cable this is the only "
                       "proof that the radio holds what was sent.")};
    QCommandLineOption Quiet{QStringLiteral("quiet"), QStringLiteral("No progress bar.")};
    QCommandLineOption Log = LogOption();
    QCommandLineOption KeepSerial{
        QStringLiteral("keep-serial"),
        QStringLiteral("Each radio keeps its own serial number (the default for more than one "
                       "port).")};
    QCommandLineOption SameSerial{
        QStringLiteral("same-serial"),
        QStringLiteral("Every radio gets the file's serial number (the default for one port).")};
    QCommandLineOption SerialFrom{
        QStringLiteral("serial-from"),
        QStringLiteral("Number the radios: the first port gets TEXT, each next one the number at "
                       "its end counted up by one, keeping its width (KX0099, KX0100)."),
        QStringLiteral("TEXT")};

    // The same list serves the parser and CmdWriteOptions, so an option added to the struct must
    // also be added here to appear in either.
    QList<QCommandLineOption> All() const {
        return {Port, Force, Verify, Quiet, Log, KeepSerial, SameSerial, SerialFrom};
    }
};

} // namespace

QList<QCommandLineOption> CmdWriteOptions() {
    return WriteOptions().All();
}

int CmdWrite(const CliContext& context, const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Writes the data file FILE into the radio. The file itself is not changed.\n"
        "With --port given more than once, every radio is written at the same time, each over "
        "its own port; no port may be named twice. No question is asked: a radio that reports "
        "another model or band is written only with --force, and without it that radio fails "
        "with its message while the others go on. At the end standard output has one line per "
        "port, \"PORT: ok: TEXT\" or \"PORT: exit N: TEXT\", and standard error the details "
        "(differing blocks, the system's reason), each line starting with its port. The exit "
        "code is 0 when every radio succeeded, otherwise the highest code of a port.\n"
        "The serial number (the radio information's own number of each radio) is kept by "
        "default when several radios are written: each radio's own is read before its blocks "
        "are sent and written back in place of the file's; a radio whose serial number cannot "
        "be read is not written. Each result line names the serial number written."));
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The data file."));
    const WriteOptions o;
    parser.addOptions(o.All());
    if (!ParseArguments(parser, args)) {
        return ExitOk;
    }
    const QString file = OneFileArgument(parser, args[0]);
    // values() holds every --port in the order given, while value() is the last one; an absent or
    // empty --port leaves port empty and is refused below.
    const QStringList ports = parser.values(o.Port);
    const QString port = parser.value(o.Port);
    if (port.isEmpty()) {
        throw CliError(ExitUsage, QStringLiteral("%1: --port PORT is required").arg(args[0]));
    }
    // Repeated names only matter for a fleet; one port cannot clash with itself.
    if (ports.size() > 1) {
        RefuseRepeatedPorts(args[0], ports);
    }
    const QString log = parser.value(o.Log);
    // The fleet path never uses exchangeLog, so --log is limited to a single port.
    if (!log.isEmpty() && ports.size() > 1) {
        throw CliError(ExitUsage, QStringLiteral("%1: --log takes one --port").arg(args[0]));
    }
    // Each serial option counts once. For example, --keep-serial with --serial-from gives 2 and is
    // refused.
    const int serialChoices = int(parser.isSet(o.KeepSerial)) + int(parser.isSet(o.SameSerial)) +
                              int(parser.isSet(o.SerialFrom));
    if (serialChoices > 1) {
        throw CliError(ExitUsage,
                       QStringLiteral("%1: choose one of --keep-serial, --same-serial and "
                                      "--serial-from")
                           .arg(args[0]));
    }
    // The default depends on the port count. With two ports and no serial option the radios keep
    // their serials; with one port and no option, or with --same-serial, the file's serial is
    // sent.
    const bool keepSerial = parser.isSet(o.KeepSerial) || (serialChoices == 0 && ports.size() > 1);
    // Numbered, and refused, before the file is read or any byte is sent.
    const QStringList serials = parser.isSet(o.SerialFrom)
                                    ? NumberedSerials(parser.value(o.SerialFrom), int(ports.size()))
                                    : QStringList();
    if (!log.isEmpty()) {
        RefuseOutputOverInput(args[0], {{QStringLiteral("FILE"), file}},
                              {{QStringLiteral("--log"), log}});
    }
    TALL config;
    LoadDataFile(file, config, context.Messages());
    const Target target{config, context.Messages(), context.Clock};
    // With no --log path the log has no file and Keep drops every text, so an empty path costs
    // nothing.
    ExchangeLog exchangeLog(log);

    // Progress is drawn only without --quiet and when standard error is a terminal.
    const bool progress = WantProgress(parser.isSet(o.Quiet));
    if (ports.size() > 1) {
        FleetOptions fleet;
        fleet.Force = parser.isSet(o.Force);
        fleet.Verify = parser.isSet(o.Verify);
        fleet.Progress = progress;
        fleet.KeepSerial = keepSerial;
        fleet.Serials = serials;
        fleet.Settings = context.Settings;
        // ReportFleet prints each port's details and result line, then returns the highest exit
        // code among the ports.
        return ReportFleet(WriteFleet(ports, fleet, target));
    }
    OneRadio radio;
    radio.Port = port;
    // Each port is used with the line settings kept for it in the program's settings.
    radio.Lines = KeptLines(context.Settings, port);
    radio.Serial = serials.value(0);
    radio.KeepSerial = keepSerial;
    // TellSerial is set only when a serial option was named explicitly; the one-port default of
    // sending the file's serial prints no serial line.
    radio.TellSerial = serialChoices > 0;
    radio.Force = parser.isSet(o.Force);
    radio.Verify = parser.isSet(o.Verify);
    radio.Progress = progress;
    // Finish writes the kept log after the exchange. If that write fails, the exit code is raised
    // to at least ExitFile.
    return exchangeLog.Finish(WriteOneRadio(target, radio, exchangeLog));
}

} // namespace kx5n::cli
