// kx5n --export-pdf as a script runs it, on a machine without a display: the report of a data
// file or of a new configuration in a PDF file, in the language asked for; the usage text; and
// every refusal with its message, exit code 2 and no file written.

#include "HeadlessRun.h"
#include "PdfText.h"
#include "TestFiles.h"
#include "TestMain.h"

#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace kx5n::test;

namespace {

// The program under test is found through KX5N_BIN_DIR, a string macro the build must define.
// kExportCli is used only in initTestCase, to make the data files that the exports read.
const QString kProgram = QStringLiteral(KX5N_BIN_DIR "/kx5n");
const QString kExportCli = QStringLiteral(KX5N_BIN_DIR "/kx5n-cli");
// help() requires standard output to start with this line, and refused() checks for it anywhere on
// standard error.
const QString kUsage = QStringLiteral("Usage: kx5n [FILE.dat]\n");

} // namespace

// Each test runs the program as a separate process and reads the PDF back as per-page lists of
// text lines. All tests share one temporary folder, so files left by one row stay there for the
// next.
class TestExportPdf : public QObject {
    Q_OBJECT

    QString Path(const QString& name) const { return dir_.filePath(name); }
    // {dir} in a text stands for the test's folder.
    QString InDir(QString text) const { return text.replace(QLatin1String("{dir}"), dir_.path()); }

private slots:
    // Builds the shared inputs once, before any test runs. The order matters: unknown.dat and
    // short.dat are copied from full.dat only after batch has filled its channels.
    void initTestCase() {
        QVERIFY(dir_.isValid());
        // 108 channels, made the way a script would.
        const QString full = Path(QStringLiteral("full.dat"));
        // A nonzero exit from "new" or "batch" fails initTestCase, and with it every test in this
        // class.
        QCOMPARE(RunHeadless(kExportCli, {"new", "-o", full}).Exit, 0);
        QCOMPARE(RunHeadless(kExportCli, {"batch", full, "--rx", "144", "--rx-step", "0.025"}).Exit,
                 0);
        QByteArray unknown = ReadFile(full);
        // Overwrites the first five bytes with a model code that the "unknown model" row expects
        // to be reported as '9999'.
        unknown.replace(0, 5, "P9999");
        WriteFile(Path(QStringLiteral("unknown.dat")), unknown);
        // Keeps 100 bytes, well under the 2048 that the "truncated data file" message names as the
        // minimum.
        WriteFile(Path(QStringLiteral("short.dat")), ReadFile(full).left(100));
        // A named pipe that no program serves, from either end.
        QCOMPARE(::mkfifo(QFile::encodeName(Path(QStringLiteral("fifo"))).constData(), 0600), 0);
    }

    void exports_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("page2Begins"); // the line after the page header
        QTest::newRow("new configuration")
            << QStringList{"--export-pdf", "{dir}/out.pdf"} << 2 << "Channel Information";
        QTest::newRow("data file") << QStringList{"--export-pdf", "{dir}/out.pdf", "{dir}/full.dat"}
                                   << 28 << "Channel Information";
        QTest::newRow("language asked for")
            << QStringList{"--language", "chinese", "--export-pdf={dir}/out.pdf", "{dir}/full.dat"}
            << 28 << "信道信息";
    }
    void exports() {
        QFETCH(QStringList, arguments);
        QFETCH(int, pages);
        QFETCH(QString, page2Begins);
        // Removing the output first means a run that writes nothing cannot pass by reading an
        // earlier row's PDF.
        QFile::remove(Path(QStringLiteral("out.pdf")));
        // Replaces {dir} inside an argument as well, as in "--export-pdf={dir}/out.pdf".
        for (QString& a : arguments)
            a = InDir(a);
        const HeadlessRun run = RunHeadless(kProgram, arguments);
        // An empty standard error is required, so even a warning fails the row.
        QCOMPARE(run.Err, QString());
        QCOMPARE(run.Exit, 0);
        const QList<QStringList> text = PdfPages(Path(QStringLiteral("out.pdf")));
        QCOMPARE(text.size(), pages);
        // Index 5 is page 2's sixth text line, the first after the page header. value() gives an
        // empty string rather than crashing when the page is shorter.
        QCOMPARE(text.at(1).value(5), page2Begins);
    }

    // --channel-list: the one-sheet list in place of the report, landscape, in either language.
    void channelList_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("firstLines"); // of page 1
        QTest::addColumn<int>("pages");
        const QStringList english = {
            "KX-5N Channel List", "Model Type KX-5N(MHF) Frequency[MHz] 134 - 174MHz Serial Number",
            "No. Name RX Frequency TX Frequency QT/DQT Dec QT/DQT Enc TX Power W/N Scan Add",
            "1 144.00000 144.00000 None None High Wide Del"};
        // A new configuration is compared on its first three lines only, with no channel row.
        QTest::newRow("new configuration")
            << QStringList{"--export-pdf", "{dir}/out.pdf", "--channel-list"} << english.mid(0, 3)
            << 1;
        QTest::newRow("data file")
            << QStringList{"--channel-list", "--export-pdf", "{dir}/out.pdf", "{dir}/full.dat"}
            << english << 2;
        QTest::newRow("in Chinese")
            << QStringList{"--export-pdf", "{dir}/out.pdf", "--channel-list",
                           "--language",   "Chinese",       "{dir}/full.dat"}
            << QStringList{"KX-5N 信道列表", "机型 KX-5N(MHF) 频率范围[MHz] 134 - 174MHz 序列号",
                           "序号 信道名称 接收频率 发射频率 接收亚音 发射亚音 发射功率 宽/窄带 "
                           "扫描",
                           "1 144.00000 144.00000 无 无 高功率 宽带 删除"}
            << 2;
    }
    void channelList() {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, firstLines);
        QFETCH(int, pages);
        QFile::remove(Path(QStringLiteral("out.pdf")));
        for (QString& a : arguments)
            a = InDir(a);
        const HeadlessRun run = RunHeadless(kProgram, arguments);
        QCOMPARE(run.Err, QString());
        QCOMPARE(run.Exit, 0);
        const QString out = Path(QStringLiteral("out.pdf"));
        const QList<QStringList> text = PdfPages(out);
        QCOMPARE(text.size(), pages);
        // mid takes at most firstLines.size() lines. If page 1 has fewer, the comparison below
        // fails on size.
        QStringList first = text.at(0).mid(0, firstLines.size());
        // The print moment follows the title.
        first[0] = first.at(0).section(QLatin1Char(' '), 0, -3);
        QCOMPARE(first, firstLines);
        // 792 by 612 points is letter paper turned landscape, so width comes first.
        QCOMPARE(PdfPageSize(out), QStringLiteral("792 x 612 pts (letter)"));
    }

    void help() {
        const HeadlessRun run = RunHeadless(kProgram, {"--help"});
        QCOMPARE(run.Exit, 0);
        QVERIFY(run.Out.startsWith(kUsage));
        QCOMPARE(run.Err, QString());
    }

    void refused_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message"); // the first line on standard error
        QTest::addColumn<bool>("usage");      // followed by the usage text
        // The usage column separates argument errors, which append the usage text, from file,
        // language and pipe errors, which do not.
        QTest::newRow("unknown option") << QStringList{"--export-pdf", "{dir}/out.pdf", "--bogus"}
                                        << "kx5n: unknown option '--bogus'" << true;
        QTest::newRow("a language without --export-pdf")
            << QStringList{"--language", "Chinese", "{dir}/full.dat"}
            << "kx5n: --language is taken only with --export-pdf" << true;
        QTest::newRow("standard input without --export-pdf")
            << QStringList{"-"} << "kx5n: standard input ('-') is read only with --export-pdf"
            << true;
        QTest::newRow("a channel list without --export-pdf")
            << QStringList{"--channel-list", "{dir}/full.dat"}
            << "kx5n: --channel-list is taken only with --export-pdf" << true;
        QTest::newRow("a channel list asked for twice")
            << QStringList{"--export-pdf", "{dir}/out.pdf", "--channel-list", "--channel-list"}
            << "kx5n: --channel-list is given twice" << true;
        QTest::newRow("missing data file")
            << QStringList{"--export-pdf", "{dir}/out.pdf", "{dir}/missing.dat"}
            << "kx5n: Cannot open data file '{dir}/missing.dat': No such file or directory"
            << false;
        QTest::newRow("truncated data file")
            << QStringList{"--export-pdf", "{dir}/out.pdf", "{dir}/short.dat"}
            << "kx5n: Data file '{dir}/short.dat' is truncated: 100 bytes, at least 2048 needed"
            << false;
        // The expected message spans two lines. Because refused() appends a newline and checks the
        // start of standard error, both lines must match.
        QTest::newRow("unknown model")
            << QStringList{"--export-pdf", "{dir}/out.pdf", "{dir}/unknown.dat"}
            << "kx5n: Model Type Wrong.\n{dir}/unknown.dat: unknown model code '9999'" << false;
        QTest::newRow("unknown language")
            << QStringList{"--export-pdf", "{dir}/out.pdf", "--language", "Klingon"}
            << "kx5n: unknown language 'Klingon'; SysInfo.Ini lists: English, Chinese" << false;
        // A read open of a FIFO with no writer blocks under POSIX. These two rows expect the
        // program to name the pipe and exit rather than hang.
        QTest::newRow("data file a pipe nobody writes to")
            << QStringList{"--export-pdf", "{dir}/out.pdf", "{dir}/fifo"}
            << "kx5n: '{dir}/fifo' is a named pipe that no program writes to." << false;
        QTest::newRow("PDF file a pipe nobody reads")
            << QStringList{"--export-pdf", "{dir}/fifo"}
            << "kx5n: Cannot open PDF file '{dir}/fifo': it is a named pipe that no program "
               "reads from"
            << false;
        // The folder "no" is never created, so the PDF path has no parent.
        QTest::newRow("PDF file cannot be made")
            << QStringList{"--export-pdf", "{dir}/no/out.pdf"}
            << "kx5n: Cannot create PDF file '{dir}/no/out.pdf': No such file or directory"
            << false;
    }
    // The same four rules hold for every refusal: exit code 2, nothing on standard output, the
    // message as the first line of standard error, and no out.pdf.
    void refused() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QFETCH(bool, usage);
        QFile::remove(Path(QStringLiteral("out.pdf")));
        for (QString& a : arguments)
            a = InDir(a);
        const HeadlessRun run = RunHeadless(kProgram, arguments);
        QCOMPARE(run.Exit, 2);
        QCOMPARE(run.Out, QString());
        // The expected message also goes through InDir, because messages quote paths under the
        // test's folder.
        const QString expected = InDir(message) + QLatin1Char('\n');
        QVERIFY2(run.Err.startsWith(expected), qPrintable(run.Err));
        // Compared for equality with usage, so the usage text showing up where it is not expected
        // fails the row too.
        QCOMPARE(run.Err.contains(kUsage), usage);
        // In the rows whose target is the FIFO or no/out.pdf, this only shows that out.pdf was not
        // written instead.
        QVERIFY(!QFile::exists(Path(QStringLiteral("out.pdf"))));
    }

private:
    // Created along with the test object and removed with it. initTestCase checks that it is valid
    // before anything is written there.
    QTemporaryDir dir_;
};

KX5N_TEST_GUILESS_MAIN(TestExportPdf)
#include "tst_exportpdf.moc"
