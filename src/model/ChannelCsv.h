#pragma once
// The memory channels as the channel CSV that radio programming tools exchange: reading a file
// into a table of cells that names its columns, and export, which writes a header row and one
// row per channel in use. Numbers that export writes have a '.' decimal point, whatever the
// user's locale. CsvImport writes a table's rows into the channels.

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

namespace kx5n {

class TALL;
class TLanguage;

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
// Windows-1252 when it is not UTF-8. Throws Error with a message from messages when the bytes
// hold no header row, end inside a quoted field, have a header that names no known column (the
// message shows it), or have no Frequency column. The notes are worded from messages too.
TCsvTable ParseChannelCsv(const QByteArray& bytes, const TLanguage& messages);
// Whether the rows name their channels (a Location column); without one they can only go to
// consecutive channels.
bool HasLocationColumn(const TCsvTable& table);

// The channels in use of all as CSV rows (the header first), in channel order. all is decoded on
// a copy, so it is left as it is.
QList<QStringList> ChannelCsvRows(const TALL& all);
// The same as the bytes of a file: UTF-8 without a byte-order mark.
QByteArray ExportChannelCsv(const TALL& all);

} // namespace kx5n
