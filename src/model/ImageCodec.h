#pragma once
// The map of the memory image and the channel codec: decoding a channel record, storing single
// fields from text, a fresh image, the settings ranges, the identity block and FM channels.
// Every operation works on the configuration it is given (the global TALL when none is) and
// none of them sets Modified.

#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace kx5n {

// The largest offset a channel record keeps, in MHz.
inline constexpr double kMaxOffsetMHz = 70.0;

class TALL;
class TChannel;

// Image offsets (the radio's memory addresses).
inline constexpr int kMemoryChannels = 108;
inline constexpr int kVfoChannel = 110; // the frequency channel's record lives at 110 x 16
inline constexpr int kFmChannels = 20;
inline constexpr int kFmCurrent = 20; // addressed as FM channel 20
inline constexpr int kFmBase = 0x6F0;
inline constexpr int kFmEmptyMap = 0x71C;
inline constexpr int kEmptyMap = 0x720;
inline constexpr int kScanMap = 0x730;
inline constexpr int kSettingsBase = 0x740;
inline constexpr int kSettingsSize = 32;
inline constexpr int kIdentityBase = 0x770;
// The identity block's band code, and the user band's lower and upper limits.
inline constexpr int kBandCodeOffset = kIdentityBase + 5;
inline constexpr int kUserLowerOffset = kIdentityBase + 8;
inline constexpr int kUserUpperOffset = kIdentityBase + 12;
inline constexpr int kSerialBase = 0x780;
inline constexpr int kSerialSize = 16;
inline constexpr int kStampBase = 0x790;
inline constexpr int kFileOnlyBase = 0x7F0;
inline constexpr int kStepCodeOffset = 0x756;
// The characters a channel record's name holds.
inline constexpr int kChannelNameLength = 6;

// Field codes of SetChannelField.
enum FieldCode {
    fcRxFreq = 0,
    fcTxFreq = 1,
    fcOffset = 2,
    fcShift = 3,
    fcRxTone = 4,
    fcTxTone = 5,
    fcTxStop = 6,
    fcBusyLock = 7,
    fcWide = 8,
    fcPower = 9,
    fcCompander = 10,
    fcScrambler = 11,
    fcScan = 12,
    fcName = 13,
    fcEpilogue = 14,
    fcVox = 15,
};

// One function setting byte with the range and default that ValidateSettings enforces.
struct SettingRule {
    int Offset;
    quint8 Max;
    quint8 Default;
};
// The 32 rules, in ascending order of offset.
const SettingRule* SettingRules();

// Each operation works on the configuration it is given, so that two configurations can be
// decoded side by side.

// False, with the channel untouched, for an empty memory channel or an unknown number. Decoding
// normalises: the in-band, grid-rounded receive frequency and the offset are stored back.
// An image address as the memory map writes it: "0x" and three upper-case hexadecimal digits.
QString HexAddress(int offset);

bool DecodeChannel(TALL& all, int n, TChannel& channel);
// Stores text into field code of channel n and returns what the channel now holds: for codes 0,
// 1 and 2 the value actually stored (rounded, in band; empty for a deleted channel), for the
// others text itself. Throws ConvertError for a text that is not a number, and Error for a
// channel number other than 1..108 and 110 or an unknown code; nothing is written then. An empty
// receive text (or one that reads -1) deletes a memory channel. An offset whose count does not
// fit the record's 14 bits is stored as 0.
QString SetChannelField(TALL& all, int n, int code, const QString& text);
bool ChannelInUse(const TALL& all, int n);

// The grid memory channel n counts its frequencies in, as its record's grid flag says: kGrid5k
// or kGrid6k25. Decoding keeps it where the channel's frequencies lie on it.
int ChannelGrid(const TALL& all, int n);
// Puts memory channel n (in use) on the grid of mode, kGrid5k or kGrid6k25, where the model has
// that grid and the receive and the transmit frequency both lie on it; the frequencies stay as
// they are. Otherwise the channel stays on its grid. Returns the grid it is on afterwards.
int MoveChannelToGrid(TALL& all, int n, int mode);

// Stores the frequency channel's receive frequency (rounded as its step gives) and keeps its
// offset as the value it had: the receive store may flip the record's grid flag, which would make
// the stored offset bits count in the other unit (0.6 MHz read back as 0.75). Returns the stored
// receive text; nothing is stored for an empty text. Throws ConvertError for a text that is not a
// number, writing nothing.
QString StoreVfoReceive(TALL& all, const QString& text);
// Makes code the radio's frequency step (the settings byte that decides the frequency channel's
// grid) and moves the frequency channel onto that grid, its offset kept as a value.
void SetFrequencyStep(TALL& all, int code);
// A typed channel frequency as a memory channel will hold it. Without receive, f is a receive
// frequency: rounded onto the grid it lies on, or the nearer one. With receive, f is the transmit
// frequency of a channel receiving there: rounded onto the receive frequency's grid. Either way
// only onto a grid the model has.
double RoundChannelFrequency(const TALL& all, double f, std::optional<double> receive = {});

void NewImage(TALL& all, const QDateTime& now);
void ValidateSettings(TALL& all);
void WriteIdentity(TALL& all);
// MHz, or -1 for an empty FM channel (or k outside 0..20).
double ReadFmChannel(const TALL& all, int k);
// Throws ConvertError for a text that is not a number and Error for k outside 0..20.
void WriteFmChannel(TALL& all, int k, const QString& text);

bool TestBit(quint8 byte, int k);
void SetBit(quint8& byte, int k, bool value);
quint8 InRange(quint8 v, quint8 lo, quint8 hi, quint8 def);

} // namespace kx5n
