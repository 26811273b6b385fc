// Every window on the screens people have: on a 1024x768 screen at the scales 1.0, 1.5 and 2.0,
// the main window, each child window and each dialog opens wholly inside its screen or workspace,
// with every button in sight; the grid fits the workspace and follows it, a second channel form
// opens beside the first, the status bar shows a whole device path, and Tab goes through every
// window top to bottom, left to right, also where the window scrolls its controls.

#include "EveryWindow.h"
#include "MainFrmRig.h"
#include "RadioSim.h"
#include "UiDoubles.h"
#include "app/ChildWindows.h"
#include "common/FileDialogs.h"
#include "common/WindowFit.h"
#include "editors/channels/ChannelControls.h"
#include "editors/channels/TonePickerDialog.h"
#include "link/DiagnoseDialog.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryFile>
#include <QTimer>

using namespace kx5n;
using namespace kx5n::test;

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
const char* const kScales[] = {"1", "1.5", "2"};
constexpr const char* kChildMark = "KX5N_WINDOWFIT_SCALE";
constexpr int kCentreSlack = 4; // pixels a centred dialog may be off by rounding
constexpr int kMostly = 9;      // tenths of the workspace the grid covers at least
constexpr int kWhole = 10;
constexpr int kCheckMs = 30000; // bounds a hang of the doctor's line check only

const ChildKind kKinds[] = {ChildKind::ChInfo, ChildKind::InfoEdit, ChildKind::FreqEdit,
                            ChildKind::Batch,  ChildKind::FmFun,    ChildKind::ScanFun,
                            ChildKind::VoxFun, ChildKind::OptFun,   ChildKind::KeyFun,
                            ChildKind::InfoMsg};
constexpr Command kKindCommands[] = {Command::MemoryChannel, Command::ChannelEdit,
                                     Command::FreqChannel,   Command::BatchEdit,
                                     Command::FmInformation, Command::ScanInformation,
                                     Command::VoxFunction,   Command::OptionalFunction,
                                     Command::KeyFunction,   Command::RadioInformation};

const Command kDialogCommands[] = {Command::ReadFromRadio,     Command::WriteToRadio,
                                   Command::CommunicationPort, Command::ModelInformation,
                                   Command::LanguageSetup,     Command::About,
                                   Command::TestFrequency};

QString Rect(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Every shown button of window lies inside area (in window's own coordinates).
QString ButtonOutside(const QWidget* window, const QRect& area) {
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (!button->isVisible() || button->inherits("QMdiSubWindow"))
            continue;
        // A button inside a scroll area is in sight once scrolled to.
        bool scrolled = false;
        for (const QWidget* p = button->parentWidget(); p && p != window; p = p->parentWidget())
            scrolled = scrolled || p->objectName() == QLatin1String("qt_scrollarea_viewport");
        if (scrolled)
            continue;
        const QRect at(button->mapTo(window, QPoint(0, 0)), button->size());
        if (!area.contains(at))
            return button->objectName() + QLatin1Char(' ') + Rect(at) +
                   QStringLiteral(" outside ") + Rect(area);
    }
    return {};
}

QString Describe(const QWidget* w) {
    return w ? QStringLiteral("%1 (%2)").arg(w->objectName(),
                                             QLatin1String(w->metaObject()->className()))
             : QStringLiteral("nothing");
}

// The control the focus stands for: the text field inside a list or a number box is that box.
QWidget* ControlOf(QWidget* w) {
    for (QWidget* p = w ? w->parentWidget() : nullptr; p && !p->isWindow(); p = p->parentWidget()) {
        if (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p))
            return p;
    }
    return w;
}

// A group box is read as one piece: its controls come together, where the box stands. So w is
// read as the chain of boxes around it, outermost first, and itself.
QList<const QWidget*> ReadingChain(const QWidget* w, const QWidget* window) {
    QList<const QWidget*> chain{w};
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (qobject_cast<const QGroupBox*>(p))
            chain.prepend(p);
    }
    return chain;
}

// Top to bottom, left to right: on one row (either one's middle within the other's height) the
// left one first, else the upper one.
bool ReadsBefore(const QRect& a, const QRect& b) {
    const auto within = [](int y, const QRect& r) { return y >= r.top() && y <= r.bottom(); };
    if (within(a.center().y(), b) || within(b.center().y(), a))
        return a.left() < b.left();
    return a.top() < b.top();
}

bool ReadsBefore(const QWidget* a, const QWidget* b, const QWidget* window) {
    const QList<const QWidget*> first = ReadingChain(a, window);
    const QList<const QWidget*> second = ReadingChain(b, window);
    qsizetype i = 0;
    while (i < first.size() && i < second.size() && first.at(i) == second.at(i))
        ++i;
    if (i == first.size()) // a is a group box that b lies in: its title comes first
        return i < second.size();
    if (i == second.size())
        return false;
    const auto rect = [window](const QWidget* w) {
        return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
    };
    return ReadsBefore(rect(first.at(i)), rect(second.at(i)));
}

// The controls Tab visits in window, once round from the one that has the focus. A grid is one
// stop: Tab inside it moves between its cells.
QList<QWidget*> TabRound(QWidget* window) {
    for (auto* view : window->findChildren<QAbstractItemView*>())
        view->setTabKeyNavigation(false);
    if (!QApplication::focusWidget() || !window->isAncestorOf(QApplication::focusWidget()))
        QTest::keyClick(window, Qt::Key_Tab);
    QList<QWidget*> round;
    const qsizetype most = window->findChildren<QWidget*>().size();
    while (round.size() <= most) {
        QWidget* focus = QApplication::focusWidget();
        if (!focus || !window->isAncestorOf(focus))
            return round << nullptr;
        QWidget* control = ControlOf(focus);
        if (!round.isEmpty() && control == round.first())
            break;
        round << control;
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    return round;
}

} // namespace

class TestWindowFit : public QObject, MainFrmRig {
    Q_OBJECT

    QRect Screen() const { return ScreenArea(frm.get()); }
    QRect Workspace() const { return Mdi()->viewport()->rect(); }

private slots:
    void init() {
        SetUp();
        RegisterChildWindows();
        Start();
    }
    void cleanup() {
        SetTonePickerRunner(nullptr);
        TearDown();
    }

    void screenIsTheOneAsked() {
        const double scale = qEnvironmentVariable(kChildMark).toDouble();
        QVERIFY(qAbs(Screen().width() - kScreenWidth / scale) <= 1.0);
    }

    void mainWindowOnTheScreen() {
        QVERIFY2(Screen().contains(frm->frameGeometry()),
                 qPrintable(Rect(frm->frameGeometry()) + QStringLiteral(" in ") + Rect(Screen())));
    }

    void childWindowsInTheWorkspace_data() {
        QTest::addColumn<int>("kind");
        for (ChildKind kind : kKinds)
            QTest::newRow(qPrintable(FakeEditor::Name(kind))) << int(kind);
    }
    void childWindowsInTheWorkspace() {
        QFETCH(int, kind);
        frm->DoCommand(kKindCommands[kind]);
        QWidget* window = ChildWindow(ChildKind(kind));
        QVERIFY(window);
        auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
        QVERIFY(sub);
        QVERIFY2(Workspace().contains(sub->geometry()),
                 qPrintable(Rect(sub->geometry()) + QStringLiteral(" in ") + Rect(Workspace())));
        const QString outside = ButtonOutside(window, window->rect());
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
    }

    // The grid is as wide as its columns where the workspace allows, scrolls sideways only where
    // it does not, and follows the workspace when the main window is resized.
    void gridFitsAndFollowsTheWorkspace() {
        auto* sub = qobject_cast<QMdiSubWindow*>(ChildWindow(ChildKind::ChInfo)->parentWidget());
        auto* view =
            ChildWindow(ChildKind::ChInfo)->findChild<QTableView*>(QStringLiteral("gvData"));
        int columns = 0;
        for (int c = 0; c < view->model()->columnCount(); ++c) {
            if (!view->isColumnHidden(c)) {
                columns += view->columnWidth(c);
                QVERIFY(view->columnWidth(c) >= view->horizontalHeader()->sectionSizeHint(c));
            }
        }
        const auto check = [&] {
            QVERIFY2(
                Workspace().contains(sub->geometry()),
                qPrintable(Rect(sub->geometry()) + QStringLiteral(" in ") + Rect(Workspace())));
            const bool fits = sub->width() >= columns + 50;
            QCOMPARE(view->horizontalScrollBar()->maximum() > 0, !fits);
            // Little of the workspace is left unused: of its height, and of its width when the
            // columns need more.
            QVERIFY2(
                sub->height() * kWhole >= Workspace().height() * kMostly &&
                    (fits || sub->width() * kWhole >= Workspace().width() * kMostly),
                qPrintable(Rect(sub->geometry()) + QStringLiteral(" in ") + Rect(Workspace())));
        };
        check();
        frm->resize(frm->width() * 3 / 4, frm->height() * 3 / 4);
        QCoreApplication::processEvents();
        check();
        frm->resize(Screen().size());
        QCoreApplication::processEvents();
        check();
    }

    // The frequency channel window is titled as its tree node and opens beside the channel form.
    void secondChannelFormOpensBeside() {
        frm->DoCommand(Command::ChannelEdit);
        frm->DoCommand(Command::FreqChannel);
        QCOMPARE(ChildWindow(ChildKind::FreqEdit)->windowTitle(),
                 QStringLiteral("Freq. Information"));
        QVERIFY(ChildWindow(ChildKind::InfoEdit)->windowTitle() !=
                ChildWindow(ChildKind::FreqEdit)->windowTitle());
        QVERIFY(ChildWindow(ChildKind::InfoEdit)->parentWidget()->pos() !=
                ChildWindow(ChildKind::FreqEdit)->parentWidget()->pos());
    }

    void dialogsOnTheScreen_data() {
        QTest::addColumn<int>("command");
        for (Command command : kDialogCommands)
            QTest::newRow(qPrintable(QString::number(int(command)))) << int(command);
    }
    void dialogsOnTheScreen() {
        QFETCH(int, command);
        QString fault = QStringLiteral("not shown");
        dialogAction = [&](QDialog& dialog) {
            dialog.show();
            QCoreApplication::processEvents();
            fault = ButtonOutside(&dialog, dialog.rect());
            if (!Screen().contains(dialog.frameGeometry()))
                fault += Rect(dialog.frameGeometry()) + QStringLiteral(" off ") + Rect(Screen());
            // Centred on the main window, as far as the screen lets it.
            QRect centred(QPoint(0, 0), dialog.frameGeometry().size());
            centred.moveCenter(frm->frameGeometry().center());
            centred.moveLeft(
                qBound(Screen().left(), centred.left(), Screen().right() + 1 - centred.width()));
            centred.moveTop(
                qBound(Screen().top(), centred.top(), Screen().bottom() + 1 - centred.height()));
            if ((dialog.frameGeometry().topLeft() - centred.topLeft()).manhattanLength() >
                kCentreSlack)
                fault += Rect(dialog.frameGeometry()) + QStringLiteral(" not centred on ") +
                         Rect(frm->frameGeometry());
            fault.prepend(dialog.objectName() + QLatin1Char(' '));
            if (fault.trimmed() == dialog.objectName())
                fault.clear();
            return int(QDialog::Rejected);
        };
        frm->DoCommand(Command(command));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // The toolkit's file dialogs, whose own first size is more than a small screen holds at a
    // large scale.
    void fileDialogsOnTheScreen_data() {
        QTest::addColumn<int>("command");
        for (Command command : {Command::Open, Command::SaveAs, Command::OpenBackup})
            QTest::newRow(qPrintable(QString::number(int(command)))) << int(command);
    }
    void fileDialogsOnTheScreen() {
        QFETCH(int, command);
        SetFileDialogHandler({});
        QString fault = QStringLiteral("not shown");
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr)
                return;
            fault = ButtonOutside(dialog, dialog->rect());
            if (!Screen().contains(dialog->frameGeometry()))
                fault += Rect(dialog->frameGeometry()) + QStringLiteral(" off ") + Rect(Screen());
            dialog->reject();
        });
        frm->DoCommand(Command(command));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // The About box in the program's font, each line whole, its text box read from the start
    // with nothing to scroll, in both languages.
    void aboutBoxShowsItsTextsWhole_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << QStringLiteral("English");
        QTest::newRow("Chinese") << QStringLiteral("Chinese");
    }
    void aboutBoxShowsItsTextsWhole() {
        QFETCH(QString, language);
        const QString file = language + QStringLiteral(".Ini");
        QFile::remove(AppSettings().ProgramDir + file);
        QVERIFY(QFile::copy(QStringLiteral(KX5N_TEST_DATA "/../../resources/") + file,
                            AppSettings().ProgramDir + file));
        AppSettings().LanguageName = language;
        LoadCurrentLanguage();
        QStringList faults{QStringLiteral("not shown")};
        dialogAction = [&](QDialog& dialog) {
            dialog.show();
            QCoreApplication::processEvents();
            faults.clear();
            if (dialog.font() != QApplication::font())
                faults << QStringLiteral("font ") + dialog.font().toString();
            for (const QLabel* label : dialog.findChildren<QLabel*>()) {
                if (!label->isVisible() || label->text().isEmpty())
                    continue;
                if (label->font() != QApplication::font() ||
                    label->width() < label->sizeHint().width() ||
                    label->height() < label->sizeHint().height())
                    faults << label->objectName() + QLatin1Char(' ') + Rect(label->geometry()) +
                                  QStringLiteral(" cuts \"") + label->text() + QLatin1Char('"');
            }
            const auto* memo = dialog.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
            if (memo->verticalScrollBar()->value() != 0 ||
                memo->cursorForPosition(QPoint(0, 0)).blockNumber() != 0)
                faults << QStringLiteral("text box not at its start");
            if (memo->verticalScrollBar()->maximum() != 0)
                faults << QStringLiteral("text box scrolls");
            return int(QDialog::Rejected);
        };
        frm->DoCommand(Command::About);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void tonePickerOnTheScreen() {
        QString fault = QStringLiteral("not shown");
        SetTonePickerRunner([&](QDialog& dialog) {
            dialog.show();
            QCoreApplication::processEvents();
            fault = ButtonOutside(&dialog, dialog.rect());
            if (!Screen().contains(dialog.frameGeometry()))
                fault += Rect(dialog.frameGeometry()) + QStringLiteral(" off ") + Rect(Screen());
            return int(QDialog::Rejected);
        });
        PickTone(Context(), frm.get());
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // Diagnose fits its screen without scrolling: the progress and its words stay in sight under
    // the findings, and a finding wraps within the list instead of running off its side.
    void diagnoseOnTheScreen() {
        DiagnoseDialog dialog(Context(), {QStringLiteral("/dev/kx5n-no-such-port")});
        QSignalSpy finished(&dialog, &DiagnoseDialog::CheckFinished);
        dialog.show();
        QVERIFY(finished.wait(kCheckMs));
        QCoreApplication::processEvents();
        QVERIFY2(
            Screen().contains(dialog.frameGeometry()),
            qPrintable(Rect(dialog.frameGeometry()) + QStringLiteral(" off ") + Rect(Screen())));
        QVERIFY(!dialog.findChild<QScrollArea*>(QStringLiteral("FitScroll")));
        for (const QWidget* shown : {static_cast<QWidget*>(dialog.Progress()),
                                     dialog.findChild<QWidget*>(QStringLiteral("lbDiagnose"))}) {
            const QRect at(shown->mapTo(&dialog, QPoint(0, 0)), shown->size());
            QVERIFY2(shown->isVisible() && dialog.rect().contains(at), qPrintable(Rect(at)));
        }
        QListWidget* findings = dialog.FindingList();
        QVERIFY(findings->count() > 0);
        for (int row = 0; row < findings->count(); ++row) {
            const QRect item = findings->visualItemRect(findings->item(row));
            QVERIFY2(item.width() <= findings->viewport()->width(),
                     qPrintable(Rect(item) + QStringLiteral(" wider than ") +
                                Rect(findings->viewport()->rect())));
        }
        dialog.reject();
    }

    // In every window Tab goes top to bottom, left to right, once round: after the last control it
    // comes back to the first and nowhere else goes back.
    void tabFollowsReadingOrder() {
        // The exchange windows open the port once shown: a simulated radio answers, so that they
        // stay open, with Ok enabled.
        RadioSimOptions options;
        options.Memory = All().Image;
        RadioSim radio(std::move(options));
        radio.start();
        AppSettings().PortName = radio.devicePath();
        Boxes boxes(Services());
        SetPortProbe([] { return QStringList{QStringLiteral("COM2")}; });
        PortDialog port(Context());
        EveryWindow every(Context());
        QStringList faults;
        for (QWidget* window : QList<QWidget*>{&port} + every.All()) {
            window->show();
            window->activateWindow();
            QVERIFY2(QTest::qWaitForWindowActive(window), qPrintable(window->objectName()));
            if (auto* exchange = qobject_cast<CloneDialog*>(window))
                QTRY_VERIFY(exchange->OkButton()->isEnabled());
            const QList<QWidget*> round = TabRound(window);
            if (auto* dialog = qobject_cast<QDialog*>(window))
                dialog->reject(); // an exchange window lets the port go
            else
                window->hide();
            if (round.contains(nullptr)) {
                faults << window->objectName() + QStringLiteral(": the focus left the window");
                continue;
            }
            QStringList back;
            for (qsizetype i = 0; i < round.size(); ++i) {
                const QWidget* from = round.at(i);
                const QWidget* to = round.at((i + 1) % round.size());
                if (!ReadsBefore(from, to, window))
                    back << Describe(from) + QStringLiteral(" -> ") + Describe(to);
            }
            // Once round, the step from the last control back to the first is the only one back.
            if (back.size() > 1)
                faults << window->objectName() + QStringLiteral(": ") +
                              back.join(QStringLiteral(", "));
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.Texts().join(QLatin1Char('\n'))));
    }

    // A device path is shown whole while there is room, else shortened in the middle with the
    // whole path as the panel's tool tip (a short name always whole); the date, the time, the model
    // and the band beside it are never cut. A menu hint leaves the panels in sight.
    void portPanelShowsTheWholePath() {
        // A short port name is never shortened.
        AppSettings().PortName = QStringLiteral("ttyS0");
        frm->UpdateStatus();
        QCoreApplication::processEvents();
        QCOMPARE(Panels().at(3)->text(), QStringLiteral("Port: ttyS0"));
        AppSettings().PortName = QStringLiteral("/tmp/me/radio-programming-cable-left");
        frm->UpdateStatus();
        QCoreApplication::processEvents();
        for (int whole : {1, 2, 4, 5}) {
            QLabel* panel = Panels().at(whole);
            const int text = panel->fontMetrics().horizontalAdvance(panel->text());
            QVERIFY2(!panel->text().isEmpty() && panel->contentsRect().width() >= text &&
                         frm->statusBar()->rect().contains(panel->geometry()),
                     qPrintable(panel->text() + QLatin1Char(' ') + Rect(panel->geometry())));
        }
        QLabel* port = Panels().at(3);
        const QString whole = QStringLiteral("Port: ") + AppSettings().PortName;
        if (port->text() != whole) {
            QCOMPARE(port->toolTip(), whole);
            QVERIFY(port->text().contains(QChar(0x2026)));
            QVERIFY(port->text().startsWith(QStringLiteral("Port: /")));
            QVERIFY(port->text().endsWith(QStringLiteral("left")));
        }
        frm->statusBar()->showMessage(QStringLiteral("Write To Radio"));
        for (QLabel* panel : Panels())
            QVERIFY(panel->isVisible());
    }
};

int main(int argc, char** argv) {
    // The test runs once per scale, each time in a process of its own: the scale and the
    // screen are fixed when the application starts.
    if (qEnvironmentVariableIsEmpty(kChildMark)) {
        QCoreApplication app(argc, argv);
        QTemporaryFile config;
        if (!config.open())
            return 1;
        const QJsonObject screen{{"name", "Screen"},
                                 {"x", 0},
                                 {"y", 0},
                                 {"width", kScreenWidth},
                                 {"height", kScreenHeight},
                                 {"logicalDpi", 96},
                                 {"logicalBaseDpi", 96},
                                 {"dpr", 1}};
        config.write(QJsonDocument(QJsonObject{{"screens", QJsonArray{screen}}}).toJson());
        config.close();
        int failed = 0;
        for (const char* scale : kScales) {
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QLatin1String(kChildMark), QLatin1String(scale));
            env.insert(QStringLiteral("QT_SCALE_FACTOR"), QLatin1String(scale));
            env.insert(QStringLiteral("QT_QPA_PLATFORM"),
                       QStringLiteral("offscreen:configfile=") + config.fileName());
            child.setProcessEnvironment(env);
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            child.start(QCoreApplication::applicationFilePath(), app.arguments().mid(1));
            child.waitForFinished(-1);
            if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
                ++failed;
        }
        return failed;
    }
    QApplication app(argc, argv);
    TestWindowFit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowfit.moc"
