// kx5n-cli channels: each operation writes the file with the channels in their new places, byte
// for byte; refusals and bad arguments exit 1 and write nothing.

#include "ChannelOrder.h"
#include "CliRunner.h"
#include "TALL.h"
#include "TestMain.h"

#include <QLocale>
#include <QTemporaryDir>

using namespace kx5n;

namespace {

// Runs each kx5n-cli channels operation on a small data file and checks which old place each of
// the first five places of the output was copied from. initTestCase builds two files: base_, with
// channels 1, 2 and 4 in use, and full_, which also has channel 108 in use. operations() writes to
// a separate output and checks that the input keeps its bytes. refused() runs each rejected
// command on full_ and checks the exit code, part of the error text, and that full_ is unchanged.
// The data rows read messages_, which initTestCase fills before QtTest calls any data function.
constexpr int kErased = 0; // in an expected order: a place erased as a deleted channel is

// Record n is the kBlockSize bytes starting at FileOffset(n * kBlockSize); a number n in an
// expected order names the record read this way from the input file.
QByteArray Record(const QByteArray& file, int n) {
    return file.mid(FileOffset(n * kBlockSize), kBlockSize);
}

} // namespace

class TestChannels : public QObject {
    Q_OBJECT

    TLanguage messages_;

private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale::c());
        messages_ = ToolMessages();
        QVERIFY(dir_.isValid());
        // Channel 1 "BRAVO" 146, 2 "ALPHA" 145, 3 empty, 4 "CHARLY" 144, priority channel 2.
        base_ = dir_.filePath(QStringLiteral("base.dat"));
        RUN_OK(RunCli({"new", "-o", base_}));
        // Channel 3 is left empty, so sorts and moves have an unused record among the used ones.
        RUN_OK(RunCli({"set", base_,         "--channel", "1",      "rx=146", "--channel",
                       "1",   "name=BRAVO",  "--channel", "2",      "rx=145", "--channel",
                       "2",   "name=ALPHA",  "--channel", "4",      "rx=144", "--channel",
                       "4",   "name=CHARLY", "--setting", "0x75C=1"}));
        full_ = dir_.filePath(QStringLiteral("full.dat"));
        // full_ is base_ with channel 108 in use as well, so an operation that shifts channels
        // toward the end has nowhere to put the last one.
        RUN_OK(RunCli({"set", base_, "-o", full_, "--channel", "108", "rx=150"}));
    }

    void operations_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QStringList>("op");
        QTest::addColumn<QList<int>>("order"); // where places 1..5 came from
        QTest::addColumn<QString>("out");      // what standard output holds
        const QString base = QStringLiteral("base");
        // Insert 2 opens place 2 with an erased record and shifts old 2, 3 and 4 to 3, 4 and 5, so
        // the priority channel goes from 2 to 3.
        QTest::newRow("insert") << base << QStringList{"insert", "2"}
                                << QList<int>{1, kErased, 2, 3, 4} << "Priority channel: 2 -> 3";
        QTest::newRow("delete the priority channel")
            << base << QStringList{"delete", "1-2"} << QList<int>{3, 4, 5, 6, 7}
            << messages_.PriorityDeleted.arg(2);
        QTest::newRow("move") << base << QStringList{"move", "4", "1"} << QList<int>{4, 1, 2, 3, 5}
                              << "Priority channel: 2 -> 3";
        // By rx the order is 144 (old 4), 145 (old 2), 146 (old 1), then the empty channel 3; the
        // priority channel stays at place 2, so nothing is printed.
        QTest::newRow("sort by rx, all channels")
            << base << QStringList{"sort"} << QList<int>{4, 2, 1, 3, 5} << "";
        // Only places 1 to 3 are sorted: ALPHA (old 2) comes before BRAVO (old 1), empty 3 goes
        // last, and ALPHA's move from 2 to 1 is reported.
        QTest::newRow("sort by name over a range")
            << base << QStringList{"sort", "--by", "name", "--from", "1", "--to", "3"}
            << QList<int>{2, 1, 3, 4, 5} << "Priority channel: 2 -> 1";
        // The block 1-2 lands with its first channel at place 3, so old 3 and 4 move up to places
        // 1 and 2, and the priority channel goes from 2 to 4.
        QTest::newRow("move a block down past the priority channel")
            << base << QStringList{"move", "1-2", "3"} << QList<int>{3, 4, 1, 2, 5}
            << "Priority channel: 2 -> 4";
        // Deleting 108 leaves places 1 to 5 as they were and prints nothing; only those five
        // places are compared.
        QTest::newRow("delete the last channel of a full list")
            << "full" << QStringList{"delete", "108"} << QList<int>{1, 2, 3, 4, 5} << "";
    }
    void operations() {
        QFETCH(QString, base);
        QFETCH(QStringList, op);
        QFETCH(QList<int>, order);
        QFETCH(QString, out);
        const QString in = base == QLatin1String("base") ? base_ : full_;
        const QString written = dir_.filePath(QStringLiteral("out.dat"));
        // Removing the previous row's output keeps a stale file from passing as this row's result.
        QFile::remove(written);
        const QByteArray before = ReadAllBytes(in);

        const CliResult result = RunCli(QStringList{"channels", in, "-o", written} + op);

        RUN_OK(result);
        QCOMPARE(result.Out.trimmed(), out);
        QCOMPARE(ReadAllBytes(in), before);
        const QByteArray after = ReadAllBytes(written);
        for (int place = 1; place <= order.size(); ++place) {
            const int source = order[place - 1];
            const QByteArray expected =
                source == kErased ? QByteArray(kBlockSize, char(0xFF)) : Record(before, source);
            QVERIFY2(Record(after, place) == expected, qPrintable(QString::number(place)));
        }
    }

    void refused_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("insert pushes channel 108 off")
            << QStringList{"insert", "1"} << messages_.ChannelFallsOff.arg(108);
        QTest::newRow("block beyond the last channel")
            << QStringList{"move", "2-3", "108"}
            << "Channels 2-3 do not fit at channel 108: the last would be channel 109";
        QTest::newRow("channel 0") << QStringList{"delete", "0"} << "channel number 1 to 108";
        QTest::newRow("backwards range") << QStringList{"delete", "3-2"} << "M not below N";
        QTest::newRow("move without TO") << QStringList{"move", "3"} << "move expects";
        QTest::newRow("unknown key")
            << QStringList{"sort", "--by", "power"} << "--by takes rx, name or tone";
        QTest::newRow("sort range backwards")
            << QStringList{"sort", "--from", "9", "--to", "2"} << "--to 2 lies before --from 9";
        QTest::newRow("sort options on another operation")
            << QStringList{"insert", "3", "--from", "2"} << "belong to sort";
        QTest::newRow("unknown operation") << QStringList{"swap", "1", "2"} << "unknown operation";
        // Refused before the file is read, as the other commands that write a data file do.
        QTest::newRow("empty output name")
            << QStringList{"insert", "3", "-o", ""} << "-o needs a file name";
    }
    void refused() {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        // full_ is read before the run, so the comparison after it shows that the refused command
        // left the file as it was.
        const QByteArray before = ReadAllBytes(full_);

        const CliResult result = RunCli(QStringList{"channels", full_} + args);

        QCOMPARE(result.ExitCode, 1);
        QVERIFY2(result.Err.contains(message), qPrintable(result.Err));
        QCOMPARE(ReadAllBytes(full_), before);
    }

private:
    QTemporaryDir dir_;
    QString base_;
    QString full_;
};

KX5N_TEST_GUILESS_MAIN(TestChannels)
#include "tst_channels.moc"
