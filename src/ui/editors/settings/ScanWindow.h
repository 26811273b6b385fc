#pragma once
// The scan window: scan mode, priority scan and the priority channel on view, scan speed and
// dropout delay on hidden lists. The priority channel list takes a choice only while priority
// scan is on; turning it off keeps the chosen channel.

#include "SettingsWindow.h"

namespace kx5n {

class ScanWindow : public SettingsWindow {
    Q_OBJECT
public:
    explicit ScanWindow(const TUiContext& context, QWidget* parent = nullptr);
};

} // namespace kx5n
