// The program from the keyboard alone: every shortcut printed in a menu works from every window
// that can have the focus, the child windows close and take turns by key, a window that opens has
// the focus on its first control, Tab never lands on a control that is not shown, a message box
// gives the focus back, and the grid's lists open and close without losing the cell.

#include "ChannelRows.h"
#include "FormDriving.h"
#include "ImageCodec.h"
#include "MainFrmRig.h"
#include "SysInfo.h"
#include "TestMain.h"
#include "UiDoubles.h"
#include "app/ChildWindows.h"
#include "common/ConfigDocument.h"
#include "common/TranslateForm.h"
#include "editors/channels/ChannelControls.h"
#include "editors/channels/TonePickerDialog.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>
#include <QTreeWidget>

using namespace kx5n;
using namespace kx5n::test;

namespace {

struct KindCommand {
    ChildKind Kind;
    Command Number;
};
constexpr KindCommand kWindows[] = {
    {ChildKind::ChInfo, Command::MemoryChannel}, {ChildKind::InfoEdit, Command::ChannelEdit},
    {ChildKind::FreqEdit, Command::FreqChannel}, {ChildKind::Batch, Command::BatchEdit},
    {ChildKind::FmFun, Command::FmInformation},  {ChildKind::ScanFun, Command::ScanInformation},
    {ChildKind::VoxFun, Command::VoxFunction},   {ChildKind::OptFun, Command::OptionalFunction},
    {ChildKind::KeyFun, Command::KeyFunction},   {ChildKind::InfoMsg, Command::RadioInformation},
};

// The items of the shown menus that print a shortcut.
QList<QAction*> MenuShortcuts(const QMenu* menu) {
    QList<QAction*> items;
    for (QAction* item : menu->actions()) {
        if (!item->isVisible() || item->isSeparator())
            continue;
        if (item->menu())
            items << MenuShortcuts(item->menu());
        else if (!item->shortcut().isEmpty())
            items << item;
    }
    return items;
}

QList<QAction*> MenuShortcuts(const QMenuBar* bar) {
    QList<QAction*> items;
    for (QAction* menu : bar->actions()) {
        if (menu->isVisible() && menu->menu())
            items << MenuShortcuts(menu->menu());
    }
    return items;
}

bool IsTextField(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}

// The keys a text field keeps for editing its text, as in every program.
bool TextEditingKey(const QKeySequence& key) {
    for (QKeySequence::StandardKey standard :
         {QKeySequence::SelectAll, QKeySequence::Cut, QKeySequence::Copy, QKeySequence::Paste,
          QKeySequence::Undo, QKeySequence::Redo}) {
        if (QKeySequence::keyBindings(standard).contains(key))
            return true;
    }
    return false;
}

void Press(const QKeySequence& key) {
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus);
    const QKeyCombination combination = key[0];
    QTest::keyClick(focus, combination.key(), combination.keyboardModifiers());
}

QString Describe(const QWidget* w) {
    return w ? QStringLiteral("%1 (%2)").arg(w->objectName(),
                                             QLatin1String(w->metaObject()->className()))
             : QStringLiteral("nothing");
}

} // namespace

class TestKeys : public QObject, MainFrmRig {
    Q_OBJECT

    QWidget* Open(ChildKind kind) {
        for (const KindCommand& window : kWindows) {
            if (window.Kind == kind)
                frm->DoCommand(window.Number);
        }
        return ChildWindow(kind);
    }
    QMdiSubWindow* Active() const { return Mdi()->activeSubWindow(); }
    QTableView* View() const {
        return ChildWindow(ChildKind::ChInfo)->findChild<QTableView*>(QStringLiteral("gvData"));
    }
    // Channel 1 in use, typed into the grid, so that all its fields can be edited.
    void UseChannel1() {
        QTableView* view = View();
        view->setCurrentIndex(view->model()->index(0, kColRxFreq));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("45"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(view->model()->index(0, kColRxFreq).data().toString(),
                 QStringLiteral("145.00000"));
    }

private slots:
    void init() {
        SetUp();
        RegisterChildWindows();
        Start();
        frm->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frm.get()));
    }
    void cleanup() {
        SetTonePickerRunner(nullptr);
        TearDown();
    }

    // At start-up the grid has the focus on its current cell: keys typed at once reach it.
    void startsWithTheFocusOnTheGrid() {
        QCOMPARE(QApplication::focusWidget(), View());
        QVERIFY(View()->currentIndex().isValid());
    }

    void menuShortcutsFromEveryWindow_data() {
        QTest::addColumn<int>("kind"); // -1: the command tree
        QTest::newRow("command tree") << -1;
        for (const KindCommand& window : kWindows)
            QTest::newRow(qPrintable(FakeEditor::Name(window.Kind))) << int(window.Kind);
    }
    void menuShortcutsFromEveryWindow() {
        QFETCH(int, kind);
        if (kind < 0) {
            frm->findChild<QTreeWidget*>(QStringLiteral("cxTree"))->setFocus();
        } else {
            QWidget* window = Open(ChildKind(kind));
            QVERIFY(window);
            // A window that opens has the focus on a control of its own.
            QWidget* focus = QApplication::focusWidget();
            QVERIFY2(focus && window->isAncestorOf(focus), qPrintable(Describe(focus)));
        }
        QWidget* focus = QApplication::focusWidget();
        // Only whether each key reaches its item counts here; the commands have tests of their own.
        const QList<QAction*> items = MenuShortcuts(frm->menuBar());
        QVERIFY(items.contains(frm->findChild<QAction*>(QStringLiteral("W2"))));
        for (QAction* item : items) {
            QObject::disconnect(item, &QAction::triggered, nullptr, nullptr);
            item->setEnabled(true);
        }
        for (QAction* item : items) {
            if (IsTextField(focus) && TextEditingKey(item->shortcut()))
                continue;
            // The grid's channel order keys are shown in the menu but act in the grid alone (the
            // grid's own tests press them there).
            if (item->shortcutContext() == Qt::WidgetShortcut)
                continue;
            QSignalSpy triggered(item, &QAction::triggered);
            Press(item->shortcut());
            QVERIFY2(triggered.count() == 1,
                     qPrintable(item->shortcut().toString() + QStringLiteral(" from ") +
                                Describe(focus)));
            QCOMPARE(QApplication::focusWidget(), focus);
        }
    }

    // Ctrl+Tab and Ctrl+Shift+Tab go round the child windows, Ctrl+F4 closes the active one.
    void childWindowKeys() {
        QMdiSubWindow* grid = Active();
        Open(ChildKind::InfoEdit);
        QMdiSubWindow* form = Active();
        Open(ChildKind::FmFun);
        QMdiSubWindow* fm = Active();
        QVERIFY(grid != form && form != fm && grid != fm);

        Press(QKeySequence(QStringLiteral("Ctrl+Tab")));
        QVERIFY(Active() != fm);
        const QMdiSubWindow* next = Active();
        QVERIFY(next->isAncestorOf(QApplication::focusWidget()));
        Press(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab));
        QCOMPARE(Active(), fm);

        const QPointer<QMdiSubWindow> closing = Active();
        Press(QKeySequence(QStringLiteral("Ctrl+F4")));
        QTRY_VERIFY(!closing);
        QCOMPARE(Mdi()->subWindowList().size(), 2);
        QVERIFY(!ChildWindow(ChildKind::FmFun));
    }

    // Tab goes from control to control of a window and never to one that is not shown.
    void tabStaysOnShownControls_data() {
        QTest::addColumn<int>("kind");
        for (const KindCommand& window : kWindows) {
            if (window.Kind != ChildKind::ChInfo) // Tab moves between the grid's cells
                QTest::newRow(qPrintable(FakeEditor::Name(window.Kind))) << int(window.Kind);
        }
    }
    void tabStaysOnShownControls() {
        QFETCH(int, kind);
        QWidget* window = Open(ChildKind(kind));
        QVERIFY(window);
        const int controls = int(window->findChildren<QWidget*>().size());
        for (int i = 0; i < controls; ++i) {
            QWidget* focus = QApplication::focusWidget();
            QVERIFY2(focus && focus->isVisible(), qPrintable(Describe(focus)));
            QVERIFY2(window->isAncestorOf(focus), qPrintable(Describe(focus)));
            QTest::keyClick(focus, Qt::Key_Tab);
        }
    }

    // A message box of a cell (a frequency out of range) gives the focus back to the cell, so that
    // the next keys reach the grid.
    void focusReturnsAfterAMessageBox() {
        QWidget thief; // the box, which takes the focus while it is shown
        thief.setFocusPolicy(Qt::StrongFocus);
        int shown = 0;
        struct Restore {
            TUiServices& services;
            ~Restore() { services.MessageBox = nullptr; }
        } restore{Services()};
        Services().MessageBox = [&](const QString&, const QString&, int, const QString&, int) {
            ++shown;
            thief.show();
            thief.activateWindow();
            thief.setFocus();
            return 1;
        };
        QTableView* view = View();
        const QModelIndex cell = view->model()->index(0, kColRxFreq);
        view->setCurrentIndex(cell);
        view->edit(cell);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY2(editor, qPrintable(Describe(QApplication::focusWidget())));
        QTest::keyClicks(editor, QStringLiteral("145.5.5"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        // The box closes and its window is active again.
        thief.hide();
        frm->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frm.get()));
        QCOMPARE(shown, 1);
        QTRY_COMPARE(QApplication::focusWidget(), view);
        QCOMPARE(view->currentIndex(), cell);
    }

    // A list cell opens on the first Alt+Down (with its entries shown) or F2. Enter stores the
    // entry chosen as one step and closes the list, Escape closes it; either way the cursor stays
    // on its cell with the focus, so that Ctrl+Z takes the step back.
    void gridListOpensAndClosesOnItsCell_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("dropDown"); // opened with Alt+Down, else with F2
        QTest::addColumn<int>("close");     // the key that closes it
        QTest::addColumn<bool>("stored");   // the entry chosen is stored
        const struct {
            const char* Name;
            int Column;
        } columns[] = {{"decode tone", kColRxTone}, {"encode tone", kColTxTone},
                       {"power", kColPower},        {"width", kColWidth},
                       {"scan", kColScan},          {"compander", 9},
                       {"scrambler", 10},           {"vox", 11},
                       {"busy lock", 12},           {"epilogue", 13}};
        for (const auto& c : columns) {
            QTest::addRow("%s, Alt+Down, Enter", c.Name)
                << c.Column << true << int(Qt::Key_Return) << true;
            QTest::addRow("%s, Alt+Down, Escape", c.Name)
                << c.Column << true << int(Qt::Key_Escape) << false;
            // Without the drop-down an arrow key chooses at once.
            QTest::addRow("%s, F2, Enter", c.Name)
                << c.Column << false << int(Qt::Key_Return) << true;
            QTest::addRow("%s, F2, Escape", c.Name)
                << c.Column << false << int(Qt::Key_Escape) << true;
        }
    }
    void gridListOpensAndClosesOnItsCell() {
        QFETCH(int, column);
        QFETCH(bool, dropDown);
        QFETCH(int, close);
        QFETCH(bool, stored);
        UseChannel1();
        frm->Document().ResetHistory();
        QTableView* view = View();
        const QModelIndex cell = view->model()->index(0, column);
        view->setCurrentIndex(cell);
        QTRY_COMPARE(QApplication::focusWidget(), view);
        const QString before = cell.data().toString();

        TypeKey(dropDown ? Qt::Key_Down : Qt::Key_F2, dropDown ? Qt::AltModifier : Qt::NoModifier);
        QComboBox* list = nullptr;
        for (auto* each : view->viewport()->findChildren<QComboBox*>()) {
            if (each->isVisible())
                list = each;
        }
        QVERIFY(list);
        QCOMPARE(list->view()->isVisible(), dropDown);
        // The focus is in the list or in its drop-down, a window of its own.
        QWidget* focus = QApplication::focusWidget();
        QWidget* holder = focus;
        while (holder && holder != list)
            holder = holder->parentWidget();
        QVERIFY2(holder, qPrintable(Describe(focus)));
        // Another entry than the cell's.
        const int from = list->currentIndex();
        const int to = from > 0 ? from - 1 : from + 1;
        TypeKey(to < from ? Qt::Key_Up : Qt::Key_Down);
        const QString chosen = list->itemText(to);
        TypeKey(Qt::Key(close));

        QTRY_VERIFY(!list->view()->isVisible());
        QTRY_VERIFY(!list->isVisible());
        QCOMPARE(QApplication::focusWidget(), view);
        QCOMPARE(view->currentIndex(), cell);
        QCOMPARE(cell.data().toString(), stored ? chosen : before);
        QCOMPARE(frm->Document().CanUndo(), stored);
        TypeKey(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(cell.data().toString(), before);
        QVERIFY(!frm->Document().CanUndo());
    }

    // Alt and a letter choose one item of a menu: no two shown items of the menu bar, of a menu
    // or of the grid's context menu underline the same letter, in either language.
    void menuLettersAreUnique_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << QStringLiteral("English");
        QTest::newRow("Chinese") << QStringLiteral("Chinese");
    }
    void menuLettersAreUnique() {
        QFETCH(QString, language);
        const QString resources = QStringLiteral(KX5N_TEST_DATA "/../../resources/");
        for (const char* name : {"English.Ini", "Chinese.Ini"})
            QVERIFY(QFile::copy(resources + QLatin1String(name), Path(QLatin1String(name))));
        Open(ChildKind::ChInfo);
        if (language != QStringLiteral("English")) {
            AppSettings().LanguageIndex = 1;
            AppSettings().LanguageName = language;
            LoadCurrentLanguage();
            TranslateForm(frm.get(), Context().Catalogue, true);
            TranslateForm(ChildWindow(ChildKind::ChInfo), Context().Catalogue, true);
        }
        QList<QWidget*> menus{frm->menuBar()};
        for (QMenu* menu : frm->findChildren<QMenu*>())
            menus << menu;
        QStringList faults;
        for (QWidget* menu : menus) {
            QMap<QChar, QStringList> byLetter;
            for (QAction* action : menu->actions()) {
                const QString text = action->text();
                const qsizetype at = text.indexOf(QRegularExpression(QStringLiteral("&[^&]")));
                if (action->isVisible() && !action->isSeparator() && at >= 0)
                    byLetter[text.at(at + 1).toUpper()] << text;
            }
            for (auto it = byLetter.cbegin(); it != byLetter.cend(); ++it) {
                if (it.value().size() > 1)
                    faults << QStringLiteral("%1: %2").arg(it.key(),
                                                           it.value().join(QStringLiteral(", ")));
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The tone picker opens with F3 on a tone list and chooses with the arrows and Enter.
    void tonePickerFromTheKeyboard() {
        std::optional<int> chosen;
        bool maximisable = true;
        SetTonePickerRunner([&](QDialog& dialog) {
            auto& picker = static_cast<TonePickerDialog&>(dialog);
            maximisable = picker.windowFlags().testFlag(Qt::WindowMaximizeButtonHint);
            picker.show();
            // The first row holds the titles; a tone lies below the title of a tone column.
            auto* grid = picker.findChild<QTableWidget*>(QStringLiteral("gvCtcss"));
            for (int c = 0; grid && c < grid->columnCount() && !picker.ChosenTone(); ++c) {
                grid->setFocus();
                grid->setCurrentCell(0, c);
                QTest::keyClick(grid, Qt::Key_Down);
                QTest::keyClick(grid, Qt::Key_Return);
            }
            chosen = picker.ChosenTone();
            return picker.result();
        });
        UseChannel1();
        QWidget* form = Open(ChildKind::InfoEdit);
        auto* tones = form->findChild<QComboBox*>(QStringLiteral("cxRxDcts"));
        tones->lineEdit()->setFocus();
        QTest::keyClick(tones->lineEdit(), Qt::Key_F3);
        QVERIFY(chosen.has_value());
        QVERIFY(!maximisable);
    }
};

KX5N_TEST_MAIN(TestKeys)
#include "tst_keys.moc"
