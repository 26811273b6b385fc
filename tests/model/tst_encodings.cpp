// Value encodings: grid rounding, decimal texts in the user's locale, tones, name characters,
// serial characters, time stamps and the step tables.
#include "Encodings.h"
#include "Errors.h"
#include "ImageCodec.h"
#include "TALL.h"
#include "TestMain.h"

#include <QLocale>
#include <QSet>
#include <QTest>

using namespace kx5n;

// Data-driven tests for the value encodings. Each case starts from the fixture that init builds,
// and a case may change the model code, the step code byte or the default locale.
class TestEncodings : public QObject {
    Q_OBJECT

    TALL config_;

private slots:
    // Runs before every test function. It resets the default locale to C, model 5N56, an all-zero
    // image and step code 2, so no case inherits changes from an earlier one.
    void init() {
        QLocale::setDefault(QLocale::c());
        config_.ModelCode = QStringLiteral("5N56");
        config_.Image.fill(0);
        // Step code 2 is 25 kHz, which stepTables shows sits on either grid, so FreqToUnits rows
        // that don't set their own step start from the grid-neutral step.
        config_.Image[kStepCodeOffset] = 2;
    }
    // Restores the C locale after the locale rows, so later test functions still parse and print
    // with a point and no grouping.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // Counts are 10 Hz units, so 145 MHz is 14,500,000. The half-count rows show rounding to the
    // nearest count, with an exact half going away from zero for both signs: 145.000005 gives
    // 14500001 and -145.000005 gives -14500001.
    void to10Hz_data() {
        QTest::addColumn<double>("mhz");
        QTest::addColumn<qint64>("counts");
        QTest::newRow("whole") << 145.0 << qint64(14500000);
        QTest::newRow("binary just below") << 145.0025 << qint64(14500250);
        QTest::newRow("half count") << 145.000005 << qint64(14500001);
        QTest::newRow("negative half") << -145.000005 << qint64(-14500001);
        QTest::newRow("below half") << 145.000004 << qint64(14500000);
        QTest::newRow("above half") << 145.000006 << qint64(14500001);
        QTest::newRow("zero") << 0.0 << qint64(0);
    }
    void to10Hz() {
        QFETCH(double, mhz);
        QFETCH(qint64, counts);
        QCOMPARE(To10Hz(mhz), counts);
    }

    // The expected counts fit these rules. Byte 0 is bits 0..7, byte 1 is bits 8..15, and the low
    // nibble of byte 2 is bits 16..19. The step is 500 counts (5 kHz) when bit 7 of byte 2 is set,
    // else 625 (6.25 kHz). Bits 4..6 of byte 2 are not used. Example: 0x53C0 = 21440, and 21440 ×
    // 625 = 13,400,000, which is 134 MHz.
    void unitsToFreq_data() {
        QTest::addColumn<int>("b0");
        QTest::addColumn<int>("b1");
        QTest::addColumn<int>("b2");
        QTest::addColumn<int>("counts");
        QTest::newRow("134 MHz on 6.25k") << 0xC0 << 0x53 << 0x00 << 13400000;
        QTest::newRow("5k flag") << 0x01 << 0x00 << 0x80 << 500;
        QTest::newRow("bits 4..6 ignored") << 0x01 << 0x00 << 0x70 << 625;
        QTest::newRow("nibble is bits 16..19") << 0x00 << 0x00 << 0x01 << 65536 * 625;
        QTest::newRow("all ones") << 0xFF << 0xFF << 0xFF << 0xFFFFF * 500;
    }
    void unitsToFreq() {
        QFETCH(int, b0);
        QFETCH(int, b1);
        QFETCH(int, b2);
        QFETCH(int, counts);
        QCOMPARE(UnitsToFreq(quint8(b0), quint8(b1), quint8(b2)), counts);
    }

    // FreqToUnits takes the frequency and the mode by reference. It returns a count of grid steps
    // and writes back the rounded frequency and the grid it actually used. Example: 145.0 MHz on
    // 6.25 kHz is 145000 / 6.25 = 23200 units, and 145.005 MHz on 5 kHz is 29001 units.
    void freqToUnits_data() {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("stepCode");
        QTest::addColumn<double>("f");
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("roundedF");
        QTest::addColumn<int>("usedMode");
        QTest::addColumn<int>("units");

        // Either grid: 6.25 kHz wins a tie and a frequency on both grids.
        QTest::newRow("tie goes to 6.25k, rounded down")
            << "5N56" << 2 << 145.0025 << kGridEither << 145.0 << kGrid6k25 << 23200;
        QTest::newRow("on 5k only")
            << "5N56" << 2 << 145.005 << kGridEither << 145.005 << kGrid5k << 29001;
        QTest::newRow("on both grids")
            << "5N56" << 2 << 145.0 << kGridEither << 145.0 << kGrid6k25 << 23200;
        QTest::newRow("smaller 5k remainder")
            << "5N56" << 2 << 145.0051 << kGridEither << 145.005 << kGrid5k << 29001;
        QTest::newRow("smaller 6.25k remainder")
            << "5N56" << 2 << 145.0063 << kGridEither << 145.00625 << kGrid6k25 << 23201;
        // Model 5N46 gets no 5 kHz grid, so a 5 kHz frequency is moved to the nearest 6.25 kHz
        // point instead.
        QTest::newRow("other model on 6.25k")
            << "5N46" << 2 << 145.005 << kGridEither << 145.00625 << kGrid6k25 << 23201;

        // Half a unit rounds up, just under half rounds down.
        QTest::newRow("5k half up")
            << "5N56" << 2 << 100.0025 << kGrid5k << 100.005 << kGrid5k << 20001;
        QTest::newRow("5k under half")
            << "5N56" << 2 << 100.00249 << kGrid5k << 100.0 << kGrid5k << 20000;
        QTest::newRow("6.25k over half")
            << "5N56" << 2 << 145.00313 << kGrid6k25 << 145.00625 << kGrid6k25 << 23201;
        QTest::newRow("6.25k under half")
            << "5N56" << 2 << 145.00312 << kGrid6k25 << 145.0 << kGrid6k25 << 23200;
        // Even an explicit kGrid5k request is turned into kGrid6k25 for 5N46, and the mode written
        // back says so.
        QTest::newRow("other model never 5k")
            << "5N46" << 2 << 100.0025 << kGrid5k << 100.0 << kGrid6k25 << 16000;

        // The step code picks the grid.
        QTest::newRow("step 5 kHz")
            << "5N56" << 5 << 145.0025 << kGridStep << 145.005 << kGrid5k << 29001;
        QTest::newRow("step 10 kHz")
            << "5N56" << 6 << 145.0025 << kGridStep << 145.005 << kGrid5k << 29001;
        QTest::newRow("step 6.25 kHz")
            << "5N56" << 0 << 145.0025 << kGridStep << 145.0 << kGrid6k25 << 23200;
        QTest::newRow("step 25 kHz either")
            << "5N56" << 2 << 145.005 << kGridStep << 145.005 << kGrid5k << 29001;
        QTest::newRow("step 5 kHz, other model")
            << "5N46" << 5 << 145.0025 << kGridStep << 145.0 << kGrid6k25 << 23200;
        // An unknown step code or mode returns 0 units and leaves both the frequency and the mode
        // as they were.
        QTest::newRow("unknown step code")
            << "5N56" << 7 << 145.0025 << kGridStep << 145.0025 << kGridStep << 0;
        QTest::newRow("unknown mode") << "5N56" << 2 << 145.0025 << 4 << 145.0025 << 4 << 0;
    }
    // The model and step code are written into the shared config before the call. The last two
    // checks catch the values that FreqToUnits wrote back into f and mode.
    void freqToUnits() {
        QFETCH(QString, model);
        QFETCH(int, stepCode);
        QFETCH(double, f);
        QFETCH(int, mode);
        QFETCH(double, roundedF);
        QFETCH(int, usedMode);
        QFETCH(int, units);
        config_.ModelCode = model;
        config_.Image[kStepCodeOffset] = quint8(stepCode);
        QCOMPARE(FreqToUnits(config_, f, mode), units);
        QCOMPARE(f, roundedF);
        QCOMPARE(mode, usedMode);
    }

    // A frequency on neither grid is reported as kGrid5k, and zero sits on both grids.
    void freqGrid_data() {
        QTest::addColumn<double>("f");
        QTest::addColumn<int>("grid");
        QTest::newRow("both") << 145.0 << kGridEither;
        QTest::newRow("5k only") << 145.005 << kGrid5k;
        QTest::newRow("6.25k only") << 145.00625 << kGrid6k25;
        QTest::newRow("neither") << 145.001 << kGrid5k;
        QTest::newRow("zero") << 0.0 << kGridEither;
    }
    void freqGrid() {
        QFETCH(double, f);
        QFETCH(int, grid);
        QCOMPARE(FreqGrid(f), grid);
    }

    // rest is what ParseFreqText leaves unread after the unit.
    void parseFreqText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("mhz");
        QTest::addColumn<QString>("rest");
        QTest::newRow("with MHz") << "145.500MHz" << 145.5 << "";
        QTest::newRow("plain") << "145.5" << 145.5 << "";
        QTest::newRow("space before MHz") << "145.5 MHz" << 145.5 << "";
        QTest::newRow("surrounding spaces") << " 438.0 " << 438.0 << "";
        QTest::newRow("MHz alone") << "MHz" << -1.0 << "";
        QTest::newRow("empty") << "" << -1.0 << "";
        QTest::newRow("text after MHz ignored") << "146MHz junk" << 146.0 << " junk";
        QTest::newRow("nothing but text after MHz") << "MHz5" << -1.0 << "5";
        QTest::newRow("only the first MHz counts") << "146MHzMHz" << 146.0 << "MHz";
    }
    void parseFreqText() {
        QFETCH(QString, text);
        QFETCH(double, mhz);
        QFETCH(QString, rest);
        QCOMPARE(ParseFreqText(text), mhz);
        QCOMPARE(FreqTextRest(text), rest);
    }

    // Each of these texts must throw ConvertError, and the message must quote the text. The comma
    // row fails because init leaves the C locale in force, where a comma is not a decimal point.
    void parseFreqTextRejects_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("letters") << "abc";
        QTest::newRow("two points") << "145.5.5";
        QTest::newRow("trailing junk") << "145x";
        QTest::newRow("blank") << "   ";
        QTest::newRow("infinite") << "inf";
        QTest::newRow("not a number") << "nan";
        QTest::newRow("comma in C locale") << "145,5";
    }
    void parseFreqTextRejects() {
        QFETCH(QString, text);
        try {
            ParseFreqText(text);
            // Reached only if ParseFreqText returned normally instead of throwing.
            QFAIL("no ConvertError");
        } catch (const ConvertError& e) {
            QVERIFY2(e.message().contains(text), qPrintable(e.message()));
        }
    }

    // The expected texts show half rounding away from zero (0.0125 gives 0.013, while 0.00625
    // gives 0.006) and no group separator. A difference of two doubles must still print as 0.600.
    void formatDecimal_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::newRow("frequency") << 145.0 << 5 << "145.00000";
        QTest::newRow("6.25k step") << 145.00625 << 5 << "145.00625";
        QTest::newRow("no group separator") << 1234.5 << 5 << "1234.50000";
        QTest::newRow("half away, 3 decimals") << 0.0125 << 3 << "0.013";
        QTest::newRow("below half, 3 decimals") << 0.00625 << 3 << "0.006";
        QTest::newRow("difference of doubles") << (145.6 - 145.0) << 3 << "0.600";
        QTest::newRow("negative") << -0.6 << 5 << "-0.60000";
        QTest::newRow("one decimal") << 100.25 << 1 << "100.3";
    }
    void formatDecimal() {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QCOMPARE(FormatDecimal(value, decimals), text);
    }

    // The user's locale formats and reads every decimal text, both ways alike.
    void decimalTextsFollowTheLocale_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("text");
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << "145,50000";
        QTest::newRow("US English, no grouping")
            << QLocale(QLocale::English, QLocale::UnitedStates) << "1145.50000";
        QTest::newRow("French") << QLocale(QLocale::French, QLocale::France) << "145,50000";
    }
    void decimalTextsFollowTheLocale() {
        QFETCH(QLocale, locale);
        QFETCH(QString, text);
        QLocale::setDefault(locale);
        const double mhz = ParseFreqText(text);
        QCOMPARE(FormatFreq(mhz), text);
        // Adding the unit suffix must not change the value that is read.
        QCOMPARE(ParseFreqText(text + QStringLiteral("MHz")), mhz);
        // CheckToneText gives its number with one decimal in the default locale, so in German "67"
        // comes back with a comma.
        QCOMPARE(CheckToneText(QStringLiteral("67")), QLocale().toString(67.0, 'f', 1));
    }

    // Index 0 is None, stored as type 0 with number 0xFF. Indices 1..50 are CTCSS (type 1, number
    // = index - 1). Indices 51..156 are DCS N (type 2, number = index - 51). Indices 157..262 are
    // DCS I (type 3, number = index - 157). Index 263 is stored like None, and -1 (nothing
    // selected) is stored as type 1 with number 0xFE.
    void toneToBytes_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("number");
        QTest::newRow("none") << 0 << 0 << 0xFF;
        QTest::newRow("first CTCSS") << 1 << 1 << 0;
        QTest::newRow("last CTCSS") << 50 << 1 << 49;
        QTest::newRow("first DCS N") << 51 << 2 << 0;
        QTest::newRow("DCS position 85") << 135 << 2 << 84;
        QTest::newRow("DCS position 86") << 136 << 2 << 85;
        QTest::newRow("last DCS N") << 156 << 2 << 105;
        QTest::newRow("first DCS I") << 157 << 3 << 0;
        QTest::newRow("last DCS I") << 262 << 3 << 105;
        QTest::newRow("past the end") << 263 << 0 << 0xFF;
        QTest::newRow("nothing selected") << -1 << 1 << 0xFE;
    }
    void toneToBytes() {
        QFETCH(int, index);
        QFETCH(int, type);
        QFETCH(int, number);
        const ToneBytes bytes = ToneToBytes(index);
        QCOMPARE(int(bytes.Type), type);
        QCOMPARE(int(bytes.Number), number);
    }

    // Every valid index must survive encoding and decoding unchanged.
    void toneRoundTrip() {
        for (int index = 0; index < kToneCount; ++index) {
            const ToneBytes bytes = ToneToBytes(index);
            QCOMPARE(BytesToTone(bytes.Type, bytes.Number), index);
        }
    }

    void bytesToToneOutOfRange_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("index");
        QTest::newRow("CTCSS number 50") << 1 << 50 << 1;
        QTest::newRow("nothing selected reads 67.0") << 1 << 0xFE << 1;
        QTest::newRow("DCS N number 106") << 2 << 106 << 51;
        QTest::newRow("DCS I number 0xFF") << 3 << 0xFF << 157;
        QTest::newRow("type 4") << 4 << 0 << 0;
        QTest::newRow("erased") << 0xFF << 0xFF << 0;
    }
    void bytesToToneOutOfRange() {
        QFETCH(int, type);
        QFETCH(int, number);
        QFETCH(int, index);
        QCOMPARE(BytesToTone(quint8(type), quint8(number)), index);
    }

    void toneTexts_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0 << "None";
        QTest::newRow("first CTCSS") << 1 << "67.0";
        QTest::newRow("100 Hz") << 13 << "100.0";
        QTest::newRow("last CTCSS") << 50 << "254.1";
        QTest::newRow("first DCS N") << 51 << "D023N";
        // Positions 84 to 86 read D523, D526 and D532, so the DCS list skips codes that are not on
        // it rather than counting in octal.
        QTest::newRow("position 84") << 134 << "D523N";
        QTest::newRow("position 85") << 135 << "D526N";
        QTest::newRow("position 86") << 136 << "D532N";
        QTest::newRow("last DCS N") << 156 << "D754N";
        QTest::newRow("first DCS I") << 157 << "D023I";
        QTest::newRow("position 85 I") << 241 << "D526I";
        QTest::newRow("last DCS I") << 262 << "D754I";
    }
    void toneTexts() {
        QFETCH(int, index);
        QFETCH(QString, text);
        // The text list is checked to have one text per tone index, so indexing by any tone index
        // stays inside the list.
        QCOMPARE(ToneTexts().size(), kToneCount);
        QCOMPARE(ToneTexts().at(index), text);
    }

    // A set of the texts is as large as the list, so no two indices share a text.
    void toneTextsAreDistinct() {
        const QStringList& texts = ToneTexts();
        QCOMPARE(QSet<QString>(texts.begin(), texts.end()).size(), kToneCount);
    }

    // A tone taken from the list survives CheckToneText in any locale.
    void toneTextsSurviveCheckToneText_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("first");
        QTest::newRow("C") << QLocale::c() << "67.0";
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << "67,0";
    }
    void toneTextsSurviveCheckToneText() {
        QFETCH(QLocale, locale);
        QFETCH(QString, first);
        QLocale::setDefault(locale);
        const QStringList& texts = ToneTexts();
        QCOMPARE(texts.at(1), first);
        for (int i = 1; i < kToneCount; ++i) {
            QCOMPARE(CheckToneText(texts.at(i)), texts.at(i));
        }
    }

    void checkToneText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("below 30") << "12"
                                  << "30.0";
        QTest::newRow("above 290") << "300"
                                   << "290.0";
        QTest::newRow("lower edge") << "30"
                                    << "30.0";
        QTest::newRow("upper edge") << "290"
                                    << "290.0";
        QTest::newRow("plain CTCSS") << "67"
                                     << "67.0";
        QTest::newRow("rounded") << "88.54"
                                 << "88.5";
        QTest::newRow("digit then junk") << "1x"
                                         << "290.0";
        QTest::newRow("lower-case n kept") << "D023n"
                                           << "D023n";
        QTest::newRow("lower-case i kept") << "D754i"
                                           << "D754i";
        QTest::newRow("inverted kept") << "D023I"
                                       << "D023I";
        QTest::newRow("8 is not octal") << "D089N"
                                        << "D777N";
        QTest::newRow("letters") << "abc"
                                 << "D777N";
        QTest::newRow("lower-case d") << "d023N"
                                      << "D777N";
        QTest::newRow("too long") << "D023NN"
                                  << "D777N";
        QTest::newRow("too short") << "D23N"
                                   << "D777N";
        QTest::newRow("wrong suffix") << "D023X"
                                      << "D777N";
        QTest::newRow("leading space") << " 67"
                                       << "D777N";
    }
    void checkToneText() {
        QFETCH(QString, text);
        QFETCH(QString, result);
        QCOMPARE(CheckToneText(text), result);
    }

    // A name keeps a character exactly when it has a code of its own; every other one would
    // come back from the radio as a blank.
    void charToCode_data() {
        QTest::addColumn<QChar>("c");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("storable");
        QTest::newRow("0") << QChar(u'0') << 0 << true;
        QTest::newRow("9") << QChar(u'9') << 9 << true;
        QTest::newRow("space") << QChar(u' ') << 10 << true;
        QTest::newRow("minus") << QChar(u'-') << 11 << true;
        QTest::newRow("star") << QChar(u'*') << 12 << true;
        QTest::newRow("plus") << QChar(u'+') << 13 << true;
        QTest::newRow("A") << QChar(u'A') << 14 << true;
        QTest::newRow("Z") << QChar(u'Z') << 39 << true;
        QTest::newRow("lower-case a") << QChar(u'a') << 10 << false;
        QTest::newRow("point") << QChar(u'.') << 10 << false;
        QTest::newRow("accented") << QChar(u'\u00C9') << 10 << false;
        QTest::newRow("tab") << QChar(u'\t') << 10 << false;
        QTest::newRow("nul") << QChar(u'\0') << 10 << false;
        QTest::newRow("half of a surrogate pair") << QChar(u'\xD83D') << 10 << false;
    }
    void charToCode() {
        QFETCH(QChar, c);
        QFETCH(int, code);
        QFETCH(bool, storable);
        QCOMPARE(int(CharToCode(c)), code);
        QCOMPARE(CanStoreNameChar(c), storable);
    }

    // Codes 0..39 each map to one character that maps back to the same code. A code past that
    // range gives an empty string.
    void codeToChar() {
        for (int code = 0; code < 40; ++code) {
            const QString c = CodeToChar(quint8(code));
            QCOMPARE(c.size(), 1);
            QCOMPARE(int(CharToCode(c.at(0))), code);
        }
        QCOMPARE(CodeToChar(40), QString());
        QCOMPARE(CodeToChar(0xFF), QString());
    }

    // Letters and digits are shown as they are. Every other byte shown here, including minus, NUL
    // and erased 0xFF, is shown as a blank.
    void serialChar_data() {
        QTest::addColumn<int>("byte");
        QTest::addColumn<QString>("text");
        QTest::newRow("upper") << int('K') << "K";
        QTest::newRow("lower") << int('z') << "z";
        QTest::newRow("digit") << int('7') << "7";
        QTest::newRow("erased") << 0xFF << " ";
        QTest::newRow("minus") << int('-') << " ";
        QTest::newRow("nul") << 0 << " ";
        QTest::newRow("high Latin-1 letter") << 0xC9 << " ";
    }
    void serialChar() {
        QFETCH(int, byte);
        QFETCH(QString, text);
        QCOMPARE(SerialChar(quint8(byte)), text);
    }

    // The serial number keeps one byte per character: printable ASCII, punctuation included
    // (SerialChar shows it blank, but it is stored), and nothing beyond.
    void canStoreSerialChar_data() {
        QTest::addColumn<QChar>("c");
        QTest::addColumn<bool>("storable");
        QTest::newRow("upper") << QChar(u'K') << true;
        QTest::newRow("lower") << QChar(u'z') << true;
        QTest::newRow("digit") << QChar(u'7') << true;
        QTest::newRow("blank, the first") << QChar(u' ') << true;
        QTest::newRow("tilde, the last") << QChar(u'~') << true;
        QTest::newRow("minus") << QChar(u'-') << true;
        QTest::newRow("unit separator") << QChar(u'\x1F') << false;
        QTest::newRow("delete") << QChar(u'\x7F') << false;
        QTest::newRow("nul") << QChar(u'\0') << false;
        QTest::newRow("Latin-1 letter") << QChar(u'\u00E9') << false;
        QTest::newRow("CJK") << QChar(u'\u4E2D') << false;
    }
    void canStoreSerialChar() {
        QFETCH(QChar, c);
        QFETCH(bool, storable);
        QCOMPARE(CanStoreSerialChar(c), storable);
    }

    // The seven bytes are the year as a little-endian 16-bit value, then month, day, hour, minute
    // and second. Example: EA 07 is 0x07EA = 2026, and 0E 05 07 is 14:05:07.
    void stamp_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("ordinary") << QByteArray("\xEA\x07\x03\x09\x0E\x05\x07", 7)
                                  << "2026-03-09 14:05:07";
        QTest::newRow("end of year")
            << QByteArray("\xD0\x07\x0C\x1F\x17\x3B\x3B", 7) << "2000-12-31 23:59:59";
    }
    void stamp() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        quint8 dest[7] = {};
        StampTime(dest, text);
        // Encoding and then formatting must reproduce the text, so both directions agree on the
        // byte order.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(dest), 7), bytes);
        QCOMPARE(FormatStamp(dest), text);
    }

    // FormatStamp does no range check on the bytes. Erased bytes print as their raw values, with
    // the year as 0xFFFF = 65535.
    void stampOfErasedBytes() {
        const quint8 erased[7] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
        QCOMPARE(FormatStamp(erased), QStringLiteral("65535-255-255 255:255:255"));
    }

    // The bytes prefilled here must still be there after the throw. That shows StampTime parses
    // the whole text before it writes any byte.
    void malformedStampWritesNothing() {
        quint8 dest[7] = {1, 2, 3, 4, 5, 6, 7};
        QVERIFY_THROWS_EXCEPTION(ConvertError,
                                 StampTime(dest, QStringLiteral("2026-03-09 1x:05:07")));
        const quint8 same[7] = {1, 2, 3, 4, 5, 6, 7};
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(dest), 7),
                 QByteArray(reinterpret_cast<const char*>(same), 7));
    }

    void bytesToText() {
        const quint8 bytes[4] = {'A', ' ', '9', 0xFF};
        // Only the given length is read, so the 0xFF byte is left out here.
        QCOMPARE(BytesToText(bytes, 3), QStringLiteral("A 9"));
        // An erased byte still produces exactly one character, so the length of the text matches
        // the byte count.
        QCOMPARE(BytesToText(bytes, 4).size(), 4);
    }

    // Step codes are in the order 6.25, 12.5, 25, 50, 100, 5 and 10 kHz, while the list is sorted
    // by size. So, for example, code 5 (5 kHz) is list position 0 and code 0 (6.25 kHz) is
    // position 1.
    void stepTables_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("grid");
        QTest::addColumn<double>("kHz");
        QTest::addColumn<int>("listPosition");
        QTest::newRow("6.25") << 0 << kGrid6k25 << 6.25 << 1;
        QTest::newRow("12.5") << 1 << kGrid6k25 << 12.5 << 3;
        QTest::newRow("25") << 2 << kGridEither << 25.0 << 4;
        QTest::newRow("50") << 3 << kGridEither << 50.0 << 5;
        QTest::newRow("100") << 4 << kGridEither << 100.0 << 6;
        QTest::newRow("5") << 5 << kGrid5k << 5.0 << 0;
        QTest::newRow("10") << 6 << kGrid5k << 10.0 << 2;
    }
    void stepTables() {
        QFETCH(int, code);
        QFETCH(int, grid);
        QFETCH(double, kHz);
        QFETCH(int, listPosition);
        QCOMPARE(StepCodeGrid(code), grid);
        QCOMPARE(StepKHz(code), kHz);
        QCOMPARE(StepCodeToList(code), listPosition);
        QCOMPARE(StepListToCode(listPosition), code);
        QCOMPARE(StepListTexts().at(listPosition).trimmed().toDouble(), kHz);
    }

    // Codes and positions outside 0..6 give -1 from all three lookups.
    void stepTablesOutOfRange() {
        for (int bad : {-1, 7, 255}) {
            QCOMPARE(StepCodeGrid(bad), -1);
            QCOMPARE(StepCodeToList(bad), -1);
            QCOMPARE(StepListToCode(bad), -1);
        }
        QCOMPARE(StepListTexts().size(), 7);
        // The list texts are right-aligned to six characters with two decimals, so "  5.00" and
        // "100.00" are the same width.
        QCOMPARE(StepListTexts().at(0), QStringLiteral("  5.00"));
        QCOMPARE(StepListTexts().at(6), QStringLiteral("100.00"));
    }
};

KX5N_TEST_GUILESS_MAIN(TestEncodings)
#include "tst_encodings.moc"
