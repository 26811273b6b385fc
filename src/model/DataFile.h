#pragma once
// Data files: a 16-byte header followed by the 2048-byte image area, 2064 bytes.

#include "InputFile.h"
#include "SafeSave.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <array>

namespace kx5n {

class TALL;

inline constexpr int kFileHeaderSize = 16;
inline constexpr int kDataFileSize = 2064;
// The header and the radio's 2032 bytes: anything shorter is refused.
inline constexpr int kMinDataFileSize = 2048;
// A regular file larger than this is refused unread: no data file comes near it, and bytes past
// the image area are never read anyway.
inline constexpr qint64 kMaxDataFileSize = qint64(64) * 1024;

using FileHeader = std::array<quint8, kFileHeaderSize>;

struct DecodedHeader {
    QString ModelText;  // 5 characters: "P" and the model code
    QString DateText;   // year-month-day hour:minute
    QString LimitsText; // six hexadecimal digits
};

FileHeader EncodeFileHeader(const QString& modelText, const QString& dateText,
                            const QString& limitsText);
DecodedHeader DecodeFileHeader(const FileHeader& header);

// Writes a configuration to path, its header dated now, replacing the file safely (see
// SaveFileBytes, which sync is handed to); the identity block is brought up to date and Modified
// cleared. Throws FileError, leaving the previous file and the configuration as they were.
void WriteDataFile(TALL& all, const QString& path, const QDateTime& now,
                   const FileSyncFunction& sync = DiskSync);
// As WriteDataFile, but to a new file created exclusively (see SaveNewFileBytes): false, with
// nothing written and the configuration unchanged, when the name is taken.
bool WriteNewDataFile(TALL& all, const QString& path, const QDateTime& now);
// The bytes WriteDataFile would write for all now, identity block brought up to date; all itself
// is not changed. Throws ConvertError as a save would.
QByteArray EncodeDataFile(const TALL& all, const QDateTime& now);

enum class ReadResult { Loaded, UnknownModel };
// Reads path into a configuration. UnknownModel leaves it unchanged;
// the caller shows "Model Type Wrong." and forgets the file name. Throws FileError (missing,
// unreadable, truncated or too large file, or no regular file) or ConvertError (damaged header)
// with it unchanged.
ReadResult ReadDataFile(TALL& all, const QString& path, const TLanguage& messages);
// The same on bytes already read; origin names the source in error messages.
ReadResult ReadDataFileBytes(TALL& all, const QByteArray& bytes, const QString& origin);

// The bytes of a data file, read once and no further than the format goes, so that a pipe or a
// FIFO can be the input where accept allows one. Throws FileError naming path (see
// ReadInputFile).
QByteArray ReadDataFileInput(const QString& path, const TLanguage& messages,
                             InputKinds accept = InputKinds::FileOnly);
// Why bytes name no model, for a message: "empty file", too short for the header, or the
// unknown model code as it stands in the header.
QString UnknownModelReason(const QByteArray& bytes);

} // namespace kx5n
