#include "ImageCodec.h"

#include "Encodings.h"
#include "Errors.h"
#include "MacType.h"
#include "SettingsTable.h"
#include "TALL.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace kx5n {

namespace {

constexpr int kGridFlag = 0x80;
constexpr int kMaxOffsetUnits = 0x3FFF; // 14 bits

quint8* Record(TALL& all, int n) {
    return all.Image.data() + std::ptrdiff_t(n) * kBlockSize;
}

bool ValidChannel(int n) {
    return (n >= 1 && n <= kMemoryChannels) || n == kVfoChannel;
}

void RequireChannel(int n) {
    if (!ValidChannel(n)) {
        throw Error(QStringLiteral("There is no channel %1").arg(n));
    }
}

// Channel n's bit in the empty or the scan bitmap (position 110 belongs to the VFO).
quint8& MapByte(TALL& all, int map, int n) {
    return all.Image[At(map + (n - 1) / 8)];
}
quint8 MapByte(const TALL& all, int map, int n) {
    return all.Image[At(map + (n - 1) / 8)];
}
int MapBit(int n) {
    return (n - 1) % 8;
}

int ParseInt(const QString& text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok) {
        throw ConvertError(QStringLiteral("'%1' is not a valid integer").arg(text));
    }
    return v;
}

bool GridFlag(const quint8* rec) {
    return (rec[2] & kGridFlag) != 0;
}

// The grid mode the record's own units are counted in.
int RecordMode(const quint8* rec) {
    return GridFlag(rec) ? kGrid5k : kGrid6k25;
}

int OffsetBits(const quint8* rec) {
    return rec[3] + 256 * (rec[4] & 0x3F);
}

// Rounds f onto the grid of mode (which may change) and returns the record's byte 2 low nibble
// and grid flag with the units in bytes 0 and 1.
struct Encoded {
    int Units = 0;
    int Mode = 0;
    quint8 B0 = 0, B1 = 0, B2 = 0;
};
Encoded Encode(const TALL& all, double& f, int mode) {
    Encoded e;
    e.Mode = mode;
    e.Units = FreqToUnits(all, f, e.Mode);
    e.B0 = quint8(e.Units & 0xFF);
    e.B1 = quint8((e.Units >> 8) & 0xFF);
    e.B2 = quint8(((e.Units >> 16) & 0x0F) | (e.Mode == kGrid5k ? kGridFlag : 0));
    return e;
}

void WriteRx(quint8* rec, const Encoded& e) {
    rec[0] = e.B0;
    rec[1] = e.B1;
    rec[2] = e.B2;
}

// The receive frequency moved onto another grid; bits 4..6 of byte 2 are not ours to clear.
void ReencodeRx(const TALL& all, quint8* rec, int mode) {
    double r = UnitsToFreq(rec[0], rec[1], rec[2]) / 100000.0;
    const Encoded e = Encode(all, r, mode);
    rec[0] = e.B0;
    rec[1] = e.B1;
    rec[2] = quint8((rec[2] & 0x70) | e.B2);
}

QString StoreRxFreq(TALL& all, int n, const QString& text) {
    const double parsed = ParseFreqText(text);
    quint8* rec = Record(all, n);
    if (n == kVfoChannel) {
        if (parsed == -1) {
            return QString();
        }
        double f = parsed;
        WriteRx(rec, Encode(all, f, kGridStep));
        return FormatFreq(f);
    }
    if (parsed == -1) {
        SetBit(MapByte(all, kEmptyMap, n), MapBit(n), true);
        std::fill(rec, rec + kBlockSize, quint8(0xFF));
        return QString();
    }
    double f = parsed;
    if (!ChannelInUse(all, n)) {
        WriteRx(rec, Encode(all, f, kGridEither));
        SetBit(MapByte(all, kEmptyMap, n), MapBit(n), false);
        return FormatFreq(f);
    }

    // Keep the transmit frequency where it was: store the new receive frequency, then derive
    // shift and offset from the old transmit frequency on the grid the receive side now uses.
    const qint64 r = UnitsToFreq(rec[0], rec[1], rec[2]);
    const qint64 o = qint64(OffsetBits(rec)) * (GridFlag(rec) ? 500 : 625);
    qint64 t = r;
    switch (rec[4] >> 6) {
    case 1:
        t = r + o;
        break;
    case 2:
        t = r - o;
        break;
    default:
        break;
    }
    // Storing again the frequency the record holds (decoding does, to normalise) keeps the
    // grid the channel is stored on: both its frequencies lie on it.
    const int g = To10Hz(f) == r ? RecordMode(rec)
                  : t == r       ? kGridEither
                                 : FreqGrid(double(t) / 100000.0);
    const Encoded rx = Encode(all, f, g);
    WriteRx(rec, rx);
    int txMode = rx.Mode;
    double tx = double(t) / 100000.0;
    const int unitsTx = FreqToUnits(all, tx, txMode);
    const int d = unitsTx - rx.Units;
    SetChannelField(all, n, fcShift,
                    d > 0   ? QStringLiteral("1")
                    : d < 0 ? QStringLiteral("2")
                            : QStringLiteral("0"));
    SetChannelField(
        all, n, fcOffset,
        FormatFreq(double(std::abs(d)) * (rx.Mode == kGrid6k25 ? 625 : 500) / 100000.0));
    return FormatFreq(f);
}

QString StoreTxFreq(TALL& all, int n, const QString& text) {
    const double parsed = ParseFreqText(text);
    quint8* rec = Record(all, n);
    const double r = UnitsToFreq(rec[0], rec[1], rec[2]) / 100000.0;
    const int h = FreqGrid(r);
    double x = parsed == -1 ? r : parsed;
    const int m = FreqGrid(x);
    if (h != m && h == kGridEither) {
        ReencodeRx(all, rec, m);
    }
    int mode = RecordMode(rec);
    FreqToUnits(all, x, mode);
    const double diff = x - r;
    SetChannelField(all, n, fcShift,
                    diff > 0    ? QStringLiteral("1")
                    : diff == 0 ? QStringLiteral("0")
                                : QStringLiteral("2"));
    SetChannelField(all, n, fcOffset, FormatDecimal(diff < 0 ? -diff : diff, 3));
    return FormatFreq(x);
}

QString StoreOffset(TALL& all, int n, const QString& text) {
    const double parsed = ParseFreqText(text);
    double x = parsed == -1 ? 0 : parsed;
    quint8* rec = Record(all, n);
    if (n == kVfoChannel) {
        const int rxGrid = FreqGrid(UnitsToFreq(rec[0], rec[1], rec[2]) / 100000.0);
        const int offsetGrid = FreqGrid(x);
        if (rxGrid == kGridEither && offsetGrid != rxGrid) {
            ReencodeRx(all, rec, offsetGrid);
        }
    }
    int mode = RecordMode(rec);
    int u = FreqToUnits(all, x, mode);
    if (u < 0 || u > kMaxOffsetUnits) {
        // Cut to 14 bits the count would read back as some unrelated offset below 70 MHz (104.4
        // MHz as 2.0 MHz) and move the transmit frequency; store none, as decoding does for
        // offsets it cannot take.
        u = 0;
        x = 0;
    }
    rec[3] = quint8(u & 0xFF);
    rec[4] = quint8((rec[4] & 0xC0) | ((u >> 8) & 0x3F));
    return FormatFreq(x);
}

} // namespace

const SettingRule* SettingRules() {
    // The ranges alone, for callers that need no more; the settings table is the one source.
    static const std::array<SettingRule, kSettingsSize> rules = [] {
        std::array<SettingRule, kSettingsSize> made{};
        for (const TSettingRow& row : SettingsTable()) {
            made[At(row.Offset - kSettingsBase)] = {row.Offset, row.Max, row.Default};
        }
        return made;
    }();
    return rules.data();
}

bool ChannelInUse(const TALL& all, int n) {
    if (n == kVfoChannel) {
        return true;
    }
    if (!ValidChannel(n)) {
        return false;
    }
    return !TestBit(MapByte(all, kEmptyMap, n), MapBit(n));
}

int ChannelGrid(const TALL& all, int n) {
    RequireChannel(n);
    return RecordMode(all.Image.data() + std::ptrdiff_t(n) * kBlockSize);
}

int MoveChannelToGrid(TALL& all, int n, int mode) {
    RequireChannel(n);
    quint8* rec = Record(all, n);
    const int held = RecordMode(rec);
    if (mode == held || (mode != kGrid5k && mode != kGrid6k25) || !ChannelInUse(all, n) ||
        (mode == kGrid5k && !HasFiveKhzGrid(all))) {
        return held;
    }
    const qint64 r = UnitsToFreq(rec[0], rec[1], rec[2]);
    const qint64 o = qint64(OffsetBits(rec)) * (held == kGrid5k ? 500 : 625);
    const qint64 t = (rec[4] >> 6) == 1 ? r + o : (rec[4] >> 6) == 2 ? r - o : r;
    const qint64 u = o / (mode == kGrid5k ? 500 : 625);
    if (!OnGrid(r, mode) || !OnGrid(t, mode) || !OnGrid(o, mode) || u > kMaxOffsetUnits) {
        return held;
    }
    ReencodeRx(all, rec, mode);
    rec[3] = quint8(u & 0xFF);
    rec[4] = quint8((rec[4] & 0xC0) | ((u >> 8) & 0x3F));
    return RecordMode(rec);
}

QString HexAddress(int offset) {
    constexpr int kAddressDigits = 3;
    constexpr int kHexBase = 16;
    return QStringLiteral("0x") + QString::number(offset, kHexBase)
                                      .toUpper()
                                      .rightJustified(kAddressDigits, QLatin1Char('0'));
}

bool DecodeChannel(TALL& all, int n, TChannel& channel) {
    if (!ChannelInUse(all, n)) {
        return false;
    }
    const quint8* rec = Record(all, n);

    // Storing the values back puts them in band and on a grid the model allows. The frequency
    // channel's receive store follows the step code and may flip the grid flag without touching
    // the offset bits, which would then count in the other unit (0.6 MHz read back as 0.75): so
    // its offset is taken as a value before the receive store and stored again in the new unit.
    // A memory channel's receive store derives the offset itself, so it is read afterwards.
    const double vfoOffset = OffsetBits(rec) * (GridFlag(rec) ? 500 : 625) / 100000.0;
    double f = UnitsToFreq(rec[0], rec[1], rec[2]) / 100000.0;
    if (f > all.UpperLimit || f < all.LowerLimit) {
        f = all.LowerLimit;
    }
    channel.RxFreq = ParseDecimal(SetChannelField(all, n, fcRxFreq, FormatFreq(f)));

    double m =
        n == kVfoChannel ? vfoOffset : OffsetBits(rec) * (GridFlag(rec) ? 500 : 625) / 100000.0;
    if (m > kMaxOffsetMHz) {
        m = 0;
    }
    channel.Offset = ParseDecimal(SetChannelField(all, n, fcOffset, FormatFreq(m)));

    channel.Shift = quint8(rec[4] >> 6);
    if (channel.Shift == 3) {
        channel.Shift = 0;
    }
    switch (channel.Shift) {
    case 1:
        channel.TxFreq = channel.RxFreq + channel.Offset;
        break;
    case 2:
        channel.TxFreq = channel.RxFreq - channel.Offset;
        break;
    default:
        channel.TxFreq = channel.RxFreq;
        break;
    }

    channel.RxTone = BytesToTone(rec[5], rec[6]);
    channel.TxTone = BytesToTone(rec[7], rec[8]);

    const quint8 flags = rec[9];
    channel.Epilogue = quint8(flags & 1);
    channel.Vox = quint8((flags >> 1) & 1);
    channel.TxStop = quint8((flags >> 2) & 1);
    channel.BusyLock = quint8((flags >> 3) & 1);
    channel.Wide = quint8((flags >> 4) & 1);
    channel.HighPower = quint8((flags >> 5) & 1);
    channel.Compander = quint8((flags >> 6) & 1);
    channel.Scrambler = quint8((flags >> 7) & 1);

    channel.Name.clear();
    for (int i = 10; i < kBlockSize; ++i) {
        channel.Name += CodeToChar(rec[i]);
    }
    channel.ScanDel = TestBit(MapByte(all, kScanMap, n), MapBit(n)) ? 1 : 0;
    return true;
}

QString SetChannelField(TALL& all, int n, int code, const QString& text) {
    RequireChannel(n);
    quint8* rec = Record(all, n);
    switch (code) {
    case fcRxFreq:
        return StoreRxFreq(all, n, text);
    case fcTxFreq:
        return StoreTxFreq(all, n, text);
    case fcOffset:
        return StoreOffset(all, n, text);
    case fcShift:
        rec[4] = quint8((rec[4] & 0x3F) | ((ParseInt(text) << 6) & 0xFF));
        return text;
    case fcRxTone:
    case fcTxTone: {
        const ToneBytes tone = ToneToBytes(ParseInt(text));
        const int at = code == fcRxTone ? 5 : 7;
        rec[at] = tone.Type;
        rec[at + 1] = tone.Number;
        return text;
    }
    case fcTxStop:
    case fcBusyLock:
    case fcWide:
    case fcPower:
    case fcCompander:
    case fcScrambler:
        SetBit(rec[9], code - fcTxStop + 2, text == QLatin1String("1"));
        return text;
    case fcEpilogue:
        SetBit(rec[9], 0, text == QLatin1String("1"));
        return text;
    case fcVox:
        SetBit(rec[9], 1, text == QLatin1String("1"));
        return text;
    case fcScan:
        SetBit(MapByte(all, kScanMap, n), MapBit(n), text == QLatin1String("1"));
        return text;
    case fcName:
        std::fill(rec + 10, rec + kBlockSize, quint8(0xFF));
        for (int i = 0; i < kChannelNameLength && i < text.size(); ++i) {
            rec[10 + i] = CharToCode(text.at(i));
        }
        return text;
    default:
        throw Error(QStringLiteral("Unknown channel field %1").arg(code));
    }
}

QString StoreVfoReceive(TALL& all, const QString& text) {
    const quint8* rec = Record(all, kVfoChannel);
    // An offset beyond what a record keeps reads as none, as decoding has it.
    double offset = OffsetBits(rec) * (GridFlag(rec) ? 500 : 625) / 100000.0;
    if (offset > kMaxOffsetMHz) {
        offset = 0;
    }
    QString rx = SetChannelField(all, kVfoChannel, fcRxFreq, text);
    if (!rx.isEmpty()) {
        SetChannelField(all, kVfoChannel, fcOffset, FormatFreq(offset));
    }
    return rx;
}

void SetFrequencyStep(TALL& all, int code) {
    // Decoded first, so that the frequency that moves onto the new grid is the one in band.
    TChannel before;
    DecodeChannel(all, kVfoChannel, before);
    all.Image[At(kStepCodeOffset)] = quint8(code);
    StoreVfoReceive(all, FormatFreq(before.RxFreq));
}

double RoundChannelFrequency(const TALL& all, double f, std::optional<double> receive) {
    int mode = receive ? FreqGrid(*receive) : kGridEither;
    FreqToUnits(all, f, mode);
    return f;
}

void NewImage(TALL& all, const QDateTime& now) {
    std::fill(all.Image.begin(), all.Image.begin() + kRadioSize, quint8(0xFF));
    ValidateSettings(all);
    // A byte whose range is 0..255 keeps 0xFF through ValidateSettings; a list on view would
    // show it empty, so a new configuration takes the list's default. What a radio or a file
    // holds is left as it is.
    for (const TSettingRow& row : SettingsTable()) {
        quint8& byte = all.Image[At(row.Offset)];
        if (row.Visible && row.Kind == SettingKind::Position && byte >= row.Entries.size())
            byte = row.Default;
    }
    WriteIdentity(all);
    // Digits and separators of the stamp must not follow the user's locale.
    StampTime(all.Image.data() + kStampBase,
              QLocale::c().toString(now, QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

void ValidateSettings(TALL& all) {
    for (const TSettingRow& row : SettingsTable()) {
        quint8& byte = all.Image[At(row.Offset)];
        byte = InRange(byte, 0, row.Max, row.Default);
    }
}

void WriteIdentity(TALL& all) {
    auto& img = all.Image;
    img[kIdentityBase] = 'P';
    const QByteArray code = all.ModelCode.toLatin1();
    for (int i = 0; i < 4; ++i) {
        img[At(kIdentityBase + 1 + i)] = i < code.size() ? quint8(code.at(i)) : quint8(' ');
    }
    img[kIdentityBase + 5] = all.BandCode;
    img[kIdentityBase + 6] = 0;
    img[kIdentityBase + 7] = 0;
    if (IsUserBand(all.BandCode)) {
        const auto put32 = [&](int at, double mhz) {
            const auto v = quint32(To10Hz(mhz) / 625);
            for (int i = 0; i < 4; ++i) {
                img[At(at + i)] = quint8((v >> (8 * i)) & 0xFF);
            }
        };
        put32(kIdentityBase + 8, all.LowerLimit);
        put32(kIdentityBase + 12, all.UpperLimit);
    }
}

double ReadFmChannel(const TALL& all, int k) {
    if (k < 0 || k > kFmCurrent) {
        return -1;
    }
    const auto& img = all.Image;
    if (k != kFmCurrent && TestBit(img[At(kFmEmptyMap + k / 8)], k % 8)) {
        return -1;
    }
    const int v = img[At(kFmBase + 2 * k)] + 256 * img[At(kFmBase + 2 * k + 1)];
    if (v > 4320 || v < 3040) {
        return 76.0;
    }
    return v * 2500 / 100000.0;
}

void WriteFmChannel(TALL& all, int k, const QString& text) {
    if (k < 0 || k > kFmCurrent) {
        throw Error(QStringLiteral("There is no FM channel %1").arg(k));
    }
    auto& img = all.Image;
    quint8& emptyByte = img[At(kFmEmptyMap + k / 8)];
    if (text.isEmpty()) {
        if (k != kFmCurrent) {
            SetBit(emptyByte, k % 8, true);
        }
        return;
    }
    const qint64 v = RoundHalfAway(ParseDecimal(text) * 100000.0 / 2500.0); // 25 kHz counts
    if (k != kFmCurrent) {
        SetBit(emptyByte, k % 8, false);
    }
    img[At(kFmBase + 2 * k)] = quint8(v & 0xFF);
    img[At(kFmBase + 2 * k + 1)] = quint8((v >> 8) & 0xFF);
}

bool TestBit(quint8 byte, int k) {
    if (k < 0 || k > 7) {
        return byte != 0;
    }
    return (byte >> k) & 1;
}

void SetBit(quint8& byte, int k, bool value) {
    if (k < 0 || k > 7) {
        return;
    }
    if (value) {
        byte = quint8(byte | (1 << k));
    } else {
        byte = quint8(byte & ~(1 << k));
    }
}

quint8 InRange(quint8 v, quint8 lo, quint8 hi, quint8 def) {
    return (v >= lo && v <= hi) ? v : def;
}

} // namespace kx5n
