#pragma once
// The FM radio window: the broadcast receiver's current frequency, volume and (hidden) tuning
// step, and its 20 memory channels in a grid. Every typed frequency is made valid (76 to 108 MHz
// on the 25 kHz raster) before it is stored.

#include "SettingsWindow.h"

class QCheckBox;
class QLineEdit;
class QTabWidget;
class QTableWidget;

namespace kx5n {

class FmRadioWindow : public SettingsWindow {
    Q_OBJECT
public:
    explicit FmRadioWindow(const TUiContext& context, QWidget* parent = nullptr);

    void ShowSettings() override;

protected:
    void SetupControls() override { SetupGrid(); }
    bool Concerns(const TConfigChange& change) const override {
        return SettingsWindow::Concerns(change) || !change.FmChannels.isEmpty();
    }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetupGrid();
    // The word before a memory channel's number, in the grid's titles and the steps' names.
    QString NumberWord() const;
    // A typed frequency made valid; a text that is no number is told and becomes 76 MHz.
    QString CheckFmFrequency(const QString& text);
    void eRxPropertiesEditValueChanged();
    void gvDataSetForeText(int row, int column, const QString& text);

    QTabWidget* cxFmInfo = nullptr;
    QWidget* cxtbBase = nullptr;
    QWidget* cxChannel = nullptr;
    QLabel* L0 = nullptr;
    QLineEdit* eRx = nullptr;
    QCheckBox* beatShift = nullptr;
    QTableWidget* gvData = nullptr;

    bool rxBusy_ = false; // the entries' guards against re-entry (a message box takes the focus)
    bool cellBusy_ = false;
};

} // namespace kx5n
