// The session over a real QSerialPort: a pseudo-terminal pair, with the scripted radio
// answering on the master side from its own thread.

#include "CloneRig.h"
#include "CloneSession.h"
#include "Errors.h"
#include "PortProbe.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>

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
    }
    ~PtyRadio() {
        Stop();
        if (master_ >= 0) {
            ::close(master_);
        }
    }

    bool Ok() const { return !slave_.isEmpty(); }
    QString Slave() const { return slave_; }

    void Begin() {
        thread_ = std::thread([this] { Loop(); });
    }
    void Stop() {
        stop_ = true;
        if (thread_.joinable()) {
            thread_.join();
        }
    }

    ScriptedRadio radio; // touched only by the thread while it runs

private:
    void Loop() {
        char buf[256];
        while (!stop_) {
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, 5) <= 0 || (p.revents & POLLIN) == 0) {
                if (p.revents & POLLHUP) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(2)); // no slave yet
                }
                continue;
            }
            const ssize_t n = ::read(master_, buf, sizeof buf);
            if (n > 0) {
                radio.Hear(QByteArray(buf, qsizetype(n)));
            }
        }
    }

    int master_ = -1;
    QString slave_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
};

// Runs the session until it reports its end; false on a hang.
bool RunToEnd(CloneSession& session) {
    QSignalSpy finished(&session, &CloneSession::Finished);
    session.Start();
    return finished.wait(30000);
}

} // namespace

class TestCloneSession : public QObject {
    Q_OBJECT

private slots:
    void init() { ResetModel(); }

    void readsOverThePort_data();
    void readsOverThePort();
    void writesOverThePort();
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
    std::copy(gAll.Image.begin(), gAll.Image.end(), pty.radio.memory.begin());
    for (int i = 0; i < 0x6F0; ++i) {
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

    CloneSession session(CloneDirection::Read);
    QStringList messages;
    connect(&session, &CloneSession::MessageRequest, this,
            [&messages](const QString& key, int, const QString&) { messages.append(key); });
    QSignalSpy progress(&session, &CloneSession::Progress);
    QSignalSpy close(&session, &CloneSession::CloseRequest);
    QVERIFY(session.OpenPort(port));
    pty.Begin();
    QVERIFY(RunToEnd(session));
    pty.Stop();

    QCOMPARE(messages, QStringList{QStringLiteral("ReadOk")});
    QVERIFY(session.Success());
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(gAll.Image.data()), kRadioSize), expected);
    QCOMPARE(session.ReceivedImage(), expected);
    QCOMPARE(pty.radio.ends, 1);
    QVERIFY(!progress.isEmpty());
    QCOMPARE(progress.last().at(0).toInt(), 126);
    QVERIFY(close.wait(5000));
    QVERIFY(!session.IsOpen());
}

void TestCloneSession::writesOverThePort() {
    PtyRadio pty;
    QVERIFY(pty.Ok());
    SelectModelBand(QStringLiteral("5N56"), QStringLiteral("134 - 174MHz"), 0xF2, true);
    for (int i = 16; i < 0x6F0; ++i) {
        gAll.Image[std::size_t(i)] = quint8(i * 17 + 3);
    }
    pty.radio.SetIdentity("5N56", 0xF2);

    CloneSession session(CloneDirection::Write);
    QSignalSpy messages(&session, &CloneSession::MessageRequest);
    QVERIFY(session.OpenPort(pty.Slave()));
    pty.Begin();
    QVERIFY(RunToEnd(session));
    pty.Stop();

    QVERIFY(session.Success());
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("WriteOk"));
    QCOMPARE(pty.radio.blocksWritten, kRadioBlocks);
    const QByteArray held(reinterpret_cast<const char*>(pty.radio.memory.data()), kRadioSize);
    QCOMPARE(held, session.SentImage());
    QCOMPARE(held, QByteArray(reinterpret_cast<const char*>(gAll.Image.data()), kRadioSize));
    QVERIFY(session.IsOpen()); // the write window stays open for another write
}

void TestCloneSession::portThatCannotOpen() {
    CloneSession session(CloneDirection::Read);
    QSignalSpy messages(&session, &CloneSession::MessageRequest);
    QSignalSpy close(&session, &CloneSession::CloseRequest);
    QVERIFY(!session.OpenPort(QStringLiteral("/nonexistent/ttyKX")));

    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("LPortError"));
    QCOMPARE(messages.at(0).at(1).toInt(), CloneSession::kNotice);
    QVERIFY(!messages.at(0).at(2).toString().isEmpty()); // the operating system's reason
    QVERIFY(close.wait(5000));

    // Ok on a port that never opened ends the start with the same message.
    CloneSession second(CloneDirection::Write);
    QSignalSpy secondMessages(&second, &CloneSession::MessageRequest);
    QSignalSpy finished(&second, &CloneSession::Finished);
    second.Start();
    QVERIFY(finished.wait(5000));
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    QCOMPARE(secondMessages.at(0).at(0).toString(), QStringLiteral("LPortError"));
}

void TestCloneSession::heldPortIsNotAvailable() {
    PtyRadio pty;
    QVERIFY(pty.Ok());
    QVERIFY(PortAvailable(pty.Slave()));
    {
        CloneSession holder(CloneDirection::Read);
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

QTEST_GUILESS_MAIN(TestCloneSession)
#include "tst_clone_session.moc"
