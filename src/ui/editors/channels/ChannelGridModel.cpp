#include "ChannelGridModel.h"

namespace kx5n {

ChannelGridModel::ChannelGridModel(QObject* parent) : QAbstractTableModel(parent) {
    alignments_.fill(Qt::AlignCenter);
}

int ChannelGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int ChannelGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kGridColumns;
}

QVariant ChannelGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const Cell& cell = rows_.at(index.row()).at(std::size_t(index.column()));
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return cell.Shown;
    case Qt::UserRole:
        return cell.Value;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignments_.at(std::size_t(index.column())) | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        if (index.column() == kColNumber && fixedColour_.isValid())
            return fixedColour_;
        return {};
    default:
        return {};
    }
}

bool ChannelGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || ReadOnly(index.row(), index.column()))
        return false;
    // The window stores the text and fills the row with what the image then holds.
    emit CellTextSet(index.row(), index.column(), value.toString());
    return true;
}

Qt::ItemFlags ChannelGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (!ReadOnly(index.row(), index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant ChannelGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && section >= 0 && section < kGridColumns) {
        if (role == Qt::DisplayRole)
            return captions_.at(std::size_t(section));
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    }
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return section + 1;
    return {};
}

bool ChannelGridModel::setHeaderData(int section, Qt::Orientation orientation,
                                     const QVariant& value, int role) {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= kGridColumns)
        return false;
    captions_.at(std::size_t(section)) = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

void ChannelGridModel::SetRowCount(int rows) {
    beginResetModel();
    rows_.clear();
    rows_.resize(rows);
    for (int r = 0; r < rows; ++r) {
        rows_[r][kColNumber].Shown = QString::number(r + 1);
        rows_[r][kColRxFreq].ReadOnly = false;
    }
    endResetModel();
}

void ChannelGridModel::ClearRow(int row) {
    auto& cells = rows_[row];
    cells[kColNumber].Value.clear();
    for (int c = kColRxFreq; c < kGridColumns; ++c) {
        cells.at(std::size_t(c)) = Cell{};
    }
    cells[kColRxFreq].ReadOnly = false;
    RowChanged(row);
}

void ChannelGridModel::SetRow(int row, const TGridRow& texts) {
    auto& cells = rows_[row];
    cells[kColNumber].Value = texts[kColNumber].Value;
    for (int c = kColRxFreq; c < kGridColumns; ++c) {
        const auto at = std::size_t(c);
        cells.at(at).Shown = texts.at(at).Shown;
        cells.at(at).Value = texts.at(at).Value;
        cells.at(at).ReadOnly = c != kColRxFreq && c != kColTxFreq && c != kColName;
    }
    RowChanged(row);
}

void ChannelGridModel::SetAlignment(int column, Qt::Alignment alignment) {
    alignments_.at(std::size_t(column)) = alignment;
}

QString ChannelGridModel::Shown(int row, int column) const {
    return rows_.at(row).at(std::size_t(column)).Shown;
}

QString ChannelGridModel::Value(int row, int column) const {
    return rows_.at(row).at(std::size_t(column)).Value;
}

bool ChannelGridModel::ReadOnly(int row, int column) const {
    return rows_.at(row).at(std::size_t(column)).ReadOnly;
}

void ChannelGridModel::Suspend() {
    ++suspended_;
}

void ChannelGridModel::Resume() {
    if (--suspended_ > 0 || firstChanged_ < 0)
        return;
    const int first = firstChanged_;
    const int last = lastChanged_;
    firstChanged_ = lastChanged_ = -1;
    emit dataChanged(index(first, 0), index(last, kGridColumns - 1));
}

void ChannelGridModel::RowChanged(int row) {
    if (suspended_ > 0) {
        firstChanged_ = firstChanged_ < 0 ? row : qMin(firstChanged_, row);
        lastChanged_ = qMax(lastChanged_, row);
        return;
    }
    emit dataChanged(index(row, 0), index(row, kGridColumns - 1));
}

} // namespace kx5n
