#include "CsvRowReader.h"

#include "ChannelCsv.h"
#include "ChannelRows.h"
#include "CsvText.h"
#include "ImageCodec.h"
#include "MessageText.h"
#include "TALL.h"
#include "TLanguage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kx5n {

namespace {

constexpr double kLowPowerWatts = 3.0; // a wattage below this is the radio's low power

// TStep in hundredths of a kHz: the steps that name the 6.25 kHz grid; any positive multiple of
// 5 kHz names the 5 kHz grid.
constexpr std::array<qint64, 2> kSixKhzSteps = {625, 1250};
constexpr qint64 kFiveKhzStep = 500;
constexpr double kHundredthsPerKhz = 100;
// How far a typed step may lie from a whole hundredth of a kHz and still name it.
constexpr double kHundredthTolerance = 1e-6;

// A value from the file as a message repeats it: a huge cell must not flood the report.
QString Echo(const QString& text) {
    return EchoedValue(text);
}

// Leading blanks are part of a name: people centre short names on the display.
QString WithoutTrailingBlanks(QString text) {
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

// What the grid gives a flag of a new channel, where the row leaves its column empty.
int NewChannelValue(int code) {
    for (const TGridColumn& column : GridColumns()) {
        if (column.Code == code)
            return column.NewValue;
    }
    return 1;
}

} // namespace

QString StoredChannelName(const QString& name) {
    QString stored = name.left(kChannelNameLength).toUpper();
    for (QChar& c : stored) {
        if (!CanStoreNameChar(c))
            c = QLatin1Char(' ');
    }
    return WithoutTrailingBlanks(stored);
}

void SkipRow(const QString& reason) {
    throw TRowSkipped{reason};
}

TRowReader::TRowReader(const TALL& all, const TCsvTable& table, const TLanguage& messages)
    : all_(all), messages_(messages), decimalComma_(table.Separator != QLatin1Char(',')),
      index_(CsvColumnIndex(table.Header)) {}

TRowPlan TRowReader::Read() const {
    TRowPlan plan;
    plan.RxTyped = Cell(cFrequency);
    plan.Rx = Frequency(cFrequency, plan.RxTyped);
    if (!InBand(plan.Rx))
        SkipRow(messages_.CsvRxOutside.arg(Echo(plan.RxTyped), all_.BandText));
    ReadDuplex(plan);
    ReadMode(plan);
    ReadTones(plan);
    ReadFlags(plan);
    ReadStep(plan);
    ReadSkip(plan);
    ReadPower(plan);
    plan.Name = WithoutTrailingBlanks(RawCell(cName));
    return plan;
}

QString TRowReader::RawCell(int column) const {
    const qsizetype i = index_.at(std::size_t(column));
    return i < 0 ? QString() : row_->value(i);
}

std::optional<double> TRowReader::Number(const QString& text) const {
    return CsvNumber(text, decimalComma_);
}

void TRowReader::SkipValue(int column, const QString& text, const QString& choices) const {
    SkipRow(messages_.CsvUnknownValue.arg(CsvColumnName(column), Echo(text), choices));
}

// ---- Frequencies and mode -----------------------------------------------------------------

qint64 TRowReader::Frequency(int column, const QString& text) const {
    if (text.isEmpty())
        SkipRow(messages_.CsvEmpty.arg(CsvColumnName(column)));
    const std::optional<double> mhz = Number(text);
    if (!mhz)
        SkipRow(messages_.CsvNotNumber.arg(CsvColumnName(column), Echo(text)));
    return To10Hz(*mhz);
}

bool TRowReader::InBand(qint64 counts) const {
    return counts >= To10Hz(all_.LowerLimit) && counts <= To10Hz(all_.UpperLimit);
}

void TRowReader::ReadDuplex(TRowPlan& plan) const {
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
            SkipRow(messages_.CsvBadOffset.arg(Echo(offset), maxText));
        plan.Tx = duplex == QLatin1String("+") ? plan.Rx + counts : plan.Rx - counts;
        plan.TxTyped = CsvMHzText(plan.Tx);
    } else if (duplex.compare(QLatin1String("split"), Qt::CaseInsensitive) == 0) {
        plan.Tx = Frequency(cOffset, offset);
        plan.TxTyped = offset;
        if (InBand(plan.Tx) && std::llabs(plan.Tx - plan.Rx) > maxOffset)
            SkipRow(messages_.CsvOffsetTooLarge.arg(CsvMHzText(std::llabs(plan.Tx - plan.Rx)),
                                                    maxText));
    } else if (duplex.compare(QLatin1String("off"), Qt::CaseInsensitive) == 0) {
        plan.TxTyped.clear();
        return;
    } else {
        SkipValue(cDuplex, duplex, QStringLiteral("\"\", +, -, split, off"));
    }
    if (!InBand(plan.Tx))
        SkipRow(messages_.CsvTxOutside.arg(Echo(plan.TxTyped), all_.BandText));
}

void TRowReader::ReadMode(TRowPlan& plan) const {
    const QString mode = Cell(cMode);
    if (mode.isEmpty() || mode.compare(QLatin1String("FM"), Qt::CaseInsensitive) == 0)
        plan.Wide = 1;
    else if (mode.compare(QLatin1String("NFM"), Qt::CaseInsensitive) == 0)
        plan.Wide = 0;
    else
        SkipValue(cMode, mode, QStringLiteral("FM, NFM"));
}

// ---- Tones ----------------------------------------------------------------------------------

// Which kind of tone each side has, from the Tone column and, for Cross, CrossMode.
void TRowReader::ToneSides(ToneKind& tx, ToneKind& rx, int& txColumn, int& rxColumn) const {
    const QString tone = Cell(cTone);
    tx = rx = ToneKind::None;
    txColumn = rxColumn = -1;
    if (tone.isEmpty())
        return;
    if (tone.compare(kToneModeTone, Qt::CaseInsensitive) == 0) {
        tx = ToneKind::Ctcss;
        txColumn = cRToneFreq;
    } else if (tone.compare(kToneModeTsql, Qt::CaseInsensitive) == 0) {
        // The squelch tone is the one the radio listens for, and it sends the same.
        tx = rx = ToneKind::Ctcss;
        txColumn = rxColumn = cCToneFreq;
    } else if (tone.compare(kToneModeDtcs, Qt::CaseInsensitive) == 0) {
        tx = rx = ToneKind::Dcs;
        txColumn = rxColumn = cDtcsCode;
    } else if (tone.compare(kToneModeCross, Qt::CaseInsensitive) == 0) {
        CrossSides(tx, rx);
        txColumn = tx == ToneKind::Ctcss ? cRToneFreq : cDtcsCode;
        rxColumn = rx == ToneKind::Ctcss ? cCToneFreq : cRxDtcsCode;
    } else {
        SkipValue(cTone, tone, QStringLiteral("\"\", Tone, TSQL, DTCS, Cross"));
    }
}

void TRowReader::CrossSides(ToneKind& tx, ToneKind& rx) const {
    const QString typed = Cell(cCrossMode);
    const QString cross = typed.isEmpty() ? kDefaultCross : typed;
    const auto side = [](const QString& word, ToneKind& kind) {
        if (word.isEmpty())
            kind = ToneKind::None;
        else if (word.compare(kCrossToneWord, Qt::CaseInsensitive) == 0)
            kind = ToneKind::Ctcss;
        else if (word.compare(kCrossDcsWord, Qt::CaseInsensitive) == 0)
            kind = ToneKind::Dcs;
        else
            return false;
        return true;
    };
    const QStringList parts = cross.split(kCrossArrow);
    if (parts.size() != 2 || !side(parts.at(0).trimmed(), tx) || !side(parts.at(1).trimmed(), rx) ||
        (tx == ToneKind::None && rx == ToneKind::None))
        SkipValue(cCrossMode, typed,
                  QStringLiteral("Tone->Tone, Tone->DTCS, DTCS->Tone, ->Tone, ->DTCS, DTCS->, "
                                 "DTCS->DTCS"));
}

// The two polarity letters, transmit first.
QString TRowReader::Polarity() const {
    const QString typed = Cell(cDtcsPolarity);
    QString letters = typed.isEmpty() ? kDefaultPolarity : typed.toUpper();
    const auto valid = [](QChar c) { return c == QLatin1Char('N') || c == QLatin1Char('R'); };
    if (letters.size() != 2 || !valid(letters.at(0)) || !valid(letters.at(1)))
        SkipValue(cDtcsPolarity, typed, QStringLiteral("NN, NR, RN, RR"));
    return letters;
}

// The tone of one side; a tone the radio lacks is stored as none and noted.
int TRowReader::Tone(ToneKind kind, int column, QChar letter, QStringList& notes) const {
    if (kind == ToneKind::None)
        return 0;
    const QString typed = Cell(column);
    const bool ctcss = kind == ToneKind::Ctcss;
    const QString text = typed.isEmpty() ? (ctcss ? kDefaultCtcss : kDefaultDcs) : typed;
    const std::optional<int> index = ctcss ? FindCtcss(text, decimalComma_) : FindDcs(text, letter);
    if (index)
        return *index;
    notes.append(messages_.CsvToneNone.arg(CsvColumnName(column), Echo(typed)));
    return 0;
}

// Whether a tone cell holds what export writes in a column no side uses.
bool TRowReader::IsDefaultTone(ToneKind kind, const QString& text) const {
    if (text.isEmpty())
        return true;
    if (kind == ToneKind::Ctcss)
        return FindCtcss(text, decimalComma_) == FindCtcss(kDefaultCtcss, false);
    return FindDcs(text, QLatin1Char('N')) == FindDcs(kDefaultDcs, QLatin1Char('N'));
}

// The column a side reads its tone from. Files differ in where they put a tone that only one
// column of its kind carries (a TSQL tone in rToneFreq, a ->DTCS code in DtcsCode): where the
// column the mode names holds only the default and the other column of the same kind, which no
// side reads, holds a tone, that one is meant.
int TRowReader::ToneColumn(ToneKind kind, int column, int otherSide, QStringList& notes) const {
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
    notes.append(messages_.CsvToneColumn.arg(CsvColumnName(column),
                                             ctcss ? kDefaultCtcss : kDefaultDcs,
                                             CsvColumnName(other), Echo(Cell(other))));
    return other;
}

void TRowReader::ReadTones(TRowPlan& plan) const {
    ToneKind tx = ToneKind::None;
    ToneKind rx = ToneKind::None;
    int txColumn = -1;
    int rxColumn = -1;
    ToneSides(tx, rx, txColumn, rxColumn);
    const bool dcs = tx == ToneKind::Dcs || rx == ToneKind::Dcs;
    const QString polarity = dcs ? Polarity() : kDefaultPolarity;
    const bool sameCell = tx == rx && txColumn == rxColumn;
    const int txRead = ToneColumn(tx, txColumn, rx == ToneKind::None ? -1 : rxColumn, plan.Notes);
    plan.TxTone = Tone(tx, txRead, polarity.at(0), plan.Notes);
    // One line for a tone that both sides take from the same cell.
    if (sameCell) {
        QStringList rxNotes;
        plan.RxTone = Tone(rx, txRead, polarity.at(1), rxNotes);
        return;
    }
    const int rxRead = ToneColumn(rx, rxColumn, tx == ToneKind::None ? -1 : txColumn, plan.Notes);
    plan.RxTone = Tone(rx, rxRead, polarity.at(1), plan.Notes);
}

// ---- Step, scan, power and flags ------------------------------------------------------------

// The grid TStep names, kept for after the store: where the channel's frequencies lie on both
// grids it decides, and where they do not a TStep that names the other is reported.
void TRowReader::ReadStep(TRowPlan& plan) const {
    plan.StepTyped = Cell(cTStep);
    if (plan.StepTyped.isEmpty())
        return;
    const std::optional<double> khz = Number(plan.StepTyped);
    const qint64 hundredths = khz ? RoundHalfAway(*khz * kHundredthsPerKhz) : 0;
    if (khz && std::fabs(*khz * kHundredthsPerKhz - double(hundredths)) < kHundredthTolerance) {
        if (std::find(kSixKhzSteps.begin(), kSixKhzSteps.end(), hundredths) != kSixKhzSteps.end()) {
            plan.Grid = kGrid6k25;
            return;
        }
        if (hundredths > 0 && hundredths % kFiveKhzStep == 0) {
            plan.Grid = kGrid5k;
            return;
        }
    }
    plan.Notes.append(messages_.CsvStepUnknown.arg(Echo(plan.StepTyped)));
}

// "P" (priority scan) scans, as the channel does; the radio keeps its priority channel
// elsewhere.
void TRowReader::ReadSkip(TRowPlan& plan) const {
    const QString skip = Cell(cSkip);
    plan.ScanDel = skip.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0 ? 1 : 0;
    if (!skip.isEmpty() && plan.ScanDel == 0 &&
        skip.compare(QLatin1String("P"), Qt::CaseInsensitive) != 0)
        plan.Notes.append(messages_.CsvSkipUnknown.arg(Echo(skip)));
}

void TRowReader::ReadPower(TRowPlan& plan) const {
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
    plan.Notes.append(messages_.CsvPowerUnknown.arg(Echo(power)));
}

void TRowReader::ReadFlags(TRowPlan& plan) const {
    for (std::size_t f = 0; f < FlagColumns().size(); ++f) {
        const TFlagColumn& flag = FlagColumns().at(f);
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
    // Transmission switched off is the radio's TX Stop ("Yes", raw bit 0), whatever the column
    // says.
    if (Cell(cDuplex).compare(QLatin1String("off"), Qt::CaseInsensitive) == 0) {
        for (std::size_t f = 0; f < FlagColumns().size(); ++f) {
            if (FlagColumns().at(f).Code == fcTxStop)
                plan.Flags.at(f) = 0;
        }
    }
}

} // namespace kx5n
