/*
 * Copies a configuration's image, model, band and limits into a snapshot and back, compares two
 * snapshots to name which channels, FM slots, settings and identity parts differ, and runs an edit
 * so a throw puts the snapshot back. RunAtomically takes the snapshot with Of before the action
 * and, on failure, restores it with ApplyTo. Windows can then pass ChangeBetween's result to
 * redraw only what changed.
 */
#include "ConfigState.h"

#include "ImageCodec.h"

#include <algorithm>

namespace kx5n {

namespace {

// Bit n (counted from 1) of a bitmap: channel n of the empty and scan maps, FM channel n - 1 of
// the FM empty map.
bool MapBitDiffers(const TConfigState& a, const TConfigState& b, int base, int n) {
    // Bit n lives in byte (n - 1) / 8 after base, at bit (n - 1) % 8: for n = 10 that is byte base
    // + 1 with mask 0x02.
    const std::size_t byte = At(base + (n - 1) / 8);
    const quint8 mask = quint8(1u << ((n - 1) % 8));
    return (a.Image[byte] & mask) != (b.Image[byte] & mask);
}

// Compares size bytes from offset from in both images, so from + size must not pass the image's
// end.
bool RangeDiffers(const TConfigState& a, const TConfigState& b, int from, int size) {
    return !std::equal(a.Image.begin() + from, a.Image.begin() + from + size,
                       b.Image.begin() + from);
}

} // namespace

TConfigState TConfigState::Of(const TALL& all) {
    TConfigState s;
    s.Image = all.Image;
    s.ModelCode = all.ModelCode;
    s.ModelName = all.ModelName;
    s.Model = all.Model;
    s.BandCode = all.BandCode;
    s.BandText = all.BandText;
    s.LowerLimit = all.LowerLimit;
    s.UpperLimit = all.UpperLimit;
    s.SerialEditable = all.SerialEditable;
    return s;
}

void TConfigState::ApplyTo(TALL& all) const {
    all.Image = Image;
    all.ModelCode = ModelCode;
    all.ModelName = ModelName;
    all.Model = Model;
    all.BandCode = BandCode;
    all.BandText = BandText;
    all.LowerLimit = LowerLimit;
    all.UpperLimit = UpperLimit;
    all.SerialEditable = SerialEditable;
}

TConfigChange ChangeBetween(const TConfigState& before, const TConfigState& after) {
    TConfigChange change;
    // Equality covers every snapshot field, ModelName and the Model pointer included, so Any can
    // be true while every part below stays unset.
    change.Any = !(before == after);
    if (!change.Any) {
        return change;
    }
    // Numbers between the last memory channel and kVfoChannel are skipped, so only memory channels
    // and the frequency channel are checked; channel n's record starts at n * kBlockSize.
    for (int n = 1; n <= kVfoChannel; ++n) {
        if (n > kMemoryChannels && n < kVfoChannel) {
            continue;
        }
        // A channel is its record and its bits in the scan map and, for memory channels, the
        // empty map.
        if (RangeDiffers(before, after, n * kBlockSize, kBlockSize) ||
            MapBitDiffers(before, after, kScanMap, n) ||
            (n <= kMemoryChannels && MapBitDiffers(before, after, kEmptyMap, n))) {
            change.Channels.append(n);
        }
    }
    // Each FM slot is two bytes at kFmBase + 2k; only slots below kFmChannels have an empty-map
    // bit, bit k + 1, since the map counts from 1.
    for (int k = 0; k <= kFmCurrent; ++k) {
        if (RangeDiffers(before, after, kFmBase + 2 * k, 2) ||
            (k < kFmChannels && MapBitDiffers(before, after, kFmEmptyMap, k + 1))) {
            change.FmChannels.append(k);
        }
    }
    change.Settings = RangeDiffers(before, after, kSettingsBase, kSettingsSize);
    change.Model = before.ModelCode != after.ModelCode || before.BandCode != after.BandCode ||
                   before.BandText != after.BandText || before.LowerLimit != after.LowerLimit ||
                   before.UpperLimit != after.UpperLimit;
    // Identity is also set whenever Model is, so a model or band change reaches identity views
    // too.
    change.Identity =
        RangeDiffers(before, after, kIdentityBase, kFileOnlyBase - kIdentityBase) || change.Model;
    return change;
}

TConfigChange TConfigChange::All() {
    TConfigChange change;
    // Whole is set only here; ChangeBetween never sets it.
    change.Any = change.Settings = change.Identity = change.Model = change.Whole = true;
    for (int n = 1; n <= kMemoryChannels; ++n)
        change.Channels.append(n);
    change.Channels.append(kVfoChannel);
    for (int k = 0; k <= kFmCurrent; ++k)
        change.FmChannels.append(k);
    return change;
}

bool TConfigChange::HasMemoryChannels() const {
    return std::any_of(Channels.begin(), Channels.end(),
                       [](int n) { return n >= 1 && n <= kMemoryChannels; });
}

TConfigState RunAtomically(TALL& all, const std::function<void()>& action) {
    TConfigState before = TConfigState::Of(all);
    // Modified is not part of TConfigState, so it is saved apart and restored after the snapshot
    // on failure.
    const bool wasModified = all.Modified;
    try {
        action();
    } catch (...) {
        before.ApplyTo(all);
        all.Modified = wasModified;
        throw;
    }
    // Only a successful action reaches this return; a throw has already restored all and passed
    // on.
    return before;
}

} // namespace kx5n
