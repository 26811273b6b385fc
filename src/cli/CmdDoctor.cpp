// kx5n-cli doctor: what stands between the program and the radio. The system around the cable
// first, then each port's line check; one finding per line, with its cause and its remedy.

#include "CliCommands.h"
#include "CliCommon.h"
#include "PortDoctor.h"
#include "SysInfo.h"

#include <QCommandLineParser>
#include <QEventLoop>
#include <QProcessEnvironment>

namespace kx5n::cli {

namespace {

// Both the parser and the table of commands take their options from this one struct, so a
// command's help and its accepted options stay the same list.
struct DoctorOptions {
    // Each repetition of --port adds one value, and parser.values() returns them all in order.
    QCommandLineOption Port{QStringLiteral("port"),
                            QStringLiteral("Check this port (a device such as /dev/ttyUSB0 or "
                                           "ttyUSB0) instead of every port; repeat it for more."),
                            QStringLiteral("DEV")};

    QList<QCommandLineOption> All() const { return {Port}; }
};

} // namespace

QList<QCommandLineOption> CmdDoctorOptions() {
    return DoctorOptions().All();
}

// Parses the arguments, then runs one DoctorRun inside a local event loop, printing each finding
// as it is found, and maps whether a radio answered to the exit status.
int CmdDoctor(const CliContext& context, const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Finds what stands between the program and the radio, and says what to do about it.\n"
        "First the system around the cable (adapters and their drivers, permissions, programs "
        "holding a port, services probing it), then, for each port given with --port (or else "
        "every port the system lists), the identity handshake of a read under each setting of "
        "the DTR and RTS lines: a radio that answers, an echoing cable, noise or silence. "
        "Nothing is written to a radio. One finding per line: what it concerns, what was found, "
        "and after the arrow what to do.\n"
        "When a radio answers the program's own port (SysInfo.Ini's Com) under other lines than "
        "those kept for it, the setting is kept there and read, write and Find Radio use it; "
        "for any other port the line says how to keep it.\n"
        "Exit status 0 when a radio answered, 3 when no port works."));
    const DoctorOptions o;
    parser.addOptions(o.All());
    // When ParseArguments returns false, the command ends with ExitOk and runs no check.
    if (!ParseArguments(parser, args)) {
        return ExitOk;
    }
    // The doctor takes no positional argument; args[0] is the command's own name, used in the
    // message.
    if (!parser.positionalArguments().isEmpty()) {
        throw CliError(ExitUsage, QStringLiteral("%1: unexpected argument '%2'")
                                      .arg(args[0], parser.positionalArguments().first()));
    }
    const TLanguage& messages = context.Messages();

    // The environment is read once and given to the run twice: to find the system root and as the
    // environment itself.
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    SystemDoctorInput system;
    system.Root = SystemRoot(environment);
    // Without --port this list is empty, which the description promises means every port the
    // system lists.
    system.Ports = parser.values(o.Port);
    system.Environment = environment;
    DoctorRun run(system, context.Settings, messages);
    // The run calls this callback when it has a line setting to keep; the boolean returned says
    // whether it was stored.
    run.KeepLinesWith([&context](const LineSetting& lines) {
        // The context is const, so the settings are copied, only their PortLines replaced, and the
        // copy saved.
        ProgramSettings settings = context.Settings;
        settings.PortLines = lines;
        // A setting that cannot be stored is told; the radio answered all the same.
        try {
            SaveSysInfo(settings);
        } catch (const Error& e) {
            PrintErr(e.message());
            return false;
        }
        return true;
    });
    // Both connections are made before Start, so a finding or the end sent during Start still
    // reaches its slot.
    QEventLoop loop;
    QObject::connect(&run, &DoctorRun::Found, &loop, [&messages](const DoctorFinding& finding) {
        PrintOut(DoctorFindingText(finding, messages));
    });
    QObject::connect(&run, &DoctorRun::Finished, &loop, &QEventLoop::quit);
    run.Start();
    // If the run finished within Start, quit() has already come and gone, and exec() would then
    // wait for a Finished that never comes again.
    if (run.Running()) {
        loop.exec();
    }
    // ExitLink is the status the description gives as 3 when no port works.
    return run.RadioAnswered() ? ExitOk : ExitLink;
}

} // namespace kx5n::cli
