#pragma once
// The radio information window: model, band, serial number and the time of the last write, as
// the image holds them. The serial number is edited here, each keystroke one undo step.

#include "common/ChildForm.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kx5n {

class RadioInfoWindow : public ChildForm {
    Q_OBJECT
public:
    explicit RadioInfoWindow(const TUiContext& context, QWidget* parent = nullptr);

    // Fills the four fields from the configuration.
    void LoadFields();
    // Writes the serial field into the image as one undo step.
    void StoreSerial();
    // Translates the window when a language other than the first is chosen, then fills it.
    void RefreshInfo();

    void ShowChange(const TConfigChange& change) override;

protected:
    void FormShow() override;
    bool event(QEvent* event) override;

private:
    void BuildControls();
    void btnOkClick();
    void cxSerialPropertiesChange();
    int SerialGuard() const;
    void SetSerialGuard(int state);

    QLabel* modelLabel = nullptr;     // Model Type
    QLabel* bandLabel = nullptr;      // Frequency[MHz]
    QLabel* serialLabel = nullptr;    // Serial Number
    QLabel* writeTimeLabel = nullptr; // Write Time
    QLineEdit* cxModel = nullptr;
    QLineEdit* cxFreq = nullptr;
    QLineEdit* cxSerial = nullptr;
    QLineEdit* cxRadioTime = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    // While the serial number being typed is stored: the field shows what the user types, not
    // the stored text with its padding, which would move the cursor.
    bool storing_ = false;
};

} // namespace kx5n
