#include "DataFile.h"

#include "Clock.h"
#include "Errors.h"
#include "Globals.h"
#include "ImageCodec.h"

#include <QFile>
#include <QSaveFile>

#include <cmath>

namespace kx5n {

namespace {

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
    for (int i = 0; i < 3; ++i) {
        h[std::size_t(5 + i)] =
            quint8(ToInt(limitsText.mid(2 * i, 2), 16, QStringLiteral("pair of limit digits")));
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

void WriteDataFile(const QString& path) {
    // Everything that can fail on the data is done before the file is touched.
    const QString limits = ThreeDigits(gAll.LowerLimit) + ThreeDigits(gAll.UpperLimit);
    const QString date = Now().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    const FileHeader header = EncodeFileHeader(QStringLiteral("P") + gAll.ModelCode, date, limits);
    WriteIdentity();

    QByteArray bytes;
    bytes.reserve(kDataFileSize);
    bytes.append(reinterpret_cast<const char*>(header.data()), kFileHeaderSize);
    bytes.append(reinterpret_cast<const char*>(gAll.Image.data()), kImageSize);

    // QSaveFile writes beside the target and renames on commit, so a failure at any point
    // leaves the previous file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        throw FileError(
            QStringLiteral("Cannot create data file '%1': %2").arg(path, file.errorString()));
    }
    // The explicit flush matters: a commit after a failed buffered write still renames the
    // short temporary file over the target.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw FileError(QStringLiteral("Cannot write data file '%1': %2").arg(path, reason));
    }
    if (!file.commit()) {
        throw FileError(
            QStringLiteral("Cannot save data file '%1': %2").arg(path, file.errorString()));
    }
    gAll.Modified = false;
}

ReadResult ReadDataFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw FileError(
            QStringLiteral("Cannot open data file '%1': %2").arg(path, file.errorString()));
    }
    // Bytes past the image area are not part of the format and are ignored.
    const QByteArray bytes = file.read(kDataFileSize);
    if (file.error() != QFileDevice::NoError) {
        throw FileError(
            QStringLiteral("Cannot read data file '%1': %2").arg(path, file.errorString()));
    }
    return ReadDataFileBytes(bytes, path);
}

ReadResult ReadDataFileBytes(const QByteArray& bytes, const QString& origin) {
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
    if (!gMacList.FindByCode(code)) {
        return ReadResult::UnknownModel;
    }

    // Loading part of a file over the configuration already held would mix two radios.
    if (bytes.size() < kMinDataFileSize) {
        throw FileError(QStringLiteral("Data file '%1' is truncated: %2 bytes, at least %3 needed")
                            .arg(origin)
                            .arg(bytes.size())
                            .arg(kMinDataFileSize));
    }

    const QString what = QStringLiteral("band limit in the header of '%1'").arg(origin);
    const int lower = ToInt(decoded.LimitsText.left(3), 10, what);
    const int upper = ToInt(decoded.LimitsText.mid(3, 3), 10, what);

    // From here on only the configuration changes; a failure puts it back as it was.
    const TALL before = gAll;
    try {
        gAll.LowerLimit = lower;
        gAll.UpperLimit = upper;
        const int imageBytes = std::min<int>(int(bytes.size()) - kFileHeaderSize, kImageSize);
        std::copy_n(reinterpret_cast<const quint8*>(bytes.constData()) + kFileHeaderSize,
                    imageBytes, gAll.Image.begin());
        DecodeBand(code);
        ValidateSettings();
        gAll.Modified = false;
    } catch (...) {
        gAll = before;
        throw;
    }
    return ReadResult::Loaded;
}

} // namespace kx5n
