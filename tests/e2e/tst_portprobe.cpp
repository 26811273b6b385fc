// kx5n-cli ports --probe: the simulated radio is found on its pseudo-terminal among ports that
// never answer, ports that answer garbage and ports that cannot be opened, all asked at once.

#include "CliSimRig.h"

#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

using namespace kx5n;
using namespace kx5n::e2e;

namespace {

// A device on a pseudo-terminal that is not a radio: silent (nobody reads the other end) or
// answering every byte it hears with noise.
class FakeDevice {
public:
    explicit FakeDevice(const QByteArray& answer) : answer_(answer) {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0) {
            path_ = QString::fromLocal8Bit(ptsname(master_));
        }
        if (!answer_.isEmpty() && !path_.isEmpty()) {
            thread_ = std::thread([this] { Loop(); });
        }
    }
    ~FakeDevice() {
        stop_ = true;
        if (thread_.joinable()) {
            thread_.join();
        }
        if (master_ >= 0) {
            ::close(master_);
        }
    }
    FakeDevice(const FakeDevice&) = delete;
    FakeDevice& operator=(const FakeDevice&) = delete;

    QString Path() const { return path_; }

private:
    void Loop() {
        constexpr int kPollMs = 20;
        char buffer[64];
        while (!stop_) {
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, kPollMs) > 0 && (p.revents & POLLIN) != 0 &&
                ::read(master_, buffer, sizeof buffer) > 0) {
                [[maybe_unused]] const ssize_t n =
                    ::write(master_, answer_.constData(), std::size_t(answer_.size()));
            }
        }
    }

    QByteArray answer_;
    int master_ = -1;
    QString path_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
};

// The line the tool prints for port; empty when there is none.
QString LineOf(const QString& output, const QString& port) {
    for (const QString& line : output.split(QLatin1Char('\n'))) {
        if (line.startsWith(port + QLatin1Char(':'))) {
            return line;
        }
    }
    return {};
}

} // namespace

class TestPortProbe : public QObject {
    Q_OBJECT
private slots:
    void findsTheRadioAmongOtherPorts() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString link = dir.filePath(QStringLiteral("radio"));
        Radio radio(link, {});
        QVERIFY(radio.started());
        FakeDevice silent{QByteArray()};
        FakeDevice noise{QByteArrayLiteral("\x15?!")};
        FakeDevice echo{QByteArrayLiteral("\x06")}; // acknowledges everything, no identity
        QVERIFY(!silent.Path().isEmpty() && !noise.Path().isEmpty() && !echo.Path().isEmpty());
        const QString missing = dir.filePath(QStringLiteral("no-such-tty"));

        const Run run = RunCli(
            {QStringLiteral("ports"), QStringLiteral("--probe"), QStringLiteral("--port"),
             silent.Path(), QStringLiteral("--port"), link, QStringLiteral("--port"), noise.Path(),
             QStringLiteral("--port"), echo.Path(), QStringLiteral("--port"), missing});

        QVERIFY2(run.ExitCode == 0, qPrintable(run.Output));
        QCOMPARE(LineOf(run.Output, link),
                 link + QStringLiteral(": radio 5N56, band code 0xF2 (134 - 174MHz)"));
        QCOMPARE(LineOf(run.Output, silent.Path()), silent.Path() + QStringLiteral(": no answer"));
        QCOMPARE(LineOf(run.Output, noise.Path()),
                 noise.Path() + QStringLiteral(": answers, but not as a radio"));
        QCOMPARE(LineOf(run.Output, echo.Path()),
                 echo.Path() + QStringLiteral(": answers, but not as a radio"));
        QVERIFY2(
            LineOf(run.Output, missing).startsWith(missing + QStringLiteral(": cannot be opened")),
            qPrintable(run.Output));
        // The radio was asked and let go: its session ended with the end marker, nothing written.
        QVERIFY(radio.end());
    }

    void portNeedsProbe() {
        const Run run = RunCli(
            {QStringLiteral("ports"), QStringLiteral("--port"), QStringLiteral("/dev/null")});
        QCOMPARE(run.ExitCode, 1);
        QVERIFY2(run.Output.contains(QStringLiteral("--port goes with --probe")),
                 qPrintable(run.Output));
    }
};

QTEST_GUILESS_MAIN(TestPortProbe)
#include "tst_portprobe.moc"
