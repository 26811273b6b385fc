/*
 * Reads the command line and, for --export-pdf, writes the report or the channel list as a PDF
 * without a window. ParseCommandLine turns the arguments into a TCommandLine: Help or Version at
 * once, Refused with a problem text, ExportPdf, or the mode that opens the window. RunExportPdf
 * then reads the settings, optionally picks a language by name, starts a new configuration, loads
 * the input file over it and saves the PDF. Each failure is written to errors and ends in
 * kExitFailed. UseOffscreenPlatform takes effect only before the Qt application object exists,
 * since Qt reads QT_QPA_PLATFORM when that object starts.
 */
#include "ExportPdf.h"

#include "ChannelList.h"
#include "Clock.h"
#include "DataFile.h"
#include "Errors.h"
#include "LanguageCatalogue.h"
#include "MessageText.h"
#include "ProgramStart.h"
#include "ReportRenderer.h"
#include "ReportSections.h"
#include "SafeSave.h"
#include "SysInfo.h"

#include <QFileInfo>
#include <QTextStream>

#include <new>
#include <optional>

namespace kx5n {

namespace {

const QString kExportOption = QStringLiteral("--export-pdf");
const QString kLanguageOption = QStringLiteral("--language");
const QString kChannelListOption = QStringLiteral("--channel-list");

// Only Action and Problem are set; every other field keeps its default.
TCommandLine Refuse(const QString& problem) {
    TCommandLine line;
    line.Action = TCommandLine::Mode::Refused;
    line.Problem = problem;
    return line;
}

// The value of an option given as "--option VALUE" or "--option=VALUE" at arguments[i]; i moves
// past what was read. No value when the argument is another option.
std::optional<QString> OptionValue(const QStringList& arguments, qsizetype& i,
                                   const QString& option) {
    // With option --language, "--language=Chinese" gives Chinese and leaves i alone. "--language
    // Chinese" moves i to the next argument and returns it, even if it starts with '-'. A bare
    // "--language" as the last argument gives an empty string, which callers treat as missing.
    // "--languages" gives nothing.
    const QString& argument = arguments.at(i);
    if (argument.startsWith(option + QLatin1Char('=')))
        return argument.mid(option.size() + 1);
    if (argument != option)
        return std::nullopt;
    if (i + 1 >= arguments.size())
        return QString();
    ++i;
    return arguments.at(i);
}

// Requiring "=" after the name keeps --language from matching a longer option such as --languages.
bool IsOption(const QString& argument, const QString& option) {
    return argument == option || argument.startsWith(option + QLatin1Char('='));
}

// Makes the language of SysInfo.Ini's list named name (in any case) the current one of start.
// False when the list does not hold it or its file is missing.
bool ChooseLanguage(ProgramStart& start, const QString& name, QString& problem) {
    ProgramSettings& settings = start.Settings;
    QStringList displayNames;
    QStringList languageNames;
    ReadLanguageNames(settings, displayNames, languageNames);
    // The position i in languageNames is what LanguageIndex stores on success.
    for (qsizetype i = 0; i < languageNames.size(); ++i) {
        if (languageNames.at(i).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        const QString file = LanguageFilePath(settings, languageNames.at(i));
        if (!QFileInfo::exists(file)) {
            problem = QStringLiteral("the language file '%1' is missing").arg(file);
            return false;
        }
        // The list's own spelling is stored, not the user's, so "--language english" selects the
        // name exactly as SysInfo.Ini lists it.
        settings.LanguageName = languageNames.at(i);
        settings.LanguageIndex = int(i);
        // start.Language is replaced only after the file is known to exist, so on either failure
        // start is left unchanged.
        start.Language = LanguageCatalogue::Current(settings);
        return true;
    }
    problem = QStringLiteral("unknown language '%1'; SysInfo.Ini lists: %2")
                  .arg(name, languageNames.join(QStringLiteral(", ")));
    return false;
}

// The configuration of the data file at path replaces the new one in all. Throws Error with the
// message for the user, naming the file.
void LoadInput(TALL& all, const TLanguage& messages, const QString& path) {
    // FileOrPipe accepts a pipe as well as a plain file, unlike the CSV reader's FileOnly.
    const QByteArray bytes = ReadDataFileInput(path, messages, InputKinds::FileOrPipe);
    ReadResult result = ReadResult::UnknownModel;
    try {
        result = ReadDataFileBytes(all, bytes, path);
    } catch (const ConvertError& e) {
        // ConvertError becomes Error, the type RunExportPdf catches, with the path in front of its
        // message.
        throw Error(QStringLiteral("%1: %2").arg(path, e.message()));
    }
    // A file that reads without error but names an unknown model is refused too, its reason worked
    // out from the bytes.
    if (result == ReadResult::UnknownModel) {
        throw Error(
            QStringLiteral("%1\n%2: %3").arg(messages.ModError, path, UnknownModelReason(bytes)));
    }
}

} // namespace

TCommandLine ParseCommandLine(const QStringList& arguments) {
    TCommandLine line;
    bool exporting = false;
    bool optionsEnded = false;
    QStringList files;
    // Help and Version end parsing at once, unless an earlier argument was already refused or they
    // come after "--". For example, "a.dat --version" prints the version, while "-- --version"
    // makes --version a file name.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (!optionsEnded &&
            (argument == QLatin1String("--help") || argument == QLatin1String("-h"))) {
            TCommandLine help;
            help.Action = TCommandLine::Mode::Help;
            return help;
        }
        if (!optionsEnded && argument == QLatin1String("--version")) {
            TCommandLine version;
            version.Action = TCommandLine::Mode::Version;
            return version;
        }
        // A lone "-" counts as a file name, the standard input. After "--" every argument does,
        // even one starting with "-".
        if (optionsEnded || argument == QLatin1String("-") ||
            !argument.startsWith(QLatin1Char('-'))) {
            files << argument;
        } else if (argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (IsOption(argument, kExportOption)) {
            if (exporting)
                return Refuse(QStringLiteral("%1 is given twice").arg(kExportOption));
            // The value is taken as given: "--export-pdf --channel-list" makes --channel-list the
            // output name.
            line.Output = OptionValue(arguments, i, kExportOption).value_or(QString());
            if (line.Output.isEmpty())
                return Refuse(QStringLiteral("%1 needs the name of a PDF file").arg(kExportOption));
            exporting = true;
        } else if (argument == kChannelListOption) {
            if (line.ChannelList)
                return Refuse(QStringLiteral("%1 is given twice").arg(kChannelListOption));
            line.ChannelList = true;
        } else if (IsOption(argument, kLanguageOption)) {
            if (!line.Language.isEmpty())
                return Refuse(QStringLiteral("%1 is given twice").arg(kLanguageOption));
            line.Language = OptionValue(arguments, i, kLanguageOption).value_or(QString());
            if (line.Language.isEmpty())
                return Refuse(QStringLiteral("%1 needs a language name").arg(kLanguageOption));
        } else {
            return Refuse(QStringLiteral("unknown option '%1'").arg(argument));
        }
    }
    // Files are gathered first so the refusal can name all of them.
    if (files.size() > 1)
        return Refuse(QStringLiteral("more than one data file: '%1'")
                          .arg(files.join(QStringLiteral("', '"))));
    // value(0) gives an empty string when no file was named, which later means a new
    // configuration.
    line.Input = files.value(0);
    if (!exporting) {
        if (line.ChannelList)
            return Refuse(
                QStringLiteral("%1 is taken only with %2").arg(kChannelListOption, kExportOption));
        if (!line.Language.isEmpty())
            return Refuse(
                QStringLiteral("%1 is taken only with %2").arg(kLanguageOption, kExportOption));
        // The window reads a data file by its name; a terminal's input it cannot wait for.
        if (line.Input == QLatin1String("-"))
            return Refuse(
                QStringLiteral("standard input ('-') is read only with %1").arg(kExportOption));
        // Action is left as constructed, unlike the export path below.
        return line;
    }
    line.Action = TCommandLine::Mode::ExportPdf;
    return line;
}

QString CommandLineUsage() {
    return QStringLiteral(
        "Usage: kx5n [FILE.dat]\n"
        "       kx5n --export-pdf OUT.pdf [--language NAME] [FILE.dat]\n"
        "       kx5n --export-pdf OUT.pdf --channel-list [--language NAME] [FILE.dat]\n"
        "\n"
        "Without --export-pdf the program opens its main window, with FILE.dat in it\n"
        "when one is given.\n"
        "\n"
        "  --export-pdf OUT.pdf  write the printed report of FILE.dat, or of a new\n"
        "                        configuration, to OUT.pdf and exit; no window is shown\n"
        "                        and no display is needed\n"
        "  --channel-list        write the channel list instead: one line per channel\n"
        "                        in use, on landscape pages\n"
        "  --language NAME       the report's language, one of those SysInfo.Ini lists\n"
        "                        (English, Chinese); the chosen language when not given\n"
        "  -h, --help            show this text\n"
        "      --version         show the program's version\n"
        "\n"
        "Exit codes: 0 success; 2 bad arguments, or in an export a data file that\n"
        "cannot be read or names an unknown model, or a PDF file that cannot be written.\n"
        "The window refuses such a data file with a message and starts without it.\n");
}

void UseOffscreenPlatform() {
    // An export shows nothing, so it needs no display even where one exists; a platform the
    // user named is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

int RunExportPdf(const TCommandLine& line, const QString& programFolder, QTextStream& errors) {
    // Each message becomes one line starting "kx5n: " and is flushed at once, so it shows even if
    // the process exits right after.
    const auto report = [&errors](const QString& message) {
        errors << QStringLiteral("kx5n: ") << VisibleMessage(message) << QLatin1Char('\n');
        errors.flush();
    };
    ProgramStart start;
    try {
        start = ReadProgramStart(programFolder);
    } catch (const Error& e) {
        // As at the program's start: unreadable settings leave the defaults.
        report(e.message());
    }
    try {
        QString problem;
        // A language named on the line replaces the settings' choice for this run; nothing here
        // saves start.Settings.
        if (!line.Language.isEmpty() && !ChooseLanguage(start, line.Language, problem)) {
            report(problem);
            return kExitFailed;
        }
        // The report's texts come from the chosen language's catalogue.
        const QDateTime now = SystemNow();
        TALL all;
        // The new configuration comes first, so without input the PDF shows its defaults, and with
        // input LoadInput replaces it.
        StartNewConfiguration(all, now);
        if (!line.Input.isEmpty())
            LoadInput(all, start.Language.Messages(), line.Input);
        // now is read once, so the new configuration and the PDF carry the same time.
        const QByteArray pdf = line.ChannelList
                                   ? ChannelListPdf(ChannelListOf(all, start.Language), now)
                                   : ReportPdf(GatherReport(all, start.Language), now);
        SaveFileBytes(line.Output, pdf, QStringLiteral("PDF file"));
    } catch (const Error& e) {
        report(e.message());
        return kExitFailed;
    } catch (const std::bad_alloc&) {
        report(start.Language.Messages().OutOfMemory);
        return kExitFailed;
    }
    return kExitOk;
}

} // namespace kx5n
