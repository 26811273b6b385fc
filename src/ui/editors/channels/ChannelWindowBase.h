#pragma once
// What the channel form and the frequency channel window are both made of: a tab of one
// channel's options (the two tone lists, W/N, power, TX stop and the switches) between its two
// frequency entries and a Close button, and the way a typed or picked tone, a chosen list item or
// a clicked switch becomes one undo step. Each window adds its own entries and shows and stores
// its own channel.

#include "ChannelControls.h"
#include "common/ChildForm.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace kx5n {

class ChannelWindowBase : public ChildForm {
    Q_OBJECT
public:
    using ChildForm::ChildForm;

protected:
    // The objectNames of the option captions, which the language files address; they differ
    // between the two windows.
    struct TCaptionNames {
        const char* Decode;
        const char* Encode;
        const char* Width;
        const char* Power;
    };
    // The tab and the two frequency entries; made first, so that the focus starts there.
    void BuildEntries();
    // The option controls, after the window's own entries; connects the tones and the switches.
    void BuildOptions(const TCaptionNames& names);
    // Lays out the tab (a caption and its control per row, then the switches two to a row) and
    // the window: above (if any), the tab, the Close button.
    void LayOut(const std::vector<std::pair<QLabel*, QWidget*>>& rows,
                const std::vector<QCheckBox*>& switches, QLayout* above = nullptr);

    // Shows the window's channel as the image holds it.
    virtual void ShowChannel() = 0;
    // Stores every control into the window's channel.
    virtual void StoreChannel() = 0;
    // Runs store as one named step, then shows the image as it now stands: whatever was stored,
    // rounded, refused or put back, also when the step changed nothing.
    void Commit(const QString& label, const std::function<void()>& store);
    // The window's channel stored as one step named by caption and value.
    void CommitForm(const QString& caption, const QString& value);

    void ToneEntry(QComboBox* list, const QLabel* caption);
    void ToneDblClick(QComboBox* list, const QLabel* caption);
    void ListChosen(const QComboBox* list, const QLabel* caption);
    void CheckClick(const QCheckBox* box);
    // The keys the tone and frequency entries take; Enter in a tone takes it, a double click
    // opens the tone picker.
    bool eventFilter(QObject* watched, QEvent* event) override;

    QTabWidget* cxChInfo = nullptr;
    QWidget* cxtbBase = nullptr;
    QLabel* decodeLabel = nullptr; // decode tone
    QLabel* encodeLabel = nullptr; // encode tone
    QLabel* widthLabel = nullptr;  // Wide/Narrow
    QLabel* powerLabel = nullptr;  // TX Power
    QLabel* LaTxStop = nullptr;
    QLineEdit* eRx = nullptr;
    QLineEdit* eTX = nullptr;
    QComboBox* cxRxDcts = nullptr;
    QComboBox* cxTxDcts = nullptr;
    QComboBox* bandwidthList = nullptr;
    QComboBox* cxPower = nullptr;
    QComboBox* cxTxDis = nullptr;
    QCheckBox* busyLockout = nullptr;
    QCheckBox* cxScan = nullptr;
    QCheckBox* cxComp = nullptr;
    QCheckBox* cxScrm = nullptr;
    QCheckBox* cxTxRev = nullptr;
    QCheckBox* cxVox = nullptr;
    QCheckBox* chWp = nullptr;
    QCheckBox* beatShift = nullptr;
    TChannelOptions options_; // the option controls above, loaded and stored together
    QPushButton* btnClose = nullptr;

    bool loading_ = false; // the window is showing the image: its controls' signals store nothing

private:
    bool toneBusy_ = false; // the tone entry's guard against re-entry (a message box takes focus)
};

} // namespace kx5n
