#pragma once
// The key functions window: the function of each of the radio's two programmable keys. The
// stored code is the function's place in a master list (cxKey_List), so the lists on view can leave
// "Light" out without renumbering the others.

#include "SettingsWindow.h"

namespace kx5n {

class KeyFunctionWindow : public SettingsWindow {
    Q_OBJECT
public:
    explicit KeyFunctionWindow(const TUiContext& context, QWidget* parent = nullptr);
};

} // namespace kx5n
