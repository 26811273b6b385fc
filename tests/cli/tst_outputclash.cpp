// An output of a command (-o, --log, FILE written in place) never replaces one of its inputs nor
// another of its outputs, under whatever name it reaches it: the command is refused before it
// reads, writes or opens anything. A data file edited in place, and devices, which are written
// through, are no clash.

#include "CliRunner.h"
#include "TestMain.h"

#include <QLocale>
#include <QTemporaryDir>

#include <unistd.h>

using namespace kx5n;

namespace {

// The files of the fixture folder, each with its bytes before the command ran.
const QStringList kFiles{QStringLiteral("radio.dat"), QStringLiteral("channels.csv"),
                         QStringLiteral("old.log")};

} // namespace

class TestOutputClash : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // In the folder: radio.dat, channels.csv and old.log; "same.dat" a symbolic link to
    // radio.dat, "hard.dat" a hard link to it; "pending.log" a link to the missing "new.log";
    // "here" a link to the folder itself. The port is a name that opens nothing: a command that
    // got past the check would fail on it (exit 3), not with 1.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        RUN_OK(RunCli({"new", "-o", "radio.dat"}, dir_->path()));
        RUN_OK(RunCli({"export-csv", "radio.dat", "-o", "channels.csv"}, dir_->path()));
        QVERIFY(WriteAllBytes(Path("old.log"), "a log to keep\n"));
        QVERIFY(QFile::link(QStringLiteral("radio.dat"), Path("same.dat")));
        QCOMPARE(::link(QFile::encodeName(Path("radio.dat")).constData(),
                        QFile::encodeName(Path("hard.dat")).constData()),
                 0);
        QVERIFY(QFile::link(QStringLiteral("new.log"), Path("pending.log")));
        QVERIFY(QFile::link(dir_->path(), Path("here")));
        before_.clear();
        for (const QString& name : kFiles)
            before_.append(ReadAllBytes(Path(name)));
    }

    void refusedBeforeAnythingIsTouched_data() {
        QTest::addColumn<QStringList>("args"); // run in the fixture folder
        QTest::addColumn<QString>("message");
        const QStringList write{"write", "--port", "no-such-port"};
        const QStringList read{"read", "--port", "no-such-port"};
        QTest::newRow("write, --log names the data file")
            << write + QStringList{"radio.dat", "--log", "radio.dat"}
            << "kx5n-cli write: --log 'radio.dat' and FILE 'radio.dat' are the same file: writing "
               "--log would replace FILE. Nothing was done.";
        QTest::newRow("write, --log through a symbolic link")
            << write + QStringList{"radio.dat", "--log", "same.dat"}
            << "kx5n-cli write: --log 'same.dat' and FILE 'radio.dat' are the same file: writing "
               "--log would replace FILE. Nothing was done.";
        QTest::newRow("write, --log through a hard link")
            << write + QStringList{"hard.dat", "--log", "radio.dat"}
            << "kx5n-cli write: --log 'radio.dat' and FILE 'hard.dat' are the same file: writing "
               "--log would replace FILE. Nothing was done.";
        QTest::newRow("read, -o and --log an existing file")
            << read + QStringList{"-o", "old.log", "--log", "./old.log"}
            << "kx5n-cli read: -o 'old.log' and --log './old.log' are the same file: one would "
               "replace the other. Nothing was done.";
        QTest::newRow("read, -o and --log a new file through the folder's other name")
            << read + QStringList{"-o", "new.log", "--log", "here/new.log"}
            << "kx5n-cli read: -o 'new.log' and --log 'here/new.log' are the same file: one would "
               "replace the other. Nothing was done.";
        QTest::newRow("read, -o a link to the missing --log")
            << read + QStringList{"-o", "pending.log", "--log", "new.log"}
            << "kx5n-cli read: -o 'pending.log' and --log 'new.log' are the same file: one would "
               "replace the other. Nothing was done.";
        QTest::newRow("export-csv over its data file")
            << QStringList{"export-csv", "radio.dat", "-o", "same.dat"}
            << "kx5n-cli export-csv: -o 'same.dat' and FILE 'radio.dat' are the same file: "
               "writing -o would replace FILE. Nothing was done.";
        QTest::newRow("import-csv over its CSV file")
            << QStringList{"import-csv", "radio.dat", "channels.csv", "-o", "channels.csv"}
            << "kx5n-cli import-csv: -o 'channels.csv' and CSV 'channels.csv' are the same file: "
               "writing -o would replace CSV. Nothing was done.";
        QTest::newRow("import-csv in place, its CSV the data file itself")
            << QStringList{"import-csv", "radio.dat", "hard.dat"}
            << "kx5n-cli import-csv: FILE 'radio.dat' and CSV 'hard.dat' are the same file: "
               "writing FILE would replace CSV. Nothing was done.";
    }
    void refusedBeforeAnythingIsTouched() {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const CliResult result = RunCli(args, dir_->path());
        QCOMPARE(result.ExitCode, 1);
        QCOMPARE(result.Err, message + QLatin1Char('\n'));
        QCOMPARE(result.Out, QString());
        for (qsizetype i = 0; i < kFiles.size(); ++i)
            QCOMPARE(ReadAllBytes(Path(kFiles.at(i))), before_.at(i));
        QVERIFY(!QFileInfo::exists(Path("new.log")));
        QVERIFY(QFileInfo(Path("same.dat")).isSymLink());
    }

    // What the check lets through goes on to its own outcome.
    void noClash_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("set in place") << QStringList{"set", "radio.dat", "--serial", "A1"} << 0;
        QTest::newRow("set in place through a link")
            << QStringList{"set", "radio.dat", "-o", "same.dat", "--serial", "A1"} << 0;
        QTest::newRow("import-csv in place")
            << QStringList{"import-csv", "radio.dat", "channels.csv"} << 0;
        QTest::newRow("import-csv from standard input")
            << QStringList{"import-csv", "radio.dat", "-", "-o", "new.dat"} << 0;
        // Both written through: the port is what fails.
        QTest::newRow("read, -o and --log both /dev/null")
            << QStringList{"read",      "--port", "no-such-port", "-o",
                           "/dev/null", "--log",  "/dev/null"}
            << 3;
    }
    void noClash() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        const CliResult result = RunCli(args, dir_->path(), before_.at(1));
        QVERIFY2(result.ExitCode == exitCode, qPrintable(result.Err));
        QVERIFY2(!result.Err.contains(QStringLiteral("same file")), qPrintable(result.Err));
    }

private:
    QString Path(const char* name) const { return dir_->filePath(QLatin1String(name)); }
    QString Path(const QString& name) const { return dir_->filePath(name); }

    std::unique_ptr<QTemporaryDir> dir_;
    QByteArrayList before_;
};

KX5N_TEST_GUILESS_MAIN(TestOutputClash)
#include "tst_outputclash.moc"
