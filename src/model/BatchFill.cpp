#include "BatchFill.h"

#include "ConfigState.h"
#include "Encodings.h"
#include "ImageCodec.h"
#include "TALL.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <utility>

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
qint64 AdvanceFreq(qint64 value, qint64 step, bool descending, qint64 lo, qint64 hi, bool& held) {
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

// The draw of the random tones: the caller's, else a seeded one, whose seed the result keeps
// when the fill draws any tone, so that the user can repeat it.
std::function<int(int)> ToneDraw(const TBatchInput& in, TBatchResult& result) {
    const bool txRandom = in.TxToneMode == TBatchTxToneMode::Begin && in.TxToneRandom;
    result.UsedRandom = !in.ClearData && (in.RxToneRandom || txRandom);
    if (in.Random) {
        return in.Random;
    }
    const quint32 seed = in.Seed ? *in.Seed : QRandomGenerator::global()->generate();
    result.Seed = result.UsedRandom ? seed : 0;
    return SeededDraw(seed);
}

// The walks of a fill from channel to channel: where the frequencies and tones stand, and
// whether each walk's last step was held at an end. Frequencies walk in whole 10 Hz counts, so
// that a step lands on a band limit exactly.
class TBatchWalk {
public:
    TBatchWalk(TALL& all, const TBatchInput& in, std::function<int(int)> draw, TBatchResult& result)
        : all_(all), in_(in), draw_(std::move(draw)), result_(result), lo_(To10Hz(all.LowerLimit)),
          hi_(To10Hz(all.UpperLimit)), rx_(To10Hz(in.RxBegin)), tx_(To10Hz(in.TxBegin)),
          rxTone_(in.RxTone), txTone_(in.TxTone),
          txOwnTone_(in.TxToneMode == TBatchTxToneMode::Begin),
          txRandom_(txOwnTone_ && in.TxToneRandom) {}

    // Writes channel n, then takes every walk one step on.
    void Fill(int n) {
        WriteFrequencies(n);
        WriteTones(n);
        WriteOptions(n);
        Advance();
    }

private:
    void WriteFrequencies(int n) {
        SetChannelField(all_, n, fcRxFreq, FreqText(rx_));
        if (rxHeld_) {
            result_.RxHeld.append(n);
        }
        switch (in_.TxMode) {
        case TBatchTxMode::Default:
            tx_ = rx_;
            break;
        case TBatchTxMode::Excursion: {
            const qint64 excursion = To10Hz(in_.Excursion);
            tx_ = in_.DupMinus ? rx_ - excursion : rx_ + excursion;
            txHeld_ = tx_ < lo_ || tx_ > hi_;
            tx_ = std::clamp(tx_, lo_, hi_);
            break;
        }
        case TBatchTxMode::Begin:
            break;
        }
        SetChannelField(all_, n, fcTxFreq, FreqText(tx_));
        if (txHeld_) {
            result_.TxHeld.append(n);
        }
    }

    void WriteTones(int n) {
        if (in_.RxToneRandom) {
            rxTone_ = draw_(kBatchRandomToneBound);
        }
        if (OnToneList(rxTone_)) {
            SetChannelField(all_, n, fcRxTone, Text(rxTone_));
        } else {
            result_.RxToneKept.append(n);
        }
        if (rxToneHeld_) {
            result_.RxToneHeld.append(n);
        }

        if (!txOwnTone_) {
            txTone_ = rxTone_;
        } else if (txRandom_) {
            txTone_ = draw_(kBatchRandomToneBound);
        }
        if (OnToneList(txTone_)) {
            SetChannelField(all_, n, fcTxTone, Text(txTone_));
        } else {
            result_.TxToneKept.append(n);
        }
        if (txOwnTone_ && txToneHeld_) {
            result_.TxToneHeld.append(n);
        }
    }

    // The option bits keep the record's polarity: several of them are 0 for "Yes".
    void WriteOptions(int n) {
        SetChannelField(all_, n, fcWide, Bit(in_.Wide));
        SetChannelField(all_, n, fcPower, Bit(in_.HighPower));
        SetChannelField(all_, n, fcBusyLock, Bit(!in_.BusyLock));
        SetChannelField(all_, n, fcScan, Bit(!in_.ScanAdd));
        SetChannelField(all_, n, fcCompander, Bit(!in_.Compander));
        SetChannelField(all_, n, fcScrambler, Bit(!in_.Scrambler));
        SetChannelField(all_, n, fcEpilogue, Bit(in_.Epilogue));
        SetChannelField(all_, n, fcVox, Bit(!in_.Vox));
        SetChannelField(all_, n, fcName, in_.NameByNumber ? Text(n) : in_.Name);
    }

    void Advance() {
        rx_ = AdvanceFreq(rx_, To10Hz(in_.RxStep), in_.RxDescending, lo_, hi_, rxHeld_);
        if (in_.TxMode == TBatchTxMode::Begin) {
            tx_ = AdvanceFreq(tx_, To10Hz(in_.TxStep), in_.TxDescending, lo_, hi_, txHeld_);
        }
        if (!in_.RxToneRandom) {
            rxTone_ = AdvanceTone(rxTone_, in_.RxToneSpace, in_.RxToneDescending, rxToneHeld_);
        }
        if (txOwnTone_ && !txRandom_) {
            txTone_ = AdvanceTone(txTone_, in_.TxToneSpace, in_.TxToneDescending, txToneHeld_);
        }
    }

    TALL& all_;
    const TBatchInput& in_;
    std::function<int(int)> draw_;
    TBatchResult& result_;
    const qint64 lo_;
    const qint64 hi_;
    qint64 rx_;
    qint64 tx_;
    int rxTone_;
    int txTone_;
    const bool txOwnTone_; // the transmit tone walks on its own instead of following
    const bool txRandom_;
    bool rxHeld_ = false;
    bool txHeld_ = false;
    bool rxToneHeld_ = false;
    bool txToneHeld_ = false;
};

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
    const std::function<int(int)> draw = ToneDraw(in, result);

    RunAtomically(all, [&] {
        TBatchWalk walk(all, in, draw, result);
        for (int n = result.First; n <= result.Last; ++n) {
            if (in.ClearData) {
                SetChannelField(all, n, fcRxFreq, QString());
            } else {
                walk.Fill(n);
            }
        }
    });
    return result;
}

} // namespace kx5n
