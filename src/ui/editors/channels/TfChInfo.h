#pragma once
// The memory channel window: every memory channel as one row of a grid, edited in place. Text cells
// are typed into; list cells open a list over the cell. The table is a model over the
// configuration: each row shows what it decodes from the image, and every accepted cell is one undo
// step through the document, which then tells every window. Rows can be copied as tab-separated
// text, pasted back (from here or a spreadsheet) and deleted.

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

class ChannelCellDelegate;
class ChannelGridModel;

class TfChInfo : public TChildForm {
    Q_OBJECT
public:
    explicit TfChInfo(QWidget* parent = nullptr);

    void FormDeactivate() override;
    void ShowChange(const TConfigChange& change) override;
    void AppendPrintRows(TReportRows& rows) override;

    // The list that edits column (a grid column 3..13), and the column's caption.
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
    void Prepare();
    void SetupColumns();
    // The window as wide as its columns and as tall as the workspace, within the workspace.
    void FitToWorkspace();
    QList<int> VisibleColumns() const;
    QList<int> SelectedRows() const;

    void gvDataMouseDown(const QModelIndex& index);
    bool gvDataKeyPress(QKeyEvent* key);
    // Runs store as one undo step named label; the document shows the rows it changed.
    void Commit(const QString& label, const std::function<void()>& store);

    QTableView* gvData = nullptr;
    ChannelGridModel* model_ = nullptr;
    ChannelCellDelegate* delegate_ = nullptr;
    QListWidget* BColText = nullptr; // 15 captions, 15 widths, 15 alignment codes; hidden
    QListWidget* BActText = nullptr; // the names of the paste and delete steps; hidden
    // The lists that edit the list columns, named so that the language files translate them.
    QComboBox* cxYesNo = nullptr;
    QComboBox* cxQT = nullptr;
    QComboBox* cxPower = nullptr;
    QComboBox* cxWn = nullptr;
    QComboBox* cxScan = nullptr;
    QComboBox* cxHave = nullptr;
    QComboBox* cxBclo = nullptr;
    QComboBox* cxTxRev = nullptr;
    std::array<int, kGridColumns> widths_{};
    QWidget* workspace_ = nullptr; // the workspace's viewport, whose size the window follows
};

} // namespace kx5n
