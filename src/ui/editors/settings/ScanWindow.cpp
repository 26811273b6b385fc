/*
 * Shows the fScanFun rows of the settings table under a heading; SettingsWindow builds, fills and
 * stores every list.
 */
#include "ScanWindow.h"

namespace kx5n {

ScanWindow::ScanWindow(const TUiContext& context, QWidget* parent)
    : SettingsWindow(context, QStringLiteral("fScanFun"), QStringLiteral("Scan Information"),
                     parent) {
    AddTitle("L0", QStringLiteral("Scan Information"));
    AddRows();
}

} // namespace kx5n
