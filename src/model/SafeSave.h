#pragma once
// Saving a whole file so that a failure at any point leaves the previous file as it was.
//
// A regular file (or a missing one) is replaced: the bytes go to a temporary file beside it,
// are synced to the disk, and the temporary file is renamed over the target. The replacement
// keeps the previous file's permissions and, where the process may set them, its owner and
// group; hard links to the previous file keep the previous contents. A symbolic link is
// followed and the file it names is replaced, the link kept. Anything that is not a regular file
// (a pipe, a terminal, a character device such as /dev/null) and any path under /dev or /proc
// is written directly, never replaced; /dev/stdout, /dev/stderr, /dev/fd/N and /proc/self/fd/N
// go to the descriptor the process already holds, so a shell's ">>" still appends. A folder or
// a block device is refused.
//
// Every save writes a temporary file of its own (".NAME.PID-N.kx5n-save"), created exclusively:
// never through a link and never over a name that is taken, which gives way to the next N. The
// save holds a lock on its temporary file until it has been renamed, so parallel saves of one
// file never touch each other's; a leftover whose lock is free (its save was killed) is removed
// by the next save of that file instead of piling up.

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

namespace kx5n {

// The call that flushes a written file to the disk: returns 0, or -1 with errno set. Saves use
// DiskSync (fdatasync) unless handed another, which tests do to see a disk that fails.
using FileSyncFunction = std::function<int(int fd)>;
int DiskSync(int fd);

// Writes bytes to path as described above. what names the file in messages ("data file").
// Throws FileError naming path and the operating system's reason; the previous file is then
// unchanged and no temporary file is left.
void SaveFileBytes(const QString& path, const QByteArray& bytes, const QString& what,
                   const FileSyncFunction& sync = DiskSync);

// Writes bytes to a new file at path, created exclusively: false, and nothing written, when the
// name is taken by anything (a file, a folder, a link, a dangling one included). The file appears
// whole or not at all. Throws FileError as SaveFileBytes does.
bool SaveNewFileBytes(const QString& path, const QByteArray& bytes, const QString& what,
                      const FileSyncFunction& sync = DiskSync);

// The temporary file that this process's save of path tries first (attempt 1) and next when the
// names before are taken.
QString SaveTemporaryPath(const QString& path, int attempt = 1);

// A file written piece by piece as the pieces come, such as the tool's exchange log. Opening it
// creates or empties a regular file; anything else is opened as SaveFileBytes writes it
// directly: /dev/stdout and its kin are the descriptors the process holds, a named pipe is given
// the same short while for its reader, and a folder or a block device is refused. Each piece is
// written at once, unbuffered, so that a failure (a full disk) is met by the piece it concerns.
// Unlike a save, a regular file is written in place: the pieces before a failure stay.
class AppendingFile {
public:
    // what names the file in messages ("the log"). Throws FileError "Cannot write WHAT 'PATH':
    // REASON": for a log, opening it is part of writing it.
    AppendingFile(const QString& path, const QString& what);
    ~AppendingFile();
    AppendingFile(const AppendingFile&) = delete;
    AppendingFile& operator=(const AppendingFile&) = delete;

    // Throws FileError as the constructor does, with the operating system's reason.
    void Append(const QByteArray& bytes);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace kx5n
