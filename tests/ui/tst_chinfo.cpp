// The memory channel grid: every row shows what the image holds; typing, list choices, the
// picker, paste and delete store the bytes the radio expects as one undo step each, clamp or
// refuse bad input with one message, and keep the channel edit window and CurrentChannel in
// step with the grid.

#include "ChannelImage.h"
#include "ChannelRows.h"
#include "ImageCodec.h"
#include "MainFrmRig.h"
#include "ReportSections.h"
#include "TestMain.h"
#include "UiDoubles.h"
#include "common/ConfigDocument.h"
#include "editors/channels/ChannelControls.h"
#include "editors/channels/ChannelGridWindow.h"
#include "editors/channels/TonePickerDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>

using namespace kx5n;
using namespace kx5n::test;

namespace {

// 145.00000 MHz on the 6.25 kHz grid, offset 0.6 MHz plus (TX 145.60000), decode 88.5, encode
// D023N; flags 0xB5: epilogue on, VOX yes, TX stop no, busy lock yes, wide, high, compander yes,
// scrambler no; name "AB".
const QByteArray kBase = QByteArray::fromHex("A05A00604001080200B50E0FFFFFFFFF");
// 150.00000 MHz, no shift, no tones, all flags 1 ("No", "Wide", "High", "On"), no name.
const QByteArray kPlain = QByteArray::fromHex("C05D00000000FF00FFFFFFFFFFFFFFFF");

using Image = std::array<quint8, kImageSize>;

QLineEdit* CellEditor(QTableView* view) {
    for (auto* edit : view->viewport()->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly)) {
        if (edit->isVisible() && edit->property("gridColumn").isValid())
            return edit;
    }
    return nullptr;
}

enum class Finish { Enter, Escape };

// Opens the in-place editor on a cell, replaces its text as a user does (through the key
// filter) and ends with Enter or Escape.
void TypeCell(QTableView* view, int row, int column, const QString& text,
              Finish finish = Finish::Enter) {
    const QModelIndex index = view->model()->index(row, column);
    view->setCurrentIndex(index);
    view->edit(index);
    QLineEdit* editor = CellEditor(view);
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, finish == Finish::Enter ? Qt::Key_Return : Qt::Key_Escape);
    QCoreApplication::processEvents(); // the view commits after the key has been handled
}

QStringList RowTexts(QTableView* view, int row) {
    QStringList texts;
    for (int c = 0; c < kGridColumns; ++c)
        texts << view->model()->index(row, c).data().toString();
    return texts;
}

QList<QComboBox*> VisibleLists(QWidget* w) {
    QList<QComboBox*> shown;
    for (auto* list : w->findChildren<QComboBox*>()) {
        if (list->isVisible())
            shown << list;
    }
    return shown;
}

} // namespace

class TestChInfo : public QObject, private MainFrmRig {
    Q_OBJECT

    ChannelGridWindow* Grid() const {
        return qobject_cast<ChannelGridWindow*>(ChildWindow(ChildKind::ChInfo).data());
    }
    QTableView* View() const { return Grid()->findChild<QTableView*>(QStringLiteral("gvData")); }

    // The grid over these channels, model 5N56 with the band 134..174 MHz, no undo history.
    void Fixture(const QList<std::pair<int, QByteArray>>& channels) {
        for (const auto& [n, bytes] : channels)
            PutChannel(All(), n, bytes);
        Grid()->ShowChange(TConfigChange::All());
        frm->Document().ResetHistory();
    }

    // Clicks a cell as a user does: the grid opens the cell's editor or list.
    void Click(int row, int column) {
        QTableView* view = View();
        const QRect rect = view->visualRect(view->model()->index(row, column));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    }

    // Undo takes the one step back to the exact image; redo brings it again.
    void UndoRedo(const Image& before) {
        const Image after = All().Image;
        QVERIFY(frm->Document().CanUndo());
        frm->DoCommand(Command::Undo);
        QVERIFY(All().Image == before);
        QVERIFY(!frm->Document().CanUndo());
        frm->DoCommand(Command::Redo);
        QVERIFY(All().Image == after);
    }

private slots:
    void init() {
        SetUp();
        // The real grid, with the channel edit window a recording double.
        RegisterChildWindows();
        SetChildFactory(ChildKind::InfoEdit, [] { return new FakeEditor(ChildKind::InfoEdit); });
        Start();
        QVERIFY(Grid());
        QCOMPARE(All().LowerLimit, 134.0);
        QCOMPARE(All().UpperLimit, 174.0);
    }
    void cleanup() {
        SetTonePickerRunner(nullptr);
        TearDown();
    }

    void opensAtStartWithItsLayout() {
        QVERIFY(!frm->Document().Modified());
        QTableView* view = View();
        QCOMPARE(Grid()->windowTitle(), QStringLiteral("Channel Information"));
        QCOMPARE(Grid()->parentWidget()->pos(), QPoint(20, 20));
        // Each column has its own width, or more where its caption or a list entry needs it; the
        // window is as wide as the visible columns and 50 where the workspace has room, and ends
        // 20 before the workspace's right edge where it has not.
        const int widths[kGridColumns] = {50, 80, 80, -1, 80, 80, 60, 60,
                                          60, 60, 60, 60, 60, 60, 80};
        int sum = 0;
        for (int c = 0; c < kGridColumns; ++c) {
            if (widths[c] < 0)
                continue;
            QVERIFY(view->columnWidth(c) >= widths[c]);
            QVERIFY(view->columnWidth(c) >= view->horizontalHeader()->sectionSizeHint(c));
            sum += view->columnWidth(c);
        }
        QCOMPARE(Grid()->parentWidget()->width(),
                 qMin(sum + 50, Mdi()->viewport()->width() - 20 - 20));
        QCOMPARE(view->model()->rowCount(), 108);
        QCOMPARE(view->model()->headerData(1, Qt::Horizontal).toString(),
                 QStringLiteral("RX Frequency"));
        QVERIFY(view->isColumnHidden(kColTxStop));
        QCOMPARE(view->rowHeight(0), 20);
        QCOMPARE(view->horizontalHeader()->height(), 23);
        QCOMPARE(RowTexts(view, 107).first(), QStringLiteral("108"));
        QCOMPARE(view->currentIndex(), view->model()->index(0, kColRxFreq));
    }

    // Typing into a cell stores the bytes below as one step, with the range messages; the row
    // shows what the image holds afterwards, and undo gives back the exact image.
    void typingStoresOneStep_data() {
        QTest::addColumn<QByteArray>("record"); // channel 3 before
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<bool>("inUse");
        QTest::addColumn<QStringList>("shown"); // columns 1 to 14 of the row afterwards
        QTest::addColumn<QStringList>("messages");
        const QStringList none;
        const QStringList err{QStringLiteral("The frequency number is amiss!")};
        const QStringList out{QStringLiteral("Frequency is Out of range.")};
        const auto fresh = [](const QString& f) {
            return QStringList{f,     f,    "No", "None", "None", "High", "Wide",
                               "Del", "No", "No", "No",   "No",   "On",   ""};
        };
        QTest::newRow("145.5 makes a channel")
            << kEmptyRecord << 1 << "145.5"
            << QByteArray::fromHex("F05A00000000FF00FFFFFFFFFFFFFFFF") << true << fresh("145.50000")
            << none;
        QTest::newRow("180 is the upper limit")
            << kEmptyRecord << 1 << "180" << QByteArray::fromHex("C06C00000000FF00FFFFFFFFFFFFFFFF")
            << true << fresh("174.00000") << err;
        QTest::newRow("two points are no number")
            << kEmptyRecord << 1 << "1.2.3"
            << QByteArray::fromHex("C06C00000000FF00FFFFFFFFFFFFFFFF") << true << fresh("174.00000")
            << out;
        QTest::newRow("letters are dropped")
            << kEmptyRecord << 1 << "1x45.5"
            << QByteArray::fromHex("F05A00000000FF00FFFFFFFFFFFFFFFF") << true << fresh("145.50000")
            << none;
        QTest::newRow("cleared frequency deletes")
            << kBase << 1 << "" << kEmptyRecord << false << QStringList(14, QString()) << none;
        // The transmit frequency stays where it was: the shift turns to minus.
        QTest::newRow("receive above transmit")
            << kBase << 1 << "146" << QByteArray::fromHex("405B00408001080200B50E0FFFFFFFFF")
            << true << QStringList{"146.00000", "145.60000", "No", "88.5", "D023N", "High", "Wide",
                                   "Add",       "Yes",       "No", "Yes",  "Yes",   "On",   "AB"}
            << none;
        QTest::newRow("cleared transmit is receive")
            << kBase << 2 << "" << QByteArray::fromHex("A05A00000001080200B50E0FFFFFFFFF") << true
            << QStringList{"145.00000", "145.00000", "No", "88.5", "D023N", "High", "Wide",
                           "Add",       "Yes",       "No", "Yes",  "Yes",   "On",   "AB"}
            << none;
        QTest::newRow("transmit below band")
            << kBase << 2 << "100" << QByteArray::fromHex("A05A00E08601080200B50E0FFFFFFFFF")
            << true << QStringList{"145.00000", "134.00000", "No", "88.5", "D023N", "High", "Wide",
                                   "Add",       "Yes",       "No", "Yes",  "Yes",   "On",   "AB"}
            << err;
        QTest::newRow("eight lower-case letters")
            << kBase << 14 << "abcdefgh" << QByteArray::fromHex("A05A00604001080200B50E0F10111213")
            << true
            << QStringList{"145.00000", "145.60000", "No", "88.5", "D023N", "High", "Wide",
                           "Add",       "Yes",       "No", "Yes",  "Yes",   "On",   "ABCDEF"}
            << none;
    }
    void typingStoresOneStep() {
        QFETCH(QByteArray, record);
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QByteArray, expected);
        QFETCH(bool, inUse);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, messages);
        Boxes boxes(Services());
        Fixture({{3, record}});
        const Image before = All().Image;
        frm->DoCommand(Command::ChannelEdit);
        View()->setCurrentIndex(View()->model()->index(2, column));
        gLog.clear();

        TypeCell(View(), 2, column, typed);
        QCOMPARE(ChannelRecord(All(), 3).toHex(' '), expected.toHex(' '));
        QCOMPARE(EmptyBit(All(), 3), !inUse);
        QCOMPARE(RowTexts(View(), 2).mid(1), shown);
        QCOMPARE(boxes.Texts(), messages);
        for (const Box& box : boxes.shown)
            QCOMPARE(box.caption, QStringLiteral("Caution"));
        QVERIFY(frm->Document().Modified());
        // Every change reaches an open channel edit window, a changed receive frequency too.
        QCOMPARE(gLog, QStringList{ShowLine(ChildKind::InfoEdit, QStringLiteral("3"))});
        UndoRedo(before);
        frm->DoCommand(Command::Undo);
        QCOMPARE(RowTexts(View(), 2).at(1), record == kEmptyRecord ? QString() : "145.00000");
    }

    // A typed cell is stored however the user leaves it (Enter, Tab, another cell), a typed tone
    // too; Escape drops it. Tab goes on to edit the next cell.
    void leavingACellStoresIt_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key"); // 0: another cell is made current
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("next"); // the column edited afterwards, -1 for none
        QTest::newRow("frequency, Enter")
            << kColRxFreq << "150" << int(Qt::Key_Return) << "150.00000" << -1;
        QTest::newRow("frequency, Tab")
            << kColRxFreq << "150" << int(Qt::Key_Tab) << "150.00000" << int(kColTxFreq);
        QTest::newRow("frequency, another cell") << kColRxFreq << "150" << 0 << "150.00000" << -1;
        QTest::newRow("frequency, Escape")
            << kColRxFreq << "150" << int(Qt::Key_Escape) << "145.00000" << -1;
        QTest::newRow("tone, Tab")
            << kColRxTone << "100" << int(Qt::Key_Tab) << "100.0" << int(kColTxTone);
        QTest::newRow("tone, another cell") << kColRxTone << "100" << 0 << "100.0" << -1;
        QTest::newRow("tone, Escape") << kColRxTone << "100" << int(Qt::Key_Escape) << "88.5" << -1;
    }
    void leavingACellStoresIt() {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(QString, shown);
        QFETCH(int, next);
        Fixture({{3, kBase}});
        QTableView* view = View();
        const QModelIndex cell = view->model()->index(2, column);
        view->setCurrentIndex(cell);
        view->edit(cell);
        QWidget* editor = CellEditor(view);
        if (QComboBox* list = Grid()->ListEditor(column)) {
            QVERIFY(list->isVisible());
            editor = list->lineEdit();
        }
        QVERIFY(editor);
        auto* edit = qobject_cast<QLineEdit*>(editor);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, typed);
        if (key != 0)
            QTest::keyClick(edit, Qt::Key(key));
        else
            view->setCurrentIndex(view->model()->index(6, kColName));
        QCoreApplication::processEvents();
        QCOMPARE(cell.data().toString(), shown);
        QCOMPARE(frm->Document().CanUndo(), key != Qt::Key_Escape);
        const bool listOpen = !VisibleLists(Grid()).isEmpty();
        QCOMPARE(CellEditor(view) != nullptr || listOpen, next >= 0);
        if (next >= 0)
            QCOMPARE(view->currentIndex(), view->model()->index(2, next));
    }

    // A new channel is left out of the scan list: its bit in the scan map is set with the rest.
    void newChannelIsLeftOutOfTheScan() {
        Fixture({});
        TypeCell(View(), 4, kColRxFreq, QStringLiteral("145.5"));
        QVERIFY(ScanDelBit(All(), 5));
        QVERIFY(!EmptyBit(All(), 5));
    }

    void escapeCancelsAndTypingStartsEditing() {
        Boxes boxes(Services());
        Fixture({{3, kBase}});
        const Image before = All().Image;
        TypeCell(View(), 2, kColRxFreq, QStringLiteral("150"), Finish::Escape);
        QVERIFY(All().Image == before);
        QCOMPARE(RowTexts(View(), 2).at(1), QStringLiteral("145.00000"));
        QVERIFY(!CellEditor(View()));

        // A key the column refuses opens nothing; a digit opens the editor with itself.
        QTableView* view = View();
        view->setCurrentIndex(view->model()->index(5, kColRxFreq));
        QTest::keyClick(view, Qt::Key_X);
        QVERIFY(!CellEditor(view));
        QTest::keyClick(view, Qt::Key_1);
        QLineEdit* editor = CellEditor(view);
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("1"));
        QTest::keyClicks(editor, QStringLiteral("46.5"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(RowTexts(view, 5).at(2), QStringLiteral("146.50000"));
        QVERIFY(boxes.shown.isEmpty());
    }

    // Selecting a row makes its channel current and the channel edit window follows; no row is
    // filled again and nothing is stored.
    void selectionFollowsTheCurrentChannel() {
        Fixture({{3, kBase}});
        frm->DoCommand(Command::ChannelEdit);
        gLog.clear();
        QSignalSpy refills(View()->model(), &QAbstractItemModel::dataChanged);
        const Image before = All().Image;
        View()->setCurrentIndex(View()->model()->index(2, kColName));
        QCOMPARE(frm->Document().CurrentChannel(), 3);
        View()->setCurrentIndex(View()->model()->index(2, kColRxFreq));
        View()->setCurrentIndex(View()->model()->index(6, kColRxFreq));
        QCOMPARE(frm->Document().CurrentChannel(), 7);
        QCOMPARE(gLog, (QStringList{SelectLine(ChildKind::InfoEdit, 3),
                                    SelectLine(ChildKind::InfoEdit, 7)}));
        QCOMPARE(refills.count(), 0);
        QVERIFY(All().Image == before);
        QVERIFY(!frm->Document().CanUndo());
    }

    // A click on a list cell lays the column's list over it, only on a channel in use.
    void listOpensOnlyOnChannelsInUse_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("text");
        QTest::newRow("power") << 2 << 6 << "cxPower"
                               << "High";
        QTest::newRow("decode tone") << 2 << 4 << "cxQT"
                                     << "88.5";
        QTest::newRow("compander") << 2 << 9 << "cxHave"
                                   << "Yes";
        QTest::newRow("epilogue") << 2 << 13 << "cxTxRev"
                                  << "On";
        QTest::newRow("empty row") << 3 << 6 << ""
                                   << "";
        QTest::newRow("text column") << 2 << 14 << ""
                                     << "";
    }
    void listOpensOnlyOnChannelsInUse() {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, list);
        QFETCH(QString, text);
        Fixture({{3, kBase}});
        Click(row, column);
        const QList<QComboBox*> shown = VisibleLists(Grid());
        if (list.isEmpty()) {
            QVERIFY(shown.isEmpty());
            return;
        }
        QCOMPARE(shown.size(), 1);
        QComboBox* box = shown.first();
        QCOMPARE(box->objectName(), list);
        QCOMPARE(box->currentText(), text);
        const QRect cell = View()->visualRect(View()->model()->index(row, column));
        QCOMPARE(box->pos(), cell.topLeft() + QPoint(2, 2));
        QCOMPARE(box->width(), View()->columnWidth(column));
        QVERIFY(!frm->Document().CanUndo()); // loading the list stores nothing
        QTest::keyClick(box, Qt::Key_Escape);
        QVERIFY(VisibleLists(Grid()).isEmpty());
    }

    // A list choice stores the item's position as one step; the list shown again (a change
    // announced while it is open) stores nothing.
    void listChoiceStoresOneStep_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("position");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QString>("shown");
        QTest::newRow("narrow") << 7 << 0 << QByteArray::fromHex("A05A00604001080200A50E0FFFFFFFFF")
                                << "Narrow";
        QTest::newRow("low power")
            << 6 << 0 << QByteArray::fromHex("A05A00604001080200950E0FFFFFFFFF") << "Low";
        QTest::newRow("vox no") << 11 << 1
                                << QByteArray::fromHex("A05A00604001080200B70E0FFFFFFFFF") << "No";
        QTest::newRow("busy lock no")
            << 12 << 1 << QByteArray::fromHex("A05A00604001080200BD0E0FFFFFFFFF") << "No";
        QTest::newRow("epilogue off")
            << 13 << 0 << QByteArray::fromHex("A05A00604001080200B40E0FFFFFFFFF") << "Off";
        QTest::newRow("encode None")
            << 5 << 0 << QByteArray::fromHex("A05A006040010800FFB50E0FFFFFFFFF") << "None";
        QTest::newRow("decode D754I")
            << 4 << 262 << QByteArray::fromHex("A05A00604003690200B50E0FFFFFFFFF") << "D754I";
    }
    void listChoiceStoresOneStep() {
        QFETCH(int, column);
        QFETCH(int, position);
        QFETCH(QByteArray, expected);
        QFETCH(QString, shown);
        Fixture({{3, kBase}});
        const Image before = All().Image;
        frm->DoCommand(Command::ChannelEdit);
        Click(2, column);
        QComboBox* list = Grid()->ListEditor(column);
        QVERIFY(list->isVisible());
        gLog.clear();

        Grid()->ShowChange(TConfigChange::All());
        QVERIFY(All().Image == before);
        QVERIFY(!frm->Document().CanUndo());
        QCOMPARE(list->currentIndex(),
                 View()->model()->index(2, column).data(Qt::UserRole).toInt());
        // Opened again, the list shows the cell's value; a choice now is stored.
        View()->setCurrentIndex(View()->model()->index(2, kColNumber));
        Click(2, column);
        QCOMPARE(list->currentIndex(),
                 View()->model()->index(2, column).data(Qt::UserRole).toInt());
        list->setCurrentIndex(position);
        if (list->isEditable())
            emit list->activated(position); // the tone list takes a pick from its drop-down
        QCOMPARE(ChannelRecord(All(), 3).toHex(' '), expected.toHex(' '));
        QCOMPARE(View()->model()->index(2, column).data().toString(), shown);
        QVERIFY(gLog.contains(ShowLine(ChildKind::InfoEdit, QStringLiteral("3"))));
        QVERIFY(frm->Document().UndoText().contains(shown));
        frm->DoCommand(Command::Undo);
        QVERIFY(All().Image == before);
    }

    // A typed tone is stored by its list position; one the list does not hold keeps the
    // channel's tone, is shown again and the user is told.
    void typedTone_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("expected"); // bytes 5 and 6
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("missing");
        QTest::newRow("100") << "100" << QByteArray::fromHex("010C") << "100.0" << false;
        QTest::newRow("d023i") << "d023i" << QByteArray::fromHex("0300") << "D023I" << false;
        QTest::newRow("clamped to 30.0") << "12" << QByteArray::fromHex("0108") << "88.5" << true;
        QTest::newRow("no such code") << "D777N" << QByteArray::fromHex("0108") << "88.5" << true;
        QTest::newRow("not a tone") << "nnn" << QByteArray::fromHex("0108") << "88.5" << true;
    }
    void typedTone() {
        QFETCH(QString, typed);
        QFETCH(QByteArray, expected);
        QFETCH(QString, shown);
        QFETCH(bool, missing);
        Boxes boxes(Services());
        Fixture({{3, kBase}});
        // Typing on the tone cell opens the list with the key in it.
        QTableView* view = View();
        view->setCurrentIndex(view->model()->index(2, kColRxTone));
        QTest::keyClicks(view, typed.left(1));
        QComboBox* list = Grid()->ListEditor(kColRxTone);
        QVERIFY(list->isVisible());
        QCOMPARE(list->currentText(), typed.left(1));
        QTest::keyClicks(list->lineEdit(), typed.mid(1));
        QTest::keyClick(list->lineEdit(), Qt::Key_Return);
        QCOMPARE(ChannelRecord(All(), 3).mid(5, 2).toHex(), expected.toHex());
        QCOMPARE(view->model()->index(2, kColRxTone).data().toString(), shown);
        QCOMPARE(boxes.Texts(), missing ? QStringList{Messages().ToneMissing} : QStringList());
        QCOMPARE(frm->Document().CanUndo(), !missing);
        QVERIFY(!list->isVisible());
    }

    // A double click on the tone list opens the picker; its choice is stored, one step.
    void pickerChoosesTheTone() {
        Fixture({{3, kBase}});
        SetTonePickerRunner([](QDialog& picker) {
            picker.show();
            emit static_cast<TonePickerDialog&>(picker).Grid(0)->cellDoubleClicked(3, 4);
            return picker.result();
        });
        Click(2, kColTxTone);
        QComboBox* list = Grid()->ListEditor(kColTxTone);
        QTest::mouseDClick(list->lineEdit(), Qt::LeftButton);
        QCOMPARE(ChannelRecord(All(), 3).mid(7, 2).toHex(), QByteArray("010c"));
        QCOMPARE(View()->model()->index(2, kColTxTone).data().toString(), QStringLiteral("100.0"));
        QVERIFY(frm->Document().CanUndo());
    }

    // Copy gives the captions and the selected rows as shown, without the hidden column.
    void copiesSelectedRows() {
        Fixture({{3, kBase}, {4, kPlain}});
        QTableView* view = View();
        view->setCurrentIndex(view->model()->index(2, 1));
        view->selectionModel()->select(
            QItemSelection(view->model()->index(2, 0), view->model()->index(4, 3)),
            QItemSelectionModel::ClearAndSelect);
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("No.\tRX Frequency\tTX Frequency\tQT/DQT Dec\tQT/DQT Enc\tTX "
                                "Power\tW/N\tScan Add\tCompander\tScrambler\tVox\tBusy "
                                "Lock\tEpilogue\tName\n"
                                "3\t145.00000\t145.60000\t88.5\tD023N\tHigh\tWide\tAdd\tYes\tNo\t"
                                "Yes\tYes\tOn\tAB\n"
                                "4\t150.00000\t150.00000\tNone\tNone\tHigh\tWide\tAdd\tNo\tNo\tNo\t"
                                "No\tOn\t\n"
                                "5\t\t\t\t\t\t\t\t\t\t\t\t\t\n"));
    }

    // Pasting copied rows gives the same records elsewhere, the empty row empties its channel;
    // one step, and the channel edit window is told that many channels changed.
    void pasteRepeatsCopiedRows() {
        Boxes boxes(Services());
        Fixture({{3, kBase}, {4, kPlain}, {12, kPlain}});
        QTableView* view = View();
        view->selectionModel()->select(
            QItemSelection(view->model()->index(2, 0), view->model()->index(4, 0)),
            QItemSelectionModel::ClearAndSelect);
        Grid()->CopyChannels();
        const Image before = All().Image;
        view->setCurrentIndex(view->model()->index(9, kColRxFreq));
        QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(ChannelRecord(All(), 10).toHex(' '), kBase.toHex(' '));
        QCOMPARE(ChannelRecord(All(), 11).toHex(' '), kPlain.toHex(' '));
        QVERIFY(EmptyBit(All(), 12));
        QCOMPARE(RowTexts(view, 9).mid(1), RowTexts(view, 2).mid(1));
        QVERIFY(boxes.shown.isEmpty());
        QCOMPARE(frm->Document().UndoText(), QStringLiteral("Paste Channel 10-12"));
        UndoRedo(before);
    }

    // Text from a spreadsheet goes through the same checks as typing; what was clamped or
    // refused is told in one message, rows beyond the last channel too.
    void pasteTellsWhatItChanged() {
        Boxes boxes(Services());
        Fixture({{106, kBase}});
        const Image before = All().Image;
        View()->setCurrentIndex(View()->model()->index(104, kColRxFreq));
        Grid()->PasteText(QStringLiteral("1\t180\t\t30.0\tD023N\tlow\n"
                                         "2\t145.5\t150\tNone\tNone\tHigh\tWide\tAdd\tYes\tNo\t"
                                         "Yes\tYes\tOn\tabcdefgh\n"
                                         "3\t440\n"
                                         "4\t146\n"
                                         "5\t147\n"));
        QCOMPARE(ChannelRecord(All(), 105).toHex(' '),
                 QByteArray::fromHex("C06C00000000FF0200DFFFFFFFFFFFFF").toHex(' '));
        QCOMPARE(ChannelRecord(All(), 106).toHex(' '),
                 QByteArray::fromHex("F05A00D04200FF00FFB50E0F10111213").toHex(' '));
        QCOMPARE(ChannelRecord(All(), 107).toHex(' '),
                 QByteArray::fromHex("C06C00000000FF00FFFFFFFFFFFFFFFF").toHex(' '));
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown.at(0).caption, QStringLiteral("Caution"));
        QCOMPARE(boxes.Texts().at(0).split(QLatin1Char('\n')),
                 (QStringList{Messages().PasteChanged,
                              QStringLiteral("Channel 105 RX Frequency: 180 → 174.00000"),
                              QStringLiteral("Channel 105 QT/DQT Dec: 30.0 → None"),
                              QStringLiteral("Channel 106 Name: abcdefgh → ABCDEF"),
                              QStringLiteral("Channel 107 RX Frequency: 440 → 174.00000"),
                              QStringLiteral("Rows beyond the last channel were left out: 1.")}));
        UndoRedo(before);
    }

    // Delete empties the selected channels in one step.
    void deleteEmptiesTheSelection() {
        Fixture({{3, kBase}, {4, kPlain}, {6, kPlain}});
        const Image before = All().Image;
        QTableView* view = View();
        view->setCurrentIndex(view->model()->index(2, 2));
        view->selectionModel()->select(
            QItemSelection(view->model()->index(2, 2), view->model()->index(3, 5)),
            QItemSelectionModel::ClearAndSelect);
        QTest::keyClick(view, Qt::Key_Delete);
        QVERIFY(EmptyBit(All(), 3));
        QVERIFY(EmptyBit(All(), 4));
        QVERIFY(!EmptyBit(All(), 6));
        QCOMPARE(ChannelRecord(All(), 3), kEmptyRecord);
        QCOMPARE(RowTexts(view, 3).mid(1), QStringList(14, QString()));
        UndoRedo(before);
        frm->DoCommand(Command::Undo);
        QCOMPARE(RowTexts(view, 3).at(1), QStringLiteral("150.00000"));
        QCOMPARE(view->currentIndex(), view->model()->index(2, 2)); // undo keeps the selection
    }

    // Before any command the grid ends its editing: a typed text is stored, a list is hidden.
    void commandsEndEditing() {
        Fixture({{3, kBase}});
        QTableView* view = View();
        const QModelIndex name = view->model()->index(2, kColName);
        view->setCurrentIndex(name);
        view->edit(name);
        QTest::keyClick(CellEditor(view), Qt::Key_End);
        QTest::keyClicks(CellEditor(view), QStringLiteral("X"));
        frm->DoCommand(Command::None);
        QVERIFY(!CellEditor(view));
        QCOMPARE(name.data().toString(), QStringLiteral("ABX"));
        Click(2, 7);
        QVERIFY(!VisibleLists(Grid()).isEmpty());
        frm->DoCommand(Command::None);
        QVERIFY(VisibleLists(Grid()).isEmpty());
    }

    // The report prints the channels the grid shows, as it shows them.
    void printRows() {
        Fixture({{3, kBase}});
        TReportRows rows;
        for (const TReportRow& row : GatherReport(All(), Context().Catalogue).Rows) {
            if (row.TypeID == kReportGroupChannels)
                rows << row;
        }
        const QString g = QStringLiteral("Channel Information");
        const QList<QStringList> expected = {
            {"", "", "", ""},
            {"No.3", "", "", ""},
            {"RX Frequency", "145.00000", "TX Frequency", "145.60000"},
            {"TX Stop", "No", "QT/DQT Dec", "88.5"},
            {"QT/DQT Enc", "D023N", "TX Power", "High"},
            {"W/N", "Wide", "Scan Add", "Add"},
            {"Compander", "Yes", "Scrambler", "No"},
            {"Vox", "Yes", "", ""},
        };
        QCOMPARE(rows.size(), expected.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const TReportRow& r = rows.at(i);
            QCOMPARE(r.TypeID, kReportGroupChannels);
            QCOMPARE(r.TypeName, g);
            QCOMPARE((QStringList{r.AField, r.AValue, r.BField, r.BValue}), expected.at(i));
        }
    }

    // In Chinese the titles and list words change; the stored bytes do not.
    void chineseTitlesAndLists() {
        const QString resources = QStringLiteral(KX5N_TEST_DATA "/../../resources/");
        for (const char* name : {"English.Ini", "Chinese.Ini"})
            QVERIFY(QFile::copy(resources + QLatin1String(name), Path(QLatin1String(name))));
        AppSettings().LanguageIndex = 1;
        AppSettings().LanguageName = QStringLiteral("Chinese");
        LoadCurrentLanguage();
        PutChannel(All(), 3, kBase);
        frm->CloseAllChildren();
        frm->DoCommand(Command::MemoryChannel);
        QVERIFY(Grid());
        QTableView* view = View();
        QCOMPARE(Grid()->windowTitle(), QStringLiteral("信道信息"));
        QCOMPARE(view->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("序号"));
        QCOMPARE(view->model()->headerData(1, Qt::Horizontal).toString(),
                 QStringLiteral("接收频率"));
        QCOMPARE(view->columnWidth(1), 80); // widths are no texts
        QVERIFY(view->isColumnHidden(kColTxStop));
        const QStringList row = RowTexts(view, 2);
        QCOMPARE(row.at(6), QStringLiteral("高功率"));
        QCOMPARE(row.at(7), QStringLiteral("宽带"));
        QCOMPARE(row.at(8), QStringLiteral("加入"));
        QCOMPARE(row.at(13), QStringLiteral("开"));
        QCOMPARE(row.at(4), QStringLiteral("88.5"));
        Click(2, 7);
        Grid()->ListEditor(7)->setCurrentIndex(0);
        QCOMPARE(ChannelRecord(All(), 3).at(9), char(0xA5));
        QCOMPARE(view->model()->index(2, 7).data().toString(), QStringLiteral("窄带"));
    }
};

KX5N_TEST_MAIN(TestChInfo)
#include "tst_chinfo.moc"
