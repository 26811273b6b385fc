#pragma once
// An advisory lock on a data file, held by whoever reads, changes and replaces it, so that
// parallel edits of one file (the command-line tool's in-place commands, the desktop program's
// Save) run one after another and none of them is lost.

#include <QString>

#include <chrono>

namespace kx5n {

class FileLock {
public:
    // Holds no lock.
    FileLock() = default;
    // Locks the regular file path names (through links), waiting up to wait while another
    // process holds it. A path that names no regular file (a missing file, a pipe, a device) is
    // not locked: there is no file to replace, or nothing that a lock would protect. Neither is a
    // file this process cannot open or a file system without locks. Throws FileError naming path
    // (what says what it is, "data file") when the lock is still held elsewhere after wait.
    FileLock(const QString& path, std::chrono::milliseconds wait, const QString& what);
    ~FileLock();
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

} // namespace kx5n
