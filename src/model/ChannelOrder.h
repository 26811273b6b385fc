#pragma once
// Moving memory channels around: insert an empty channel, delete channels and close the gap,
// move a block of channels, and sort a range. A channel moves as a whole (its 16 record bytes,
// its empty bit and its scan bit, unchanged) and the scan's priority channel follows it. The
// grid's commands and the command-line tool both run these.

#include "Errors.h"

#include <QString>

#include <vector>

namespace kx5n {

class TLanguage;

class TALL;

// The image offset of the scan's priority channel: channel number minus one.
inline constexpr int kPriorityChannelOffset = 0x75C;

enum class TSortKey {
    RxFreq, // receive frequency, lowest first
    Name,   // name in character order; channels without a name after the named ones
    Tone,   // receive tone index, then transmit tone index (none, CTCSS, DCS N, DCS I)
};

// What a reorder did beyond moving the channels. Channel numbers are 1..108.
struct TReorderResult {
    int PriorityBefore = 0; // 0 when the setting names no memory channel
    int PriorityAfter = 0;
    // The priority channel was deleted: the setting keeps its number, which now names the
    // channel that moved up into that place (or an empty one).
    bool PriorityDeleted = false;
    // The places first, first + 1, ... took the channels Sources names, by their former numbers.
    int First = 0;
    std::vector<int> Sources;

    // The number that channel n (one that was not deleted) has now; n when it did not move.
    int NumberAfter(int n) const;
};

// Each throws Error and leaves all untouched for a channel number outside 1..108 or a range
// whose last channel lies before its first. None sets Modified.

// Channels n..107 move one place down and n becomes an empty channel. Refused with
// ChannelFallsOffError, worded by messages, when channel 108 is in use.
TReorderResult InsertChannel(TALL& all, int n, const TLanguage& messages);
// Channels first..last go, the channels below move up, and as many places at the end become
// empty, erased as a deleted channel is.
TReorderResult DeleteChannels(TALL& all, int first, int last);
// The block first..last moves so that its first channel lands at to; the channels in between
// shift to make room, as rows move in a list. The block must fit: to + (last - first) <= 108.
TReorderResult MoveChannels(TALL& all, int first, int last, int to);
// A stable sort of the channels first..last; empty channels go last within the range.
TReorderResult SortChannels(TALL& all, int first, int last, TSortKey key);

// The refusal of InsertChannel: the message (ChannelFallsOff of the message table) names the
// channel that would be pushed off the end.
class ChannelFallsOffError : public Error {
public:
    ChannelFallsOffError(int channel, const TLanguage& messages);
    int Channel() const { return channel_; }

private:
    int channel_;
};

} // namespace kx5n
