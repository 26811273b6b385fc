// The port dialog over an injected probe result, in both layouts: which buttons are enabled and
// checked when it opens, what the system knows of each port, how the list follows plugging, and
// what Ok and Cancel leave in the settings' PortName.

#include "TestMain.h"
#include "WindowRig.h"
#include "link/PortDialog.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace kx5n;
using namespace kx5n::test;
using PortLayout = PortDialog::Layout;

namespace {

// "COM3+" is a button that is enabled and checked, "COM4-" one that is checked but disabled;
// unchecked buttons are listed only when enabled ("COM3").
QString Describe(const PortDialog& dialog) {
    QStringList parts;
    for (QRadioButton* button : dialog.PortButtons()) {
        if (!button->isEnabled() && !button->isChecked())
            continue;
        QString part = button->text();
        if (button->isChecked())
            part += button->isEnabled() ? QLatin1Char('+') : QLatin1Char('-');
        parts << part;
    }
    return parts.join(QLatin1Char(' '));
}

QRadioButton* ButtonNamed(const PortDialog& dialog, const QString& caption) {
    for (QRadioButton* button : dialog.PortButtons()) {
        if (button->text() == caption)
            return button;
    }
    return nullptr;
}

// A click on a port button's round mark, where a user clicks: a listed button is wider than its
// caption, and a click beside the caption does not choose it.
void ClickMark(QRadioButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, {},
                      QPoint(button->height() / 2, button->height() / 2));
}

// A USB adapter as the system describes it, and its stable name.
const QString kStable =
    QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K-if00-port0");
TPortDetails Adapter(const QString& name) {
    TPortDetails port;
    port.Name = name;
    port.Device = QStringLiteral("/dev/") + name;
    port.StableName = kStable;
    port.Vendor = QStringLiteral("FTDI");
    port.Product = QStringLiteral("FT232R USB UART");
    port.VendorId = 0x0403;
    port.ProductId = 0x6001;
    port.HasIds = true;
    port.SerialNumber = QStringLiteral("A10K");
    return port;
}
TPortDetails Plain(const QString& name) {
    TPortDetails port;
    port.Name = name;
    return port;
}

} // namespace

Q_DECLARE_METATYPE(PortDialog::Layout)

class TestSetPort : public QObject, private WindowRig {
    Q_OBJECT

private slots:
    void init() {

        LoadCurrentLanguage();
        SetUp();
        AppSettings().LanguageIndex = 0;
    }
    void cleanup() { TearDown(); }

    void opening_data() {
        QTest::addColumn<PortLayout>("layout");
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("afterOk");

        QTest::newRow("numbered: no port at all") << PortLayout::Numbered << QStringList{} << "COM2"
                                                  << "COM2-"
                                                  << "COM2";
        QTest::newRow("numbered: stored port present, any case")
            << PortLayout::Numbered << QStringList{"COM1"} << "Com1"
            << "COM1+"
            << "COM1";
        QTest::newRow("numbered: stored port absent")
            << PortLayout::Numbered << QStringList{"COM3"} << "COM4"
            << "COM3 COM4-"
            << "COM4";
        QTest::newRow("numbered: ports above twenty have no button")
            << PortLayout::Numbered << QStringList{"COM2", "COM21"} << "COM25"
            << "COM2"
            << "COM25";
        QTest::newRow("numbered: a name without a number checks nothing")
            << PortLayout::Numbered << QStringList{"COM5"} << "COMX"
            << "COM5"
            << "COMX";
        QTest::newRow("numbered: twenty is the last button")
            << PortLayout::Numbered << QStringList{"COM20"} << "COM20"
            << "COM20+"
            << "COM20";

        QTest::newRow("listed: no port at all") << PortLayout::Listed << QStringList{} << "ttyUSB0"
                                                << "ttyUSB0-"
                                                << "ttyUSB0";
        QTest::newRow("listed: stored port present")
            << PortLayout::Listed << QStringList{"ttyS0", "ttyUSB0"} << "ttyUSB0"
            << "ttyS0 ttyUSB0+"
            << "ttyUSB0";
        QTest::newRow("listed: stored port absent")
            << PortLayout::Listed << QStringList{"ttyS0"} << "ttyUSB1"
            << "ttyS0 ttyUSB1-"
            << "ttyUSB1";
        QTest::newRow("listed: COM names in any case are one port")
            << PortLayout::Listed << QStringList{"COM1"} << "Com1"
            << "COM1+"
            << "COM1";
        QTest::newRow("listed: device names keep their case")
            << PortLayout::Listed << QStringList{"ttyUSB0"} << "TTYUSB0"
            << "ttyUSB0 TTYUSB0-"
            << "TTYUSB0";
        QTest::newRow("listed: nothing stored") << PortLayout::Listed << QStringList{"ttyS0"} << ""
                                                << "ttyS0"
                                                << "";
    }
    void opening() {
        QFETCH(PortLayout, layout);
        QFETCH(QStringList, found);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(QString, afterOk);
        SetPortLayout(layout);
        SetPortProbe([found] { return found; });
        AppSettings().PortName = stored;

        PortDialog dialog(Context());
        dialog.show();
        QCOMPARE(Describe(dialog), shown);
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(AppSettings().PortName, afterOk);
    }

    void numberedLayout() {
        SetPortLayout(PortLayout::Numbered);
        SetPortProbe([] { return QStringList{}; });
        PortDialog dialog(Context());
        dialog.show();
        const QList<QRadioButton*> buttons = dialog.PortButtons();
        QCOMPARE(buttons.size(), 20);
        QCOMPARE(buttons.first()->objectName(), QStringLiteral("cxPort1"));
        QCOMPARE(buttons.last()->text(), QStringLiteral("COM20"));
        QVERIFY(dialog.PathEdit() == nullptr);
        // Four columns of five: COM1 to COM5 stacked, COM6 starts the next column.
        QCOMPARE(buttons[1]->x(), buttons[0]->x());
        QVERIFY(buttons[1]->y() > buttons[0]->y());
        QVERIFY(buttons[5]->x() > buttons[4]->x());
        QCOMPARE(buttons[5]->y(), buttons[0]->y());
    }

    void choosingAnotherPort_data() {
        QTest::addColumn<PortLayout>("layout");
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<QString>("choose");
        QTest::newRow("numbered") << PortLayout::Numbered << QStringList{"COM3"} << "COM3";
        QTest::newRow("listed") << PortLayout::Listed << QStringList{"ttyS0", "ttyUSB0"} << "ttyS0";
    }
    void choosingAnotherPort() {
        QFETCH(PortLayout, layout);
        QFETCH(QStringList, found);
        QFETCH(QString, choose);
        SetPortLayout(layout);
        SetPortProbe([found] { return found; });
        AppSettings().PortName = QStringLiteral("COM4");

        PortDialog dialog(Context());
        dialog.show();
        QRadioButton* button = ButtonNamed(dialog, choose);
        QVERIFY(button);
        ClickMark(button);
        QVERIFY(button->isChecked());
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
        QCOMPARE(AppSettings().PortName, choose);
    }

    // After a translation the numbered buttons take the caption of lbName as prefix and
    // the group box the window's caption.
    void translatedCaptions() {
        AppSettings().LanguageIndex = 1;
        AppSettings().LanguageName = QStringLiteral("Testish");
        AppSettings().ProgramDir = QStringLiteral(KX5N_TEST_DATA "/lang/");
        LoadCurrentLanguage();
        SetPortLayout(PortLayout::Numbered);
        SetPortProbe([] { return QStringList{}; });
        PortDialog dialog(Context());
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Anschluss waehlen"));
        QCOMPARE(dialog.findChild<QGroupBox*>(QStringLiteral("cxPort"))->title(),
                 QStringLiteral("Anschluss waehlen"));
        QCOMPARE(dialog.PortButtons().at(11)->text(), QStringLiteral("Anschluss12"));
        QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("btnCancel"))->text(),
                 QStringLiteral("Abbrechen"));
    }

    void cancelKeepsThePort() {
        SetPortLayout(PortLayout::Numbered);
        SetPortProbe([] { return QStringList{"COM3"}; });
        AppSettings().PortName = QStringLiteral("Com1");
        PortDialog dialog(Context());
        dialog.show();
        ClickMark(ButtonNamed(dialog, QStringLiteral("COM3")));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnCancel")),
                          Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(AppSettings().PortName, QStringLiteral("Com1"));
    }

    // Beside each port what the system knows of it; the choice is stored by its stable name, and
    // a stable name finds its adapter whatever ttyUSB number it has now.
    void detailsAndStableName_data() {
        QTest::addColumn<QString>("adapter"); // the adapter's name today
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("afterOk");
        QTest::newRow("chosen by its number, stored by its stable name")
            << "ttyUSB0"
            << "ttyUSB0"
            << "ttyS0 ttyUSB0+" << kStable;
        QTest::newRow("the stable name finds the adapter under a new number")
            << "ttyUSB1" << kStable << "ttyS0 ttyUSB1+" << kStable;
        QTest::newRow("a port without a stable name is stored by its name") << "ttyUSB1"
                                                                            << "ttyS0"
                                                                            << "ttyS0+ ttyUSB1"
                                                                            << "ttyS0";
    }
    void detailsAndStableName() {
        QFETCH(QString, adapter);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(QString, afterOk);
        SetPortLayout(PortLayout::Listed);
        SetDetailsProbe([adapter] {
            return QList<TPortDetails>{Plain(QStringLiteral("ttyS0")), Adapter(adapter)};
        });
        AppSettings().PortName = stored;
        PortDialog dialog(Context());
        dialog.show();
        QCOMPARE(Describe(dialog), shown);
        QCOMPARE(dialog.PortNote(0), QString());
        QCOMPARE(dialog.PortNote(1),
                 QStringLiteral("USB 0403:6001, FTDI, FT232R USB UART, serial number A10K, "
                                "usb-FTDI_FT232R_USB_UART_A10K-if00-port0"));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
        QCOMPARE(AppSettings().PortName, afterOk);
    }

    // A port the system knows but that does not open is listed, disabled, as held or refusing.
    void heldPortIsListedAsSuch() {
        SetPortLayout(PortLayout::Listed);
        SetDetailsProbe([] { return QList<TPortDetails>{Plain("ttyS0")}; });
        SetSystemProbe([] { return QStringList{"ttyS0", "ttyUSB0"}; });
        AppSettings().PortName.clear();
        PortDialog dialog(Context());
        dialog.show();
        QRadioButton* held = ButtonNamed(dialog, QStringLiteral("ttyUSB0"));
        QVERIFY(held);
        QVERIFY(!held->isEnabled());
        QCOMPARE(dialog.PortNote(1), QStringLiteral("in use or cannot be opened"));
    }

    // The list follows devices plugged in and out, by the window's own timer; the choice on
    // screen stays chosen, and an unchanged list is left alone.
    void listFollowsPlugging() {
        SetPortLayout(PortLayout::Listed);
        QList<TPortDetails> ports{Plain("ttyS0")};
        SetDetailsProbe([&ports] { return ports; });
        AppSettings().PortName = QStringLiteral("ttyUSB0");
        PortDialog dialog(Context());
        dialog.show();
        QCOMPARE(Describe(dialog), QStringLiteral("ttyS0 ttyUSB0-"));
        QVERIFY(!dialog.RefreshPorts());

        ports << Adapter(QStringLiteral("ttyUSB0"));
        QTRY_COMPARE(Describe(dialog), QStringLiteral("ttyS0 ttyUSB0+"));
        QVERIFY(dialog.PortNote(1).startsWith(QStringLiteral("USB 0403:6001")));

        ClickMark(ButtonNamed(dialog, QStringLiteral("ttyS0")));
        ports.removeLast();
        QVERIFY(dialog.RefreshPorts());
        QCOMPARE(Describe(dialog), QStringLiteral("ttyS0+"));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
        QCOMPARE(AppSettings().PortName, QStringLiteral("ttyS0"));
    }

    // A pseudo-terminal or a udev link is not listed; typing it is the choice, and picking a
    // listed button afterwards replaces what was typed.
    void typedDevicePath() {
        SetPortLayout(PortLayout::Listed);
        SetPortProbe([] { return QStringList{"ttyS0"}; });
        AppSettings().PortName = QStringLiteral("ttyS0");
        {
            PortDialog dialog(Context());
            dialog.show();
            QTest::keyClicks(dialog.PathEdit(), QStringLiteral(" /dev/pts/7 "));
            QVERIFY(!ButtonNamed(dialog, QStringLiteral("ttyS0"))->isChecked());
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOK")),
                              Qt::LeftButton);
            QCOMPARE(AppSettings().PortName, QStringLiteral("/dev/pts/7"));
        }
        {
            PortDialog dialog(Context());
            dialog.show();
            // The stored path is not a listed port: it shows as its own disabled button.
            QCOMPARE(Describe(dialog), QStringLiteral("ttyS0 /dev/pts/7-"));
            QTest::keyClicks(dialog.PathEdit(), QStringLiteral("/dev/kx5n"));
            ClickMark(ButtonNamed(dialog, QStringLiteral("ttyS0")));
            QVERIFY(dialog.PathEdit()->text().isEmpty());
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOK")),
                              Qt::LeftButton);
            QCOMPARE(AppSettings().PortName, QStringLiteral("ttyS0"));
        }
    }
};

KX5N_TEST_MAIN(TestSetPort)
#include "tst_setport.moc"
