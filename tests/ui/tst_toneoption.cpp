// The tone picker: how its three tables lay out the tones, which cells a double click chooses
// (and which it must not: numbers, code letters, empty slots and the two DCS codes the tone list
// lacks), the switch between the tables, and its texts in Chinese.

#include "Encodings.h"
#include "TestMain.h"
#include "WindowRig.h"
#include "editors/channels/TonePickerDialog.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>

using namespace kx5n;

namespace {

// Background of the CTCSS number column and of some empty slots, as the cells rows expect.
const QColor kPink(249, 141, 227);
// Background of the CTCSS code-letter column and of some empty slots.
const QColor kLime(225, 249, 112);
// Background of the DCS number columns and of their empty slots.
const QColor kCyan(47, 231, 220);
// Background of every cell that holds a tone.
const QColor kWhite(Qt::white);

// The values double as the index passed to dialog.Grid and into kButtons.
enum Table { Ctcss = 0, DcsN = 1, DcsI = 2 };

// Radio button object names, indexed by Table.
const char* const kButtons[] = {"rCTCSS", "rDCSN", "rDCSI"};

// Shows the table of the given list the way a user gets there: by its radio button.
QTableWidget* Open(TonePickerDialog& dialog, int table) {
    dialog.show();
    // CTCSS needs no click because the dialog opens on it, as radioButtons checks.
    if (table != Ctcss)
        QTest::mouseClick(dialog.findChild<QRadioButton*>(QLatin1String(kButtons[table])),
                          Qt::LeftButton);
    QTableWidget* grid = dialog.Grid(table);
    // Null when the click did not bring the table into view, so the callers' QVERIFY(grid) catches
    // a button that failed to switch.
    return grid->isVisible() ? grid : nullptr;
}

// As a mouse sends it: the first click presses the cell, the second is the double click.
void DoubleClick(QTableWidget* grid, int row, int column) {
    // visualRect is in viewport coordinates, which is where the mouse events are sent.
    const QPoint at = grid->visualRect(grid->model()->index(row, column)).center();
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
}

// The texts a table offers: every non-empty cell of its tone columns, those that are bold in
// the first row.
QStringList ToneCells(const QTableWidget* grid) {
    QStringList texts;
    // A column counts as a tone column when its first cell is bold, and number and code-letter
    // columns are skipped whole. Within a tone column only empty slots are skipped, so the greyed,
    // non-bold D143N and D525N still count; that is why offeredTones expects 85 cells with those
    // two missing from the tone list.
    for (int c = 0; c < grid->columnCount(); ++c) {
        if (!grid->item(0, c)->font().bold())
            continue;
        for (int r = 0; r < grid->rowCount(); ++r) {
            if (!grid->item(r, c)->text().isEmpty())
                texts << grid->item(r, c)->text();
        }
    }
    return texts;
}

} // namespace

class TestToneOption : public QObject, private WindowRig {
    Q_OBJECT

private slots:
    void init() {

        LoadCurrentLanguage();
        SetUp();
        // Taken after SetUp, so cleanup can put back the directory that chinese changes.
        savedDir_ = AppSettings().ProgramDir;
        AppSettings().LanguageIndex = 0;
        AppSettings().LanguageName = QStringLiteral("English");
    }
    void cleanup() {
        // Puts back ProgramDir and the language index that chinese changes before the rig is torn
        // down.
        AppSettings().ProgramDir = savedDir_;
        AppSettings().LanguageIndex = 0;
        TearDown();
    }

    // The language files count a fixed title row and column that carry nothing; the views show the
    // cells only. Every cell's text fits its column, whatever the font.
    void tableSizes_data() {
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        // Minimum widths repeat across the columns: CTCSS cycles through number, frequency and
        // code widths, and DCS through number and code widths.
        QTest::addColumn<QList<int>>("minWidths");
        // CTCSS: 15 columns form five groups of three with 9 rows each, 45 tone slots; column 4
        // takes minWidths[4 % 3] = 47, the width of a frequency column.
        QTest::newRow("CTCSS") << int(Ctcss) << 9 << 15 << QList<int>{32, 47, 32};
        // DCS: 16 columns form eight number/code pairs of 11 rows, 88 code slots.
        QTest::newRow("DCS-N") << int(DcsN) << 11 << 16 << QList<int>{23, 46};
        QTest::newRow("DCS-I") << int(DcsI) << 11 << 16 << QList<int>{23, 46};
    }
    void tableSizes() {
        QFETCH(int, table);
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(QList<int>, minWidths);
        TonePickerDialog dialog(Context());
        QTableWidget* grid = Open(dialog, table);
        QVERIFY(grid);
        QCOMPARE(grid->rowCount(), rows);
        QCOMPARE(grid->columnCount(), columns);
        for (int c = 0; c < columns; ++c) {
            // Each column's width is checked against its minimum, and the failure message names
            // the column.
            QVERIFY2(grid->columnWidth(c) >= minWidths.at(c % minWidths.size()),
                     qPrintable(QString::number(c)));
            for (int r = 0; r < rows; ++r) {
                const QTableWidgetItem* item = grid->item(r, c);
                QVERIFY(item);
                // Measured with the cell's own font, so bold tone cells are measured bold; the
                // text must be strictly narrower than its column.
                const int needed = QFontMetrics(item->font()).horizontalAdvance(item->text());
                QVERIFY2(needed < grid->columnWidth(c), qPrintable(item->text()));
            }
        }
        // The whole table is in view: no scrolling, no cut-off last row or column.
        const QRect last = grid->visualRect(grid->model()->index(rows - 1, columns - 1));
        // The last cell's rectangle lies wholly inside the viewport.
        QVERIFY(grid->viewport()->rect().contains(last));
    }

    void cells_data() {
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<bool>("bold");

        QTest::newRow("CTCSS 01 number") << int(Ctcss) << 0 << 0 << "01" << kPink << false;
        QTest::newRow("CTCSS 01 frequency") << int(Ctcss) << 0 << 1 << "67.0" << kWhite << true;
        QTest::newRow("CTCSS 01 code") << int(Ctcss) << 0 << 2 << "XZ" << kLime << false;
        QTest::newRow("CTCSS group 2 row 4") << int(Ctcss) << 3 << 4 << "100.0" << kWhite << true;
        // Column 9 is the fourth group's number column, row 5: 3 * 9 + 5 + 1 = 33, shown as hex
        // 21.
        QTest::newRow("CTCSS hex number 21") << int(Ctcss) << 5 << 9 << "21" << kPink << false;
        QTest::newRow("CTCSS code M1") << int(Ctcss) << 5 << 11 << "M1" << kLime << false;
        // Fifth group, row 5: 4 * 9 + 6 = 42, the last of the 42 CTCSS tones offered.
        QTest::newRow("CTCSS last entry") << int(Ctcss) << 5 << 13 << "254.1" << kWhite << true;
        QTest::newRow("CTCSS first empty slot") << int(Ctcss) << 6 << 12 << "" << kPink << false;
        QTest::newRow("CTCSS last empty slot") << int(Ctcss) << 8 << 14 << "" << kLime << false;
        QTest::newRow("DCS-N 1 number") << int(DcsN) << 0 << 0 << "1" << kCyan << false;
        QTest::newRow("DCS-N 1 code") << int(DcsN) << 0 << 1 << "D023N" << kWhite << true;
        // The second group starts after the first group's 11 rows: 11 + 1 = 12.
        QTest::newRow("DCS-N group 2 starts at 12")
            << int(DcsN) << 0 << 2 << "12" << kCyan << false;
        QTest::newRow("DCS-N code 12") << int(DcsN) << 0 << 3 << "D072N" << kWhite << true;
        // Eighth group, row 7: 7 * 11 + 8 = 85, the last of the 85 codes.
        QTest::newRow("DCS-N last code") << int(DcsN) << 7 << 15 << "D754N" << kWhite << true;
        QTest::newRow("DCS-N empty slot") << int(DcsN) << 8 << 14 << "" << kCyan << false;
        QTest::newRow("DCS-I 1 code") << int(DcsI) << 0 << 1 << "D023I" << kWhite << true;
        // Sixth group, row 8: 5 * 11 + 9 = 64.
        QTest::newRow("DCS-I 64 number") << int(DcsI) << 8 << 10 << "64" << kCyan << false;
        QTest::newRow("DCS-I last code") << int(DcsI) << 7 << 15 << "D754I" << kWhite << true;
    }
    void cells() {
        QFETCH(int, table);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(QColor, background);
        QFETCH(bool, bold);
        TonePickerDialog dialog(Context());
        QTableWidget* grid = Open(dialog, table);
        QVERIFY(grid);
        const QTableWidgetItem* item = grid->item(row, column);
        QVERIFY(item);
        QCOMPARE(item->text(), text);
        QCOMPARE(item->background().color(), background);
        // Boldness is compared only for cells with text, so empty slots leave it unchecked.
        if (!text.isEmpty())
            QCOMPARE(item->font().bold(), bold);
        // Every cell is centred, empty or not.
        QCOMPARE(item->textAlignment(), int(Qt::AlignCenter));
    }

    // What the tables offer against the tone list the channel is stored with: all CTCSS tones
    // but eight, every DCS code but two that the list does not have.
    void offeredTones_data() {
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("offered");
        QTest::addColumn<QStringList>("notInToneList");
        QTest::addColumn<QStringList>("toneListOnly");
        QTest::newRow("CTCSS") << int(Ctcss) << 42 << QStringList{}
                               << QStringList{"159.8", "165.5", "171.3", "177.3",
                                              "183.5", "189.9", "196.6", "199.5"};
        QTest::newRow("DCS-N") << int(DcsN) << 85 << QStringList{"D143N", "D525N"} << QStringList{};
        QTest::newRow("DCS-I") << int(DcsI) << 85 << QStringList{"D143I", "D525I"} << QStringList{};
    }
    void offeredTones() {
        QFETCH(int, table);
        QFETCH(int, offered);
        QFETCH(QStringList, notInToneList);
        QFETCH(QStringList, toneListOnly);
        TonePickerDialog dialog(Context());
        const QStringList cells = ToneCells(Open(dialog, table));
        QCOMPARE(cells.size(), offered);
        QStringList missing;
        for (const QString& text : cells) {
            // Collects, in table order, the table texts that the tone list lacks.
            if (!ToneTexts().contains(text))
                missing << text;
        }
        QCOMPARE(missing, notInToneList);
        if (table == Ctcss) {
            QStringList absent;
            // Indexes 1 to 50 are the CTCSS part of the tone list, as the doubleClick rows show
            // with 67.0 at 1 and 254.1 at 50; 50 - 42 = 8 of those tones are absent from the
            // table.
            for (int i = 1; i <= 50; ++i) {
                if (!cells.contains(ToneTexts().at(i)))
                    absent << ToneTexts().at(i);
            }
            QCOMPARE(absent, toneListOnly);
        }
    }

    // A double click on a tone chooses it and closes the dialog; anywhere else it does nothing
    // and the dialog stays open for another try.
    void doubleClick_data() {
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("tone"); // -1: nothing chosen

        // The tone column is the list index: CTCSS 1 to 50, DCS-N 51 to 156 and DCS-I 157 to 262,
        // 106 codes each.
        QTest::newRow("CTCSS frequency") << int(Ctcss) << 3 << 4 << "100.0" << 13;
        QTest::newRow("CTCSS first") << int(Ctcss) << 0 << 1 << "67.0" << 1;
        // Table position 42 maps to list index 50 once the eight tones the table skips are
        // counted.
        QTest::newRow("CTCSS last, past the gaps in the list")
            << int(Ctcss) << 5 << 13 << "254.1" << 50;
        // Table position 2 * 9 + 9 = 27, but the list index is 28, because 159.8, listed before
        // it, has no cell.
        QTest::newRow("CTCSS 162.2 follows a tone the table skips")
            << int(Ctcss) << 8 << 7 << "162.2" << 28;
        QTest::newRow("CTCSS number") << int(Ctcss) << 3 << 3 << "" << -1;
        QTest::newRow("CTCSS code letters") << int(Ctcss) << 3 << 5 << "" << -1;
        QTest::newRow("CTCSS empty slot") << int(Ctcss) << 8 << 13 << "" << -1;
        QTest::newRow("DCS-N first") << int(DcsN) << 0 << 1 << "D023N" << 51;
        QTest::newRow("DCS-N D532 after the label of position 85")
            << int(DcsN) << 9 << 11 << "D532N" << 136;
        QTest::newRow("DCS-N last") << int(DcsN) << 7 << 15 << "D754N" << 156;
        QTest::newRow("DCS-N number") << int(DcsN) << 0 << 0 << "" << -1;
        // D143 and D525 sit in tone slots but cannot be chosen, because the list has no entry for
        // them.
        QTest::newRow("DCS-N D143 has no place in the tone list")
            << int(DcsN) << 10 << 3 << "" << -1;
        QTest::newRow("DCS-N D525 has no place in the tone list")
            << int(DcsN) << 8 << 11 << "" << -1;
        QTest::newRow("DCS-N empty slot") << int(DcsN) << 10 << 15 << "" << -1;
        QTest::newRow("DCS-I first") << int(DcsI) << 0 << 1 << "D023I" << 157;
        QTest::newRow("DCS-I last") << int(DcsI) << 7 << 15 << "D754I" << 262;
        QTest::newRow("DCS-I D143") << int(DcsI) << 10 << 3 << "" << -1;
        QTest::newRow("DCS-I D525") << int(DcsI) << 8 << 11 << "" << -1;
    }
    void doubleClick() {
        QFETCH(int, table);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, result);
        QFETCH(int, tone);
        TonePickerDialog dialog(Context());
        QTableWidget* grid = Open(dialog, table);
        QVERIFY(grid);
        DoubleClick(grid, row, column);
        if (tone < 0) {
            QVERIFY(dialog.isVisible());
            // A double click that chooses nothing leaves both the text and the index unset.
            QVERIFY(dialog.Result.isEmpty());
            QVERIFY(!dialog.ChosenTone().has_value());
            // Still open and still working: the first tone of the table can be chosen next.
            DoubleClick(grid, 0, 1);
            QCOMPARE(dialog.Result, grid->item(0, 1)->text());
            QVERIFY(dialog.ChosenTone().has_value());
            return;
        }
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.Result, result);
        QCOMPARE(dialog.ChosenTone(), std::optional<int>(tone));
        // The index reads back the chosen text from the tone list.
        QCOMPARE(ToneTexts().at(tone), result);
    }

    // Where the comma is the decimal sign the tone lists read "100,0"; the table's "100.0" is
    // still that tone, not a tone the list lacks.
    void commaLocale() {
        // A default-constructed QLocale copies the current default, so it can be restored
        // afterwards.
        const QLocale saved;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        TonePickerDialog dialog(Context());
        QTableWidget* grid = Open(dialog, Ctcss);
        DoubleClick(grid, 3, 4);
        const std::optional<int> tone = dialog.ChosenTone();
        // value(-1) returns an empty string, so a missing choice fails the comparison below
        // instead of indexing out of range.
        const QString listed = ToneTexts().value(tone.value_or(-1));
        // Restored before any QCOMPARE, because a failing comparison returns from the test and
        // would leave the German default in place for later tests.
        QLocale::setDefault(saved);
        QCOMPARE(dialog.Result, QStringLiteral("100.0"));
        // The table's point-decimal text still maps to list index 13, even though the list writes
        // that tone with a comma.
        QCOMPARE(tone, std::optional<int>(13));
        QCOMPARE(listed, QStringLiteral("100,0"));
    }

    // The two codes that cannot be chosen read as such: greyed, not bold like their neighbours.
    void unavailableCodesLookUnavailable() {
        TonePickerDialog dialog(Context());
        QTableWidget* grid = Open(dialog, DcsN);
        QVERIFY(grid);
        // The cells of D143N and D525N in the DCS-N table.
        for (const auto& [row, column] : {std::pair{10, 3}, std::pair{8, 11}}) {
            const QTableWidgetItem* item = grid->item(row, column);
            QVERIFY(item->text() == "D143N" || item->text() == "D525N");
            // Without ItemIsEnabled the cell takes no double click, which is why the matching
            // doubleClick rows choose nothing.
            QVERIFY(!(item->flags() & Qt::ItemIsEnabled));
            QVERIFY(!item->font().bold());
            // The cell above holds an ordinary code, so a different text colour marks the
            // unavailable one.
            QVERIFY(item->foreground().color() !=
                    grid->item(row - 1, column)->foreground().color());
        }
    }

    void closingWithoutChoiceLeavesNothing() {
        TonePickerDialog dialog(Context());
        Open(dialog, DcsI);
        // Escape rejects the dialog without a choice.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(dialog.Result.isEmpty());
        QVERIFY(!dialog.ChosenTone().has_value());
    }

    // Exactly one table is shown, that of the checked button, under that list's caption.
    void radioButtons_data() {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("caption");
        QTest::newRow("opens on CTCSS") << QStringList{} << int(Ctcss) << "CTCSS";
        QTest::newRow("DCS-N") << QStringList{"rDCSN"} << int(DcsN) << "DCS-N";
        QTest::newRow("DCS-I") << QStringList{"rDCSI"} << int(DcsI) << "DCS-I";
        QTest::newRow("back to CTCSS") << QStringList{"rDCSI", "rCTCSS"} << int(Ctcss) << "CTCSS";
        QTest::newRow("DCS-I to DCS-N") << QStringList{"rDCSI", "rDCSN"} << int(DcsN) << "DCS-N";
    }
    void radioButtons() {
        QFETCH(QStringList, clicks);
        QFETCH(int, shown);
        QFETCH(QString, caption);
        TonePickerDialog dialog(Context());
        dialog.show();
        // Size after showing; switching tables must not resize the dialog.
        const QSize opened = dialog.size();
        for (const QString& name : clicks)
            QTest::mouseClick(dialog.findChild<QRadioButton*>(name), Qt::LeftButton);
        // Every table is checked: only the expected one is visible and only its button is checked.
        for (int table = Ctcss; table <= DcsI; ++table) {
            QCOMPARE(dialog.Grid(table)->isVisible(), table == shown);
            QCOMPARE(dialog.findChild<QRadioButton*>(QLatin1String(kButtons[table]))->isChecked(),
                     table == shown);
        }
        auto* group = dialog.findChild<QGroupBox*>(QStringLiteral("gbList"));
        QCOMPARE(group->title(), caption);
        // The list group stays enabled whichever table it holds.
        QVERIFY(group->isEnabled());
        QCOMPARE(dialog.size(), opened);
    }

    void chinese_data() {
        QTest::addColumn<int>("table");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("firstTone");
        QTest::newRow("CTCSS") << int(Ctcss) << QStringLiteral("模拟亚音列表") << "67.0";
        QTest::newRow("DCS-N") << int(DcsN) << QStringLiteral("数字亚音正码列表") << "D023N";
        QTest::newRow("DCS-I") << int(DcsI) << QStringLiteral("数字亚音反码列表") << "D023I";
    }
    void chinese() {
        QFETCH(int, table);
        QFETCH(QString, caption);
        QFETCH(QString, firstTone);
        // Points the program directory at the source resources so that LoadCurrentLanguage finds
        // the Chinese file there; cleanup restores the directory.
        AppSettings().ProgramDir = QStringLiteral(KX5N_TEST_DATA "/../../resources/");
        // The index and name are set together before the language is loaded.
        AppSettings().LanguageIndex = 1;
        AppSettings().LanguageName = QStringLiteral("Chinese");
        LoadCurrentLanguage();
        TonePickerDialog dialog(Context());
        QTableWidget* grid = Open(dialog, table);
        QVERIFY(grid);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("信道亚音选项"));
        QCOMPARE(dialog.findChild<QGroupBox*>(QStringLiteral("gbVoice"))->title(),
                 QStringLiteral("信道亚音类型"));
        QCOMPARE(dialog.findChild<QRadioButton*>(QStringLiteral("rCTCSS"))->text(),
                 QStringLiteral("模拟亚音(CTCSS)"));
        QCOMPARE(dialog.findChild<QRadioButton*>(QStringLiteral("rDCSN"))->text(),
                 QStringLiteral("数字亚音正码(DCS-N)"));
        QCOMPARE(dialog.findChild<QRadioButton*>(QStringLiteral("rDCSI"))->text(),
                 QStringLiteral("数字亚音反码(DCS-I)"));
        QCOMPARE(dialog.findChild<QGroupBox*>(QStringLiteral("gbList"))->title(), caption);
        // Tones are the same in every language, and choosing works as before.
        DoubleClick(grid, 0, 1);
        // Tone texts are not translated: the first tone of each table reads as it does in English.
        QCOMPARE(dialog.Result, firstTone);
    }

private:
    QString savedDir_;
};

KX5N_TEST_MAIN(TestToneOption)
#include "tst_toneoption.moc"
