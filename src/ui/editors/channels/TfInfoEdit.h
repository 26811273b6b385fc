#pragma once
// The channel edit window: one memory channel at a time as a form, the channel the grid has
// made current. It keeps no copy of the configuration: it shows what it decodes from the image,
// and each user action stores the form into the channel as one undo step.

#include "ChannelControls.h"
#include "common/TChildForm.h"

#include <QString>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace kx5n {

class TfInfoEdit : public TChildForm {
    Q_OBJECT
public:
    explicit TfInfoEdit(QWidget* parent = nullptr);

    void ShowChange(const TConfigChange& change) override;
    void ChannelSelected(int channel) override;

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    // Shows the channel CurrentChannel as the image holds it.
    void ShowChannel();
    // The defaults an empty channel shows, and becomes when a frequency is typed into it.
    void ClearFields();
    void SetFieldsEnabled(bool enabled);
    // Stores every control into the channel, in the order the record's fields depend on.
    void StoreChannel();
    // Runs store as one named step and shows the image as it now is.
    void Commit(const QString& label, const std::function<void()>& store);
    // The form's channel stored as one step named by caption and value.
    void CommitForm(const QString& caption, const QString& value);

    void ChannelNumberChanged(int value);
    void eReceivePropertiesEditValueChanged();
    void eSendPropertiesEditValueChanged();
    void ToneEntry(QComboBox* list, const QLabel* caption);
    void ToneDblClick(QComboBox* list, const QLabel* caption);
    void ListChosen(const QComboBox* list, const QLabel* caption);
    void CheckClick(const QCheckBox* box);
    void cxNameTextEdited(const QString& text);
    void cxNamePropertiesEditValueChanged();
    void btnCloseClick();

    QLabel* LaChannel = nullptr; // Channel No.
    QSpinBox* channelNumber = nullptr;
    QTabWidget* cxChInfo = nullptr;
    QWidget* cxtbBase = nullptr;
    QLabel* rxLabel = nullptr;     // RX Frequency
    QLabel* txLabel = nullptr;     // TX Frequency
    QLabel* decodeLabel = nullptr; // decode tone
    QLabel* encodeLabel = nullptr; // encode tone
    QLabel* widthLabel = nullptr;  // Wide/Narrow
    QLabel* powerLabel = nullptr;  // TX Power
    QLabel* nameLabel = nullptr;   // Name
    QLabel* LaTxStop = nullptr;
    QLineEdit* eRx = nullptr;
    QLineEdit* eTX = nullptr;
    QComboBox* cxRxDcts = nullptr;
    QComboBox* cxTxDcts = nullptr;
    QComboBox* cxWn = nullptr;
    QComboBox* cxPower = nullptr;
    QComboBox* cxTxDis = nullptr;
    QCheckBox* cxBclo = nullptr;
    QCheckBox* cxScan = nullptr;
    QCheckBox* cxComp = nullptr;
    QCheckBox* cxScrm = nullptr;
    QCheckBox* cxTxRev = nullptr;
    QCheckBox* cxVox = nullptr;
    QLineEdit* cxName = nullptr;
    QCheckBox* chWp = nullptr;
    QCheckBox* beatShift = nullptr;
    TChannelOptions options_; // the option controls above, loaded and stored together
    QPushButton* btnClose = nullptr;

    bool loading_ = false;
    int channel_ = 0;     // the channel the form shows
    bool rxBusy_ = false; // the entries' guards against re-entry (a message box takes the focus)
    bool txBusy_ = false;
    bool toneBusy_ = false;
};

} // namespace kx5n
