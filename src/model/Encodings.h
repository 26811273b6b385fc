#pragma once
// Value encodings: frequencies on the 5 kHz and 6.25 kHz grids, tones, name characters, serial
// number characters and time stamps, with the texts that the windows show for them.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace kx5n {

// The byte order mark that some editors put before UTF-8 text.
inline const QByteArray kUtf8Bom = QByteArrayLiteral("\xEF\xBB\xBF");

class TALL;

// Grid modes of FreqToUnits.
inline constexpr int kGrid5k = 0;
inline constexpr int kGrid6k25 = 1;
inline constexpr int kGridEither = 2;
inline constexpr int kGridStep = 3;

inline constexpr int kToneCount = 263;

// Frequency in 10 Hz of a record's receive bytes.
int UnitsToFreq(quint8 b0, quint8 b1, quint8 b2);
// MHz of a text, optionally followed by "MHz"; -1 for an empty text. Throws ConvertError.
double ParseFreqText(const QString& text);
// What ParseFreqText leaves unread: the text after the first "MHz", empty when there is none.
// The windows' edits cannot hold anything there; text typed elsewhere may, and then the number
// read is not all that was meant.
QString FreqTextRest(const QString& text);
// Whether the configuration's model may count a frequency in 5 kHz units; every model has the
// 6.25 kHz grid.
bool HasFiveKhzGrid(const TALL& all);
// Whether a frequency in 10 Hz counts lies on the grid of mode kGrid5k or kGrid6k25.
bool OnGrid(qint64 counts10Hz, int mode);
// Grid units of f; rounds f onto the grid and sets the mode that was used. The grids allowed
// depend on the configuration's model, and kGridStep on its frequency channel's step code.
int FreqToUnits(const TALL& all, double& f, int& mode);
int FreqGrid(double f);
// Nearest integer, halves away from zero, with decimal halves that binary arithmetic missed by a
// hair counted as halves (145.000005 x 100000 is 14500000.4999..., meant as 14500000.5).
qint64 RoundHalfAway(double v);
// value x 100000 rounded to the nearest integer, halves away from zero (10 Hz counts of MHz).
qint64 To10Hz(double mhz);

// Decimal texts in the current locale.
QString FormatFreq(double mhz); // "0.00000"
QString FormatDecimal(double v, int decimals);
double ParseDecimal(const QString& text); // throws ConvertError

struct ToneBytes {
    quint8 Type = 0xFF;
    quint8 Number = 0xFF;
};
ToneBytes ToneToBytes(int index);
int BytesToTone(quint8 type, quint8 number);
QString CheckToneText(const QString& text);

// The 263 texts of the tone lists: "None", the CTCSS tones ("67.0", in the current locale), the
// DCS codes with N, then with I. Position 85 of the DCS codes is labelled D526. Made afresh by
// each call, in the locale of the moment: a caller that asks often keeps its copy.
QStringList ToneTexts();
// The frequency of the CTCSS tone at position 1..50 of the tone list, and the three digits of the
// DCS code at position 0..105 of the DCS codes.
double CtcssToneHz(int position);
QLatin1String DcsToneDigits(int code);

quint8 CharToCode(QChar c);
QString CodeToChar(quint8 code);
// Whether a name keeps c: true for the characters with a code of their own, false for those
// that CharToCode turns into a blank (lower-case letters among them; the editors upper-case).
bool CanStoreNameChar(QChar c);
QString SerialChar(quint8 byte);
// Whether the serial number keeps c: the radio holds one byte per character, so printable
// ASCII only. SerialChar shows some of these (punctuation) as blanks, but they are stored.
bool CanStoreSerialChar(QChar c);

// Seven bytes: year (16-bit little-endian), month, day, hour, minute, second.
void StampTime(quint8* dest, const QString& text); // text "yyyy-MM-dd HH:mm:ss"
QString FormatStamp(const quint8* src);
QString BytesToText(const quint8* bytes, int n);

// Step codes of the frequency channel (image offset 0x756).
int StepCodeGrid(int stepCode);       // the grid mode a step code selects, -1 when unknown
double StepKHz(int stepCode);         // 6.25, 12.5, 25, 50, 100, 5, 10
int StepListToCode(int listPosition); // list "5.00", "6.25", ... position -> step code
int StepCodeToList(int stepCode);     // step code -> list position
const QStringList& StepListTexts();   // "  5.00", "  6.25", " 10.00", ...

} // namespace kx5n
