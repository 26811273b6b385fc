/*
 * The Vox Function window on the SettingsWindow base, named fVoxFun, with one title above its
 * rows.
 */
#include "VoxFunctionWindow.h"

namespace kx5n {

VoxFunctionWindow::VoxFunctionWindow(const TUiContext& context, QWidget* parent)
    : SettingsWindow(context, QStringLiteral("fVoxFun"), QStringLiteral("Vox Function"), parent) {
    AddTitle("L0", QStringLiteral("Vox Function"));
    AddRows();
}

} // namespace kx5n
