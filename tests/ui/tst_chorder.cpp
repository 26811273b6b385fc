// The channel order commands of the memory channel grid: insert, delete and move up, move up and
// down, sort. Each leaves the exact records, empty bits and scan bits in their new places, is
// one undo step back to the exact image, and leaves the cursor and the selection on the
// channels that moved. Reached by the grid's keys, its context menu and the Edit menu.

#include "ChannelImage.h"
#include "ChannelOrder.h"
#include "ChannelRows.h"
#include "ImageCodec.h"
#include "MainFrmRig.h"
#include "TestMain.h"
#include "UiDoubles.h"
#include "app/ChildWindows.h"
#include "common/ConfigDocument.h"
#include "editors/channels/ChannelGridWindow.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTreeWidget>

using namespace kx5n;
using namespace kx5n::test;

namespace {

// A: 150 MHz, no tones, no name. B: 145 MHz, decode 88.5, encode D023N, name "AB". C: 146 MHz
// and D: 140 MHz, otherwise as A.
const QByteArray kA = QByteArray::fromHex("C05D00000000FF00FFFFFFFFFFFFFFFF");
const QByteArray kB = QByteArray::fromHex("A05A00604001080200B50E0FFFFFFFFF");
const QByteArray kC = QByteArray::fromHex("405B00000000FF00FFFFFFFFFFFFFFFF");
const QByteArray kD = QByteArray::fromHex("805700000000FF00FFFFFFFFFFFFFFFF");

struct Letter {
    QByteArray Record;
    bool ScanDel;
};
// Each channel's letter and its scan bit, which travels with it.
const QHash<QChar, Letter> kLetters = {
    {QLatin1Char('A'), {kA, false}},
    {QLatin1Char('B'), {kB, true}},
    {QLatin1Char('C'), {kC, false}},
    {QLatin1Char('D'), {kD, true}},
};
// Channels 1 to 6 before each command: "ABC-D-"; the scan's priority channel is C (3).
const QString kStart = QStringLiteral("ABC-D-");
constexpr int kStartPriority = 3;

int Priority(TALL& all) {
    return all.Image[At(kPriorityChannelOffset)] + 1;
}

// Channels 1..layout.size() as letters: a channel whose record, empty bit and scan bit are a
// letter's shows as that letter, an empty one (erased record) as "-", anything else as "?".
QString Layout(const TALL& all, int count) {
    QString shown;
    for (int n = 1; n <= count; ++n) {
        QChar c = QLatin1Char('?');
        if (EmptyBit(all, n) && ChannelRecord(all, n) == kEmptyRecord) {
            c = QLatin1Char('-');
        } else if (!EmptyBit(all, n)) {
            for (auto it = kLetters.cbegin(); it != kLetters.cend(); ++it) {
                if (ChannelRecord(all, n) == it->Record && ScanDelBit(all, n) == it->ScanDel)
                    c = it.key();
            }
        }
        shown += c;
    }
    return shown;
}

using Image = std::array<quint8, kImageSize>;

// How a command is given: the grid's key, its context menu or the Edit menu.
enum class Via { Key, ContextMenu, EditMenu };

} // namespace

Q_DECLARE_METATYPE(Via)

class TestChannelOrder : public QObject, private MainFrmRig {
    Q_OBJECT

    ChannelGridWindow* Grid() const {
        return qobject_cast<ChannelGridWindow*>(ChildWindow(ChildKind::ChInfo).data());
    }
    QTableView* View() const { return Grid()->findChild<QTableView*>(QStringLiteral("gvData")); }

    void Fixture(const QString& layout, int priority) {
        for (int i = 0; i < layout.size(); ++i) {
            const QChar c = layout.at(i);
            if (c == QLatin1Char('-'))
                PutChannel(All(), i + 1, kEmptyRecord, true);
            else
                PutChannel(All(), i + 1, kLetters.value(c).Record, kLetters.value(c).ScanDel);
        }
        All().Image[At(kPriorityChannelOffset)] = quint8(priority - 1);
        Grid()->ShowChange(TConfigChange::All());
        frm->Document().ResetHistory();
    }

    // Rows first..last selected (0-based), the cursor on the first, in the name column.
    void Select(int first, int last) {
        QTableView* view = View();
        view->setCurrentIndex(view->model()->index(first, kColName));
        view->selectionModel()->select(
            QItemSelection(view->model()->index(first, 1), view->model()->index(last, kColName)),
            QItemSelectionModel::ClearAndSelect);
    }

    QList<int> SelectedRows() const {
        QList<int> rows;
        for (const QModelIndex& index : View()->selectionModel()->selectedRows(kColName))
            rows << index.row();
        for (const QModelIndex& index : View()->selectionModel()->selectedIndexes()) {
            if (!rows.contains(index.row()))
                rows << index.row();
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    // The command's one action, which the grid's keys, its context menu and the Edit menu share.
    QAction* CommandAction(const char* name) const {
        return frm->findChild<QAction*>(QLatin1String(name));
    }

    // The grid has the keyboard focus in the active window, as when a user types into it.
    void FocusGrid() {
        frm->activateWindow();
        QApplication::setActiveWindow(frm.get());
        View()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), View());
    }

private slots:
    void init() {
        SetUp();
        RegisterChildWindows();
        Start();
        QVERIFY(Grid());
    }
    void cleanup() { TearDown(); }

    void commands_data() {
        QTest::addColumn<Via>("via");
        QTest::addColumn<QString>("command"); // the action
        QTest::addColumn<int>("first");       // the selected rows, 0-based
        QTest::addColumn<int>("last");
        QTest::addColumn<QString>("after"); // channels 1 to 6
        QTest::addColumn<int>("priority");
        QTest::addColumn<QList<int>>("selected"); // rows selected afterwards
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("step");    // the undo step's name
        QTest::addColumn<QString>("message"); // shown afterwards, if any

        QTest::newRow("insert: the channels from the cursor down move one place")
            << Via::Key << "nInsertChannel" << 1 << 1 << "A-BC-D" << 4 << QList<int>{1} << 1
            << "Insert Channel 2"
            << "";
        QTest::newRow("insert at the first channel")
            << Via::EditMenu << "nInsertChannel" << 0 << 0 << "-ABC-D" << 4 << QList<int>{0} << 0
            << "Insert Channel 1"
            << "";
        QTest::newRow("delete and move up: the priority channel goes, its number stays")
            << Via::Key << "nDeleteMoveUp" << 1 << 2 << "A-D---" << 3 << QList<int>{1} << 1
            << "Delete and Move Up Channel 2-3"
            << "Channel 3 was the priority channel of the scan; the priority channel is still 3.";
        QTest::newRow("delete and move up below the priority channel")
            << Via::ContextMenu << "nDeleteMoveUp" << 3 << 3 << "ABCD--" << 3 << QList<int>{3} << 3
            << "Delete and Move Up Channel 4"
            << "";
        QTest::newRow("move up: the priority follows its channel")
            << Via::Key << "nMoveUp" << 2 << 2 << "ACB-D-" << 2 << QList<int>{1} << 1
            << "Move Up Channel 3"
            << "";
        QTest::newRow("move a block down") << Via::Key << "nMoveDown" << 0 << 1 << "CAB-D-" << 1
                                           << QList<int>{1, 2} << 1 << "Move Down Channel 1-2"
                                           << "";
        QTest::newRow("move down from the menu")
            << Via::EditMenu << "nMoveDown" << 4 << 4 << "ABC--D" << 3 << QList<int>{5} << 5
            << "Move Down Channel 5"
            << "";
        QTest::newRow("sort all by receive frequency, empty channels last")
            << Via::EditMenu << "nSortRx" << 2 << 2 << "DBCA--" << 3 << QList<int>{2} << 2
            << "Sort Channel 1-108"
            << "";
        QTest::newRow("sort the selected range: the cursor follows its channel")
            << Via::ContextMenu << "nSortRx" << 0 << 2 << "BCA-D-" << 2 << QList<int>{0, 1, 2} << 2
            << "Sort Channel 1-3"
            << "";
        QTest::newRow("sort by name: named channels first, the cursor follows its channel")
            << Via::EditMenu << "nSortName" << 0 << 0 << "BACD--" << 3 << QList<int>{1} << 1
            << "Sort Channel 1-108"
            << "";
        QTest::newRow("sort by tone: no tone first, stable")
            << Via::ContextMenu << "nSortTone" << 0 << 0 << "ACDB--" << 2 << QList<int>{0} << 0
            << "Sort Channel 1-108"
            << "";
    }

    // In Chinese the steps are named with the language file's words, which no control shows.
    void chineseStepNames_data() {
        QTest::addColumn<QString>("command"); // the command's action
        QTest::addColumn<int>("first");       // the selected rows, 0-based
        QTest::addColumn<int>("last");
        QTest::addColumn<QString>("step");
        QTest::newRow("insert") << "nInsertChannel" << 1 << 1 << "插入 信道 2";
        QTest::newRow("delete and move up") << "nDeleteMoveUp" << 1 << 2 << "删除并上移 信道 2-3";
        QTest::newRow("move up") << "nMoveUp" << 2 << 2 << "上移 信道 3";
        QTest::newRow("move down") << "nMoveDown" << 0 << 1 << "下移 信道 1-2";
        QTest::newRow("sort") << "nSortRx" << 0 << 2 << "排序 信道 1-3";
    }
    void chineseStepNames() {
        QFETCH(QString, command);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QString, step);
        const QString resources = QStringLiteral(KX5N_TEST_DATA "/../../resources/");
        for (const char* name : {"English.Ini", "Chinese.Ini"})
            QVERIFY(QFile::copy(resources + QLatin1String(name), Path(QLatin1String(name))));
        AppSettings().LanguageIndex = 1;
        AppSettings().LanguageName = QStringLiteral("Chinese");
        LoadCurrentLanguage();
        frm->CloseAllChildren();
        frm->DoCommand(Command::MemoryChannel);
        QVERIFY(Grid());
        Fixture(kStart, kStartPriority);
        Select(first, last);
        Boxes boxes(Services());
        QAction* action = CommandAction(command.toLatin1().constData());
        QVERIFY(action);
        action->trigger();
        QCOMPARE(frm->Document().UndoText(), step);
    }

    void commands() {
        QFETCH(Via, via);
        QFETCH(QString, command);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QString, after);
        QFETCH(int, priority);
        QFETCH(QList<int>, selected);
        QFETCH(int, cursor);
        QFETCH(QString, step);
        QFETCH(QString, message);

        Fixture(kStart, kStartPriority);
        QCOMPARE(Layout(All(), 6), kStart);
        const Image before = All().Image;
        Select(first, last);
        Boxes boxes(Services());
        QAction* action = CommandAction(command.toLatin1().constData());
        QVERIFY(action);
        switch (via) {
        case Via::Key:
            FocusGrid();
            QVERIFY(!action->shortcut().isEmpty());
            QTest::keySequence(View(), action->shortcut());
            break;
        case Via::ContextMenu: {
            // The right click on a selected row keeps the selection; the menu offers the command.
            const QRect cell = View()->visualRect(View()->model()->index(first, kColName));
            emit View()->customContextMenuRequested(cell.center());
            QMenu* menu = Grid()->OrderMenu();
            QTRY_VERIFY(menu->isVisible());
            QList<QAction*> offered = menu->actions();
            for (QAction* item : menu->actions()) {
                if (item->menu())
                    offered += item->menu()->actions();
            }
            QVERIFY(offered.contains(action));
            menu->hide();
            action->trigger();
            break;
        }
        case Via::EditMenu: {
            // The Edit menu offers the same action.
            QMenu* edit = frm->findChild<QMenu*>(QStringLiteral("nEdit"));
            QVERIFY(edit);
            QList<QAction*> offered = edit->actions();
            for (QAction* entry : edit->actions()) {
                if (entry->menu())
                    offered += entry->menu()->actions();
            }
            QVERIFY(offered.contains(action));
            action->trigger();
            break;
        }
        }
        QCOMPARE(Layout(All(), 6), after);
        QCOMPARE(Priority(All()), priority);
        QCOMPARE(SelectedRows(), selected);
        QCOMPARE(View()->currentIndex().row(), cursor);
        QCOMPARE(frm->Document().UndoText(), step);
        QCOMPARE(boxes.Texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QVERIFY(frm->Document().Modified());
        // The rows show the moved channels.
        for (int n = 1; n <= 6; ++n)
            QCOMPARE(View()->model()->index(n - 1, kColRxFreq).data().toString().isEmpty(),
                     after.at(n - 1) == QLatin1Char('-'));

        // One step back to the exact bytes, and forward again.
        const Image done = All().Image;
        frm->DoCommand(Command::Undo);
        QVERIFY(All().Image == before);
        QVERIFY(!frm->Document().CanUndo());
        QCOMPARE(Layout(All(), 6), kStart);
        frm->DoCommand(Command::Redo);
        QVERIFY(All().Image == done);
    }

    // Insert refuses when the last channel is in use, naming it; the image stays as it was.
    void insertRefusedWhenTheLastChannelIsInUse() {
        Fixture(kStart, kStartPriority);
        PutChannel(All(), kMemoryChannels, kA, false);
        Grid()->ShowChange(TConfigChange::All());
        frm->Document().ResetHistory();
        const Image before = All().Image;
        Select(1, 1);
        Boxes boxes(Services());
        frm->DoCommand(Command::InsertChannel);
        QVERIFY(All().Image == before);
        QVERIFY(!frm->Document().CanUndo());
        QCOMPARE(boxes.Texts(),
                 QStringList{QStringLiteral("Channel 108 is in use and would fall off the end. "
                                            "Delete or move it first.")});
        QCOMPARE(View()->currentIndex().row(), 1);
    }

    // Moves that cannot be made change nothing and make no step: past the top or the bottom,
    // or a selection of rows that are not one block.
    void impossibleMovesDoNothing_data() {
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<int>("by");
        QTest::newRow("up from the first channel") << QList<int>{0, 1} << -1;
        QTest::newRow("down from the last channel") << QList<int>{107} << 1;
        QTest::newRow("rows that are not one block") << QList<int>{0, 2} << 1;
    }
    void impossibleMovesDoNothing() {
        QFETCH(QList<int>, rows);
        QFETCH(int, by);
        Fixture(kStart, kStartPriority);
        const Image before = All().Image;
        QTableView* view = View();
        view->setCurrentIndex(view->model()->index(rows.first(), kColName));
        view->selectionModel()->clearSelection();
        for (int r : rows)
            view->selectionModel()->select(view->model()->index(r, kColName),
                                           QItemSelectionModel::Select);
        Grid()->MoveSelection(by);
        QVERIFY(All().Image == before);
        QVERIFY(!frm->Document().CanUndo());
    }

    // The keys act while the grid has the focus, not while a cell is typed into (where Insert
    // and Ctrl+arrows belong to the text), nor in another window.
    void keysActOnlyInTheGrid() {
        Fixture(kStart, kStartPriority);
        const Image before = All().Image;
        Select(2, 2);
        FocusGrid();
        QTableView* view = View();
        view->edit(view->currentIndex());
        auto* editor = QApplication::focusWidget();
        QVERIFY(qobject_cast<QLineEdit*>(editor));
        QTest::keyClick(editor, Qt::Key_Up, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Insert);
        QTest::keyClick(editor, Qt::Key_Escape);
        QVERIFY(All().Image == before);
        // The Edit menu shows the keys; its items do not take them from other windows.
        QAction* item = frm->findChild<QAction*>(QStringLiteral("nMoveUp"));
        QCOMPARE(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Up));
        auto* tree = frm->findChild<QTreeWidget*>();
        tree->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), tree);
        QTest::keyClick(tree, Qt::Key_Up, Qt::ControlModifier);
        QVERIFY(All().Image == before);
        FocusGrid();
        QTest::keyClick(view, Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(Layout(All(), 6), QStringLiteral("ACB-D-"));
    }

    // Without a grid the Edit menu's commands open it and change nothing.
    void editMenuOpensTheGrid() {
        ChildWindow(ChildKind::ChInfo)->parentWidget()->close();
        QTRY_VERIFY(!ChildWindow(ChildKind::ChInfo));
        const Image before = All().Image;
        frm->DoCommand(Command::MoveChannelsDown);
        QVERIFY(Grid());
        QVERIFY(All().Image == before);
    }
};

KX5N_TEST_MAIN(TestChannelOrder)
#include "tst_chorder.moc"
