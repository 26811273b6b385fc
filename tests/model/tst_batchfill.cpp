// The batch fill: frequency walks held at the band's limits, transmit modes, tone walks held at
// the ends of the tone list, options and names, clearing, random tones, and all or nothing.
#include "BatchFill.h"
#include "ConfigState.h"
#include "Encodings.h"
#include "Errors.h"
#include "ImageCodec.h"
#include "TALL.h"
#include "TestMain.h"

#include <QLocale>
#include <QTest>

using namespace kx5n;

namespace {

// Fixed time for every NewImage call. randomSeeded rebuilds the image with it and then compares
// whole images, which only works if both builds share the same time.
const QDateTime kFixedTime(QDate(2026, 3, 9), QTime(14, 5, 7));

// A recipe such as "rx=145 rx-step=0.025 from=1 to=3" turns into the window's inputs; words
// without a value switch a box on. Anything not named keeps the window's initial state.
TBatchInput Input(const QString& recipe) {
    // Starts from TBatchInput's defaults, so an empty recipe gives the initial state. In
    // options_data that is the 0xFB row.
    TBatchInput in;
    // Words are split on single spaces, and empty parts are dropped, so doubled spaces do no harm.
    // A value can therefore never contain a blank.
    for (const QString& word : recipe.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString key = word.section(QLatin1Char('='), 0, 0);
        // section(..., 1) takes everything after the first '=', so "name=a=b" yields "a=b". A bare
        // word such as "rx-desc" yields an empty value.
        const QString value = word.section(QLatin1Char('='), 1);
        // Both conversions run for every word, and each key reads only the one it needs. An empty
        // or non-numeric value converts to 0, so "plus" with no number means excursion 0. toInt
        // also gives 0 for "145.5", which is why frequencies read the double.
        const double number = value.toDouble();
        const int whole = value.toInt();
        if (key == QLatin1String("from")) {
            // Naming either end of the range switches off "All Channel". The end that is not named
            // keeps its default.
            in.AllChannels = false;
            in.From = whole;
        } else if (key == QLatin1String("to")) {
            in.AllChannels = false;
            in.To = whole;
        } else if (key == QLatin1String("clear")) {
            in.ClearData = true;
        } else if (key == QLatin1String("rx")) {
            in.RxBegin = number;
        } else if (key == QLatin1String("rx-step")) {
            in.RxStep = number;
        } else if (key == QLatin1String("rx-desc")) {
            in.RxDescending = true;
        } else if (key == QLatin1String("plus")) {
            // plus and minus both choose the excursion mode. Only minus sets DupMinus, and nothing
            // here clears it again, so a later "plus" in the same recipe would not undo it.
            in.TxMode = TBatchTxMode::Excursion;
            in.Excursion = number;
        } else if (key == QLatin1String("minus")) {
            in.TxMode = TBatchTxMode::Excursion;
            in.Excursion = number;
            in.DupMinus = true;
        } else if (key == QLatin1String("tx")) {
            // Choosing an own transmit walk replaces any excursion mode set by an earlier word,
            // because TxMode holds only one of them.
            in.TxMode = TBatchTxMode::Begin;
            in.TxBegin = number;
        } else if (key == QLatin1String("tx-step")) {
            in.TxStep = number;
        } else if (key == QLatin1String("tx-desc")) {
            in.TxDescending = true;
        } else if (key == QLatin1String("rt")) {
            in.RxTone = whole;
        } else if (key == QLatin1String("rt-space")) {
            in.RxToneSpace = whole;
        } else if (key == QLatin1String("rt-desc")) {
            in.RxToneDescending = true;
        } else if (key == QLatin1String("rt-random")) {
            in.RxToneRandom = true;
        } else if (key == QLatin1String("tt")) {
            // tt and tt-random both switch the transmit tone to its own begin mode. Without either
            // word the transmit tone stays in "Default" and follows the receive tone, as
            // randomSeeded relies on.
            in.TxToneMode = TBatchTxToneMode::Begin;
            in.TxTone = whole;
        } else if (key == QLatin1String("tt-space")) {
            in.TxToneSpace = whole;
        } else if (key == QLatin1String("tt-desc")) {
            in.TxToneDescending = true;
        } else if (key == QLatin1String("tt-random")) {
            in.TxToneMode = TBatchTxToneMode::Begin;
            in.TxToneRandom = true;
        } else if (key == QLatin1String("low")) {
            in.HighPower = false;
        } else if (key == QLatin1String("narrow")) {
            in.Wide = false;
        } else if (key == QLatin1String("compander")) {
            in.Compander = true;
        } else if (key == QLatin1String("busy")) {
            in.BusyLock = true;
        } else if (key == QLatin1String("scrambler")) {
            in.Scrambler = true;
        } else if (key == QLatin1String("no-epilogue")) {
            in.Epilogue = false;
        } else if (key == QLatin1String("vox")) {
            in.Vox = true;
        } else if (key == QLatin1String("scan")) {
            in.ScanAdd = true;
        } else if (key == QLatin1String("name")) {
            // The raw text is passed through unchanged. Upper-casing, cutting to six characters
            // and blanking unknown characters are left to the fill, as names_data checks.
            in.Name = value;
        } else if (key == QLatin1String("use-channel")) {
            in.NameByNumber = true;
        } else if (key == QLatin1String("seed")) {
            // toUInt gives 0 for a negative or non-numeric seed.
            in.Seed = quint32(value.toUInt());
        } else {
            // Aborts the whole run on an unknown word. A misspelt option would otherwise silently
            // leave the window's initial state and make a row pass for the wrong reason.
            qFatal("unknown recipe word %s", qPrintable(word));
        }
    }
    return in;
}

} // namespace

// Each slot starts from the fresh 5N56 image built in init. The helpers read channels back without
// disturbing all_, so what is compared is exactly what BatchFill wrote.
class TestBatchFill : public QObject {
    Q_OBJECT

    TALL all_;

    // Writes one field as text, the way the grid would enter it. This seeds channels with values a
    // fill must overwrite or keep. The result of SetChannelField is not checked.
    void Store(int n, int code, const QString& value) { SetChannelField(all_, n, code, value); }

    TChannel Decoded(int n) {
        // Decoding writes the record back; the configuration under test stays as the fill left
        // it.
        TALL copy = all_;
        TChannel ch;
        // An empty channel does not decode, so it gets a marker name that would show up in a
        // failed comparison. Its frequencies and tones stay at TChannel's defaults.
        if (!DecodeChannel(copy, n, ch)) {
            ch.Name = QStringLiteral("<empty>");
        }
        return ch;
    }

    // "rx/tx" of channels 1..count, as the grid shows them.
    QStringList Frequencies(int count) {
        // Builds a list of "rx/tx" strings in channel order, for example "145.00000/145.60000",
        // one per channel 1..count.
        QStringList list;
        for (int n = 1; n <= count; ++n) {
            const TChannel ch = Decoded(n);
            list.append(FormatFreq(ch.RxFreq) + QLatin1Char('/') + FormatFreq(ch.TxFreq));
        }
        return list;
    }

    QByteArray Record(int n) {
        // Returns the 16 bytes at the image position At gives for n * 16. Channel n's record
        // starts there, and options() and names() read bytes 9 and 10..15 of it.
        return QByteArray(reinterpret_cast<const char*>(all_.Image.data() + At(n * 16)), 16);
    }

private slots:
    void init() {
        // Sets the default locale to C so that any formatting through the default locale produces
        // the '.' decimal point used in the expected frequency strings.
        QLocale::setDefault(QLocale::c());
        // Resetting to a default TALL drops everything an earlier slot left behind, Modified
        // included.
        all_ = TALL();
        all_.ModelCode = QStringLiteral("5N56");
        all_.BandCode = 0xF2;
        // The 134..174 MHz limits are the ones every held frequency in rxWalk_data and
        // txModes_data is measured against.
        all_.LowerLimit = 134;
        all_.UpperLimit = 174;
        // The 108 channels are where range_data's clamp and allChannels' Last come from.
        all_.ChannelCount = 108;
        // The model, band, limits and count are set before the image is built, so NewImage runs
        // with them already in place.
        NewImage(all_, kFixedTime);
    }

    // Receive frequency walks: held at the band's limits, never wrapped; begin values and steps
    // clamped and rounded as the entries do.
    void rxWalk_data() {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("stepCode");
        QTest::addColumn<QString>("recipe");
        // Receive frequency of channels 1..4, formatted as FormatFreq gives it.
        QTest::addColumn<QStringList>("rx"); // channels 1, 2, 3, 4
        // The channels whose walk would have left the band and were held instead.
        QTest::addColumn<QList<int>>("held");
        const QString m56 = QStringLiteral("5N56");
        QTest::newRow("ascending")
            << m56 << 2 << "rx=145 rx-step=0.025 from=1 to=4"
            << QStringList{"145.00000", "145.02500", "145.05000", "145.07500"} << QList<int>{};
        // 173.925 + 0.05 = 173.975. The next value, 174.025, is past 174, so channels 3 and 4 stay
        // on the last value inside the band, not on the limit.
        QTest::newRow("held below the upper limit")
            << m56 << 2 << "rx=173.925 rx-step=0.05 from=1 to=4"
            << QStringList{"173.92500", "173.97500", "173.97500", "173.97500"} << QList<int>{3, 4};
        // 173.9, 173.95, 174.0: the limit itself is allowed. Only channel 4, which would reach
        // 174.05, is held.
        QTest::newRow("the upper limit itself is reached")
            << m56 << 2 << "rx=173.9 rx-step=0.05 from=1 to=4"
            << QStringList{"173.90000", "173.95000", "174.00000", "174.00000"} << QList<int>{4};
        // Descending by 0.04 gives 134.06, then 134.02. The next value, 133.98, is below 134, so
        // channel 4 is held.
        QTest::newRow("descending held at the lower limit")
            << m56 << 2 << "rx=134.1 rx-step=0.04 rx-desc from=1 to=4"
            << QStringList{"134.10000", "134.06000", "134.02000", "134.02000"} << QList<int>{4};
        // No rx-step means step 0. The walk never moves, so nothing counts as held even though the
        // begin value is on the limit.
        QTest::newRow("step 0 keeps the frequency at the limit")
            << m56 << 2 << "rx=174 from=1 to=4"
            << QStringList{"174.00000", "174.00000", "174.00000", "174.00000"} << QList<int>{};
        // 100 is clamped to the lower limit 134, and the walk then climbs by 1 MHz from there.
        QTest::newRow("begin below the band starts at the lower limit")
            << m56 << 2 << "rx=100 rx-step=1 from=1 to=4"
            << QStringList{"134.00000", "135.00000", "136.00000", "137.00000"} << QList<int>{};
        QTest::newRow("begin above the band starts at the upper limit")
            << m56 << 2 << "rx=500 rx-step=1 rx-desc from=1 to=4"
            << QStringList{"174.00000", "173.00000", "172.00000", "171.00000"} << QList<int>{};
        // 90 becomes 70, and 134 + 70 = 204 is past 174. Channels 2..4 therefore keep 134.
        QTest::newRow("step above 70 MHz is 70")
            << m56 << 2 << "rx=134 rx-step=90 from=1 to=4"
            << QStringList{"134.00000", "134.00000", "134.00000", "134.00000"}
            << QList<int>{2, 3, 4};
        QTest::newRow("either grid: a half on both rounds on 6.25 kHz, down")
            << m56 << 2 << "rx=145.0025 from=1 to=4"
            << QStringList{"145.00000", "145.00000", "145.00000", "145.00000"} << QList<int>{};
        // On the 5 kHz grid, 145.0025 becomes 145.005. The step of 12.3 kHz is 2.46 steps, which
        // rounds to 2, so 10 kHz: 145.005, 145.015, and so on.
        QTest::newRow("5 kHz step: the begin rounds up on 5 kHz")
            << m56 << 5 << "rx=145.0025 rx-step=0.0123 from=1 to=4"
            << QStringList{"145.00500", "145.01500", "145.02500", "145.03500"} << QList<int>{};
        // On the 6.25 kHz grid, 145.005 is 0.8 units and rounds to 1, giving 145.00625. The step
        // of 12.3 kHz is 1.968 units, which rounds to 2, so 12.5 kHz.
        QTest::newRow("12.5 kHz step: 6.25 kHz grid for begin and step")
            << m56 << 1 << "rx=145.005 rx-step=0.0123 from=1 to=4"
            << QStringList{"145.00625", "145.01875", "145.03125", "145.04375"} << QList<int>{};
        // The same step code 5 that chooses the 5 kHz grid for 5N56 still gives 6.25 kHz here. A 5
        // kHz step is 0.8 units, which rounds to one unit of 6.25 kHz.
        QTest::newRow("other models always on 6.25 kHz")
            << "5N46" << 5 << "rx=145.005 rx-step=0.005 from=1 to=4"
            << QStringList{"145.00625", "145.01250", "145.01875", "145.02500"} << QList<int>{};
    }
    void rxWalk() {
        QFETCH(QString, model);
        QFETCH(int, stepCode);
        QFETCH(QString, recipe);
        QFETCH(QStringList, rx);
        QFETCH(QList<int>, held);
        all_.ModelCode = model;
        // The step code is written into the image before the fill, so the rounding grid comes from
        // the image rather than from the recipe.
        all_.Image[At(kStepCodeOffset)] = quint8(stepCode);
        const TBatchResult result = BatchFill(all_, Input(recipe));
        QVERIFY(result.Filled);
        QStringList got;
        for (int n = 1; n <= 4; ++n) {
            got.append(FormatFreq(Decoded(n).RxFreq));
        }
        QCOMPARE(got, rx);
        QCOMPARE(result.RxHeld, held);
        // Channel 5 is outside from=1 to=4, so the fill must not have put it in use.
        QVERIFY(!ChannelInUse(all_, 5));
    }

    // The first example of the window's help: every channel of the band, simplex, no tones.
    void allChannels() {
        // No from or to, so "All Channel" stays on and channels 1..108 are filled.
        const TBatchResult result = BatchFill(all_, Input(QStringLiteral("rx=145 rx-step=0.025")));
        QCOMPARE(result.First, 1);
        QCOMPARE(result.Last, 108);
        const TChannel last = Decoded(108);
        // 145 + 107 × 0.025 = 147.675 for the last channel.
        QCOMPARE(FormatFreq(last.RxFreq), QStringLiteral("147.67500"));
        QCOMPARE(FormatFreq(last.TxFreq), QStringLiteral("147.67500"));
        QCOMPARE(int(last.Shift), 0);
        QCOMPARE(last.RxTone, 0);
        QCOMPARE(last.TxTone, 0);
        // 145.000 MHz is 23200 units of 6.25 kHz; simplex; no tones; the window's initial
        // options: every bit 1 (TX Stop as the empty record had it), no name; scan "Del".
        QCOMPARE(Record(1).toHex(), QByteArray("a05a00000000ff00ffffffffffffffff"));
        QCOMPARE(all_.Image[At(kEmptyMap)], quint8(0x00));
        QCOMPARE(all_.Image[At(kEmptyMap + 13)], quint8(0xF0)); // only 109..112 stay empty
        QCOMPARE(all_.Image[At(kScanMap)], quint8(0xFF));
    }

    // Transmit frequencies; every channel starts duplex (150 / 155) so that a fill must also
    // undo what the record held before.
    void txModes_data() {
        // The fill has to overwrite the duplex 150/155 that txModes stores first.
        QTest::addColumn<QString>("recipe");
        QTest::addColumn<QStringList>("frequencies"); // rx/tx of channels 1, 2, 3
        QTest::addColumn<QList<int>>("held");
        // Without plus, minus or tx, the transmit frequency copies each receive frequency and
        // replaces the stored 155.
        QTest::newRow("default is simplex")
            << "rx=145 rx-step=1 from=1 to=3"
            << QStringList{"145.00000/145.00000", "146.00000/146.00000", "147.00000/147.00000"}
            << QList<int>{};
        QTest::newRow("excursion plus")
            << "rx=145 rx-step=0.5 plus=0.6 from=1 to=3"
            << QStringList{"145.00000/145.60000", "145.50000/146.10000", "146.00000/146.60000"}
            << QList<int>{};
        QTest::newRow("excursion minus")
            << "rx=145 minus=5 from=1 to=3"
            << QStringList{"145.00000/140.00000", "145.00000/140.00000", "145.00000/140.00000"}
            << QList<int>{};
        // 169 + 5 = 174 is allowed. 170 + 5 = 175 is held at the limit 174 itself, unlike a held
        // walk, which keeps its last value inside the band.
        QTest::newRow("plus held at the upper limit")
            << "rx=168 rx-step=1 plus=5 from=1 to=3"
            << QStringList{"168.00000/173.00000", "169.00000/174.00000", "170.00000/174.00000"}
            << QList<int>{3};
        // 138 − 5 = 133 is below 134, so channel 3 transmits on 134.
        QTest::newRow("minus held at the lower limit")
            << "rx=140 rx-step=1 rx-desc minus=5 from=1 to=3"
            << QStringList{"140.00000/135.00000", "139.00000/134.00000", "138.00000/134.00000"}
            << QList<int>{3};
        QTest::newRow("excursion 0 is simplex")
            << "rx=145 plus=0 from=1 to=3"
            << QStringList{"145.00000/145.00000", "145.00000/145.00000", "145.00000/145.00000"}
            << QList<int>{};
        // The receive frequency stays on 145 (step 0) while the transmit frequency walks by 0.5
        // MHz from 150.
        QTest::newRow("own walk") << "rx=145 tx=150 tx-step=0.5 from=1 to=3"
                                  << QStringList{"145.00000/150.00000", "145.00000/150.50000",
                                                 "145.00000/151.00000"}
                                  << QList<int>{};
        // 173.5, then 173.9. The next value, 174.3, is out of band, so channel 3 stays on 173.9
        // and is reported in TxHeld.
        QTest::newRow("own walk held at the upper limit")
            << "rx=145 tx=173.5 tx-step=0.4 from=1 to=3"
            << QStringList{"145.00000/173.50000", "145.00000/173.90000", "145.00000/173.90000"}
            << QList<int>{3};
        // 134.5, then 134.0. The next value, 133.5, is below the band, so channel 3 keeps 134.0.
        QTest::newRow("own walk descending, held at the lower limit")
            << "rx=145 tx=134.5 tx-step=0.5 tx-desc from=1 to=3"
            << QStringList{"145.00000/134.50000", "145.00000/134.00000", "145.00000/134.00000"}
            << QList<int>{3};
        // 120 is clamped to 134 without counting as a hold, and the walk goes up from there.
        QTest::newRow("own walk begin below the band")
            << "rx=145 tx=120 tx-step=0.5 from=1 to=3"
            << QStringList{"145.00000/134.00000", "145.00000/134.50000", "145.00000/135.00000"}
            << QList<int>{};
    }
    void txModes() {
        QFETCH(QString, recipe);
        QFETCH(QStringList, frequencies);
        QFETCH(QList<int>, held);
        // Channels 1..3 become duplex 150/155 so that a simplex or excursion result proves the old
        // transmit frequency was replaced.
        for (int n = 1; n <= 3; ++n) {
            Store(n, fcRxFreq, QStringLiteral("150"));
            Store(n, fcTxFreq, QStringLiteral("155"));
        }
        const TBatchResult result = BatchFill(all_, Input(recipe));
        QCOMPARE(Frequencies(3), frequencies);
        QCOMPARE(result.TxHeld, held);
    }

    // Excursion minus: shift 2 and the offset in the record (0.6 MHz = 96 units of 6.25 kHz).
    void excursionRecord() {
        BatchFill(all_, Input(QStringLiteral("rx=145 minus=0.6 from=1 to=1")));
        QCOMPARE(Record(1).left(5).toHex(), QByteArray("a05a006080"));
        // The same channel is filled again with the same frequency and offset. Only the fifth byte
        // differs between the two comparisons.
        BatchFill(all_, Input(QStringLiteral("rx=145 plus=0.6 from=1 to=1")));
        QCOMPARE(Record(1).left(5).toHex(), QByteArray("a05a006040"));
    }

    // Tone walks stop at the ends of the list; a transmit tone in "Default" follows the receive.
    void toneWalk_data() {
        QTest::addColumn<QString>("recipe");
        QTest::addColumn<QStringList>("tones"); // "rx/tx" index of channels 1..6
        QTest::addColumn<QList<int>>("rxHeld");
        QTest::addColumn<QList<int>>("txHeld");
        // 48, 50, 52, and so on. The transmit tone is in "Default", so it equals the receive tone
        // on each channel.
        QTest::newRow("ascending by 2 from 241.8")
            << "rt=48 rt-space=2"
            << QStringList{"48/48", "50/50", "52/52", "54/54", "56/56", "58/58"} << QList<int>{}
            << QList<int>{};
        // 250, 255, 260. The next value, 265, is past the last index 262, so channels 4..6 stay on
        // 262.
        QTest::newRow("held at the last entry")
            << "rt=250 rt-space=5"
            << QStringList{"250/250", "255/255", "260/260", "262/262", "262/262", "262/262"}
            << QList<int>{4, 5, 6} << QList<int>{};
        // 257 + 5 = 262 lands exactly on the last entry and is no hold. From channel 3 on, 267 and
        // beyond are held.
        QTest::newRow("reaching the last entry exactly is no hold")
            << "rt=257 rt-space=5"
            << QStringList{"257/257", "262/262", "262/262", "262/262", "262/262", "262/262"}
            << QList<int>{3, 4, 5, 6} << QList<int>{};
        // 5, 3, 1. The next value, −1, is held at index 0, "None", for channels 4..6.
        QTest::newRow("descending held at None")
            << "rt=5 rt-space=2 rt-desc" << QStringList{"5/5", "3/3", "1/1", "0/0", "0/0", "0/0"}
            << QList<int>{4, 5, 6} << QList<int>{};
        QTest::newRow("space 0") << "rt=13" << QStringList{"13/13", "13/13", "13/13",
                                                           "13/13", "13/13", "13/13"}
                                 << QList<int>{} << QList<int>{};
        // The transmit tone goes 10, 110, 210. The next value, 310, is past 262, so channels 4..6
        // are held there. The receive tone stays on 1 because rt-space is 0.
        QTest::newRow("transmit walks on its own")
            << "rt=1 tt=10 tt-space=100"
            << QStringList{"1/10", "1/110", "1/210", "1/262", "1/262", "1/262"} << QList<int>{}
            << QList<int>{4, 5, 6};
        // The transmit tone goes 5, 2, then −1, which is held at 0 from channel 3, while the
        // receive tone rises by 1 on each channel.
        QTest::newRow("transmit descends on its own")
            << "rt=0 rt-space=1 tt=5 tt-space=3 tt-desc"
            << QStringList{"0/5", "1/2", "2/0", "3/0", "4/0", "5/0"} << QList<int>{}
            << QList<int>{3, 4, 5, 6};
        QTest::newRow("transmit begin with space 0 keeps its tone")
            << "rt=1 rt-space=1 tt=157"
            << QStringList{"1/157", "2/157", "3/157", "4/157", "5/157", "6/157"} << QList<int>{}
            << QList<int>{};
    }
    void toneWalk() {
        QFETCH(QString, recipe);
        QFETCH(QStringList, tones);
        QFETCH(QList<int>, rxHeld);
        QFETCH(QList<int>, txHeld);
        const TBatchResult result =
            BatchFill(all_, Input(recipe + QStringLiteral(" from=1 to=6 rx=145")));
        QStringList got;
        for (int n = 1; n <= 6; ++n) {
            const TChannel ch = Decoded(n);
            got.append(QStringLiteral("%1/%2").arg(ch.RxTone).arg(ch.TxTone));
        }
        QCOMPARE(got, tones);
        QCOMPARE(result.RxToneHeld, rxHeld);
        QCOMPARE(result.TxToneHeld, txHeld);
    }

    // The tone bytes of the list's first CTCSS entry and its last entry.
    void toneRecord() {
        BatchFill(all_, Input(QStringLiteral("from=1 to=1 rt=1 tt=262")));
        QCOMPARE(Record(1).mid(5, 4).toHex(), QByteArray("01000369"));
    }

    // An index that names no entry is not stored (the codec would turn -1 into 67.0 Hz and an
    // index past the list into "None"): the channel keeps its tone, and the fill says so.
    void toneOffTheList_data() {
        QTest::addColumn<QString>("recipe");
        QTest::addColumn<QStringList>("tones"); // channels 1..3
        QTest::addColumn<QList<int>>("rxKept");
        QTest::addColumn<QList<int>>("txKept");
        // −1 names no entry, so receive 13 is kept. The transmit tone follows in "Default", so 14
        // is kept as well.
        QTest::newRow("no selection, following transmit tone")
            << "rt=-1" << QStringList{"13/14", "13/14", "13/14"} << QList<int>{1, 2, 3}
            << QList<int>{1, 2, 3};
        // Channel 1 keeps its tones for −1. The descending walk then goes further below the list
        // and is held at 0 for channels 2 and 3.
        QTest::newRow("no selection, descending, held at None")
            << "rt=-1 rt-space=1 rt-desc" << QStringList{"13/14", "0/0", "0/0"} << QList<int>{1}
            << QList<int>{1};
        // Channel 1 keeps its tones for 300. Channels 2 and 3 are held at the last entry, 262.
        QTest::newRow("past the list, ascending, held at the last entry")
            << "rt=300" << QStringList{"13/14", "262/262", "262/262"} << QList<int>{1}
            << QList<int>{1};
        // Only the transmit side is off the list: receive tone 2 is stored, and transmit 14 is
        // kept on all three channels.
        QTest::newRow("own transmit tone off the list")
            << "rt=2 tt=-1" << QStringList{"2/14", "2/14", "2/14"} << QList<int>{}
            << QList<int>{1, 2, 3};
        // The Random source set in toneOffTheList returns −1, which is outside 0..261, so each
        // channel keeps both tones.
        QTest::newRow("a random source out of range")
            << "rt-random" << QStringList{"13/14", "13/14", "13/14"} << QList<int>{1, 2, 3}
            << QList<int>{1, 2, 3};
    }
    void toneOffTheList() {
        QFETCH(QString, recipe);
        QFETCH(QStringList, tones);
        QFETCH(QList<int>, rxKept);
        QFETCH(QList<int>, txKept);
        // Channels 1..3 are put in use with tones 13/14 so that a kept tone can be told apart from
        // one the fill wrote.
        for (int n = 1; n <= 3; ++n) {
            Store(n, fcRxFreq, QStringLiteral("150"));
            Store(n, fcRxTone, QStringLiteral("13"));
            Store(n, fcTxTone, QStringLiteral("14"));
        }
        TBatchInput in = Input(recipe + QStringLiteral(" from=1 to=3"));
        // Every draw returns −1. Only rows that ask for random tones call it.
        in.Random = [](int) { return -1; };
        const TBatchResult result = BatchFill(all_, in);
        QStringList got;
        for (int n = 1; n <= 3; ++n) {
            const TChannel ch = Decoded(n);
            got.append(QStringLiteral("%1/%2").arg(ch.RxTone).arg(ch.TxTone));
        }
        QCOMPARE(got, tones);
        QCOMPARE(result.RxToneKept, rxKept);
        QCOMPARE(result.TxToneKept, txKept);
    }

    // The options with their stored polarity (byte 9: Scrambler, Compander, Power, W/N,
    // Busy Lock, TX Stop, Vox, Epilogue from bit 7 down) and the scan bit (1 = "Del"). TX Stop
    // is no input of the batch: the channel keeps it (here 0, "Yes").
    void options_data() {
        QTest::addColumn<QString>("recipe");
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("scanDel");
        // 0xFB has every bit set except bit 2, which is TX Stop stored as 0 below.
        QTest::newRow("initial state") << "" << 0xFB << 1;
        // 0x01: every box checked and low and narrow chosen clears its bit. Only Epilogue, which
        // is on by default, leaves bit 0 set.
        QTest::newRow("every box, low, narrow")
            << "compander busy scrambler vox scan low narrow" << 0x01 << 0;
        QTest::newRow("no box at all") << "no-epilogue" << 0xFA << 1;
        // 0xBA: against the 0xFA of "no box at all", checking Compander clears bit 6.
        QTest::newRow("compander alone") << "compander no-epilogue" << 0xBA << 1;
        QTest::newRow("busy lock alone") << "busy no-epilogue" << 0xF2 << 1;
        QTest::newRow("scrambler alone") << "scrambler no-epilogue" << 0x7A << 1;
        QTest::newRow("vox alone") << "vox no-epilogue" << 0xF8 << 1;
        QTest::newRow("scan alone") << "scan no-epilogue" << 0xFA << 0;
        // 0xDB: against 0xFB, low power clears bit 5.
        QTest::newRow("low power") << "low" << 0xDB << 1;
        QTest::newRow("narrow") << "narrow" << 0xEB << 1;
    }
    void options() {
        QFETCH(QString, recipe);
        QFETCH(int, flags);
        QFETCH(int, scanDel);
        Store(3, fcRxFreq, QStringLiteral("150"));
        Store(3, fcTxStop, QStringLiteral("0"));
        // The scan field is stored opposite to what the row expects, so the expected scan bit can
        // only come from the fill writing it.
        Store(3, fcScan, scanDel == 1 ? QStringLiteral("0") : QStringLiteral("1"));
        BatchFill(all_, Input(recipe + QStringLiteral(" from=3 to=3")));
        QCOMPARE(int(all_.Image[At(3 * 16 + 9)]), flags);
        // Channel 3's scan flag is bit 2 of the first scan-map byte.
        QCOMPARE(int((all_.Image[At(kScanMap)] >> 2) & 1), scanDel);
    }

    void names_data() {
        QTest::addColumn<QString>("recipe");
        QTest::addColumn<int>("channel");
        QTest::addColumn<QByteArray>("bytes"); // record bytes 10..15
        QTest::newRow("by number, one digit") << "use-channel" << 7 << QByteArray("07ffffffffff");
        QTest::newRow("by number, two digits") << "use-channel" << 12 << QByteArray("0102ffffffff");
        QTest::newRow("by number, three digits")
            << "use-channel" << 108 << QByteArray("010008ffffff");
        QTest::newRow("by number wins over the text")
            << "use-channel name=XYZ" << 12 << QByteArray("0102ffffffff");
        QTest::newRow("upper case as the edit holds it")
            << "name=ab-1" << 12 << QByteArray("0e0f0b01ffff");
        QTest::newRow("cut to six characters")
            << "name=ABCDEFGH" << 12 << QByteArray("0e0f10111213");
        QTest::newRow("a character without a code is a blank")
            << "name=A.B" << 12 << QByteArray("0e0a0fffffff");
        QTest::newRow("empty name") << "" << 12 << QByteArray("ffffffffffff");
    }
    void names() {
        QFETCH(QString, recipe);
        QFETCH(int, channel);
        QFETCH(QByteArray, bytes);
        Store(channel, fcRxFreq, QStringLiteral("150"));
        // The old name is stored first so that the empty-name row shows the fill erasing it to all
        // 0xFF.
        Store(channel, fcName, QStringLiteral("OLD"));
        BatchFill(all_, Input(recipe + QStringLiteral(" from=%1 to=%1").arg(channel)));
        QCOMPARE(Record(channel).mid(10).toHex(), bytes);
    }

    // "Clear Data": exactly the range is deleted, whatever else the inputs say.
    void clearData() {
        // Every channel is filled, with names, so that the records around the cleared range hold
        // real data to compare.
        BatchFill(all_, Input(QStringLiteral("rx=145 rx-step=0.025 use-channel")));
        const QByteArray four = Record(4);
        const QByteArray ten = Record(10);
        const TBatchResult result = BatchFill(
            all_, Input(QStringLiteral("clear from=5 to=9 rx=160 rt=13 rt-random name=X")));
        QVERIFY(result.Filled);
        QVERIFY(!result.UsedRandom);
        QCOMPARE(all_.Image[At(kEmptyMap)], quint8(0xF0));     // channels 5..8
        QCOMPARE(all_.Image[At(kEmptyMap + 1)], quint8(0x01)); // channel 9
        for (int n = 5; n <= 9; ++n) {
            QCOMPARE(Record(n), QByteArray(16, char(0xFF)));
        }
        // Channels 4 and 10, just outside 5..9, must be byte for byte what the first fill wrote.
        QCOMPARE(Record(4), four);
        QCOMPARE(Record(10), ten);
    }

    // The range: "To" below "From" writes nothing; both clamp to 1..108; "All Channel" ignores
    // them.
    void range_data() {
        QTest::addColumn<QString>("recipe");
        QTest::addColumn<bool>("filled");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        // Nothing is written, and First and Last report 9 and 5 as given.
        QTest::newRow("to below from") << "from=9 to=5" << false << 9 << 5;
        QTest::newRow("one channel") << "from=108 to=108" << true << 108 << 108;
        QTest::newRow("clamped to the spin edits") << "from=-4 to=120" << true << 1 << 108;
        // 120 is clamped to 108. 100 is then below it, so the range is empty and nothing is
        // written.
        QTest::newRow("from above 108 and to below it") << "from=120 to=100" << false << 108 << 100;
    }
    void range() {
        QFETCH(QString, recipe);
        QFETCH(bool, filled);
        QFETCH(int, first);
        QFETCH(int, last);
        const auto before = all_.Image;
        const TBatchResult result = BatchFill(all_, Input(recipe + QStringLiteral(" rx=150")));
        QCOMPARE(result.Filled, filled);
        QCOMPARE(result.First, first);
        QCOMPARE(result.Last, last);
        if (!filled) {
            // An empty range leaves the image unchanged in every byte.
            QVERIFY(all_.Image == before);
            return;
        }
        // The channel before the range must not have been filled. There is none to check when the
        // range starts at 1.
        QVERIFY(first == 1 || !ChannelInUse(all_, first - 1));
        QVERIFY(ChannelInUse(all_, first));
        QVERIFY(ChannelInUse(all_, last));
    }

    // Random draws: 0..261 ("D754I" never, "None" can be), receive before transmit for each
    // channel, and the same seed gives the same tones.
    void randomSource() {
        QList<int> bounds;
        int next = 0;
        TBatchInput in = Input(QStringLiteral("from=1 to=3 rt-random tt-random"));
        // The source records each bound it is asked for and answers 0, 1, 2, ..., so the order of
        // draws shows up in the tones.
        in.Random = [&](int bound) {
            bounds.append(bound);
            return next++;
        };
        BatchFill(all_, in);
        // Three channels, each drawing a receive and a transmit tone, give six draws, each with
        // bound 262.
        QCOMPARE(bounds, QList<int>(6, 262));
        QCOMPARE(Decoded(1).RxTone, 0);
        QCOMPARE(Decoded(1).TxTone, 1);
        // Channel 3 receives draws 4 and 5, so the receive tone is drawn before the transmit tone
        // on each channel.
        QCOMPARE(Decoded(3).RxTone, 4);
        QCOMPARE(Decoded(3).TxTone, 5);
        // bound − 1 = 261 is the highest index a draw can yield. Index 262, the last entry, is
        // never drawn.
        in.Random = [](int bound) { return bound - 1; };
        BatchFill(all_, in);
        QCOMPARE(Decoded(2).RxTone, 261);
    }

    void randomSeeded() {
        const TBatchResult a =
            BatchFill(all_, Input(QStringLiteral("from=1 to=5 rt-random seed=7")));
        QVERIFY(a.UsedRandom);
        QCOMPARE(a.Seed, quint32(7));
        QStringList tones;
        for (int n = 1; n <= 5; ++n) {
            const TChannel ch = Decoded(n);
            QCOMPARE(ch.TxTone, ch.RxTone); // "Default" follows the drawn receive tone
            tones.append(QString::number(ch.RxTone));
        }
        // The generator is a plain 32-bit Mersenne Twister with rejection of the uneven top, so a
        // seed means the same tones with every compiler and library.
        QCOMPARE(tones, QStringList({"51", "152", "177", "80", "155"}));
        const auto first = all_.Image;
        // The image is rebuilt from the same fields and kFixedTime, so the second fill starts from
        // the same bytes as the first.
        NewImage(all_, kFixedTime);
        BatchFill(all_, Input(QStringLiteral("from=1 to=5 rt-random seed=7")));
        QVERIFY(all_.Image == first);
        BatchFill(all_, Input(QStringLiteral("from=1 to=5 rt-random seed=8")));
        // Only the seed differs from the previous fill, and the resulting image must differ too.
        QVERIFY(all_.Image != first);
    }

    // A failure part way leaves the configuration exactly as it was, Modified included.
    void throwLeavesUnchanged() {
        // Every channel is filled with a name first, so the state that must survive is not an
        // empty image.
        BatchFill(all_, Input(QStringLiteral("rx=150 name=KEEP")));
        all_.Modified = true;
        const TConfigState before = TConfigState::Of(all_);
        int draws = 0;
        TBatchInput in = Input(QStringLiteral("rx=145 rx-step=0.025 rt-random use-channel"));
        // rt-random alone makes one draw per channel, so the third draw fails while channel 3 is
        // being filled, after channels 1 and 2 were already done.
        in.Random = [&](int) {
            if (++draws == 3) {
                throw Error(QStringLiteral("no more numbers"));
            }
            return 1;
        };
        QVERIFY_THROWS_EXCEPTION(Error, BatchFill(all_, in));
        // The fill stops at the throw and makes no further draw.
        QCOMPARE(draws, 3);
        // The whole configuration must compare equal to the snapshot, including channels 1 and 2,
        // which were filled before the throw.
        QVERIFY(TConfigState::Of(all_) == before);
        QVERIFY(all_.Modified);
    }
};

KX5N_TEST_GUILESS_MAIN(TestBatchFill)
#include "tst_batchfill.moc"
