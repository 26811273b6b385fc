// Runs one Read From Radio through the read window against the simulated radio and prints the
// longest time the event loop was blocked: a 1 ms timer notes how late each of its ticks came.
//
//   bench_ui_blocking [--pace] [--latency MS]
//
// --pace moves the bytes at the radio's 2400 baud (a full read then takes about 20 s);
// without it the pseudo-terminal carries them as fast as it can.

#include "Clock.h"
#include "CloneSession.h"
#include "ProgramStart.h"
#include "RadioSim.h"
#include "common/ConfigDocument.h"
#include "common/MessageBox.h"
#include "common/UiContext.h"
#include "common/UiServices.h"
#include "link/ReadRadioDialog.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace kx5n;

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption pace(QStringLiteral("pace"), QStringLiteral("2400 baud pacing"));
    const QCommandLineOption latency(QStringLiteral("latency"),
                                     QStringLiteral("radio answer latency in ms"),
                                     QStringLiteral("ms"), QStringLiteral("0"));
    parser.addOption(pace);
    parser.addOption(latency);
    parser.process(app);

    QTemporaryDir programDir;
    ProgramStart start = ReadProgramStart(programDir.path());
    // The radio holds what a new configuration holds.
    TALL fresh;
    StartNewConfiguration(fresh, kx5n::SystemNow());

    RadioSimOptions options;
    options.Memory = fresh.Image;
    options.Pace = parser.isSet(pace);
    options.LatencyMs = parser.value(latency).toInt();
    RadioSim radio(options);
    try {
        radio.start();
    } catch (const Error& e) {
        std::fprintf(stderr, "cannot start the simulated radio: %s\n", e.what());
        return 2;
    }
    start.Settings.PortName = radio.devicePath();

    QStringList messages;
    TUiServices services;
    services.MessageBox = [&messages](const QString&, const QString& text, int, const QString&,
                                      int) {
        messages << text;
        return 1;
    };
    ConfigDocument document(services, start.Language);
    StartNewConfiguration(document.Config(), kx5n::SystemNow());

    // The probe: every tick says how long the loop was away beyond the 1 ms it asked for.
    QElapsedTimer clock;
    qint64 lastTick = -1;
    qint64 longest = 0;
    qint64 ticks = 0;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(1);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (lastTick >= 0)
            longest = std::max(longest, now - lastTick);
        lastTick = now;
        ++ticks;
    });

    ReadRadioDialog window(TUiContext{document, start.Settings, start.Language, services});
    QObject::connect(&window, &QDialog::finished, &app, &QCoreApplication::quit);
    window.show();
    QPushButton* ok = window.OkButton();
    // Press Ok as soon as the port is open, as a user would.
    QTimer starter;
    starter.setInterval(10);
    QObject::connect(&starter, &QTimer::timeout, [&] {
        if (!ok->isEnabled())
            return;
        starter.stop();
        clock.start();
        probe.start();
        ok->click();
    });
    starter.start();
    QTimer::singleShot(120000, &app, [&] {
        std::fprintf(stderr, "no end after 120 s\n");
        app.exit(1);
    });
    const int rc = app.exec();
    probe.stop();
    const double seconds = double(clock.nsecsElapsed()) / 1e9;

    QTextStream out(stdout);
    out << "read " << (window.Success() ? "succeeded" : "failed") << " in "
        << QString::number(seconds, 'f', 2) << " s (" << (options.Pace ? "paced" : "unpaced")
        << ", latency " << options.LatencyMs << " ms), messages: " << messages.join(" / ") << "\n";
    out << "event loop ticks: " << ticks << ", longest blocked: "
        << QString::number(double(std::max<qint64>(longest - 1000000, 0)) / 1e6, 'f', 2)
        << " ms (longest gap between 1 ms ticks " << QString::number(double(longest) / 1e6, 'f', 2)
        << " ms)\n";
    return rc == 0 && window.Success() ? 0 : 1;
}
