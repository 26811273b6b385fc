// The channel CSV: the cells export writes for each tone combination and channel, the rules by
// which import carries each column or skips a row whole, the report it gives, renumbering and
// clearing, the file's syntax, and a round trip that gives back the exact bytes.
#include "ChannelCsv.h"
#include "ChannelRows.h"
#include "CsvImport.h"
#include "CsvText.h"
#include "Encodings.h"
#include "Errors.h"
#include "ImageCodec.h"
#include "TALL.h"
#include "TLanguage.h"
#include "TestMain.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QTest>

using namespace kx5n;

namespace {

// One time handed to every NewImage call in these tests, so images made in separate steps are
// given the same time.
const QDateTime kCsvFixedTime(QDate(2026, 3, 9), QTime(14, 5, 7));

// Tone indexes of the tone list used below.
constexpr int kT670 = 1;    // 67.0 Hz
constexpr int kT1000 = 13;  // 100.0 Hz
constexpr int kD025N = 52;  // position 2, normal
constexpr int kD026N = 53;  // position 3
constexpr int kD526N = 135; // position 85
constexpr int kD532N = 136; // position 86
constexpr int kD754N = 156; // the last normal code
constexpr int kD025I = 158; // position 2, inverted
// Inverted codes sit 106 indexes after their normal ones here: kD025N 52 + 106 = kD025I 158, and
// kD754N 156 + 106 = kD754I 262.
constexpr int kD754I = 262;

// The 27 columns export writes, in this order, as the first line of the bytes exportRows expects.
const QString kHeader = QStringLiteral(
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
    "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE,TxStop,"
    "BusyLock,Compander,Scrambler,Vox,Epilogue");

// The tone columns Tone to CrossMode of an export row.
QString ToneCells(const QStringList& row) {
    // Tone is index 5 in kHeader, so seven cells run to CrossMode at index 11; the tone tests
    // compare this joined text.
    return row.mid(5, 7).join(QLatin1Char(','));
}

// A band of a model, as the configuration holds it.
struct TBand {
    // SelectBand copies model, band code and text straight into TALL; the text is what report
    // lines quote as the band, and Lower and Upper are its limits in MHz.
    const char* Model;
    quint8 Code;
    const char* Text;
    double Lower;
    double Upper;
};
constexpr TBand kTwoMetres{"5N56", 0xF2, "134 - 174MHz", 134, 174};
constexpr TBand kUhfWide{"5N56", 0xF6, "400 - 520MHz", 400, 520};
// The band of kUhfWide on model 5N46, which realFiles shows keeping every channel on the 6.25 kHz
// grid.
constexpr TBand kUhfWideOtherModel{"5N46", 0xF6, "400 - 520MHz", 400, 520};

// The band fields come first and NewImage last, so the fresh image is made with the band already
// in all; roundTripRandom and realFiles call this again to start from an empty image before
// importing.
void SelectBand(TALL& all, const TBand& band) {
    all.ModelCode = QLatin1String(band.Model);
    all.BandCode = band.Code;
    all.BandText = QLatin1String(band.Text);
    all.LowerLimit = band.Lower;
    all.UpperLimit = band.Upper;
    all.ChannelCount = kMemoryChannels;
    NewImage(all, kCsvFixedTime);
}

// A byte-order mark, then each UTF-16 code unit in the chosen order; U+00C9 becomes C9 00
// little-endian and 00 C9 big-endian.
QByteArray Utf16(const QString& text, bool littleEndian) {
    QByteArray bytes = littleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    for (const QChar c : text) {
        const auto low = char(c.unicode() & 0xFF);
        const auto high = char(c.unicode() >> 8);
        bytes.append(littleEndian ? low : high);
        bytes.append(littleEndian ? high : low);
    }
    return bytes;
}

// The characters of a name, by radio code: digits, blank, '-', '*', '+', letters.
constexpr int kNameCodes = 40;
// Digits take codes 0 to 9, so the blank is 10; with '-', '*', '+' and 26 letters that makes the
// 40 of kNameCodes.
constexpr quint8 kBlankCode = 10;
// 500 (5 kHz) and 625 (6.25 kHz) first meet at 2500, which is 25 kHz: 2500 = 5 × 500 = 4 × 625.
constexpr qint64 kBothGrids = 2500; // 10 Hz counts common to 5 kHz and 6.25 kHz

// Fills the memory channels of all with records in the form an import writes them, so that the
// image itself must come back: random frequencies in the band on either grid (a quarter of them
// on frequencies both grids hold), offsets, tones, flags, scan bits and names, many of them with
// leading blanks. A quarter of the channels stay empty.
void FillRandomly(TALL& all, QRandomGenerator& random) {
    // Band limits and the largest offset, all in 10 Hz counts, the unit of every grid step below.
    const qint64 lower = To10Hz(all.LowerLimit);
    const qint64 upper = To10Hz(all.UpperLimit);
    const qint64 maxOffset = To10Hz(kMaxOffsetMHz);
    for (int n = 1; n <= kMemoryChannels; ++n) {
        // About one channel in four is left out, and its bits in the empty map stay as NewImage
        // set them.
        if (random.bounded(4) == 0)
            continue;
        // The grid the record will name; 5 kHz is chosen only on models that have it, and then in
        // half of the cases.
        const bool fiveKhz = HasFiveKhzGrid(all) && random.bounded(2) == 1;
        const bool both = random.bounded(4) == 0;
        // With both set, the frequency is a multiple of 2500 and so lies on either grid, while the
        // record still names one grid through fiveKhz.
        const qint64 unit = both ? kBothGrids : fiveKhz ? 500 : 625;
        // Rounds from up to the next multiple of unit and draws one of the multiples up to to; for
        // 134 to 174 MHz on 625, first is 21440 and to / unit is 27840, so one of 6401 values.
        const auto onGrid = [&](qint64 from, qint64 to) {
            const qint64 first = (from + unit - 1) / unit;
            return (first + random.bounded(to / unit - first + 1)) * unit;
        };
        const qint64 rx = onGrid(lower, upper);
        // 0 keeps transmit on receive, 1 puts it an offset above and 2 below; each needs room for
        // at least one step inside the band, and the offset is capped by the band edge and
        // kMaxOffsetMHz so that transmit stays in the band.
        int shift = int(random.bounded(3));
        qint64 offset = 0;
        if (shift == 1 && rx + unit <= upper)
            offset = onGrid(unit, std::min(maxOffset, upper - rx));
        else if (shift == 2 && rx - unit >= lower)
            offset = onGrid(unit, std::min(maxOffset, rx - lower));
        // A direction with no room, like a draw of 0, stores no shift, so a record never holds a
        // direction with a zero offset.
        if (offset == 0)
            shift = 0;

        // Channel n's record begins n blocks of kBlockSize bytes into the image.
        quint8* rec = all.Image.data() + n * kBlockSize;
        // Counts in the record's own grid steps; exact even when both is set, since 2500 divides
        // by 500 and by 625. Example: 145.5 MHz on 6.25 kHz is 14 550 000 / 625 = 23280.
        const qint64 units = rx / (fiveKhz ? 500 : 625);
        const qint64 offsetUnits = offset / (fiveKhz ? 500 : 625);
        // The count spreads over 20 bits: low byte, middle byte, then bits 16 to 19 in the low
        // nibble of byte 2, whose top bit marks the 5 kHz grid; 23280 is 0x5AF0, stored as F0 5A
        // 00.
        rec[0] = quint8(units & 0xFF);
        rec[1] = quint8((units >> 8) & 0xFF);
        rec[2] = quint8(((units >> 16) & 0x0F) | (fiveKhz ? 0x80 : 0));
        // The offset takes 14 bits, its low byte then six bits of byte 4, with the direction in
        // the top two; a 70 MHz offset, the limit the import messages name, is 14 000 steps of 5
        // kHz, below the 16384 that 14 bits hold.
        rec[3] = quint8(offsetUnits & 0xFF);
        rec[4] = quint8(((offsetUnits >> 8) & 0x3F) | (shift << 6));
        // Bytes 5-6 and 7-8 each take a tone as the type and number ToneToBytes gives; one draw in
        // three is index 0, no tone.
        for (const int at : {5, 7}) {
            const ToneBytes tone =
                ToneToBytes(random.bounded(3) == 0 ? 0 : int(random.bounded(kToneCount)));
            rec[at] = tone.Type;
            rec[at + 1] = tone.Number;
        }
        // Byte 9 gets any of its 256 values, so every combination of its bits has to survive the
        // round trip.
        rec[9] = quint8(random.bounded(256));
        // Name bytes start at 10 and are all 0xFF first, so positions past the name keep 0xFF.
        std::fill(rec + 10, rec + kBlockSize, quint8(0xFF));
        // Up to six characters, the most a name holds; half the names begin with 0 to length
        // blanks.
        int length = int(random.bounded(7));
        const int blanks = random.bounded(2) == 0 ? int(random.bounded(length + 1)) : 0;
        for (int i = 0; i < length; ++i)
            rec[10 + i] = i < blanks ? kBlankCode : quint8(random.bounded(kNameCodes));
        // Trailing blanks mean nothing, so a record made by an import holds none.
        while (length > 0 && rec[10 + length - 1] == kBlankCode)
            rec[10 + --length] = 0xFF;
        // Clearing a channel's bit in the empty map puts it in use: channel 10 uses bit 1 of byte
        // 1. Half of the used channels also get their scan-map bit cleared.
        const int bit = (n - 1) % 8;
        all.Image[At(kEmptyMap + (n - 1) / 8)] &= quint8(~(1 << bit));
        if (random.bounded(2) == 1)
            all.Image[At(kScanMap + (n - 1) / 8)] &= quint8(~(1 << bit));
    }
}

} // namespace

// QTest data columns and QFETCH need TBand registered as a metatype.
Q_DECLARE_METATYPE(TBand)

class TestChannelCsv : public QObject {
    Q_OBJECT

    TALL all_;
    const TLanguage messages_; // the built-in English

    // Sets one field of channel n from its text, the field chosen by its code.
    void Store(int n, int code, const QString& value) { SetChannelField(all_, n, code, value); }

    // StoreNewChannel puts a new channel at receive frequency rx into channel n; its defaults show
    // in channel 108's row in exportRows.
    void NewChannel(int n, const QString& rx) { StoreNewChannel(all_, n, rx); }

    // Decodes a copy so that whatever DecodeChannel does to its argument never reaches all_; a
    // channel it does not decode reads back named "<empty>", which Summary and Stored test for.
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
        // Rows are joined with a bare LF, and the header is file row 1, so the first of rows is
        // reported as Row 2.
        const QString text = header + QLatin1Char('\n') + rows.join(QLatin1Char('\n'));
        return ImportChannelCsv(all_, ParseChannelCsv(text.toUtf8(), messages_), options,
                                messages_);
    }

    // rx/tx as the file writes them, then the tones and flags of the decoded channel.
    QString Summary(int n) {
        // FormatFreq writes five decimals here, as in 145.50000; Summary leaves out the grid,
        // which Stored adds.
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

    // Channel n as the table of files gives it: frequencies, grid, tones, power, scan, name.
    QString Stored(int n) {
        // Leaves out TX Stop and width, and names the grid the channel is stored on instead.
        const TChannel ch = Decoded(n);
        if (ch.Name == QLatin1String("<empty>"))
            return QStringLiteral("%1 <empty>").arg(n);
        return QStringLiteral("%1 %2/%3 grid%4 tones %5/%6 high%7 del%8 [%9]")
            .arg(n)
            .arg(FormatFreq(ch.RxFreq), FormatFreq(ch.TxFreq),
                 ChannelGrid(all_, n) == kGrid5k ? QStringLiteral("5") : QStringLiteral("6.25"))
            .arg(ch.TxTone)
            .arg(ch.RxTone)
            .arg(ch.HighPower)
            .arg(ch.ScanDel)
            .arg(ch.Name);
    }

private slots:
    // Runs before each test function: the C locale and a fresh, empty 5N56 image of 134 to 174 MHz
    // with 108 channels, so no test sees another's channels.
    void init() {
        QLocale::setDefault(QLocale::c());
        all_ = TALL();
        all_.ModelCode = QStringLiteral("5N56");
        all_.BandCode = 0xF2;
        all_.BandText = QStringLiteral("134 - 174MHz");
        all_.LowerLimit = 134;
        all_.UpperLimit = 174;
        all_.ChannelCount = 108;
        NewImage(all_, kCsvFixedTime);
    }
    // Restores the C locale even when a check in exportIgnoresLocale fails and returns before it
    // sets the locale back.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // Encode is the transmit tone, decode the receive tone.
    void exportTones_data() {
        // Indexes into the tone list: 0 is no tone, and the constants above name the others.
        QTest::addColumn<int>("tx");
        QTest::addColumn<int>("rx");
        QTest::addColumn<QString>("cells"); // Tone .. CrossMode

        // With no tone, Tone is empty and the other cells hold the defaults 88.5, 023, NN and
        // Tone->Tone.
        QTest::newRow("none") << 0 << 0 << ",88.5,88.5,023,NN,023,Tone->Tone";
        QTest::newRow("transmit CTCSS only")
            << kT1000 << 0 << "Tone,100.0,88.5,023,NN,023,Tone->Tone";
        QTest::newRow("same CTCSS both ways")
            << kT1000 << kT1000 << "TSQL,100.0,100.0,023,NN,023,Tone->Tone";
        QTest::newRow("same DCS both ways")
            << kD754N << kD754N << "DTCS,88.5,88.5,754,NN,754,Tone->Tone";
        // One DCS code both ways stays DTCS; the polarity pair reads transmit then receive, so
        // inverting only the receive side gives NR.
        QTest::newRow("same DCS code, receive inverted")
            << kD754N << kD754I << "DTCS,88.5,88.5,754,NR,754,Tone->Tone";
        // Any pair that is not one tone both ways becomes Cross, and CrossMode names the transmit
        // kind before the arrow and the receive kind after it; an empty side means no tone there.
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
        // 526 and 532 are neighbours in the list, at indexes 135 and 136, and must export as two
        // separate codes.
        QTest::newRow("positions 85 and 86 are two codes")
            << kD526N << kD532N << "Cross,88.5,88.5,526,NN,532,DTCS->DTCS";
    }
    void exportTones() {
        QFETCH(int, tx);
        QFETCH(int, rx);
        QFETCH(QString, cells);
        // Channel 3 is the only one in use, so the export holds just the header and one row.
        NewChannel(3, QStringLiteral("145.50000"));
        Store(3, fcTxTone, QString::number(tx));
        Store(3, fcRxTone, QString::number(rx));
        const QList<QStringList> rows = ChannelCsvRows(all_);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(ToneCells(rows.at(1)), cells);

        // Importing the row gives the channel its tones back.
        const QString text = QString::fromUtf8(ExportChannelCsv(all_));
        // An empty receive frequency empties channel 3, so the import below has to rebuild it from
        // the row alone.
        Store(3, fcRxFreq, QString());
        const TCsvImportResult result =
            ImportChannelCsv(all_, ParseChannelCsv(text.toUtf8(), messages_), {}, messages_);
        // Nothing to report means every cell was taken as written.
        QCOMPARE(result.Lines, QStringList());
        QCOMPARE(Decoded(3).TxTone, tx);
        QCOMPARE(Decoded(3).RxTone, rx);
    }

    // Whole rows: a duplex channel with every option the other way from a new channel, and a
    // simplex one; the header first, lines ending in CR LF.
    void exportRows() {
        // Channel 1 stores 0 in every flag while channel 108 keeps what NewChannel gives, so the
        // rows show both spellings: NFM/FM, Low/High, empty/S for Skip, Yes/No for the five
        // columns TxStop to Vox and Off/On for Epilogue.
        NewChannel(1, QStringLiteral("145.50000"));
        Store(1, fcTxFreq, QStringLiteral("144.90000"));
        Store(1, fcWide, QStringLiteral("0"));
        Store(1, fcPower, QStringLiteral("0"));
        Store(1, fcScan, QStringLiteral("0"));
        for (int code : {fcTxStop, fcBusyLock, fcCompander, fcScrambler, fcVox, fcEpilogue})
            Store(1, code, QStringLiteral("0"));
        Store(1, fcName, QStringLiteral("RPT 1"));
        NewChannel(108, QStringLiteral("146.01500")); // on the 5 kHz grid only
        // 146.015 / 0.005 = 29203 steps exactly, while / 0.00625 gives 23362.4, so export writes
        // TStep 5.00; the 0.6 MHz gap above gives Duplex + and Offset 0.600000.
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
        // German writes a decimal comma, so a formatter that followed the default locale would
        // change these bytes.
        QLocale::setDefault(QLocale(QLocale::German));
        const QByteArray inGerman = ExportChannelCsv(all_);
        QCOMPARE(inGerman, inC);
        QVERIFY(inC.contains(",145.500000,+,0.600000,Tone,100.0,"));
        // ... and import reads '.' in that locale too.
        Store(2, fcRxFreq, QString());
        const TCsvImportResult result =
            ImportChannelCsv(all_, ParseChannelCsv(inC, messages_), {}, messages_);
        QCOMPARE(result.Lines, QStringList());
        QCOMPARE(ExportChannelCsv(all_), inC);
    }

    void importDuplex_data() {
        QTest::addColumn<double>("upper");  // of the band, from 134 MHz
        QTest::addColumn<QString>("cells"); // Frequency,Duplex,Offset
        QTest::addColumn<QString>("channel");
        QTest::addColumn<QString>("line");

        // What every accepted simplex case stores: transmit on receive and the defaults stop1,
        // wide1, high1, del0.
        const QString simplex =
            QStringLiteral("145.50000/145.50000 tones 0/0 stop1 wide1 high1 del0 []");
        QTest::newRow("simplex") << 174.0 << "145.5,,0.6" << simplex << "";
        QTest::newRow("plus") << 174.0 << "145.5,+,0.6"
                              << "145.50000/146.10000 tones 0/0 stop1 wide1 high1 del0 []"
                              << "";
        QTest::newRow("minus") << 174.0 << "145.5,-,0.6"
                               << "145.50000/144.90000 tones 0/0 stop1 wide1 high1 del0 []"
                               << "";
        // An empty Offset counts as zero, so + without one stores a simplex channel.
        QTest::newRow("plus without offset") << 174.0 << "145.5,+," << simplex << "";
        QTest::newRow("split: Offset is the transmit frequency")
            << 174.0 << "145.5,split,150.025"
            << "145.50000/150.02500 tones 0/0 stop1 wide1 high1 del0 []"
            << "";
        // off ignores the offset, 5 here, and sets TX Stop with transmit on the receive frequency.
        QTest::newRow("off: TX Stop, transmit on receive")
            << 174.0 << "145.5,off,5"
            << "145.50000/145.50000 tones 0/0 stop0 wide1 high1 del0 []"
            << "";
        // 145.5126 / 0.00625 = 23282.016, so the nearest step is 23282, which is 145.5125 MHz; the
        // report quotes the cell as written and the stored value to six decimals.
        QTest::newRow("receive rounded onto the grid")
            << 174.0 << "145.5126,,"
            << "145.51250/145.51250 tones 0/0 stop1 wide1 high1 del0 []"
            << "Row 2, channel 5: the frequency 145.5126 MHz is stored as 145.512500 MHz.";
        // The transmit frequency rounds on the receive grid: 146.0031 lies 0.0031 above 146.0 but
        // 0.00315 below 146.00625, so 146.0 is kept.
        QTest::newRow("transmit rounded onto the receive grid")
            << 174.0 << "145.5,split,146.0031"
            << "145.50000/146.00000 tones 0/0 stop1 wide1 high1 del0 []"
            << "Row 2, channel 5: the transmit frequency 146.0031 MHz is stored as 146.000000 "
               "MHz.";

        const QString skipped = QStringLiteral("<empty>");
        // Every case from here skips the row, so channel 5 stays empty.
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
        // Offset must lie from 0 to 70 MHz; 70.00001 is just above, and a negative value fails the
        // same check.
        QTest::newRow("offset beyond the record")
            << 174.0 << "145.5,+,70.00001" << skipped
            << "Row 2, channel 5: skipped, Offset \"70.00001\" is not a number of MHz from 0 to "
               "70.";
        QTest::newRow("negative offset")
            << 174.0 << "145.5,-,-1" << skipped
            << "Row 2, channel 5: skipped, Offset \"-1\" is not a number of MHz from 0 to 70.";
        // 173.5 + 0.6 = 174.1 MHz, above the band's 174; a computed frequency is quoted to six
        // decimals, a cell as written.
        QTest::newRow("plus leaves the band")
            << 174.0 << "173.5,+,0.6" << skipped
            << "Row 2, channel 5: skipped, the transmit frequency 174.100000 MHz lies outside "
               "the band 134 - 174MHz.";
        QTest::newRow("split outside the band")
            << 174.0 << "145.5,split,133.99" << skipped
            << "Row 2, channel 5: skipped, the transmit frequency 133.99 MHz lies outside the "
               "band 134 - 174MHz.";
        // With the band raised to 220 MHz, 210.0001 is inside it, yet 210.0001 - 140 = 70.0001 MHz
        // of offset is more than a record holds.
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
        // Only the upper limit changes; the image init made stays.
        all_.UpperLimit = upper;
        const TCsvImportResult result =
            Import(QStringLiteral("Location,Frequency,Duplex,Offset"), {"5," + cells});
        // An empty expected line means the row must be taken without any report.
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

        // TSQL uses cToneFreq both ways and ignores rToneFreq, so 100 gives index 13 on transmit
        // and receive.
        QTest::newRow("TSQL listens for cToneFreq")
            << "TSQL,88.5,100,,,," << kT1000 << kT1000 << "";
        // DTCS takes DtcsCode both ways and ignores RxDtcsCode; RN inverts only transmit, so 25
        // gives kD025I out and kD025N in.
        QTest::newRow("DTCS takes DtcsCode both ways")
            << "dtcs,,,25,RN,754," << kD025I << kD025N << "";
        // Tone with an empty rToneFreq takes the default 88.5 Hz, index 9, on transmit only.
        QTest::newRow("missing tone cells are the defaults") << "Tone,,,,,," << 9 << 0 << "";
        QTest::newRow("Cross without CrossMode is Tone->Tone")
            << "Cross,100.0,67.0,,,," << kT1000 << kT670 << "";
        // A leading D on a code is accepted in either case, and RR inverts both ways.
        QTest::newRow("a D before the code")
            << "Cross,,,D754,RR,d025,DTCS->DTCS" << kD754I << kD025I << "";
        QTest::newRow("CTCSS the radio lacks")
            << "Tone,69.4,,,,," << 0 << 0
            << "Row 2, channel 5: rToneFreq \"69.4\" is not a tone the radio has: stored as None.";
        // 88.45 matches no tone and is not rounded to a near one; the row is kept with no tone.
        QTest::newRow("a tone to two decimals is no tone")
            << "Tone,88.45,,,,," << 0 << 0
            << "Row 2, channel 5: rToneFreq \"88.45\" is not a tone the radio has: stored as "
               "None.";
        // 143 fails for both directions but is reported once.
        QTest::newRow("DCS the radio lacks, one line for both ways")
            << "DTCS,,,143,NN,," << 0 << 0
            << "Row 2, channel 5: DtcsCode \"143\" is not a tone the radio has: stored as None.";
        QTest::newRow("receive DCS the radio lacks, transmit kept")
            << "Cross,100.0,,,NN,525,Tone->DTCS" << kT1000 << 0
            << "Row 2, channel 5: RxDtcsCode \"525\" is not a tone the radio has: stored as "
               "None.";
        // An unknown Tone, CrossMode or polarity skips the whole row; -1 marks these cases for the
        // check below.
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
        // Without a DCS side the polarity cell is never read, so XX passes.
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
        // A skipped row leaves channel 5 as init made it, out of use.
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

        // Only Location and empty cells; importColumns puts Frequency 145.5 in as the second cell.
        const QString plain = QStringLiteral("5,,,,,,");
        QTest::newRow("defaults: wide, scanned, high, the grid's new channel")
            << plain << "145.50000/145.50000 tones 0/0 stop1 wide1 high1 del0 []"
            << "";
        // TxStop yes shows as stop0 in Summary, and Skip S as del1.
        QTest::newRow("NFM, S, Low, TX Stop, Epilogue off")
            << "5,,nfm,S,Low,yes,Off"
            << "145.50000/145.50000 tones 0/0 stop0 wide0 high0 del1 []"
            << "";
        QTest::newRow("L is low") << "5,,FM,,L,,"
                                  << "145.50000/145.50000 tones 0/0 stop1 wide1 high0 del0 []"
                                  << "";
        // A wattage below 3 W is low power, and 3 W or more is high.
        QTest::newRow("below 3 W is low")
            << "5,,,,2.5W,,"
            << "145.50000/145.50000 tones 0/0 stop1 wide1 high0 del0 []"
            << "";
        QTest::newRow("3 W is high") << "5,,,,3.0W,,"
                                     << "145.50000/145.50000 tones 0/0 stop1 wide1 high1 del0 []"
                                     << "";
        // P is accepted as scanned; an unknown Power keeps the row, stores High and is reported.
        QTest::newRow("P scans; Mid is no power of the radio")
            << "5,,,P,Mid,,"
            << "145.50000/145.50000 tones 0/0 stop1 wide1 high1 del0 []"
            << "Row 2, channel 5: Power \"Mid\" is not High, H, Low, L or a wattage: stored as "
               "High.";
        QTest::newRow("name kept") << "5,A-1*+,,,,,"
                                   << "145.50000/145.50000 tones 0/0 stop1 wide1 high1 del0 [A-1*+]"
                                   << "";
        // Names are upper-cased and cut to six characters, and any change is reported with the
        // cell as written.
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
        // An unknown Mode or yes/no word skips the row; Location 0 or empty is reported without a
        // channel, as no channel is known.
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
        // Frequency 145.5 goes in after Location, so every row names a frequency in the band.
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
        // The whole TALL before the import, to compare channel 8's record against.
        const TALL before = all_;
        // Row 2 writes channel 7, row 3 is skipped for AM, and row 4 names channel 7 again, so the
        // first row for a channel wins.
        const TCsvImportResult result = Import(QStringLiteral("Location,Frequency,Mode"),
                                               {"7,145.5,FM", "8,145.5,AM", "7,146,FM"});
        QCOMPARE(result.Lines,
                 (QStringList{"Row 3, channel 8: skipped, Mode \"AM\" is not one of FM, NFM.",
                              "Row 4, channel 7: skipped, row 2 already wrote this channel."}));
        QCOMPARE(result.Written, QList<int>{7});
        // Channel 7 loses its old transmit frequency, tone and name, since the row names only
        // Frequency and Mode.
        QCOMPARE(Summary(7),
                 QStringLiteral("145.50000/145.50000 tones 0/0 stop1 wide1 high1 del0 []"));
        // The 16 bytes of record 8, compared raw, so that not one bit may have changed.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(all_.Image.data() + 8 * 16), 16),
                 QByteArray(reinterpret_cast<const char*>(before.Image.data() + 8 * 16), 16));
    }

    // Consecutive channels in file order; a skipped row takes none; no channel after 108.
    void renumber() {
        NewChannel(1, QStringLiteral("150.00000"));
        TCsvImportOptions options;
        // From 106 only three channels remain, 106 to 108.
        options.RenumberFrom = 106;
        // Under renumbering Location is not read, so "1" and "x" alike take the next channel; the
        // out-of-band row takes none, the empty row five is neither numbered nor reported, and row
        // seven finds no channel after 108.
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
        // Channel 1 lies outside the renumbered range and keeps its data.
        QCOMPARE(FormatFreq(Decoded(1).RxFreq), QStringLiteral("150.00000"));
    }

    // Clearing takes the channels no row names; a channel a skipped row names keeps its data.
    void clearOthers() {
        for (int n : {1, 2, 3, 4, 9})
            NewChannel(n, QStringLiteral("150.00000"));
        TCsvImportOptions options;
        options.ClearOthers = true;
        // Row 3 is skipped for 180 MHz, out of the band, yet channel 3 still counts as named, so
        // only 1, 4 and 9 are cleared.
        const TCsvImportResult result =
            Import(QStringLiteral("Location,Frequency"), {"2,145.5", "3,180"}, options);
        QCOMPARE(result.Lines.size(), 1);
        QCOMPARE(result.Cleared, (QList<int>{1, 4, 9}));
        QCOMPARE(FormatFreq(Decoded(2).RxFreq), QStringLiteral("145.50000"));
        QCOMPARE(FormatFreq(Decoded(3).RxFreq), QStringLiteral("150.00000"));
        for (int n : {1, 4, 9})
            QVERIFY(!ChannelInUse(all_, n));
        // ChannelRanges joins runs of consecutive numbers with a dash and separates the rest with
        // commas.
        QCOMPARE(ChannelRanges({1, 2, 3, 5, 7, 8}), QStringLiteral("1-3, 5, 7-8"));
    }

    // Export, clear, import: the image comes back byte for byte, with nothing to report.
    void roundTrip() {
        // Each pair is receive then transmit: a plus shift, a frequency on the 5 kHz grid only,
        // the two band edges, 173.99375 down to 140, and a simplex one.
        const QList<std::pair<QString, QString>> channels = {
            {"145.50000", "146.10000"}, {"146.01500", "146.01500"}, {"134.00000", "174.00000"},
            {"173.99375", "140.00000"}, {"145.00000", "145.00000"},
        };
        int i = 0;
        for (const auto& [rx, tx] : channels) {
            // Channels 1, 21, 41, 61 and 81 get receive tones 40, 90, 140, 190, 240 and transmit
            // tones 262, 232, 202, 172, 142, with width, scan and Epilogue alternating.
            const int n = 1 + 20 * i;
            NewChannel(n, rx);
            Store(n, fcTxFreq, tx);
            Store(n, fcRxTone, QString::number(40 + 50 * i));
            Store(n, fcTxTone, QString::number(262 - 30 * i));
            // Names such as "CH 21" fit in six characters, so no name is reported.
            Store(n, fcName, QStringLiteral("CH %1").arg(n));
            Store(n, fcWide, QString::number(i % 2));
            Store(n, fcScan, QString::number(i % 2));
            Store(n, fcEpilogue, QString::number(i % 2));
            ++i;
        }
        // Channel 108 keeps the defaults of a new channel at 150 MHz.
        NewChannel(108, QStringLiteral("150.00000"));
        const TALL original = all_;
        const QByteArray csv = ExportChannelCsv(all_);
        // Clears every channel, so that only the file can bring them back.
        for (int c = 1; c <= kMemoryChannels; ++c)
            Store(c, fcRxFreq, QString());
        const TCsvImportResult result =
            ImportChannelCsv(all_, ParseChannelCsv(csv, messages_), {}, messages_);
        QCOMPARE(result.Lines, QStringList());
        QCOMPARE(result.Written, (QList<int>{1, 21, 41, 61, 81, 108}));
        // The raw image must match, grid flags and unused bytes included, not only the decoded
        // fields.
        QVERIFY(all_.Image == original.Image);
        QCOMPARE(ExportChannelCsv(all_), csv);
    }

    // Export, import, export on random configurations of every model: the same bytes, the same
    // image, nothing to report. The records are made as an import makes them, so that the image
    // itself, grid flags included, must survive; decoding them changes nothing either.
    void roundTripRandom_data() {
        // Seven bands over three models, three seeds each; seeds 1 to 21 all differ, so each row
        // fills the image differently, yet the same way on every run.
        QTest::addColumn<TBand>("band");
        QTest::addColumn<quint32>("seed");
        const std::array<TBand, 7> bands = {{
            kTwoMetres,
            {"5N56", 0xF3, "200 - 260MHz", 200, 260},
            {"5N56", 0xF4, "320 - 400MHz", 320, 400},
            kUhfWide,
            {"5N46", 0xF2, "134 - 174MHz", 134, 174},
            kUhfWideOtherModel,
            {"5N45", 0xF5, "400 - 480MHz", 400, 480},
        }};
        quint32 seed = 1;
        for (const TBand& band : bands) {
            for (int i = 0; i < 3; ++i, ++seed)
                QTest::addRow("%s %s #%d", band.Model, band.Text, i) << band << seed;
        }
    }
    void roundTripRandom() {
        QFETCH(TBand, band);
        QFETCH(quint32, seed);
        // Seeded, so a failing row repeats with its seed.
        QRandomGenerator random(seed);
        SelectBand(all_, band);
        FillRandomly(all_, random);
        const TALL original = all_;
        // Decoding every channel of a copy must leave that copy's image unchanged.
        TALL decoded = all_;
        for (int n = 1; n <= kMemoryChannels; ++n) {
            TChannel ch;
            DecodeChannel(decoded, n, ch);
        }
        QVERIFY(decoded.Image == original.Image);

        const QByteArray csv = ExportChannelCsv(all_);
        // A fresh image of the same band, so the import starts from no channels.
        SelectBand(all_, band);
        const TCsvImportResult result =
            ImportChannelCsv(all_, ParseChannelCsv(csv, messages_), {}, messages_);
        QCOMPARE(result.Lines, QStringList());
        QCOMPARE(ExportChannelCsv(all_), csv);
        for (int n = 1; n <= kMemoryChannels; ++n) {
            // Hex of one 16-byte record, so a failure names the channel and its bytes before the
            // whole-image check.
            const auto record = [n](const TALL& all) {
                return QByteArray(reinterpret_cast<const char*>(all.Image.data() + n * 16), 16)
                    .toHex(' ');
            };
            QCOMPARE(record(all_), record(original));
        }
        QVERIFY(all_.Image == original.Image);
    }

    // Files as people have them, one small fixture per case: the channels stored and the report
    // lines, after the notes on how the file was read.
    void realFiles_data() {
        QTest::addColumn<TBand>("band");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("channels");
        QTest::addColumn<QStringList>("lines");

        // The ending every name report carries.
        const QString nameRule = QStringLiteral(" (upper case, at most 6 characters, a blank for "
                                                "each character the radio cannot show).");
        const QString read1252 =
            QStringLiteral("The CSV file is not UTF-8 text: it was read as Windows-1252.");
        const QString read16 =
            QStringLiteral("The CSV file is not UTF-8 text: it was read as UTF-16.");

        // Leading blanks survive and trailing ones drop without a report; "   ABCDEFG " loses its
        // trailing blank, is cut to six characters, and only that cut is reported.
        QTest::newRow("leading blanks kept, trailing ones dropped")
            << kTwoMetres
            << QByteArray("Location,Name,Frequency\r\n1, +BB1,145.5\r\n2,\"  AB  \",145.6\r\n"
                          "3,   ABCDEFG ,145.7\r\n")
            << QStringList{"1 145.50000/145.50000 grid6.25 tones 0/0 high1 del0 [ +BB1]",
                           "2 145.60000/145.60000 grid6.25 tones 0/0 high1 del0 [  AB]",
                           "3 145.70000/145.70000 grid6.25 tones 0/0 high1 del0 [   ABC]"}
            << QStringList{"Row 4, channel 3: Name \"   ABCDEFG\" is stored as \"   ABC\"" +
                           nameRule};

        // Where only one grid holds a channel's frequencies it keeps that grid and reports the
        // TStep: channel 5 transmits 428.830, not a 6.25 kHz step, channel 6 receives 428.83125,
        // not a 5 kHz step, and channel 7 receives 428.815, not a 6.25 kHz step.
        const QString stepGrid =
            QStringLiteral(": TStep \"%1\" does not fit the frequencies: the channel is stored on "
                           "the %2 kHz grid.");
        // 428.825 MHz is 85765 steps of 5 kHz and 68612 of 6.25 kHz, so both grids hold it and
        // TStep decides: 5.00 or a multiple of 5 gives the 5 kHz grid, while 6.25, no TStep or the
        // ignored 8.33 give the 6.25 kHz one.
        QTest::newRow("TStep chooses the grid where both hold the frequencies")
            << kUhfWide
            << QByteArray("Location,Frequency,Duplex,Offset,TStep\n1,428.825,,,5.00\n"
                          "2,428.825,,,6.25\n3,428.825,,,\n4,428.825,+,5,25\n"
                          "5,428.825,+,0.005,6.25\n6,428.83125,,,5\n7,428.815,,,12.5\n"
                          "8,428.825,,,8.33\n")
            << QStringList{"1 428.82500/428.82500 grid5 tones 0/0 high1 del0 []",
                           "2 428.82500/428.82500 grid6.25 tones 0/0 high1 del0 []",
                           "3 428.82500/428.82500 grid6.25 tones 0/0 high1 del0 []",
                           "4 428.82500/433.82500 grid5 tones 0/0 high1 del0 []",
                           "5 428.82500/428.83000 grid5 tones 0/0 high1 del0 []",
                           "6 428.83125/428.83125 grid6.25 tones 0/0 high1 del0 []",
                           "7 428.81500/428.81500 grid5 tones 0/0 high1 del0 []",
                           "8 428.82500/428.82500 grid6.25 tones 0/0 high1 del0 []"}
            << QStringList{"Row 6, channel 5" + stepGrid.arg("6.25", "5.00"),
                           "Row 7, channel 6" + stepGrid.arg("5", "6.25"),
                           "Row 8, channel 7" + stepGrid.arg("12.5", "5.00"),
                           "Row 9, channel 8: TStep \"8.33\" is not 5.00 (or a multiple of 5), "
                           "6.25 or 12.5 kHz: ignored."};
        // Without the 5 kHz grid TStep 5.00 changes nothing, and 428.815 rounds to 428.8125, 68610
        // steps of 6.25 kHz.
        QTest::newRow("TStep has no choice on a model without the 5 kHz grid")
            << kUhfWideOtherModel
            << QByteArray("Location,Frequency,TStep\n1,428.825,5.00\n2,428.815,5.00\n")
            << QStringList{"1 428.82500/428.82500 grid6.25 tones 0/0 high1 del0 []",
                           "2 428.81250/428.81250 grid6.25 tones 0/0 high1 del0 []"}
            << QStringList{"Row 3, channel 2: the frequency 428.815 MHz is stored as 428.812500 "
                           "MHz."};

        const QString power =
            QStringLiteral(": Power \"%1\" is not High, H, Low, L or a wattage: stored as High.");
        // Skip X is stored as scanned and reported; "0,5" in a comma file is no wattage and stays
        // High, while 0.5 is low and lowercase h and s are accepted.
        QTest::newRow("unknown Power and Skip are reported")
            << kTwoMetres
            << QByteArray("Location,Frequency,Skip,Power\n1,145.5,,Mid\n2,145.5,X,Bogus\n"
                          "3,145.5,P,5.0W\n4,145.5,s,\"0,5\"\n5,145.5,,h\n6,145.5,,0.5\n")
            << QStringList{"1 145.50000/145.50000 grid6.25 tones 0/0 high1 del0 []",
                           "2 145.50000/145.50000 grid6.25 tones 0/0 high1 del0 []",
                           "3 145.50000/145.50000 grid6.25 tones 0/0 high1 del0 []",
                           "4 145.50000/145.50000 grid6.25 tones 0/0 high1 del1 []",
                           "5 145.50000/145.50000 grid6.25 tones 0/0 high1 del0 []",
                           "6 145.50000/145.50000 grid6.25 tones 0/0 high0 del0 []"}
            << QStringList{"Row 2, channel 1" + power.arg("Mid"),
                           "Row 3, channel 2: Skip \"X\" is not \"\", S or P: the channel is "
                           "stored as scanned.",
                           "Row 3, channel 2" + power.arg("Bogus"),
                           "Row 5, channel 4" + power.arg("0,5")};

        const QString taken = QStringLiteral(": %1 holds only the default %2: the tone is taken "
                                             "from %3 \"%4\".");
        // When the column a mode reads holds only its default and another tone column holds a
        // value, that value is taken and reported: TSQL reads cToneFreq, so channel 1 takes 100.0
        // from rToneFreq. Channel 3, with cToneFreq empty, also gets 100.0 without a report, and
        // channel 4's Cross uses both columns as written.
        QTest::newRow("the tone from the column that holds it")
            << kTwoMetres
            << QByteArray("Location,Frequency,Tone,rToneFreq,cToneFreq,DtcsCode,RxDtcsCode,"
                          "CrossMode\n1,145.5,TSQL,100.0,88.5,023,023,Tone->Tone\n"
                          "2,145.5,Cross,88.5,88.5,754,023,->DTCS\n3,145.5,TSQL,100.0,,,,\n"
                          "4,145.5,Cross,100.0,88.5,023,023,Tone->Tone\n"
                          "5,145.5,DTCS,,,023,754,\n6,145.5,TSQL,88.5,88.5,,,\n")
            << QStringList{"1 145.50000/145.50000 grid6.25 tones 13/13 high1 del0 []",
                           "2 145.50000/145.50000 grid6.25 tones 0/156 high1 del0 []",
                           "3 145.50000/145.50000 grid6.25 tones 13/13 high1 del0 []",
                           "4 145.50000/145.50000 grid6.25 tones 13/9 high1 del0 []",
                           "5 145.50000/145.50000 grid6.25 tones 156/156 high1 del0 []",
                           "6 145.50000/145.50000 grid6.25 tones 9/9 high1 del0 []"}
            << QStringList{
                   "Row 2, channel 1" + taken.arg("cToneFreq", "88.5", "rToneFreq", "100.0"),
                   "Row 3, channel 2" + taken.arg("RxDtcsCode", "023", "DtcsCode", "754"),
                   "Row 4, channel 3" + taken.arg("cToneFreq", "88.5", "rToneFreq", "100.0"),
                   "Row 6, channel 5" + taken.arg("DtcsCode", "023", "RxDtcsCode", "754")};

        // A byte that is not UTF-8 makes the whole file read as Windows-1252, with a note first; É
        // has no name code, so "CAFÉ" ends in a blank that is dropped and "ÉA" keeps a leading
        // one.
        QTest::newRow("Windows-1252")
            << kTwoMetres
            << QByteArray("Location,Name,Frequency,Comment\r\n1,AB,145.5,Caf\xE9\r\n"
                          "2,CAF\xC9,145.6,\x80 5\r\n3,\xC9"
                          "A,145.7,\r\n")
            << QStringList{"1 145.50000/145.50000 grid6.25 tones 0/0 high1 del0 [AB]",
                           "2 145.60000/145.60000 grid6.25 tones 0/0 high1 del0 [CAF]",
                           "3 145.70000/145.70000 grid6.25 tones 0/0 high1 del0 [ A]"}
            << QStringList{read1252,
                           QStringLiteral("Row 3, channel 2: Name \"CAF\u00C9\" is stored as "
                                          "\"CAF\"") +
                               nameRule,
                           QStringLiteral("Row 4, channel 3: Name \"\u00C9A\" is stored as "
                                          "\" A\"") +
                               nameRule};
        // The UTF-8 byte-order mark is dropped and the file stays UTF-8, so there is no note.
        QTest::newRow("UTF-8 with a byte-order mark stays UTF-8")
            << kTwoMetres
            << QByteArray("\xEF\xBB\xBFLocation,Name,Frequency,Comment\n1,AB,145.5,Caf\xC3\xA9\n")
            << QStringList{"1 145.50000/145.50000 grid6.25 tones 0/0 high1 del0 [AB]"}
            << QStringList{};
        // Either byte order is read from the mark, and the note names UTF-16 alone.
        QTest::newRow("UTF-16, little-endian")
            << kTwoMetres
            << Utf16(QStringLiteral("Location,Name,Frequency\r\n1,\u00C9B,145.5\r\n"), true)
            << QStringList{"1 145.50000/145.50000 grid6.25 tones 0/0 high1 del0 [ B]"}
            << QStringList{read16, QStringLiteral("Row 2, channel 1: Name \"\u00C9B\" is stored "
                                                  "as \" B\"") +
                                       nameRule};
        QTest::newRow("UTF-16, big-endian")
            << kTwoMetres << Utf16(QStringLiteral("Location,Name,Frequency\n1,AB,145.5\n"), false)
            << QStringList{"1 145.50000/145.50000 grid6.25 tones 0/0 high1 del0 [AB]"}
            << QStringList{read16};

        // Semicolons as separators let a comma be the decimal point: 146,52 + 0,6 gives 147.12, on
        // the 5 kHz grid since 146.52 is 29304 of its steps but no whole number of 6.25 kHz ones,
        // and 4,5W is high power.
        QTest::newRow("semicolons, decimal commas")
            << kTwoMetres
            << QByteArray("Location;Name;Frequency;Duplex;Offset;Tone;rToneFreq;Power\r\n"
                          "1;AB;146,520000;+;0,600000;Tone;100,0;4,5W\r\n"
                          "2;\"C;D\";145,5;;;;;\r\n")
            << QStringList{"1 146.52000/147.12000 grid5 tones 13/0 high1 del0 [AB]",
                           "2 145.50000/145.50000 grid6.25 tones 0/0 high1 del0 [C D]"}
            << QStringList{"Row 3, channel 2: Name \"C;D\" is stored as \"C D\"" + nameRule};
        // With tabs the comma in A,B is no separator but a character the radio lacks, stored as a
        // blank.
        QTest::newRow("tabs, decimal commas")
            << kUhfWide
            << QByteArray("Location\tFrequency\tName\tTStep\r\n1\t428,825\tA,B\t5,00\r\n")
            << QStringList{"1 428.82500/428.82500 grid5 tones 0/0 high1 del0 [A B]"}
            << QStringList{"Row 2, channel 1: Name \"A,B\" is stored as \"A B\"" + nameRule};
    }
    void realFiles() {
        QFETCH(TBand, band);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, channels);
        QFETCH(QStringList, lines);
        SelectBand(all_, band);
        const TCsvTable table = ParseChannelCsv(bytes, messages_);
        const TCsvImportResult result = ImportChannelCsv(all_, table, {}, messages_);
        // Parse notes come before the import's lines in one report.
        QCOMPARE(table.Notes + result.Lines, lines);
        QStringList stored;
        for (int n = 1; n <= channels.size(); ++n)
            stored << Stored(n);
        QCOMPARE(stored, channels);

        // What export writes for these channels comes back as it stands.
        const QByteArray csv = ExportChannelCsv(all_);
        const TALL imported = all_;
        // A fresh image again, so importing the export must give the very image imported from the
        // fixture, with nothing reported.
        SelectBand(all_, band);
        QCOMPARE(ImportChannelCsv(all_, ParseChannelCsv(csv, messages_), {}, messages_).Lines,
                 QStringList());
        QVERIFY(all_.Image == imported.Image);
    }

    // The file's syntax: a byte-order mark, CR LF, quoted cells with commas, quotes and line
    // breaks, headers in any case and order, unknown columns ignored.
    void syntax() {
        // The header keeps its blanks and case as read yet still names Frequency and Location; the
        // last row has no line ending, and quoted cells hold commas, a doubled quote and line
        // breaks.
        const QByteArray bytes = "\xEF\xBB\xBF"
                                 " frequency ,Extra,LOCATION,Name\r\n"
                                 "\"145.5\",\"a,b\",1,\"A\"\"B\"\r\n"
                                 "146,\"line\nbreak\",2,\"C,D\"\r\n"
                                 "147,,3,\"E\nF\"";
        const TCsvTable table = ParseChannelCsv(bytes, messages_);
        QCOMPARE(table.Header, (QStringList{" frequency ", "Extra", "LOCATION", "Name"}));
        QCOMPARE(table.Rows.size(), 3);
        // A quoted line break stays in its cell instead of starting a new row.
        QCOMPARE(table.Rows.at(1).at(1), QStringLiteral("line\nbreak"));
        const TCsvImportResult result = ImportChannelCsv(all_, table, {}, messages_);
        QCOMPARE(result.Written, (QList<int>{1, 2, 3}));
        // The quote, comma and line break have no name code, so each becomes a blank.
        QCOMPARE(Decoded(1).Name, QStringLiteral("A B"));
        QCOMPARE(Decoded(2).Name, QStringLiteral("C D"));
        QCOMPARE(Decoded(3).Name, QStringLiteral("E F"));
        // One name report per row, as each of the three names changes.
        QCOMPARE(result.Lines.size(), 3);
        QCOMPARE(result.Lines.at(0),
                 QStringLiteral("Row 2, channel 1: Name \"A\"B\" is stored as \"A B\" (upper "
                                "case, at most 6 characters, a blank for each character the radio "
                                "cannot show)."));

        // Cells with a comma, a quote or a line break are quoted, with each quote doubled.
        QCOMPARE(BuildCsv({{"a,b", "say \"hi\"", "x\ny", "plain"}}),
                 QStringLiteral("\"a,b\",\"say \"\"hi\"\"\",\"x\ny\",plain\r\n"));
    }

    // CSV and the clipboard's text come from one writer: a cell that holds its separator, a
    // line break or a quote is quoted, and reads back as it was.
    void delimitedText_data() {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QString>("csv");
        QTest::addColumn<QString>("tsv");
        QTest::newRow("plain") << QStringList{"145.00000", "KX 1"} << "145.00000,KX 1\r\n"
                               << "145.00000\tKX 1\n";
        // Each writer quotes only for its own separator: CSV quotes a,b and ends lines in CR LF,
        // while TSV quotes the cell holding a tab and ends lines in LF.
        QTest::newRow("separators") << QStringList{"a,b", "c\td"} << "\"a,b\",c\td\r\n"
                                    << "a,b\t\"c\td\"\n";
        QTest::newRow("quotes") << QStringList{"\"x", "y\"z"} << "\"\"\"x\",\"y\"\"z\"\r\n"
                                << "\"\"\"x\"\t\"y\"\"z\"\n";
        QTest::newRow("line breaks") << QStringList{"x\ny", "z\r"} << "\"x\ny\",\"z\r\"\r\n"
                                     << "\"x\ny\"\t\"z\r\"\n";
        // Two empty cells write a lone separator and no quotes.
        QTest::newRow("empty cells") << QStringList{"", ""} << ",\r\n"
                                     << "\t\n";
    }
    void delimitedText() {
        QFETCH(QStringList, cells);
        QFETCH(QString, csv);
        QFETCH(QString, tsv);
        QCOMPARE(BuildCsv({cells}), csv);
        QCOMPARE(BuildTsv({cells}), tsv);
        // ParseTsv must give back the cells the TSV writer took.
        QCOMPARE(ParseTsv(tsv), QList<QStringList>{cells});
    }

    // Files that cannot be read as channels: a clear message, and nothing written.
    void unreadableFiles_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        // A file with no rows, or only a byte-order mark and an empty line, has no header.
        QTest::newRow("empty") << QByteArray() << "The CSV file holds no header row.";
        QTest::newRow("only a byte-order mark")
            << QByteArray("\xEF\xBB\xBF\r\n") << "The CSV file holds no header row.";
        QTest::newRow("no known column, shown as read")
            << QByteArray("Kanal;Frequenz\n1;145,5\n")
            << "The first row of the CSV file names no known column (Location, Name, Frequency, "
               "...). It was read as: \"Kanal;Frequenz\"";
        // Rows count the header as row 1, so row 3 is where "B opens a quote that never closes.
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
        // A channel in use, to show that a failed file leaves it alone.
        NewChannel(1, QStringLiteral("150.00000"));
        const TALL before = all_;
        // One of the two calls must throw Error; reaching QFAIL means neither did.
        try {
            ImportChannelCsv(all_, ParseChannelCsv(bytes, messages_), {}, messages_);
            QFAIL("no error");
        } catch (const Error& e) {
            QCOMPARE(e.message(), message);
        }
        // Checked after the catch, so channel 1 and the rest of the image must be the same bytes
        // as before the failed import.
        QVERIFY(all_.Image == before.Image);
    }
};

KX5N_TEST_GUILESS_MAIN(TestChannelCsv)
#include "tst_channelcsv.moc"
