#pragma once
// Data files: a 16-byte header followed by the 2048-byte image area, 2064 bytes.

#include <QByteArray>
#include <QString>

#include <array>

namespace kx5n {

inline constexpr int kFileHeaderSize = 16;
inline constexpr int kDataFileSize = 2064;
// The header and the radio's 2032 bytes: anything shorter is refused.
inline constexpr int kMinDataFileSize = 2048;

using FileHeader = std::array<quint8, kFileHeaderSize>;

struct DecodedHeader {
    QString ModelText;  // 5 characters: "P" and the model code
    QString DateText;   // year-month-day hour:minute
    QString LimitsText; // six hexadecimal digits
};

FileHeader EncodeFileHeader(const QString& modelText, const QString& dateText,
                            const QString& limitsText);
DecodedHeader DecodeFileHeader(const FileHeader& header);

// Writes the configuration to path atomically; clears Modified. Throws FileError, leaving the
// previous file and Modified as they were.
void WriteDataFile(const QString& path);

enum class ReadResult { Loaded, UnknownModel };
// Reads path into the configuration. UnknownModel leaves TALL unchanged; the caller shows
// "Model Type Wrong." and forgets the file name. Throws FileError (missing, unreadable or
// truncated file) or ConvertError (damaged header) with TALL unchanged.
ReadResult ReadDataFile(const QString& path);
// The same on bytes already read; origin names the source in error messages.
ReadResult ReadDataFileBytes(const QByteArray& bytes, const QString& origin);

} // namespace kx5n
