// The channel CSV: the cells export writes for each tone combination and channel, the rules by
// which import carries each column or skips a row whole, the report it gives, renumbering and
// clearing, the file's syntax, and a round trip that gives back the exact bytes.
#include "ChannelCsv.h"
#include "ChannelRows.h"
#include "Clock.h"
#include "Encodings.h"
#include "Errors.h"
#include "ImageCodec.h"
#include "TALL.h"

#include <QLocale>
#include <QTest>

using namespace kx5n;

namespace {

const QDateTime kFixedTime(QDate(2026, 3, 9), QTime(14, 5, 7));

// Tone indexes of the tone list used below.
constexpr int kT670 = 1;    // 67.0 Hz
constexpr int kT1000 = 13;  // 100.0 Hz
constexpr int kD025N = 52;  // position 2, normal
constexpr int kD026N = 53;  // position 3
constexpr int kD526N = 135; // position 85
constexpr int kD532N = 136; // position 86
constexpr int kD754N = 156; // the last normal code
constexpr int kD025I = 158; // position 2, inverted
constexpr int kD754I = 262;

const QString kHeader = QStringLiteral(
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
    "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE,TxStop,"
    "BusyLock,Compander,Scrambler,Vox,Epilogue");

// The tone columns Tone to CrossMode of an export row.
QString ToneCells(const QStringList& row) {
    return row.mid(5, 7).join(QLatin1Char(','));
}

} // namespace

class TestChannelCsv : public QObject {
    Q_OBJECT

    TALL all_;

    void Store(int n, int code, const QString& value) {
        QString text = value;
        SetChannelField(all_, n, code, text);
    }

    void NewChannel(int n, const QString& rx) { StoreNewChannel(all_, n, rx); }

    TChannel Decoded(int n) {
        TALL copy = all_;
        TChannel ch;
        if (!DecodeChannel(copy, n, ch))
            ch.Name = QStringLiteral("<empty>");
        return ch;
    }

    // Imports rows under a header of only the columns named in header.
    TCsvImportResult Import(const QString& header, const QStringList& rows,
                            const TCsvImportOptions& options = {}) {
        const QString text = header + QLatin1Char('\n') + rows.join(QLatin1Char('\n'));
        return ImportChannelCsv(all_, ParseChannelCsv(text.toUtf8()), options);
    }

    // rx/tx as the file writes them, then the tones and flags of the decoded channel.
    QString Summary(int n) {
        const TChannel ch = Decoded(n);
        if (ch.Name == QLatin1String("<empty>"))
            return ch.Name;
        return QStringLiteral("%1/%2 tones %3/%4 stop%5 wide%6 high%7 del%8 [%9]")
            .arg(FormatFreq(ch.RxFreq), FormatFreq(ch.TxFreq))
            .arg(ch.TxTone)
            .arg(ch.RxTone)
            .arg(ch.TxStop)
            .arg(ch.Wide)
            .arg(ch.HighPower)
            .arg(ch.ScanDel)
            .arg(ch.Name);
    }

private slots:
    void init() {
        QLocale::setDefault(QLocale::c());
        SetClock([] { return kFixedTime; });
        all_ = TALL();
        all_.ModelCode = QStringLiteral("5N56");
        all_.BandCode = 0xF2;
        all_.BandText = QStringLiteral("134 - 174MHz");
        all_.LowerLimit = 134;
        all_.UpperLimit = 174;
        all_.ChannelCount = 108;
        NewImage(all_);
    }
    void cleanup() {
        SetClock({});
        QLocale::setDefault(QLocale::c());
    }

    // Encode is the transmit tone, decode the receive tone.
    void exportTones_data() {
        QTest::addColumn<int>("tx");
        QTest::addColumn<int>("rx");
        QTest::addColumn<QString>("cells"); // Tone .. CrossMode

        QTest::newRow("none") << 0 << 0 << ",88.5,88.5,023,NN,023,Tone->Tone";
        QTest::newRow("transmit CTCSS only")
            << kT1000 << 0 << "Tone,100.0,88.5,023,NN,023,Tone->Tone";
        QTest::newRow("same CTCSS both ways")
            << kT1000 << kT1000 << "TSQL,100.0,100.0,023,NN,023,Tone->Tone";
        QTest::newRow("same DCS both ways")
            << kD754N << kD754N << "DTCS,88.5,88.5,754,NN,754,Tone->Tone";
        QTest::newRow("same DCS code, receive inverted")
            << kD754N << kD754I << "DTCS,88.5,88.5,754,NR,754,Tone->Tone";
        QTest::newRow("two CTCSS") << kT1000 << kT670 << "Cross,100.0,67.0,023,NN,023,Tone->Tone";
        QTest::newRow("CTCSS to DCS")
            << kT1000 << kD025I << "Cross,100.0,88.5,023,NR,025,Tone->DTCS";
        QTest::newRow("DCS to CTCSS")
            << kD025I << kT1000 << "Cross,88.5,100.0,025,RN,023,DTCS->Tone";
        QTest::newRow("receive CTCSS only") << 0 << kT1000 << "Cross,88.5,100.0,023,NN,023,->Tone";
        QTest::newRow("receive DCS only") << 0 << kD025I << "Cross,88.5,88.5,023,NR,025,->DTCS";
        QTest::newRow("transmit DCS only") << kD025I << 0 << "Cross,88.5,88.5,025,RN,023,DTCS->";
        QTest::newRow("two DCS codes")
            << kD025N << kD026N << "Cross,88.5,88.5,025,NN,026,DTCS->DTCS";
        QTest::newRow("positions 85 and 86 are two codes")
            << kD526N << kD532N << "Cross,88.5,88.5,526,NN,532,DTCS->DTCS";
    }
    void exportTones() {
        QFETCH(int, tx);
        QFETCH(int, rx);
        QFETCH(QString, cells);
        NewChannel(3, QStringLiteral("145.50000"));
        Store(3, fcTxTone, QString::number(tx));
        Store(3, fcRxTone, QString::number(rx));
        const QList<QStringList> rows = ChannelCsvRows(all_);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(ToneCells(rows.at(1)), cells);

        // Importing the row gives the channel its tones back.
        const QString text = QString::fromUtf8(ExportChannelCsv(all_));
        Store(3, fcRxFreq, QString());
        const TCsvImportResult result = ImportChannelCsv(all_, ParseChannelCsv(text.toUtf8()), {});
        QCOMPARE(result.Lines, QStringList());
        QCOMPARE(Decoded(3).TxTone, tx);
        QCOMPARE(Decoded(3).RxTone, rx);
    }

    // Whole rows: a duplex channel with every option the other way from a new channel, and a
    // simplex one; the header first, lines ending in CR LF.
    void exportRows() {
        NewChannel(1, QStringLiteral("145.50000"));
        Store(1, fcTxFreq, QStringLiteral("144.90000"));
        Store(1, fcWide, QStringLiteral("0"));
        Store(1, fcPower, QStringLiteral("0"));
        Store(1, fcScan, QStringLiteral("0"));
        for (int code : {fcTxStop, fcBusyLock, fcCompander, fcScrambler, fcVox, fcEpilogue})
            Store(1, code, QStringLiteral("0"));
        Store(1, fcName, QStringLiteral("RPT 1"));
        NewChannel(108, QStringLiteral("146.01500")); // on the 5 kHz grid only
        Store(108, fcTxFreq, QStringLiteral("146.61500"));
        Store(108, fcName, QStringLiteral("AB"));
        const QByteArray expected =
            kHeader.toUtf8() + "\r\n" +
            "1,RPT 1,145.500000,-,0.600000,,88.5,88.5,023,NN,023,Tone->Tone,NFM,6.25,,Low,,,,,,"
            "Yes,Yes,Yes,Yes,Yes,Off\r\n"
            "108,AB,146.015000,+,0.600000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,S,High,,,,,,"
            "No,No,No,No,No,On\r\n";
        QCOMPARE(ExportChannelCsv(all_), expected);
    }

    // The same bytes whatever the locale's decimal point.
    void exportIgnoresLocale() {
        NewChannel(2, QStringLiteral("145.50000"));
        Store(2, fcTxFreq, QStringLiteral("146.10000"));
        Store(2, fcTxTone, QString::number(kT1000));
        const QByteArray inC = ExportChannelCsv(all_);
        QLocale::setDefault(QLocale(QLocale::German));
        const QByteArray inGerman = ExportChannelCsv(all_);
        QCOMPARE(inGerman, inC);
        QVERIFY(inC.contains(",145.500000,+,0.600000,Tone,100.0,"));
        // ... and import reads '.' in that locale too.
        Store(2, fcRxFreq, QString());
        const TCsvImportResult result = ImportChannelCsv(all_, ParseChannelCsv(inC), {});
        QCOMPARE(result.Lines, QStringList());
        QCOMPARE(ExportChannelCsv(all_), inC);
    }

    void importDuplex_data() {
        QTest::addColumn<double>("upper");  // of the band, from 134 MHz
        QTest::addColumn<QString>("cells"); // Frequency,Duplex,Offset
        QTest::addColumn<QString>("channel");
        QTest::addColumn<QString>("line");

        const QString simplex =
            QStringLiteral("145.50000/145.50000 tones 0/0 stop1 wide1 high1 del0 []");
        QTest::newRow("simplex") << 174.0 << "145.5,,0.6" << simplex << "";
        QTest::newRow("plus") << 174.0 << "145.5,+,0.6"
                              << "145.50000/146.10000 tones 0/0 stop1 wide1 high1 del0 []"
                              << "";
        QTest::newRow("minus") << 174.0 << "145.5,-,0.6"
                               << "145.50000/144.90000 tones 0/0 stop1 wide1 high1 del0 []"
                               << "";
        QTest::newRow("plus without offset") << 174.0 << "145.5,+," << simplex << "";
        QTest::newRow("split: Offset is the transmit frequency")
            << 174.0 << "145.5,split,150.025"
            << "145.50000/150.02500 tones 0/0 stop1 wide1 high1 del0 []"
            << "";
        QTest::newRow("off: TX Stop, transmit on receive")
            << 174.0 << "145.5,off,5"
            << "145.50000/145.50000 tones 0/0 stop0 wide1 high1 del0 []"
            << "";
        QTest::newRow("receive rounded onto the grid")
            << 174.0 << "145.5126,,"
            << "145.51250/145.51250 tones 0/0 stop1 wide1 high1 del0 []"
            << "Row 2, channel 5: the frequency 145.5126 MHz is stored as 145.512500 MHz.";
        QTest::newRow("transmit rounded onto the receive grid")
            << 174.0 << "145.5,split,146.0031"
            << "145.50000/146.00000 tones 0/0 stop1 wide1 high1 del0 []"
            << "Row 2, channel 5: the transmit frequency 146.0031 MHz is stored as 146.000000 "
               "MHz.";

        const QString skipped = QStringLiteral("<empty>");
        QTest::newRow("receive above the band")
            << 174.0 << "174.1,," << skipped
            << "Row 2, channel 5: skipped, the frequency 174.1 MHz lies outside the band 134 - "
               "174MHz.";
        QTest::newRow("receive with a comma")
            << 174.0 << "\"145,5\",," << skipped
            << "Row 2, channel 5: skipped, Frequency \"145,5\" is not a number.";
        QTest::newRow("no receive frequency")
            << 174.0 << ",+,0.6" << skipped << "Row 2, channel 5: skipped, Frequency is empty.";
        QTest::newRow("unknown duplex")
            << 174.0 << "145.5,x,0.6" << skipped
            << "Row 2, channel 5: skipped, Duplex \"x\" is not one of \"\", +, -, split, off.";
        QTest::newRow("offset beyond the record")
            << 174.0 << "145.5,+,70.00001" << skipped
            << "Row 2, channel 5: skipped, Offset \"70.00001\" is not a number of MHz from 0 to "
               "70.";
        QTest::newRow("negative offset")
            << 174.0 << "145.5,-,-1" << skipped
            << "Row 2, channel 5: skipped, Offset \"-1\" is not a number of MHz from 0 to 70.";
        QTest::newRow("plus leaves the band")
            << 174.0 << "173.5,+,0.6" << skipped
            << "Row 2, channel 5: skipped, the transmit frequency 174.100000 MHz lies outside "
               "the band 134 - 174MHz.";
        QTest::newRow("split outside the band")
            << 174.0 << "145.5,split,133.99" << skipped
            << "Row 2, channel 5: skipped, the transmit frequency 133.99 MHz lies outside the "
               "band 134 - 174MHz.";
        QTest::newRow("split further than the record holds")
            << 220.0 << "140,split,210.0001" << skipped
            << "Row 2, channel 5: skipped, the offset 70.000100 MHz is more than a channel holds "
               "(70 MHz).";
    }
    void importDuplex() {
        QFETCH(double, upper);
        QFETCH(QString, cells);
        QFETCH(QString, channel);
        QFETCH(QString, line);
        all_.UpperLimit = upper;
        const TCsvImportResult result =
            Import(QStringLiteral("Location,Frequency,Duplex,Offset"), {"5," + cells});
        QCOMPARE(result.Lines, line.isEmpty() ? QStringList() : QStringList{line});
        QCOMPARE(Summary(5), channel);
    }

    // Tones by the inverse of the export, and what the radio cannot carry.
    void importTones_data() {
        QTest::addColumn<QString>("cells"); // Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,
                                            // RxDtcsCode,CrossMode
        QTest::addColumn<int>("tx");
        QTest::addColumn<int>("rx");
        QTest::addColumn<QString>("line");

        QTest::newRow("TSQL listens for cToneFreq")
            << "TSQL,88.5,100,,,," << kT1000 << kT1000 << "";
        QTest::newRow("DTCS takes DtcsCode both ways")
            << "dtcs,,,25,RN,754," << kD025I << kD025N << "";
        QTest::newRow("missing tone cells are the defaults") << "Tone,,,,,," << 9 << 0 << "";
        QTest::newRow("Cross without CrossMode is Tone->Tone")
            << "Cross,100.0,67.0,,,," << kT1000 << kT670 << "";
        QTest::newRow("a D before the code")
            << "Cross,,,D754,RR,d025,DTCS->DTCS" << kD754I << kD025I << "";
        QTest::newRow("CTCSS the radio lacks")
            << "Tone,69.4,,,,," << 0 << 0
            << "Row 2, channel 5: rToneFreq \"69.4\" is not a tone the radio has: stored as None.";
        QTest::newRow("a tone to two decimals is no tone")
            << "Tone,88.45,,,,," << 0 << 0
            << "Row 2, channel 5: rToneFreq \"88.45\" is not a tone the radio has: stored as "
               "None.";
        QTest::newRow("DCS the radio lacks, one line for both ways")
            << "DTCS,,,143,NN,," << 0 << 0
            << "Row 2, channel 5: DtcsCode \"143\" is not a tone the radio has: stored as None.";
        QTest::newRow("receive DCS the radio lacks, transmit kept")
            << "Cross,100.0,,,NN,525,Tone->DTCS" << kT1000 << 0
            << "Row 2, channel 5: RxDtcsCode \"525\" is not a tone the radio has: stored as "
               "None.";
        QTest::newRow("unknown tone mode")
            << "DCS,,,023,NN,," << -1 << -1
            << "Row 2, channel 5: skipped, Tone \"DCS\" is not one of \"\", Tone, TSQL, DTCS, "
               "Cross.";
        QTest::newRow("unknown cross mode")
            << "Cross,,,,,,Tone->DCS" << -1 << -1
            << "Row 2, channel 5: skipped, CrossMode \"Tone->DCS\" is not one of Tone->Tone, "
               "Tone->DTCS, DTCS->Tone, ->Tone, ->DTCS, DTCS->, DTCS->DTCS.";
        QTest::newRow("polarity other than N and R")
            << "DTCS,,,023,NI,," << -1 << -1
            << "Row 2, channel 5: skipped, DtcsPolarity \"NI\" is not one of NN, NR, RN, RR.";
        QTest::newRow("polarity unread without DCS")
            << "TSQL,,100.0,,XX,," << kT1000 << kT1000 << "";
    }
    void importTones() {
        QFETCH(QString, cells);
        QFETCH(int, tx);
        QFETCH(int, rx);
        QFETCH(QString, line);
        const TCsvImportResult result = Import(
            QStringLiteral("Location,Frequency,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
                           "RxDtcsCode,CrossMode"),
            {"5,145.5," + cells});
        QCOMPARE(result.Lines, line.isEmpty() ? QStringList() : QStringList{line});
        if (tx < 0) {
            QVERIFY(!ChannelInUse(all_, 5));
            return;
        }
        QCOMPARE(Decoded(5).TxTone, tx);
        QCOMPARE(Decoded(5).RxTone, rx);
    }

    // Mode, Skip, Power, Name, the six columns of our own and Location.
    void importColumns_data() {
        QTest::addColumn<QString>("cells"); // Location,Name,Mode,Skip,Power,TxStop,Epilogue
        QTest::addColumn<QString>("channel");
        QTest::addColumn<QString>("line");

        const QString plain = QStringLiteral("5,,,,,,");
        QTest::newRow("defaults: wide, scanned, high, the grid's new channel")
            << plain << "145.50000/145.50000 tones 0/0 stop1 wide1 high1 del0 []"
            << "";
        QTest::newRow("NFM, S, Low, TX Stop, Epilogue off")
            << "5,,nfm,S,Low,yes,Off"
            << "145.50000/145.50000 tones 0/0 stop0 wide0 high0 del1 []"
            << "";
        QTest::newRow("L is low") << "5,,FM,,L,,"
                                  << "145.50000/145.50000 tones 0/0 stop1 wide1 high0 del0 []"
                                  << "";
        QTest::newRow("below 3 W is low")
            << "5,,,,2.5W,,"
            << "145.50000/145.50000 tones 0/0 stop1 wide1 high0 del0 []"
            << "";
        QTest::newRow("3 W is high") << "5,,,,3.0W,,"
                                     << "145.50000/145.50000 tones 0/0 stop1 wide1 high1 del0 []"
                                     << "";
        QTest::newRow("P scans") << "5,,,P,Mid,,"
                                 << "145.50000/145.50000 tones 0/0 stop1 wide1 high1 del0 []"
                                 << "";
        QTest::newRow("name kept") << "5,A-1*+,,,,,"
                                   << "145.50000/145.50000 tones 0/0 stop1 wide1 high1 del0 [A-1*+]"
                                   << "";
        QTest::newRow("name upper-cased and cut")
            << "5,repeater,,,,,"
            << "145.50000/145.50000 tones 0/0 stop1 wide1 high1 del0 [REPEAT]"
            << "Row 2, channel 5: Name \"repeater\" is stored as \"REPEAT\" (upper case, at most 6 "
               "characters, a blank for each character the radio cannot show).";
        QTest::newRow("characters without a code are blanks")
            << "5,A/B,,,,,"
            << "145.50000/145.50000 tones 0/0 stop1 wide1 high1 del0 [A B]"
            << "Row 2, channel 5: Name \"A/B\" is stored as \"A B\" (upper case, at most 6 "
               "characters, a blank for each character the radio cannot show).";

        const QString skipped = QStringLiteral("<empty>");
        QTest::newRow("AM") << "5,,AM,,,," << skipped
                            << "Row 2, channel 5: skipped, Mode \"AM\" is not one of FM, NFM.";
        QTest::newRow("a yes/no column with another word")
            << "5,,,,,maybe," << skipped
            << "Row 2, channel 5: skipped, TxStop \"maybe\" is not one of Yes, No.";
        QTest::newRow("Epilogue takes On and Off")
            << "5,,,,,,Yes," << skipped
            << "Row 2, channel 5: skipped, Epilogue \"Yes\" is not one of Off, On.";
        QTest::newRow("channel 0") << "0,,,,,," << skipped
                                   << "Row 2: skipped, Location \"0\" is not a channel number "
                                      "from 1 to 108.";
        QTest::newRow("no Location") << ",,,,,," << skipped
                                     << "Row 2: skipped, Location \"\" is not a channel number "
                                        "from 1 to 108.";
    }
    void importColumns() {
        QFETCH(QString, cells);
        QFETCH(QString, channel);
        QFETCH(QString, line);
        QStringList parts = cells.split(QLatin1Char(','));
        parts.insert(1, QStringLiteral("145.5"));
        const TCsvImportResult result =
            Import(QStringLiteral("Location,Frequency,Name,Mode,Skip,Power,TxStop,Epilogue"),
                   {parts.join(QLatin1Char(','))});
        QCOMPARE(result.Lines, line.isEmpty() ? QStringList() : QStringList{line});
        QCOMPARE(Summary(5), channel);
    }

    // A row writes its channel whole: nothing of what the channel held before survives, and a
    // skipped row leaves it exactly as it was.
    void rowsReplaceOrLeaveTheChannel() {
        NewChannel(7, QStringLiteral("150.00000"));
        Store(7, fcTxFreq, QStringLiteral("155.00000"));
        Store(7, fcRxTone, QString::number(kT1000));
        Store(7, fcName, QStringLiteral("OLD"));
        NewChannel(8, QStringLiteral("150.00000"));
        const TALL before = all_;
        const TCsvImportResult result = Import(QStringLiteral("Location,Frequency,Mode"),
                                               {"7,145.5,FM", "8,145.5,AM", "7,146,FM"});
        QCOMPARE(result.Lines,
                 (QStringList{"Row 3, channel 8: skipped, Mode \"AM\" is not one of FM, NFM.",
                              "Row 4, channel 7: skipped, row 2 already wrote this channel."}));
        QCOMPARE(result.Written, QList<int>{7});
        QCOMPARE(Summary(7),
                 QStringLiteral("145.50000/145.50000 tones 0/0 stop1 wide1 high1 del0 []"));
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(all_.Image.data() + 8 * 16), 16),
                 QByteArray(reinterpret_cast<const char*>(before.Image.data() + 8 * 16), 16));
    }

    // Consecutive channels in file order; a skipped row takes none; no channel after 108.
    void renumber() {
        NewChannel(1, QStringLiteral("150.00000"));
        TCsvImportOptions options;
        options.RenumberFrom = 106;
        const TCsvImportResult result =
            Import(QStringLiteral("Location,Frequency"),
                   {"1,145.1", "1,500", "x,145.2", "", "2,145.3", "3,145.4"}, options);
        QCOMPARE(result.Lines,
                 (QStringList{"Row 3: skipped, the frequency 500 MHz lies outside the band 134 - "
                              "174MHz.",
                              "Row 7: skipped, no channel left after channel 108."}));
        QCOMPARE(result.Written, (QList<int>{106, 107, 108}));
        QCOMPARE(FormatFreq(Decoded(106).RxFreq), QStringLiteral("145.10000"));
        QCOMPARE(FormatFreq(Decoded(107).RxFreq), QStringLiteral("145.20000"));
        QCOMPARE(FormatFreq(Decoded(108).RxFreq), QStringLiteral("145.30000"));
        QCOMPARE(FormatFreq(Decoded(1).RxFreq), QStringLiteral("150.00000"));
    }

    // Clearing takes the channels no row names; a channel a skipped row names keeps its data.
    void clearOthers() {
        for (int n : {1, 2, 3, 4, 9})
            NewChannel(n, QStringLiteral("150.00000"));
        TCsvImportOptions options;
        options.ClearOthers = true;
        const TCsvImportResult result =
            Import(QStringLiteral("Location,Frequency"), {"2,145.5", "3,180"}, options);
        QCOMPARE(result.Lines.size(), 1);
        QCOMPARE(result.Cleared, (QList<int>{1, 4, 9}));
        QCOMPARE(FormatFreq(Decoded(2).RxFreq), QStringLiteral("145.50000"));
        QCOMPARE(FormatFreq(Decoded(3).RxFreq), QStringLiteral("150.00000"));
        for (int n : {1, 4, 9})
            QVERIFY(!ChannelInUse(all_, n));
        QCOMPARE(ChannelRanges({1, 2, 3, 5, 7, 8}), QStringLiteral("1-3, 5, 7-8"));
    }

    // Export, clear, import: the image comes back byte for byte, with nothing to report.
    void roundTrip() {
        const QList<std::pair<QString, QString>> channels = {
            {"145.50000", "146.10000"}, {"146.01500", "146.01500"}, {"134.00000", "174.00000"},
            {"173.99375", "140.00000"}, {"145.00000", "145.00000"},
        };
        int i = 0;
        for (const auto& [rx, tx] : channels) {
            const int n = 1 + 20 * i;
            NewChannel(n, rx);
            Store(n, fcTxFreq, tx);
            Store(n, fcRxTone, QString::number(40 + 50 * i));
            Store(n, fcTxTone, QString::number(262 - 30 * i));
            Store(n, fcName, QStringLiteral("CH %1").arg(n));
            Store(n, fcWide, QString::number(i % 2));
            Store(n, fcScan, QString::number(i % 2));
            Store(n, fcEpilogue, QString::number(i % 2));
            ++i;
        }
        NewChannel(108, QStringLiteral("150.00000"));
        const TALL original = all_;
        const QByteArray csv = ExportChannelCsv(all_);
        for (int c = 1; c <= kMemoryChannels; ++c)
            Store(c, fcRxFreq, QString());
        const TCsvImportResult result = ImportChannelCsv(all_, ParseChannelCsv(csv), {});
        QCOMPARE(result.Lines, QStringList());
        QCOMPARE(result.Written, (QList<int>{1, 21, 41, 61, 81, 108}));
        QVERIFY(all_.Image == original.Image);
        QCOMPARE(ExportChannelCsv(all_), csv);
    }

    // The file's syntax: a byte-order mark, CR LF, quoted cells with commas, quotes and line
    // breaks, headers in any case and order, unknown columns ignored.
    void syntax() {
        const QByteArray bytes = "\xEF\xBB\xBF"
                                 " frequency ,Extra,LOCATION,Name\r\n"
                                 "\"145.5\",\"a,b\",1,\"A\"\"B\"\r\n"
                                 "146,\"line\nbreak\",2,\"C,D\"\r\n"
                                 "147,,3,\"E\nF\"";
        const TCsvTable table = ParseChannelCsv(bytes);
        QCOMPARE(table.Header, (QStringList{" frequency ", "Extra", "LOCATION", "Name"}));
        QCOMPARE(table.Rows.size(), 3);
        QCOMPARE(table.Rows.at(1).at(1), QStringLiteral("line\nbreak"));
        const TCsvImportResult result = ImportChannelCsv(all_, table, {});
        QCOMPARE(result.Written, (QList<int>{1, 2, 3}));
        QCOMPARE(Decoded(1).Name, QStringLiteral("A B"));
        QCOMPARE(Decoded(2).Name, QStringLiteral("C D"));
        QCOMPARE(Decoded(3).Name, QStringLiteral("E F"));
        QCOMPARE(result.Lines.size(), 3);
        QCOMPARE(result.Lines.at(0),
                 QStringLiteral("Row 2, channel 1: Name \"A\"B\" is stored as \"A B\" (upper "
                                "case, at most 6 characters, a blank for each character the radio "
                                "cannot show)."));

        QCOMPARE(BuildCsv({{"a,b", "say \"hi\"", "x\ny", "plain"}}),
                 QStringLiteral("\"a,b\",\"say \"\"hi\"\"\",\"x\ny\",plain\r\n"));
    }

    // Files that cannot be read as channels: a clear message, and nothing written.
    void unreadableFiles_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << QByteArray() << "The CSV file holds no header row.";
        QTest::newRow("only a byte-order mark")
            << QByteArray("\xEF\xBB\xBF\r\n") << "The CSV file holds no header row.";
        QTest::newRow("not UTF-8") << QByteArray("Location,Frequency,Name\n1,145.5,\xC4\n")
                                   << "The CSV file is not UTF-8 text.";
        QTest::newRow("open quote")
            << QByteArray("Location,Frequency,Name\n1,145.5,A\n2,146,\"B\n3,147,C\n")
            << "The CSV file ends inside a quoted field that begins in row 3.";
        QTest::newRow("no Frequency column")
            << QByteArray("Location,Freq\n1,145.5\n") << "The CSV file has no Frequency column.";
        QTest::newRow("no Location column")
            << QByteArray("Frequency,Name\n145.5,A\n") << "The CSV file has no Location column.";
    }
    void unreadableFiles() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        NewChannel(1, QStringLiteral("150.00000"));
        const TALL before = all_;
        try {
            ImportChannelCsv(all_, ParseChannelCsv(bytes), {});
            QFAIL("no error");
        } catch (const Error& e) {
            QCOMPARE(e.message(), message);
        }
        QVERIFY(all_.Image == before.Image);
    }
};

QTEST_GUILESS_MAIN(TestChannelCsv)
#include "tst_channelcsv.moc"
