// The safety nets around the radio link and files: the backup every read leaves, the read-back
// after a write, and comparing the configuration with a file, all through their windows; the
// link runs against the simulated radio on a pseudo-terminal.

#include "Backups.h"
#include "CloneSession.h"
#include "DataFile.h"
#include "ImageCodec.h"
#include "MainFrmRig.h"
#include "RadioSim.h"
#include "SysInfo.h"
#include "TestClock.h"
#include "TestMain.h"
#include "UiDoubles.h"
#include "app/CompareDialog.h"
#include "common/FileDialogs.h"
#include "common/ToolkitLanguage.h"
#include "link/ReadRadioDialog.h"
#include "link/WriteRadioDialog.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QMimeDatabase>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <memory>

using namespace kx5n;
using namespace kx5n::test;

namespace {

// A whole exchange on an unpaced pty takes a second or two; this only bounds a hang.
constexpr int kSafetyExchangeMs = 30000;

// Writes the identity into the configuration before its image is copied into the simulator, so the
// simulated radio answers as the same model; the caller must keep the returned simulator alive for
// the exchange, and the port setting is pointed at its pseudo-terminal.
std::unique_ptr<RadioSim> StartRadio(ProgramSettings& settings, TALL& all,
                                     RadioSimFaults faults = {}) {
    WriteIdentity(all);
    RadioSimOptions options;
    options.Memory = all.Image;
    options.Memory[0x123] = 0x5A; // something of the radio's own
    options.Faults = faults;
    auto radio = std::make_unique<RadioSim>(std::move(options));
    radio->start();
    settings.PortName = radio->devicePath();
    return radio;
}

// Waits up to kSafetyExchangeMs for OK to be enabled before clicking it, since the window may
// still be setting up.
void SafetyPressOk(CloneDialog& window) {
    QTRY_VERIFY_WITH_TIMEOUT(window.OkButton()->isEnabled(), kSafetyExchangeMs);
    QTest::mouseClick(window.OkButton(), Qt::LeftButton);
}

// Points the backups at folder for as long as it lives.
class BackupFolderScope {
public:
    // Keeps the variable's previous value and sets it to folder; the destructor puts the previous
    // value back.
    explicit BackupFolderScope(const QString& folder) : saved_(qgetenv(kVariable)) {
        qputenv(kVariable, folder.toLocal8Bit());
    }
    ~BackupFolderScope() { qputenv(kVariable, saved_); }
    // Copying is deleted, since each copy's destructor would restore the variable again.
    BackupFolderScope(const BackupFolderScope&) = delete;
    BackupFolderScope& operator=(const BackupFolderScope&) = delete;

private:
    static constexpr const char* kVariable = "KX5N_BACKUP_DIR";
    QByteArray saved_;
};

} // namespace

class TestSafety : public QObject, private MainFrmRig {
    Q_OBJECT

    // The program's language files beside the data module, and name the language chosen.
    void UseLanguage(const QString& name) {
        const QString resources = QStringLiteral(KX5N_TEST_DATA "/../../resources/");
        for (const char* file : {"English.Ini", "Chinese.Ini"}) {
            // The old copy is removed first because QFile::copy does not overwrite an existing
            // file, and the copy must succeed on every call.
            QFile::remove(Path(QLatin1String(file)));
            QVERIFY(QFile::copy(resources + QLatin1String(file), Path(QLatin1String(file))));
        }
        AppSettings().LanguageName = name;
        LoadCurrentLanguage();
    }

private slots:
    void init() {
        SetUp();
        ReadProgramFolder(Path(QString()));
        AppSettings().LanguageIndex = 0;
        // The new configuration is stamped with the fixed test time, so the names of backups and
        // files are predictable.
        StartNewConfiguration(All(), test::kTestTime);
    }
    void cleanup() { TearDown(); }

    void readLeavesABackup() {
        QTemporaryDir backups;
        BackupFolderScope scope(backups.path());
        auto radio = StartRadio(AppSettings(), All());
        Boxes boxes(Services());

        ReadRadioDialog window(Context());
        window.show();
        SafetyPressOk(window);
        QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), kSafetyExchangeMs);

        QVERIFY(window.Success());
        QCOMPARE(boxes.Texts(), QStringList{Messages().ReadOk});
        const QStringList files = QDir(backups.path()).entryList(QDir::Files);
        // Exactly one backup is left, with a fixed name, because the clock is the test time and
        // the configuration has no serial.
        QCOMPARE(files, QStringList{QStringLiteral("20260304-050607_5N56_noserial.dat")});
        QCOMPARE(window.BackupPath(), backups.filePath(files.first()));
        const QByteArray saved = ReadFile(window.BackupPath());
        // The backup holds the read image after the file header, and the simulator's own byte at
        // 0x123 shows it is the radio's memory, not the image from before the read.
        QCOMPARE(saved.mid(kFileHeaderSize, kRadioSize),
                 QByteArray(reinterpret_cast<const char*>(All().Image.data()), kRadioSize));
        QCOMPARE(quint8(saved[kFileHeaderSize + 0x123]), quint8(0x5A));
        QVERIFY(All().Modified);
    }

    // A backup folder that cannot be made: the read still succeeds, and the user is told why
    // there is no backup.
    void readWithAFailingBackup() {
        // A plain file stands where the backup folder's parent would be, so the folder under it
        // cannot be created.
        WriteFile(Path(QStringLiteral("plain-file")), "x");
        const QString folder = Path(QStringLiteral("plain-file/backups"));
        BackupFolderScope scope(folder);
        auto radio = StartRadio(AppSettings(), All());
        Boxes boxes(Services());

        ReadRadioDialog window(Context());
        window.show();
        SafetyPressOk(window);
        QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), kSafetyExchangeMs);

        QVERIFY(window.Success());
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QVERIFY(All().Modified);
        // The read image is applied even though no backup could be saved.
        QCOMPARE(All().Image[0x123], quint8(0x5A));
        QCOMPARE(boxes.Texts(), QStringList({Messages().ReadOk, Messages().BackupFailed}));
        QCOMPARE(boxes.shown.last().details,
                 QStringLiteral("Cannot create the backup folder '%1'").arg(folder));
        QVERIFY(window.BackupPath().isEmpty());
    }

    void verifyAfterWriting_data() {
        QTest::addColumn<bool>("verify");
        QTest::addColumn<int>("loseBlock");
        QTest::addColumn<QString>("verdict"); // empty: no read-back
        QTest::addColumn<int>("sessions");
        // With verify off only the write session runs; with verify on a second session reads the
        // radio back, so two sessions close.
        QTest::newRow("off") << false << -1 << QString() << 1;
        QTest::newRow("radio holds what was sent") << true << -1 << Messages().VerifyOk << 2;
        // The expected verdict names block 9 together with its start offset 0x090.
        QTest::newRow("a block lost")
            << true << 9 << TLanguage().VerifyFailed.arg(QStringLiteral("9 (0x090)")) << 2;
    }
    void verifyAfterWriting() {
        QFETCH(bool, verify);
        QFETCH(int, loseBlock);
        QFETCH(QString, verdict);
        QFETCH(int, sessions);
        RadioSimFaults faults;
        faults.LoseWriteAt = loseBlock;
        auto radio = StartRadio(AppSettings(), All(), faults);
        // Block 9 of what is sent differs from what the radio holds: losing it shows.
        All().Image[0x093] = 0x42;
        Boxes boxes(Services());

        WriteRadioDialog window(Context());
        // The box is set before the window is shown, so the write uses this choice.
        window.VerifyBox()->setChecked(verify);
        window.show();
        SafetyPressOk(window);
        const QStringList expected = verdict.isEmpty() ? QStringList{Messages().WriteOk}
                                                       : QStringList{Messages().WriteOk, verdict};
        // Waits for the message count first, since the read-back verdict arrives after the write
        // message.
        QTRY_COMPARE_WITH_TIMEOUT(boxes.shown.size(), expected.size(), kSafetyExchangeMs);
        QCOMPARE(boxes.Texts(), expected);
        // The window is ready for another write.
        QTRY_VERIFY_WITH_TIMEOUT(window.OkButton()->isEnabled(), kSafetyExchangeMs);
        QVERIFY(window.VerifyBox()->isEnabled());
        QVERIFY(window.isVisible());
        QVERIFY(window.Success());
        QTRY_COMPARE_WITH_TIMEOUT(radio->sessionsClosed(), sessions, kSafetyExchangeMs);
        if (loseBlock >= 0)
            QVERIFY2(boxes.shown.last().details.startsWith(
                         QStringLiteral("Block 9 (0x090) differs: wrote ")),
                     qPrintable(boxes.shown.last().details));
        QCOMPARE(boxes.shown.size(), expected.size());
        QTest::mouseClick(window.CancelButton(), Qt::LeftButton);
        // Cancel must close the link session the window held open.
        QVERIFY(!window.Session()->IsOpen());
    }

    // Each choice is kept in SysInfo.Ini for the next write window; both start off.
    void writeChoicesAreRemembered_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("key");
        QTest::newRow("verify after writing") << "cbVerify"
                                              << "VerifyWrite";
        QTest::newRow("keep the radio's own serial number") << "cbKeepSerial"
                                                            << "KeepSerial";
    }
    void writeChoicesAreRemembered() {
        QFETCH(QString, box);
        QFETCH(QString, key);
        // Picks the loader that reads the stored value for this row's box.
        const auto load =
            box == QLatin1String("cbVerify") ? &LoadVerifyAfterWriting : &LoadKeepRadioSerial;
        {
            WriteRadioDialog window(Context());
            auto* check = window.findChild<QCheckBox*>(box);
            QVERIFY(check);
            QVERIFY(!check->isChecked());
            check->setChecked(true);
        }
        QVERIFY(load(AppSettings()));
        QVERIFY(QString::fromUtf8(ReadFile(SysInfoPath(AppSettings().ProgramDir)))
                    .contains(key + QStringLiteral("=1")));
        WriteRadioDialog again(Context());
        auto* check = again.findChild<QCheckBox*>(box);
        QVERIFY(check->isChecked());
        // Unchecking is read back as false while this second window is still open.
        check->setChecked(false);
        QVERIFY(!load(AppSettings()));
    }

    // Checked, the write reads the radio's serial number first and sends it in place of the
    // configuration's, which keeps its own; unchecked the radio gets the configuration's.
    void keepTheRadiosSerial_data() {
        QTest::addColumn<bool>("keep");
        QTest::newRow("off") << false;
        QTest::newRow("on") << true;
    }
    void keepTheRadiosSerial() {
        QFETCH(bool, keep);
        const QByteArray radioSerial("RADIO-0001      ");
        const QByteArray dataSerial("DATA-0002       ");
        // The radio's serial goes into the image before the simulator copies it, then the
        // configuration gets a different one, so the radio and the configuration hold different
        // serials.
        std::copy(radioSerial.begin(), radioSerial.end(), All().Image.begin() + kSerialBase);
        auto radio = StartRadio(AppSettings(), All());
        std::copy(dataSerial.begin(), dataSerial.end(), All().Image.begin() + kSerialBase);
        Boxes boxes(Services());

        WriteRadioDialog window(Context());
        window.KeepSerialBox()->setChecked(keep);
        window.show();
        SafetyPressOk(window);
        QTRY_COMPARE_WITH_TIMEOUT(radio->sessionsClosed(), 1, kSafetyExchangeMs);
        QCOMPARE(boxes.Texts(), QStringList{Messages().WriteOk});
        const RadioMemory held = radio->memory();
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(held.data()) + kSerialBase, kSerialSize),
                 keep ? radioSerial : dataSerial);
        // Whichever way the box is set, the configuration keeps its own serial.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(All().Image.data()) + kSerialBase,
                            kSerialSize),
                 dataSerial);
        // Everything else as the configuration has it.
        QCOMPARE(held[0x123], All().Image[0x123]);
    }

    void compareWithFile_data() {
        // An empty name queues an empty path, which the file dialog double returns as a cancel.
        QTest::addColumn<QString>("file"); // "" cancels the dialog
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("windows");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("boxes");
        const QString english = QStringLiteral("English");
        QTest::newRow("same") << "same.dat" << english << QStringList{"fCompare"}
                              << Messages().CompareEqual << QStringList{};
        // Fields and settings by the captions the windows show them by.
        QTest::newRow("different")
            << "other.dat" << english << QStringList{"fCompare"}
            << "Channel 3: only in B\nChannel 4 TX Power: High -> Low\nSquelch level: 4 -> 7"
            << QStringList{};
        QTest::newRow("different, in Chinese")
            << "other.dat" << QStringLiteral("Chinese") << QStringList{"fCompare"}
            << "信道 3：仅在 B 中\n信道 4 发射功率：高功率 -> 低功率\n静噪等级：4 -> 7"
            << QStringList{};
        // A file of kDataFileSize 'Z' bytes is of no known model: only the model error box shows,
        // and no compare window opens.
        QTest::newRow("unknown model") << "unknown.dat" << english << QStringList{} << QString()
                                       << QStringList{Messages().ModError};
        QTest::newRow("cancelled") << "" << english << QStringList{} << QString() << QStringList{};
    }
    // The configuration is compared as it stands, and stays as it stands.
    void compareWithFile() {
        QFETCH(QString, file);
        QFETCH(QString, language);
        QFETCH(QStringList, windows);
        QFETCH(QString, shown);
        QFETCH(QStringList, boxes);
        Start();
        UseLanguage(language);
        // Channel 4 is filled in both files; the other file adds channel 3, lowers channel 4's
        // power and changes the byte at 0x748, giving the three expected lines.
        SetChannelField(All(), 4, fcRxFreq, QStringLiteral("145"));
        WriteDataFile(All(), Path(QStringLiteral("same.dat")), test::kTestTime);
        TALL other = All();
        SetChannelField(other, 3, fcRxFreq, QStringLiteral("150"));
        SetChannelField(other, 4, fcPower, QStringLiteral("0"));
        other.Image[0x748] = 7;
        WriteDataFile(other, Path(QStringLiteral("other.dat")), test::kTestTime);
        WriteFile(Path(QStringLiteral("unknown.dat")), QByteArray(kDataFileSize, 'Z'));
        frm->Document().ResetHistory(true);
        // The image is kept so the test can show the compare leaves the configuration unchanged.
        const auto before = All().Image;
        Dialogs files(Services());
        files.paths << (file.isEmpty() ? QString() : Path(file));
        Boxes messages(Services());
        QString header;
        QString text;
        // Stands in for running the compare window: it captures the header and text and reports it
        // accepted.
        dialogAction = [&](QDialog& dialog) {
            auto& compare = dynamic_cast<CompareDialog&>(dialog);
            header = compare.HeaderText();
            text = compare.Text();
            return int(QDialog::Accepted);
        };

        frm->DoCommand(Command::CompareWithFile);
        QCOMPARE(files.asked, QStringList{"open"});
        QCOMPARE(dialogs, windows);
        QCOMPARE(text, shown);
        // The header is checked only when the compare window was opened.
        if (!windows.isEmpty())
            QCOMPARE(header, Messages().CompareHeader.arg(QDir::toNativeSeparators(Path(file))));
        QCOMPARE(messages.Texts(), boxes);
        QVERIFY(All().Image == before);
        // The compare must not clear the document's modified state.
        QVERIFY(frm->Document().Modified());
    }

    // Open Backup asks in the backup folder and opens the backup as Open does.
    void openBackup() {
        const QString folder = Path(QStringLiteral("backups"));
        BackupFolderScope scope(folder);
        Start();
        TALL read = All();
        // The backup differs from the configuration at 0x748, so the later check shows that the
        // backup was loaded.
        read.Image[0x748] = 6;
        const QString backup = SaveBackup(read, folder, test::kTestTime);
        QString askedIn;
        // Records the folder of an open request, or "save" for a save request, and answers every
        // request with the backup's path.
        SetFileDialogHandler([&](bool save, const QString&, const QString& dir) {
            askedIn = save ? QStringLiteral("save") : dir;
            return backup;
        });

        frm->DoCommand(Command::OpenBackup);
        QCOMPARE(askedIn, folder);
        QCOMPARE(frm->Document().FileName(), backup);
        QCOMPARE(All().Image[0x748], quint8(6));
        // A backup opened as a file is not marked modified.
        QVERIFY(!frm->Document().Modified());
    }

    // Backups differ only in their date, time and serial: the real dialog lists each name
    // whole, newest first, under a filter named in the program's language.
    void openBackupListsWholeNamesNewestFirst_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("filter");
        QTest::newRow("English") << "English"
                                 << "Data File(*.dat)";
        QTest::newRow("Chinese") << "Chinese"
                                 << "\u6570\u636E\u6587\u4EF6(*.dat)";
    }
    void openBackupListsWholeNamesNewestFirst() {
        QFETCH(QString, language);
        QFETCH(QString, filter);
        const QString folder = Path(QStringLiteral("backups"));
        BackupFolderScope scope(folder);
        QVERIFY(QDir().mkpath(folder));
        const QStringList names{"20231114-221320_5N56_AB12345.dat",
                                "20240518-103000-2_5N56_AB12345.dat",
                                "20240101-090000_5N56_AB12345.dat"};
        for (const QString& name : names) {
            QFile file(folder + QLatin1Char('/') + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // The order the dialog must list: the names at 1, 2 and 0.
        const QStringList newestFirst{names.at(1), names.at(2), names.at(0)};
        Start();
        UseLanguage(language);
        frm->ApplyToolkitLanguage(language);
        // An empty handler lets the real QFileDialog open.
        SetFileDialogHandler({});
        QStringList shown;
        QStringList filters;
        int nameWidth = 0;
        int wholeName = 0;
        QString size;
        QString type;
        QString date;
        bool detail = false;
        // The default locale is kept to check that the dialog leaves it as it found it.
        const QLocale before;
        // DoCommand blocks in the modal dialog, so this zero-delay callback runs inside the
        // dialog's event loop and inspects it there.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
            QVERIFY(view);
            const auto listed = [view] {
                QStringList rows;
                for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
                    rows << view->model()->index(row, 0, view->rootIndex()).data().toString();
                return rows;
            };
            // The folder is read and sorted in the background: wait for the sorted list.
            const bool sorted = QTest::qWaitFor([&] { return listed() == newestFirst; });
            Q_UNUSED(sorted);
            shown = listed();
            filters = dialog->nameFilters();
            detail = dialog->viewMode() == QFileDialog::Detail;
            nameWidth = view->header()->sectionSize(0);
            // names.at(1) is the longest name, so its text width is the least the name column must
            // exceed.
            wholeName = view->fontMetrics().horizontalAdvance(names.at(1));
            const QModelIndex first = view->model()->index(0, 0, view->rootIndex());
            size = first.siblingAtColumn(1).data().toString();
            type = first.siblingAtColumn(2).data().toString();
            date = first.siblingAtColumn(3).data().toString();
            // Rejecting the dialog ends its event loop, so DoCommand returns to the checks below.
            dialog->reject();
        });
        frm->DoCommand(Command::OpenBackup);
        QVERIFY(detail);
        QCOMPARE(shown, newestFirst);
        QCOMPARE(filters, QStringList{filter});
        // Sizes, types and dates in the language's own forms ("0 字节", "空文档",
        // "2026/12/13 14:36"), whatever the system's locale; which is the default again after.
        const QLocale locale(language == QStringLiteral("Chinese") ? QStringLiteral("zh_CN")
                                                                   : QStringLiteral("en"));
        QCOMPARE(size, locale.formattedDataSize(0));
        QCOMPARE(QLocale(), before);
        // The MIME type's description is given in the default locale, so the language's locale is
        // set around the lookup and the old one is put back.
        QLocale::setDefault(locale);
        const QString described =
            QMimeDatabase().mimeTypeForFile(folder + QLatin1Char('/') + names.at(1)).comment();
        QLocale::setDefault(before);
        QCOMPARE(type, described);
        QCOMPARE(date,
                 locale.toString(QFileInfo(folder + QLatin1Char('/') + names.at(1)).lastModified(),
                                 QLocale::ShortFormat));
        // The toolkit language is put back before the last check, so a failure there does not
        // leave Chinese for the next test.
        frm->ApplyToolkitLanguage(QStringLiteral("English"));
        QVERIFY2(nameWidth > wholeName,
                 qPrintable(QStringLiteral("%1 <= %2").arg(nameWidth).arg(wholeName)));
    }
};

KX5N_TEST_MAIN(TestSafety)
#include "tst_safety.moc"
