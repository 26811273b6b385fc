#pragma once
// One row of a channel CSV read into what its channel will hold, a step per column, or the
// reason the row is skipped whole. Reading writes nothing: the import stores a plan only once
// the whole row has been read.

#include "CsvColumns.h"
#include "Encodings.h"
#include "ToneText.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace kx5n {

class TALL;
class TLanguage;
struct TCsvTable;

// One row as the channel will hold it.
struct TRowPlan {
    qint64 Rx = 0; // 10 Hz counts
    qint64 Tx = 0;
    QString RxTyped;
    QString TxTyped;
    int RxTone = 0;
    int TxTone = 0;
    quint8 Wide = 1;
    quint8 HighPower = 1;
    quint8 ScanDel = 0;
    std::array<quint8, kFlagColumnCount> Flags{}; // in the order of FlagColumns()
    QString Name;
    int Grid = kGridEither; // the grid TStep names; either when it names none
    QString StepTyped;
    QStringList Notes; // values stored otherwise than the row says, in column order
};

// A name as the record keeps it: its first six characters in upper case, a blank for each the
// radio cannot show, no trailing blanks (they are not significant, and export drops them).
QString StoredChannelName(const QString& name);

// Why a row is skipped whole; thrown while the row is read, before anything is written.
struct TRowSkipped {
    QString Reason;
};
[[noreturn]] void SkipRow(const QString& reason);

class TRowReader {
public:
    // Reads rows of table for the band of all, wording notes and reasons from messages; all,
    // table and messages must outlive the reader.
    TRowReader(const TALL& all, const TCsvTable& table, const TLanguage& messages);

    bool Has(int column) const { return index_.at(std::size_t(column)) >= 0; }

    // The row that Cell and Read read, until the next call; it must outlive them.
    void SetRow(const QStringList& row) { row_ = &row; }

    // A missing column and an empty cell both read as empty: the column's default.
    QString Cell(int column) const { return RawCell(column).trimmed(); }

    // The row as its channel will hold it; throws TRowSkipped for a row that cannot be carried.
    TRowPlan Read() const;

private:
    QString RawCell(int column) const;
    std::optional<double> Number(const QString& text) const;
    [[noreturn]] void SkipValue(int column, const QString& text, const QString& choices) const;

    qint64 Frequency(int column, const QString& text) const;
    bool InBand(qint64 counts) const;
    void ReadDuplex(TRowPlan& plan) const;
    void ReadMode(TRowPlan& plan) const;

    void ToneSides(ToneKind& tx, ToneKind& rx, int& txColumn, int& rxColumn) const;
    void CrossSides(ToneKind& tx, ToneKind& rx) const;
    QString Polarity() const;
    int Tone(ToneKind kind, int column, QChar letter, QStringList& notes) const;
    bool IsDefaultTone(ToneKind kind, const QString& text) const;
    int ToneColumn(ToneKind kind, int column, int otherSide, QStringList& notes) const;
    void ReadTones(TRowPlan& plan) const;

    void ReadStep(TRowPlan& plan) const;
    void ReadSkip(TRowPlan& plan) const;
    void ReadPower(TRowPlan& plan) const;
    void ReadFlags(TRowPlan& plan) const;

    const TALL& all_;
    const TLanguage& messages_;
    bool decimalComma_ = false;
    TCsvColumnIndex index_{};
    const QStringList* row_ = nullptr;
};

} // namespace kx5n
