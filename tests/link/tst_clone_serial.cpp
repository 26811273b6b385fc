// A write that keeps the radio's own serial number, against a scripted radio on a virtual clock:
// the radio's serial block read in the write's session, sent back in place of the data's, and a
// radio whose serial cannot be read left unwritten.

#include "CloneRig.h"
#include "TestMain.h"

#include <QTest>

using namespace kx5n;
using namespace kx5n::testing;

namespace {

const QByteArray kRadioSerial = QByteArrayLiteral("RADIO-0042      ");
const QByteArray kDataSerial = QByteArrayLiteral("FROMTHEFILE     ");

QByteArray Serial(const std::array<quint8, kImageSize>& image) {
    return QByteArray(reinterpret_cast<const char*>(image.data()) + kSerialBase, kSerialSize);
}

QByteArray Radio(const ScriptedRadio& radio) {
    return QByteArray(reinterpret_cast<const char*>(radio.memory.data()), kRadioSize);
}

} // namespace

class TestCloneSerial : public QObject {
    Q_OBJECT

private slots:

    void radioKeepsItsSerial();
    void unreadSerialWritesNothing_data();
    void unreadSerialWritesNothing();

private:
    static void Prepare(CloneRig& rig) {
        std::copy(kRadioSerial.begin(), kRadioSerial.end(), rig.radio.memory.begin() + kSerialBase);
        std::copy(kDataSerial.begin(), kDataSerial.end(), rig.source.Image.begin() + kSerialBase);
        rig.source.KeepRadioSerial = true;
        rig.engine.Prepare();
    }
};

void TestCloneSerial::radioKeepsItsSerial() {
    CloneRig rig(CloneDirection::Write);
    Prepare(rig);
    const auto data = rig.source.Image;
    rig.RunAttempt();

    QCOMPARE(rig.reports, QStringList{QStringLiteral("write completed")});
    QCOMPARE(rig.engine.RadioSerial(), kRadioSerial);
    // Every block as the data has it, but the serial is the radio's and the stamp is new.
    QByteArray expected(reinterpret_cast<const char*>(data.data()), kRadioSize);
    expected.replace(kSerialBase, kSerialSize, kRadioSerial);
    expected.replace(kStampBase, kStampSize, rig.stamps.at(0));
    QCOMPARE(Radio(rig.radio), expected);
    QCOMPARE(rig.engine.SendBuffer(), expected);
    // One read command, for the serial's block alone, before the first block is written.
    const QByteArray read = QByteArrayLiteral("R\x07\x80\x10");
    QCOMPARE(rig.radio.heard.count(read), 1);
    QVERIFY(rig.radio.heard.indexOf(read) < rig.radio.heard.indexOf('W'));
    QCOMPARE(rig.radio.handshakes, 1);
    QCOMPARE(rig.radio.blocksWritten, kRadioBlocks);
    // A second write reads the serial again: the radio may have been swapped meanwhile.
    const QByteArray other = QByteArrayLiteral("SWAPPED         ");
    std::copy(other.begin(), other.end(), rig.radio.memory.begin() + kSerialBase);
    rig.RunAttempt();
    QCOMPARE(rig.engine.RadioSerial(), other);
    QCOMPARE(rig.engine.SendBuffer().mid(kSerialBase, kSerialSize), other);
    QCOMPARE(Serial(rig.source.Image), kDataSerial);
}

void TestCloneSerial::unreadSerialWritesNothing_data() {
    QTest::addColumn<RadioSetup>("setup");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<int>("closes");

    QTest::newRow("no answer") << RadioSetup([](ScriptedRadio& r) { r.silentAt = kSerialBlock; })
                               << "no answer at the serial read of block 120"
                               << "No answer to block 120 (address 0x780)." << 1;
    QTest::newRow("wrong acknowledgement after the serial")
        << RadioSetup([](ScriptedRadio& r) { r.wrongAckAt = kSerialBlock; })
        << "wrong answer at the serial read of block 120"
        << "Wrong answer to block 120 (address 0x780): 15 in place of 06." << 1;
    QTest::newRow("short answer") << RadioSetup([](ScriptedRadio& r) { r.shortAt = kSerialBlock; })
                                  << "short answer at the serial read of block 120"
                                  << "Incomplete answer to block 120 (address 0x780): 19 of 20 "
                                     "bytes."
                                  << 1;
    QTest::newRow("line fault") << RadioSetup([](ScriptedRadio& r) {
        r.lineErrorAt = {kSerialBlock};
    }) << "line fault at the serial read of block 120"
                                << "Line fault during block 120 (address 0x780)." << 0;
    QTest::newRow("hang-up") << RadioSetup([](ScriptedRadio& r) { r.hangUpAt = kSerialBlock; })
                             << "line lost at the serial read of block 120"
                             << "The line went away during block 120 (address 0x780)." << 1;
}

void TestCloneSerial::unreadSerialWritesNothing() {
    QFETCH(RadioSetup, setup);
    QFETCH(QString, outcome);
    QFETCH(QString, detail);
    QFETCH(int, closes);
    CloneRig rig(CloneDirection::Write);
    Prepare(rig);
    setup(rig.radio);
    const QByteArray before = Radio(rig.radio);
    rig.RunAttempt();

    QCOMPARE(rig.reports, QStringList{outcome});
    // Told as the serial that could not be read: nothing was written.
    QCOMPARE(LinkMessageKey(rig.outcomes.front()), QStringLiteral("SerialUnread"));
    QCOMPARE(rig.details, QStringList{detail});
    QCOMPARE(rig.finished, std::vector<bool>{false});
    QCOMPARE(rig.closes, closes);
    QCOMPARE(rig.radio.blocksWritten, 0);
    QCOMPARE(Radio(rig.radio), before);
    QVERIFY(!rig.radio.heard.contains('W'));
    // Nothing was written, so the data keeps no stamp of it.
    QVERIFY(rig.stamps.empty());
}

KX5N_TEST_GUILESS_MAIN(TestCloneSerial)
#include "tst_clone_serial.moc"
