#pragma once
// The cells of the memory channel grid: per cell the shown text, a hidden value and a read-only
// flag, with the column titles and alignments. It holds what the window put there from the
// image and never decodes while painting; a typed text is handed to the window, which stores it
// and puts back what the image then holds.

#include "ChannelRows.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QList>

namespace kx5n {

class ChannelGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ChannelGridModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role) override;

    // Empty rows, read-only but for the receive frequency, numbered 1..rows.
    void SetRowCount(int rows);
    // Empties the cells of a row but its number, and makes it read-only but the frequency.
    void ClearRow(int row);
    // The texts of a channel in use; the transmit frequency and name become editable.
    void SetRow(int row, const TGridRow& cells);
    void SetAlignment(int column, Qt::Alignment alignment);
    void SetFixedColour(const QColor& colour) { fixedColour_ = colour; }

    QString Shown(int row, int column) const;
    QString Value(int row, int column) const;
    bool ReadOnly(int row, int column) const;
    bool InUse(int row) const { return !Value(row, kColNumber).isEmpty(); }

    // While suspended, changed cells are only noted; Resume tells the views once.
    void Suspend();
    void Resume();

signals:
    // A text was typed into a cell and the editor closed on it.
    void CellTextSet(int row, int column, const QString& text);

private:
    struct Cell {
        QString Shown;
        QString Value;
        bool ReadOnly = true;
    };
    void RowChanged(int row);

    QList<std::array<Cell, kGridColumns>> rows_;
    std::array<QString, kGridColumns> captions_;
    std::array<Qt::Alignment, kGridColumns> alignments_{};
    QColor fixedColour_;
    int suspended_ = 0;
    int firstChanged_ = -1;
    int lastChanged_ = -1;
};

} // namespace kx5n
