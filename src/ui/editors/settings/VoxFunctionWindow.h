#pragma once
// The VOX window: the radio-wide voice-operated transmit settings. Only the gain level is on
// view; the delay and the receive inhibit ride along on hidden lists, and the delay is printed.

#include "SettingsWindow.h"

namespace kx5n {

class VoxFunctionWindow : public SettingsWindow {
    Q_OBJECT
public:
    explicit VoxFunctionWindow(const TUiContext& context, QWidget* parent = nullptr);
};

} // namespace kx5n
