// The serial numbers a fleet write numbers its radios with, and how a result line names a serial
// field.

#include "CliCommon.h"
#include "SerialNumbers.h"
#include "TestMain.h"

#include <QTest>

using namespace kx5n;
using namespace kx5n::cli;

// These tests call NumberedSerials and SerialShown directly, with no tool process involved.
class TestSerialNumbers : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the first serial and a count. The expected list has that many serials and
    // starts with the first one unchanged.
    void numbered_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("serials");
        // Only the trailing number counts up, and it keeps its zero padding: 0098, 0099, then
        // 0100.
        QTest::newRow("width kept across a carry")
            << "KX0098" << 3 << QStringList{"KX0098", "KX0099", "KX0100"};
        // When the number needs more digits than it had, the serial gets longer: A9 is followed by
        // A10.
        QTest::newRow("a number that outgrows its width grows the text")
            << "A9" << 3 << QStringList{"A9", "A10", "A11"};
        QTest::newRow("digits only") << "999" << 2 << QStringList{"999", "1000"};
        // Digits before the last letter are left alone; only the final 2 of R2D2 goes up.
        QTest::newRow("digits inside the text stay") << "R2D2" << 2 << QStringList{"R2D2", "R2D3"};
        // The result is in upper case even when the first serial is given in lower case.
        QTest::newRow("lower case as the window stores it")
            << "kx-01" << 2 << QStringList{"KX-01", "KX-02"};
        QTest::newRow("a number longer than any integer")
            << "99999999999999" << 2 << QStringList{"99999999999999", "100000000000000"};
        // KX plus 14 digits is 16 characters, so both serials still fit.
        QTest::newRow("the last one just fits")
            << "KX99999999999998" << 2 << QStringList{"KX99999999999998", "KX99999999999999"};
    }
    void numbered() {
        QFETCH(QString, first);
        QFETCH(int, count);
        QFETCH(QStringList, serials);
        QCOMPARE(NumberedSerials(first, count), serials);
    }

    void refused_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("message");
        QTest::newRow("no trailing digits") << "KX" << 2 << "does not end in a number";
        QTest::newRow("digits then a letter") << "0098A" << 2 << "does not end in a number";
        QTest::newRow("empty") << "" << 2 << "does not end in a number";
        // The third serial would be 17 characters. The message names it by its position as port 3,
        // counting from 1.
        QTest::newRow("the third outgrows 16 characters")
            << "KX99999999999998" << 3 << "'KX100000000000000' for port 3 is longer than the 16";
        // A first serial that is already 17 characters is refused even when only one serial is
        // asked for.
        QTest::newRow("already too long") << "KX000000000000001" << 1 << "for port 1";
        QTest::newRow("not ASCII") << QStringLiteral("KX\u00C901") << 2 << "printable ASCII";
        QTest::newRow("a control character") << "KX\t01" << 2 << "printable ASCII";
    }
    // Each refusal must be thrown as a CliError that carries the usage exit code.
    void refused() {
        QFETCH(QString, first);
        QFETCH(int, count);
        QFETCH(QString, message);
        try {
            NumberedSerials(first, count);
            // This line is reached only when NumberedSerials did not throw.
            QFAIL("not refused");
        } catch (const CliError& e) {
            QCOMPARE(e.Code(), int(ExitUsage));
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        }
    }

    void shown_data() {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QString>("shown");
        QTest::newRow("padded") << QByteArray("KX-0098         ") << "KX-0098";
        QTest::newRow("a fresh radio") << QByteArray(16, '\xFF') << "(blank)";
        QTest::newRow("blanks") << QByteArray(16, ' ') << "(blank)";
        // The explicit length 16 is needed because the literal contains a NUL byte. The literal is
        // split after \x1B so that CD is not read as part of that hex escape. The NUL and ESC each
        // show as a space between AB and CD, and the trailing bytes do not show.
        QTest::newRow("bytes no one typed inside") << QByteArray("AB\x00\x1B"
                                                                 "CD\xFF          ",
                                                                 16)
                                                   << "AB  CD";
    }
    void shown() {
        QFETCH(QByteArray, field);
        QFETCH(QString, shown);
        QCOMPARE(SerialShown(field), shown);
    }
};

KX5N_TEST_GUILESS_MAIN(TestSerialNumbers)
#include "tst_serialnumbers.moc"
