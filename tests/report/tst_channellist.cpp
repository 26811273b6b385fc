// The channel list as a reader of its PDF sees it: one line per channel in use on landscape
// pages, 54 a page, under the header with the model, band, serial number and date; in both
// languages, and for no channel at all.

#include "BatchFill.h"
#include "ChannelList.h"
#include "ChannelRows.h"
#include "Encodings.h"
#include "FormTexts.h"
#include "ImageCodec.h"
#include "LanguageCatalogue.h"
#include "PdfText.h"
#include "ProgramSettings.h"
#include "ProgramStart.h"
#include "ReportSections.h"
#include "SysInfo.h"
#include "TALL.h"
#include "TestClock.h"
#include "TestFiles.h"
#include "TestMain.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace kx5n;
using namespace kx5n::test;

namespace {

const QDateTime kPrinted(QDate(2026, 3, 4), QTime(5, 6, 7));
constexpr int kLinesPerPage = 54;

} // namespace

class TestChannelList : public QObject {
    Q_OBJECT

    TALL config_;
    ProgramSettings settings_;
    LanguageCatalogue catalogue_;

    void UseLanguage(const QString& name) {
        settings_.LanguageIndex = name == QLatin1String("Chinese") ? 1 : 0;
        settings_.LanguageName = name;
        catalogue_ = LanguageCatalogue::Current(settings_);
    }

    // Channels 1 to count from 144 MHz in 25 kHz steps, CTCSS tones from 77.0 Hz, scan on.
    void FillChannels(int count) {
        if (count == 0)
            return;
        TBatchInput input;
        input.AllChannels = false;
        input.To = count;
        input.RxBegin = 144.0;
        input.RxStep = 0.025;
        input.RxTone = 5;
        input.RxToneSpace = 1;
        input.ScanAdd = true;
        QVERIFY(BatchFill(config_, input).Filled);
    }

    QList<QStringList> Pages() {
        const QString path = dir_.filePath(QStringLiteral("list.pdf"));
        WriteFile(path, ChannelListPdf(ChannelListOf(config_, catalogue_), kPrinted));
        return PdfPages(path);
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        const QString resources = QStringLiteral(KX5N_TEST_DATA "/../../resources/");
        for (const char* name : {"English.Ini", "Chinese.Ini"})
            QVERIFY(
                QFile::copy(resources + QLatin1String(name), dir_.filePath(QLatin1String(name))));
        settings_ = ReadProgramStart(dir_.path()).Settings;
    }
    void init() {
        UseLanguage(QStringLiteral("English"));
        StartNewConfiguration(config_, test::kTestTime);
    }

    // As many channels as fit on a page, a full radio on two; the channel after a full page
    // starts the next.
    void pagesAndLines_data() {
        QTest::addColumn<int>("channels");
        QTest::addColumn<QList<int>>("linesPerPage");
        QTest::newRow("none") << 0 << QList<int>{0};
        QTest::newRow("one") << 1 << QList<int>{1};
        QTest::newRow("a full page") << kLinesPerPage << QList<int>{kLinesPerPage};
        QTest::newRow("one more") << kLinesPerPage + 1 << QList<int>{kLinesPerPage, 1};
        QTest::newRow("a full radio")
            << kMemoryChannels << QList<int>{kLinesPerPage, kLinesPerPage};
    }
    void pagesAndLines() {
        QFETCH(int, channels);
        QFETCH(QList<int>, linesPerPage);
        FillChannels(channels);
        QCOMPARE(ChannelLinesPerPage(), kLinesPerPage);
        const QList<QStringList> pages = Pages();
        QCOMPARE(pages.size(), linesPerPage.size());
        const QStringList header = {
            "KX-5N Channel List 2026/03/04 05:06:07",
            "Model Type KX-5N(MHF) Frequency[MHz] 134 - 174MHz Serial Number",
            "No. Name RX Frequency TX Frequency QT/DQT Dec QT/DQT Enc TX Power W/N Scan Add"};
        int channel = 0;
        for (qsizetype p = 0; p < pages.size(); ++p) {
            const QStringList& page = pages.at(p);
            QCOMPARE(page.mid(0, header.size()), header);
            QCOMPARE(page.last(), QStringLiteral("%1/%2").arg(p + 1).arg(pages.size()));
            const QStringList lines = page.mid(header.size(), page.size() - header.size() - 1);
            QCOMPARE(lines.size(), linesPerPage.at(p));
            for (const QString& line : lines) {
                ++channel;
                const QString rx = QString::number(144.0 + 0.025 * (channel - 1), 'f', 5);
                const QString tone = ToneTexts().at(5 + channel - 1);
                QCOMPARE(line,
                         QStringLiteral("%1 %2 %2 %3 %3 High Wide Add").arg(channel).arg(rx, tone));
            }
        }
        QCOMPARE(channel, channels);
        const QString path = dir_.filePath(QStringLiteral("list.pdf"));
        QCOMPARE(PdfPageSize(path), QStringLiteral("792 x 612 pts (letter)"));
    }

    // A channel's name, its own transmit frequency and tone, low power and narrow width, and a
    // gap in the channels: the list leaves out the empty channel and prints what each holds.
    void fieldsOfAChannel_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("expected"); // header's last line, then the lines
        QTest::newRow("English")
            << "English"
            << QStringList{"No. Name RX Frequency TX Frequency QT/DQT Dec QT/DQT Enc TX Power W/N "
                           "Scan Add",
                           "1 144.00000 144.00000 77.0 77.0 High Wide Add",
                           "3 REPEAT 145.60000 145.00000 77.0 D023N Low Narrow Del"};
        QTest::newRow("Chinese")
            << "Chinese"
            << QStringList{
                   "序号 信道名称 接收频率 发射频率 接收亚音 发射亚音 发射功率 宽/窄带 扫描",
                   "1 144.00000 144.00000 77.0 77.0 高功率 宽带 加入",
                   "3 REPEAT 145.60000 145.00000 77.0 D023N 低功率 窄带 删除"};
    }
    void fieldsOfAChannel() {
        QFETCH(QString, language);
        QFETCH(QStringList, expected);
        FillChannels(1);
        UseLanguage(language);
        const TGridTexts grid = GridTexts(catalogue_.Texts(QStringLiteral("fChInfo")));
        QList<TPasteNote> notes;
        PasteChannelRow(config_, 3,
                        {"145.6", "145.0", "77.0", "D023N", grid.Lists.at(kColPower).value(0),
                         grid.Lists.at(kColWidth).value(0), grid.Lists.at(kColScan).value(1),
                         "repeat"},
                        {kColRxFreq, kColTxFreq, kColRxTone, kColTxTone, kColPower, kColWidth,
                         kColScan, kColName},
                        grid.Lists, notes);
        QVERIFY2(notes.isEmpty(), qPrintable(notes.value(0).Stored));
        const QStringList page = Pages().value(0);
        QCOMPARE(page.mid(2, 3), expected);
    }

private:
    QTemporaryDir dir_;
};

KX5N_TEST_MAIN(TestChannelList)
#include "tst_channellist.moc"
