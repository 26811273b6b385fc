// The test frequency window: sixteen test channels whose entries are held to the current band,
// and one warning on closing once anything was entered. It changes nothing in the configuration.

#include "MainFrmRig.h"
#include "TestMain.h"
#include "UiDoubles.h"
#include "link/TestFrequencyDialog.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace kx5n;
using namespace kx5n::test;

namespace {

// Expected once for each entry the window pulls back to a band limit; rows whose entry stays
// inside the band expect no message at all.
const QString kTestFreqErrRange = QStringLiteral("The frequency number is amiss!");
// Expected exactly once when the window closes after one or more entries, however many entries
// were made.
const QString kWarning =
    QStringLiteral("Test Frequency mismatch.\nExecute read data from radio or write to radio.");

// The tests reach the grid only through this object name, so every test here depends on the window
// keeping it.
QTableWidget* Grid(QDialog& dialog) {
    return dialog.findChild<QTableWidget*>(QStringLiteral("gvData"));
}

// Types text into a cell the way a user does: the cell's editor, then Enter.
void Enter(QTableWidget* grid, int row, int column, const QString& text) {
    const QModelIndex index = grid->model()->index(row, column);
    grid->setCurrentIndex(index);
    // Opens the editor that the view's delegate makes for the cell; a cell that cannot be edited
    // gets none, and the check below then fails.
    grid->edit(index);
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(index));
    // Inside this helper QVERIFY returns only from Enter; the failure is still recorded against
    // the running test.
    QVERIFY(editor);
    // Selecting first makes the typed text replace whatever the cell already held instead of being
    // added to it.
    editor->selectAll();
    // Typed key by key, so whatever the editor filters out, such as the letter in "4x35", never
    // reaches the cell, and that row expects "435.00000".
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The view commits an editor's text through a queued call.
    QCoreApplication::processEvents();
}

QByteArray TestFreqWholeImage(TALL& all) {
    // The first kImageSize bytes of the image, copied so that a later comparison shows whether the
    // window wrote anywhere in it; Image must hold at least that many bytes.
    return QByteArray(reinterpret_cast<const char*>(all.Image.data()), kImageSize);
}

// The four ways closingWarnsOnceAfterAnEntry shuts the window: the two buttons, the title bar's
// close box and the Escape key.
enum class Closing { Ok, Cancel, CloseBox, Escape };

} // namespace

// Registers Closing with the meta-type system so that it can be a QTest data column and be read
// back with QFETCH.
Q_DECLARE_METATYPE(Closing)

class TestTestFrequency : public QObject, private MainFrmRig {
    Q_OBJECT

    void UseBand(double lower, double upper) {
        // Set before the command runs, so the window opens with this band; each data row picks its
        // own limits.
        All().LowerLimit = lower;
        All().UpperLimit = upper;
    }

private slots:
    void init() {
        // QtTest calls init before every test function and every data row, so each row gets a
        // freshly set up and started main form.
        SetUp();
        Start();
    }
    void cleanup() { TearDown(); }

    // The command that no menu shows still runs the window; it shows sixteen numbered channels
    // under the fixed column titles.
    void hiddenItemOpensTheWindow() {
        auto* item = frm->findChild<QAction*>(QStringLiteral("E10"));
        QVERIFY(item);
        // No menu or toolbar holds the action, which is what makes it hidden; triggering it
        // directly is the only way the test can run it.
        QVERIFY(item->associatedObjects().isEmpty());
        QStringList numbers;
        QStringList titles;
        bool numbersEditable = true;
        // Handed the dialog that the command opens; it reads the grid while the dialog is shown
        // and answers Rejected.
        dialogAction = [&](QDialog& dialog) {
            dialog.show();
            QTableWidget* grid = Grid(dialog);
            // Collects the channel number from column 0 of every row.
            for (int row = 0; row < grid->rowCount(); ++row)
                numbers << grid->item(row, 0)->text();
            for (int column = 0; column < grid->columnCount(); ++column)
                titles << grid->horizontalHeaderItem(column)->text();
            // Only the first channel number is checked for editability.
            numbersEditable = grid->item(0, 0)->flags().testFlag(Qt::ItemIsEditable);
            return int(QDialog::Rejected);
        };
        item->activate(QAction::Trigger);
        // The action opened exactly one dialog, identified by its object name.
        QCOMPARE(dialogs, QStringList{QStringLiteral("fTestFrequency")});
        QVERIFY(!numbersEditable);
        QCOMPARE(numbers.size(), 16);
        QCOMPARE(numbers.first(), QStringLiteral("1"));
        QCOMPARE(numbers.last(), QStringLiteral("16"));
        // The titles are these fixed strings even in the default language;
        // chineseWarningAndFixedTitles expects the receive title to stay the same.
        QCOMPARE(titles, (QStringList{"信道", "接收[MHz]", "发射[MHz]"}));
    }

    // An entry outside the band takes the nearer limit with one ErrRange; the cell shows the
    // value with five decimals. The configuration is not touched.
    void entriesAreHeldToTheBand_data() {
        // Traced rows: "a hair above" types 174.00001, one step past the upper limit 174, so the
        // cell shows 174.00000 with one message; "six digits" types 145.123456, the cell keeps
        // five decimals, 145.12345, and because that value is inside the band no message appears.
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("messages");
        const QStringList none;
        const QStringList range{kTestFreqErrRange};
        QTest::newRow("above") << 134.0 << 174.0 << 1 << "180"
                               << "174.00000" << range;
        QTest::newRow("below") << 134.0 << 174.0 << 1 << "100"
                               << "134.00000" << range;
        QTest::newRow("inside") << 134.0 << 174.0 << 2 << "145.5"
                                << "145.50000" << none;
        QTest::newRow("on the upper limit") << 134.0 << 174.0 << 2 << "174"
                                            << "174.00000" << none;
        QTest::newRow("a hair above") << 134.0 << 174.0 << 1 << "174.00001"
                                      << "174.00000" << range;
        QTest::newRow("six digits dropped by the cell") << 134.0 << 174.0 << 1 << "145.123456"
                                                        << "145.12345" << none;
        QTest::newRow("user-defined band") << 140.0 << 150.0 << 2 << "139.99"
                                           << "140.00000" << range;
        QTest::newRow("letters dropped by the cell") << 400.0 << 480.0 << 1 << "4x35"
                                                     << "435.00000" << none;
        QTest::newRow("emptied cell") << 134.0 << 174.0 << 1 << ""
                                      << "" << none;
    }
    void entriesAreHeldToTheBand() {
        QFETCH(double, lower);
        QFETCH(double, upper);
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QStringList, messages);
        UseBand(lower, upper);
        // Snapshot of the whole image before the window opens; it is compared at the end to show
        // that the entry changed none of it.
        const QByteArray image = TestFreqWholeImage(All());
        // Collects every message box raised through the rig's services while it lives.
        Boxes boxes(Services());
        QString cell;
        QList<Box> whileOpen;
        dialogAction = [&](QDialog& dialog) {
            dialog.show();
            QTableWidget* grid = Grid(dialog);
            // Row 3 is an arbitrary channel; the column comes from the data row.
            Enter(grid, 3, column, typed);
            cell = grid->item(3, column)->text();
            // Copied before the lambda returns, so a message the window raises on closing is left
            // out and only the entry's own messages are compared.
            whileOpen = boxes.shown;
            return int(QDialog::Rejected);
        };
        frm->DoCommand(Command::TestFrequency);
        QCOMPARE(cell, shown);
        QStringList texts;
        for (const Box& box : whileOpen) {
            texts << box.text;
            // Every message raised by an entry carries this caption.
            QCOMPARE(box.caption, QStringLiteral("Caution"));
        }
        QCOMPARE(texts, messages);
        QVERIFY(TestFreqWholeImage(All()) == image);
        // Neither the image nor the document's modified flag changes, whatever was typed.
        QVERIFY(!frm->Document().Modified());
    }

    // Closing after an entry warns once, whichever way the window is closed; closing without
    // an entry says nothing.
    void closingWarnsOnceAfterAnEntry_data() {
        QTest::addColumn<int>("entries");
        QTest::addColumn<Closing>("closing");
        QTest::addColumn<QStringList>("messages");
        const QStringList warned{kWarning};
        // Each way yields two rows: with no entry no message is expected, and with two entries the
        // warning is expected once, not once per entry.
        const std::pair<const char*, Closing> ways[] = {{"Ok", Closing::Ok},
                                                        {"Cancel", Closing::Cancel},
                                                        {"close box", Closing::CloseBox},
                                                        {"Escape", Closing::Escape}};
        for (const auto& [name, way] : ways) {
            QTest::addRow("%s, nothing entered", name) << 0 << way << QStringList{};
            QTest::addRow("%s, two entries", name) << 2 << way << warned;
        }
    }
    void closingWarnsOnceAfterAnEntry() {
        QFETCH(int, entries);
        QFETCH(Closing, closing);
        QFETCH(QStringList, messages);
        Boxes boxes(Services());
        bool closed = false;
        dialogAction = [&](QDialog& dialog) {
            dialog.show();
            QTableWidget* grid = Grid(dialog);
            // Each entry goes to its own channel row, in column 1.
            for (int i = 0; i < entries; ++i)
                Enter(grid, i, 1, QStringLiteral("150"));
            switch (closing) {
            case Closing::Ok:
                dialog.findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
                break;
            case Closing::Cancel:
                dialog.findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
                break;
            case Closing::CloseBox:
                dialog.close();
                break;
            case Closing::Escape:
                QTest::keyClick(&dialog, Qt::Key_Escape);
                break;
            }
            // Read while the dialog is still alive, because the caller of the lambda gets only the
            // result code.
            closed = !dialog.isVisible();
            // Passes on the result left by the chosen way of closing, rather than a fixed code.
            return dialog.result();
        };
        frm->DoCommand(Command::TestFrequency);
        QVERIFY(closed);
        // Texts of all boxes raised during the command, closing included: with two entries that is
        // the warning once.
        QCOMPARE(boxes.Texts(), messages);
        for (const Box& box : boxes.shown) {
            QCOMPARE(box.caption, QStringLiteral("Confirmation"));
            // The warning is an information box captioned Confirmation, unlike the Caution caption
            // that out-of-band entries get.
            QCOMPARE(box.kind, kMsgInfo);
        }
    }

    // In another language the window and its warning are translated; the column titles are
    // the program's own and stay.
    void chineseWarningAndFixedTitles() {
        // The language files come from the resources folder, found relative to the test data.
        const QString resources = QStringLiteral(KX5N_TEST_DATA "/../../resources/");
        // QFile::copy does not overwrite, so a copy fails if a file of that name is already in the
        // rig's folder.
        for (const char* name : {"English.Ini", "Chinese.Ini"})
            QVERIFY(QFile::copy(resources + QLatin1String(name), Path(QLatin1String(name))));
        // Both the index and the name are set before LoadCurrentLanguage, which reads the language
        // from these settings.
        AppSettings().LanguageIndex = 1;
        AppSettings().LanguageName = QStringLiteral("Chinese");
        LoadCurrentLanguage();
        Boxes boxes(Services());
        QStringList shown;
        dialogAction = [&](QDialog& dialog) {
            dialog.show();
            QTableWidget* grid = Grid(dialog);
            shown << dialog.windowTitle() << grid->horizontalHeaderItem(1)->text()
                  << dialog.findChild<QPushButton*>(QStringLiteral("btnOk"))->text();
            // One entry, so that closing raises the warning being checked.
            Enter(grid, 0, 2, QStringLiteral("150"));
            dialog.close();
            return dialog.result();
        };
        frm->DoCommand(Command::TestFrequency);
        // The window title and button text are translated, while the column title is the same text
        // the default language shows.
        QCOMPARE(shown, (QStringList{"测试频率", "接收[MHz]", "确定(&O)"}));
        QCOMPARE(boxes.Texts(), QStringList{QStringLiteral(
                                    "测试频率不一致。\n请执行从对讲机读频或向对讲机写频。")});
    }
};

KX5N_TEST_MAIN(TestTestFrequency)
#include "tst_testfrequency.moc"
