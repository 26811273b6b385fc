// The read exchange against a scripted radio on a virtual clock: what the engine hands back for
// the configuration, and when.

#include "CloneRig.h"
#include "TestMain.h"
#include "Timeline.h"

#include <QRegularExpression>
#include <QTest>

using namespace kx5n;
using namespace kx5n::testing;
using kx5n::test::InOrder;

namespace {

// A radio whose every byte is patterned, so that a good read must reproduce each of them.
void FillRadio(ScriptedRadio& radio) {
    for (int i = 0; i < kImageSize; ++i) {
        radio.memory[std::size_t(i)] = quint8((i * 13 + i / 16) & 0xFF);
    }
    radio.memory[kStampBase] = 0xE9; // the radio's own stamp: a read takes it as it is
    radio.SetIdentity("5N45", 0xF5);
}

// Every byte the program sends in a sound read, in order.
QByteArray ReadWire() {
    QByteArray wire = QByteArrayLiteral("PROGRAM\x02\x06");
    for (int n = 0; n < kRadioBlocks; ++n) {
        wire.append('R').append(char(n * 16 >> 8)).append(char(n * 16 & 0xFF));
        wire.append(char(0x10)).append(char(0x06));
    }
    return wire.append('E');
}

} // namespace

class TestCloneRead : public QObject {
    Q_OBJECT

private slots:

    void readsWholeImage_data();
    void readsWholeImage();
    void wireOrder();
    void damagedIdentity_data();
    void damagedIdentity();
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

    QCOMPARE(rig.reports, QStringList{QStringLiteral("read completed")});
    QVERIFY(rig.engine.Success());
    QCOMPARE(rig.finished, std::vector<bool>{true});
    QCOMPARE(rig.closes, 1);
    QCOMPARE(rig.radio.handshakes, handshakes);
    QCOMPARE(rig.radio.ends, 1);
    // Handed over once: the radio's 127 blocks and the model code of its identity, from which
    // the host makes the model and band current.
    QCOMPARE(rig.stored.size(), std::size_t(1));
    QCOMPARE(rig.stored.front().image, RadioPart(rig.radio));
    QCOMPARE(rig.stored.front().modelCode, QStringLiteral("5N45"));
    QCOMPARE(rig.engine.ModelCode(), QStringLiteral("5N45"));
    // Once the host has taken in that the read completed, before the exchange is set to end.
    QVERIFY2(
        InOrder(rig.timeline, {QStringLiteral("write E"), QStringLiteral("report read completed"),
                               QStringLiteral("store image"), QStringLiteral("start CloseTime")}),
        qPrintable(rig.timeline.join('\n')));
    QCOMPARE(rig.progress.back(), 126);
    QCOMPARE(*std::max_element(rig.progress.begin(), rig.progress.end()), 126);
}

void TestCloneRead::wireOrder() {
    CloneRig rig(CloneDirection::Read);
    FillRadio(rig.radio);
    rig.engine.Prepare();
    rig.RunAttempt();

    QCOMPARE(rig.radio.heard, ReadWire());
    // "PROGRAM" leaves as one write in the read.
    QCOMPARE(rig.writes.front(), QByteArrayLiteral("PROGRAM"));
}

void TestCloneRead::damagedIdentity_data() {
    QTest::addColumn<int>("offset"); // of the identity byte that differs in the image; -1: none
    QTest::addColumn<bool>("damaged");

    QTest::newRow("identity block as the radio reported") << -1 << false;
    QTest::newRow("'P' differs") << 0 << true;
    QTest::newRow("model code differs") << 3 << true;
    QTest::newRow("band code differs") << 5 << true;
    // The radio reports the user band limits too, but they are not part of what is compared.
    QTest::newRow("user limits differ") << 8 << false;
}

// The radio sends its identity from the same memory it is read from, so the image's identity
// block must repeat it; a read whose image does not is kept, with a warning after it completed.
void TestCloneRead::damagedIdentity() {
    QFETCH(int, offset);
    QFETCH(bool, damaged);

    CloneRig rig(CloneDirection::Read);
    FillRadio(rig.radio);
    if (offset >= 0) {
        rig.radio.memory[std::size_t(kIdentityBase + offset)] ^= 0x01; // one bit, as noise does
    }
    rig.engine.Prepare();
    rig.RunAttempt();

    QStringList reports{QStringLiteral("read completed")};
    if (damaged) {
        reports << QStringLiteral("read damaged");
    }
    QCOMPARE(rig.reports, reports);
    QCOMPARE(rig.engine.ReadDamaged(), damaged);
    QVERIFY(rig.engine.Success());
    QCOMPARE(rig.finished, std::vector<bool>{true});
    QCOMPARE(rig.closes, 1);
    // Kept all the same: the user decides whether to read again.
    QCOMPARE(rig.stored.size(), std::size_t(1));
    QCOMPARE(rig.stored.front().image, RadioPart(rig.radio));
    QCOMPARE(InOrder(rig.timeline,
                     {QStringLiteral("store image"), QStringLiteral("report read damaged")}),
             damaged);
    // The exchange ends once the warning is taken in; the check sends nothing of its own.
    const qsizetype warned =
        rig.timeline.indexOf(QRegularExpression(QStringLiteral("\\d+ report read damaged")));
    QCOMPARE(warned >= 0, damaged);
    QVERIFY(warned <
            rig.timeline.indexOf(QRegularExpression(QStringLiteral("\\d+ start CloseTime"))));
    QCOMPARE(rig.radio.heard, ReadWire());

    // The next read of a sound radio carries no warning over.
    rig.radio.SetIdentity("5N45", 0xF5);
    rig.radio.heard.clear();
    rig.reports.clear();
    rig.RunAttempt();
    QCOMPARE(rig.reports, QStringList{QStringLiteral("read completed")});
    QVERIFY(!rig.engine.ReadDamaged());
    QCOMPARE(rig.stored.size(), std::size_t(2));
    QCOMPARE(rig.stored.back().image, RadioPart(rig.radio));
}

void TestCloneRead::failures_data() {
    QTest::addColumn<RadioSetup>("setup");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QString>("message"); // the key of the message it is told with
    QTest::addColumn<bool>("closes");
    QTest::addColumn<int>("ends");

    QTest::newRow("no answer to PROGRAM")
        << RadioSetup([](ScriptedRadio& r) { r.deaf = true; }) << "no answer at the handshake"
        << "ComError" << true << 0;
    QTest::newRow("two stray bytes before 0x06")
        << RadioSetup([](ScriptedRadio& r) { r.strayBeforeAck = 2; })
        << "wrong answer at the handshake"
        << "ComError" << true << 0;
    QTest::newRow("identity incomplete")
        << RadioSetup([](ScriptedRadio& r) { r.identityLength = 10; })
        << "short answer at the identity"
        << "ComError" << true << 0;
    QTest::newRow("silence in the middle of the transfer")
        << RadioSetup([](ScriptedRadio& r) { r.silentAt = 40; }) << "no answer at block 40"
        << "ComError" << true << 0;
    QTest::newRow("acknowledgement other than 0x06")
        << RadioSetup([](ScriptedRadio& r) { r.wrongAckAt = 10; }) << "wrong answer at block 10"
        << "ComError" << true << 0;
    QTest::newRow("data answer one byte short")
        << RadioSetup([](ScriptedRadio& r) { r.shortAt = 5; }) << "short answer at block 5"
        << "ComError" << true << 0;
    QTest::newRow("short answer in single-byte notifications") << RadioSetup([](ScriptedRadio& r) {
        r.shortAt = 126;
        r.chunk = 1;
    }) << "short answer at block 126"
                                                               << "ComError" << true << 0;
    QTest::newRow("stray byte after our acknowledgement")
        << RadioSetup([](ScriptedRadio& r) { r.strayAfterAckAt = 3; }) << "wrong answer at block 3"
        << "ComError" << true << 0;
    // The second fault starts TryTime in place of the retry: the block's answer never comes.
    QTest::newRow("two line errors") << RadioSetup([](ScriptedRadio& r) {
        r.lineErrorAt = {10, 20};
    }) << "no answer at block 20"
                                     << "ComError" << true << 0;
    QTest::newRow("unknown identity")
        << RadioSetup([](ScriptedRadio& r) { r.SetIdentity("ZZ99", 0xF2); }) << "wrong model"
        << "ModError" << false << 1;
    QTest::newRow("unknown identity followed by more bytes") << RadioSetup([](ScriptedRadio& r) {
        r.SetIdentity("ZZ99", 0xF2);
        r.afterIdentity = QByteArray(3, kStray);
    }) << "wrong model"
                                                             << "ModError" << false << 1;
}

void TestCloneRead::failures() {
    QFETCH(RadioSetup, setup);
    QFETCH(QString, outcome);
    QFETCH(QString, message);
    QFETCH(bool, closes);
    QFETCH(int, ends);

    CloneRig rig(CloneDirection::Read);
    FillRadio(rig.radio);
    setup(rig.radio);
    rig.engine.Prepare();
    rig.RunAttempt();

    QCOMPARE(rig.reports, QStringList{outcome});
    QCOMPARE(LinkMessageKey(rig.outcomes.front()), message);
    QVERIFY(!rig.engine.Success());
    QCOMPARE(rig.finished, std::vector<bool>{false});
    QCOMPARE(rig.closes, closes ? 1 : 0);
    QCOMPARE(rig.radio.ends, ends);
    // Nothing reaches the configuration: image, model and Modified stay as they were.
    QVERIFY(rig.stored.empty());
    // No other attempt is offered: only the host (Cancel, or the end) is left.
    QVERIFY(!rig.Offered());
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
    QCOMPARE(rig.reports, QStringList{QStringLiteral("wrong answer at the handshake")});
    QCOMPARE(rig.closes, 1);
}

void TestCloneRead::portCannotBeOpened() {
    CloneRig rig(CloneDirection::Read);
    rig.engine.Prepare();
    rig.engine.PortOpenFailed({PortFault::Other, QStringLiteral("Permission denied")});
    rig.Run();

    QCOMPARE(rig.reports, QStringList{QStringLiteral("port refused")});
    QCOMPARE(rig.details, QStringList{QStringLiteral("Permission denied")});
    QCOMPARE(rig.closes, 1);
    QVERIFY(rig.radio.heard.isEmpty());
}

void TestCloneRead::startWithoutPort() {
    CloneRig rig(CloneDirection::Read);
    rig.portClosed = true;
    rig.engine.Prepare();
    rig.RunAttempt();

    QCOMPARE(rig.reports, QStringList{QStringLiteral("port closed")});
    QCOMPARE(rig.finished, std::vector<bool>{false});
    QVERIFY(!rig.Offered());
    QVERIFY(rig.stored.empty());
}

void TestCloneRead::lineErrorBeforeOkIsIgnored() {
    CloneRig rig(CloneDirection::Read);
    FillRadio(rig.radio);
    rig.engine.Prepare();
    rig.engine.LineError();
    rig.Run();
    QVERIFY(rig.reports.isEmpty());
    QVERIFY(rig.radio.heard.isEmpty());
    QVERIFY(rig.engine.RetryAllowed());

    // The retry is still there for the attempt that follows.
    rig.radio.lineErrorAt = {3};
    rig.RunAttempt();
    QCOMPARE(rig.reports, QStringList{QStringLiteral("read completed")});
    QCOMPARE(rig.radio.handshakes, 2);
}

KX5N_TEST_GUILESS_MAIN(TestCloneRead)
#include "tst_clone_read.moc"
