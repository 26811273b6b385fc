// Read From Radio and Write To Radio through their windows against the simulated radio on a
// pseudo-terminal: the whole exchange, the failures the user meets, the force question and
// Cancel in the middle of a transfer.

#include "CloneSession.h"
#include "ImageCodec.h"
#include "LinkMessages.h"
#include "RadioSim.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "UiDoubles.h"
#include "WindowRig.h"
#include "link/ReadRadioDialog.h"
#include "link/WriteRadioDialog.h"

#include <QCheckBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace kx5n;
using namespace kx5n::test;

namespace {

// A whole exchange on an unpaced pty takes a second or two; this only bounds a hang.
constexpr int kExchangeMs = 30000;

QByteArray Bytes(const std::array<quint8, kImageSize>& image, int offset, int n) {
    return QByteArray(reinterpret_cast<const char*>(image.data() + offset), n);
}

// Channel records and the last radio block carry a pattern that no default image has, so a
// block landing at the wrong place or not at all shows.
void Scribble(std::array<quint8, kImageSize>& image, quint8 seed) {
    for (int i = 0x010; i < 0x040; ++i)
        image[std::size_t(i)] = quint8(i * 3 + seed);
    for (int i = 0x7E0; i < kRadioSize; ++i)
        image[std::size_t(i)] = quint8(i + seed);
}

// The radio's memory: the current configuration's image with its identity block.
RadioMemory RadioLike(TALL& all, quint8 seed) {
    WriteIdentity(all);
    RadioMemory memory = all.Image;
    Scribble(memory, seed);
    return memory;
}

std::unique_ptr<RadioSim> StartRadio(ProgramSettings& settings, const RadioMemory& memory,
                                     bool pace = false, RadioSimFaults faults = {}) {
    RadioSimOptions options;
    options.Memory = memory;
    options.Pace = pace;
    options.Faults = faults;
    auto radio = std::make_unique<RadioSim>(std::move(options));
    radio->start();
    settings.PortName = radio->devicePath();
    return radio;
}

void PressOk(CloneDialog& window) {
    QPushButton* ok = window.OkButton();
    QTRY_VERIFY_WITH_TIMEOUT(ok->isEnabled(), kExchangeMs);
    QTest::mouseClick(ok, Qt::LeftButton);
}

// The window waits for the user from now on: the attempt has ended and the session has no
// timer, delay or drain poll left that could act by itself, so nothing more can happen (no
// message, no close) until someone presses a button. That is what a pause of any length could
// only sample.
void WaitsForTheUser(CloneDialog& window) {
    QTRY_VERIFY_WITH_TIMEOUT(!window.Session()->Busy(), kExchangeMs);
    QVERIFY(!window.Session()->TimerPending());
    QVERIFY(window.isVisible());
}

} // namespace

class TestReadWrite : public QObject, private WindowRig {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(programDir_.isValid()); }
    void init() {

        LoadCurrentLanguage();
        SetUp();
        ReadProgramFolder(programDir_.path());
        AppSettings().LanguageIndex = 0;
    }
    void cleanup() { TearDown(); }

    void readFromRadio() {
        const RadioMemory memory = RadioLike(All(), 1);
        auto radio = StartRadio(AppSettings(), memory);
        const std::array<quint8, kImageSize> before = All().Image;
        Boxes boxes(Services());

        ReadRadioDialog window(Context());
        QCOMPARE(window.windowTitle(), QStringLiteral("Read data From radio"));
        window.show();
        QCOMPARE(window.ProgressBar()->maximum(), 126);
        PressOk(window);
        QVERIFY(!window.OkButton()->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), kExchangeMs);

        QVERIFY(window.Success());
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QCOMPARE(boxes.Texts(), QStringList{Messages().ReadOk});
        QCOMPARE(boxes.shown.first().caption, Messages().Confirmation);
        QCOMPARE(boxes.shown.first().kind, kMsgInfo);
        QVERIFY(All().Modified);
        QCOMPARE(Bytes(All().Image, 0, kKnownArea), Bytes(memory, 0, kKnownArea));
        QCOMPARE(Bytes(All().Image, 0x7E0, 16), Bytes(memory, 0x7E0, 16));
        // The block kept only in data files is not the radio's.
        QCOMPARE(Bytes(All().Image, kRadioSize, 16), Bytes(before, kRadioSize, 16));
        QVERIFY(!window.Session()->IsOpen());
    }

    // From the keyboard alone: the window opens, the port opens, and Return reads the radio.
    void returnReadsOnceThePortIsOpen() {
        auto radio = StartRadio(AppSettings(), RadioLike(All(), 2));
        Boxes boxes(Services());
        ReadRadioDialog window(Context());
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTRY_VERIFY_WITH_TIMEOUT(window.OkButton()->isEnabled(), kExchangeMs);
        QCOMPARE(QApplication::focusWidget(), window.OkButton());
        QTest::keyClick(window.windowHandle(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), kExchangeMs);
        QVERIFY(window.Success());
        QCOMPARE(boxes.Texts(), QStringList{Messages().ReadOk});
    }

    void readFailures_data() {
        QTest::addColumn<bool>("badPort");
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("closes");
        // fault: 0 none, 1 unknown identity, 2 silence at block 5, 3 bad acknowledgement at 9,
        // 4 the radio hangs up at block 7
        QTest::newRow("port cannot be opened") << true << 0 << "LPortError" << true;
        QTest::newRow("unknown model") << false << 1 << "ModError" << false;
        QTest::newRow("radio falls silent") << false << 2 << "ComError" << true;
        QTest::newRow("wrong acknowledgement") << false << 3 << "ComError" << true;
        // The port did open: a broken link, not a port that cannot be opened.
        QTest::newRow("radio hangs up") << false << 4 << "ComError" << true;
    }
    // Each failure shows its one message; the image is untouched and success stays clear.
    void readFailures() {
        QFETCH(bool, badPort);
        QFETCH(int, fault);
        QFETCH(QString, message);
        QFETCH(bool, closes);
        // No complaint from the serial port either (a port read after it had closed, say).
        QTest::failOnWarning(QRegularExpression(QStringLiteral("QIODevice|QSerialPort")));
        RadioSimFaults faults;
        faults.UnknownIdentity = fault == 1;
        faults.SilenceAt = fault == 2 ? 5 : -1;
        faults.BadAckAt = fault == 3 ? 9 : -1;
        faults.HangupAt = fault == 4 ? 7 : -1;
        auto radio = StartRadio(AppSettings(), RadioLike(All(), 2), false, faults);
        if (badPort)
            AppSettings().PortName = programDir_.filePath(QStringLiteral("no-such-tty"));
        const std::array<quint8, kImageSize> before = All().Image;
        Boxes boxes(Services());

        ReadRadioDialog window(Context());
        window.show();
        if (!badPort)
            PressOk(window);
        QTRY_VERIFY_WITH_TIMEOUT(!boxes.shown.isEmpty(), kExchangeMs);
        if (closes) {
            QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), kExchangeMs);
        } else {
            // The window waits for the user; Ok stays disabled, only Cancel is left.
            WaitsForTheUser(window);
            QVERIFY(!window.OkButton()->isEnabled());
            QTest::mouseClick(window.CancelButton(), Qt::LeftButton);
            QVERIFY(!window.isVisible());
        }
        QCOMPARE(boxes.Texts(), QStringList{LinkMessageText(Messages(), message)});
        if (badPort)
            QVERIFY2(!boxes.shown.first().details.isEmpty(), "the OS reason is offered");
        QVERIFY(!window.Success());
        QVERIFY(All().Image == before);
        QVERIFY(!All().Modified);
        QVERIFY(!window.Session()->IsOpen());
    }

    // Noise in the identity block: the read completes and keeps the image, and the window says
    // after "Reading Completed." that it may be damaged.
    void readWarnsOfADamagedImage() {
        const RadioMemory memory = RadioLike(All(), 6);
        RadioSimFaults faults;
        faults.FlipOnceAt = kIdentityBase / kBlockSize;
        auto radio = StartRadio(AppSettings(), memory, false, faults);
        Boxes boxes(Services());

        ReadRadioDialog window(Context());
        window.show();
        PressOk(window);
        QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), kExchangeMs);

        QCOMPARE(boxes.Texts(), QStringList({Messages().ReadOk, Messages().ReadDamaged}));
        QCOMPARE(boxes.shown.last().caption, Messages().Confirmation);
        QVERIFY(window.Success());
        QVERIFY(window.Session()->ReadDamaged());
        QVERIFY(All().Modified);
        QCOMPARE(Bytes(All().Image, 0, kKnownArea), Bytes(memory, 0, kKnownArea));
        QCOMPARE(All().Image[kIdentityBase],
                 quint8(memory[kIdentityBase] ^ RadioResponder::kFlipMask));
    }

    // Cancel works in the middle of a transfer: the window closes at once, the port is closed
    // and nothing reaches the image.
    void cancelDuringRead() {
        auto radio = StartRadio(AppSettings(), RadioLike(All(), 3), true);
        const std::array<quint8, kImageSize> before = All().Image;
        Boxes boxes(Services());

        ReadRadioDialog window(Context());
        window.show();
        PressOk(window);
        QTRY_VERIFY_WITH_TIMEOUT(window.ProgressBar()->value() >= 2, kExchangeMs);
        QTest::mouseClick(window.CancelButton(), Qt::LeftButton);
        QVERIFY(!window.isVisible());
        QVERIFY(!window.Session()->IsOpen());
        // Only a timer of the session could still show a message, and none is left running.
        QVERIFY(!window.Session()->TimerPending());
        QVERIFY(!window.Session()->Busy());
        QVERIFY(boxes.shown.isEmpty());
        QVERIFY(!window.Success());
        QVERIFY(All().Image == before);
    }

    // The log file is named before Ok; the read closes its window by itself and the file still
    // holds the whole exchange. A write's file also holds its read-back.
    void saveCommunicationLog_data() {
        QTest::addColumn<bool>("write");
        QTest::addColumn<QStringList>("lines"); // in this order in the file
        QTest::newRow("read") << false
                              << QStringList{"read from radio", "-> handshake", "block 127/127",
                                             "message ReadOk", "finished: success"};
        QTest::newRow("write and its read-back")
            << true << QStringList{"write to radio",  "message WriteOk", "finished: success",
                                   "read from radio", "block 127/127",   "finished: success"};
    }
    void saveCommunicationLog() {
        QFETCH(bool, write);
        QFETCH(QStringList, lines);
        auto radio = StartRadio(AppSettings(), RadioLike(All(), 5));
        Boxes boxes(Services());
        Dialogs dialogs(Services());
        const QString path = programDir_.filePath(QStringLiteral("exchange.txt"));
        dialogs.paths << path;
        std::unique_ptr<CloneDialog> window;
        // The box remembers its state for the next windows: it is put back afterwards.
        std::unique_ptr<QCheckBox, void (*)(QCheckBox*)> verify(
            nullptr, [](QCheckBox* box) { box->setChecked(false); });
        if (write) {
            auto* w = new WriteRadioDialog(Context());
            QVERIFY(!w->VerifyBox()->isChecked());
            w->VerifyBox()->setChecked(true);
            verify.reset(w->VerifyBox());
            window.reset(w);
        } else {
            window = std::make_unique<ReadRadioDialog>(Context());
        }
        window->show();
        QTest::mouseClick(window->SaveLogButton(), Qt::LeftButton);
        QCOMPARE(window->LogPath(), path);
        PressOk(*window);
        if (write) {
            QTRY_VERIFY_WITH_TIMEOUT(boxes.Texts().contains(Messages().VerifyOk), kExchangeMs);
            window->reject();
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), kExchangeMs);
        }
        const QStringList log = QString::fromUtf8(ReadFile(path)).split(QLatin1Char('\n'));
        qsizetype at = 0;
        for (const QString& line : lines) {
            while (at < log.size() && !log[at].contains(line))
                ++at;
            QVERIFY2(at < log.size(), qPrintable(line));
        }
    }

    void translatedWindow() {
        AppSettings().ProgramDir = QStringLiteral(KX5N_TEST_DATA "/lang/");
        AppSettings().LanguageIndex = 1;
        AppSettings().LanguageName = QStringLiteral("Testish");
        AppSettings().PortName = programDir_.filePath(QStringLiteral("no-such-tty"));
        LoadCurrentLanguage();
        Boxes boxes(Services());
        WriteRadioDialog window(Context());
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("Daten schreiben"));
        QCOMPARE(window.CancelButton()->text(), QStringLiteral("Abbrechen"));
        QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), kExchangeMs);
        AppSettings().ProgramDir = programDir_.path() + QLatin1Char('/');
    }

    void writeToRadio() {
        const RadioMemory memory = RadioLike(All(), 4);
        auto radio = StartRadio(AppSettings(), memory);
        Scribble(All().Image, 9);
        const QByteArray channels = Bytes(All().Image, 0, kKnownArea);
        std::fill_n(All().Image.begin() + kStampBase, 7, quint8(0));
        Boxes boxes(Services());

        WriteRadioDialog window(Context());
        QCOMPARE(window.windowTitle(), QStringLiteral("Write data to radio"));
        window.show();
        for (int round = 1; round <= 2; ++round) {
            PressOk(window);
            QTRY_COMPARE_WITH_TIMEOUT(boxes.shown.size(), round, kExchangeMs);
            QCOMPARE(boxes.shown.last().text, Messages().WriteOk);
            // The window stays open for another write; Ok comes back.
            QTRY_VERIFY_WITH_TIMEOUT(window.OkButton()->isEnabled(), kExchangeMs);
            QVERIFY(window.isVisible());
            QVERIFY(window.Success());
        }
        QTRY_COMPARE_WITH_TIMEOUT(radio->sessionsClosed(), 2, kExchangeMs);
        const RadioMemory written = radio->memory();
        QCOMPARE(Bytes(written, 0, kRadioSize), Bytes(All().Image, 0, kRadioSize));
        QCOMPARE(Bytes(All().Image, 0, kKnownArea), channels);
        // The write stamp stays in the data: this year, little-endian.
        QCOMPARE(All().Image[kStampBase] | (All().Image[kStampBase + 1] << 8),
                 QDate::currentDate().year());
        QTest::mouseClick(window.CancelButton(), Qt::LeftButton);
        QVERIFY(!window.Session()->IsOpen());
    }

    void forceQuestion_data() {
        QTest::addColumn<bool>("otherModel");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("first");
        QTest::newRow("other model, Yes") << true << int(kMsgYes) << "ModError";
        QTest::newRow("other model, No") << true << int(kMsgNo) << "ModError";
        QTest::newRow("other band, Yes") << false << int(kMsgYes) << "FrqError";
        QTest::newRow("other band, No") << false << int(kMsgNo) << "FrqError";
    }
    // A radio that differs from the data asks first; Yes writes, No leaves the radio as it was
    // and the window open.
    void forceQuestion() {
        QFETCH(bool, otherModel);
        QFETCH(int, answer);
        QFETCH(QString, first);
        RadioMemory memory = RadioLike(All(), 5);
        if (otherModel) {
            const QByteArray other = All().ModelCode == QLatin1String("5N46") ? "5N56" : "5N46";
            std::copy(other.begin(), other.end(), memory.begin() + kIdentityBase + 1);
        } else {
            memory[kIdentityBase + 5] = quint8(All().BandCode ^ 0x01);
        }
        auto radio = StartRadio(AppSettings(), memory);
        Scribble(All().Image, 11);
        Boxes boxes(Services());
        boxes.answer = answer;

        WriteRadioDialog window(Context());
        window.show();
        PressOk(window);
        QTRY_VERIFY_WITH_TIMEOUT(!boxes.shown.isEmpty(), kExchangeMs);
        QCOMPARE(boxes.shown.first().kind, kMsgQuestion);
        QCOMPARE(boxes.shown.first().caption, Messages().Confirmation);
        QCOMPARE(boxes.shown.first().text,
                 LinkMessageText(Messages(), first) + u' ' + Messages().Modforce);
        QCOMPARE(boxes.shown.first().defaultButton, kMsgNo);
        if (answer == kMsgYes) {
            QTRY_COMPARE_WITH_TIMEOUT(boxes.shown.size(), 2, kExchangeMs);
            QCOMPARE(boxes.shown.last().text, Messages().WriteOk);
            QTRY_COMPARE_WITH_TIMEOUT(radio->sessionsClosed(), 1, kExchangeMs);
            QCOMPARE(Bytes(radio->memory(), 0x010, 0x30), Bytes(All().Image, 0x010, 0x30));
        } else {
            WaitsForTheUser(window);
            QCOMPARE(boxes.shown.size(), 1);
            QVERIFY(!window.Success());
            QCOMPARE(Bytes(radio->memory(), 0, kRadioSize), Bytes(memory, 0, kRadioSize));
        }
    }

private:
    // Channel records and maps: bytes the read stores as they came (the settings that follow
    // are forced into range afterwards).
    static constexpr int kKnownArea = kSettingsBase;
    QTemporaryDir programDir_;
};

KX5N_TEST_MAIN(TestReadWrite)
#include "tst_readwrite.moc"
