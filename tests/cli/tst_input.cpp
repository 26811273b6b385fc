// A data file comes to the tool through a FIFO or a pipe as well as from a disk: every command
// that reads one must read it once, since a second read finds nothing there.

#include "CliRunner.h"
#include "FifoWriter.h"
#include "TestMain.h"

#include <QLocale>
#include <QTemporaryDir>

#include <csignal>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kx5n;
using kx5n::test::FifoWriter;

namespace {

// "FILE" and "OUT" in an argument list become the input and the output paths.
QStringList WithPaths(QStringList args, const QString& file, const QString& out) {
    for (QString& arg : args) {
        if (arg == QLatin1String("FILE")) {
            arg = file;
        } else if (arg == QLatin1String("OUT")) {
            arg = out;
        }
    }
    return args;
}

} // namespace

class TestInput : public QObject {
    Q_OBJECT

    TLanguage messages_;

private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale::c());
        messages_ = ToolMessages();
        // A reader that stops early must cost the writer thread an error, not the test its life.
        std::signal(SIGPIPE, SIG_IGN);
        QVERIFY(dir_.isValid());
        file_ = dir_.filePath(QStringLiteral("source.dat"));
        RUN_OK(RunCli({"new", "--limits", "140-150", "-o", file_}));
        // A serial number and a channel give info and dump more to show than a blank file has.
        RUN_OK(RunCli({"set", file_, "--serial", "FROMAFILE", "--channel", "3", "rx=145.5"}));
        bytes_ = ReadAllBytes(file_);
        QCOMPARE(bytes_.size(), 2064);
        fifo_ = dir_.filePath(QStringLiteral("fifo"));
    }

    // A fresh FIFO for every case: one that a faulty command replaced by a regular file must
    // not let the next case pass.
    void init() {
        QFile::remove(fifo_);
        QCOMPARE(::mkfifo(QFile::encodeName(fifo_).constData(), 0600), 0);
    }

    // Whatever the source, the output is the one for the file itself; for info that includes
    // the header, which a second read through a pipe would find empty.
    void readsItsInputOnce_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("source");
        for (const char* source : {"fifo", "stdin"}) {
            const QString s = QString::fromLatin1(source);
            const auto row = [&](const char* what) {
                return &QTest::newRow(qPrintable(QLatin1String(what) + QLatin1Char(' ') + s));
            };
            *row("info") << QStringList{"info", "FILE"} << s;
            *row("info json") << QStringList{"info", "FILE", "--json"} << s;
            *row("dump") << QStringList{"dump", "FILE"} << s;
            *row("set") << QStringList{"set", "FILE", "-o", "OUT", "--channel", "4", "rx=146"} << s;
        }
    }
    void readsItsInputOnce() {
        QFETCH(QStringList, args);
        QFETCH(QString, source);
        const QString expectedOut = dir_.filePath(QStringLiteral("expected.dat"));
        const CliResult expected = RunCli(WithPaths(args, file_, expectedOut));
        RUN_OK(expected);

        const QString out = dir_.filePath(QStringLiteral("out.dat"));
        QFile::remove(out);
        CliResult result;
        if (source == QLatin1String("fifo")) {
            const FifoWriter writer(fifo_, bytes_);
            result = RunCli(WithPaths(args, fifo_, out));
        } else {
            result = RunCli(WithPaths(args, QStringLiteral("/dev/stdin"), out), QString(), bytes_);
        }
        RUN_OK(result);
        QCOMPARE(result.Out, expected.Out);
        if (args.contains(QStringLiteral("OUT"))) {
            QCOMPARE(ReadAllBytes(out), ReadAllBytes(expectedOut));
        }
    }

    // Written back in place, a FIFO or the standard input would be replaced by a regular file
    // or fail after its bytes were consumed; set asks for -o instead and changes nothing.
    void setInPlaceNeedsARegularFile_data() {
        QTest::addColumn<QString>("source");
        QTest::newRow("fifo") << "fifo";
        QTest::newRow("stdin") << "stdin";
    }
    void setInPlaceNeedsARegularFile() {
        QFETCH(QString, source);
        const QStringList ops = {"--channel", "1", "rx=145"};
        CliResult result;
        if (source == QLatin1String("fifo")) {
            const FifoWriter writer(fifo_, bytes_);
            result = RunCli(QStringList{"set", fifo_} + ops);
        } else {
            result = RunCli(QStringList{"set", "/dev/stdin"} + ops, QString(), bytes_);
        }
        QCOMPARE(result.ExitCode, 1);
        QVERIFY2(result.Err.contains(QStringLiteral("-o")), qPrintable(result.Err));
        const QFileInfo fifo(fifo_);
        QVERIFY(fifo.exists());
        QVERIFY(!fifo.isFile());
    }

    // A writer that closes without a byte is an empty file, not a hang and not a crash.
    void emptyFifo() {
        CliResult result;
        {
            const FifoWriter writer(fifo_, QByteArray());
            result = RunCli({"info", fifo_});
        }
        QCOMPARE(result.ExitCode, 2);
        QCOMPARE(result.Err,
                 messages_.ModError + QLatin1Char('\n') + fifo_ + QStringLiteral(": empty file\n"));
    }

    // Nothing waits on an input or an output that no program serves, nor reads a device that
    // never ends: each is refused at once with what it is. (FIFO is a named pipe with no program
    // at its other end.)
    void refusedWithoutWaiting_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message"); // %1: the path refused
        QTest::addColumn<QString>("refused");
        const TLanguage& l = messages_;
        const QString noReader = QStringLiteral(
            "Cannot open CSV file '%1': it is a named pipe that no program reads from");
        QTest::newRow("info") << QStringList{"info", "FIFO"} << l.InputNoWriter << "FIFO";
        QTest::newRow("dump") << QStringList{"dump", "FIFO"} << l.InputNoWriter << "FIFO";
        QTest::newRow("diff") << QStringList{"diff", "FILE", "FIFO"} << l.InputNoWriter << "FIFO";
        QTest::newRow("import-csv")
            << QStringList{"import-csv", "FILE", "FIFO", "-o", "OUT"} << l.InputNoWriter << "FIFO";
        QTest::newRow("export-csv output")
            << QStringList{"export-csv", "FILE", "-o", "FIFO"} << noReader << "FIFO";
        QTest::newRow("endless device")
            << QStringList{"import-csv", "FILE", "/dev/zero", "-o", "OUT"} << l.InputDevice
            << "/dev/zero";
        QTest::newRow("data file device")
            << QStringList{"info", "/dev/zero"} << l.InputDevice << "/dev/zero";
        QTest::newRow("folder") << QStringList{"dump", "DIR"} << l.InputFolder << "DIR";
    }
    void refusedWithoutWaiting() {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        QFETCH(QString, refused);
        const QString out = dir_.filePath(QStringLiteral("refused.dat"));
        for (QString& arg : args) {
            if (arg == QLatin1String("FIFO")) {
                arg = fifo_;
            } else if (arg == QLatin1String("DIR")) {
                arg = dir_.path();
            }
        }
        refused.replace(QStringLiteral("FIFO"), fifo_).replace(QStringLiteral("DIR"), dir_.path());
        const CliResult result = RunCli(WithPaths(args, file_, out));
        QCOMPARE(result.ExitCode, 2);
        QVERIFY2(result.Err.contains(message.arg(refused)), qPrintable(result.Err));
        QVERIFY(!QFileInfo::exists(out));
        QCOMPARE(ReadAllBytes(file_), bytes_);
    }

private:
    QTemporaryDir dir_;
    QString file_;
    QString fifo_;
    QByteArray bytes_;
};

KX5N_TEST_GUILESS_MAIN(TestInput)
#include "tst_input.moc"
