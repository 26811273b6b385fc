// kx5n-cli write to several simulated radios at once: every radio written, one result line per
// port, a failing radio reported without holding up the others, and the exit code of the worst.

#include "CliSimRig.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

using namespace kx5n;
using namespace kx5n::e2e;

namespace {

const QString kWritten = QStringLiteral("ok: Writing Completed.");
const QString kVerified =
    QStringLiteral("ok: Writing Completed. Verified: the radio holds all 127 blocks as written.");
const QString kNoPort = QStringLiteral("exit 3: Cannot Open Commcmication Port.");
const QString kNoAnswer =
    QStringLiteral("exit 3: Please check all connections and communication port settings.");
const QString kOtherModel = QStringLiteral("exit 3: Model Type Wrong.Do you wish to Force write "
                                           "data? No (use --force to write anyway)");

// The lines of output that begin with the port's name and a colon.
QStringList LinesOf(const QString& output, const QString& port) {
    QStringList found;
    for (const QString& line : output.split(QLatin1Char('\n'))) {
        if (line.startsWith(port + QStringLiteral(": "))) {
            found << line.mid(port.size() + 2);
        }
    }
    return found;
}

} // namespace

class TestFleet : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void everyRadioIsWritten_data();
    void everyRadioIsWritten();
    void aFailingRadioLeavesTheOthersWritten_data();
    void aFailingRadioLeavesTheOthersWritten();
    void onePortNamedTwiceIsRefused_data();
    void onePortNamedTwiceIsRefused();
    void progressLinesOnATerminal_data();
    void progressLinesOnATerminal();

private:
    // Starts a simulated radio per argument list, each saving what it is written.
    bool StartRadios(const QList<QStringList>& arguments);
    QString link(int radio) const { return dir_->filePath(QStringLiteral("radio%1").arg(radio)); }
    QString saved(int radio) const {
        return dir_->filePath(QStringLiteral("held%1.dat").arg(radio));
    }
    QString sent() const { return dir_->filePath(QStringLiteral("sent.dat")); }
    // True when the radio holds the data file's image, stamped by the write.
    bool Holds(int radio) const {
        const QByteArray held = Image(saved(radio));
        return held.size() == kRadioSize && held == Stamped(Image(sent()), held);
    }

    std::unique_ptr<QTemporaryDir> dir_;
    std::vector<std::unique_ptr<Radio>> radios_;
};

void TestFleet::initTestCase() {
    QVERIFY(QFileInfo(kCli).isExecutable());
    QVERIFY(QFileInfo(kRadioSim).isExecutable());
    QTemporaryDir program;
    InitDataModule(program.path());
}

void TestFleet::init() {
    radios_.clear();
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    WriteConfiguration(sent(), QStringLiteral("5N56"));
}

bool TestFleet::StartRadios(const QList<QStringList>& arguments) {
    for (const QStringList& args : arguments) {
        const int n = int(radios_.size());
        radios_.push_back(std::make_unique<Radio>(
            link(n), args + QStringList{QStringLiteral("--save"), saved(n)}));
        if (!radios_.back()->started()) {
            return false;
        }
    }
    return true;
}

void TestFleet::everyRadioIsWritten_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("lastRadio"); // the simulator's options for the last radio
    QTest::addColumn<QString>("lastResult");

    const QStringList otherModel{QStringLiteral("--model"), QStringLiteral("5N46")};
    QTest::newRow("three radios") << QStringList() << QStringList() << kWritten;
    QTest::newRow("three radios, each read back")
        << QStringList{QStringLiteral("--verify")} << QStringList() << kVerified;
    QTest::newRow("forced over a radio of another model")
        << QStringList{QStringLiteral("--force")} << otherModel
        << QStringLiteral("ok: Writing Completed. Forced over: Model Type Wrong.");
}

void TestFleet::everyRadioIsWritten() {
    QFETCH(QStringList, options);
    QFETCH(QStringList, lastRadio);
    QFETCH(QString, lastResult);
    QVERIFY(StartRadios({{}, {}, lastRadio}));

    const Run run = RunCli(QStringList{QStringLiteral("write"), QStringLiteral("--port"), link(0),
                                       QStringLiteral("--port"), link(1), QStringLiteral("--port"),
                                       link(2), sent()} +
                           options);
    QVERIFY2(run.ExitCode == 0, qPrintable(run.Output));
    const QString firstResults =
        options.contains(QStringLiteral("--verify")) ? kVerified : kWritten;
    QCOMPARE(LinesOf(run.Output, link(0)), QStringList{firstResults});
    QCOMPARE(LinesOf(run.Output, link(1)), QStringList{firstResults});
    QCOMPARE(LinesOf(run.Output, link(2)), QStringList{lastResult});
    // Not a terminal: no progress lines and nothing redrawn.
    QVERIFY2(!run.Output.contains(QLatin1Char('\r')) && !run.Output.contains(QLatin1Char('\x1b')),
             qPrintable(run.Output));
    // A forced radio of another model holds the file's identity block now, as every block.
    for (int radio = 0; radio < 3; ++radio) {
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(saved(radio)), kStartTimeoutMs);
        QVERIFY2(Holds(radio), qPrintable(link(radio)));
    }
    for (const auto& radio : radios_) {
        QVERIFY(radio->end());
    }
}

void TestFleet::aFailingRadioLeavesTheOthersWritten_data() {
    QTest::addColumn<QStringList>("faulty"); // the simulator's options for the middle radio
    QTest::addColumn<bool>("verify");
    QTest::addColumn<bool>("missingPort"); // a last port that does not exist
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("detail"); // a line on the faulty radio's behalf, or none

    const QStringList silent{QStringLiteral("--fault-silence-at"), QStringLiteral("40")};
    const QStringList hangup{QStringLiteral("--fault-hangup-at"), QStringLiteral("7")};
    const QStringList lost{QStringLiteral("--fault-lose-write-at"), QStringLiteral("9")};
    const QStringList otherModel{QStringLiteral("--model"), QStringLiteral("5N46")};
    const QString lostResult =
        QStringLiteral("exit 4: Writing Completed. Verify failed: 1 of 127 blocks differ.");
    const QString lostBlock = QStringLiteral("Block 9 (0x090) differs: wrote ");

    QTest::newRow("silent from block 40") << silent << false << false << 3 << kNoAnswer << "";
    QTest::newRow("hang-up at block 7") << hangup << false << false << 3 << kNoAnswer << "";
    QTest::newRow("another model, not forced")
        << otherModel << false << false << 3 << kOtherModel << "";
    QTest::newRow("a lost block, read back")
        << lost << true << false << 4 << lostResult << lostBlock;
    QTest::newRow("a lost block and a missing port: the higher code")
        << lost << true << true << 4 << lostResult << lostBlock;
    QTest::newRow("a sound radio and a missing port")
        << QStringList() << false << true << 3 << kWritten << "";
}

void TestFleet::aFailingRadioLeavesTheOthersWritten() {
    QFETCH(QStringList, faulty);
    QFETCH(bool, verify);
    QFETCH(bool, missingPort);
    QFETCH(int, exitCode);
    QFETCH(QString, result);
    QFETCH(QString, detail);
    QVERIFY(StartRadios({{}, faulty, {}}));

    QStringList arguments{QStringLiteral("write"), sent()};
    for (int radio = 0; radio < 3; ++radio) {
        arguments << QStringLiteral("--port") << link(radio);
    }
    const QString missing = dir_->filePath(QStringLiteral("no-such-tty"));
    if (missingPort) {
        arguments << QStringLiteral("--port") << missing;
    }
    if (verify) {
        arguments << QStringLiteral("--verify");
    }
    const Run run = RunCli(arguments);

    QVERIFY2(run.ExitCode == exitCode, qPrintable(run.Output));
    const QString sound = verify ? kVerified : kWritten;
    QCOMPARE(LinesOf(run.Output, link(0)), QStringList{sound});
    QCOMPARE(LinesOf(run.Output, link(2)), QStringList{sound});
    const QStringList faultyLines = LinesOf(run.Output, link(1));
    QCOMPARE(faultyLines.last(), result);
    QCOMPARE(faultyLines.size(), detail.isEmpty() ? 1 : 2);
    QVERIFY2(detail.isEmpty() || faultyLines.first().startsWith(detail), qPrintable(run.Output));
    if (missingPort) {
        // The system's reason first, then the result.
        QCOMPARE(LinesOf(run.Output, missing).size(), 2);
        QCOMPARE(LinesOf(run.Output, missing).last(), kNoPort);
    }
    for (const int radio : {0, 2}) {
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(saved(radio)), kStartTimeoutMs);
        QVERIFY2(Holds(radio), qPrintable(link(radio)));
    }
    for (const auto& radio : radios_) {
        radio->end();
    }
}

void TestFleet::onePortNamedTwiceIsRefused_data() {
    QTest::addColumn<QStringList>("ports"); // "DEVICE" and "LINK" stand for the terminal
    QTest::addColumn<QString>("message");
    QTest::newRow("one name twice")
        << QStringList{"DEVICE", "ttyNone9", "DEVICE"} << "port 'DEVICE' is named twice";
    QTest::newRow("a device and a link to it")
        << QStringList{"DEVICE", "LINK"} << "'DEVICE' and 'LINK' are the same port";
    QTest::newRow("a device with and without /dev/")
        << QStringList{"DEVICE", "SHORT"} << "'DEVICE' and 'SHORT' are the same port";
    QTest::newRow("an empty name") << QStringList{"", "DEVICE"} << "No serial port is named";
}

void TestFleet::onePortNamedTwiceIsRefused() {
    QFETCH(QStringList, ports);
    QFETCH(QString, message);
    // A terminal that this test holds: whatever the tool sends there can be read back.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    QVERIFY(master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0);
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    const QString device = QString::fromLocal8Bit(ptsname(master));
    // Held open, so that bytes sent there would wait to be read even after the tool closed it.
    const int slave = ::open(ptsname(master), O_RDWR | O_NOCTTY);
    QVERIFY(slave >= 0);
    const QString alias = dir_->filePath(QStringLiteral("alias"));
    QVERIFY(QFile::link(device, alias));
    QStringList arguments{QStringLiteral("write"), sent()};
    for (QString port : ports) {
        port.replace(QStringLiteral("DEVICE"), device)
            .replace(QStringLiteral("LINK"), alias)
            .replace(QStringLiteral("SHORT"), device.mid(5));
        arguments << QStringLiteral("--port") << port;
    }
    message.replace(QStringLiteral("DEVICE"), device)
        .replace(QStringLiteral("LINK"), alias)
        .replace(QStringLiteral("SHORT"), device.mid(5));

    const Run run = RunCli(arguments);
    char byte = 0;
    const ssize_t sentBytes = ::read(master, &byte, 1);
    ::close(slave);
    ::close(master);
    QCOMPARE(run.ExitCode, 1);
    QVERIFY2(run.Output.contains(message), qPrintable(run.Output));
    QCOMPARE(sentBytes, ssize_t(-1));
}

void TestFleet::progressLinesOnATerminal_data() {
    QTest::addColumn<bool>("quiet");
    QTest::newRow("progress") << false;
    QTest::newRow("quiet") << true;
}

void TestFleet::progressLinesOnATerminal() {
    QFETCH(bool, quiet);
    QVERIFY(StartRadios({{}, {}}));
    QStringList arguments{QStringLiteral("write"),
                          QStringLiteral("--port"),
                          link(0),
                          QStringLiteral("--port"),
                          link(1),
                          sent()};
    if (quiet) {
        arguments << QStringLiteral("--quiet");
    }
    // Standard error on a terminal; the result lines on standard output are not seen here.
    const Run run = RunCliOnTerminal(arguments);
    QVERIFY2(run.ExitCode == 0, qPrintable(run.Output));
    QVERIFY2(!run.Output.contains(kWritten), qPrintable(run.Output));
    if (quiet) {
        QVERIFY2(run.Output.isEmpty(), qPrintable(run.Output));
        return;
    }
    // The two lines are drawn, then redrawn in place by going back up over both; they end full.
    QVERIFY2(run.Output.count(QStringLiteral("\x1b[2A")) > 10, qPrintable(run.Output));
    const QStringList finalLines = run.Output.split(QStringLiteral("\x1b[2A"))
                                       .last()
                                       .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(finalLines.size(), 2);
    for (int radio = 0; radio < 2; ++radio) {
        QVERIFY2(finalLines[radio].contains(link(radio)) &&
                     finalLines[radio].contains(QStringLiteral("[####################] 100% done")),
                 qPrintable(finalLines[radio]));
    }
    for (const auto& radio : radios_) {
        QVERIFY(radio->end());
    }
}

QTEST_GUILESS_MAIN(TestFleet)
#include "tst_fleet.moc"
