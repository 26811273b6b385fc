#include "UiServices.h"

#include "Clock.h"

#include <QDialog>

namespace kx5n {

int TUiServices::Run(QDialog& dialog) const {
    return RunDialog ? RunDialog(dialog) : dialog.exec();
}

int TUiServices::RunTonePicker(QDialog& picker) const {
    return RunPicker ? RunPicker(picker) : picker.exec();
}

QDateTime TUiServices::Now() const {
    return Clock ? Clock() : kx5n::Now();
}

} // namespace kx5n
