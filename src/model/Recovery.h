#pragma once
// Recovery copies: while a configuration has unsaved changes, the desktop program keeps a copy of
// it in the per-user state folder, so that a crash, a killed session or a power cut loses none of
// them. Each running program keeps a copy of its own ("kx5n-PID-TAG.recovery") beside a lock file
// ("kx5n-PID-TAG.lock") that it holds for as long as it runs: a copy whose lock can be taken was
// left by a program that is no longer running, and one whose lock is held belongs to a program
// that is. The operating system drops the lock of a program that dies, however it dies.
//
// A copy is the data file a save would write (DataFile.h), with the document's file name and the
// time, under its length and a SHA-256 checksum:
//
//   KX5N recovery copy 1\n
//   file <the file name, UTF-8, percent-encoded; nothing for an unnamed configuration>\n
//   time <milliseconds since 1970-01-01 UTC>\n
//   data <the data file's length>\n
//   sha256 <hexadecimal checksum of the lines above and the data file>\n
//   <the data file>
//
// so that a torn or damaged copy is recognised and never loaded in part.

#include "FileLock.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <vector>

namespace kx5n {

class TALL;

// The largest recovery copy read: a copy is about 2 KB, so anything larger is damaged.
inline constexpr qint64 kMaxRecoveryCopySize = qint64(64) * 1024;

// The per-user state folder: "$XDG_STATE_HOME/kx5n", else "$HOME/.local/state/kx5n". A relative
// XDG_STATE_HOME is ignored, as the base directory rules ask.
QString StateFolder();

struct TRecoveryCopy {
    QString FileName;    // the document's data file; empty for an unnamed configuration
    QDateTime Written;   // when the copy was written, local time
    QByteArray DataFile; // the bytes a save would have written
};

// The bytes of a copy of all, which belongs to fileName, written at when. Throws ConvertError as a
// save would (EncodeDataFile).
QByteArray EncodeRecoveryCopy(const TALL& all, const QString& fileName, const QDateTime& when);
// A copy read back, checked whole: its form, length and checksum, and that its data file loads.
// Throws ConvertError naming what is wrong.
TRecoveryCopy DecodeRecoveryCopy(const QByteArray& bytes);
// all takes the copy's configuration, as Open takes a data file's; Modified is set. Throws as
// ReadDataFileBytes does, with all unchanged.
void LoadRecoveryCopy(TALL& all, const TRecoveryCopy& copy);

// The copy of this program: made at its first Write, replaced whole by each Write, removed by
// Remove. The folder is created (mode 0700) when it is missing.
class RecoveryStore {
public:
    // An empty folder keeps no copy: Write and Remove do nothing.
    explicit RecoveryStore(QString folder);
    ~RecoveryStore();
    RecoveryStore(const RecoveryStore&) = delete;
    RecoveryStore& operator=(const RecoveryStore&) = delete;

    // Throws FileError (folder, lock or copy cannot be written; the previous copy then stays) or
    // ConvertError (EncodeRecoveryCopy).
    void Write(const TALL& all, const QString& fileName, const QDateTime& when);
    // Removes the copy and its lock file; nothing when there is none. Never throws.
    void Remove();
    // Where the copy is written; empty for a store that keeps none.
    QString CopyPath() const;
    bool HasCopy() const { return written_; }

private:
    QString folder_;
    QString base_; // folder and "kx5n-PID-TAG"
    FileLock lock_;
    bool written_ = false;
};

// A copy left by a program that is no longer running. Its lock is held while this object lives,
// so that a second program starting at the same time does not offer it too.
class LeftRecovery {
public:
    LeftRecovery(QString path, TRecoveryCopy copy, FileLock lock);
    LeftRecovery(LeftRecovery&&) noexcept = default;
    LeftRecovery& operator=(LeftRecovery&&) noexcept = default;

    const QString& Path() const { return path_; }
    const TRecoveryCopy& Copy() const { return copy_; }
    // Removes the copy and its lock file. Never throws.
    void Remove();

private:
    QString path_;
    TRecoveryCopy copy_;
    FileLock lock_;
};

// A copy that could not be used, renamed aside: where it is now and why.
struct TDamagedRecovery {
    QString SetAside;
    QString Reason;
};

struct TRecoveryScan {
    std::vector<LeftRecovery> Left; // newest first
    QList<TDamagedRecovery> Damaged;
};

// The copies in folder left by programs no longer running. A damaged one is renamed aside
// ("NAME.damaged", or "NAME.damaged-2" and on when that is taken) and listed in Damaged; the
// copies of running programs are left alone. Never throws: a folder that cannot be read holds
// no copies.
TRecoveryScan FindLeftRecoveries(const QString& folder);

} // namespace kx5n
