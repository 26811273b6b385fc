#pragma once
// The test frequency window: sixteen test channels, each a receive and a transmit frequency,
// checked against the current band as they are typed. The values live only as long as the
// window; it sends nothing to the radio and stores nothing in the configuration.

#include "common/FormDialog.h"

#include <QString>

class QPushButton;
class QTableWidget;

namespace kx5n {

class TestFrequencyDialog : public FormDialog {
    Q_OBJECT
public:
    explicit TestFrequencyDialog(const TUiContext& context, QWidget* parent = nullptr);

    static constexpr int kTestChannels = 16;
    // Columns of gvData: the channel number, then the two frequencies.
    static constexpr int kColChannel = 0;
    static constexpr int kColReceive = 1;
    static constexpr int kColTransmit = 2;

    // The grid's notification when the user commits a cell's text; the text that the cell
    // then holds is written back into value.
    void gvDataSetForeText(int column, int row, QString& value);

    // Closes in every way a dialog closes (Ok, Cancel, Escape, the close box) after the
    // closing warning.
    void done(int result) override;

protected:
    void FormShow() override;

private:
    void FormCloseQuery();
    void btnOkClick();
    void btnCancelClick();

    QTableWidget* gvData = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    bool changed_ = false;
};

} // namespace kx5n
