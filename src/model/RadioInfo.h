#pragma once
// The radio's identity as the radio information window and the model dialog handle it: the
// serial number and write time shown from the image, storing a typed serial number, and making
// user-defined band limits inside a standard band.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

namespace kx5n {

class TALL;

// The radio information window's field captions before a language file translates them, with
// the labels' component names: model, band, serial number, write time. The report's title block
// repeats the first three.
struct TInfoCaption {
    QString Label;
    QString Caption;
};
enum InfoField { InfoModel = 0, InfoBand = 1, InfoSerial = 2, InfoWriteTime = 3 };
const std::array<TInfoCaption, 4>& InfoCaptions();

// The 16 serial characters of the image as the radio information window shows them: letters and
// digits, anything else a blank. The window's field then shows them in capitals.
QString SerialText(const TALL& all);
// The serial number as the window's field shows it, which is an upper-case field, and as the
// printed report and the channel list give it: SerialText in capitals. The stored bytes keep their
// case until the user types a number.
QString SerialFieldText(const TALL& all);
// The serial number as stored, for the tool's result lines: every byte CanStoreSerialChar keeps
// as it is, in its own case and with its punctuation, any other byte (0xFF of a radio never given
// one) a blank. field holds the kSerialSize bytes of the serial field.
QString StoredSerialText(const QByteArray& field);
// The write time stamp of the image, "yyyy-MM-dd HH:mm:ss" with the year unpadded.
QString WriteTimeText(const TALL& all);

// Stores a typed serial number: padded with blanks and cut to 16 characters; a character that
// CanStoreSerialChar refuses is stored as a blank. Sets Modified. Does nothing and returns false
// when the configuration does not allow serial editing (SerialEditable).
bool StoreSerial(TALL& all, const QString& text);

struct UserBand {
    quint8 BandCode = 0; // the standard band's index with the high nibble 0xA
    QString BandText;    // "140.000 - 150.000MHz"
};

// User-defined limits inside the standard band bandText. Empty when the band is unknown, a
// limit lies outside the band or the lower limit is not below the upper one: the caller shows
// ErrRange.
std::optional<UserBand> MakeUserBand(const QString& bandText, double lower, double upper);

// A typed limit moved into the band, as the model dialog corrects its edits.
double ClampToBand(const QString& bandText, double value);

} // namespace kx5n
