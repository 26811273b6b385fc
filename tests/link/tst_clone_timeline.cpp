// When things happen in the read and the write exchange, on the virtual clock: the pauses
// before the handshake, the byte-by-byte handshake of the write, the moment each timer starts
// (after the output has drained), the pause before the no-answer report, the read's retry
// after a line error and the end that follows a fatal error.
//
// The scripted radio answers 3 ms after each command; the pipe drains at once unless a row
// holds the drain back.

#include "CloneRig.h"
#include "TestMain.h"
#include "Timeline.h"

#include <QTest>

using namespace kx5n;
using namespace kx5n::testing;
using kx5n::test::MissingFrom;

class TestCloneTimeline : public QObject {
    Q_OBJECT

private slots:

    void timeline_data();
    void timeline();
    void lineErrorEmptiesBuffersOnlyInTheRead_data();
    void lineErrorEmptiesBuffersOnlyInTheRead();
};

void TestCloneTimeline::timeline_data() {
    QTest::addColumn<CloneDirection>("direction");
    QTest::addColumn<RigSetup>("setup");
    QTest::addColumn<bool>("start"); // false: the port fails to open instead
    QTest::addColumn<QStringList>("expected");

    const auto R = CloneDirection::Read;
    const auto W = CloneDirection::Write;
    const RigSetup none = [](CloneRig&) {};

    // 450 ms, buffers emptied, 50 ms, HeadTime with "PROGRAM"; 5 ms after the radio's 0x06 the
    // 0x02, HeadTime again; every later timer starts with the command it guards.
    QTest::newRow("read, sound radio") << R << none << true
                                       << QStringList{"450 clear",
                                                      "500 start HeadTime",
                                                      "500 write PROGRAM",
                                                      "503 stop HeadTime",
                                                      "508 write 02",
                                                      "508 start HeadTime",
                                                      "511 stop HeadTime",
                                                      "511 write 06",
                                                      "511 start TryTime",
                                                      "514 stop TryTime",
                                                      "514 write 52 00 00 10",
                                                      "514 start TryTime",
                                                      "517 stop TryTime",
                                                      "517 write 06",
                                                      "517 start TryTime",
                                                      "520 write 52 00 10 10",
                                                      "report read completed"};
    // No 0x06: HeadTime expires, 2500 ms pass before the report, the exchange ends 300 ms on.
    QTest::newRow("read, no answer to PROGRAM")
        << R << RigSetup([](CloneRig& r) { r.radio.deaf = true; }) << true
        << QStringList{"500 write PROGRAM", "1000 expire HeadTime",
                       "3500 report no answer at the handshake", "3500 start CloseTime",
                       "3800 ended"};
    QTest::newRow("read, identity incomplete")
        << R << RigSetup([](CloneRig& r) { r.radio.identityLength = 15; }) << true
        << QStringList{"508 start HeadTime", "1008 expire HeadTime",
                       "3508 report short answer at the identity", "3808 ended"};
    // TryTime's report comes at once.
    QTest::newRow("read, silence at the first block")
        << R << RigSetup([](CloneRig& r) { r.radio.silentAt = 0; }) << true
        << QStringList{"514 write 52 00 00 10", "514 start TryTime",
                       "964 expire TryTime",    "964 report no answer at block 0",
                       "964 start CloseTime",   "1264 ended"};
    // The first line error restarts after ReTime (500 ms) and the start's own 450 + 50 ms;
    // the second starts TryTime, which ends the read.
    QTest::newRow("read, two line errors") << R << RigSetup([](CloneRig& r) {
        r.radio.lineErrorAt = {0, 1};
    }) << true << QStringList{"517 line error",      "517 clear",
                              "517 start ReTime",    "1017 expire ReTime",
                              "1467 clear",          "1517 start HeadTime",
                              "1517 write PROGRAM",  "1540 line error",
                              "1540 clear",          "1540 start TryTime",
                              "1990 expire TryTime", "1990 report no answer at block 1",
                              "2290 ended"};
    QTest::newRow("read, port cannot be opened")
        << R << none << false
        << QStringList{"0 report port refused", "0 start CloseTime", "300 ended"};
    // The drain wait gives up after about a second in the read.
    QTest::newRow("read, output that never drains")
        << R << RigSetup([](CloneRig& r) { r.slowDrain = true; }) << true
        << QStringList{"508 write 02", "1508 start HeadTime", "1508 stop HeadTime", "1508 write 06",
                       "2508 start TryTime"};

    // The write sends "PROGRAM" one byte at a time, 2 ms apart, under the HeadTime started
    // before the first byte.
    QTest::newRow("write, sound radio") << W << none << true
                                        << QStringList{"450 clear",
                                                       "500 start HeadTime",
                                                       "500 write P",
                                                       "502 write R",
                                                       "504 write O",
                                                       "506 write G",
                                                       "508 write R",
                                                       "510 write A",
                                                       "512 write M",
                                                       "515 stop HeadTime",
                                                       "520 write 02",
                                                       "520 start HeadTime",
                                                       "523 stop HeadTime",
                                                       "523 write 06",
                                                       "523 start TryTime",
                                                       "526 stop TryTime",
                                                       "526 write 57 00 00 10 +16",
                                                       "526 start TryTime",
                                                       "529 write 57 00 10 10 +16",
                                                       "report write completed"};
    // Keeping the radio's serial: one read of its block, acknowledged as in the read, between
    // the identity and the first block; the stamp is taken once the serial is acknowledged.
    QTest::newRow("write, keeping the radio's serial")
        << W << RigSetup([](CloneRig& r) { r.source.KeepRadioSerial = true; }) << true
        << QStringList{"523 write 06",          "523 start TryTime",         "526 stop TryTime",
                       "526 write 52 07 80 10", "526 start TryTime",         "529 stop TryTime",
                       "529 write 06",          "529 start TryTime",         "532 stop TryTime",
                       "532 store stamp",       "532 write 57 00 00 10 +16", "532 start TryTime",
                       "report write completed"};
    // The serial read is judged by TryTime, as a read's block is; the report comes at once.
    QTest::newRow("write, no answer to the serial read") << W << RigSetup([](CloneRig& r) {
        r.source.KeepRadioSerial = true;
        r.radio.silentAt = kSerialBlock;
    }) << true << QStringList{"526 write 52 07 80 10",
                              "526 start TryTime",
                              "976 expire TryTime",
                              "976 report no answer at the serial read of block 120",
                              "976 start CloseTime",
                              "1276 ended"};
    // The write goes on only once the question is answered (10 ms later here).
    QTest::newRow("write, other model forced") << W << RigSetup([](CloneRig& r) {
        r.radio.SetIdentity("5N46", 0xF2);
        r.forceAnswer = true;
    }) << true << QStringList{"523 question other model", "533 write 06", "533 start TryTime"};
    QTest::newRow("write, no answer to PROGRAM")
        << W << RigSetup([](CloneRig& r) { r.radio.deaf = true; }) << true
        << QStringList{"500 start HeadTime", "1000 expire HeadTime",
                       "3500 report no answer at the handshake", "3800 ended"};
    QTest::newRow("write, block not acknowledged")
        << W << RigSetup([](CloneRig& r) { r.radio.silentAt = 0; }) << true
        << QStringList{"526 start TryTime", "976 expire TryTime", "976 report no answer at block 0",
                       "1276 ended"};
    // A line error in the write: the report at once, and nothing more.
    QTest::newRow("write, line error")
        << W << RigSetup([](CloneRig& r) { r.radio.lineErrorAt = {0}; }) << true
        << QStringList{"526 write 57 00 00 10 +16", "529 line error",
                       "529 report line fault at block 0"};
    QTest::newRow("write, port cannot be opened")
        << W << none << false << QStringList{"0 report port refused", "300 ended"};
    // The write's drain wait gives up after about five seconds.
    QTest::newRow("write, output that never drains")
        << W << RigSetup([](CloneRig& r) { r.slowDrain = true; }) << true
        << QStringList{"520 write 02", "5520 start HeadTime", "5520 stop HeadTime", "5520 write 06",
                       "10520 start TryTime"};
}

void TestCloneTimeline::timeline() {
    QFETCH(CloneDirection, direction);
    QFETCH(RigSetup, setup);
    QFETCH(bool, start);
    QFETCH(QStringList, expected);

    // A write is given data of the scripted radio's model and band (the rig's own source).
    CloneRig rig(direction);
    setup(rig);
    rig.engine.Prepare();
    if (start) {
        rig.RunAttempt();
    } else {
        rig.engine.PortOpenFailed({PortFault::Other, QStringLiteral("No such file or directory")});
        rig.Run();
    }

    // A row's last entry may leave out its time: it only has to come after the others.
    const qsizetype missing = MissingFrom(rig.timeline, expected);
    QVERIFY2(missing < 0, qPrintable(QStringLiteral("missing \"%1\" in:\n%2")
                                         .arg(expected.value(missing), rig.timeline.join('\n'))));
}

void TestCloneTimeline::lineErrorEmptiesBuffersOnlyInTheRead_data() {
    QTest::addColumn<CloneDirection>("direction");
    QTest::addColumn<int>("clears");
    // The read empties the buffers at its start, at the line error, and at the retry's start.
    QTest::newRow("read") << CloneDirection::Read << 3;
    // The write empties them at its start only.
    QTest::newRow("write") << CloneDirection::Write << 1;
}

void TestCloneTimeline::lineErrorEmptiesBuffersOnlyInTheRead() {
    QFETCH(CloneDirection, direction);
    QFETCH(int, clears);
    CloneRig rig(direction);
    rig.radio.lineErrorAt = {20};
    rig.engine.Prepare();
    rig.RunAttempt();
    QCOMPARE(rig.clears, clears);
}

KX5N_TEST_GUILESS_MAIN(TestCloneTimeline)
#include "tst_clone_timeline.moc"
