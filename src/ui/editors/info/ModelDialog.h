#pragma once
// The model information dialog: the user picks the radio model and its band, or whole-MHz limits
// of their own inside that band. It changes nothing itself; after it closed, the main window
// reads the choice and starts a blank configuration for it.

#include "common/FormDialog.h"

#include <QString>
#include <QtGlobal>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kx5n {

class ModelDialog : public FormDialog {
    Q_OBJECT
public:
    explicit ModelDialog(const TUiContext& context, QWidget* parent = nullptr);

    // The outcome, read by the main window once the dialog has closed.
    bool ChoiceAccepted = false;     // Ok closed the dialog with a valid choice
    quint8 ChosenBandCode = 0;       // 0xF? for a standard band, 0xA? for the user's limits
    QString ChosenBandText;          // "134 - 174MHz" or "140.000 - 150.000MHz"
    QString ChosenModelName() const; // the display name shown in the model list

protected:
    void FormShow() override;

private:
    void ShowModelBands();
    void cbPdPropertiesChange();
    void cxLowPropertiesValidate(QLineEdit* edit);
    void btnOkClick();
    void btnCancelClick();

    QLabel* modelLabel = nullptr;    // Model Type
    QLabel* bandLabel = nullptr;     // Frequency
    QLabel* userBandLabel = nullptr; // User-Defined
    QLabel* limitDash = nullptr;     // the dashes between the limits
    QComboBox* modelList = nullptr;
    QComboBox* cbPd = nullptr;
    QLineEdit* cxLow = nullptr;
    QLineEdit* cxHigh = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    bool loading_ = false;
};

} // namespace kx5n
