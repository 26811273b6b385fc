/*
 * Serves the memory channels to Qt's item views as a table. Each row caches the decoded texts of
 * one channel, rebuilt from the document's image by Decode, and reads go through Shown and Value
 * on that cache. Writes through setData go to StoreText or StoreList by column kind, and each
 * wraps its change in one document Edit step named by StepLabel. The rows stay empty until ShowAll
 * or SetLists runs, and a store shows only after ShowChannels or ShowAll decodes the rows again
 * and notifies the views.
 */
#include "ChannelGridModel.h"

#include "Encodings.h"
#include "ImageCodec.h"
#include "LanguageCatalogue.h"
#include "common/ConfigDocument.h"

namespace kx5n {

ChannelGridModel::ChannelGridModel(ConfigDocument& document, const LanguageCatalogue& catalogue,
                                   QObject* parent)
    : QAbstractTableModel(parent), document_(document), catalogue_(catalogue) {
    // Every column is centred until SetAlignment sets it.
    alignments_.fill(Qt::AlignCenter);
}

int ChannelGridModel::rowCount(const QModelIndex& parent) const {
    // The table is flat, so a valid parent has no rows; the count is the cached rows, which stay
    // empty until ShowAll runs.
    return parent.isValid() ? 0 : int(rows_.size());
}

int ChannelGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kGridColumns;
}

QVariant ChannelGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // Edit uses the shown text too, so an editor opens with what the cell shows.
        return Shown(index.row(), index.column());
    case Qt::UserRole:
        return Value(index.row(), index.column());
    case Qt::TextAlignmentRole:
        // The column's horizontal alignment is joined with vertical centring.
        return QVariant::fromValue(alignments_.at(std::size_t(index.column())) | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        // Only the number column takes a background, and only once a valid colour was set.
        if (index.column() == kColNumber && fixedColour_.isValid())
            return fixedColour_;
        return {};
    default:
        return {};
    }
}

bool ChannelGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Cells that flags marks read-only are refused here too: the number column, and any field but
    // RX of an empty channel.
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const ColumnKind kind = GridColumns().at(std::size_t(index.column())).Kind;
    // List and tone cells carry an item position as an int; every other column carries text.
    if (kind == ColumnKind::List || kind == ColumnKind::Tone)
        StoreList(index.row(), index.column(), value.toInt());
    else
        StoreText(index.row(), index.column(), value.toString());
    // The document's announcement has shown the stored row; a step that changed nothing left the
    // row as it was.
    return true;
}

Qt::ItemFlags ChannelGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    const int column = index.column();
    // RX is editable on every row, so typing a frequency into an empty row makes the channel.
    if (column == kColRxFreq || (column != kColNumber && InUse(index.row())))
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
    // Sections are 0-based and channels 1-based: section 0 shows 1.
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
    // StepLabel reads these captions, so undo names follow the translated column titles.
    emit headerDataChanged(orientation, section, section);
    return true;
}

void ChannelGridModel::SetLists(const TColumnLists& lists) {
    lists_ = lists;
    // ChannelRow decodes with these lists, so every row must be decoded again.
    ShowAll();
}

void ChannelGridModel::SetAlignment(int column, Qt::Alignment alignment) {
    // Nothing is announced; the alignment shows in cells fetched after it.
    alignments_.at(std::size_t(column)) = alignment;
}

void ChannelGridModel::ShowChannels(const QList<int>& channels) {
    int first = -1;
    int last = -1;
    for (int n : channels) {
        // Channel 1 is row 0; numbers outside the rows are skipped.
        const int row = n - 1;
        if (row < 0 || row >= rowCount())
            continue;
        Decode(row);
        // A single span from the lowest to the highest decoded row is announced: channels {7, 3,
        // 5} give rows 2 to 6, with rows 3 and 5 read again unchanged.
        first = first < 0 ? row : qMin(first, row);
        last = qMax(last, row);
    }
    if (first >= 0)
        emit dataChanged(index(first, 0), index(last, kGridColumns - 1));
}

void ChannelGridModel::ShowAll() {
    // The channel count is clamped to 0..kMemoryChannels.
    const int count = qBound(0, document_.Config().ChannelCount, kMemoryChannels);
    // Rows appearing or vanishing need a model reset; the same count needs only dataChanged.
    if (count != rowCount()) {
        beginResetModel();
        rows_.assign(std::size_t(count), std::nullopt);
        for (int r = 0; r < count; ++r)
            Decode(r);
        endResetModel();
        return;
    }
    for (int r = 0; r < count; ++r)
        Decode(r);
    if (count > 0)
        emit dataChanged(index(0, 0), index(count - 1, kGridColumns - 1));
}

void ChannelGridModel::Decode(int row) {
    rows_.at(std::size_t(row)) = ChannelRow(document_.Config(), row + 1, lists_);
}

QString ChannelGridModel::Shown(int row, int column) const {
    // The number comes from the row, not the cache, so empty channels show their number as well.
    if (column == kColNumber)
        return QString::number(row + 1);
    const std::optional<TGridRow>& texts = rows_.at(std::size_t(row));
    // Every other cell of an empty channel shows empty text.
    return texts ? texts->at(std::size_t(column)).Shown : QString();
}

QString ChannelGridModel::Value(int row, int column) const {
    const std::optional<TGridRow>& texts = rows_.at(std::size_t(row));
    return texts ? texts->at(std::size_t(column)).Value : QString();
}

bool ChannelGridModel::InUse(int row) const {
    return rows_.at(std::size_t(row)).has_value();
}

QString ChannelGridModel::StepLabel(int channel, int column, const QString& value) const {
    return QStringLiteral("%1 %2 %3 %4")
        .arg(catalogue_.Messages().Channel, QString::number(channel),
             captions_.at(std::size_t(column)), value);
}

double ChannelGridModel::CheckFrequency(const QString& text) {
    const TFreqEntry checked = EnterFreq(document_.Config(), text);
    switch (checked.verdict) {
    case TFreqEntry::InBand:
        return checked.value;
    case TFreqEntry::NotNumber:
        emit Caution(catalogue_.Messages().OutRange);
        return checked.value; // the upper limit
    case TFreqEntry::Above:
    case TFreqEntry::Below:
        break;
    }
    // Above and Below share the range message; in every case the value EnterFreq returned is what
    // gets stored.
    emit Caution(catalogue_.Messages().ErrRange);
    return checked.value;
}

void ChannelGridModel::StoreText(int row, int column, const QString& text) {
    const int n = row + 1;
    const QString typed = text.trimmed();
    switch (column) {
    case kColRxFreq:
        // An emptied RX deletes the channel by clearing its RX field; on an empty channel nothing
        // happens and no step is made.
        if (typed.isEmpty()) {
            if (InUse(row))
                document_.Edit(deleteWord_ + QLatin1Char(' ') + catalogue_.Messages().Channel +
                                   QLatin1Char(' ') + QString::number(n),
                               [this, n] { SetChannelField(document_.Config(), n, fcRxFreq, {}); });
        } else {
            // The frequency is checked and formatted outside the step, which only stores the
            // settled text.
            const QString value = FormatFreq(CheckFrequency(typed));
            document_.Edit(StepLabel(n, column, value), [this, n, value] {
                TALL& all = document_.Config();
                // Whether the channel is in use is decided when the step runs: an in-use channel
                // takes only the new RX, and an empty one is made whole by StoreNewChannel.
                if (ChannelInUse(all, n)) {
                    SetChannelField(all, n, fcRxFreq, value);
                } else {
                    StoreNewChannel(all, n, value);
                }
            });
        }
        break;
    case kColTxFreq: {
        // An empty TX makes the channel simplex by copying the RX the row shows.
        const QString value = typed.isEmpty()
                                  ? Shown(row, kColRxFreq)
                                  : TxEntryText(document_.Config(), n, CheckFrequency(typed));
        document_.Edit(StepLabel(n, column, value), [this, n, value] {
            SetChannelField(document_.Config(), n, fcTxFreq, value);
        });
        break;
    }
    case kColName: {
        // NameEntry gets the untrimmed text.
        const QString value = NameEntry(text);
        document_.Edit(StepLabel(n, column, value),
                       [this, n, value] { SetChannelField(document_.Config(), n, fcName, value); });
        break;
    }
    default:
        break;
    }
}

void ChannelGridModel::StoreList(int row, int column, int position) {
    const QStringList& items = lists_.at(std::size_t(column));
    // A position outside the column's list is ignored and no step is made.
    if (position < 0 || position >= items.size())
        return;
    const int n = row + 1;
    // The field code comes from the column table, and the position is stored as decimal text.
    const int code = GridColumns().at(std::size_t(column)).Code;
    document_.Edit(StepLabel(n, column, items.at(position)), [this, n, code, position] {
        SetChannelField(document_.Config(), n, code, QString::number(position));
    });
}

} // namespace kx5n
