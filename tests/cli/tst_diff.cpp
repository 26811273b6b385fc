// kx5n-cli diff: the exit codes of diff(1), the lines a person reads and the JSON a script reads.

#include "CliRunner.h"
#include "DataFile.h"
#include "ImageCodec.h"
#include "ProgramStart.h"
#include "TALL.h"
#include "TestClock.h"
#include "TestMain.h"

#include <QJsonArray>
#include <QLocale>
#include <QTemporaryDir>

using namespace kx5n;

class TestDiff : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // Pins this test process's default locale to C, so anything it formats or parses here
        // reads the same on every machine.
        QLocale::setDefault(QLocale::c());
        QVERIFY(dir_.isValid());
        // A: channel 5 on 145.5 MHz. B: the same on 146 MHz, channel 7 added, squelch 5.
        TALL config;
        // A and a-again are written from the same configuration at the same test time, and the
        // "equal" rows rely on that.
        StartNewConfiguration(config, test::kTestTime);
        SetChannelField(config, 5, fcRxFreq, QStringLiteral("145.5"));
        WriteDataFile(config, path("a.dat"), test::kTestTime);
        WriteDataFile(config, path("a-again.dat"), test::kTestTime);
        // These changes come only after both A files are written, so only b.dat carries them.
        SetChannelField(config, 5, fcRxFreq, QStringLiteral("146"));
        SetChannelField(config, 7, fcRxFreq, QStringLiteral("150"));
        // Raw byte at offset 0x748: it shows in the JSON as setting number 1864, which is 0x748 in
        // decimal, and in the text as "Squelch level: 4 -> 5".
        config.Image[0x748] = 5;
        WriteDataFile(config, path("b.dat"), test::kTestTime);
        // The file has the data-file size but is filled with 'Z' bytes, so diff fails on its
        // content with "Model Type Wrong." rather than on its size.
        QVERIFY(WriteAllBytes(path("unknown.dat"), QByteArray(kDataFileSize, 'Z')));
    }

    void exitCodesAndLines_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err"); // a part of standard error
        // An empty err means standard error must be empty, not merely that it contains "" (see the
        // check after the comparison).
        QTest::newRow("equal") << QStringList{"a.dat", "a-again.dat"} << 0 << ""
                               << "";
        QTest::newRow("different") << QStringList{"a.dat", "b.dat"} << 1
                                   << "Channel 5 rx: 145.50000 -> 146.00000\nChannel 7: only in B\n"
                                      "Squelch level: 4 -> 5\n"
                                   << "";
        // Swapping the files reverses each arrow and turns "only in B" into "only in A".
        QTest::newRow("the other way round")
            << QStringList{"b.dat", "a.dat"} << 1
            << "Channel 5 rx: 146.00000 -> 145.50000\nChannel 7: only in A\n"
               "Squelch level: 5 -> 4\n"
            << "";
        // none.dat is never created in dir_.
        QTest::newRow("missing file") << QStringList{"a.dat", "none.dat"} << 2 << ""
                                      << "Cannot open data file";
        QTest::newRow("unknown model") << QStringList{"unknown.dat", "a.dat"} << 2 << ""
                                       << "Model Type Wrong.";
        // diff(1): trouble is 2, never the 1 that means "different".
        QTest::newRow("one file") << QStringList{"a.dat"} << 2 << ""
                                  << "expects two files, got 1";
        // An option diff does not know is trouble too: exit 2, not 1.
        QTest::newRow("unknown option") << QStringList{"a.dat", "b.dat", "--colour"} << 2 << ""
                                        << "unknown option";
    }
    void exitCodesAndLines() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        // The run starts in dir_, so the bare file names in the rows resolve inside the temporary
        // folder.
        const CliResult result = RunCli(QStringList{"diff"} + args, dir_.path());
        QCOMPARE(result.ExitCode, exitCode);
        QCOMPARE(result.Out, out);
        // contains("") is always true, so an empty err passes this check whatever is printed; the
        // exact comparison below covers that case.
        QVERIFY2(result.Err.contains(err), qPrintable(result.Err));
        if (err.isEmpty())
            QCOMPARE(result.Err, QString());
    }

    void json_data() {
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("differences");
        QTest::newRow("equal") << "a-again.dat" << 0 << "[]";
        // QJsonObject keeps its keys sorted, so each entry lists them alphabetically whatever
        // order the tool wrote them in. Channel 7's entry has no "field" key and a null "a".
        QTest::newRow("different")
            << "b.dat" << 1
            << R"([{"a":"145.50000","area":"channel","b":"146.00000","field":"rx",)"
               R"("line":"Channel 5 rx: 145.50000 -> 146.00000","number":5},)"
               R"({"a":null,"area":"channel","b":"in use","line":"Channel 7: only in B",)"
               R"("number":7},)"
               R"({"a":"4","area":"setting","b":"5","field":"Squelch level",)"
               R"("line":"Squelch level: 4 -> 5","number":1864}])";
    }
    void json() {
        QFETCH(QString, b);
        QFETCH(int, exitCode);
        QFETCH(QString, differences);
        const CliResult result = RunCli({"diff", "--json", "a.dat", b}, dir_.path());
        QCOMPARE(result.ExitCode, exitCode);
        bool ok = false;
        const QJsonObject json = ParseJson(result.Out, &ok);
        QVERIFY2(ok, qPrintable(result.Out));
        // The "equal" flag must be true exactly when the exit code is 0.
        QCOMPARE(json["equal"].toBool(), exitCode == 0);
        // Re-serialising the array compactly turns the check into an exact text comparison.
        QCOMPARE(QString::fromUtf8(
                     QJsonDocument(json["differences"].toArray()).toJson(QJsonDocument::Compact)),
                 differences);
    }

private:
    QString path(const char* name) const { return dir_.filePath(QLatin1String(name)); }
    // QTemporaryDir removes the folder and its data files when the test object is destroyed.
    QTemporaryDir dir_;
};

KX5N_TEST_GUILESS_MAIN(TestDiff)
#include "tst_diff.moc"
