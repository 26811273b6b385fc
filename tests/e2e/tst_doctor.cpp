// kx5n-cli doctor against the simulated radio: a radio that answers and an echoing cable are
// named for what they are, with the exit status a script tests.

#include "CliSimRig.h"
#include "TestMain.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kx5n;
using namespace kx5n::e2e;

namespace {

// The lines of output about port, in order.
QStringList LinesAbout(const QString& output, const QString& port) {
    QStringList lines;
    for (const QString& line : output.split(QLatin1Char('\n'))) {
        if (line.contains(QStringLiteral("  ") + port + QLatin1Char(':'))) {
            lines.append(line);
        }
    }
    return lines;
}

} // namespace

class TestDoctor : public QObject {
    Q_OBJECT
private slots:
    void namesWhatIsOnTheLine_data() {
        QTest::addColumn<QStringList>("radioArguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("finding"); // after "KIND  PORT: "
        QTest::newRow("a radio") << QStringList() << 0
                                 << QStringLiteral("OK  %1: A radio answers the handshake of a "
                                                   "read: model 5N56, band 134 - 174MHz, with DTR "
                                                   "high, RTS high.");
        QTest::newRow("an echoing cable")
            << QStringList{QStringLiteral("--fault-echo")} << 3
            << QStringLiteral(
                   "Problem  %1: The cable echoes: every byte sent comes straight back to the "
                   "computer. A radio answers behind the echo, but a read cannot work through it. "
                   "\u2192 Use a programming cable made for this radio, with separate send and "
                   "receive lines; a cable that joins them (made for other radios) cannot be "
                   "used.");
    }
    void namesWhatIsOnTheLine() {
        QFETCH(QStringList, radioArguments);
        QFETCH(int, exitCode);
        QFETCH(QString, finding);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString link = dir.filePath(QStringLiteral("radio"));
        Radio radio(link, radioArguments);
        QVERIFY(radio.started());

        const Run run = RunCli({QStringLiteral("doctor"), QStringLiteral("--port"), link});

        QVERIFY2(run.ExitCode == exitCode, qPrintable(run.Output));
        const QStringList lines = LinesAbout(run.Output, link);
        // A pseudo-terminal's lines cannot be set: that is said first, then the verdict.
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].startsWith(QStringLiteral("Note  ") + link), qPrintable(lines[0]));
        QCOMPARE(lines[1], finding.arg(link));
        // The radio was asked and let go: nothing was written to it.
        QVERIFY(radio.end());
    }

    void portThatDoesNotOpen() {
        QTemporaryDir dir;
        const QString missing = dir.filePath(QStringLiteral("no-such-tty"));
        const Run run = RunCli({QStringLiteral("doctor"), QStringLiteral("--port"), missing});
        QCOMPARE(run.ExitCode, 3);
        // The system says the port is missing; the line check, that it cannot be opened.
        const QStringList lines = LinesAbout(run.Output, missing);
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].startsWith(QStringLiteral("Problem  ") + missing +
                                     QStringLiteral(": The port ") + missing +
                                     QStringLiteral(" does not exist.")),
                 qPrintable(lines[0]));
        QVERIFY2(lines[1].startsWith(QStringLiteral("Problem  ") + missing +
                                     QStringLiteral(": Cannot Open Communication Port.")),
                 qPrintable(lines[1]));
    }

    void refusesAnArgument() {
        const Run run = RunCli({QStringLiteral("doctor"), QStringLiteral("/dev/ttyUSB0")});
        QCOMPARE(run.ExitCode, 1);
        QVERIFY2(run.Output.contains(QStringLiteral("unexpected argument '/dev/ttyUSB0'")),
                 qPrintable(run.Output));
    }
};

KX5N_TEST_GUILESS_MAIN(TestDoctor)
#include "tst_doctor.moc"
