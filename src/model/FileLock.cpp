#include "FileLock.h"

#include "Errors.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <thread>
#include <utility>

namespace kx5n {

#ifdef Q_OS_UNIX

namespace {

// How often a waiting process looks again: a holder keeps the lock for one read and one save.
constexpr std::chrono::milliseconds kRetryInterval{10};

} // namespace

// The lock is taken on the data file itself, not on a lock file beside it: nothing is left in
// the user's folder, no lock file can be planted or go stale, and any other program that locks
// the file is seen. A save replaces the file by renaming a new one over it, so a lock granted
// after another holder's save sits on a file the name no longer gives; whoever gets a lock
// therefore checks that the name still gives the locked file, and otherwise starts again on
// the file that replaced it.
FileLock::FileLock(const QString& path, std::chrono::milliseconds wait, const QString& what) {
    const QByteArray native = QFile::encodeName(path);
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        struct stat named {};
        // Checked before opening: opening a device may act on it (a serial line, a tape).
        if (::stat(native.constData(), &named) != 0 || !S_ISREG(named.st_mode)) {
            return;
        }
        const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            ::close(fd);
            return;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EINTR) {
                continue;
            }
            if (error != EWOULDBLOCK) {
                return;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                throw FileError(
                    QStringLiteral("Cannot lock %1 '%2': another program is still changing it")
                        .arg(what, path));
            }
            std::this_thread::sleep_for(kRetryInterval);
            continue;
        }
        struct stat now {};
        if (::stat(native.constData(), &now) == 0 && now.st_dev == opened.st_dev &&
            now.st_ino == opened.st_ino) {
            fd_ = fd;
            return;
        }
        ::close(fd);
    }
}

FileLock::~FileLock() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

#else

FileLock::FileLock(const QString&, std::chrono::milliseconds, const QString&) {}

FileLock::~FileLock() = default;

#endif

FileLock::FileLock(FileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
}

} // namespace kx5n
