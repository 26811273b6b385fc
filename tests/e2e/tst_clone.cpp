// kx5n-cli read and write against the simulated radio, both run as the programs a person runs.

#include "CliSimRig.h"
#include "RadioSim.h"
#include "TestMain.h"

#include "DataFile.h"
#include "ImageCodec.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kx5n;
using namespace kx5n::e2e;

namespace {

// Exit codes the tests expect from kx5n-cli: 2 when a file (the output or the log) cannot be
// written, 3 when the exchange with the radio fails or the radio's identity is refused, 4 when a
// verify pass finds a block that differs.
constexpr int kExitFile = 2;
constexpr int kExitLink = 3;
constexpr int kExitVerify = 4;

// The general link failure text; every link fault except an unknown identity is expected to print
// it exactly once.
const QString kComError =
    QStringLiteral("Please check all connections and communication port settings.");
const QString kLPortError = QStringLiteral("Cannot Open Communication Port.");
const QString kModError = QStringLiteral("Model Type Wrong.");
const QString kFrqError = QStringLiteral("Frequency Wrong.");
// Printed after kModError or kFrqError with one space between, when a write meets another model or
// band and --force was not given.
const QString kModforce = QStringLiteral("Do you wish to Force write data?");
const QString kReadOk = QStringLiteral("Reading Completed.");
// Taken from the program's own language table rather than typed here, so the warning checked in
// readChecks is the same text the tool prints.
const QString kReadDamaged = TLanguage().ReadDamaged;
// The identity block's number: noise there makes the image disagree with the handshake.
constexpr int kIdentityBlock = kIdentityBase / kBlockSize;

} // namespace

// Each test starts the radio simulator on a link in a fresh temporary folder, runs kx5n-cli
// against it as a separate process, and then checks exit code, printed output, files left behind
// and what the simulator saved.
class TestClone : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void readEqualsTheRadiosMemory_data();
    void readEqualsTheRadiosMemory();
    void portGivenAsARelativePath_data();
    void portGivenAsARelativePath();
    void writeLeavesTheRadioHoldingTheImage();
    void writeVerifyPasses();
    void writeVerifyFindsALostBlock();
    void failuresWriteNoFile_data();
    void failuresWriteNoFile();
    void logOfTheExchange_data();
    void logOfTheExchange();
    void logThatCannotBeWrittenTouchesNoRadio();
    void logThatFails_data();
    void logThatFails();
    void logIntoANamedPipeThatIsRead();
    void otherRadioNeedsForce_data();
    void otherRadioNeedsForce();
    void progressBarOnlyOnATerminal_data();
    void progressBarOnlyOnATerminal();
    void readIntoAFileThatCannotBeWritten();
    void readChecks_data();
    void readChecks();

private:
    // Replaced in init() before every test; the previous QTemporaryDir is destroyed then, which
    // removes its folder, so no file from one test is seen by the next.
    std::unique_ptr<QTemporaryDir> dir_;
    // Where the simulator's serial port appears for most tests; portGivenAsARelativePath places it
    // elsewhere.
    QString link() const { return dir_->filePath(QStringLiteral("radio")); }
    QString path(const char* name) const { return dir_->filePath(QLatin1String(name)); }
};

// Both programs are run as executables; if either is missing or not executable the whole case
// stops here instead of failing test by test.
void TestClone::initTestCase() {
    QVERIFY(QFileInfo(kCli).isExecutable());
    QVERIFY(QFileInfo(kRadioSim).isExecutable());
}

void TestClone::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

// Each row's fault flags go to the simulator ahead of its own arguments; an empty list runs a
// radio without faults.
void TestClone::readEqualsTheRadiosMemory_data() {
    QTest::addColumn<QStringList>("fault");
    QTest::newRow("sound radio") << QStringList();
    QTest::newRow("stray byte before the handshake answer")
        << QStringList{QStringLiteral("--fault-stray-before-ack")};
}

// The simulator answers from radio.dat's image, and the read must reproduce that image exactly
// whatever fault the row adds.
void TestClone::readEqualsTheRadiosMemory() {
    QFETCH(QStringList, fault);
    WriteConfiguration(path("radio.dat"), QStringLiteral("5N46"));
    Radio radio(link(), fault + QStringList{QStringLiteral("--image"), path("radio.dat")});
    QVERIFY(radio.started());

    const Run run = RunCli({QStringLiteral("read"), QStringLiteral("--port"), link(),
                            QStringLiteral("-o"), path("read.dat")});
    QVERIFY2(run.ExitCode == 0, qPrintable(run.Output));
    QVERIFY(run.Output.contains(QStringLiteral("Reading Completed.")));
    // The file on disk must be a whole data file of kDataFileSize bytes; only then are the radio
    // images inside the two files compared.
    QCOMPARE(FileBytes(path("read.dat")).size(), kDataFileSize);
    QCOMPARE(Image(path("read.dat")), Image(path("radio.dat")));
    QVERIFY(radio.end());
}

void TestClone::portGivenAsARelativePath_data() {
    // Both rows are relative paths containing '/', so neither is looked up in /dev.
    QTest::addColumn<QString>("port"); // from the test's folder, where the tool starts
    QTest::newRow("in the working folder") << "./radio";
    QTest::newRow("in a folder below it") << "links/radio";
}

// A port name with a '/' is the path it says, from the working folder; only a bare name is
// looked for in /dev.
void TestClone::portGivenAsARelativePath() {
    QFETCH(QString, port);
    WriteConfiguration(path("radio.dat"), QStringLiteral("5N46"));
    // The "links" folder must exist before the simulator can place its port there for the second
    // row.
    QVERIFY(QDir(dir_->path()).mkpath(QStringLiteral("links")));
    Radio radio(dir_->filePath(port), {QStringLiteral("--image"), path("radio.dat")});
    QVERIFY(radio.started());

    const Run run = RunCli({QStringLiteral("read"), QStringLiteral("--port"), port,
                            QStringLiteral("-o"), QStringLiteral("read.dat")},
                           dir_->path());
    QVERIFY2(run.ExitCode == 0, qPrintable(run.Output));
    QCOMPARE(Image(path("read.dat")), Image(path("radio.dat")));
    QVERIFY(radio.end());
}

void TestClone::writeLeavesTheRadioHoldingTheImage() {
    WriteConfiguration(path("sent.dat"), QStringLiteral("5N56"));
    const QByteArray before = FileBytes(path("sent.dat"));
    // With --save and no --image, the simulator writes what it received to radio.dat only after a
    // session that wrote everything it was sent.
    Radio radio(link(), {QStringLiteral("--save"), path("radio.dat")});
    QVERIFY(radio.started());

    const Run run =
        RunCli({QStringLiteral("write"), QStringLiteral("--port"), link(), path("sent.dat")});
    QVERIFY2(run.ExitCode == 0, qPrintable(run.Output));
    QVERIFY(run.Output.contains(QStringLiteral("Writing Completed.")));
    // Polled up to kStartTimeoutMs because the simulator's file can appear after the tool has
    // already exited.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path("radio.dat")), kStartTimeoutMs);
    QVERIFY(radio.end());

    // The radio holds the file's image, stamped with the time of the write.
    const QByteArray held = Image(path("radio.dat"));
    QCOMPARE(held.size(), kRadioSize);
    // Stamped builds the expected image from the sent one using the held one, so the time stamp
    // written during the transfer does not fail the comparison; the stamp is checked on its own
    // below.
    QCOMPARE(held, Stamped(Image(path("sent.dat")), held));
    // The year is two bytes at kStampBase, low byte first; for example bytes 0xEA 0x07 give 0x07EA
    // = 2026. A difference of one is allowed so a run that crosses New Year still passes.
    const int year = quint8(held[kStampBase]) | quint8(held[kStampBase + 1]) << 8;
    QVERIFY(qAbs(year - QDate::currentDate().year()) <= 1);
    // Writing to the radio must leave the source data file byte for byte as it was.
    QCOMPARE(FileBytes(path("sent.dat")), before);
}

void TestClone::writeVerifyPasses() {
    WriteConfiguration(path("sent.dat"), QStringLiteral("5N56"));
    Radio radio(link(), {});
    QVERIFY(radio.started());
    const Run run = RunCli({QStringLiteral("write"), QStringLiteral("--port"), link(),
                            QStringLiteral("--verify"), path("sent.dat")});
    QVERIFY2(run.ExitCode == 0, qPrintable(run.Output));
    QVERIFY(run.Output.contains(QStringLiteral("Writing Completed.")));
    QVERIFY(radio.end());
}

void TestClone::writeVerifyFindsALostBlock() {
    WriteConfiguration(path("sent.dat"), QStringLiteral("5N56"));
    // The simulator drops what it receives for block 9, so only the read-back done by --verify can
    // notice the loss.
    Radio radio(link(), {QStringLiteral("--fault-lose-write-at"), QStringLiteral("9")});
    QVERIFY(radio.started());
    const Run run = RunCli({QStringLiteral("write"), QStringLiteral("--port"), link(),
                            QStringLiteral("--verify"), path("sent.dat")});
    // A verify mismatch must give exit 4, not the link error's 3, because every exchange itself
    // succeeded.
    QVERIFY2(run.ExitCode == kExitVerify, qPrintable(run.Output));
    // Only the lost block is named.
    QVERIFY2(run.Output.contains(QRegularExpression(QStringLiteral("\\b9\\b"))),
             qPrintable(run.Output));
    QVERIFY(radio.end());
}

void TestClone::failuresWriteNoFile_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("fault");
    QTest::addColumn<QString>("message");
    // An empty detail skips the detail check for that row; the unknown identity rows have none.
    QTest::addColumn<QString>("detail"); // what went wrong, on a line of its own

    const QStringList silence{QStringLiteral("--fault-silence-at"), QStringLiteral("40")};
    const QStringList unknown{QStringLiteral("--fault-unknown-identity")};
    const QStringList bad{QStringLiteral("--fault-bad-ack-at"), QStringLiteral("3")};
    const QStringList hangup{QStringLiteral("--fault-hangup-at"), QStringLiteral("7")};
    const QStringList cut{QStringLiteral("--fault-short-at"), QStringLiteral("126")};
    // The address in each detail is the block number times 0x10; for example 40 × 16 = 640 =
    // 0x280, and 126 × 16 = 2016 = 0x7E0.
    const QString silent40 = QStringLiteral("No answer to block 40 (address 0x280).");
    const QString wrong3 =
        QStringLiteral("Wrong answer to block 3 (address 0x030): 15 in place of 06.");
    const QString gone7 = QStringLiteral("The line went away during block 7 (address 0x070).");
    // Each fault is tried for both read and write except the cut-short answer, which has a read
    // row only.
    QTest::newRow("read, silence at a block") << "read" << silence << kComError << silent40;
    QTest::newRow("read, unknown identity") << "read" << unknown << kModError << "";
    QTest::newRow("read, wrong acknowledgement") << "read" << bad << kComError << wrong3;
    QTest::newRow("read, last answer cut short")
        << "read" << cut << kComError
        << "Incomplete answer to block 126 (address 0x7E0): 10 of 20 bytes.";
    // The port opened; then the line broke. Nothing to retry on a device that is gone.
    QTest::newRow("read, hang-up") << "read" << hangup << kComError << gone7;
    QTest::newRow("write, silence at a block") << "write" << silence << kComError << silent40;
    QTest::newRow("write, unknown identity") << "write" << unknown << kModError << "";
    QTest::newRow("write, wrong acknowledgement") << "write" << bad << kComError << wrong3;
    QTest::newRow("write, hang-up") << "write" << hangup << kComError << gone7;
}

void TestClone::failuresWriteNoFile() {
    QFETCH(QString, command);
    QFETCH(QStringList, fault);
    QFETCH(QString, message);
    QFETCH(QString, detail);

    WriteConfiguration(path("sent.dat"), QStringLiteral("5N56"));
    const QByteArray before = FileBytes(path("sent.dat"));
    Radio radio(link(), fault + QStringList{QStringLiteral("--save"), path("radio.dat")});
    QVERIFY(radio.started());

    // A read needs an output file and a write takes the data file as its argument; both are built
    // so that neither may change on failure.
    const QStringList files = command == QLatin1String("read")
                                  ? QStringList{QStringLiteral("-o"), path("read.dat")}
                                  : QStringList{path("sent.dat")};
    const Run run = RunCli(QStringList{command, QStringLiteral("--port"), link()} + files);
    // Every fault in the table, the refused identity included, must end with the link exit code 3.
    QCOMPARE(run.ExitCode, kExitLink);
    // Said once, and nothing from the toolkit (a port read after it closed) around it.
    QVERIFY2(run.Output.count(message) == 1, qPrintable(run.Output));
    // The detail is wrapped in newlines, so it must fill a line of its own, and must appear on
    // exactly one such line.
    QVERIFY2(detail.isEmpty() ||
                 run.Output.count(QLatin1Char('\n') + detail + QLatin1Char('\n')) == 1,
             qPrintable(run.Output));
    QVERIFY2(!run.Output.contains(QStringLiteral("QIODevice")), qPrintable(run.Output));
    // A failed read must not leave a partial output file.
    QVERIFY(!QFile::exists(path("read.dat")));
    QCOMPARE(FileBytes(path("sent.dat")), before);
    radio.end();
    // The radio never closed a session that wrote all it was sent.
    QVERIFY(!QFile::exists(path("radio.dat")));
}

void TestClone::logOfTheExchange_data() {
    // Only the command is placed before --port; the rest follow --log, with any "*.dat" name
    // turned into a path in the temporary folder.
    QTest::addColumn<QStringList>("arguments"); // after --port and --log
    QTest::addColumn<QStringList>("fault");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("lines"); // in this order in the log
    // Both the write and the read-back run by --verify must appear in the one log, each ending
    // with its own "finished" line.
    QTest::newRow("write, then its read-back")
        << QStringList{"write", "--verify", "sent.dat"} << QStringList{} << 0
        << QStringList{"write to radio",  "-> handshake",  "message WriteOk",  "finished: success",
                       "read from radio", "block 127/127", "finished: success"};
    QTest::newRow("a read refused by its identity")
        << QStringList{"read", "-o", "read.dat"} << QStringList{"--fault-unknown-identity"}
        << kExitLink
        << QStringList{"read from radio", "<- identity           50 35 4E 30 30",
                       "-> identity           45", "message ModError", "finished: failed"};
}

// The log holds every exchange the command ran, a failed one too, in the order they ran.
void TestClone::logOfTheExchange() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, fault);
    QFETCH(int, exitCode);
    QFETCH(QStringList, lines);
    WriteConfiguration(path("sent.dat"), QStringLiteral("5N56"));
    Radio radio(link(), fault);
    QVERIFY(radio.started());
    // --port and --log are placed right after the command word, ahead of the row's remaining
    // arguments.
    QStringList args{arguments.first(), QStringLiteral("--port"), link(), QStringLiteral("--log"),
                     path("log.txt")};
    for (const QString& a : arguments.mid(1)) {
        // qPrintable gives path() the const char* it takes; for example "sent.dat" becomes the
        // temporary folder's sent.dat, while flags such as "--verify" pass through unchanged.
        args << (a.endsWith(QLatin1String(".dat")) ? path(qPrintable(a)) : a);
    }
    const Run run = RunCli(args);
    QVERIFY2(run.ExitCode == exitCode, qPrintable(run.Output));
    // The log is read back from the file after the tool has exited and split into lines for the
    // ordered search below.
    const QStringList log = QString::fromUtf8(FileBytes(path("log.txt"))).split(QLatin1Char('\n'));
    qsizetype at = 0;
    // Each expected text is searched for from where the previous one was found, so the listed
    // lines must occur in the log in this order, with any other lines between them.
    for (const QString& line : lines) {
        while (at < log.size() && !log[at].contains(line)) {
            ++at;
        }
        QVERIFY2(at < log.size(), qPrintable(line));
    }
    radio.end();
}

void TestClone::logThatCannotBeWrittenTouchesNoRadio() {
    // No simulator is started, so the port does not exist; exit 2 rather than 3 shows the log is
    // checked before the port is ever opened.
    const Run run =
        RunCli({QStringLiteral("read"), QStringLiteral("--port"), link(), QStringLiteral("-o"),
                path("read.dat"), QStringLiteral("--log"), path("no-such-folder/log.txt")});
    QCOMPARE(run.ExitCode, kExitFile);
    QVERIFY2(run.Output.contains(QStringLiteral("Cannot write the log")), qPrintable(run.Output));
}

void TestClone::logThatFails_data() {
    QTest::addColumn<QStringList>("arguments"); // after --port and --log
    QTest::addColumn<QString>("log");           // FIFO and FOLDER stand for the test's own
    QTest::addColumn<QString>("message");       // <log> stands for the log's path
    QTest::addColumn<QString>("completed");     // said, and the data kept; empty: never begun
    // Writes to /dev/full fail with "No space left on device", so this error shows up only when
    // the log is actually written.
    const QString full = QStringLiteral("Cannot write the log '<log>': No space left on device");
    // Met when the log is written, after the command's own outcome: the data file is saved.
    QTest::newRow("read, the log on a full disk")
        << QStringList{"read", "-o", "read.dat"} << "/dev/full" << full << kReadOk;
    QTest::newRow("write and its read-back, the log on a full disk")
        << QStringList{"write", "--verify", "sent.dat"} << "/dev/full" << full
        << "Writing Completed.";
    // Known before the exchange: the radio is not touched.
    QTest::newRow("read, the log a named pipe that no program reads")
        << QStringList{"read", "-o", "read.dat"} << "FIFO"
        << "Cannot write the log '<log>': it is a named pipe that no program reads from"
        << "";
    QTest::newRow("read, the log a folder") << QStringList{"read", "-o", "read.dat"} << "FOLDER"
                                            << "Cannot write the log '<log>': it is a folder"
                                            << "";
}

// A log that cannot be written is told as the command's other outputs are, exit 2, and never
// holds the command up for longer than they would; it costs no data file.
void TestClone::logThatFails() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, log);
    QFETCH(QString, message);
    QFETCH(QString, completed);
    WriteConfiguration(path("sent.dat"), QStringLiteral("5N56"));
    // The simulator answers with sent.dat's image, so a read in these rows can be compared with
    // the file a write would send.
    Radio radio(link(), {QStringLiteral("--image"), path("sent.dat")});
    QVERIFY(radio.started());
    if (log == QLatin1String("FIFO")) {
        log = path("log.fifo");
        // The pipe is made with no process reading it, which is the condition the third row
        // expects the tool to detect up front.
        QCOMPARE(::mkfifo(QFile::encodeName(log).constData(), 0600), 0);
    } else if (log == QLatin1String("FOLDER")) {
        // The temporary folder itself is given as the log path, so the log would be a folder.
        log = dir_->path();
    }
    QStringList args{arguments.first(), QStringLiteral("--port"), link(), QStringLiteral("--log"),
                     log};
    for (const QString& a : arguments.mid(1)) {
        args << (a.endsWith(QLatin1String(".dat")) ? path(qPrintable(a)) : a);
    }
    const Run run = RunCli(args);

    QVERIFY2(run.ExitCode == kExitFile, qPrintable(run.Output));
    // The row's placeholder is replaced by the path actually passed, since FIFO and FOLDER are
    // resolved only here.
    message.replace(QStringLiteral("<log>"), log);
    QVERIFY2(run.Output.count(message) == 1, qPrintable(run.Output));
    // An empty "completed" marks an error found before the exchange: no completion message and no
    // output file.
    if (completed.isEmpty()) {
        QVERIFY2(!run.Output.contains(QStringLiteral("Completed.")), qPrintable(run.Output));
        QVERIFY(!QFile::exists(path("read.dat")));
    } else {
        // When the exchange ran, its completion message must come before the log error, and for a
        // read the saved file must still hold the radio's image.
        QVERIFY2(run.Output.indexOf(completed) >= 0 &&
                     run.Output.indexOf(completed) < run.Output.indexOf(message),
                 qPrintable(run.Output));
        if (arguments.first() == QLatin1String("read")) {
            QCOMPARE(Image(path("read.dat")), Image(path("sent.dat")));
        }
    }
    QVERIFY(radio.end());
}

// A named pipe that a program reads takes the log of every exchange, one after the other.
void TestClone::logIntoANamedPipeThatIsRead() {
    WriteConfiguration(path("sent.dat"), QStringLiteral("5N56"));
    Radio radio(link(), {});
    QVERIFY(radio.started());
    // The pipe must exist before both the reader and the tool open it.
    const QString fifo = path("log.fifo");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QProcess reader;
    // cat is started before the tool, so a reader is waiting when the tool opens the pipe for
    // writing.
    reader.start(QStringLiteral("cat"), {fifo});
    QVERIFY(reader.waitForStarted());

    const Run run =
        RunCli({QStringLiteral("write"), QStringLiteral("--port"), link(),
                QStringLiteral("--verify"), QStringLiteral("--log"), fifo, path("sent.dat")});
    QVERIFY2(run.ExitCode == 0, qPrintable(run.Output));
    // cat ends only after the writer closes the pipe, so its finishing shows the tool closed the
    // log after the second exchange.
    QVERIFY(reader.waitForFinished(kStartTimeoutMs));
    const QString log = QString::fromUtf8(reader.readAllStandardOutput());
    const qsizetype write = log.indexOf(QStringLiteral("write to radio"));
    QVERIFY2(write >= 0 && log.indexOf(QStringLiteral("read from radio")) > write,
             qPrintable(log.left(200)));
    // Two exchanges ran, the write and the verify read-back, so exactly two success lines are
    // expected.
    QCOMPARE(log.count(QStringLiteral("finished: success")), 2);
    QVERIFY(radio.end());
}

// Channel 1 at 146.520 MHz in 5 kHz steps with no offset, and the same frequency's nearest
// 6.25 kHz step, 146.51875 MHz: what a radio that has only the 6.25 kHz grid receives.
const QByteArray kChannel1At5k("\x78\x72\x80\x00\x00", 5);
// Both arrays are built with an explicit length of 5 because the literals contain zero bytes,
// which would otherwise end the data early.
const QByteArray kChannel1At6k25("\x93\x5B\x00\x00\x00", 5);

void TestClone::otherRadioNeedsForce_data() {
    QTest::addColumn<QStringList>("radio");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QByteArray>("channel1");
    // Expected output is the mismatch error, one space, then the force question; the last column
    // is the channel record the radio should end up holding.
    QTest::newRow("another model") << QStringList{QStringLiteral("--model"), QStringLiteral("5N46")}
                                   << kModError + u' ' + kModforce << kChannel1At6k25;
    QTest::newRow("another band") << QStringList{QStringLiteral("--band-code"),
                                                 QStringLiteral("0xF3")}
                                  << kFrqError + u' ' + kModforce << kChannel1At5k;
}

void TestClone::otherRadioNeedsForce() {
    QFETCH(QStringList, radio);
    QFETCH(QString, question);
    QFETCH(QByteArray, channel1);

    WriteConfiguration(path("sent.dat"), QStringLiteral("5N56"), kChannel1At5k);
    Radio sim(link(), radio + QStringList{QStringLiteral("--save"), path("radio.dat")});
    QVERIFY(sim.started());
    const QStringList write{QStringLiteral("write"), QStringLiteral("--port"), link()};

    // Without --force the write is refused with exit 3, and the simulator saves nothing.
    const Run refused = RunCli(write + QStringList{path("sent.dat")});
    QCOMPARE(refused.ExitCode, kExitLink);
    QVERIFY2(refused.Output.contains(question), qPrintable(refused.Output));
    QVERIFY(!QFile::exists(path("radio.dat")));

    // The same command with --force must complete, after which the simulator saves what it
    // received.
    const Run forced = RunCli(write + QStringList{QStringLiteral("--force"), path("sent.dat")});
    QVERIFY2(forced.ExitCode == 0, qPrintable(forced.Output));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path("radio.dat")), kStartTimeoutMs);
    // Every block arrived, the identity block too: the radio now carries the file's identity.
    // Only a radio of another model than the 5 kHz one gets the channel in 6.25 kHz steps.
    const QByteArray held = Image(path("radio.dat"));
    // The expected image is the sent one, stamped like the held one, with the 5 bytes starting at
    // offset kBlockSize replaced by the row's record; for the band row that record equals the one
    // sent, so nothing changes there.
    QCOMPARE(held, Stamped(Image(path("sent.dat")), held).replace(kBlockSize, 5, channel1));
    QVERIFY(sim.end());
}

void TestClone::progressBarOnlyOnATerminal_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("quiet");
    QTest::newRow("read") << "read" << false;
    QTest::newRow("read, quiet") << "read" << true;
    QTest::newRow("write") << "write" << false;
    QTest::newRow("write, quiet") << "write" << true;
}

void TestClone::progressBarOnlyOnATerminal() {
    QFETCH(QString, command);
    QFETCH(bool, quiet);
    WriteConfiguration(path("sent.dat"), QStringLiteral("5N56"));
    Radio radio(link(), {});
    QVERIFY(radio.started());

    QStringList arguments{command, QStringLiteral("--port"), link()};
    arguments += command == QLatin1String("read")
                     ? QStringList{QStringLiteral("-o"), path("read.dat")}
                     : QStringList{path("sent.dat")};
    if (quiet) {
        arguments += QStringLiteral("--quiet");
    }
    // Run on a terminal, since the progress bar is drawn only there; --quiet must still suppress
    // it.
    const Run run = RunCliOnTerminal(arguments);
    QVERIFY2(run.ExitCode == 0, qPrintable(run.Output));
    const QString done = command == QLatin1String("read") ? QStringLiteral("Reading Completed.")
                                                          : QStringLiteral("Writing Completed.");
    QVERIFY2(run.Output.contains(done), qPrintable(run.Output));
    // The bar redraws its line in place and ends full, before the closing message.
    const qsizetype full = run.Output.lastIndexOf(QStringLiteral("100%"));
    if (quiet) {
        // Quiet output must contain no percentage and no '[' that would open a bar.
        QVERIFY2(full < 0 && !run.Output.contains(QLatin1Char('[')), qPrintable(run.Output));
    } else {
        QVERIFY2(full >= 0 && full < run.Output.indexOf(done), qPrintable(run.Output));
        // More than ten carriage-return redraws show the bar advanced in place on one line rather
        // than printing a single final line.
        QVERIFY(run.Output.count(QStringLiteral("\r[")) > 10);
        // The bar's first drawing shows 0 percent, padded to the width that "100%" takes.
        QVERIFY(run.Output.contains(QStringLiteral("  0%")));
    }
    QVERIFY(radio.end());
}

// The radio answered, but the file cannot be made: a file error, and no claim of success.
void TestClone::readIntoAFileThatCannotBeWritten() {
    Radio radio(link(), {});
    QVERIFY(radio.started());
    // The "missing" folder is never created, so the output file cannot be opened even though the
    // radio answers.
    const QString out = dir_->filePath(QStringLiteral("missing/read.dat"));
    const Run run = RunCli(
        {QStringLiteral("read"), QStringLiteral("--port"), link(), QStringLiteral("-o"), out});
    // 2 is the same file-error code as kExitFile.
    QCOMPARE(run.ExitCode, 2);
    // The message must name the file that could not be written.
    QVERIFY2(run.Output.contains(out), qPrintable(run.Output));
    QVERIFY2(!run.Output.contains(QStringLiteral("Reading Completed.")), qPrintable(run.Output));
    QVERIFY(!QFile::exists(out));
    QVERIFY(radio.end());
}

void TestClone::readChecks_data() {
    QTest::addColumn<bool>("verify");
    QTest::addColumn<int>("noiseAt"); // the block whose first read answer has a bit flipped
    // Only a verify pass, which reads every block again, can catch noise in a channel; a single
    // read notices noise only in the identity block, where the image disagrees with the handshake.
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("warned");

    // One read: a flipped bit in a channel goes unnoticed, one in the identity block is caught
    // and the file is saved all the same.
    QTest::newRow("read, noise in the identity block") << false << kIdentityBlock << 0 << true;
    QTest::newRow("read --verify, sound radio") << true << -1 << 0 << false;
    // Noise in channel block 9 is caught only through the second read's mismatch, so the
    // damaged-read warning stays silent.
    QTest::newRow("read --verify, noise in a channel") << true << 9 << kExitVerify << false;
    // Noise in the identity block with --verify produces both the warning and the verify failure,
    // and nothing is saved.
    QTest::newRow("read --verify, noise in the identity block")
        << true << kIdentityBlock << kExitVerify << true;
}

void TestClone::readChecks() {
    QFETCH(bool, verify);
    QFETCH(int, noiseAt);
    QFETCH(int, exitCode);
    QFETCH(bool, warned);

    WriteConfiguration(path("radio.dat"), QStringLiteral("5N46"));
    QStringList fault;
    if (noiseAt >= 0) {
        fault = QStringList{QStringLiteral("--fault-flip-once-at"), QString::number(noiseAt)};
    }
    // The flip affects only the first answer for that block, so the verify pass reads the true
    // data and the two copies differ.
    Radio radio(link(), fault + QStringList{QStringLiteral("--image"), path("radio.dat")});
    QVERIFY(radio.started());
    QStringList arguments{QStringLiteral("read"), QStringLiteral("--port"), link(),
                          QStringLiteral("-o"), path("read.dat")};
    if (verify) {
        arguments += QStringLiteral("--verify");
    }
    const Run run = RunCli(arguments);

    QVERIFY2(run.ExitCode == exitCode, qPrintable(run.Output));
    // The warning must appear exactly once when expected, and not at all otherwise.
    QVERIFY2(run.Output.count(kReadDamaged) == (warned ? 1 : 0), qPrintable(run.Output));
    if (exitCode == kExitVerify) {
        // The differing block is named, and only that one; nothing is saved.
        QVERIFY2(run.Output.count(QStringLiteral(" differs: ")) == 1 &&
                     run.Output.contains(QStringLiteral("Block %1 (").arg(noiseAt)),
                 qPrintable(run.Output));
        QVERIFY(!run.Output.contains(kReadOk));
        QVERIFY(!QFile::exists(path("read.dat")));
    } else {
        // Saving writes the identity block afresh, so even the warned read's file holds the
        // radio's memory; the warning comes last, where it is seen.
        QCOMPARE(Image(path("read.dat")), Image(path("radio.dat")));
        QVERIFY2(run.Output.contains(kReadOk), qPrintable(run.Output));
        if (warned) {
            QVERIFY(run.Output.indexOf(kReadOk) < run.Output.indexOf(kReadDamaged));
        }
    }
    QVERIFY(radio.end());
}

KX5N_TEST_GUILESS_MAIN(TestClone)
#include "tst_clone.moc"
