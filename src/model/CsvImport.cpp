#include "CsvImport.h"

#include "ChannelCsv.h"
#include "ChannelRows.h"
#include "ConfigState.h"
#include "CsvColumns.h"
#include "CsvRowReader.h"
#include "CsvText.h"
#include "Encodings.h"
#include "Errors.h"
#include "ImageCodec.h"
#include "MessageText.h"
#include "TALL.h"
#include "TLanguage.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace kx5n {

namespace {

// Rows count from 1 as a spreadsheet numbers them, the header being row 1.
constexpr int kFirstRowAfterHeader = 2;

QString MHzText(double mhz) {
    return CsvMHzText(To10Hz(mhz));
}

double PlanMHz(qint64 counts10Hz) {
    return double(counts10Hz) / k10HzCountsPerMHz;
}

// Writes channel n whole, as a new channel typed into the grid would be, then each field.
void WriteChannel(TALL& all, int n, const TRowPlan& plan) {
    if (ChannelInUse(all, n))
        SetChannelField(all, n, fcRxFreq, QString());
    StoreNewChannel(all, n, FormatFreq(PlanMHz(plan.Rx)));
    SetChannelField(all, n, fcTxFreq, TxEntryText(all, n, PlanMHz(plan.Tx)));
    SetChannelField(all, n, fcRxTone, QString::number(plan.RxTone));
    SetChannelField(all, n, fcTxTone, QString::number(plan.TxTone));
    SetChannelField(all, n, fcWide, QString::number(plan.Wide));
    SetChannelField(all, n, fcPower, QString::number(plan.HighPower));
    SetChannelField(all, n, fcScan, QString::number(plan.ScanDel));
    for (std::size_t f = 0; f < FlagColumns().size(); ++f)
        SetChannelField(all, n, FlagColumns().at(f).Code, QString::number(plan.Flags.at(f)));
    SetChannelField(all, n, fcName, StoredChannelName(plan.Name));
    if (plan.Grid != kGridEither)
        MoveChannelToGrid(all, n, plan.Grid);
}

// What the channel holds otherwise than the row says, column by column.
QStringList StoredNotes(TALL& all, int n, const TRowPlan& plan, const TLanguage& messages) {
    TChannel ch;
    DecodeChannel(all, n, ch);
    QStringList notes;
    if (ch.Name != plan.Name)
        notes.append(messages.CsvNameChanged.arg(EchoedValue(plan.Name), ch.Name));
    if (To10Hz(ch.RxFreq) != plan.Rx)
        notes.append(messages.CsvRxRounded.arg(EchoedValue(plan.RxTyped), MHzText(ch.RxFreq)));
    // A simplex channel's transmit frequency is its receive frequency, told once above.
    if (plan.Tx != plan.Rx && To10Hz(ch.TxFreq) != plan.Tx)
        notes.append(messages.CsvTxRounded.arg(EchoedValue(plan.TxTyped), MHzText(ch.TxFreq)));
    notes += plan.Notes;
    // A model without the 5 kHz grid has no choice to report: its channels all count 6.25 kHz.
    const int grid = ChannelGrid(all, n);
    if (plan.Grid != kGridEither && grid != plan.Grid && HasFiveKhzGrid(all))
        notes.append(messages.CsvStepGrid.arg(EchoedValue(plan.StepTyped), CsvStepText(grid)));
    return notes;
}

// One import of a table's rows, row by row; which channel each row goes to, and which channels
// the rows name, is kept across rows.
class TCsvImporter {
public:
    TCsvImporter(TALL& all, const TCsvTable& table, const TCsvImportOptions& options,
                 const TLanguage& messages)
        : all_(all), table_(table), options_(options), messages_(messages),
          reader_(all, table, messages), next_(options.RenumberFrom.value_or(1)) {}

    TCsvImportResult Run() {
        if (!Renumbering() && !reader_.Has(cLocation))
            throw Error(messages_.CsvNoColumn.arg(CsvColumnName(cLocation)));
        RunAtomically(all_, [this] {
            for (qsizetype r = 0; r < table_.Rows.size(); ++r) {
                if (!IsBlankRow(table_.Rows.at(r)))
                    ImportRow(table_.Rows.at(r), int(r) + kFirstRowAfterHeader);
            }
            if (options_.ClearOthers)
                ClearUnnamed();
        });
        std::sort(result_.Written.begin(), result_.Written.end());
        return result_;
    }

private:
    bool Renumbering() const { return options_.RenumberFrom.has_value(); }

    // The row's report lines name its channel once it has one.
    void ImportRow(const QStringList& row, int rowNumber) {
        reader_.SetRow(row);
        int n = 0;
        try {
            if (!Renumbering()) {
                n = LocationChannel();
                named_.insert(n);
                if (writtenBy_.contains(n))
                    SkipRow(messages_.CsvTwice.arg(writtenBy_.value(n)));
            }
            const TRowPlan plan = reader_.Read();
            if (Renumbering())
                n = NextChannel();
            Store(n, plan, rowNumber);
        } catch (const TRowSkipped& skipped) {
            result_.Lines.append(RowLine(rowNumber, n, skipped.Reason));
        }
    }

    int LocationChannel() const {
        bool ok = false;
        const QString location = reader_.Cell(cLocation);
        const int n = location.toInt(&ok);
        if (!ok || n < 1 || n > kMemoryChannels)
            SkipRow(messages_.CsvBadLocation.arg(EchoedValue(location),
                                                 QString::number(kMemoryChannels)));
        return n;
    }

    int NextChannel() {
        if (next_ > kMemoryChannels)
            SkipRow(messages_.CsvNoChannel.arg(kMemoryChannels));
        const int n = next_++;
        named_.insert(n);
        return n;
    }

    void Store(int n, const TRowPlan& plan, int rowNumber) {
        WriteChannel(all_, n, plan);
        writtenBy_.insert(n, rowNumber);
        result_.Written.append(n);
        for (const QString& note : StoredNotes(all_, n, plan, messages_))
            result_.Lines.append(RowLine(rowNumber, n, note));
    }

    void ClearUnnamed() {
        for (int n = 1; n <= kMemoryChannels; ++n) {
            if (named_.contains(n) || !ChannelInUse(all_, n))
                continue;
            SetChannelField(all_, n, fcRxFreq, QString());
            result_.Cleared.append(n);
        }
    }

    // A line of the report; channel 0 when the row got none. The texts go in together, so that
    // a "%1" in a value from the file stays as it is.
    QString RowLine(int row, int channel, const QString& text) const {
        if (channel == 0)
            return messages_.CsvRow.arg(QString::number(row), text);
        return messages_.CsvRowChannel.arg(QString::number(row), QString::number(channel), text);
    }

    TALL& all_;
    const TCsvTable& table_;
    const TCsvImportOptions& options_;
    const TLanguage& messages_;
    TRowReader reader_;
    int next_;                  // the channel the next row takes when renumbering
    QHash<int, int> writtenBy_; // channel -> the row that wrote it
    QSet<int> named_;           // channels that a row names, written or skipped
    TCsvImportResult result_;
};

} // namespace

TCsvImportResult ImportChannelCsv(TALL& all, const TCsvTable& table,
                                  const TCsvImportOptions& options, const TLanguage& messages) {
    return TCsvImporter(all, table, options, messages).Run();
}

QString ChannelRanges(const QList<int>& channels) {
    QStringList parts;
    for (qsizetype i = 0; i < channels.size();) {
        qsizetype j = i;
        while (j + 1 < channels.size() && channels[j + 1] == channels[j] + 1)
            ++j;
        parts.append(i == j ? QString::number(channels[i])
                            : FillIn(u"%1-%2", channels[i], channels[j]));
        i = j + 1;
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace kx5n
