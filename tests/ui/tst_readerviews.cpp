// A screen reader's questions to every item view of the program, asked as the AT-SPI bridge asks
// them: every child by its index, every cell by its row and column, and a table of places that do
// not exist. The bridge uses what cellAt answers without looking at it, so each question here is
// made the same way: an interface that answers null for a place outside the table ends this test
// as it would end the program.
//
// To see the toolkit's own interface fail: KX5N_TOOLKIT_ITEM_VIEWS=1 ui_tests tst_readerviews

#include "Announced.h"
#include "ChannelRows.h"
#include "EveryWindow.h"
#include "FormDriving.h"
#include "MainFrmRig.h"
#include "TestMain.h"
#include "app/ChildWindows.h"
#include "common/ConfigDocument.h"
#include "common/ItemViewAccessible.h"
#include "editors/channels/ChannelCellDelegate.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTableView>
#include <QTreeWidget>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <qpa/qwindowsysteminterface.h>

#include <climits>
#include <optional>

using namespace kx5n;
using namespace kx5n::test;

namespace {

// What GetRowColumnExtentsAtIndex answers, worked out as the bridge does it.
struct Extents {
    bool Success = false;
    int Row = -1;
    int Column = -1;
    int RowExtent = -1;
    int ColumnExtent = -1;
    bool Selected = false;
};

// The table calls of the AT-SPI bridge, line for line as it makes them.
struct Bridge {
    QAccessibleInterface* face;
    QAccessibleTableInterface* table;

    Extents RowColumnExtentsAtIndex(int index) const {
        Extents answer;
        const int columns = table->columnCount();
        if (columns > 0) {
            QAccessibleTableCellInterface* cell =
                table->cellAt(index / columns, index % columns)->tableCellInterface();
            if (cell) {
                answer = {true,
                          cell->rowIndex(),
                          cell->columnIndex(),
                          cell->rowExtent(),
                          cell->columnExtent(),
                          cell->isSelected()};
            }
        }
        return answer;
    }
    int ColumnExtentAt(int row, int column) const {
        return table->cellAt(row, column)->tableCellInterface()->columnExtent();
    }
    int RowExtentAt(int row, int column) const {
        return table->cellAt(row, column)->tableCellInterface()->rowExtent();
    }
    bool IsSelected(int row, int column) const {
        return table->cellAt(row, column)->tableCellInterface()->isSelected();
    }
    // GetRowAtIndex and GetColumnAtIndex: by the child, with the bridge's own rule for headers.
    int RowAtIndex(int index) const {
        QAccessibleInterface* cell = index >= 0 ? face->child(index) : nullptr;
        if (!cell || cell->role() == QAccessible::ColumnHeader)
            return -1;
        if (cell->role() == QAccessible::RowHeader)
            return index % table->columnCount();
        return cell->tableCellInterface() ? cell->tableCellInterface()->rowIndex() : -1;
    }
    int ColumnAtIndex(int index) const {
        QAccessibleInterface* cell = index >= 0 ? face->child(index) : nullptr;
        if (!cell || cell->role() == QAccessible::RowHeader)
            return -1;
        if (cell->role() == QAccessible::ColumnHeader)
            return index;
        return cell->tableCellInterface() ? cell->tableCellInterface()->columnIndex() : -1;
    }
    QAccessibleInterface* ColumnHeader(int column) const {
        QAccessibleInterface* cell = table->cellAt(0, column);
        if (!cell || !cell->tableCellInterface())
            return nullptr;
        return cell->tableCellInterface()->columnHeaderCells().value(0);
    }
};

// A place in a table given by its size: rows and columns are the table's counts.
using Place = int (*)(int count);

struct BadPlace {
    const char* Name;
    Place Row;
    Place Column;
};

constexpr BadPlace kBadPlaces[] = {
    {"-1, -1", [](int) { return -1; }, [](int) { return -1; }},
    {"0, -1", [](int) { return 0; }, [](int) { return -1; }},
    {"-1, 0", [](int) { return -1; }, [](int) { return 0; }},
    {"rows, 0", [](int rows) { return rows; }, [](int) { return 0; }},
    {"rows + 1, 0", [](int rows) { return rows + 1; }, [](int) { return 0; }},
    {"0, columns", [](int) { return 0; }, [](int columns) { return columns; }},
    {"0, columns + 1", [](int) { return 0; }, [](int columns) { return columns + 1; }},
    {"rows, columns", [](int rows) { return rows; }, [](int columns) { return columns; }},
    {"INT_MIN, INT_MAX", [](int) { return INT_MIN; }, [](int) { return INT_MAX; }},
};

constexpr Place kBadChildren[] = {
    [](int) { return -1; },
    [](int children) { return children; },
    [](int children) { return children + 1; },
    [](int) { return INT_MIN; },
    [](int) { return INT_MAX; },
};

QString Who(const QAbstractItemView* view) {
    return QStringLiteral("%1 %2 (%3)")
        .arg(view->window()->objectName(), view->objectName(),
             QLatin1String(view->metaObject()->className()));
}

// The item views under root, headers aside (a header is no table of its own).
QList<QAbstractItemView*> ItemViews(const QWidget* root) {
    QList<QAbstractItemView*> views;
    for (QAbstractItemView* view : root->findChildren<QAbstractItemView*>()) {
        if (!qobject_cast<QHeaderView*>(view))
            views << view;
    }
    return views;
}

// The bridge's calls on view, when view answers as a table.
std::optional<Bridge> BridgeTo(QAbstractItemView* view) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(view);
    QAccessibleTableInterface* table = face ? face->tableInterface() : nullptr;
    if (!table)
        return std::nullopt;
    return Bridge{face, table};
}

// "view: what is wrong" for each child of view that does not name the cell it is, both ways.
QStringList MisnumberedChildren(QAbstractItemView* view) {
    const std::optional<Bridge> asked = BridgeTo(view);
    if (!asked)
        return {Who(view) + QStringLiteral(": no table interface")};
    const auto [face, table] = *asked;
    const Bridge& bridge = *asked;
    QStringList faults;
    const int rows = table->rowCount();
    const int columns = table->columnCount();
    for (int i = 0; i < face->childCount(); ++i) {
        const QString here = Who(view) + QStringLiteral(" child %1: ").arg(i);
        QAccessibleInterface* child = face->child(i);
        if (!child) {
            faults << here + QStringLiteral("null");
            continue;
        }
        if (face->indexOfChild(child) != i)
            faults << here + QStringLiteral("indexOfChild %1").arg(face->indexOfChild(child));
        if (child->parent() != face)
            faults << here + QStringLiteral("another parent");
        QAccessibleTableCellInterface* cell = child->tableCellInterface();
        if (!cell) {
            const QAccessible::Role role = child->role();
            if (role != QAccessible::ColumnHeader && role != QAccessible::RowHeader)
                faults << here + QStringLiteral("neither cell nor header");
            continue;
        }
        const int row = cell->rowIndex();
        const int column = cell->columnIndex();
        if (row < 0 || row >= rows || column < 0 || column >= columns)
            faults << here + QStringLiteral("at %1, %2").arg(row).arg(column);
        else if (table->cellAt(row, column) != child)
            faults << here + QStringLiteral("cellAt(%1, %2) is another").arg(row).arg(column);
        if (cell->rowExtent() != 1 || cell->columnExtent() != 1)
            faults << here + QStringLiteral("a span");
        if (bridge.RowAtIndex(i) != row || bridge.ColumnAtIndex(i) != column)
            faults << here + QStringLiteral("the bridge's row and column differ");
        // Trees count their header row first, as their own focus events do; tables and lists
        // number cells as the bridge reckons them.
        if (face->role() != QAccessible::Tree) {
            const Extents extents = bridge.RowColumnExtentsAtIndex(i);
            if (!extents.Success || extents.Row != row || extents.Column != column)
                faults
                    << here +
                           QStringLiteral("extents at %1, %2").arg(extents.Row).arg(extents.Column);
        }
        if (cell->table() != face)
            faults << here + QStringLiteral("another table");
    }
    return faults;
}

// "view place: what is wrong" for each answer to a place outside view that is not "nothing".
QStringList AnswersOutside(QAbstractItemView* view) {
    const std::optional<Bridge> asked = BridgeTo(view);
    if (!asked)
        return {Who(view) + QStringLiteral(": no table interface")};
    const auto [face, table] = *asked;
    const Bridge& bridge = *asked;
    QStringList faults;
    const int rows = table->rowCount();
    const int columns = table->columnCount();
    for (const BadPlace& place : kBadPlaces) {
        const int row = place.Row(rows);
        const int column = place.Column(columns);
        const QString here =
            Who(view) + QLatin1Char(' ') + QLatin1String(place.Name) + QStringLiteral(": ");
        if (bridge.ColumnExtentAt(row, column) != 0 || bridge.RowExtentAt(row, column) != 0)
            faults << here + QStringLiteral("an extent");
        if (bridge.IsSelected(row, column))
            faults << here + QStringLiteral("selected");
        QAccessibleTableCellInterface* none = table->cellAt(row, column)->tableCellInterface();
        if (none->rowIndex() != -1 || none->columnIndex() != -1 ||
            !none->columnHeaderCells().isEmpty() || !none->rowHeaderCells().isEmpty())
            faults << here + QStringLiteral("a place");
        if (face->indexOfChild(table->cellAt(row, column)) != -1)
            faults << here + QStringLiteral("a child index");
        // Of a place with one coordinate in the table, only what the other one names is asked.
        if (row < 0 || row >= rows) {
            if (table->isRowSelected(row) || table->selectRow(row) || table->unselectRow(row))
                faults << here + QStringLiteral("a selected row");
            if (!table->rowDescription(row).isEmpty())
                faults << here + QStringLiteral("a row description");
        }
        if (column < 0 || column >= columns) {
            if (table->isColumnSelected(column) || table->selectColumn(column) ||
                table->unselectColumn(column))
                faults << here + QStringLiteral("a selected column");
            if (!table->columnDescription(column).isEmpty())
                faults << here + QStringLiteral("a column description");
            if (bridge.ColumnHeader(column) != nullptr)
                faults << here + QStringLiteral("a column header");
        }
    }
    for (const Place child : kBadChildren) {
        const int index = child(face->childCount());
        const QString here = Who(view) + QStringLiteral(" child %1: ").arg(index);
        if (face->child(index) != nullptr)
            faults << here + QStringLiteral("a child");
        if (bridge.RowAtIndex(index) != -1 || bridge.ColumnAtIndex(index) != -1)
            faults << here + QStringLiteral("a row or column");
        const Extents extents = bridge.RowColumnExtentsAtIndex(index);
        if (extents.Row != -1 || extents.Column != -1 || extents.RowExtent > 0 ||
            extents.ColumnExtent > 0 || extents.Selected)
            faults << here + QStringLiteral("extents");
    }
    return faults;
}

// What a reader heard of one event: its kind and what it names.
struct Heard {
    QAccessible::Event Type;
    QAccessible::Role Role;
    QString Name;
    QString Column; // a cell's column header
    bool Active;    // a window's state
};

// A screen reader listening: the toolkit sends its accessibility events (which nothing switches on
// for the offscreen platform), and each is kept as what it names when it is sent.
class ReaderListening {
public:
    ReaderListening() {
        Heards().clear();
        Accessibility()->setActive(true);
        QAccessible::installUpdateHandler(&Keep);
    }
    ~ReaderListening() {
        QAccessible::installUpdateHandler(nullptr);
        Accessibility()->setActive(false);
    }
    ReaderListening(const ReaderListening&) = delete;
    ReaderListening& operator=(const ReaderListening&) = delete;

    static QList<Heard>& Heards() {
        static QList<Heard> heard;
        return heard;
    }
    // The last focus event, as "name (column)".
    static QString LastFocus() {
        for (auto heard = Heards().crbegin(); heard != Heards().crend(); ++heard) {
            if (heard->Type == QAccessible::Focus)
                return heard->Name + QStringLiteral(" (") + heard->Column + QLatin1Char(')');
        }
        return {};
    }

private:
    static QPlatformAccessibility* Accessibility() {
        return QGuiApplicationPrivate::platformIntegration()->accessibility();
    }
    static void Keep(QAccessibleEvent* event) {
        QAccessibleInterface* face = event->accessibleInterface();
        if (!face)
            return;
        Heard heard{event->type(), face->role(), face->text(QAccessible::Name), QString(),
                    face->state().active != 0};
        if (QAccessibleTableCellInterface* cell = face->tableCellInterface()) {
            if (QAccessibleInterface* header = cell->columnHeaderCells().value(0))
                heard.Column = header->text(QAccessible::Name);
        }
        Heards() << heard;
    }
};

const QString kResources = QStringLiteral(KX5N_TEST_DATA "/../../resources/");

} // namespace

class TestReaderViews : public QObject, private MainFrmRig {
    Q_OBJECT

    QTableView* Grid() const {
        QWidget* window = ChildWindow(ChildKind::ChInfo);
        return window ? window->findChild<QTableView*>(QStringLiteral("gvData")) : nullptr;
    }
    // Channels 1 and 108 in use, so that the first and the last row have values to read.
    void FillChannels() {
        QAbstractItemModel* model = Grid()->model();
        QVERIFY(model->setData(model->index(0, kColRxFreq), QStringLiteral("146.52")));
        QVERIFY(model->setData(model->index(All().ChannelCount - 1, kColRxFreq),
                               QStringLiteral("147.00625")));
        QVERIFY(model->setData(model->index(0, kColName), QStringLiteral("SIMP")));
    }

    // The views of one kind of window, by a name of the data tables.
    QList<QAbstractItemView*> ViewsOf(const QString& source, EveryWindow& every,
                                      QFileDialog& files) {
        if (source == QStringLiteral("channel grid"))
            return {Grid()};
        if (source == QStringLiteral("command tree"))
            return {frm->findChild<QTreeWidget*>(QStringLiteral("cxTree"))};
        if (source == QStringLiteral("file dialog"))
            return ItemViews(&files);
        QList<QAbstractItemView*> views;
        for (QWidget* window : every.All())
            views << ItemViews(window);
        return views;
    }

    void Sources() {
        QTest::addColumn<QString>("source");
        for (const char* source : {"channel grid", "command tree", "file dialog", "every window"})
            QTest::newRow(source) << QString::fromLatin1(source);
    }

    // A file dialog listing a folder of a few files, as Open shows it.
    static void ShowFiles(QFileDialog& files, const QString& folder) {
        QVERIFY(QDir().mkpath(folder));
        for (const char* name : {"a.dat", "b.dat", "c.csv"}) {
            QFile file(folder + QLatin1Char('/') + QLatin1String(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        files.setOption(QFileDialog::DontUseNativeDialog, true);
        files.setViewMode(QFileDialog::Detail);
        files.setDirectory(folder);
        files.show();
        auto* list = files.findChild<QAbstractItemView*>(QStringLiteral("treeView"));
        QVERIFY(list);
        QTRY_COMPARE(list->model()->rowCount(list->rootIndex()), 3);
    }

private slots:
    void initTestCase() {
        if (!qEnvironmentVariableIsSet("KX5N_TOOLKIT_ITEM_VIEWS"))
            InstallItemViewAccessibility();
    }
    void init() {
        SetUp();
        RegisterChildWindows();
        for (const char* name : {"English.Ini", "Chinese.Ini", "SysInfo.Ini"})
            QVERIFY(QFile::copy(kResources + QLatin1String(name), Path(QLatin1String(name))));
        Start();
        QVERIFY(Grid());
        FillChannels();
    }
    void cleanup() { TearDown(); }

    // Every child by its index is the cell or header it says it is, and that cell by its row and
    // column is the same child, whichever way a reader asks.
    void everyChildIsTheCellItNames_data() { Sources(); }
    void everyChildIsTheCellItNames() {
        QFETCH(QString, source);
        EveryWindow every(Context());
        QFileDialog files;
        ShowFiles(files, Path(QStringLiteral("files")));
        QStringList faults;
        const QList<QAbstractItemView*> views = ViewsOf(source, every, files);
        QVERIFY(!views.isEmpty());
        for (QAbstractItemView* view : views)
            faults << MisnumberedChildren(view);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 20).join(QLatin1Char('\n'))));
    }

    // No place and no child index outside a view ends the program or names something.
    void placesOutsideAreNothing_data() { Sources(); }
    void placesOutsideAreNothing() {
        QFETCH(QString, source);
        EveryWindow every(Context());
        QFileDialog files;
        ShowFiles(files, Path(QStringLiteral("files")));
        QStringList faults;
        for (QAbstractItemView* view : ViewsOf(source, every, files))
            faults << AnswersOutside(view);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 20).join(QLatin1Char('\n'))));
    }

    // The grid's cells read as Orca reads them: the value, with the column's caption from the
    // cell's header; the first cell of channel 101 (where the toolkit's interface gave out) too.
    void gridCellsNameTheirColumn() {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(Grid());
        QAccessibleTableInterface* table = face->tableInterface();
        QCOMPARE(table->rowCount(), All().ChannelCount);
        QCOMPARE(table->columnCount(), kGridColumns);
        QAccessibleInterface* cell = table->cellAt(0, kColRxFreq);
        QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("146.52000"));
        const QList<QAccessibleInterface*> headers =
            cell->tableCellInterface()->columnHeaderCells();
        QCOMPARE(headers.size(), 1);
        QCOMPARE(headers.first()->text(QAccessible::Name), QStringLiteral("RX Frequency"));
        QCOMPARE(headers.first()->role(), QAccessible::ColumnHeader);
        QCOMPARE(table->cellAt(0, kColName)->text(QAccessible::Name), QStringLiteral("SIMP"));
        QAccessibleInterface* last = table->cellAt(All().ChannelCount - 1, kColRxFreq);
        QCOMPARE(last->text(QAccessible::Name), QStringLiteral("147.00625"));
        QCOMPARE(face->indexOfChild(table->cellAt(100, 0)), 100 * kGridColumns);
        // Asked twice, a cell is the same object.
        QCOMPARE(table->cellAt(5, 5), table->cellAt(5, 5));
    }

    // A reader keeps the ids of what it was handed. Closing the window and opening it again, ten
    // times, leaves every id it held naming nothing or a valid object, and the new grid answers.
    void heldCellsOutliveTheWindow() {
        QList<QAccessible::Id> held;
        for (int round = 0; round < 10; ++round) {
            QTableView* grid = Grid();
            QVERIFY(grid);
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(grid);
            QAccessibleTableInterface* table = face->tableInterface();
            for (QAccessibleInterface* cell :
                 {face, table->cellAt(0, 0), table->cellAt(All().ChannelCount - 1, kColName),
                  table->cellAt(-1, -1), face->child(face->childCount() - 1)})
                held << QAccessible::uniqueId(cell);
            QCOMPARE(table->cellAt(0, kColRxFreq)->text(QAccessible::Name),
                     QStringLiteral("146.52000"));
            // The whole configuration anew resets the grid's model under the held cells.
            if (round == 4)
                frm->Document().Replaced();
            ChildWindow(ChildKind::ChInfo)->parentWidget()->close();
            QCoreApplication::processEvents();
            QTRY_VERIFY(!Grid());
            for (const QAccessible::Id id : std::as_const(held)) {
                if (QAccessibleInterface* gone = QAccessible::accessibleInterface(id)) {
                    QVERIFY(!gone->isValid());
                    QVERIFY(gone->text(QAccessible::Name).isEmpty());
                }
            }
            frm->DoCommand(Command::MemoryChannel);
            QVERIFY(Grid());
        }
    }

    // What Orca speaks is the cell a focus event names: after a move, after a value is stored with
    // Return and after Escape drops the typing, the event names the cell (not the table), with its
    // value as it is now and its column.
    void focusNamesTheCellAndItsValue_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed"); // then Return; empty: F2, a letter and Escape
        QTest::addColumn<QString>("heard");
        QTest::newRow("store with Return") << 1 << kColRxFreq << QStringLiteral("145.5")
                                           << QStringLiteral("145.50000 (RX Frequency)");
        QTest::newRow("drop with Escape")
            << 0 << kColName << QString() << QStringLiteral("SIMP (Name)");
    }
    void focusNamesTheCellAndItsValue() {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, heard);
        frm->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frm.get()));
        QTableView* grid = Grid();
        grid->setFocus();
        const ReaderListening reader;
        grid->setCurrentIndex(grid->model()->index(row, column - 1));
        TypeKey(Qt::Key_Right);
        QCOMPARE(grid->currentIndex(), grid->model()->index(row, column));
        QVERIFY(ReaderListening::LastFocus().endsWith(QStringLiteral(" (%1)").arg(
            grid->model()->headerData(column, Qt::Horizontal).toString())));
        if (typed.isEmpty()) {
            TypeKey(Qt::Key_F2);
            TypeKey(Qt::Key_X);
            TypeKey(Qt::Key_Escape);
        } else {
            for (const QChar c : typed)
                QTest::keyClicks(QApplication::focusWidget(), QString(c));
            TypeKey(Qt::Key_Return);
        }
        QTRY_COMPARE(ReaderListening::LastFocus(), heard);
        QCOMPARE(QApplication::focusWidget(), grid);
    }

    // Every cell editor of the grid is named by its column in the chosen language, and its value
    // is the cell's.
    void cellEditorsAreNamedByTheirColumn_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("power"); // the TX Power column's caption
        QTest::newRow("English") << QStringLiteral("English") << QStringLiteral("TX Power");
        QTest::newRow("Chinese") << QStringLiteral("Chinese") << QStringLiteral("发射功率");
    }
    void cellEditorsAreNamedByTheirColumn() {
        QFETCH(QString, language);
        QFETCH(QString, power);
        if (language != QStringLiteral("English")) {
            AppSettings().LanguageIndex = 1;
            AppSettings().LanguageName = language;
            LoadCurrentLanguage();
            ChildWindow(ChildKind::ChInfo)->parentWidget()->close();
            QTRY_VERIFY(!Grid());
            frm->DoCommand(Command::MemoryChannel);
        }
        QTableView* grid = Grid();
        QCOMPARE(grid->model()->headerData(kColPower, Qt::Horizontal).toString(), power);
        auto* delegate = qobject_cast<ChannelCellDelegate*>(grid->itemDelegate());
        QVERIFY(delegate);
        for (int column = kColRxFreq; column < kGridColumns; ++column) {
            if (grid->isColumnHidden(column))
                continue;
            const QModelIndex cell = grid->model()->index(0, column);
            grid->setCurrentIndex(cell);
            grid->edit(cell);
            QWidget* editor = delegate->OpenEditor();
            QVERIFY2(editor, qPrintable(QString::number(column)));
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(editor);
            const QString caption = grid->model()->headerData(column, Qt::Horizontal).toString();
            QCOMPARE(AnnouncedName(face), caption);
            QCOMPARE(face->text(QAccessible::Value), cell.data().toString());
            if (auto* list = qobject_cast<QComboBox*>(editor); list && list->lineEdit())
                QCOMPARE(list->lineEdit()->accessibleName(), caption);
            delegate->EndEdit();
        }
    }

    // A dialog that closes without the window system activating the window it leaves (the file
    // dialog closing over its completion list) leaves that window active for a reader.
    void theWindowADialogLeavesIsActive() {
        frm->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frm.get()));
        Grid()->setFocus();
        const ReaderListening reader;
        QDialog dialog(frm.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.hide();
        const auto activated = [] {
            for (const Heard& heard : std::as_const(ReaderListening::Heards())) {
                if (heard.Type == QAccessible::StateChanged && heard.Role == QAccessible::Window &&
                    heard.Active)
                    return true;
            }
            return false;
        };
        QTRY_VERIFY(activated() || QApplication::activeWindow() == frm.get());
        QTRY_VERIFY(activated());
        QTRY_COMPARE(ReaderListening::LastFocus(), QStringLiteral("146.52000 (RX Frequency)"));
    }

    // A window opened as a dialog closes (Diagnose from the port dialog) is left for the window
    // system to activate, even when it has not yet done so as the main window's turn comes; one
    // the window system activated at once keeps the activation.
    void aWindowOpenedAsADialogClosesKeepsTheActivation_data() {
        QTest::addColumn<bool>("activatedLate");
        QTest::newRow("activated at once") << false;
        QTest::newRow("activated late") << true;
    }
    void aWindowOpenedAsADialogClosesKeepsTheActivation() {
        QFETCH(bool, activatedLate);
        frm->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frm.get()));
        QDialog dialog(frm.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QDialog next(frm.get());
        dialog.hide();
        next.show();
        QVERIFY(QTest::qWaitForWindowActive(&next));
        if (activatedLate) {
            // The window system takes the activation back, to give it when it is ready.
            QWindowSystemInterface::handleWindowActivated(nullptr);
            QCoreApplication::processEvents();
            QCOMPARE(QApplication::activeWindow(), nullptr);
        }
        QTest::qWait(600); // twice the time the window system is given
        QVERIFY(!frm->isActiveWindow());
        next.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&next));
    }
};

KX5N_TEST_MAIN(TestReaderViews)
#include "tst_readerviews.moc"
