// Print and Print Preview from the main window with the program's own windows: the report of a
// full configuration as a reader of its PDF sees it, the preview dialog and its Export PDF, the
// print dialog's page range and copies, the windows left as they were, and the Chinese report.

#include "BatchFill.h"
#include "Encodings.h"
#include "ImageCodec.h"
#include "MainFrmRig.h"
#include "PdfText.h"
#include "SysInfo.h"
#include "TestMain.h"
#include "UiDoubles.h"
#include "common/ConfigDocument.h"

#include <QAction>
#include <QApplication>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>

using namespace kx5n;
using namespace kx5n::test;

namespace {

struct Opened {
    ChildKind Kind;
    Command Number;
};
const Opened kContributors[] = {
    {ChildKind::InfoMsg, Command::RadioInformation}, {ChildKind::KeyFun, Command::KeyFunction},
    {ChildKind::VoxFun, Command::VoxFunction},       {ChildKind::OptFun, Command::OptionalFunction},
    {ChildKind::ChInfo, Command::MemoryChannel},
};

// The page header as the rig's clock and a new configuration of the first model print it.
const QStringList kHeader = {"KX-5N", "2026/03/04 05:06:07", "Model Type KX-5N(MHF)",
                             "Frequency[MHz] 134 - 174MHz", "Serial Number"};

const QStringList kSettingsPage = {"Key Function",
                                   "Key - 1 Electricity",
                                   "VOX Gain Level 5",
                                   "VOX Delay Time[s] 1.0",
                                   "Volume 15",
                                   "Squelch level 4",
                                   "TX Time Out[s] 240",
                                   "DW Off",
                                   "LAMP Auto",
                                   "Key Tone Voice",
                                   "Key Lock Manual",
                                   "Battery Save 1:4",
                                   "Incept Alarm Off",
                                   "APO [Min] Off",
                                   "1"};

const QStringList kFirstChannel = {"Channel Information",
                                   "No.1",
                                   "RX Frequency 144.00000 TX Frequency 144.00000",
                                   "TX Stop No QT/DQT Dec 77.0",
                                   "QT/DQT Enc 77.0 TX Power High",
                                   "W/N Wide Scan Add Add",
                                   "Compander No Scrambler No",
                                   "Vox Yes",
                                   "No.2"};

// Four channels a page, each channel's seven rows on one page.
constexpr int kFullPages = 28;

QStringList Texts(const TReportTables& tables) {
    QStringList texts;
    for (const TReportTitle& t : tables.Titles)
        texts << QStringList{t.Title, t.AField, t.AValue, t.BField, t.BValue, t.CField, t.CValue}
                     .join(QLatin1Char('|'));
    for (const TReportRow& r : tables.Rows)
        texts << QStringLiteral("%1|%2|%3|%4|%5|%6")
                     .arg(r.TypeID)
                     .arg(r.TypeName, r.AField, r.AValue, r.BField, r.BValue);
    return texts;
}

// What the preview dialog showed when the test looked at it.
struct PreviewSeen {
    QString Name;
    QString Title;
    double Zoom = 0;
    bool Fitting = true;
    int Pages = 0;
    QString ExportText;
    bool ExportOnToolbar = false;
};

} // namespace

class TestPrint : public QObject, private MainFrmRig {
    Q_OBJECT

    // Channels 1 to 108 from 144 MHz in 25 kHz steps, the CTCSS tones from 77.0 Hz on, scan and
    // VOX on; the grid shows them.
    void FillChannels() {
        TBatchInput input;
        input.RxBegin = 144.0;
        input.RxStep = 0.025;
        input.RxTone = 5;
        input.RxToneSpace = 1;
        input.Vox = true;
        input.ScanAdd = true;
        bool filled = false;
        frm->Document().Edit(QStringLiteral("fill"),
                             [&] { filled = BatchFill(All(), input).Filled; });
        QVERIFY(filled);
        frm->Document().ResetHistory();
    }

    void UseChinese() {
        const QString resources = QStringLiteral(KX5N_TEST_DATA "/../../resources/");
        for (const char* name : {"English.Ini", "Chinese.Ini"})
            QVERIFY(QFile::copy(resources + QLatin1String(name), Path(QLatin1String(name))));
        AppSettings().LanguageIndex = 1;
        AppSettings().LanguageName = QStringLiteral("Chinese");
        LoadCurrentLanguage();
        frm->CloseAllChildren();
    }

    // Runs Print Preview (or the command given); the dialog is shown, looked at, and Export PDF
    // writes path when it is not empty.
    PreviewSeen Preview(const QString& path = {}, Command command = Command::PrintPreview) {
        PreviewSeen seen;
        Dialogs files(Services());
        if (!path.isEmpty())
            files.paths << path;
        dialogAction = [&seen, &path](QDialog& dialog) {
            dialog.show();
            QCoreApplication::processEvents();
            seen.Name = dialog.objectName();
            seen.Title = dialog.windowTitle();
            auto* view = dialog.findChild<QPrintPreviewWidget*>();
            seen.Zoom =
                view->zoomMode() == QPrintPreviewWidget::CustomZoom ? view->zoomFactor() : 0;
            seen.Fitting =
                dialog.findChild<QAction*>(QStringLiteral("fitWidthAction"))->isChecked() ||
                dialog.findChild<QAction*>(QStringLiteral("fitPageAction"))->isChecked();
            seen.Pages = view->pageCount();
            auto* exportPdf = dialog.findChild<QAction*>(QStringLiteral("nExportPdf"));
            seen.ExportText = exportPdf->text();
            seen.ExportOnToolbar = dialog.findChild<QToolBar*>()->actions().contains(exportPdf);
            if (!path.isEmpty())
                exportPdf->trigger();
            dialog.hide();
            return int(QDialog::Rejected);
        };
        frm->DoCommand(command);
        dialogAction = nullptr;
        return seen;
    }

private slots:
    void init() {
        SetUp();
        RegisterChildWindows();
        Start();
    }
    void cleanup() { TearDown(); }

    // The preview opens at 100 % with Export PDF on its toolbar; the file it writes holds the
    // report: the settings group on page 1 under the key function heading, the channels from
    // page 2 on, in channel order, each page with its header and number.
    void previewAndExport() {
        FillChannels();
        const QString path = Path(QStringLiteral("report.pdf"));
        const PreviewSeen seen = Preview(path);
        QCOMPARE(dialogs, QStringList{"fPreview"});
        QCOMPARE(seen.Zoom, 1.0);
        QVERIFY(!seen.Fitting);
        QCOMPARE(seen.Pages, kFullPages);
        QCOMPARE(seen.ExportText, QStringLiteral("Export PDF"));
        QVERIFY(seen.ExportOnToolbar);

        QCOMPARE(PdfPageSize(path), QStringLiteral("612 x 792 pts (letter)"));
        const QList<QStringList> pages = PdfPages(path);
        QCOMPARE(pages.size(), kFullPages);
        QCOMPARE(pages.at(0), kHeader + kSettingsPage);
        QCOMPARE(pages.at(1).mid(0, kHeader.size() + kFirstChannel.size()),
                 kHeader + kFirstChannel);
        QStringList numbers;
        QStringList frequencies;
        for (int p = 0; p < pages.size(); ++p) {
            QCOMPARE(pages.at(p).mid(0, kHeader.size()), kHeader);
            QCOMPARE(pages.at(p).last(), QString::number(p + 1));
            for (const QString& line : pages.at(p)) {
                if (line.startsWith(QLatin1String("No.")))
                    numbers << line.mid(3);
                if (line.startsWith(QLatin1String("RX Frequency ")))
                    frequencies << line.section(QLatin1Char(' '), 2, 2);
            }
        }
        QCOMPARE(numbers.size(), kMemoryChannels);
        QCOMPARE(frequencies.size(), kMemoryChannels);
        for (int n = 1; n <= kMemoryChannels; ++n) {
            QCOMPARE(numbers.at(n - 1), QString::number(n));
            QCOMPARE(frequencies.at(n - 1), QString::number(144.0 + 0.025 * (n - 1), 'f', 5));
        }
        QCOMPARE(pages.last().mid(pages.last().size() - 3),
                 (QStringList{"Compander No Scrambler No", "Vox Yes", "28"}));
    }

    // File > Print Channel List: the same preview with Export PDF, showing the landscape list of
    // the channels in use, two pages for a full radio; the configuration is untouched.
    void channelList() {
        FillChannels();
        const auto image = All().Image;
        const QString path = Path(QStringLiteral("channels.pdf"));
        const PreviewSeen seen = Preview(path, Command::PrintChannelList);
        QCOMPARE(dialogs, QStringList{"fPreview"});
        QCOMPARE(seen.Pages, 2);
        QVERIFY(seen.ExportOnToolbar);
        QCOMPARE(PdfPageSize(path), QStringLiteral("792 x 612 pts (letter)"));
        const QList<QStringList> pages = PdfPages(path);
        QCOMPARE(pages.size(), 2);
        QCOMPARE(pages.at(0).at(0), QStringLiteral("KX-5N Channel List 2026/03/04 05:06:07"));
        QCOMPARE(pages.at(0).at(3),
                 QStringLiteral("1 144.00000 144.00000 77.0 77.0 High Wide Add"));
        // The tones follow one another from 77.0 on, as the fill set them.
        const QString last = ToneTexts().at(5 + kMemoryChannels - 1);
        QCOMPARE(pages.at(1).at(pages.at(1).size() - 2),
                 QStringLiteral("108 146.67500 146.67500 %1 %1 High Wide Add").arg(last));
        QVERIFY(All().Image == image);
        QVERIFY(!frm->Document().CanUndo());
    }

    // A new configuration: the channel group is its heading and its empty first row.
    void emptyConfiguration() {
        const QString path = Path(QStringLiteral("empty.pdf"));
        QCOMPARE(Preview(path).Pages, 2);
        const QList<QStringList> pages = PdfPages(path);
        QCOMPARE(pages.size(), 2);
        QCOMPARE(pages.at(0), kHeader + kSettingsPage);
        QCOMPARE(pages.at(1), (kHeader + QStringList{"Channel Information", "2"}));
    }

    // Open or not, the contributing windows give the same report, stay as they were, and the
    // configuration is not touched; printing again repeats no row.
    void windowsStayAsTheyWere_data() {
        QTest::addColumn<QList<int>>("open"); // indexes into kContributors
        QTest::newRow("none open") << QList<int>{};
        QTest::newRow("the grid open") << QList<int>{4};
        QTest::newRow("every contributor open") << QList<int>{0, 1, 2, 3, 4};
    }
    void windowsStayAsTheyWere() {
        QFETCH(QList<int>, open);
        FillChannels();
        frm->CloseAllChildren();
        Preview();
        const QStringList reference = Texts(frm->ReportTables());
        QCOMPARE(reference.size(), 1 + 13 + 1 + kMemoryChannels * 7);
        for (int i : open)
            frm->DoCommand(kContributors[i].Number);
        const QStringList before = OpenEditors();
        QList<bool> wereOpen;
        for (const Opened& c : kContributors)
            wereOpen << bool(ChildWindow(c.Kind));
        const auto image = All().Image;
        const int topLevels = int(QApplication::topLevelWidgets().size());
        for (const Command print : {Command::PrintPreview, Command::PrintPreview, Command::Print}) {
            frm->DoCommand(print);
            QCOMPARE(Texts(frm->ReportTables()), reference);
            QCOMPARE(OpenEditors(), before);
            for (qsizetype k = 0; k < std::ssize(kContributors); ++k)
                QCOMPARE(bool(ChildWindow(kContributors[k].Kind)), wereOpen.at(k));
            QCOMPARE(int(QApplication::topLevelWidgets().size()), topLevels);
        }
        QVERIFY(All().Image == image);
        QVERIFY(!frm->Document().Modified());
        QVERIFY(!frm->Document().CanUndo());
    }

    // The print dialog offers the page range and collation; the report goes to the printer it
    // leaves chosen, with the pages and copies chosen. A PDF printer makes no copies itself.
    void printDialogChoices_data() {
        QTest::addColumn<QString>("ranges");
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("collate");
        QTest::addColumn<QStringList>("pageNumbers");
        QStringList all;
        for (int p = 1; p <= kFullPages; ++p)
            all << QString::number(p);
        QTest::newRow("every page") << "" << 1 << true << all;
        QTest::newRow("pages 2 to 3") << "2-3" << 1 << true << QStringList{"2", "3"};
        QTest::newRow("last page, two copies") << "28" << 2 << true << QStringList{"28", "28"};
        QTest::newRow("collated") << "1-2" << 2 << true << QStringList{"1", "2", "1", "2"};
        QTest::newRow("not collated") << "1-2" << 2 << false << QStringList{"1", "1", "2", "2"};
    }
    void printDialogChoices() {
        QFETCH(QString, ranges);
        QFETCH(int, copies);
        QFETCH(bool, collate);
        QFETCH(QStringList, pageNumbers);
        FillChannels();
        const QString path = Path(QStringLiteral("printed.pdf"));
        QAbstractPrintDialog::PrintDialogOptions options;
        int from = 0;
        int to = 0;
        dialogAction = [&](QDialog& dialog) {
            auto* print = qobject_cast<QPrintDialog*>(&dialog);
            options = print->options();
            from = print->minPage();
            to = print->maxPage();
            QPrinter* printer = print->printer();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(path);
            printer->setPageRanges(QPageRanges::fromString(ranges));
            printer->setCopyCount(copies);
            printer->setCollateCopies(collate);
            return int(QDialog::Accepted);
        };
        frm->DoCommand(Command::Print);
        QCOMPARE(dialogs, QStringList{"fPrint"});
        QVERIFY(options.testFlag(QAbstractPrintDialog::PrintPageRange));
        QVERIFY(options.testFlag(QAbstractPrintDialog::PrintCollateCopies));
        QCOMPARE(from, 1);
        QCOMPARE(to, kFullPages);
        QStringList printed;
        for (const QStringList& page : PdfPages(path))
            printed << page.last();
        QCOMPARE(printed, pageNumbers);
        QCOMPARE(PdfPageSize(path), QStringLiteral("612 x 792 pts (letter)"));
    }

    void printCancelled() {
        const QString path = Path(QStringLiteral("printed.pdf"));
        dialogAction = [&path](QDialog& dialog) {
            QPrinter* printer = qobject_cast<QPrintDialog*>(&dialog)->printer();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(path);
            return int(QDialog::Rejected);
        };
        frm->DoCommand(Command::Print);
        QVERIFY(!QFile::exists(path));
    }

    // Export PDF names its file in the save dialog; an existing file is replaced only after the
    // question, and a file that cannot be written is an error box that names it.
    void exportPdfFile_data() {
        QTest::addColumn<QString>("name"); // under the test's folder; empty: Cancel
        QTest::addColumn<bool>("exists");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QStringList>("boxes"); // kind and text of each box
        const QString replace = QStringLiteral("2 The file exists. Replace it?");
        QTest::newRow("new file") << "a.pdf" << false << kMsgYes << true << QStringList{};
        QTest::newRow("cancelled") << "" << false << kMsgYes << false << QStringList{};
        QTest::newRow("existing, replaced")
            << "a.pdf" << true << kMsgYes << true << QStringList{replace};
        QTest::newRow("existing, kept")
            << "a.pdf" << true << kMsgNo << false << QStringList{replace};
        QTest::newRow("folder missing")
            << "missing/a.pdf" << false << kMsgYes << false
            << QStringList{"0 Cannot create PDF file '%1': No such file or directory"};
    }
    void exportPdfFile() {
        QFETCH(QString, name);
        QFETCH(bool, exists);
        QFETCH(int, answer);
        QFETCH(bool, written);
        QFETCH(QStringList, boxes);
        const QString path = name.isEmpty() ? QString() : Path(name);
        const QByteArray before("previous");
        if (exists)
            WriteFile(path, before);
        Boxes shown(Services());
        shown.answer = answer;
        Preview(path);
        QStringList seen;
        for (const Box& b : shown.shown)
            seen << QStringLiteral("%1 %2").arg(b.kind).arg(b.text);
        for (QString& b : boxes)
            b.replace(QLatin1String("%1"), path);
        QCOMPARE(seen, boxes);
        if (path.isEmpty())
            return;
        const QByteArray after = ReadFile(path);
        QCOMPARE(after.startsWith("%PDF"), written);
        if (exists && !written)
            QCOMPARE(after, before);
    }

    // In Chinese the report's captions and values are the windows' Chinese texts, and the
    // preview's own additions are translated.
    void chinese() {
        FillChannels();
        UseChinese();
        const QString path = Path(QStringLiteral("zh.pdf"));
        const PreviewSeen seen = Preview(path);
        QCOMPARE(seen.Title, QStringLiteral("打印预览"));
        QCOMPARE(seen.ExportText, QStringLiteral("导出 PDF"));
        const QStringList header = {"KX-5N", "2026/03/04 05:06:07", "机型 KX-5N(MHF)",
                                    "频率范围[MHz] 134 - 174MHz", "序列号"};
        const QList<QStringList> pages = PdfPages(path);
        QCOMPARE(pages.size(), kFullPages);
        const QStringList settings = {"按键功能",
                                      "按键 1 电量显示",
                                      "声控灵敏度等级 5",
                                      "声控延迟时间[秒] 1.0",
                                      "音量 15",
                                      "静噪等级 4",
                                      "发射限时[秒] 240",
                                      "双守候 关闭",
                                      "背光灯 自动",
                                      "按键音 语音",
                                      "键盘锁 手动",
                                      "省电模式 1:4",
                                      "接收报警 关闭",
                                      "自动关机[分钟] 关闭",
                                      "1"};
        const QStringList channels = {"信道信息", "序号1", "接收频率 144.00000 发射频率 144.00000",
                                      "禁止发射 否 接收亚音 77.0"};
        QCOMPARE(pages.at(0), header + settings);
        QCOMPARE(pages.at(1).mid(0, header.size() + channels.size()), header + channels);
    }
};

KX5N_TEST_MAIN(TestPrint)
#include "tst_print.moc"
