/*
 * Inserts, deletes, moves and sorts memory channels by moving whole 16-byte records, together with
 * each channel's empty and scan-delete bits, from one place to another. Every operation comes down
 * to Reorder, which gets a list of source channels to lay down from a first place, plus places to
 * clear. Reorder also renumbers the priority setting to follow its channel. The TReorderResult it
 * returns keeps that list, so NumberAfter can map an old channel number to its new one.
 */
#include "ChannelOrder.h"

#include "ConfigState.h"
#include "Encodings.h"
#include "ImageCodec.h"
#include "TALL.h"
#include "TLanguage.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace kx5n {

// The channel number is kept beside the worded message.
ChannelFallsOffError::ChannelFallsOffError(int channel, const TLanguage& messages)
    : Error(messages.ChannelFallsOff.arg(channel)), channel_(channel) {}

namespace {

// Everything of a memory channel that moves with it.
struct TSlot {
    // Channel n's record lies at byte n * kBlockSize, so channel 1 starts one block into the
    // image.
    std::array<quint8, kBlockSize> Record{};
    bool Empty = true;
    bool ScanDel = true;
};

// The bitmaps hold 8 channels a byte: channel 9 is bit 0 of byte map + 1.
int MapIndex(int map, int n) {
    return map + (n - 1) / 8;
}

TSlot Take(const TALL& all, int n) {
    TSlot slot;
    std::memcpy(slot.Record.data(), all.Image.data() + std::ptrdiff_t(n) * kBlockSize, kBlockSize);
    slot.Empty = TestBit(all.Image[At(MapIndex(kEmptyMap, n))], (n - 1) % 8);
    slot.ScanDel = TestBit(all.Image[At(MapIndex(kScanMap, n))], (n - 1) % 8);
    return slot;
}

void Put(TALL& all, int n, const TSlot& slot) {
    std::memcpy(all.Image.data() + std::ptrdiff_t(n) * kBlockSize, slot.Record.data(), kBlockSize);
    SetBit(all.Image[At(MapIndex(kEmptyMap, n))], (n - 1) % 8, slot.Empty);
    SetBit(all.Image[At(MapIndex(kScanMap, n))], (n - 1) % 8, slot.ScanDel);
}

void RequireRange(int first, int last) {
    for (const int n : {first, last}) {
        if (n < 1 || n > kMemoryChannels) {
            throw Error(QStringLiteral("There is no channel %1").arg(n));
        }
    }
    if (last < first) {
        throw Error(QStringLiteral("The range %1-%2 ends before it begins").arg(first).arg(last));
    }
}

// The priority setting as a channel number; 0 for a value that names no memory channel, which
// is then left as it stands.
int PriorityChannel(const TALL& all) {
    const int index = all.Image[At(kPriorityChannelOffset)];
    // The byte holds a 0-based index, so 0 means channel 1; 108 and above give 0.
    return index < kMemoryChannels ? index + 1 : 0;
}

// Places first, first + 1, ... take the channels that sources names, in that order; then the
// places in erase become empty as a deleted channel does. Channels listed in deleted are gone,
// so a priority setting that names one of them keeps its number.
TReorderResult Reorder(TALL& all, int first, const std::vector<int>& sources,
                       const std::vector<int>& erase, int deletedFirst = 0, int deletedLast = -1) {
    TReorderResult result;
    result.PriorityBefore = PriorityChannel(all);
    result.PriorityAfter = result.PriorityBefore;
    result.First = first;
    result.Sources = sources;
    RunAtomically(all, [&] {
        // Every source is copied out before any place is written, since sources and places
        // overlap: writing first would read records already overwritten.
        std::vector<TSlot> taken;
        taken.reserve(sources.size());
        for (const int n : sources) {
            taken.push_back(Take(all, n));
        }
        for (std::size_t i = 0; i < taken.size(); ++i) {
            Put(all, first + int(i), taken[i]);
        }
        // Clearing comes after the puts, because the places cleared may just have received a moved
        // record.
        for (const int n : erase) {
            SetChannelField(all, n, fcRxFreq, QString());
        }
        const int p = result.PriorityBefore;
        if (p == 0) {
            return;
        }
        // A deleted priority channel has no new number; the setting is left and the result flags
        // it.
        if (p >= deletedFirst && p <= deletedLast) {
            result.PriorityDeleted = true;
            return;
        }
        result.PriorityAfter = result.NumberAfter(p);
        // The image is written only on a real change; the stored index is the number less 1.
        if (result.PriorityAfter != p) {
            all.Image[At(kPriorityChannelOffset)] = quint8(result.PriorityAfter - 1);
        }
    });
    return result;
}

std::vector<int> Channels(int first, int last) {
    std::vector<int> list;
    for (int n = first; n <= last; ++n) {
        list.push_back(n);
    }
    return list;
}

std::vector<int> Joined(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Sort keys of one channel, decoded as the windows show it.
struct TSortEntry {
    int Channel = 0;
    bool InUse = false;
    qint64 Rx = 0;
    QString Name;
    int RxTone = 0;
    int TxTone = 0;
};

bool Before(const TSortEntry& a, const TSortEntry& b, TSortKey key) {
    // Channels in use come before empty ones. Two empty channels compare equal, so the stable sort
    // keeps their order.
    if (a.InUse != b.InUse) {
        return a.InUse;
    }
    if (!a.InUse) {
        return false;
    }
    switch (key) {
    case TSortKey::RxFreq:
        return a.Rx < b.Rx;
    case TSortKey::Name:
        // Names compare case-sensitively, and channels in use with no name go after the named
        // ones.
        if (a.Name.isEmpty() != b.Name.isEmpty()) {
            return b.Name.isEmpty();
        }
        return QString::compare(a.Name, b.Name, Qt::CaseSensitive) < 0;
    case TSortKey::Tone:
        return a.RxTone != b.RxTone ? a.RxTone < b.RxTone : a.TxTone < b.TxTone;
    }
    return false;
}

} // namespace

// With Sources [108, 5, 6, ...] from First 5, channel 5 sits at index 1 and so becomes 6; a number
// not in Sources keeps its value.
int TReorderResult::NumberAfter(int n) const {
    const auto moved = std::find(Sources.begin(), Sources.end(), n);
    return moved == Sources.end() ? n : First + int(moved - Sources.begin());
}

TReorderResult InsertChannel(TALL& all, int n, const TLanguage& messages) {
    RequireRange(n, n);
    // A channel in use at 108 would be pushed past the end.
    if (ChannelInUse(all, kMemoryChannels)) {
        throw ChannelFallsOffError(kMemoryChannels, messages);
    }
    // The empty last channel takes the new place, so nothing but empty places is lost.
    return Reorder(all, n, Joined({kMemoryChannels}, Channels(n, kMemoryChannels - 1)), {n});
}

// Deleting 3-4 lays 5..108 from 3, then 3 and 4 land on 107 and 108, which are cleared. A priority
// setting on 10 becomes 8.
TReorderResult DeleteChannels(TALL& all, int first, int last) {
    RequireRange(first, last);
    const int count = last - first + 1;
    return Reorder(all, first, Joined(Channels(last + 1, kMemoryChannels), Channels(first, last)),
                   Channels(kMemoryChannels - count + 1, kMemoryChannels), first, last);
}

TReorderResult MoveChannels(TALL& all, int first, int last, int to) {
    RequireRange(first, last);
    const int count = last - first + 1;
    RequireRange(to, to);
    if (to + count - 1 > kMemoryChannels) {
        throw Error(QStringLiteral("Channels %1-%2 do not fit at channel %3: the last would be "
                                   "channel %4")
                        .arg(first)
                        .arg(last)
                        .arg(to)
                        .arg(to + count - 1));
    }
    if (to < first) {
        // For 10-12 moved to 5, the sources are [10, 11, 12, 5..9] laid from 5, so the block lands
        // at 5-7 and 5-9 shift up to 8-12.
        return Reorder(all, to, Joined(Channels(first, last), Channels(to, first - 1)), {});
    }
    if (to > first) {
        // For 5-6 moved to 10, the sources are 7..11 then 5, 6, laid from 5, so the pair lands at
        // 10-11.
        return Reorder(all, first,
                       Joined(Channels(last + 1, to + count - 1), Channels(first, last)), {});
    }
    // Moving onto its own place changes nothing, but still goes through Reorder for a uniform
    // result.
    return Reorder(all, first, {}, {});
}

TReorderResult SortChannels(TALL& all, int first, int last, TSortKey key) {
    RequireRange(first, last);
    // Decoding normalises the record it reads, so the keys come from a copy.
    TALL copy = all;
    std::vector<TSortEntry> entries;
    entries.reserve(static_cast<std::size_t>(last - first) + 1);
    for (int n = first; n <= last; ++n) {
        TSortEntry e;
        e.Channel = n;
        TChannel ch;
        e.InUse = DecodeChannel(copy, n, ch);
        if (e.InUse) {
            e.Rx = To10Hz(ch.RxFreq);
            e.Name = ch.Name;
            e.RxTone = ch.RxTone;
            e.TxTone = ch.TxTone;
        }
        entries.push_back(e);
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [key](const TSortEntry& a, const TSortEntry& b) { return Before(a, b, key); });
    std::vector<int> sources;
    sources.reserve(entries.size());
    for (const TSortEntry& e : entries) {
        sources.push_back(e.Channel);
    }
    return Reorder(all, first, sources, {});
}

} // namespace kx5n
