#include "Backups.h"

#include "DataFile.h"
#include "Errors.h"
#include "RadioInfo.h"
#include "TALL.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

namespace kx5n {

namespace {

const char kFolderVariable[] = "KX5N_BACKUP_DIR";
// Names of one second tried before a backup gives up: far more reads than a second can hold.
constexpr int kMaxBackupsPerSecond = 1000;
const QString kTimeFormat = QStringLiteral("yyyyMMdd-HHmmss");

// The time and the sequence number of a backup's name; nothing else of a name is relied on.
const QRegularExpression& BackupPattern() {
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{8}-\\d{6})(?:-(\\d+))?_[^/]+\\.dat$"));
    return pattern;
}

QString SerialPart(const TALL& all) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QString serial = SerialText(all).simplified().replace(blanks, QStringLiteral("-"));
    return serial.isEmpty() ? QStringLiteral("noserial") : serial;
}

} // namespace

QString BackupFolder() {
    QString configured = qEnvironmentVariable(kFolderVariable);
    if (!configured.isEmpty()) {
        return configured;
    }
    // Not AppDataLocation: that is named after each program, and the desktop program would not
    // see the backups of the command-line tool.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/kx5n/backups");
}

QString BackupFileName(const TALL& all, const QDateTime& when, int sequence) {
    QString time = when.toString(kTimeFormat);
    if (sequence > 1) {
        time += QStringLiteral("-%1").arg(sequence);
    }
    return QStringLiteral("%1_%2_%3.dat").arg(time, all.ModelCode, SerialPart(all));
}

QString SaveBackup(const TALL& all, const QString& folder, const QDateTime& now) {
    if (!QDir().mkpath(folder)) {
        throw FileError(QStringLiteral("Cannot create the backup folder '%1'").arg(folder));
    }
    const QDir dir(folder);
    // Saving brings the identity block up to date and clears Modified: on a copy, so that the
    // configuration the user goes on with is exactly the one read.
    TALL copy = all;
    // Each name is taken only if nothing has it: in a folder others can write to, a link planted
    // at the next name would otherwise choose where the backup goes.
    QString path;
    for (int sequence = 1; path.isEmpty(); ++sequence) {
        if (sequence > kMaxBackupsPerSecond) {
            throw FileError(
                QStringLiteral("Cannot save the backup in '%1': every name for it is taken")
                    .arg(folder));
        }
        const QString name = dir.filePath(BackupFileName(all, now, sequence));
        // A name seen taken costs no write; one taken meanwhile is still refused by the save.
        const QFileInfo seen(name);
        if (!seen.exists() && !seen.isSymLink() && WriteNewDataFile(copy, name, now)) {
            path = name;
        }
    }
    PruneBackups(folder);
    return path;
}

void PruneBackups(const QString& folder, int keep) {
    struct Backup {
        QString Time;
        int Sequence;
        QString Name;
    };
    QList<Backup> backups;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files)) {
        const QRegularExpressionMatch match = BackupPattern().match(name);
        if (match.hasMatch()) {
            const QString sequence = match.captured(2);
            backups.append({match.captured(1), sequence.isEmpty() ? 1 : sequence.toInt(), name});
        }
    }
    if (backups.size() <= keep) {
        return;
    }
    std::sort(backups.begin(), backups.end(), [](const Backup& x, const Backup& y) {
        return x.Time != y.Time ? x.Time > y.Time : x.Sequence > y.Sequence;
    });
    for (qsizetype i = keep; i < backups.size(); ++i) {
        // An old backup that cannot be removed costs only room; the new one is safe.
        QFile::remove(dir.filePath(backups.at(i).Name));
    }
}

} // namespace kx5n
