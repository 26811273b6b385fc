// kx5n-cli ports --probe: the simulated radio is found on its pseudo-terminal among ports that
// never answer, ports that answer garbage and ports that cannot be opened, all asked at once.

#include "CliSimRig.h"
#include "FakePtyDevice.h"
#include "TestMain.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kx5n;
using namespace kx5n::e2e;
using kx5n::test::FakePtyDevice;

namespace {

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
        FakePtyDevice silent{QByteArray()};
        FakePtyDevice noise{QByteArrayLiteral("\x15?!")};
        FakePtyDevice echo{QByteArrayLiteral("\x06")}; // acknowledges everything, no identity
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

    // A probe that finds no radio fails as a link does, so that a script can tell.
    void noRadioFound() {
        FakePtyDevice silent{QByteArray()};
        QVERIFY(!silent.Path().isEmpty());
        const Run run = RunCli({QStringLiteral("ports"), QStringLiteral("--probe"),
                                QStringLiteral("--port"), silent.Path()});
        QVERIFY2(run.ExitCode == 3, qPrintable(run.Output));
        QCOMPARE(LineOf(run.Output, silent.Path()), silent.Path() + QStringLiteral(": no answer"));
    }

    void portNeedsProbe() {
        const Run run = RunCli(
            {QStringLiteral("ports"), QStringLiteral("--port"), QStringLiteral("/dev/null")});
        QCOMPARE(run.ExitCode, 1);
        QVERIFY2(run.Output.contains(QStringLiteral("--port goes with --probe")),
                 qPrintable(run.Output));
    }
};

KX5N_TEST_GUILESS_MAIN(TestPortProbe)
#include "tst_portprobe.moc"
