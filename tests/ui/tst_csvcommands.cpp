// File > Import CSV and Export CSV from the main window: the dialogs and the question they go
// through, one undo step that puts back the exact bytes, the windows brought up to date, the
// report the user can copy, and no file overwritten unasked.

#include "ChannelCsv.h"
#include "ChannelRows.h"
#include "ImageCodec.h"
#include "MainFrmRig.h"
#include "TestMain.h"
#include "UiDoubles.h"
#include "app/CsvImportDialog.h"
#include "app/CsvReportDialog.h"
#include "common/ConfigDocument.h"

#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

using namespace kx5n;
using namespace kx5n::test;

namespace {

const QString kClear = QStringLiteral("Clear the channels that the file does not hold?");
const QString kExists = QStringLiteral("The file exists. Replace it?");

QByteArray CsvImage(TALL& all) {
    return QByteArray(reinterpret_cast<const char*>(all.Image.data()), kImageSize);
}

// Channels 1 and 5 in use, 5 with a name, so that import and clearing have something to keep.
void TwoChannels(TALL& all) {
    StoreNewChannel(all, 1, QStringLiteral("150.00000"));
    StoreNewChannel(all, 5, QStringLiteral("151.00000"));
    SetChannelField(all, 5, fcName, QStringLiteral("KEEP"));
}

QStringList InUse(TALL& all) {
    QStringList channels;
    for (int n = 1; n <= kMemoryChannels; ++n) {
        if (ChannelInUse(all, n))
            channels << QString::number(n);
    }
    return channels;
}

} // namespace

class TestCsvCommands : public QObject, private MainFrmRig {
    Q_OBJECT

private slots:
    void init() { SetUp(); }
    void cleanup() { TearDown(); }

    void exportCsv_data() {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<int>("answer"); // to the question whether to replace it
        QTest::addColumn<bool>("written");
        QTest::newRow("new file") << false << 0 << true;
        QTest::newRow("existing, Yes replaces") << true << kMsgYes << true;
        QTest::newRow("existing, No keeps it") << true << kMsgNo << false;
    }
    void exportCsv() {
        QFETCH(bool, exists);
        QFETCH(int, answer);
        QFETCH(bool, written);
        Start();
        TwoChannels(All());
        const QString path = Path(QStringLiteral("out.csv"));
        if (exists)
            WriteFile(path, "keep me");
        Boxes boxes(Services());
        boxes.answer = answer;
        Dialogs files(Services());
        files.paths << path;
        const QByteArray before = CsvImage(All());

        frm->DoCommand(Command::ExportCsv);
        QCOMPARE(files.asked, QStringList{"save"});
        QCOMPARE(boxes.Texts(), exists ? QStringList{kExists} : QStringList{});
        // Enter in haste keeps the file: No is the default.
        if (exists)
            QCOMPARE(boxes.shown.first().defaultButton, kMsgNo);
        QCOMPARE(ReadFile(path), written ? ExportChannelCsv(All()) : QByteArray("keep me"));
        if (written)
            QVERIFY(ReadFile(path).startsWith("Location,Name,Frequency,"));
        QVERIFY(CsvImage(All()) == before); // exporting decodes on a copy
        QVERIFY(!frm->Document().CanUndo());
    }

    void exportFailureIsShown() {
        Start();
        Boxes boxes(Services());
        Dialogs files(Services());
        files.paths << Path(QStringLiteral("no/such/folder/out.csv"));
        frm->DoCommand(Command::ExportCsv);
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown.at(0).kind, 0);
        QVERIFY(boxes.shown.at(0).text.contains(QStringLiteral("no/such/folder/out.csv")));
    }

    // Where the rows go and whether the others are cleared, as the user chose; the report
    // shown; one undo step that puts every byte back, and a redo that brings the import back.
    void importCsv_data() {
        QTest::addColumn<int>("first"); // 0: into the rows' Location
        QTest::addColumn<int>("clear"); // the answer to the question
        QTest::addColumn<QStringList>("inUse");
        QTest::addColumn<QString>("report");

        QTest::newRow("into Location, others kept")
            << 0 << kMsgNo << QStringList{"1", "2", "5"}
            << "Channels imported from in.csv: 2.\n"
               "Row 3, channel 2: Name \"abcdefg\" is stored as \"ABCDEF\" (upper case, at most 6 "
               "characters, a blank for each character the radio cannot show).\n"
               "Row 4, channel 3: skipped, Mode \"AM\" is not one of FM, NFM.";
        QTest::newRow("consecutive from 10, others cleared")
            << 10 << kMsgYes << QStringList{"10", "11"}
            << "Channels imported from in.csv: 2.\n"
               "Channels cleared: 1, 5.\n"
               "Row 3, channel 11: Name \"abcdefg\" is stored as \"ABCDEF\" (upper case, at most "
               "6 characters, a blank for each character the radio cannot show).\n"
               "Row 4: skipped, Mode \"AM\" is not one of FM, NFM.";
    }
    void importCsv() {
        QFETCH(int, first);
        QFETCH(int, clear);
        QFETCH(QStringList, inUse);
        QFETCH(QString, report);
        Start();
        TwoChannels(All());
        const QByteArray before = CsvImage(All());
        const QString csv = Path(QStringLiteral("in.csv"));
        WriteFile(csv, "Location,Name,Frequency,Mode\r\n1,ONE,145.5,FM\r\n2,abcdefg,146,NFM\r\n"
                       "3,,147,AM\r\n");
        Boxes boxes(Services());
        boxes.answer = clear;
        Dialogs files(Services());
        files.paths << csv;
        QString shown;
        dialogAction = [&](QDialog& dialog) {
            if (qobject_cast<CsvImportDialog*>(&dialog)) {
                if (first > 0) {
                    dialog.findChild<QRadioButton*>(QStringLiteral("rbRenumber"))->click();
                    dialog.findChild<QSpinBox*>(QStringLiteral("cxFirst"))->setValue(first);
                }
                dialog.findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
                return int(QDialog::Accepted);
            }
            if (auto* result = qobject_cast<CsvReportDialog*>(&dialog))
                shown = result->Text();
            return int(QDialog::Accepted);
        };

        frm->DoCommand(Command::ImportCsv);
        QCOMPARE(files.asked, QStringList{"open"});
        QCOMPARE(dialogs, (QStringList{"fCsvImport", "fCsvReport"}));
        QCOMPARE(boxes.Texts(), QStringList{kClear});
        QCOMPARE(boxes.shown.first().defaultButton, kMsgNo); // Enter deletes nothing
        QCOMPARE(shown, report);
        QCOMPARE(InUse(All()), inUse);
        QVERIFY(frm->Document().Modified());
        // The grid is told which channels changed.
        QVERIFY(Told(ChildKind::ChInfo));

        const QByteArray after = CsvImage(All());
        QCOMPARE(frm->Document().UndoText(), QStringLiteral("Import CSV"));
        frm->DoCommand(Command::Undo);
        QVERIFY(CsvImage(All()) == before);
        QVERIFY(!frm->Document().CanUndo());
        frm->DoCommand(Command::Redo);
        QVERIFY(CsvImage(All()) == after);
    }

    // The report repeats the file's name and the cells as they are, except that a control
    // character shows as an escape: a "%1" in the name stays, a NUL does not cut the line.
    void reportShowsWhatTheFileHolds() {
        Start();
        const QString csv = Path(QStringLiteral("in\x1b[2J%1.csv"));
        WriteFile(csv, QByteArray("Location,Frequency,Mode\r\n1,145.5,FM\r\n2,146,A") + '\0' +
                           QByteArray("M\x07\r\n"));
        Boxes boxes(Services());
        boxes.answer = kMsgNo;
        Dialogs files(Services());
        files.paths << csv;
        QString shown;
        dialogAction = [&](QDialog& dialog) {
            if (auto* result = qobject_cast<CsvReportDialog*>(&dialog))
                shown = result->Text();
            else
                dialog.findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
            return int(QDialog::Accepted);
        };
        frm->DoCommand(Command::ImportCsv);
        QCOMPARE(shown,
                 QStringLiteral("Channels imported from in\\e[2J%1.csv: 1.\n"
                                "Row 3, channel 2: skipped, Mode \"A\\x00M\\x07\" is not one "
                                "of FM, NFM."));
    }

    // Each way out before the import leaves the configuration and the history untouched.
    void importStopsEarly_data() {
        QTest::addColumn<QByteArray>("csv"); // empty: the file dialog is cancelled
        QTest::addColumn<bool>("accept");    // the choice of channels
        QTest::addColumn<QStringList>("dialogsRun");
        QTest::addColumn<QString>("error"); // the error box, if any

        const QByteArray good = "Location,Frequency\n2,145.5\n";
        QTest::newRow("file dialog cancelled") << QByteArray() << true << QStringList{} << "";
        QTest::newRow("choice cancelled") << good << false << QStringList{"fCsvImport"} << "";
        QTest::newRow("no Frequency column")
            << QByteArray("Location,Freq\n2,145.5\n") << true << QStringList{}
            << "The CSV file has no Frequency column.";
        QTest::newRow("not a channel CSV")
            << QByteArray("Channel,Freq\n2,145.5\n") << true << QStringList{}
            << "The first row of the CSV file names no known column (Location, Name, Frequency, "
               "...). It was read as: \"Channel\", \"Freq\"";
    }
    void importStopsEarly() {
        QFETCH(QByteArray, csv);
        QFETCH(bool, accept);
        QFETCH(QStringList, dialogsRun);
        QFETCH(QString, error);
        Start();
        TwoChannels(All());
        const QByteArray before = CsvImage(All());
        Boxes boxes(Services());
        Dialogs files(Services());
        if (!csv.isEmpty()) {
            files.paths << Path(QStringLiteral("in.csv"));
            WriteFile(files.paths.first(), csv);
        }
        dialogAction = [accept](QDialog&) {
            return int(accept ? QDialog::Accepted : QDialog::Rejected);
        };

        frm->DoCommand(Command::ImportCsv);
        QCOMPARE(dialogs, dialogsRun);
        QCOMPARE(boxes.Texts(), error.isEmpty() ? QStringList{} : QStringList{error});
        QVERIFY(CsvImage(All()) == before);
        QVERIFY(!frm->Document().CanUndo());
    }

    // A file that is not UTF-8 is read all the same, and the report says how.
    void importReportSaysTheEncoding() {
        Start();
        Boxes boxes(Services());
        boxes.answer = kMsgNo;
        Dialogs files(Services());
        files.paths << Path(QStringLiteral("in.csv"));
        WriteFile(files.paths.first(), "Location;Frequency;Comment\r\n3;145,5;Caf\xE9\r\n");
        QString shown;
        dialogAction = [&](QDialog& dialog) {
            if (auto* result = qobject_cast<CsvReportDialog*>(&dialog))
                shown = result->Text();
            return int(QDialog::Accepted);
        };
        frm->DoCommand(Command::ImportCsv);
        QCOMPARE(shown, QStringLiteral("Channels imported from in.csv: 1.\n"
                                       "The CSV file is not UTF-8 text: it was read as "
                                       "Windows-1252."));
        QCOMPARE(InUse(All()), QStringList{"3"});
    }

    // A file without Location can only go to consecutive channels: the choice says so.
    void withoutLocationOnlyConsecutive() {
        Start();
        Boxes boxes(Services());
        boxes.answer = kMsgNo;
        Dialogs files(Services());
        files.paths << Path(QStringLiteral("in.csv"));
        WriteFile(files.paths.first(), "Frequency,Name\n145.5,A\n146.5,B\n");
        frm->Document().SetCurrentChannel(7);
        bool locationOffered = true;
        dialogAction = [&](QDialog& dialog) {
            if (qobject_cast<CsvImportDialog*>(&dialog))
                locationOffered =
                    dialog.findChild<QRadioButton*>(QStringLiteral("rbLocation"))->isEnabled();
            return int(QDialog::Accepted);
        };
        frm->DoCommand(Command::ImportCsv);
        QVERIFY(!locationOffered);
        // From the current channel, unless the user picks another.
        QCOMPARE(InUse(All()), (QStringList{"7", "8"}));
    }
};

KX5N_TEST_MAIN(TestCsvCommands)
#include "tst_csvcommands.moc"
