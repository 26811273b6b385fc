// The main window's layout kept from one run to the next: the command tree shown or hidden, the
// child windows open with their places and the active one, the window's own size and place, and
// a stored layout that names a window this version does not have.

#include "MainFrmRig.h"
#include "TestMain.h"
#include "UiDoubles.h"
#include "app/Startup.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

using namespace kx5n;
using namespace kx5n::test;

class TestWindowLayout : public QObject, private MainFrmRig {
    Q_OBJECT

private:
    QWidget* Tree() const { return frm->findChild<QWidget*>(QStringLiteral("TreePanel")); }
    QMdiSubWindow* Sub(ChildKind kind) const {
        return qobject_cast<QMdiSubWindow*>(ChildWindow(kind)->parentWidget());
    }
    // Closes the window as the user does, answering Yes to the exit question.
    void Exit() {
        Boxes boxes(Services());
        QVERIFY(frm->close());
        QCOMPARE(boxes.shown.size(), 1);
    }

private slots:
    void init() { SetUp(); }
    void cleanup() { TearDown(); }

    void workspaceComesBack_data() {
        QTest::addColumn<bool>("treeShown");
        QTest::addColumn<bool>("maximized");
        QTest::newRow("tree hidden, windows placed") << false << false;
        QTest::newRow("tree shown, windows maximised") << true << true;
    }
    void workspaceComesBack() {
        QFETCH(bool, treeShown);
        QFETCH(bool, maximized);
        Start();
        QCOMPARE(OpenEditors(), QStringList{FakeEditor::Name(ChildKind::ChInfo)});
        if (!treeShown)
            frm->DoCommand(Command::TreeView);
        frm->DoCommand(Command::VoxFunction);
        frm->DoCommand(Command::FmInformation);
        Sub(ChildKind::VoxFun)->setGeometry(30, 40, 320, 240);
        if (maximized)
            Sub(ChildKind::FmFun)->showMaximized();
        // The grid was active last (and takes over the maximised state).
        frm->DoCommand(Command::MemoryChannel);
        const auto states = [this] {
            QStringList lines;
            for (ChildKind kind : {ChildKind::ChInfo, ChildKind::VoxFun, ChildKind::FmFun}) {
                const QMdiSubWindow* sub = Sub(kind);
                const QRect place = sub->geometry();
                lines << QStringLiteral("%1 %2 %3,%4 %5x%6")
                             .arg(int(kind))
                             .arg(sub->isMaximized() ? "maximised" : "normal")
                             .arg(place.x())
                             .arg(place.y())
                             .arg(place.width())
                             .arg(place.height());
            }
            return lines;
        };
        const QStringList before = states();
        Exit();

        const int grids = gCreated.value(int(ChildKind::ChInfo));
        Start();
        QCOMPARE(Tree()->isVisible(), treeShown);
        QCOMPARE(gCreated.value(int(ChildKind::ChInfo)), grids + 1); // not opened and replaced
        QCOMPARE(Mdi()->subWindowList().size(), 3);
        QCOMPARE(Mdi()->activeSubWindow(), Sub(ChildKind::ChInfo));
        QCOMPARE(states(), before);
        QCOMPARE(Sub(ChildKind::ChInfo)->isMaximized(), maximized);
    }

    // A window closed with no child window open starts with none.
    void noChildWindowsStayNone() {
        Start();
        frm->DoCommand(Command::CloseAllWindows);
        Exit();
        Start();
        QVERIFY(Mdi()->subWindowList().isEmpty());
    }

    // Stored by a later version, or edited by hand: what is known is opened, the rest is left
    // out, and a place that is no rectangle leaves the window where it opens.
    void unknownWindowsAreLeftOut() {
        const QString file = Path(QStringLiteral("user/kx5n.ini"));
        QDir().mkpath(QFileInfo(file).path());
        WriteFile(file, "[MainWindow]\n"
                        "Geometry=@ByteArray()\n"
                        "TreeVisible=true\n"
                        "Children\\1\\Kind=nSpectrum\n"
                        "Children\\2\\Kind=nFm\n"
                        "Children\\2\\Geometry=not a rectangle\n"
                        "Children\\3\\Kind=\n"
                        "Children\\4\\Kind=nKey\n"
                        "Children\\size=4\n");
        Start();
        QCOMPARE(OpenEditors(), (QStringList{FakeEditor::Name(ChildKind::FmFun),
                                             FakeEditor::Name(ChildKind::KeyFun)}));
        QVERIFY(Tree()->isVisible());
    }

    // The program's start places the window as it was left; one left outside every screen
    // comes back onto the screen.
    void windowGeometry_data() {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("same");
        QTest::newRow("on the screen") << QPoint(60, 50) << true;
        QTest::newRow("beyond the screen") << QPoint(9000, 7000) << false;
    }
    void windowGeometry() {
        QFETCH(QPoint, at);
        QFETCH(bool, same);
        const QString folder = QFileInfo(Path(QStringLiteral("SysInfo.Ini"))).path();
        const QSize size(640, 480);
        Boxes boxes(Services()); // the start-up notice of the missing settings file; exit: Yes
        QRect left;
        {
            const auto first = OpenMainWindow(folder, Services());
            first->showNormal();
            first->setGeometry(QRect(at, size));
            left = first->geometry();
            // The window really was off the screen, as after a screen was unplugged.
            QCOMPARE(left.topLeft(), at);
            QVERIFY(first->close());
        }
        const auto second = OpenMainWindow(folder, Services());
        QCOMPARE(second->size(), size);
        if (same)
            QCOMPARE(second->geometry(), left);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(screen.intersects(second->frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2").arg(second->x()).arg(second->y())));
    }
};

KX5N_TEST_MAIN(TestWindowLayout)
#include "tst_windowlayout.moc"
