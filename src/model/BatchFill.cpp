#include "BatchFill.h"

#include "ConfigState.h"
#include "Encodings.h"
#include "ImageCodec.h"
#include "TALL.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace kx5n {

namespace {

// The spin edits of the channel range.
constexpr int kFirstChannel = 1;
constexpr int kLastTone = kToneCount - 1;

// Draws uniformly from 0..bound-1 out of a fixed generator, so that a seed gives the same tones
// with every compiler and library (the standard distributions may differ between them).
class SeededDraw {
public:
    explicit SeededDraw(quint32 seed) : engine_(seed) {}
    int operator()(int bound) {
        const auto range = std::uint64_t(bound);
        const std::uint64_t span = std::uint64_t(std::numeric_limits<std::uint32_t>::max()) + 1;
        const std::uint64_t limit = span - span % range; // no value drawn more often than another
        std::uint64_t v = engine_();
        while (v >= limit) {
            v = engine_();
        }
        return int(v % range);
    }

private:
    std::mt19937 engine_;
};

QString Text(int value) {
    return QString::number(value);
}

QString Bit(bool set) {
    return set ? QStringLiteral("1") : QStringLiteral("0");
}

QString FreqText(qint64 counts) {
    return FormatFreq(double(counts) / 100000.0);
}

// One step of a frequency walk: the next value when it stays inside the band, else the value
// stays and held is set.
qint64 Advance(qint64 value, qint64 step, bool descending, qint64 lo, qint64 hi, bool& held) {
    const qint64 next = descending ? value - step : value + step;
    held = descending ? next < lo : next > hi;
    return held ? value : next;
}

// One step of a tone walk: past the end of the list it stops at that end, it never wraps.
int AdvanceTone(int index, int space, bool descending, bool& held) {
    const qint64 next = descending ? qint64(index) - space : qint64(index) + space;
    held = descending ? next < 0 : next > kLastTone;
    if (held) {
        return descending ? 0 : kLastTone;
    }
    return int(next);
}

bool OnToneList(int index) {
    return index >= 0 && index <= kLastTone;
}

} // namespace

double EnterBatchFreq(const TALL& all, double mhz, double lo, double hi) {
    double f = mhz;
    if (std::isnan(f) || f < lo) {
        f = lo;
    } else if (f > hi) {
        f = hi;
    }
    int mode = kGridStep;
    FreqToUnits(all, f, mode);
    return f;
}

TBatchInput EnteredBatchInput(const TALL& all, const TBatchInput& in) {
    TBatchInput e = in;
    e.From = std::clamp(in.From, kFirstChannel, kMemoryChannels);
    e.To = std::clamp(in.To, kFirstChannel, kMemoryChannels);
    e.RxBegin = EnterBatchFreq(all, in.RxBegin, all.LowerLimit, all.UpperLimit);
    e.TxBegin = EnterBatchFreq(all, in.TxBegin, all.LowerLimit, all.UpperLimit);
    e.RxStep = EnterBatchFreq(all, in.RxStep, 0, kBatchMaxStepMHz);
    e.TxStep = EnterBatchFreq(all, in.TxStep, 0, kBatchMaxStepMHz);
    e.Excursion = EnterBatchFreq(all, in.Excursion, 0, kBatchMaxStepMHz);
    e.Name = in.Name.toUpper().left(kChannelNameLength);
    // The space edits take digits only: a space never turns a walk round.
    e.RxToneSpace = std::max(0, in.RxToneSpace);
    e.TxToneSpace = std::max(0, in.TxToneSpace);
    return e;
}

TBatchResult BatchFill(TALL& all, const TBatchInput& input) {
    // Every value is taken once, before the first channel is written.
    const TBatchInput in = EnteredBatchInput(all, input);
    TBatchResult result;
    result.First = in.AllChannels ? kFirstChannel : in.From;
    result.Last = in.AllChannels ? std::min(all.ChannelCount, kMemoryChannels) : in.To;
    if (result.Last < result.First) {
        return result;
    }
    result.Filled = true;

    const bool rxRandom = in.RxToneRandom;
    const bool txOwnTone = in.TxToneMode == TBatchTxToneMode::Begin;
    const bool txRandom = txOwnTone && in.TxToneRandom;
    result.UsedRandom = !in.ClearData && (rxRandom || txRandom);
    std::function<int(int)> draw = in.Random;
    if (!draw) {
        const quint32 seed = in.Seed ? *in.Seed : QRandomGenerator::global()->generate();
        draw = SeededDraw(seed);
        result.Seed = result.UsedRandom ? seed : 0;
    }

    // Frequencies walk in whole 10 Hz counts, so that a step lands on a band limit exactly.
    const qint64 lo = To10Hz(all.LowerLimit);
    const qint64 hi = To10Hz(all.UpperLimit);
    qint64 rx = To10Hz(in.RxBegin);
    const qint64 rxStep = To10Hz(in.RxStep);
    qint64 tx = To10Hz(in.TxBegin);
    const qint64 txStep = To10Hz(in.TxStep);
    const qint64 excursion = To10Hz(in.Excursion);
    int r = in.RxTone;
    int s = in.TxTone;

    RunAtomically(all, [&] {
        bool rxHeld = false;
        bool txHeld = false;
        bool rToneHeld = false;
        bool sToneHeld = false;
        for (int n = result.First; n <= result.Last; ++n) {
            if (in.ClearData) {
                SetChannelField(all, n, fcRxFreq, QString());
                continue;
            }
            SetChannelField(all, n, fcRxFreq, FreqText(rx));
            if (rxHeld) {
                result.RxHeld.append(n);
            }

            switch (in.TxMode) {
            case TBatchTxMode::Default:
                tx = rx;
                break;
            case TBatchTxMode::Excursion:
                tx = in.DupMinus ? rx - excursion : rx + excursion;
                txHeld = tx < lo || tx > hi;
                tx = std::clamp(tx, lo, hi);
                break;
            case TBatchTxMode::Begin:
                break;
            }
            SetChannelField(all, n, fcTxFreq, FreqText(tx));
            if (txHeld) {
                result.TxHeld.append(n);
            }

            if (rxRandom) {
                r = draw(kBatchRandomToneBound);
            }
            if (OnToneList(r)) {
                SetChannelField(all, n, fcRxTone, Text(r));
            } else {
                result.RxToneKept.append(n);
            }
            if (rToneHeld) {
                result.RxToneHeld.append(n);
            }

            if (!txOwnTone) {
                s = r;
            } else if (txRandom) {
                s = draw(kBatchRandomToneBound);
            }
            if (OnToneList(s)) {
                SetChannelField(all, n, fcTxTone, Text(s));
            } else {
                result.TxToneKept.append(n);
            }
            if (txOwnTone && sToneHeld) {
                result.TxToneHeld.append(n);
            }

            // The option bits keep the record's polarity: several of them are 0 for "Yes".
            SetChannelField(all, n, fcWide, Bit(in.Wide));
            SetChannelField(all, n, fcPower, Bit(in.HighPower));
            SetChannelField(all, n, fcBusyLock, Bit(!in.BusyLock));
            SetChannelField(all, n, fcScan, Bit(!in.ScanAdd));
            SetChannelField(all, n, fcCompander, Bit(!in.Compander));
            SetChannelField(all, n, fcScrambler, Bit(!in.Scrambler));
            SetChannelField(all, n, fcEpilogue, Bit(in.Epilogue));
            SetChannelField(all, n, fcVox, Bit(!in.Vox));
            SetChannelField(all, n, fcName, in.NameByNumber ? Text(n) : in.Name);

            rx = Advance(rx, rxStep, in.RxDescending, lo, hi, rxHeld);
            if (in.TxMode == TBatchTxMode::Begin) {
                tx = Advance(tx, txStep, in.TxDescending, lo, hi, txHeld);
            }
            if (!rxRandom) {
                r = AdvanceTone(r, in.RxToneSpace, in.RxToneDescending, rToneHeld);
            }
            if (txOwnTone && !txRandom) {
                s = AdvanceTone(s, in.TxToneSpace, in.TxToneDescending, sToneHeld);
            }
        }
    });
    return result;
}

} // namespace kx5n
