#include "TfKeyFun.h"

namespace kx5n {

TfKeyFun::TfKeyFun(QWidget* parent)
    : TSettingsForm(QStringLiteral("fKeyFun"), QStringLiteral("Key Function"), parent) {
    AddTitle("L0", QStringLiteral("Key Function"));
    AddRows();
}

} // namespace kx5n
