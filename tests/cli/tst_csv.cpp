// kx5n-cli export-csv and import-csv: a round trip through the tool gives the same data file,
// the report goes to standard error, --strict refuses without writing, and every failure has
// its exit code and message.

#include "CliRunner.h"
#include "TestMain.h"

#include <QLocale>
#include <QTemporaryDir>

namespace {

// Exercises kx5n-cli export-csv and import-csv on two data files made in initTestCase: blank_,
// fresh from new, and filled_, with channels 1 and 108 in use. roundTrip exports filled_ to a file
// and to standard output, imports the text back through standard input, and compares the dumps and
// a second export. import() loads each row's CSV into filled_ and checks the exit code, the exact
// standard error, an empty standard output and which channels the written file has in use.
// failures() checks the exit code and the start of the error text for bad arguments and missing
// files. kHeader is the header row that export writes, ending in CRLF like every exported line.
const QByteArray kHeader =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
    "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE,TxStop,"
    "BusyLock,Compander,Scrambler,Vox,Epilogue\r\n";

} // namespace

class TestCsv : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString blank_;
    QString filled_;

    QString Path(const QString& name) const { return dir_.filePath(name); }

private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale::c());
        QVERIFY(dir_.isValid());
        blank_ = Path(QStringLiteral("blank.dat"));
        RUN_OK(RunCli({"new", "-o", blank_}));
        // filled_ gets channel 1 with rx, tx, both tones and a name, and channel 108 with rx and
        // power; export shows no other channel in use.
        filled_ = Path(QStringLiteral("filled.dat"));
        RUN_OK(RunCli({"set",        blank_,       "-o",         filled_,     "--channel",
                       "1",          "rx=145.5",   "--channel",  "1",         "tx=144.9",
                       "--channel",  "1",          "rx_tone=13", "--channel", "1",
                       "tx_tone=13", "--channel",  "1",          "name=RPT1", "--channel",
                       "108",        "rx=146.015", "--channel",  "108",       "power=0"}));
    }

    // The channels of a file, out and back in, through a file and through standard output and
    // a pipe.
    void roundTrip() {
        const QString csv = Path(QStringLiteral("rt.csv"));
        RUN_OK(RunCli({"export-csv", filled_, "-o", csv}));
        const QByteArray bytes = ReadAllBytes(csv);
        // tx 144.9 below rx 145.5 shows up as Duplex "-" with Offset 0.600000; channel 108, given
        // no tx, has an empty Duplex and Offset 0.000000.
        QCOMPARE(bytes,
                 kHeader +
                     "1,RPT1,145.500000,-,0.600000,TSQL,100.0,100.0,023,NN,023,Tone->Tone,FM,6.25,"
                     "S,High,,,,,,No,No,No,No,No,On\r\n"
                     "108,,146.015000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,S,Low,,,"
                     ",,,No,No,No,No,No,On\r\n");
        // Without -o the same bytes go to standard output.
        const CliResult out = RunCli({"export-csv", filled_});
        RUN_OK(out);
        QCOMPARE(out.Out.toUtf8(), bytes);

        const QString back = Path(QStringLiteral("back.dat"));
        // The bytes are passed to the tool as standard input, which it reads because the CSV name
        // is "-"; the report names that source as "-".
        const CliResult in = RunCli({"import-csv", blank_, "-", "-o", back}, QString(), bytes);
        RUN_OK(in);
        QCOMPARE(in.Err, QStringLiteral("Channels imported from -: 2.\n"));
        // The same channels and the same everything else. ("set" leaves the unset bytes of a
        // record as they were, so the records themselves differ from the grid-made ones that an
        // import writes: the model's tests compare those byte for byte.)
        const CliResult before = RunCli({"dump", filled_});
        const CliResult after = RunCli({"dump", back});
        RUN_OK(after);
        QCOMPARE(after.Out, before.Out);
        // A second export of the imported file gives the same bytes as the first.
        const CliResult again = RunCli({"export-csv", back});
        QCOMPARE(again.Out.toUtf8(), bytes);
    }

    void import_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("err");      // "<csv>" stands for the CSV file's path
        QTest::addColumn<QString>("channels"); // the channels in use of the file written, or
                                               // "unwritten"

        const QByteArray mixed = "Location,Frequency,Mode\n2,145.5,FM\n3,145.6,DV\n";
        // Rows count from the header as row 1, so the DV line is row 3. Channel 2 joins filled_'s
        // 1 and 108, and the DV row is skipped with a note, which still exits 0.
        QTest::newRow("report on standard error")
            << QStringList{} << mixed << 0
            << "Row 3, channel 3: skipped, Mode \"DV\" is not one of FM, NFM.\n"
               "Channels imported from <csv>: 1.\n"
            << "1, 2, 108";
        // A NUL would end the line early and an escape sequence would act on the terminal.
        QTest::newRow("control characters in cells")
            << QStringList{}
            << QByteArray("Location,Frequency,Mode\n2,145.5,FM\n3,145.6,F") + '\0' +
                   QByteArray("M\n4,145.7,\x1b[2J\x1b]0;t\x07\n")
            << 0
            << "Row 3, channel 3: skipped, Mode \"F\\x00M\" is not one of FM, NFM.\n"
               "Row 4, channel 4: skipped, Mode \"\\e[2J\\e]0;t\\x07\" is not one of FM, NFM.\n"
               "Channels imported from <csv>: 1.\n"
            << "1, 2, 108";
        // With --strict the same skipped row makes the run exit 1, and the count of imported
        // channels is never printed.
        QTest::newRow("--strict refuses a report")
            << QStringList{"--strict"} << mixed << 1
            << "Row 3, channel 3: skipped, Mode \"DV\" is not one of FM, NFM.\n"
               "--strict: 1 rows skipped or changed; nothing written.\n"
            << "unwritten";
        QTest::newRow("--strict with nothing to report")
            << QStringList{"--strict"} << QByteArray("Location,Frequency\n2,145.5\n") << 0
            << "Channels imported from <csv>: 1.\n"
            << "1, 2, 108";
        // With no Location column, --renumber 107 numbers the two rows 107 and 108; --clear-others
        // then clears channel 1, the one channel in use that no row wrote.
        QTest::newRow("--renumber and --clear-others")
            << QStringList{"--renumber", "107", "--clear-others"}
            << QByteArray("Frequency\n145.5\n146.5\n") << 0
            << "Channels imported from <csv>: 2.\nChannels cleared: 1.\n"
            << "107, 108";
        // 109 is one past the last channel, so the option is refused as a bad argument, with exit
        // 1 and the help hint.
        QTest::newRow("--renumber outside the channels")
            << QStringList{"--renumber", "109"} << mixed << 1
            << "kx5n-cli import-csv: --renumber takes a channel from 1 to 108, not '109'\n"
               "Try 'kx5n-cli import-csv --help'.\n"
            << "unwritten";
        // Without --renumber, the Location column is required; its absence is a file error, exit
        // 2.
        QTest::newRow("no Location column") << QStringList{} << QByteArray("Frequency\n145.5\n")
                                            << 2 << "<csv>: The CSV file has no Location column.\n"
                                            << "unwritten";
        // How the file was read is said, but it is no change to a row: --strict goes on.
        QTest::newRow("not UTF-8: read as Windows-1252, --strict")
            << QStringList{"--strict"}
            << QByteArray("Location;Frequency;Comment\n1;145,5;Caf\xE9\n") << 0
            << "<csv>: The CSV file is not UTF-8 text: it was read as Windows-1252.\n"
               "Channels imported from <csv>: 1.\n"
            << "1, 108";
        // \xC9 read as Windows-1252 is É, which the name cannot hold, so it is stored as a blank;
        // that counts as a changed row, and --strict refuses with exit 1.
        QTest::newRow("a name changed in Windows-1252, --strict")
            << QStringList{"--strict"}
            << QByteArray("Location,Frequency,Name\n1,145.5,\xC9"
                          "A\n")
            << 1
            << "<csv>: The CSV file is not UTF-8 text: it was read as Windows-1252.\n"
               "Row 2, channel 1: Name \"\u00C9A\" is stored as \" A\" (upper case, at most 6 "
               "characters, a blank for each character the radio cannot show).\n"
               "--strict: 1 rows skipped or changed; nothing written.\n"
            << "unwritten";
        // With '|' between the cells, the whole first row is read as the single cell quoted in the
        // message, which names no known column.
        QTest::newRow("no known column")
            << QStringList{} << QByteArray("Kanal|Frequenz\n1|145.5\n") << 2
            << "<csv>: The first row of the CSV file names no known column (Location, Name, "
               "Frequency, ...). It was read as: \"Kanal|Frequenz\"\n"
            << "unwritten";
        // The quote opened in row 2 is never closed before the end of the file; the error names
        // the row where the field began.
        QTest::newRow("open quote")
            << QStringList{} << QByteArray("Location,Frequency\n1,\"145.5\n") << 2
            << "<csv>: The CSV file ends inside a quoted field that begins in row 2.\n"
            << "unwritten";
    }
    void import() {
        QFETCH(QStringList, options);
        QFETCH(QByteArray, csv);
        QFETCH(int, exitCode);
        QFETCH(QString, err);
        QFETCH(QString, channels);
        const QString csvPath = Path(QStringLiteral("in.csv"));
        QVERIFY(WriteAllBytes(csvPath, csv));
        const QString out = Path(QStringLiteral("out.dat"));
        // out.dat is removed first so that the unwritten check is about this run alone.
        QFile::remove(out);

        const CliResult result =
            RunCli(QStringList{"import-csv", filled_, csvPath, "-o", out} + options);
        QCOMPARE(result.ExitCode, exitCode);
        QCOMPARE(result.Err, QString(err).replace(QStringLiteral("<csv>"), csvPath));
        // Even on success the report goes only to standard error.
        QVERIFY(result.Out.isEmpty());
        if (channels == QLatin1String("unwritten")) {
            QVERIFY(!QFile::exists(out));
            return;
        }
        // The channels in use, read back from the file written.
        const CliResult back = RunCli({"export-csv", out});
        RUN_OK(back);
        QStringList numbers;
        // Export lists only the channels in use: mid(1) skips the header, and the first
        // comma-separated field of each other line is its channel number.
        for (const QString& line :
             back.Out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).mid(1))
            numbers << line.section(QLatin1Char(','), 0, 0);
        QCOMPARE(numbers.join(QStringLiteral(", ")), channels);
    }

    void failures_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("errPart");

        QTest::newRow("import without the CSV")
            << QStringList{"import-csv", "FILLED"} << 1
            << "kx5n-cli import-csv: expects FILE and CSV, got 1 arguments";
        QTest::newRow("missing CSV file")
            << QStringList{"import-csv", "FILLED", "DIR/none.csv", "-o", "DIR/x.dat"} << 2
            << "Cannot open CSV file 'DIR/none.csv'";
        QTest::newRow("export of a missing data file")
            << QStringList{"export-csv", "DIR/none.dat"} << 2
            << "Cannot open data file 'DIR/none.dat'";
        QTest::newRow("export into a missing folder")
            << QStringList{"export-csv", "FILLED", "-o", "DIR/no/such.csv"} << 2
            << "Cannot create CSV file 'DIR/no/such.csv'";
    }
    void failures() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, errPart);
        // FILLED and DIR in the arguments are replaced with filled_'s path and the temporary
        // folder's path.
        for (QString& arg : args) {
            arg.replace(QStringLiteral("FILLED"), filled_);
            arg.replace(QStringLiteral("DIR"), dir_.path());
        }
        const CliResult result = RunCli(args);
        QCOMPARE(result.ExitCode, exitCode);
        QVERIFY2(
            result.Err.startsWith(QString(errPart).replace(QStringLiteral("DIR"), dir_.path())),
            qPrintable(result.Err));
        // x.dat is the output named by the missing-CSV row, and it must not exist after any row.
        QVERIFY(!QFile::exists(Path(QStringLiteral("x.dat"))));
    }
};

KX5N_TEST_GUILESS_MAIN(TestCsv)
#include "tst_csv.moc"
