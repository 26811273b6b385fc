// The FM window's frequency check: clamping, the 25 kHz raster and texts that are no number.

#include "FmCheck.h"
#include "TestMain.h"

#include <QLocale>
#include <QTest>

using namespace kx5n;

class TestFmCheck : public QObject {
    Q_OBJECT
private slots:
    // Pins the C locale so that the typed texts with a dot and the five-decimal texts that come
    // back read the same on every machine.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // Each row gives the typed text, the text stored back and both flags. The band runs from 76 to
    // 108 MHz on a 25 kHz raster, and a tie rounds down: 88.1125 is exactly 88.1 plus 12.5 kHz and
    // stays 88.1, while 88.11251 goes to 88.125.
    void check_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("outRange");
        QTest::addColumn<bool>("clamped");
        QTest::newRow("on the raster") << "88.1"
                                       << "88.10000" << false << false;
        QTest::newRow("exactly half a step rounds down") << "88.1125"
                                                         << "88.10000" << false << false;
        QTest::newRow("just over half a step rounds up") << "88.11251"
                                                         << "88.12500" << false << false;
        QTest::newRow("over half rounds up") << "88.115"
                                             << "88.12500" << false << false;
        QTest::newRow("below half rounds down") << "88.11"
                                                << "88.10000" << false << false;
        QTest::newRow("above the band clamps") << "120"
                                               << "108.00000" << false << true;
        QTest::newRow("below the band clamps") << "50"
                                               << "76.00000" << false << true;
        QTest::newRow("negative clamps") << "-5"
                                         << "76.00000" << false << true;
        // 1e300 must clamp to the upper edge rather than overflow when it is counted in raster
        // steps.
        QTest::newRow("huge value does not overflow") << "1e300"
                                                      << "108.00000" << false << true;
        QTest::newRow("lower edge") << "76"
                                    << "76.00000" << false << false;
        QTest::newRow("just above the band clamps") << "108.001"
                                                    << "108.00000" << false << true;
        QTest::newRow("upper edge") << "108"
                                    << "108.00000" << false << false;
        QTest::newRow("surrounding blanks") << " 99.5 "
                                            << "99.50000" << false << false;
        // A text that is no number sets OutRange, leaves Clamped false and comes back as the lower
        // edge.
        QTest::newRow("letters") << "abc"
                                 << "76.00000" << true << false;
        QTest::newRow("two decimal points") << "88.1.1"
                                            << "76.00000" << true << false;
        QTest::newRow("empty") << ""
                               << "76.00000" << true << false;
        // nan and inf parse as doubles, yet they count as no number rather than as values to
        // clamp.
        QTest::newRow("nan is no frequency") << "nan"
                                             << "76.00000" << true << false;
        QTest::newRow("inf is no frequency") << "inf"
                                             << "76.00000" << true << false;
    }
    // Runs CheckFmFrequency once per row and compares the text and both flags.
    void check() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(bool, outRange);
        QFETCH(bool, clamped);
        const FmCheckResult result = CheckFmFrequency(typed);
        QCOMPARE(result.Text, stored);
        QCOMPARE(result.OutRange, outRange);
        QCOMPARE(result.Clamped, clamped);
    }
};

KX5N_TEST_GUILESS_MAIN(TestFmCheck)
#include "tst_fmcheck.moc"
