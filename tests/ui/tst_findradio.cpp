// Find Radio in the port dialog: the simulated radio on a pseudo-terminal is found among ports
// that never answer, answer noise, are held by another program or cannot be opened, all asked at
// once while the window goes on; the search can be stopped, and lets every port go.

#include "FakePtyDevice.h"
#include "ImageCodec.h"
#include "MainFrmRig.h"
#include "RadioSim.h"
#include "SerialTransport.h"
#include "TestMain.h"
#include "link/PortDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>

using namespace kx5n;
using namespace kx5n::test;

namespace {

// Bounds a hang only: every port answers or times out within the read's own limits.
constexpr int kSearchMs = 30000;

TPortDetails Port(const QString& path) {
    TPortDetails port;
    port.Name = path;
    port.Device = path;
    return port;
}

} // namespace

class TestFindRadio : public QObject, private MainFrmRig {
    Q_OBJECT

private slots:
    void init() {
        SetUp();
        Start();
        SetPortLayout(PortDialog::Layout::Listed);
    }
    void cleanup() { TearDown(); }

    void findsTheRadioAmongOtherPorts() {
        WriteIdentity(All());
        RadioSimOptions options;
        options.Memory = All().Image;
        RadioSim radio(std::move(options));
        radio.start();
        FakePtyDevice silent{QByteArray()};
        FakePtyDevice noise{QByteArrayLiteral("\x15?!")};
        FakePtyDevice held{QByteArray()};
        QSerialTransport holder;
        PortOpenError error;
        QVERIFY(holder.Open(held.Path(), &error));
        const QString missing = Path(QStringLiteral("no-such-tty"));
        const QStringList listed{silent.Path(), radio.devicePath(), noise.Path(), held.Path()};
        // The held port is known to the system but does not open: listed as such.
        SetDetailsProbe([&] {
            return QList<TPortDetails>{Port(silent.Path()), Port(radio.devicePath()),
                                       Port(noise.Path())};
        });
        SetSystemProbe([listed] { return listed; });
        AppSettings().PortName = silent.Path();

        PortDialog dialog(Context());
        dialog.show();
        QCOMPARE(dialog.PortNote(3), QStringLiteral("in use or cannot be opened"));
        QTest::keyClicks(dialog.PathEdit(), missing);
        QSignalSpy finished(&dialog, &PortDialog::FindFinished);
        QTest::mouseClick(dialog.FindButton(), Qt::LeftButton);
        // The window goes on while the ports are asked: the button stops, progress counts ports.
        QVERIFY(dialog.Finding());
        QCOMPARE(dialog.FindButton()->text(), QStringLiteral("&Stop Search"));
        QVERIFY(dialog.FindProgress()->isVisible());
        QCOMPARE(dialog.FindProgress()->maximum(), 5);
        QVERIFY(finished.wait(kSearchMs));
        QVERIFY(!dialog.Finding());
        QVERIFY(!dialog.FindProgress()->isVisible());
        QCOMPARE(dialog.FindButton()->text(), QStringLiteral("&Find Radio"));

        QCOMPARE(dialog.PortNote(0), QStringLiteral("no answer"));
        QCOMPARE(dialog.PortNote(1), QStringLiteral("radio 5N56, 134 - 174MHz"));
        QCOMPARE(dialog.PortNote(2), QStringLiteral("answers, but not as a radio"));
        QCOMPARE(dialog.PortNote(3),
                 QStringLiteral("in use or cannot be opened \u2014 held by another program"));
        QCOMPARE(dialog.FindSummary(),
                 QStringLiteral("The radio answers on %1.\n%2: cannot be opened: No such file or "
                                "directory")
                     .arg(radio.devicePath(), missing));
        // The radio's port becomes the choice; the typed device gives way to it.
        QVERIFY(dialog.PortButtons().at(1)->isChecked());
        QVERIFY(dialog.PathEdit()->text().isEmpty());
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
        QCOMPARE(AppSettings().PortName, radio.devicePath());
        // The radio was asked and let go with the end marker; every port is free again.
        QTRY_COMPARE_WITH_TIMEOUT(radio.sessionsClosed(), 1, kSearchMs);
        QSerialTransport again;
        QVERIFY(again.Open(silent.Path(), &error));
    }

    // Stopping the search closes every port at once and says so.
    void stopLetsThePortsGo() {
        FakePtyDevice silent{QByteArray()};
        FakePtyDevice other{QByteArray()};
        SetDetailsProbe([&] {
            return QList<TPortDetails>{Port(silent.Path()), Port(other.Path())};
        });
        AppSettings().PortName.clear();
        PortDialog dialog(Context());
        dialog.show();
        QSignalSpy finished(&dialog, &PortDialog::FindFinished);
        QTest::mouseClick(dialog.FindButton(), Qt::LeftButton);
        QVERIFY(dialog.Finding());
        QTest::mouseClick(dialog.FindButton(), Qt::LeftButton);
        QCOMPARE(finished.count(), 1);
        QVERIFY(!dialog.Finding());
        QCOMPARE(dialog.FindSummary(), QStringLiteral("Search stopped."));
        QCOMPARE(dialog.PortNote(0), QString());
        PortOpenError error;
        QSerialTransport first;
        QVERIFY(first.Open(silent.Path(), &error));
        QSerialTransport second;
        QVERIFY(second.Open(other.Path(), &error));
    }
};

KX5N_TEST_MAIN(TestFindRadio)
#include "tst_findradio.moc"
