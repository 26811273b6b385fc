// What one configuration is for undo: which part a changed byte belongs to, and an action that
// throws leaving every byte and flag as it found them.
#include "ConfigState.h"
#include "Errors.h"
#include "ImageCodec.h"
#include "ProgramStart.h"
#include "TALL.h"
#include "TestClock.h"
#include "TestMain.h"

#include <QTest>

using namespace kx5n;

// The slots share one configuration and the state taken from it once in initTestCase;
// changeNamesThePart and modelChangeIsIdentity work on copies of base_, and only the last slot
// writes to config_.
class TestConfigState : public QObject {
    Q_OBJECT

    TALL config_;

    TConfigState base_;

private slots:
    void initTestCase() {
        StartNewConfiguration(config_, test::kTestTime);
        base_ = TConfigState::Of(config_);
    }

    // Each row flips one byte and names the parts expected to report it: channels by number, FM
    // entries by index, and the settings and identity flags.
    void changeNamesThePart_data() {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QList<int>>("channels");
        QTest::addColumn<QList<int>>("fm");
        QTest::addColumn<bool>("settings");
        QTest::addColumn<bool>("identity");
        const QList<int> none;
        QTest::newRow("channel 1 record") << 0x010 << QList<int>{1} << none << false << false;
        // Channel records are 16 bytes at n * 16, as channel 1 at 0x010 shows, so 108 * 16 + 15 is
        // the last byte of channel 108.
        QTest::newRow("channel 108 name")
            << 108 * 16 + 15 << QList<int>{108} << none << false << false;
        QTest::newRow("frequency channel")
            << kVfoChannel * 16 << QList<int>{kVfoChannel} << none << false << false;
        QTest::newRow("empty byte of 9..16")
            << kEmptyMap + 1 << QList<int>{9, 10, 11, 12, 13, 14, 15, 16} << none << false << false;
        // Map bytes cover eight channels each, so byte 13 starts at channel 105; of its bits the
        // expected list keeps 105 to 108 and the frequency channel.
        QTest::newRow("scan byte of 105..108, 110")
            << kScanMap + 13 << QList<int>{105, 106, 107, 108, kVfoChannel} << none << false
            << false;
        // FM entries are two bytes each from kFmBase, as the FM current row shows, so byte 7 falls
        // in entry 3 (bytes 6 and 7).
        QTest::newRow("FM channel 3") << kFmBase + 7 << none << QList<int>{3} << false << false;
        QTest::newRow("FM current")
            << kFmBase + 2 * kFmCurrent << none << QList<int>{kFmCurrent} << false << false;
        QTest::newRow("FM empty bits 16..19")
            << kFmEmptyMap + 2 << none << QList<int>{16, 17, 18, 19} << false << false;
        QTest::newRow("settings byte") << kSettingsBase + 31 << none << none << true << false;
        QTest::newRow("serial number") << kSerialBase << none << none << false << true;
        QTest::newRow("write time") << kStampBase + 6 << none << none << false << true;
        QTest::newRow("unused byte") << 0x71A << none << none << false << false;
        QTest::newRow("file-only block") << kFileOnlyBase << none << none << false << false;
    }
    void changeNamesThePart() {
        QFETCH(int, offset);
        QFETCH(QList<int>, channels);
        QFETCH(QList<int>, fm);
        QFETCH(bool, settings);
        QFETCH(bool, identity);
        TConfigState after = base_;
        // XOR with 0xFF changes the byte whatever it held, so every row is a real change.
        after.Image[std::size_t(offset)] ^= 0xFF;
        const TConfigChange change = ChangeBetween(base_, after);
        QVERIFY(change.Any);
        QCOMPARE(change.Channels, channels);
        QCOMPARE(change.FmChannels, fm);
        QCOMPARE(change.Settings, settings);
        QCOMPARE(change.Identity, identity);
        QVERIFY(!ChangeBetween(base_, base_).Any);
    }

    void modelChangeIsIdentity() {
        TConfigState after = base_;
        // Only the lower limit changes; it must count as identity, with no channel named.
        after.LowerLimit += 1;
        const TConfigChange change = ChangeBetween(base_, after);
        QVERIFY(change.Any && change.Identity && change.Channels.isEmpty());
    }

    void throwingActionPutsEverythingBack() {
        // Reset config_ to base_ and clear Modified, so the checks after the throw can only pass
        // if RunAtomically restored both.
        base_.ApplyTo(config_);
        config_.Modified = false;
        QVERIFY_THROWS_EXCEPTION(
            ConvertError, RunAtomically(config_, [this] {
                SetChannelField(config_, 1, fcRxFreq, QStringLiteral("145.50000"));
                SelectModelBand(config_, KnownModels().Items(2)->Code, QString(), 0xF5, true);
                config_.Modified = true;
                // The throw comes after the channel, the model and the flag have all changed, so
                // each must be put back; RunAtomically lets the ConvertError through to the
                // caller.
                throw ConvertError(QStringLiteral("refused"));
            }));
        QVERIFY(TConfigState::Of(config_) == base_);
        QVERIFY(!config_.Modified);
    }
};

KX5N_TEST_GUILESS_MAIN(TestConfigState)
#include "tst_configstate.moc"
