#pragma once
// The in-place editors of the memory channel grid: a text editor for the frequencies and the name,
// letting through only the keys the column takes, and the column's list for every other field. A
// text cell is stored on Enter, Tab or leaving it and dropped on Escape; a list choice is stored at
// once, a typed tone on Enter, Tab or leaving the list.

#include "common/UiContext.h"

#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>

#include <functional>

class QComboBox;

namespace kx5n {

class ChannelCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // listFor gives the list that edits a column, nullptr for the text columns. The lists are the
    // window's, laid over a cell while it is edited and kept when it is not; a choice in one is
    // stored into model at once. The tone picker and the notices come through context.
    ChannelCellDelegate(const TUiContext& context, QAbstractItemModel* model,
                        std::function<QComboBox*(int column)> listFor, QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

    // The editor open on a cell, if any.
    QWidget* OpenEditor() const { return open_; }
    // Stores what the open editor holds and closes it.
    void EndEdit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ListChosen(QComboBox* list);
    // The tone list's text stored by its list position; a tone the radio lacks keeps the channel's
    // tone, shown again, and the user is told.
    void ToneEntry(QComboBox* list, QAbstractItemModel* model, const QModelIndex& cell) const;
    void ToneDblClick(QComboBox* list);
    QComboBox* ListOf(QObject* watched) const;

    const TUiContext context_;
    QAbstractItemModel* model_;
    std::function<QComboBox*(int column)> listFor_;
    mutable QPointer<QWidget> open_;
    mutable QPersistentModelIndex cell_; // the cell the open editor edits
    // While a cell is stored: a message box of the store takes the focus, which would store the
    // same editor again.
    mutable bool storing_ = false;
};

} // namespace kx5n
