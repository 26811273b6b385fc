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
// The temporary file has a fixed name per target (".NAME.kx5n-save"), so the leftover of a save
// that was killed is removed by the next save of that file instead of piling up.

#include <QByteArray>
#include <QString>

#include <functional>

namespace kx5n {

// Writes bytes to path as described above. what names the file in messages ("data file").
// Throws FileError naming path and the operating system's reason; the previous file is then
// unchanged and no temporary file is left.
void SaveFileBytes(const QString& path, const QByteArray& bytes, const QString& what);

// The temporary file that a save of path writes before it renames it over the target.
QString SaveTemporaryPath(const QString& path);

// The call that flushes a written file to the disk (fdatasync by default): returns 0 or -1 with
// errno set. Tests install one that fails; an empty function restores the default.
using FileSyncFunction = std::function<int(int fd)>;
void SetFileSync(FileSyncFunction sync);

} // namespace kx5n
