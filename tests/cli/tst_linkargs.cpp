// kx5n-cli ports, read and write without a radio: argument errors, a port that cannot be
// opened, and a file that is neither written by a failed read nor changed by a failed write.

#include "CliRunner.h"
#include "TestMain.h"

#include <QLocale>
#include <QTemporaryDir>

using namespace kx5n;

class TestLinkArgs : public QObject {
    Q_OBJECT

    TLanguage messages_;

private slots:
    // The data file is created once; every failure row then checks that it is left byte for byte
    // unchanged.
    void initTestCase() {
        QLocale::setDefault(QLocale::c());
        messages_ = ToolMessages();
        QVERIFY(dir_.isValid());
        file_ = dir_.filePath(QStringLiteral("config.dat"));
        RUN_OK(RunCli({"new", "-o", file_}));
    }

    void failures_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // noPort, read.dat and missing.dat are never created, so opening them fails and any
        // read.dat that appears was written by the tool.
        const QString noPort = dir_.filePath(QStringLiteral("no-such-tty"));
        const QString out = dir_.filePath(QStringLiteral("read.dat"));
        const QString missing = dir_.filePath(QStringLiteral("missing.dat"));
        // Argument errors exit 1, and the message names the option or argument at fault.
        QTest::newRow("read without port") << QStringList{"read", "-o", out} << 1 << "--port";
        QTest::newRow("read without output") << QStringList{"read", "--port", noPort} << 1 << "-o";
        QTest::newRow("read with a stray argument")
            << QStringList{"read", "--port", noPort, "-o", out, "extra"} << 1 << "extra";
        QTest::newRow("read from a port that does not open")
            << QStringList{"read", "--port", noPort, "-o", out} << 3 << messages_.LPortError;
        // An empty port name is an argument error (1), not a port that fails to open (3).
        QTest::newRow("read from an empty device name")
            << QStringList{"read", "--port", "", "-o", out} << 1 << "--port";
        // A regular file passed as the port opens as a file but is still refused as a port, with
        // exit 3.
        QTest::newRow("read from a file that is no serial port")
            << QStringList{"read", "--port", file_, "-o", out} << 3 << messages_.LPortError;
        // With an empty message, the row only checks the exit code and that standard error is not
        // empty.
        QTest::newRow("write without file") << QStringList{"write", "--port", noPort} << 1 << "";
        QTest::newRow("write without port") << QStringList{"write", file_} << 1 << "--port";
        QTest::newRow("write to a port that does not open")
            << QStringList{"write", "--port", noPort, file_} << 3 << messages_.LPortError;
        QTest::newRow("write with forced verify to a port that does not open")
            << QStringList{"write", "--port", noPort, "--force", "--verify", "--quiet", file_} << 3
            << messages_.LPortError;
        // A missing data file exits 2, the file-trouble code, not the 3 of a port error.
        QTest::newRow("write of a missing file")
            << QStringList{"write", "--port", noPort, missing} << 2 << "";
        QTest::newRow("ports with an argument") << QStringList{"ports", "ttyS0"} << 1 << "ttyS0";
    }
    void failures() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        // This snapshot is taken per row, so a row that changed file_ would not be hidden by an
        // earlier one.
        const QByteArray before = ReadAllBytes(file_);
        const CliResult result = RunCli(args);
        QCOMPARE(result.ExitCode, exitCode);
        QVERIFY2(!result.Err.isEmpty() && result.Err.contains(message), qPrintable(result.Err));
        // Checked for every row, write rows included: no failed command may leave a read output
        // behind.
        QVERIFY(!QFile::exists(dir_.filePath(QStringLiteral("read.dat"))));
        QCOMPARE(ReadAllBytes(file_), before);
        // Standard error is no terminal here: no progress bar.
        QVERIFY(!result.Err.contains(QLatin1Char('\r')));
    }

    void portsListsOnePortALine() {
        // ports exits 0 even when there are no ports to list.
        const CliResult result = RunCli({"ports"});
        QCOMPARE(result.ExitCode, 0);
        // Ports that cannot be opened, or none at all, are told on standard error, with the
        // doctor to turn to; the list stays clean.
        QVERIFY2(result.Err.isEmpty() || result.Err.contains(QStringLiteral("kx5n-cli doctor")),
                 qPrintable(result.Err));
        // SkipEmptyParts lets an empty list pass; every other line must be exactly one port name
        // with no space in it.
        for (const QString& line : result.Out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            QVERIFY2(!line.trimmed().isEmpty() && !line.contains(QLatin1Char(' ')),
                     qPrintable(line));
        }
    }

private:
    QTemporaryDir dir_;
    QString file_;
};

KX5N_TEST_GUILESS_MAIN(TestLinkArgs)
#include "tst_linkargs.moc"
