/*
 * The Key Function settings window, named fKeyFun, with one title above the rows AddRows lays out.
 */
#include "TfKeyFun.h"

namespace kx5n {

TfKeyFun::TfKeyFun(const TUiContext& context, QWidget* parent)
    : TSettingsForm(context, QStringLiteral("fKeyFun"), QStringLiteral("Key Function"), parent) {
    AddTitle("L0", QStringLiteral("Key Function"));
    AddRows();
}

} // namespace kx5n
