/*
 * Fixes the order and titles of the channel CSV columns, finds where each sits in a file's header
 * row, lists the flag columns with the channel member and the two texts each uses, and formats
 * frequencies and steps for export.
 */
#include "CsvColumns.h"

#include "Encodings.h"
#include "ImageCodec.h"

namespace kx5n {

namespace {

constexpr int kFreqDecimals = 6;

} // namespace

const QStringList& ChannelCsvColumns() {
    static const QStringList columns = {
        QStringLiteral("Location"),     QStringLiteral("Name"),       QStringLiteral("Frequency"),
        QStringLiteral("Duplex"),       QStringLiteral("Offset"),     QStringLiteral("Tone"),
        QStringLiteral("rToneFreq"),    QStringLiteral("cToneFreq"),  QStringLiteral("DtcsCode"),
        QStringLiteral("DtcsPolarity"), QStringLiteral("RxDtcsCode"), QStringLiteral("CrossMode"),
        QStringLiteral("Mode"),         QStringLiteral("TStep"),      QStringLiteral("Skip"),
        QStringLiteral("Power"),        QStringLiteral("Comment"),    QStringLiteral("URCALL"),
        QStringLiteral("RPT1CALL"),     QStringLiteral("RPT2CALL"),   QStringLiteral("DVCODE"),
        QStringLiteral("TxStop"),       QStringLiteral("BusyLock"),   QStringLiteral("Compander"),
        QStringLiteral("Scrambler"),    QStringLiteral("Vox"),        QStringLiteral("Epilogue"),
    };
    return columns;
}

QString CsvColumnName(int column) {
    // column must lie in 0..kCsvColumnCount-1.
    return ChannelCsvColumns().at(column);
}

// Each known column takes the position of the first header cell matching its title, ignoring case
// and surrounding spaces; later matches are ignored and unmatched columns stay -1. Header "
// frequency", "Name" gives Frequency 0, Name 1, Location -1.
TCsvColumnIndex CsvColumnIndex(const QStringList& header) {
    TCsvColumnIndex index{};
    index.fill(-1);
    for (int c = 0; c < kCsvColumnCount; ++c) {
        for (qsizetype i = 0; i < header.size(); ++i) {
            if (header.at(i).trimmed().compare(CsvColumnName(c), Qt::CaseInsensitive) == 0) {
                index.at(std::size_t(c)) = i;
                break;
            }
        }
    }
    return index;
}

const std::array<TFlagColumn, kFlagColumnCount>& FlagColumns() {
    // Every flag lists its two texts in the same positions, so Epilogue's pair reads Off then On
    // where the others read Yes then No.
    static const std::array<TFlagColumn, kFlagColumnCount> columns = {{
        {cTxStop, fcTxStop, &TChannel::TxStop, {"Yes", "No"}},
        {cBusyLock, fcBusyLock, &TChannel::BusyLock, {"Yes", "No"}},
        {cCompander, fcCompander, &TChannel::Compander, {"Yes", "No"}},
        {cScrambler, fcScrambler, &TChannel::Scrambler, {"Yes", "No"}},
        {cVox, fcVox, &TChannel::Vox, {"Yes", "No"}},
        {cEpilogue, fcEpilogue, &TChannel::Epilogue, {"Off", "On"}},
    }};
    return columns;
}

QString CsvMHzText(qint64 counts10Hz) {
    // A count of 10 Hz steps becomes MHz with six decimals: 14550000 counts gives 145.500000.
    return QString::number(double(counts10Hz) / k10HzCountsPerMHz, 'f', kFreqDecimals);
}

QString CsvStepText(int grid) {
    // Any grid other than kGrid5k is written as 6.25.
    return grid == kGrid5k ? QStringLiteral("5.00") : QStringLiteral("6.25");
}

} // namespace kx5n
