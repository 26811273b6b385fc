#pragma once
// A memory channel in the configuration's image as the grid tests read and set it: its record,
// its empty bit and its scan bit, put there as a read from the radio would.

#include "Globals.h"
#include "ImageCodec.h"
#include "TALL.h"

#include <QByteArray>

#include <algorithm>

namespace kx5n::test {

// The record of a channel that is not in use.
inline const QByteArray kEmptyRecord(kBlockSize, char(0xFF));

inline QByteArray ChannelRecord(int n) {
    return QByteArray(reinterpret_cast<const char*>(&gAll.Image[At(n * kBlockSize)]), kBlockSize);
}

inline bool EmptyBit(int n) {
    return TestBit(gAll.Image[At(kEmptyMap + (n - 1) / 8)], (n - 1) % 8);
}

inline bool ScanDelBit(int n) {
    return TestBit(gAll.Image[At(kScanMap + (n - 1) / 8)], (n - 1) % 8);
}

// Puts a record into the image as a read would, in use unless it is the empty record.
inline void PutChannel(int n, const QByteArray& bytes, bool scanDel = false) {
    std::copy(bytes.begin(), bytes.end(), &gAll.Image[At(n * kBlockSize)]);
    SetBit(gAll.Image[At(kEmptyMap + (n - 1) / 8)], (n - 1) % 8, bytes == kEmptyRecord);
    SetBit(gAll.Image[At(kScanMap + (n - 1) / 8)], (n - 1) % 8, scanDel);
}

} // namespace kx5n::test
