// The radio identity helpers: serial number storage and user-defined band limits.

#include "ImageCodec.h"
#include "RadioInfo.h"
#include "TALL.h"
#include "TestMain.h"

#include <QLocale>
#include <QTest>

#include <cmath>
#include <limits>

using namespace kx5n;

// Tests of the serial number field, the write stamp and user band limits. They all share config_,
// which init resets before each test.
class TestRadioInfo : public QObject {
    Q_OBJECT

    TALL config_;

private slots:
    // Runs once before all tests. It makes the C locale the default, so formatting that goes
    // through the default QLocale uses '.' as the decimal point, as the band texts below expect.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // Runs before every test: the whole image is filled with 0xFF, nothing is marked modified, and
    // the serial may be edited.
    void init() {
        config_.Image.fill(0xFF);
        config_.Modified = false;
        config_.SerialEditable = true;
    }

    // A serial field of all 0xFF bytes is shown as 16 blanks.
    void freshSerialShowsBlanks() { QCOMPARE(SerialText(config_), QString(16, QLatin1Char(' '))); }

    void storeSerial_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        // Short text is padded with spaces to the full field of 16 bytes.
        QTest::newRow("short text is padded")
            << "AB12" << QByteArray("AB12            ") << "AB12            ";
        // Text beyond 16 characters is cut off.
        QTest::newRow("long text is cut")
            << "0123456789ABCDEFGH" << QByteArray("0123456789ABCDEF") << "0123456789ABCDEF";
        // '-' and '.' are stored as typed, but SerialText shows only letters and digits, so they
        // appear as blanks; lower-case 'c' is kept.
        QTest::newRow("punctuation is kept but shown blank")
            << "A-B.c" << QByteArray("A-B.c           ") << "A B c           ";
        // Each character beyond ASCII becomes one blank byte: é and 中 give two spaces.
        QTest::newRow("characters beyond ASCII become blanks")
            << QStringLiteral("X\u00e9\u4e2dY") << QByteArray("X  Y            ")
            << "X  Y            ";
        // Tab and DEL are stored as blanks.
        QTest::newRow("control characters become blanks")
            << QStringLiteral("A\tB\u007F") << QByteArray("A B             ") << "A B             ";
        QTest::newRow("empty text clears") << "" << QByteArray(16, ' ') << QString(16, ' ');
    }
    void storeSerial() {
        QFETCH(QString, typed);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        // Marker bytes just outside the field prove that StoreSerial writes exactly kSerialSize
        // bytes and touches no neighbour.
        config_.Image[kSerialBase - 1] = 0x11;
        config_.Image[kSerialBase + kSerialSize] = 0x22;
        QVERIFY(StoreSerial(config_, typed));
        const QByteArray stored(reinterpret_cast<const char*>(config_.Image.data() + kSerialBase),
                                kSerialSize);
        QCOMPARE(stored, bytes);
        QCOMPARE(SerialText(config_), shown);
        QVERIFY(config_.Modified);
        // The neighbours, the identity block and the write stamp, stay as they were.
        QCOMPARE(config_.Image[kSerialBase - 1], quint8(0x11));
        QCOMPARE(config_.Image[kSerialBase + kSerialSize], quint8(0x22));
    }

    // When the serial is not editable, StoreSerial returns false, the image keeps its 0xFF, and
    // Modified stays false.
    void serialNotEditableStoresNothing() {
        config_.SerialEditable = false;
        QVERIFY(!StoreSerial(config_, QStringLiteral("ABC")));
        QCOMPARE(config_.Image[kSerialBase], quint8(0xFF));
        QVERIFY(!config_.Modified);
    }

    void writeTimeReadsTheStamp() {
        // The stamp is the year in two bytes, low byte first, then month, day, hour, minute and
        // second in one byte each.
        const quint8 stamp[7] = {0xEA, 0x07, 3, 9, 14, 5, 7};
        std::copy(stamp, stamp + 7, config_.Image.begin() + kStampBase);
        QCOMPARE(WriteTimeText(config_), QStringLiteral("2026-03-09 14:05:07"));
    }

    // Each row gives a band text and two limits. If accepted, the row also gives the band code and
    // the text MakeUserBand must produce; otherwise code and text are unused.
    void userBand_data() {
        QTest::addColumn<QString>("band");
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        const QString vhf = QStringLiteral("134 - 174MHz");
        // The band code follows the band text, and the limits are shown with three decimals.
        QTest::newRow("inside") << vhf << 140.0 << 150.0 << true << 0xA2 << "140.000 - 150.000MHz";
        QTest::newRow("decimal limits")
            << vhf << 136.2 << 170.0 << true << 0xA2 << "136.200 - 170.000MHz";
        QTest::newRow("the band's own edges")
            << vhf << 134.0 << 174.0 << true << 0xA2 << "134.000 - 174.000MHz";
        // A different band text gives a different band code.
        QTest::newRow("other band index")
            << "400 - 520MHz" << 410.0 << 450.0 << true << 0xA6 << "410.000 - 450.000MHz";
        // 133.9996 rounds to 134.000, so it is judged by its three-decimal value and accepted,
        // although it lies just below the band.
        QTest::newRow("judged as the text shows it")
            << vhf << 133.9996 << 150.0 << true << 0xA2 << "134.000 - 150.000MHz";
        // Each limit must lie within the band, and lower must be strictly below upper.
        QTest::newRow("lower below the band") << vhf << 133.9 << 150.0 << false << 0 << "";
        QTest::newRow("upper above the band") << vhf << 140.0 << 174.5 << false << 0 << "";
        QTest::newRow("descending") << vhf << 150.0 << 140.0 << false << 0 << "";
        QTest::newRow("equal") << vhf << 150.0 << 150.0 << false << 0 << "";
        // These limits differ even at three decimals but are still refused, as the row name says,
        // for lying within one identity step.
        QTest::newRow("inside one identity step") << vhf << 140.001 << 140.004 << false << 0 << "";
        // A band text that is not one of the known bands gives no result.
        QTest::newRow("no such band") << "100 - 200MHz" << 140.0 << 150.0 << false << 0 << "";
        // NaN fails every comparison and must be refused.
        QTest::newRow("not a number")
            << vhf << std::numeric_limits<double>::quiet_NaN() << 150.0 << false << 0 << "";
    }
    void userBand() {
        QFETCH(QString, band);
        QFETCH(double, lower);
        QFETCH(double, upper);
        QFETCH(bool, accepted);
        QFETCH(int, code);
        QFETCH(QString, text);
        const std::optional<UserBand> user = MakeUserBand(band, lower, upper);
        QCOMPARE(user.has_value(), accepted);
        if (accepted) {
            QCOMPARE(int(user->BandCode), code);
            QCOMPARE(user->BandText, text);
        }
    }

    // What the dialog makes must survive the identity block: a file saved with these limits
    // opens with the same band.
    void userBandSurvivesTheIdentityBlock_data() {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("band");
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        QTest::newRow("5N56 136.2-170") << "5N56"
                                        << "134 - 174MHz" << 136.2 << 170.0;
        QTest::newRow("5N46 410-450") << "5N46"
                                      << "400 - 520MHz" << 410.0 << 450.0;
        QTest::newRow("5N45 420.5-430") << "5N45"
                                        << "400 - 480MHz" << 420.5 << 430.0;
    }
    // SelectModelBand sets the limits, and WriteIdentity encodes them into the image. The band
    // code and text are then cleared, so a match after DecodeBand shows they were read back from
    // the image.
    void userBandSurvivesTheIdentityBlock() {
        QFETCH(QString, model);
        QFETCH(QString, band);
        QFETCH(double, lower);
        QFETCH(double, upper);
        const std::optional<UserBand> user = MakeUserBand(band, lower, upper);
        QVERIFY(user);
        SelectModelBand(config_, model, user->BandText, user->BandCode, true);
        QCOMPARE(config_.LowerLimit, lower);
        QCOMPARE(config_.UpperLimit, upper);
        WriteIdentity(config_);
        config_.BandCode = 0;
        config_.BandText.clear();
        DecodeBand(config_, model);
        QCOMPARE(int(config_.BandCode), int(user->BandCode));
        QCOMPARE(config_.BandText, user->BandText);
        QCOMPARE(config_.LowerLimit, lower);
        QCOMPARE(config_.UpperLimit, upper);
    }

    void clampToBand_data() {
        QTest::addColumn<double>("typed");
        QTest::addColumn<double>("kept");
        // A value below the band becomes its lower edge, 134, and one above becomes its upper
        // edge, 174.
        QTest::newRow("below") << 100.0 << 134.0;
        QTest::newRow("above") << 180.0 << 174.0;
        QTest::newRow("inside") << 150.0 << 150.0;
    }
    void clampToBand() {
        QFETCH(double, typed);
        QFETCH(double, kept);
        QCOMPARE(ClampToBand(QStringLiteral("134 - 174MHz"), typed), kept);
    }
};

KX5N_TEST_GUILESS_MAIN(TestRadioInfo)
#include "tst_radioinfo.moc"
