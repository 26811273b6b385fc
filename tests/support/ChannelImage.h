#pragma once
// A memory channel in a configuration's image as the grid tests read and set it: its record,
// its empty bit and its scan bit, put there as a read from the radio would.

#include "Globals.h"
#include "ImageCodec.h"
#include "TALL.h"

#include <QByteArray>

#include <algorithm>

namespace kx5n::test {

// The record of a channel that is not in use.
inline const QByteArray kEmptyRecord(kBlockSize, char(0xFF));

inline QByteArray ChannelRecord(const TALL& all, int n) {
    return QByteArray(reinterpret_cast<const char*>(&all.Image[At(n * kBlockSize)]), kBlockSize);
}

inline bool EmptyBit(const TALL& all, int n) {
    return TestBit(all.Image[At(kEmptyMap + (n - 1) / 8)], (n - 1) % 8);
}

inline bool ScanDelBit(const TALL& all, int n) {
    return TestBit(all.Image[At(kScanMap + (n - 1) / 8)], (n - 1) % 8);
}

// Puts a record into the image as a read would, in use unless it is the empty record.
inline void PutChannel(TALL& all, int n, const QByteArray& bytes, bool scanDel = false) {
    std::copy(bytes.begin(), bytes.end(), &all.Image[At(n * kBlockSize)]);
    SetBit(all.Image[At(kEmptyMap + (n - 1) / 8)], (n - 1) % 8, bytes == kEmptyRecord);
    SetBit(all.Image[At(kScanMap + (n - 1) / 8)], (n - 1) % 8, scanDel);
}

// The window tests still drive the program's own configuration; these forms go with it, once
// those tests hand their windows a configuration they own.
inline QByteArray ChannelRecord(int n) {
    return ChannelRecord(gAll, n);
}

inline bool EmptyBit(int n) {
    return EmptyBit(gAll, n);
}

inline bool ScanDelBit(int n) {
    return ScanDelBit(gAll, n);
}

inline void PutChannel(int n, const QByteArray& bytes, bool scanDel = false) {
    PutChannel(gAll, n, bytes, scanDel);
}

} // namespace kx5n::test
