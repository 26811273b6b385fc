// Recovery copies: their bytes, a damaged copy never loaded, the copies of programs that are
// running told from those left behind, damaged ones set aside, and the state folder.

#include "DataFile.h"
#include "Errors.h"
#include "ImageCodec.h"
#include "ProgramStart.h"
#include "Recovery.h"
#include "TALL.h"
#include "TestFiles.h"
#include "TestMain.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace kx5n;
using namespace kx5n::test;

namespace {

const QDateTime kWhen(QDate(2026, 12, 14), QTime(20, 14), Qt::UTC);
const QDateTime kFileDate(QDate(2026, 12, 14), QTime(21, 14));

// Sets an environment variable for its life; an empty optional unsets it.
class EnvScope {
public:
    EnvScope(const char* name, const std::optional<QByteArray>& value)
        : name_(name), saved_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name)) {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~EnvScope() {
        if (had_)
            qputenv(name_, saved_);
        else
            qunsetenv(name_);
    }
    EnvScope(const EnvScope&) = delete;
    EnvScope& operator=(const EnvScope&) = delete;

private:
    const char* name_;
    QByteArray saved_;
    bool had_;
};

QStringList Files(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// A copy whose header says data holds, with its checksum made right: damage the checksum alone
// cannot see.
QByteArray SignedCopy(const QByteArray& data) {
    QByteArray header = QByteArrayLiteral("KX5N recovery copy 1\nfile \ntime 0\ndata ");
    header += QByteArray::number(data.size()) + '\n';
    const QByteArray sum =
        QCryptographicHash::hash(header + data, QCryptographicHash::Sha256).toHex();
    return header + "sha256 " + sum + '\n' + data;
}

} // namespace

class TestRecovery : public QObject {
    Q_OBJECT

    TALL config_;

    // A configuration with an edit in its first channel's bytes and one in the settings.
    static TALL Edited() {
        TALL all;
        StartNewConfiguration(all, kFileDate);
        all.Image[0] = 0x25;
        all.Image[1] = 0x46;
        all.Image[0x7F0] = 0x01;
        return all;
    }

private slots:
    void init() { config_ = Edited(); }

    // The header as the format gives it, then the data file a save writes.
    void copyIsHeaderAndDataFile() {
        QTemporaryDir dir;
        const QString saved = dir.filePath(QStringLiteral("saved.dat"));
        TALL written = config_;
        WriteDataFile(written, saved, kWhen);
        const QByteArray data = ReadFile(saved);

        const QByteArray copy =
            EncodeRecoveryCopy(config_, QStringLiteral("/home/ann/my radios/radio.dat"), kWhen);
        const QByteArray header = QByteArrayLiteral("KX5N recovery copy 1\n"
                                                    "file %2Fhome%2Fann%2Fmy%20radios%2Fradio.dat\n"
                                                    "time 1797279240000\n"
                                                    "data 2064\n");
        QVERIFY(copy.startsWith(header + "sha256 "));
        QCOMPARE(copy.size(), header.size() + 7 + 64 + 1 + kDataFileSize);
        QCOMPARE(copy.right(kDataFileSize), data);
        // The configuration is not changed by being copied.
        QCOMPARE(config_.Image, Edited().Image);
    }

    void roundTrip_data() {
        QTest::addColumn<QString>("fileName");
        QTest::newRow("named") << "/data/radio.dat";
        QTest::newRow("unnamed") << "";
        // Any byte a file name may hold, a line break included, stays out of the header's lines.
        QTest::newRow("line break and non-ASCII") << "/data/無線\nradio %.dat";
    }
    void roundTrip() {
        QFETCH(QString, fileName);
        const TRecoveryCopy copy = DecodeRecoveryCopy(EncodeRecoveryCopy(config_, fileName, kWhen));
        QCOMPARE(copy.FileName, fileName);
        QCOMPARE(copy.Written, kWhen);

        TALL loaded;
        StartNewConfiguration(loaded, kFileDate);
        loaded.Image.fill(0x55);
        LoadRecoveryCopy(loaded, copy);
        TALL saved = config_;
        WriteIdentity(saved);
        QCOMPARE(loaded.Image, saved.Image);
        QCOMPARE(loaded.ModelCode, config_.ModelCode);
        QCOMPARE(loaded.BandText, config_.BandText);
        QVERIFY(loaded.Modified);
    }

    // Every damage is recognised before anything is loaded; the configuration stays as it was.
    void damaged_data() {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = EncodeRecoveryCopy(config_, QStringLiteral("/r.dat"), kWhen);
        const auto changed = [&good](qsizetype at) {
            QByteArray bytes = good;
            bytes[at] = char(bytes[at] ^ 0x01);
            return bytes;
        };
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("torn in the header") << good.left(40);
        QTest::newRow("torn in the data file") << good.chopped(1000);
        QTest::newRow("one byte more") << good + '\0';
        QTest::newRow("a data byte changed") << changed(good.size() - 10);
        QTest::newRow("a name byte changed") << changed(good.indexOf("r.dat"));
        QTest::newRow("the time changed") << changed(good.indexOf("time ") + 6);
        QTest::newRow("another format") << QByteArray(good).replace("copy 1\n", "copy 2\n");
        QTest::newRow("a line missing") << QByteArray(good).replace("time ", "tame ");
        QTest::newRow("larger than any copy") << good + QByteArray(int(kMaxRecoveryCopySize), 'x');
        QByteArray unknownModel = EncodeDataFile(config_, kFileDate);
        unknownModel.replace(1, 4, "ZZZZ");
        QTest::newRow("checksum right, model unknown") << SignedCopy(unknownModel);
        QTest::newRow("checksum right, data file short")
            << SignedCopy(EncodeDataFile(config_, kFileDate).left(kMinDataFileSize - 1));
    }
    void damaged() {
        QFETCH(QByteArray, bytes);
        QVERIFY_THROWS_EXCEPTION(ConvertError, DecodeRecoveryCopy(bytes));
    }

    void loadLeavesConfigurationWhenItFails() {
        QByteArray data = EncodeDataFile(config_, kFileDate);
        data.replace(1, 4, "ZZZZ");
        TALL all = config_;
        QVERIFY_THROWS_EXCEPTION(ConvertError,
                                 LoadRecoveryCopy(all, TRecoveryCopy{QString(), kWhen, data}));
        QCOMPARE(all.Image, config_.Image);
        QCOMPARE(all.ModelCode, config_.ModelCode);
        QVERIFY(!all.Modified);
    }

    // The folder is made private, missing parents included; Remove leaves nothing behind.
    void storeWritesAndRemoves() {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("state/kx5n"));
        RecoveryStore store(folder);
        QVERIFY(!QFileInfo::exists(folder));
        store.Write(config_, QStringLiteral("/r.dat"), kWhen);
        const QFile::Permissions mode = QFileInfo(folder).permissions();
        QVERIFY(mode.testFlags(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(!(mode & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther)));
        QCOMPARE(QFileInfo(store.CopyPath()).path(), folder);
        QCOMPARE(Files(folder).size(), 2); // the copy and its lock
        const TRecoveryCopy copy = DecodeRecoveryCopy(ReadFile(store.CopyPath()));
        QCOMPARE(copy.FileName, QStringLiteral("/r.dat"));

        config_.Image[2] = 0x77;
        store.Write(config_, QStringLiteral("/r.dat"), kWhen.addSecs(60));
        QCOMPARE(DecodeRecoveryCopy(ReadFile(store.CopyPath())).Written, kWhen.addSecs(60));
        QCOMPARE(Files(folder).size(), 2);

        store.Remove();
        QCOMPARE(Files(folder), QStringList());
    }

    // Two programs keep separate copies; only a program that has ended leaves one to offer, and
    // while one program is offering it no other does.
    void leftCopiesAreThoseOfEndedPrograms() {
        QTemporaryDir dir;
        const QString folder = dir.path();
        RecoveryStore running(folder);
        running.Write(config_, QStringLiteral("/running.dat"), kWhen.addSecs(600));
        QString older;
        QString newer;
        {
            // Gone without removing their copies, as a program that was killed.
            RecoveryStore first(folder);
            first.Write(config_, QStringLiteral("/older.dat"), kWhen);
            RecoveryStore second(folder);
            second.Write(config_, QStringLiteral("/newer.dat"), kWhen.addSecs(60));
            older = first.CopyPath();
            newer = second.CopyPath();
        }
        QVERIFY(older != newer);

        TRecoveryScan scan = FindLeftRecoveries(folder);
        QCOMPARE(scan.Left.size(), std::size_t(2));
        QCOMPARE(scan.Left[0].Path(), newer);
        QCOMPARE(scan.Left[0].Copy().FileName, QStringLiteral("/newer.dat"));
        QCOMPARE(scan.Left[1].Path(), older);
        QVERIFY(scan.Damaged.isEmpty());
        // Held by the scan above, as by a program that is offering them.
        QVERIFY(FindLeftRecoveries(folder).Left.empty());

        scan.Left[0].Remove();
        QVERIFY(!QFileInfo::exists(newer));
        scan = {};
        const TRecoveryScan again = FindLeftRecoveries(folder);
        QCOMPARE(again.Left.size(), std::size_t(1));
        QCOMPARE(again.Left[0].Path(), older);
        QVERIFY(QFileInfo::exists(running.CopyPath()));
    }

    void damagedCopyIsSetAside() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kx5n-4242-beef.recovery"));
        const QByteArray good = EncodeRecoveryCopy(config_, QString(), kWhen);
        WriteFile(path, good.chopped(1));
        // A name already taken by an earlier damaged copy is kept.
        WriteFile(path + QStringLiteral(".damaged"), "earlier");

        const TRecoveryScan scan = FindLeftRecoveries(dir.path());
        QVERIFY(scan.Left.empty());
        QCOMPARE(scan.Damaged.size(), 1);
        QCOMPARE(scan.Damaged[0].SetAside, path + QStringLiteral(".damaged-2"));
        QVERIFY(!scan.Damaged[0].Reason.isEmpty());
        QCOMPARE(ReadFile(path + QStringLiteral(".damaged-2")), good.chopped(1));
        QCOMPARE(ReadFile(path + QStringLiteral(".damaged")), QByteArray("earlier"));
        QCOMPARE(Files(dir.path()), QStringList({"kx5n-4242-beef.recovery.damaged",
                                                 "kx5n-4242-beef.recovery.damaged-2"}));
    }

    void stateFolder_data() {
        QTest::addColumn<QByteArray>("stateHome");
        QTest::addColumn<bool>("set");
        QTest::addColumn<QString>("folder");
        QTest::newRow("XDG_STATE_HOME") << QByteArray("/var/st") << true << "/var/st/kx5n";
        QTest::newRow("unset") << QByteArray() << false << "/home/ann/.local/state/kx5n";
        QTest::newRow("empty") << QByteArray() << true << "/home/ann/.local/state/kx5n";
        // The base directory rules ignore a relative path.
        QTest::newRow("relative") << QByteArray("state") << true << "/home/ann/.local/state/kx5n";
    }
    void stateFolder() {
        QFETCH(QByteArray, stateHome);
        QFETCH(bool, set);
        QFETCH(QString, folder);
        const EnvScope home("HOME", QByteArray("/home/ann"));
        const EnvScope state("XDG_STATE_HOME",
                             set ? std::optional<QByteArray>(stateHome) : std::nullopt);
        QCOMPARE(StateFolder(), folder);
    }
};

KX5N_TEST_GUILESS_MAIN(TestRecovery)
#include "tst_recovery.moc"
