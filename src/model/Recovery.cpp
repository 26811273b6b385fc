#include "Recovery.h"

#include "DataFile.h"
#include "Errors.h"
#include "MessageText.h"
#include "SafeSave.h"
#include "TALL.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <chrono>
#include <utility>

namespace kx5n {

namespace {

const QByteArray kMagic = QByteArrayLiteral("KX5N recovery copy 1\n");
const QString kCopySuffix = QStringLiteral(".recovery");
const QString kLockSuffix = QStringLiteral(".lock");
const QString kDamagedSuffix = QStringLiteral(".damaged");
const QString kWhat = QStringLiteral("recovery copy");
const QString kLockWhat = QStringLiteral("recovery lock");
// Set-aside names tried before giving up: NAME.damaged, NAME.damaged-2, ...
constexpr int kMaxSetAsideNames = 100;
// Whoever holds a lock holds it for its whole run: a lock that is taken is not waited for.
constexpr std::chrono::milliseconds kNoWait{0};

QByteArray Checksum(const QByteArray& header, const QByteArray& data) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(header);
    hash.addData(data);
    return hash.result().toHex();
}

QString LockPathOf(const QString& copyPath) {
    return copyPath.chopped(kCopySuffix.size()) + kLockSuffix;
}

// The folder is private: a copy holds a whole configuration, serial number included.
void MakeFolder(const QString& folder) {
    if (QFileInfo(folder).isDir())
        return;
    // Another program may make it at the same moment: what counts is that it is there.
    if (!QDir().mkpath(QFileInfo(folder).absolutePath()) ||
        (!QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) &&
         !QFileInfo(folder).isDir())) {
        ThrowFileError(QStringLiteral("create"), QStringLiteral("state folder"), folder,
                       QStringLiteral("the folder cannot be made"));
    }
}

// Opens (creating) the lock file at path and locks it; not held where locks cannot be taken.
// Throws FileError while another program holds it.
FileLock TakeLock(const QString& path) {
    QFile file(path);
    if (!file.exists()) {
        // Only created: the lock is taken on the file below, through its own descriptor.
        (void)file.open(QIODevice::WriteOnly | QIODevice::Append);
        file.close();
    }
    return FileLock(path, kNoWait, kLockWhat);
}

QString SetAside(const QString& path) {
    for (int n = 1; n <= kMaxSetAsideNames; ++n) {
        QString target =
            path + kDamagedSuffix + (n == 1 ? QString() : QStringLiteral("-%1").arg(n));
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
            continue;
        if (QFile::rename(path, target))
            return target;
    }
    return path;
}

} // namespace

QString StateFolder() {
    const QString configured = qEnvironmentVariable("XDG_STATE_HOME");
    const QString base = !configured.isEmpty() && QDir::isAbsolutePath(configured)
                             ? configured
                             : QDir::homePath() + QStringLiteral("/.local/state");
    return QDir::cleanPath(base + QStringLiteral("/kx5n"));
}

QByteArray EncodeRecoveryCopy(const TALL& all, const QString& fileName, const QDateTime& when) {
    const QByteArray data = EncodeDataFile(all, when);
    QByteArray header = kMagic;
    header += "file " + fileName.toUtf8().toPercentEncoding() + '\n';
    header += "time " + QByteArray::number(when.toMSecsSinceEpoch()) + '\n';
    header += "data " + QByteArray::number(data.size()) + '\n';
    return header + "sha256 " + Checksum(header, data) + '\n' + data;
}

TRecoveryCopy DecodeRecoveryCopy(const QByteArray& bytes) {
    if (bytes.size() > kMaxRecoveryCopySize)
        throw ConvertError(FillIn(u"larger than %1 bytes", kMaxRecoveryCopySize));
    if (!bytes.startsWith(kMagic))
        throw ConvertError(QStringLiteral("it does not begin as a recovery copy"));
    qsizetype at = kMagic.size();
    const auto field = [&bytes, &at](const char* key) {
        const qsizetype end = bytes.indexOf('\n', at);
        const QByteArray prefix = QByteArray(key) + ' ';
        if (end < 0 || !bytes.mid(at, end - at).startsWith(prefix))
            throw ConvertError(
                QStringLiteral("its line \"%1\" is missing").arg(QLatin1String(key)));
        QByteArray value = bytes.mid(at + prefix.size(), end - at - prefix.size());
        at = end + 1;
        return value;
    };
    const QByteArray file = field("file");
    const QByteArray time = field("time");
    const QByteArray length = field("data");
    const QByteArray header = bytes.left(at);
    const QByteArray checksum = field("sha256");
    const QByteArray data = bytes.mid(at);

    bool lengthOk = false;
    const qlonglong expected = length.toLongLong(&lengthOk);
    if (!lengthOk || expected < 0)
        throw ConvertError(
            QStringLiteral("its length \"%1\" is not a number").arg(QString::fromLatin1(length)));
    if (data.size() != expected)
        throw ConvertError(FillIn(u"it is cut short: %1 of %2 bytes", data.size(), expected));
    if (Checksum(header, data) != checksum)
        throw ConvertError(QStringLiteral("its checksum does not match its contents"));
    bool timeOk = false;
    const qint64 msecs = time.toLongLong(&timeOk);
    if (!timeOk)
        throw ConvertError(QStringLiteral("its time is not a number"));

    TRecoveryCopy copy{QString::fromUtf8(QByteArray::fromPercentEncoding(file)),
                       QDateTime::fromMSecsSinceEpoch(msecs), data};
    // The data file must load too, so that a recovery, once offered, cannot fail half-way.
    TALL probe;
    LoadRecoveryCopy(probe, copy);
    return copy;
}

void LoadRecoveryCopy(TALL& all, const TRecoveryCopy& copy) {
    TALL loaded = all;
    try {
        if (ReadDataFileBytes(loaded, copy.DataFile, kWhat) != ReadResult::Loaded)
            throw ConvertError(UnknownModelReason(copy.DataFile));
    } catch (const ConvertError&) {
        throw;
    } catch (const Error& e) {
        throw ConvertError(e.message());
    }
    loaded.Modified = true;
    all = std::move(loaded);
}

RecoveryStore::RecoveryStore(QString folder) : folder_(std::move(folder)) {
    if (folder_.isEmpty())
        return;
    // The process number names the program in a listing; the tag keeps a name from a program
    // that ran before with the same number, after a restart, from being taken again.
    const QString tag = QString::number(QRandomGenerator::system()->generate(), 16);
    base_ = QDir(folder_).filePath(
        QStringLiteral("kx5n-%1-%2").arg(QCoreApplication::applicationPid()).arg(tag));
}

RecoveryStore::~RecoveryStore() = default;

QString RecoveryStore::CopyPath() const {
    return base_.isEmpty() ? QString() : base_ + kCopySuffix;
}

void RecoveryStore::Write(const TALL& all, const QString& fileName, const QDateTime& when) {
    if (base_.isEmpty())
        return;
    // Everything that can fail on the data fails before a file is touched.
    const QByteArray bytes = EncodeRecoveryCopy(all, fileName, when);
    // The lock comes first: a copy never stands without its owner's lock, or a program starting
    // now could take it for one left behind.
    if (!lock_.Held()) {
        MakeFolder(folder_);
        lock_ = TakeLock(base_ + kLockSuffix);
    }
    SaveFileBytes(CopyPath(), bytes, kWhat);
    written_ = true;
}

void RecoveryStore::Remove() {
    if (base_.isEmpty())
        return;
    // The copy goes before its lock, for the same reason the lock comes first.
    QFile::remove(CopyPath());
    QFile::remove(base_ + kLockSuffix);
    lock_ = FileLock();
    written_ = false;
}

LeftRecovery::LeftRecovery(QString path, TRecoveryCopy copy, FileLock lock)
    : path_(std::move(path)), copy_(std::move(copy)), lock_(std::move(lock)) {}

void LeftRecovery::Remove() {
    QFile::remove(path_);
    QFile::remove(LockPathOf(path_));
    lock_ = FileLock();
}

TRecoveryScan FindLeftRecoveries(const QString& folder) {
    TRecoveryScan scan;
    if (folder.isEmpty())
        return scan;
    const QDir dir(folder);
    const QStringList names = dir.entryList({QStringLiteral("kx5n-*") + kCopySuffix},
                                            QDir::Files | QDir::NoSymLinks | QDir::Hidden);
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        FileLock lock;
        try {
            lock = TakeLock(LockPathOf(path));
        } catch (const FileError&) {
            continue; // the copy of a program that is running
        }
        // Where locks cannot be taken, a running program's copy cannot be told from a left one.
        if (!lock.Held())
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            if (!file.exists()) { // its program removed it just now
                QFile::remove(LockPathOf(path));
                continue;
            }
            scan.Damaged.append({SetAside(path), file.errorString()});
            QFile::remove(LockPathOf(path));
            continue;
        }
        const QByteArray bytes = file.read(kMaxRecoveryCopySize + 1);
        file.close();
        try {
            scan.Left.emplace_back(path, DecodeRecoveryCopy(bytes), std::move(lock));
        } catch (const ConvertError& e) {
            scan.Damaged.append({SetAside(path), e.message()});
            QFile::remove(LockPathOf(path));
        }
    }
    std::stable_sort(scan.Left.begin(), scan.Left.end(),
                     [](const LeftRecovery& a, const LeftRecovery& b) {
                         return a.Copy().Written > b.Copy().Written;
                     });
    return scan;
}

} // namespace kx5n
