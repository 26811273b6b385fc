// The words for what an exchange reports: each outcome's message, its details and its line in
// the exchange log, and the force question, in the message table they are given. The engine's
// tests cover the details of the faults it meets; here are the ones it cannot show apart from
// the wording (a long wrong answer, a loss before any step, a refusal told whole).

#include "CloneOutcome.h"
#include "LinkMessages.h"
#include "TLanguage.h"
#include "TestMain.h"

#include <QTest>

using namespace kx5n;

Q_DECLARE_METATYPE(kx5n::CloneOutcome)
Q_DECLARE_METATYPE(kx5n::CloneMismatch)

namespace {

CloneOutcome MessagesOutcome(CloneOutcome::Kind what, ClonePhase phase = ClonePhase::None,
                             int block = -1) {
    CloneOutcome outcome;
    outcome.What = what;
    outcome.Where = {phase, block};
    return outcome;
}

CloneOutcome MessagesAnswer(const QByteArray& answer) {
    CloneOutcome outcome = MessagesOutcome(CloneOutcome::Kind::WrongAnswer, ClonePhase::Block, 126);
    outcome.Answer = answer;
    return outcome;
}

CloneOutcome MessagesRefusal(PortFault fault, const QString& reason) {
    CloneOutcome outcome = MessagesOutcome(CloneOutcome::Kind::PortRefused);
    outcome.Port = {fault, reason};
    outcome.Device = QStringLiteral("/dev/ttyUSB0");
    return outcome;
}

const QString kCheckConnections =
    QStringLiteral("Please check all connections and communication port settings.");

} // namespace

class TestLinkMessages : public QObject {
    Q_OBJECT

private slots:
    void outcomes_data();
    void outcomes();
    void forceQuestion_data();
    void forceQuestion();
};

void TestLinkMessages::outcomes_data() {
    QTest::addColumn<CloneOutcome>("outcome");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("details");
    QTest::addColumn<QString>("log"); // the exchange log's line

    using K = CloneOutcome::Kind;
    QTest::newRow("read completed") << MessagesOutcome(K::ReadCompleted) << "Reading Completed."
                                    << ""
                                    << "message ReadOk";
    QTest::newRow("write completed") << MessagesOutcome(K::WriteCompleted) << "Writing Completed."
                                     << ""
                                     << "message WriteOk";
    // The address in capitals and three digits, as the memory map writes it.
    QTest::newRow("no answer at the first block")
        << MessagesOutcome(K::NoAnswer, ClonePhase::Block, 0) << kCheckConnections
        << "No answer to block 0 (address 0x000)."
        << "message ComError: No answer to block 0 (address 0x000).";
    // What came of a long answer: its beginning, which tells what the radio was saying.
    QTest::newRow("wrong answer longer than the details show")
        << MessagesAnswer(QByteArrayLiteral("\x15\xab\x02\x03\x04\x05")) << kCheckConnections
        << "Wrong answer to block 126 (address 0x7E0): 15 AB 02 03 in place of 06."
        << "message ComError: Wrong answer to block 126 (address 0x7E0): 15 AB 02 03 in place "
           "of 06.";
    QTest::newRow("line lost at the handshake")
        << MessagesOutcome(K::LineLost, ClonePhase::Handshake) << kCheckConnections
        << "The line went away during the handshake."
        << "message ComError: The line went away during the handshake.";
    // The port went before the attempt began: the message alone.
    QTest::newRow("line lost before any step")
        << MessagesOutcome(K::LineLost) << kCheckConnections << ""
        << "message ComError";
    // The user must learn that nothing was written, more than how the line failed.
    QTest::newRow("short answer to the serial read")
        <<
        [] {
            CloneOutcome o = MessagesOutcome(K::ShortAnswer, ClonePhase::SerialRead, 120);
            o.Seen = 19;
            o.Expected = 20;
            return o;
        }()
        << "The radio's own serial number could not be read: nothing was written to this radio."
        << "Incomplete answer to block 120 (address 0x780): 19 of 20 bytes."
        << "message SerialUnread: Incomplete answer to block 120 (address 0x780): 19 of 20 "
           "bytes.";
    // Where the radio was judged says nothing the user can act on.
    QTest::newRow("wrong model") << MessagesOutcome(K::WrongModel, ClonePhase::Identity)
                                 << "Model Type Wrong."
                                 << ""
                                 << "message ModError";
    QTest::newRow("no open port to start on")
        << MessagesOutcome(K::PortClosed) << "Cannot Open Communication Port."
        << ""
        << "message LPortError";
    QTest::newRow("port refused, the system's reason")
        << MessagesRefusal(PortFault::Other, QStringLiteral("No such file or directory"))
        << "Cannot Open Communication Port."
        << "No such file or directory"
        << "message LPortError: No such file or directory";
    // The text names the port and the cure; the log keeps it whole.
    QTest::newRow("port refused, held by another program")
        << MessagesRefusal(PortFault::InUse, QStringLiteral("Device or resource busy"))
        << "Cannot open the port /dev/ttyUSB0: another program is using it. Close that program "
           "and try again."
        << ""
        << "message PortInUse: Cannot open the port /dev/ttyUSB0: another program is using it. "
           "Close that program and try again.";
}

void TestLinkMessages::outcomes() {
    QFETCH(CloneOutcome, outcome);
    QFETCH(QString, text);
    QFETCH(QString, details);
    QFETCH(QString, log);
    const TLanguage english;
    const LinkNotice notice = LinkOutcomeNotice(english, outcome);
    QCOMPARE(notice.Text, text);
    QCOMPARE(notice.Details, details);
    QCOMPARE(LinkLogText(english, outcome), log);
}

void TestLinkMessages::forceQuestion_data() {
    QTest::addColumn<CloneMismatch>("mismatch");
    QTest::addColumn<QString>("said");     // how the radio differs
    QTest::addColumn<QString>("question"); // what the user is asked
    QTest::newRow("other model") << CloneMismatch::Model << "Model Type Wrong."
                                 << "Model Type Wrong. Do you wish to Force write data?";
    QTest::newRow("other band") << CloneMismatch::Band << "Frequency Wrong."
                                << "Frequency Wrong. Do you wish to Force write data?";
}

void TestLinkMessages::forceQuestion() {
    QFETCH(CloneMismatch, mismatch);
    QFETCH(QString, said);
    QFETCH(QString, question);
    const LinkQuestion asked = LinkForceQuestion(TLanguage(), mismatch);
    QCOMPARE(asked.Mismatch, said);
    QCOMPARE(asked.Question, question);
}

KX5N_TEST_GUILESS_MAIN(TestLinkMessages)
#include "tst_link_messages.moc"
