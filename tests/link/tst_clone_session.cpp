// The session over a real QSerialPort: a pseudo-terminal pair, with the scripted radio
// answering on the master side from its own thread. The session is given what a write sends
// and hands a read's image and a write's stamp back by signal; it stores nothing itself.

#include "CloneRig.h"
#include "CloneSession.h"
#include "Errors.h"
#include "LinkMessages.h"
#include "PortProbe.h"
#include "TLanguage.h"
#include "TestClock.h"
#include "TestMain.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

using namespace kx5n;
using namespace kx5n::testing;

namespace {

// The radio on the master side of a pty. Answers leave at once: the pty has no line time.
class PtyRadio {
public:
    PtyRadio() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0) {
            slave_ = QString::fromLocal8Bit(ptsname(master_));
        }
        radio.send = [this](const QByteArray& bytes, int) {
            for (qsizetype done = 0; done < bytes.size();) {
                const ssize_t n =
                    ::write(master_, bytes.constData() + done, std::size_t(bytes.size() - done));
                if (n <= 0) {
                    return;
                }
                done += n;
            }
        };
        radio.lineError = [](int) {};
        radio.hangUp = [this](int) { hangUp_ = true; };
        if (::pipe2(wake_, O_CLOEXEC) != 0) {
            slave_.clear();
        }
    }
    ~PtyRadio() {
        Stop();
        for (const int fd : {master_, wake_[0], wake_[1]}) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }

    bool Ok() const { return !slave_.isEmpty(); }
    QString Slave() const { return slave_; }

    void Begin() {
        thread_ = std::thread([this] { Loop(); });
    }
    void Stop() {
        if (thread_.joinable()) {
            const char wake = 0;
            [[maybe_unused]] const ssize_t n = ::write(wake_[1], &wake, 1);
            thread_.join();
        }
    }
    // The radio's end closes: the program's device hangs up. Only while the thread is not running,
    // or from the thread itself.
    void HangUp() {
        if (master_ >= 0) {
            ::close(master_);
            master_ = -1;
        }
    }

    ScriptedRadio radio; // touched only by the thread while it runs

private:
    // Blocks until the program writes, its end of the line closes, or Stop: no timed waits.
    void Loop() {
        char buf[256];
        // Begin comes after the program has opened its end, so the line is up from the start.
        bool lineUp = true;
        for (;;) {
            pollfd p[2] = {{wake_[0], POLLIN, 0}, {master_, POLLIN, 0}};
            if (::poll(p, lineUp ? 2 : 1, -1) < 0) {
                continue; // interrupted
            }
            if (!lineUp || p[1].revents == 0) {
                // Stop, once everything the program wrote before it has been heard (its last
                // 'E' may still be on its way when the exchange reports its end).
                if (p[0].revents != 0) {
                    return;
                }
                continue;
            }
            const ssize_t n = ::read(master_, buf, sizeof buf);
            if (n <= 0) {
                // The program has closed its end and everything it wrote has been heard: the
                // exchange is over. The master would report the hang-up at once on every poll
                // from now on, so only Stop is waited for.
                lineUp = false;
                continue;
            }
            radio.Hear(QByteArray(buf, qsizetype(n)));
            if (hangUp_) {
                HangUp();
                return;
            }
        }
    }

    int master_ = -1;
    QString slave_;
    int wake_[2] = {-1, -1}; // Stop writes a byte to wake the radio's poll
    std::thread thread_;
    bool hangUp_ = false; // set by the radio on the thread
};

// Runs one attempt (a write sends source) until the session reports its end; false on a hang.
bool RunToEnd(CloneSession& session, const WriteSource& source = {}) {
    QSignalSpy finished(&session, &CloneSession::Finished);
    if (session.Direction() == CloneDirection::Write) {
        session.Start(source);
    } else {
        session.Start();
    }
    return finished.wait(30000);
}

} // namespace

class TestCloneSession : public QObject {
    Q_OBJECT

private slots:

    void readsOverThePort_data();
    void readsOverThePort();
    void writesOverThePort();
    void hangUpEndsWithComErrorOnce_data();
    void hangUpEndsWithComErrorOnce();
    void logHoldsTheWholeLine_data();
    void logHoldsTheWholeLine();
    void portThatCannotOpen();
    void heldPortIsNotAvailable();
    void portDevice_data();
    void portDevice();
    void normalPortName_data();
    void normalPortName();
};

void TestCloneSession::readsOverThePort_data() {
    QTest::addColumn<bool>("throughLink");
    QTest::newRow("device path") << false;
    QTest::newRow("symbolic link to the device") << true;
}

void TestCloneSession::readsOverThePort() {
    QFETCH(bool, throughLink);
    PtyRadio pty;
    QVERIFY(pty.Ok());
    for (int i = 0; i < kImageSize; ++i) {
        pty.radio.memory[std::size_t(i)] = quint8(i * 31 + 7);
    }
    pty.radio.SetIdentity("5N46", 0xF2);
    const QByteArray expected(reinterpret_cast<const char*>(pty.radio.memory.data()), kRadioSize);

    QTemporaryDir dir;
    QString port = pty.Slave();
    if (throughLink) {
        const QString link = dir.filePath(QStringLiteral("radio"));
        QVERIFY(QFile::link(pty.Slave(), link));
        port = link;
    }

    CloneSession session(CloneDirection::Read, test::TestClock());
    // The host's view: outcomes and the store request, in the order they come.
    QStringList requests;
    connect(&session, &CloneSession::Reported, this,
            [&requests](const CloneOutcome& outcome) { requests.append(Describe(outcome)); });
    QByteArray storedImage;
    connect(&session, &CloneSession::StoreImageRequest, this,
            [&](const QByteArray& image, const QString& modelCode) {
                requests.append(QStringLiteral("store ") + modelCode);
                storedImage = image;
            });
    QSignalSpy stamps(&session, &CloneSession::StoreStampRequest);
    QSignalSpy progress(&session, &CloneSession::Progress);
    QVERIFY(session.OpenPort(port));
    pty.Begin();
    QVERIFY(RunToEnd(session));
    // The end of the exchange closes the port; by then the radio has heard the end marker,
    // which left the port well before.
    QTRY_COMPARE_WITH_TIMEOUT(session.Run(), CloneRun::Ended, 5000);
    QVERIFY(!session.IsOpen());
    pty.Stop();

    QCOMPARE(requests,
             QStringList({QStringLiteral("read completed"), QStringLiteral("store 5N46")}));
    QVERIFY(session.Success());
    QCOMPARE(storedImage, expected);
    QCOMPARE(session.ReceivedImage(), expected);
    QVERIFY(stamps.isEmpty());
    QCOMPARE(pty.radio.ends, 1);
    QVERIFY(!progress.isEmpty());
    QCOMPARE(progress.last().at(0).toInt(), 126);
}

void TestCloneSession::writesOverThePort() {
    PtyRadio pty;
    QVERIFY(pty.Ok());
    const WriteSource source = Loaded("5N56", 0xF2);
    pty.radio.SetIdentity("5N56", 0xF2);

    // The stamp the write leaves in the radio is dated by the session's clock.
    CloneSession session(CloneDirection::Write,
                         [] { return QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)); });
    QStringList reports;
    connect(&session, &CloneSession::Reported, this,
            [&reports](const CloneOutcome& outcome) { reports.append(Describe(outcome)); });
    QSignalSpy stamps(&session, &CloneSession::StoreStampRequest);
    QSignalSpy stored(&session, &CloneSession::StoreImageRequest);
    QVERIFY(session.OpenPort(pty.Slave()));
    pty.Begin();
    QVERIFY(RunToEnd(session, source));
    pty.Stop();

    QVERIFY(session.Success());
    QCOMPARE(reports, QStringList{QStringLiteral("write completed")});
    QCOMPARE(pty.radio.blocksWritten, kRadioBlocks);
    // The radio holds what the session was given, with this write's stamp, which is handed back.
    const QByteArray stamp = QByteArrayLiteral("\xEA\x07\x03\x04\x05\x06\x07");
    QByteArray expected(reinterpret_cast<const char*>(source.Image.data()), kRadioSize);
    expected.replace(kStampBase, kStampSize, stamp);
    const QByteArray held(reinterpret_cast<const char*>(pty.radio.memory.data()), kRadioSize);
    QCOMPARE(held, expected);
    QCOMPARE(session.SentImage(), expected);
    QCOMPARE(stamps.size(), 1);
    QCOMPARE(stamps.at(0).at(0).toByteArray(), stamp);
    QVERIFY(stored.isEmpty());
    QVERIFY(session.IsOpen()); // the write takes another attempt
    QCOMPARE(session.Run(), CloneRun::Idle);
}

void TestCloneSession::hangUpEndsWithComErrorOnce_data() {
    QTest::addColumn<bool>("write");
    QTest::addColumn<int>("block"); // -1: the radio has hung up before Ok
    QTest::newRow("read, in the middle of the transfer") << false << 7;
    QTest::newRow("read, before Ok") << false << -1;
    QTest::newRow("write, in the middle of the transfer") << true << 7;
    QTest::newRow("write, before Ok") << true << -1;
}

// The device hangs up under the open port: one fault, told with the no-answer message, no retry
// on the dead port, and not a word from Qt about reading a port that is not open.
void TestCloneSession::hangUpEndsWithComErrorOnce() {
    QFETCH(bool, write);
    QFETCH(int, block);
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    PtyRadio pty;
    QVERIFY(pty.Ok());
    pty.radio.SetIdentity("5N56", 0xF2);
    pty.radio.hangUpAt = block;

    CloneSession session(write ? CloneDirection::Write : CloneDirection::Read, test::TestClock());
    QStringList messages;
    connect(&session, &CloneSession::Reported, this,
            [&messages](const CloneOutcome& outcome) { messages.append(LinkMessageKey(outcome)); });
    QSignalSpy stored(&session, &CloneSession::StoreImageRequest);
    QVERIFY(session.OpenPort(pty.Slave()));
    if (block < 0) {
        pty.HangUp();
    } else {
        pty.Begin();
    }
    QSignalSpy finished(&session, &CloneSession::Finished);
    if (write) {
        session.Start(Loaded("5N56", 0xF2));
    } else {
        session.Start();
    }
    QVERIFY(finished.wait(30000));
    QCOMPARE(finished.first().at(0).toBool(), false);
    if (block >= 0) {
        QTRY_COMPARE_WITH_TIMEOUT(session.Run(), CloneRun::Ended, 5000);
        QCOMPARE(pty.radio.handshakes, 1);
    }
    QVERIFY(!session.IsOpen());
    QCOMPARE(messages, QStringList{QStringLiteral("ComError")});
    pty.Stop();
    QVERIFY(stored.isEmpty()); // an interrupted read leaves the configuration as it was
}

void TestCloneSession::logHoldsTheWholeLine_data() {
    QTest::addColumn<int>("hangUpAt");
    QTest::addColumn<QStringList>("events"); // in this order, among the log's lines
    QTest::newRow("a whole read") << -1
                                  << QStringList{"-- idle",
                                                 "opened",
                                                 "start",
                                                 "-> handshake          50 52 4F 47 52 41 4D",
                                                 "<- identity           50 35 4E 35 36 F2",
                                                 "block 127/127",
                                                 "-> end",
                                                 "message ReadOk",
                                                 "finished: success"};
    QTest::newRow("the radio hangs up at block 8")
        << 7
        << QStringList{"start", "block 8/127", "link lost: ", "message ComError",
                       "finished: failed"};
}

// Every byte on the line is in the log once, in order and in its direction, with the state of
// the exchange and the events between them, so that a person can follow what went wrong.
void TestCloneSession::logHoldsTheWholeLine() {
    QFETCH(int, hangUpAt);
    QFETCH(QStringList, events);
    PtyRadio pty;
    QVERIFY(pty.Ok());
    pty.radio.SetIdentity("5N56", 0xF2);
    pty.radio.hangUpAt = hangUpAt;
    CloneSession session(CloneDirection::Read, test::TestClock());
    QVERIFY(session.OpenPort(pty.Slave()));
    pty.Begin();
    QVERIFY(RunToEnd(session));
    QTRY_COMPARE_WITH_TIMEOUT(session.Run(), CloneRun::Ended, 5000);
    pty.Stop();

    QByteArray sent;
    QByteArray received;
    qint64 last = 0;
    for (const CloneLog::Entry& e : session.Log().Entries()) {
        QVERIFY(e.Ms >= last);
        last = e.Ms;
        (e.What == CloneLog::Kind::Sent ? sent : received).append(e.Bytes);
    }
    QCOMPARE(sent, pty.radio.heard);
    if (hangUpAt < 0) {
        // Every block's data, as the radio holds it, came in through the log's lines.
        QVERIFY(received.contains(session.ReceivedImage().mid(kRadioSize - kBlockSize)));
    }
    const QStringList lines = session.Log().Text(TLanguage()).split(QLatin1Char('\n'));
    qsizetype at = 0;
    for (const QString& event : events) {
        while (at < lines.size() && !lines[at].contains(event)) {
            ++at;
        }
        QVERIFY2(at < lines.size(), qPrintable(event));
    }
}

void TestCloneSession::portThatCannotOpen() {
    CloneSession session(CloneDirection::Read, test::TestClock());
    std::vector<CloneOutcome> outcomes;
    connect(&session, &CloneSession::Reported, this,
            [&outcomes](const CloneOutcome& outcome) { outcomes.push_back(outcome); });
    QVERIFY(!session.OpenPort(QStringLiteral("/nonexistent/ttyKX")));

    QCOMPARE(outcomes.size(), std::size_t(1));
    QCOMPARE(LinkMessageKey(outcomes.front()), QStringLiteral("LPortError"));
    QVERIFY(!outcomes.front().Port.Reason.isEmpty()); // the operating system's reason
    QCOMPARE(session.Run(), CloneRun::Halted);
    QTRY_COMPARE_WITH_TIMEOUT(session.Run(), CloneRun::Ended, 5000);

    // A start on a port that never opened ends with the same message.
    CloneSession second(CloneDirection::Write, test::TestClock());
    QStringList secondMessages;
    connect(&second, &CloneSession::Reported, this, [&secondMessages](const CloneOutcome& outcome) {
        secondMessages.append(LinkMessageKey(outcome));
    });
    QSignalSpy finished(&second, &CloneSession::Finished);
    second.Start(Loaded("5N56", 0xF2));
    QVERIFY(finished.wait(5000));
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    QCOMPARE(secondMessages, QStringList{QStringLiteral("LPortError")});
}

void TestCloneSession::heldPortIsNotAvailable() {
    PtyRadio pty;
    QVERIFY(pty.Ok());
    QVERIFY(PortAvailable(pty.Slave()));
    {
        CloneSession holder(CloneDirection::Read, test::TestClock());
        QVERIFY(holder.OpenPort(pty.Slave()));
        QVERIFY(!PortAvailable(pty.Slave()));
    }
    QVERIFY(PortAvailable(pty.Slave())); // free again once the holder has closed it
    QVERIFY(!PortAvailable(QStringLiteral("/nonexistent/ttyKX")));
}

void TestCloneSession::portDevice_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("device");

    QTest::newRow("device name") << "ttyUSB0"
                                 << "/dev/ttyUSB0";
    QTest::newRow("full path") << "/dev/ttyS1"
                               << "/dev/ttyS1";
    QTest::newRow("path of a link") << "/tmp/kx5n/radio"
                                    << "/tmp/kx5n/radio";
    QTest::newRow("surrounding blanks") << " ttyACM0 "
                                        << "/dev/ttyACM0";
    QTest::newRow("empty") << ""
                           << "";
}

void TestCloneSession::portDevice() {
    QFETCH(QString, name);
    QFETCH(QString, device);
    if (device.isEmpty()) {
        QVERIFY_THROWS_EXCEPTION(ConvertError, PortDevice(name));
    } else {
        QCOMPARE(PortDevice(name), device);
    }
}

void TestCloneSession::normalPortName_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("normal");

    QTest::newRow("settings default") << "Com1"
                                      << "COM1";
    QTest::newRow("two digits") << "com12"
                                << "COM12";
    QTest::newRow("device name keeps case") << "ttyUSB0"
                                            << "ttyUSB0";
    QTest::newRow("path keeps case") << "/dev/serial/by-id/usb-Cable_if00"
                                     << "/dev/serial/by-id/usb-Cable_if00";
    QTest::newRow("com without number") << "comX"
                                        << "comX";
}

void TestCloneSession::normalPortName() {
    QFETCH(QString, stored);
    QFETCH(QString, normal);
    QCOMPARE(NormalPortName(stored), normal);
}

KX5N_TEST_GUILESS_MAIN(TestCloneSession)
#include "tst_clone_session.moc"
