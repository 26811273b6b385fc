/*
 * Each service uses its slot when one is set and otherwise the real thing: the dialog's own
 * exec(), or the system clock through SystemNow. NowSource returns a callable in either case.
 */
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
    return Clock ? Clock() : SystemNow();
}

ClockFunction TUiServices::NowSource() const {
    return Clock ? Clock : ClockFunction(SystemNow);
}

} // namespace kx5n
