/*
 * The Vox Function settings window, named fVoxFun, with one title above the rows AddRows lays out.
 */
#include "TfVoxFun.h"

namespace kx5n {

TfVoxFun::TfVoxFun(const TUiContext& context, QWidget* parent)
    : TSettingsForm(context, QStringLiteral("fVoxFun"), QStringLiteral("Vox Function"), parent) {
    AddTitle("L0", QStringLiteral("Vox Function"));
    AddRows();
}

} // namespace kx5n
