// Every editor of the program open at once. Each kind of change a user can make in one of them
// is one undo step: undo gives back the exact configuration and every open window shows again
// exactly what it showed before the change; redo gives back the changed configuration and what
// every window showed after it.

#include "ConfigState.h"
#include "ImageCodec.h"
#include "MainFrmRig.h"
#include "TestMain.h"
#include "UiDoubles.h"
#include "common/ConfigDocument.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>

#include <functional>

using namespace kx5n;
using namespace kx5n::test;

namespace {

// 145.00000 MHz, offset 0.6 MHz plus, decode 88.5, encode D023N, name "AB".
const QByteArray kWalkBase = QByteArray::fromHex("A05A00604001080200B50E0FFFFFFFFF");

void WalkPutChannel(TALL& all, int n, const QByteArray& bytes) {
    std::copy(bytes.begin(), bytes.end(), &all.Image[At(n * kBlockSize)]);
    quint8& empty = all.Image[At(kEmptyMap + (n - 1) / 8)];
    SetBit(empty, (n - 1) % 8, false);
}

// The windows whose content stands for the configuration: every window of the program but the
// batch window, whose inputs are the user's, not the configuration's.
const QList<ChildKind> kShown = [] {
    QList<ChildKind> kinds;
    for (const TChildWindowRow& row : ChildWindowRows()) {
        if (row.Kind != ChildKind::Batch)
            kinds << row.Kind;
    }
    return kinds;
}();

// Everything the open windows show: each text, list choice, check and spin value, and every
// cell of every table, named by window and control.
QStringList Shown() {
    QStringList shown;
    for (ChildKind kind : kShown) {
        QWidget* w = ChildWindow(kind);
        if (!w)
            continue;
        const QString window = w->objectName() + QLatin1Char('.');
        // Trailing blanks are the padding of a fixed-length field, shown or not while typing.
        static const QRegularExpression padding(QStringLiteral(" +$"));
        for (auto* edit : w->findChildren<QLineEdit*>()) {
            if (edit->isVisible())
                shown << window + edit->objectName() + QLatin1Char('=') +
                             QString(edit->text()).remove(padding);
        }
        // The grid's lists only lie over a cell while it is edited; its table is what it shows.
        for (auto* list : w->findChildren<QComboBox*>()) {
            if (list->isVisible() && kind != ChildKind::ChInfo)
                shown << window + list->objectName() + QLatin1Char('=') + list->currentText();
        }
        for (auto* button : w->findChildren<QAbstractButton*>()) {
            if (button->isCheckable())
                shown << window + button->objectName() + QLatin1Char('=') +
                             QString::number(button->isChecked()) +
                             QString::number(button->isEnabled());
        }
        for (auto* spin : w->findChildren<QSpinBox*>())
            shown << window + spin->objectName() + QLatin1Char('=') + spin->text();
        for (auto* view : w->findChildren<QAbstractItemView*>()) {
            const QAbstractItemModel* model = view->model();
            if (!model || !view->isVisible())
                continue;
            for (int r = 0; r < model->rowCount(); ++r) {
                for (int c = 0; c < model->columnCount(); ++c)
                    shown << window + view->objectName() +
                                 QStringLiteral("[%1,%2]=").arg(r).arg(c) +
                                 model->index(r, c).data().toString();
            }
        }
    }
    return shown;
}

template <typename T> T* Find(ChildKind kind, const char* name) {
    QWidget* w = ChildWindow(kind);
    return w ? w->findChild<T*>(QLatin1String(name)) : nullptr;
}

// A list choice as a user makes it.
void Choose(ChildKind kind, const char* list, int index) {
    auto* box = Find<QComboBox>(kind, list);
    QVERIFY2(box, list);
    box->setCurrentIndex(index);
    emit box->activated(index);
}

void Click(ChildKind kind, const char* name) {
    auto* button = Find<QAbstractButton>(kind, name);
    QVERIFY2(button, name);
    button->click();
}

// Replaces an edit's text by typing, through its key filter, and ends with Enter.
void Type(ChildKind kind, const char* name, const QString& text) {
    auto* edit = Find<QLineEdit>(kind, name);
    QVERIFY2(edit, name);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Selects a grid cell: the channel edit window follows the selected channel, which is where the
// user is, not part of the configuration.
void SelectCell(int row, int column) {
    auto* view = Find<QTableView>(ChildKind::ChInfo, "gvData");
    QVERIFY(view);
    view->setCurrentIndex(view->model()->index(row, column));
}

// Clicks a grid cell: on a list column of a channel in use the cell's list opens over it.
void ClickCell(int row, int column) {
    auto* view = Find<QTableView>(ChildKind::ChInfo, "gvData");
    QVERIFY(view);
    const QRect rect = view->visualRect(view->model()->index(row, column));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
}

// Types into the selected grid cell with its in-place editor.
void TypeCell(const QString& text) {
    auto* view = Find<QTableView>(ChildKind::ChInfo, "gvData");
    QVERIFY(view);
    view->edit(view->currentIndex());
    QLineEdit* editor = nullptr;
    for (auto* e : view->viewport()->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly)) {
        if (e->isVisible())
            editor = e;
    }
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
}

struct Change {
    std::function<void()> prepare; // what may change the view but not the configuration
    std::function<void()> act;     // the one user action
    ChildKind from;                // the window the user acts in
    QList<ChildKind> touched;      // the other windows that show a changed part
};

// The windows that show a settings byte (the frequency channel shows the step).
QList<ChildKind> SettingsWindowsBut(ChildKind from) {
    QList<ChildKind> kinds{ChildKind::FreqEdit, ChildKind::FmFun,  ChildKind::ScanFun,
                           ChildKind::VoxFun,   ChildKind::OptFun, ChildKind::KeyFun};
    kinds.removeAll(from);
    return kinds;
}

// A mark put on what a window shows, without storing anything: a window that shows the
// configuration again loses it. The grid is watched through its model instead.
const QString kMark = QStringLiteral("MARK");
const char* MarkedEdit(ChildKind kind) {
    switch (kind) {
    case ChildKind::InfoEdit:
        return "cxName";
    case ChildKind::FreqEdit:
        return "eRx";
    case ChildKind::InfoMsg:
        return "cxModel";
    default:
        return nullptr;
    }
}
QComboBox* MarkedList(ChildKind kind) {
    for (auto* list : ChildWindow(kind)->findChildren<QComboBox*>()) {
        if (list->isVisible())
            return list;
    }
    return nullptr;
}
void Mark(ChildKind kind) {
    if (const char* name = MarkedEdit(kind)) {
        auto* edit = ChildWindow(kind)->findChild<QLineEdit*>(QLatin1String(name));
        QVERIFY2(edit, name);
        edit->setText(kMark);
    } else if (QComboBox* list = MarkedList(kind)) {
        const QSignalBlocker quiet(list);
        list->setCurrentIndex(-1);
    }
}
bool StillMarked(ChildKind kind) {
    if (const char* name = MarkedEdit(kind))
        return ChildWindow(kind)->findChild<QLineEdit*>(QLatin1String(name))->text() == kMark;
    QComboBox* list = MarkedList(kind);
    return list && list->currentIndex() < 0;
}

} // namespace

Q_DECLARE_METATYPE(Change)

class TestUndoWalk : public QObject, private MainFrmRig {
    Q_OBJECT

private slots:
    void init() {
        SetUp();
        RegisterChildWindows();
        Start();
        WalkPutChannel(All(), 1, kWalkBase);
        WalkPutChannel(All(), 2, kWalkBase);
        // Every window of the program, the grid last so that it is the active one.
        for (const TChildWindowRow& row : ChildWindowRows())
            frm->DoCommand(row.Number);
        frm->DoCommand(Command::MemoryChannel);
        for (ChildKind kind : kShown)
            QVERIFY2(ChildInterface(kind), qPrintable(QString::number(int(kind))));
        // The configuration as a file would bring it: every window shows it, no history yet.
        for (ChildKind kind : kShown)
            ChildInterface(kind)->ShowChange(TConfigChange::All());
        frm->Document().ResetHistory();
    }
    void cleanup() { TearDown(); }

    void everyChangeIsUndoneInEveryWindow_data() {
        QTest::addColumn<Change>("change");
        const auto none = [] {};
        QTest::newRow("grid: a new channel") << Change{[] { SelectCell(4, 1); },
                                                       [] { TypeCell(QStringLiteral("146.5")); },
                                                       ChildKind::ChInfo,
                                                       {ChildKind::InfoEdit}};
        QTest::newRow("grid: transmit frequency")
            << Change{[] { SelectCell(0, 2); },
                      [] { TypeCell(QStringLiteral("147.3")); },
                      ChildKind::ChInfo,
                      {ChildKind::InfoEdit}};
        QTest::newRow("grid: name") << Change{[] { SelectCell(1, 14); },
                                              [] { TypeCell(QStringLiteral("walk")); },
                                              ChildKind::ChInfo,
                                              {ChildKind::InfoEdit}};
        QTest::newRow("grid: delete a channel") << Change{[] { SelectCell(1, 1); },
                                                          [] { TypeCell(QString()); },
                                                          ChildKind::ChInfo,
                                                          {ChildKind::InfoEdit}};
        QTest::newRow("grid: list choice")
            << Change{[] { ClickCell(0, 6); },
                      [] { Choose(ChildKind::ChInfo, "cxPower", 0); },
                      ChildKind::ChInfo,
                      {ChildKind::InfoEdit}};
        QTest::newRow("grid: delete key on two channels") << Change{
            [] {
                SelectCell(0, 1);
                auto* view = Find<QTableView>(ChildKind::ChInfo, "gvData");
                view->selectionModel()->select(
                    QItemSelection(view->model()->index(0, 1), view->model()->index(1, 1)),
                    QItemSelectionModel::Select);
            },
            [] { QTest::keyClick(Find<QTableView>(ChildKind::ChInfo, "gvData"), Qt::Key_Delete); },
            ChildKind::ChInfo,
            {ChildKind::InfoEdit}};
        QTest::newRow("channel form: scan add")
            << Change{none,
                      [] { Click(ChildKind::InfoEdit, "cxScan"); },
                      ChildKind::InfoEdit,
                      {ChildKind::ChInfo}};
        QTest::newRow("channel form: power")
            << Change{none,
                      [] { Choose(ChildKind::InfoEdit, "cxPower", 0); },
                      ChildKind::InfoEdit,
                      {ChildKind::ChInfo}};
        QTest::newRow("channel form: receive frequency")
            << Change{none,
                      [] { Type(ChildKind::InfoEdit, "eRx", QStringLiteral("150.125")); },
                      ChildKind::InfoEdit,
                      {ChildKind::ChInfo}};
        QTest::newRow("frequency channel: step")
            << Change{none, [] { Choose(ChildKind::FreqEdit, "cxFreqStep", 0); },
                      ChildKind::FreqEdit, SettingsWindowsBut(ChildKind::FreqEdit)};
        QTest::newRow("frequency channel: frequency")
            << Change{none,
                      [] { Type(ChildKind::FreqEdit, "eRx", QStringLiteral("151.5")); },
                      ChildKind::FreqEdit,
                      {}};
        QTest::newRow("batch fill")
            << Change{[] {
                          Click(ChildKind::Batch, "cxChs");
                          Find<QSpinBox>(ChildKind::Batch, "cxFrom")->setValue(3);
                          Find<QSpinBox>(ChildKind::Batch, "cxTo")->setValue(6);
                      },
                      [] { Click(ChildKind::Batch, "btnOk"); },
                      ChildKind::Batch,
                      {ChildKind::ChInfo}};
        QTest::newRow("optional functions: time-out")
            << Change{none, [] { Choose(ChildKind::OptFun, "cxTOT", 3); }, ChildKind::OptFun,
                      SettingsWindowsBut(ChildKind::OptFun)};
        QTest::newRow("key functions: key 2")
            << Change{none, [] { Choose(ChildKind::KeyFun, "cxKey2", 3); }, ChildKind::KeyFun,
                      SettingsWindowsBut(ChildKind::KeyFun)};
        QTest::newRow("VOX: gain")
            << Change{none, [] { Choose(ChildKind::VoxFun, "cxVox", 8); }, ChildKind::VoxFun,
                      SettingsWindowsBut(ChildKind::VoxFun)};
        QTest::newRow("scan: priority")
            << Change{none, [] { Choose(ChildKind::ScanFun, "cxPriority", 1); }, ChildKind::ScanFun,
                      SettingsWindowsBut(ChildKind::ScanFun)};
        QTest::newRow("FM: current frequency")
            << Change{none,
                      [] { Type(ChildKind::FmFun, "eRx", QStringLiteral("90.5")); },
                      ChildKind::FmFun,
                      {}};
        QTest::newRow("radio information: serial number")
            << Change{none,
                      [] { Type(ChildKind::InfoMsg, "cxSerial", QStringLiteral("WALK7")); },
                      ChildKind::InfoMsg,
                      {}};
    }
    // After a change every open window already shows what it would show if it were shown anew.
    void everyWindowShowsEveryChange_data() { everyChangeIsUndoneInEveryWindow_data(); }
    void everyWindowShowsEveryChange() {
        QFETCH(Change, change);
        change.prepare();
        change.act();
        const QStringList shown = Shown();
        for (ChildKind kind : kShown)
            ChildInterface(kind)->ShowChange(TConfigChange::All());
        QCOMPARE(Shown(), shown);
    }

    // Only the windows that show a changed part show themselves again; the others keep what
    // they show, a text being typed into them too.
    void untouchedWindowsStayAsTheyAre_data() { everyChangeIsUndoneInEveryWindow_data(); }
    void untouchedWindowsStayAsTheyAre() {
        QFETCH(Change, change);
        change.prepare();
        auto* grid = Find<QTableView>(ChildKind::ChInfo, "gvData")->model();
        QSignalSpy rows(grid, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(grid, &QAbstractItemModel::modelReset);
        for (ChildKind kind : kShown) {
            if (kind != change.from && kind != ChildKind::ChInfo)
                Mark(kind);
        }
        change.act();
        for (ChildKind kind : kShown) {
            if (kind == change.from)
                continue;
            const bool shownAgain =
                kind == ChildKind::ChInfo ? rows.count() + reset.count() > 0 : !StillMarked(kind);
            QVERIFY2(shownAgain == change.touched.contains(kind),
                     qPrintable(ChildWindow(kind)->objectName()));
        }
    }

    void everyChangeIsUndoneInEveryWindow() {
        QFETCH(Change, change);
        change.prepare();
        const TConfigState before = TConfigState::Of(All());
        const QStringList shownBefore = Shown();

        change.act();
        const TConfigState after = TConfigState::Of(All());
        const QStringList shownAfter = Shown();
        QVERIFY2(!(after == before), "the action changed nothing");
        QVERIFY(frm->Document().Modified());

        frm->DoCommand(Command::Undo);
        QVERIFY(TConfigState::Of(All()) == before);
        QVERIFY(!frm->Document().CanUndo());
        QVERIFY(!frm->Document().Modified());
        QCOMPARE(Shown(), shownBefore);

        frm->DoCommand(Command::Redo);
        QVERIFY(TConfigState::Of(All()) == after);
        QVERIFY(frm->Document().Modified());
        QCOMPARE(Shown(), shownAfter);
    }
};

KX5N_TEST_MAIN(TestUndoWalk)
#include "tst_undowalk.moc"
