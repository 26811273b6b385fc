// Nothing lost when the desktop program is killed: a program makes edits in its channel grid and
// is killed with SIGKILL; the next start offers the edits, and Recover and Save write the file
// that the edits made, byte for byte. Discard removes the copy; a damaged copy is set aside.

#include "DataFile.h"
#include "ProgramStart.h"
#include "TALL.h"
#include "TestClock.h"
#include "TestFiles.h"
#include "TestMain.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace kx5n;
using namespace kx5n::test;

namespace {

const QString kRecoveryDriver = QStringLiteral(KX5N_BIN_DIR "/kx5n-recovery-driver");
// Generous for a start under sanitizers; a run normally takes a fraction of a second.
constexpr int kDriverTimeoutMs = 30000;

const QString kRecoveryQuestion =
    QStringLiteral("box: Unsaved changes to radio.dat from 20:14 were kept when the program ended. "
                   "Recover them?");

QStringList StateEntries(const QString& folder, const QString& pattern) {
    return QDir(folder).entryList({pattern}, QDir::Files, QDir::Name);
}

} // namespace

class TestRecovery : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> root_;
    QByteArray original_; // radio.dat before the edits
    QByteArray expected_; // what a save right after the edits would have written
    QString left_;        // the state folder as the killed program left it

    QString Path(const QString& name) const { return root_->filePath(name); }

    // The driver in the program folder, with state as its state folder and the root as home.
    void Prepare(QProcess& process, const QString& state) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_STATE_HOME"), state);
        environment.insert(QStringLiteral("HOME"), root_->path());
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(Path(QStringLiteral("program")));
    }

private slots:
    void initTestCase() {
        if (!QFileInfo::exists(kRecoveryDriver))
            QSKIP("the desktop program is not built");
        root_ = std::make_unique<QTemporaryDir>();
        QVERIFY(root_->isValid());
        QVERIFY(QDir(root_->path()).mkdir(QStringLiteral("program")));
        TALL all;
        StartNewConfiguration(all, test::kTestTime);
        WriteDataFile(all, Path(QStringLiteral("radio.dat")), test::kTestTime);
        original_ = ReadFile(Path(QStringLiteral("radio.dat")));

        QProcess first;
        Prepare(first, Path(QStringLiteral("killed")));
        first.start(kRecoveryDriver, {QStringLiteral("edit"), Path(QStringLiteral("radio.dat")),
                                      Path(QStringLiteral("expected.dat"))});
        QVERIFY(first.waitForStarted());
        QByteArray said;
        while (!said.contains("kept\n") && first.state() == QProcess::Running &&
               first.waitForReadyRead(kDriverTimeoutMs))
            said += first.readAllStandardOutput();
        QVERIFY2(said.contains("kept\n"), said.constData());
        first.kill(); // SIGKILL: no handler, no destructor, nothing tidied up
        QVERIFY(first.waitForFinished(kDriverTimeoutMs));
        QCOMPARE(first.exitStatus(), QProcess::CrashExit);

        expected_ = ReadFile(Path(QStringLiteral("expected.dat")));
        QCOMPARE(expected_.size(), kDataFileSize);
        // The edits reached the image: a file of them differs from the one opened.
        QVERIFY(expected_.mid(kFileHeaderSize) != original_.mid(kFileHeaderSize));
        QCOMPARE(ReadFile(Path(QStringLiteral("radio.dat"))), original_);
        left_ = Path(QStringLiteral("killed/kx5n"));
        QCOMPARE(StateEntries(left_, QStringLiteral("*.recovery")).size(), 1);
    }

    void nextStart_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("damage");
        QTest::addColumn<bool>("recovered");
        QTest::newRow("Recover, then Save") << "recover" << false << true;
        QTest::newRow("Discard") << "discard" << false << false;
        QTest::newRow("damaged copy") << "recover" << true << false;
    }
    void nextStart() {
        QFETCH(QString, mode);
        QFETCH(bool, damage);
        QFETCH(bool, recovered);
        // Each row starts from the state the killed program left, and the file it had open.
        const QString state = Path(QStringLiteral("state-") + QTest::currentDataTag());
        const QString folder = state + QStringLiteral("/kx5n");
        QVERIFY(QDir().mkpath(folder));
        for (const QString& name : StateEntries(left_, QStringLiteral("kx5n-*")))
            QVERIFY(QFile::copy(left_ + QLatin1Char('/') + name, folder + QLatin1Char('/') + name));
        const QString copy =
            folder + QLatin1Char('/') + StateEntries(folder, QStringLiteral("*.recovery")).value(0);
        WriteFile(Path(QStringLiteral("radio.dat")), original_);
        if (damage) {
            QByteArray bytes = ReadFile(copy);
            bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x10);
            WriteFile(copy, bytes);
        }

        QProcess next;
        Prepare(next, state);
        next.start(kRecoveryDriver, {mode});
        QVERIFY(next.waitForFinished(kDriverTimeoutMs));
        const QString said = QString::fromUtf8(next.readAllStandardOutput());
        QCOMPARE(next.exitStatus(), QProcess::NormalExit);
        QVERIFY2(next.exitCode() == 0, qPrintable(said));
        QVERIFY2(said.endsWith(QStringLiteral("done\n")), qPrintable(said));

        const QString damagedBox = QStringLiteral("box: A copy of unsaved changes kept when the "
                                                  "program ended is damaged and cannot be "
                                                  "used. It was set aside as %1.damaged.")
                                       .arg(copy);
        QCOMPARE(said.contains(kRecoveryQuestion), !damage);
        QCOMPARE(said.contains(damagedBox), damage);
        QCOMPARE(ReadFile(Path(QStringLiteral("radio.dat"))), recovered ? expected_ : original_);
        // Recovered and saved, or discarded: no copy is left to offer again.
        QCOMPARE(StateEntries(folder, QStringLiteral("*.recovery")), QStringList());
        QCOMPARE(QFileInfo::exists(copy + QStringLiteral(".damaged")), damage);
    }
};

KX5N_TEST_GUILESS_MAIN(TestRecovery)
#include "tst_recovery.moc"
