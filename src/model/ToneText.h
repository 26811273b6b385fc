#pragma once
// Tones as the channel CSV words them, both ways: a channel's encode and decode tones as the
// seven tone cells that export writes, and a CTCSS or DCS text of a cell back to its place in
// the tone list.

#include <QChar>
#include <QString>

#include <optional>

namespace kx5n {

// What a place in the tone list holds.
enum class ToneKind { None, Ctcss, Dcs };
ToneKind ToneKindOf(int index);

// The Tone column's words.
inline const QString kToneModeTone = QStringLiteral("Tone");   // a CTCSS tone sent only
inline const QString kToneModeTsql = QStringLiteral("TSQL");   // one CTCSS tone both ways
inline const QString kToneModeDtcs = QStringLiteral("DTCS");   // one DCS code both ways
inline const QString kToneModeCross = QStringLiteral("Cross"); // any other pair, by CrossMode

// CrossMode names the kind of each side, sent first, around an arrow ("Tone->DTCS", "->Tone").
inline const QString kCrossToneWord = QStringLiteral("Tone");
inline const QString kCrossDcsWord = QStringLiteral("DTCS");
inline const QString kCrossArrow = QStringLiteral("->");

// What the tone columns hold where no side uses them, so that every row has every cell.
inline const QString kDefaultCtcss = QStringLiteral("88.5");
inline const QString kDefaultDcs = QStringLiteral("023");
inline const QString kDefaultPolarity = QStringLiteral("NN");
inline const QString kDefaultCross = QStringLiteral("Tone->Tone");

// The cells Tone, rToneFreq, cToneFreq, DtcsCode, DtcsPolarity, RxDtcsCode and CrossMode.
struct TToneCells {
    QString Tone;
    QString RTone = kDefaultCtcss;
    QString CTone = kDefaultCtcss;
    QString Dtcs = kDefaultDcs;
    QString Polarity = kDefaultPolarity;
    QString RxDtcs = kDefaultDcs;
    QString Cross = kDefaultCross;
};
// The cells for encode (transmit) tone tx and decode (receive) tone rx, places in the tone list.
TToneCells CsvToneCells(int tx, int rx);

// The place of a CTCSS text to one decimal ("88.5", "100"); nothing when the radio has no such
// tone. With decimalComma a comma in the text is its decimal sign.
std::optional<int> FindCtcss(const QString& text, bool decimalComma);
// The place of a DCS code of up to three digits, optionally after a "D"; polarity letter N is
// normal, R inverted. Nothing when the radio has no such code.
std::optional<int> FindDcs(const QString& text, QChar polarity);

} // namespace kx5n
