#pragma once
// The FM window's check of a typed broadcast frequency: parsed, clamped to 76..108 MHz and put
// on the 25 kHz raster, so that WriteFmChannel only ever sees a valid text.

#include <QString>

namespace kx5n {

struct FmCheckResult {
    QString Text;          // the valid frequency, "0.00000"
    bool OutRange = false; // the text was not a number: the caller shows OutRange; Text is 76
};

FmCheckResult CheckFmFrequency(const QString& text);

} // namespace kx5n
