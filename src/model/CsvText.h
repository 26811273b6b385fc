#pragma once
// CSV text as spreadsheets write it, whatever its cells mean: the text of a file's bytes, the
// separator its header row uses, its rows of cells and back, and the numbers in its cells.

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kx5n {

class TLanguage;

// RFC 4180 text: fields in double quotes may hold commas, line breaks and doubled quotes. Lines
// end in CR LF on writing; LF, CR LF and CR are read. A final line break adds no row.
QString BuildCsv(const QList<QStringList>& rows);

// The text of a CSV file's bytes: UTF-8 with or without a byte-order mark; UTF-16 when the bytes
// begin with its byte-order mark; Windows-1252 when they are not UTF-8. How bytes that are not
// UTF-8 were read is appended to notes, worded from messages.
QString DecodeCsvText(const QByteArray& bytes, QStringList& notes, const TLanguage& messages);

// How many cells of row name one of columns, in any case, blanks around a cell ignored.
int CountKnownColumns(const QStringList& row, const QStringList& columns);
// The separator of the first row of text (a comma, a semicolon or a tab): the one under which
// that row names the most of columns; a comma when it names none under any.
QChar CsvSeparator(const QString& text, const QStringList& columns);

// The rows of text, blank ones included. Throws Error with a message from messages when the
// text ends inside a quoted field.
QList<QStringList> ParseCsvText(const QString& text, QChar separator, const TLanguage& messages);

// Whether every cell of row is empty or blank.
bool IsBlankRow(const QStringList& row);

// A number in a cell, read in the C locale without group separators; nothing when the text is
// no finite number. With decimalComma a comma in it is its decimal sign ("146,520000").
std::optional<double> CsvNumber(const QString& text, bool decimalComma);

} // namespace kx5n
