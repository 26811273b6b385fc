/*
 * The Scan Information settings window, named fScanFun, with one title above the rows AddRows lays
 * out.
 */
#include "TfScanFun.h"

namespace kx5n {

TfScanFun::TfScanFun(const TUiContext& context, QWidget* parent)
    : TSettingsForm(context, QStringLiteral("fScanFun"), QStringLiteral("Scan Information"),
                    parent) {
    AddTitle("L0", QStringLiteral("Scan Information"));
    AddRows();
}

} // namespace kx5n
