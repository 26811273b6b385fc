#pragma once
// The optional functions window: the radio-wide settings that have no window of their own
// (volume, squelch, time-out, lamp, key tone, battery save and others), four of them on hidden
// lists, and the ten settings on view as rows of the printed report.

#include "TSettingsForm.h"

namespace kx5n {

class TfOptFun : public TSettingsForm {
    Q_OBJECT
public:
    explicit TfOptFun(const TUiContext& context, QWidget* parent = nullptr);
};

} // namespace kx5n
