// The desktop program: the data module first, then the main window (with the data file given, if
// any), then the event loop; or, given --export-pdf, the report written to a file without a
// window; or, given --help or --version, a text and no window at all, so neither needs a display.
#include "InputFile.h"
#include "MessageText.h"
#include "QtMessages.h"
#include "Version.h"
#include "app/ExportPdf.h"
#include "app/MainWindow.h"
#include "app/Startup.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QLocale>
#include <QTextStream>

#include <cstdio>

int main(int argc, char* argv[]) {
    using Mode = kx5n::TCommandLine::Mode;
    // The user meets messages in boxes; the toolkit's notes stay off the terminal that started
    // the program.
    kx5n::FilterQtMessages();
    // A name Qt cannot carry byte for byte would read or write another file than the one given.
    const QString unfaithful = kx5n::UnfaithfulArgument(argc, argv);
    if (!unfaithful.isEmpty()) {
        QTextStream(stderr) << "kx5n: " << unfaithful << '\n';
        return kx5n::kExitFailed;
    }
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const kx5n::TCommandLine line = kx5n::ParseCommandLine(arguments);
    if (line.Action == Mode::Help) {
        QTextStream(stdout) << kx5n::CommandLineUsage();
        return kx5n::kExitOk;
    }
    if (line.Action == Mode::Version) {
        QTextStream(stdout) << "kx5n " << kx5n::kVersion << '\n';
        return kx5n::kExitOk;
    }
    if (line.Action == Mode::Refused) {
        QTextStream(stderr) << "kx5n: " << kx5n::VisibleMessage(line.Problem) << "\n\n"
                            << kx5n::CommandLineUsage();
        return kx5n::kExitFailed;
    }
    if (line.Action == Mode::ExportPdf)
        kx5n::UseOffscreenPlatform();

    // The command line has been read in full: the toolkit is given none of it to interpret.
    int toolkitArgc = 1;
    if (line.Action == Mode::ExportPdf) {
        // The report is painted from the configuration: without the widget library's application
        // object, a widget made by mistake would stop the export at once.
        QGuiApplication app(toolkitArgc, argv);
        QGuiApplication::setApplicationName(QStringLiteral("kx5n"));
        QLocale::setDefault(QLocale::system());
        QTextStream errors(stderr);
        return kx5n::RunExportPdf(line, QCoreApplication::applicationDirPath(), errors);
    }
    QApplication app(toolkitArgc, argv);
    QApplication::setApplicationName(QStringLiteral("kx5n"));
    // The application title is not set as the toolkit's display name: that would be appended
    // to every window caption, which the windows set in full themselves.
    QApplication::setDesktopFileName(QStringLiteral("org.kx5n.kx5n"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/kx5n.png")));
    // Frequencies are shown and typed with the user's own decimal separator.
    QLocale::setDefault(QLocale::system());

    // The file's whole path: the caption and the next Save name the file the user meant,
    // whatever folder the program later looks in.
    const QString dataFile =
        line.Input.isEmpty() ? QString() : QFileInfo(line.Input).absoluteFilePath();
    const auto mainFrm = kx5n::OpenMainWindow(QCoreApplication::applicationDirPath(), {}, dataFile);
    return QApplication::exec();
}
