#pragma once
// The optional functions window: the radio-wide settings that have no window of their own
// (volume, squelch, time-out, lamp, key tone, battery save and others), four of them on hidden
// lists, and the ten settings on view as rows of the printed report.

#include "SettingsWindow.h"

namespace kx5n {

class OptionalFunctionWindow : public SettingsWindow {
    Q_OBJECT
public:
    explicit OptionalFunctionWindow(const TUiContext& context, QWidget* parent = nullptr);
};

} // namespace kx5n
