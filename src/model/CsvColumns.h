#pragma once
// The columns of the channel CSV, which export writes and import looks up by name: the common
// ones that radio programming tools exchange, then six of our own for the channel's flags.

#include "TALL.h"

#include <QString>
#include <QStringList>

#include <array>

namespace kx5n {

// The columns, in the order export writes them.
enum CsvColumn {
    cLocation,
    cName,
    cFrequency,
    cDuplex,
    cOffset,
    cTone,
    cRToneFreq,
    cCToneFreq,
    cDtcsCode,
    cDtcsPolarity,
    cRxDtcsCode,
    cCrossMode,
    cMode,
    cTStep,
    cSkip,
    cPower,
    cComment,
    cUrCall,
    cRpt1Call,
    cRpt2Call,
    cDvCode,
    cTxStop,
    cBusyLock,
    cCompander,
    cScrambler,
    cVox,
    cEpilogue,
    kCsvColumnCount
};

// The names of the columns, in the order export writes them.
const QStringList& ChannelCsvColumns();
QString CsvColumnName(int column);

// Where each column stands in a header row: the first cell that names it, in any case, blanks
// around it ignored; -1 for a column the header does not name.
using TCsvColumnIndex = std::array<qsizetype, kCsvColumnCount>;
TCsvColumnIndex CsvColumnIndex(const QStringList& header);

// One of our six columns: the channel flag, its SetChannelField code and the grid's texts for
// raw bit 0 and 1.
struct TFlagColumn {
    int Column;
    int Code;
    quint8 TChannel::*Field;
    std::array<const char*, 2> Items;
};
inline constexpr std::size_t kFlagColumnCount = 6;
const std::array<TFlagColumn, kFlagColumnCount>& FlagColumns();

// Import reads frequencies in whole 10 Hz counts, the unit the codec rounds to.
inline constexpr double k10HzCountsPerMHz = 100000.0;
// A frequency in 10 Hz counts as the Frequency and Offset columns write it: MHz to six
// decimals, with a '.' whatever the user's locale.
QString CsvMHzText(qint64 counts10Hz);
// A channel's grid, kGrid5k or kGrid6k25, as the TStep column writes it.
QString CsvStepText(int grid);

} // namespace kx5n
