// kx5n-cli: scripted access to data files and radios through the same library as the windows.

#include "CliCommon.h"
#include "Clock.h"
#include "Globals.h"
#include "InputFile.h"
#include "LinkHost.h"
#include "QtMessages.h"
#include "Version.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>

#include <functional>
#include <map>
#include <new>

using namespace kx5n;
using namespace kx5n::cli;

namespace {

const char kUsage[] = R"(Usage: kx5n-cli <command> [options]

Commands:
  new   [--model CODE] [--band TEXT] [--limits LO-HI] -o FILE   a new configuration
  info  FILE [--json]                                           model, band, serial, times
  dump  FILE [--json]                                           channels, FM and settings
  set   FILE [-o OUT] OPERATION...                              change values in a file
  batch FILE [-o OUT] [--from N --to M] [--clear] [FILL...]     fill or clear channels
  channels FILE [-o OUT] OP                                     insert, delete, move, sort
  diff  A B [--json]                                            what differs between two files
  export-csv FILE [-o OUT.csv]                                  channels as channel CSV
  import-csv FILE CSV [-o OUT] [--renumber FIRST] [--clear-others] [--strict]
                                                                channel CSV into channels
  ports [--details | --probe [--port DEV]...]                   serial ports; which has a radio
  read  --port PORT -o FILE [--verify] [--no-backup] [--quiet] [--log LOG]
                                                                radio into a data file
  write --port PORT... FILE [--force] [--verify] [--quiet] [--log LOG]
        [--keep-serial | --same-serial | --serial-from TEXT]    data file into radios

Run "kx5n-cli <command> --help" for the options of a command, "kx5n-cli --version" for the
tool's version.
Exit codes: 0 success, 1 bad arguments or values, 2 file errors or unknown model,
3 link failures, 4 verify mismatch; diff: 0 equal, 1 different, 2 trouble.)";

using Command = std::function<int(const QStringList&)>;

const std::map<QString, Command>& Commands() {
    static const std::map<QString, Command> commands = {
        {QStringLiteral("new"), CmdNew},
        {QStringLiteral("info"), CmdInfo},
        {QStringLiteral("dump"), CmdDump},
        {QStringLiteral("set"), CmdSet},
        {QStringLiteral("batch"), CmdBatch},
        {QStringLiteral("channels"), CmdChannels},
        {QStringLiteral("diff"), CmdDiff},
        {QStringLiteral("export-csv"), CmdExportCsv},
        {QStringLiteral("import-csv"), CmdImportCsv},
        {QStringLiteral("ports"), CmdPorts},
        {QStringLiteral("read"), CmdRead},
        {QStringLiteral("write"), CmdWrite},
    };
    return commands;
}

// Reproducible output: "now" is the instant the environment names, shown in local time.
void InstallSourceDateClock() {
    const QByteArray epoch = qgetenv("SOURCE_DATE_EPOCH");
    if (epoch.isEmpty()) {
        return;
    }
    bool ok = false;
    const qint64 seconds = epoch.trimmed().toLongLong(&ok);
    if (!ok) {
        throw CliError(ExitUsage, QStringLiteral("SOURCE_DATE_EPOCH is not a number of seconds: %1")
                                      .arg(QString::fromLocal8Bit(epoch)));
    }
    SetClock([seconds] { return QDateTime::fromSecsSinceEpoch(seconds).toLocalTime(); });
}

int Run(const QStringList& arguments) {
    const QString name = arguments.value(1);
    if (name == QLatin1String("-h") || name == QLatin1String("--help") ||
        name == QLatin1String("help")) {
        PrintOut(QString::fromLatin1(kUsage));
        return ExitOk;
    }
    if (name == QLatin1String("--version")) {
        PrintOut(QStringLiteral("kx5n-cli %1").arg(QCoreApplication::applicationVersion()));
        return ExitOk;
    }
    const auto command = Commands().find(name);
    if (command == Commands().end()) {
        PrintErr(name.isEmpty() ? QStringLiteral("kx5n-cli: no command given")
                                : QStringLiteral("kx5n-cli: unknown command '%1'").arg(name));
        PrintErr(QString::fromLatin1(kUsage));
        return ExitUsage;
    }
    QStringList args = arguments.mid(2);
    args.prepend(QStringLiteral("kx5n-cli ") + name);
    return command->second(args);
}

} // namespace

int main(int argc, char** argv) {
    // Scripts read standard error: only the tool's own lines belong there.
    FilterQtMessages();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kx5n-cli"));
    QCoreApplication::setApplicationVersion(QLatin1String(kVersion));
    // Scripts parse what the tool prints: "145.50000" whatever the user's locale says.
    QLocale::setDefault(QLocale::c());
    try {
        InitDataModule(QCoreApplication::applicationDirPath());
        // A name Qt cannot carry byte for byte would make the tool read or write another file.
        const QString unfaithful = UnfaithfulArgument(argc, argv);
        if (!unfaithful.isEmpty()) {
            PrintErr(QStringLiteral("kx5n-cli: ") + unfaithful);
            return ExitUsage;
        }
        InstallSourceDateClock();
        return Run(QCoreApplication::arguments());
    } catch (const std::bad_alloc&) {
        // The command is abandoned before it wrote anything: files are replaced only whole.
        PrintErr(gLanguage.OutOfMemory);
        return ExitFile;
    } catch (const CliError& e) {
        PrintErr(e.message());
        return e.Code();
    } catch (const FileError& e) {
        PrintErr(e.message());
        return ExitFile;
    } catch (const ConvertError& e) {
        PrintErr(e.message());
        return ExitUsage;
    } catch (const Error& e) {
        PrintErr(e.message());
        return ExitUsage;
    }
}
