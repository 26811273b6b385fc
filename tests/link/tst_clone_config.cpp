// Where the exchange meets the configuration: what a write takes from it at Ok, and what a
// completed read and a write's stamp leave in it. Every host goes through these functions.

#include "CloneConfig.h"
#include "CloneRig.h"
#include "CloneSession.h"
#include "ProgramStart.h"
#include "SerialTransport.h"
#include "TestClock.h"
#include "TestMain.h"

#include <QTest>

#include <memory>

using namespace kx5n;
using namespace kx5n::testing;

namespace {

using Image = std::array<quint8, kImageSize>;

QByteArray Part(const Image& image, int from, int size) {
    return QByteArray(reinterpret_cast<const char*>(image.data()) + from, size);
}

// A port that opens and takes every write; nothing ever answers.
class SilentTransport : public ISerialTransport {
public:
    bool Open(const QString&, PortOpenError*) override {
        open_ = true;
        return true;
    }
    void Close() override { open_ = false; }
    bool IsOpen() const override { return open_; }
    void Clear() override {}
    bool Write(const QByteArray&) override { return open_; }
    QByteArray ReadAll() override { return {}; }
    bool OutputDrained() override { return true; }

private:
    bool open_ = false;
};

} // namespace

class TestCloneConfig : public QObject {
    Q_OBJECT

private slots:
    void init() {
        config_ = TALL();
        StartNewConfiguration(config_, test::kTestTime);
    }

    void takeWriteSource_data();
    void takeWriteSource();
    void storeWriteStamp_data();
    void storeWriteStamp();
    void storeReceivedImage_data();
    void storeReceivedImage();
    void okTakesTheDataOnlyWhenAnAttemptStarts();

private:
    TALL config_; // the configuration the exchange meets
};

void TestCloneConfig::takeWriteSource_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("band");
    QTest::addColumn<int>("bandCode");
    QTest::newRow("5N46 in 134 - 174MHz") << "5N46"
                                          << "134 - 174MHz" << 0xF2;
    QTest::newRow("5N56 in 400 - 520MHz") << "5N56"
                                          << "400 - 520MHz" << 0xF6;
}

// WriteIdentity runs on the configuration itself (the block stays there), and the source is the
// image as it then is, with the loaded model and band.
void TestCloneConfig::takeWriteSource() {
    QFETCH(QString, code);
    QFETCH(QString, band);
    QFETCH(int, bandCode);
    SelectModelBand(config_, code, band, quint8(bandCode), true);
    std::fill_n(config_.Image.begin() + kIdentityBase, kBlockSize, quint8(0xEE));
    config_.Modified = false;

    const WriteSource source = TakeWriteSource(config_);

    const QByteArray identity = QByteArrayLiteral("P") + code.toLatin1() + char(bandCode);
    QCOMPARE(Part(config_.Image, kIdentityBase, 6), identity);
    QVERIFY(source.Image == config_.Image);
    QCOMPARE(source.ModelCode, code);
    QCOMPARE(source.ChannelCount, 108);
    QCOMPARE(int(source.BandCode), bandCode);
    QVERIFY(!config_.Modified);
}

void TestCloneConfig::storeWriteStamp_data() {
    QTest::addColumn<bool>("modified");
    QTest::newRow("unmodified data") << false;
    QTest::newRow("modified data") << true;
}

// The seven stamp bytes and nothing else; whether the data counts as changed is not the
// write's business.
void TestCloneConfig::storeWriteStamp() {
    QFETCH(bool, modified);
    config_.Modified = modified;
    Image expected = config_.Image;
    const QByteArray stamp = QByteArrayLiteral("\xEA\x07\x03\x04\x05\x06\x07");
    std::copy(stamp.begin(), stamp.end(), expected.begin() + kStampBase);

    StoreWriteStamp(config_, stamp);

    QVERIFY(config_.Image == expected);
    QCOMPARE(config_.Modified, modified);
}

void TestCloneConfig::storeReceivedImage_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("imageBand"); // the band code byte in the image's identity block
    QTest::addColumn<int>("bandCode");  // the band made current
    QTest::newRow("the band the image names") << "5N46" << 0xF4 << 0xF4;
    // The UHF model has one band, whatever its image says.
    QTest::newRow("the UHF model") << "5N45" << 0xF2 << 0xF5;
}

// The radio's 2032 bytes over the image, the file-only block kept; model and band from the
// image made current, settings forced into range, Modified set.
void TestCloneConfig::storeReceivedImage() {
    QFETCH(QString, code);
    QFETCH(int, imageBand);
    QFETCH(int, bandCode);
    std::fill(config_.Image.begin() + kRadioSize, config_.Image.end(), quint8(0xA5));
    const Image before = config_.Image;
    config_.Modified = false;
    QByteArray radio(kRadioSize, '\0');
    for (int i = 0; i < kRadioSize; ++i) {
        radio[i] = char((i * 13 + i / 16) & 0xFF);
    }
    for (const SettingRule* rule = SettingRules(); rule != SettingRules() + kSettingsSize; ++rule) {
        radio[rule->Offset] = char(rule->Default); // in range: kept as it came
    }
    const SettingRule& forced = SettingRules()[0];
    radio[forced.Offset] = char(forced.Max + 1);
    radio[kIdentityBase + 5] = char(imageBand);

    StoreReceivedImage(config_, radio, code);

    QByteArray expected = radio;
    expected[forced.Offset] = char(forced.Default);
    QCOMPARE(Part(config_.Image, 0, kRadioSize), expected);
    QCOMPARE(Part(config_.Image, kRadioSize, kImageSize - kRadioSize),
             Part(before, kRadioSize, kImageSize - kRadioSize));
    QCOMPARE(config_.ModelCode, code);
    QVERIFY(config_.Model != nullptr && config_.Model == KnownModels().FindByCode(code));
    QCOMPARE(int(config_.BandCode), bandCode);
    QVERIFY(config_.Modified);
}

// A write's data is taken when Ok starts an attempt, and a second Ok while it runs leaves the
// configuration alone: the identity block shows which.
void TestCloneConfig::okTakesTheDataOnlyWhenAnAttemptStarts() {
    CloneSession session(CloneDirection::Write, std::make_unique<SilentTransport>(),
                         test::TestClock());
    QVERIFY(session.OpenPort(QStringLiteral("/dev/ttyKX")));
    std::fill_n(config_.Image.begin() + kIdentityBase, kBlockSize, quint8(0xEE));

    StartOnConfiguration(session, config_);
    QVERIFY(session.Busy());
    QCOMPARE(config_.Image[kIdentityBase], quint8('P'));

    config_.Image[kIdentityBase] = 0xEE;
    StartOnConfiguration(session, config_);
    QCOMPARE(config_.Image[kIdentityBase], quint8(0xEE));
}

KX5N_TEST_GUILESS_MAIN(TestCloneConfig)
#include "tst_clone_config.moc"
