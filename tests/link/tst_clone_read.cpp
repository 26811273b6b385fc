// The read exchange against a scripted radio on a virtual clock.

#include "CloneRig.h"

#include <QTest>

using namespace kx5n;
using namespace kx5n::testing;

using RadioSetup = std::function<void(ScriptedRadio&)>;
Q_DECLARE_METATYPE(RadioSetup)

namespace {

// A radio whose memory is a valid configuration (settings in range) with patterned channel
// bytes, so that a good read must reproduce every byte it holds.
void FillRadio(ScriptedRadio& radio) {
    std::copy(gAll.Image.begin(), gAll.Image.end(), radio.memory.begin());
    for (int i = 0; i < 0x6F0; ++i) {
        radio.memory[std::size_t(i)] = quint8((i * 13 + i / 16) & 0xFF);
    }
    radio.memory[0x790] = 0xE9; // a stamp the program must not overwrite
    radio.SetIdentity("5N45", 0xF5);
}

QByteArray RadioPart(const ScriptedRadio& radio) {
    return QByteArray(reinterpret_cast<const char*>(radio.memory.data()), kRadioSize);
}

QByteArray ImagePart(int from, int to) {
    return QByteArray(reinterpret_cast<const char*>(gAll.Image.data()) + from, to - from);
}

} // namespace

class TestCloneRead : public QObject {
    Q_OBJECT

private slots:
    void init() {
        ResetModel();
        // Bytes kept only in files: a read must leave them alone.
        for (int i = kFileOnlyBase; i < kImageSize; ++i) {
            gAll.Image[std::size_t(i)] = 0xA5;
        }
    }

    void readsWholeImage_data();
    void readsWholeImage();
    void wireOrder();
    void failures_data();
    void failures();
    void leftoverAckIsNotTakenForTheHandshake();
    void portCannotBeOpened();
    void startWithoutPort();
    void lineErrorBeforeOkIsIgnored();
};

void TestCloneRead::readsWholeImage_data() {
    QTest::addColumn<RadioSetup>("setup");
    QTest::addColumn<int>("handshakes");

    QTest::newRow("plain") << RadioSetup([](ScriptedRadio&) {}) << 1;
    QTest::newRow("every byte in its own notification")
        << RadioSetup([](ScriptedRadio& r) { r.chunk = 1; }) << 1;
    QTest::newRow("answers in uneven pieces")
        << RadioSetup([](ScriptedRadio& r) { r.chunk = 7; }) << 1;
    QTest::newRow("one stray byte before 0x06, same notification")
        << RadioSetup([](ScriptedRadio& r) { r.strayBeforeAck = 1; }) << 1;
    QTest::newRow("one stray byte before 0x06, notifications apart")
        << RadioSetup([](ScriptedRadio& r) {
               r.strayBeforeAck = 1;
               r.strayApart = true;
           })
        << 1;
    QTest::newRow("bytes beyond a data answer's 20th are dropped")
        << RadioSetup([](ScriptedRadio& r) { r.trailingJunk = true; }) << 1;
    QTest::newRow("one line error restarts without a message")
        << RadioSetup([](ScriptedRadio& r) { r.lineErrorAt = {60}; }) << 2;
    QTest::newRow("line error in place of the identity")
        << RadioSetup([](ScriptedRadio& r) { r.lineErrorAtIdentity = true; }) << 2;
}

void TestCloneRead::readsWholeImage() {
    QFETCH(RadioSetup, setup);
    QFETCH(int, handshakes);

    CloneRig rig(CloneDirection::Read);
    FillRadio(rig.radio);
    setup(rig.radio);
    rig.engine.Prepare();
    rig.RunAttempt();

    QCOMPARE(rig.messages, QStringList{QStringLiteral("ReadOk")});
    QVERIFY(rig.engine.Success());
    QCOMPARE(rig.finished, std::vector<bool>{true});
    QCOMPARE(rig.closes, 1);
    QCOMPARE(rig.radio.handshakes, handshakes);
    QCOMPARE(rig.radio.ends, 1);
    QCOMPARE(ImagePart(0, kRadioSize), RadioPart(rig.radio));
    QCOMPARE(ImagePart(kFileOnlyBase, kImageSize), QByteArray(16, char(0xA5)));
    QVERIFY(gAll.Modified);
    // The model and band are the ones the radio's image names.
    QCOMPARE(gAll.ModelCode, QStringLiteral("5N45"));
    QCOMPARE(rig.engine.ModelCode(), QStringLiteral("5N45"));
    QCOMPARE(rig.progress.back(), 126);
    QCOMPARE(*std::max_element(rig.progress.begin(), rig.progress.end()), 126);
}

void TestCloneRead::wireOrder() {
    CloneRig rig(CloneDirection::Read);
    FillRadio(rig.radio);
    rig.engine.Prepare();
    rig.RunAttempt();

    QByteArray expected = QByteArrayLiteral("PROGRAM\x02\x06");
    for (int n = 0; n < kRadioBlocks; ++n) {
        expected.append('R').append(char(n * 16 >> 8)).append(char(n * 16 & 0xFF));
        expected.append(char(0x10)).append(char(0x06));
    }
    expected.append('E');
    QCOMPARE(rig.radio.heard, expected);
    // "PROGRAM" leaves as one write in the read.
    QCOMPARE(rig.writes.front(), QByteArrayLiteral("PROGRAM"));
}

void TestCloneRead::failures_data() {
    QTest::addColumn<RadioSetup>("setup");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<int>("ends");

    const QString com = QStringLiteral("ComError");
    QTest::newRow("no answer to PROGRAM")
        << RadioSetup([](ScriptedRadio& r) { r.deaf = true; }) << com << true << 0;
    QTest::newRow("two stray bytes before 0x06")
        << RadioSetup([](ScriptedRadio& r) { r.strayBeforeAck = 2; }) << com << true << 0;
    QTest::newRow("identity incomplete")
        << RadioSetup([](ScriptedRadio& r) { r.identityLength = 10; }) << com << true << 0;
    QTest::newRow("silence in the middle of the transfer")
        << RadioSetup([](ScriptedRadio& r) { r.silentAt = 40; }) << com << true << 0;
    QTest::newRow("acknowledgement other than 0x06")
        << RadioSetup([](ScriptedRadio& r) { r.wrongAckAt = 10; }) << com << true << 0;
    QTest::newRow("data answer one byte short")
        << RadioSetup([](ScriptedRadio& r) { r.shortAt = 5; }) << com << true << 0;
    QTest::newRow("short answer in single-byte notifications") << RadioSetup([](ScriptedRadio& r) {
        r.shortAt = 126;
        r.chunk = 1;
    }) << com << true << 0;
    QTest::newRow("stray byte after our acknowledgement")
        << RadioSetup([](ScriptedRadio& r) { r.strayAfterAckAt = 3; }) << com << true << 0;
    QTest::newRow("two line errors") << RadioSetup([](ScriptedRadio& r) {
        r.lineErrorAt = {10, 20};
    }) << com << true << 0;
    QTest::newRow("unknown identity")
        << RadioSetup([](ScriptedRadio& r) { r.SetIdentity("ZZ99", 0xF2); })
        << QStringLiteral("ModError") << false << 1;
    QTest::newRow("unknown identity followed by more bytes") << RadioSetup([](ScriptedRadio& r) {
        r.SetIdentity("ZZ99", 0xF2);
        r.afterIdentity = QByteArray(3, kStray);
    }) << QStringLiteral("ModError") << false << 1;
}

void TestCloneRead::failures() {
    QFETCH(RadioSetup, setup);
    QFETCH(QString, message);
    QFETCH(bool, closes);
    QFETCH(int, ends);

    const auto before = gAll.Image;
    const QString modelBefore = gAll.ModelCode;
    CloneRig rig(CloneDirection::Read);
    FillRadio(rig.radio);
    setup(rig.radio);
    rig.engine.Prepare();
    rig.RunAttempt();

    QCOMPARE(rig.messages, QStringList{message});
    QVERIFY(!rig.engine.Success());
    QCOMPARE(rig.finished, std::vector<bool>{false});
    QCOMPARE(rig.closes, closes ? 1 : 0);
    QCOMPARE(rig.radio.ends, ends);
    QVERIFY(gAll.Image == before);
    QCOMPARE(gAll.ModelCode, modelBefore);
    QVERIFY(!gAll.Modified);
    // Ok stays disabled: only Cancel (or the closing window) is left.
    QCOMPARE(rig.okEnabled, std::optional<bool>(false));
}

void TestCloneRead::leftoverAckIsNotTakenForTheHandshake() {
    // The first handshake leaves 0x06 at receive position 1; after the line error the radio
    // sends one stray byte and nothing else. That byte alone must not pass for an answer.
    CloneRig rig(CloneDirection::Read);
    FillRadio(rig.radio);
    rig.radio.strayBeforeAck = 1;
    rig.radio.lineErrorAtIdentity = true;
    rig.radio.laterHandshake = QByteArray(1, kStray);
    rig.engine.Prepare();
    rig.RunAttempt();

    QCOMPARE(rig.radio.handshakes, 2);
    QCOMPARE(rig.radio.heard.count('\x02'), 1);
    QCOMPARE(rig.messages, QStringList{QStringLiteral("ComError")});
    QCOMPARE(rig.closes, 1);
}

void TestCloneRead::portCannotBeOpened() {
    CloneRig rig(CloneDirection::Read);
    rig.engine.Prepare();
    rig.engine.PortOpenFailed(QStringLiteral("Permission denied"));
    rig.Run();

    QCOMPARE(rig.messages, QStringList{QStringLiteral("LPortError")});
    QCOMPARE(rig.details, QStringList{QStringLiteral("Permission denied")});
    QCOMPARE(rig.closes, 1);
    QVERIFY(rig.radio.heard.isEmpty());
}

void TestCloneRead::startWithoutPort() {
    const auto before = gAll.Image;
    CloneRig rig(CloneDirection::Read);
    rig.portClosed = true;
    rig.engine.Prepare();
    rig.RunAttempt();

    QCOMPARE(rig.messages, QStringList{QStringLiteral("LPortError")});
    QCOMPARE(rig.finished, std::vector<bool>{false});
    QCOMPARE(rig.okEnabled, std::optional<bool>(false));
    QVERIFY(gAll.Image == before);
}

void TestCloneRead::lineErrorBeforeOkIsIgnored() {
    CloneRig rig(CloneDirection::Read);
    FillRadio(rig.radio);
    rig.engine.Prepare();
    rig.engine.LineError();
    rig.Run();
    QVERIFY(rig.messages.isEmpty());
    QVERIFY(rig.radio.heard.isEmpty());
    QVERIFY(rig.engine.RetryAllowed());

    // The retry is still there for the attempt that follows.
    rig.radio.lineErrorAt = {3};
    rig.RunAttempt();
    QCOMPARE(rig.messages, QStringList{QStringLiteral("ReadOk")});
    QCOMPARE(rig.radio.handshakes, 2);
}

QTEST_GUILESS_MAIN(TestCloneRead)
#include "tst_clone_read.moc"
