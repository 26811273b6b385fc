#pragma once
// The memory channels as rows of texts: what the channel grid shows for a channel, the rules by
// which a typed cell becomes a stored field, and the way rows of texts travel as tab-separated
// text (the clipboard, a spreadsheet) and come back field by field through the same rules.

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace kx5n {

class TALL;

// The grid's columns: the channel number, then one per channel field.
inline constexpr int kGridColumns = 15;
inline constexpr int kColNumber = 0;
inline constexpr int kColRxFreq = 1;
inline constexpr int kColTxFreq = 2;
inline constexpr int kColTxStop = 3;
inline constexpr int kColRxTone = 4;
inline constexpr int kColTxTone = 5;
inline constexpr int kColPower = 6;
inline constexpr int kColWidth = 7;
inline constexpr int kColScan = 8;
inline constexpr int kColCompander = 9;
inline constexpr int kColScrambler = 10;
inline constexpr int kColVox = 11;
inline constexpr int kColBusyLock = 12;
inline constexpr int kColEpilogue = 13;
inline constexpr int kColName = 14;

enum class ColumnKind { Number, RxFreq, TxFreq, List, Tone, Name };

struct TGridColumn {
    ColumnKind Kind;
    int Code;     // the SetChannelField code; -1 for the number column
    int NewValue; // the list position a new channel starts with; -1 for the text columns
};
const std::array<TGridColumn, kGridColumns>& GridColumns();

// The grid window's built-in texts, which a language file may translate: the column captions,
// and for each list column the list that edits it (component name, items, tag as in
// SettingsTable.h). Several columns may share one list.
const std::array<QString, kGridColumns>& GridCaptions();
struct TGridList {
    QString Name;
    QStringList Items;
    int Tag = 0;
};
// The list of column; nullptr for the number, frequency and name columns.
const TGridList* GridList(int column);

// The item texts of each list column, as the lists show them (in the current language); empty
// for the text columns.
using TColumnLists = std::array<QStringList, kGridColumns>;

struct TGridCell {
    QString Shown; // what the cell shows
    QString Value; // list columns: the item position; the number column: "1" when in use
};
using TGridRow = std::array<TGridCell, kGridColumns>;

// The texts of channel n's row; nothing for an empty channel. Decoding normalises the record.
std::optional<TGridRow> ChannelRow(TALL& all, int n, const TColumnLists& lists);

// A typed frequency against the band: the value to store, and why it differs from the text.
struct TFreqEntry {
    enum Verdict { InBand, Above, Below, NotNumber };
    Verdict verdict = InBand;
    double value = 0; // the number, the limit it passed, or the upper limit for a non-number
};
TFreqEntry EnterFreq(const TALL& all, const QString& text);
// A transmit frequency as channel n stores it: rounded on the grid of its receive frequency.
QString TxEntryText(const TALL& all, int n, double mhz);
// A typed name as the radio keeps it: trimmed, its first six characters, upper case.
QString NameEntry(const QString& typed);
// The position of a typed tone in the tone texts: an entry that matches it in any case, else
// the one CheckToneText makes of it; empty is "None". Nothing when the radio has no such tone.
std::optional<int> TonePosition(const QStringList& tones, const QString& typed);

// Makes empty channel n a channel in use: the receive frequency, the transmit frequency equal to
// it, and every list field at its new-channel value, stored field by field.
void StoreNewChannel(TALL& all, int n, const QString& rxText);

// A value that a pasted row could not store as it stood: clamped into the band, cut short, or
// not a list item (the channel then keeps what it had). Stored is what the channel now holds.
struct TPasteNote {
    int Channel = 0;
    int Column = 0;
    QString Typed;
    QString Stored;
};

// Stores one row of texts into channel n as typing them into the grid would. columns gives the
// grid column of each text; the number column is skipped. An empty receive frequency empties the
// channel; an empty list or tone text keeps the field; an empty transmit frequency is the
// receive frequency. Notes are appended in column order.
void PasteChannelRow(TALL& all, int n, const QStringList& texts, const QList<int>& columns,
                     const TColumnLists& lists, QList<TPasteNote>& notes);

// Tab-separated rows as spreadsheets write them: cells in double quotes may hold tabs, line
// breaks and doubled quotes. A final line break adds no row.
QList<QStringList> ParseTsv(const QString& text);
// The same reading for any separator (the tab of the clipboard, the comma of a CSV file). A
// quoted cell that never ends runs to the end of the text; OpenQuoteRow names its row (1 the
// first), 0 when every quoted cell ended.
struct TDelimitedText {
    QList<QStringList> Rows;
    qsizetype OpenQuoteRow = 0;
};
TDelimitedText ParseDelimited(const QString& text, QChar separator);
QString BuildTsv(const QList<QStringList>& rows);
// Rows of texts as delimited text, each row ended by lineEnd: a cell that holds the separator, a
// line break or a quote is quoted, its quotes doubled. CSV and the clipboard's text are both
// written so.
QString BuildDelimited(const QList<QStringList>& rows, QChar separator, QStringView lineEnd);
// True when row holds the captions (in any case, blanks around them ignored).
bool IsCaptionRow(const QStringList& row, const QStringList& captions);

} // namespace kx5n
