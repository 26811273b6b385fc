// What differs between two configurations, line by line as the user reads it, and the same as
// JSON: every kind of value once, the order of the areas, and that no differing byte goes unsaid.

#include "ConfigDiff.h"
#include "ImageCodec.h"
#include "MacType.h"
#include "ProgramStart.h"
#include "RadioInfo.h"
#include "TALL.h"
#include "TestMain.h"

#include <QJsonDocument>
#include <QTest>

#include <functional>

using namespace kx5n;
using namespace kx5n::test;

namespace {

using Change = std::function<void(TALL&)>;

void Store(TALL& all, int n, int code, const char* text) {
    SetChannelField(all, n, code, QString::fromLatin1(text));
}

// A fresh configuration of the first model at a fixed time, changed by change.
TALL Configuration(const Change& change = {}) {
    TALL all;
    StartNewConfiguration(all, QDateTime(QDate(2023, 11, 14), QTime(22, 13, 20)));
    Store(all, 5, fcRxFreq, "145.5");
    if (change)
        change(all);
    return all;
}

void Byte(TALL& all, int offset, int value) {
    all.Image[At(offset)] = quint8(value);
}

} // namespace

Q_DECLARE_METATYPE(Change)

class TestConfigDiff : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void lines_data() {
        QTest::addColumn<Change>("changeA");
        QTest::addColumn<Change>("changeB");
        QTest::addColumn<QStringList>("lines");
        const Change none;
        QTest::newRow("equal") << none << none << QStringList{};
        QTest::newRow("receive frequency")
            << none << Change([](TALL& b) { Store(b, 5, fcRxFreq, "146"); })
            << QStringList{"Channel 5 rx: 145.50000 -> 146.00000"};
        QTest::newRow("channel only in B")
            << none << Change([](TALL& b) { Store(b, 7, fcRxFreq, "150"); })
            << QStringList{"Channel 7: only in B"};
        QTest::newRow("channel only in A")
            << none << Change([](TALL& b) { Store(b, 5, fcRxFreq, ""); })
            << QStringList{"Channel 5: only in A"};
        QTest::newRow("list fields, tone and name")
            << none << Change([](TALL& b) {
                   Store(b, 5, fcPower, "0");
                   Store(b, 5, fcRxTone, "1");
                   Store(b, 5, fcName, "AB");
               })
            << QStringList{"Channel 5 rx tone: None -> 67.0", "Channel 5 power: High -> Low",
                           "Channel 5 name: \"\" -> \"AB\""};
        QTest::newRow("frequency channel")
            << Change([](TALL& a) { Store(a, kVfoChannel, fcRxFreq, "145"); })
            << Change([](TALL& b) { Store(b, kVfoChannel, fcRxFreq, "146"); })
            << QStringList{"Frequency channel rx: 145.00000 -> 146.00000",
                           "Frequency channel tx: 145.00000 -> 146.00000"};
        QTest::newRow("FM channel and frequency") << none << Change([](TALL& b) {
            WriteFmChannel(b, 0, QStringLiteral("88.1"));
            WriteFmChannel(b, kFmCurrent, QStringLiteral("90"));
        }) << QStringList{"FM channel 1: empty -> 88.10000", "FM frequency: 76.00000 -> 90.00000"};
        QTest::newRow("settings by caption and list text")
            << none << Change([](TALL& b) {
                   Byte(b, 0x748, 5);  // squelch
                   Byte(b, 0x749, 12); // beyond the time-out list
                   Byte(b, 0x754, 2);  // the key function the lists leave out
                   Byte(b, 0x756, 0);  // step code
               })
            << QStringList{"Squelch level: 4 -> 5", "TX Time Out[s]: 240 -> (12)",
                           "Key - 1: Electricity -> Light", "Freq. Step[kHz]: 25.00 -> 6.25"};
        QTest::newRow("bytes no window shows")
            << none << Change([](TALL& b) {
                   Byte(b, 0x740, 2); // settings byte no window edits
                   Byte(b, 0x762, 1);
                   Byte(b, 0x764, 2);
                   Byte(b, 0x090, 0);    // record of an empty channel
                   Byte(b, 0x72D, 0x0F); // empty-map bits past channel 108
                   Byte(b, kFileOnlyBase + 5, 9);
               })
            << QStringList{"Channel 9 rx, bytes 0x090: ff -> 00", "Bytes 0x72D: ff -> 0f",
                           "Bytes 0x740: 01 -> 02", "Bytes 0x762-0x764: ff ff ff -> 01 ff 02",
                           "Bytes 0x7F5: 00 -> 09"};
        // Bytes behind values that show the same are named by the fields they belong to.
        QTest::newRow("bytes of fields")
            << none << Change([](TALL& b) {
                   Byte(b, 0x143, 0); // offset of channel 20, not in use
                   Byte(b, 0x144, 0);
                   Byte(b, 0x159, 0xF5);      // flags of channel 21: Vox and Busy Lock
                   Byte(b, 0x733, 0xDF);      // scan bit of channel 30
                   Byte(b, kSerialBase, ' '); // a blank where the serial has none
               })
            << QStringList{"Channel 20 tx, bytes 0x143-0x144: ff ff -> 00 00",
                           "Channel 21 vox, busy lock, bytes 0x159: ff -> f5",
                           "Channel 30 scan, bytes 0x733: ff -> df",
                           "Serial, bytes 0x780: ff -> 20"};
        QTest::newRow("serial and write time")
            << none << Change([](TALL& b) {
                   StoreSerial(b, QStringLiteral("AB12"));
                   Byte(b, kStampBase, 0xE8); // 2024
               })
            << QStringList{"Serial: \"\" -> \"AB12\"",
                           "Write time: 2023-11-14 22:13:20 -> 2024-11-14 22:13:20"};
        QTest::newRow("areas in order")
            << none
            << Change([](TALL& b) {
                   Byte(b, 0x748, 5);
                   Store(b, 7, fcRxFreq, "150");
                   SelectModelBand(b, QStringLiteral("5N45"), QStringLiteral("400 - 480MHz"), 0xF5,
                                   true);
                   WriteIdentity(b);
               })
            // Each side's channels decode in its own band: 145.5 MHz lies outside the UHF band.
            << QStringList{"Model: 5N56 KX-5N(MHF) -> 5N45 KX-5N(UHF)",
                           "Band: 134 - 174MHz -> 400 - 480MHz",
                           "Channel 5 rx: 145.50000 -> 400.00000",
                           "Channel 5 tx: 145.50000 -> 400.00000",
                           "Channel 7: only in B",
                           "Frequency channel rx: 134.00000 -> 400.00000",
                           "Frequency channel tx: 134.00000 -> 400.00000",
                           "Squelch level: 4 -> 5"};
    }
    void lines() {
        QFETCH(Change, changeA);
        QFETCH(Change, changeB);
        QFETCH(QStringList, lines);
        const TALL a = Configuration(changeA);
        const TALL b = Configuration(changeB);
        QCOMPARE(DifferenceLines(CompareConfigurations(a, b)), lines);
    }

    // Worded, each part of a line names the language file key it comes from: the grid's column
    // titles and lists for channel fields, the settings windows' labels and lists, the compare
    // window's own words. Values a list does not translate (a tone number, a list's later
    // entries when only its first is translated, a value past the list) keep their text.
    void wording_data() {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("channel fields")
            << Change([](TALL& b) {
                   Store(b, 5, fcPower, "0");
                   Store(b, 5, fcRxTone, "1");
                   Store(b, 5, fcName, "AB");
               })
            << QStringList{"{Change}{Channel}Channel 5 {fChInfo/BColText.4}rx tone: "
                           "{fChInfo/cxQT.0}None -> 67.0",
                           "{Change}{Channel}Channel 5 {fChInfo/BColText.6}power: "
                           "{fChInfo/cxPower.1}High -> {fChInfo/cxPower.0}Low",
                           "{Change}{Channel}Channel 5 {fChInfo/BColText.14}name: \"\" -> \"AB\""};
        QTest::newRow("channels, FM, bytes")
            << Change([](TALL& b) {
                   Store(b, 7, fcRxFreq, "150");
                   Store(b, kVfoChannel, fcRxFreq, "146");
                   WriteFmChannel(b, 0, QStringLiteral("88.1"));
                   Byte(b, 0x762, 1);
               })
            << QStringList{"{OnlyIn}{Channel}Channel 7: only in B",
                           "{Change}{FrequencyChannel}Frequency channel {fChInfo/BColText.1}rx: "
                           "134.00000 -> 146.00000",
                           "{Change}{FrequencyChannel}Frequency channel {fChInfo/BColText.2}tx: "
                           "134.00000 -> 146.00000",
                           "{Change}{FmChannel}FM channel 1: {Empty}empty -> 88.10000",
                           "{Change}{Bytes}Bytes 0x762: ff -> 01"};
        QTest::newRow("bytes of a field")
            << Change([](TALL& b) { Byte(b, 0x159, 0xDF); })
            << QStringList{"{Change}{FieldBytes}{Channel}Channel 21 {fChInfo/BColText.6}power, "
                           "bytes 0x159: ff -> df"};
        QTest::newRow("settings")
            << Change([](TALL& b) {
                   Byte(b, 0x748, 5); // squelch: a list of numbers, never translated
                   Byte(b, 0x749, 0); // time-out: only "Off" is translated
                   Byte(b, 0x74C, 0); // key tone: a list translated whole
                   Byte(b, 0x754, 2); // a key function, by the hidden master list
               })
            << QStringList{
                   "{Change}{fOptFun/La2.Caption}Squelch level: 4 -> 5",
                   "{Change}{fOptFun/La3.Caption}TX Time Out[s]: 240 -> {fOptFun/cxTOT.0}Off",
                   "{Change}{fOptFun/La6.Caption}Key Tone: {fOptFun/cxKeyTone.2}Voice -> "
                   "{fOptFun/cxKeyTone.0}Off",
                   "{Change}{fKeyFun/L1.Caption}Key - 1: {fKeyFun/cxKey_List.3}Electricity -> "
                   "{fKeyFun/cxKey_List.2}Light"};
    }
    void wording() {
        QFETCH(Change, change);
        QFETCH(QStringList, lines);
        // Keys of the compare window's own section are shown without it.
        const TWording marked = [](const QString& section, const QString& key,
                                   const QString& builtIn) {
            const QString name =
                section == QLatin1String("fCompare") ? key : section + QLatin1Char('/') + key;
            return QStringLiteral("{%1}%2").arg(name, builtIn);
        };
        const auto differences =
            CompareConfigurations(Configuration(), Configuration(change), marked);
        QCOMPARE(DifferenceLines(differences), lines);
        // What scripts read stays the built-in English.
        const auto plain = CompareConfigurations(Configuration(), Configuration(change));
        QCOMPARE(differences.size(), plain.size());
        for (qsizetype i = 0; i < plain.size(); ++i) {
            QCOMPARE(differences.at(i).Field, plain.at(i).Field);
            QCOMPARE(differences.at(i).A, plain.at(i).A);
            QCOMPARE(differences.at(i).B, plain.at(i).B);
        }
    }

    // Decoding moves an out-of-band frequency into the band: on copies, never on the caller's.
    void leavesBothUntouched() {
        TALL a = Configuration([](TALL& all) { Byte(all, 0x050, 0x00); });
        const auto before = a.Image;
        CompareConfigurations(a, Configuration());
        QVERIFY(a.Image == before);
    }

    void json() {
        const TALL a = Configuration();
        const TALL b = Configuration([](TALL& all) {
            Store(all, 5, fcRxFreq, "");
            Byte(all, 0x748, 5);
            Byte(all, 0x762, 1);
        });
        const QByteArray json = QJsonDocument(DifferencesJson(CompareConfigurations(a, b)))
                                    .toJson(QJsonDocument::Compact);
        QCOMPARE(json, QByteArray(R"([{"a":"in use","area":"channel","b":null,)"
                                  R"("line":"Channel 5: only in A","number":5},)"
                                  R"({"a":"4","area":"setting","b":"5","field":"Squelch level",)"
                                  R"("line":"Squelch level: 4 -> 5","number":1864},)"
                                  R"({"a":"ff","area":"bytes","b":"01",)"
                                  R"("line":"Bytes 0x762: ff -> 01","number":1890}])"));
    }
};

KX5N_TEST_GUILESS_MAIN(TestConfigDiff)
#include "tst_configdiff.moc"
