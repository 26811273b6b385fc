// Diagnose in the desktop program: the port dialog's Diagnose shows the findings as they come and
// keeps a DTR/RTS setting under which the radio answered, the port dialog shows and keeps the
// setting, the read window opens the port with it, and a read that found no radio offers
// Diagnose. A pseudo-terminal has no modem lines: the cable is a double that carries bytes
// only under one setting, with the simulated radio's responder behind it.

#include "FakePtyDevice.h"
#include "LineBoundTransport.h"
#include "MainFrmRig.h"
#include "RadioSim.h"
#include "TestClock.h"
#include "TestMain.h"
#include "link/DiagnoseDialog.h"
#include "link/PortDialog.h"
#include "link/ReadRadioDialog.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>

using namespace kx5n;
using namespace kx5n::test;

Q_DECLARE_METATYPE(kx5n::LineSetting)

namespace {

// Bounds a hang only.
constexpr int kDiagnoseMs = 30000;
const LineSetting kLowHigh{false, true};

RadioMemory RadioWithIdentity() {
    TALL all;
    StartNewConfiguration(all, kTestTime);
    WriteIdentity(all);
    RadioMemory memory{};
    std::copy(all.Image.begin(), all.Image.end(), memory.begin());
    return memory;
}

std::shared_ptr<LineBoundRadio> CableNeeding(const LineSetting& setting) {
    auto radio = std::make_shared<LineBoundRadio>();
    radio->Needed = setting;
    radio->Memory = RadioWithIdentity();
    return radio;
}

QStringList Rows(const QListWidget* list) {
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows << list->item(i)->text();
    return rows;
}

} // namespace

class TestDiagnose : public QObject, private MainFrmRig {
    Q_OBJECT

private slots:
    void init() {
        SetUp();
        Start();
        SetPortLayout(PortDialog::Layout::Listed);
        SetDetailsProbe([] { return QList<TPortDetails>{}; });
    }
    void cleanup() {
        Services().LineTransports = nullptr;
        AppSettings().LanguageIndex = 0;
        AppSettings().LanguageName = QStringLiteral("English");
        LoadCurrentLanguage();
        TearDown();
    }

    // The radio answers ttyUSB7 only with DTR low: Diagnose finds it, shows it as it comes, and
    // the port dialog keeps it with the port on Ok. On the program's own port it is kept at once.
    void portDialogDiagnoseFindsAndKeepsTheLines_data() {
        QTest::addColumn<QString>("storedPort");
        QTest::addColumn<QString>("keeping");
        QTest::addColumn<bool>("keptAtOnce");
        QTest::newRow("the program's port")
            << "ttyUSB7"
            << "Note  ttyUSB7: This setting is now kept with the port: read, write and Find "
               "Radio use it."
            << true;
        QTest::newRow("another port")
            << "ttyUSB3"
            << "Note  ttyUSB7: This port is not the program's port, so the setting is not kept. "
               "\u2192 Choose this port in Setup > Communication Port, set DTR and RTS there as "
               "above (or click Diagnose there) and click OK."
            << false;
    }
    void portDialogDiagnoseFindsAndKeepsTheLines() {
        QFETCH(QString, storedPort);
        QFETCH(QString, keeping);
        QFETCH(bool, keptAtOnce);
        AppSettings().PortName = storedPort;
        const auto radio = CableNeeding(kLowHigh);
        Services().LineTransports = LineBoundTransport::Factory(radio);
        QStringList rows;
        QString status;
        bool wasRunning = false;
        dialogAction = [&](QDialog& dialog) {
            auto& diagnose = dynamic_cast<DiagnoseDialog&>(dialog);
            QSignalSpy finished(&diagnose, &DiagnoseDialog::CheckFinished);
            diagnose.show();
            wasRunning = diagnose.Running();
            if (!finished.wait(kDiagnoseMs))
                return int(QDialog::Rejected);
            rows = Rows(diagnose.FindingList());
            status = diagnose.StatusText();
            diagnose.CloseButton()->click();
            return diagnose.result();
        };

        PortDialog dialog(Context());
        dialog.show();
        QTest::keyClicks(dialog.PathEdit(), QStringLiteral("ttyUSB7"));
        QTest::mouseClick(dialog.DiagnoseButton(), Qt::LeftButton);

        QCOMPARE(dialogs, QStringList{"fDiagnose"});
        QVERIFY(wasRunning);
        // What the system around the cable shows comes first; the line check's findings last.
        QVERIFY2(rows.size() >= 3, qPrintable(rows.join('\n')));
        QCOMPARE(rows.mid(rows.size() - 3),
                 (QStringList{"OK  ttyUSB7: A radio answers the handshake of a read: model 5N56, "
                              "band 134 - 174MHz, with DTR low, RTS high.",
                              "Note  ttyUSB7: The radio answers only with DTR low, RTS high; with "
                              "the lines as the port opens them (DTR high, RTS high) it is silent: "
                              "the cable draws its power from these lines.",
                              keeping}));
        QCOMPARE(status, QStringLiteral("Done: a radio answers."));
        QCOMPARE(AppSettings().PortLines, keptAtOnce ? kLowHigh : LineSetting{});
        // The dialog shows what answered, and Ok keeps it with the chosen port.
        QVERIFY(!dialog.DtrBox()->isChecked());
        QVERIFY(dialog.RtsBox()->isChecked());
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
        QCOMPARE(AppSettings().PortName, QStringLiteral("ttyUSB7"));
        QCOMPARE(AppSettings().PortLines, kLowHigh);
    }

    // The dialog shows the kept setting in either language; Cancel leaves it, Ok keeps a change.
    void portDialogShowsAndKeepsTheSetting_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("dtrText");
        QTest::addColumn<bool>("ok");
        QTest::newRow("English, Ok") << "English"
                                     << "&DTR high" << true;
        QTest::newRow("Chinese, Cancel") << "Chinese"
                                         << "DTR 高电平(&D)" << false;
    }
    void portDialogShowsAndKeepsTheSetting() {
        QFETCH(QString, language);
        QFETCH(QString, dtrText);
        QFETCH(bool, ok);
        const QString resources = QStringLiteral(KX5N_TEST_DATA "/../../resources/");
        for (const char* name : {"English.Ini", "Chinese.Ini"})
            QVERIFY(QFile::copy(resources + QLatin1String(name), Path(QLatin1String(name))));
        AppSettings().LanguageIndex = language == QLatin1String("English") ? 0 : 1;
        AppSettings().LanguageName = language;
        LoadCurrentLanguage();
        AppSettings().PortName = QStringLiteral("ttyUSB0");
        AppSettings().PortLines = LineSetting{true, false};
        PortDialog dialog(Context());
        dialog.show();
        QCOMPARE(dialog.DtrBox()->text(), dtrText);
        QVERIFY(dialog.DtrBox()->isChecked());
        QVERIFY(!dialog.RtsBox()->isChecked());
        dialog.DtrBox()->setFocus();
        QTest::keyClick(dialog.DtrBox(), Qt::Key_Space);
        QTest::keyClick(dialog.RtsBox(), Qt::Key_Space);
        QTest::mouseClick(dialog.findChild<QPushButton*>(ok ? QStringLiteral("btnOK")
                                                            : QStringLiteral("btnCancel")),
                          Qt::LeftButton);
        QCOMPARE(AppSettings().PortLines, ok ? kLowHigh : LineSetting({true, false}));
    }

    // The read window opens the port with the kept lines: with them the radio answers; without
    // them it is silent, and the window suggests Diagnose.
    void readWindowUsesTheKeptLines_data() {
        QTest::addColumn<LineSetting>("kept");
        QTest::addColumn<bool>("success");
        QTest::newRow("the lines the cable needs") << kLowHigh << true;
        QTest::newRow("the lines as the port opens") << LineSetting{} << false;
    }
    void readWindowUsesTheKeptLines() {
        QFETCH(LineSetting, kept);
        QFETCH(bool, success);
        AppSettings().PortName = QStringLiteral("ttyUSB7");
        AppSettings().PortLines = kept;
        const auto radio = CableNeeding(kLowHigh);
        Boxes boxes(Services());
        ReadRadioDialog window(Context(), std::make_unique<LineBoundTransport>(radio));
        window.show();
        QTRY_VERIFY_WITH_TIMEOUT(window.OkButton()->isEnabled(), kDiagnoseMs);
        QTest::mouseClick(window.OkButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), kDiagnoseMs);
        QCOMPARE(window.Success(), success);
        QCOMPARE(window.DiagnoseSuggested(), !success);
        QCOMPARE(boxes.Texts().first(), success ? Messages().ReadOk : Messages().ComError);
    }

    // Program > Read From Radio that no radio answered asks whether to diagnose, and does.
    void readThatFoundNoRadioOffersDiagnose() {
        FakePtyDevice silent{QByteArray()};
        AppSettings().PortName = silent.Path();
        Boxes boxes(Services());
        boxes.answer = kMsgYes;
        dialogAction = [](QDialog& dialog) {
            if (dialog.objectName() != QLatin1String("fReadRadio"))
                return int(QDialog::Rejected);
            QTimer::singleShot(0, &dialog, [&dialog] {
                auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("btnOk"));
                QTRY_VERIFY_WITH_TIMEOUT(ok->isEnabled(), kDiagnoseMs);
                ok->click();
            });
            return dialog.exec();
        };
        frm->DoCommand(Command::ReadFromRadio);
        QCOMPARE(dialogs, (QStringList{"fReadRadio", "fDiagnose"}));
        QCOMPARE(boxes.Texts(), (QStringList{Messages().ComError, Messages().DoctorOffer}));
        QCOMPARE(boxes.shown.last().kind, kMsgQuestion);
    }
};

KX5N_TEST_MAIN(TestDiagnose)
#include "tst_diagnose.moc"
