// The toolkit's own warnings stay off the terminal of kx5n-cli, unless KX5N_QT_MESSAGES asks
// for them. An empty file name makes Qt warn before the tool reports its own error.

#include "TestMain.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

namespace {

const QString kMessagesCli = QStringLiteral(KX5N_BIN_DIR "/kx5n-cli");
constexpr int kMessagesRunTimeoutMs = 60000;
constexpr int kMessagesExitFile = 2;
const QString kQtWarning = QStringLiteral("QFSFileEngine::open");
const QString kToolError = QStringLiteral("Cannot open data file ''");

} // namespace

class TestQtMessages : public QObject {
    Q_OBJECT

private slots:
    void onlyWhenAskedFor_data() {
        QTest::addColumn<QString>("variable"); // empty: not set
        QTest::addColumn<bool>("shown");
        QTest::newRow("not set") << QString() << false;
        QTest::newRow("0") << QStringLiteral("0") << false;
        QTest::newRow("1") << QStringLiteral("1") << true;
    }

    void onlyWhenAskedFor() {
        QFETCH(QString, variable);
        QFETCH(bool, shown);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("KX5N_QT_MESSAGES"));
        if (!variable.isEmpty()) {
            environment.insert(QStringLiteral("KX5N_QT_MESSAGES"), variable);
        }
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(kMessagesCli, {QStringLiteral("write"), QStringLiteral("--port"),
                                     QStringLiteral("/nonexistent/ttyKX"), QString()});
        QVERIFY(process.waitForFinished(kMessagesRunTimeoutMs));
        const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
        QCOMPARE(process.exitCode(), kMessagesExitFile);
        // The tool's own words are there either way.
        QVERIFY2(errors.contains(kToolError), qPrintable(errors));
        QVERIFY2(errors.contains(kQtWarning) == shown, qPrintable(errors));
    }
};

KX5N_TEST_GUILESS_MAIN(TestQtMessages)
#include "tst_qtmessages.moc"
