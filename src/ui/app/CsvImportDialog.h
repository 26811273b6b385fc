#pragma once
// The choice before a channel CSV import: into the channels the file's rows name, or into
// consecutive channels from a given one.

#include "common/FormDialog.h"

#include <optional>

class QPushButton;
class QRadioButton;
class QSpinBox;

namespace kx5n {

class CsvImportDialog : public FormDialog {
    Q_OBJECT
public:
    explicit CsvImportDialog(const TUiContext& context, QWidget* parent = nullptr);

    // A file without a Location column can only go to consecutive channels.
    void SetLocationAvailable(bool available);
    // The first of the consecutive channels; nothing when the rows go to their Location.
    std::optional<int> RenumberFrom() const;

protected:
    void FormShow() override;

private:
    void UpdateControls();

    QRadioButton* rbLocation = nullptr;
    QRadioButton* rbRenumber = nullptr;
    QSpinBox* cxFirst = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
};

} // namespace kx5n
