#include "ItemViewAccessible.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleObject>
#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QListView>
#include <QPointer>
#include <QTableView>
#include <QTimer>
#include <QTreeView>

#include <map>
#include <memory>
#include <optional>

// Why not the toolkit's own interface (QAccessibleTable and QAccessibleTree of Qt 6.4): its cellAt,
// child and indexOfChild pass a client's row and column to the model unchecked and answer null for
// a cell that does not exist, and the AT-SPI bridge uses cellAt's answer without looking
// (GetRowColumnExtentsAtIndex, GetRowExtentAt, GetColumnExtentAt, IsSelected): one call with -1, or
// a child index counted with the header cells (as its children are, while the bridge reckons
// index / columns), ends the program. Its trees make a new cell for every question and never free
// it, and its cells are named by raw pointers that a model reset leaves behind. Everything of it is
// replaced here; what it got right is kept: roles, states, names from the model's accessible and
// display texts, the header cells, the selection commands.

namespace kx5n {

namespace {

enum class ViewShape { Table, Tree, List };

enum class CellKind {
    Cell,
    ColumnHeader,
    RowHeader,
    // What cellAt answers for a place outside the table: the bridge reads the answer without
    // looking at it, so it is an object that says "no such cell" (row and column -1, extent 0).
    NoCell,
};

ViewShape ShapeOf(const QAbstractItemView* view) {
    if (qobject_cast<const QTreeView*>(view))
        return ViewShape::Tree;
    if (qobject_cast<const QListView*>(view))
        return ViewShape::List;
    return ViewShape::Table;
}

// The header above the cells: a table's horizontal header, a tree's header.
QHeaderView* ColumnHeaderOf(const QAbstractItemView* view) {
    if (const auto* table = qobject_cast<const QTableView*>(view))
        return table->horizontalHeader();
    if (const auto* tree = qobject_cast<const QTreeView*>(view))
        return tree->header();
    return nullptr;
}

QHeaderView* RowHeaderOf(const QAbstractItemView* view) {
    if (const auto* table = qobject_cast<const QTableView*>(view))
        return table->verticalHeader();
    return nullptr;
}

bool Shows(const QHeaderView* header) {
    return header != nullptr && !header->isHidden();
}

QRect GlobalRect(const QWidget* widget, const QRect& local) {
    if (local.isNull() || !widget->isVisible())
        return {};
    return local.translated(widget->mapToGlobal(QPoint(0, 0)));
}

class ItemViewAccessible;

// One cell, header cell or the answer for no cell. It keeps the view by a guarded pointer and the
// cell by a persistent index, so a client that holds on to it past a reset or the view's end gets
// an invalid object, never a dangling one.
class ItemCellAccessible final : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    ItemCellAccessible(QAbstractItemView* view, CellKind kind, const QModelIndex& index,
                       int section)
        : view_(view), kind_(kind), index_(index), section_(section) {}

    CellKind Kind() const { return kind_; }
    int Section() const { return section_; }
    const QPersistentModelIndex& Index() const { return index_; }
    const QAbstractItemView* View() const { return view_; }

    bool isValid() const override {
        if (!view_ || view_->model() == nullptr)
            return false;
        const QAbstractItemModel* model = view_->model();
        switch (kind_) {
        case CellKind::Cell:
            return index_.isValid() && index_.model() == model;
        case CellKind::ColumnHeader:
            return section_ >= 0 && section_ < model->columnCount(view_->rootIndex());
        case CellKind::RowHeader:
            return section_ >= 0 && section_ < model->rowCount(view_->rootIndex());
        case CellKind::NoCell:
            return true;
        }
        return false;
    }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return view_ ? QAccessible::queryAccessibleInterface(view_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

    void* interface_cast(QAccessible::InterfaceType type) override {
        const bool cellLike = kind_ == CellKind::Cell || kind_ == CellKind::NoCell;
        if (type == QAccessible::TableCellInterface && cellLike)
            return static_cast<QAccessibleTableCellInterface*>(this);
        return nullptr;
    }

    bool isSelected() const override {
        return kind_ == CellKind::Cell && isValid() && view_->selectionModel() != nullptr &&
               view_->selectionModel()->isSelected(index_);
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override;
    int columnIndex() const override;
    int rowIndex() const override;
    int columnExtent() const override;
    int rowExtent() const override;
    QAccessibleInterface* table() const override { return parent(); }

private:
    ItemViewAccessible* Table() const;
    QHeaderView* Header() const {
        return kind_ == CellKind::RowHeader ? RowHeaderOf(view_) : ColumnHeaderOf(view_);
    }

    QPointer<QAbstractItemView> view_;
    CellKind kind_;
    QPersistentModelIndex index_; // a cell's
    int section_;                 // a header cell's column or row
};

// The view itself, as a table of its cells. Children are numbered so that a child's row and column
// are what the AT-SPI bridge reckons from its index, and so that the view's own focus events name
// the child they mean:
//   table: the cells row by row (row x columns + column), then the column headers, then the row
//          headers; the tables send their own events (ReadableTable);
//   tree:  the header row, then the shown rows (the toolkit's tree views, the file dialog's among
//          them, count the header row in their focus events, hidden or not);
//   list:  the rows.
// A cell asked for twice is the same object, by its QAccessible::Id; the ids are dropped when the
// model's shape changes and when the view goes.
class ItemViewAccessible final : public QAccessibleObject, public QAccessibleTableInterface {
public:
    explicit ItemViewAccessible(QAbstractItemView* view)
        : QAccessibleObject(view), shape_(ShapeOf(view)) {}
    ~ItemViewAccessible() override {
        ForgetCells();
        if (noCell_ != 0)
            QAccessible::deleteAccessibleInterface(noCell_);
    }
    ItemViewAccessible(const ItemViewAccessible&) = delete;
    ItemViewAccessible& operator=(const ItemViewAccessible&) = delete;

    QAbstractItemView* View() const { return qobject_cast<QAbstractItemView*>(object()); }
    QAbstractItemModel* Model() const { return View() ? View()->model() : nullptr; }

    // The interface of the cell at index, if index is a cell of the view.
    QAccessibleInterface* CellFor(const QModelIndex& index) const {
        const std::optional<int> row = RowOf(index);
        return row ? child(CellChild(*row, index.column())) : nullptr;
    }
    // The shown row of index: its row for tables and lists, its place among the shown rows of a
    // tree.
    std::optional<int> RowOf(const QModelIndex& index) const;
    int ColumnHeaderChild(int column) const {
        return shape_ == ViewShape::Tree ? column : rowCount() * columnCount() + column;
    }
    int RowHeaderChild(int row) const { return rowCount() * columnCount() + columnCount() + row; }

    // QAccessibleInterface
    bool isValid() const override { return View() != nullptr; }
    QAccessible::Role role() const override {
        switch (shape_) {
        case ViewShape::Tree:
            return QAccessible::Tree;
        case ViewShape::List:
            return QAccessible::List;
        case ViewShape::Table:
            break;
        }
        return QAccessible::Table;
    }
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override {
        const QAbstractItemView* view = View();
        if (view == nullptr)
            return {};
        return t == QAccessible::Description ? view->accessibleDescription()
                                             : view->accessibleName();
    }
    QRect rect() const override {
        const QAbstractItemView* view = View();
        return view ? GlobalRect(view, view->rect()) : QRect();
    }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override {
        const QAbstractItemView* view = View();
        return view ? CellFor(view->currentIndex()) : nullptr;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return nullptr;
    }

    // QAccessibleTableInterface
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override { return int(SelectedIndexes().size()); }
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int selectedColumnCount() const override { return int(selectedColumns().size()); }
    int selectedRowCount() const override { return int(selectedRows().size()); }
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override;
    QList<int> selectedRows() const override;
    bool isColumnSelected(int column) const override;
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override { return SelectLine(row, Qt::Vertical, true); }
    bool selectColumn(int column) override { return SelectLine(column, Qt::Horizontal, true); }
    bool unselectRow(int row) override { return SelectLine(row, Qt::Vertical, false); }
    bool unselectColumn(int column) override { return SelectLine(column, Qt::Horizontal, false); }
    void modelChange(QAccessibleTableModelChangeEvent* event) override {
        // Rows and columns that come and go renumber the children: the cells are made anew. A
        // change of data leaves every cell where it is.
        if (event->modelChangeType() != QAccessibleTableModelChangeEvent::DataChanged)
            ForgetCells();
    }

private:
    int CellChild(int row, int column) const {
        const int columns = columnCount();
        return shape_ == ViewShape::Tree ? (row + 1) * columns + column : row * columns + column;
    }
    // The model index at a shown row and a column; invalid outside the view.
    QModelIndex IndexAt(int row, int column) const;
    QModelIndexList ShownTreeRows(int upTo = -1) const;
    QModelIndexList SelectedIndexes() const;
    bool SelectLine(int line, Qt::Orientation orientation, bool select);
    // Whether the cached interface still stands for what the child at its index shows: a sort or a
    // moved row keeps the persistent index on its data, not on its place.
    bool StillAt(const ItemCellAccessible* cell, CellKind kind, const QModelIndex& index,
                 int section) const;
    void ForgetCells() {
        for (const auto& [index, id] : ids_)
            QAccessible::deleteAccessibleInterface(id);
        ids_.clear();
    }

    ViewShape shape_;
    mutable std::map<int, QAccessible::Id> ids_; // child index -> the cell made for it
    mutable QAccessible::Id noCell_ = 0;
};

ItemViewAccessible* ItemCellAccessible::Table() const {
    return view_ ? dynamic_cast<ItemViewAccessible*>(
                       QAccessible::queryAccessibleInterface(view_.data()))
                 : nullptr;
}

QString ItemCellAccessible::text(QAccessible::Text t) const {
    if (!isValid() || kind_ == CellKind::NoCell)
        return {};
    const QAbstractItemModel* model = view_->model();
    const auto read = [&](int role) {
        if (kind_ == CellKind::Cell)
            return model->data(index_, role).toString();
        const Qt::Orientation orientation =
            kind_ == CellKind::ColumnHeader ? Qt::Horizontal : Qt::Vertical;
        return model->headerData(section_, orientation, role).toString();
    };
    switch (t) {
    case QAccessible::Name: {
        const QString spoken = read(Qt::AccessibleTextRole);
        return spoken.isEmpty() ? read(Qt::DisplayRole) : spoken;
    }
    case QAccessible::Description:
        return read(Qt::AccessibleDescriptionRole);
    default:
        return {};
    }
}

void ItemCellAccessible::setText(QAccessible::Text t, const QString& text) {
    if (t != QAccessible::Name || kind_ != CellKind::Cell || !isValid() ||
        !(index_.flags() & Qt::ItemIsEditable))
        return;
    view_->model()->setData(index_, text);
}

QRect ItemCellAccessible::rect() const {
    if (!isValid())
        return {};
    switch (kind_) {
    case CellKind::Cell: {
        const QWidget* viewport = view_->viewport();
        return GlobalRect(viewport, view_->visualRect(index_));
    }
    case CellKind::ColumnHeader:
    case CellKind::RowHeader: {
        const QHeaderView* header = Header();
        if (!Shows(header))
            return {};
        const int position = header->sectionViewportPosition(section_);
        const int size = header->sectionSize(section_);
        const QRect local = header->orientation() == Qt::Horizontal
                                ? QRect(position, 0, size, header->height())
                                : QRect(0, position, header->width(), size);
        return GlobalRect(header, local);
    }
    case CellKind::NoCell:
        break;
    }
    return {};
}

QAccessible::Role ItemCellAccessible::role() const {
    switch (kind_) {
    case CellKind::ColumnHeader:
        return QAccessible::ColumnHeader;
    case CellKind::RowHeader:
        return QAccessible::RowHeader;
    case CellKind::NoCell:
        return QAccessible::NoRole;
    case CellKind::Cell:
        break;
    }
    switch (view_ ? ShapeOf(view_) : ViewShape::Table) {
    case ViewShape::Tree:
        return QAccessible::TreeItem;
    case ViewShape::List:
        return QAccessible::ListItem;
    case ViewShape::Table:
        break;
    }
    return QAccessible::Cell;
}

QAccessible::State ItemCellAccessible::state() const {
    QAccessible::State state;
    if (!isValid() || kind_ == CellKind::NoCell) {
        state.invisible = true;
        return state;
    }
    if (kind_ != CellKind::Cell) {
        const QHeaderView* header = Header();
        state.invisible = !Shows(header) || header->isSectionHidden(section_);
        state.disabled = header != nullptr && !header->isEnabled();
        return state;
    }
    const QRect shown = GlobalRect(view_->viewport(), view_->viewport()->rect());
    if (!shown.intersects(rect()))
        state.invisible = true;
    const QItemSelectionModel* selection = view_->selectionModel();
    if (selection != nullptr && selection->isSelected(index_))
        state.selected = true;
    if (view_->currentIndex() == index_)
        state.focused = true;
    const QVariant check = index_.data(Qt::CheckStateRole);
    const Qt::ItemFlags flags = index_.flags();
    if (check.toInt() == Qt::Checked)
        state.checked = true;
    if ((flags & Qt::ItemIsUserCheckable) && check.isValid())
        state.checkable = true;
    if (flags & Qt::ItemIsSelectable) {
        state.selectable = true;
        state.focusable = true;
        state.multiSelectable = view_->selectionMode() == QAbstractItemView::MultiSelection;
        state.extSelectable = view_->selectionMode() == QAbstractItemView::ExtendedSelection;
    }
    if (const auto* tree = qobject_cast<const QTreeView*>(view_)) {
        state.expandable = index_.model()->hasChildren(index_);
        state.expanded = tree->isExpanded(index_);
    }
    if (!(flags & Qt::ItemIsEnabled))
        state.disabled = true;
    return state;
}

QList<QAccessibleInterface*> ItemCellAccessible::columnHeaderCells() const {
    ItemViewAccessible* table = Table();
    if (kind_ != CellKind::Cell || !isValid() || table == nullptr || !Shows(ColumnHeaderOf(view_)))
        return {};
    QAccessibleInterface* header = table->child(table->ColumnHeaderChild(index_.column()));
    return header ? QList<QAccessibleInterface*>{header} : QList<QAccessibleInterface*>{};
}

QList<QAccessibleInterface*> ItemCellAccessible::rowHeaderCells() const {
    ItemViewAccessible* table = Table();
    if (kind_ != CellKind::Cell || !isValid() || table == nullptr || !Shows(RowHeaderOf(view_)))
        return {};
    QAccessibleInterface* header = table->child(table->RowHeaderChild(index_.row()));
    return header ? QList<QAccessibleInterface*>{header} : QList<QAccessibleInterface*>{};
}

int ItemCellAccessible::columnIndex() const {
    if (!isValid())
        return -1;
    switch (kind_) {
    case CellKind::Cell:
        return index_.column();
    case CellKind::ColumnHeader:
        return section_;
    case CellKind::RowHeader:
    case CellKind::NoCell:
        break;
    }
    return -1;
}

int ItemCellAccessible::rowIndex() const {
    if (!isValid())
        return -1;
    switch (kind_) {
    case CellKind::Cell: {
        const ItemViewAccessible* table = Table();
        return table ? table->RowOf(index_).value_or(-1) : -1;
    }
    case CellKind::RowHeader:
        return section_;
    case CellKind::ColumnHeader:
    case CellKind::NoCell:
        break;
    }
    return -1;
}

int ItemCellAccessible::columnExtent() const {
    if (kind_ != CellKind::Cell || !isValid())
        return 0;
    const auto* table = qobject_cast<const QTableView*>(view_);
    return table ? std::max(1, table->columnSpan(index_.row(), index_.column())) : 1;
}

int ItemCellAccessible::rowExtent() const {
    if (kind_ != CellKind::Cell || !isValid())
        return 0;
    const auto* table = qobject_cast<const QTableView*>(view_);
    return table ? std::max(1, table->rowSpan(index_.row(), index_.column())) : 1;
}

QAccessible::State ItemViewAccessible::state() const {
    QAccessible::State state;
    const QAbstractItemView* view = View();
    if (view == nullptr) {
        state.invisible = true;
        return state;
    }
    state.invisible = !view->isVisible();
    state.focusable = view->focusPolicy() != Qt::NoFocus;
    state.focused = view->hasFocus();
    state.disabled = !view->isEnabled();
    return state;
}

QAccessibleInterface* ItemViewAccessible::parent() const {
    const QAbstractItemView* view = View();
    if (view == nullptr || view->parent() == nullptr)
        return nullptr;
    // A list's pop-up lies in a container of the toolkit's that a reader should not see: the
    // list belongs to its combo box.
    QObject* holder = view->parent();
    if (qstrcmp(holder->metaObject()->className(), "QComboBoxPrivateContainer") == 0 &&
        holder->parent() != nullptr)
        holder = holder->parent();
    return QAccessible::queryAccessibleInterface(holder);
}

int ItemViewAccessible::columnCount() const {
    const QAbstractItemView* view = View();
    const QAbstractItemModel* model = Model();
    if (model == nullptr)
        return 0;
    if (shape_ == ViewShape::List) {
        const int column = static_cast<const QListView*>(view)->modelColumn();
        return column >= 0 && column < model->columnCount(view->rootIndex()) ? 1 : 0;
    }
    return model->columnCount(view->rootIndex());
}

QModelIndexList ItemViewAccessible::ShownTreeRows(int upTo) const {
    QModelIndexList rows;
    const auto* tree = static_cast<const QTreeView*>(View());
    const QAbstractItemModel* model = Model();
    if (model == nullptr)
        return rows;
    for (QModelIndex index = model->index(0, 0, tree->rootIndex()); index.isValid();
         index = tree->indexBelow(index)) {
        rows << index;
        if (upTo >= 0 && rows.size() > upTo)
            break;
    }
    return rows;
}

int ItemViewAccessible::rowCount() const {
    const QAbstractItemView* view = View();
    const QAbstractItemModel* model = Model();
    if (model == nullptr || columnCount() == 0)
        return 0;
    if (shape_ == ViewShape::Tree)
        return int(ShownTreeRows().size());
    return model->rowCount(view->rootIndex());
}

std::optional<int> ItemViewAccessible::RowOf(const QModelIndex& index) const {
    const QAbstractItemView* view = View();
    if (view == nullptr || !index.isValid() || index.model() != view->model())
        return std::nullopt;
    switch (shape_) {
    case ViewShape::Tree: {
        const QModelIndex first = index.siblingAtColumn(0);
        const QModelIndexList rows = ShownTreeRows();
        const qsizetype row = rows.indexOf(first);
        if (row < 0 || index.column() >= columnCount())
            return std::nullopt;
        return int(row);
    }
    case ViewShape::List:
        if (index.parent() != view->rootIndex() ||
            index.column() != static_cast<const QListView*>(view)->modelColumn())
            return std::nullopt;
        return index.row();
    case ViewShape::Table:
        break;
    }
    if (index.parent() != view->rootIndex())
        return std::nullopt;
    return index.row();
}

QModelIndex ItemViewAccessible::IndexAt(int row, int column) const {
    const QAbstractItemView* view = View();
    const QAbstractItemModel* model = Model();
    if (model == nullptr || row < 0 || column < 0 || column >= columnCount())
        return {};
    if (shape_ == ViewShape::Tree) {
        // The walk to the row is its bound: no second walk to count the rows first.
        const QModelIndexList rows = ShownTreeRows(row);
        return row < rows.size() ? rows.at(row).siblingAtColumn(column) : QModelIndex();
    }
    if (row >= model->rowCount(view->rootIndex()))
        return {};
    if (shape_ == ViewShape::List)
        return model->index(row, static_cast<const QListView*>(view)->modelColumn(),
                            view->rootIndex());
    return model->index(row, column, view->rootIndex());
}

int ItemViewAccessible::childCount() const {
    const int rows = rowCount();
    const int columns = columnCount();
    switch (shape_) {
    case ViewShape::Tree:
        return (rows + 1) * columns;
    case ViewShape::List:
        return rows;
    case ViewShape::Table:
        break;
    }
    return rows * columns + columns + rows;
}

bool ItemViewAccessible::StillAt(const ItemCellAccessible* cell, CellKind kind,
                                 const QModelIndex& index, int section) const {
    if (cell == nullptr || !cell->isValid() || cell->Kind() != kind)
        return false;
    return kind == CellKind::Cell ? cell->Index() == index : cell->Section() == section;
}

QAccessibleInterface* ItemViewAccessible::child(int index) const {
    QAbstractItemView* view = View();
    const int columns = columnCount();
    if (view == nullptr || index < 0 || columns == 0)
        return nullptr;
    // Each shape bounds the index by the cell it finds, so that a tree's rows are walked once.
    CellKind kind = CellKind::Cell;
    QModelIndex cellIndex;
    int section = -1;
    switch (shape_) {
    case ViewShape::Tree:
        if (index < columns) {
            kind = CellKind::ColumnHeader;
            section = index;
        } else {
            cellIndex = IndexAt(index / columns - 1, index % columns);
        }
        break;
    case ViewShape::List:
        cellIndex = IndexAt(index, 0);
        break;
    case ViewShape::Table: {
        const int rows = rowCount();
        if (index >= rows * columns + columns + rows)
            return nullptr;
        if (index < rows * columns) {
            cellIndex = IndexAt(index / columns, index % columns);
        } else if (index < rows * columns + columns) {
            kind = CellKind::ColumnHeader;
            section = index - rows * columns;
        } else {
            kind = CellKind::RowHeader;
            section = index - rows * columns - columns;
        }
        break;
    }
    }
    if (kind == CellKind::Cell && !cellIndex.isValid())
        return nullptr;

    if (const auto known = ids_.find(index); known != ids_.end()) {
        QAccessibleInterface* cached = QAccessible::accessibleInterface(known->second);
        if (StillAt(dynamic_cast<const ItemCellAccessible*>(cached), kind, cellIndex, section))
            return cached;
        QAccessible::deleteAccessibleInterface(known->second);
        ids_.erase(known);
    }
    auto* made = new ItemCellAccessible(view, kind, cellIndex, section);
    ids_[index] = QAccessible::registerAccessibleInterface(made);
    return made;
}

int ItemViewAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const auto* cell = dynamic_cast<const ItemCellAccessible*>(child);
    if (cell == nullptr || View() == nullptr || cell->View() != View() || !cell->isValid())
        return -1;
    switch (cell->Kind()) {
    case CellKind::Cell: {
        const std::optional<int> row = RowOf(cell->Index());
        return row ? CellChild(*row, cell->Index().column()) : -1;
    }
    case CellKind::ColumnHeader:
        return ColumnHeaderChild(cell->Section());
    case CellKind::RowHeader:
        return shape_ == ViewShape::Table ? RowHeaderChild(cell->Section()) : -1;
    case CellKind::NoCell:
        break;
    }
    return -1;
}

QAccessibleInterface* ItemViewAccessible::childAt(int x, int y) const {
    const QAbstractItemView* view = View();
    if (view == nullptr || !view->isVisible())
        return nullptr;
    const QPoint inViewport = view->viewport()->mapFromGlobal(QPoint(x, y));
    return CellFor(view->indexAt(inViewport));
}

QAccessibleInterface* ItemViewAccessible::cellAt(int row, int column) const {
    QAbstractItemView* view = View();
    if (view == nullptr)
        return nullptr;
    if (const QModelIndex index = IndexAt(row, column); index.isValid())
        if (QAccessibleInterface* cell = child(CellChild(row, column)))
            return cell;
    if (QAccessibleInterface* known = QAccessible::accessibleInterface(noCell_))
        return known;
    auto* none = new ItemCellAccessible(view, CellKind::NoCell, {}, -1);
    noCell_ = QAccessible::registerAccessibleInterface(none);
    return none;
}

QModelIndexList ItemViewAccessible::SelectedIndexes() const {
    const QAbstractItemView* view = View();
    QModelIndexList cells;
    if (view == nullptr || view->selectionModel() == nullptr)
        return cells;
    for (const QModelIndex& index : view->selectionModel()->selectedIndexes()) {
        if (RowOf(index))
            cells << index;
    }
    return cells;
}

QList<QAccessibleInterface*> ItemViewAccessible::selectedCells() const {
    QList<QAccessibleInterface*> cells;
    for (const QModelIndex& index : SelectedIndexes()) {
        if (QAccessibleInterface* cell = CellFor(index))
            cells << cell;
    }
    return cells;
}

QString ItemViewAccessible::columnDescription(int column) const {
    const QAbstractItemModel* model = Model();
    if (model == nullptr || column < 0 || column >= columnCount())
        return {};
    return model->headerData(column, Qt::Horizontal).toString();
}

QString ItemViewAccessible::rowDescription(int row) const {
    const QAbstractItemModel* model = Model();
    if (model == nullptr || shape_ != ViewShape::Table || row < 0 || row >= rowCount())
        return {};
    return model->headerData(row, Qt::Vertical).toString();
}

QList<int> ItemViewAccessible::selectedColumns() const {
    QList<int> columns;
    for (int column = 0; column < columnCount(); ++column) {
        if (isColumnSelected(column))
            columns << column;
    }
    return columns;
}

QList<int> ItemViewAccessible::selectedRows() const {
    QList<int> rows;
    const int count = rowCount();
    for (int row = 0; row < count; ++row) {
        if (isRowSelected(row))
            rows << row;
    }
    return rows;
}

bool ItemViewAccessible::isColumnSelected(int column) const {
    const QAbstractItemView* view = View();
    if (view == nullptr || view->selectionModel() == nullptr || column < 0 ||
        column >= columnCount() || rowCount() == 0 || shape_ == ViewShape::Tree)
        return false;
    return view->selectionModel()->isColumnSelected(column, view->rootIndex());
}

bool ItemViewAccessible::isRowSelected(int row) const {
    const QAbstractItemView* view = View();
    const QModelIndex first = IndexAt(row, 0);
    if (view == nullptr || view->selectionModel() == nullptr || !first.isValid())
        return false;
    return view->selectionModel()->isRowSelected(first.row(), first.parent());
}

bool ItemViewAccessible::SelectLine(int line, Qt::Orientation orientation, bool select) {
    QAbstractItemView* view = View();
    const bool rows = orientation == Qt::Vertical;
    const QModelIndex first = rows ? IndexAt(line, 0) : IndexAt(0, line);
    if (view == nullptr || view->selectionModel() == nullptr || !first.isValid())
        return false;
    const QAbstractItemView::SelectionBehavior across =
        rows ? QAbstractItemView::SelectColumns : QAbstractItemView::SelectRows;
    const QAbstractItemView::SelectionBehavior along =
        rows ? QAbstractItemView::SelectRows : QAbstractItemView::SelectColumns;
    const int others = rows ? columnCount() : rowCount();
    const QAbstractItemView::SelectionMode mode = view->selectionMode();
    if (mode == QAbstractItemView::NoSelection || view->selectionBehavior() == across)
        return false;
    if (mode == QAbstractItemView::SingleSelection && view->selectionBehavior() != along &&
        others > 1)
        return false;
    if (select && mode == QAbstractItemView::SingleSelection)
        view->clearSelection();
    const QItemSelectionModel::SelectionFlags lineFlag =
        rows ? QItemSelectionModel::Rows : QItemSelectionModel::Columns;
    view->selectionModel()->select(
        first, (select ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) | lineFlag);
    return true;
}

QAccessibleInterface* MakeItemViewAccessible(const QString& className, QObject* object) {
    Q_UNUSED(className);
    // A header view is an item view too; it keeps the toolkit's plain widget interface.
    auto* view = qobject_cast<QAbstractItemView*>(object);
    if (view == nullptr || qobject_cast<QHeaderView*>(view) != nullptr)
        return nullptr;
    if (!qobject_cast<QTableView*>(view) && !qobject_cast<QTreeView*>(view) &&
        !qobject_cast<QListView*>(view))
        return nullptr;
    return new ItemViewAccessible(view);
}

ItemViewAccessible* ViewInterface(QAbstractItemView* view) {
    return view ? dynamic_cast<ItemViewAccessible*>(QAccessible::queryAccessibleInterface(view))
                : nullptr;
}

void SendCellEvent(QAccessibleInterface* cell, QAccessible::Event type) {
    if (cell == nullptr)
        return;
    // Named by the cell's id, not by a child index of the view, so that no numbering is assumed.
    QAccessibleEvent event(cell, type);
    QAccessible::updateAccessibility(&event);
}

// A view that takes the keyboard focus sends a focus event that names the whole view ("table with
// 108 rows"), and a reader says nothing of the cell the keys now act on: it is named after it, for
// every view, the toolkit's own among them (a list's drop-down, the file dialog's list).
class FocusedViewAnnouncer final : public QObject {
public:
    static constexpr const char* kName = "kx5nFocusedViewAnnouncer";
    explicit FocusedViewAnnouncer(QObject* parent) : QObject(parent) { setObjectName(kName); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn && QAccessible::isActive()) {
            if (auto* view = qobject_cast<QAbstractItemView*>(watched);
                view != nullptr && qobject_cast<QHeaderView*>(view) == nullptr)
                AnnounceCurrentCellSoon(view);
        }
        return false;
    }
};

} // namespace

void InstallItemViewAccessibility() {
    QAccessible::removeFactory(MakeItemViewAccessible);
    QAccessible::installFactory(MakeItemViewAccessible);
    if (qApp != nullptr && qApp->findChild<QObject*>(QLatin1String(FocusedViewAnnouncer::kName),
                                                     Qt::FindDirectChildrenOnly) == nullptr)
        qApp->installEventFilter(new FocusedViewAnnouncer(qApp));
}

QAccessibleInterface* AccessibleCell(QAbstractItemView* view, const QModelIndex& index) {
    const ItemViewAccessible* table = ViewInterface(view);
    return table ? table->CellFor(index) : nullptr;
}

void AnnounceCurrentCell(QAbstractItemView* view) {
    if (!QAccessible::isActive() || view == nullptr || !view->hasFocus())
        return;
    SendCellEvent(AccessibleCell(view, view->currentIndex()), QAccessible::Focus);
}

void AnnounceCurrentCellSoon(QAbstractItemView* view) {
    if (!QAccessible::isActive())
        return;
    QTimer::singleShot(0, view, [view] { AnnounceCurrentCell(view); });
}

void AnnounceSelection(QAbstractItemView* view, const QItemSelection& selected,
                       const QItemSelection& deselected) {
    if (!QAccessible::isActive())
        return;
    // One event for each change, as the toolkit's views send them: a reader asks the table for
    // the rest.
    if (const QModelIndexList added = selected.indexes(); !added.isEmpty())
        SendCellEvent(AccessibleCell(view, added.first()), QAccessible::SelectionAdd);
    if (const QModelIndexList removed = deselected.indexes(); !removed.isEmpty())
        SendCellEvent(AccessibleCell(view, removed.first()), QAccessible::SelectionRemove);
}

void EnsureCurrentCell(QAbstractItemView* view) {
    if (view == nullptr || view->model() == nullptr || view->selectionModel() == nullptr ||
        view->currentIndex().isValid())
        return;
    // The first cell the user can see: a table's hidden columns hold no cursor.
    const auto* table = qobject_cast<const QTableView*>(view);
    int column = 0;
    while (table != nullptr && column < table->model()->columnCount(view->rootIndex()) &&
           table->isColumnHidden(column))
        ++column;
    const QModelIndex first = view->model()->index(0, column, view->rootIndex());
    if (first.isValid())
        view->selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
}

} // namespace kx5n
