/*
 * Rounds 5 kHz step counts to the nearest 6.25 kHz count and rewrites the counts in place inside
 * 16-byte records. Records are picked by the empty-channel map, and the frequency channel is
 * always converted.
 */
#include "ChannelSteps.h"

#include "ImageCodec.h"
#include "TALL.h"

namespace kx5n {

int FiveKToSixPointTwoFive(int count5k) {
    // Work in 10 Hz units, where both grids are whole numbers (500 and 625).
    const qint64 x = qint64(count5k) * 500;
    // For example, count 3 gives x = 1500 and r = 250, which rounds down to 2. Count 1 gives x =
    // 500 and r = 500, which rounds up to 1.
    const qint64 r = x % 625;
    const qint64 rounded = 2 * r < 625 ? x - r : x - r + 625;
    return int(rounded / 625);
}

void ConvertRecordSteps(quint8* record) {
    if ((record[2] & 0x80) == 0) {
        return;
    }
    // The 20-bit count spans bytes 0 and 1 and the low nibble of byte 2.
    const int c = record[0] | record[1] << 8 | (record[2] & 0x0F) << 16;
    const int count = FiveKToSixPointTwoFive(c);
    record[0] = quint8(count & 0xFF);
    record[1] = quint8((count >> 8) & 0xFF);
    // This also clears the high nibble of byte 2, marker bit included, so a second pass leaves the
    // record as it is.
    record[2] = quint8((count >> 16) & 0x0F);

    // The 14-bit count spans byte 3 and the low 6 bits of byte 4; the top two bits of byte 4 are
    // kept.
    const int d = record[3] | (record[4] & 0x3F) << 8;
    const int e = FiveKToSixPointTwoFive(d);
    record[3] = quint8(e & 0xFF);
    record[4] = quint8((record[4] & 0xC0) | ((e >> 8) & 0x3F));
}

void ConvertChannelSteps(quint8* image) {
    for (int n = 1; n <= kMemoryChannels; ++n) {
        const quint8 empty = image[kEmptyMap + (n - 1) / 8];
        // A set bit means the channel is empty, and its record is skipped. Channel 9, for example,
        // is bit 0 of byte 1.
        if ((empty >> ((n - 1) % 8) & 1) == 0) {
            ConvertRecordSteps(image + At(n * kBlockSize));
        }
    }
    ConvertRecordSteps(image + At(kVfoChannel * kBlockSize));
}

} // namespace kx5n
