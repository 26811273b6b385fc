// Dropping on the main window: a data file opens as File > Open opens it (the save question
// first), a channel CSV is imported with its report, and anything else is refused by name. The
// drop lands on a child window, as it does when the workspace is full.

#include "DataFile.h"
#include "MainFrmRig.h"
#include "TestMain.h"
#include "UiDoubles.h"
#include "app/CsvImportDialog.h"
#include "app/CsvReportDialog.h"

#include <QAbstractItemView>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

using namespace kx5n;
using namespace kx5n::test;

namespace {

const QString kSaveQuestion = QStringLiteral("Do you wish to save the changes?");
const QString kRefused =
    QStringLiteral("%1 cannot be opened here. Drop one data file (.dat) to open it, or one CSV "
                   "file (.csv) to import its channels.");

} // namespace

class TestFileDrop : public QObject, private MainFrmRig {
    Q_OBJECT

private:
    // Drags data over the grid's window (or target) and drops it there, as a file manager does;
    // then lets the command the drop asked for run. False when the drag was refused.
    bool Drop(QMimeData& data, QWidget* target = nullptr) {
        if (!target)
            target = ChildWindow(ChildKind::ChInfo);
        const QPoint at(5, 5);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        QCoreApplication::processEvents();
        return drop.isAccepted();
    }

private slots:
    void init() { SetUp(); }
    void cleanup() { TearDown(); }

    // The question comes before the file replaces the changes, and a save that does not happen
    // keeps them; the suffix is read in any case.
    void dataFile_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("edited");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("opened");
        QTest::newRow("nothing to save") << "radio.dat" << false << kMsgYes << true;
        QTest::newRow("upper-case suffix") << "RADIO.DAT" << false << kMsgYes << true;
        QTest::newRow("unsaved, No") << "radio.dat" << true << kMsgNo << true;
        QTest::newRow("unsaved, Yes, save cancelled") << "radio.dat" << true << kMsgYes << false;
    }
    void dataFile() {
        QFETCH(QString, name);
        QFETCH(bool, edited);
        QFETCH(int, answer);
        QFETCH(bool, opened);
        Start();
        const QString path = Path(name);
        WriteDataFile(All(), path, kRigStart);
        if (edited) {
            All().Image[0x20] = 0x42;
            frm->Document().ResetHistory(true);
        }
        Boxes boxes(Services());
        boxes.answer = answer;
        Dialogs files(Services()); // the save dialog, if any, is cancelled
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QVERIFY(Drop(data));
        QCOMPARE(boxes.Texts(), edited ? QStringList{kSaveQuestion} : QStringList{});
        QCOMPARE(frm->Document().FileName(), opened ? path : QString());
        QCOMPARE(frm->Document().Modified(), !opened);
    }

    void csvFileIsImported() {
        Start();
        const QString csv = Path(QStringLiteral("channels.CSV"));
        WriteFile(csv, "Location,Name,Frequency,Mode\r\n1,ONE,145.5,FM\r\n");
        Boxes boxes(Services());
        boxes.answer = kMsgNo; // keep the other channels
        QString report;
        dialogAction = [&](QDialog& dialog) {
            if (auto* result = qobject_cast<CsvReportDialog*>(&dialog))
                report = result->Text();
            else
                dialog.findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
            return int(QDialog::Accepted);
        };
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(csv)});
        QVERIFY(Drop(data));
        QCOMPARE(dialogs, (QStringList{"fCsvImport", "fCsvReport"}));
        QCOMPARE(report, QStringLiteral("Channels imported from channels.CSV: 1."));
        QCOMPARE(frm->Document().UndoText(), QStringLiteral("Import CSV"));
    }

    // The program's own grid, a table whose cells take no drops, lets the drop through.
    void dropOnTheChannelGrid() {
        RegisterChildWindows();
        Start();
        const QString path = Path(QStringLiteral("radio.dat"));
        WriteDataFile(All(), path, kRigStart);
        auto* table = ChildWindow(ChildKind::ChInfo)->findChild<QAbstractItemView*>();
        QVERIFY(table);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QVERIFY(Drop(data, table->viewport()));
        QCOMPARE(frm->Document().FileName(), path);
    }

    // What is refused is named, and nothing else happens: no question, no file opened.
    void refusedDrops_data() {
        QTest::addColumn<QStringList>("urls"); // file names in the test's folder, or addresses
        QTest::addColumn<QString>("text");     // the drop's plain text
        QTest::addColumn<QString>("named");
        QTest::newRow("another kind of file") << QStringList{"notes.txt"} << ""
                                              << "notes.txt";
        QTest::newRow("no suffix") << QStringList{"radio"} << ""
                                   << "radio";
        QTest::newRow("two data files") << QStringList{"a.dat", "b.dat"} << ""
                                        << "a.dat, b.dat";
        QTest::newRow("a data file and a CSV") << QStringList{"a.dat", "c.csv"} << ""
                                               << "a.dat, c.csv";
        QTest::newRow("a web address") << QStringList{"https://example.org/radio.dat"} << ""
                                       << "https://example.org/radio.dat";
        QTest::newRow("text") << QStringList{} << "145.500"
                              << "Text";
    }
    void refusedDrops() {
        QFETCH(QStringList, urls);
        QFETCH(QString, text);
        QFETCH(QString, named);
        Start();
        QMimeData data;
        QList<QUrl> list;
        for (const QString& url : urls)
            list << (url.contains(QLatin1Char(':')) ? QUrl(url) : QUrl::fromLocalFile(Path(url)));
        if (!list.isEmpty())
            data.setUrls(list);
        if (!text.isEmpty())
            data.setText(text);
        Boxes boxes(Services());
        QVERIFY(Drop(data));
        QCOMPARE(boxes.Texts(), QStringList{kRefused.arg(named)});
        QCOMPARE(boxes.shown.at(0).kind, kMsgInfo);
        QVERIFY(dialogs.isEmpty());
        QVERIFY(frm->Document().FileName().isEmpty());
    }

    void refusalInChinese() {
        WriteFile(Path(QStringLiteral("SysInfo.Ini")),
                  "[SysInfo]\nDefaultLanguage=1\nLanguage=English|Chinese\n");
        const QString resources = QStringLiteral(KX5N_TEST_DATA "/../../resources/");
        QVERIFY(QFile::copy(resources + QStringLiteral("Chinese.Ini"),
                            Path(QStringLiteral("Chinese.Ini"))));
        Start();
        QMimeData data;
        data.setText(QStringLiteral("145.500"));
        Boxes boxes(Services());
        QVERIFY(Drop(data));
        QCOMPARE(boxes.Texts(), QStringList{QStringLiteral(
                                    "无法在此打开“文本”。请拖入一个数据文件（.dat）以打开它，"
                                    "或一个 CSV 文件（.csv）以导入其中的信道。")});
    }
};

KX5N_TEST_MAIN(TestFileDrop)
#include "tst_filedrop.moc"
