// Backups of what was read from a radio: their names, the file written, the newest 100 kept and
// nothing else touched, and a folder that cannot be made.

#include "Backups.h"
#include "DataFile.h"
#include "Errors.h"
#include "ImageCodec.h"
#include "ProgramStart.h"
#include "RadioInfo.h"
#include "TALL.h"
#include "TestFiles.h"
#include "TestMain.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace kx5n;
using namespace kx5n::test;

namespace {

const QDateTime kWhen(QDate(2023, 11, 14), QTime(22, 13, 20));

// The backups and other files in folder, by name.
QStringList Files(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// A backup name count minutes after kWhen.
QString NameAt(int minutes) {
    return kWhen.addSecs(qint64{60} * minutes).toString(QStringLiteral("yyyyMMdd-HHmmss")) +
           QStringLiteral("_5N56_X.dat");
}

} // namespace

class TestBackups : public QObject {
    Q_OBJECT

    TALL config_;

private slots:
    void init() { StartNewConfiguration(config_, kWhen); }

    void names_data() {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("sequence");
        QTest::addColumn<QString>("name");
        QTest::newRow("serial") << "AB12345"
                                << "5N56" << 1 << "20231114-221320_5N56_AB12345.dat";
        QTest::newRow("no serial") << ""
                                   << "5N56" << 1 << "20231114-221320_5N56_noserial.dat";
        // What the radio shows as blanks (punctuation too) becomes one hyphen, none at the ends.
        QTest::newRow("blanks and punctuation") << " AB  1.2/"
                                                << "5N45" << 1 << "20231114-221320_5N45_AB-1-2.dat";
        QTest::newRow("second in the same second")
            << "AB12345"
            << "5N56" << 2 << "20231114-221320-2_5N56_AB12345.dat";
    }
    void names() {
        QFETCH(QString, serial);
        QFETCH(QString, model);
        QFETCH(int, sequence);
        QFETCH(QString, name);
        TALL all = config_;
        all.ModelCode = model;
        QVERIFY(StoreSerial(all, serial));
        QCOMPARE(BackupFileName(all, kWhen, sequence), name);
    }

    // The file is a data file of the configuration as it stands; the configuration keeps its
    // Modified flag; a second backup in the same second does not replace the first.
    void savesADataFile() {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("made/on/demand"));
        StoreSerial(config_, QStringLiteral("SN1"));
        config_.Modified = true;
        const auto image = config_.Image;

        const QString first = SaveBackup(config_, folder, kWhen);
        const QString second = SaveBackup(config_, folder, kWhen);
        QCOMPARE(Files(folder),
                 QStringList({"20231114-221320-2_5N56_SN1.dat", "20231114-221320_5N56_SN1.dat"}));
        QCOMPARE(QFileInfo(first).fileName(), QStringLiteral("20231114-221320_5N56_SN1.dat"));
        QCOMPARE(QFileInfo(second).fileName(), QStringLiteral("20231114-221320-2_5N56_SN1.dat"));
        QVERIFY(config_.Modified);
        QVERIFY(config_.Image == image);
        const QByteArray bytes = ReadFile(first);
        QCOMPARE(bytes.size(), kDataFileSize);
        QCOMPARE(bytes.mid(kFileHeaderSize, kRadioSize),
                 QByteArray(reinterpret_cast<const char*>(image.data()), kRadioSize));
    }

    // A name that anything holds is never written through or over: a link planted at the next
    // backup's name, dangling or not, stays as it was, and so does what it points at. The backup
    // takes the next free name.
    void takenNamesAreSkipped_data() {
        QTest::addColumn<QStringList>("planted"); // what holds names 1, 2, ...
        QTest::newRow("dangling link") << QStringList{"dangling"};
        QTest::newRow("link to a file") << QStringList{"link"};
        QTest::newRow("file") << QStringList{"file"};
        QTest::newRow("next names taken too") << QStringList{"file", "dangling", "folder", "link"};
    }
    void takenNamesAreSkipped() {
        QFETCH(QStringList, planted);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("backups"));
        QVERIFY(QDir().mkpath(folder));
        const QString victim = dir.filePath(QStringLiteral("victim.dat"));
        const QString nowhere = dir.filePath(QStringLiteral("nowhere.dat"));
        WriteFile(victim, "victim");
        StoreSerial(config_, QStringLiteral("SN1"));
        QStringList names;
        for (int i = 0; i < planted.size(); ++i) {
            const QString name =
                dir.filePath(QStringLiteral("backups/") + BackupFileName(config_, kWhen, i + 1));
            names << name;
            const QString kind = planted.at(i);
            if (kind == QLatin1String("folder")) {
                QVERIFY(QDir().mkpath(name));
            } else if (kind == QLatin1String("file")) {
                WriteFile(name, "earlier");
            } else {
                QVERIFY(QFile::link(kind == QLatin1String("link") ? victim : nowhere, name));
            }
        }

        const QString path = SaveBackup(config_, folder, kWhen);
        QCOMPARE(QFileInfo(path).fileName(),
                 BackupFileName(config_, kWhen, int(planted.size()) + 1));
        QCOMPARE(ReadFile(path).size(), kDataFileSize);
        QCOMPARE(ReadFile(victim), QByteArray("victim"));
        QVERIFY(!QFileInfo::exists(nowhere));
        for (int i = 0; i < planted.size(); ++i) {
            const QFileInfo info(names.at(i));
            const QString kind = planted.at(i);
            QVERIFY2(info.isSymLink() ==
                         (kind == QLatin1String("link") || kind == QLatin1String("dangling")),
                     qPrintable(names.at(i)));
            if (kind == QLatin1String("file")) {
                QCOMPARE(ReadFile(names.at(i)), QByteArray("earlier"));
            }
        }
        // Nothing else: no temporary file left behind.
        QCOMPARE(
            QDir(folder)
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                .size(),
            planted.size() + 1);
    }

    void prunes_data() {
        QTest::addColumn<int>("backups");
        QTest::addColumn<int>("removed"); // the oldest this many
        QTest::newRow("exactly the number kept") << 100 << 0;
        QTest::newRow("one more") << 101 << 1;
        QTest::newRow("many more") << 130 << 30;
    }
    // Newest by the time in the name, not by the order of the files on disk; a file that is no
    // backup stays whatever its name.
    void prunes() {
        QFETCH(int, backups);
        QFETCH(int, removed);
        QTemporaryDir dir;
        // Written newest first, so that the disk's order is not the names' order.
        for (int i = backups - 1; i >= 0; --i)
            WriteFile(dir.filePath(NameAt(i)), "x");
        const QStringList others{"notes.txt", "20231114-221320.dat", "mine.dat"};
        for (const QString& other : others)
            WriteFile(dir.filePath(other), "x");

        PruneBackups(dir.path());
        QStringList expected = others;
        for (int i = removed; i < backups; ++i)
            expected << NameAt(i);
        expected.sort();
        QCOMPARE(Files(dir.path()), expected);
    }

    // Within one second the sequence decides: the first backup of that second goes first.
    void prunesBySequenceWithinASecond() {
        QTemporaryDir dir;
        const QString base = QStringLiteral("20231114-221320");
        for (const QString& suffix : {QString(), QStringLiteral("-2"), QStringLiteral("-10")})
            WriteFile(dir.filePath(base + suffix + QStringLiteral("_5N56_X.dat")), "x");
        PruneBackups(dir.path(), 2);
        QCOMPARE(Files(dir.path()), QStringList({base + "-10_5N56_X.dat", base + "-2_5N56_X.dat"}));
    }

    void folderThatCannotBeMade() {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("file"));
        WriteFile(file, "x");
        const QString folder = file + QStringLiteral("/backups");
        try {
            SaveBackup(config_, folder, kWhen);
            QFAIL("no error");
        } catch (const FileError& e) {
            QCOMPARE(e.message(),
                     QStringLiteral("Cannot create the backup folder '%1'").arg(folder));
        }
    }

    void folderFromTheEnvironment() {
        const QByteArray saved = qgetenv("KX5N_BACKUP_DIR");
        qputenv("KX5N_BACKUP_DIR", "/somewhere/else");
        QCOMPARE(BackupFolder(), QStringLiteral("/somewhere/else"));
        qunsetenv("KX5N_BACKUP_DIR");
        QVERIFY(BackupFolder().endsWith(QStringLiteral("/kx5n/backups")));
        qputenv("KX5N_BACKUP_DIR", saved);
    }
};

KX5N_TEST_GUILESS_MAIN(TestBackups)
#include "tst_backups.moc"
