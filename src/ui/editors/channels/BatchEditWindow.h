#pragma once
// The batch edit window: fills a range of memory channels in one action (stepped frequencies,
// transmit frequencies derived from them, walked or random tones, one set of options and a
// name), or clears them. It only gathers its inputs into a TBatchInput and runs the model's
// BatchFill as one undo step; it keeps no configuration of its own and stays open for further
// fills.

#include "BatchFill.h"
#include "common/ChildForm.h"

#include <QList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace kx5n {

class BatchEditWindow : public ChildForm {
    Q_OBJECT
public:
    explicit BatchEditWindow(const TUiContext& context, QWidget* parent = nullptr);

    // Nothing is shown from the image; only the begin frequencies depend on it, through the band
    // that undo or redo may have brought back.
    void ShowChange(const TConfigChange& change) override;

    // The fill the controls describe, as Ok runs it. Throws ConvertError when a space is not a
    // whole number.
    TBatchInput Input() const;

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildRangeAndFrequencies();
    void BuildToneGroups();
    void BuildOptions();
    void ConnectControls();
    void LayOut();
    void LayOutRangeAndFrequencies();
    void LayOutTonesAndOptions();
    void LayOutGroups();
    // The begin frequencies take the band's limits as their range and are entered again.
    void ApplyBandRange();
    void ApplyEnabling();

    void cxRx_freqPropertiesEditValueChanged(QLineEdit* edit);
    void SpaceEditingFinished(QLineEdit* edit);
    void cxFromPropertiesValidate();
    void btnOkClick();

    QGroupBox* gbBound = nullptr;
    QRadioButton* cxAll = nullptr;
    QRadioButton* cxChs = nullptr;
    QLabel* LaFrom = nullptr;
    QSpinBox* cxFrom = nullptr;
    QLabel* LaTo = nullptr;
    QSpinBox* cxTo = nullptr;
    QCheckBox* cxClear = nullptr;

    QGroupBox* gbRxFreq = nullptr;
    QLabel* LaRx_freq = nullptr;
    QLineEdit* cxRx_freq = nullptr;
    QLabel* LaRx_Step = nullptr;
    QLineEdit* cxRx_Step = nullptr;
    QRadioButton* cxRx_asc = nullptr;
    QRadioButton* cxRx_dec = nullptr;

    QGroupBox* gbTxFreq = nullptr;
    QRadioButton* cxTx_def = nullptr;
    QRadioButton* cxTx_Exc = nullptr;
    QLineEdit* cxExc_Freq = nullptr;
    QRadioButton* cxDup_add = nullptr;
    QRadioButton* cxDup_Dec = nullptr;
    QRadioButton* cxTx_Self = nullptr;
    QLineEdit* cxTx_Freq = nullptr;
    QLabel* LaTx_step = nullptr;
    QLineEdit* cxTx_step = nullptr;
    QRadioButton* cxTx_asc = nullptr;
    QRadioButton* cxTx_dec = nullptr;

    QGroupBox* gbRxTone = nullptr;
    QLabel* LaRx_Dcts = nullptr;
    QComboBox* cxRx_Dcts = nullptr;
    QCheckBox* cxRx_Ran = nullptr;
    QLabel* LaRx_Dcts_step = nullptr;
    QLineEdit* cxRx_Dcts_step = nullptr;
    QRadioButton* cxRx_Dcts_asc = nullptr;
    QRadioButton* cxRx_Dcts_dec = nullptr;

    QGroupBox* gbTxTone = nullptr;
    QRadioButton* cxTx_Dcts_def = nullptr;
    QRadioButton* cxTx_Dcts_self = nullptr;
    QComboBox* cxTx_Dcts = nullptr;
    QCheckBox* cxTx_ran = nullptr;
    QLabel* LaTx_Dcts_step = nullptr;
    QLineEdit* cxTx_Dcts_step = nullptr;
    QRadioButton* cxTx_Dcts_asc = nullptr;
    QRadioButton* cxTx_Dcts_dec = nullptr;

    QGroupBox* gbOptions = nullptr;
    QLabel* LaPower = nullptr;
    QComboBox* cxPower = nullptr;
    QLabel* LaWn = nullptr;
    QComboBox* bandwidthList = nullptr;
    QCheckBox* cxComp = nullptr;
    QCheckBox* busyLockout = nullptr;
    QCheckBox* cxScrm = nullptr;
    QCheckBox* cxTxRev = nullptr;
    QCheckBox* cxVox = nullptr;
    QCheckBox* cxScan = nullptr;
    QLabel* LaName = nullptr;
    QLineEdit* cxName = nullptr;
    QCheckBox* cxUse_Chs = nullptr;

    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    QList<QLineEdit*> freqEdits_;  // the five frequency entries
    QList<QLineEdit*> spaceEdits_; // the two tone spaces
    // The range the begin frequencies were last given: the band's limits when it was applied.
    double bandLower_ = 0;
    double bandUpper_ = 0;
};

} // namespace kx5n
