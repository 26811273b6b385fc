// The main window: start-up, the command dispatcher and its child windows, the notifications
// between editors, the command tree, the status bar, the view toggles, the close question, the
// language change, the About box and the help command.

#include "ChannelRows.h"
#include "Errors.h"
#include "ImageCodec.h"
#include "MainFrmRig.h"
#include "MessageText.h"
#include "RadioSim.h"
#include "TestMain.h"
#include "UiDoubles.h"
#include "app/Startup.h"
#include "common/ConfigDocument.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

using namespace kx5n;
using namespace kx5n::test;

namespace {

// Catches what the help command hands to the desktop.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // The URLs the help command handed to the desktop, in order. help() checks that the second
    // Help Topics adds none, because an open help window is raised instead.
    QList<QUrl> urls;
public slots:
    // Registered by its slot name in QDesktopServices::setUrlHandler, so Qt calls it with each
    // file URL instead of letting the desktop open it.
    void open(const QUrl& url) { urls << url; }
};

} // namespace

// QtTest runs init before and cleanup after every test function and every data row, so each test
// starts from a fresh rig. Tests that use frm call Start first. A data-driven slot takes its rows
// from the _data slot of the same name.
class TestMainFrm : public QObject, private MainFrmRig {
    Q_OBJECT

private:
    // Looked up by object name on each call, so it finds the tree wherever the frame has placed
    // it. It returns null if no child has that name.
    QTreeWidget* Tree() const { return frm->findChild<QTreeWidget*>(QStringLiteral("cxTree")); }
    // Finds an action by the object name the menus give it; menusAndToolbarKeepTheirItems lists
    // those names. An unknown name gives null, and most callers dereference the result straight
    // away.
    QAction* Item(const char* name) const { return frm->findChild<QAction*>(QLatin1String(name)); }
    // The name OpenEditors reports for a kind, so expected lists can be built from kinds rather
    // than written out as text.
    static QString Editor(ChildKind kind) { return FakeEditor::Name(kind); }

private slots:
    // Builds the rig anew before each test and each data row.
    void init() { SetUp(); }
    // Takes the rig down after each test and each data row, so no window or settings file carries
    // over to the next one.
    void cleanup() { TearDown(); }

    // Start-up with a stored port and nothing else. The configuration takes the first known model,
    // the document is clean and unnamed, only the grid is open, the panels and the tree are set
    // up, and some commands exist without any menu.
    void startUp() {
        // The port is stored in lower case; the port panel must show COM3, as storedPort's first
        // row also expects.
        WriteFile(Path(QStringLiteral("SysInfo.Ini")), "[SysInfo]\nCom=com3\n");
        Start();

        // The settings name no model, so the configuration must carry the code and the default
        // band of the first entry in KnownModels.
        const TMacType* first = KnownModels().Items(0);
        QCOMPARE(All().ModelCode, first->Code);
        QCOMPARE(All().BandText, first->DefaultBand);
        // Only the order of the two limits is checked, not their values.
        QVERIFY(All().UpperLimit > All().LowerLimit);
        QVERIFY(!frm->Document().Modified());
        QVERIFY(frm->Document().FileName().isEmpty());
        QCOMPARE(frm->windowTitle(), QStringLiteral("KX-5N V1.3"));

        // The memory channel grid is open, and only it.
        QCOMPARE(OpenEditors(), QStringList{Editor(ChildKind::ChInfo)});

        // The panels have their own widths where the window is wide enough for them (the test
        // screen is narrower, and on a narrow screen they shrink).
        frm->resize(1200, 800);
        // Lets the resize and the layout run before the panel widths are read.
        QCoreApplication::processEvents();
        const QList<QLabel*> panels = Panels();
        // Seven panels, in a fixed order: index 3 is the port and index 2 the time, which later
        // tests read by index.
        QCOMPARE(panels.size(), 7);
        // These widths are checked only at 1200 pixels wide; as the comment above says, the panels
        // shrink on a narrower screen.
        const int widths[] = {50, 80, 120, 120, 120, 180, 100};
        QStringList texts;
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(panels[i]->width(), widths[i]);
            texts << panels[i]->text();
        }
        // The first and last panels are empty at start-up. The others read date, time, "Port: "
        // with the port, the model name and the band.
        QCOMPARE(texts, (QStringList{QString(), QStringLiteral("2026/03/04"),
                                     QStringLiteral("05:06:07"), QStringLiteral("Port: COM3"),
                                     All().ModelName, All().BandText, QString()}));

        // The single top-level node, which holds the command nodes as its children.
        QTreeWidgetItem* root = Tree()->topLevelItem(0);
        QCOMPARE(root->text(0), QStringLiteral("KX-5N"));
        QVERIFY(root->isExpanded());
        // The root starts as the current item, so a child must first be made current before a
        // double click on it runs its command; see treeDoubleClick.
        QCOMPARE(Tree()->currentItem(), root);
        QStringList nodes;
        QList<int> numbers;
        for (int i = 0; i < root->childCount(); ++i) {
            nodes << root->child(i)->text(0);
            // Each node keeps its command number in Qt::UserRole. The numbers match the tags of
            // the Edit menu in menusAndToolbarKeepTheirItems, for example Radio Information 16 and
            // Scan Information 19.
            numbers << root->child(i)->data(0, Qt::UserRole).toInt();
        }
        QCOMPARE(nodes, (QStringList{"Radio Information", "Freq. Information",
                                     "Channel Information", "Fm Information", "Vox Function",
                                     "Scan Information", "Optional Function", "Key Function"}));
        // The tree has its own order, not the order of the command numbers: Radio Information
        // comes first with 16, then Freq. Information with 10.
        QCOMPARE(numbers, (QList<int>{16, 10, 11, 13, 14, 19, 15, 17}));

        // In no menu, so that no reader announces them: the Window menu, Test Frequency and Test
        // Online; their commands remain.
        QVERIFY(!frm->menuBar()->actions().contains(
            frm->findChild<QMenu*>(QStringLiteral("nWindow"))->menuAction()));
        // associatedObjects lists the menus and tool bars an action was added to. An empty list
        // means nothing shows the action, yet it still exists and carries its command tag, as the
        // next check shows.
        QVERIFY(Item("E10")->associatedObjects().isEmpty());
        QVERIFY(Item("T1")->associatedObjects().isEmpty());
        // The tag property holds the command number that DoCommand runs; the menu check reads the
        // same property.
        QCOMPARE(Item("E10")->property("tag").toInt(), int(Command::TestFrequency));
        // A control case: an action that the Program menu and the tool bar do show has a non-empty
        // list, so the empty lists above mean something.
        QVERIFY(!Item("R1")->associatedObjects().isEmpty());
    }

    // {dir} and {relative} are placeholders. storedPort replaces them with the absolute folder of
    // the test's Link file and with that folder relative to the working folder.
    void storedPort_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("ports");
        QTest::addColumn<QString>("port");

        // Matching ignores case and the listed spelling wins: com3 meets COM3 and becomes COM3.
        QTest::newRow("present, any case") << "com3" << QStringList{"COM2", "COM3"} << "COM3";
        // COM4 is not among the listed ports, so the first listed one, COM2, takes its place.
        QTest::newRow("absent: first present") << "COM4" << QStringList{"COM2", "COM3"} << "COM2";
        // With no ports listed, the stored name stays and is only put in upper case: Com9 becomes
        // COM9.
        QTest::newRow("no ports: kept, upper case") << "Com9" << QStringList{} << "COM9";
        // A path is not put in upper case, even when no ports are listed.
        QTest::newRow("device path keeps case")
            << "/dev/serial/by-id/Radio" << QStringList{} << "/dev/serial/by-id/Radio";
        // The probe cannot list a typed path: it counts as present while it exists.
        QTest::newRow("typed path present") << "{dir}/Link" << QStringList{"COM2"} << "{dir}/Link";
        // No file named Gone is written, so this path does not exist and the first listed port,
        // COM2, takes its place.
        QTest::newRow("typed path gone") << "{dir}/Gone" << QStringList{"COM2"} << "COM2";
        // From the working folder, as the tool takes it.
        QTest::newRow("typed relative path present")
            << "{relative}/Link" << QStringList{"COM2"} << "{relative}/Link";
        // Kept although the only listed port is ttyS0. Compare the typed path that is gone, which
        // gives way to the first listed port.
        QTest::newRow("stable name of an unplugged cable kept")
            << "/dev/serial/by-id/usb-Cable-if00-port0" << QStringList{"ttyS0"}
            << "/dev/serial/by-id/usb-Cable-if00-port0";
    }
    // Writes the row's stored port, starts with the row's ports, then checks both the setting and
    // the port panel.
    void storedPort() {
        QFETCH(QString, stored);
        QFETCH(QStringList, ports);
        QFETCH(QString, port);
        // The empty file that the {dir}/Link and {relative}/Link rows point at.
        WriteFile(Path(QStringLiteral("Link")), "");
        const QString dir = QFileInfo(Path(QStringLiteral("Link"))).absolutePath();
        // Relative to the process's working folder, which is where the row's comment says the tool
        // resolves a typed path.
        const QString relative = QDir::current().relativeFilePath(dir);
        // The stored value and the expected port get the same substitution, so a path row compares
        // equal to itself.
        for (QString* text : {&stored, &port})
            text->replace(QStringLiteral("{dir}"), dir)
                .replace(QStringLiteral("{relative}"), relative);
        // The stored value goes into SysInfo.Ini as UTF-8 bytes, exactly as the row wrote it.
        WriteFile(Path(QStringLiteral("SysInfo.Ini")), "[SysInfo]\nCom=" + stored.toUtf8() + "\n");
        // The rows expect start-up to match the stored name against these ports.
        Start(ports);
        QCOMPARE(AppSettings().PortName, port);
        frm->resize(1200, 800); // room for the whole path
        QCoreApplication::processEvents();
        // Panel 3 is the port panel: the "Port: " prefix followed by the chosen port.
        QCOMPARE(Panels().at(3)->text(), QStringLiteral("Port: ") + port);
    }

    // kind is passed as an int and cast back in the test. loads marks the editors whose opening
    // also logs a show of all data.
    void childCommands_data() {
        QTest::addColumn<Command>("number");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("loads");

        // Each row's name begins with its command number.
        QTest::newRow("9 batch edit") << Command::BatchEdit << int(ChildKind::Batch) << false;
        QTest::newRow("10 frequency channel")
            << Command::FreqChannel << int(ChildKind::FreqEdit) << true;
        QTest::newRow("11 memory channels")
            << Command::MemoryChannel << int(ChildKind::ChInfo) << false;
        QTest::newRow("12 channel edit")
            << Command::ChannelEdit << int(ChildKind::InfoEdit) << true;
        QTest::newRow("13 FM") << Command::FmInformation << int(ChildKind::FmFun) << false;
        QTest::newRow("14 VOX") << Command::VoxFunction << int(ChildKind::VoxFun) << false;
        QTest::newRow("15 optional functions")
            << Command::OptionalFunction << int(ChildKind::OptFun) << false;
        QTest::newRow("16 radio information")
            << Command::RadioInformation << int(ChildKind::InfoMsg) << false;
        QTest::newRow("17 key functions")
            << Command::KeyFunction << int(ChildKind::KeyFun) << false;
        QTest::newRow("19 scan") << Command::ScanInformation << int(ChildKind::ScanFun) << false;
    }
    // Each editor command opens its window once, and running it again on the minimised window
    // brings back that same window.
    void childCommands() {
        QFETCH(Command, number);
        QFETCH(int, kind);
        QFETCH(bool, loads);
        Start();
        // Each command here first ends the grid's in-place editing, logged as "deactivate". An
        // editor that loads then logs a show of "all" right after it.
        const QStringList step =
            loads ? QStringList{"deactivate", ShowLine(ChildKind(kind), QStringLiteral("all"))}
                  : QStringList{"deactivate"};

        // The first run builds the window.
        frm->DoCommand(number);
        // A QPointer empties itself if the widget is deleted, so the comparison after the second
        // command cannot match a dangling pointer.
        QPointer<QWidget> window = ChildWindow(ChildKind(kind));
        QVERIFY(window);
        // gCreated counts constructions per kind, so 1 means built once.
        QCOMPARE(gCreated.value(kind), 1);
        QCOMPARE(gLog, step);

        // Again, while minimised: the same window comes back at normal size.
        auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
        QVERIFY(sub);
        sub->showMinimized();
        // The log is cleared so that the next comparison covers only the second command.
        gLog.clear();
        frm->DoCommand(number);
        // The same object as before: the command raises the open window rather than building a
        // second one.
        QCOMPARE(ChildWindow(ChildKind(kind)), window);
        QCOMPARE(gCreated.value(kind), 1);
        QVERIFY(!sub->isMinimized());
        QCOMPARE(Mdi()->activeSubWindow(), sub);
        // The log repeats the first step, so an editor that loads shows all its data again each
        // time its command brings it forward.
        QCOMPARE(gLog, step);
        // None of these commands opens a modal dialog.
        QVERIFY(dialogs.isEmpty());
    }

    // Command(-1), 8, 55, 62 and 99 are plain integers cast to Command. Each row is named by its
    // number.
    void commandsWithoutAction_data() {
        // Test Online and numbers nothing carries.
        QTest::addColumn<Command>("number");
        for (Command c : {Command(-1), Command::None, Command(8), Command::TestOnline, Command(55),
                          Command(62), Command(99)})
            QTest::newRow(qPrintable(QString::number(int(c)))) << c;
    }
    // Each of these numbers is dispatched without effect beyond the first step.
    void commandsWithoutAction() {
        QFETCH(Command, number);
        Start();
        frm->DoCommand(number);
        QCOMPARE(gLog, QStringList{"deactivate"}); // only the grid's in-place editing ends
        // Only the start-up grid is still open.
        QCOMPARE(OpenEditors(), QStringList{Editor(ChildKind::ChInfo)});
        QVERIFY(dialogs.isEmpty());
        // The tool bar, status bar and tree are still visible, so none of these numbers reached a
        // view toggle.
        QVERIFY(frm->findChild<QToolBar*>()->isVisible());
        QVERIFY(frm->statusBar()->isVisible());
        QVERIFY(Tree()->isVisible());
    }

    // Each row names the object name of the dialog the rig records in dialogs when that command
    // opens it.
    void modalCommands_data() {
        QTest::addColumn<Command>("number");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("20 read") << Command::ReadFromRadio << "fReadRadio";
        QTest::newRow("21 write") << Command::WriteToRadio << "fWriteRadio";
        QTest::newRow("31 port") << Command::CommunicationPort << "fSetPort";
        QTest::newRow("32 language") << Command::LanguageSetup << "fSetLanguage";
        QTest::newRow("61 about") << Command::About << "fFrmAbout";
    }
    void modalCommands() {
        QFETCH(Command, number);
        QFETCH(QString, dialog);
        // The probe lists no ports for any dialog that asks for them.
        SetPortProbe([] { return QStringList{}; });
        Start();
        // A file name is set so that the check below can show the dialog cleared nothing.
        frm->Document().SetFileName(Path(QStringLiteral("kept.dat")));
        frm->DoCommand(number);
        QCOMPARE(dialogs, QStringList{dialog});
        // A dialog that was left changes nothing: no reset after a read that did not succeed.
        QCOMPARE(frm->Document().FileName(), Path(QStringLiteral("kept.dat")));
        // The grid is still the first one: the gCreated count of 1 shows it was not rebuilt.
        QCOMPARE(OpenEditors(), QStringList{Editor(ChildKind::ChInfo)});
        QCOMPARE(gCreated.value(int(ChildKind::ChInfo)), 1);
    }

    // Choosing a port in the port dialog stores it and updates the port panel at once.
    void portCommandRefreshesStatus() {
        SetPortProbe([] { return QStringList{QStringLiteral("COM2")}; });
        // In the numbered layout the ports are radio buttons named cxPort1 and onward; the action
        // below ticks cxPort2.
        SetPortLayout(PortDialog::Layout::Numbered);
        Start({QStringLiteral("COM2")});
        // dialogAction stands in for the user. It shows the dialog, ticks the second port, clicks
        // OK and returns the dialog's result, as exec would.
        dialogAction = [](QDialog& dialog) {
            dialog.show();
            dialog.findChild<QRadioButton*>(QStringLiteral("cxPort2"))->setChecked(true);
            dialog.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
            return dialog.result();
        };
        // A port different from the one that will be chosen, so a change to COM2 can only come
        // from the dialog.
        AppSettings().PortName = QStringLiteral("COM7");
        frm->DoCommand(Command::CommunicationPort);
        QCOMPARE(AppSettings().PortName, QStringLiteral("COM2"));
        // The panel reads the new port straight after the command, without a tick of the timer.
        QCOMPARE(Panels().at(3)->text(), QStringLiteral("Port: COM2"));
    }

    // Read From Radio through the main window: a read that succeeded replaces the configuration,
    // forgets the file and reopens the editors on the new data.
    void readCommand() {
        Start();
        // The simulated radio's memory is set from the current image just after this, so whatever
        // this writes into the configuration is copied into the radio too.
        WriteIdentity(All());
        RadioSimOptions options;
        // The simulator starts as a copy of the current image; the one byte changed below is what
        // makes the read visible.
        options.Memory = All().Image;
        options.Memory[0x010] = 0x42; // channel 1 now in use
        RadioSim radio(std::move(options));
        radio.start();
        // Points the port setting at the simulator's device, so the read dialog talks to the
        // simulated radio.
        AppSettings().PortName = radio.devicePath();
        // A file name before the read; a successful read must forget it.
        frm->Document().SetFileName(Path(QStringLiteral("before.dat")));
        // Opens a second editor, so the check after the read shows that only the grid comes back.
        frm->DoCommand(Command::RadioInformation);
        // Records each message box shown while it lives; here the only expected box is the
        // completion notice.
        Boxes boxes(Services());
        // exec runs the dialog's own event loop. The zero-delay timer fires inside that loop,
        // waits up to ten seconds for OK to become enabled, then clicks it. The timer is tied to
        // the dialog, so it does not fire once the dialog is gone.
        dialogAction = [](QDialog& dialog) {
            QTimer::singleShot(0, &dialog, [&dialog] {
                auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("btnOk"));
                QTRY_VERIFY_WITH_TIMEOUT(ok->isEnabled(), 10000);
                ok->click();
            });
            return dialog.exec();
        };

        frm->DoCommand(Command::ReadFromRadio);
        QCOMPARE(dialogs, QStringList{"fReadRadio"});
        // Exactly one box, so the read raised no error.
        QCOMPARE(boxes.Texts(), QStringList{"Reading Completed."});
        QCOMPARE(All().Image[0x010], quint8(0x42));
        // Counted as modified although nothing was typed, since the data read from the radio
        // belongs to no file yet.
        QVERIFY(frm->Document().Modified());
        QVERIFY(frm->Document().FileName().isEmpty());
        // The title loses the bracketed file name along with the file.
        QCOMPARE(frm->windowTitle(), QStringLiteral("KX-5N V1.3"));
        QCOMPARE(OpenEditors(), QStringList{Editor(ChildKind::ChInfo)});
        // The grid was built twice, once at start-up and once after the read.
        QCOMPARE(gCreated.value(int(ChildKind::ChInfo)), 2);
    }

    // Close All Windows removes every editor. The window references empty afterwards, a closed
    // kind can be opened again, and CloseAllChildren empties the references before it returns.
    void closeAllWindows() {
        Start();
        // The grid is already open, so these nine commands plus the grid give one window of each
        // kind, which kChildKinds then counts.
        for (Command c :
             {Command::BatchEdit, Command::FreqChannel, Command::ChannelEdit,
              Command::FmInformation, Command::VoxFunction, Command::OptionalFunction,
              Command::RadioInformation, Command::KeyFunction, Command::ScanInformation})
            frm->DoCommand(c);
        QCOMPARE(Mdi()->subWindowList().size(), kChildKinds);

        frm->DoCommand(Command::CloseAllWindows); // Close All Windows, from the last to the first
        // The sub-window list is empty as soon as the command returns.
        QVERIFY(Mdi()->subWindowList().isEmpty());
        // QTRY_VERIFY2 keeps processing events until each reference is empty, because these can
        // empty later than the command's return. Compare CloseAllChildren below. The message names
        // the kind that failed.
        for (int k = 0; k < kChildKinds; ++k)
            QTRY_VERIFY2(!ChildWindow(ChildKind(k)), qPrintable(QString::number(k)));

        // A closed kind can be opened again, and this builds it a second time.
        frm->DoCommand(Command::ChannelEdit);
        QCOMPARE(gCreated.value(int(ChildKind::InfoEdit)), 2);

        frm->CloseAllChildren(); // at once, so the references are empty on return
        // The editor reopened above is gone on return, without waiting for events.
        QVERIFY(!ChildWindow(ChildKind::InfoEdit));
        // The grid is not reopened after closing all children.
        QVERIFY(!ChildWindow(ChildKind::ChInfo));
    }

    // The Window menu is hidden, but its commands still arrange the editors.
    void windowArrangement() {
        // The grid is open from start-up.
        Start();
        // With the grid this makes two sub-windows, grid first and FM second in creation order.
        frm->DoCommand(Command::FmInformation);
        const QList<QMdiSubWindow*> subs = Mdi()->subWindowList(QMdiArea::CreationOrder);
        QCOMPARE(subs.size(), 2);
        // The viewport's rectangle is the area the tiling commands fill.
        const QRect area = Mdi()->viewport()->rect();

        frm->DoCommand(
            Command::TileHorizontally); // one above the other, each as wide as the workspace
        QCOMPARE(subs[0]->geometry().width(), area.width());
        // No gap between the windows. QRect::bottom is top plus height minus one, so for a first
        // window with top 0 and height 300, bottom is 299 and the second window starts at 300.
        QCOMPARE(subs[1]->geometry().top(), subs[0]->geometry().bottom() + 1);
        frm->DoCommand(Command::TileVertically); // side by side, each as tall as the workspace
        QCOMPARE(subs[0]->geometry().height(), area.height());
        // Side by side in the same way: the second's left edge is the first's right edge plus one.
        QCOMPARE(subs[1]->geometry().left(), subs[0]->geometry().right() + 1);

        subs[0]->showMinimized();
        subs[1]->showMinimized();
        frm->DoCommand(Command::ArrangeIcons); // minimised windows in a row along the bottom
        // The first icon rests on the bottom of the workspace.
        QCOMPARE(subs[0]->geometry().bottom(), area.bottom());
        QCOMPARE(subs[1]->geometry().left(), subs[0]->geometry().right() + 1);
        // For Cascade only the number of sub-windows is checked: both windows remain.
        frm->DoCommand(Command::Cascade);
        QCOMPARE(Mdi()->subWindowList().size(), 2);
    }

    // Closing one editor by its sub-window clears that kind's reference, and its command then
    // builds a new window.
    void closingOneChildEmptiesItsReference() {
        Start();
        frm->DoCommand(Command::FmInformation);
        QVERIFY(ChildWindow(ChildKind::FmFun));
        // The sub-window is closed, not the editor inside it, as a click on its close button would
        // do.
        qobject_cast<QMdiSubWindow*>(ChildWindow(ChildKind::FmFun)->parentWidget())->close();
        // Polled, because the reference need not be empty when close returns.
        QTRY_VERIFY(!ChildWindow(ChildKind::FmFun));
        frm->DoCommand(Command::FmInformation);
        QVERIFY(ChildWindow(ChildKind::FmFun));
        // A second window was built, as the count of 2 shows.
        QCOMPARE(gCreated.value(int(ChildKind::FmFun)), 2);
    }

    // Every change the document announces reaches each open window once, with what changed;
    // the grid's cursor is its own announcement, made only when it moves.
    void notifications() {
        // Only the grid is open.
        Start();
        ConfigDocument& document = frm->Document();
        // Each call wraps the store of a new channel in a named edit of the document, which lets
        // the document announce what changed. The name is only a label.
        const auto storeChannel = [this, &document](int n) {
            document.Edit(QStringLiteral("channel"),
                          [this, n] { StoreNewChannel(All(), n, QStringLiteral("145.00000")); });
        };
        storeChannel(37);
        // Only the grid is open, so there is one show line, naming channel 37.
        QCOMPARE(gLog, QStringList{ShowLine(ChildKind::ChInfo, QStringLiteral("37"))});

        gLog.clear();
        document.Edit(QStringLiteral("nothing"), [] {}); // no change: nobody is told
        document.SelectChannel(
            frm->Document().CurrentChannel()); // the cursor stays: nobody is told
        QVERIFY(gLog.isEmpty());

        // Opens two more editors so that the announcement reaches three windows.
        frm->DoCommand(Command::ChannelEdit);
        frm->DoCommand(Command::FmInformation);
        gLog.clear();
        // Moving the cursor to channel 5 is announced as a select to each of the three windows.
        // The expected order is the order in which they were opened.
        document.SelectChannel(5);
        QCOMPARE(frm->Document().CurrentChannel(), 5);
        QCOMPARE(gLog,
                 (QStringList{SelectLine(ChildKind::ChInfo, 5), SelectLine(ChildKind::InfoEdit, 5),
                              SelectLine(ChildKind::FmFun, 5)}));

        // A change reaches every open window alike; each judges what concerns it.
        gLog.clear();
        // The same kind of store now reaches all three windows as a show of channel 38, whether or
        // not a window displays that channel.
        storeChannel(38);
        const QString changed = QStringLiteral("38");
        QCOMPARE(gLog, (QStringList{ShowLine(ChildKind::ChInfo, changed),
                                    ShowLine(ChildKind::InfoEdit, changed),
                                    ShowLine(ChildKind::FmFun, changed)}));

        // The whole configuration was replaced: every editor goes, the grid comes back new.
        document.Replaced();
        QCOMPARE(OpenEditors(), QStringList{Editor(ChildKind::ChInfo)});
        // The second construction of the grid.
        QCOMPARE(gCreated.value(int(ChildKind::ChInfo)), 2);
        QVERIFY(!ChildWindow(ChildKind::InfoEdit));
        QVERIFY(!ChildWindow(ChildKind::FmFun));
    }

    // A double click runs a node's command only when that node is the current one; the root runs
    // none.
    void treeDoubleClick() {
        Start();
        QTreeWidget* tree = Tree();
        QTreeWidgetItem* root = tree->topLevelItem(0);
        // Child 3 is Fm Information, by the node order checked in startUp.
        QTreeWidgetItem* fm = root->child(3);

        // A node that is not the selected one does nothing.
        emit tree->itemDoubleClicked(fm, 0);
        QVERIFY(!ChildWindow(ChildKind::FmFun));
        QVERIFY(gLog.isEmpty());

        // The root carries no command: only the grid's editing ends.
        emit tree->itemDoubleClicked(root, 0);
        QCOMPARE(gLog, QStringList{"deactivate"});
        QCOMPARE(OpenEditors(), QStringList{Editor(ChildKind::ChInfo)});

        // A real double click: its first click selects the node, the second runs its command.
        const QRect rect = tree->visualItemRect(fm);
        QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
        // Now the node is current, so its command opened the FM window.
        QVERIFY(ChildWindow(ChildKind::FmFun));
    }

    // A View command given by number runs its menu item: the panel and the check mark follow,
    // and a second time brings both back.
    void viewCommandsRunTheirMenuItems_data() {
        // number is the command, item the object name of the matching action, panel the object
        // name of the widget that hides and shows.
        QTest::addColumn<Command>("number");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("panel");
        QTest::newRow("tree") << Command::TreeView << "T4"
                              << "TreePanel";
        QTest::newRow("toolbar") << Command::Toolbar << "nCool"
                                 << "tbar";
        QTest::newRow("status bar") << Command::StatusBar << "nBar"
                                    << "MainBar";
    }
    // Runs a View command twice: the panel hides and then shows again.
    void viewCommandsRunTheirMenuItems() {
        QFETCH(Command, number);
        QFETCH(QString, item);
        QFETCH(QString, panel);
        Start();
        // Found by its object name; it must be visible at start-up.
        QWidget* shown = frm->findChild<QWidget*>(panel);
        QVERIFY(shown && shown->isVisible());
        QAction* action = Item(item.toLatin1().constData());
        // The Tree View action has no check mark, so after the second command it stays unchecked
        // while the checkable items are checked again.
        const bool checkable = action->isCheckable();
        frm->DoCommand(number);
        // The first command hides the panel and leaves the action unchecked.
        QVERIFY(!shown->isVisible());
        QCOMPARE(action->isChecked(), false);
        frm->DoCommand(number);
        QVERIFY(shown->isVisible());
        QCOMPARE(action->isChecked(), checkable);
    }

    // The menu items and the tree's own hide button toggle their panels.
    void viewToggles() {
        Start();
        QToolBar* bar = frm->findChild<QToolBar*>(QStringLiteral("tbar"));
        QAction* toolbarAction = Item("nCool");
        QAction* nBar = Item("nBar");
        // The tool bar and status bar items start checked, matching their visible panels.
        QVERIFY(toolbarAction->isChecked() && nBar->isChecked());

        // trigger toggles a checkable action's check state and emits triggered, as a click in the
        // menu would.
        toolbarAction->trigger();
        QVERIFY(!toolbarAction->isChecked());
        QVERIFY(!bar->isVisible());
        toolbarAction->trigger();
        QVERIFY(bar->isVisible());

        nBar->trigger();
        QVERIFY(!frm->statusBar()->isVisible());
        nBar->trigger();
        QVERIFY(frm->statusBar()->isVisible());

        Item("T4")->trigger();
        QVERIFY(!Tree()->isVisible());
        QVERIFY(!Item("T4")->isChecked()); // no check mark on Tree View
        Item("T4")->trigger();
        QVERIFY(Tree()->isVisible());
        // The tree's own hide button also hides it, without going through the menu.
        frm->findChild<QToolButton*>(QStringLiteral("TreeHide"))->click();
        QVERIFY(!Tree()->isVisible());
    }

    void toolbarAndMenuRunTheirNumbers_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        // ToolButton3 names a tool button, while the other two name actions; the test tries a
        // button first.
        QTest::newRow("tool button Channel Edit") << "ToolButton3" << int(ChildKind::InfoEdit);
        QTest::newRow("menu Fm Information") << "nFm" << int(ChildKind::FmFun);
        QTest::newRow("menu Batch Edit") << "nBatch" << int(ChildKind::Batch);
    }
    void toolbarAndMenuRunTheirNumbers() {
        QFETCH(QString, name);
        QFETCH(int, kind);
        Start();
        // findChild returns null when no tool button has the name, so the names of menu items fall
        // through to triggering the action.
        if (auto* button = frm->findChild<QToolButton*>(name))
            button->click();
        else
            Item(name.toLatin1().constData())->trigger();
        // The command number carried by a tool button or a menu item reaches the dispatcher and
        // opens the row's kind.
        QVERIFY(ChildWindow(ChildKind(kind)));
    }

    // Every menu and the tool bar item by item: objectName (the language files bind it),
    // caption, hint, shortcuts, command number and whether it shows, with separators as "-".
    void menusAndToolbarKeepTheirItems_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("items");
        // Each entry reads objectName|text|status tip|shortcuts|tag. An item without shortcuts or
        // a tag leaves those fields empty, and the submenu's action has no object name or tag.
        QTest::newRow("file") << "nFile"
                              << QStringList{"N1|&New|New|Ctrl+N|1",
                                             "O1|&Open|Open|Ctrl+O|2",
                                             "|Open &Recent|||", // its submenu
                                             "S2|&Save|Save|Ctrl+S|3",
                                             "A1|Save &As|Save As|Ctrl+A|4",
                                             "-",
                                             "nImportCsv|&Import CSV...|Import channels from a CSV "
                                             "file||80",
                                             "nExportCsv|&Export CSV...|Export the channels to a "
                                             "CSV file||81",
                                             "nCompare|Co&mpare With File...|Compare the "
                                             "configuration with a data file||82",
                                             "nOpenBackup|Open &Backup...|Open a configuration "
                                             "saved when it was read from a radio||83",
                                             "-",
                                             "P2|&Print|Print|Ctrl+P|5",
                                             "V2|Print Pre&view|Print Preview|Ctrl+T|6",
                                             "nChannelList|Print C&hannel List...|Preview the "
                                             "channels in use, one line each, to print or "
                                             "save||84",
                                             "-",
                                             "nExit|E&xit|Exit|Ctrl+X|7"};
        // Redo carries two shortcuts, joined by a comma.
        QTest::newRow("edit") << "nEdit"
                              << QStringList{"nUndo|&Undo|Undo|Ctrl+Z|70",
                                             "nRedo|&Redo|Redo|Ctrl+Y,Ctrl+Shift+Z|71",
                                             "-",
                                             "nBatch|&Batch Edit|Batch Edit||9",
                                             "-",
                                             "nInsertChannel|I&nsert Channel|Insert an empty "
                                             "channel; the channels below move one place "
                                             "down|Ins|90",
                                             "nDeleteMoveUp|&Delete and Move Up|Delete the "
                                             "selected channels; the channels below close the "
                                             "gap|Ctrl+Del|91",
                                             "nMoveUp|Move U&p|Move the selected channels one "
                                             "place up|Ctrl+Up|92",
                                             "nMoveDown|Move Do&wn|Move the selected channels "
                                             "one place down|Ctrl+Down|93",
                                             "|&Sort Channels|||",
                                             "-",
                                             "nFreq|Fr&eq. Channel|Freq. Information||10",
                                             "nChInfo|Memory C&hannel|Channel Information||11",
                                             "nChEdit|&Channel Edit|Channel Edit||12",
                                             "-",
                                             "nFm|&Fm Information|Fm Information||13",
                                             "nVox|&Vox Function|Vox Function||14",
                                             "nOpt|&Optional Function|Optional Function||15",
                                             "nInfo|Radio &Information|Radio Information||16",
                                             "nKey|&Key Function|Key Function||17",
                                             "nScan|Scan Information|Scan Information||19"};
        // Read and Write, which the tool bar repeats.
        QTest::newRow("program") << "nProgram"
                                 << QStringList{"R1|&Read From Radio|Read From Radio|Ctrl+R|20",
                                                "W2|&Write To Radio|Write To Radio|Ctrl+W|21"};
        // Three setup commands: 30, 31 and 32.
        QTest::newRow("setup") << "nSetup"
                               << QStringList{"N4|&Model Information|Model Information||30",
                                              "C2|&Communication Port|Communication Port||31",
                                              "nLanguage|Language File Setup|Language File "
                                              "Setup||32"};
        // The three View commands, 40 to 42, which viewCommandsRunTheirMenuItems runs by number.
        QTest::newRow("view") << "nView"
                              << QStringList{"T4|Tree &View|Tree View||40",
                                             "nCool|&Toolbar|Toolbar||41",
                                             "nBar|&Status bar|Status bar||42"};
        // The Window menu still holds all its items, 50 to 54, although startUp shows the menu bar
        // leaves the menu out.
        QTest::newRow("window")
            << "nWindow"
            << QStringList{"nC|&Cascade|Cascade||50",
                           "nH|Tile Windows &Horizontally|Tile Windows Horizontally||51",
                           "nV|Tile Windows &Vertically|Tile Windows Vertically||52",
                           "npl|&Arrange Icons|Arrange Icons||53",
                           "nCloseAll|Close All &Windows|Close All Windows||54"};
        // Help Topics and About, 60 and 61.
        QTest::newRow("help") << "nHelp"
                              << QStringList{"nHelpTopics|&Help Topics|Help Topics||60",
                                             "nAbout|About...|About||61"};
        // The tool bar shows the menu's actions; each button's own name, text and tool tip
        // follow.
        QTest::newRow("tool bar")
            << "tbar"
            << QStringList{
                   "N1|&New|New|Ctrl+N|1 tbNew|New|New",
                   "O1|&Open|Open|Ctrl+O|2 tbOpen|Open|Open",
                   "S2|&Save|Save|Ctrl+S|3 tbSave|Save|Save",
                   "-",
                   "nChEdit|&Channel Edit|Channel Edit||12 ToolButton3|Channel Edit|Channel "
                   "Edit",
                   "-",
                   "P2|&Print|Print|Ctrl+P|5 tbPrint|Print|Print",
                   "-",
                   "C2|&Communication Port|Communication Port||31 tbCom|Com|Com",
                   "-",
                   "R1|&Read From Radio|Read From Radio|Ctrl+R|20 tbRead|Read|Read",
                   "-",
                   "W2|&Write To Radio|Write To Radio|Ctrl+W|21 tbWrite|Write|Write",
                   "-",
                   "nHelpTopics|&Help Topics|Help Topics||60 tbHelp|Help|Help"};
    }
    // Rebuilds each item as one string in the format of the rows and compares whole lists, so any
    // added, missing, renamed or reordered item shows in the failure.
    void menusAndToolbarKeepTheirItems() {
        QFETCH(QString, name);
        QFETCH(QStringList, items);
        Start();
        // A menu with the name is taken first. toolBar is non-null only when a tool bar has the
        // name, and only then are button fields added.
        QWidget* holder = frm->findChild<QMenu*>(name);
        auto* toolBar = frm->findChild<QToolBar*>(name);
        if (!holder)
            holder = toolBar;
        QVERIFY(holder);
        QStringList shown;
        for (QAction* item : holder->actions()) {
            // A hidden item gets a |hidden suffix. No expected entry has one, so every listed item
            // must be visible.
            const QString hidden = item->isVisible() ? QString() : QStringLiteral("|hidden");
            if (item->isSeparator()) {
                shown << QStringLiteral("-") + hidden;
                continue;
            }
            QStringList keys;
            // PortableText gives the same spelling, such as "Ctrl+N", on every platform.
            for (const QKeySequence& key : item->shortcuts())
                keys << key.toString(QKeySequence::PortableText);
            QString button;
            if (toolBar) {
                // widgetForAction returns the button the bar made for the action; it must be a
                // QToolButton.
                const auto* tool = qobject_cast<QToolButton*>(toolBar->widgetForAction(item));
                QVERIFY(tool);
                button = QLatin1Char(' ') +
                         QStringList{tool->objectName(), tool->text(), tool->toolTip()}.join(
                             QLatin1Char('|'));
            }
            // The tag is a dynamic property; unset, it reads as an empty string, which gives the
            // empty last field of the submenu entry.
            shown << QStringList{item->objectName(), item->text(), item->statusTip(),
                                 keys.join(QLatin1Char(',')), item->property("tag").toString()}
                             .join(QLatin1Char('|')) +
                         button + hidden;
        }
        QCOMPARE(shown, items);
        // Checked once, with the Edit row: the bar holds six menus, and the Window menu is not
        // among them.
        if (name == QLatin1String("nEdit")) {
            QCOMPARE(frm->menuBar()->actions().size(), 6);
            QStringList menus;
            for (const QAction* menu : frm->menuBar()->actions())
                menus << menu->menu()->objectName();
            QCOMPARE(menus,
                     (QStringList{"nFile", "nEdit", "nProgram", "nSetup", "nView", "nHelp"}));
        }
    }

    // Each window of the table opens from its menu item, its tree node and its tool button, and
    // a second command raises the same window: a new row needs nothing more in the main window.
    void everyWindowOpensFromEachOfItsPlaces() {
        // Start-up opens the grid.
        Start();
        // Clears the count so that it covers only the windows this loop builds.
        gCreated.clear(); // the grid that start-up opened
        QTreeWidgetItem* root = Tree()->topLevelItem(0);
        // Each row gives a kind, its menu item, an optional tool button, an optional tree node
        // counting from 1, the node's hint text and its command number.
        for (const TChildWindowRow& row : ChildWindowRows()) {
            const QString kind = QString::number(int(row.Kind));
            QStringList ways{QStringLiteral("menu")};
            // A null ToolButton means the kind has no button, and a TreeNode of 0 or less means it
            // has no node.
            if (row.ToolButton)
                ways << QStringLiteral("tool button");
            if (row.TreeNode > 0)
                ways << QStringLiteral("tree");
            for (const QString& way : ways) {
                // Everything is closed before each way, so each way must build a new window, and
                // the final count equals the number of ways.
                frm->CloseAllChildren();
                if (way == QLatin1String("menu")) {
                    Item(row.MenuItem)->trigger();
                } else if (way == QLatin1String("tool button")) {
                    frm->findChild<QToolButton*>(QLatin1String(row.ToolButton))->click();
                } else {
                    // TreeNode counts from 1, hence the minus one. The node's text must equal the
                    // row's Hint.
                    QTreeWidgetItem* node = root->child(row.TreeNode - 1);
                    QCOMPARE(node->text(0), QLatin1String(row.Hint));
                    // Made current first, since a double click on a node that is not current does
                    // nothing.
                    Tree()->setCurrentItem(node);
                    emit Tree()->itemDoubleClicked(node, 0);
                }
                QVERIFY2(ChildWindow(row.Kind), qPrintable(kind + QLatin1Char(' ') + way));
                // That window alone is open: the grid was closed with the rest.
                QCOMPARE(OpenEditors(), QStringList{Editor(row.Kind)});
            }
            const QPointer<QWidget> window = ChildWindow(row.Kind);
            // Running the row's number again raises the open window. The pointer is the same and
            // the count does not grow: a kind reached three ways ends at three.
            frm->DoCommand(row.Number);
            QCOMPARE(ChildWindow(row.Kind), window);
            QCOMPARE(gCreated.value(int(row.Kind)), int(ways.size()));
        }
    }

    // The timer tick updates the time panel only; the date panel changes when UpdateStatus runs.
    void clockTicksOnlyTheTime() {
        Start();
        // The clock now reads one day and three seconds after the rig's start.
        Services().Clock = [] { return kRigStart.addDays(1).addSecs(3); };
        // A tick each second; the test makes the next one come at once instead of waiting.
        auto* timer = frm->findChild<QTimer*>(QStringLiteral("Timer"));
        // The tick timer is found by its object name and runs once a second.
        QVERIFY(timer && timer->isActive());
        QCOMPARE(timer->interval(), 1000);
        // start(0) restarts the timer with no interval, and QTRY_COMPARE processes events until
        // the time panel shows the start time plus three seconds.
        timer->start(0);
        QTRY_COMPARE(Panels().at(2)->text(), QStringLiteral("05:06:10"));
        // The date panel still shows the start day, although the clock has moved on a day.
        QCOMPARE(Panels().at(1)->text(), QStringLiteral("2026/03/04"));
        // A full update rewrites the date panel as well.
        frm->UpdateStatus();
        QCOMPARE(Panels().at(1)->text(), QStringLiteral("2026/03/05"));
    }

    void captionShowsTheFile() {
        Start();
        // A path containing a space is shown unchanged, in brackets after the product and version.
        frm->Document().SetFileName(QStringLiteral("/data/radios/site 1.dat"));
        frm->UpdateStatus();
        QCOMPARE(frm->windowTitle(), QStringLiteral("KX-5N V1.3 [/data/radios/site 1.dat]"));
    }

    // An exception from one command is reported in one box and ends only that command.
    void unexpectedErrorEndsOnlyTheCommand() {
        Start();
        // The factory for this kind throws FileError instead of returning a window.
        SetChildFactory(ChildKind::KeyFun, []() -> QWidget* {
            throw FileError(QStringLiteral("cannot read key table"));
        });
        Boxes boxes(Services());
        frm->DoCommand(Command::KeyFunction);
        // One box of kind 0, captioned with the product and its version without the V, whose text
        // includes the exception's message.
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown[0].kind, 0);
        QCOMPARE(boxes.shown[0].caption, QStringLiteral("KX-5N 1.3"));
        QVERIFY(boxes.shown[0].text.contains(QStringLiteral("cannot read key table")));
        // No window of the failed kind remains.
        QVERIFY(!ChildWindow(ChildKind::KeyFun));
        frm->DoCommand(Command::FmInformation); // and the program goes on
        QVERIFY(ChildWindow(ChildKind::FmFun));
    }

    void closeQuestion_data() {
        QTest::addColumn<bool>("modified");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QString>("savePath");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("boxes");

        // The answers are handed to the message boxes in the order they appear.
        const QList<int> yes{kMsgYes}, no{kMsgNo};
        // No to leaving: close is refused and no second question follows.
        QTest::newRow("No: stays, asks nothing more") << true << no << "" << false << 1;
        // An unmodified document asks only whether to leave; Yes closes.
        QTest::newRow("Yes, nothing to save") << false << yes << "" << true << 1;
        QTest::newRow("Yes, then No to saving")
            << true << (QList<int>{kMsgYes, kMsgNo}) << "" << true << 2;
        // savePath is the file that the file dialog returns when asked. An empty savePath returns
        // nothing, as a cancelled dialog would.
        QTest::newRow("Yes, Yes, saved")
            << true << (QList<int>{kMsgYes, kMsgYes}) << "out.dat" << true << 2;
        // Yes to saving promised the changes a file: a cancelled dialog keeps the program open.
        QTest::newRow("Yes, Yes, dialog cancelled")
            << true << (QList<int>{kMsgYes, kMsgYes}) << "" << false << 2;
    }
    // Checks the close question, the save question, the saved file, and whether the settings are
    // written.
    void closeQuestion() {
        QFETCH(bool, modified);
        QFETCH(QList<int>, answers);
        QFETCH(QString, savePath);
        QFETCH(bool, closes);
        QFETCH(int, boxes);
        Start();
        // Set so that closing can be checked to write it back as DefaultLanguage=1.
        AppSettings().LanguageIndex = 1;
        // Sets whether the document counts as modified.
        frm->Document().ResetHistory(modified);
        Boxes shown(Services());
        // Each box takes the next answer from this list.
        shown.answers = answers;
        Dialogs files(Services());
        // Only a row with a path gives the file dialog something to return.
        if (!savePath.isEmpty())
            files.paths << Path(savePath);

        // QWidget::close returns whether the window closed, so a refused close returns false.
        QCOMPARE(frm->close(), closes);
        QCOMPARE(shown.shown.size(), boxes);
        // The first box is always the exit question.
        QCOMPARE(shown.shown[0].text, QStringLiteral("Do you wish to exit program?"));
        QCOMPARE(shown.shown[0].caption, QStringLiteral("Confirmation"));
        if (boxes > 1)
            QCOMPARE(shown.shown[1].text, QStringLiteral("Do you wish to save the changes?"));
        if (!savePath.isEmpty())
            QCOMPARE(QFileInfo(Path(savePath)).size(), 2064);
        if (!closes && modified)
            QVERIFY(frm->Document().Modified());

        // The settings are written back exactly when the program closes.
        const QString sysInfo = Path(QStringLiteral("SysInfo.Ini"));
        // No SysInfo.Ini was written before Start here, so its existence alone shows whether
        // closing wrote the settings.
        QCOMPARE(QFile::exists(sysInfo), closes);
        if (closes) {
            QFile f(sysInfo);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray text = f.readAll();
            // The file must hold the port, the language index set above and the PicID setting.
            QVERIFY(text.contains("Com=COM2"));
            QVERIFY(text.contains("DefaultLanguage=1"));
            QVERIFY(text.contains("PicID=0"));
        }
    }

    // Choosing the current language changes nothing. Choosing another loads its file into the
    // settings, messages, menus, tool bar, tree and panels, and closes the editors.
    void languageChange() {
        // Language lists the files and English lists their display names, entry by entry, so the
        // dialog offers two entries.
        WriteFile(Path(QStringLiteral("SysInfo.Ini")),
                  "[SysInfo]\nLanguage=English|Deutsch\nEnglish=English|German\n");
        // A partial language file: only the keys it gives change, so O1, which has no key, keeps
        // its English text.
        WriteFile(Path(QStringLiteral("Deutsch.Ini")),
                  "[Language]\nExitProgram=Programm beenden?\n"
                  "[fMainFrm]\nnFile.Caption=&Datei\nN1.Caption=&Neu\nN1.Hint=Neu anlegen\n"
                  "nInfo.Hint=Funkgeraet\ntbRead.Hint=Lesen\nlCom.Caption=\"Anschluss: \"\n"
                  "[fSetLanguage]\nbtnOk.Caption=&Gut\n");
        Start();
        // An editor open before the change, to see whether the change closes it.
        frm->DoCommand(Command::ChannelEdit);
        // Marked modified, so that the no-op choice can be shown to keep this state and the real
        // change to clear it.
        frm->Document().ResetHistory(true);

        QString okCaption;
        // Builds a dialog action that picks the given entry and records OK's caption. If the list
        // does not hold exactly two entries it rejects without choosing, so a wrong list shows as
        // no change.
        auto choose = [&okCaption](int index) {
            return [&okCaption, index](QDialog& dialog) {
                dialog.show();
                auto* list = dialog.findChild<QComboBox*>(QStringLiteral("cbLanguage"));
                if (list->count() != 2)
                    return int(QDialog::Rejected);
                list->setCurrentIndex(index);
                auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("btnOk"));
                okCaption = ok->text();
                ok->click();
                return dialog.result();
            };
        };

        // The language that is already current: nothing happens.
        dialogAction = choose(0);
        frm->DoCommand(Command::LanguageSetup);
        // OK is untranslated: English is still current when the dialog opens.
        QCOMPARE(okCaption, QStringLiteral("&Ok"));
        QVERIFY(ChildWindow(ChildKind::InfoEdit));
        QVERIFY(frm->Document().Modified());
        // The messages are still the built-in English ones.
        QCOMPARE(Messages().ExitProgram, QStringLiteral("Do you wish to exit program?"));

        // Picks the second entry, the language whose file is Deutsch.
        dialogAction = choose(1);
        frm->DoCommand(Command::LanguageSetup);
        // The index and the file name of the chosen language are both stored.
        QCOMPARE(AppSettings().LanguageIndex, 1);
        QCOMPARE(AppSettings().LanguageName, QStringLiteral("Deutsch"));
        QCOMPARE(Messages().ExitProgram, QStringLiteral("Programm beenden?"));
        QCOMPARE(frm->findChild<QMenu*>(QStringLiteral("nFile"))->title(),
                 QStringLiteral("&Datei"));
        QCOMPARE(Item("N1")->text(), QStringLiteral("&Neu"));
        QCOMPARE(Item("N1")->toolTip(), QStringLiteral("Neu anlegen"));
        QCOMPARE(frm->findChild<QToolButton*>(QStringLiteral("tbRead"))->toolTip(),
                 QStringLiteral("Lesen"));
        // The action carries the button's tool tip, which the button takes anew whenever the
        // action changes; the menu's hint stays its status tip.
        QCOMPARE(Item("R1")->toolTip(), QStringLiteral("Lesen"));
        QCOMPARE(Item("R1")->statusTip(), QStringLiteral("Read From Radio"));
        QCOMPARE(Item("O1")->text(), QStringLiteral("&Open")); // no key: kept
        // Child 0 is Radio Information; its text comes from nInfo.Hint in the language file.
        QCOMPARE(Tree()->topLevelItem(0)->child(0)->text(0), QStringLiteral("Funkgeraet"));
        // lCom.Caption is quoted in the file so that its trailing space survives; the panel
        // appends the port to it.
        QCOMPARE(Panels().at(3)->text(), QStringLiteral("Anschluss: COM2"));
        // Every editor closed, the grid open anew, and the changes no longer count as unsaved.
        QCOMPARE(OpenEditors(), QStringList{Editor(ChildKind::ChInfo)});
        QCOMPARE(gCreated.value(int(ChildKind::ChInfo)), 2);
        QVERIFY(!frm->Document().Modified());

        // The dialog itself is now translated when it opens.
        dialogAction = choose(1);
        frm->DoCommand(Command::LanguageSetup);
        // Opened after the change, the dialog takes its own section of the language file.
        QCOMPARE(okCaption, QStringLiteral("&Gut"));
    }

    // Entry i of the shown names belongs to language file i: a language without a display name
    // shows its file name, a display name without a language is not offered.
    void languageDialogLists_data() {
        // The SysInfo.Ini content for the row.
        QTest::addColumn<QByteArray>("sysInfo");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("last"); // LanguageName after choosing the last entry

        // With no Language key there are two default languages, English first, and choosing the
        // last gives Chinese.
        QTest::newRow("no Language key: the two defaults, English first")
            << QByteArray("[SysInfo]\n") << QStringList{"English", "Chinese"} << "Chinese";
        // Three files but two display names: the third entry shows its file name, Polski.
        QTest::newRow("fewer display names")
            << QByteArray("[SysInfo]\nDefaultLanguage=0\nLanguage=English|Deutsch|Polski\n"
                          "English=English|German\n")
            << QStringList{"English", "German", "Polski"} << "Polski";
        // Extra has no file and is not offered. Choosing the last entry picks Deutsch, whose
        // display name is German.
        QTest::newRow("more display names")
            << QByteArray("[SysInfo]\nLanguage=English|Deutsch\nEnglish=English|German|Extra\n")
            << QStringList{"English", "German"} << "Deutsch";
    }
    // Writes the row's settings, records the offered entries, picks the last one and checks what
    // was stored.
    void languageDialogLists() {
        QFETCH(QByteArray, sysInfo);
        QFETCH(QStringList, shown);
        QFETCH(QString, last);
        WriteFile(Path(QStringLiteral("SysInfo.Ini")), sysInfo);
        Start();
        QStringList items;
        // Records every entry, then picks the last and confirms.
        dialogAction = [&items](QDialog& dialog) {
            dialog.show();
            auto* list = dialog.findChild<QComboBox*>(QStringLiteral("cbLanguage"));
            for (int i = 0; i < list->count(); ++i)
                items << list->itemText(i);
            list->setCurrentIndex(list->count() - 1);
            dialog.findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
            return dialog.result();
        };
        frm->DoCommand(Command::LanguageSetup);
        QCOMPARE(items, shown);
        QCOMPARE(AppSettings().LanguageName, last);
        // The last entry's index is the count minus one, so two entries give index 1.
        QCOMPARE(AppSettings().LanguageIndex, int(shown.size()) - 1);
    }

    // At start-up one box says which file could not be used and why, and the windows and the
    // messages then speak the same language. Settings that could not be read leave the user's
    // language unknown, so that box speaks both shipped languages.
    void startUpNotice_data() {
        QTest::addColumn<QByteArray>("sysInfo"); // "-": none
        // "-": the shipped Chinese.Ini; "+" and lines: those lines, then the shipped file.
        QTest::addColumn<QByteArray>("chinese");
        QTest::addColumn<QStringList>("notice"); // parts of the one box's text
        QTest::addColumn<QString>("file");       // what the File menu and a message read
        QTest::addColumn<QString>("caution");

        // %1 is later filled in with the path of the settings file and %2 with the path of the
        // language file.
        const QString settings = QStringLiteral("The settings file %1 could not be used");
        const QString settingsZh =
            QStringLiteral("\u65E0\u6CD5\u4F7F\u7528\u8BBE\u7F6E\u6587\u4EF6 %1");
        // "-" for the settings means no SysInfo.Ini is written, and the shipped Chinese.Ini is
        // copied. The one box carries an English part and a Chinese part.
        QTest::newRow("SysInfo.Ini missing")
            << QByteArray("-") << QByteArray("-")
            << QStringList{settings + ": it does not exist.",
                           settingsZh + QStringLiteral("\uFF1A\u6587\u4EF6\u4E0D\u5B58\u5728")}
            << "&File"
            << "Caution";
        // Ten bytes that the expected notice describes as having no [SysInfo] section.
        QTest::newRow("SysInfo.Ini damaged")
            << QByteArray("\0\0\0\0[SysI\0", 10) << QByteArray("-")
            << QStringList{settings + ": it has no [SysInfo] section.",
                           settingsZh +
                               QStringLiteral("\uFF1A\u6587\u4EF6\u4E2D\u6CA1\u6709 [SysInfo]")}
            << "&File"
            << "Caution";
        // The settings choose language 1, whose file has no [Language] section. Only an English
        // notice is expected, and the menu and the caption stay English.
        QTest::newRow("language file damaged")
            << QByteArray("[SysInfo]\nDefaultLanguage=1\nLanguage=English|Chinese\n")
            << QByteArray("\xFF\xFE[\0L\0a\0n\0", 10)
            << QStringList{QStringLiteral("The language file %2 could not be used: it has no "
                                          "[Language] section.")}
            << "&File"
            << "Caution";
        // A damaged line is named, in the words of the rest of the file, which is still used.
        const QString damagedZh =
            QStringLiteral("\u8BED\u8A00\u6587\u4EF6 %2 \u5DF2\u635F\u574F\uFF1A\u7B2C 2 \u884C");
        // "+" puts these two lines before the shipped file. The second holds a byte that is not
        // UTF-8, yet the rest of the file is still read, so the menu and the caption come out in
        // Chinese.
        QTest::newRow("language file with a byte that is not UTF-8")
            << QByteArray("[SysInfo]\nDefaultLanguage=1\nLanguage=English|Chinese\n")
            << QByteArray("+; a comment\n; caf\xE9\n")
            << QStringList{damagedZh + QStringLiteral("\u542B\u6709\u4E0D\u662F UTF-8 "
                                                      "\u6587\u672C\u7684\u5B57\u8282\u3002")}
            << QStringLiteral("\u6587\u4EF6(&F)") << QStringLiteral("\u6CE8\u610F");
        // A section heading without its closing bracket, again followed by the shipped file.
        QTest::newRow("language file with a section not closed")
            << QByteArray("[SysInfo]\nDefaultLanguage=1\nLanguage=English|Chinese\n")
            << QByteArray("+; a section\n[TfMainFrm\n")
            << QStringList{damagedZh + QStringLiteral("\u7684\u8282 [TfMainFrm "
                                                      "\u7F3A\u5C11\u7ED3\u5C3E\u7684")}
            << QStringLiteral("\u6587\u4EF6(&F)") << QStringLiteral("\u6CE8\u610F");
        // No box at all, and the shipped Chinese words in the menu and the caption.
        QTest::newRow("every file usable")
            << QByteArray("[SysInfo]\nDefaultLanguage=1\nLanguage=English|Chinese\n")
            << QByteArray("-") << QStringList{} << QStringLiteral("\u6587\u4EF6(&F)")
            << QStringLiteral("\u6CE8\u610F");
    }
    // Places the language files and the settings as the row says, opens the main window the way
    // the program does, then checks the one box and the language of the window.
    void startUpNotice() {
        QFETCH(QByteArray, sysInfo);
        QFETCH(QByteArray, chinese);
        QFETCH(QStringList, notice);
        QFETCH(QString, file);
        QFETCH(QString, caution);
        // Resources from the source tree, reached through the test data path.
        const QString resources = QStringLiteral(KX5N_TEST_DATA "/../../resources/");
        QVERIFY(QFile::copy(resources + QStringLiteral("English.Ini"),
                            Path(QStringLiteral("English.Ini"))));
        // "-" copies the shipped file, "+" puts the row's lines before the shipped text, and
        // anything else is written as the whole file.
        if (chinese == "-")
            QVERIFY(QFile::copy(resources + QStringLiteral("Chinese.Ini"),
                                Path(QStringLiteral("Chinese.Ini"))));
        else if (chinese.startsWith('+'))
            WriteFile(Path(QStringLiteral("Chinese.Ini")),
                      chinese.mid(1) + ReadFile(resources + QStringLiteral("Chinese.Ini")));
        else
            WriteFile(Path(QStringLiteral("Chinese.Ini")), chinese);
        if (sysInfo != "-")
            WriteFile(Path(QStringLiteral("SysInfo.Ini")), sysInfo);
        // The port list that start-up sees.
        Services().StartupPorts = [] { return QStringList{QStringLiteral("COM2")}; };

        Boxes boxes(Services());
        // OpenMainWindow replaces Start here. It is given the folder of SysInfo.Ini, where the
        // language files were placed above.
        const auto window =
            OpenMainWindow(QFileInfo(Path(QStringLiteral("SysInfo.Ini"))).path(), Services());
        // One box when the row expects a notice, none otherwise.
        QCOMPARE(boxes.shown.size(), notice.isEmpty() ? 0 : 1);
        for (const QString& part : notice) {
            // FillIn puts the native spelling of the two paths in place of %1 and %2, so the
            // expected text matches the paths shown on this platform.
            const QString text =
                FillIn(part, QDir::toNativeSeparators(Path(QStringLiteral("SysInfo.Ini"))),
                       QDir::toNativeSeparators(Path(QStringLiteral("Chinese.Ini"))));
            // On failure the whole text of the box is printed.
            QVERIFY2(boxes.shown[0].text.contains(text), qPrintable(boxes.shown[0].text));
            QCOMPARE(boxes.shown[0].caption, caution);
        }
        QCOMPARE(window->findChild<QMenu*>(QStringLiteral("nFile"))->title(), file);
        // The message catalogue agrees with the box: its Caution text is the caption that was
        // shown.
        QCOMPARE(window->Context().Catalogue.Messages().Caution, caution);
    }

    void aboutBox() {
        // Language names English alone, so the language index stays 0.
        WriteFile(Path(QStringLiteral("SysInfo.Ini")), "[SysInfo]\nLanguage=English\n");
        // The file's title key is not used: the window is titled with the product and version
        // instead. The labels fill the body.
        WriteFile(Path(QStringLiteral("English.Ini")),
                  "[fFrmAbout]\nfFrmAbout.Caption=Not this\nLabel1.Caption=Product\n"
                  "Label5.Caption=Line one\nLabel6.Caption=Line two\nLabel7.Caption=Note\n");
        Start();
        QString title, label1, memo;
        bool closedByLabel = false, keptByMemo = false;
        // Captures by reference everything it reads, and reports whether a click in the text kept
        // the box open and a click on Label9 closed it.
        dialogAction = [&](QDialog& dialog) {
            dialog.show();
            title = dialog.windowTitle();
            label1 = dialog.findChild<QLabel*>(QStringLiteral("Label1"))->text();
            auto* text = dialog.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
            memo = text->toPlainText();
            // A click in the memo's viewport leaves the box open; a click on Label9 closes it.
            QTest::mouseClick(text->viewport(), Qt::LeftButton);
            keptByMemo = dialog.isVisible();
            QTest::mouseClick(dialog.findChild<QLabel*>(QStringLiteral("Label9")), Qt::LeftButton);
            closedByLabel = !dialog.isVisible();
            return dialog.result();
        };
        // Translated whatever the language index, captioned with the product and version.
        QCOMPARE(AppSettings().LanguageIndex, 0);
        // The About box opens once, through dialogAction.
        frm->DoCommand(Command::About);
        QCOMPARE(title, QStringLiteral("KX-5N V1.3"));
        QCOMPARE(label1, QStringLiteral("Product"));
        // Label5 and Label6 on consecutive lines, then a blank line, then Label7.
        QCOMPARE(memo, QStringLiteral("Line one\nLine two\n\nNote"));
        QVERIFY(keptByMemo);
        QVERIFY(closedByLabel);
    }

    // Help Topics hands the manual's file URL to the desktop, and raises an open help window
    // instead of opening another.
    void help() {
        UrlCatcher catcher;
        // File URLs go to the catcher instead of the desktop; the handler is removed again at the
        // end of the test.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
        Start();
        AppSettings().HelpName = QStringLiteral("KX");
        AppSettings().LanguageName = QStringLiteral("English");
        frm->DoCommand(Command::HelpTopics);
        QCOMPARE(catcher.urls.size(), 1);
        // ProgramDir, then HelpName, an underscore, LanguageName and .html: KX and English give
        // KX_English.html.
        QCOMPARE(catcher.urls[0].toLocalFile(),
                 AppSettings().ProgramDir + QStringLiteral("KX_English.html"));

        // An open help window is brought back instead.
        QWidget helpWindow;
        helpWindow.setWindowTitle(Messages().HelpTitle);
        helpWindow.show();
        helpWindow.showMinimized();
        frm->DoCommand(Command::HelpTopics);
        // Still one URL: the open window was raised instead.
        QCOMPARE(catcher.urls.size(), 1);
        QVERIFY(!helpWindow.isMinimized());
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    }

    // With no web browser to open it, the program shows the manual in a window of its own, and
    // brings that one back rather than opening a second.
    void helpWithoutBrowser() {
        const QString resources = QStringLiteral(KX5N_TEST_DATA "/../../resources/");
        Start();
        // Copies the shipped manual next to the program, so the viewer has text to show.
        QVERIFY(QFile::copy(resources + QStringLiteral("KX_English.html"),
                            AppSettings().ProgramDir + QStringLiteral("KX_English.html")));
        AppSettings().HelpName = QStringLiteral("KX");
        AppSettings().LanguageName = QStringLiteral("English");
        // Collects the visible top-level QTextBrowser windows, so the test can count the help
        // viewers.
        const auto viewers = [] {
            QList<QTextBrowser*> found;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* viewer = qobject_cast<QTextBrowser*>(top); viewer && viewer->isVisible())
                    found << viewer;
            return found;
        };
        frm->DoCommand(Command::HelpTopics);
        // A single viewer opens, showing the manual's text.
        QCOMPARE(viewers().size(), 1);
        QTextBrowser* viewer = viewers().first();
        QCOMPARE(viewer->windowTitle(), QStringLiteral("KX-5N Help"));
        QVERIFY(viewer->toPlainText().contains(QStringLiteral("Getting started")));
        viewer->showMinimized();
        frm->DoCommand(Command::HelpTopics);
        // The same single viewer, now brought back from its minimised state.
        QCOMPARE(viewers(), QList<QTextBrowser*>{viewer});
        QVERIFY(!viewer->isMinimized());
        // Closed so that no viewer stays open into the next test.
        viewer->close();
    }
};

KX5N_TEST_MAIN(TestMainFrm)
#include "tst_mainfrm.moc"
