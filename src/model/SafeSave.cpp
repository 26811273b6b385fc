#include "SafeSave.h"

#include "Errors.h"

#include <QCoreApplication>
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
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <optional>
#include <utility>

namespace kx5n {

namespace {

// Links that name links: the kernel gives up after 40, and so do we.
constexpr int kMaxLinkDepth = 40;
// Keeps ".NAME.PID-N.kx5n-save" within the 255 bytes a file name may have.
constexpr int kMaxTemporaryStem = 200;
// Names taken by other files (a planted link, another user's file) before a save gives up.
constexpr int kMaxTemporaryAttempts = 100;
const char kTemporarySuffix[] = ".kx5n-save";
// How long the reader of a named pipe may take to open its end, and how often it is looked for.
constexpr qint64 kReaderGraceMs = 2000;
constexpr unsigned long kReaderRetryMs = 10;

// The file a chain of symbolic links ends at; path itself when it is no link. A dangling link
// gives the missing file it names, which the save then creates.
QString FollowLinks(const QString& path, const QString& what) {
    QString target = path;
    for (int depth = 0; QFileInfo(target).isSymLink(); ++depth) {
        if (depth == kMaxLinkDepth) {
            ThrowFileError(QStringLiteral("save"), what, path,
                           QStringLiteral("too many levels of links"));
        }
        target = QFileInfo(target).symLinkTarget();
    }
    return target;
}

// ".NAME." in the folder's encoding: what every temporary name of a save of path begins with.
QByteArray TemporaryPrefix(const QString& path) {
    QByteArray stem = QFile::encodeName(QFileInfo(path).fileName());
    if (stem.size() > kMaxTemporaryStem) {
        stem.truncate(kMaxTemporaryStem);
    }
    return '.' + stem + '.';
}

} // namespace

QString SaveTemporaryPath(const QString& path, int attempt) {
    const QByteArray name = TemporaryPrefix(path) +
                            QByteArray::number(QCoreApplication::applicationPid()) + '-' +
                            QByteArray::number(attempt) + kTemporarySuffix;
    return QFileInfo(path).dir().filePath(QFile::decodeName(name));
}

#ifdef Q_OS_UNIX

int DiskSync(int fd) {
    return ::fdatasync(fd);
}

namespace {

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

// Opens path for writing as it stands, never replacing it; flags adds O_CREAT or O_TRUNC.
// Without O_NONBLOCK, a named pipe that nobody reads would hold the open() for ever; with it, the
// kernel says so at once (ENXIO). A reader that is slow to open its end is given a short while,
// so that a script may start the two sides in either order. Once open, writes wait for the
// reader as usual. Throws FileError with verb.
int OpenAsItStands(const QString& path, int flags, const QString& verb, const QString& what) {
    const QByteArray native = QFile::encodeName(path);
    const QDeadlineTimer readerDeadline(kReaderGraceMs);
    int fd = -1;
    for (;;) {
        fd = ::open(native.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | flags, 0666);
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
        ThrowFileError(verb, what, path,
                       error == ENXIO && pipe
                           ? QStringLiteral("it is a named pipe that no program reads from")
                           : SystemErrorText(error));
    }
    const int fileFlags = ::fcntl(fd, F_GETFL);
    if (fileFlags < 0 || ::fcntl(fd, F_SETFL, fileFlags & ~O_NONBLOCK) < 0) {
        const int error = errno;
        ::close(fd);
        ThrowFileError(verb, what, path, SystemErrorText(error));
    }
    return fd;
}

// Pipes, terminals and devices take the bytes as they come; replacing them with a regular file
// would destroy them (/dev/null turned into a data file) or write where nobody reads.
void WriteDirectly(const QString& path, const QByteArray& bytes, const QString& what) {
    const int fd = OpenAsItStands(path, 0, QStringLiteral("open"), what);
    const bool written = WriteAllBytes(fd, bytes);
    const int writeError = errno;
    if (::close(fd) != 0 && written && errno != EINTR) {
        ThrowFileError(QStringLiteral("write"), what, path, SystemErrorText(errno));
    }
    if (!written) {
        ThrowFileError(QStringLiteral("write"), what, path, SystemErrorText(writeError));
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

bool SameFile(const struct stat& x, const struct stat& y) {
    return x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

// The middle of a temporary name, "PID-N", as SaveTemporaryPath makes it.
bool IsTemporaryTag(const QByteArray& tag) {
    const qsizetype dash = tag.indexOf('-');
    const auto digits = [](const QByteArray& part) {
        return !part.isEmpty() &&
               std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    return dash > 0 && digits(tag.left(dash)) && digits(tag.mid(dash + 1));
}

// Each save writes a temporary of its own and holds a lock on it until the temporary has been
// renamed over the target, so a temporary whose lock can be taken has lost its writer: the
// leftover of a save that was killed. Only such leftovers of saves of target are removed, and
// only regular files of this user: never a link, never the temporary of a save still running.
void RemoveStaleTemporaries(const QString& target) {
    const QByteArray prefix = TemporaryPrefix(target);
    const QByteArray suffix(kTemporarySuffix);
    DIR* folder = ::opendir(QFile::encodeName(QFileInfo(target).absolutePath()).constData());
    if (folder == nullptr) {
        return;
    }
    QList<QByteArray> leftovers;
    while (const dirent* entry = ::readdir(folder)) {
        const QByteArray name(entry->d_name);
        if (name.size() > prefix.size() + suffix.size() && name.startsWith(prefix) &&
            name.endsWith(suffix) &&
            IsTemporaryTag(name.mid(prefix.size(), name.size() - prefix.size() - suffix.size()))) {
            leftovers.append(name);
        }
    }
    const int folderFd = ::dirfd(folder);
    for (const QByteArray& name : leftovers) {
        const int fd = ::openat(folderFd, name.constData(),
                                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        struct stat opened {};
        struct stat named {};
        // Checked again by name once locked: the name may have been given to another file.
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(folderFd, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            SameFile(opened, named)) {
            ::unlinkat(folderFd, name.constData(), 0);
        }
        ::close(fd);
    }
    ::closedir(folder);
}

// A temporary file beside target, open for writing and locked (see RemoveStaleTemporaries).
struct Temporary {
    QByteArray Path;
    int Fd = -1;
};

// True once fd holds the lock on the file its name still gives. A cleaner that took the lock
// first may have removed the name; the file is then no use and another name is taken.
bool LockTemporary(int fd, const QByteArray& name) {
    int locked = -1;
    do {
        locked = ::flock(fd, LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    // A file system without locks: no cleaner can lock the file either, so none removes it.
    if (locked != 0) {
        return true;
    }
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(name.constData(), &named) == 0 &&
           SameFile(opened, named);
}

// Created exclusively: never through a link, never over a file that is there, whoever made it.
// A name that is taken gives way to the next one.
Temporary CreateTemporary(const QString& path, const QString& target, const QString& what,
                          mode_t mode) {
    for (int attempt = 1; attempt <= kMaxTemporaryAttempts; ++attempt) {
        const QByteArray name = QFile::encodeName(SaveTemporaryPath(target, attempt));
        int fd = -1;
        do {
            fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        mode);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) {
            if (errno == EEXIST) {
                continue;
            }
            ThrowFileError(QStringLiteral("create"), what, path, SystemErrorText(errno));
        }
        if (LockTemporary(fd, name)) {
            return {name, fd};
        }
        ::close(fd);
    }
    ThrowFileError(QStringLiteral("create"), what, path,
                   QStringLiteral("every name for its temporary file is taken"));
}

// Removes the temporary file and reports the failure; the target is untouched.
[[noreturn]] void Abandon(const Temporary& temporary, const QString& verb, const QString& what,
                          const QString& path, int error) {
    ::unlink(temporary.Path.constData());
    ::close(temporary.Fd);
    ThrowFileError(verb, what, path, SystemErrorText(error));
}

void WriteTemporary(const Temporary& temporary, const QByteArray& bytes, const QString& what,
                    const QString& path, const FileSyncFunction& sync) {
    if (!WriteAllBytes(temporary.Fd, bytes)) {
        Abandon(temporary, QStringLiteral("write"), what, path, errno);
    }
    // A failed sync means the bytes may never reach the disk: the save has failed, and the
    // previous file must stay where it is.
    if (sync(temporary.Fd) != 0) {
        Abandon(temporary, QStringLiteral("save"), what, path, errno);
    }
}

// Make the rename itself durable. The new file is already in place, so a failure here can only
// be reported by the next crash; there is nothing left to put back.
void SyncFolder(const QString& target) {
    const QByteArray folder = QFile::encodeName(QFileInfo(target).absolutePath());
    const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        (void)::fsync(dirFd);
        ::close(dirFd);
    }
}

void ReplaceRegularFile(const QString& path, const QString& target, const QByteArray& bytes,
                        const QString& what, const struct stat* previous,
                        const FileSyncFunction& sync) {
    RemoveStaleTemporaries(target);
    const mode_t mode = previous ? (previous->st_mode & 0777) : 0666;
    const Temporary temporary = CreateTemporary(path, target, what, mode);
    if (previous) {
        TakeOwnership(temporary.Fd, *previous);
    }
    WriteTemporary(temporary, bytes, what, path, sync);
    // Still open, so still locked: a cleaner cannot take the finished file away before the
    // rename. The bytes are synced, so closing afterwards has nothing left to report.
    if (::rename(temporary.Path.constData(), QFile::encodeName(target).constData()) != 0) {
        Abandon(temporary, QStringLiteral("save"), what, path, errno);
    }
    ::close(temporary.Fd);
    SyncFolder(target);
}

// Gives the finished temporary the name path unless that name is taken (by anything, a dangling
// link included): 0, EEXIST, or another errno.
int PlaceExclusively(const QByteArray& temporary, const QByteArray& path) {
    if (::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, path.constData(),
                    RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
    // A file system that cannot rename without replacing: a hard link never replaces either.
    if (::link(temporary.constData(), path.constData()) != 0) {
        return errno;
    }
    ::unlink(temporary.constData());
    return 0;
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

void SaveFileBytes(const QString& path, const QByteArray& bytes, const QString& what,
                   const FileSyncFunction& sync) {
    // /dev/stdout and its kin name whatever the caller was given: a terminal, a pipe or a file
    // opened for appending. Writing there is what the user asked for; replacing it is not.
    if (const std::optional<int> fd = InheritedDescriptor(path)) {
        std::fflush(nullptr);
        if (!WriteAllBytes(*fd, bytes)) {
            ThrowFileError(QStringLiteral("write"), what, path, SystemErrorText(errno));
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
            ThrowFileError(QStringLiteral("save"), what, path, SystemErrorText(errno));
        }
        ReplaceRegularFile(path, target, bytes, what, nullptr, sync);
        return;
    }
    if (S_ISREG(st.st_mode)) {
        ReplaceRegularFile(path, target, bytes, what, &st, sync);
    } else if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) {
        WriteDirectly(target, bytes, what);
    } else if (S_ISDIR(st.st_mode)) {
        ThrowFileError(QStringLiteral("save"), what, path, QStringLiteral("it is a folder"));
    } else {
        // A block device is a disk: 2064 bytes written over its start would destroy it.
        ThrowFileError(QStringLiteral("save"), what, path,
                       QStringLiteral("it is not a regular file"));
    }
}

bool SaveNewFileBytes(const QString& path, const QByteArray& bytes, const QString& what,
                      const FileSyncFunction& sync) {
    RemoveStaleTemporaries(path);
    const Temporary temporary = CreateTemporary(path, path, what, 0666);
    WriteTemporary(temporary, bytes, what, path, sync);
    const int placed = PlaceExclusively(temporary.Path, QFile::encodeName(path));
    if (placed != 0) {
        if (placed == EEXIST) {
            ::unlink(temporary.Path.constData());
            ::close(temporary.Fd);
            return false;
        }
        Abandon(temporary, QStringLiteral("save"), what, path, placed);
    }
    ::close(temporary.Fd);
    SyncFolder(path);
    return true;
}

struct AppendingFile::Impl {
    QString Path;
    QString What;
    int Fd = -1;
    // A descriptor the process already held (/dev/stdout): what stdio buffered for it goes first.
    bool Inherited = false;
};

AppendingFile::AppendingFile(const QString& path, const QString& what)
    : d(std::make_unique<Impl>()) {
    d->Path = path;
    d->What = what;
    const QString verb = QStringLiteral("write");
    // A copy of the descriptor, so that closing this file leaves the process's own open.
    if (const std::optional<int> held = InheritedDescriptor(path)) {
        d->Fd = ::fcntl(*held, F_DUPFD_CLOEXEC, 0);
        if (d->Fd < 0) {
            ThrowFileError(verb, what, path, SystemErrorText(errno));
        }
        d->Inherited = true;
        return;
    }
    struct stat st {};
    int flags = O_CREAT;
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            ThrowFileError(verb, what, path, QStringLiteral("it is a folder"));
        }
        // A block device is a disk: a log written over its start would destroy it.
        if (!S_ISREG(st.st_mode) && !S_ISCHR(st.st_mode) && !S_ISFIFO(st.st_mode)) {
            ThrowFileError(verb, what, path, QStringLiteral("it is not a regular file"));
        }
        if (S_ISREG(st.st_mode)) {
            flags |= O_TRUNC;
        }
    }
    d->Fd = OpenAsItStands(path, flags, verb, what);
}

AppendingFile::~AppendingFile() {
    // Every piece was written unbuffered: closing has nothing left to report.
    if (d->Fd >= 0) {
        ::close(d->Fd);
    }
}

void AppendingFile::Append(const QByteArray& bytes) {
    if (d->Inherited) {
        std::fflush(nullptr);
    }
    if (!WriteAllBytes(d->Fd, bytes)) {
        ThrowFileError(QStringLiteral("write"), d->What, d->Path, SystemErrorText(errno));
    }
}

#else

// QSaveFile flushes on commit; there is no descriptor to hand a sync.
int DiskSync(int) {
    return 0;
}

void SaveFileBytes(const QString& path, const QByteArray& bytes, const QString& what,
                   const FileSyncFunction& sync) {
    // QSaveFile writes beside the target and renames on commit, so a failure at any point
    // leaves the previous file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        ThrowFileError(QStringLiteral("create"), what, path, file.errorString());
    }
    // The explicit flush matters: a commit after a failed buffered write still renames the
    // short temporary file over the target.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        ThrowFileError(QStringLiteral("write"), what, path, reason);
    }
    if (!file.commit()) {
        ThrowFileError(QStringLiteral("save"), what, path, file.errorString());
    }
}

bool SaveNewFileBytes(const QString& path, const QByteArray& bytes, const QString& what,
                      const FileSyncFunction& sync) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        if (QFileInfo(path).exists() || QFileInfo(path).isSymLink()) {
            return false;
        }
        ThrowFileError(QStringLiteral("create"), what, path, file.errorString());
    }
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.close();
        file.remove();
        ThrowFileError(QStringLiteral("write"), what, path, reason);
    }
    return true;
}

struct AppendingFile::Impl {
    QString What;
    QFile File;
};

AppendingFile::AppendingFile(const QString& path, const QString& what)
    : d(std::make_unique<Impl>()) {
    d->What = what;
    d->File.setFileName(path);
    if (QFileInfo(path).isDir()) {
        ThrowFileError(QStringLiteral("write"), what, path, QStringLiteral("it is a folder"));
    }
    if (!d->File.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        ThrowFileError(QStringLiteral("write"), what, path, d->File.errorString());
    }
}

AppendingFile::~AppendingFile() = default;

void AppendingFile::Append(const QByteArray& bytes) {
    if (d->File.write(bytes) != bytes.size()) {
        ThrowFileError(QStringLiteral("write"), d->What, d->File.fileName(), d->File.errorString());
    }
}

#endif

} // namespace kx5n
