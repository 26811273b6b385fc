#pragma once
// The memory channel window: every memory channel as one row of a grid, edited in place. Text
// cells are typed into; list cells open a list laid over the cell. It keeps no copy of the
// configuration: each row shows what it decodes from the image, and every accepted change is
// one undo step through the document, after which the row shows what the image holds. Rows can
// be copied as tab-separated text, pasted back (from here or a spreadsheet) and deleted.

#include "ChannelRows.h"
#include "common/TChildForm.h"

#include <QModelIndex>
#include <QWidget>

#include <array>
#include <functional>

class QComboBox;
class QListWidget;
class QTableView;

namespace kx5n {

class ChannelGridModel;
class ChannelGridView;

class TfChInfo : public TChildForm {
    Q_OBJECT
public:
    explicit TfChInfo(QWidget* parent = nullptr);

    void FormDeactivate() override;
    void ShowChange(const TConfigChange& change) override;
    void AppendPrintRows(TReportRows& rows) override;

    // The list laid over column (a grid column 3..13), and the column's caption.
    QComboBox* ListEditor(int column) const;
    QString Caption(int column) const;

    // The selected channels as tab-separated rows, the captions first; into the clipboard.
    QString CopyText() const;
    void CopyChannels();
    // Pastes tab-separated rows into consecutive channels from the current row on.
    void PasteText(const QString& text);
    void PasteChannels();
    // Empties the selected channels.
    void DeleteChannels();

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void SetupRows();
    void FillRow(int channel);
    void FillAllRows();
    void Prepare();
    void SetupColumns();
    QList<int> VisibleColumns() const;
    QList<int> SelectedRows() const;

    void gvDataSelectCell(const QModelIndex& current);
    void gvDataMouseDown(const QModelIndex& index);
    bool gvDataKeyPress(QKeyEvent* key);
    void gvDataSetForeText(int row, int column, const QString& text);
    void OpenOverlay(const QModelIndex& cell);
    void HideOverlays();
    void ComBoxSetData(QComboBox* list);
    void ToneEntry();
    void ComBoxExit(QComboBox* list, bool backToGrid);
    void ComBoxDblClick();
    bool ComBoxKeyPress(QComboBox* list, QKeyEvent* key);

    // Runs store as one undo step named label, shows the rows of the channels it touched as the
    // image now holds them and tells the main window.
    void Commit(const QString& label, const QList<int>& channels,
                const std::function<void()>& store);
    void StoreList(const QModelIndex& cell, int position);
    double CheckFrequency(const QString& text);
    QString StepLabel(int channel, int column, const QString& value) const;

    ChannelGridView* gvData = nullptr;
    ChannelGridModel* model_ = nullptr;
    QListWidget* BColText = nullptr; // 15 captions, 15 widths, 15 alignment codes; hidden
    QListWidget* BActText = nullptr; // the names of the paste and delete steps; hidden
    QComboBox* cxYesNo = nullptr;
    QComboBox* cxQT = nullptr;
    QComboBox* cxPower = nullptr;
    QComboBox* cxWn = nullptr;
    QComboBox* cxScan = nullptr;
    QComboBox* cxHave = nullptr;
    QComboBox* cxBclo = nullptr;
    QComboBox* cxTxRev = nullptr;
    std::array<int, kGridColumns> widths_{};
    TColumnLists lists_; // the lists' items as translated, for the rows' texts

    QPersistentModelIndex overlayCell_; // the cell the open list edits
    bool committing_ = false; // a message box takes the focus and would commit the editor again
    bool toneBusy_ = false;
    bool hiding_ = false;      // hiding a list moves the focus, which is no choice of the user's
    bool listLoading_ = false; // a list shows the cell's value, which is no choice either
};

} // namespace kx5n
