// Reordering channels: each operation on a small configuration gives the expected order, every
// channel moves as its exact record bytes with its empty and scan bits, places that become empty
// are erased, the priority channel follows its channel, and a refusal changes nothing.
#include "ChannelOrder.h"
#include "ImageCodec.h"
#include "TALL.h"
#include "TLanguage.h"
#include "TestMain.h"

#include <QLocale>
#include <QTest>

using namespace kx5n;

namespace {

// Given to NewImage in init, so every row starts from an image built with the same time.
const QDateTime kOrderFixedTime(QDate(2026, 3, 9), QTime(14, 5, 7));

// Channels 1..5 as raw records: receive frequency (6.25 kHz units), tones, flags, name.
// Channel 2 carries a bit that nothing interprets (byte 2, bit 4), channel 3 is empty but holds
// old bytes: both must move exactly as they are, never re-encoded.
struct TFixtureChannel {
    // Thirty-two hex digits, sixteen bytes; the space only splits the record for reading and
    // FixtureRecord removes it before decoding.
    const char* Record;
    // Written to the channel's bit in kEmptyMap by init.
    bool Empty;
    // Written to the channel's bit in kScanMap; the rows marked scanned above have it false.
    bool ScanDel;
};
const TFixtureChannel kFixture[] = {
    {"405B000000010200 00FF0FFFFFFFFFFF", false, false}, // 1: 146.000 "B" tone 3, scanned
    {"A05A100000000000 00FFFFFFFFFFFFFF", false, true},  // 2: 145.000 no name, no tone
    {"1122334455667788 99AABBCCDDEEF001", true, true},   // 3: empty
    {"005A000000010200 00FF0EFFFFFFFFFF", false, false}, // 4: 144.000 "A" tone 3, scanned
    {"405B000000000000 00FF0EFFFFFFFFFF", false, true},  // 5: 146.000 "A" no tone
};
// Must equal the number of kFixture entries, since FixtureRecord indexes kFixture only within
// 1..kFixtureCount.
constexpr int kFixtureCount = 5;
// Stored zero-based by init, so the image holds 3; every reorder row expects PriorityBefore to be
// this value.
constexpr int kFixturePriority = 4;
// Channels are numbered from 1, so 0 never names a source channel and can mark an erased place.
constexpr int kErased = 0; // in an expected order: a place erased as a deleted channel is

// Channels outside 1..5 give a block of 0xFF bytes, which the test expects every other place to
// hold after NewImage. A moved unused channel and an erased place therefore match byte for byte
// and differ only in NumberAfter and the map checks.
QByteArray FixtureRecord(int n) {
    if (n >= 1 && n <= kFixtureCount) {
        return QByteArray::fromHex(QByteArray(kFixture[n - 1].Record).replace(' ', ""));
    }
    return QByteArray(kBlockSize, char(0xFF));
}

} // namespace

// Each row builds the fixture in init, runs one operation through Run, and checks records, map
// bits, the priority byte and all later image bytes against a copy taken beforehand.
class TestChannelOrder : public QObject {
    Q_OBJECT

    TALL all_;
    // Used both for InsertChannel's texts and for the expected refusal text of a falling-off
    // channel.
    const TLanguage messages_; // the built-in English

    // Place n starts at n * kBlockSize, the same layout init uses when copying the fixture, so
    // channel 1 is the second block.
    QByteArray Record(int n) const {
        return QByteArray(reinterpret_cast<const char*>(all_.Image.data() + At(n * kBlockSize)),
                          kBlockSize);
    }
    // Channel n is bit (n - 1) % 8 of byte (n - 1) / 8 after the map's start: channel 9 is byte 1,
    // bit 0, and channel 108 is byte 13, bit 3.
    bool MapBit(int map, int n) const {
        return TestBit(all_.Image[At(map + (n - 1) / 8)], (n - 1) % 8);
    }
    // Same addressing as MapBit, so bits written by init are the ones the checks read.
    void SetMapBit(int map, int n, bool value) {
        SetBit(all_.Image[At(map + (n - 1) / 8)], (n - 1) % 8, value);
    }

    // "insert N", "delete N-M", "move N-M TO", "sort KEY N-M".
    TReorderResult Run(const QString& op) {
        // Words are split on single spaces: "move 4-5 1" gives "move", "4-5" and "1".
        const QStringList w = op.split(QLatin1Char(' '));
        // "2-3" gives {2, 3}; a single number such as "4" has no second part, so value(1, ...)
        // repeats it and gives {4, 4}.
        const auto range = [](const QString& text) {
            const QStringList ends = text.split(QLatin1Char('-'));
            return std::pair{ends[0].toInt(), ends.value(1, ends[0]).toInt()};
        };
        if (w[0] == QLatin1String("insert")) {
            return InsertChannel(all_, w[1].toInt(), messages_);
        }
        if (w[0] == QLatin1String("delete")) {
            const auto [first, last] = range(w[1]);
            return DeleteChannels(all_, first, last);
        }
        if (w[0] == QLatin1String("move")) {
            const auto [first, last] = range(w[1]);
            return MoveChannels(all_, first, last, w[2].toInt());
        }
        // Any first word other than insert, delete or move is taken as sort, with the range as the
        // third word.
        const auto [first, last] = range(w[2]);
        // Any key other than rx or name falls through to Tone.
        const TSortKey key = w[1] == QLatin1String("rx")     ? TSortKey::RxFreq
                             : w[1] == QLatin1String("name") ? TSortKey::Name
                                                             : TSortKey::Tone;
        return SortChannels(all_, first, last, key);
    }

private slots:
    // Runs before every row, so no row sees changes made by an earlier one.
    void init() {
        // Makes anything that parses or formats through the default QLocale, such as the "150" in
        // refusals, behave alike on every machine.
        QLocale::setDefault(QLocale::c());
        all_ = TALL();
        all_.ModelCode = QStringLiteral("5N56");
        all_.BandCode = 0xF2;
        all_.LowerLimit = 134;
        all_.UpperLimit = 174;
        all_.ChannelCount = kMemoryChannels;
        // Builds the image first, because the loop below overwrites its first five records and
        // their map bits.
        NewImage(all_, kOrderFixedTime);
        for (int n = 1; n <= kFixtureCount; ++n) {
            const QByteArray rec = FixtureRecord(n);
            std::copy(rec.begin(), rec.end(), all_.Image.begin() + n * kBlockSize);
            SetMapBit(kEmptyMap, n, kFixture[n - 1].Empty);
            SetMapBit(kScanMap, n, kFixture[n - 1].ScanDel);
        }
        // Zero-based, so channel 4 is written as 3; reorder checks the byte the same way, as
        // priority - 1.
        all_.Image[At(kPriorityChannelOffset)] = quint8(kFixturePriority - 1);
    }

    void reorder_data() {
        QTest::addColumn<QString>("op");
        // Where the channels of places 1..7 and 107, 108 came from.
        QTest::addColumn<QList<int>>("head");
        // Sources of the places 107 and 108, the last two.
        QTest::addColumn<QList<int>>("tail");
        QTest::addColumn<int>("priority");
        QTest::addColumn<bool>("priorityDeleted");
        // Channels 2..107 shift one place up and the old channel 108 is lost, so the priority
        // channel 4 becomes 5.
        QTest::newRow("insert opens an empty place, the last channel goes")
            << "insert 2" << QList<int>{1, kErased, 2, 3, 4, 5, 6} << QList<int>{106, 107} << 5
            << false;
        // Nothing shifts; only place 108 is erased and the old 108 disappears.
        QTest::newRow("insert at the last place only erases it")
            << "insert 108" << QList<int>{1, 2, 3, 4, 5, 6, 7} << QList<int>{107, kErased} << 4
            << false;
        // Channels 4 onward close the gap by two, so the priority 4 becomes 2 and the last two
        // places are erased.
        QTest::newRow("delete closes the gap, the last places are erased")
            << "delete 2-3" << QList<int>{1, 4, 5, 6, 7, 8, 9} << QList<int>{kErased, kErased} << 2
            << false;
        // Place 4 now holds the old channel 5, yet the priority setting stays 4 (stored byte 3)
        // and is only flagged as deleted.
        QTest::newRow("a deleted priority channel keeps its number")
            << "delete 4" << QList<int>{1, 2, 3, 5, 6, 7, 8} << QList<int>{108, kErased} << 4
            << true;
        QTest::newRow("delete the last channel") << "delete 108" << QList<int>{1, 2, 3, 4, 5, 6, 7}
                                                 << QList<int>{107, kErased} << 4 << false;
        QTest::newRow("move a block up, the ones between shift down")
            << "move 4-5 1" << QList<int>{4, 5, 1, 2, 3, 6, 7} << QList<int>{107, 108} << 1
            << false;
        // The block lands at places 4 and 5, and channels 3..5 move to 1..3, so the priority 4
        // becomes 2.
        QTest::newRow("move a block down, the ones between shift up")
            << "move 1-2 4" << QList<int>{3, 4, 5, 1, 2, 6, 7} << QList<int>{107, 108} << 2
            << false;
        QTest::newRow("move one channel to the end")
            << "move 1 108" << QList<int>{2, 3, 4, 5, 6, 7, 8} << QList<int>{108, 1} << 3 << false;
        QTest::newRow("move onto itself changes nothing")
            << "move 2-4 2" << QList<int>{1, 2, 3, 4, 5, 6, 7} << QList<int>{107, 108} << 4
            << false;
        // From the fixture: 4 (144.000), 2 (145.000), then 1 before 5 at 146.000 because the sort
        // is stable, then the empty 3; the priority 4 becomes place 1.
        QTest::newRow("sort by rx: stable, empty channels last")
            << "sort rx 1-5" << QList<int>{4, 2, 1, 5, 3, 6, 7} << QList<int>{107, 108} << 1
            << false;
        // Channels 4 and 5 are both "A" and keep their order, then "B" (1), the unnamed 2 and the
        // empty 3.
        QTest::newRow("sort by name: unnamed after named, empty last")
            << "sort name 1-5" << QList<int>{4, 5, 1, 2, 3, 6, 7} << QList<int>{107, 108} << 1
            << false;
        // No tone (2, 5) sorts before tone 3 (1, 4), each pair in original order, so channel 4
        // stays at place 4.
        QTest::newRow("sort by tone: stable within a tone")
            << "sort tone 1-5" << QList<int>{2, 5, 1, 4, 3, 6, 7} << QList<int>{107, 108} << 4
            << false;
        // Only places 2..4 are sorted: 4, 2, then the empty 3; channel 5 and beyond keep their
        // places.
        QTest::newRow("sort a range leaves the rest in place")
            << "sort rx 2-4" << QList<int>{1, 4, 2, 3, 5, 6, 7} << QList<int>{107, 108} << 2
            << false;
        // Empty channels 3, 6, 7 and on keep their relative order behind the last channel in use,
        // so 107 and 108 end where they began.
        QTest::newRow("sort all: the empty channels in between go behind the last in use")
            << "sort rx 1-108" << QList<int>{4, 2, 1, 5, 3, 6, 7} << QList<int>{107, 108} << 1
            << false;
    }
    void reorder() {
        QFETCH(QString, op);
        QFETCH(QList<int>, head);
        QFETCH(QList<int>, tail);
        QFETCH(int, priority);
        QFETCH(bool, priorityDeleted);
        // Copy of the image before the operation, read for the source map bits and the untouched
        // bytes.
        const TALL before = all_;

        const TReorderResult result = Run(op);

        QCOMPARE(result.PriorityBefore, kFixturePriority);
        QCOMPARE(result.PriorityAfter, priority);
        QCOMPARE(result.PriorityDeleted, priorityDeleted);
        // The stored byte follows PriorityAfter even when the channel was deleted.
        QCOMPARE(all_.Image[At(kPriorityChannelOffset)], quint8(priority - 1));
        QList<int> places;
        for (int n = 1; n <= head.size(); ++n) {
            places.append(n);
        }
        // Places 1..head.size(), then the last two memory channels, lined up index by index with
        // head + tail.
        places << kMemoryChannels - 1 << kMemoryChannels;
        const QList<int> sources = head + tail;
        for (qsizetype i = 0; i < places.size(); ++i) {
            const int place = places[i];
            const int source = sources[i];
            const QByteArray context = QStringLiteral("place %1").arg(place).toLatin1();
            // An erased place holds only 0xFF bytes and is marked empty.
            if (source == kErased) {
                QVERIFY2(Record(place) == QByteArray(kBlockSize, char(0xFF)), context);
                QVERIFY2(MapBit(kEmptyMap, place), context);
            } else {
                QVERIFY2(Record(place) == FixtureRecord(source), context);
                // The windows follow a channel to its new number.
                QVERIFY2(result.NumberAfter(source) == place, context);
                // Both map bits must equal what the source channel had before the operation, read
                // from its old position.
                QVERIFY2(
                    MapBit(kEmptyMap, place) ==
                        TestBit(before.Image[At(kEmptyMap + (source - 1) / 8)], (source - 1) % 8),
                    context);
                QVERIFY2(
                    MapBit(kScanMap, place) ==
                        TestBit(before.Image[At(kScanMap + (source - 1) / 8)], (source - 1) % 8),
                    context);
            }
        }
        // Nothing beyond the records, the two maps and the priority setting moves.
        for (int offset = (kMemoryChannels + 1) * kBlockSize; offset < kImageSize; ++offset) {
            // Fourteen bytes cover 108 channels at eight per byte; these ranges and the priority
            // byte were checked above, and every other byte after the last record must be
            // unchanged.
            const bool map = (offset >= kEmptyMap && offset < kEmptyMap + 14) ||
                             (offset >= kScanMap && offset < kScanMap + 14);
            if (!map && offset != kPriorityChannelOffset) {
                QCOMPARE(all_.Image[At(offset)], before.Image[At(offset)]);
            }
        }
        // The maps' last byte also holds bits of no memory channel, the frequency channel's
        // scan bit among them.
        constexpr quint8 kBeyondChannel108 = 0xF0;
        for (const int map : {kEmptyMap, kScanMap}) {
            // With 108 channels this is byte 13 of the map; its low bits belong to channels
            // checked place by place above.
            const int last = map + (kMemoryChannels - 1) / 8;
            QCOMPARE(all_.Image[At(last)] & kBeyondChannel108,
                     before.Image[At(last)] & kBeyondChannel108);
        }
    }

    void refusals_data() {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("message");
        // Refused only because refusals makes channel 108 in use first.
        QTest::newRow("insert with channel 108 in use")
            << "insert 1" << messages_.ChannelFallsOff.arg(108);
        QTest::newRow("no channel 0") << "delete 0"
                                      << "There is no channel 0";
        QTest::newRow("no channel 109") << "sort rx 1-109"
                                        << "There is no channel 109";
        QTest::newRow("range backwards") << "delete 5-3"
                                         << "The range 5-3 ends before it begins";
        // Two channels starting at 108 would end at 109.
        QTest::newRow("block does not fit")
            << "move 2-3 108"
            << "Channels 2-3 do not fit at channel 108: the last would be "
               "channel 109";
        QTest::newRow("move to 0") << "move 2 0"
                                   << "There is no channel 0";
    }
    void refusals() {
        QFETCH(QString, op);
        QFETCH(QString, message);
        // Puts channel 108 in use for the insert row; the copy below is taken after this, so the
        // final comparison covers only the refused operation.
        SetChannelField(all_, kMemoryChannels, fcRxFreq, QStringLiteral("150"));
        const TALL before = all_;
        try {
            Run(op);
            // Reached only if Run returned instead of throwing.
            QFAIL("not refused");
        } catch (const Error& e) {
            QCOMPARE(e.message(), message);
        }
        // A refusal must leave every byte of the image as it was.
        QVERIFY(all_.Image == before.Image);
    }
};

KX5N_TEST_GUILESS_MAIN(TestChannelOrder)
#include "tst_channelorder.moc"
