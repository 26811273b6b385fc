// A test's stand-in for a person at the desktop program. It starts the main window as kx5n
// does (OpenMainWindow, with the offer of recovery copies), in the current folder as the
// program's folder, with XDG_STATE_HOME saying where the copies go; every message box it meets
// is printed ("box: TEXT") and answered as its mode says.
//
//   kx5n-recovery-driver edit DATAFILE EXPECTED
//       opens DATAFILE, edits channels in the grid as a user types them, writes the data file a
//       save would write now to EXPECTED, waits for the recovery copy, prints "kept" and then
//       runs until it is killed;
//   kx5n-recovery-driver recover|discard
//       answers the offer with Recover (and then saves, File > Save) or Discard, prints "done"
//       and ends as the program ends when closed with nothing to save.
#include "ChannelRows.h"
#include "DataFile.h"
#include "Recovery.h"
#include "TALL.h"
#include "app/MainWindow.h"
#include "app/Startup.h"
#include "common/ConfigDocument.h"
#include "common/MessageBox.h"
#include "common/UiServices.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QTableView>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

using namespace kx5n;

namespace {

// Both runs stamp their files with this time, so that a saved file can be compared whole.
const QDateTime kDriverClock(QDate(2026, 12, 14), QTime(20, 14, 5));
// How often the first run looks for its recovery copy.
constexpr int kPollMs = 20;

void Say(const QString& line) {
    QTextStream(stdout) << line << Qt::endl;
}

// The edits a user makes in the channel grid: two channels typed in, one named.
bool EditInGrid(MainWindow& frm) {
    QWidget* window = frm.ChildWindow(ChildKind::ChInfo);
    auto* grid = window ? window->findChild<QTableView*>(QStringLiteral("gvData")) : nullptr;
    if (!grid)
        return false;
    QAbstractItemModel* model = grid->model();
    return model->setData(model->index(0, kColRxFreq), QStringLiteral("146.52")) &&
           model->setData(model->index(4, kColRxFreq), QStringLiteral("147.315")) &&
           model->setData(model->index(4, kColName), QStringLiteral("RELAY"));
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const QString mode = args.value(1);
    if (mode != QLatin1String("edit") && mode != QLatin1String("recover") &&
        mode != QLatin1String("discard")) {
        std::fprintf(stderr, "usage: kx5n-recovery-driver edit DATAFILE EXPECTED | recover | "
                             "discard\n");
        return 2;
    }
    TUiServices services;
    services.Clock = [] { return kDriverClock; };
    services.StartupPorts = [] { return QStringList(); };
    const int answer = mode == QLatin1String("discard") ? kMsgNo : kMsgYes;
    services.MessageBox = [answer](const QString&, const QString& text, int kind, const QString&,
                                   int) {
        Say(QStringLiteral("box: ") + text);
        return kind == kMsgQuestion ? answer : 1;
    };
    const auto frm = OpenMainWindow(QDir::currentPath(), services);

    if (mode != QLatin1String("edit")) {
        if (mode == QLatin1String("recover") && frm->Document().Modified() && !frm->SaveFile())
            return 1;
        Say(QStringLiteral("done"));
        return 0;
    }

    if (!frm->OpenDataFile(args.value(2)) || !EditInGrid(*frm))
        return 1;
    TALL saved = frm->Document().Config();
    WriteDataFile(saved, args.value(3), kDriverClock);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&poll] {
        const QStringList copies = QDir(StateFolder()).entryList({QStringLiteral("*.recovery")});
        if (!copies.isEmpty()) {
            poll.stop();
            Say(QStringLiteral("kept"));
        }
    });
    poll.start(kPollMs);
    return QApplication::exec();
}
