// The report's sections made from the configuration and the language alone, on an application
// without widgets: the title block, the settings as their windows show them (the key lists
// included), the channels in blocks that stay together, and the same in Chinese.

#include "BatchFill.h"
#include "ImageCodec.h"
#include "LanguageCatalogue.h"
#include "PdfText.h"
#include "ProgramSettings.h"
#include "ProgramStart.h"
#include "ReportRenderer.h"
#include "ReportSections.h"
#include "SettingsTable.h"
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

// The image offset that keyCodes overwrites, through At, with each code under test; the tests
// expect the first settings row of the report ("Key - 1 …") to follow that byte.
constexpr int kKeyOneOffset = 0x754;

// A row as a reader of the printed page sees it: its texts, blanks between.
QString Line(const QStringList& texts) {
    // Texts that are blank after trimming are dropped and the rest are joined with one space. For
    // example, {"LAMP", ""} reads "LAMP", and a row whose texts are all blank reads "", as the
    // first channels row does in languages_data.
    QStringList kept;
    for (const QString& t : texts) {
        if (!t.trimmed().isEmpty())
            kept << t.trimmed();
    }
    return kept.join(QLatin1Char(' '));
}

// Each title record gives four lines: the title, then each caption with its value. Because Line
// leaves an empty value out, "Serial Number" stands alone in the expected English title.
QStringList TitleLines(const TReportTables& tables) {
    QStringList lines;
    for (const TReportTitle& t : tables.Titles) {
        lines << t.Title << Line({t.AField, t.AValue}) << Line({t.BField, t.BValue})
              << Line({t.CField, t.CValue});
    }
    return lines;
}

// Only rows of the one group, in table order; TypeName is not part of the line, so languages
// checks the group headings on their own.
QStringList RowLines(const TReportTables& tables, int typeId) {
    QStringList lines;
    for (const TReportRow& r : tables.Rows) {
        if (r.TypeID == typeId)
            lines << Line({r.AField, r.AValue, r.BField, r.BValue});
    }
    return lines;
}

} // namespace

class TestReportSections : public QObject {
    Q_OBJECT

    TALL config_;
    // Read once in initTestCase from the copied language files; UseLanguage later changes only the
    // two language fields of this copy.
    ProgramSettings settings_;
    // GatherReport takes its texts from this catalogue, so it must be rebuilt by UseLanguage after
    // every change of language.
    LanguageCatalogue catalogue_;

    void UseLanguage(const QString& name) {
        // Any name other than "Chinese" selects index 0.
        settings_.LanguageIndex = name == QLatin1String("Chinese") ? 1 : 0;
        settings_.LanguageName = name;
        catalogue_ = LanguageCatalogue::Current(settings_);
    }

    // Channels from to to from 144 MHz in 25 kHz steps, CTCSS tones from 77.0 Hz, VOX and scan.
    void FillChannels(int from, int to) {
        // Only channels from..to are filled, not all of them. With a 0.025 MHz step, channel 1
        // gets 144.00000 and channel 2 gets 144.02500, and the expected data ties these tone
        // settings to 77.0 Hz and 79.7 Hz.
        TBatchInput input;
        input.AllChannels = false;
        input.From = from;
        input.To = to;
        input.RxBegin = 144.0;
        input.RxStep = 0.025;
        input.RxTone = 5;
        input.RxToneSpace = 1;
        input.Vox = true;
        input.ScanAdd = true;
        // A failed QVERIFY returns only from this helper, so the calling test goes on running; it
        // is still marked as failed.
        QVERIFY(BatchFill(config_, input).Filled);
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        // The language files are taken from the resources folder two levels above the test data
        // path.
        const QString resources = QStringLiteral(KX5N_TEST_DATA "/../../resources/");
        for (const char* name : {"English.Ini", "Chinese.Ini"})
            QVERIFY(
                QFile::copy(resources + QLatin1String(name), dir_.filePath(QLatin1String(name))));
        // The language files are copied first so that ReadProgramStart finds them in the temporary
        // directory it reads from.
        settings_ = ReadProgramStart(dir_.path()).Settings;
    }
    // Runs before every test function and every data row, so a byte set by keyCodes or channels
    // filled by one test do not reach the next.
    void init() {
        UseLanguage(QStringLiteral("English"));
        StartNewConfiguration(config_, test::kTestTime);
    }

    void sections() {
        // The report has five sections, in the order of the windows named below; the forms list
        // checks both the count and the order.
        QCOMPARE(ReportSections().size(), std::size_t(5));
        QStringList forms;
        for (const TReportSection& s : ReportSections())
            forms << s.Form;
        QCOMPARE(forms, (QStringList{"fInfoMsg", "fKeyFun", "fVoxFun", "fOptFun", "fChInfo"}));
    }

    // A new configuration with two channels, as each language prints it.
    void languages_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("title");
        QTest::addColumn<QStringList>("headings"); // the settings rows' group names, in order
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<QStringList>("channels");
        // Each English channel prints seven lines: its number, then six lines of fields. The empty
        // first entry is the group's first row, whose four texts are all blank.
        QTest::newRow("English") << "English"
                                 << QStringList{"KX-5N", "Model Type KX-5N(MHF)",
                                                "Frequency[MHz] 134 - 174MHz", "Serial Number"}
                                 << QStringList{"Key Function", "Vox Function", "Optional Function"}
                                 << QStringList{"Key - 1 Electricity",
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
                                                "APO [Min] Off"}
                                 << QStringList{"",
                                                "No.1",
                                                "RX Frequency 144.00000 TX Frequency 144.00000",
                                                "TX Stop No QT/DQT Dec 77.0",
                                                "QT/DQT Enc 77.0 TX Power High",
                                                "W/N Wide Scan Add Add",
                                                "Compander No Scrambler No",
                                                "Vox Yes",
                                                "No.2",
                                                "RX Frequency 144.02500 TX Frequency 144.02500",
                                                "TX Stop No QT/DQT Dec 79.7",
                                                "QT/DQT Enc 79.7 TX Power High",
                                                "W/N Wide Scan Add Add",
                                                "Compander No Scrambler No",
                                                "Vox Yes"};
        // The Chinese row is the English one line for line, with the texts taken from the Chinese
        // catalogue.
        QTest::newRow("Chinese") << "Chinese"
                                 << QStringList{"KX-5N", "机型 KX-5N(MHF)",
                                                "频率范围[MHz] 134 - 174MHz", "序列号"}
                                 << QStringList{"按键功能", "声控功能", "可选功能"}
                                 << QStringList{"按键 1 电量显示",      "声控灵敏度等级 5",
                                                "声控延迟时间[秒] 1.0", "音量 15",
                                                "静噪等级 4",           "发射限时[秒] 240",
                                                "双守候 关闭",          "背光灯 自动",
                                                "按键音 语音",          "键盘锁 手动",
                                                "省电模式 1:4",         "接收报警 关闭",
                                                "自动关机[分钟] 关闭"}
                                 << QStringList{"",
                                                "序号1",
                                                "接收频率 144.00000 发射频率 144.00000",
                                                "禁止发射 否 接收亚音 77.0",
                                                "发射亚音 77.0 发射功率 高功率",
                                                "宽/窄带 宽带 扫描 加入",
                                                "压扩 否 扰频 否",
                                                "声控 是",
                                                "序号2",
                                                "接收频率 144.02500 发射频率 144.02500",
                                                "禁止发射 否 接收亚音 79.7",
                                                "发射亚音 79.7 发射功率 高功率",
                                                "宽/窄带 宽带 扫描 加入",
                                                "压扩 否 扰频 否",
                                                "声控 是"};
    }
    void languages() {
        QFETCH(QString, language);
        QFETCH(QStringList, title);
        QFETCH(QStringList, headings);
        QFETCH(QStringList, settings);
        QFETCH(QStringList, channels);
        // The channels are filled before the language is switched; the fill does not depend on the
        // language, only the printed texts do.
        FillChannels(1, 2);
        UseLanguage(language);
        // The image is copied before gathering and compared after it, so the check proves
        // GatherReport only reads the configuration.
        const auto image = config_.Image;
        const TReportTables tables = GatherReport(config_, catalogue_);
        QVERIFY(config_.Image == image);
        QCOMPARE(TitleLines(tables), title);
        QCOMPARE(RowLines(tables, kReportGroupSettings), settings);
        QCOMPARE(RowLines(tables, kReportGroupChannels), channels);
        // Each settings group name is taken at its first appearance only, so the comparison checks
        // the order of the groups and not their row counts.
        QStringList seen;
        for (const TReportRow& r : tables.Rows) {
            if (r.TypeID == kReportGroupSettings && !seen.contains(r.TypeName))
                seen << r.TypeName;
        }
        QCOMPARE(seen, headings);
        // The channels group comes last, after every settings group.
        QCOMPARE(tables.Rows.last().TypeName, language == QLatin1String("Chinese")
                                                  ? QStringLiteral("信道信息")
                                                  : QStringLiteral("Channel Information"));
    }

    // The key lists leave out "Light": stored, it shows as the list's first entry, as does a
    // code beyond the list; the other codes show their own function.
    void keyCodes_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("shown");
        QTest::newRow("OFF") << "English" << 0 << "Key - 1 OFF";
        QTest::newRow("Light, left out") << "English" << 2 << "Key - 1 OFF";
        QTest::newRow("after the gap") << "English" << 3 << "Key - 1 Electricity";
        QTest::newRow("the last") << "English" << 6 << "Key - 1 Alarm-2";
        QTest::newRow("beyond the list") << "English" << 0x7F << "Key - 1 OFF";
        QTest::newRow("Chinese, left out") << "Chinese" << 2 << "按键 1 关闭";
        QTest::newRow("Chinese, the last") << "Chinese" << 6 << "按键 1 报警二";
    }
    void keyCodes() {
        QFETCH(QString, language);
        QFETCH(int, code);
        QFETCH(QString, shown);
        UseLanguage(language);
        // The first settings row is key one, so the value at index 0 shows how this code is
        // printed. For example, code 3 prints "Electricity", while code 2 and 0x7F both print the
        // list's first entry.
        config_.Image[At(kKeyOneOffset)] = quint8(code);
        QCOMPARE(RowLines(GatherReport(config_, catalogue_), kReportGroupSettings).value(0), shown);
    }

    // A settings byte beyond its list prints its caption alone, as the window shows no entry.
    void settingBeyondItsList() {
        // The row is looked up by caption, because its offset comes from SettingsTable; if two
        // rows had the caption "LAMP", the last one would be used.
        const TSettingRow* lamp = nullptr;
        for (const TSettingRow& row : SettingsTable()) {
            if (row.Caption == QLatin1String("LAMP"))
                lamp = &row;
        }
        QVERIFY(lamp);
        // 0xFF lies beyond the LAMP list, so the value text is empty and Line leaves the caption
        // alone.
        config_.Image[At(lamp->Offset)] = 0xFF;
        QVERIFY(RowLines(GatherReport(config_, catalogue_), kReportGroupSettings)
                    .contains(QStringLiteral("LAMP")));
    }

    // Every channel in use is a block: its number row, then six rows that join it; empty
    // channels print nothing.
    void channelBlocks() {
        // 1, 50 and 108 empty.
        FillChannels(2, 49);
        // The fill stops one short of kMemoryChannels, so the last channel stays empty along with
        // 1 and 50.
        FillChannels(51, kMemoryChannels - 1);
        const TReportTables tables = GatherReport(config_, catalogue_);
        QStringList numbers;
        qsizetype joined = 0;
        for (qsizetype i = 0; i < tables.Rows.size(); ++i) {
            const TReportRow& r = tables.Rows.at(i);
            // Rows of other groups and channel rows without an AField, such as the group's first
            // row, are neither channel numbers nor joined rows.
            if (r.TypeID != kReportGroupChannels || r.AField.isEmpty())
                continue;
            if (r.JoinsPrevious) {
                ++joined;
                continue;
            }
            // A row that does not join the one before it must be a channel's number row. It must
            // be followed by exactly six joining rows, and then by the end of the table or a row
            // that does not join.
            QVERIFY(r.AField.startsWith(QLatin1String("No.")));
            numbers << r.AField.mid(3);
            for (qsizetype k = 1; k <= 6; ++k)
                QVERIFY(tables.Rows.at(i + k).JoinsPrevious);
            QVERIFY(i + 7 == tables.Rows.size() || !tables.Rows.at(i + 7).JoinsPrevious);
        }
        // With three empty channels, kMemoryChannels - 3 number rows are expected, each with six
        // joined rows; empty channels add no rows at all.
        QCOMPARE(numbers.size(), kMemoryChannels - 3);
        QCOMPARE(joined, 6 * (kMemoryChannels - 3));
        QVERIFY(!numbers.contains(QStringLiteral("1")));
        QVERIFY(!numbers.contains(QStringLiteral("50")));
        QCOMPARE(numbers.first(), QStringLiteral("2"));
        QCOMPARE(numbers.last(), QStringLiteral("107"));
    }

    // The printed report of a full radio, read back: four channels a page, each page's channels
    // whole, so no page begins inside a channel (once, a page began at "QT/DQT Enc").
    void channelsStayOnOnePage() {
        FillChannels(1, kMemoryChannels);
        const QString path = dir_.filePath(QStringLiteral("report.pdf"));
        WriteFile(path, ReportPdf(GatherReport(config_, catalogue_),
                                  QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7))));
        const QList<QStringList> pages = PdfPages(path);
        // Page 0 holds the title block and the settings. Pages 1 to 27 each hold four channels, so
        // the final count matches only when kMemoryChannels is 108.
        QCOMPARE(pages.size(), 28);
        // Each page repeats the title, the date and time line, and the three caption lines before
        // its body.
        constexpr qsizetype kHeaderLines = 5;
        int channels = 0;
        for (qsizetype p = 1; p < pages.size(); ++p) {
            QStringList body = pages.at(p).mid(kHeaderLines);
            body.removeLast(); // the page number
            // The channels group begins on page 1, so its heading is found only there; the later
            // pages start directly with a channel's number row.
            if (p == 1)
                QCOMPARE(body.takeFirst(), QStringLiteral("Channel Information"));
            QCOMPARE(body.size(), 4 * 7);
            // Each channel takes seven lines: the number at offset 0, "QT/DQT Enc" at offset 3 and
            // "Vox Yes" at offset 6, as in the English expected list.
            for (qsizetype line = 0; line < body.size(); line += 7) {
                ++channels;
                QCOMPARE(body.at(line), QStringLiteral("No.%1").arg(channels));
                QVERIFY(body.at(line + 3).startsWith(QLatin1String("QT/DQT Enc")));
                QCOMPARE(body.at(line + 6), QStringLiteral("Vox Yes"));
            }
        }
        QCOMPARE(channels, kMemoryChannels);
    }

private:
    // Holds the copied language files and report.pdf for the lifetime of the test object.
    QTemporaryDir dir_;
};

KX5N_TEST_MAIN(TestReportSections)
#include "tst_reportsections.moc"
