// kx5n-cli write to several simulated radios at once: every radio written and keeping its own
// serial number (or numbered, or given the file's), one result line per port that names the
// serial written, a failing radio reported with what went wrong without holding up the others,
// and the exit code of the worst.

#include "CliSimRig.h"
#include "TestMain.h"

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

// The serial number each simulated radio starts with, and the one the file holds.
QString OwnSerial(int radio) {
    return QStringLiteral("SIM-%1").arg(radio);
}
const QString kFileSerial = QStringLiteral("FROM-FILE");

QString Written(const QString& serial) {
    return QStringLiteral("ok: Writing Completed. Serial number: %1.").arg(serial);
}
QString Verified(const QString& serial) {
    return Written(serial) +
           QStringLiteral(" Verified: the radio holds all 127 blocks as written.");
}
const QString kNoPort = QStringLiteral("exit 3: Cannot Open Communication Port.");
const QString kNoAnswer =
    QStringLiteral("exit 3: Please check all connections and communication port settings.");
const QString kSerialUnread = QStringLiteral(
    "exit 3: The radio's own serial number could not be read: nothing was written to this radio.");
const QString kOtherModel = QStringLiteral("exit 3: Model Type Wrong. Do you wish to Force write "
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
    void eachRadioGetsItsSerial_data();
    void eachRadioGetsItsSerial();
    void refusedBeforeAnythingIsSent_data();
    void refusedBeforeAnythingIsSent();
    void progressLinesOnATerminal_data();
    void progressLinesOnATerminal();

private:
    // Starts a simulated radio per argument list, each with its own serial number (OwnSerial)
    // and saving what it is written.
    bool StartRadios(const QList<QStringList>& arguments);
    QString link(int radio) const { return dir_->filePath(QStringLiteral("radio%1").arg(radio)); }
    QString saved(int radio) const {
        return dir_->filePath(QStringLiteral("held%1.dat").arg(radio));
    }
    QString sent() const { return dir_->filePath(QStringLiteral("sent.dat")); }
    // True when the radio holds the data file's image, stamped by the write, with serial (by
    // default its own) in place of the file's.
    bool Holds(int radio, QString serial = {}) const {
        if (serial.isNull()) {
            serial = OwnSerial(radio);
        }
        const QByteArray held = Image(saved(radio));
        const QByteArray field = serial.toLatin1().leftJustified(kSerialSize, ' ');
        return held.size() == kRadioSize &&
               held == Stamped(Image(sent()), held).replace(kSerialBase, kSerialSize, field);
    }

    std::unique_ptr<QTemporaryDir> dir_;
    std::vector<std::unique_ptr<Radio>> radios_;
};

void TestFleet::initTestCase() {
    QVERIFY(QFileInfo(kCli).isExecutable());
    QVERIFY(QFileInfo(kRadioSim).isExecutable());
}

void TestFleet::init() {
    radios_.clear();
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    WriteConfiguration(sent(), QStringLiteral("5N56"));
    const Run serial =
        RunCli({QStringLiteral("set"), sent(), QStringLiteral("--serial"), kFileSerial});
    QVERIFY2(serial.ExitCode == 0, qPrintable(serial.Output));
}

bool TestFleet::StartRadios(const QList<QStringList>& arguments) {
    for (const QStringList& args : arguments) {
        const int n = int(radios_.size());
        radios_.push_back(std::make_unique<Radio>(
            link(n), args + QStringList{QStringLiteral("--save"), saved(n),
                                        QStringLiteral("--serial"), OwnSerial(n)}));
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
    QTest::newRow("three radios") << QStringList() << QStringList() << Written(OwnSerial(2));
    QTest::newRow("three radios, each read back")
        << QStringList{QStringLiteral("--verify")} << QStringList() << Verified(OwnSerial(2));
    QTest::newRow("forced over a radio of another model")
        << QStringList{QStringLiteral("--force")} << otherModel
        << Written(OwnSerial(2)) + QStringLiteral(" Forced over: Model Type Wrong.");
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
    const bool verify = options.contains(QStringLiteral("--verify"));
    for (const int radio : {0, 1}) {
        QCOMPARE(LinesOf(run.Output, link(radio)),
                 QStringList{verify ? Verified(OwnSerial(radio)) : Written(OwnSerial(radio))});
    }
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
    QTest::addColumn<bool>("untouched"); // the faulty radio is not written at all

    const auto fault = [](const char* option, int block) {
        return QStringList{QString::fromLatin1(option), QString::number(block)};
    };
    const QStringList otherModel{QStringLiteral("--model"), QStringLiteral("5N46")};
    const QString lostResult = QStringLiteral("exit 4: Writing Completed. Serial number: SIM-1. "
                                              "Verify failed: 1 of 127 blocks differ.");
    const QString lostBlock = QStringLiteral("Block 9 (0x090) differs: wrote ");
    const QStringList lost = fault("--fault-lose-write-at", 9);
    // What went wrong follows the message, on the result line and on a line of its own, so that
    // a radio that hung up and one that answered wrongly are told apart.
    const QString noAnswer40 = QStringLiteral("No answer to block 40 (address 0x280).");
    const QString hungUp7 = QStringLiteral("The line went away during block 7 (address 0x070).");
    const QString wrong9 =
        QStringLiteral("Wrong answer to block 9 (address 0x090): 15 in place of 06.");

    QTest::newRow("silent at block 40") << fault("--fault-silence-at", 40) << false << false << 3
                                        << kNoAnswer + ' ' + noAnswer40 << noAnswer40 << false;
    QTest::newRow("hang-up at block 7") << fault("--fault-hangup-at", 7) << false << false << 3
                                        << kNoAnswer + ' ' + hungUp7 << hungUp7 << false;
    QTest::newRow("a wrong answer at block 9") << fault("--fault-bad-ack-at", 9) << false << false
                                               << 3 << kNoAnswer + ' ' + wrong9 << wrong9 << false;
    QTest::newRow("another model, not forced")
        << otherModel << false << false << 3 << kOtherModel << "" << true;
    QTest::newRow("a lost block, read back")
        << lost << true << false << 4 << lostResult << lostBlock << false;
    QTest::newRow("a lost block and a missing port: the higher code")
        << lost << true << true << 4 << lostResult << lostBlock << false;
    QTest::newRow("a sound radio and a missing port")
        << QStringList() << false << true << 3 << Written(OwnSerial(1)) << "" << false;
    // The serial's block is read first: a radio that does not answer it is not written.
    const QString noSerial = QStringLiteral("No answer to block 120 (address 0x780).");
    const QString shortSerial =
        QStringLiteral("Incomplete answer to block 120 (address 0x780): 10 of 20 bytes.");
    QTest::newRow("no answer to the serial read")
        << fault("--fault-silence-at", 120) << true << false << 3 << kSerialUnread + ' ' + noSerial
        << noSerial << true;
    QTest::newRow("a short answer to the serial read")
        << fault("--fault-short-at", 120) << false << false << 3
        << kSerialUnread + ' ' + shortSerial << shortSerial << true;
}

void TestFleet::aFailingRadioLeavesTheOthersWritten() {
    QFETCH(QStringList, faulty);
    QFETCH(bool, verify);
    QFETCH(bool, missingPort);
    QFETCH(int, exitCode);
    QFETCH(QString, result);
    QFETCH(QString, detail);
    QFETCH(bool, untouched);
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
    for (const int radio : {0, 2}) {
        QCOMPARE(LinesOf(run.Output, link(radio)),
                 QStringList{verify ? Verified(OwnSerial(radio)) : Written(OwnSerial(radio))});
    }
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
    // The radio saves its memory after every session that wrote a block.
    if (untouched) {
        QVERIFY(!QFile::exists(saved(1)));
    }
}

void TestFleet::eachRadioGetsItsSerial_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("serials"); // what each radio holds afterwards
    QTest::addColumn<QStringList>("results");

    const QStringList own{OwnSerial(0), OwnSerial(1), OwnSerial(2)};
    QTest::newRow("kept by default")
        << QStringList() << own << QStringList{Written(own[0]), Written(own[1]), Written(own[2])};
    QTest::newRow("kept, each read back")
        << QStringList{QStringLiteral("--keep-serial"), QStringLiteral("--verify")} << own
        << QStringList{Verified(own[0]), Verified(own[1]), Verified(own[2])};
    const QStringList file{kFileSerial, kFileSerial, kFileSerial};
    QTest::newRow("the file's for all")
        << QStringList{QStringLiteral("--same-serial")} << file
        << QStringList{Written(kFileSerial), Written(kFileSerial), Written(kFileSerial)};
    const QStringList numbered{"KX0098", "KX0099", "KX0100"};
    QTest::newRow("numbered in port order, read back")
        << QStringList{QStringLiteral("--serial-from"), QStringLiteral("KX0098"),
                       QStringLiteral("--verify")}
        << numbered
        << QStringList{Verified(numbered[0]), Verified(numbered[1]), Verified(numbered[2])};
}

void TestFleet::eachRadioGetsItsSerial() {
    QFETCH(QStringList, options);
    QFETCH(QStringList, serials);
    QFETCH(QStringList, results);
    QVERIFY(StartRadios({{}, {}, {}}));
    const QByteArray file = FileBytes(sent());

    QStringList arguments{QStringLiteral("write"), sent()};
    for (int radio = 0; radio < 3; ++radio) {
        arguments << QStringLiteral("--port") << link(radio);
    }
    const Run run = RunCli(arguments + options);

    QVERIFY2(run.ExitCode == 0, qPrintable(run.Output));
    for (int radio = 0; radio < 3; ++radio) {
        QCOMPARE(LinesOf(run.Output, link(radio)), QStringList{results[radio]});
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(saved(radio)), kStartTimeoutMs);
        QVERIFY2(Holds(radio, serials[radio]), qPrintable(link(radio)));
    }
    // What each radio got is the write's own: the file is not changed.
    QCOMPARE(FileBytes(sent()), file);
    for (const auto& radio : radios_) {
        QVERIFY(radio->end());
    }
}

void TestFleet::refusedBeforeAnythingIsSent_data() {
    // "DEVICE" stands for the terminal, "LINK" for a link to it and "RELATIVE" for that link
    // from the tool's working folder, the test's own folder.
    QTest::addColumn<QStringList>("ports");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("message");
    const QStringList none;
    QTest::newRow("one name twice")
        << QStringList{"DEVICE", "ttyNone9", "DEVICE"} << none << "port 'DEVICE' is named twice";
    QTest::newRow("a device and a link to it")
        << QStringList{"DEVICE", "LINK"} << none << "'DEVICE' and 'LINK' are the same port";
    // Only a bare name is looked for in /dev: a terminal's pts/N would be a path from the
    // working folder.
    QTest::newRow("a device with and without /dev/")
        << QStringList{"/dev/null", "null"} << none << "'/dev/null' and 'null' are the same port";
    QTest::newRow("a device and a relative path to it")
        << QStringList{"DEVICE", "RELATIVE"} << none << "'DEVICE' and 'RELATIVE' are the same port";
    QTest::newRow("an empty name")
        << QStringList{"", "DEVICE"} << none << "No serial port is named";
    // Serial numbers that cannot be given are refused before the first radio is written.
    const QStringList two{"DEVICE", "ttyNone9"};
    QTest::newRow("serial numbers from a text without a number")
        << two << QStringList{"--serial-from", "KX"} << "'KX' does not end in a number";
    QTest::newRow("serial numbers outgrowing the field")
        << two << QStringList{"--serial-from", "KX99999999999999"}
        << "'KX100000000000000' for port 2 is longer than the 16 characters";
    QTest::newRow("two ways with the serial number")
        << two << QStringList{"--same-serial", "--keep-serial"} << "choose one of";
}

void TestFleet::refusedBeforeAnythingIsSent() {
    QFETCH(QStringList, ports);
    QFETCH(QStringList, options);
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
    const QString relative = QStringLiteral("./alias");
    QStringList arguments{QStringLiteral("write"), sent()};
    for (QString port : ports) {
        port.replace(QStringLiteral("DEVICE"), device)
            .replace(QStringLiteral("LINK"), alias)
            .replace(QStringLiteral("RELATIVE"), relative);
        arguments << QStringLiteral("--port") << port;
    }
    arguments << options;
    message.replace(QStringLiteral("DEVICE"), device)
        .replace(QStringLiteral("LINK"), alias)
        .replace(QStringLiteral("RELATIVE"), relative);

    const Run run = RunCli(arguments, dir_->path());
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
    QVERIFY2(!run.Output.contains(QStringLiteral("Writing Completed.")), qPrintable(run.Output));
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

KX5N_TEST_GUILESS_MAIN(TestFleet)
#include "tst_fleet.moc"
