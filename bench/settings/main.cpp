// Opens each settings window many times over a new configuration and prints the median time
// from construction until it shows the image (made, shown, translated when Chinese is on, and
// filled), and the slowest run. Asserts nothing.
//
//   bench_settings [--runs N] [--chinese RESOURCES]
//
// --chinese copies the language files from RESOURCES and translates every window, as the
// program does when a language other than the first is chosen.

#include "Clock.h"
#include "ProgramStart.h"
#include "SysInfo.h"
#include "common/ConfigDocument.h"
#include "common/UiContext.h"
#include "common/UiServices.h"
#include "editors/settings/FmRadioWindow.h"
#include "editors/settings/KeyFunctionWindow.h"
#include "editors/settings/OptionalFunctionWindow.h"
#include "editors/settings/ScanWindow.h"
#include "editors/settings/VoxFunctionWindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using namespace kx5n;

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("runs per window"),
                                        QStringLiteral("n"), QStringLiteral("50"));
    const QCommandLineOption chineseOption(QStringLiteral("chinese"),
                                           QStringLiteral("translate, with the language files "
                                                          "of this folder"),
                                           QStringLiteral("resources"));
    parser.addOption(runsOption);
    parser.addOption(chineseOption);
    parser.process(app);
    const int runs = std::max(1, parser.value(runsOption).toInt());

    QTemporaryDir programDir;
    if (parser.isSet(chineseOption)) {
        for (const char* name : {"English.Ini", "Chinese.Ini"}) {
            QFile::copy(parser.value(chineseOption) + QLatin1Char('/') + QLatin1String(name),
                        programDir.filePath(QLatin1String(name)));
        }
    }
    ProgramStart start = ReadProgramStart(programDir.path());
    if (parser.isSet(chineseOption)) {
        start.Settings.LanguageIndex = 1;
        start.Settings.LanguageName = QStringLiteral("Chinese");
        start.Language = LanguageCatalogue::Current(start.Settings);
    }

    TUiServices services;
    ConfigDocument document(services, start.Language);
    StartNewConfiguration(document.Config(), kx5n::SystemNow());
    const TUiContext context{document, start.Settings, start.Language, services};
    const struct {
        const char* name;
        std::function<QWidget*()> make;
    } windows[] = {
        {"optional functions", [&context] { return new OptionalFunctionWindow(context); }},
        {"key functions", [&context] { return new KeyFunctionWindow(context); }},
        {"vox", [&context] { return new VoxFunctionWindow(context); }},
        {"scan", [&context] { return new ScanWindow(context); }},
        {"fm radio", [&context] { return new FmRadioWindow(context); }},
    };
    // The windows open inside a shown window, as they do in the main window's workspace.
    QWidget host;
    host.resize(800, 600);
    host.show();
    QTextStream out(stdout);
    out << "opening a settings window, " << runs << " runs each"
        << (parser.isSet(chineseOption) ? ", Chinese" : "") << "\n";
    for (const auto& window : windows) {
        std::vector<double> ms;
        ms.reserve(std::size_t(runs));
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer clock;
            clock.start();
            std::unique_ptr<QWidget> w(window.make());
            w->setParent(&host);
            w->show(); // the first show fills it from the image
            ms.push_back(double(clock.nsecsElapsed()) / 1e6);
            w.reset();
            QCoreApplication::processEvents();
        }
        std::sort(ms.begin(), ms.end());
        out << QStringLiteral("  %1 median %2 ms, slowest %3 ms\n")
                   .arg(QLatin1String(window.name), -20)
                   .arg(ms[ms.size() / 2], 0, 'f', 3)
                   .arg(ms.back(), 0, 'f', 3);
    }
    return 0;
}
