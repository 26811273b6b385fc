// The channel codec and the image routines: decoding normalises the record, field stores keep
// what they must, a fresh image has its defaults, settings are forced into range, identity and
// FM channels.
#include "Encodings.h"
#include "Errors.h"
#include "ImageCodec.h"
#include "TALL.h"
#include "TestMain.h"

#include <QLocale>
#include <QTest>

using namespace kx5n;

namespace {

// A fixed moment, so that the stamp NewImage writes can be compared with a known text.
const QDateTime kCodecFixedTime(QDate(2026, 3, 9), QTime(14, 5, 7));

// Rows write records as hex, and multi-byte counts come lowest byte first: 145.0 MHz is 29000 x 5
// kHz, which is 0x7148 and appears as 48 71.
QByteArray Hex(const char* hex) {
    return QByteArray::fromHex(hex);
}

// Flag fields in the order of their bits in byte 9.
int FlagBits(const TChannel& ch) {
    // Rebuilds byte 9 from the decoded booleans, with Epilogue in bit 0 up to Scrambler in bit 7,
    // so that a decoded channel can be compared with the raw byte. A result of 0xFF means every
    // flag reads true.
    return ch.Epilogue | ch.Vox << 1 | ch.TxStop << 2 | ch.BusyLock << 3 | ch.Wide << 4 |
           ch.HighPower << 5 | ch.Compander << 6 | ch.Scrambler << 7;
}

} // namespace

// Drives the channel codec and the image routines against one TALL image. init rebuilds that image
// before every test, so no test sees another test's writes.
class TestImageCodec : public QObject {
    Q_OBJECT

    TALL config_;

    // Record n starts at n * 16, so channel 1 starts at 0x010 and channel 5 at 0x050.
    quint8* Rec(int n) { return config_.Image.data() + n * 16; }

    // Copies a slice of the image so that it can be compared byte for byte with a Hex row.
    QByteArray Bytes(int offset, int size) {
        return QByteArray(reinterpret_cast<const char*>(config_.Image.data() + offset), size);
    }

    // Returns the text SetChannelField gives back, which is what the form would then show.
    QString Store(int n, int code, const QString& value) {
        return SetChannelField(config_, n, code, value);
    }

    // An unused channel only logs a warning and yields a default TChannel, so a test fails on the
    // values instead of stopping. Decoding may rewrite the record it reads.
    TChannel Decoded(int n) {
        TChannel ch;
        if (!DecodeChannel(config_, n, ch)) {
            qWarning("channel %d not in use", n);
        }
        return ch;
    }

private slots:
    // Every test starts from model 5N56, band code 0xF2 and limits of 134 to 174 MHz. The image is
    // zeroed before NewImage, so its output does not depend on the previous test. Tests that need
    // another model or a higher limit change it after this point.
    void init() {
        QLocale::setDefault(QLocale::c());
        config_.ModelCode = QStringLiteral("5N56");
        config_.BandCode = 0xF2;
        config_.LowerLimit = 134;
        config_.UpperLimit = 174;
        config_.Image.fill(0);
        NewImage(config_, kCodecFixedTime);
    }
    // Resets the locale after the tests that switch to German or Arabic, so that a failing test
    // cannot leave its locale for the next one.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // An erased record marked in use: out of band, offset above 70 MHz, shift read as none.
    void decodeErasedRecord_data() {
        // The model with the 5 kHz grid and the model without it must read an erased record alike.
        QTest::addColumn<QString>("model");
        QTest::newRow("5N56") << "5N56";
        QTest::newRow("5N46") << "5N46";
    }
    void decodeErasedRecord() {
        QFETCH(QString, model);
        config_.ModelCode = model;
        config_.Image[kEmptyMap] = 0xFE; // channel 1 in use, its record still all 0xFF
        TChannel ch;
        QVERIFY(DecodeChannel(config_, 1, ch));
        // An erased frequency lies outside 134 to 174 MHz, so it reads as the lower limit.
        QCOMPARE(ch.RxFreq, 134.0);
        QCOMPARE(ch.Offset, 0.0);
        QCOMPARE(int(ch.Shift), 1);
        QCOMPARE(ch.TxFreq, 134.0);
        QCOMPARE(ch.RxTone, 0);
        QCOMPARE(ch.TxTone, 0);
        QCOMPARE(FlagBits(ch), 0xFF);
        QCOMPARE(int(ch.ScanDel), 1);
        QCOMPARE(ch.Name, QString());
        // Decoding writes the normalised values back. The first five bytes now hold 134 MHz as
        // 21440 x 6.25 kHz (0x53C0), with the grid flag clear and 0x40 in the shift byte, while
        // bytes 5 to 15 stay 0xFF.
        QCOMPARE(Bytes(16, 5), Hex("C053000040"));
        QCOMPARE(Bytes(16 + 5, 11), QByteArray(11, char(0xFF)));
    }

    // Decoding normalises once: a second decode shows the same channel.
    void decodeIsStable_data() {
        // Each row is a record that decoding has to change: erased, out of band, a 5 kHz record on
        // a model without that grid, stray bits 4 to 6 in byte 2, and the frequency channel.
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("n");
        QTest::addColumn<QByteArray>("record"); // bytes 0..4
        QTest::newRow("erased") << "5N56" << 1 << Hex("FFFFFFFFFF");
        QTest::newRow("out of band, plus") << "5N56" << 1 << Hex("0000007840");
        QTest::newRow("5k record on 5N46") << "5N46" << 1 << Hex("4971807880");
        QTest::newRow("bits 4..6 set") << "5N56" << 1 << Hex("A05A706040");
        QTest::newRow("frequency channel, 5k record")
            << "5N56" << int(kVfoChannel) << Hex("4971807840");
    }
    void decodeIsStable() {
        QFETCH(QString, model);
        QFETCH(int, n);
        QFETCH(QByteArray, record);
        config_.ModelCode = model;
        config_.Image[kEmptyMap] = 0xFE;
        std::copy(record.begin(), record.end(), Rec(n));
        // The first decode may rewrite the record. The second decode reads that rewrite and must
        // give the same frequencies, or every look at a channel would move it.
        const TChannel first = Decoded(n);
        const TChannel second = Decoded(n);
        QCOMPARE(second.RxFreq, first.RxFreq);
        QCOMPARE(second.TxFreq, first.TxFreq);
        QCOMPARE(second.Offset, first.Offset);
        // The normalised receive frequency must lie within the band limits set in init.
        QVERIFY(first.RxFreq >= config_.LowerLimit && first.RxFreq <= config_.UpperLimit);
    }

    // A channel whose frequencies lie on both grids stays on the grid its record names: decoding
    // stores the same values again and must not move it, or a file written by the radio would
    // change by being looked at. A model without the 5 kHz grid is moved to 6.25 kHz.
    void decodeKeepsTheGrid_data() {
        // Bit 0x80 of byte 2 marks the 5 kHz grid; the other rows must come back byte for byte
        // unchanged.
        QTest::addColumn<QString>("model");
        QTest::addColumn<QByteArray>("record"); // bytes 0..4
        QTest::addColumn<QByteArray>("decoded");
        // 145.0 MHz = 29000 x 5 kHz = 23200 x 6.25 kHz; 0.6 MHz = 120 x 5 kHz = 96 x 6.25 kHz.
        QTest::newRow("5 kHz, simplex") << "5N56" << Hex("4871800000") << Hex("4871800000");
        QTest::newRow("5 kHz, plus 0.6") << "5N56" << Hex("4871807840") << Hex("4871807840");
        QTest::newRow("6.25 kHz, plus 0.6") << "5N56" << Hex("A05A006040") << Hex("A05A006040");
        // On 5N46 the same 145.0 MHz plus 0.6 becomes 23200 x 6.25 kHz (0x5AA0), with an offset of
        // 96 steps (0x60) and the flag clear.
        QTest::newRow("5 kHz on a model without it")
            << "5N46" << Hex("4871807840") << Hex("A05A006040");
    }
    void decodeKeepsTheGrid() {
        QFETCH(QString, model);
        QFETCH(QByteArray, record);
        QFETCH(QByteArray, decoded);
        config_.ModelCode = model;
        config_.Image[kEmptyMap] = 0xFE;
        std::copy(record.begin(), record.end(), Rec(1));
        // Only the write-back is checked here, so the decoded channel is dropped.
        Decoded(1);
        QCOMPARE(Bytes(16, 5), decoded);
        // ChannelGrid has to agree with the flag that decoding left in byte 2.
        QCOMPARE(ChannelGrid(config_, 1), int(decoded.at(2) & 0x80 ? kGrid5k : kGrid6k25));
    }

    // A channel moves to the grid asked for only where the model has it and both frequencies
    // lie on it; its frequencies never change.
    void moveChannelToGrid_data() {
        // Each row stores rx and tx, asks for a grid and gives the bytes expected afterwards. The
        // expected grid is read from bit 0x80 of those bytes, so a refused move expects the
        // current grid back.
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("rx");
        QTest::addColumn<QString>("tx");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArray>("record"); // bytes 0..4 afterwards
        QTest::newRow("simplex to 5 kHz") << "5N56"
                                          << "145.0"
                                          << "145.0" << kGrid5k << Hex("4871800000");
        QTest::newRow("plus 0.6 to 5 kHz") << "5N56"
                                           << "145.0"
                                           << "145.6" << kGrid5k << Hex("4871807840");
        // The transmit frequency 145.005 is no multiple of 6.25 kHz, so the request is refused.
        // The record stays on 5 kHz with an offset of one 5 kHz step.
        QTest::newRow("back to 6.25 kHz") << "5N56"
                                          << "145.0"
                                          << "145.005" << kGrid6k25 << Hex("4871800140");
        // 145.00625 is no multiple of 5 kHz, so the record keeps the flag clear.
        QTest::newRow("receive on 6.25 kHz only") << "5N56"
                                                  << "145.00625"
                                                  << "145.00625" << kGrid5k << Hex("A15A000000");
        QTest::newRow("transmit on 6.25 kHz only") << "5N56"
                                                   << "145.0"
                                                   << "145.00625" << kGrid5k << Hex("A05A000140");
        // 5N46 has no 5 kHz grid, so a request for it ends on 6.25 kHz.
        QTest::newRow("model without 5 kHz") << "5N46"
                                             << "145.0"
                                             << "145.0" << kGrid5k << Hex("A05A000000");
    }
    void moveChannelToGrid() {
        QFETCH(QString, model);
        QFETCH(QString, rx);
        QFETCH(QString, tx);
        QFETCH(int, mode);
        QFETCH(QByteArray, record);
        config_.ModelCode = model;
        Store(6, fcRxFreq, rx);
        Store(6, fcTxFreq, tx);
        // MoveChannelToGrid returns the grid the channel ends on, whether or not the move
        // happened.
        QCOMPARE(MoveChannelToGrid(config_, 6, mode),
                 int(record.at(2) & 0x80 ? kGrid5k : kGrid6k25));
        QCOMPARE(Bytes(6 * 16, 5), record);
        const TChannel ch = Decoded(6);
        QCOMPARE(FormatFreq(ch.RxFreq), FormatFreq(rx.toDouble()));
        QCOMPARE(FormatFreq(ch.TxFreq), FormatFreq(tx.toDouble()));
    }

    // Decoding may rewrite bytes, but it must not mark the configuration as changed.
    void decodeNeverSetsModified() {
        config_.Modified = false;
        config_.Image[kEmptyMap] = 0xFE;
        Decoded(1);
        QVERIFY(!config_.Modified);
    }

    void storeIntoEmptyChannel() {
        // A fresh image marks every memory channel unused.
        QVERIFY(!ChannelInUse(config_, 3));
        // A trailing MHz is accepted and the text comes back with five decimals. Storing the
        // receive frequency is what puts the channel in use.
        QCOMPARE(Store(3, fcRxFreq, QStringLiteral("145.5MHz")), QStringLiteral("145.50000"));
        QVERIFY(ChannelInUse(config_, 3));
        // Only bytes 0 to 2 are written, and the rest of the record stays erased.
        QCOMPARE(Bytes(3 * 16 + 3, 13), QByteArray(13, char(0xFF)));

        const TChannel ch = Decoded(3);
        QCOMPARE(ch.RxFreq, 145.5);
        QCOMPARE(ch.TxFreq, 145.5);
        QCOMPARE(ch.Offset, 0.0);
        QCOMPARE(int(ch.Shift), 0);
        QCOMPARE(ch.RxTone, 0);
        QCOMPARE(FlagBits(ch), 0xFF);
        // Decoding turned the erased offset and shift bytes into zero, which is simplex with no
        // offset.
        QCOMPARE(Bytes(3 * 16 + 3, 2), Hex("0000"));
    }

    void deleteChannel() {
        Store(5, fcRxFreq, QStringLiteral("145.5"));
        Store(5, fcName, QStringLiteral("AB"));
        // An empty receive text deletes the channel and gives back an empty text.
        QCOMPARE(Store(5, fcRxFreq, QString()), QString());
        // Channel 5 is bit 4 of the first map byte, and a set bit means unused.
        QVERIFY(config_.Image[kEmptyMap] & 0x10);
        QCOMPARE(Bytes(0x050, 16), QByteArray(16, char(0xFF)));

        TChannel ch;
        ch.Name = QStringLiteral("keep");
        // Decoding a deleted channel returns false and leaves the caller's TChannel as it was, its
        // name included.
        QVERIFY(!DecodeChannel(config_, 5, ch));
        QCOMPARE(ch.Name, QStringLiteral("keep"));
    }

    // A new receive frequency keeps the transmit frequency: shift and offset are derived again.
    void rxChangeKeepsTx_data() {
        // Each row sets rx, offset and shift and then stores newRx. The transmit frequency must
        // stay, and shift and offset are derived from it. For example, 145.0 plus 0.6 transmits on
        // 145.6; with rx at 146.0 that becomes 0.4 below, shift 2.
        QTest::addColumn<QString>("rx");
        QTest::addColumn<QString>("shift");
        QTest::addColumn<QString>("offset");
        QTest::addColumn<QString>("newRx");
        QTest::addColumn<int>("newShift");
        QTest::addColumn<double>("newOffset");
        QTest::addColumn<double>("tx");
        const auto row = [](const char* name, const char* rx, const char* shift, const char* offset,
                            const char* newRx, int newShift, double newOffset, double tx) {
            QTest::newRow(name) << QString::fromLatin1(rx) << QString::fromLatin1(shift)
                                << QString::fromLatin1(offset) << QString::fromLatin1(newRx)
                                << newShift << newOffset << tx;
        };
        row("plus stays plus", "145.0", "1", "0.6", "145.2", 1, 0.4, 145.6);
        row("plus turns minus", "145.0", "1", "0.6", "146.0", 2, 0.4, 145.6);
        row("onto the transmit frequency", "145.0", "1", "0.6", "145.6", 0, 0.0, 145.6);
        row("minus turns plus", "145.0", "2", "0.6", "144.0", 1, 0.4, 144.4);
        // A simplex channel transmits on 145.0, and that is kept as well: rx 146.0 gives minus
        // 1.0.
        row("simplex keeps its transmit frequency too", "145.0", "0", "0", "146.0", 2, 1.0, 145.0);
        // 430.0 plus 5.00625 transmits on 435.00625, so moving rx to 435.0 leaves an offset of one
        // 6.25 kHz step.
        row("6.25k transmit", "430.0", "1", "5.00625", "435.0", 1, 0.00625, 435.00625);
    }
    void rxChangeKeepsTx() {
        QFETCH(QString, rx);
        QFETCH(QString, shift);
        QFETCH(QString, offset);
        QFETCH(QString, newRx);
        QFETCH(int, newShift);
        QFETCH(double, newOffset);
        QFETCH(double, tx);
        // The 430 MHz row needs an upper limit above the 174 MHz set in init.
        config_.UpperLimit = 520;
        // The first store puts the channel in use, and the last one is the change under test.
        Store(7, fcRxFreq, rx);
        Store(7, fcOffset, offset);
        Store(7, fcShift, shift);
        Store(7, fcRxFreq, newRx);

        const TChannel ch = Decoded(7);
        QCOMPARE(int(ch.Shift), newShift);
        QCOMPARE(ch.Offset, newOffset);
        QCOMPARE(ch.TxFreq, tx);
    }

    void rxIsRoundedOntoTheGrid_data() {
        // 5N56 has both grids and 5N46 only 6.25 kHz. The grid flag in the record is checked
        // together with the text that comes back.
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("grid5k");
        const auto row = [](const char* model, const char* text, const char* stored, bool grid5k) {
            // Each row is named from its model and text, for example "5N56 145.0025".
            QTest::addRow("%s %s", model, text)
                << QString::fromLatin1(model) << QString::fromLatin1(text)
                << QString::fromLatin1(stored) << grid5k;
        };
        row("5N56", "145.0025", "145.00000", false); // a tie goes to 6.25 kHz
        row("5N56", "145.005", "145.00500", true);
        // On a model without 5 kHz, 145.005 goes to the nearest 6.25 kHz multiple, 145.00625.
        row("5N46", "145.005", "145.00625", false);
        row("5N56", "145.0075", "145.00625", false); // smaller remainder on 6.25 kHz
    }
    void rxIsRoundedOntoTheGrid() {
        QFETCH(QString, model);
        QFETCH(QString, text);
        QFETCH(QString, stored);
        QFETCH(bool, grid5k);
        config_.ModelCode = model;
        QCOMPARE(Store(2, fcRxFreq, text), stored);
        // Bit 0x80 of byte 2 must name the grid the stored value was rounded to.
        QCOMPARE(bool(Rec(2)[2] & 0x80), grid5k);
        QCOMPARE(Decoded(2).RxFreq, stored.toDouble());
    }

    void txFreq_data() {
        // Each row stores a transmit text on a channel that receives on 145.0 MHz. The stored
        // text, shift and offset follow from the difference.
        QTest::addColumn<QString>("tx");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("shift");
        QTest::addColumn<double>("offset");
        QTest::newRow("above") << "145.6"
                               << "145.60000" << 1 << 0.6;
        QTest::newRow("below") << "144.4"
                               << "144.40000" << 2 << 0.6;
        QTest::newRow("same") << "145.0"
                              << "145.00000" << 0 << 0.0;
        // An empty transmit text means transmitting on the receive frequency.
        QTest::newRow("empty means same") << ""
                                          << "145.00000" << 0 << 0.0;
        QTest::newRow("on 6.25k only") << "145.00625"
                                       << "145.00625" << 1 << 0.00625;
        // 145.00313 lies 0.00187 MHz from the 5 kHz point 145.005 but more than 0.003 MHz from any
        // 6.25 kHz point, so it goes to 5 kHz. The receive frequency 145.0 lies on both grids, so
        // the record moves with it.
        QTest::newRow("off both grids goes 5k") << "145.00313"
                                                << "145.00500" << 1 << 0.005;
        QTest::newRow("moves receive onto 5k") << "145.005"
                                               << "145.00500" << 1 << 0.005;
    }
    void txFreq() {
        QFETCH(QString, tx);
        QFETCH(QString, stored);
        QFETCH(int, shift);
        QFETCH(double, offset);
        Store(9, fcRxFreq, QStringLiteral("145.0"));
        Rec(9)[2] |= 0x30; // bits that only the receive store may clear
        QCOMPARE(Store(9, fcTxFreq, tx), stored);
        // The transmit store leaves bits 4 to 6 of byte 2 as they were: 0x30 set and 0x40 clear.
        QCOMPARE(Rec(9)[2] & 0x70, 0x30);

        const TChannel ch = Decoded(9);
        QCOMPARE(ch.RxFreq, 145.0);
        QCOMPARE(int(ch.Shift), shift);
        QCOMPARE(ch.Offset, offset);
        QCOMPARE(ch.TxFreq, stored.toDouble());
    }

    void vfoRxFollowsStepCode_data() {
        // The frequency channel rounds by the step code in the settings rather than to the nearer
        // grid. 145.0025 becomes 145.005 with a 5 kHz step, and 145.0 with a 6.25 or 25 kHz step.
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("stepCode");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("byte2");
        QTest::newRow("5 kHz step") << "5N56" << 5 << "145.00500" << 0x80;
        QTest::newRow("6.25 kHz step") << "5N56" << 0 << "145.00000" << 0x00;
        QTest::newRow("25 kHz step, either") << "5N56" << 2 << "145.00000" << 0x00;
        // 5N46 lacks the 5 kHz grid, so step code 5 still gives 6.25 kHz.
        QTest::newRow("5 kHz step, other model") << "5N46" << 5 << "145.00000" << 0x00;
    }
    void vfoRxFollowsStepCode() {
        QFETCH(QString, model);
        QFETCH(int, stepCode);
        QFETCH(QString, stored);
        QFETCH(int, byte2);
        config_.ModelCode = model;
        config_.Image[kStepCodeOffset] = quint8(stepCode);
        Rec(kVfoChannel)[2] = 0x7F; // the whole byte is rewritten
        QCOMPARE(Store(kVfoChannel, fcRxFreq, QStringLiteral("145.0025")), stored);
        // The bits 4 to 6 set by the 0x7F written above come back clear, so only the grid flag
        // remains in the upper half.
        QCOMPARE(Rec(kVfoChannel)[2] & 0xF0, byte2);
    }

    void vfoEmptyRxStoresNothing() {
        // On the frequency channel an empty receive text neither deletes the channel nor changes
        // any byte.
        const auto before = config_.Image;
        QCOMPARE(Store(kVfoChannel, fcRxFreq, QString()), QString());
        QVERIFY(config_.Image == before);
        QVERIFY(ChannelInUse(config_, kVfoChannel));
    }

    // On the frequency channel a 5 kHz offset moves a receive frequency that lies on both grids
    // onto the 5 kHz grid, so that the pair stays representable.
    void vfoOffsetMovesReceiveGrid() {
        // 145.0 is stored on the frequency channel with the flag clear.
        Store(kVfoChannel, fcRxFreq, QStringLiteral("145.0"));
        QCOMPARE(Rec(kVfoChannel)[2] & 0x80, 0);
        QCOMPARE(Store(kVfoChannel, fcOffset, QStringLiteral("0.005")), QStringLiteral("0.00500"));
        // A 5 kHz offset cannot be counted in 6.25 kHz steps, so the record flips to 5 kHz. 145.0
        // is a multiple of both, so receive keeps its value.
        QCOMPARE(Rec(kVfoChannel)[2] & 0x80, 0x80);
        Store(kVfoChannel, fcShift, QStringLiteral("1"));
        const TChannel ch = Decoded(kVfoChannel);
        QCOMPARE(ch.RxFreq, 145.0);
        QCOMPARE(ch.TxFreq, 145.005);
    }

    // Decoding re-rounds the frequency channel by the step code; the offset keeps its value
    // even when the grid flag of the record flips.
    void vfoDecodeKeepsOffsetValue_data() {
        // Each row gives a step code, raw bytes 0 to 4 of the frequency channel, and the receive
        // frequency and offset expected after decoding.
        QTest::addColumn<int>("stepCode");
        QTest::addColumn<QByteArray>("record"); // bytes 0..4
        QTest::addColumn<double>("rx");
        QTest::addColumn<double>("offset");
        // 145.005 MHz = 29001 x 5 kHz, offset 0.6 MHz = 120 x 5 kHz, shift plus.
        QTest::newRow("5k record, 6.25k step") << 0 << Hex("4971807840") << 145.00625 << 0.6;
        QTest::newRow("5k record, 5k step") << 5 << Hex("4971807840") << 145.005 << 0.6;
        // 145.0 MHz = 23200 x 6.25 kHz, offset 0.6 MHz = 96 x 6.25 kHz.
        QTest::newRow("6.25k record, 5k step") << 5 << Hex("A05A006040") << 145.0 << 0.6;
    }
    void vfoDecodeKeepsOffsetValue() {
        QFETCH(int, stepCode);
        QFETCH(QByteArray, record);
        QFETCH(double, rx);
        QFETCH(double, offset);
        config_.Image[kStepCodeOffset] = quint8(stepCode);
        std::copy(record.begin(), record.end(), Rec(kVfoChannel));
        const TChannel ch = Decoded(kVfoChannel);
        QCOMPARE(ch.RxFreq, rx);
        QCOMPARE(ch.Offset, offset);
        QCOMPARE(int(ch.Shift), 1);
        // Transmit is receive plus offset because every row has shift plus.
        QCOMPARE(ch.TxFreq, rx + offset);
    }

    // A new step moves the frequency channel onto its grid and keeps the offset's value, even
    // where the record's grid flag flips and the offset bits count in the other unit.
    void setFrequencyStep_data() {
        // Bytes before and after changing the step, for the frequency channel record.
        QTest::addColumn<int>("stepCode");
        QTest::addColumn<QByteArray>("record"); // bytes 0..4 before
        QTest::addColumn<QByteArray>("stored"); // bytes 0..4 after
        // 145.005 MHz = 29001 x 5 kHz, offset 0.6 MHz = 120 x 5 kHz, shift plus.
        QTest::newRow("5k record, 6.25k step") << 0 << Hex("4971807840") << Hex("A15A006040");
        // A record that already lies on the grid of the step is left as it is.
        QTest::newRow("5k record, 5k step") << 5 << Hex("4971807840") << Hex("4971807840");
        // 145.0 MHz = 23200 x 6.25 kHz, offset 0.6 MHz = 96 x 6.25 kHz.
        QTest::newRow("6.25k record, 5k step") << 5 << Hex("A05A006040") << Hex("4871807840");
        // 145.0 MHz lies on the 25 kHz step, and the record stays on 6.25 kHz.
        QTest::newRow("6.25k record, 25k step") << 2 << Hex("A05A006040") << Hex("A05A006040");
        // Out of band (0x000001 x 6.25 kHz): the lower limit, 134 MHz, on the new grid.
        QTest::newRow("out of band, 5k step") << 5 << Hex("0100000000") << Hex("B068800000");
    }
    // In the out-of-band row the frequency becomes 134 MHz, which is 26800 x 5 kHz (0x68B0), with
    // the grid flag set, giving B0 68 80.
    void setFrequencyStep() {
        QFETCH(int, stepCode);
        QFETCH(QByteArray, record);
        QFETCH(QByteArray, stored);
        std::copy(record.begin(), record.end(), Rec(kVfoChannel));
        // SetFrequencyStep both writes the step code and moves the frequency channel record.
        SetFrequencyStep(config_, stepCode);
        QCOMPARE(int(config_.Image[kStepCodeOffset]), stepCode);
        QCOMPARE(Bytes(kVfoChannel * 16, 5), stored);
    }

    void storeVfoReceive_data() {
        // Each row starts from 145.0 MHz plus 0.6 on 6.25 kHz, which is A05A006040.
        QTest::addColumn<int>("stepCode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QByteArray>("stored"); // bytes 0..4, from 145.0 MHz, 0.6 MHz plus
        // 146.5 MHz is 23440 x 6.25 kHz (0x5B90), and the offset stays 96 steps.
        QTest::newRow("6.25k step") << 0 << "146.5"
                                    << "146.50000" << Hex("905B006040");
        // 146.505 MHz is 29301 x 5 kHz (0x7275). The flag flips, and the 0.6 MHz offset is counted
        // again as 120 x 5 kHz (0x78).
        QTest::newRow("5k step flips the flag") << 5 << "146.505"
                                                << "146.50500" << Hex("7572807840");
        // An empty text comes back empty and leaves the record as it was.
        QTest::newRow("empty keeps the record") << 5 << ""
                                                << "" << Hex("A05A006040");
    }
    void storeVfoReceive() {
        QFETCH(int, stepCode);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QByteArray, stored);
        const QByteArray record = Hex("A05A006040");
        std::copy(record.begin(), record.end(), Rec(kVfoChannel));
        config_.Image[kStepCodeOffset] = quint8(stepCode);
        QCOMPARE(StoreVfoReceive(config_, typed), shown);
        QCOMPARE(Bytes(kVfoChannel * 16, 5), stored);
    }

    // What the channel form shows for a typed frequency is what the channel then stores.
    void roundChannelFrequency_data() {
        // A receive of zero means the typed value is itself a receive frequency. Otherwise the
        // typed value is a transmit frequency, rounded onto the grid of that receive frequency.
        QTest::addColumn<QString>("model");
        QTest::addColumn<double>("typed");
        QTest::addColumn<double>("receive"); // 0: the typed value is a receive frequency
        QTest::addColumn<double>("rounded");
        QTest::newRow("rx on 6.25k") << "5N56" << 145.00625 << 0.0 << 145.00625;
        QTest::newRow("rx on 5k") << "5N56" << 145.005 << 0.0 << 145.005;
        QTest::newRow("rx nearer 5k") << "5N56" << 145.0051 << 0.0 << 145.005;
        QTest::newRow("rx on 5k, no 5k grid") << "5N46" << 145.005 << 0.0 << 145.00625;
        // 145.00625, typed as transmit against a receive of 145.005, goes to the 5 kHz grid and so
        // to 145.005.
        QTest::newRow("tx onto 5k rx grid") << "5N56" << 145.00625 << 145.005 << 145.005;
        QTest::newRow("tx onto 6.25k rx grid") << "5N56" << 145.005 << 145.00625 << 145.00625;
        QTest::newRow("tx on both grids") << "5N56" << 145.1 << 145.0 << 145.1;
    }
    void roundChannelFrequency() {
        QFETCH(QString, model);
        QFETCH(double, typed);
        QFETCH(double, receive);
        QFETCH(double, rounded);
        config_.ModelCode = model;
        const std::optional<double> rx = receive == 0 ? std::nullopt : std::optional(receive);
        // Comparing through FormatFreq matches the five decimals the form shows.
        QCOMPARE(FormatFreq(RoundChannelFrequency(config_, typed, rx)), FormatFreq(rounded));
    }

    // A memory channel's offset keeps the receive grid: 5 kHz is rounded onto 6.25 kHz.
    void memoryOffsetKeepsReceiveGrid() {
        Store(4, fcRxFreq, QStringLiteral("145.0"));
        // A memory channel rounds its offset onto the 6.25 kHz grid of its receive frequency
        // instead of moving the record, as the frequency channel does.
        QCOMPARE(Store(4, fcOffset, QStringLiteral("0.005")), QStringLiteral("0.00625"));
        QCOMPARE(Rec(4)[2] & 0x80, 0);
    }

    void offsetKeepsShiftBits() {
        Store(4, fcRxFreq, QStringLiteral("145.0"));
        Store(4, fcShift, QStringLiteral("2"));
        // An empty offset stores zero.
        QCOMPARE(Store(4, fcOffset, QString()), QStringLiteral("0.00000"));
        // Byte 4 keeps the shift in its top bits, 0x80 for minus here, and the offset store clears
        // only the rest.
        QCOMPARE(Rec(4)[4], quint8(0x80));
        QCOMPARE(Store(4, fcOffset, QStringLiteral("10")), QStringLiteral("10.00000"));
        QCOMPARE(int(Decoded(4).Shift), 2);
    }

    // An offset whose count does not fit the record's 14 bits is stored as none rather than cut
    // to a wrong offset that would move the transmit frequency.
    void offsetBeyondFourteenBits_data() {
        // The offset is counted in 6.25 kHz steps in 14 bits. 16383 x 6.25 kHz = 102.39375 MHz is
        // the largest; 102.4 MHz needs 16384. 104.4 MHz is 16704 steps, and cut to 14 bits that
        // leaves 320, which would read as 2.0 MHz.
        QTest::addColumn<QString>("offset");
        QTest::addColumn<QString>("stored");
        QTest::newRow("largest count") << "102.39375"
                                       << "102.39375";
        QTest::newRow("one count more") << "102.4"
                                        << "0.00000";
        QTest::newRow("would read as 2 MHz") << "104.4"
                                             << "0.00000";
        // A negative offset is stored as none as well.
        QTest::newRow("negative") << "-0.6"
                                  << "0.00000";
    }
    void offsetBeyondFourteenBits() {
        QFETCH(QString, offset);
        QFETCH(QString, stored);
        Store(4, fcRxFreq, QStringLiteral("145.0"));
        Store(4, fcShift, QStringLiteral("1"));
        QCOMPARE(Store(4, fcOffset, offset), stored);
        // The shift bits stay at plus, 0x40.
        QCOMPARE(Rec(4)[4] & 0xC0, 0x40);
    }

    // Moving the receive frequency far from the kept transmit frequency gives an offset the
    // record cannot hold; the channel then transmits on its receive frequency.
    void rxFarFromTx() {
        // The upper limit is raised so that 250 MHz is a valid receive frequency.
        config_.UpperLimit = 520;
        Store(7, fcRxFreq, QStringLiteral("145.0"));
        Store(7, fcOffset, QStringLiteral("0.6"));
        Store(7, fcShift, QStringLiteral("1"));
        // Keeping transmit on 145.6 would need 250.0 - 145.6 = 104.4 MHz, which does not fit 14
        // bits, so the offset becomes none.
        Store(7, fcRxFreq, QStringLiteral("250.0"));
        const TChannel ch = Decoded(7);
        QCOMPARE(ch.RxFreq, 250.0);
        QCOMPARE(ch.Offset, 0.0);
        QCOMPARE(ch.TxFreq, 250.0);
    }

    void shiftCode_data() {
        // Any number is accepted as shift text. The rows show which codes decode as none, plus or
        // minus.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("shift");
        QTest::newRow("none") << "0" << 0;
        QTest::newRow("plus") << "1" << 1;
        QTest::newRow("minus") << "2" << 2;
        QTest::newRow("3 reads as none") << "3" << 0;
        QTest::newRow("kept to 8 bits") << "6" << 2;
    }
    void shiftCode() {
        QFETCH(QString, text);
        QFETCH(int, shift);
        Store(4, fcRxFreq, QStringLiteral("145.0"));
        Store(4, fcOffset, QStringLiteral("0.6"));
        Store(4, fcShift, text);
        QCOMPARE(Rec(4)[3], quint8(0x60)); // offset bits untouched: 96 x 6.25 kHz
        QCOMPARE(int(Decoded(4).Shift), shift);
    }

    void tones_data() {
        // Each tone is a pair of bytes, kind then index. Tone code 13 stores 01 0C, and DCS
        // position 85 stores 0x54, which is 84, so the index counts from zero. -1 stores 01 FE and
        // reads back as 1.
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("decoded");
        QTest::newRow("rx CTCSS") << int(fcRxTone) << "13" << Hex("010C") << 13;
        QTest::newRow("rx DCS position 85") << int(fcRxTone) << "135" << Hex("0254") << 135;
        QTest::newRow("tx DCS position 86") << int(fcTxTone) << "136" << Hex("0255") << 136;
        QTest::newRow("tx DCS inverted") << int(fcTxTone) << "262" << Hex("0369") << 262;
        QTest::newRow("nothing selected") << int(fcRxTone) << "-1" << Hex("01FE") << 1;
        QTest::newRow("none") << int(fcTxTone) << "0" << Hex("00FF") << 0;
    }
    void tones() {
        QFETCH(int, code);
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(int, decoded);
        Store(6, fcRxFreq, QStringLiteral("145.0"));
        Store(6, code, text);
        // The receive tone sits in bytes 5 and 6, the transmit tone in bytes 7 and 8.
        const int at = code == fcRxTone ? 5 : 7;
        QCOMPARE(Bytes(6 * 16 + at, 2), bytes);
        const TChannel ch = Decoded(6);
        QCOMPARE(code == fcRxTone ? ch.RxTone : ch.TxTone, decoded);
        // Storing one tone leaves the other at zero.
        QCOMPARE(code == fcRxTone ? ch.TxTone : ch.RxTone, 0);
    }

    void flagCodes_data() {
        // Each code owns one bit of byte 9, in the same order as FlagBits.
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("bit");
        QTest::newRow("TX Stop") << int(fcTxStop) << 2;
        QTest::newRow("Busy Lock") << int(fcBusyLock) << 3;
        QTest::newRow("W/N") << int(fcWide) << 4;
        QTest::newRow("TX Power") << int(fcPower) << 5;
        QTest::newRow("Compander") << int(fcCompander) << 6;
        QTest::newRow("Scrambler") << int(fcScrambler) << 7;
        QTest::newRow("Epilogue") << int(fcEpilogue) << 0;
        QTest::newRow("Vox") << int(fcVox) << 1;
    }
    void flagCodes() {
        QFETCH(int, code);
        QFETCH(int, bit);
        Store(8, fcRxFreq, QStringLiteral("145.0"));
        // Byte 9 is cleared so that the stored bit is the only one set.
        Rec(8)[9] = 0;
        Store(8, code, QStringLiteral("1"));
        QCOMPARE(int(Rec(8)[9]), 1 << bit);
        QCOMPARE(FlagBits(Decoded(8)), 1 << bit);

        Rec(8)[9] = 0xFF;
        Store(8, code, QStringLiteral("Yes")); // only "1" sets
        // Any text other than "1" clears the bit and leaves the other seven set.
        QCOMPARE(int(Rec(8)[9]), 0xFF & ~(1 << bit));
    }

    void scanBit_data() {
        // The scan bit of channel n sits in byte 0x730 + (n - 1) / 8, bit (n - 1) % 8. Channel 108
        // gives 0x730 + 13 = 0x73D, bit 3.
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("bit");
        QTest::newRow("channel 1") << 1 << 0x730 << 0;
        QTest::newRow("channel 9") << 9 << 0x731 << 0;
        QTest::newRow("channel 108") << 108 << 0x73D << 3;
        QTest::newRow("frequency channel") << int(kVfoChannel) << 0x73D << 5;
    }
    void scanBit() {
        QFETCH(int, n);
        QFETCH(int, offset);
        QFETCH(int, bit);
        Store(n, fcRxFreq, QStringLiteral("145.0"));
        Store(n, fcScan, QStringLiteral("0"));
        // Storing "0" clears only that bit, in a byte that is otherwise 0xFF, and reads back as
        // ScanDel 0.
        QCOMPARE(config_.Image[std::size_t(offset)], quint8(0xFF & ~(1 << bit)));
        QCOMPARE(int(Decoded(n).ScanDel), 0);
        Store(n, fcScan, QStringLiteral("1"));
        QCOMPARE(config_.Image[std::size_t(offset)], quint8(0xFF));
        QCOMPARE(int(Decoded(n).ScanDel), 1);
    }

    void names_data() {
        // A name takes six bytes from byte 10, one code per character, padded with 0xFF. Longer
        // texts are cut to six.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("decoded");
        QTest::newRow("two letters") << "AB" << Hex("0E0FFFFFFFFF") << "AB";
        QTest::newRow("eight characters") << "ABCDEFGH" << Hex("0E0F10111213") << "ABCDEF";
        QTest::newRow("all classes") << "9 -*+Z" << Hex("090A0B0C0D27") << "9 -*+Z";
        // Lower-case letters are stored as the code that reads back as a space.
        QTest::newRow("lower case as space") << "ab" << Hex("0A0AFFFFFFFF") << "  ";
        QTest::newRow("empty") << "" << Hex("FFFFFFFFFFFF") << "";
    }
    void names() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, decoded);
        Store(10, fcRxFreq, QStringLiteral("145.0"));
        // A six-letter name is stored first, so the rows also show that a shorter name overwrites
        // every byte.
        Store(10, fcName, QStringLiteral("ZZZZZZ"));
        Store(10, fcName, text);
        QCOMPARE(Bytes(10 * 16 + 10, 6), bytes);
        QCOMPARE(Decoded(10).Name, decoded);
    }

    void nameSkipsInvalidCodesAnywhere() {
        Store(10, fcRxFreq, QStringLiteral("145.0"));
        // 0xFF and 0x28 are not read as characters and are dropped wherever they stand, so the
        // name reads "AB ".
        const QByteArray raw = Hex("FF0E280FFF0A");
        std::copy(raw.begin(), raw.end(), Rec(10) + 10);
        QCOMPARE(Decoded(10).Name, QStringLiteral("AB "));
    }

    // A text that is no number throws before anything is written.
    void nonNumberLeavesRecord_data() {
        // The rows cover each numeric field on a used channel, an unused channel and the frequency
        // channel.
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("rx of a used channel") << 11 << int(fcRxFreq) << "abc";
        // Comparing the whole image also shows that the failed store does not mark the unused
        // channel as in use.
        QTest::newRow("rx of an empty channel") << 12 << int(fcRxFreq) << "145..5";
        QTest::newRow("rx of the frequency channel") << int(kVfoChannel) << int(fcRxFreq) << "x";
        QTest::newRow("tx") << 11 << int(fcTxFreq) << "145.5x";
        QTest::newRow("offset") << 11 << int(fcOffset) << "0,6";
        QTest::newRow("shift") << 11 << int(fcShift) << "plus";
        QTest::newRow("rx tone") << 11 << int(fcRxTone) << "67.0";
        QTest::newRow("tx tone") << 11 << int(fcTxTone) << "";
    }
    void nonNumberLeavesRecord() {
        QFETCH(int, n);
        QFETCH(int, code);
        QFETCH(QString, text);
        // Channel 11 is put in use before the copy is taken, so the comparison covers only the
        // failed store.
        Store(11, fcRxFreq, QStringLiteral("145.0"));
        const auto before = config_.Image;
        try {
            SetChannelField(config_, n, code, text);
            QFAIL("no ConvertError");
        } catch (const ConvertError& e) {
            // The message has to quote the text that failed.
            QVERIFY2(e.message().contains(text), qPrintable(e.message()));
        }
        QVERIFY(config_.Image == before);
    }

    void channelNumbers_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("valid");
        QTest::newRow("0") << 0 << false;
        QTest::newRow("1") << 1 << true;
        QTest::newRow("108") << 108 << true;
        QTest::newRow("109") << 109 << false;
        QTest::newRow("110") << 110 << true;
        QTest::newRow("111") << 111 << false;
    }
    void channelNumbers() {
        QFETCH(int, n);
        QFETCH(bool, valid);
        // With every map bit clear, the result depends only on the channel number.
        config_.Image[kEmptyMap] = 0;
        config_.Image[kEmptyMap + 13] = 0; // the bits past channel 108 say nothing
        QCOMPARE(ChannelInUse(config_, n), valid);
        if (!valid) {
            const auto before = config_.Image;
            // A number that is not valid throws Error and writes nothing.
            QVERIFY_THROWS_EXCEPTION(
                Error, SetChannelField(config_, n, fcRxFreq, QStringLiteral("145.0")));
            QVERIFY(config_.Image == before);
        }
    }

    void unknownFieldCodeThrows() {
        // Field code 16 is not one that SetChannelField accepts, so it throws.
        QVERIFY_THROWS_EXCEPTION(Error, SetChannelField(config_, 1, 16, QStringLiteral("1")));
    }

    // In a comma locale the texts that come back use the comma and decode to the same value.
    void commaLocale() {
        // German uses a comma as its decimal separator, both on input and in the texts that come
        // back.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(Store(1, fcRxFreq, QStringLiteral("145,50000")), QStringLiteral("145,50000"));
        QCOMPARE(Store(1, fcTxFreq, QStringLiteral("146,1")), QStringLiteral("146,10000"));
        const TChannel ch = Decoded(1);
        QCOMPARE(ch.RxFreq, 145.5);
        // 146.1 - 145.5 gives a plus offset of 0.6.
        QCOMPARE(ch.Offset, 0.6);
        QCOMPARE(ch.TxFreq, 146.1);
    }

    void newImageDefaults() {
        // The image is filled with 0x11 first, so any byte NewImage leaves alone still shows 0x11,
        // as 0x7F0 to 0x7FF must.
        config_.Image.fill(0x11);
        NewImage(config_, kCodecFixedTime);
        const SettingRule* rules = SettingRules();
        for (int i = 0; i < kSettingsSize; ++i) {
            const SettingRule& rule = rules[i];
            // Rules lie one per byte from kSettingsBase onwards, in order.
            QCOMPARE(rule.Offset, kSettingsBase + i);
            // "Chs Mode" is on view: its list shows the first entry, not nothing.
            const quint8 expected = rule.Offset == 0x745 ? quint8(0)
                                    : rule.Max == 255    ? quint8(0xFF)
                                                         : rule.Default;
            // Lists whose Max is 255 start blank at 0xFF, and all others start at their default. A
            // failure prints the offset in hex.
            QVERIFY2(config_.Image[std::size_t(rule.Offset)] == expected,
                     qPrintable(QString::number(rule.Offset, 16)));
        }
        // Bytes of no list and of hidden lists stay as a blank radio holds them.
        for (int offset : {0x746, 0x75E, 0x75F}) {
            QCOMPARE(config_.Image[std::size_t(offset)], quint8(0xFF));
        }
        QCOMPARE(int(config_.Image[0x756]), 2);
        QCOMPARE(int(config_.Image[0x75A]), 12);
        // The serial bytes stay blank.
        QCOMPARE(Bytes(kSerialBase, kSerialSize), QByteArray(16, char(0xFF)));
        // The identity is "P", then the model, the band code and two zero bytes. For the standard
        // band 0xF2 the limit bytes that follow stay 0xFF.
        QCOMPARE(Bytes(0x770, 8), QByteArray("P5N56\xF2\0\0", 8));
        QCOMPARE(Bytes(0x778, 8), QByteArray(8, char(0xFF)));
        QCOMPARE(FormatStamp(config_.Image.data() + kStampBase),
                 QStringLiteral("2026-03-09 14:05:07"));
        QCOMPARE(Bytes(0x7F0, 16), QByteArray(16, char(0x11)));
        // Everything from 0x797 up to 0x7F0 is blank.
        QCOMPARE(Bytes(0x797, 0x7F0 - 0x797), QByteArray(0x7F0 - 0x797, char(0xFF)));
        // All 14 map bytes are 0xFF, so every channel is unused.
        QCOMPARE(Bytes(kEmptyMap, 14), QByteArray(14, char(0xFF)));
        for (int n = 1; n <= kMemoryChannels; ++n) {
            QVERIFY(!ChannelInUse(config_, n));
        }
    }

    void newImageStampIgnoresLocale() {
        // A locale with its own digits must not change the stamp text.
        QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
        NewImage(config_, kCodecFixedTime);
        QCOMPARE(FormatStamp(config_.Image.data() + kStampBase),
                 QStringLiteral("2026-03-09 14:05:07"));
    }

    // Each setting byte is checked in turn: its Max survives ValidateSettings, and one above Max
    // is replaced by its Default. Earlier bytes end at a valid value, so each check sees a single
    // byte out of range. Bytes whose Max is 255 have no value above it.
    void validateSettings() {
        const SettingRule* rules = SettingRules();
        for (int i = 0; i < kSettingsSize; ++i) {
            const SettingRule& rule = rules[i];
            auto& byte = config_.Image[std::size_t(rule.Offset)];
            byte = rule.Max;
            ValidateSettings(config_);
            QCOMPARE(byte, rule.Max);
            if (rule.Max < 255) {
                byte = quint8(rule.Max + 1);
                ValidateSettings(config_);
                QCOMPARE(byte, rule.Default);
            }
        }
    }

    void writeIdentity_data() {
        QTest::addColumn<int>("bandCode");
        QTest::addColumn<QByteArray>("limits");
        // 136 MHz = 21760 x 6.25 kHz, 170 MHz = 27200.
        QTest::newRow("user limits") << 0xA2 << Hex("00550000406A0000");
        // The standard band code leaves the old limit bytes in place.
        QTest::newRow("standard band keeps the bytes") << 0xF2 << Hex("0102030405060708");
    }
    void writeIdentity() {
        QFETCH(int, bandCode);
        QFETCH(QByteArray, limits);
        config_.ModelCode = QStringLiteral("5N45");
        config_.BandCode = quint8(bandCode);
        config_.LowerLimit = 136;
        config_.UpperLimit = 170;
        const QByteArray old = Hex("0102030405060708");
        std::copy(old.begin(), old.end(), config_.Image.begin() + 0x778);
        // 0x776 is set beforehand to show that WriteIdentity zeroes the two bytes after the band
        // code.
        config_.Image[0x776] = 0x55;
        WriteIdentity(config_);
        QCOMPARE(Bytes(0x770, 8), QByteArray("P5N45", 5) + char(bandCode) + QByteArray(2, 0));
        QCOMPARE(Bytes(0x778, 8), limits);
    }

    void readFm_data() {
        // FM slots hold two bytes each from kFmBase, lowest first, counting 25 kHz steps: 3040 is
        // 76 MHz, 4320 is 108 MHz and 3964 is 99.1 MHz. A value outside the band reads as 76 MHz,
        // and an empty slot reads -1.
        QTest::addColumn<int>("k");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<double>("mhz");
        QTest::newRow("below the band") << 0 << 3039 << false << 76.0;
        QTest::newRow("lowest") << 1 << 3040 << false << 76.0;
        QTest::newRow("highest") << 2 << 4320 << false << 108.0;
        QTest::newRow("above the band") << 3 << 4321 << false << 76.0;
        QTest::newRow("inside") << 19 << 3964 << false << 99.1;
        QTest::newRow("empty whatever the value") << 8 << 3964 << true << -1.0;
        // Slot 20, the current frequency, reads its value even with every bitmap bit set.
        QTest::newRow("current ignores the bitmap") << 20 << 3964 << true << 99.1;
    }
    void readFm() {
        QFETCH(int, k);
        QFETCH(int, value);
        QFETCH(bool, empty);
        QFETCH(double, mhz);
        config_.Image[std::size_t(kFmBase + 2 * k)] = quint8(value & 0xFF);
        config_.Image[std::size_t(kFmBase + 2 * k + 1)] = quint8(value >> 8);
        // Three bitmap bytes: all set marks every slot empty, all clear marks every slot in use.
        config_.Image[kFmEmptyMap] = config_.Image[kFmEmptyMap + 1] =
            config_.Image[kFmEmptyMap + 2] = empty ? 0xFF : 0x00;
        QCOMPARE(ReadFmChannel(config_, k), mhz);
    }

    void writeFm() {
        WriteFmChannel(config_, 17, QStringLiteral("99.1"));
        // 99.1 MHz is 3964 steps, which is 0x0F7C, stored as 7C 0F. Slot 17 is bit 1 of the third
        // bitmap byte, cleared to mark it used.
        QCOMPARE(Bytes(kFmBase + 34, 2), Hex("7C0F")); // 3964
        QCOMPARE(int(config_.Image[kFmEmptyMap + 2]), 0xFF & ~0x02);
        QCOMPARE(ReadFmChannel(config_, 17), 99.1);

        // An empty text only marks the slot empty, and the old value bytes stay.
        WriteFmChannel(config_, 17, QString());
        QCOMPARE(ReadFmChannel(config_, 17), -1.0);
        QCOMPARE(Bytes(kFmBase + 34, 2), Hex("7C0F"));

        const auto before = config_.Image;
        // For the current frequency an empty text changes nothing, and a value is written without
        // touching the bitmap.
        WriteFmChannel(config_, kFmCurrent, QString());
        QVERIFY(config_.Image == before);
        WriteFmChannel(config_, kFmCurrent, QStringLiteral("87.5"));
        QCOMPARE(ReadFmChannel(config_, kFmCurrent), 87.5);
        QVERIFY(Bytes(kFmEmptyMap, 3) == QByteArray(3, char(0xFF)));
    }

    void writeFmNonNumberWritesNothing() {
        const auto before = config_.Image;
        // A text that is no number throws ConvertError before any byte is written.
        QVERIFY_THROWS_EXCEPTION(ConvertError, WriteFmChannel(config_, 3, QStringLiteral("fm")));
        QVERIFY(config_.Image == before);
    }

    void bitHelpers() {
        // With an index outside 0 to 7, TestBit tests whether the whole byte is non-zero.
        QVERIFY(TestBit(0x10, 4));
        QVERIFY(!TestBit(0x10, 3));
        QVERIFY(TestBit(0x10, 8)); // outside 0..7: the whole byte
        QVERIFY(TestBit(0x01, -1));
        QVERIFY(!TestBit(0x00, 9));

        quint8 byte = 0x0F;
        SetBit(byte, 7, true);
        QCOMPARE(byte, quint8(0x8F));
        SetBit(byte, 0, false);
        QCOMPARE(byte, quint8(0x8E));
        // With an index outside 0 to 7, SetBit changes nothing.
        SetBit(byte, 8, true);
        SetBit(byte, -1, false);
        QCOMPARE(byte, quint8(0x8E));

        // InRange returns the value when it lies within min and max inclusive, and otherwise its
        // last argument.
        QCOMPARE(InRange(5, 0, 5, 1), quint8(5));
        QCOMPARE(InRange(6, 0, 5, 1), quint8(1));
        QCOMPARE(InRange(2, 3, 5, 4), quint8(4));
    }
};

KX5N_TEST_GUILESS_MAIN(TestImageCodec)
#include "tst_imagecodec.moc"
