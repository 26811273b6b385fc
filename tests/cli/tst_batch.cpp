// kx5n-cli batch: the window's fill on a data file, starting from the window's initial state;
// values the window would clamp are refused with nothing written.

#include "CliRunner.h"
#include "TestMain.h"

#include "BatchFill.h"
#include "DataFile.h"
#include "ImageCodec.h"
#include "TALL.h"

#include <QLocale>
#include <QTemporaryDir>

#include <cmath>

using namespace kx5n;

// Lets TBatchInput travel through QTest data columns and QFETCH.
Q_DECLARE_METATYPE(kx5n::TBatchInput)

namespace {

// The image area of a data file's bytes.
QByteArray ImageOf(const QByteArray& file) {
    // Skips the 16-byte header that FileOffset also assumes, then takes kImageSize bytes.
    return file.mid(16, kImageSize);
}

// Record n is the 16 bytes at image offset n*16; the tests pass channel numbers directly, so
// channel 1 starts at file offset 32.
QByteArray RecordOf(const QByteArray& file, int n) {
    return file.mid(FileOffset(n * 16), 16);
}

} // namespace

// Base files are made once by the tool itself in initTestCase; each test writes its output into
// the same temporary directory.
class TestBatch : public QObject {
    Q_OBJECT

    TLanguage messages_;

    QTemporaryDir dir_;
    QMap<QString, QString> bases_; // name -> data file

    // Removing any earlier output lets refusal rows prove that no file was created.
    QString Out(const QString& name = QStringLiteral("out.dat")) {
        QString path = dir_.filePath(name);
        QFile::remove(path);
        return path;
    }

private slots:
    // The C locale keeps decimal points fixed. messages_ is the tool's own language table, so
    // expected texts follow the tool's language.
    void initTestCase() {
        QLocale::setDefault(QLocale::c());
        messages_ = ToolMessages();
        QVERIFY(dir_.isValid());
        // Each base is made by the tool with -o into the directory and recorded in bases_ under
        // its name.
        const auto make = [&](const QString& name, const QStringList& args) {
            const QString path = dir_.filePath(name + QStringLiteral(".dat"));
            bases_[name] = path;
            return RunCli(args + QStringList{"-o", path});
        };
        RUN_OK(make(QStringLiteral("blank"), {"new"}));
        // User limits narrower than the band; the refusal rows expect their message to name
        // 136.20000 - 170.00000.
        RUN_OK(make(QStringLiteral("user"), {"new", "--limits", "136.2-170"}));
        // Later bases are derived from earlier ones through bases_, so the order of these calls
        // matters: "filled" needs "blank".
        RUN_OK(make(QStringLiteral("filled"),
                    {"batch", bases_["blank"], "--rx", "145", "--rx-step", "0.025"}));
        // The 5 kHz step puts the entries on the 5 kHz grid; the upper limit 169.994 lies off it.
        RUN_OK(make(QStringLiteral("step5"), {"set", bases_["blank"], "--setting", "0x756=5"}));
        RUN_OK(make(QStringLiteral("offgrid"), {"new", "--limits", "136.2-169.998"}));
        RUN_OK(
            make(QStringLiteral("offgrid5"), {"set", bases_["offgrid"], "--setting", "0x756=5"}));
    }

    // The tool and the model's fill agree on the same inputs, for every kind of input.
    void sameAsTheModel_data() {
        // Each row pairs the command-line options with the TBatchInput that the model should
        // receive for the same fill.
        QTest::addColumn<QString>("base");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<TBatchInput>("input");
        TBatchInput in;
        // No options against a default TBatchInput: the tool's defaults must equal the model's.
        QTest::newRow("the window's initial state") << "blank" << QStringList{} << in;

        in = TBatchInput();
        in.AllChannels = false;
        in.From = 3;
        in.To = 40;
        in.RxBegin = 160.0025;
        in.RxStep = 0.0125;
        in.RxDescending = true;
        in.TxMode = TBatchTxMode::Excursion;
        in.Excursion = 0.6;
        in.DupMinus = true;
        in.RxTone = 48;
        in.RxToneSpace = 2;
        in.HighPower = false;
        in.Wide = false;
        in.Compander = true;
        in.ScanAdd = true;
        in.Epilogue = false;
        // The tool is given "ab-1" while the model gets "AB-1"; the row expects both to write the
        // same name.
        in.Name = QStringLiteral("AB-1");
        QTest::newRow("range, descending, excursion minus, tone walk, options")
            << "filled"
            << QStringList{"--from",
                           "3",
                           "--to",
                           "40",
                           "--rx",
                           "160.0025",
                           "--rx-step",
                           "0.0125",
                           "--rx-desc",
                           "--tx-mode",
                           "excursion",
                           "--excursion",
                           "0.6",
                           "--dup",
                           "minus",
                           "--rx-tone",
                           "48",
                           "--rx-tone-space",
                           "2",
                           "--power",
                           "low",
                           "--width",
                           "narrow",
                           "--checked",
                           "compander,scan",
                           "--name",
                           "ab-1"}
            << in;

        in = TBatchInput();
        // Each field mirrors one option; the tone mode is given as "BEGIN" in the arguments, so
        // this row also expects the mode name to be accepted in upper case.
        in.TxMode = TBatchTxMode::Begin;
        in.TxBegin = 150;
        in.TxStep = 0.5;
        in.TxDescending = true;
        in.TxToneMode = TBatchTxToneMode::Begin;
        in.TxTone = 200;
        in.TxToneSpace = 30;
        in.Epilogue = false;
        in.BusyLock = true;
        in.Vox = true;
        in.Scrambler = true;
        in.NameByNumber = true;
        QTest::newRow("own transmit walks, names by number")
            << "filled"
            << QStringList{"--tx-mode",
                           "begin",
                           "--tx",
                           "150",
                           "--tx-step",
                           "0.5",
                           "--tx-desc",
                           "--tx-tone-mode",
                           "BEGIN",
                           "--tx-tone",
                           "200",
                           "--tx-tone-space",
                           "30",
                           "--checked",
                           "busy_lock,vox,scrambler",
                           "--name-number"}
            << in;

        in = TBatchInput();
        in.RxToneRandom = true;
        in.TxToneMode = TBatchTxToneMode::Begin;
        in.TxToneRandom = true;
        // A fixed seed makes the random tones of the tool and the model the same draw.
        in.Seed = 42;
        QTest::newRow("random tones with a seed")
            << "blank" << QStringList{"--rx-tone-random", "--tx-tone-mode", "begin",
                                      "--tx-tone-random", "--seed",         "42"}
            << in;

        in = TBatchInput();
        // Run on "step5", so the entries are rounded on that grid in both.
        in.RxBegin = 145.0025;
        in.RxStep = 0.0123;
        QTest::newRow("5 kHz step rounds the entries on 5 kHz")
            << "step5" << QStringList{"--rx", "145.0025", "--rx-step", "0.0123"} << in;

        in = TBatchInput();
        in.AllChannels = false;
        in.From = 5;
        in.To = 9;
        // Clearing on "filled" must still change the image, which the final check of
        // sameAsTheModel requires.
        in.ClearData = true;
        QTest::newRow("clear") << "filled" << QStringList{"--from", "5", "--to", "9", "--clear"}
                               << in;
    }
    // The base is read into a TALL, filled by BatchFill and stamped by WriteIdentity, then its
    // image is compared with the tool's. The last check demands a change from the base, so a tool
    // that writes the base back unchanged fails.
    void sameAsTheModel() {
        QFETCH(QString, base);
        QFETCH(QStringList, args);
        QFETCH(TBatchInput, input);
        const QString out = Out();
        RUN_OK(RunCli(QStringList{"batch", bases_[base], "-o", out} + args));

        TALL all;
        QCOMPARE(ReadDataFile(all, bases_[base], messages_), ReadResult::Loaded);
        BatchFill(all, input);
        WriteIdentity(all);
        const QByteArray written = ReadAllBytes(out);
        // The tool's output must have this exact file size.
        QCOMPARE(written.size(), 2064);
        QVERIFY(ImageOf(written) ==
                QByteArray(reinterpret_cast<const char*>(all.Image.data()), kImageSize));
        QVERIFY(ImageOf(written) != ImageOf(ReadAllBytes(bases_[base])));
    }

    // Without options: every channel on the lower limit, simplex, no tones, every option bit at
    // its initial state (Epilogue on, the rest "No", "High", "Wide"), no name, and nothing to say.
    void defaults() {
        const QString out = Out();
        const CliResult result = RunCli({"batch", bases_["blank"], "-o", out});
        RUN_OK(result);
        QCOMPARE(result.Out, QString());
        const QByteArray bytes = ReadAllBytes(out);
        // 134.000 MHz = 21440 units of 6.25 kHz.
        for (int n : {1, 54, 108}) {
            QCOMPARE(RecordOf(bytes, n).toHex(), QByteArray("c05300000000ff00ffffffffffffffff"));
        }
        QCOMPARE(bytes.mid(FileOffset(kEmptyMap), 14).toHex(),
                 QByteArray("00000000000000000000000000f0"));
    }

    // What the window's entries do to values inside the range: rounding by the step byte.
    void rounding_data() {
        // The expected bytes are the first three record bytes of channel 1.
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("rx");
        QTest::addColumn<QByteArray>("bytes"); // record bytes 0..2
        // 145.0025: either grid takes 6.25 kHz and rounds down; 5 kHz rounds the half up.
        QTest::newRow("25 kHz step") << "blank"
                                     << "145.0025" << QByteArray("a05a00");
        QTest::newRow("5 kHz step") << "step5"
                                    << "145.0025" << QByteArray("497180");
    }
    void rounding() {
        QFETCH(QString, base);
        QFETCH(QString, rx);
        QFETCH(QByteArray, bytes);
        const QString out = Out();
        // Only channel 1 is filled, so the rounding of the first entry alone is seen.
        RUN_OK(RunCli({"batch", bases_[base], "-o", out, "--rx", rx, "--from", "1", "--to", "1"}));
        QCOMPARE(RecordOf(ReadAllBytes(out), 1).left(3).toHex(), bytes);
    }

    // Holds at the band's limits and the list's ends are reported, by channel.
    void reports() {
        // Channel n starts at 173.925 + 0.05*(n-1), so channel 3 gives 174.025, past the top of
        // 174, and is held from there. The tone index starts at 250 and rises by 5, so channel 4
        // gives 265, past the last index 262. The exit is still 0 because holds are reported on
        // standard output, not refused.
        const CliResult result =
            RunCli({"batch", bases_["blank"], "-o", Out(), "--rx", "173.925", "--rx-step", "0.05",
                    "--tx-mode", "excursion", "--excursion", "0.1", "--rx-tone", "250",
                    "--rx-tone-space", "5", "--to", "10"});
        RUN_OK(result);
        QCOMPARE(result.Out, QStringLiteral("RX frequency held at the band limit: channels 3-10\n"
                                            "TX frequency held at the band limit: channels 1-10\n"
                                            "RX tone held at the end of the tone list: "
                                            "channels 4-10\n"));
    }

    // The same seed gives the same file; without one the tool names the seed it drew, and that
    // seed gives the same file again.
    void seedRepeats() {
        // Random tones in both directions; any seed fixes both draws.
        const QStringList random = {"--rx-tone-random", "--tx-tone-mode", "begin",
                                    "--tx-tone-random"};
        const QString a = Out(QStringLiteral("a.dat"));
        const QString b = Out(QStringLiteral("b.dat"));
        RUN_OK(RunCli(QStringList{"batch", bases_["blank"], "-o", a, "--seed", "9"} + random));
        RUN_OK(RunCli(QStringList{"batch", bases_["blank"], "-o", b, "--seed", "9"} + random));
        QCOMPARE(ReadAllBytes(a), ReadAllBytes(b));

        const QString c = Out(QStringLiteral("c.dat"));
        const CliResult drawn = RunCli(QStringList{"batch", bases_["blank"], "-o", c} + random);
        RUN_OK(drawn);
        QVERIFY2(drawn.Out.startsWith(QLatin1String("Random tones: --seed ")),
                 qPrintable(drawn.Out));
        // Field 3 of "Random tones: --seed N" split on spaces is N, and trimming drops the line
        // end.
        const QString seed = drawn.Out.section(QLatin1Char(' '), 3).trimmed();
        const QString d = Out(QStringLiteral("d.dat"));
        RUN_OK(RunCli(QStringList{"batch", bases_["blank"], "-o", d, "--seed", seed} + random));
        QCOMPARE(ReadAllBytes(c), ReadAllBytes(d));
        // A drawn seed other than 9 has to give a file that differs from seed 9's.
        QVERIFY(ReadAllBytes(c) != ReadAllBytes(a) || seed == QLatin1String("9"));
    }

    // Without -o the file is filled in place.
    void inPlace() {
        const QString path = Out(QStringLiteral("inplace.dat"));
        // A copy of the blank base, so the shared base file stays untouched.
        QVERIFY(QFile::copy(bases_["blank"], path));
        RUN_OK(RunCli({"batch", path, "--from", "2", "--to", "2", "--rx", "150"}));
        const QByteArray bytes = ReadAllBytes(path);
        QCOMPARE(RecordOf(bytes, 2).left(3).toHex(), QByteArray("c05d00"));
        // Channel 1 was outside --from 2 --to 2 and keeps the blank record's 0xFF bytes.
        QCOMPARE(RecordOf(bytes, 1), QByteArray(16, char(0xFF)));
    }

    // Where the window clamps silently, the tool refuses: exit 1, the message table's text first
    // where one fits, what and why second, and no file written or changed.
    void refusals_data() {
        // An empty message marks a usage error, whose single line begins "kx5n-cli batch: ".
        QTest::addColumn<QString>("base");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message"); // first line; empty: a usage error
        QTest::addColumn<QString>("detail");  // in the second line
        const QString notAccepted = QStringLiteral("Value not accepted.");
        // The default band that the "blank" base carries.
        const QString band = QStringLiteral("outside the band 134.00000 - 174.00000 MHz");
        QTest::newRow("rx above the band")
            << "blank" << QStringList{"--rx", "180"} << messages_.ErrRange << "--rx 180: " + band;
        QTest::newRow("rx just below the band")
            << "blank" << QStringList{"--rx", "133.99999"} << messages_.ErrRange << band;
        QTest::newRow("rx below user limits")
            << "user" << QStringList{"--rx", "136.1"} << messages_.ErrRange
            << "outside the band 136.20000 - 170.00000 MHz";
        QTest::newRow("rx rounds above the upper limit")
            << "offgrid5" << QStringList{"--rx", "169.994"} << messages_.ErrRange
            << "--rx 169.994: rounds to 169.99500, outside the band";
        QTest::newRow("tx begin above the band")
            << "blank" << QStringList{"--tx-mode", "begin", "--tx", "174.5"} << messages_.ErrRange
            << "--tx 174.5: " + band;
        // Text that does not parse gets the OutRange message instead of ErrRange.
        QTest::newRow("rx not a number") << "blank" << QStringList{"--rx", "14x5"}
                                         << messages_.OutRange << "--rx 14x5: not a number of MHz";
        QTest::newRow("rx infinite")
            << "blank" << QStringList{"--rx", "inf"} << messages_.OutRange << "not a number";
        QTest::newRow("rx step above 70 MHz")
            << "blank" << QStringList{"--rx-step", "70.001"} << messages_.ErrRange
            << "--rx-step 70.001: a step or excursion is 0 to 70 MHz";
        QTest::newRow("negative rx step")
            << "blank" << QStringList{"--rx-step", "-0.025"} << messages_.ErrRange
            << "a step or excursion is 0 to 70 MHz";
        QTest::newRow("excursion above 70 MHz")
            << "blank" << QStringList{"--tx-mode", "excursion", "--excursion", "71"}
            << messages_.ErrRange << "--excursion 71: a step or excursion";
        QTest::newRow("tx step above 70 MHz")
            << "blank" << QStringList{"--tx-mode", "begin", "--tx-step", "100"}
            << messages_.ErrRange << "--tx-step 100";
        // The tone list's indexes run 0 to 262, so 263 is the first refused value.
        QTest::newRow("rx tone past the list")
            << "blank" << QStringList{"--rx-tone", "263"} << notAccepted
            << "--rx-tone 263: a tone index is 0 to 262";
        QTest::newRow("rx tone below the list") << "blank" << QStringList{"--rx-tone", "-1"}
                                                << notAccepted << "a tone index is 0 to 262";
        QTest::newRow("tx tone past the list")
            << "blank" << QStringList{"--tx-tone-mode", "begin", "--tx-tone", "300"} << notAccepted
            << "--tx-tone 300: a tone index";
        QTest::newRow("tone index not a number")
            << "blank" << QStringList{"--rx-tone", "D023N"} << notAccepted
            << "--rx-tone D023N: not a whole number";
        QTest::newRow("negative tone space") << "blank" << QStringList{"--rx-tone-space", "-2"}
                                             << notAccepted << "--rx-tone-space -2";
        QTest::newRow("name of seven characters")
            << "blank" << QStringList{"--name", "abcdefg"} << notAccepted
            << "--name abcdefg: a name has at most 6 characters";
        QTest::newRow("name with a point") << "blank" << QStringList{"--name", "a.b"} << notAccepted
                                           << "'.' (U+002E) cannot be stored in a name";
        QTest::newRow("to below from")
            << "blank" << QStringList{"--from", "9", "--to", "5"} << notAccepted
            << "--from 9 --to 5: the last channel lies below the first";
        // Channels run 1 to 108, so both 0 and 109 are refused.
        QTest::newRow("to of 0") << "blank" << QStringList{"--to", "0"} << notAccepted
                                 << "--to 0: a channel is 1 to 108";
        QTest::newRow("from past the channels")
            << "blank" << QStringList{"--from", "109"} << notAccepted << "a channel is 1 to 108";
        QTest::newRow("seed out of range")
            << "blank" << QStringList{"--rx-tone-random", "--seed", "-1"} << notAccepted
            << "a seed is 0 to 4294967295";
        // From here on, the rows are argument errors found before any value is checked, so they
        // expect no message from the table.
        QTest::newRow("unknown transmit mode") << "blank" << QStringList{"--tx-mode", "split"} << ""
                                               << "--tx-mode takes";
        QTest::newRow("excursion without its mode")
            << "blank" << QStringList{"--excursion", "5"} << ""
            << "--excursion needs --tx-mode excursion";
        QTest::newRow("tx begin without its mode") << "blank" << QStringList{"--tx", "150"} << ""
                                                   << "--tx needs --tx-mode begin";
        QTest::newRow("tx tone without its mode")
            << "blank" << QStringList{"--tx-tone-random"} << ""
            << "needs --tx-tone-mode begin";
        QTest::newRow("begin tone with random tones")
            << "blank" << QStringList{"--rx-tone", "5", "--rx-tone-random"} << ""
            << "--rx-tone cannot go with --rx-tone-random";
        QTest::newRow("clear with fill values")
            << "filled" << QStringList{"--clear", "--rx", "150"} << ""
            << "--rx cannot go with --clear";
        QTest::newRow("name and name by number")
            << "blank" << QStringList{"--name", "A", "--name-number"} << ""
            << "exclude each other";
        QTest::newRow("unknown check box")
            << "blank" << QStringList{"--checked", "epilogue,tx_stop"} << ""
            << "--checked takes a list";
        QTest::newRow("option given twice")
            << "blank" << QStringList{"--rx", "145", "--rx", "146"} << ""
            << "--rx given twice";
        QTest::newRow("unknown power") << "blank" << QStringList{"--power", "max"} << ""
                                       << "--power takes low or high";
    }
    void refusals() {
        QFETCH(QString, base);
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        QFETCH(QString, detail);
        const QByteArray before = ReadAllBytes(bases_[base]);
        const QString out = Out();
        const CliResult result = RunCli(QStringList{"batch", bases_[base], "-o", out} + args);
        QCOMPARE(result.ExitCode, 1);
        const QStringList lines = result.Err.split(QLatin1Char('\n'));
        if (!message.isEmpty()) {
            QCOMPARE(lines.value(0), message);
            QVERIFY2(lines.value(1).contains(detail), qPrintable(result.Err));
        } else {
            QVERIFY2(lines.value(0).startsWith(QLatin1String("kx5n-cli batch: ")) &&
                         lines.value(0).contains(detail),
                     qPrintable(result.Err));
        }
        QVERIFY(!QFileInfo::exists(out));
        QCOMPARE(ReadAllBytes(bases_[base]), before);
        QCOMPARE(result.Out, QString());
    }

    // A refusal without -o leaves the file that would have been filled in place as it was.
    void refusedInPlace() {
        const QString path = Out(QStringLiteral("keep.dat"));
        QVERIFY(QFile::copy(bases_["filled"], path));
        const QByteArray before = ReadAllBytes(path);
        // 200 MHz lies above the band, so the fill is refused and the file must keep its bytes.
        const CliResult result = RunCli({"batch", path, "--rx", "200"});
        QCOMPARE(result.ExitCode, 1);
        QCOMPARE(ReadAllBytes(path), before);
    }

    void missingFile() {
        const CliResult result =
            RunCli({"batch", dir_.filePath(QStringLiteral("none.dat")), "-o", Out()});
        // An input that cannot be read exits with 2, apart from the 1 of a refused value.
        QCOMPARE(result.ExitCode, 2);
        QVERIFY(!result.Err.isEmpty());
    }

    void listedInTheUsage() {
        const CliResult result = RunCli({"--help"});
        RUN_OK(result);
        // The usage text must list the batch subcommand with its optional -o.
        QVERIFY(result.Out.contains(QLatin1String("\n  batch FILE [-o OUT]")));
    }
};

// The test class is declared in this file, so its moc output is included after it.
KX5N_TEST_GUILESS_MAIN(TestBatch)
#include "tst_batch.moc"
