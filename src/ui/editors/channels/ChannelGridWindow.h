#pragma once
// The memory channel window: every memory channel as one row of a grid, edited in place. Text cells
// are typed into; list cells open a list over the cell. The table is a model over the
// configuration: each row shows what it decodes from the image, and every accepted cell is one undo
// step through the document, which then tells every window. Rows can be copied as tab-separated
// text, pasted back (from here or a spreadsheet) and deleted, and moved around: inserted, deleted
// with the rows below closing the gap, moved up and down and sorted.

#include "ChannelOrder.h"
#include "ChannelRows.h"
#include "common/ChildForm.h"

#include <QModelIndex>
#include <QWidget>

#include <array>
#include <functional>

class QComboBox;
class QMenu;
class QTableView;

namespace kx5n {

class ChannelCellDelegate;
class ChannelGridModel;

class ChannelGridWindow : public ChildForm {
    Q_OBJECT
public:
    explicit ChannelGridWindow(const TUiContext& context, QWidget* parent = nullptr);

    void FormDeactivate() override;
    void ShowChange(const TConfigChange& change) override;
    void RunEditCommand(Command command) override;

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

    // The channel order commands, each one undo step; the cursor and the selection follow the
    // channels that moved. An empty channel at the cursor's row, the rows below one place down;
    // refused with a message naming the channel that would fall off the end.
    void InsertChannelHere();
    // The selected channels go and the channels below close the gap.
    void DeleteAndMoveUp();
    // A selection of consecutive rows moves one place up (by -1) or down (by 1).
    void MoveSelection(int by);
    // The selected rows when more than one row is selected, else every channel.
    void SortSelection(TSortKey key);
    // The grid's context menu: the main window's actions of these commands.
    QMenu* OrderMenu() const { return mOrder; }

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
    void BuildOrderMenu();
    void OfferChannelOrderActions(const QList<QAction*>& actions) override;
    // Moves the cursor and the selection by rows, as the channels under them moved.
    void ShiftSelection(int by);
    void SetCursorRow(int row);
    // The name of a step on several channels (ActionText), in the current language.
    QString StepName(int step) const;
    QString RangeLabel(int step, int first, int last) const;

    void gvDataMouseDown(const QModelIndex& index);
    bool gvDataKeyPress(QKeyEvent* key);
    // Runs store as one undo step named label; the document shows the rows it changed.
    void Commit(const QString& label, const std::function<void()>& store);

    QTableView* gvData = nullptr;
    ChannelGridModel* model_ = nullptr;
    ChannelCellDelegate* delegate_ = nullptr;
    // The lists that edit the list columns, named so that the language files translate them.
    QComboBox* cxYesNo = nullptr;
    QComboBox* toneList = nullptr;
    QComboBox* cxPower = nullptr;
    QComboBox* bandwidthList = nullptr;
    QComboBox* cxScan = nullptr;
    QComboBox* cxHave = nullptr;
    QComboBox* voxBusyLockList = nullptr;
    QComboBox* cxTxRev = nullptr;
    std::array<int, kGridColumns> widths_{};
    QMenu* mOrder = nullptr;
    QWidget* workspace_ = nullptr; // the workspace's viewport, whose size the window follows
};

} // namespace kx5n
