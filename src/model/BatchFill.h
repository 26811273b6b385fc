#pragma once
// The batch fill: a range of memory channels filled in one action (receive frequencies that step,
// transmit frequencies derived from them, tones that walk the tone list or are drawn at random,
// one set of options and a name), or cleared. The batch window and the command-line tool both
// gather their inputs into a TBatchInput and run BatchFill.

#include "ImageCodec.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace kx5n {

class TALL;

enum class TBatchTxMode {
    Default,   // transmit on the receive frequency
    Excursion, // receive frequency plus or minus the excursion, held at the band's limits
    Begin,     // a walk of its own from a begin frequency
};

enum class TBatchTxToneMode {
    Default, // the receive tone
    Begin,   // a walk of its own, or drawn at random
};

// Every input of the batch window, with its initial state. Frequencies are in MHz as typed: the
// fill puts them through the entries' clamping and rounding itself (EnteredBatchInput).
struct TBatchInput {
    // "All Channel" fills 1 to ChannelCount; otherwise From to To, which are clamped to 1..108.
    bool AllChannels = true;
    int From = 1;
    int To = 108;
    bool ClearData = false;

    // Begin frequencies below the band (NaN counts so) start at LowerLimit, as the entries do.
    double RxBegin = 0;
    double RxStep = 0;
    bool RxDescending = false;

    TBatchTxMode TxMode = TBatchTxMode::Default;
    double Excursion = 0;
    bool DupMinus = false; // "-Dup" instead of "+Dup"
    double TxBegin = 0;
    double TxStep = 0;
    bool TxDescending = false;

    // Tone indexes 0..262 (0 "None"); the space moves the index from one channel to the next.
    int RxTone = 0;
    int RxToneSpace = 0;
    bool RxToneDescending = false;
    bool RxToneRandom = false;

    TBatchTxToneMode TxToneMode = TBatchTxToneMode::Default;
    int TxTone = 0;
    int TxToneSpace = 0;
    bool TxToneDescending = false;
    bool TxToneRandom = false;

    bool HighPower = true;
    bool Wide = true;
    bool Compander = false;
    bool BusyLock = false;
    bool Scrambler = false;
    bool Epilogue = true;
    bool Vox = false;
    bool ScanAdd = false;
    QString Name;                // upper-cased and cut to 6 characters, as the name edit holds it
    bool NameByNumber = false;   // "Use Channel": each channel is named by its number
    std::optional<quint32> Seed; // random tones repeat for the same seed; none draws a fresh one
    // Replaces the seeded generator: returns a whole number from 0 to bound - 1.
    std::function<int(int bound)> Random;
};

// What the fill did beyond storing the inputs as given. Channel lists are in ascending order.
struct TBatchResult {
    bool Filled = false; // false when the last channel lies below the first: nothing was written
    int First = 0;
    int Last = 0;
    quint32 Seed = 0; // the seed of the random tones, when the generator drew any
    bool UsedRandom = false;
    // Channels that got a frequency held at a band limit instead of the next step (for the
    // transmit frequency also the excursion cut to the limit).
    QList<int> RxHeld;
    QList<int> TxHeld;
    // Channels whose tone walk was held at an end of the tone list; a transmit tone that
    // follows the receive tone is told by RxToneHeld alone.
    QList<int> RxToneHeld;
    QList<int> TxToneHeld;
    // Channels that kept their tone because the index named no entry of the tone list: the codec
    // would have stored such an index as some other tone.
    QList<int> RxToneKept;
    QList<int> TxToneKept;
};

// The largest frequency step and excursion the entries take, in MHz: the largest offset a
// channel record keeps.
inline constexpr double kBatchMaxStepMHz = kMaxOffsetMHz;

// Bound of the random tone draw: the tone list's entries but the last, so "D754I" is never drawn.
inline constexpr int kBatchRandomToneBound = 262;

// A frequency as one of the window's entries holds it: above hi gives hi, below lo or not a
// number gives lo, then it is rounded onto the grid the frequency step selects.
double EnterBatchFreq(const TALL& all, double mhz, double lo, double hi);
// The inputs as the window's entries hold them: the five frequencies clamped (begin frequencies
// to the band, steps and the excursion to 0..70 MHz) and rounded, the channel range clamped to
// 1..108, the tone spaces to 0 and above, and the name as its edit holds it.
TBatchInput EnteredBatchInput(const TALL& all, const TBatchInput& in);

// Runs the fill through the channel codec, as one change: when it throws, all is left exactly
// as it was. Does not set Modified, as no codec operation does.
TBatchResult BatchFill(TALL& all, const TBatchInput& in);

} // namespace kx5n
