// --version and --help of the three programs, as a script or a package check runs them on a
// machine without a display: each names itself and the one project version, documents both
// options in its help, and writes nothing to standard error.

#include "HeadlessRun.h"
#include "TestMain.h"
#include "Version.h"

#include <QTest>

using namespace kx5n::test;

namespace {

QString Built(const QString& program) {
    return QStringLiteral(KX5N_BIN_DIR "/") + program;
}

} // namespace

class TestVersion : public QObject {
    Q_OBJECT

private slots:
    void version_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("desktop") << "kx5n" << QStringList{"--version"};
        // Asked for before anything else is looked at, as --help is.
        QTest::newRow("desktop, after an export")
            << "kx5n" << QStringList{"--export-pdf", "out.pdf", "--version"};
        QTest::newRow("command line") << "kx5n-cli" << QStringList{"--version"};
        QTest::newRow("simulated radio") << "kx5n-radiosim" << QStringList{"--version"};
    }
    void version() {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        const HeadlessRun run = RunHeadless(Built(program), arguments);
        QCOMPARE(run.Err, QString());
        QCOMPARE(run.Exit, 0);
        QCOMPARE(run.Out,
                 program + QLatin1Char(' ') + QLatin1String(kx5n::kVersion) + QLatin1Char('\n'));
    }

    void help_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("usage");       // the start of the first line
        QTest::addColumn<QString>("versionHelp"); // where the help names --version
        QTest::newRow("desktop") << "kx5n"
                                 << "Usage: kx5n [FILE.dat]"
                                 << "      --version         show the program's version";
        QTest::newRow("command line") << "kx5n-cli"
                                      << "Usage: kx5n-cli <command>"
                                      << "\"kx5n-cli --version\" for the";
        QTest::newRow("simulated radio") << "kx5n-radiosim"
                                         << "Usage: "
                                         << "  -v, --version ";
    }
    void help() {
        QFETCH(QString, program);
        QFETCH(QString, usage);
        QFETCH(QString, versionHelp);
        const HeadlessRun run = RunHeadless(Built(program), {QStringLiteral("--help")});
        QCOMPARE(run.Err, QString());
        QCOMPARE(run.Exit, 0);
        QVERIFY2(run.Out.startsWith(usage), qPrintable(run.Out));
        QVERIFY2(run.Out.contains(versionHelp), qPrintable(run.Out));
    }
};

KX5N_TEST_GUILESS_MAIN(TestVersion)
#include "tst_version.moc"
