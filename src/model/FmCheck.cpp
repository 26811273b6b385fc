#include "FmCheck.h"

#include "Encodings.h"
#include "Errors.h"

#include <algorithm>
#include <cmath>

namespace kx5n {

namespace {
constexpr qint64 kRaster = 2500; // 25 kHz in 10 Hz counts
} // namespace

FmCheckResult CheckFmFrequency(const QString& text) {
    FmCheckResult result;
    double value = kFmLowestMHz;
    try {
        value = ParseDecimal(text.trimmed());
    } catch (const ConvertError&) {
        result.OutRange = true;
    }
    // "nan" and "inf" convert without complaint in some locales; they are no frequency either.
    if (!std::isfinite(value)) {
        result.OutRange = true;
        value = kFmLowestMHz;
    }
    // Clamping before the conversion to 10 Hz keeps huge inputs from overflowing the count.
    result.Clamped = value < kFmLowestMHz || value > kFmHighestMHz;
    value = std::clamp(value, kFmLowestMHz, kFmHighestMHz);
    qint64 x = To10Hz(value);
    const qint64 r = x % kRaster;
    // Exactly half a step (12.5 kHz) rounds down, unlike the channel grids.
    x = r > kRaster / 2 ? x - r + kRaster : x - r;
    result.Text = FormatFreq(double(x) / 100000.0);
    return result;
}

} // namespace kx5n
