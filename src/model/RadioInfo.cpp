#include "RadioInfo.h"

#include "Encodings.h"
#include "ImageCodec.h"
#include "MacType.h"
#include "TALL.h"

#include <algorithm>
#include <cmath>

namespace kx5n {

const std::array<TInfoCaption, 4>& InfoCaptions() {
    static const std::array<TInfoCaption, 4> captions = {{
        {QStringLiteral("Label1"), QStringLiteral("Model Type")},
        {QStringLiteral("Label2"), QStringLiteral("Frequency[MHz]")},
        {QStringLiteral("Label3"), QStringLiteral("Serial Number")},
        {QStringLiteral("Label4"), QStringLiteral("Write Time")},
    }};
    return captions;
}

QString SerialText(const TALL& all) {
    QString text;
    for (int i = 0; i < kSerialSize; ++i) {
        text += SerialChar(all.Image[At(kSerialBase + i)]);
    }
    return text;
}

QString SerialFieldText(const TALL& all) {
    return SerialText(all).toUpper();
}

QString StoredSerialText(const QByteArray& field) {
    QString text;
    for (const char byte : field) {
        const QChar c = QLatin1Char(byte);
        text += CanStoreSerialChar(c) ? c : QChar(u' ');
    }
    return text;
}

QString WriteTimeText(const TALL& all) {
    return FormatStamp(all.Image.data() + kStampBase);
}

bool StoreSerial(TALL& all, const QString& text) {
    if (!all.SerialEditable) {
        return false;
    }
    const QString padded = (text + QString(kSerialSize, QLatin1Char(' '))).left(kSerialSize);
    for (int i = 0; i < kSerialSize; ++i) {
        // Anything else could only turn into a different character in the radio's one byte,
        // and it would show as a blank anyway.
        const QChar c = padded.at(i);
        all.Image[At(kSerialBase + i)] = CanStoreSerialChar(c) ? quint8(c.unicode()) : quint8(' ');
    }
    all.Modified = true;
    return true;
}

namespace {

std::optional<BandLimits> StandardBandLimits(const QString& bandText) {
    for (int i = 0; i < KnownBands().Count(); ++i) {
        if (KnownBands().Text(i) == bandText) {
            return ParseBandText(bandText);
        }
    }
    return std::nullopt;
}

// The count of 6.25 kHz steps that the identity block will hold for a limit.
qint64 IdentityUnits(double mhz) {
    return To10Hz(mhz) / 625;
}

} // namespace

std::optional<UserBand> MakeUserBand(const QString& bandText, double lower, double upper) {
    const std::optional<BandLimits> band = StandardBandLimits(bandText);
    if (!band) {
        return std::nullopt;
    }
    if (!std::isfinite(lower) || !std::isfinite(upper)) {
        return std::nullopt;
    }
    // The band text keeps three decimals and the limits are read back from it, so judge the
    // values it will hold.
    const double lo = std::round(lower * 1000.0) / 1000.0;
    const double hi = std::round(upper * 1000.0) / 1000.0;
    if (lo < band->Lower || hi > band->Upper || !(lo < hi)) {
        return std::nullopt;
    }
    // Two limits inside one 6.25 kHz step would read back as equal and be dropped on opening.
    if (IdentityUnits(lo) >= IdentityUnits(hi)) {
        return std::nullopt;
    }
    UserBand result;
    result.BandCode = quint8((KnownBands().CodeOf(bandText) & 0x0F) | kUserBandFlag);
    result.BandText = UserBandText(lo, hi);
    return result;
}

double ClampToBand(const QString& bandText, double value) {
    const BandLimits band = ParseBandText(bandText);
    return std::clamp(value, band.Lower, band.Upper);
}

} // namespace kx5n
