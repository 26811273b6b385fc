#include "CliCommon.h"

#include "DataFile.h"
#include "Globals.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace kx5n::cli {

void PrintOut(const QString& text) {
    std::fputs((text + QLatin1Char('\n')).toUtf8().constData(), stdout);
}

void PrintErr(const QString& text) {
    std::fflush(stdout);
    std::fputs((text + QLatin1Char('\n')).toUtf8().constData(), stderr);
}

bool ParseArguments(QCommandLineParser& parser, const QStringList& args) {
    const QCommandLineOption help = parser.addHelpOption();
    if (!parser.parse(args)) {
        throw CliError(ExitUsage, QStringLiteral("%1: %2").arg(args.value(0), parser.errorText()));
    }
    if (parser.isSet(help)) {
        // helpText() names the program as it was started; the subcommand belongs in the usage.
        QString text = parser.helpText();
        text.replace(QCoreApplication::arguments().value(0), args.value(0));
        std::fputs(text.toUtf8().constData(), stdout);
        return false;
    }
    return true;
}

QString OneFileArgument(const QCommandLineParser& parser, const QString& what) {
    const QStringList files = parser.positionalArguments();
    if (files.size() != 1) {
        throw CliError(ExitUsage,
                       QStringLiteral("%1 expects one file, got %2").arg(what).arg(files.size()));
    }
    return files.first();
}

void LoadDataFile(const QString& path) {
    ReadResult result = ReadResult::UnknownModel;
    try {
        result = ReadDataFile(path);
    } catch (const ConvertError& e) {
        // A damaged header is a fault of the file, not of what the user typed.
        throw CliError(ExitFile, QStringLiteral("%1: %2").arg(path, e.message()));
    }
    if (result == ReadResult::UnknownModel) {
        throw CliError(ExitFile, gLanguage.ModError);
    }
}

} // namespace kx5n::cli
