// kx5n-cli new, info and dump: the files new writes, what info and dump show of them, and the
// failures of the three commands.

#include "CliRunner.h"
#include "TestMain.h"

#include <QJsonArray>
#include <QLocale>
#include <QTemporaryDir>

using namespace kx5n;

// Each test runs kx5n-cli as a separate process through RunCli. All tests share the one temporary
// folder dir_, and several of them write over the same names, such as good.dat and bad.dat.
class TestNewInfo : public QObject {
    Q_OBJECT

    TLanguage messages_;

private slots:
    // Qt Test runs initTestCase before any ordinary _data function. The data functions of
    // newRefusals and badFiles read the texts in messages_, so the table must be filled here and
    // not later.
    void initTestCase() {
        // The C locale fixes the number and date formats that the expected strings below are
        // written in.
        QLocale::setDefault(QLocale::c());
        messages_ = ToolMessages();
        // dir_ is created when the test object is built. If that failed, every test that writes
        // into it would fail with a less direct message.
        QVERIFY(dir_.isValid());
    }

    // Each row gives the options passed to new and what `info --json` must then report. With no
    // options the model is 5N56 in its 134 - 174MHz band.
    void newWritesTheChosenModelAndBand_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("bandCode");
        QTest::addColumn<QString>("bandText");
        QTest::addColumn<QString>("lower");
        QTest::addColumn<QString>("upper");
        QTest::newRow("defaults") << QStringList{} << "5N56" << 0xF2 << "134 - 174MHz"
                                  << "134.00000"
                                  << "174.00000";
        QTest::newRow("second model")
            << QStringList{"--model", "5N46"} << "5N46" << 0xF2 << "134 - 174MHz"
            << "134.00000"
            << "174.00000";
        // The model code is accepted in lower case, and info reports it in upper case.
        QTest::newRow("UHF model")
            << QStringList{"--model", "5n45"} << "5N45" << 0xF5 << "400 - 480MHz"
            << "400.00000"
            << "480.00000";
        QTest::newRow("offered band")
            << QStringList{"--band", "400 - 520MHz"} << "5N56" << 0xF6 << "400 - 520MHz"
            << "400.00000"
            << "520.00000";
        // A band written without spaces still matches, and it is reported in the padded form the
        // tool lists.
        QTest::newRow("band without padding")
            << QStringList{"--band", "200-260MHz"} << "5N56" << 0xF3 << "200 - 260MHz"
            << "200.00000"
            << "260.00000";
        // With --limits, band_text becomes the two limits with three decimals. The code becomes
        // 0xA2 instead of the 0xF2 of the same band without limits; the UHF and chosen-band rows
        // follow the same pattern.
        QTest::newRow("user limits")
            << QStringList{"--limits", "136.2-170"} << "5N56" << 0xA2 << "136.200 - 170.000MHz"
            << "136.20000"
            << "170.00000";
        QTest::newRow("user limits in the UHF band")
            << QStringList{"--model", "5N45", "--limits", "410-450"} << "5N45" << 0xA5
            << "410.000 - 450.000MHz"
            << "410.00000"
            << "450.00000";
        // These limits are checked against the band chosen with --band, not against the model's
        // first band.
        QTest::newRow("user limits in a chosen band")
            << QStringList{"--model", "5N46", "--band", "320 - 400MHz", "--limits", "330-340.5"}
            << "5N46" << 0xA4 << "330.000 - 340.500MHz"
            << "330.00000"
            << "340.50000";
    }
    void newWritesTheChosenModelAndBand() {
        QFETCH(QStringList, options);
        QFETCH(QString, model);
        QFETCH(int, bandCode);
        QFETCH(QString, bandText);
        QFETCH(QString, lower);
        QFETCH(QString, upper);
        const QString path = dir_.filePath(QStringLiteral("new.dat"));
        RUN_OK(RunCli(QStringList{"new"} + options + QStringList{"-o", path}));
        // The file is 2064 bytes for every row, whatever the options, which is 16 + 2048.
        QCOMPARE(QFileInfo(path).size(), qint64(2064));

        const CliResult info = RunCli({"info", path, "--json"});
        RUN_OK(info);
        bool ok = false;
        // ParseJson clears ok when the output is not a JSON object. The output is then printed so
        // the failure shows what the tool said.
        const QJsonObject json = ParseJson(info.Out, &ok);
        QVERIFY2(ok, qPrintable(info.Out));
        QCOMPARE(json["model"].toString(), model);
        QCOMPARE(json["band_code"].toInt(), bandCode);
        QCOMPARE(json["band_text"].toString(), bandText);
        // Limits come back as text with five decimals, so 136.2 becomes "136.20000".
        QCOMPARE(json["lower_limit"].toString(), lower);
        QCOMPARE(json["upper_limit"].toString(), upper);
        // The header's model text is the model with a leading 'P', so 5N45 gives "P5N45".
        QCOMPARE(json["header"].toObject()["model_text"].toString(), "P" + model);
    }

    // A blank configuration as a script sees it: valid JSON, no channels, empty FM memory,
    // settings at their defaults and the fixed clock in the stamps.
    void dumpOfANewFile() {
        const QString path = dir_.filePath(QStringLiteral("blank.dat"));
        RUN_OK(RunCli({"new", "-o", path}));
        const CliResult dump = RunCli({"dump", path, "--json"});
        RUN_OK(dump);
        bool ok = false;
        const QJsonObject json = ParseJson(dump.Out, &ok);
        QVERIFY2(ok, qPrintable(dump.Out));
        // Exactly the fields that scripts are promised, no more and no fewer.
        const auto sorted = [](QStringList keys) {
            keys.sort();
            return keys;
        };
        QCOMPARE(json.keys(), sorted({"model", "band_code", "band_text", "lower_limit",
                                      "upper_limit", "channels", "vfo", "fm", "settings"}));
        // A new file holds no channels, so the array is empty and not missing.
        QCOMPARE(json["channels"].toArray().size(), 0);
        const QJsonObject fm = json["fm"].toObject();
        QCOMPARE(fm.keys(), sorted({"current", "channels"}));
        QCOMPARE(fm["current"].toString(), QStringLiteral("76.00000"));
        const QJsonArray fmChannels = fm["channels"].toArray();
        // All 20 FM slots are present. Each empty slot is a JSON null rather than being left out,
        // so the positions stay fixed.
        QCOMPARE(fmChannels.size(), 20);
        for (const QJsonValue& channel : fmChannels) {
            QVERIFY(channel.isNull());
        }
        const QJsonArray settings = json["settings"].toArray();
        // Index i of settings corresponds to 0x740 + i, as the notes on the next two checks show
        // (9 is 0x749, 5 is 0x745).
        QCOMPARE(settings.size(), 32);
        QCOMPARE(settings[0x9].toInt(), 8); // 0x749 "TX Time Out" default
        QCOMPARE(settings[0x5].toInt(), 0); // 0x745 "Chs Mode" holds its first entry
        const QJsonObject vfo = json["vfo"].toObject();
        QCOMPARE(vfo["number"].toInt(), 110);
        // The VFO receive frequency starts at 134.00000, the lower edge of the default band.
        QCOMPARE(vfo["rx"].toString(), QStringLiteral("134.00000"));
        QCOMPARE(vfo.keys(), sorted({"number", "rx", "tx", "offset", "shift", "rx_tone", "tx_tone",
                                     "rx_tone_text", "tx_tone_text", "tx_stop", "busy_lock", "wide",
                                     "high_power", "compander", "scrambler", "scan_del", "epilogue",
                                     "vox", "name"}));

        // Without --json, dump prints text. Only the VFO frequency is looked for in it.
        const CliResult text = RunCli({"dump", path});
        RUN_OK(text);
        QVERIFY(text.Out.contains(QStringLiteral("134.00000")));
    }

    // info reports a new file's serial, write time and header. The fixed clock makes the stamps
    // the same on every run.
    void infoShowsSerialStampAndHeader() {
        const QString path = dir_.filePath(QStringLiteral("info.dat"));
        RUN_OK(RunCli({"new", "-o", path}));
        const CliResult info = RunCli({"info", path, "--json"});
        RUN_OK(info);
        bool ok = false;
        const QJsonObject json = ParseJson(info.Out, &ok);
        QVERIFY(ok);
        // A new file's serial field is 16 spaces.
        QCOMPARE(json["serial"].toString(), QString(16, QLatin1Char(' ')));
        QCOMPARE(json["write_time"].toString(), QStringLiteral("2023-11-14 22:13:20"));
        const QJsonObject header = json["header"].toObject();
        // The header date keeps only the minutes, while write_time above also has the seconds.
        QCOMPARE(header["date_text"].toString(), QStringLiteral("2023-11-14 22:13"));
        // The limits text is the two limits in whole MHz run together: 134 and 174 give "134174".
        QCOMPARE(header["limits_text"].toString(), QStringLiteral("134174"));

        const CliResult text = RunCli({"info", path});
        RUN_OK(text);
        // The text form must show the same write time as the JSON form.
        QVERIFY2(text.Out.contains(QStringLiteral("2023-11-14 22:13:20")), qPrintable(text.Out));
        QVERIFY(text.Out.contains(QStringLiteral("134 - 174MHz")));
    }

    // Two runs with the same options must give identical bytes. This holds because the clock is
    // fixed and nothing else varies between runs.
    void newIsReproducible() {
        const QString a = dir_.filePath(QStringLiteral("a.dat"));
        const QString b = dir_.filePath(QStringLiteral("b.dat"));
        RUN_OK(RunCli({"new", "--limits", "140-150", "-o", a}));
        RUN_OK(RunCli({"new", "--limits", "140-150", "-o", b}));
        const QByteArray bytes = ReadAllBytes(a);
        QCOMPARE(bytes.size(), 2064);
        QCOMPARE(ReadAllBytes(b), bytes);
        // Header: 'P', model, limits 140 and 150 as packed decimal, 2023-11-14 22:13.
        QCOMPARE(bytes.left(16).toHex(), QByteArray("50354e3536"
                                                    "140150"
                                                    "e7070b0e160d"
                                                    "ffff"));
    }

    // With a detail, the message table's text is the whole first line (scripts match it) and
    // the detail the whole second.
    void newRefusals_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("detail");
        // The tool lists the models in this order.
        const QString models = QStringLiteral("the models are 5N56, 5N46, 5N45");
        const QString inVhf = QStringLiteral(
            ": the lower limit must lie below the upper and both inside the band 134 - 174MHz");
        // An unknown model exits with 2; every other refusal of new in this table exits with 1.
        QTest::newRow("unknown model") << QStringList{"--model", "5N99"} << 2 << messages_.ModError
                                       << "--model 5N99: no such model; " + models;
        QTest::newRow("model code of letters")
            << QStringList{"--model", "XXXX"} << 2 << messages_.ModError
            << "--model XXXX: no such model; " + models;
        // The detail lists only what the chosen model offers, which for the 5N45 is a single band.
        QTest::newRow("band the model lacks")
            << QStringList{"--model", "5N45", "--band", "134 - 174MHz"} << 1 << messages_.FrqError
            << "--band 134 - 174MHz: the 5N45 offers 400 - 480MHz";
        QTest::newRow("band that does not exist")
            << QStringList{"--band", "27 - 72MHz"} << 1 << messages_.FrqError
            << "--band 27 - 72MHz: the 5N56 offers 134 - 174MHz, 200 - 260MHz, 320 - 400MHz, "
               "400 - 520MHz";
        // Each limits row breaks one part of the rule. Equal limits are refused too, because the
        // lower limit must lie strictly below the upper.
        QTest::newRow("limits below the band") << QStringList{"--limits", "130-170"} << 1
                                               << messages_.ErrRange << "--limits 130-170" + inVhf;
        QTest::newRow("limits above the band") << QStringList{"--limits", "140-175"} << 1
                                               << messages_.ErrRange << "--limits 140-175" + inVhf;
        QTest::newRow("limits descending") << QStringList{"--limits", "170-136"} << 1
                                           << messages_.ErrRange << "--limits 170-136" + inVhf;
        QTest::newRow("limits equal") << QStringList{"--limits", "150-150"} << 1
                                      << messages_.ErrRange << "--limits 150-150" + inVhf;
        QTest::newRow("limits outside a chosen band")
            << QStringList{"--band", "200 - 260MHz", "--limits", "190-250"} << 1
            << messages_.ErrRange
            << "--limits 190-250: the lower limit must lie below the upper and both inside the "
               "band 200 - 260MHz";
        // Text that does not parse as two numbers gives OutRange and not ErrRange.
        QTest::newRow("limits not numbers")
            << QStringList{"--limits", "a-b"} << 1 << messages_.OutRange
            << "--limits expects LOW-HIGH in MHz, such as 136.2-170, not 'a-b'";
        // An empty detail means only the containment check below is made, not the exact two-line
        // form.
        QTest::newRow("limits with one number")
            << QStringList{"--limits", "140"} << 1 << messages_.OutRange << "";
        // For argument-parser refusals, only the presence of the offending word in the error is
        // checked.
        QTest::newRow("unknown option") << QStringList{"--colour", "red"} << 1 << "colour"
                                        << "";
        QTest::newRow("stray argument") << QStringList{"extra"} << 1 << "extra"
                                        << "";
    }
    void newRefusals() {
        QFETCH(QStringList, options);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QFETCH(QString, detail);
        const QString path = dir_.filePath(QStringLiteral("refused.dat"));
        // A file left over from an earlier row would make the final check pass or fail for the
        // wrong reason.
        QFile::remove(path);
        const CliResult result = RunCli(QStringList{"new"} + options + QStringList{"-o", path});
        QCOMPARE(result.ExitCode, exitCode);
        QVERIFY2(result.Err.contains(message), qPrintable(result.Err));
        if (!detail.isEmpty()) {
            // With a detail, standard error must be exactly two lines, the message and then the
            // detail.
            QCOMPARE(result.Err, message + QLatin1Char('\n') + detail + QLatin1Char('\n'));
        }
        // A refused new must not leave even a partial output file behind.
        QVERIFY(!QFile::exists(path));
    }

    void newWithoutOutputIsRefused() {
        // The run happens inside dir_, so anything written by mistake lands in the test folder.
        const CliResult result = RunCli({"new"}, dir_.path());
        QCOMPARE(result.ExitCode, 1);
        QVERIFY(result.Err.contains(QStringLiteral("-o")));
    }

    // A folder that does not exist is a file error (exit 2), not a usage error (exit 1).
    void newIntoAMissingFolderIsAFileError() {
        const CliResult result =
            RunCli({"new", "-o", dir_.filePath(QStringLiteral("no/such/folder/x.dat"))});
        QCOMPARE(result.ExitCode, 2);
        QVERIFY(!result.Err.isEmpty());
    }

    // info and dump read files the same way; each bad file must fail both of them alike. A file
    // without a model is named on the second line, with what is wrong with it.
    void badFiles_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("detail");
        // Every row is built once per command. The command starts the row name so the names stay
        // unique.
        for (const char* command : {"info", "dump"}) {
            const QString c = QString::fromLatin1(command);
            // A lambda's deduced return type would drop the reference that QTest::newRow returns,
            // so it returns the address and each row dereferences it.
            auto row = [&](const char* what) {
                return &QTest::newRow(qPrintable(c + QLatin1Char(' ') + QLatin1String(what)));
            };
            *row("missing") << c << "missing" << 2 << ""
                            << "";
            *row("empty") << c << "empty" << 2 << messages_.ModError << "empty file";
            *row("one byte") << c << "one" << 2 << messages_.ModError
                             << "1 byte, shorter than the 16-byte header";
            *row("shorter than a header") << c << "tiny" << 2 << messages_.ModError
                                          << "10 bytes, shorter than the 16-byte header";
            *row("unknown model") << c << "model" << 2 << messages_.ModError
                                  << "unknown model code '9X99'";
            *row("binary model code")
                << c << "binary" << 2 << messages_.ModError << "unknown model code '\\x00N\\xE95'";
            *row("truncated image") << c << "truncated" << 2 << ""
                                    << "";
            *row("damaged limit digits") << c << "digits" << 2 << ""
                                         << "";
        }
    }
    // Each row starts from a fresh file written by new and damages a copy of its bytes, so only
    // one thing is wrong at a time.
    void badFiles() {
        QFETCH(QString, command);
        QFETCH(QString, kind);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QFETCH(QString, detail);
        const QString good = dir_.filePath(QStringLiteral("good.dat"));
        RUN_OK(RunCli({"new", "-o", good}));
        QByteArray bytes = ReadAllBytes(good);
        if (kind == QLatin1String("empty")) {
            bytes.clear();
        } else if (kind == QLatin1String("one")) {
            bytes = bytes.left(1);
        } else if (kind == QLatin1String("tiny")) {
            bytes = bytes.left(10);
        } else if (kind == QLatin1String("model")) {
            // Offset 1 is the start of the 4-byte model code that follows the leading 'P'.
            bytes.replace(1, 4, "9X99");
        } else if (kind == QLatin1String("binary")) {
            // Bytes that are not printable are expected to come back in the detail as escapes.
            bytes.replace(1, 4, QByteArray::fromHex("004ee935"));
        } else if (kind == QLatin1String("truncated")) {
            // 1000 bytes keeps the whole header but falls short of a full image.
            bytes = bytes.left(1000);
        } else if (kind == QLatin1String("digits")) {
            // Offset 5 is the first byte of the packed-decimal limits, just after 'P' and the
            // model. Its low nibble 0xA is not a decimal digit.
            bytes[5] = char(0x1A);
        }
        const QString path = dir_.filePath(QStringLiteral("bad.dat"));
        QFile::remove(path);
        // For the missing case no file is written, so the read fails on opening.
        if (kind != QLatin1String("missing")) {
            QVERIFY(WriteAllBytes(path, bytes));
        }
        const CliResult result = RunCli({command, path});
        QCOMPARE(result.ExitCode, exitCode);
        QVERIFY(!result.Err.isEmpty());
        QVERIFY2(result.Err.contains(message), qPrintable(result.Err));
        if (!detail.isEmpty()) {
            // The exact form is the message line, then the path followed by a colon and the
            // detail.
            QCOMPARE(result.Err, message + QLatin1Char('\n') + path + QStringLiteral(": ") +
                                     detail + QLatin1Char('\n'));
        }
        // A failed read must print nothing on standard output, so scripts never get half a report.
        QVERIFY(result.Out.isEmpty());
    }

    // A file's name goes into a message whole: a "%1" in it is not a place for a number, and a
    // control character reaches the terminal as an escape, not as itself.
    void fileNamesInMessages_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        // A name that contains %1 must come out unchanged rather than being filled in.
        QTest::newRow("placeholders") << "%2%3%1.dat"
                                      << "%2%3%1.dat";
        // In the shown form, ESC becomes \e and the BEL byte becomes \x07.
        QTest::newRow("escape sequence") << "a\x1b[2J\x1b]0;x\x07.dat"
                                         << "a\\e[2J\\e]0;x\\x07.dat";
        QTest::newRow("carriage return") << "a\rb.dat"
                                         << "a\\rb.dat";
    }
    void fileNamesInMessages() {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        const QString good = dir_.filePath(QStringLiteral("good.dat"));
        RUN_OK(RunCli({"new", "-o", good}));
        const QString path = dir_.filePath(name);
        // 100 bytes passes the header check and fails the length check, giving the truncated
        // message that names the file.
        QVERIFY(WriteAllBytes(path, ReadAllBytes(good).left(100)));
        for (const char* command : {"info", "dump"}) {
            const CliResult result = RunCli({QString::fromLatin1(command), path});
            QCOMPARE(result.ExitCode, 2);
            // The two-argument arg() fills %1 and %2 in one pass, so a %1 inside shown is not
            // replaced a second time.
            QCOMPARE(result.Err, QStringLiteral("Data file '%1/%2' is truncated: 100 bytes, at "
                                                "least 2048 needed\n")
                                     .arg(dir_.path(), shown));
            QVERIFY(result.Out.isEmpty());
        }
    }

    // A huge argument is repeated in part, not flooded back onto the terminal.
    void longArgumentsAreCut_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        // Each row feeds 5000 digits into one argument and expects only part of it back.
        const QString huge(5000, QLatin1Char('7'));
        // The long --model is an unknown model (exit 2), while the other rows are usage or range
        // refusals (exit 1).
        QTest::newRow("new --model") << QStringList{"new", "--model", huge, "-o", "x.dat"} << 2;
        QTest::newRow("new --band") << QStringList{"new", "--band", huge, "-o", "x.dat"} << 1;
        QTest::newRow("new --limits not numbers")
            << QStringList{"new", "--limits", huge + "-x", "-o", "x.dat"} << 1;
        // This parses as 140 to 175.777…, above 174, so it reaches the range refusal and not the
        // parse refusal.
        QTest::newRow("new --limits outside the band")
            << QStringList{"new", "--limits", "140-175." + huge, "-o", "x.dat"} << 1;
        QTest::newRow("new stray argument") << QStringList{"new", huge, "-o", "x.dat"} << 1;
        QTest::newRow("info unknown option") << QStringList{"info", "--" + huge, "x.dat"} << 1;
    }
    void longArgumentsAreCut() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        const CliResult result = RunCli(args, dir_.path());
        QCOMPARE(result.ExitCode, exitCode);
        // Only the first 300 characters of the error are printed on failure, so the log is not
        // flooded either.
        QVERIFY2(EchoIsCut(result), qPrintable(result.Err.left(300)));
        // x.dat is relative and the run happens in dir_, so this checks that no refused command
        // created it.
        QVERIFY(!QFile::exists(dir_.filePath(QStringLiteral("x.dat"))));
    }

    void argumentErrors_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("no command") << QStringList{} << 1;
        QTest::newRow("unknown command") << QStringList{"frobnicate"} << 1;
        QTest::newRow("info without file") << QStringList{"info"} << 1;
        QTest::newRow("info with two files") << QStringList{"info", "a.dat", "b.dat"} << 1;
        QTest::newRow("dump with unknown option") << QStringList{"dump", "a.dat", "--xml"} << 1;
        // A help request exits with 0 and prints the usage on standard output instead of standard
        // error.
        QTest::newRow("help") << QStringList{"--help"} << 0;
        QTest::newRow("command help") << QStringList{"dump", "--help"} << 0;
        QTest::newRow("set help") << QStringList{"set", "--help"} << 0;
    }
    void argumentErrors() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        const CliResult result = RunCli(args, dir_.path());
        QCOMPARE(result.ExitCode, exitCode);
        // A zero exit is used only by the help rows, so it selects the usage check.
        if (exitCode == 0) {
            QVERIFY(result.Out.contains(QStringLiteral("Usage")));
        } else {
            QVERIFY(!result.Err.isEmpty());
        }
    }

private:
    // The folder lives as long as the test object and is removed with it.
    QTemporaryDir dir_;
};

KX5N_TEST_GUILESS_MAIN(TestNewInfo)
#include "tst_newinfo.moc"
