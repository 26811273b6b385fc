// kx5n-cli: scripted access to data files and radios through the same library as the windows.

#include "CliCommands.h"
#include "CliCommon.h"
#include "Clock.h"
#include "InputFile.h"
#include "ProgramStart.h"
#include "QtMessages.h"
#include "Version.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>

#include <new>

using namespace kx5n;
using namespace kx5n::cli;

namespace {

// Reproducible output: "now" is the instant the environment names, shown in local time.
ClockFunction SourceDateClock() {
    const QByteArray epoch = qgetenv("SOURCE_DATE_EPOCH");
    if (epoch.isEmpty()) {
        return SystemNow;
    }
    bool ok = false;
    const qint64 seconds = epoch.trimmed().toLongLong(&ok);
    if (!ok) {
        throw CliError(ExitUsage, QStringLiteral("SOURCE_DATE_EPOCH is not a number of seconds: %1")
                                      .arg(QString::fromLocal8Bit(epoch)));
    }
    return [seconds] { return QDateTime::fromSecsSinceEpoch(seconds).toLocalTime(); };
}

int Run(const CliContext& context, const QStringList& arguments) {
    const QString name = arguments.value(1);
    if (name == QLatin1String("-h") || name == QLatin1String("--help") ||
        name == QLatin1String("help")) {
        PrintOut(CliUsage());
        return ExitOk;
    }
    if (name == QLatin1String("--version")) {
        PrintOut(QStringLiteral("kx5n-cli %1").arg(QCoreApplication::applicationVersion()));
        return ExitOk;
    }
    const TCliCommand* command = FindCliCommand(name);
    if (!command) {
        PrintErr(name.isEmpty() ? QStringLiteral("kx5n-cli: no command given")
                                : QStringLiteral("kx5n-cli: unknown command '%1'").arg(name));
        PrintErr(CliUsage());
        return ExitUsage;
    }
    QStringList args = arguments.mid(2);
    args.prepend(QStringLiteral("kx5n-cli ") + name);
    return command->Run(context, args);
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
    // English until the settings name another language.
    CliContext context;
    try {
        ProgramStart start = ReadProgramStart(QCoreApplication::applicationDirPath());
        context.Settings = start.Settings;
        context.Language = start.Language;
        // A name Qt cannot carry byte for byte would make the tool read or write another file.
        const QString unfaithful = UnfaithfulArgument(argc, argv);
        if (!unfaithful.isEmpty()) {
            PrintErr(QStringLiteral("kx5n-cli: ") + unfaithful);
            return ExitUsage;
        }
        context.Clock = SourceDateClock();
        return Run(context, QCoreApplication::arguments());
    } catch (const std::bad_alloc&) {
        // The command is abandoned before it wrote anything: files are replaced only whole.
        PrintErr(context.Messages().OutOfMemory);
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
