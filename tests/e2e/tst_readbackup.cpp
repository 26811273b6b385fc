// kx5n-cli read leaves a backup of what it read, unless told not to, and a backup that cannot
// be saved never fails the read; the tool runs as a process against the simulated radio.

#include "RadioSim.h"
#include "TestClock.h"
#include "TestMain.h"

#include "DataFile.h"
#include "ImageCodec.h"
#include "ProgramStart.h"
#include "TALL.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace kx5n;

namespace {

// The path is fixed when the tests are built, so each run starts the kx5n-cli built alongside
// them.
const QString kBackupCli = QStringLiteral(KX5N_BIN_DIR "/kx5n-cli");
constexpr int kBackupRunTimeoutMs = 60000;

struct BackupRun {
    int ExitCode = -1;
    QString Err;
};

// Runs "kx5n-cli read" against port and writes the read to out. ExitCode stays -1 when the run
// times out, and is -2 when the process crashes.
BackupRun ReadRadio(const QString& port, const QString& out, const QString& backups,
                    const QStringList& extra = {}) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // KX5N_BACKUP_DIR tells the tool where to put backups, and the fixed epoch and time zone keep
    // the backup file name the same on every run.
    env.insert(QStringLiteral("KX5N_BACKUP_DIR"), backups);
    env.insert(QStringLiteral("SOURCE_DATE_EPOCH"), QStringLiteral("1700000000"));
    env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    process.setProcessEnvironment(env);
    process.start(kBackupCli, QStringList{QStringLiteral("read"), QStringLiteral("--port"), port,
                                          QStringLiteral("-o"), out} +
                                  extra);
    BackupRun run;
    // A hung tool is killed and waited for, so the test never leaves a stray process behind.
    if (!process.waitForFinished(kBackupRunTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    run.Err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// An unreadable file reads as empty, so the comparisons that use it fail instead of crashing.
QByteArray BackupFileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestReadBackup : public QObject {
    Q_OBJECT
private slots:
    // Each row gives extra arguments, whether the backup folder is blocked, the backup names
    // expected, and the standard error line with %1 for a path. An empty line means nothing about
    // backups may be said.
    void backup_data() {
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<bool>("folderBlocked");
        QTest::addColumn<QStringList>("backups");
        QTest::addColumn<QString>("said"); // a line of standard error
        // The name joins the time from SOURCE_DATE_EPOCH in UTC, the model code and the serial
        // SN42 written below.
        const QString name = QStringLiteral("20231114-221320_5N56_SN42.dat");
        QTest::newRow("saved") << QStringList{} << false << QStringList{name}
                               << QStringLiteral("Backup saved: %1");
        QTest::newRow("--no-backup")
            << QStringList{QStringLiteral("--no-backup")} << false << QStringList{} << QString();
        QTest::newRow("folder cannot be made")
            << QStringList{} << true << QStringList{}
            << QStringLiteral("Warning: no backup of the read was saved: Cannot create the "
                              "backup folder '%1'");
    }
    void backup() {
        QFETCH(QStringList, extra);
        QFETCH(bool, folderBlocked);
        QFETCH(QStringList, backups);
        QFETCH(QString, said);
        QTemporaryDir dir;
        TALL config;
        StartNewConfiguration(config, test::kTestTime);
        // These four bytes form the serial that appears in the backup name.
        config.Image[kSerialBase] = 'S';
        config.Image[kSerialBase + 1] = 'N';
        config.Image[kSerialBase + 2] = '4';
        config.Image[kSerialBase + 3] = '2';
        // A marker byte at 0x123, checked later in both the output file and the backup.
        config.Image[0x123] = 0x5A;
        WriteIdentity(config);
        RadioSimOptions options;
        options.Memory = config.Image;
        RadioSim radio(std::move(options));
        radio.start();
        QString folder = dir.filePath(QStringLiteral("backups"));
        // Putting the folder under a plain file makes it impossible to create, while the read must
        // still succeed.
        if (folderBlocked) {
            QFile blocker(dir.filePath(QStringLiteral("file")));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            folder = blocker.fileName() + QStringLiteral("/backups");
        }
        const QString out = dir.filePath(QStringLiteral("read.dat"));

        const BackupRun run = ReadRadio(radio.devicePath(), out, folder, extra);
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Err));
        // The data file begins with a header of kFileHeaderSize bytes, so image offset 0x123 lies
        // after it.
        QCOMPARE(BackupFileBytes(out).mid(kFileHeaderSize + 0x123, 1), QByteArray("\x5A"));
        // A folder that was never made lists nothing, which matches the rows that expect no
        // backup.
        const QStringList files = QDir(folder).entryList(QDir::Files);
        QCOMPARE(files, backups);
        // Only the radio part is compared, because the headers of the two files may differ.
        for (const QString& file : files)
            QCOMPARE(BackupFileBytes(QDir(folder).filePath(file)).mid(kFileHeaderSize, kRadioSize),
                     BackupFileBytes(out).mid(kFileHeaderSize, kRadioSize));
        const QStringList lines = run.Err.split(QLatin1Char('\n'));
        if (!said.isEmpty()) {
            // The line names the backup file when one was saved, and the folder when none was.
            const QString line =
                said.arg(backups.isEmpty() ? folder : QDir(folder).filePath(backups.first()));
            QVERIFY2(lines.contains(line), qPrintable(run.Err));
        } else {
            // "ackup" matches both "Backup" and "backup", so no line may mention a backup at all.
            QVERIFY2(!run.Err.contains(QStringLiteral("ackup")), qPrintable(run.Err));
        }
    }
};

KX5N_TEST_GUILESS_MAIN(TestReadBackup)
#include "tst_readbackup.moc"
