/*
 * Translates between places in the tone list and the seven CSV tone cells. Export goes through
 * CsvToneCells, which classifies both indices with ToneKindOf and picks the narrowest Tone word
 * that can state the pair, falling back to CrossCells. Import goes through FindCtcss and FindDcs,
 * which search the same list so that a text maps back to the place that exported it. Cells a pair
 * does not use keep the TToneCells defaults.
 */
#include "ToneText.h"

#include "CsvText.h"
#include "Encodings.h"

#include <cmath>

namespace kx5n {

namespace {

// Places 1 to 50 are CTCSS, 51 to 156 are normal DCS, and 157 to 262 are the same 106 codes
// inverted.
constexpr int kFirstCtcss = 1;
constexpr int kLastCtcss = 50;
constexpr int kFirstDcs = 51;
constexpr int kFirstInvertedDcs = 157;
constexpr int kDcsCodes = 106;
constexpr int kDcsDigits = 3;
constexpr int kToneDecimals = 1;
// How far a typed CTCSS frequency may lie from a whole tenth of a Hz and still name it.
constexpr double kTenthTolerance = 1e-6;

// The tone list is the one table of tones: its CTCSS frequencies, and its DCS codes' digits, to
// which the list's texts add "D" and a polarity letter.
double CtcssHz(int index) {
    return CtcssToneHz(index);
}

QString CtcssText(int index) {
    return QString::number(CtcssHz(index), 'f', kToneDecimals);
}

QString DcsDigits(int index) {
    // Both DCS halves share digits: 51 and 157 both give (index - 51) % 106 = 0.
    return DcsToneDigits((index - kFirstDcs) % kDcsCodes);
}

QChar PolarityLetter(int index) {
    return QLatin1Char(index >= kFirstInvertedDcs ? 'R' : 'N');
}

QString CrossWord(ToneKind kind) {
    switch (kind) {
    case ToneKind::Ctcss:
        return kCrossToneWord;
    case ToneKind::Dcs:
        return kCrossDcsWord;
    case ToneKind::None:
        break;
    }
    return QString();
}

// Any pair that Tone, TSQL or DTCS cannot say: each side in the cells of its kind.
TToneCells CrossCells(int tx, int rx) {
    const ToneKind t = ToneKindOf(tx);
    const ToneKind r = ToneKindOf(rx);
    TToneCells cells;
    cells.Tone = kToneModeCross;
    cells.Cross = CrossWord(t) + kCrossArrow + CrossWord(r);
    if (t == ToneKind::Ctcss)
        cells.RTone = CtcssText(tx);
    if (t == ToneKind::Dcs)
        cells.Dtcs = DcsDigits(tx);
    if (r == ToneKind::Ctcss)
        cells.CTone = CtcssText(rx);
    if (r == ToneKind::Dcs)
        cells.RxDtcs = DcsDigits(rx);
    // A side that is not DCS still writes N, so the cell always has two letters.
    cells.Polarity = QString(t == ToneKind::Dcs ? PolarityLetter(tx) : QLatin1Char('N')) +
                     (r == ToneKind::Dcs ? PolarityLetter(rx) : QLatin1Char('N'));
    return cells;
}

} // namespace

ToneKind ToneKindOf(int index) {
    if (index >= kFirstCtcss && index <= kLastCtcss)
        return ToneKind::Ctcss;
    if (index >= kFirstDcs && index < kFirstDcs + 2 * kDcsCodes)
        return ToneKind::Dcs;
    return ToneKind::None;
}

TToneCells CsvToneCells(int tx, int rx) {
    TToneCells cells;
    const ToneKind t = ToneKindOf(tx);
    const ToneKind r = ToneKindOf(rx);
    // When neither side has a tone, Tone stays empty and every other cell keeps its default.
    if (t == ToneKind::None && r == ToneKind::None)
        return cells;
    if (t == ToneKind::Ctcss && r == ToneKind::None) {
        cells.Tone = kToneModeTone;
        cells.RTone = CtcssText(tx);
        return cells;
    }
    // Only tx is checked for CTCSS here; equal indices make rx CTCSS too.
    if (t == ToneKind::Ctcss && tx == rx) {
        cells.Tone = kToneModeTsql;
        cells.RTone = cells.CTone = CtcssText(tx);
        return cells;
    }
    // Polarity may differ per side: tx 51 with rx 157 gives DTCS and NR.
    if (t == ToneKind::Dcs && r == ToneKind::Dcs && DcsDigits(tx) == DcsDigits(rx)) {
        cells.Tone = kToneModeDtcs;
        cells.Dtcs = cells.RxDtcs = DcsDigits(tx);
        cells.Polarity = QString(PolarityLetter(tx)) + PolarityLetter(rx);
        return cells;
    }
    // Everything else goes to Cross, such as DCS sent with CTCSS received, or a decode tone alone.
    return CrossCells(tx, rx);
}

std::optional<int> FindCtcss(const QString& text, bool decimalComma) {
    const std::optional<double> hz = CsvNumber(text, decimalComma);
    if (!hz)
        return std::nullopt;
    // Comparing in whole tenths avoids floating-point equality: 88.5 gives 885, while 88.55 gives
    // 885.5, which lies 0.5 from its rounding and is refused.
    const double tenths = *hz * 10;
    const qint64 wanted = RoundHalfAway(tenths);
    if (std::fabs(tenths - double(wanted)) > kTenthTolerance)
        return std::nullopt;
    for (int i = kFirstCtcss; i <= kLastCtcss; ++i) {
        if (RoundHalfAway(CtcssHz(i) * 10) == wanted)
            return i;
    }
    return std::nullopt;
}

std::optional<int> FindDcs(const QString& text, QChar polarity) {
    QString digits = text;
    if (digits.startsWith(QLatin1Char('D'), Qt::CaseInsensitive))
        digits.remove(0, 1);
    if (digits.isEmpty() || digits.size() > kDcsDigits)
        return std::nullopt;
    for (QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    // Short codes are padded to the list's form, so D23 and 23 both look for 023.
    digits = digits.rightJustified(kDcsDigits, QLatin1Char('0'));
    // Any letter other than R searches the normal half.
    const int first = polarity == QLatin1Char('R') ? kFirstInvertedDcs : kFirstDcs;
    for (int i = first; i < first + kDcsCodes; ++i) {
        if (DcsDigits(i) == digits)
            return i;
    }
    return std::nullopt;
}

} // namespace kx5n
