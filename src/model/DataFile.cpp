#include "DataFile.h"

#include "Errors.h"
#include "ImageCodec.h"
#include "MacType.h"
#include "MessageText.h"
#include "SafeSave.h"
#include "TALL.h"

#include <cmath>

namespace kx5n {

namespace {

// Where the header names the model code, after its letter 'P'.
constexpr int kHeaderModelOffset = 1;
constexpr int kHeaderModelSize = 4;
// The band limits: six decimal digits, two a byte.
constexpr int kHeaderLimitsOffset = 5;
constexpr int kLimitBytes = 3;
// Bytes from here on are not shown as characters in messages.
constexpr quint8 kFirstNonAscii = 0x80;

int ToInt(const QString& text, int base, const QString& what) {
    bool ok = false;
    const int v = text.toInt(&ok, base);
    if (!ok || text.isEmpty() || text.startsWith(QLatin1Char('-')) ||
        text.startsWith(QLatin1Char('+'))) {
        throw ConvertError(QStringLiteral("'%1' is not a valid %2").arg(text, what));
    }
    return v;
}

QString ThreeDigits(double mhz) {
    // Whole MHz, half away from zero.
    return QStringLiteral("%1").arg(qlonglong(std::llround(mhz)), 3, 10, QLatin1Char('0'));
}

} // namespace

FileHeader EncodeFileHeader(const QString& modelText, const QString& dateText,
                            const QString& limitsText) {
    FileHeader h;
    h.fill(0xFF);

    const QByteArray model = modelText.left(5).leftJustified(5, QLatin1Char(' ')).toLatin1();
    for (int i = 0; i < 5; ++i) {
        h[std::size_t(i)] = quint8(model[i]);
    }

    if (limitsText.size() != 6) {
        throw ConvertError(QStringLiteral("'%1' is not six limit digits").arg(limitsText));
    }
    // Two digits a byte, read as a hexadecimal number: packed decimal.
    for (int i = 0; i < kLimitBytes; ++i) {
        const QString pair = limitsText.mid(qsizetype{2} * i, 2);
        h[At(kHeaderLimitsOffset + i)] =
            quint8(ToInt(pair, 16, QStringLiteral("pair of limit digits")));
    }

    // "yyyy-MM-dd HH:mm"
    const QString what = QStringLiteral("date in '%1'").arg(dateText);
    const int year = ToInt(dateText.mid(0, 4), 10, what);
    h[8] = quint8(year & 0xFF);
    h[9] = quint8((year >> 8) & 0xFF);
    h[10] = quint8(ToInt(dateText.mid(5, 2), 10, what));
    h[11] = quint8(ToInt(dateText.mid(8, 2), 10, what));
    h[12] = quint8(ToInt(dateText.mid(11, 2), 10, what));
    h[13] = quint8(ToInt(dateText.mid(14, 2), 10, what));
    return h;
}

DecodedHeader DecodeFileHeader(const FileHeader& header) {
    DecodedHeader d;
    for (int i = 0; i < 5; ++i) {
        d.ModelText += QChar(char16_t(header[std::size_t(i)]));
    }
    for (int i = 5; i < 8; ++i) {
        d.LimitsText += QStringLiteral("%1").arg(header[std::size_t(i)], 2, 16, QLatin1Char('0'));
    }
    d.LimitsText = d.LimitsText.toUpper();
    const auto two = [](quint8 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    d.DateText = QString::number(header[9] * 256 + header[8]) + QLatin1Char('-') + two(header[10]) +
                 QLatin1Char('-') + two(header[11]) + QLatin1Char(' ') + two(header[12]) +
                 QLatin1Char(':') + two(header[13]);
    return d;
}

namespace {

// The bytes a save of all writes; saved receives the configuration as saved (identity block
// brought up to date). Everything that can fail on the data is done here, before any file is
// touched.
QByteArray DataFileBytes(const TALL& all, const QDateTime& now, TALL& saved) {
    const QString limits = ThreeDigits(all.LowerLimit) + ThreeDigits(all.UpperLimit);
    const QString date = now.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    const FileHeader header = EncodeFileHeader(QStringLiteral("P") + all.ModelCode, date, limits);
    saved = all;
    WriteIdentity(saved);

    QByteArray bytes;
    bytes.reserve(kDataFileSize);
    bytes.append(reinterpret_cast<const char*>(header.data()), kFileHeaderSize);
    bytes.append(reinterpret_cast<const char*>(saved.Image.data()), kImageSize);
    return bytes;
}

} // namespace

QByteArray EncodeDataFile(const TALL& all, const QDateTime& now) {
    TALL saved;
    return DataFileBytes(all, now, saved);
}

void WriteDataFile(TALL& all, const QString& path, const QDateTime& now,
                   const FileSyncFunction& sync) {
    TALL saved;
    const QByteArray bytes = DataFileBytes(all, now, saved);
    SaveFileBytes(path, bytes, QStringLiteral("data file"), sync);
    // The identity block is written into the configuration only once the file is saved, and
    // stays: the file and the configuration then agree.
    all.Image = saved.Image;
    all.Modified = false;
}

bool WriteNewDataFile(TALL& all, const QString& path, const QDateTime& now) {
    TALL saved;
    const QByteArray bytes = DataFileBytes(all, now, saved);
    if (!SaveNewFileBytes(path, bytes, QStringLiteral("data file"))) {
        return false;
    }
    all.Image = saved.Image;
    all.Modified = false;
    return true;
}

QByteArray ReadDataFileInput(const QString& path, const TLanguage& messages, InputKinds accept) {
    // Bytes past the image area are not part of the format and are left unread.
    return ReadInputFile(
        path, TInputRules{QStringLiteral("data file"), accept, kMaxDataFileSize, kDataFileSize},
        messages);
}

QString UnknownModelReason(const QByteArray& bytes) {
    if (bytes.isEmpty()) {
        return QStringLiteral("empty file");
    }
    if (bytes.size() < kFileHeaderSize) {
        return FillIn(u"%1 %2, shorter than the %3-byte header", bytes.size(),
                      bytes.size() == 1 ? QStringLiteral("byte") : QStringLiteral("bytes"),
                      kFileHeaderSize);
    }
    // Whatever the file holds there, binary included, shows as readable text.
    QString code;
    for (const char c : bytes.mid(kHeaderModelOffset, kHeaderModelSize)) {
        const auto byte = quint8(c);
        const QChar shown(char16_t{byte});
        code += shown.isPrint() && byte < kFirstNonAscii
                    ? QString(shown)
                    : QStringLiteral("\\x%1").arg(QString::number(byte, 16).toUpper(), 2,
                                                  QLatin1Char('0'));
    }
    return QStringLiteral("unknown model code '%1'").arg(code);
}

ReadResult ReadDataFile(TALL& all, const QString& path, const TLanguage& messages) {
    return ReadDataFileBytes(all, ReadDataFileInput(path, messages), path);
}

ReadResult ReadDataFileBytes(TALL& all, const QByteArray& bytes, const QString& origin) {
    // A file without a whole header names no model.
    if (bytes.size() < kFileHeaderSize) {
        return ReadResult::UnknownModel;
    }
    FileHeader header;
    for (int i = 0; i < kFileHeaderSize; ++i) {
        header[std::size_t(i)] = quint8(bytes[i]);
    }
    const DecodedHeader decoded = DecodeFileHeader(header);
    const QString code = decoded.ModelText.mid(1).trimmed();
    if (!KnownModels().FindByCode(code)) {
        return ReadResult::UnknownModel;
    }

    // Loading part of a file over the configuration already held would mix two radios.
    if (bytes.size() < kMinDataFileSize) {
        throw FileError(FillIn(u"Data file '%1' is truncated: %2 bytes, at least %3 needed", origin,
                               bytes.size(), kMinDataFileSize));
    }

    const QString what = QStringLiteral("band limit in the header of '%1'").arg(origin);
    const int lower = ToInt(decoded.LimitsText.left(3), 10, what);
    const int upper = ToInt(decoded.LimitsText.mid(3, 3), 10, what);

    // The configuration is loaded in a copy and takes it whole, so a failure changes nothing.
    TALL loaded = all;
    loaded.LowerLimit = lower;
    loaded.UpperLimit = upper;
    const int imageBytes = std::min<int>(int(bytes.size()) - kFileHeaderSize, kImageSize);
    std::copy_n(reinterpret_cast<const quint8*>(bytes.constData()) + kFileHeaderSize, imageBytes,
                loaded.Image.begin());
    DecodeBand(loaded, code);
    ValidateSettings(loaded);
    loaded.Modified = false;
    all = std::move(loaded);
    return ReadResult::Loaded;
}

} // namespace kx5n
