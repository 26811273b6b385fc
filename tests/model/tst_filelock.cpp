// The lock parallel edits of one data file take: what is locked, waiting for a holder, and the
// file a save put in place of the locked one.
#include "Errors.h"
#include "FileLock.h"
#include "SafeSave.h"
#include "TestFiles.h"
#include "TestMain.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace kx5n;
using kx5n::test::WriteFile;

namespace {

constexpr std::chrono::milliseconds kNoWait{0};
const QString kWhat = QStringLiteral("data file");

} // namespace

class TestFileLock : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    QString Path(const QString& name) const { return dir_->filePath(name); }

private slots:
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }

#ifdef Q_OS_UNIX
    // Only a regular file is locked; opening a pipe to lock it would block until a writer came.
    void whatIsLocked_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("held");
        QTest::newRow("regular file") << "file" << true;
        QTest::newRow("link to a file") << "link" << true;
        QTest::newRow("missing file") << "missing" << false;
        QTest::newRow("folder") << "folder" << false;
        QTest::newRow("pipe") << "pipe" << false;
    }
    void whatIsLocked() {
        QFETCH(QString, kind);
        QFETCH(bool, held);
        const QString p = Path(QStringLiteral("a.dat"));
        if (kind == QLatin1String("file")) {
            WriteFile(p, "x");
        } else if (kind == QLatin1String("link")) {
            WriteFile(Path(QStringLiteral("real.dat")), "x");
            QVERIFY(QFile::link(Path(QStringLiteral("real.dat")), p));
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(p));
        } else if (kind == QLatin1String("pipe")) {
            QCOMPARE(mkfifo(QFile::encodeName(p).constData(), 0600), 0);
        }
        const FileLock lock(p, kNoWait, kWhat);
        QCOMPARE(lock.Held(), held);
    }

    // A second holder waits its turn, and once its wait is over says so, naming the file.
    void heldElsewhere() {
        const QString p = Path(QStringLiteral("a.dat"));
        WriteFile(p, "x");
        std::optional<FileLock> first(std::in_place, p, kNoWait, kWhat);
        QVERIFY(first->Held());
        try {
            const FileLock second(p, kNoWait, kWhat);
            QFAIL("a second lock was granted");
        } catch (const FileError& e) {
            QVERIFY2(e.message().contains(p) && e.message().contains(kWhat),
                     qPrintable(e.message()));
        }
        first.reset();
        QVERIFY(FileLock(p, kNoWait, kWhat).Held());
    }

    // The holder's save puts a new file in place of the locked one: the next lock is on the new
    // file, which nobody holds, not on the replaced one.
    void followsTheReplacingFile() {
        const QString p = Path(QStringLiteral("a.dat"));
        WriteFile(p, "x");
        const FileLock first(p, kNoWait, kWhat);
        SaveFileBytes(p, "y", kWhat);
        const FileLock second(p, kNoWait, kWhat);
        QVERIFY(second.Held());
    }
#endif
};

KX5N_TEST_GUILESS_MAIN(TestFileLock)
#include "tst_filelock.moc"
