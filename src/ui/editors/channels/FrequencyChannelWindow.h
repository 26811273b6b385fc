#pragma once
// The frequency channel window: the channel the radio uses in frequency (VFO) mode, record 110,
// with its shift and offset, and the radio-wide frequency step that decides how that channel's
// frequency is rounded. It keeps no copy of the configuration: it shows what it decodes from the
// image and sends every accepted change through the document as one undo step.

#include "ChannelWindowBase.h"

#include <QWidget>

namespace kx5n {

class FrequencyChannelWindow : public ChannelWindowBase {
    Q_OBJECT
public:
    explicit FrequencyChannelWindow(const TUiContext& context, QWidget* parent = nullptr);

    void ShowChange(const TConfigChange& change) override;

protected:
    void FormShow() override;
    // Shows record 110 and the step as the image holds them.
    void ShowChannel() override;
    // Stores every control into record 110, in the order the record's fields depend on.
    void StoreChannel() override;

private:
    void BuildControls();
    void FillStepList();

    void eReceivePropertiesEditValueChanged();
    void eTXPropertiesEditValueChanged();
    void cxFreqStepPropertiesEditValueChanged();

    QLabel* frequencyLabel = nullptr; // Frequency
    QLabel* offsetLabel = nullptr;    // Offset
    QLabel* duplexLabel = nullptr;    // Duplex
    QLabel* stepLabel = nullptr;      // Freq. Step
    QComboBox* cxDuplex = nullptr;
    QComboBox* cxFreqStep = nullptr;

    bool rxBusy_ = false; // the entries' guards against re-entry (a message box takes the focus)
    bool txBusy_ = false;
    bool stepBusy_ = false;
};

} // namespace kx5n
