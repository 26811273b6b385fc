#include "ChannelCsv.h"

#include "CsvColumns.h"
#include "CsvText.h"
#include "Encodings.h"
#include "Errors.h"
#include "ImageCodec.h"
#include "MessageText.h"
#include "TALL.h"
#include "TLanguage.h"
#include "ToneText.h"

namespace kx5n {

namespace {

constexpr qsizetype kHeaderCellsShown = 8; // a header in a message: its first cells

// The header as it was read, cell by cell, for a message; a huge cell must not flood it.
QString HeaderAsRead(const QStringList& header) {
    QStringList cells;
    for (const QString& cell : header.mid(0, kHeaderCellsShown))
        cells.append(QLatin1Char('"') + EchoedValue(cell) + QLatin1Char('"'));
    if (header.size() > kHeaderCellsShown)
        cells.append(QString(QChar(kEllipsis)));
    return cells.join(QStringLiteral(", "));
}

bool HasColumn(const TCsvTable& table, int column) {
    return CsvColumnIndex(table.Header).at(std::size_t(column)) >= 0;
}

// A shift without an offset transmits on the receive frequency, as a simplex channel does.
bool Shifted(const TChannel& ch) {
    return (ch.Shift == 1 || ch.Shift == 2) && To10Hz(ch.Offset) != 0;
}

// Channel n, decoded into ch, as export writes its row.
QStringList ChannelRow(const TALL& all, int n, const TChannel& ch) {
    QStringList row;
    row.resize(kCsvColumnCount);
    const auto cell = [&row](int column) -> QString& { return row[column]; };
    cell(cLocation) = QString::number(n);
    QString name = ch.Name;
    while (name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    cell(cName) = name;
    cell(cFrequency) = CsvMHzText(To10Hz(ch.RxFreq));
    const bool shifted = Shifted(ch);
    cell(cDuplex) = !shifted        ? QString()
                    : ch.Shift == 1 ? QStringLiteral("+")
                                    : QStringLiteral("-");
    cell(cOffset) = CsvMHzText(shifted ? To10Hz(ch.Offset) : 0);
    const TToneCells tones = CsvToneCells(ch.TxTone, ch.RxTone);
    cell(cTone) = tones.Tone;
    cell(cRToneFreq) = tones.RTone;
    cell(cCToneFreq) = tones.CTone;
    cell(cDtcsCode) = tones.Dtcs;
    cell(cDtcsPolarity) = tones.Polarity;
    cell(cRxDtcsCode) = tones.RxDtcs;
    cell(cCrossMode) = tones.Cross;
    cell(cMode) = ch.Wide ? QStringLiteral("FM") : QStringLiteral("NFM");
    cell(cTStep) = CsvStepText(ChannelGrid(all, n));
    cell(cSkip) = ch.ScanDel ? QStringLiteral("S") : QString();
    cell(cPower) = ch.HighPower ? QStringLiteral("High") : QStringLiteral("Low");
    for (const TFlagColumn& flag : FlagColumns())
        cell(flag.Column) = QLatin1String(flag.Items.at(ch.*flag.Field ? 1U : 0U));
    return row;
}

} // namespace

TCsvTable ParseChannelCsv(const QByteArray& bytes, const TLanguage& messages) {
    TCsvTable table;
    const QString text = DecodeCsvText(bytes, table.Notes, messages);
    table.Separator = CsvSeparator(text, ChannelCsvColumns());
    QList<QStringList> rows = ParseCsvText(text, table.Separator, messages);
    if (rows.isEmpty() || IsBlankRow(rows.first()))
        throw Error(messages.CsvNoHeader);
    table.Header = rows.takeFirst();
    table.Rows = rows;
    if (CountKnownColumns(table.Header, ChannelCsvColumns()) == 0)
        throw Error(messages.CsvNoKnownColumn.arg(HeaderAsRead(table.Header)));
    // Without frequencies there are no channels to import, whatever else the file holds.
    if (!HasColumn(table, cFrequency))
        throw Error(messages.CsvNoColumn.arg(CsvColumnName(cFrequency)));
    return table;
}

bool HasLocationColumn(const TCsvTable& table) {
    return HasColumn(table, cLocation);
}

QList<QStringList> ChannelCsvRows(const TALL& all) {
    // Decoding normalises records; the configuration shown stays as it is.
    TALL copy = all;
    QList<QStringList> rows{ChannelCsvColumns()};
    for (int n = 1; n <= kMemoryChannels; ++n) {
        TChannel ch;
        if (DecodeChannel(copy, n, ch))
            rows.append(ChannelRow(copy, n, ch));
    }
    return rows;
}

QByteArray ExportChannelCsv(const TALL& all) {
    return BuildCsv(ChannelCsvRows(all)).toUtf8();
}

} // namespace kx5n
