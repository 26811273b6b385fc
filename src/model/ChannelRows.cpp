/*
 * Turns memory channels into grid rows of texts and back. ChannelRow decodes a channel and fills
 * each list or tone cell with an item text and its position. EnterFreq, TxEntryText, NameEntry and
 * TonePosition turn a typed cell into the text that SetChannelField stores. PasteChannelRow runs a
 * pasted row through those same helpers: the receive frequency comes first, since it decides
 * whether the channel exists, then each later column in grid order, noting every value not stored
 * as typed. ParseDelimited and BuildDelimited read and write the quoted delimited text that rows
 * travel in, and the column tables are built once as function-local statics.
 */
#include "ChannelRows.h"

#include "Encodings.h"
#include "Errors.h"
#include "ImageCodec.h"
#include "SettingsTable.h"
#include "TALL.h"

#include <algorithm>

namespace kx5n {

namespace {

// The list position a channel holds for a list column's field: the raw bit or the tone index.
int FieldValue(const TChannel& ch, int code) {
    // Only the eleven list and tone codes have a value here; the frequency and name codes fall to
    // 0, and ChannelRow asks only for List and Tone columns.
    switch (code) {
    case fcTxStop:
        return ch.TxStop;
    case fcRxTone:
        return ch.RxTone;
    case fcTxTone:
        return ch.TxTone;
    case fcBusyLock:
        return ch.BusyLock;
    case fcWide:
        return ch.Wide;
    case fcPower:
        return ch.HighPower;
    case fcCompander:
        return ch.Compander;
    case fcScrambler:
        return ch.Scrambler;
    case fcScan:
        return ch.ScanDel;
    case fcEpilogue:
        return ch.Epilogue;
    case fcVox:
        return ch.Vox;
    default:
        return 0;
    }
}

// The first item equal to text ignoring case wins, so with duplicate items the lowest index is
// returned; -1 means no match.
int FindText(const QStringList& items, const QString& text) {
    for (int i = 0; i < items.size(); ++i) {
        if (items.at(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString ReceiveText(const TALL& all, int n) {
    // Reads the receive count straight from bytes 0..2 of channel n's record instead of decoding
    // it; dividing by 100000 gives the MHz value FormatFreq expects.
    const std::size_t at = At(n * kBlockSize);
    return FormatFreq(UnitsToFreq(all.Image[at], all.Image[at + 1], all.Image[at + 2]) / 100000.0);
}

} // namespace

const std::array<TGridColumn, kGridColumns>& GridColumns() {
    // Entry c must describe grid column c, because ChannelRow, StoreNewChannel and PasteCell index
    // this table by the same c as the kCol constants.
    static const std::array<TGridColumn, kGridColumns> columns{{
        {ColumnKind::Number, -1, -1},
        {ColumnKind::RxFreq, fcRxFreq, -1},
        {ColumnKind::TxFreq, fcTxFreq, -1},
        // A new channel: transmit allowed, no tones, high power, wide, left out of the scan,
        // compander, scrambler, VOX and busy lock off, epilogue on.
        {ColumnKind::List, fcTxStop, 1},
        {ColumnKind::Tone, fcRxTone, 0},
        {ColumnKind::Tone, fcTxTone, 0},
        {ColumnKind::List, fcPower, 1},
        {ColumnKind::List, fcWide, 1},
        {ColumnKind::List, fcScan, 1},
        {ColumnKind::List, fcCompander, 1},
        {ColumnKind::List, fcScrambler, 1},
        {ColumnKind::List, fcVox, 1},
        {ColumnKind::List, fcBusyLock, 1},
        {ColumnKind::List, fcEpilogue, 1},
        {ColumnKind::Name, fcName, -1},
    }};
    return columns;
}

std::optional<TGridRow> ChannelRow(TALL& all, int n, const TColumnLists& lists) {
    TChannel ch;
    if (!DecodeChannel(all, n, ch))
        return std::nullopt;
    TGridRow row;
    // The number cell's value is always "1", because a row is only built for a channel that
    // decodes as in use.
    row[kColNumber] = {QString::number(n), QStringLiteral("1")};
    row[kColRxFreq].Shown = FormatFreq(ch.RxFreq);
    row[kColTxFreq].Shown = FormatFreq(ch.TxFreq);
    row[kColName].Shown = ch.Name;
    for (int c = 0; c < kGridColumns; ++c) {
        const TGridColumn& column = GridColumns().at(std::size_t(c));
        if (column.Kind != ColumnKind::List && column.Kind != ColumnKind::Tone)
            continue;
        const int value = FieldValue(ch, column.Code);
        // QList::value gives an empty text for a position past the list, so an out-of-range raw
        // value shows a blank cell while Value still carries the number.
        row.at(std::size_t(c)) = {lists.at(std::size_t(c)).value(value), QString::number(value)};
    }
    return row;
}

TFreqEntry EnterFreq(const TALL& all, const QString& text) {
    double f = 0;
    try {
        // A ConvertError becomes NotNumber carrying the upper limit, so a caller that stores value
        // always gets an in-band number. The upper limit is checked first: with limits 400..480,
        // "500" gives Above/480 and "350" gives Below/400.
        f = ParseDecimal(text.trimmed());
    } catch (const ConvertError&) {
        return {TFreqEntry::NotNumber, all.UpperLimit};
    }
    if (f > all.UpperLimit)
        return {TFreqEntry::Above, all.UpperLimit};
    if (f < all.LowerLimit)
        return {TFreqEntry::Below, all.LowerLimit};
    return {TFreqEntry::InBand, f};
}

QString TxEntryText(const TALL& all, int n, double mhz) {
    const std::size_t at = At(n * kBlockSize);
    // The receive frequency is read from the stored record, so channel n must already hold it;
    // RoundChannelFrequency then places mhz on that channel's grid.
    const double rx = UnitsToFreq(all.Image[at], all.Image[at + 1], all.Image[at + 2]) / 100000.0;
    return FormatFreq(RoundChannelFrequency(all, mhz, rx));
}

QString NameEntry(const QString& typed) {
    // Trimming comes before the cut, so leading blanks never use up any of the kChannelNameLength
    // characters.
    return typed.trimmed().left(kChannelNameLength).toUpper();
}

std::optional<int> TonePosition(const QStringList& tones, const QString& typed) {
    const QString text = typed.trimmed();
    // Empty text maps to position 0, the first of the tone texts.
    if (text.isEmpty())
        return 0;
    int position = FindText(tones, text);
    // On a miss, the text is rewritten by CheckToneText and searched again, still ignoring case.
    if (position < 0)
        position = FindText(tones, CheckToneText(text));
    if (position < 0)
        return std::nullopt;
    return position;
}

void StoreNewChannel(TALL& all, int n, const QString& rxText) {
    // The text that SetChannelField returns for the receive frequency is reused for both frequency
    // columns, so transmit equals the receive value as stored, not the raw text that was typed.
    const QString rx = SetChannelField(all, n, fcRxFreq, rxText);
    // Every field of the row in turn, so that none keeps what the freed record held.
    for (const TGridColumn& column : GridColumns()) {
        switch (column.Kind) {
        case ColumnKind::Number:
            break;
        case ColumnKind::RxFreq:
        case ColumnKind::TxFreq:
            SetChannelField(all, n, column.Code, rx);
            break;
        case ColumnKind::List:
        case ColumnKind::Tone:
            // NewValue is stored as its decimal text. For example, the power list is Low, High, so
            // 1 gives high power.
            SetChannelField(all, n, column.Code, QString::number(column.NewValue));
            break;
        case ColumnKind::Name:
            SetChannelField(all, n, column.Code, QString());
            break;
        }
    }
}

namespace {

void NotePasted(QList<TPasteNote>& notes, int n, int column, const QString& typed) {
    // Stored starts empty; PasteChannelRow fills it from the finished row once every cell is in
    // place.
    notes.append({n, column, typed, QString()});
}

// The receive frequency decides whether there is a channel at all: returns whether channel n
// holds one after it, so that the other cells have a channel to go to.
bool PasteReceiveFrequency(TALL& all, int n, const std::optional<QString>& rx,
                           QList<TPasteNote>& notes) {
    // An absent receive text leaves the channel as it is, and later cells go only to a channel
    // already in use.
    const bool inUse = ChannelInUse(all, n);
    if (!rx)
        return inUse;
    // An empty receive text clears a channel in use and ends the row either way, so the other
    // pasted cells are dropped.
    if (rx->isEmpty()) {
        if (inUse)
            SetChannelField(all, n, fcRxFreq, QString());
        return false;
    }
    // Out-of-band or non-numeric text is still stored, as the clamped value, and then noted. An
    // empty channel first gets every new-channel field, so nothing left in its old record
    // survives.
    const TFreqEntry entry = EnterFreq(all, *rx);
    const QString text = FormatFreq(entry.value);
    if (inUse)
        SetChannelField(all, n, fcRxFreq, text);
    else
        StoreNewChannel(all, n, text);
    if (entry.verdict != TFreqEntry::InBand)
        NotePasted(notes, n, kColRxFreq, *rx);
    return true;
}

// One cell after the receive frequency, as the grid's editor of column c takes typed.
void PasteCell(TALL& all, int n, int c, const QString& typed, const QStringList& items,
               QList<TPasteNote>& notes) {
    const TGridColumn& column = GridColumns().at(std::size_t(c));
    switch (column.Kind) {
    case ColumnKind::Number:
    case ColumnKind::RxFreq:
        break;
    case ColumnKind::TxFreq:
        // Empty text copies the receive frequency as now stored. Typed text is clamped, then
        // rounded on the receive grid, and only the clamping adds a note.
        if (typed.isEmpty()) {
            SetChannelField(all, n, column.Code, ReceiveText(all, n));
        } else {
            const TFreqEntry entry = EnterFreq(all, typed);
            SetChannelField(all, n, column.Code, TxEntryText(all, n, entry.value));
            if (entry.verdict != TFreqEntry::InBand)
                NotePasted(notes, n, c, typed);
        }
        break;
    case ColumnKind::List:
    case ColumnKind::Tone: {
        if (typed.isEmpty())
            break;
        // A list text must equal an item ignoring case, while a tone text may also match through
        // CheckToneText. FindText's -1 is wrapped so both paths meet one test; a miss keeps the
        // field and adds a note.
        const std::optional<int> position = column.Kind == ColumnKind::Tone
                                                ? TonePosition(items, typed)
                                                : std::optional<int>(FindText(items, typed));
        if (position && *position >= 0)
            SetChannelField(all, n, column.Code, QString::number(*position));
        else
            NotePasted(notes, n, c, typed);
        break;
    }
    case ColumnKind::Name: {
        // The name is stored even when it was shortened. A note marks text that was cut short, or
        // that holds a character CanStoreNameChar refuses.
        const QString name = NameEntry(typed);
        SetChannelField(all, n, column.Code, name);
        const bool cut = name != typed.toUpper();
        const bool kept = std::all_of(name.cbegin(), name.cend(), CanStoreNameChar);
        if (cut || !kept)
            NotePasted(notes, n, c, typed);
        break;
    }
    }
}

} // namespace

void PasteChannelRow(TALL& all, int n, const QStringList& texts, const QList<int>& columns,
                     const TColumnLists& lists, QList<TPasteNote>& notes) {
    // Takes the first position of column in columns. A column not pasted, or one whose position
    // lies past the texts, gives nothing, and nothing leaves that field unchanged.
    const auto textOf = [&](int column) -> std::optional<QString> {
        const qsizetype p = columns.indexOf(column);
        if (p < 0 || p >= texts.size())
            return std::nullopt;
        return texts.at(p).trimmed();
    };
    // Notes are gathered locally first, so each one's Stored can be read from the row after all
    // cells are written.
    QList<TPasteNote> rowNotes;
    if (!PasteReceiveFrequency(all, n, textOf(kColRxFreq), rowNotes))
        return;
    // Walking the columns in grid order puts the transmit frequency before the list columns and
    // keeps the notes in column order.
    for (int c = kColTxFreq; c < kGridColumns; ++c) {
        if (const std::optional<QString> typed = textOf(c))
            PasteCell(all, n, c, *typed, lists.at(std::size_t(c)), rowNotes);
    }

    if (rowNotes.isEmpty())
        return;
    // The channel is decoded again to read what each noted cell now shows; if nothing decodes,
    // Stored stays empty.
    const std::optional<TGridRow> row = ChannelRow(all, n, lists);
    for (TPasteNote& pasted : rowNotes) {
        if (row)
            pasted.Stored = row->at(std::size_t(pasted.Column)).Shown;
        notes.append(pasted);
    }
}

// One pass with a quoted flag. A quote opens a quoted cell only as a cell's first character, and
// text after the closing quote joins the same cell: "a""b"x,c reads as the cells a"bx and c.
TDelimitedText ParseDelimited(const QString& text, QChar separator) {
    TDelimitedText parsed;
    QList<QStringList>& rows = parsed.Rows;
    QStringList row;
    QString cell;
    bool quoted = false;
    bool cellStarted = false;
    const auto endCell = [&] {
        row.append(cell);
        cell.clear();
        cellStarted = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c != QLatin1Char('"'))
                cell += c;
            else if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"'))
                cell += text.at(++i);
            else
                quoted = false;
            continue;
        }
        if (c == QLatin1Char('"') && !cellStarted) {
            quoted = true;
            cellStarted = true;
            // Rows are counted from 1. No new quote can open while quoted, so if the text ends
            // inside quotes, this holds the row of that unclosed quote.
            parsed.OpenQuoteRow = rows.size() + 1;
        } else if (c == separator) {
            endCell();
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // CR LF counts as one break, and a lone CR or LF also ends the row; an empty line
            // becomes a row of one empty cell.
            if (c == QLatin1Char('\r') && i + 1 < text.size() &&
                text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            endCell();
            rows.append(row);
            row.clear();
        } else {
            // A quote inside an unquoted cell is kept as it stands, as spreadsheets read it.
            cell += c;
            cellStarted = true;
        }
    }
    if (!quoted)
        parsed.OpenQuoteRow = 0;
    // A last row with no final break is kept. After a final break both tests are false, so no
    // empty row is added, and empty text gives no rows.
    if (cellStarted || !row.isEmpty()) {
        endCell();
        rows.append(row);
    }
    return parsed;
}

QList<QStringList> ParseTsv(const QString& text) {
    return ParseDelimited(text, QLatin1Char('\t')).Rows;
}

QString BuildDelimited(const QList<QStringList>& rows, QChar separator, QStringView lineEnd) {
    QString text;
    for (const QStringList& row : rows) {
        QStringList cells;
        for (QString cell : row) {
            // Quoting only cells that hold the separator, a line break or a quote lets
            // ParseDelimited read every cell back unchanged; for example a"b is written as "a""b".
            if (cell.contains(separator) || cell.contains(QLatin1Char('\n')) ||
                cell.contains(QLatin1Char('\r')) || cell.contains(QLatin1Char('"'))) {
                cell.replace(QLatin1Char('"'), QStringLiteral("\"\""));
                cell = QLatin1Char('"') + cell + QLatin1Char('"');
            }
            cells << cell;
        }
        text += cells.join(separator);
        text += lineEnd;
    }
    return text;
}

QString BuildTsv(const QList<QStringList>& rows) {
    return BuildDelimited(rows, QLatin1Char('\t'), u"\n");
}

bool IsCaptionRow(const QStringList& row, const QStringList& captions) {
    // A single cell never counts as a caption row, and a row may stop short of the captions but
    // not run past them.
    if (row.size() < 2 || row.size() > captions.size())
        return false;
    for (qsizetype i = 0; i < row.size(); ++i) {
        if (row.at(i).trimmed().compare(captions.at(i).trimmed(), Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

const std::array<QString, kGridColumns>& GridCaptions() {
    // The captions follow the kCol order, one per column.
    static const std::array<QString, kGridColumns> captions = {
        QStringLiteral("No."),       QStringLiteral("RX Frequency"), QStringLiteral("TX Frequency"),
        QStringLiteral("TX Stop"),   QStringLiteral("QT/DQT Dec"),   QStringLiteral("QT/DQT Enc"),
        QStringLiteral("TX Power"),  QStringLiteral("W/N"),          QStringLiteral("Scan Add"),
        QStringLiteral("Compander"), QStringLiteral("Scrambler"),    QStringLiteral("Vox"),
        QStringLiteral("Busy Lock"), QStringLiteral("Epilogue"),     QStringLiteral("Name"),
    };
    return captions;
}

const TGridList* GridList(int column) {
    // Item order fixes the stored position, with the first item at 0. Columns that share a list
    // get the same pointer: compander and scrambler share cxHave, VOX and busy lock share cxBclo,
    // and both tone columns share cxQT.
    const QStringList yesNo = {QStringLiteral("Yes"), QStringLiteral("No")};
    // Only "None" is a word among the tones; they read alike in every language.
    static const TGridList tones{QStringLiteral("cxQT"), ToneTexts(), kTagFirstOnly};
    static const TGridList lists[] = {
        {QStringLiteral("cxYesNo"), yesNo},
        {QStringLiteral("cxPower"), {QStringLiteral("Low"), QStringLiteral("High")}},
        {QStringLiteral("cxWn"), {QStringLiteral("Narrow"), QStringLiteral("Wide")}},
        {QStringLiteral("cxScan"), {QStringLiteral("Add"), QStringLiteral("Del")}},
        {QStringLiteral("cxHave"), yesNo},
        {QStringLiteral("cxBclo"), yesNo},
        {QStringLiteral("cxTxRev"), {QStringLiteral("Off"), QStringLiteral("On")}},
    };
    switch (column) {
    case kColTxStop:
        return &lists[0];
    case kColRxTone:
    case kColTxTone:
        return &tones;
    case kColPower:
        return &lists[1];
    case kColWidth:
        return &lists[2];
    case kColScan:
        return &lists[3];
    case kColCompander:
    case kColScrambler:
        return &lists[4];
    case kColVox:
    case kColBusyLock:
        return &lists[5];
    case kColEpilogue:
        return &lists[6];
    default:
        return nullptr;
    }
}

} // namespace kx5n
