// How long the report of a full configuration (108 channels, 28 pages) takes: its tables
// gathered from the configuration, the tables drawn into a PDF, the one-sheet channel list drawn
// into a PDF, and kx5n --export-pdf of the same configuration as a whole process, program start
// included. Prints the median, minimum and maximum of each.
//
//   bench_report [--runs N]

#include "BatchFill.h"
#include "ChannelList.h"
#include "Clock.h"
#include "DataFile.h"
#include "ProgramStart.h"
#include "ReportRenderer.h"
#include "ReportSections.h"
#include "TALL.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// Runs step runs times; the times in milliseconds, sorted. Stops the program when a step fails.
std::vector<double> Measure(int runs, const std::function<bool()>& step) {
    std::vector<double> ms;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        if (!step()) {
            QTextStream(stderr) << "run " << run + 1 << " failed\n";
            std::exit(1);
        }
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms;
}

void Print(const char* what, const std::vector<double>& ms) {
    QTextStream(stdout) << what << ", " << ms.size() << " runs: median "
                        << QString::number(ms[ms.size() / 2], 'f', 1) << " ms, min "
                        << QString::number(ms.front(), 'f', 1) << " ms, max "
                        << QString::number(ms.back(), 'f', 1) << " ms\n";
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("runs"),
                                        QStringLiteral("n"), QStringLiteral("10"));
    parser.addOption(runsOption);
    parser.process(app);
    const int runs = std::max(1, parser.value(runsOption).toInt());

    // The program's folder as an installation has it, and a data file with every channel.
    QTemporaryDir folder;
    for (const char* name : {"SysInfo.Ini", "English.Ini", "Chinese.Ini"})
        QFile::copy(QStringLiteral(KX5N_RESOURCES "/") + QLatin1String(name),
                    folder.filePath(QLatin1String(name)));
    const kx5n::ProgramStart start = kx5n::ReadProgramStart(folder.path());
    kx5n::TALL config;
    kx5n::StartNewConfiguration(config, kx5n::SystemNow());
    kx5n::TBatchInput fill;
    fill.RxBegin = 144.0;
    fill.RxStep = 0.025;
    fill.RxTone = 5;
    fill.RxToneSpace = 1;
    kx5n::BatchFill(config, fill);
    const QString data = folder.filePath(QStringLiteral("full.dat"));
    kx5n::WriteDataFile(config, data, kx5n::SystemNow());

    kx5n::TReportTables tables;
    Print("gathering the report from the configuration", Measure(runs, [&tables, &config, &start] {
              tables = kx5n::GatherReport(config, start.Language);
              return tables.Rows.size() == 1 + 13 + 108 * 7;
          }));
    const QDateTime now = QDateTime::currentDateTime();
    Print("drawing 28 pages into a PDF",
          Measure(runs, [&tables, &now] { return !kx5n::ReportPdf(tables, now).isEmpty(); }));
    Print("the channel list (2 pages) into a PDF", Measure(runs, [&now, &config, &start] {
              return !kx5n::ChannelListPdf(kx5n::ChannelListOf(config, start.Language), now)
                          .isEmpty();
          }));

    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/kx5n");
    const QString out = folder.filePath(QStringLiteral("out.pdf"));
    Print("kx5n --export-pdf as a process", Measure(runs, [&program, &out, &data] {
              QProcess process;
              process.start(program, {QStringLiteral("--export-pdf"), out, data});
              return process.waitForFinished(30'000) && process.exitCode() == 0;
          }));
    return 0;
}
