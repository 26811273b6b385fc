// How long the desktop program takes from its start until the main window with its channel
// grid is painted. Each run is a new process, so loading the program and its libraries counts:
// the parent notes the monotonic clock, starts a child that runs the program's own start-up, and
// the child prints the clock when the grid's first paint is done.
//
//   bench_startup [--runs N]

#include "app/MainWindow.h"
#include "app/Startup.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QPaintEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

qint64 MonotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// Prints the clock after the first paint of anything inside the channel grid window, then quits.
class FirstGridPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !done_ && InsideGrid(watched)) {
            done_ = true;
            // After the paint itself: the event is handled before the timer fires.
            QTimer::singleShot(0, [] {
                std::printf("%lld\n", static_cast<long long>(MonotonicNs()));
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    static bool InsideGrid(QObject* o) {
        for (; o; o = o->parent())
            if (o->objectName() == QLatin1String("fChInfo"))
                return true;
        return false;
    }
    bool done_ = false;
};

int Child(int argc, char** argv, const QString& folder) {
    QApplication app(argc, argv);
    FirstGridPaint watch;
    app.installEventFilter(&watch);
    const auto mainFrm = kx5n::OpenMainWindow(folder);
    QTimer::singleShot(10'000, [] { QCoreApplication::exit(1); });
    return QApplication::exec();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "--child") == 0)
            return Child(argc, argv, QString::fromLocal8Bit(argv[i + 1]));
    }

    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("runs"),
                                        QStringLiteral("n"), QStringLiteral("10"));
    parser.addOption(runsOption);
    parser.process(app);
    const int runs = std::max(1, parser.value(runsOption).toInt());

    // The program's folder as an installation has it: settings and the language files.
    QTemporaryDir folder;
    for (const char* name : {"SysInfo.Ini", "English.Ini", "Chinese.Ini"})
        QFile::copy(QStringLiteral(KX5N_RESOURCES "/") + QLatin1String(name),
                    folder.filePath(QLatin1String(name)));

    std::vector<double> ms;
    for (int run = 0; run < runs; ++run) {
        QProcess child;
        const qint64 start = MonotonicNs();
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--child"), folder.path()});
        if (!child.waitForFinished(20'000) || child.exitCode() != 0) {
            std::fprintf(stderr, "run %d: the grid was not painted\n", run + 1);
            return 1;
        }
        const qint64 painted = child.readAllStandardOutput().trimmed().toLongLong();
        ms.push_back(double(painted - start) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    QTextStream out(stdout);
    out << "start-up until the channel grid is painted, " << runs << " runs: median "
        << QString::number(ms[ms.size() / 2], 'f', 1) << " ms, min "
        << QString::number(ms.front(), 'f', 1) << " ms, max " << QString::number(ms.back(), 'f', 1)
        << " ms\n";
    return 0;
}
