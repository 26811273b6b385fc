/*
 * Shows the fOptFun rows of the settings table without a heading; SettingsWindow builds, fills and
 * stores every list.
 */
#include "OptionalFunctionWindow.h"

namespace kx5n {

OptionalFunctionWindow::OptionalFunctionWindow(const TUiContext& context, QWidget* parent)
    : SettingsWindow(context, QStringLiteral("fOptFun"), QStringLiteral("Optional Function"),
                     parent) {
    AddRows();
}

} // namespace kx5n
