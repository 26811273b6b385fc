// The desktop program's command line: nothing opens the main window, a data file opens it with
// that file, --export-pdf with its language and data file makes an export, --help the usage
// text, --version the version, and everything else is refused with the reason.

#include "DataFile.h"
#include "ImageCodec.h"
#include "MacType.h"
#include "MainFrmRig.h"
#include "TestMain.h"
#include "UiDoubles.h"
#include "app/ExportPdf.h"
#include "app/Startup.h"

#include <QtTest>

using namespace kx5n;
using namespace kx5n::test;

namespace {
// Writing 0x42 here makes the saved file differ from a new image, so a window that fell back to a
// new configuration instead of loading the file fails the image check.
constexpr int kChannelTwoByte = 0x020; // a byte of channel 2's record, 0xFF in a new image
} // namespace

// QTest::addColumn and QFETCH can carry the parse mode in data rows only once the enum is a
// declared metatype.
Q_DECLARE_METATYPE(TCommandLine::Mode)

class TestCommandLine : public QObject, private MainFrmRig {
    Q_OBJECT

private slots:
    // QtTest calls init before and cleanup after every test function and every data row, so each
    // row starts from a freshly set up rig.
    void init() { SetUp(); }
    void cleanup() { TearDown(); }

    // For accepted command lines the result column holds Output, Language and Input in that order;
    // for a refused one it holds only the problem text.
    void parse_data() {
        using Mode = TCommandLine::Mode;
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Mode>("mode");
        // Output, Language, Input, or the problem when refused.
        QTest::addColumn<QStringList>("result");
        QTest::newRow("nothing") << QStringList{} << Mode::Desktop << QStringList{"", "", ""};
        QTest::newRow("help") << QStringList{"--help"} << Mode::Help << QStringList{"", "", ""};
        // An option that asks for help ends parsing into Help even after an export request, and
        // the short form -h counts the same as --help.
        QTest::newRow("help wins")
            << QStringList{"--export-pdf", "a.pdf", "-h"} << Mode::Help << QStringList{"", "", ""};
        QTest::newRow("version") << QStringList{"--version"} << Mode::Version
                                 << QStringList{"", "", ""};
        QTest::newRow("version wins") << QStringList{"--export-pdf", "a.pdf", "--version"}
                                      << Mode::Version << QStringList{"", "", ""};
        // The "--" ends option parsing, so "--version" after it is read as the data file and the
        // mode stays ExportPdf.
        QTest::newRow("a file named --version after --")
            << QStringList{"--export-pdf", "a.pdf", "--", "--version"} << Mode::ExportPdf
            << QStringList{"a.pdf", "", "--version"};
        QTest::newRow("new configuration") << QStringList{"--export-pdf", "a.pdf"}
                                           << Mode::ExportPdf << QStringList{"a.pdf", "", ""};
        // Positional data files, "--opt=value" and "--opt value" forms may be mixed in any order.
        QTest::newRow("file and language, any order")
            << QStringList{"x.dat", "--language=Chinese", "--export-pdf=a.pdf"} << Mode::ExportPdf
            << QStringList{"a.pdf", "Chinese", "x.dat"};
        QTest::newRow("a file named like an option after --")
            << QStringList{"--export-pdf", "a.pdf", "--", "--x.dat"} << Mode::ExportPdf
            << QStringList{"a.pdf", "", "--x.dat"};
        // A lone "-" is a data file name meaning standard input, accepted here but refused without
        // an export.
        QTest::newRow("standard input as the file")
            << QStringList{"--export-pdf", "a.pdf", "-"} << Mode::ExportPdf
            << QStringList{"a.pdf", "", "-"};
        QTest::newRow("unknown option") << QStringList{"--export-pdf", "a.pdf", "--quiet"}
                                        << Mode::Refused << QStringList{"unknown option '--quiet'"};
        // Toolkit options are refused like any other unknown option, so ParseCommandLine must be
        // given arguments that still hold them.
        QTest::newRow("toolkit option") << QStringList{"-platform", "xcb"} << Mode::Refused
                                        << QStringList{"unknown option '-platform'"};
        QTest::newRow("no PDF name") << QStringList{"--export-pdf"} << Mode::Refused
                                     << QStringList{"--export-pdf needs the name of a PDF file"};
        // An empty value after "=" is refused with the same text as a missing value.
        QTest::newRow("empty PDF name") << QStringList{"--export-pdf="} << Mode::Refused
                                        << QStringList{"--export-pdf needs the name of a PDF file"};
        QTest::newRow("no language name")
            << QStringList{"--export-pdf", "a.pdf", "--language"} << Mode::Refused
            << QStringList{"--language needs a language name"};
        QTest::newRow("export twice")
            << QStringList{"--export-pdf", "a.pdf", "--export-pdf", "b.pdf"} << Mode::Refused
            << QStringList{"--export-pdf is given twice"};
        // The refusal quotes every data file name given, in the order given.
        QTest::newRow("two data files")
            << QStringList{"--export-pdf", "a.pdf", "x.dat", "y.dat"} << Mode::Refused
            << QStringList{"more than one data file: 'x.dat', 'y.dat'"};
        QTest::newRow("a data file opens in the window")
            << QStringList{"x.dat"} << Mode::Desktop << QStringList{"", "", "x.dat"};
        QTest::newRow("a data file named like an option after --")
            << QStringList{"--", "--x.dat"} << Mode::Desktop << QStringList{"", "", "--x.dat"};
        QTest::newRow("two data files for the window")
            << QStringList{"x.dat", "y.dat"} << Mode::Refused
            << QStringList{"more than one data file: 'x.dat', 'y.dat'"};
        QTest::newRow("standard input for the window")
            << QStringList{"-"} << Mode::Refused
            << QStringList{"standard input ('-') is read only with --export-pdf"};
        // The language and channel-list options are each refused unless an export is also
        // requested.
        QTest::newRow("a language alone")
            << QStringList{"--language", "Chinese"} << Mode::Refused
            << QStringList{"--language is taken only with --export-pdf"};
        QTest::newRow("a language with a data file for the window")
            << QStringList{"x.dat", "--language=Chinese"} << Mode::Refused
            << QStringList{"--language is taken only with --export-pdf"};
        QTest::newRow("a channel list for the window")
            << QStringList{"x.dat", "--channel-list"} << Mode::Refused
            << QStringList{"--channel-list is taken only with --export-pdf"};
    }
    void parse() {
        QFETCH(QStringList, arguments);
        QFETCH(TCommandLine::Mode, mode);
        QFETCH(QStringList, result);
        const TCommandLine line = ParseCommandLine(arguments);
        QCOMPARE(line.Action, mode);
        // Only Problem is checked when refused; otherwise the three fields are compared, wrapped
        // in parentheses so the braces' commas do not split the QCOMPARE arguments.
        if (mode == TCommandLine::Mode::Refused)
            QCOMPARE(QStringList{line.Problem}, result);
        else
            QCOMPARE((QStringList{line.Output, line.Language, line.Input}), result);
    }

    // "kx5n FILE.dat": the window shows the file as Open would; a file it cannot take is refused
    // with the usual message, over a window that keeps its new configuration and no file name.
    void openAtStart_data() {
        QTest::addColumn<QByteArray>("damage"); // "" for a good file
        QTest::addColumn<int>("boxKind");       // the refusal's box: 0 the error box
        QTest::addColumn<QString>("text");      // the refusal's text; %1 the file

        // The good row's box kind and text are never read, as the test returns before the refusal
        // checks.
        QTest::newRow("good file") << QByteArray() << -1 << QString();
        QTest::newRow("missing") << QByteArray("missing") << 0
                                 << QStringLiteral("Cannot open data file '%1'");
        QTest::newRow("truncated")
            << QByteArray("short") << 0
            << QStringLiteral("'%1' is truncated: 100 bytes, at least 2048 needed");
        // The unknown-model refusal is an information box, not the error box of the other
        // refusals.
        QTest::newRow("unknown model")
            << QByteArray("model") << int(kMsgInfo) << QStringLiteral("Model Type Wrong.");
    }
    void openAtStart() {
        QFETCH(QByteArray, damage);
        QFETCH(int, boxKind);
        QFETCH(QString, text);
        // The settings and language files are copied into the test folder from the source tree's
        // resources so that the window starts as it would when installed.
        for (const char* name : {"SysInfo.Ini", "English.Ini", "Chinese.Ini"}) {
            QVERIFY(QFile::copy(QStringLiteral(KX5N_TEST_DATA "/../../resources/") +
                                    QLatin1String(name),
                                Path(QLatin1String(name))));
        }
        // Start-up sees one serial port, named by this stub.
        Services().StartupPorts = [] { return QStringList{QStringLiteral("COM2")}; };

        // The blank configuration is what a window with no usable file should be left showing.
        TALL blank;
        StartNewConfiguration(blank, kRigStart);
        // A file another than the new configuration: a byte of channel 2 written, the last model.
        TALL written = blank;
        // The written file uses the last known model and its default band so the good case can
        // check that the model came from the file.
        const TMacType* last = KnownModels().Items(KnownModels().Count() - 1);
        SelectModelBand(written, last->Code, last->DefaultBand,
                        KnownBands().CodeOf(last->DefaultBand), false);
        const BandLimits limits = ParseBandText(written.BandText);
        written.LowerLimit = limits.Lower;
        written.UpperLimit = limits.Upper;
        NewImage(written, kRigStart);
        written.Image[kChannelTwoByte] = 0x42;
        const QString path = Path(QStringLiteral("radio.dat"));
        WriteDataFile(written, path, kRigStart);
        // The good bytes are kept before any damage, for comparing the loaded image with the file
        // and for building the damaged copies.
        QByteArray bytes = ReadFile(path);
        // The truncated file keeps its first 100 bytes, which the refusal text repeats; the model
        // damage replaces bytes 1 to 4 with "ZZZZ".
        if (damage == "missing")
            QFile::remove(path);
        else if (damage == "short")
            WriteFile(path, bytes.left(100));
        else if (damage == "model")
            WriteFile(path, bytes.replace(1, 4, "ZZZZ"));

        Boxes boxes(Services());
        // The main window is opened with the data file's folder, the test services and the file to
        // load at start.
        frm = OpenMainWindow(QFileInfo(path).path(), Services(), path);
        QVERIFY(frm->isVisible());
        // Neither a loaded file nor a refused one leaves the document modified.
        QVERIFY(!frm->Document().Modified());
        if (damage.isEmpty()) {
            QVERIFY(boxes.shown.isEmpty());
            QCOMPARE(frm->Document().FileName(), path);
            QCOMPARE(frm->windowTitle(), QStringLiteral("KX-5N V1.3 [%1]").arg(path));
            QCOMPARE(All().ModelCode, QString(last->Code));
            const auto image =
                QByteArray(reinterpret_cast<const char*>(All().Image.data()), kImageSize);
            // The image in memory must equal the file's bytes that follow its header of
            // kFileHeaderSize bytes.
            QCOMPARE(image, bytes.mid(kFileHeaderSize, kImageSize));
            return;
        }
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown[0].kind, boxKind);
        // Only refusal texts with %1 name the file; the model message is fixed.
        const QString expected = text.contains(QLatin1String("%1")) ? text.arg(path) : text;
        // The box must contain the expected text rather than equal it, and a failure prints the
        // text actually shown.
        QVERIFY2(boxes.shown[0].text.contains(expected), qPrintable(boxes.shown[0].text));
        // After a refusal the window keeps no file name, a title without one, and the blank model
        // and image.
        QVERIFY(frm->Document().FileName().isEmpty());
        QCOMPARE(frm->windowTitle(), QStringLiteral("KX-5N V1.3"));
        QCOMPARE(All().ModelCode, blank.ModelCode);
        QVERIFY(All().Image == blank.Image);
    }
};

KX5N_TEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
