// The settings table: its ranges and defaults are those ValidateSettings enforces, each window
// gets the labels, lists and entries it shows, and StoreSetting stores only what the range
// allows.
#include "Encodings.h"
#include "Errors.h"
#include "ImageCodec.h"
#include "SettingsTable.h"
#include "TALL.h"
#include "TestMain.h"

#include <QTest>

#include <algorithm>
#include <climits>
#include <map>

using namespace kx5n;

namespace {

// Uppercase hex with a 0x prefix, e.g. 1856 gives "0x740"; used both for data row names and for
// failure messages.
QString Hex(int offset) {
    return QStringLiteral("0x%1").arg(QString::number(offset, 16).toUpper());
}

// Both ends are included, e.g. Numbers(3, 30) gives the 28 texts "3" to "30"; first above last
// gives an empty list, and step must be positive for the loop to end.
QStringList Numbers(int first, int last, int step = 1) {
    QStringList list;
    for (int n = first; n <= last; n += step) {
        list.append(QString::number(n));
    }
    return list;
}

// Rows come in table order; an empty form matches the rows that no window edits.
QList<const TSettingRow*> RowsOf(const QString& form) {
    QList<const TSettingRow*> rows;
    for (const TSettingRow& row : SettingsTable()) {
        if (row.Form == form) {
            rows.append(&row);
        }
    }
    return rows;
}

} // namespace

// config_.Image is refilled with a known pattern before every test, so a test can copy it, predict
// the single byte a store should change and compare the whole image.
class TestSettingsTable : public QObject {
    Q_OBJECT

    TALL config_;

private slots:
    void init() {
        // A pattern, so that a store into the wrong byte cannot go unnoticed.
        for (std::size_t i = 0; i < config_.Image.size(); ++i) {
            config_.Image[i] = quint8(i * 7 + 3);
        }
        // Cleared so that the store tests can check StoreSetting leaves Modified false.
        config_.Modified = false;
    }

    // Switching ValidateSettings over to the table must not move any range or default.
    void tableIsTheRulesRowByRow() {
        // The table must have one row per settings byte, row i at kSettingsBase + i, with the same
        // offset, maximum and default as SettingRules gives for that index.
        const auto table = SettingsTable();
        QCOMPARE(table.size(), std::size_t(kSettingsSize));
        const SettingRule* rules = SettingRules();
        for (int i = 0; i < kSettingsSize; ++i) {
            const TSettingRow& row = table[std::size_t(i)];
            // The offset in hex is the failure message, so a failing check names its byte.
            const QByteArray where = Hex(kSettingsBase + i).toLatin1();
            QVERIFY2(row.Offset == kSettingsBase + i, where.constData());
            QVERIFY2(row.Offset == rules[i].Offset, where.constData());
            QVERIFY2(row.Max == rules[i].Max, where.constData());
            QVERIFY2(row.Default == rules[i].Default, where.constData());
        }
    }

    // The image map's ranges and defaults, held here apart from any code that uses them.
    void rangesAndDefaults_data() {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("def");
        // One pair per settings byte, in offset order: the first number is the largest value
        // allowed, the second the default.
        const int map[kSettingsSize][2] = {
            {15, 1}, {107, 0}, {19, 0},  {15, 15}, {15, 15}, {255, 0}, {255, 0}, {1, 0},
            {9, 4},  {40, 8},  {2, 1},   {1, 1},   {2, 2},   {4, 4},   {1, 0},   {1, 1},
            {8, 4},  {5, 1},   {1, 1},   {6, 0},   {6, 3},   {6, 1},   {6, 2},   {4, 2},
            {2, 0},  {9, 0},   {28, 12}, {1, 0},   {107, 0}, {1, 0},   {255, 0}, {255, 0},
        };
        for (int i = 0; i < kSettingsSize; ++i) {
            const int offset = kSettingsBase + i;
            QTest::newRow(qPrintable(Hex(offset))) << offset << map[i][0] << map[i][1];
        }
    }
    void rangesAndDefaults() {
        QFETCH(int, offset);
        QFETCH(int, max);
        QFETCH(int, def);
        const TSettingRow* row = FindSetting(offset);
        QVERIFY(row != nullptr);
        QCOMPARE(int(row->Max), max);
        QCOMPARE(int(row->Default), def);
    }

    // A list has one entry per value ValidateSettings lets through, except where the window's
    // list is shorter than the range: those values then show no selection.
    void listsCoverTheirRange_data() {
        // Rows that no window edits have no list and are skipped; every other row expects one
        // entry per value from 0 to Max, except the offsets in the map, e.g. 0x749 allows 0 to 40
        // but its list has 11 entries.
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("entries");
        const std::map<int, int> shorter = {
            {0x745, 2}, {0x749, 11}, {0x75A, 28}, {0x75E, 2}, {0x75F, 2}};
        for (const TSettingRow& row : SettingsTable()) {
            if (row.Kind == SettingKind::Unedited) {
                continue;
            }
            const auto it = shorter.find(row.Offset);
            QTest::newRow(qPrintable(Hex(row.Offset)))
                << row.Offset << (it == shorter.end() ? row.Max + 1 : it->second);
        }
    }
    void listsCoverTheirRange() {
        QFETCH(int, offset);
        QFETCH(int, entries);
        const TSettingRow& row = *FindSetting(offset);
        QCOMPARE(int(row.Entries.size()), entries);
        // The default must index an entry, so a window shows a selection for a byte holding its
        // default.
        QVERIFY2(row.Default < row.Entries.size(), "the default has no entry");
        QVERIFY(!row.Form.isEmpty());
        QVERIFY(!row.List.isEmpty());
        QVERIFY(!row.Caption.isEmpty());
        // An empty text among the entries would show as a blank choice.
        QVERIFY(!row.Entries.contains(QString()));
    }

    // Each row no window edits has no form, list, label or entries, is not visible and has report
    // rank 0; exactly four such rows exist, in this offset order.
    void bytesNoWindowEdits() {
        QList<int> unedited;
        for (const TSettingRow& row : SettingsTable()) {
            if (row.Kind != SettingKind::Unedited) {
                continue;
            }
            unedited.append(row.Offset);
            QVERIFY(row.Form.isEmpty() && row.List.isEmpty() && row.Label.isEmpty());
            QVERIFY(row.Entries.isEmpty());
            QVERIFY(!row.Visible);
            QCOMPARE(row.ReportRank, 0);
        }
        // Table order is offset order, so the list comes out ascending.
        QCOMPARE(unedited, (QList<int>{0x740, 0x741, 0x742, 0x746}));
    }

    // Rows as the windows show them, a few per window, compared with their literal texts.
    void windowRows_data() {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("tag");
        QTest::addColumn<bool>("visible");
        // The literal texts are compared exactly, blanks and capitals included, as the squelch
        // caption's trailing blank shows.
        const QStringList offOn = {"Off", "On"};
        QTest::newRow("volume") << 0x743 << "fOptFun"
                                << "La1"
                                << "Volume"
                                << "cxVol"
                                << QStringList{"0", "1", "2",  "3",  "4",  "5",  "6",  "7",
                                               "8", "9", "10", "11", "12", "13", "14", "15"}
                                << -2 << true;
        QTest::newRow("squelch keeps its trailing blank")
            << 0x748 << "fOptFun"
            << "La2"
            << "Squelch level "
            << "cxSQL" << QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"} << -2
            << true;
        QTest::newRow("time-out") << 0x749 << "fOptFun"
                                  << "La3"
                                  << "TX Time Out[s]"
                                  << "cxTOT"
                                  << QStringList{"Off", "30",  "60",  "90",  "120", "150",
                                                 "180", "210", "240", "270", "300"}
                                  << -3 << true;
        QTest::newRow("channel mode")
            << 0x745 << "fOptFun"
            << "La16"
            << "Chs Mode"
            << "cxSMode" << QStringList{"Chs Freq.", "Chs Name"} << 0 << true;
        QTest::newRow("battery save")
            << 0x74D << "fOptFun"
            << "La8"
            << "Battery Save"
            << "cxRate" << QStringList{"OFF", "1:1", "1:2", "1:3", "1:4"} << 0 << true;
        QTest::newRow("power off")
            << 0x753 << "fOptFun"
            << "La10"
            << "APO [Min]"
            << "cxAPO" << QStringList{"Off", "30", "60", "90", "120", "150", "180"} << -3 << true;
        QTest::newRow("voice language, misspelt as shown")
            << 0x74E << "fOptFun"
            << "La12"
            << "Voice Language"
            << "cxVoice" << QStringList{"Chinese", "English"} << 0 << false;
        QTest::newRow("open tone") << 0x74F << "fOptFun"
                                   << "La0"
                                   << "Open Tone"
                                   << "cxOpenTone" << offOn << 0 << false;
        QTest::newRow("low voltage") << 0x75F << "fOptFun"
                                     << "La15"
                                     << "Low Vol Inhibit Tx"
                                     << "cxLowTx" << offOn << 0 << false;
        QTest::newRow("key 2") << 0x755 << "fKeyFun"
                               << "L2"
                               << "Key - 2"
                               << "cxKey2"
                               << QStringList{"OFF",         "Momentary Monitor", "Light",
                                              "Electricity", "Tx 1750Hz",         "Alarm-1",
                                              "Alarm-2"}
                               << 0 << true;
        QTest::newRow("VOX gain") << 0x750 << "fVoxFun"
                                  << "L1"
                                  << "VOX Gain Level"
                                  << "cxVox"
                                  << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9"} << -3
                                  << true;
        QTest::newRow("VOX delay")
            << 0x751 << "fVoxFun"
            << "L2"
            << "VOX Delay Time[s]"
            << "cxVoxDely" << QStringList{"0.5", "1.0", "1.5", "2.0", "2.5", "3.0"} << 0 << false;
        QTest::newRow("VOX inhibit") << 0x752 << "fVoxFun"
                                     << "L3"
                                     << "Vox Inhibit on Receive"
                                     << "cxRxDis" << QStringList{"No", "Yes"} << 0 << false;
        QTest::newRow("scan mode") << 0x758 << "fScanFun"
                                   << "L3"
                                   << "Scan Mode"
                                   << "cxScanMode" << QStringList{"TE", "SO", "CO"} << 0 << true;
        QTest::newRow("scan speed below the visible area")
            << 0x759 << "fScanFun"
            << "L1"
            << "Scan Speed[ms]"
            << "cxScanSpeed"
            << QStringList{"50", "100", "150", "200", "250", "300", "350", "400", "450", "500"} << 0
            << false;
        QTest::newRow("dropout delay") << 0x75A << "fScanFun"
                                       << "L2"
                                       << "Dropout Delay Time[s]"
                                       << "cxScanDely" << Numbers(3, 30) << 0 << false;
        QTest::newRow("FM volume") << 0x744 << "fFmFun"
                                   << "L1"
                                   << "FM VOL"
                                   << "cxFMVol" << Numbers(0, 15) << 0 << true;
        QTest::newRow("FM step, hidden")
            << 0x757 << "fFmFun"
            << "L2"
            << "FM Step[kHz]"
            << "cxFMStep" << QStringList{"25", "50", "100", "200", "500"} << 0 << false;
        // This row has an empty label, and its entries are padded with leading blanks to a width
        // of six.
        QTest::newRow("frequency channel step")
            << 0x756 << "fFreqEdit"
            << ""
            << "Freq. Step[kHz]"
            << "cxFreqStep"
            << QStringList{"  5.00", "  6.25", " 10.00", " 12.50", " 25.00", " 50.00", "100.00"}
            << 0 << true;
    }
    // Every field of the row is compared with the row's literal values, so any change to a text,
    // list name, tag or visibility fails here.
    void windowRows() {
        QFETCH(int, offset);
        QFETCH(QString, form);
        QFETCH(QString, label);
        QFETCH(QString, caption);
        QFETCH(QString, list);
        QFETCH(QStringList, entries);
        QFETCH(int, tag);
        QFETCH(bool, visible);
        const TSettingRow& row = *FindSetting(offset);
        QCOMPARE(row.Form, form);
        QCOMPARE(row.Label, label);
        QCOMPARE(row.Caption, caption);
        QCOMPARE(row.List, list);
        QCOMPARE(row.Entries, entries);
        QCOMPARE(row.Tag, tag);
        QCOMPARE(row.Visible, visible);
    }

    // Only these lists keep numbers untranslated; every other list is translated entry by entry.
    void translationTags() {
        // The map is keyed by list name; should two rows share a list, the later row's tag would
        // win.
        std::map<QString, int> tagged;
        for (const TSettingRow& row : SettingsTable()) {
            if (row.Tag != 0) {
                tagged[row.List] = row.Tag;
            }
        }
        const std::map<QString, int> expected = {{QStringLiteral("cxVol"), -2},
                                                 {QStringLiteral("cxSQL"), -2},
                                                 {QStringLiteral("cxTOT"), -3},
                                                 {QStringLiteral("cxAPO"), -3},
                                                 {QStringLiteral("cxVox"), -3}};
        // Map equality demands these five lists and no other nonzero tag anywhere in the table.
        QVERIFY(tagged == expected);
    }

    // Each window finds exactly its lists, each once, and no label or list name twice.
    void windowsHoldTheirLists_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("lists");
        QTest::newRow("optional functions")
            << "fOptFun"
            << QStringList{"cxVol",      "cxSMode",   "cxDW",      "cxSQL",    "cxTOT",
                           "cxLamp",     "cxKeyLock", "cxKeyTone", "cxRate",   "cxVoice",
                           "cxOpenTone", "cxAPO",     "cxAlt",     "cxHighTx", "cxLowTx"};
        QTest::newRow("key functions") << "fKeyFun" << QStringList{"cxKey1", "cxKey2"};
        QTest::newRow("VOX") << "fVoxFun" << QStringList{"cxVox", "cxVoxDely", "cxRxDis"};
        QTest::newRow("scan") << "fScanFun"
                              << QStringList{"cxScanMode", "cxPriority", "cxPriCh", "cxScanSpeed",
                                             "cxScanDely"};
        QTest::newRow("FM radio") << "fFmFun" << QStringList{"cxFMVol", "cxFMStep"};
        QTest::newRow("frequency channel") << "fFreqEdit" << QStringList{"cxFreqStep"};
    }
    // Sorting both sides makes the order free, while a list found twice or missing still changes
    // the compare; labels are counted separately for repeats within the form.
    void windowsHoldTheirLists() {
        QFETCH(QString, form);
        QFETCH(QStringList, lists);
        QStringList found;
        QStringList labels;
        for (const TSettingRow* row : RowsOf(form)) {
            found.append(row->List);
            // Empty labels are left out, as the frequency window's one row has none.
            if (!row->Label.isEmpty()) {
                labels.append(row->Label);
            }
        }
        lists.sort();
        found.sort();
        QCOMPARE(found, lists);
        // removeDuplicates returns how many entries it dropped, so 0 means each label appears once
        // in the form.
        QCOMPARE(int(labels.removeDuplicates()), 0);
    }

    // The report prints these rows of each window, in this order; scan, FM and the frequency
    // channel's step print none.
    void reportRows_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("optional functions")
            << "fOptFun"
            << QStringList{"Volume",       "Squelch level ", "TX Time Out[s]", "DW",
                           "LAMP",         "Key Tone",       "Key Lock",       "Battery Save",
                           "Incept Alarm", "APO [Min]"};
        QTest::newRow("key functions: key 2 is not printed") << "fKeyFun" << QStringList{"Key - 1"};
        QTest::newRow("VOX: the hidden delay is printed")
            << "fVoxFun" << QStringList{"VOX Gain Level", "VOX Delay Time[s]"};
        QTest::newRow("scan") << "fScanFun" << QStringList{};
        QTest::newRow("FM radio") << "fFmFun" << QStringList{};
        QTest::newRow("frequency channel") << "fFreqEdit" << QStringList{};
    }
    // Rows with a nonzero ReportRank are printed; sorted by rank they must be numbered 1, 2, 3
    // with no gap or repeat, and their captions must come out in the listed order.
    void reportRows() {
        QFETCH(QString, form);
        QFETCH(QStringList, captions);
        QList<const TSettingRow*> printed;
        for (const TSettingRow* row : RowsOf(form)) {
            if (row->ReportRank != 0) {
                printed.append(row);
            }
        }
        std::sort(printed.begin(), printed.end(), [](const TSettingRow* a, const TSettingRow* b) {
            return a->ReportRank < b->ReportRank;
        });
        QStringList found;
        for (qsizetype i = 0; i < printed.size(); ++i) {
            // With n printed rows the ranks must be exactly 1 to n, so a skipped or doubled rank
            // fails.
            QCOMPARE(printed[i]->ReportRank, int(i) + 1);
            found.append(printed[i]->Caption);
        }
        QCOMPARE(found, captions);
    }

    // The key lists store a code of the master list, not a position of the shortened list.
    void keyCodes() {
        for (int offset : {0x754, 0x755}) {
            const TSettingRow& row = *FindSetting(offset);
            QCOMPARE(row.Kind, SettingKind::KeyCode);
            QCOMPARE(row.CodeList, QStringLiteral("cxKey_List"));
            // Both key rows carry the same entry at kKeyLeftOutCode.
            QCOMPARE(row.Entries.at(kKeyLeftOutCode), QStringLiteral("Light"));
        }
        // The two key rows have different defaults, checked by the text each selects.
        QCOMPARE(FindSetting(0x754)->Entries.at(FindSetting(0x754)->Default),
                 QStringLiteral("Electricity"));
        QCOMPARE(FindSetting(0x755)->Entries.at(FindSetting(0x755)->Default),
                 QStringLiteral("Momentary Monitor"));
    }

    // The step byte is a step code: its default 2 is 25 kHz, at position 4 of the step list.
    void stepCode() {
        const TSettingRow& row = *FindSetting(kStepCodeOffset);
        QCOMPARE(row.Kind, SettingKind::StepCode);
        QCOMPARE(row.CodeList, QStringLiteral("cxStep"));
        QCOMPARE(row.Entries, StepListTexts());
        // The default code goes through StepCodeToList to a list position, whose entry must read "
        // 25.00".
        QCOMPARE(row.Entries.at(StepCodeToList(row.Default)), QStringLiteral(" 25.00"));
        // Converting each allowed code to a position and back must give the code again, so the two
        // conversions agree over the whole range.
        for (int code = 0; code <= row.Max; ++code) {
            QCOMPARE(StepListToCode(StepCodeToList(code)), code);
        }
    }

    // Only the priority channel depends on another byte; channel n is position n - 1.
    void priorityChannel() {
        // The priority channel's list holds "1" to "108" for stored values 0 to 107, e.g. position
        // 24 reads "25"; 0x75B, the byte it depends on, offers No and Yes.
        const TSettingRow& row = *FindSetting(0x75C);
        QCOMPARE(row.EnabledBy, 0x75B);
        QCOMPARE(int(row.Entries.size()), 108);
        QCOMPARE(row.Entries.first(), QStringLiteral("1"));
        QCOMPARE(row.Entries.at(24), QStringLiteral("25"));
        QCOMPARE(row.Entries.last(), QStringLiteral("108"));
        QCOMPARE(FindSetting(0x75B)->Entries, (QStringList{"No", "Yes"}));
        // Every other row has EnabledBy 0, so no other row depends on a byte.
        for (const TSettingRow& other : SettingsTable()) {
            if (other.Offset != 0x75C) {
                QCOMPARE(other.EnabledBy, 0);
            }
        }
    }

    void findSetting_data() {
        QTest::addColumn<int>("offset");
        QTest::addColumn<bool>("found");
        // The two settings ends, the bytes just outside them, and zero, negative and extreme ints,
        // where offset arithmetic could overflow.
        QTest::newRow("first") << kSettingsBase << true;
        QTest::newRow("last") << 0x75F << true;
        QTest::newRow("just before") << 0x73F << false;
        QTest::newRow("just after") << 0x760 << false;
        QTest::newRow("zero") << 0 << false;
        QTest::newRow("negative") << -1 << false;
        QTest::newRow("lowest int") << INT_MIN << false;
        QTest::newRow("highest int") << INT_MAX << false;
    }
    void findSetting() {
        QFETCH(int, offset);
        QFETCH(bool, found);
        const TSettingRow* row = FindSetting(offset);
        // A row that is found must also carry the offset asked for.
        QCOMPARE(row != nullptr, found);
        if (row != nullptr) {
            QCOMPARE(row->Offset, offset);
        }
    }

    // Any value ValidateSettings keeps is stored, also one the window's list has no entry for.
    void storeSetting_data() {
        // Values at both ends of a range, and values the window's list cannot show, such as 40 for
        // the time-out whose list has 11 entries.
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("value");
        QTest::newRow("first byte, zero") << 0x740 << 0;
        QTest::newRow("first byte, top of range") << 0x740 << 15;
        QTest::newRow("time-out beyond its list") << 0x749 << 40;
        QTest::newRow("open range") << 0x745 << 255;
        QTest::newRow("priority channel 108") << 0x75C << 107;
        QTest::newRow("last byte") << 0x75F << 200;
    }
    void storeSetting() {
        QFETCH(int, offset);
        QFETCH(int, value);
        // Only the one byte is expected to change; comparing the whole image catches a store into
        // a neighbouring byte.
        auto expected = config_.Image;
        expected[std::size_t(offset)] = quint8(value);
        StoreSetting(config_, offset, value);
        QVERIFY(config_.Image == expected);
        // StoreSetting changes the image but never sets Modified.
        QVERIFY(!config_.Modified);
    }

    // A configuration other than the global one takes the store; the global one stays as it was.
    void storeSettingIntoAnotherConfiguration() {
        TALL other;
        other.Image = config_.Image;
        const auto global = config_.Image;
        // 27 lies within 0x75A's range of 0 to 28 and is stored into other only.
        StoreSetting(other, 0x75A, 27);
        QCOMPARE(int(other.Image[0x75A]), 27);
        QVERIFY(config_.Image == global);
        // 29 is above the range, so the store throws Error and other's byte keeps the 27 stored
        // before.
        QVERIFY_THROWS_EXCEPTION(Error, StoreSetting(other, 0x75A, 29));
        QCOMPARE(int(other.Image[0x75A]), 27);
    }

    // Messages are matched with contains, so some rows check only the start, e.g. "0x740 takes 0
    // to 15" without the refused value.
    void storeSettingRefusals_data() {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("one above the range") << 0x749 << 41 << "0x749 takes 0 to 40, not 41";
        QTest::newRow("one above the first byte") << 0x740 << 16 << "0x740 takes 0 to 15";
        QTest::newRow("negative") << 0x743 << -1 << "0x743 takes 0 to 15, not -1";
        QTest::newRow("beyond a byte") << 0x745 << 256 << "0x745 takes 0 to 255, not 256";
        QTest::newRow("channel 109") << 0x75C << 108 << "0x75C takes 0 to 107";
        QTest::newRow("largest int") << 0x75F << INT_MAX << "0x75F takes 0 to 255";
        // Outside the settings bytes the message also gives the settings' first and last offsets.
        QTest::newRow("byte after the settings")
            << 0x760 << 0 << "0x760 is not a settings byte; the settings are 0x740 to 0x75F";
        QTest::newRow("byte before the settings") << 0x73F << 0 << "0x73F is not a settings byte";
        QTest::newRow("negative offset") << -1 << 0 << "-1 is not a settings byte";
    }
    void storeSettingRefusals() {
        QFETCH(int, offset);
        QFETCH(int, value);
        QFETCH(QString, message);
        // A refused store must leave every byte and the Modified flag as they were.
        const auto before = config_.Image;
        try {
            StoreSetting(config_, offset, value);
            QFAIL("stored");
        } catch (const Error& e) {
            // Error is caught rather than FileError, so any Error that StoreSetting throws counts,
            // as long as its message contains the expected text.
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        }
        QVERIFY(config_.Image == before);
        QVERIFY(!config_.Modified);
    }
};

KX5N_TEST_GUILESS_MAIN(TestSettingsTable)
#include "tst_settingstable.moc"
