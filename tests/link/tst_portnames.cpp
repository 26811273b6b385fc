// The stable name of a port: the by-id link that leads to the device, through any chain of
// links, and nothing for a device that no link names. The device a port name opens: a bare name
// in /dev, a name with a '/' the path it is, from the working folder.

#include "Errors.h"
#include "PortProbe.h"
#include "TestMain.h"

#include <QDir>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kx5n;

// Lets TPortDetails values be carried in the detailsLine data column.
Q_DECLARE_METATYPE(kx5n::TPortDetails)

class TestPortNames : public QObject {
    Q_OBJECT
private slots:
    void stableName() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("by-id")));
        const QString byId = dir.filePath(QStringLiteral("by-id"));
        // Makes an empty file for a device name and returns its path, or an empty string if the
        // file could not be created, so a failed creation shows up in the comparisons below.
        const auto device = [&](const char* name) {
            const QString path = dir.filePath(QLatin1String(name));
            QFile f(path);
            return f.open(QIODevice::WriteOnly) ? path : QString();
        };
        const QString usb0 = device("ttyUSB0");
        const QString usb1 = device("ttyUSB1");
        const QString other = device("ttyS0");
        const QString cable = byId + QStringLiteral("/usb-Maker_Cable_A1B2-if00-port0");
        // A relative link target is resolved from the by-id folder, so ../ttyUSB1 leads to the
        // ttyUSB1 beside it. The other adapter's link uses an absolute path, so both kinds of
        // target are covered.
        QVERIFY(QFile::link(QStringLiteral("../ttyUSB1"), cable));
        QVERIFY(QFile::link(usb0, byId + QStringLiteral("/usb-Other_Adapter_Z9-if00-port0")));
        // A link to the device, as a user may type it, leads to the same stable name.
        const QString typed = dir.filePath(QStringLiteral("radio"));
        QVERIFY(QFile::link(usb1, typed));

        QCOMPARE(StablePortName(usb1, byId), cable);
        QCOMPARE(StablePortName(typed, byId), cable);
        QCOMPARE(StablePortName(usb0, byId),
                 byId + QStringLiteral("/usb-Other_Adapter_Z9-if00-port0"));
        // ttyS0 has no by-id link and the missing path has no device, so both give an empty name.
        QCOMPARE(StablePortName(other, byId), QString());
        QCOMPARE(StablePortName(dir.filePath(QStringLiteral("missing")), byId), QString());
    }

    void portDevice_data() {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("device"); // <cwd> stands for the working folder
        QTest::newRow("device name") << "ttyUSB0"
                                     << "/dev/ttyUSB0";
        // Blanks around a bare name are trimmed before /dev is put in front.
        QTest::newRow("device name among blanks") << " ttyS1 "
                                                  << "/dev/ttyS1";
        QTest::newRow("absolute path") << "/dev/serial/by-id/usb-Cable-if00-port0"
                                       << "/dev/serial/by-id/usb-Cable-if00-port0";
        // Relative names are resolved against the working folder and come back cleaned, without ./
        // or .., as the <parent> row shows.
        QTest::newRow("from the working folder") << "./radio"
                                                 << "<cwd>/radio";
        QTest::newRow("in a folder below the working folder") << "links/radio"
                                                              << "<cwd>/links/radio";
        QTest::newRow("beside the working folder") << "../radio"
                                                   << "<parent>/radio";
    }
    void portDevice() {
        QFETCH(QString, port);
        QFETCH(QString, device);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("work")));
        // canonicalPath resolves any link in the temporary folder's path, so the working folder
        // set below is the same path the expectation uses.
        const QString parent = QDir(dir.path()).canonicalPath();
        const QString work = parent + QStringLiteral("/work");
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(work));
        const QString opened = PortDevice(port);
        // The old working folder is restored before the comparison, since a failing QCOMPARE
        // returns from the function and would leave the later tests in the temporary folder.
        QVERIFY(QDir::setCurrent(before));
        QCOMPARE(opened, device.replace(QStringLiteral("<cwd>"), work)
                             .replace(QStringLiteral("<parent>"), parent));
    }
    void portDeviceOfNoName() {
        // A name of blanks only is empty once trimmed, and PortDevice throws ConvertError for it.
        QVERIFY_THROWS_EXCEPTION(ConvertError, PortDevice(QStringLiteral("  ")));
    }

    void detailsLine_data() {
        QTest::addColumn<TPortDetails>("port");
        QTest::addColumn<QString>("line");
        TPortDetails usb;
        usb.Name = QStringLiteral("ttyUSB0");
        usb.StableName = QStringLiteral("/dev/serial/by-id/usb-Maker_Cable_A1-if00-port0");
        usb.HasIds = true;
        usb.VendorId = 0x0403;
        usb.ProductId = 0x6001;
        usb.Vendor = QStringLiteral("Maker");
        usb.Product = QStringLiteral("Cable");
        usb.SerialNumber = QStringLiteral("A1");
        TPortDetails plain;
        plain.Name = QStringLiteral("ttyS0");
        // Fields are joined by two spaces: the name, the stable name, the vendor and product IDs
        // as four hex digits, the vendor, the product, and the serial number after the word
        // serial.
        QTest::newRow("USB adapter")
            << usb
            << "ttyUSB0  /dev/serial/by-id/usb-Maker_Cable_A1-if00-port0  0403:6001  Maker  Cable  "
               "serial A1";
        // A port with only a name gives the name alone, with no separators for the empty fields.
        QTest::newRow("a port the system knows nothing of") << plain << "ttyS0";
    }
    void detailsLine() {
        QFETCH(TPortDetails, port);
        QFETCH(QString, line);
        QCOMPARE(PortDetailsText(port), line);
    }
};

KX5N_TEST_GUILESS_MAIN(TestPortNames)
#include "tst_portnames.moc"
