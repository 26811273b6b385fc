#include "TfVoxFun.h"

namespace kx5n {

TfVoxFun::TfVoxFun(QWidget* parent)
    : TSettingsForm(QStringLiteral("fVoxFun"), QStringLiteral("Vox Function"), parent) {
    AddTitle("L0", QStringLiteral("Vox Function"));
    AddRows();
}

} // namespace kx5n
