/*
 * Shows the fKeyFun rows of the settings table under a heading; SettingsWindow builds, fills and
 * stores every list.
 */
#include "KeyFunctionWindow.h"

namespace kx5n {

KeyFunctionWindow::KeyFunctionWindow(const TUiContext& context, QWidget* parent)
    : SettingsWindow(context, QStringLiteral("fKeyFun"), QStringLiteral("Key Function"), parent) {
    AddTitle("L0", QStringLiteral("Key Function"));
    AddRows();
}

} // namespace kx5n
