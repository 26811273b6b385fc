#pragma once
// The desktop program's command line. Without arguments the program opens its main window, and
// with one data file the window with that file in it;
// --export-pdf writes the report that Print Preview shows (or, with --channel-list, the channel
// list) to a PDF file without showing any window, for scripts and machines without a display;
// --help and --version print and exit.

#include <QString>
#include <QStringList>

class QTextStream;

namespace kx5n {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 2;

struct TCommandLine {
    enum class Mode {
        Desktop,   // no arguments or a data file (Input): the main window
        Help,      // --help: the usage text on standard output
        Version,   // --version: the program's name and version on standard output
        ExportPdf, // --export-pdf OUT [--channel-list] [--language NAME] [FILE]
        Refused,   // anything else: Problem says why
    };
    Mode Action = Mode::Desktop;
    QString Output;           // the PDF file to write
    QString Language;         // a language name as SysInfo.Ini lists it; empty keeps the stored one
    QString Input;            // the data file as given; empty for a new configuration
    bool ChannelList = false; // the channel list in place of the report
    QString Problem;
};

// arguments without the program's name.
TCommandLine ParseCommandLine(const QStringList& arguments);

QString CommandLineUsage();

// Chooses the toolkit's offscreen platform unless the environment names one: an export shows no
// window, so it runs alike with or without a display. Call before the application object exists.
void UseOffscreenPlatform();

// Runs an export from the configuration alone, without a widget (a QGuiApplication suffices),
// reading SysInfo.Ini and the language files of programFolder. Messages go to errors. Returns
// kExitOk, or kExitFailed when the data file cannot be read or names an unknown model, the language
// is not one of the listed ones, or the PDF file cannot be written.
int RunExportPdf(const TCommandLine& line, const QString& programFolder, QTextStream& errors);

} // namespace kx5n
