/*
 * Lists the radio blocks whose kBlockSize-byte slices differ between the sent image and the image
 * read back.
 */
#include "VerifyBlocks.h"

#include "TALL.h"

namespace kx5n::cli {

QList<int> DifferingBlocks(const QByteArray& sent, const QByteArray& received) {
    QList<int> differing;
    for (int block = 0; block < kRadioBlocks; ++block) {
        const qsizetype at = qsizetype(block) * kBlockSize;
        const QByteArray a = sent.mid(at, kBlockSize);
        const QByteArray b = received.mid(at, kBlockSize);
        // A slice past the end of sent comes out short, so the missing block counts as differing.
        if (a.size() != kBlockSize || a != b) {
            differing.append(block);
        }
    }
    return differing;
}

} // namespace kx5n::cli
