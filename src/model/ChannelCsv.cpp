#include "ChannelCsv.h"

#include "ChannelRows.h"
#include "ConfigState.h"
#include "Encodings.h"
#include "Errors.h"
#include "Globals.h"
#include "ImageCodec.h"
#include "MessageText.h"
#include "TALL.h"

#include <QHash>
#include <QLocale>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace kx5n {

namespace {

// The columns, in the order export writes them: the common ones, then six of ours.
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

constexpr int kFirstCtcss = 1;
constexpr int kLastCtcss = 50;
constexpr int kFirstDcs = 51;
constexpr int kFirstInvertedDcs = 157;
constexpr int kDcsCodes = 106;
constexpr int kDcsDigits = 3;
constexpr int kFreqDecimals = 6;
constexpr int kToneDecimals = 1;
constexpr double kLowPowerWatts = 3.0;     // a wattage below this is the radio's low power
constexpr qsizetype kHeaderCellsShown = 8; // a header in a message: its first cells
const QByteArray kUtf16LeBom("\xFF\xFE");
const QByteArray kUtf16BeBom("\xFE\xFF");
// The separators a header row may use: the comma first, as export writes it.
constexpr std::array<char16_t, 3> kSeparators = {u',', u';', u'\t'};

// TStep in hundredths of a kHz: the steps that name the 6.25 kHz grid; any positive multiple of
// 5 kHz names the 5 kHz grid.
constexpr std::array<qint64, 2> kSixKhzSteps = {625, 1250};
constexpr qint64 kFiveKhzStep = 500;
const QString kFiveKhzText = QStringLiteral("5.00");
const QString kSixKhzText = QStringLiteral("6.25");

// What the unused tone columns hold, so that every row has every cell.
const QString kDefaultCtcss = QStringLiteral("88.5");
const QString kDefaultDcs = QStringLiteral("023");
const QString kDefaultPolarity = QStringLiteral("NN");
const QString kDefaultCross = QStringLiteral("Tone->Tone");
const QString kToneWord = QStringLiteral("Tone");
const QString kDcsWord = QStringLiteral("DTCS");
const QString kCrossArrow = QStringLiteral("->");

// The six columns of our own: the channel flag, its SetChannelField code and the grid's texts
// for raw bit 0 and 1.
struct TFlagColumn {
    int Column;
    int Code;
    quint8 TChannel::*Field;
    std::array<const char*, 2> Items;
};
const std::array<TFlagColumn, 6> kFlagColumns = {{
    {cTxStop, fcTxStop, &TChannel::TxStop, {"Yes", "No"}},
    {cBusyLock, fcBusyLock, &TChannel::BusyLock, {"Yes", "No"}},
    {cCompander, fcCompander, &TChannel::Compander, {"Yes", "No"}},
    {cScrambler, fcScrambler, &TChannel::Scrambler, {"Yes", "No"}},
    {cVox, fcVox, &TChannel::Vox, {"Yes", "No"}},
    {cEpilogue, fcEpilogue, &TChannel::Epilogue, {"Off", "On"}},
}};

QString Column(int column) {
    return ChannelCsvColumns().at(column);
}

// Numbers in the file are written and read in the C locale, never with group separators.
QLocale CsvLocale() {
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return c;
}

// Where the separator is not a comma a comma in a number is the decimal sign ("146,520000"), as
// the spreadsheets that write such files put it.
QString DecimalPoint(const QString& text, bool decimalComma) {
    return decimalComma ? QString(text).replace(QLatin1Char(','), QLatin1Char('.')) : text;
}

std::optional<double> CsvNumber(const QString& text) {
    bool ok = false;
    const double v = CsvLocale().toDouble(text, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString CountsText(qint64 counts10Hz) {
    return QString::number(double(counts10Hz) / 100000.0, 'f', kFreqDecimals);
}

QString MHzText(double mhz) {
    return CountsText(To10Hz(mhz));
}

// A value from the file as a message repeats it: a huge cell must not flood the report.
QString Echo(const QString& text) {
    return EchoedValue(text);
}

// ---- Tones ------------------------------------------------------------------------------

enum class ToneKind { None, Ctcss, Dcs };

ToneKind KindOf(int index) {
    if (index >= kFirstCtcss && index <= kLastCtcss)
        return ToneKind::Ctcss;
    if (index >= kFirstDcs && index < kFirstDcs + 2 * kDcsCodes)
        return ToneKind::Dcs;
    return ToneKind::None;
}

// The tone list is the one table of tones; its CTCSS texts follow the locale, as ParseDecimal
// does, and its DCS texts are "D" + three digits + a polarity letter.
double CtcssHz(int index) {
    return ParseDecimal(ToneTexts().at(index));
}

QString CtcssText(int index) {
    return QString::number(CtcssHz(index), 'f', kToneDecimals);
}

QString DcsDigits(int index) {
    return ToneTexts().at(kFirstDcs + (index - kFirstDcs) % kDcsCodes).mid(1, kDcsDigits);
}

QChar PolarityLetter(int index) {
    return QLatin1Char(index >= kFirstInvertedDcs ? 'R' : 'N');
}

// A CTCSS text to one decimal ("88.5", "100"); nothing when the radio has no such tone.
std::optional<int> FindCtcss(const QString& text) {
    const std::optional<double> hz = CsvNumber(text);
    if (!hz)
        return std::nullopt;
    const double tenths = *hz * 10;
    const qint64 wanted = RoundHalfAway(tenths);
    if (std::fabs(tenths - double(wanted)) > 1e-6)
        return std::nullopt;
    for (int i = kFirstCtcss; i <= kLastCtcss; ++i) {
        if (RoundHalfAway(CtcssHz(i) * 10) == wanted)
            return i;
    }
    return std::nullopt;
}

// A DCS code of up to three digits, optionally after a "D"; letter N normal, R inverted.
std::optional<int> FindDcs(const QString& text, QChar letter) {
    QString digits = text;
    if (digits.startsWith(QLatin1Char('D'), Qt::CaseInsensitive))
        digits.remove(0, 1);
    if (digits.isEmpty() || digits.size() > kDcsDigits)
        return std::nullopt;
    for (QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    digits = digits.rightJustified(kDcsDigits, QLatin1Char('0'));
    const int first = letter == QLatin1Char('R') ? kFirstInvertedDcs : kFirstDcs;
    for (int i = first; i < first + kDcsCodes; ++i) {
        if (DcsDigits(i) == digits)
            return i;
    }
    return std::nullopt;
}

struct TToneCells {
    QString Tone;
    QString RTone = kDefaultCtcss;
    QString CTone = kDefaultCtcss;
    QString Dtcs = kDefaultDcs;
    QString Polarity = kDefaultPolarity;
    QString RxDtcs = kDefaultDcs;
    QString Cross = kDefaultCross;
};

QString SideWord(ToneKind kind) {
    switch (kind) {
    case ToneKind::Ctcss:
        return kToneWord;
    case ToneKind::Dcs:
        return kDcsWord;
    case ToneKind::None:
        break;
    }
    return QString();
}

// tx is the encode (transmit) tone, rx the decode (receive) tone.
TToneCells ToneCells(int tx, int rx) {
    TToneCells cells;
    const ToneKind t = KindOf(tx);
    const ToneKind r = KindOf(rx);
    if (t == ToneKind::None && r == ToneKind::None)
        return cells;
    if (t == ToneKind::Ctcss && r == ToneKind::None) {
        cells.Tone = QStringLiteral("Tone");
        cells.RTone = CtcssText(tx);
        return cells;
    }
    if (t == ToneKind::Ctcss && tx == rx) {
        cells.Tone = QStringLiteral("TSQL");
        cells.RTone = cells.CTone = CtcssText(tx);
        return cells;
    }
    if (t == ToneKind::Dcs && r == ToneKind::Dcs && DcsDigits(tx) == DcsDigits(rx)) {
        cells.Tone = QStringLiteral("DTCS");
        cells.Dtcs = cells.RxDtcs = DcsDigits(tx);
        cells.Polarity = QString(PolarityLetter(tx)) + PolarityLetter(rx);
        return cells;
    }
    cells.Tone = QStringLiteral("Cross");
    cells.Cross = SideWord(t) + kCrossArrow + SideWord(r);
    if (t == ToneKind::Ctcss)
        cells.RTone = CtcssText(tx);
    if (t == ToneKind::Dcs)
        cells.Dtcs = DcsDigits(tx);
    if (r == ToneKind::Ctcss)
        cells.CTone = CtcssText(rx);
    if (r == ToneKind::Dcs)
        cells.RxDtcs = DcsDigits(rx);
    cells.Polarity = QString(t == ToneKind::Dcs ? PolarityLetter(tx) : QLatin1Char('N')) +
                     (r == ToneKind::Dcs ? PolarityLetter(rx) : QLatin1Char('N'));
    return cells;
}

// ---- Reading ----------------------------------------------------------------------------

// Windows-1252 differs from Latin-1 in 0x80..0x9F; the five bytes it leaves undefined keep their
// Latin-1 control characters.
constexpr std::array<char16_t, 32> kWindows1252High = {
    u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F',
    u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178',
};
constexpr uchar kWindows1252HighFirst = 0x80;

QString FromWindows1252(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = uchar(c);
        const bool high = b >= kWindows1252HighFirst && b < kWindows1252HighFirst + 32;
        text += high ? QChar(kWindows1252High.at(b - kWindows1252HighFirst)) : QChar(b);
    }
    return text;
}

// The file's text. Spreadsheets on Windows save in the ANSI code page unless told otherwise, and
// some save UTF-16 with a byte-order mark; how a file that is not UTF-8 was read goes to notes.
QString DecodeCsvText(const QByteArray& bytes, QStringList& notes) {
    if (bytes.startsWith(kUtf16LeBom) || bytes.startsWith(kUtf16BeBom)) {
        QStringDecoder decoder(bytes.startsWith(kUtf16LeBom) ? QStringDecoder::Utf16LE
                                                             : QStringDecoder::Utf16BE,
                               QStringDecoder::Flag::Stateless);
        notes.append(gLanguage.CsvReadAs.arg(QStringLiteral("UTF-16")));
        return decoder.decode(bytes.mid(kUtf16LeBom.size()));
    }
    const QByteArray body = bytes.startsWith(kUtf8Bom) ? bytes.mid(kUtf8Bom.size()) : bytes;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(body);
    if (!decoder.hasError())
        return text;
    notes.append(gLanguage.CsvReadAs.arg(QStringLiteral("Windows-1252")));
    return FromWindows1252(body);
}

// The text of the first row: up to the first line break outside a quoted field.
QString FirstRow(const QString& text) {
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && (c == QLatin1Char('\n') || c == QLatin1Char('\r')))
            return text.left(i);
    }
    return text;
}

int KnownColumns(const QStringList& header) {
    int known = 0;
    for (const QString& cell : header) {
        if (ChannelCsvColumns().contains(cell.trimmed(), Qt::CaseInsensitive))
            ++known;
    }
    return known;
}

// The separator under which the header names the most known columns; a comma when none does.
QChar HeaderSeparator(const QString& text) {
    const QString header = FirstRow(text);
    QChar best = QChar(kSeparators.front());
    int bestKnown = 0;
    for (const char16_t separator : kSeparators) {
        const int known = KnownColumns(ParseDelimited(header, QChar(separator)).Rows.value(0));
        if (known > bestKnown) {
            best = QChar(separator);
            bestKnown = known;
        }
    }
    return best;
}

// The header as it was read, cell by cell, for a message.
QString HeaderAsRead(const QStringList& header) {
    QStringList cells;
    for (const QString& cell : header.mid(0, kHeaderCellsShown))
        cells.append(QLatin1Char('"') + Echo(cell) + QLatin1Char('"'));
    if (header.size() > kHeaderCellsShown)
        cells.append(QString(QChar(kEllipsis)));
    return cells.join(QStringLiteral(", "));
}

QList<QStringList> ParseCsvText(const QString& text, QChar separator) {
    TDelimitedText parsed = ParseDelimited(text, separator);
    // The rest of the file would be one cell: what the writer meant cannot be known.
    if (parsed.OpenQuoteRow > 0)
        throw Error(gLanguage.CsvOpenQuote.arg(parsed.OpenQuoteRow));
    return parsed.Rows;
}

bool IsBlank(const QStringList& row) {
    for (const QString& cell : row) {
        if (!cell.trimmed().isEmpty())
            return false;
    }
    return true;
}

// ---- Import -----------------------------------------------------------------------------

QString WithoutTrailingBlanks(QString text) {
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

// A name as the record keeps it: its first six characters in upper case, a blank for each the
// radio cannot show, no trailing blanks (they are not significant, and export drops them).
QString StoredName(const QString& name) {
    QString stored = name.left(kChannelNameLength).toUpper();
    for (QChar& c : stored) {
        if (!CanStoreNameChar(c))
            c = QLatin1Char(' ');
    }
    return WithoutTrailingBlanks(stored);
}

// Why a row is skipped whole; thrown while the row is read, before anything is written.
struct TRowSkipped {
    QString Reason;
};

[[noreturn]] void Skip(const QString& reason) {
    throw TRowSkipped{reason};
}

[[noreturn]] void SkipValue(int column, const QString& text, const QString& choices) {
    Skip(gLanguage.CsvUnknownValue.arg(Column(column), Echo(text), choices));
}

// One row as the channel will hold it.
struct TRowPlan {
    qint64 Rx = 0; // 10 Hz counts
    qint64 Tx = 0;
    QString RxTyped;
    QString TxTyped;
    int RxTone = 0;
    int TxTone = 0;
    quint8 Wide = 1;
    quint8 HighPower = 1;
    quint8 ScanDel = 0;
    std::array<quint8, kFlagColumns.size()> Flags{};
    QString Name;
    int Grid = kGridEither; // the grid TStep names; either when it names none
    QString StepTyped;
    QStringList Notes; // values stored otherwise than the row says, in column order
};

class TRowReader {
public:
    TRowReader(const TALL& all, const TCsvTable& table)
        : all_(all), decimalComma_(table.Separator != QLatin1Char(',')) {
        index_.fill(-1);
        for (int c = 0; c < kCsvColumnCount; ++c) {
            for (qsizetype i = 0; i < table.Header.size(); ++i) {
                if (table.Header.at(i).trimmed().compare(Column(c), Qt::CaseInsensitive) == 0) {
                    index_.at(std::size_t(c)) = i;
                    break;
                }
            }
        }
    }

    bool Has(int column) const { return index_.at(std::size_t(column)) >= 0; }

    void SetRow(const QStringList& row) { row_ = &row; }

    // A missing column and an empty cell both read as empty: the column's default.
    QString Cell(int column) const { return RawCell(column).trimmed(); }

    TRowPlan Read() const {
        TRowPlan plan;
        plan.RxTyped = Cell(cFrequency);
        plan.Rx = Frequency(cFrequency, plan.RxTyped);
        if (!InBand(plan.Rx))
            Skip(gLanguage.CsvRxOutside.arg(Echo(plan.RxTyped), all_.BandText));
        ReadDuplex(plan);
        ReadMode(plan);
        ReadTones(plan);
        ReadFlags(plan);
        ReadStep(plan);
        ReadSkip(plan);
        ReadPower(plan);
        plan.Name = Name();
        return plan;
    }

private:
    QString RawCell(int column) const {
        const qsizetype i = index_.at(std::size_t(column));
        return i < 0 ? QString() : row_->value(i);
    }

    std::optional<double> Number(const QString& text) const {
        return CsvNumber(DecimalPoint(text, decimalComma_));
    }

    // Leading blanks are part of a name: people centre short names on the display.
    QString Name() const { return WithoutTrailingBlanks(RawCell(cName)); }

    qint64 Frequency(int column, const QString& text) const {
        if (text.isEmpty())
            Skip(gLanguage.CsvEmpty.arg(Column(column)));
        const std::optional<double> mhz = Number(text);
        if (!mhz)
            Skip(gLanguage.CsvNotNumber.arg(Column(column), Echo(text)));
        return To10Hz(*mhz);
    }

    bool InBand(qint64 counts) const {
        return counts >= To10Hz(all_.LowerLimit) && counts <= To10Hz(all_.UpperLimit);
    }

    void ReadDuplex(TRowPlan& plan) const {
        const QString duplex = Cell(cDuplex);
        const QString offset = Cell(cOffset);
        const qint64 maxOffset = To10Hz(kMaxOffsetMHz);
        const QString maxText = QString::number(kMaxOffsetMHz, 'f', 0);
        plan.Tx = plan.Rx;
        if (duplex.isEmpty())
            return;
        if (duplex == QLatin1String("+") || duplex == QLatin1String("-")) {
            const std::optional<double> mhz =
                offset.isEmpty() ? std::optional<double>(0) : Number(offset);
            const qint64 counts = mhz ? To10Hz(*mhz) : -1;
            if (counts < 0 || counts > maxOffset)
                Skip(gLanguage.CsvBadOffset.arg(Echo(offset), maxText));
            plan.Tx = duplex == QLatin1String("+") ? plan.Rx + counts : plan.Rx - counts;
            plan.TxTyped = CountsText(plan.Tx);
        } else if (duplex.compare(QLatin1String("split"), Qt::CaseInsensitive) == 0) {
            plan.Tx = Frequency(cOffset, offset);
            plan.TxTyped = offset;
            if (InBand(plan.Tx) && std::llabs(plan.Tx - plan.Rx) > maxOffset)
                Skip(gLanguage.CsvOffsetTooLarge.arg(CountsText(std::llabs(plan.Tx - plan.Rx)),
                                                     maxText));
        } else if (duplex.compare(QLatin1String("off"), Qt::CaseInsensitive) == 0) {
            plan.TxTyped.clear();
            return;
        } else {
            SkipValue(cDuplex, duplex, QStringLiteral("\"\", +, -, split, off"));
        }
        if (!InBand(plan.Tx))
            Skip(gLanguage.CsvTxOutside.arg(Echo(plan.TxTyped), all_.BandText));
    }

    void ReadMode(TRowPlan& plan) const {
        const QString mode = Cell(cMode);
        if (mode.isEmpty() || mode.compare(QLatin1String("FM"), Qt::CaseInsensitive) == 0)
            plan.Wide = 1;
        else if (mode.compare(QLatin1String("NFM"), Qt::CaseInsensitive) == 0)
            plan.Wide = 0;
        else
            SkipValue(cMode, mode, QStringLiteral("FM, NFM"));
    }

    // Which kind of tone each side has, from the Tone column and, for Cross, CrossMode.
    void ToneSides(ToneKind& tx, ToneKind& rx, int& txColumn, int& rxColumn) const {
        const QString tone = Cell(cTone);
        tx = rx = ToneKind::None;
        txColumn = rxColumn = -1;
        if (tone.isEmpty())
            return;
        if (tone.compare(QLatin1String("Tone"), Qt::CaseInsensitive) == 0) {
            tx = ToneKind::Ctcss;
            txColumn = cRToneFreq;
        } else if (tone.compare(QLatin1String("TSQL"), Qt::CaseInsensitive) == 0) {
            // The squelch tone is the one the radio listens for, and it sends the same.
            tx = rx = ToneKind::Ctcss;
            txColumn = rxColumn = cCToneFreq;
        } else if (tone.compare(QLatin1String("DTCS"), Qt::CaseInsensitive) == 0) {
            tx = rx = ToneKind::Dcs;
            txColumn = rxColumn = cDtcsCode;
        } else if (tone.compare(QLatin1String("Cross"), Qt::CaseInsensitive) == 0) {
            CrossSides(tx, rx);
            txColumn = tx == ToneKind::Ctcss ? cRToneFreq : cDtcsCode;
            rxColumn = rx == ToneKind::Ctcss ? cCToneFreq : cRxDtcsCode;
        } else {
            SkipValue(cTone, tone, QStringLiteral("\"\", Tone, TSQL, DTCS, Cross"));
        }
    }

    void CrossSides(ToneKind& tx, ToneKind& rx) const {
        const QString typed = Cell(cCrossMode);
        const QString cross = typed.isEmpty() ? kDefaultCross : typed;
        const auto side = [](const QString& word, ToneKind& kind) {
            if (word.isEmpty())
                kind = ToneKind::None;
            else if (word.compare(kToneWord, Qt::CaseInsensitive) == 0)
                kind = ToneKind::Ctcss;
            else if (word.compare(kDcsWord, Qt::CaseInsensitive) == 0)
                kind = ToneKind::Dcs;
            else
                return false;
            return true;
        };
        const QStringList parts = cross.split(kCrossArrow);
        if (parts.size() != 2 || !side(parts.at(0).trimmed(), tx) ||
            !side(parts.at(1).trimmed(), rx) || (tx == ToneKind::None && rx == ToneKind::None))
            SkipValue(cCrossMode, typed,
                      QStringLiteral("Tone->Tone, Tone->DTCS, DTCS->Tone, ->Tone, ->DTCS, DTCS->, "
                                     "DTCS->DTCS"));
    }

    // The two polarity letters, transmit first.
    QString Polarity() const {
        const QString typed = Cell(cDtcsPolarity);
        QString letters = typed.isEmpty() ? kDefaultPolarity : typed.toUpper();
        const auto valid = [](QChar c) { return c == QLatin1Char('N') || c == QLatin1Char('R'); };
        if (letters.size() != 2 || !valid(letters.at(0)) || !valid(letters.at(1)))
            SkipValue(cDtcsPolarity, typed, QStringLiteral("NN, NR, RN, RR"));
        return letters;
    }

    // The tone of one side; a tone the radio lacks is stored as none and noted.
    int Tone(ToneKind kind, int column, QChar letter, QStringList& notes) const {
        if (kind == ToneKind::None)
            return 0;
        const QString typed = Cell(column);
        const bool ctcss = kind == ToneKind::Ctcss;
        const QString text = typed.isEmpty() ? (ctcss ? kDefaultCtcss : kDefaultDcs) : typed;
        const std::optional<int> index =
            ctcss ? FindCtcss(DecimalPoint(text, decimalComma_)) : FindDcs(text, letter);
        if (index)
            return *index;
        notes.append(gLanguage.CsvToneNone.arg(Column(column), Echo(typed)));
        return 0;
    }

    // Whether a tone cell holds what export writes in a column no side uses.
    bool IsDefaultTone(ToneKind kind, const QString& text) const {
        if (text.isEmpty())
            return true;
        if (kind == ToneKind::Ctcss)
            return FindCtcss(DecimalPoint(text, decimalComma_)) == FindCtcss(kDefaultCtcss);
        return FindDcs(text, QLatin1Char('N')) == FindDcs(kDefaultDcs, QLatin1Char('N'));
    }

    // The column a side reads its tone from. Files differ in where they put a tone that only
    // one column of its kind carries (a TSQL tone in rToneFreq, a ->DTCS code in DtcsCode):
    // where the column the mode names holds only the default and the other column of the same
    // kind, which no side reads, holds a tone, that one is meant.
    int ToneColumn(ToneKind kind, int column, int otherSide, QStringList& notes) const {
        if (kind == ToneKind::None)
            return column;
        const bool ctcss = kind == ToneKind::Ctcss;
        const int other = column == cRToneFreq   ? cCToneFreq
                          : column == cCToneFreq ? cRToneFreq
                          : column == cDtcsCode  ? cRxDtcsCode
                                                 : cDtcsCode;
        if (other == otherSide || !IsDefaultTone(kind, Cell(column)) ||
            IsDefaultTone(kind, Cell(other)))
            return column;
        notes.append(gLanguage.CsvToneColumn.arg(
            Column(column), ctcss ? kDefaultCtcss : kDefaultDcs, Column(other), Echo(Cell(other))));
        return other;
    }

    void ReadTones(TRowPlan& plan) const {
        ToneKind tx = ToneKind::None;
        ToneKind rx = ToneKind::None;
        int txColumn = -1;
        int rxColumn = -1;
        ToneSides(tx, rx, txColumn, rxColumn);
        const bool dcs = tx == ToneKind::Dcs || rx == ToneKind::Dcs;
        const QString polarity = dcs ? Polarity() : kDefaultPolarity;
        const bool sameCell = tx == rx && txColumn == rxColumn;
        const int txRead =
            ToneColumn(tx, txColumn, rx == ToneKind::None ? -1 : rxColumn, plan.Notes);
        plan.TxTone = Tone(tx, txRead, polarity.at(0), plan.Notes);
        // One line for a tone that both sides take from the same cell.
        if (sameCell) {
            QStringList rxNotes;
            plan.RxTone = Tone(rx, txRead, polarity.at(1), rxNotes);
            return;
        }
        const int rxRead =
            ToneColumn(rx, rxColumn, tx == ToneKind::None ? -1 : txColumn, plan.Notes);
        plan.RxTone = Tone(rx, rxRead, polarity.at(1), plan.Notes);
    }

    // The grid TStep names, kept for after the store: where the channel's frequencies lie on
    // both grids it decides, and where they do not a TStep that names the other is reported.
    void ReadStep(TRowPlan& plan) const {
        plan.StepTyped = Cell(cTStep);
        if (plan.StepTyped.isEmpty())
            return;
        const std::optional<double> khz = Number(plan.StepTyped);
        const qint64 hundredths = khz ? RoundHalfAway(*khz * 100) : 0;
        if (khz && std::fabs(*khz * 100 - double(hundredths)) < 1e-6) {
            if (std::find(kSixKhzSteps.begin(), kSixKhzSteps.end(), hundredths) !=
                kSixKhzSteps.end()) {
                plan.Grid = kGrid6k25;
                return;
            }
            if (hundredths > 0 && hundredths % kFiveKhzStep == 0) {
                plan.Grid = kGrid5k;
                return;
            }
        }
        plan.Notes.append(gLanguage.CsvStepUnknown.arg(Echo(plan.StepTyped)));
    }

    // "P" (priority scan) scans, as the channel does; the radio keeps its priority channel
    // elsewhere.
    void ReadSkip(TRowPlan& plan) const {
        const QString skip = Cell(cSkip);
        plan.ScanDel = skip.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0 ? 1 : 0;
        if (!skip.isEmpty() && plan.ScanDel == 0 &&
            skip.compare(QLatin1String("P"), Qt::CaseInsensitive) != 0)
            plan.Notes.append(gLanguage.CsvSkipUnknown.arg(Echo(skip)));
    }

    void ReadPower(TRowPlan& plan) const {
        const QString power = Cell(cPower);
        plan.HighPower = 1;
        if (power.isEmpty() || power.compare(QLatin1String("High"), Qt::CaseInsensitive) == 0 ||
            power.compare(QLatin1String("H"), Qt::CaseInsensitive) == 0)
            return;
        if (power.compare(QLatin1String("Low"), Qt::CaseInsensitive) == 0 ||
            power.compare(QLatin1String("L"), Qt::CaseInsensitive) == 0) {
            plan.HighPower = 0;
            return;
        }
        QString watts = power;
        if (watts.endsWith(QLatin1Char('W'), Qt::CaseInsensitive))
            watts.chop(1);
        const std::optional<double> w = Number(watts.trimmed());
        if (w && *w >= 0) {
            plan.HighPower = *w < kLowPowerWatts ? 0 : 1;
            return;
        }
        plan.Notes.append(gLanguage.CsvPowerUnknown.arg(Echo(power)));
    }

    void ReadFlags(TRowPlan& plan) const {
        for (std::size_t f = 0; f < kFlagColumns.size(); ++f) {
            const TFlagColumn& flag = kFlagColumns.at(f);
            const QString typed = Cell(flag.Column);
            if (typed.isEmpty()) {
                plan.Flags.at(f) = quint8(NewChannelValue(flag.Code));
                continue;
            }
            const QString first = QLatin1String(flag.Items[0]);
            const QString second = QLatin1String(flag.Items[1]);
            if (typed.compare(first, Qt::CaseInsensitive) == 0)
                plan.Flags.at(f) = 0;
            else if (typed.compare(second, Qt::CaseInsensitive) == 0)
                plan.Flags.at(f) = 1;
            else
                SkipValue(flag.Column, typed, first + QStringLiteral(", ") + second);
        }
        // Transmission switched off is the radio's TX Stop ("Yes", raw bit 0), whatever the
        // column says.
        if (Cell(cDuplex).compare(QLatin1String("off"), Qt::CaseInsensitive) == 0) {
            for (std::size_t f = 0; f < kFlagColumns.size(); ++f) {
                if (kFlagColumns.at(f).Code == fcTxStop)
                    plan.Flags.at(f) = 0;
            }
        }
    }

    static int NewChannelValue(int code) {
        for (const TGridColumn& column : GridColumns()) {
            if (column.Code == code)
                return column.NewValue;
        }
        return 1;
    }

    const TALL& all_;
    bool decimalComma_ = false;
    std::array<qsizetype, kCsvColumnCount> index_{};
    const QStringList* row_ = nullptr;
};

// A line of the report; channel 0 when the row got none. The texts go in together, so that a
// "%1" in a value from the file stays as it is.
QString RowLine(int row, int channel, const QString& text) {
    if (channel == 0)
        return gLanguage.CsvRow.arg(QString::number(row), text);
    return gLanguage.CsvRowChannel.arg(QString::number(row), QString::number(channel), text);
}

// Writes channel n whole, as a new channel typed into the grid would be, then each field.
void WriteChannel(TALL& all, int n, const TRowPlan& plan) {
    if (ChannelInUse(all, n))
        SetChannelField(all, n, fcRxFreq, QString());
    StoreNewChannel(all, n, FormatFreq(double(plan.Rx) / 100000.0));
    SetChannelField(all, n, fcTxFreq, TxEntryText(all, n, double(plan.Tx) / 100000.0));
    SetChannelField(all, n, fcRxTone, QString::number(plan.RxTone));
    SetChannelField(all, n, fcTxTone, QString::number(plan.TxTone));
    SetChannelField(all, n, fcWide, QString::number(plan.Wide));
    SetChannelField(all, n, fcPower, QString::number(plan.HighPower));
    SetChannelField(all, n, fcScan, QString::number(plan.ScanDel));
    for (std::size_t f = 0; f < kFlagColumns.size(); ++f)
        SetChannelField(all, n, kFlagColumns.at(f).Code, QString::number(plan.Flags.at(f)));
    SetChannelField(all, n, fcName, StoredName(plan.Name));
    if (plan.Grid != kGridEither)
        MoveChannelToGrid(all, n, plan.Grid);
}

// What the channel holds otherwise than the row says, column by column.
QStringList StoredNotes(TALL& all, int n, const TRowPlan& plan) {
    TChannel ch;
    DecodeChannel(all, n, ch);
    QStringList notes;
    if (ch.Name != plan.Name)
        notes.append(gLanguage.CsvNameChanged.arg(Echo(plan.Name), ch.Name));
    if (To10Hz(ch.RxFreq) != plan.Rx)
        notes.append(gLanguage.CsvRxRounded.arg(Echo(plan.RxTyped), MHzText(ch.RxFreq)));
    // A simplex channel's transmit frequency is its receive frequency, told once above.
    if (plan.Tx != plan.Rx && To10Hz(ch.TxFreq) != plan.Tx)
        notes.append(gLanguage.CsvTxRounded.arg(Echo(plan.TxTyped), MHzText(ch.TxFreq)));
    notes += plan.Notes;
    // A model without the 5 kHz grid has no choice to report: its channels all count 6.25 kHz.
    const int grid = ChannelGrid(all, n);
    if (plan.Grid != kGridEither && grid != plan.Grid && HasFiveKhzGrid(all))
        notes.append(gLanguage.CsvStepGrid.arg(Echo(plan.StepTyped),
                                               grid == kGrid5k ? kFiveKhzText : kSixKhzText));
    return notes;
}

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

QString BuildCsv(const QList<QStringList>& rows) {
    return BuildDelimited(rows, QLatin1Char(','), u"\r\n");
}

TCsvTable ParseChannelCsv(const QByteArray& bytes) {
    TCsvTable table;
    const QString text = DecodeCsvText(bytes, table.Notes);
    table.Separator = HeaderSeparator(text);
    QList<QStringList> rows = ParseCsvText(text, table.Separator);
    if (rows.isEmpty() || IsBlank(rows.first()))
        throw Error(gLanguage.CsvNoHeader);
    table.Header = rows.takeFirst();
    table.Rows = rows;
    if (KnownColumns(table.Header) == 0)
        throw Error(gLanguage.CsvNoKnownColumn.arg(HeaderAsRead(table.Header)));
    // Without frequencies there are no channels to import, whatever else the file holds.
    if (!TRowReader(TALL(), table).Has(cFrequency))
        throw Error(gLanguage.CsvNoColumn.arg(Column(cFrequency)));
    return table;
}

bool HasLocationColumn(const TCsvTable& table) {
    return TRowReader(TALL(), table).Has(cLocation);
}

QList<QStringList> ChannelCsvRows(const TALL& all) {
    // Decoding normalises records; the configuration shown stays as it is.
    TALL copy = all;
    QList<QStringList> rows{ChannelCsvColumns()};
    for (int n = 1; n <= kMemoryChannels; ++n) {
        TChannel ch;
        if (!DecodeChannel(copy, n, ch))
            continue;
        QStringList row;
        row.resize(kCsvColumnCount);
        const auto cell = [&row](int column) -> QString& { return row[column]; };
        cell(cLocation) = QString::number(n);
        QString name = ch.Name;
        while (name.endsWith(QLatin1Char(' ')))
            name.chop(1);
        cell(cName) = name;
        cell(cFrequency) = MHzText(ch.RxFreq);
        const bool shifted = (ch.Shift == 1 || ch.Shift == 2) && To10Hz(ch.Offset) != 0;
        cell(cDuplex) = !shifted        ? QString()
                        : ch.Shift == 1 ? QStringLiteral("+")
                                        : QStringLiteral("-");
        cell(cOffset) = MHzText(shifted ? ch.Offset : 0.0);
        const TToneCells tones = ToneCells(ch.TxTone, ch.RxTone);
        cell(cTone) = tones.Tone;
        cell(cRToneFreq) = tones.RTone;
        cell(cCToneFreq) = tones.CTone;
        cell(cDtcsCode) = tones.Dtcs;
        cell(cDtcsPolarity) = tones.Polarity;
        cell(cRxDtcsCode) = tones.RxDtcs;
        cell(cCrossMode) = tones.Cross;
        cell(cMode) = ch.Wide ? QStringLiteral("FM") : QStringLiteral("NFM");
        cell(cTStep) = ChannelGrid(copy, n) == kGrid5k ? kFiveKhzText : kSixKhzText;
        cell(cSkip) = ch.ScanDel ? QStringLiteral("S") : QString();
        cell(cPower) = ch.HighPower ? QStringLiteral("High") : QStringLiteral("Low");
        for (const TFlagColumn& flag : kFlagColumns)
            cell(flag.Column) = QLatin1String(flag.Items.at(ch.*flag.Field ? 1U : 0U));
        rows.append(row);
    }
    return rows;
}

QByteArray ExportChannelCsv(const TALL& all) {
    return BuildCsv(ChannelCsvRows(all)).toUtf8();
}

TCsvImportResult ImportChannelCsv(TALL& all, const TCsvTable& table,
                                  const TCsvImportOptions& options) {
    TRowReader reader(all, table);
    const bool renumber = options.RenumberFrom.has_value();
    if (!renumber && !reader.Has(cLocation))
        throw Error(gLanguage.CsvNoColumn.arg(Column(cLocation)));

    TCsvImportResult result;
    RunAtomically(all, [&] {
        QHash<int, int> writtenBy; // channel -> the row that wrote it
        QSet<int> named;           // channels that a row names, written or skipped
        int next = options.RenumberFrom.value_or(1);
        for (qsizetype r = 0; r < table.Rows.size(); ++r) {
            const QStringList& row = table.Rows.at(r);
            if (IsBlank(row))
                continue;
            const int rowNumber = int(r) + 2; // the header is row 1
            reader.SetRow(row);
            int n = 0;
            try {
                if (!renumber) {
                    bool ok = false;
                    const QString location = reader.Cell(cLocation);
                    n = location.toInt(&ok);
                    if (!ok || n < 1 || n > kMemoryChannels) {
                        n = 0;
                        Skip(gLanguage.CsvBadLocation.arg(Echo(location),
                                                          QString::number(kMemoryChannels)));
                    }
                    named.insert(n);
                    if (writtenBy.contains(n))
                        Skip(gLanguage.CsvTwice.arg(writtenBy.value(n)));
                }
                const TRowPlan plan = reader.Read();
                if (renumber) {
                    if (next > kMemoryChannels)
                        Skip(gLanguage.CsvNoChannel.arg(kMemoryChannels));
                    n = next++;
                    named.insert(n);
                }
                WriteChannel(all, n, plan);
                writtenBy.insert(n, rowNumber);
                result.Written.append(n);
                for (const QString& note : StoredNotes(all, n, plan))
                    result.Lines.append(RowLine(rowNumber, n, note));
            } catch (const TRowSkipped& skipped) {
                result.Lines.append(RowLine(rowNumber, n, skipped.Reason));
            }
        }
        if (options.ClearOthers) {
            for (int n = 1; n <= kMemoryChannels; ++n) {
                if (named.contains(n) || !ChannelInUse(all, n))
                    continue;
                SetChannelField(all, n, fcRxFreq, QString());
                result.Cleared.append(n);
            }
        }
    });
    std::sort(result.Written.begin(), result.Written.end());
    return result;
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
