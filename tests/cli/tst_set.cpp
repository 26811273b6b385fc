// kx5n-cli set: operations in the order given, all or nothing, and no byte touched that no
// operation names.

#include "CliRunner.h"
#include "TestMain.h"

#include <QJsonArray>
#include <QLocale>
#include <QSet>
#include <QTemporaryDir>

#include <memory>
#include <vector>

using namespace kx5n;

namespace {

// Scans the dump's "channels" array for the entry whose "number" field matches, not the one at
// that position, and returns an empty object when none does; Lookup reports that case as "absent",
// which is what a deleted channel should produce.
QJsonObject FindChannel(const QJsonObject& dump, int number) {
    for (const QJsonValue& v : dump["channels"].toArray()) {
        if (v.toObject()["number"].toInt() == number) {
            return v.toObject();
        }
    }
    return {};
}

// A path into the dump: "channels.3.tx" is field tx of channel 3, "vfo.rx", "fm.current",
// "fm.channels.0", "settings.9"; every value is compared as text, null as "null".
QString Lookup(const QJsonObject& dump, const QString& path) {
    // A path such as "channels.1.rx" splits into "channels", "1" and "rx". The second part picks
    // the channel by number and the third picks the field. For "fm.current" only two parts are
    // read.
    const QStringList parts = path.split(QLatin1Char('.'));
    QJsonValue v;
    if (parts[0] == QLatin1String("channels")) {
        const QJsonObject channel = FindChannel(dump, parts[1].toInt());
        // The "empty rx deletes" row depends on this: a channel that the dump no longer lists
        // comes back as the text "absent" rather than as a field value.
        if (channel.isEmpty()) {
            return QStringLiteral("absent");
        }
        v = channel[parts[2]];
    } else if (parts[0] == QLatin1String("vfo")) {
        v = dump["vfo"].toObject()[parts[1]];
    } else if (parts[0] == QLatin1String("fm")) {
        const QJsonObject fm = dump["fm"].toObject();
        // FM paths have two shapes: "fm.current" reads the current frequency, and "fm.channels.N"
        // indexes the FM channel array with the third part.
        v = parts[1] == QLatin1String("current") ? fm["current"]
                                                 : fm["channels"].toArray()[parts[2].toInt()];
    } else if (parts[0] == QLatin1String("settings")) {
        v = dump["settings"].toArray()[parts[1].toInt()];
    }
    // An FM channel that was never set or was emptied is expected to dump as JSON null, so null is
    // mapped to the text "null" that the expected pairs use.
    if (v.isNull()) {
        return QStringLiteral("null");
    }
    // Strings such as "145.50000" pass through unchanged and numbers are written as integers, so
    // every comparison in the tests is text against text.
    return v.isString() ? v.toString() : QString::number(v.toInt());
}

} // namespace

// Drives kx5n-cli set as a separate process on small data files in a temporary folder, then reads
// the results back through dump, info or the raw bytes, and checks that refused runs leave every
// file unchanged.
class TestSet : public QObject {
    Q_OBJECT

    TLanguage messages_;

private slots:
    void initTestCase() {
        // Sets the process-wide default locale to C, so that number text built through a default
        // QLocale in this process uses the C form regardless of the machine's settings.
        QLocale::setDefault(QLocale::c());
        // The data functions read messages_ when their rows are built, and QtTest runs them only
        // after initTestCase, so the texts are already loaded by then.
        messages_ = ToolMessages();
        QVERIFY(dir_.isValid());
        blank_ = dir_.filePath(QStringLiteral("blank.dat"));
        // One blank file made by new serves every test as input; tests copy it or write their
        // result to another path.
        RUN_OK(RunCli({"new", "-o", blank_}));
        user_ = dir_.filePath(QStringLiteral("user.dat"));
        // A second base file created with the limits 136.2 to 170. The rows marked "user" test
        // against these limits, for example 136.2 accepted, 136.1 and 171 refused.
        RUN_OK(RunCli({"new", "--limits", "136.2-170", "-o", user_}));
    }

    void operations_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QStringList>("ops");
        // Each entry is split at its first '=', so "fm.channels.1=null" means path "fm.channels.1"
        // and expected text "null".
        QTest::addColumn<QStringList>("expected"); // "path=value" pairs
        const QString blank = QStringLiteral("blank");
        QTest::newRow("rx into an empty channel")
            << blank << QStringList{"--channel", "1", "rx=145.5"}
            << QStringList{"channels.1.rx=145.50000", "channels.1.tx=145.50000",
                           "channels.1.shift=0", "channels.1.rx_tone=0"};
        QTest::newRow("rx followed by MHz") << blank << QStringList{"--channel", "7", "rx=145.5MHz"}
                                            << QStringList{"channels.7.rx=145.50000"};
        // rx 145.5 and tx 146.1 give an offset of 146.1 - 145.5 = 0.6. Shift 1 is what these rows
        // pair with a tx above the rx.
        QTest::newRow("tx makes shift and offset")
            << blank << QStringList{"--channel", "1", "rx=145.5", "--channel", "1", "tx=146.1"}
            << QStringList{"channels.1.tx=146.10000", "channels.1.shift=1",
                           "channels.1.offset=0.60000"};
        // The later rx=147 keeps tx at 146.1 and recomputes the rest: the tx is now below, so
        // shift becomes 2 and the offset becomes 147 - 146.1 = 0.9.
        QTest::newRow("order counts: a later rx keeps the tx")
            << blank << QStringList{"--channel", "1",         "rx=145.5", "--channel", "1",
                                    "tx=146.1",  "--channel", "1",        "rx=147"}
            << QStringList{"channels.1.rx=147.00000", "channels.1.tx=146.10000",
                           "channels.1.shift=2", "channels.1.offset=0.90000"};
        // An empty tx puts the tx back on the rx, 145.5, with shift 0.
        QTest::newRow("empty tx is simplex again")
            << blank << QStringList{"--channel", "1",         "rx=145.5", "--channel", "1",
                                    "tx=146.1",  "--channel", "1",        "tx="}
            << QStringList{"channels.1.tx=145.50000", "channels.1.shift=0"};
        // The reverse direction: rx 145 with shift 2 and offset 0.6 yields tx 145 - 0.6 = 144.4.
        QTest::newRow("shift and offset make the tx")
            << blank << QStringList{"--channel", "8",         "rx=145", "--channel", "8",
                                    "shift=2",   "--channel", "8",      "offset=0.6"}
            << QStringList{"channels.8.tx=144.40000", "channels.8.offset=0.60000"};
        // rx 172 plus offset 5 would be 177, above the band's upper edge of 174. The run still
        // succeeds because the final shift 2 places tx at 172 - 5 = 167. Only the state after the
        // last operation is checked against the band.
        QTest::newRow("only the final shift counts for the band")
            << blank << QStringList{"--channel", "9",         "rx=172", "--channel", "9",
                                    "offset=5",  "--channel", "9",      "shift=2"}
            << QStringList{"channels.9.tx=167.00000", "channels.9.shift=2"};
        // 145.0025 lies 2.5 kHz above 145.000, so it is stored as 145.00000 rather than being
        // refused.
        QTest::newRow("rx rounded onto the grid")
            << blank << QStringList{"--channel", "3", "rx=145.0025"}
            << QStringList{"channels.3.rx=145.00000"};
        QTest::newRow("band edges are inside")
            << blank << QStringList{"--channel", "1", "rx=134", "--channel", "2", "rx=174"}
            << QStringList{"channels.1.rx=134.00000", "channels.2.rx=174.00000"};
        // A second rx with an empty value removes the channel, so the dump no longer lists channel
        // 2.
        QTest::newRow("empty rx deletes")
            << blank << QStringList{"--channel", "2", "rx=150", "--channel", "2", "rx="}
            << QStringList{"channels.2.rx=absent"};
        // Tones are given as indexes, and the dump adds the matching text from the tool's tone
        // table next to each index.
        QTest::newRow("tones by index")
            << blank << QStringList{"--channel",  "4",         "rx=150", "--channel",  "4",
                                    "rx_tone=13", "--channel", "4",      "tx_tone=157"}
            << QStringList{"channels.4.rx_tone=13", "channels.4.rx_tone_text=100.0",
                           "channels.4.tx_tone=157", "channels.4.tx_tone_text=D023I"};
        // The option names differ from the dump's field names (power becomes high_power, scan
        // becomes scan_del). vox is never named here, and the row expects it to read 1.
        QTest::newRow("flags and shift")
            << blank << QStringList{"--channel", "5", "rx=150",    "--channel", "5", "wide=0",
                                    "--channel", "5", "power=0",   "--channel", "5", "scan=1",
                                    "--channel", "5", "epilogue=0"}
            << QStringList{"channels.5.wide=0", "channels.5.high_power=0", "channels.5.scan_del=1",
                           "channels.5.epilogue=0", "channels.5.vox=1"};
        // Names are stored in upper case, so "ab-1" comes back as "AB-1".
        QTest::newRow("name in upper case")
            << blank << QStringList{"--channel", "6", "rx=150", "--channel", "6", "name=ab-1"}
            << QStringList{"channels.6.name=AB-1"};
        // Six characters are accepted here, and the "name too long" refusal shows that seven are
        // not.
        QTest::newRow("name of every kind of character the radio shows")
            << blank << QStringList{"--channel", "6", "rx=150", "--channel", "6", "name=z9 -*+"}
            << QStringList{"channels.6.name=Z9 -*+"};
        QTest::newRow("highest channel") << blank << QStringList{"--channel", "108", "rx=160"}
                                         << QStringList{"channels.108.rx=160.00000"};
        QTest::newRow("frequency channel")
            << blank << QStringList{"--vfo", "rx=150.025", "--vfo", "tx_tone=1"}
            << QStringList{"vfo.rx=150.02500", "vfo.tx_tone=1", "vfo.tx_tone_text=67.0"};
        // 88.1125 comes back as 88.10000 and 107.99 as 108.00000, so FM values are rounded as
        // stored. Channel 1, never set, still dumps as null.
        QTest::newRow("FM channels through the FM window's check")
            << blank
            << QStringList{"--fm", "0=88.1", "--fm", "19=88.1125", "--fm", "current=107.99"}
            << QStringList{"fm.channels.0=88.10000", "fm.channels.19=88.10000",
                           "fm.current=108.00000", "fm.channels.1=null"};
        QTest::newRow("FM band edges are inside")
            << blank << QStringList{"--fm", "0=76", "--fm", "current=108"}
            << QStringList{"fm.channels.0=76.00000", "fm.current=108.00000"};
        QTest::newRow("emptying an FM channel")
            << blank << QStringList{"--fm", "2=99.5", "--fm", "2="}
            << QStringList{"fm.channels.2=null"};
        // Clearing the current FM frequency does not give null. The dump shows 76, the FM band's
        // lower edge.
        QTest::newRow("clearing the current FM frequency stores 76")
            << blank << QStringList{"--fm", "current=99", "--fm", "current="}
            << QStringList{"fm.current=76.00000"};
        // A setting offset can be given in hex or decimal. It maps to settings index offset -
        // 0x740: 0x749 gives 9, and 1887 = 0x75F gives 31.
        QTest::newRow("settings by hex and decimal offset")
            << blank << QStringList{"--setting", "0x749=10", "--setting", "1887=200"}
            << QStringList{"settings.9=10", "settings.31=200"};
        // The values sit at range ends: 40 is the top of 0x749, since 41 is refused. Reading them
        // back through dump checks that a fresh open keeps them.
        QTest::newRow("settings at the ends of their ranges survive the next open")
            << blank << QStringList{"--setting", "0x749=40",  "--setting", "0x745=255",
                                    "--setting", "0x75C=107", "--setting", "0x740=0"}
            << QStringList{"settings.9=40", "settings.5=255", "settings.28=107", "settings.0=0"};
        QTest::newRow("user limits: the lower limit itself")
            << "user" << QStringList{"--channel", "1", "rx=136.2"}
            << QStringList{"channels.1.rx=136.20000"};
    }
    void operations() {
        QFETCH(QString, base);
        QFETCH(QStringList, ops);
        QFETCH(QStringList, expected);
        // The output is removed first, so a file left by an earlier row cannot pass the size check
        // for this one.
        const QString out = dir_.filePath(QStringLiteral("out.dat"));
        QFile::remove(out);
        const QString in = base == QLatin1String("user") ? user_ : blank_;
        // The operations come after the input and -o, in the order the row gives them. Several
        // rows depend on that order.
        const CliResult set = RunCli(QStringList{"set", in, "-o", out} + ops);
        RUN_OK(set);
        // Every written file must have exactly 2064 bytes, whatever was set.
        QCOMPARE(QFileInfo(out).size(), qint64(2064));
        const CliResult dump = RunCli({"dump", out, "--json"});
        RUN_OK(dump);
        bool ok = false;
        const QJsonObject json = ParseJson(dump.Out, &ok);
        QVERIFY(ok);
        for (const QString& pair : expected) {
            // section splits only at the first '=', so a value that is itself empty or contains
            // '=' stays whole.
            const QString path = pair.section(QLatin1Char('='), 0, 0);
            const QString value = pair.section(QLatin1Char('='), 1);
            // Lookup runs a second time only to build the failure text, which shows what the dump
            // actually held.
            QVERIFY2(Lookup(json, path) == value,
                     qPrintable(QStringLiteral("%1: got %2").arg(pair, Lookup(json, path))));
        }
    }

    void serialNumber() {
        const QString out = dir_.filePath(QStringLiteral("serial.dat"));
        // The serial is given in lower case with a hyphen, and 16 bytes are read back from the
        // file.
        RUN_OK(RunCli({"set", blank_, "-o", out, "--serial", "ab12-x"}));
        const QByteArray bytes = ReadAllBytes(out);
        // Stored upper-cased and padded with spaces to 16 bytes, and the hyphen is kept in the
        // file.
        QCOMPARE(bytes.mid(FileOffset(0x780), 16), QByteArray("AB12-X          "));
        const CliResult info = RunCli({"info", out, "--json"});
        bool ok = false;
        // info reports a space where the file holds the hyphen, so the raw bytes and info's JSON
        // are checked separately.
        QCOMPARE(ParseJson(info.Out, &ok)["serial"].toString(), QStringLiteral("AB12 X          "));
    }

    // Without -o the file is changed in place.
    void inPlace() {
        const QString path = dir_.filePath(QStringLiteral("inplace.dat"));
        QVERIFY(QFile::copy(blank_, path));
        // Without -o the result goes back to the input path, which is a copy so blank_ stays
        // unchanged.
        RUN_OK(RunCli({"set", path, "--channel", "9", "rx=151"}));
        const CliResult dump = RunCli({"dump", path, "--json"});
        bool ok = false;
        QCOMPARE(Lookup(ParseJson(dump.Out, &ok), QStringLiteral("channels.9.rx")),
                 QStringLiteral("151.00000"));
    }

    // Edits of one file started together run one after another: each that says it succeeded
    // has its change in the file, and none is lost.
    void parallelEditsOfOneFile() {
        constexpr int kEdits = 20;
        const QString path = dir_.filePath(QStringLiteral("parallel.dat"));
        QVERIFY(QFile::copy(blank_, path));
        // Each channel gets its own value, 146.0 + channel × 0.025, printed with five decimals:
        // channel 3 gives "146.07500". Each value is a multiple of 25 kHz, so it is expected back
        // exactly as this text.
        const auto rx = [](int channel) {
            return QStringLiteral("%1").arg(146.0 + channel * 0.025, 0, 'f', 5);
        };
        std::vector<std::unique_ptr<QProcess>> edits;
        // All 20 processes are started before any is waited for, so their runs on the same file
        // can overlap.
        for (int channel = 1; channel <= kEdits; ++channel) {
            auto& edit = edits.emplace_back(std::make_unique<QProcess>());
            edit->start(QStringLiteral(KX5N_BIN_DIR "/kx5n-cli"),
                        {"set", path, "--channel", QString::number(channel),
                         QStringLiteral("rx=") + rx(channel)});
        }
        // Each edit gets up to 60 s, and a failing one shows its standard error as the failure
        // text.
        for (const auto& edit : edits) {
            QVERIFY(edit->waitForFinished(60000));
            QVERIFY2(edit->exitStatus() == QProcess::NormalExit && edit->exitCode() == 0,
                     edit->readAllStandardError().constData());
        }
        const CliResult dump = RunCli({"dump", path, "--json"});
        bool ok = false;
        const QJsonObject json = ParseJson(dump.Out, &ok);
        QVERIFY(ok);
        // An edit lost to another would show the blank value here ("absent") instead of its own
        // frequency.
        for (int channel = 1; channel <= kEdits; ++channel) {
            QCOMPARE(Lookup(json, QStringLiteral("channels.%1.rx").arg(channel)), rx(channel));
        }
        // No edit's temporary file is left beside the file.
        QCOMPARE(QDir(dir_.path())
                     .entryList({QStringLiteral(".parallel.dat*")},
                                QDir::Hidden | QDir::Files | QDir::System),
                 QStringList());
    }

    // Every refusal: exit code, the message table's text, and neither the input nor the
    // output file touched, even when earlier operations had succeeded.
    void refusals_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QStringList>("ops");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        const QString blank = QStringLiteral("blank");
        const QString user = QStringLiteral("user");
        // Exit code 1 means a refused operation, and the message must appear somewhere in standard
        // error. The file errors further down use exit code 2.
        QTest::newRow("rx above the band")
            << blank << QStringList{"--channel", "1", "rx=180"} << 1 << messages_.ErrRange;
        QTest::newRow("rx below the band")
            << blank << QStringList{"--channel", "1", "rx=100"} << 1 << messages_.ErrRange;
        // 174.003 would round to the edge 174.000, yet it is refused: the band is checked before
        // rounding.
        QTest::newRow("rx just above, would round down into the band")
            << blank << QStringList{"--channel", "1", "rx=174.003"} << 1 << messages_.ErrRange;
        // Only an empty value deletes; -1 is read as a frequency and refused as out of range.
        QTest::newRow("rx of -1 is no delete")
            << blank << QStringList{"--channel", "1", "rx=145", "--channel", "1", "rx=-1"} << 1
            << messages_.ErrRange;
        // Text that does not parse gets the OutRange message, while a number outside the band gets
        // ErrRange.
        QTest::newRow("rx not a number")
            << blank << QStringList{"--channel", "1", "rx=abc"} << 1 << messages_.OutRange;
        QTest::newRow("rx nan") << blank << QStringList{"--channel", "1", "rx=nan"} << 1
                                << messages_.OutRange;
        QTest::newRow("tx outside after a good rx")
            << blank << QStringList{"--channel", "1", "rx=145", "--channel", "1", "tx=200"} << 1
            << messages_.ErrRange;
        QTest::newRow("tx not a number")
            << blank << QStringList{"--channel", "1", "rx=145", "--channel", "1", "tx=1.2.3"} << 1
            << messages_.OutRange;
        QTest::newRow("rx below user limits")
            << user << QStringList{"--channel", "1", "rx=136.1"} << 1 << messages_.ErrRange;
        QTest::newRow("rx above user limits")
            << user << QStringList{"--channel", "1", "rx=171"} << 1 << messages_.ErrRange;
        QTest::newRow("vfo outside the band")
            << blank << QStringList{"--vfo", "rx=500"} << 1 << messages_.ErrRange;
        QTest::newRow("offset not a number")
            << blank << QStringList{"--channel", "1", "rx=145", "--channel", "1", "offset=x"} << 1
            << messages_.OutRange;
        // Offsets of up to 70 MHz are allowed here; 71 is refused with the range message.
        QTest::newRow("offset above 70 MHz")
            << blank << QStringList{"--channel", "1", "rx=145", "--channel", "1", "offset=71"} << 1
            << messages_.ErrRange;
        // rx 172 with shift 1 and offset 5 puts tx at 177, above 174. Compare the accepted row
        // where shift 2 gives 167.
        QTest::newRow("offset moves tx out of the band")
            << blank << QStringList{"--channel", "1",         "rx=172", "--channel", "1",
                                    "shift=1",   "--channel", "1",      "offset=5"}
            << 1 << messages_.ErrRange;
        // tx 140 above rx 136 is an offset of 4; switching to shift 2 puts tx at 132, below 134.
        QTest::newRow("shift moves tx out of the band")
            << blank << QStringList{"--channel", "1",         "rx=136", "--channel", "1",
                                    "tx=140",    "--channel", "1",      "shift=2"}
            << 1 << messages_.ErrRange;
        QTest::newRow("negative offset")
            << blank << QStringList{"--channel", "1", "rx=145", "--channel", "1", "offset=-1"} << 1
            << messages_.ErrRange;
        // An empty message is contained in any text, so these rows check only the exit code and
        // the untouched files.
        QTest::newRow("field of an empty channel")
            << blank << QStringList{"--channel", "1", "tx=145"} << 1 << "";
        QTest::newRow("shift out of range")
            << blank << QStringList{"--channel", "1", "rx=145", "--channel", "1", "shift=3"} << 1
            << "";
        QTest::newRow("flag that is no bit")
            << blank << QStringList{"--channel", "1", "rx=145", "--channel", "1", "wide=yes"} << 1
            << "";
        QTest::newRow("tone index too high")
            << blank << QStringList{"--channel", "1", "rx=145", "--channel", "1", "rx_tone=263"}
            << 1 << "";
        // Seven characters are one more than the accepted six.
        QTest::newRow("name too long")
            << blank << QStringList{"--channel", "1", "rx=145", "--channel", "1", "name=ABCDEFG"}
            << 1 << "";
        QTest::newRow("FM text not a number")
            << blank << QStringList{"--fm", "0=88.1", "--fm", "1=abc"} << 1 << messages_.OutRange;
        QTest::newRow("FM channel 20") << blank << QStringList{"--fm", "20=88"} << 1 << "";
        QTest::newRow("setting above its range")
            << blank << QStringList{"--setting", "0x749=41"} << 1 << "";
        QTest::newRow("setting offset outside the settings")
            << blank << QStringList{"--setting", "0x760=0"} << 1 << "";
        QTest::newRow("setting value not a number")
            << blank << QStringList{"--setting", "0x748=many"} << 1 << "";
        QTest::newRow("serial too long")
            << blank << QStringList{"--serial", "0123456789ABCDEFG"} << 1 << "";
        QTest::newRow("channel 0") << blank << QStringList{"--channel", "0", "rx=145"} << 1 << "";
        QTest::newRow("channel 109")
            << blank << QStringList{"--channel", "109", "rx=145"} << 1 << "";
        // Here the message is the field name, so the refusal must echo "colour".
        QTest::newRow("unknown field")
            << blank << QStringList{"--channel", "1", "colour=red"} << 1 << "colour";
        QTest::newRow("assignment without =")
            << blank << QStringList{"--channel", "1", "rx"} << 1 << "";
        QTest::newRow("missing value") << blank << QStringList{"--channel", "1"} << 1 << "";
        QTest::newRow("unknown option") << blank << QStringList{"--frequency", "1"} << 1 << "";
        // A set run with no operation at all is refused too.
        QTest::newRow("no operation") << blank << QStringList{} << 1 << "";
    }
    void refusals() {
        QFETCH(QString, base);
        QFETCH(QStringList, ops);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        // No detail is passed, so CheckRefused checks only the exit code, the message and the
        // files.
        CheckRefused(base, ops, exitCode, message, QString());
    }

    // Values the radio cannot hold as given are refused, never stored changed: the message
    // table's text on the first line, what was refused and why on the second.
    void refusedValues_data() {
        QTest::addColumn<QStringList>("ops");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("detail");
        // The first line of standard error must equal this text exactly.
        const QString notAccepted = QStringLiteral("Value not accepted.");
        const QStringList rx145 = {"--channel", "1", "rx=145"};
        // Each name row first makes channel 1 usable with rx=145, so only the name itself can be
        // refused.
        const auto name = [&](const QString& text) {
            return rx145 + QStringList{"--channel", "1", "name=" + text};
        };
        QTest::newRow("name with a point")
            << name("a.b") << notAccepted
            << "--channel 1 name=a.b: '.' (U+002E) cannot be stored in a name";
        QTest::newRow("name with umlauts")
            << name(QStringLiteral("\u00C4\u00D6\u00DC")) << notAccepted
            << "'\u00C4' (U+00C4) cannot be stored in a name";
        QTest::newRow("name with a character outside the 16-bit range")
            << name(QStringLiteral("A\U0001F600")) << notAccepted
            << "'\U0001F600' (U+1F600) cannot be stored in a name";
        // A tab is reported only by its code point, without the character in quotes.
        QTest::newRow("name with a tab inside")
            << name(QStringLiteral("A\tB")) << notAccepted << "U+0009 cannot be stored in a name";
        QTest::newRow("vfo name") << QStringList{"--vfo", "name=x_y"} << notAccepted
                                  << "'_' (U+005F) cannot be stored in a name";
        QTest::newRow("serial with a euro sign")
            << QStringList{"--serial", QStringLiteral("AB\u20AC1")} << notAccepted
            << "--serial AB\u20AC1: '\u20AC' (U+20AC) cannot be stored in a serial number";
        QTest::newRow("serial with a control character")
            << QStringList{"--serial", QStringLiteral("AB\u00071")} << notAccepted
            << "U+0007 cannot be stored in a serial number";
        QTest::newRow("FM above the band") << QStringList{"--fm", "0=120"} << messages_.ErrRange
                                           << "--fm 0=120: outside the FM band 76 - 108 MHz";
        QTest::newRow("FM just above the band")
            << QStringList{"--fm", "0=108.001"} << messages_.ErrRange << "outside the FM band";
        QTest::newRow("FM below the band")
            << QStringList{"--fm", "current=50"} << messages_.ErrRange << "outside the FM band";
        // 1e300 parses as a number, so it gets the range message rather than the not-a-number one.
        QTest::newRow("FM far above the band")
            << QStringList{"--fm", "3=1e300"} << messages_.ErrRange << "outside the FM band";
        QTest::newRow("text after MHz")
            << QStringList{"--channel", "1", "rx=146MHzjunk"} << messages_.OutRange
            << "'146MHzjunk' is not a frequency: nothing may follow MHz";
        QTest::newRow("text after MHz of a tx")
            << rx145 + QStringList{"--channel", "1", "tx=146 MHz 5"} << messages_.OutRange
            << "nothing may follow MHz";
        // "MHzjunk" has no digits, and it is neither a deletion nor a frequency.
        QTest::newRow("text after MHz alone is no delete")
            << rx145 + QStringList{"--channel", "1", "rx=MHzjunk"} << messages_.OutRange
            << "nothing may follow MHz";
        QTest::newRow("text after MHz of an offset")
            << rx145 + QStringList{"--channel", "1", "offset=0.6MHzx"} << messages_.OutRange
            << "'0.6MHzx' is not an offset: nothing may follow MHz";
        QTest::newRow("setting above its range")
            << QStringList{"--setting", "0x749=41"} << notAccepted
            << "--setting 0x749=41: 0x749 takes 0 to 40, not 41";
        QTest::newRow("setting below its range")
            << QStringList{"--setting", "0x743=-1"} << notAccepted << "0x743 takes 0 to 15, not -1";
        // 1885 is 0x75D, and the detail names the offset in hex even though it was given in
        // decimal.
        QTest::newRow("setting by decimal offset")
            << QStringList{"--setting", "1885=2"} << notAccepted << "0x75D takes 0 to 1, not 2";
        // The detail is matched as a substring, so only the range part is required for a value
        // this large.
        QTest::newRow("setting too large for any number")
            << QStringList{"--setting", "0x745=99999999999"} << notAccepted
            << "0x745 takes 0 to 255";
        QTest::newRow("setting offset after the settings")
            << QStringList{"--setting", "0x760=0"} << notAccepted
            << "a settings offset is 0x740 to 0x75F";
        // 0x748=2 is valid and comes first, but the whole run still fails on 0x74A=3, and
        // CheckRefused finds both files untouched.
        QTest::newRow("refused setting after a stored one")
            << QStringList{"--setting", "0x748=2", "--setting", "0x74A=3"} << notAccepted
            << "--setting 0x74A=3: 0x74A takes 0 to 2, not 3";
    }
    void refusedValues() {
        QFETCH(QStringList, ops);
        QFETCH(QString, message);
        QFETCH(QString, detail);
        // Every row here starts from the blank file and expects exit code 1.
        CheckRefused(QStringLiteral("blank"), ops, 1, message, detail);
    }

    // A huge argument is repeated in part, not flooded back onto the terminal.
    void longValuesAreCut_data() {
        QTest::addColumn<QStringList>("ops");
        // 5000 digits, so each row passes a value whose echo would be far longer than a line.
        const QString huge(5000, QLatin1Char('9'));
        QTest::newRow("frequency") << QStringList{"--channel", "1", "rx=" + huge};
        QTest::newRow("name") << QStringList{"--channel", "1", "rx=145",
                                             "--channel", "1", "name=" + huge};
        // The trailing 'x' keeps the text from parsing as a number, so the FM row is refused as
        // text rather than for its range.
        QTest::newRow("FM") << QStringList{"--fm", "0=" + huge + "x"};
        QTest::newRow("channel number") << QStringList{"--channel", huge, "rx=145"};
        QTest::newRow("unknown option") << QStringList{"--" + huge};
    }
    void longValuesAreCut() {
        QFETCH(QStringList, ops);
        const CliResult result = RunCli(
            QStringList{"set", blank_, "-o", dir_.filePath(QStringLiteral("unused.dat"))} + ops);
        QCOMPARE(result.ExitCode, 1);
        // EchoIsCut gives the verdict. On failure only the first 300 characters of standard error
        // are shown, so the report itself stays short.
        QVERIFY2(EchoIsCut(result), qPrintable(result.Err.left(300)));
    }

    void unwritableOutputIsAFileError() {
        const CliResult result =
            RunCli({"set", blank_, "-o", dir_.filePath(QStringLiteral("no/such/dir/x.dat")),
                    "--channel", "1", "rx=145"});
        // A file error exits with 2, unlike the 1 of a refused operation, and standard error must
        // not be empty.
        QCOMPARE(result.ExitCode, 2);
        QVERIFY(!result.Err.isEmpty());
    }

    void missingFile() {
        const CliResult result =
            RunCli({"set", dir_.filePath(QStringLiteral("none.dat")), "--channel", "1", "rx=145"});
        QCOMPARE(result.ExitCode, 2);
        QVERIFY(!result.Err.isEmpty());
    }

    // set decodes nothing of its own: a channel whose stored frequency lies outside the band,
    // bytes no window interprets and the file-only block all come back as they were; only the
    // bytes of the channel that was set change.
    void untouchedBytesStay() {
        // Works on a copy in memory, so blank_ itself stays as new wrote it.
        QByteArray bytes = ReadAllBytes(blank_);
        QCOMPARE(bytes.size(), 2064);
        // Replaces exactly data.size() bytes at FileOffset(imageOffset), so the array keeps its
        // 2064 bytes.
        auto put = [&](int imageOffset, const QByteArray& data) {
            bytes.replace(FileOffset(imageOffset), data.size(), data);
        };
        // Patterns are placed at several image offsets, and every one of them must come back
        // unchanged.
        put(0x000, QByteArray::fromHex("00112233445566778899aabbccddeeff"));
        put(0x6D0, QByteArray::fromHex("0102030405060708090a0b0c0d0e0f10"));
        put(0x797, QByteArray::fromHex("deadbeef"));
        put(0x7F0, QByteArray::fromHex("f0e1d2c3b4a5968778695a4b3c2d1e0f"));
        // Channel 1 in use with 100 MHz (16000 steps of 6.25 kHz), below the band: decoding
        // would move it to 134 MHz; set must not.
        put(0x010, QByteArray::fromHex("803e00ffff00ff00ffffffffffffffff"));
        // This clears bit 0 for channel 1. The later write to the same byte keeps bit 0 clear.
        bytes[FileOffset(0x720)] = char(0xFE);
        // An odd offset and unused bits 4..6 of byte 2 on channel 2, also in use.
        put(0x020, QByteArray::fromHex("40d271ab41000000002f0e0fffffffff"));
        // 0xFC also clears bit 1, so channels 1 and 2 are both in use before set runs.
        bytes[FileOffset(0x720)] = char(0xFC);
        const QString in = dir_.filePath(QStringLiteral("odd.dat"));
        QVERIFY(WriteAllBytes(in, bytes));
        const QString out = dir_.filePath(QStringLiteral("odd-out.dat"));

        // One run covers a channel, an FM channel and a setting, so each kind of write is checked
        // for spill-over.
        RUN_OK(RunCli({"set", in, "-o", out, "--channel", "5", "rx=145", "--fm", "3=99",
                       "--setting", "0x748=2"}));
        const QByteArray after = ReadAllBytes(out);
        QCOMPARE(after.size(), 2064);
        // This set lists the only file positions allowed to differ; all the others must match byte
        // for byte.
        QSet<int> changed;
        for (int i = 0; i < 3; ++i) {
            changed.insert(FileOffset(0x050 + i)); // channel 5's receive frequency
        }
        changed.insert(FileOffset(0x720));     // its empty bit
        // FM channel 3 occupies two bytes, 0x6F0 + 3 × 2 and the next one.
        changed.insert(FileOffset(0x6F0 + 6)); // FM channel 3
        changed.insert(FileOffset(0x6F0 + 7));
        changed.insert(FileOffset(0x71C)); // its empty bit
        changed.insert(FileOffset(0x748));
        // Compares every byte outside the allowed set, including the odd channel 1 and 2 records
        // and the patterns written above.
        for (int i = 0; i < bytes.size(); ++i) {
            if (!changed.contains(i)) {
                QVERIFY2(after[i] == bytes[i],
                         qPrintable(QStringLiteral("file byte %1 changed").arg(i)));
            }
        }
        // 0xFC with bit 4 cleared for channel 5 gives 0xEC; bits 0 and 1 for channels 1 and 2 stay
        // cleared.
        QCOMPARE(quint8(after[FileOffset(0x720)]), quint8(0xEC));
        QCOMPARE(quint8(after[FileOffset(0x748)]), quint8(2));
    }

private:
    // Runs the operations on a copy of base twice, with -o and in place: both must fail alike
    // and leave every file as it was. With a detail, the first line of the message is the
    // message table's text exactly, and the second holds the detail.
    void CheckRefused(const QString& base, const QStringList& ops, int exitCode,
                      const QString& message, const QString& detail) {
        // Each call starts from a fresh copy, so earlier refusals or the in-place run cannot leave
        // changes behind.
        const QString in = dir_.filePath(QStringLiteral("in.dat"));
        // QFile::copy does not overwrite an existing file, so in.dat is removed before copying.
        QFile::remove(in);
        QVERIFY(QFile::copy(base == QLatin1String("user") ? user_ : blank_, in));
        const QByteArray before = ReadAllBytes(in);
        const QString out = dir_.filePath(QStringLiteral("refused.dat"));
        // Removed so that its absence after the run shows the refused run wrote nothing there.
        QFile::remove(out);

        const CliResult withOut = RunCli(QStringList{"set", in, "-o", out} + ops);
        QCOMPARE(withOut.ExitCode, exitCode);
        // Standard error is shown in full when the message is missing.
        QVERIFY2(withOut.Err.contains(message), qPrintable(withOut.Err));
        // An empty detail skips the line checks, which is how refusals calls it.
        if (!detail.isEmpty()) {
            const QStringList lines = withOut.Err.split(QLatin1Char('\n'));
            // QStringList::value returns an empty string for a missing line, so a one-line error
            // fails here instead of reading past the end.
            QCOMPARE(lines.value(0), message);
            QVERIFY2(lines.value(1).contains(detail), qPrintable(withOut.Err));
        }
        // All or nothing: earlier operations that succeeded must not have produced an output file
        // either.
        QVERIFY(!QFile::exists(out));

        // The same operations without -o, where the input itself would be the target.
        const CliResult inPlace = RunCli(QStringList{"set", in} + ops);
        QCOMPARE(inPlace.ExitCode, exitCode);
        // This comparison follows both runs, so it covers the -o run and the in-place run alike.
        QCOMPARE(ReadAllBytes(in), before);
    }

    // Holds every file that the tests create. QTemporaryDir removes the folder when the test
    // object is destroyed.
    QTemporaryDir dir_;
    // Path of the file made by new in initTestCase, used as input by most rows.
    QString blank_;
    // Path of the file made with limits 136.2 to 170, chosen by rows whose base is "user".
    QString user_;
};

KX5N_TEST_GUILESS_MAIN(TestSet)
#include "tst_set.moc"
