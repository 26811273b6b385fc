// New, Open, Save and Save As from the main window: the questions they ask, what they reset,
// and that no answer of the user's loses unsaved changes or overwrites a file unasked (nor does
// any other command that writes a file the user names).

#include "DataFile.h"
#include "FileLock.h"
#include "ImageCodec.h"
#include "MacType.h"
#include "MainFrmRig.h"
#include "TestClock.h"
#include "TestMain.h"
#include "UiDoubles.h"
#include "link/ReadRadioDialog.h"

#include <QAction>
#include <QDir>
#include <QPushButton>

#include <new>

#include <sys/stat.h>

using namespace kx5n;
using namespace kx5n::test;

namespace {

constexpr int kScribbled = 0x020; // a byte of channel 2's record, 0xFF in a new image

const QString kSave = QStringLiteral("Do you wish to save the changes?");
const QString kFileExists = QStringLiteral("The file exists. Replace it?");
const QString kModError = QStringLiteral("Model Type Wrong.");

// The commands besides Save As that write a file the user names.
enum class Writer { PdfExport, ExchangeLog };

} // namespace

Q_DECLARE_METATYPE(Writer)

class TestFileCommands : public QObject, private MainFrmRig {
    Q_OBJECT

private:
    // An edit the user has not saved yet.
    void Edit() {
        All().Image[kScribbled] = 0x42;
        frm->Document().ResetHistory(true);
    }
    bool Edited() { return All().Image[kScribbled] == 0x42; }

    // A data file of the last registered model, written as the program writes it; the current
    // configuration is left as it was.
    QString OtherModelFile(const QString& name) {
        const TMacType* other = KnownModels().Items(KnownModels().Count() - 1);
        SelectModelBand(All(), other->Code, other->DefaultBand,
                        KnownBands().CodeOf(other->DefaultBand), false);
        const BandLimits limits = ParseBandText(All().BandText);
        All().LowerLimit = limits.Lower;
        All().UpperLimit = limits.Upper;
        NewImage(All(), test::kTestTime);
        const QString path = Path(name);
        WriteDataFile(All(), path, test::kTestTime);
        StartNewConfiguration(All(), test::kTestTime);
        return path;
    }

    QString Caption() const { return frm->windowTitle(); }

private slots:
    void init() { SetUp(); }
    void cleanup() { TearDown(); }

    void saveWithNameWritesWithoutAsking() {
        Start();
        const QString path = Path(QStringLiteral("radio.dat"));
        WriteFile(path, "old contents");
        frm->Document().SetFileName(path);
        Edit();
        Boxes boxes(Services());
        Dialogs files(Services());
        frm->DoCommand(Command::Save);
        QVERIFY(boxes.shown.isEmpty());
        QVERIFY(files.asked.isEmpty());
        const QByteArray saved = ReadFile(path);
        QCOMPARE(saved.size(), kDataFileSize);
        QCOMPARE(quint8(saved[kFileHeaderSize + kScribbled]), quint8(0x42));
        QVERIFY(!frm->Document().Modified());
        QCOMPARE(frm->Document().FileName(), path);
        QCOMPARE(Caption(), QStringLiteral("KX-5N V1.3 [%1]").arg(path));
    }

    // Save As gives the document a new name only with the file written under it: a cancelled
    // dialog, No to replacing or a failed write leave the name, the saved state and the caption
    // as they were, and the next Save goes where it went before.
    void saveAs_data() {
        QTest::addColumn<bool>("named"); // the document has a file already
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("chosen"); // "" cancels the dialog
        QTest::addColumn<int>("answer");     // to "FileExists"
        QTest::addColumn<bool>("written");

        QTest::newRow("new name") << true << false << "new.dat" << 0 << true;
        QTest::newRow("existing, Yes replaces") << true << true << "old.dat" << kMsgYes << true;
        QTest::newRow("existing, No writes nothing")
            << true << true << "old.dat" << kMsgNo << false;
        QTest::newRow("dialog cancelled") << true << false << "" << 0 << false;
        QTest::newRow("folder missing") << true << false << "missing/new.dat" << 0 << false;
        QTest::newRow("no file yet, new name") << false << false << "new.dat" << 0 << true;
        QTest::newRow("no file yet, dialog cancelled") << false << false << "" << 0 << false;
        QTest::newRow("no file yet, No writes nothing")
            << false << true << "old.dat" << kMsgNo << false;
    }
    void saveAs() {
        QFETCH(bool, named);
        QFETCH(bool, exists);
        QFETCH(QString, chosen);
        QFETCH(int, answer);
        QFETCH(bool, written);
        Start();
        const QString previous = named ? Path(QStringLiteral("previous.dat")) : QString();
        frm->Document().SetFileName(previous);
        Edit();
        frm->UpdateStatus();
        const QString captionBefore = Caption();
        const QString path = chosen.isEmpty() ? QString() : Path(chosen);
        if (exists)
            WriteFile(path, "keep me");
        Boxes boxes(Services());
        boxes.answer = answer;
        Dialogs files(Services());
        files.paths << path;

        frm->DoCommand(Command::SaveAs);
        QCOMPARE(files.asked, QStringList{"save"});
        const bool failing = chosen.startsWith(QLatin1String("missing/"));
        if (failing) {
            QCOMPARE(boxes.shown.size(), 1);
            QCOMPARE(boxes.shown[0].kind, 0); // the error box
        } else {
            QCOMPARE(boxes.Texts(), exists ? QStringList{kFileExists} : QStringList{});
        }
        // Enter in haste keeps the file: No is the default.
        if (exists)
            QCOMPARE(boxes.shown.first().defaultButton, kMsgNo);
        if (named)
            QVERIFY(!QFile::exists(previous)); // Save As never writes the old name
        if (written) {
            QCOMPARE(ReadFile(path).size(), kDataFileSize);
            QCOMPARE(frm->Document().FileName(), path);
            QVERIFY(!frm->Document().Modified());
            QCOMPARE(Caption(), QStringLiteral("KX-5N V1.3 [%1]").arg(path));
            return;
        }
        if (exists)
            QCOMPARE(ReadFile(path), QByteArray("keep me"));
        if (failing)
            QVERIFY(!QFile::exists(path));
        QCOMPARE(frm->Document().FileName(), previous);
        QVERIFY(frm->Document().Modified());
        QCOMPARE(Caption(), captionBefore);
        QCOMPARE(captionBefore, named ? QStringLiteral("KX-5N V1.3 [%1]").arg(previous)
                                      : QStringLiteral("KX-5N V1.3"));

        // The next Save writes the file the document had without a question, or, without one,
        // asks for a name again.
        boxes.shown.clear();
        files.paths << QString();
        frm->DoCommand(Command::Save);
        if (named) {
            QCOMPARE(files.asked, QStringList{"save"});
            QVERIFY(boxes.shown.isEmpty());
            QCOMPARE(ReadFile(previous).size(), kDataFileSize);
            QVERIFY(!frm->Document().Modified());
        } else {
            QCOMPARE(files.asked, (QStringList{"save", "save"}));
        }
    }

    // A file the user names that exists already is replaced only after Yes; Enter in haste keeps
    // it: No is the default.
    void replaceAFileOnlyAfterYes_data() {
        QTest::addColumn<Writer>("writer");
        QTest::addColumn<int>("answer");
        QTest::newRow("PDF export, No") << Writer::PdfExport << kMsgNo;
        QTest::newRow("PDF export, Yes") << Writer::PdfExport << kMsgYes;
        QTest::newRow("exchange log, No") << Writer::ExchangeLog << kMsgNo;
        QTest::newRow("exchange log, Yes") << Writer::ExchangeLog << kMsgYes;
    }
    void replaceAFileOnlyAfterYes() {
        QFETCH(Writer, writer);
        QFETCH(int, answer);
        Start();
        const QString path = Path(writer == Writer::PdfExport ? QStringLiteral("report.pdf")
                                                              : QStringLiteral("exchange.txt"));
        WriteFile(path, "keep me");
        Boxes boxes(Services());
        boxes.answer = answer;
        Dialogs files(Services());
        files.paths << path;

        if (writer == Writer::PdfExport) {
            // Export PDF on the preview's toolbar.
            dialogAction = [](QDialog& dialog) {
                dialog.findChild<QAction*>(QStringLiteral("nExportPdf"))->trigger();
                return int(QDialog::Rejected);
            };
            frm->DoCommand(Command::PrintPreview);
        } else {
            ReadRadioDialog window(Context());
            window.show();
            QTest::mouseClick(window.SaveLogButton(), Qt::LeftButton);
            QCOMPARE(window.LogPath(), answer == kMsgYes ? path : QString());
        }
        QCOMPARE(files.asked, QStringList{"save"});
        QCOMPARE(boxes.Texts(), QStringList{kExists});
        QCOMPARE(boxes.shown.first().defaultButton, kMsgNo);
        QCOMPARE(ReadFile(path) == "keep me", answer == kMsgNo);
    }

    void saveThatFailsKeepsTheChanges() {
        Start();
        const QString path = Path(QStringLiteral("missing/folder/radio.dat"));
        frm->Document().SetFileName(path);
        Edit();
        Boxes boxes(Services());
        frm->DoCommand(Command::Save);
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown[0].kind, 0); // the error box
        QVERIFY(boxes.shown[0].text.contains(path));
        QVERIFY(frm->Document().Modified());
        QCOMPARE(frm->Document().FileName(), path);
        QVERIFY(!QFile::exists(path));
    }

    // While the command-line tool edits the file in place (it holds the file's lock), Save does
    // not replace the file under it: it waits a moment, then says so and keeps the changes.
    void saveDuringAnEditOfTheFile() {
        Start();
        const QString path = Path(QStringLiteral("radio.dat"));
        WriteFile(path, "old contents");
        frm->Document().SetFileName(path);
        Edit();
        const FileLock edit(path, std::chrono::milliseconds(0), QStringLiteral("data file"));
        QVERIFY(edit.Held());
        Boxes boxes(Services());
        frm->DoCommand(Command::Save);
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown[0].kind, 0); // the error box
        QVERIFY(boxes.shown[0].text.contains(path));
        QCOMPARE(ReadFile(path), QByteArray("old contents"));
        QVERIFY(frm->Document().Modified());
    }

    // New and Open ask before they replace unsaved changes. Yes to saving promised the changes
    // a file: when no file gets them, the command does not go on.
    void replaceUnsavedChanges_data() {
        QTest::addColumn<Command>("command");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("savedAs"); // "" cancels the save dialog
        QTest::addColumn<bool>("goesOn");

        for (Command command : {Command::New, Command::Open}) {
            const char* name = command == Command::New ? "New" : "Open";
            QTest::addRow("%s, No", name) << command << kMsgNo << "" << true;
            QTest::addRow("%s, Yes, saved", name) << command << kMsgYes << "kept.dat" << true;
            QTest::addRow("%s, Yes, save cancelled", name) << command << kMsgYes << "" << false;
        }
    }
    void replaceUnsavedChanges() {
        QFETCH(Command, command);
        QFETCH(int, answer);
        QFETCH(QString, savedAs);
        QFETCH(bool, goesOn);
        Start();
        const QString other = OtherModelFile(QStringLiteral("other.dat"));
        frm->DoCommand(Command::ChannelEdit); // an editor besides the grid
        Edit();
        Boxes boxes(Services());
        boxes.answer = answer;
        Dialogs files(Services());
        if (answer == kMsgYes)
            files.paths << (savedAs.isEmpty() ? QString() : Path(savedAs));
        if (command == Command::Open)
            files.paths << other;

        frm->DoCommand(command);
        QCOMPARE(boxes.Texts(), QStringList{kSave});
        if (!savedAs.isEmpty())
            QCOMPARE(ReadFile(Path(savedAs)).size(), kDataFileSize);
        if (!goesOn) {
            QVERIFY(Edited());
            QVERIFY(frm->Document().Modified());
            QVERIFY(frm->Document().FileName().isEmpty());
            QCOMPARE(files.asked, QStringList{"save"}); // no open dialog after it
            QVERIFY(ChildWindow(ChildKind::InfoEdit));
            return;
        }
        QVERIFY(!Edited());
        QVERIFY(!frm->Document().Modified());
        QCOMPARE(frm->Document().FileName(), command == Command::New ? QString() : other);
        QCOMPARE(OpenEditors(), QStringList{FakeEditor::Name(ChildKind::ChInfo)});
        QCOMPARE(gCreated.value(int(ChildKind::ChInfo)), 2);
    }

    void newKeepsTheModelOpenTakesTheFiles() {
        Start();
        const QString firstModel = All().ModelCode;
        const QString other = OtherModelFile(QStringLiteral("other.dat"));
        Dialogs files(Services());
        files.paths << other;
        frm->DoCommand(Command::Open);
        QCOMPARE(frm->Document().FileName(), other);
        const QString otherModel = All().ModelCode;
        QVERIFY(otherModel != firstModel);
        QCOMPARE(Panels().at(4)->text(), All().ModelName);
        QCOMPARE(Panels().at(5)->text(), All().BandText);
        QCOMPARE(Caption(), QStringLiteral("KX-5N V1.3 [%1]").arg(other));

        Boxes boxes(Services());
        frm->DoCommand(Command::New);
        QVERIFY(boxes.shown.isEmpty()); // nothing was changed since the open
        QCOMPARE(All().ModelCode, otherModel);
        QVERIFY(frm->Document().FileName().isEmpty());
        QCOMPARE(Caption(), QStringLiteral("KX-5N V1.3"));
        QVERIFY(!frm->Document().Modified());
    }

    void openCancelledChangesNothing() {
        Start();
        frm->Document().SetFileName(Path(QStringLiteral("current.dat")));
        frm->DoCommand(Command::FmInformation);
        Edit();
        Boxes boxes(Services());
        boxes.answer = kMsgNo;
        Dialogs files(Services()); // cancels
        frm->DoCommand(Command::Open);
        QCOMPARE(files.asked, QStringList{"open"});
        QVERIFY(Edited());
        QVERIFY(frm->Document().Modified());
        QCOMPARE(frm->Document().FileName(), Path(QStringLiteral("current.dat")));
        QVERIFY(ChildWindow(ChildKind::FmFun));
    }

    // A file that cannot be taken leaves the configuration, Modified and the editors as they
    // were; the file's name is not kept, so the next Save cannot overwrite that file unasked.
    void openRefused_data() {
        QTest::addColumn<QByteArray>("damage"); // what is done to a good file
        QTest::addColumn<QString>("message");   // "" for the error box
        QTest::addColumn<bool>("keepsName");    // the previous name, or none
        QTest::addColumn<QString>("error");     // the error box's text, %1 the file; "" any

        QTest::newRow("unknown model") << QByteArray("model") << kModError << false << QString();
        QTest::newRow("band digits not decimal")
            << QByteArray("band") << QString() << true << QString();
        QTest::newRow("truncated") << QByteArray("short") << QString() << true << QString();
        QTest::newRow("missing") << QByteArray("missing") << QString() << true << QString();
        // A named pipe would hold the window in open() until some program wrote to it.
        QTest::newRow("named pipe")
            << QByteArray("fifo") << QString() << true << Messages().InputPipe;
        QTest::newRow("folder") << QByteArray("folder") << QString() << true
                                << Messages().InputFolder;
        QTest::newRow("far too large")
            << QByteArray("large") << QString() << true
            << Messages().InputTooLarge.arg(QStringLiteral("%1"), QStringLiteral("64 KiB"));
    }
    // The refusal names the file as it is: a "%1" in the name is not a place for a number, and
    // a control character in it shows as an escape.
    void openRefusalNamesTheFile_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("placeholders") << "%2%3%1.dat"
                                      << "%2%3%1.dat";
        QTest::newRow("escape sequence") << "a\x1b[2J\rb.dat"
                                         << "a\\e[2J\\rb.dat";
    }
    void openRefusalNamesTheFile() {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        Start();
        const QString path = OtherModelFile(name);
        WriteFile(path, ReadFile(path).left(100));
        Boxes boxes(Services());
        Dialogs files(Services());
        files.paths << path;
        frm->DoCommand(Command::Open);
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown[0].kind, 0);
        QVERIFY2(boxes.shown[0].text.contains(
                     QStringLiteral("'%1' is truncated: 100 bytes, at least 2048 needed")
                         .arg(QFileInfo(path).path() + QLatin1Char('/') + shown)),
                 qPrintable(boxes.shown[0].text));
    }

    void openRefused() {
        QFETCH(QByteArray, damage);
        QFETCH(QString, message);
        QFETCH(bool, keepsName);
        QFETCH(QString, error);
        Start();
        const QString path = OtherModelFile(QStringLiteral("damaged.dat"));
        QByteArray bytes = ReadFile(path);
        if (damage == "model")
            bytes.replace(1, 4, "ZZZZ");
        else if (damage == "band")
            bytes[5] = char(0xAB);
        else if (damage == "short")
            bytes.truncate(kMinDataFileSize - 1);
        else if (damage == "large")
            bytes.append(QByteArray(kMaxDataFileSize, '\0'));
        if (damage == "missing" || damage == "fifo" || damage == "folder")
            QFile::remove(path);
        else
            WriteFile(path, bytes);
        if (damage == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        if (damage == "folder")
            QVERIFY(QDir().mkdir(path));

        const QString previous = Path(QStringLiteral("previous.dat"));
        frm->Document().SetFileName(previous);
        frm->DoCommand(Command::OptionalFunction);
        Edit();
        const QString model = All().ModelCode;
        Boxes boxes(Services());
        boxes.answer = kMsgNo;
        Dialogs files(Services());
        files.paths << path;

        frm->DoCommand(Command::Open);
        QCOMPARE(boxes.shown.size(), 2); // the save question, then the refusal
        if (message.isEmpty()) {
            QCOMPARE(boxes.shown[1].kind, 0);
            if (!error.isEmpty())
                QCOMPARE(boxes.shown[1].text, error.arg(path));
        } else {
            QCOMPARE(boxes.shown[1].kind, kMsgInfo);
            QCOMPARE(boxes.shown[1].text, message);
            QCOMPARE(boxes.shown[1].caption, QStringLiteral("Confirmation"));
        }
        QVERIFY(Edited());
        QVERIFY(frm->Document().Modified());
        QCOMPARE(All().ModelCode, model);
        QVERIFY(ChildWindow(ChildKind::OptFun));
        QCOMPARE(frm->Document().FileName(), keepsName ? previous : QString());
        QCOMPARE(Caption(), keepsName ? QStringLiteral("KX-5N V1.3 [%1]").arg(previous)
                                      : QStringLiteral("KX-5N V1.3"));
    }

    // Memory that runs out in the middle of a command ends that command with a message; the
    // unsaved changes stay and the next command works.
    void outOfMemoryEndsOnlyTheCommand() {
        Start();
        Edit();
        Boxes boxes(Services());
        boxes.answer = kMsgNo;
        SetFileDialogHandler(
            [](bool, const QString&, const QString&) -> QString { throw std::bad_alloc(); });
        frm->DoCommand(Command::Open);
        SetFileDialogHandler(nullptr);
        QCOMPARE(boxes.shown.size(), 2); // the save question, then the message
        QCOMPARE(boxes.shown[1].kind, 0);
        QCOMPARE(boxes.shown[1].text, Messages().OutOfMemory);
        QVERIFY(Edited());
        QVERIFY(frm->Document().Modified());

        const QString path = Path(QStringLiteral("after.dat"));
        Dialogs files(Services());
        files.paths << path;
        frm->DoCommand(Command::SaveAs);
        QCOMPARE(quint8(ReadFile(path).at(kFileHeaderSize + kScribbled)), quint8(0x42));
    }
};

KX5N_TEST_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
