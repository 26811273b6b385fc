#pragma once
// Automatic backups: every configuration read from a radio is also saved as a data file in a
// per-user folder, named by date, time, model and serial number, so that a read is never lost
// to a later edit, a failed save or a write to the wrong radio. The newest kBackupsKept stay.

#include <QDateTime>
#include <QString>

namespace kx5n {

class TALL;

inline constexpr int kBackupsKept = 100;

// The folder the backups go to: the environment variable KX5N_BACKUP_DIR when it is set (tests,
// and users who want them elsewhere), otherwise "kx5n/backups" in the per-user data folder, the
// same for the desktop program and the command-line tool.
QString BackupFolder();

// "20231114-221320_5N56_AB12345.dat": local date and time, model code, and the serial number
// with its blanks (anything the radio shows as a blank) as single hyphens, "noserial" when it
// has none. sequence above 1 follows the time ("20231114-221320-2_...") for a second backup
// within the same second.
QString BackupFileName(const TALL& all, const QDateTime& when, int sequence = 1);

// Saves all as a data file in folder (created when missing), named for now, then prunes
// the folder to the newest kBackupsKept backups. The file is created exclusively: a name taken by
// anything (a link, a dangling one included) is never written through or over, and the next
// sequence number is taken instead. Returns the path written. The configuration is
// not changed: Modified keeps its value. Throws FileError when the folder cannot be created or
// the file cannot be written; a backup that cannot be pruned is not an error.
QString SaveBackup(const TALL& all, const QString& folder, const QDateTime& now);

// Removes all but the newest keep backups in folder, newest by the date and time in their names.
// Files whose names are not those of backups are never touched.
void PruneBackups(const QString& folder, int keep = kBackupsKept);

} // namespace kx5n
