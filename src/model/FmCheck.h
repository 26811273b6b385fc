#pragma once
// The FM window's check of a typed broadcast frequency: parsed, clamped to 76..108 MHz and put
// on the 25 kHz raster, so that WriteFmChannel only ever sees a valid text.

#include <QString>

namespace kx5n {

// The broadcast band the FM receiver tunes, in MHz.
inline constexpr double kFmLowestMHz = 76.0;
inline constexpr double kFmHighestMHz = 108.0;

struct FmCheckResult {
    QString Text;          // the valid frequency, "0.00000"
    bool OutRange = false; // the text was not a number: the caller shows OutRange; Text is 76
    // The number lay outside the band and Text is the nearer end. The FM window accepts that
    // without a word; a caller that must not store another value than it was given refuses it.
    bool Clamped = false;
};

FmCheckResult CheckFmFrequency(const QString& text);

} // namespace kx5n
