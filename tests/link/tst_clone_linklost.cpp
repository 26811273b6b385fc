// A port that goes away after it was opened (cable pulled, the radio's end hung up), on the
// virtual clock: the read and the write end with one fault, told with the no-answer message, at
// once unless a wait is under way, without the read's retry, and the exchange ends as after any
// fatal error.

#include "CloneRig.h"
#include "TestMain.h"
#include "Timeline.h"

#include <QRegularExpression>
#include <QTest>

using namespace kx5n;
using namespace kx5n::testing;
using kx5n::test::InOrder;

class TestCloneLinkLost : public QObject {
    Q_OBJECT

private slots:
    // A write is given data of the scripted radio's model and band (the rig's own source), so
    // that it goes ahead without a question.

    void endsWithOneFault_data();
    void endsWithOneFault();
};

void TestCloneLinkLost::endsWithOneFault_data() {
    QTest::addColumn<CloneDirection>("direction");
    QTest::addColumn<RigSetup>("setup");
    QTest::addColumn<QStringList>("expected"); // timeline fragments, in order
    QTest::addColumn<int>("handshakes");
    QTest::addColumn<int>("closes");

    const auto R = CloneDirection::Read;
    const auto W = CloneDirection::Write;
    // Both directions are half-way through their blocks at 700 ms: the read awaits the 0x06
    // after block 30, the write the one for block 57.
    const auto atOnce = [](const char* lost) {
        return QStringList{"700 link lost", QStringLiteral("700 report line lost at ") + lost,
                           "700 start CloseTime", "1000 ended"};
    };
    const RigSetup midTransfer = [](CloneRig& r) { r.LoseLink(700); };
    // Ok on a port that is already gone: the handshake cannot be written.
    const RigSetup beforeOk = [](CloneRig& r) {
        r.engine.LinkLost();
        r.portClosed = true;
    };

    QTest::newRow("read, in the middle of the transfer")
        << R << midTransfer << atOnce("block 30") << 1 << 1;
    // The order a dying port reports in: first a fault, which arms the read's retry, then the
    // loss, which calls the retry off.
    QTest::newRow("read, a line fault first") << R << RigSetup([](CloneRig& r) {
        r.radio.lineErrorAt = {40};
        r.radio.hangUpAt = 40;
    }) << QStringList{"line error",
                      "start ReTime",
                      "link lost",
                      "stop ReTime",
                      "report line lost at block 40",
                      "start CloseTime",
                      "ended"} << 1 << 1;
    // The no-answer pause is under way: its own fault is the one.
    QTest::newRow("read, during the pause before the no-answer report")
        << R << RigSetup([](CloneRig& r) {
               r.radio.deaf = true;
               r.LoseLink(2000);
           })
        << QStringList{"1000 expire HeadTime", "2000 link lost",
                       "3500 report no answer at the handshake", "3800 ended"}
        << 1 << 1;
    // Not a port that never opened: the port did open, and went before a step could begin.
    QTest::newRow("read, before Ok")
        << R << beforeOk << QStringList{"500 report line lost"} << 0 << 0;
    QTest::newRow("write, in the middle of the transfer")
        << W << midTransfer << atOnce("block 57") << 1 << 1;
    // The answer that comes after the loss writes nothing.
    QTest::newRow("write, while the force question is open")
        << W << RigSetup([](CloneRig& r) {
               r.radio.SetIdentity("5N46", 0xF2);
               r.forceAnswer = true;
               r.LoseLink(528);
           })
        << QStringList{"523 question other model", "528 link lost",
                       "528 report line lost at the identity", "828 ended"}
        << 1 << 1;
    QTest::newRow("write, before Ok")
        << W << beforeOk << QStringList{"500 report line lost"} << 0 << 0;
}

void TestCloneLinkLost::endsWithOneFault() {
    QFETCH(CloneDirection, direction);
    QFETCH(RigSetup, setup);
    QFETCH(QStringList, expected);
    QFETCH(int, handshakes);
    QFETCH(int, closes);

    CloneRig rig(direction);
    rig.engine.Prepare();
    setup(rig);
    rig.RunAttempt();

    QVERIFY2(InOrder(rig.timeline, expected), qPrintable(rig.timeline.join('\n')));
    // One fault, which the user is told with the no-answer message.
    QCOMPARE(rig.outcomes.size(), std::size_t(1));
    QCOMPARE(LinkMessageKey(rig.outcomes.front()), QStringLiteral("ComError"));
    QCOMPARE(rig.finished, std::vector<bool>{false});
    QVERIFY(!rig.engine.Success());
    QCOMPARE(rig.radio.handshakes, handshakes);
    QCOMPARE(rig.closes, closes);
    QVERIFY(!rig.Offered());
    // Nothing is started after the loss but the close: no retry, no timer of the exchange.
    const qsizetype lost =
        rig.timeline.indexOf(QRegularExpression(QStringLiteral("\\d+ link lost")));
    for (qsizetype i = lost < 0 ? rig.timeline.size() : lost; i < rig.timeline.size(); ++i) {
        const QString& entry = rig.timeline[i];
        QVERIFY2(!entry.contains(QStringLiteral(" start ")) || entry.endsWith(" start CloseTime"),
                 qPrintable(rig.timeline.join('\n')));
    }
    for (const CloneTimer t : {CloneTimer::HeadTime, CloneTimer::TryTime, CloneTimer::ReTime}) {
        QVERIFY(!rig.engine.TimerRunning(t));
    }
    // No image goes back to the configuration, and a stamp only from a write that had gone
    // ahead before the loss.
    QVERIFY(rig.stored.empty());
    QCOMPARE(rig.stamps.size(), std::size_t(rig.radio.blocksWritten > 0 ? 1 : 0));
}

KX5N_TEST_GUILESS_MAIN(TestCloneLinkLost)
#include "tst_clone_linklost.moc"
