// The FM radio window: the channel grid's layout, the frequencies it shows from the image, how a
// typed frequency is made valid and stored as one undo step, clearing, and the channel numbers
// that take no edits.

#include "ImageCodec.h"
#include "MainFrmRig.h"
#include "TestMain.h"
#include "UiDoubles.h"
#include "common/ConfigDocument.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>

using namespace kx5n;
using namespace kx5n::test;

namespace {

constexpr int kCurrentOffset = kFmBase + 2 * kFmCurrent; // 0x718
constexpr int kEmptyBytes = 3;

// FM channel k's count (two bytes), or the current frequency's for k = 20, and the empty bitmap.
QByteArray FmBytes(TALL& all, int k) {
    const auto* image = reinterpret_cast<const char*>(all.Image.data());
    return QByteArray(image + kFmBase + 2 * k, 2) + QByteArray(image + kFmEmptyMap, kEmptyBytes);
}

// Where FM channel k stands in the grid: ten rows, channels 1 to 10 then 11 to 20.
QTableWidgetItem* Cell(QTableWidget* grid, int k) {
    return grid->item(k % 10, k < 10 ? 1 : 3);
}

// Clicks a cell, types as a user does (the key filter included) and ends with Enter.
void TypeInto(QTableWidget* grid, QTableWidgetItem* cell, const QString& text) {
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(cell).center());
    auto* editor = grid->viewport()->findChild<QLineEdit*>();
    if (!editor)
        return;
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The grid commits an edit ended by Enter from the event loop.
    QCoreApplication::processEvents();
}

void TypeInto(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

} // namespace

class TestFmFun : public QObject, private MainFrmRig {
    Q_OBJECT

    QWidget* window_ = nullptr;

    QWidget* Open() {
        frm->Document().ResetHistory();
        RegisterChildWindows();
        frm->DoCommand(Command::FmInformation);
        window_ = ChildWindow(ChildKind::FmFun).data();
        // The grid is on the second page, where a user goes first.
        window_->findChild<QTabWidget*>()->setCurrentIndex(1);
        return window_;
    }
    QTableWidget* Grid() const {
        return window_->findChild<QTableWidget*>(QStringLiteral("gvData"));
    }
    QLineEdit* Current() const { return window_->findChild<QLineEdit*>(QStringLiteral("eRx")); }

    // FM channel k holds count, in use.
    void PutChannel(int k, int count) {
        All().Image[At(kFmBase + 2 * k)] = quint8(count & 0xFF);
        All().Image[At(kFmBase + 2 * k + 1)] = quint8(count >> 8);
        if (k < kFmChannels)
            All().Image[At(kFmEmptyMap + k / 8)] &= quint8(~(1 << (k % 8)));
    }

private slots:
    void init() {
        SetUp();
        Start();
    }
    void cleanup() { TearDown(); }

    void newConfigurationShowsTheGrid() {
        QVERIFY(Open());
        QTableWidget* grid = Grid();
        QCOMPARE(grid->rowCount(), 10);
        QCOMPARE(grid->columnCount(), 4);
        QVERIFY(grid->verticalHeader()->isHidden());
        const int widths[] = {50, 100, 50, 100};
        QStringList titles;
        for (int c = 0; c < 4; ++c) {
            QCOMPARE(grid->columnWidth(c), widths[c]);
            titles << grid->horizontalHeaderItem(c)->text();
        }
        QCOMPARE(titles, (QStringList{"No.", "Frequency[MHz]", "No.", "Frequency[MHz]"}));
        QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("1"));
        QCOMPARE(grid->item(9, 0)->text(), QStringLiteral("10"));
        QCOMPARE(grid->item(0, 2)->text(), QStringLiteral("11"));
        QCOMPARE(grid->item(9, 2)->text(), QStringLiteral("20"));
        for (int k = 0; k < kFmChannels; ++k)
            QVERIFY(Cell(grid, k)->text().isEmpty());
        QCOMPARE(Current()->text(), QStringLiteral("76.00000"));
        QVERIFY(!frm->Document().Modified());
    }

    // The image shown as it is: counts outside 76..108 MHz read as 76, an empty channel stays
    // empty whatever its count.
    void showsTheImage() {
        PutChannel(0, 3524);  // 88.1
        PutChannel(12, 4320); // 108.0
        PutChannel(19, 3039); // below the band
        PutChannel(kFmCurrent, 5000);
        All().Image[At(kFmBase + 2 * 5)] = 0x00; // a count, but the channel is empty
        Open();
        QTableWidget* grid = Grid();
        QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("88.10000"));
        QCOMPARE(grid->item(2, 3)->text(), QStringLiteral("108.00000"));
        QCOMPARE(grid->item(9, 3)->text(), QStringLiteral("76.00000"));
        QCOMPARE(grid->item(5, 1)->text(), QString());
        QCOMPARE(Current()->text(), QStringLiteral("76.00000"));
    }

    // A typed frequency is clamped to the band and put on the 25 kHz raster (half a step rounds
    // down) before it is stored; only a text that is no number is told.
    void typedFrequencyIsMadeValid_data() {
        QTest::addColumn<int>("channel"); // 0..19, or 20 for the current frequency
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QByteArray>("expected"); // count, then the empty bitmap
        QTest::addColumn<bool>("told");
        const auto row = [](const char* name, int channel, const char* typed, const char* shown,
                            const char* expected, bool told) {
            QTest::newRow(name) << channel << QString::fromLatin1(typed)
                                << QString::fromLatin1(shown) << QByteArray::fromHex(expected)
                                << told;
        };
        row("88.1", 0, "88.1", "88.10000", "C40D FEFFFF", false);
        row("half a step rounds down", 0, "88.1125", "88.10000", "C40D FEFFFF", false);
        row("above half rounds up", 9, "88.115", "88.12500", "C50D FFFDFF", false);
        row("above the band", 10, "120", "108.00000", "E010 FFFBFF", false);
        row("below the band", 19, "50", "76.00000", "E00B FFFFF7", false);
        row("letters are dropped", 13, "9x8.5", "98.50000", "640F FFDFFF", false);
        row("not a number", 0, "1.2.3", "76.00000", "E00B FEFFFF", true);
        row("current frequency", kFmCurrent, "88.115", "88.12500", "C50D FFFFFF", false);
        row("current, above the band", kFmCurrent, "200", "108.00000", "E010 FFFFFF", false);
        row("current, not a number", kFmCurrent, "..", "76.00000", "E00B FFFFFF", true);
    }
    void typedFrequencyIsMadeValid() {
        QFETCH(int, channel);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QByteArray, expected);
        QFETCH(bool, told);
        Boxes boxes(Services());
        PutChannel(kFmCurrent, 3100);
        Open();
        const QByteArray before = FmBytes(All(), channel);
        const auto text = [&] {
            return channel == kFmCurrent ? Current()->text() : Cell(Grid(), channel)->text();
        };
        const QString shownBefore = text();
        if (channel == kFmCurrent)
            TypeInto(Current(), typed);
        else
            TypeInto(Grid(), Cell(Grid(), channel), typed);
        QCOMPARE(FmBytes(All(), channel).toHex(' '), expected.toHex(' '));
        QCOMPARE(text(), shown);
        if (told) {
            QCOMPARE(boxes.Texts(), QStringList{Messages().OutRange});
            QCOMPARE(boxes.shown.at(0).caption, Messages().Caution);
        } else {
            QVERIFY(boxes.shown.isEmpty());
        }
        QVERIFY(frm->Document().Modified());
        frm->DoCommand(Command::Undo);
        QCOMPARE(FmBytes(All(), channel).toHex(' '), before.toHex(' '));
        QVERIFY(!frm->Document().CanUndo());
        QCOMPARE(text(), shownBefore);
    }

    // Clearing a channel empties it and keeps its count; clearing the current frequency, which
    // has no empty state, stores 76 MHz.
    void clearing() {
        PutChannel(4, 3524);
        PutChannel(kFmCurrent, 3524);
        Open();
        TypeInto(Grid(), Cell(Grid(), 4), QString());
        QCOMPARE(FmBytes(All(), 4).toHex(' '), QByteArray("c4 0d ff ff ff"));
        QCOMPARE(Cell(Grid(), 4)->text(), QString());
        TypeInto(Current(), QString());
        QCOMPARE(FmBytes(All(), kFmCurrent).toHex(' '), QByteArray("e0 0b ff ff ff"));
        QCOMPARE(Current()->text(), QStringLiteral("76.00000"));
        // Still empty when the window is made anew.
        ChildWindow(ChildKind::FmFun)->parentWidget()->close();
        QTRY_VERIFY(ChildWindow(ChildKind::FmFun).isNull());
        Open();
        QCOMPARE(Cell(Grid(), 4)->text(), QString());
    }

    // The channel numbers are no frequencies: neither a click nor typing edits them.
    void numbersTakeNoEdits() {
        PutChannel(3, 3524);
        Open();
        QTableWidget* grid = Grid();
        const QByteArray before(reinterpret_cast<const char*>(All().Image.data()), kImageSize);
        for (const int column : {0, 2}) {
            QTableWidgetItem* number = grid->item(3, column);
            const QPoint at = grid->visualItemRect(number).center();
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
            QVERIFY(!grid->viewport()->findChild<QLineEdit*>());
            grid->setCurrentItem(number);
            QTest::keyClicks(grid, QStringLiteral("99"));
            QTest::keyClick(grid, Qt::Key_F2);
            QTest::keyClick(grid, Qt::Key_Return);
            QCOMPARE(number->text(), QString::number(column == 0 ? 4 : 14));
        }
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(All().Image.data()), kImageSize), before);
        QVERIFY(!frm->Document().CanUndo());
    }
};

KX5N_TEST_MAIN(TestFmFun)
#include "tst_fmfun.moc"
