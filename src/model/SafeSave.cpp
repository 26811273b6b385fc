#include "SafeSave.h"

#include "Errors.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QThread>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <optional>
#include <utility>

namespace kx5n {

namespace {

FileSyncFunction& InstalledSync() {
    static FileSyncFunction sync;
    return sync;
}

// Links that name links: the kernel gives up after 40, and so do we.
constexpr int kMaxLinkDepth = 40;
// Keeps ".NAME.kx5n-save" within the 255 bytes a file name may have.
constexpr int kMaxTemporaryStem = 200;
const char kTemporarySuffix[] = ".kx5n-save";
// How long the reader of a named pipe may take to open its end, and how often it is looked for.
constexpr qint64 kReaderGraceMs = 2000;
constexpr unsigned long kReaderRetryMs = 10;

[[noreturn]] void Fail(const QString& verb, const QString& what, const QString& path,
                       const QString& reason) {
    throw FileError(QStringLiteral("Cannot %1 %2 '%3': %4").arg(verb, what, path, reason));
}

// The file a chain of symbolic links ends at; path itself when it is no link. A dangling link
// gives the missing file it names, which the save then creates.
QString FollowLinks(const QString& path, const QString& what) {
    QString target = path;
    for (int depth = 0; QFileInfo(target).isSymLink(); ++depth) {
        if (depth == kMaxLinkDepth) {
            Fail(QStringLiteral("save"), what, path, QStringLiteral("too many levels of links"));
        }
        target = QFileInfo(target).symLinkTarget();
    }
    return target;
}

} // namespace

void SetFileSync(FileSyncFunction sync) {
    InstalledSync() = std::move(sync);
}

QString SaveTemporaryPath(const QString& path) {
    const QFileInfo info(path);
    QByteArray stem = QFile::encodeName(info.fileName());
    if (stem.size() > kMaxTemporaryStem) {
        stem.truncate(kMaxTemporaryStem);
    }
    return info.dir().filePath(QLatin1Char('.') + QFile::decodeName(stem) +
                               QLatin1String(kTemporarySuffix));
}

#ifdef Q_OS_UNIX

namespace {

QString Reason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

int Sync(int fd) {
    const FileSyncFunction& sync = InstalledSync();
    return sync ? sync(fd) : ::fdatasync(fd);
}

// Every byte, through short writes and interrupted calls; false with errno set otherwise.
bool WriteAllBytes(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, std::size_t(left));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += n;
        left -= n;
    }
    return true;
}

// Pipes, terminals and devices take the bytes as they come; replacing them with a regular file
// would destroy them (/dev/null turned into a data file) or write where nobody reads.
void WriteDirectly(const QString& path, const QByteArray& bytes, const QString& what) {
    const QByteArray native = QFile::encodeName(path);
    // Without O_NONBLOCK, a named pipe that nobody reads would hold the open() for ever; with
    // it, the kernel says so at once (ENXIO). A reader that is slow to open its end is given a
    // short while, so that a script may start the two sides in either order. Once open, writes
    // wait for the reader as usual.
    const QDeadlineTimer readerDeadline(kReaderGraceMs);
    int fd = -1;
    for (;;) {
        fd = ::open(native.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd >= 0 || (errno != EINTR && (errno != ENXIO || readerDeadline.hasExpired()))) {
            break;
        }
        if (errno == ENXIO) {
            QThread::msleep(kReaderRetryMs);
        }
    }
    if (fd < 0) {
        const int error = errno;
        struct stat st {};
        const bool pipe = ::stat(native.constData(), &st) == 0 && S_ISFIFO(st.st_mode);
        Fail(QStringLiteral("open"), what, path,
             error == ENXIO && pipe
                 ? QStringLiteral("it is a named pipe that no program reads from")
                 : Reason(error));
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
        const int error = errno;
        ::close(fd);
        Fail(QStringLiteral("open"), what, path, Reason(error));
    }
    const bool written = WriteAllBytes(fd, bytes);
    const int writeError = errno;
    if (::close(fd) != 0 && written && errno != EINTR) {
        Fail(QStringLiteral("write"), what, path, Reason(errno));
    }
    if (!written) {
        Fail(QStringLiteral("write"), what, path, Reason(writeError));
    }
}

// The new file stands in for the old one: same permissions, and the same owner and group where
// the process may give them (root may; others may keep at least a group they belong to).
void TakeOwnership(int fd, const struct stat& previous) {
    const bool owned = ::fchown(fd, previous.st_uid, previous.st_gid) == 0 ||
                       ::fchown(fd, uid_t(-1), previous.st_gid) == 0;
    // Neither leaves the process's own owner and group, as on any new file: not a failure.
    static_cast<void>(owned);
    // After fchown, which clears set-user-ID and set-group-ID bits.
    (void)::fchmod(fd, previous.st_mode & 07777);
}

void ReplaceRegularFile(const QString& path, const QString& target, const QByteArray& bytes,
                        const QString& what, const struct stat* previous) {
    const QString temporary = SaveTemporaryPath(target);
    const QByteArray nativeTemporary = QFile::encodeName(temporary);
    const QByteArray nativeTarget = QFile::encodeName(target);

    // The leftover of a killed save, if any; O_EXCL below also refuses a planted link.
    ::unlink(nativeTemporary.constData());
    const mode_t mode = previous ? (previous->st_mode & 0777) : 0666;
    int fd = -1;
    do {
        fd = ::open(nativeTemporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        Fail(QStringLiteral("create"), what, path, Reason(errno));
    }

    const auto abandon = [&](const QString& verb, int error) {
        ::close(fd);
        ::unlink(nativeTemporary.constData());
        Fail(verb, what, path, Reason(error));
    };
    if (previous) {
        TakeOwnership(fd, *previous);
    }
    if (!WriteAllBytes(fd, bytes)) {
        abandon(QStringLiteral("write"), errno);
    }
    // A failed sync means the bytes may never reach the disk: the save has failed, and the
    // previous file must stay where it is.
    if (Sync(fd) != 0) {
        abandon(QStringLiteral("save"), errno);
    }
    if (::close(fd) != 0 && errno != EINTR) {
        const int error = errno;
        ::unlink(nativeTemporary.constData());
        Fail(QStringLiteral("save"), what, path, Reason(error));
    }
    if (::rename(nativeTemporary.constData(), nativeTarget.constData()) != 0) {
        const int error = errno;
        ::unlink(nativeTemporary.constData());
        Fail(QStringLiteral("save"), what, path, Reason(error));
    }

    // Make the rename itself durable. The new file is already in place, so a failure here can
    // only be reported by the next crash; there is nothing left to put back.
    const QByteArray folder = QFile::encodeName(QFileInfo(target).absolutePath());
    const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        (void)::fsync(dirFd);
        ::close(dirFd);
    }
}

// /dev/stdout, /dev/fd/N and /proc/self/fd/N: the descriptor the process already holds. Opening
// the path anew would start at the beginning of a file the shell opened for appending.
std::optional<int> InheritedDescriptor(const QString& path) {
    static const QRegularExpression pattern(
        QStringLiteral("^/(?:dev/(stdout|stderr)|dev/fd/(\\d+)|proc/self/fd/(\\d+))$"));
    const QRegularExpressionMatch m = pattern.match(QDir::cleanPath(path));
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    if (!m.captured(1).isEmpty()) {
        return m.captured(1) == QLatin1String("stdout") ? STDOUT_FILENO : STDERR_FILENO;
    }
    bool ok = false;
    const int fd = (m.captured(2).isEmpty() ? m.captured(3) : m.captured(2)).toInt(&ok);
    return ok ? std::optional<int>(fd) : std::nullopt;
}

bool IsSystemPath(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    return absolute.startsWith(QLatin1String("/dev/")) ||
           absolute.startsWith(QLatin1String("/proc/"));
}

} // namespace

void SaveFileBytes(const QString& path, const QByteArray& bytes, const QString& what) {
    // /dev/stdout and its kin name whatever the caller was given: a terminal, a pipe or a file
    // opened for appending. Writing there is what the user asked for; replacing it is not.
    if (const std::optional<int> fd = InheritedDescriptor(path)) {
        std::fflush(nullptr);
        if (!WriteAllBytes(*fd, bytes)) {
            Fail(QStringLiteral("write"), what, path, Reason(errno));
        }
        return;
    }
    // Other device and process files are written directly for the same reason.
    if (IsSystemPath(path)) {
        WriteDirectly(path, bytes, what);
        return;
    }
    const QString target = FollowLinks(path, what);
    const QByteArray native = QFile::encodeName(target);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0) {
        if (errno != ENOENT) {
            Fail(QStringLiteral("save"), what, path, Reason(errno));
        }
        ReplaceRegularFile(path, target, bytes, what, nullptr);
        return;
    }
    if (S_ISREG(st.st_mode)) {
        ReplaceRegularFile(path, target, bytes, what, &st);
    } else if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) {
        WriteDirectly(target, bytes, what);
    } else if (S_ISDIR(st.st_mode)) {
        Fail(QStringLiteral("save"), what, path, QStringLiteral("it is a folder"));
    } else {
        // A block device is a disk: 2064 bytes written over its start would destroy it.
        Fail(QStringLiteral("save"), what, path, QStringLiteral("it is not a regular file"));
    }
}

#else

void SaveFileBytes(const QString& path, const QByteArray& bytes, const QString& what) {
    // QSaveFile writes beside the target and renames on commit, so a failure at any point
    // leaves the previous file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        Fail(QStringLiteral("create"), what, path, file.errorString());
    }
    // The explicit flush matters: a commit after a failed buffered write still renames the
    // short temporary file over the target.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        Fail(QStringLiteral("write"), what, path, reason);
    }
    if (!file.commit()) {
        Fail(QStringLiteral("save"), what, path, file.errorString());
    }
}

#endif

} // namespace kx5n
