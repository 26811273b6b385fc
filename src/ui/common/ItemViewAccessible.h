#pragma once
// What a screen reader sees of an item view (the channel grid and the other grids, the command
// tree, lists, the file dialog's list): a table of cells and header cells that answers every
// question a client may send, with any argument, without ever reaching into the view with an index
// the view does not have.

#include <QItemSelection>
#include <QModelIndex>
#include <QTableView>
#include <QTableWidget>

class QAbstractItemView;
class QAccessibleInterface;
class QShowEvent;

namespace kx5n {

// Makes every item view answer screen readers through the checked interface, and name its current
// cell, with its value, whenever it takes the keyboard focus (coming back from a cell editor, a
// dialog or another window). Needs the application object; calling it again changes nothing.
void InstallItemViewAccessibility();

// The accessible interface of a cell of view, null for an index that is not one of its cells.
QAccessibleInterface* AccessibleCell(QAbstractItemView* view, const QModelIndex& index);

// Tells screen readers that view's current cell has the focus, naming it with its value as it is
// now. Only while the view has the keyboard focus: a cursor moved by another window is not read.
void AnnounceCurrentCell(QAbstractItemView* view);

// The same once the events waiting now are handled: after the focus event a widget sends of
// itself, which names the whole table.
void AnnounceCurrentCellSoon(QAbstractItemView* view);

// Tells screen readers which cells joined and left the selection.
void AnnounceSelection(QAbstractItemView* view, const QItemSelection& selected,
                       const QItemSelection& deselected);

// Gives view a current cell, the first, when it has none: a reader then has a cell to start from.
void EnsureCurrentCell(QAbstractItemView* view);

// A table view whose focus and selection events name cells the way its accessible interface
// numbers them. The toolkit's own table views count header cells first in these events, while the
// AT-SPI bridge reckons a child's row and column as index / columns: every table of the program is
// one of these, so that both agree.
template <class TableView> class ReadableTable : public TableView {
public:
    using TableView::TableView;

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override {
        // The toolkit's table view adds nothing here but its own focus event, which is the one
        // replaced.
        QAbstractItemView::currentChanged( // NOLINT(bugprone-parent-virtual-call)
            current, previous);
        AnnounceCurrentCell(this);
    }
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override {
        // Likewise its selection events.
        QAbstractItemView::selectionChanged( // NOLINT(bugprone-parent-virtual-call)
            selected, deselected);
        AnnounceSelection(this, selected, deselected);
    }
    void showEvent(QShowEvent* event) override {
        TableView::showEvent(event);
        EnsureCurrentCell(this);
    }
};

using ReadableTableView = ReadableTable<QTableView>;
using ReadableTableWidget = ReadableTable<QTableWidget>;

} // namespace kx5n
