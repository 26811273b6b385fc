// Times the memory channel grid on a full configuration (108 channels in use) and prints the
// median and the slowest of each, in milliseconds:
//   - every row shown again: a change of the whole configuration reaching the grid;
//   - opening the window: made, shown and painted once (grab);
//   - one cell commit: a typed receive frequency stored as one undo step, the row redrawn.
//
//   bench_grid [--runs N]

#include "ChannelRows.h"
#include "Encodings.h"
#include "ProgramStart.h"
#include "app/ChildWindows.h"
#include "app/MainWindow.h"
#include "common/ConfigDocument.h"
#include "common/MessageBox.h"
#include "common/UiServices.h"
#include "editors/channels/ChannelGridWindow.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace kx5n;

namespace {

void Report(const char* what, int runs, const std::function<void(int)>& once) {
    std::vector<double> ms;
    ms.reserve(std::size_t(runs));
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        once(i);
        ms.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-34s median %8.3f ms   max %8.3f ms   (%d runs)\n", what, ms[ms.size() / 2],
                ms.back(), runs);
}

ChannelGridWindow* Grid(const MainWindow& frm) {
    return qobject_cast<ChannelGridWindow*>(frm.ChildWindow(ChildKind::ChInfo));
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("runs of each"),
                                        QStringLiteral("n"), QStringLiteral("50"));
    parser.addOption(runsOption);
    parser.process(app);
    const int runs = qMax(1, parser.value(runsOption).toInt());

    QTemporaryDir programDir;
    ProgramStart start = ReadProgramStart(programDir.path());
    // Nothing here waits for a person.
    TUiServices services;
    services.MessageBox = [](const QString&, const QString&, int, const QString&, int) {
        return 1;
    };
    services.StartupPorts = [] { return QStringList(); };
    MainWindow frm(start.Settings, start.Language, std::move(services));
    frm.show();
    QApplication::processEvents();

    TALL& all = frm.Document().Config();
    for (int n = 1; n <= all.ChannelCount; ++n)
        StoreNewChannel(all, n, FormatFreq(136.0 + 0.025 * n));
    if (!Grid(frm)) {
        std::fprintf(stderr, "the grid did not open\n");
        return 2;
    }

    Report("every row shown again, 108 channels", runs, [&frm](int) {
        Grid(frm)->ShowChange(TConfigChange::All());
        (void)Grid(frm)->grab();
    });
    Report("open the window (show + paint)", runs, [&frm](int) {
        frm.CloseAllChildren();
        frm.DoCommand(Command::MemoryChannel);
        (void)Grid(frm)->grab();
    });
    auto* view = Grid(frm)->findChild<QTableView*>(QStringLiteral("gvData"));
    Report("one cell commit + row redraw", runs, [view](int i) {
        const QModelIndex cell = view->model()->index(4, kColRxFreq);
        view->model()->setData(cell, FormatFreq(150.0 + 0.0125 * (i % 2)), Qt::EditRole);
        view->viewport()->repaint(view->visualRect(cell).adjusted(-2000, 0, 2000, 0));
    });
    frm.Document().ResetHistory(); // no save question on the way out
    return 0;
}
