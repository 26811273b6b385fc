#pragma once
// The modem lines (DTR and RTS) of the program's port. Some programming cables draw the power of
// their level converter from one of them and stay deaf until it is set as they need; the setting
// that makes the radio answer is kept with the port (ProgramSettings, SysInfo.Ini).

#include "TLanguage.h"

#include <QString>

namespace kx5n {

struct LineSetting {
    // High (true) is what a serial port on Linux sets both lines to when it opens: the setting a
    // port had before anything was kept for it.
    bool Dtr = true;
    bool Rts = true;
    friend bool operator==(const LineSetting&, const LineSetting&) = default;
    bool IsDefault() const { return Dtr && Rts; }
};

// "DTR high, RTS low", worded by messages.
inline QString LineSettingText(const LineSetting& setting, const TLanguage& messages) {
    return messages.LineSettingText.arg(setting.Dtr ? messages.LineHigh : messages.LineLow,
                                        setting.Rts ? messages.LineHigh : messages.LineLow);
}

} // namespace kx5n
