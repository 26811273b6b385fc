#pragma once
// The memory channels as the channel CSV that radio programming tools exchange: a header row and
// one row per channel, with the common columns and six of our own. Export writes the channels in
// use; import writes the rows back through the channel codec as the grid would, skipping whole
// any row it cannot carry, and says for every row it skipped or changed why. Numbers that export
// writes have a '.' decimal point, whatever the user's locale.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kx5n {

class TALL;

// The columns that export writes, in their order.
const QStringList& ChannelCsvColumns();

// RFC 4180 text: fields in double quotes may hold commas, line breaks and doubled quotes. Lines
// end in CR LF on writing; LF, CR LF and CR are read. A final line break adds no row.
QString BuildCsv(const QList<QStringList>& rows);

// A CSV file read as rows of texts. Row numbers count from 1, the header being row 1, as a
// spreadsheet numbers them.
struct TCsvTable {
    QStringList Header;
    QList<QStringList> Rows; // the rows after the header, blank ones included
    // The separator the header row uses: a comma, a semicolon or a tab. With any but the comma
    // a comma in a number is its decimal sign.
    QChar Separator = QLatin1Char(',');
    // What was assumed in reading the file (an encoding other than UTF-8), for the user.
    QStringList Notes;
};
// UTF-8 with or without a byte-order mark; UTF-16 when the file begins with its byte-order mark;
// Windows-1252 when it is not UTF-8. Throws Error with a message from the message table when the
// bytes hold no header row, end inside a quoted field, have a header that names no known column
// (the message shows it), or have no Frequency column.
TCsvTable ParseChannelCsv(const QByteArray& bytes);
// Whether the rows name their channels (a Location column); without one they can only go to
// consecutive channels.
bool HasLocationColumn(const TCsvTable& table);

// The channels in use of all as CSV rows (the header first), in channel order. all is decoded on
// a copy, so it is left as it is.
QList<QStringList> ChannelCsvRows(const TALL& all);
// The same as the bytes of a file: UTF-8 without a byte-order mark.
QByteArray ExportChannelCsv(const TALL& all);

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
// column when not renumbering), all is left exactly as it was. Does not set Modified, as no
// codec operation does.
TCsvImportResult ImportChannelCsv(TALL& all, const TCsvTable& table,
                                  const TCsvImportOptions& options);

// "3-5, 9" for channels 3, 4, 5 and 9.
QString ChannelRanges(const QList<int>& channels);

} // namespace kx5n
