#pragma once
// The rows of a channel CSV written into the memory channels, as the grid would write them:
// a row that cannot be carried is skipped whole, and the report says for every row skipped or
// stored otherwise than the file says why.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kx5n {

class TALL;
class TLanguage;
struct TCsvTable;

struct TCsvImportOptions {
    // Rows go to consecutive channels from this one, in file order, instead of to their
    // Location; a skipped row takes no channel.
    std::optional<int> RenumberFrom;
    // Channels that no row of the file names are deleted. A channel that a skipped row names
    // keeps what it holds.
    bool ClearOthers = false;
};

struct TCsvImportResult {
    // One line for every row that was skipped or stored otherwise than the file says, in row
    // order; no line for a row stored as it stands.
    QStringList Lines;
    QList<int> Written; // channels written, ascending
    QList<int> Cleared; // channels deleted by ClearOthers, ascending
};

// Writes the rows into the memory channels of all as one change: when it throws (no Location
// column when not renumbering), all is left exactly as it was. The report and the error are
// worded from messages. Does not set Modified, as no codec operation does.
TCsvImportResult ImportChannelCsv(TALL& all, const TCsvTable& table,
                                  const TCsvImportOptions& options, const TLanguage& messages);

// "3-5, 9" for channels 3, 4, 5 and 9, as a report names the channels written or cleared.
QString ChannelRanges(const QList<int>& channels);

} // namespace kx5n
