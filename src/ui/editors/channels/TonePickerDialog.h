#pragma once
// The "Channel Tone Option" dialog: the CTCSS tones and DCS codes laid out as tables, from which
// the user picks one by double-clicking it. Opened by a double click on a tone list of the channel
// windows; the caller reads the choice after exec() has returned.

#include "common/FormDialog.h"

#include <QString>

#include <optional>

class QAbstractButton;
class QGroupBox;
class QRadioButton;
class QStackedWidget;
class QTableWidget;

namespace kx5n {

class TonePickerDialog : public FormDialog {
    Q_OBJECT
public:
    explicit TonePickerDialog(const TUiContext& context, QWidget* parent = nullptr);

    // The chosen tone as the tone lists name it in the tables ("100.0", "D023N", "D754I"); empty
    // when the dialog closed without a choice.
    QString Result;

    // The chosen tone as an index into ToneTexts (1..262), or nothing. Callers that store a tone
    // take this rather than looking Result up themselves: a lookup that misses gives -1, which the
    // record would store as the first CTCSS tone.
    std::optional<int> ChosenTone() const { return chosen_; }

    // The three grids, CTCSS, DCS-N and DCS-I, for the tests and the callers' layout.
    QTableWidget* Grid(int tag) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void FormShow() override;

private:
    void BuildGrids();
    void rCTCSSClick(int tag);
    void gvCtcssDblClick(int row, int column);
    void gvDcsNDblClick(int row, int column);
    void gvDcsIDblClick(int row, int column);
    void Choose(QTableWidget* grid, int row, int column);

    QGroupBox* gbVoice = nullptr;
    QRadioButton* rCTCSS = nullptr;
    QRadioButton* rDCSN = nullptr;
    QRadioButton* rDCSI = nullptr;
    QGroupBox* gbList = nullptr;
    QTableWidget* gvCtcss = nullptr;
    QTableWidget* gvDcsN = nullptr;
    QTableWidget* gvDcsI = nullptr;
    QStackedWidget* stack_ = nullptr;
    std::optional<int> chosen_;
};

} // namespace kx5n
