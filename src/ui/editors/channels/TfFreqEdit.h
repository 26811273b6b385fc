#pragma once
// The frequency channel window: the channel the radio uses in frequency (VFO) mode, record 110,
// with its shift and offset, and the radio-wide frequency step that decides how that channel's
// frequency is rounded. It keeps no copy of the configuration: it shows what it decodes from the
// image and sends every accepted change through the document as one undo step.

#include "ChannelControls.h"
#include "common/TChildForm.h"

#include <QDialog>
#include <QString>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace kx5n {

class TfFreqEdit : public TChildForm {
    Q_OBJECT
public:
    explicit TfFreqEdit(QWidget* parent = nullptr);

    void ShowChange(const TConfigChange& change) override;

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    // Shows record 110 and the step as the image holds them.
    void ShowChannel();
    void FillStepList();
    // Stores every control into record 110, in the order the record's fields depend on.
    void StoreChannel();
    // Runs store as one named step, then shows the image as it now is.
    void Commit(const QString& label, const std::function<void()>& store);
    double CheckFrequency(const QString& text);

    void eReceivePropertiesEditValueChanged();
    void eTXPropertiesEditValueChanged();
    void cxFreqStepPropertiesEditValueChanged();
    void ToneEntry(QComboBox* list, const QLabel* caption);
    void ToneDblClick(QComboBox* list, const QLabel* caption);
    void ListChosen(QComboBox* list, const QLabel* caption);
    void CheckClick(QCheckBox* box);
    void btnCloseClick();

    QTabWidget* cxChInfo = nullptr;
    QWidget* cxtbBase = nullptr;
    QLabel* frequencyLabel = nullptr; // Frequency
    QLabel* offsetLabel = nullptr;    // Offset
    QLabel* duplexLabel = nullptr;    // Duplex
    QLabel* stepLabel = nullptr;      // Freq. Step
    QLabel* decodeLabel = nullptr;    // decode tone
    QLabel* encodeLabel = nullptr;    // encode tone
    QLabel* widthLabel = nullptr;     // Wide/Narrow
    QLabel* powerLabel = nullptr;     // TX Power
    QLabel* LaTxStop = nullptr;
    QLineEdit* eRx = nullptr;
    QLineEdit* eTX = nullptr;
    QComboBox* cxDuplex = nullptr;
    QComboBox* cxFreqStep = nullptr;
    QComboBox* cxStep = nullptr;
    QComboBox* cxRxDcts = nullptr;
    QComboBox* cxTxDcts = nullptr;
    QComboBox* cxWn = nullptr;
    QComboBox* cxPower = nullptr;
    QComboBox* cxTxDis = nullptr;
    QCheckBox* cxBclo = nullptr;
    QCheckBox* cxComp = nullptr;
    QCheckBox* cxScrm = nullptr;
    QCheckBox* cxVox = nullptr;
    QCheckBox* cxTxRev = nullptr;
    QCheckBox* cxScan = nullptr;
    QCheckBox* chWp = nullptr;
    QCheckBox* beatShift = nullptr;
    TChannelOptions options_; // the option controls above, loaded and stored together
    QPushButton* btnClose = nullptr;

    bool loading_ = false;
    bool rxBusy_ = false; // the entries' guards against re-entry (a message box takes the focus)
    bool txBusy_ = false;
    bool stepBusy_ = false;
    bool toneBusy_ = false;
};

} // namespace kx5n
