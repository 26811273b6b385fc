// The write exchange against a scripted radio on a virtual clock: the data it is given, what the
// radio receives, and the stamp it hands back for the configuration.

#include "ChannelSteps.h"
#include "CloneRig.h"
#include "TestMain.h"

#include <QRegularExpression>
#include <QTest>

using namespace kx5n;
using namespace kx5n::testing;

Q_DECLARE_METATYPE(std::optional<bool>)

namespace {

using Image = std::array<quint8, kImageSize>;

// A record's receive frequency and offset in 5 kHz steps (bit 7 of byte 2 marks the grid).
void Put5kRecord(Image& image, int n, int rxCount, int offsetCount, quint8 byte4Top) {
    quint8* r = image.data() + n * kBlockSize;
    r[0] = quint8(rxCount & 0xFF);
    r[1] = quint8(rxCount >> 8 & 0xFF);
    r[2] = quint8(0x80 | (rxCount >> 16 & 0x0F));
    r[3] = quint8(offsetCount & 0xFF);
    r[4] = quint8(byte4Top | (offsetCount >> 8 & 0x3F));
}

void SetInUse(Image& image, int n, bool inUse) {
    quint8& b = image[std::size_t(kEmptyMap + (n - 1) / 8)];
    const quint8 bit = quint8(1 << ((n - 1) % 8));
    b = inUse ? quint8(b & ~bit) : quint8(b | bit);
}

QByteArray Record(const Image& image, int n) {
    return QByteArray(reinterpret_cast<const char*>(image.data()) + n * kBlockSize, kBlockSize);
}

QByteArray ImagePart(const Image& image) {
    return QByteArray(reinterpret_cast<const char*>(image.data()), kRadioSize);
}

// The stamp of 2026-03-04 05:06:07, the clock of every test here.
const QByteArray kStamp = QByteArrayLiteral("\xEA\x07\x03\x04\x05\x06\x07");

} // namespace

class TestCloneWrite : public QObject {
    Q_OBJECT

private slots:
    void verdicts_data();
    void verdicts();
    void radioHoldsTheImage();
    void secondWriteStartsFromTheHandshake();
    void stampIsTakenWhenTheWriteGoesAhead();
    void stepConversion_data();
    void stepConversion();
    void stepCounts_data();
    void stepCounts();
    void failures_data();
    void failures();
    void answerAfterLineErrorWritesNothing();
    void bytesAfterTheIdentityDoNotAskAgain();
};

void TestCloneWrite::verdicts_data() {
    QTest::addColumn<QString>("radioCode");
    QTest::addColumn<int>("radioBand");
    QTest::addColumn<std::optional<bool>>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("reports");
    QTest::addColumn<bool>("written");
    QTest::addColumn<int>("closes");

    // The loaded data: 5N46 in band 0xF2 (134 - 174MHz).
    const QStringList ok{QStringLiteral("write completed")};
    const QStringList none;
    const QStringList refused{QStringLiteral("wrong model")};
    const std::optional<bool> yes(true), no(false), unasked;
    QTest::newRow("same model, same band") << "5N46" << 0xF2 << unasked << "" << ok << true << 0;
    QTest::newRow("same model, band differs only above the low four bits")
        << "5N46" << 0x32 << unasked << "" << ok << true << 0;
    QTest::newRow("same model, other band, Yes")
        << "5N46" << 0xF6 << yes << "other band" << ok << true << 0;
    QTest::newRow("same model, other band, No")
        << "5N46" << 0xF6 << no << "other band" << none << false << 0;
    QTest::newRow("other model, same channel count, Yes")
        << "5N56" << 0xF2 << yes << "other model" << ok << true << 0;
    QTest::newRow("other model, same channel count, No")
        << "5N56" << 0xF2 << no << "other model" << none << false << 0;
    QTest::newRow("other model, other channel count")
        << "5N99" << 0xF2 << unasked << "" << refused << false << 1;
    QTest::newRow("unknown model") << "ZZ99" << 0xF2 << unasked << "" << refused << false << 1;
}

void TestCloneWrite::verdicts() {
    QFETCH(QString, radioCode);
    QFETCH(int, radioBand);
    QFETCH(std::optional<bool>, answer);
    QFETCH(QString, question);
    QFETCH(QStringList, reports);
    QFETCH(bool, written);
    QFETCH(int, closes);

    // A registered model that takes fewer channels than the loaded one.
    TMacList models;
    for (int i = 0; i < KnownModels().Count(); ++i)
        models.Add(std::make_unique<TMacType>(*KnownModels().Items(i)));
    models.Add(std::make_unique<TMacType>(QStringLiteral("5N99"), 64, QStringLiteral("small")));
    CloneRig rig(CloneDirection::Write, models);
    rig.source = Loaded("5N46", 0xF2);
    rig.radio.SetIdentity(radioCode.toLatin1().constData(), quint8(radioBand));
    const auto radioBefore = rig.radio.memory;
    rig.forceAnswer = answer;
    rig.engine.Prepare();
    rig.RunAttempt();

    QCOMPARE(rig.questions, question.isEmpty() ? QStringList{} : QStringList{question});
    QCOMPARE(rig.reports, reports);
    QCOMPARE(rig.closes, closes);
    QCOMPARE(rig.engine.Success(), written);
    QCOMPARE(rig.finished, std::vector<bool>{written});
    QCOMPARE(rig.radio.blocksWritten, written ? kRadioBlocks : 0);
    QVERIFY(rig.stored.empty());
    if (written) {
        QCOMPARE(RadioPart(rig.radio), rig.engine.SendBuffer());
        // Another radio may be written at once.
        QVERIFY(rig.Offered());
        QCOMPARE(rig.stamps, std::vector<QByteArray>{kStamp});
    } else {
        QVERIFY(rig.radio.memory == radioBefore);
        // A refusal sends 'E'; a No to the question leaves the radio without one.
        QCOMPARE(rig.radio.ends, closes);
        QVERIFY(!rig.Offered());
        // No stamp without a write: the configuration keeps only what the host did at Ok.
        QVERIFY(rig.stamps.empty());
    }
}

void TestCloneWrite::radioHoldsTheImage() {
    CloneRig rig(CloneDirection::Write);
    rig.source = Loaded("5N56", 0xF2);
    Put5kRecord(rig.source.Image, 1, 146525 / 5, 120, 0x40);
    SetInUse(rig.source.Image, 1, true);
    Image expected = rig.source.Image;
    std::copy(kStamp.begin(), kStamp.end(), expected.begin() + kStampBase);
    rig.radio.SetIdentity("5N56", 0xF2);
    rig.engine.Prepare();
    rig.RunAttempt();

    QCOMPARE(rig.reports, QStringList{QStringLiteral("write completed")});
    // The radio's own 5 kHz grid: it receives the image it was given exactly, records
    // unconverted, with the stamp of this write.
    QCOMPARE(RadioPart(rig.radio), ImagePart(expected));
    QCOMPARE(rig.engine.SendBuffer(), ImagePart(expected));
    // The stamp is handed back once, for the configuration to keep; nothing else is.
    QCOMPARE(rig.stamps, std::vector<QByteArray>{kStamp});
    QVERIFY(rig.stored.empty());
    // The handshake goes out byte by byte, then the blocks as 20-byte writes.
    for (int i = 0; i < 7; ++i) {
        QCOMPARE(rig.writes[std::size_t(i)], QByteArray(1, "PROGRAM"[i]));
    }
    QCOMPARE(rig.writes[7], QByteArrayLiteral("\x02"));
    QCOMPARE(rig.writes[8], QByteArrayLiteral("\x06"));
    QCOMPARE(rig.writes[9].size(), 20);
    QCOMPARE(rig.writes[9].left(4), QByteArrayLiteral("W\x00\x00\x10"));
    QCOMPARE(rig.writes.back(), QByteArrayLiteral("E"));
    QCOMPARE(rig.writes.size(), std::size_t(7 + 2 + kRadioBlocks + 1));
    QCOMPARE(rig.progress.back(), 0);
    QCOMPARE(*std::max_element(rig.progress.begin(), rig.progress.end()), 126);
}

void TestCloneWrite::secondWriteStartsFromTheHandshake() {
    CloneRig rig(CloneDirection::Write);
    rig.source = Loaded("5N46", 0xF2);
    rig.radio.SetIdentity("5N46", 0xF2);
    rig.engine.Prepare();
    rig.RunAttempt();
    QVERIFY(rig.engine.Success());
    QVERIFY(!rig.engine.Busy());

    // The second Ok sends what it is given then, not what the first one was.
    rig.source.Image[kFmBase] ^= 0xFF;
    rig.RunAttempt();
    QCOMPARE(rig.reports,
             QStringList({QStringLiteral("write completed"), QStringLiteral("write completed")}));
    QCOMPARE(rig.radio.handshakes, 2);
    QCOMPARE(rig.radio.ends, 2);
    QCOMPARE(rig.radio.blocksWritten, 2 * kRadioBlocks);
    QCOMPARE(rig.finished, std::vector<bool>({true, true}));
    QCOMPARE(rig.radio.memory[kFmBase], rig.source.Image[kFmBase]);
    QCOMPARE(rig.stamps.size(), std::size_t(2));
}

// Not at Ok but once the verdict lets the write go ahead, here after a force question left open
// for five seconds; the configuration is told before the first block leaves.
void TestCloneWrite::stampIsTakenWhenTheWriteGoesAhead() {
    CloneRig rig(CloneDirection::Write);
    rig.clock = [&rig] { return kRigTime.addMSecs(rig.now); };
    rig.radio.SetIdentity("5N46", 0xF2);
    rig.engine.Prepare();
    rig.RunAttempt();
    QCOMPARE(rig.questions, QStringList{QStringLiteral("other model")});
    QVERIFY(rig.stamps.empty());

    rig.now += 5000;
    rig.engine.AnswerForce(true);
    rig.Run();
    QCOMPARE(rig.reports, QStringList{QStringLiteral("write completed")});
    const QByteArray stamp = QByteArrayLiteral("\xEA\x07\x03\x04\x05\x06\x0C");
    QCOMPARE(rig.stamps, std::vector<QByteArray>{stamp});
    QCOMPARE(RadioPart(rig.radio).mid(kStampBase, kStampSize), stamp);
    // Then the acknowledgement that starts the transfer.
    const qsizetype stored =
        rig.timeline.indexOf(QRegularExpression(QStringLiteral("\\d+ store stamp")));
    QVERIFY2(stored >= 0 && rig.timeline.value(stored + 1).endsWith(QStringLiteral(" write 06")),
             qPrintable(rig.timeline.join('\n')));
}

void TestCloneWrite::stepConversion_data() {
    QTest::addColumn<QString>("radioCode");
    QTest::addColumn<bool>("converted");

    QTest::newRow("to a 6.25 kHz radio") << "5N46" << true;
    QTest::newRow("to the 5 kHz radio") << "5N56" << false;
}

void TestCloneWrite::stepConversion() {
    QFETCH(QString, radioCode);
    QFETCH(bool, converted);

    // Data made on the 5 kHz radio.
    CloneRig rig(CloneDirection::Write);
    Image& data = rig.source.Image;
    Put5kRecord(data, 1, 146525 / 5, 600 / 5, 0xC0); // on both grids
    Put5kRecord(data, 2, 146520 / 5, 5 / 5, 0x40);   // on the 5 kHz grid only
    Put5kRecord(data, 3, 146520 / 5, 0, 0x00);       // an empty channel keeps its bytes
    Put5kRecord(data, kVfoChannel, 146520 / 5, 0, 0x00);
    SetInUse(data, 1, true);
    SetInUse(data, 2, true);
    SetInUse(data, 3, false);
    const Image image = data;

    rig.radio.SetIdentity(radioCode.toLatin1().constData(), 0xF2);
    rig.forceAnswer = true;
    rig.engine.Prepare();
    rig.RunAttempt();
    QCOMPARE(rig.reports, QStringList{QStringLiteral("write completed")});

    const auto& sent = rig.radio.memory;
    if (converted) {
        // 146.525 MHz = 23444 x 6.25 kHz; offset 600 kHz = 96 steps, top bits of byte 4 kept.
        QCOMPARE(Record(sent, 1).left(5), QByteArrayLiteral("\x94\x5B\x00\x60\xC0"));
        // 146.520 MHz goes out as 146.51875 MHz (23443); 5 kHz as 6.25 kHz (1 step).
        QCOMPARE(Record(sent, 2).left(5), QByteArrayLiteral("\x93\x5B\x00\x01\x40"));
        QCOMPARE(Record(sent, kVfoChannel).left(3), QByteArrayLiteral("\x93\x5B\x00"));
        QCOMPARE(Record(sent, 3), Record(image, 3));
        // Only in what was sent: all that goes back to the data is the stamp, so the data
        // keeps its 5 kHz records.
        QCOMPARE(rig.stamps, std::vector<QByteArray>{kStamp});
        QVERIFY(rig.stored.empty());
    } else {
        for (int n : {1, 2, 3, kVfoChannel}) {
            QCOMPARE(Record(sent, n), Record(image, n));
        }
    }
}

void TestCloneWrite::stepCounts_data() {
    QTest::addColumn<int>("count5k");
    QTest::addColumn<int>("count6k25");

    QTest::newRow("zero") << 0 << 0;
    QTest::newRow("5 kHz: remainder 500 of 625 rounds up") << 1 << 1;
    QTest::newRow("10 kHz: remainder 375 rounds up") << 2 << 2;
    QTest::newRow("15 kHz: remainder 250 rounds down") << 3 << 2;
    QTest::newRow("20 kHz: remainder 125 rounds down") << 4 << 3;
    QTest::newRow("146.525 MHz on both grids") << 29305 << 23444;
    QTest::newRow("146.520 MHz to 146.51875 MHz") << 29304 << 23443;
    QTest::newRow("highest 20-bit count") << 0xFFFFF << 838860;
}

void TestCloneWrite::stepCounts() {
    QFETCH(int, count5k);
    QFETCH(int, count6k25);
    QCOMPARE(FiveKToSixPointTwoFive(count5k), count6k25);
}

void TestCloneWrite::failures_data() {
    QTest::addColumn<RadioSetup>("setup");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<int>("closes");
    QTest::addColumn<bool>("offered"); // another attempt, as the fault is told
    // The message's details: what went wrong, so that faults are told apart.
    QTest::addColumn<QString>("detail");

    QTest::newRow("no answer to PROGRAM")
        << RadioSetup([](ScriptedRadio& r) { r.deaf = true; }) << "no answer at the handshake" << 1
        << false << "No answer to the handshake.";
    // One stray byte ahead of the 0x06 is forgiven, two are not.
    QTest::newRow("two stray bytes ahead of the handshake's 0x06")
        << RadioSetup([](ScriptedRadio& r) { r.strayBeforeAck = 2; })
        << "wrong answer at the handshake" << 1 << false
        << "Wrong answer to the handshake: 55 55 06 in place of 06.";
    QTest::newRow("identity incomplete")
        << RadioSetup([](ScriptedRadio& r) { r.identityLength = 15; })
        << "short answer at the identity" << 1 << false
        << "Incomplete answer to the identity: 15 of 16 bytes.";
    QTest::newRow("block not acknowledged")
        << RadioSetup([](ScriptedRadio& r) { r.silentAt = 50; }) << "no answer at block 50" << 1
        << true << "No answer to block 50 (address 0x320).";
    QTest::newRow("acknowledgement other than 0x06")
        << RadioSetup([](ScriptedRadio& r) { r.wrongAckAt = 7; }) << "wrong answer at block 7" << 1
        << true << "Wrong answer to block 7 (address 0x070): 15 in place of 06.";
    // A line error is reported once and leaves the exchange halted, not ended.
    QTest::newRow("line error during the transfer")
        << RadioSetup([](ScriptedRadio& r) { r.lineErrorAt = {30}; }) << "line fault at block 30"
        << 0 << false << "Line fault during block 30 (address 0x1E0).";
    QTest::newRow("line error in place of the identity")
        << RadioSetup([](ScriptedRadio& r) { r.lineErrorAtIdentity = true; })
        << "line fault at the identity" << 0 << false << "Line fault during the identity.";
}

void TestCloneWrite::failures() {
    QFETCH(RadioSetup, setup);
    QFETCH(QString, outcome);
    QFETCH(int, closes);
    QFETCH(bool, offered);
    QFETCH(QString, detail);

    CloneRig rig(CloneDirection::Write);
    rig.source = Loaded("5N46", 0xF2);
    rig.radio.SetIdentity("5N46", 0xF2);
    setup(rig.radio);
    rig.engine.Prepare();
    rig.RunAttempt();

    QCOMPARE(rig.reports, QStringList{outcome});
    QCOMPARE(LinkMessageKey(rig.outcomes.front()), QStringLiteral("ComError"));
    QCOMPARE(rig.details, QStringList{detail});
    QCOMPARE(rig.closes, closes);
    QCOMPARE(rig.Offered(), offered);
    QCOMPARE(rig.finished, std::vector<bool>{false});
    QVERIFY(!rig.engine.Success());
    QCOMPARE(rig.radio.ends, 0);
    QCOMPARE(rig.radio.handshakes, 1); // the write never retries by itself
}

void TestCloneWrite::answerAfterLineErrorWritesNothing() {
    CloneRig rig(CloneDirection::Write);
    rig.source = Loaded("5N46", 0xF2);
    rig.radio.SetIdentity("5N56", 0xF2);
    rig.engine.Prepare();
    rig.RunAttempt();
    QCOMPARE(rig.questions, QStringList{QStringLiteral("other model")});

    rig.engine.LineError();
    rig.engine.AnswerForce(true);
    rig.Run();
    QCOMPARE(rig.reports, QStringList{QStringLiteral("line fault at the identity")});
    QCOMPARE(rig.radio.blocksWritten, 0);
    QCOMPARE(rig.engine.State(), CloneState::Idle);
    QVERIFY(rig.stamps.empty());
}

void TestCloneWrite::bytesAfterTheIdentityDoNotAskAgain() {
    CloneRig rig(CloneDirection::Write);
    rig.source = Loaded("5N46", 0xF2);
    rig.radio.SetIdentity("5N56", 0xF2);
    rig.radio.afterIdentity = QByteArray(4, kStray);
    rig.engine.Prepare();
    rig.RunAttempt();
    QCOMPARE(rig.questions, QStringList{QStringLiteral("other model")});

    // No: the attempt ends there, and the radio gets no end marker.
    rig.engine.AnswerForce(false);
    rig.Run();
    QCOMPARE(rig.questions.size(), 1);
    QCOMPARE(rig.finished, std::vector<bool>{false});
    QCOMPARE(rig.radio.ends, 0);
    QVERIFY(rig.reports.isEmpty());
}

KX5N_TEST_GUILESS_MAIN(TestCloneWrite)
#include "tst_clone_write.moc"
