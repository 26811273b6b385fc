#pragma once
// The channel edit window: one memory channel at a time as a form, the channel the grid has
// made current. It keeps no copy of the configuration: it shows what it decodes from the image,
// and each user action stores the form into the channel as one undo step.

#include "ChannelWindowBase.h"

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QSpinBox;

namespace kx5n {

class ChannelFormWindow : public ChannelWindowBase {
    Q_OBJECT
public:
    explicit ChannelFormWindow(const TUiContext& context, QWidget* parent = nullptr);

    void ChannelSelected(int channel) override;
    void ShowChange(const TConfigChange& change) override;

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Shows the channel CurrentChannel as the image holds it.
    void ShowChannel() override;
    // Stores every control into the channel, in the order the record's fields depend on.
    void StoreChannel() override;

private:
    void BuildControls();
    // The defaults an empty channel shows, and becomes when a frequency is typed into it.
    void ClearFields();
    void SetFieldsEnabled(bool enabled);

    void ChannelNumberChanged(int value);
    void eReceivePropertiesEditValueChanged();
    void eSendPropertiesEditValueChanged();
    void cxNameTextEdited(const QString& text);
    void cxNamePropertiesEditValueChanged();

    QLabel* LaChannel = nullptr; // Channel No.
    QSpinBox* channelNumber = nullptr;
    QLabel* rxLabel = nullptr;   // RX Frequency
    QLabel* txLabel = nullptr;   // TX Frequency
    QLabel* nameLabel = nullptr; // Name
    QLineEdit* cxName = nullptr;

    int channel_ = 0;     // the channel the form shows
    bool rxBusy_ = false; // the entries' guards against re-entry (a message box takes the focus)
    bool txBusy_ = false;
};

} // namespace kx5n
