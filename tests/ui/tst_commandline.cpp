// The desktop program's command line: nothing opens the main window, --export-pdf with its
// language and data file makes an export, --help the usage text, --version the version, and
// everything else is refused with the reason.

#include "TestMain.h"
#include "app/ExportPdf.h"

#include <QtTest>

using namespace kx5n;

Q_DECLARE_METATYPE(TCommandLine::Mode)

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void parse_data() {
        using Mode = TCommandLine::Mode;
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Mode>("mode");
        // Output, Language, Input, or the problem when refused.
        QTest::addColumn<QStringList>("result");
        QTest::newRow("nothing") << QStringList{} << Mode::Desktop << QStringList{"", "", ""};
        QTest::newRow("help") << QStringList{"--help"} << Mode::Help << QStringList{"", "", ""};
        QTest::newRow("help wins")
            << QStringList{"--export-pdf", "a.pdf", "-h"} << Mode::Help << QStringList{"", "", ""};
        QTest::newRow("version") << QStringList{"--version"} << Mode::Version
                                 << QStringList{"", "", ""};
        QTest::newRow("version wins") << QStringList{"--export-pdf", "a.pdf", "--version"}
                                      << Mode::Version << QStringList{"", "", ""};
        QTest::newRow("a file named --version after --")
            << QStringList{"--export-pdf", "a.pdf", "--", "--version"} << Mode::ExportPdf
            << QStringList{"a.pdf", "", "--version"};
        QTest::newRow("new configuration") << QStringList{"--export-pdf", "a.pdf"}
                                           << Mode::ExportPdf << QStringList{"a.pdf", "", ""};
        QTest::newRow("file and language, any order")
            << QStringList{"x.dat", "--language=Chinese", "--export-pdf=a.pdf"} << Mode::ExportPdf
            << QStringList{"a.pdf", "Chinese", "x.dat"};
        QTest::newRow("a file named like an option after --")
            << QStringList{"--export-pdf", "a.pdf", "--", "--x.dat"} << Mode::ExportPdf
            << QStringList{"a.pdf", "", "--x.dat"};
        QTest::newRow("standard input as the file")
            << QStringList{"--export-pdf", "a.pdf", "-"} << Mode::ExportPdf
            << QStringList{"a.pdf", "", "-"};
        QTest::newRow("unknown option") << QStringList{"--export-pdf", "a.pdf", "--quiet"}
                                        << Mode::Refused << QStringList{"unknown option '--quiet'"};
        QTest::newRow("toolkit option") << QStringList{"-platform", "xcb"} << Mode::Refused
                                        << QStringList{"unknown option '-platform'"};
        QTest::newRow("no PDF name") << QStringList{"--export-pdf"} << Mode::Refused
                                     << QStringList{"--export-pdf needs the name of a PDF file"};
        QTest::newRow("empty PDF name") << QStringList{"--export-pdf="} << Mode::Refused
                                        << QStringList{"--export-pdf needs the name of a PDF file"};
        QTest::newRow("no language name")
            << QStringList{"--export-pdf", "a.pdf", "--language"} << Mode::Refused
            << QStringList{"--language needs a language name"};
        QTest::newRow("export twice")
            << QStringList{"--export-pdf", "a.pdf", "--export-pdf", "b.pdf"} << Mode::Refused
            << QStringList{"--export-pdf is given twice"};
        QTest::newRow("two data files")
            << QStringList{"--export-pdf", "a.pdf", "x.dat", "y.dat"} << Mode::Refused
            << QStringList{"more than one data file: 'x.dat', 'y.dat'"};
        QTest::newRow("a data file alone")
            << QStringList{"x.dat"} << Mode::Refused
            << QStringList{"a language or a data file is taken only with --export-pdf"};
        QTest::newRow("a language alone")
            << QStringList{"--language", "Chinese"} << Mode::Refused
            << QStringList{"a language or a data file is taken only with --export-pdf"};
    }
    void parse() {
        QFETCH(QStringList, arguments);
        QFETCH(TCommandLine::Mode, mode);
        QFETCH(QStringList, result);
        const TCommandLine line = ParseCommandLine(arguments);
        QCOMPARE(line.Action, mode);
        if (mode == TCommandLine::Mode::Refused)
            QCOMPARE(QStringList{line.Problem}, result);
        else
            QCOMPARE((QStringList{line.Output, line.Language, line.Input}), result);
    }
};

KX5N_TEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
