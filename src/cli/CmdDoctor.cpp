// kx5n-cli doctor: what stands between the program and the radio. The system around the cable
// first, then each port's line check; one finding per line, with its cause and its remedy.

#include "CliCommands.h"
#include "CliCommon.h"
#include "LineCheck.h"
#include "LinkHost.h"
#include "PortDoctor.h"
#include "PortProbe.h"
#include "SysInfo.h"
#include "SystemDoctor.h"

#include <QCommandLineParser>
#include <QDir>
#include <QEventLoop>
#include <QProcessEnvironment>

namespace kx5n::cli {

namespace {

struct DoctorOptions {
    QCommandLineOption Port{QStringLiteral("port"),
                            QStringLiteral("Check this port (a device such as /dev/ttyUSB0 or "
                                           "ttyUSB0) instead of every port; repeat it for more."),
                            QStringLiteral("DEV")};

    QList<QCommandLineOption> All() const { return {Port}; }
};

// Runs the line check of one port to its end, printing each finding as it comes.
LineCheckResult CheckLine(const QString& port, const LineSetting& first,
                          const TLanguage& messages) {
    LineCheck check(port, messages);
    check.SetFirstSetting(first);
    LineCheckResult result;
    QEventLoop loop;
    QObject::connect(&check, &LineCheck::Found, &loop, [&messages](const DoctorFinding& finding) {
        PrintOut(DoctorFindingText(finding, messages));
    });
    QObject::connect(&check, &LineCheck::Finished, &loop,
                     [&loop, &result](const LineCheckResult& found) {
                         result = found;
                         loop.quit();
                     });
    check.Start();
    loop.exec();
    return result;
}

} // namespace

QList<QCommandLineOption> CmdDoctorOptions() {
    return DoctorOptions().All();
}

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
    if (!ParseArguments(parser, args)) {
        return ExitOk;
    }
    if (!parser.positionalArguments().isEmpty()) {
        throw CliError(ExitUsage, QStringLiteral("%1: unexpected argument '%2'")
                                      .arg(args[0], parser.positionalArguments().first()));
    }
    const TLanguage& messages = context.Messages();
    const QStringList asked = parser.values(o.Port);

    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    SystemDoctorInput system;
    system.Root = SystemRoot(environment);
    system.Ports = asked;
    system.Environment = environment;
    for (const DoctorFinding& finding : DiagnoseSystem(system, messages)) {
        PrintOut(DoctorFindingText(finding, messages));
    }

    const QStringList ports = DoctorPorts(asked, system.Root);
    if (ports.isEmpty() && QDir(system.Root) == QDir::root()) {
        PrintOut(
            DoctorFindingText(DoctorFinding{FindingKind::Problem, QStringLiteral("ports"),
                                            messages.DoctorNoPorts, messages.DoctorNoPortsRemedy},
                              messages));
        return ExitLink;
    }
    ProgramSettings settings = context.Settings;
    bool answered = false;
    for (const QString& port : ports) {
        const LineCheckResult result = CheckLine(port, KeptLines(settings, port), messages);
        answered = answered || result.RadioAnswered;
        const LineKeeping keeping = KeepFoundLines(settings, port, result, messages);
        if (keeping.Keep) {
            settings.PortLines = keeping.Setting;
            // A setting that cannot be stored is told; the radio answered all the same.
            try {
                SaveSysInfo(settings);
            } catch (const Error& e) {
                PrintErr(e.message());
                continue;
            }
        }
        if (keeping.Finding) {
            PrintOut(DoctorFindingText(*keeping.Finding, messages));
        }
    }
    return answered ? ExitOk : ExitLink;
}

} // namespace kx5n::cli
