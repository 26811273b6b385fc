// Model and band tables: lookups, band texts and the band decoding from the identity block.
#include "Encodings.h"
#include "Errors.h"
#include "MacType.h"
#include "TALL.h"
#include "TestMain.h"

#include <QLocale>
#include <QTest>

#include <cmath>

using namespace kx5n;

namespace {

// Checks the model and band tables and how a band is decoded from the identity block of a TALL
// image. The slots share one TALL, which init resets together with the C locale before every test.
// decodeBand and decodeBandInGermanLocale write a stored band byte at 0x775 and two four-byte
// little-endian frequency counts at 0x778 and 0x77C with PutCount, then call DecodeBand and
// compare the model, band and limit fields it fills in. PutCount stores MHz in units of 6.25 kHz,
// so that 136.2 MHz becomes llround(13620000) / 625 = 21792, and the integer division drops any
// remainder.
void PutCount(TALL& all, int offset, double mhz) {
    const auto units = quint32(std::llround(mhz * 100000.0) / 625);
    for (int i = 0; i < 4; ++i) {
        all.Image[std::size_t(offset + i)] = quint8(units >> (8 * i));
    }
}

} // namespace

// Every slot works on config_, so the tests depend on init running first and share no state across
// them.
class TestMacType : public QObject {
    Q_OBJECT

    TALL config_;

private slots:
    // parseBandText, userBandText and decodeBandInGermanLocale change the default locale, so it is
    // set back to C here before the next test can format or parse with it.
    void init() {
        QLocale::setDefault(QLocale::c());
        config_ = TALL();
    }

    // Band codes run from 0xF0 upwards in table order, and every band text is padded to 12
    // characters. GetNames replaces the list's contents, which is why "stale" is gone afterwards.
    // Two models share the name KX-5N(MHF).
    void registration() {
        QCOMPARE(ProductName(), QStringLiteral("KX-5N"));
        QCOMPARE(VersionText(), QStringLiteral(" V1.3"));
        QVERIFY(config_.SerialEditable);
        QCOMPARE(KnownModels().Count(), 3);
        QCOMPARE(KnownBands().Count(), 7);
        for (int i = 0; i < KnownBands().Count(); ++i) {
            QCOMPARE(KnownBands().Text(i).size(), 12);
            QCOMPARE(KnownBands().Code(i), quint8(0xF0 + i));
        }
        QCOMPARE(KnownBands().Text(0), QStringLiteral(" 27 -  72MHz"));
        QCOMPARE(KnownModels().Items(2)->Bands, QStringList{QStringLiteral("400 - 480MHz")});
        QCOMPARE(KnownModels().Items(0)->Bands.size(), 4);
        QStringList names{QStringLiteral("stale")};
        KnownModels().GetNames(names);
        QCOMPARE(names, (QStringList{QStringLiteral("KX-5N(MHF)"), QStringLiteral("KX-5N(MHF)"),
                                     QStringLiteral("KX-5N(UHF)")}));
    }

    // FindByName on the shared MHF name gives 5N56, the first model. Code lookup is
    // case-sensitive, and an index outside 0..2 yields null instead of throwing.
    void lookups() {
        QCOMPARE(KnownModels().FindByName(QStringLiteral("KX-5N(MHF)"))->Code,
                 QStringLiteral("5N56"));
        QCOMPARE(KnownModels().FindByName(QStringLiteral("KX-5N(UHF)"))->Code,
                 QStringLiteral("5N45"));
        QCOMPARE(KnownModels().FindByCode(QStringLiteral("5N46")), KnownModels().Items(1));
        QVERIFY(!KnownModels().FindByCode(QStringLiteral("5n56")));
        QVERIFY(!KnownModels().FindByName(QStringLiteral("KX-5N")));
        QVERIFY(!KnownModels().Items(3));
        QVERIFY(!KnownModels().Items(-1));
    }

    // Only the model table says which model may use the 5 kHz grid; an unknown code may not.
    void fiveKhzGrid_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("fiveKhz");
        QTest::newRow("5N56") << "5N56" << true;
        QTest::newRow("5N46") << "5N46" << false;
        QTest::newRow("5N45") << "5N45" << false;
        QTest::newRow("unknown") << "5N99" << false;
        QTest::newRow("lower case") << "5n56" << false;
    }
    // The check by code and the check through the configuration must agree, including for a code
    // no model has.
    void fiveKhzGrid() {
        QFETCH(QString, code);
        QFETCH(bool, fiveKhz);
        QCOMPARE(ModelHasFiveKhzGrid(code), fiveKhz);
        config_.ModelCode = code;
        QCOMPARE(HasFiveKhzGrid(config_), fiveKhz);
    }

    void userBand_data() {
        QTest::addColumn<int>("bandCode");
        QTest::addColumn<bool>("user");
        QTest::newRow("standard") << 0xF2 << false;
        QTest::newRow("user limits") << 0xA2 << true;
        QTest::newRow("user limits, band 6") << 0xA6 << true;
        QTest::newRow("other nibble") << 0xB2 << false;
    }
    // Only a high nibble of 0xA marks user limits. The low nibble does not matter here, and 0xB2
    // is a standard code.
    void userBand() {
        QFETCH(int, bandCode);
        QFETCH(bool, user);
        QCOMPARE(IsUserBand(quint8(bandCode)), user);
    }

    void codeOf_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        QTest::newRow("listed") << "134 - 174MHz" << 242;
        QTest::newRow("last") << "400 - 520MHz" << 246;
        // Matching is exact, so without its padding spaces the first band is not found, and an
        // unknown or empty text gives 240 (0xF0), just as this row's expected code does.
        QTest::newRow("leading spaces matter") << "27 - 72MHz" << 240;
        QTest::newRow("unknown") << "136.000 - 170.000MHz" << 240;
        QTest::newRow("empty") << "" << 240;
    }
    void codeOf() {
        QFETCH(QString, text);
        QFETCH(int, code);
        QCOMPARE(int(KnownBands().CodeOf(text)), code);
    }

    void textOf_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("first") << 0xF0 << " 27 -  72MHz";
        QTest::newRow("F2") << 0xF2 << "134 - 174MHz";
        // 0xF7 lies past the seven bands and gets the text of 0xF5. The user code 0xA2 does not
        // pick band 2 either, but also gives the 0xF5 text.
        QTest::newRow("F7 unknown") << 0xF7 << "400 - 480MHz";
        QTest::newRow("user code is not a band code") << 0xA2 << "400 - 480MHz";
    }
    void textOf() {
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(KnownBands().TextOf(quint8(code)), text);
    }

    void parseBandText_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        QTest::newRow("padded") << "C"
                                << " 27 -  72MHz" << 27.0 << 72.0;
        QTest::newRow("standard") << "C"
                                  << "400 - 520MHz" << 400.0 << 520.0;
        QTest::newRow("user") << "C"
                              << "136.200 - 170.000MHz" << 136.2 << 170.0;
        QTest::newRow("no unit") << "C"
                                 << "136 - 170" << 136.0 << 170.0;
        QTest::newRow("German text") << "de_DE"
                                     << "136,200 - 170,000MHz" << 136.2 << 170.0;
        // In de_DE the point is still taken as the decimal mark, so a user band text written in
        // the C locale parses to the same limits.
        QTest::newRow("point is no thousands separator")
            << "de_DE"
            << "136.200 - 170.000MHz" << 136.2 << 170.0;
    }
    // The locale must be set before parsing, because ParseBandText reads numbers in the current
    // default locale.
    void parseBandText() {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QLocale::setDefault(QLocale(locale));
        QFETCH(double, lower);
        QFETCH(double, upper);
        const BandLimits l = ParseBandText(text);
        QCOMPARE(l.Lower, lower);
        QCOMPARE(l.Upper, upper);
    }

    void parseBandTextRejects_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("letters") << "abc - 174MHz";
        QTest::newRow("no dash") << "134 174MHz";
        QTest::newRow("empty upper") << "134 - MHz";
        QTest::newRow("empty") << "";
    }
    // Letters, a missing dash, an empty upper limit and an empty text all throw ConvertError; none
    // of them returns zero limits.
    void parseBandTextRejects() {
        QFETCH(QString, text);
        QVERIFY_THROWS_EXCEPTION(ConvertError, ParseBandText(text));
    }

    void userBandText_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        QTest::addColumn<QString>("text");
        QTest::newRow("C") << "C" << 136.0 << 170.0 << "136.000 - 170.000MHz";
        // Each limit is written with three digits before the point and three after, so 27.5
        // becomes 027.500.
        QTest::newRow("two-digit lower") << "C" << 27.5 << 72.0 << "027.500 - 072.000MHz";
        QTest::newRow("German") << "de_DE" << 136.2 << 170.0 << "136,200 - 170,000MHz";
    }
    void userBandText() {
        QFETCH(QString, locale);
        QFETCH(double, lower);
        QFETCH(double, upper);
        QFETCH(QString, text);
        QLocale::setDefault(QLocale(locale));
        // The comparison after the round trip is exact, so the text must carry every decimal that
        // the limits need.
        QCOMPARE(UserBandText(lower, upper), text);
        // The text must come back as the limits it was made from.
        const BandLimits l = ParseBandText(text);
        QCOMPARE(l.Lower, lower);
        QCOMPARE(l.Upper, upper);
    }

    void decodeBand_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("stored");
        QTest::addColumn<double>("userLower");
        QTest::addColumn<double>("userUpper");
        QTest::addColumn<int>("bandCode");
        QTest::addColumn<QString>("bandText");
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        // User limits are kept only if they rise strictly and lie within the band that the low
        // nibble picks, edges included. Otherwise the code becomes 0xF0 with the same index, and
        // the band's own text and limits are used. Indices beyond 6, and an erased 0xFF byte, fall
        // back to index 5.
        QTest::newRow("user limits kept")
            << "5N56" << 0xA2 << 136.0 << 170.0 << 0xA2 << "136.000 - 170.000MHz" << 136.0 << 170.0;
        QTest::newRow("user limits 136.2")
            << "5N46" << 0xA2 << 136.2 << 170.0 << 0xA2 << "136.200 - 170.000MHz" << 136.2 << 170.0;
        QTest::newRow("band edges are inside")
            << "5N56" << 0xA6 << 400.0 << 520.0 << 0xA6 << "400.000 - 520.000MHz" << 400.0 << 520.0;
        QTest::newRow("upper outside band")
            << "5N56" << 0xA2 << 136.0 << 175.0 << 0xF2 << "134 - 174MHz" << 134.0 << 174.0;
        QTest::newRow("lower outside band")
            << "5N56" << 0xA2 << 133.0 << 170.0 << 0xF2 << "134 - 174MHz" << 134.0 << 174.0;
        QTest::newRow("equal limits")
            << "5N56" << 0xA2 << 150.0 << 150.0 << 0xF2 << "134 - 174MHz" << 134.0 << 174.0;
        QTest::newRow("descending limits")
            << "5N56" << 0xA2 << 170.0 << 136.0 << 0xF2 << "134 - 174MHz" << 134.0 << 174.0;
        QTest::newRow("standard band ignores counts")
            << "5N56" << 0xF3 << 210.0 << 250.0 << 0xF3 << "200 - 260MHz" << 200.0 << 260.0;
        // A high nibble other than 0xA is read as a standard band, so 0x04 decodes as 0xF4.
        QTest::newRow("other high nibble is standard")
            << "5N56" << 0x04 << 0.0 << 0.0 << 0xF4 << "320 - 400MHz" << 320.0 << 400.0;
        QTest::newRow("index 7 falls back to 5")
            << "5N56" << 0xF7 << 0.0 << 0.0 << 0xF5 << "400 - 480MHz" << 400.0 << 480.0;
        QTest::newRow("index 15 with user flag falls back to 5")
            << "5N46" << 0xAF << 410.0 << 470.0 << 0xA5 << "410.000 - 470.000MHz" << 410.0 << 470.0;
        QTest::newRow("erased byte")
            << "5N56" << 0xFF << 0.0 << 0.0 << 0xF5 << "400 - 480MHz" << 400.0 << 480.0;
        // The UHF model 5N45 is always put on index 5, 400 - 480 MHz. It keeps the 0xA flag, but
        // then its user limits must lie inside that band.
        QTest::newRow("UHF ignores a MHF band")
            << "5N45" << 0xF2 << 0.0 << 0.0 << 0xF5 << "400 - 480MHz" << 400.0 << 480.0;
        QTest::newRow("UHF keeps the user flag")
            << "5N45" << 0xA2 << 410.0 << 470.0 << 0xA5 << "410.000 - 470.000MHz" << 410.0 << 470.0;
        QTest::newRow("UHF user limits checked against 400-480")
            << "5N45" << 0xA2 << 136.0 << 170.0 << 0xF5 << "400 - 480MHz" << 400.0 << 480.0;
    }
    void decodeBand() {
        QFETCH(QString, code);
        QFETCH(int, stored);
        QFETCH(double, userLower);
        QFETCH(double, userUpper);
        QFETCH(int, bandCode);
        QFETCH(QString, bandText);
        QFETCH(double, lower);
        QFETCH(double, upper);

        // The band byte and both counts are written before DecodeBand, because it reads them all
        // from the image.
        config_.Image[0x775] = quint8(stored);
        PutCount(config_, 0x778, userLower);
        PutCount(config_, 0x77C, userUpper);
        // Besides the band, DecodeBand fills in the model code, model, name and the channel count
        // of 108.
        DecodeBand(config_, code);

        QCOMPARE(config_.ModelCode, code);
        QCOMPARE(config_.Model, KnownModels().FindByCode(code));
        QCOMPARE(config_.ModelName, config_.Model->Name);
        QCOMPARE(config_.ChannelCount, 108);
        QCOMPARE(int(config_.BandCode), bandCode);
        QCOMPARE(config_.BandText, bandText);
        QCOMPARE(config_.LowerLimit, lower);
        QCOMPARE(config_.UpperLimit, upper);
    }

    // In the German locale the stored 136.2 and 170.0 must come out as a text with decimal commas
    // and still parse back to the exact limits.
    void decodeBandInGermanLocale() {
        // The user band text follows the locale and must still give the limits back.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        config_.Image[0x775] = 0xA2;
        PutCount(config_, 0x778, 136.2);
        PutCount(config_, 0x77C, 170.0);
        DecodeBand(config_, QStringLiteral("5N56"));
        QCOMPARE(int(config_.BandCode), 0xA2);
        QCOMPARE(config_.BandText, QStringLiteral("136,200 - 170,000MHz"));
        QCOMPARE(config_.LowerLimit, 136.2);
        QCOMPARE(config_.UpperLimit, 170.0);
    }

    // The first call passes false and 240, yet the band comes out as 0xF2 with LowerLimit left at
    // 0.0. So the band text decides a standard band, and the limits are filled in only when the
    // last argument is true.
    void selectModelBand() {
        // As at start-up: the default band, limits set by the caller afterwards.
        const TMacType* first = KnownModels().Items(0);
        SelectModelBand(config_, first->Code, first->DefaultBand, 240, false);
        QCOMPARE(config_.ModelCode, QStringLiteral("5N56"));
        QCOMPARE(int(config_.BandCode), 0xF2);
        QCOMPARE(config_.BandText, QStringLiteral("134 - 174MHz"));
        QCOMPARE(config_.LowerLimit, 0.0);

        // As the model dialog does for user-defined limits.
        SelectModelBand(config_, QStringLiteral("5N46"), QStringLiteral("140.000 - 150.000MHz"),
                        0xA2, true);
        QCOMPARE(config_.ModelCode, QStringLiteral("5N46"));
        QCOMPARE(int(config_.BandCode), 0xA2);
        QCOMPARE(config_.BandText, QStringLiteral("140.000 - 150.000MHz"));
        QCOMPARE(config_.LowerLimit, 140.0);
        QCOMPARE(config_.UpperLimit, 150.0);

        // No text: the band comes from the code's index.
        SelectModelBand(config_, QStringLiteral("5N45"), QString(), 0xF5, true);
        QCOMPARE(config_.BandText, QStringLiteral("400 - 480MHz"));
        QCOMPARE(config_.LowerLimit, 400.0);
        QCOMPARE(config_.UpperLimit, 480.0);
    }

    // The first call sets a known state. A band text that cannot be parsed throws ConvertError,
    // and an unknown model code throws Error. After both, the earlier model, band and limits must
    // still be in place, so neither call may change the configuration before it fails.
    void selectModelBandRejectsWithoutChange() {
        SelectModelBand(config_, QStringLiteral("5N56"), QStringLiteral("134 - 174MHz"), 0xF2,
                        true);
        QVERIFY_THROWS_EXCEPTION(ConvertError,
                                 SelectModelBand(config_, QStringLiteral("5N45"),
                                                 QStringLiteral("x - yMHz"), 0xA5, true));
        QVERIFY_THROWS_EXCEPTION(Error,
                                 SelectModelBand(config_, QStringLiteral("9999"),
                                                 QStringLiteral("134 - 174MHz"), 0xF2, true));
        QCOMPARE(config_.ModelCode, QStringLiteral("5N56"));
        QCOMPARE(int(config_.BandCode), 0xF2);
        QCOMPARE(config_.UpperLimit, 174.0);
    }
};

KX5N_TEST_GUILESS_MAIN(TestMacType)
#include "tst_mactype.moc"
